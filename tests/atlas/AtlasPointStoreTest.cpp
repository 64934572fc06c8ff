/*
 * Checks how longitude and latitude points are stored, measured and lent out, both as single rings
 * or lines and as a store of several chains. A helper turns degrees into integer globe units, and
 * the assertions compare boxes, centroids and hit tests in those units. Two rules run through the
 * tests: longitude wraps at the date line, and a change to the points drops the cached 3D block. A
 * borrowed block stays readable until its borrower frees it, so each request is paired with a
 * free.
 */
#include "AtlasPointStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kDegree = kGlobeUnitsPerDegree;

// Truncates to whole units toward zero. The listed order is kept, and it decides the winding and
// so the sign of the area.
std::unique_ptr<TPointStore> Ring(std::initializer_list<std::pair<double, double>> ADegrees)
{
    auto store = std::make_unique<TPointStore>();
    for (const auto &[longitude, latitude] : ADegrees)
        store->Add(
            PointLL(static_cast<std::int32_t>(longitude * kDegree), static_cast<std::int32_t>(latitude * kDegree)));
    return store;
}

TEST(AtlasGeometryPointStore, AStoreNeverSizedIsEmptyAndRefusesInsert)
{
    TPointStore store;
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.PointStoreMER(), MER(0, 0, 0, 0));
    EXPECT_FALSE(store.PointInPolygon(0, 0, 3));
    EXPECT_FALSE(store.PointOnPolyline(0, 0, 100));
    long double area = 1.0L;
    EXPECT_EQ(store.Centroid(area), TPointLL{});
    EXPECT_EQ(area, 0.0L);
    store.Translate(1, 2, 3);
    try {
        store.Insert(0, PointLL(1, 2));
        FAIL();
    } catch (const EAtlasException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DynArraySetLength: Invalid Parameter"));
    }
}

TEST(AtlasGeometryPointStore, HeightsComeAndGoWithTheItemSize)
{
    TPointStore store;
    store.Add(PointLLH(10, 20, 30));
    store.Add(PointLLH(-40, 50, 60));
    EXPECT_EQ(store.GetLL(0), PointLL(10, 20));
    // Widening the items from two integers to three keeps the positions, but the 60 given to Add
    // was not stored, so the height starts at 0.
    store.SetStoreHeight(true);
    EXPECT_EQ(store.Stride(), 3);
    EXPECT_EQ(store.GetLL(1), PointLLH(-40, 50, 0));
    store.PutLL(1, PointLLH(-40, 50, 70));
    EXPECT_EQ(store.GetLL(1).iHeightZ, 70);
    store.SetStoreHeight(false);
    EXPECT_EQ(store.GetLL(1), PointLL(-40, 50));
    EXPECT_EQ(store.ObjectInstanceSize(), static_cast<std::int64_t>(sizeof(TPointStore)) + 2 * 4 * 2);
    store.Insert(1, PointLL(1, 1));
    store.Delete(0);
    // An index past the end is ignored, so three points less one leaves two.
    store.Delete(5);
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.GetLL(0), PointLL(1, 1));
}

TEST(AtlasGeometryPointStore, DecimalDegreesAreWrappedOnTheWayIn)
{
    TPointStore store;
    store.SetCount(1);
    store.PutDD(0, PointDD(190.0L, -10.5L, 0.0L));
    EXPECT_EQ(store.GetLL(0), PointLL(-170 * kDegree, -10 * kDegree - kDegree / 2));
    EXPECT_NEAR(static_cast<double>(store.GetDD(0).LongX), -170.0, 1e-12);
}

TEST(AtlasGeometryPointStore, TranslateWrapsRoundTheIntegerRangeOnPurpose)
{
    TPointStore store;
    store.Add(PointLL(0, std::numeric_limits<std::int32_t>::max()));
    // The maximum plus 1 must come out as the minimum, which plain signed addition does not
    // guarantee in C++. The 9 is dropped because this store has no heights.
    store.Translate(5, 1, 9);
    EXPECT_EQ(store.GetLL(0), PointLL(5, std::numeric_limits<std::int32_t>::min()));
}

// The expected boxes hold west edge, south edge, width and height, so the one across the date line
// starts at 170 and is 20 degrees wide. A ring round the pole takes the full circle less one unit
// at either end: -971,999,999 + 1,943,999,998 = 971,999,999.
TEST(AtlasGeometryMER, ChainsAcrossTheDateLineAndAroundThePole)
{
    struct Case
    {
        const char *Name;
        std::unique_ptr<TPointStore> Store;
        TMER Expected;
    };
    Case cases[] = {
        {"plain box", Ring({{10, 5}, {20, 5}, {20, 15}, {10, 15}}),
         MER(10 * kDegree, 5 * kDegree, 10 * kDegree, 10 * kDegree)},
        {"across the date line", Ring({{170, 0}, {-170, 0}, {-170, 10}, {170, 10}}),
         MER(170 * kDegree, 0, 20 * kDegree, 10 * kDegree)},
        {"around the north pole", Ring({{0, 80}, {90, 81}, {179, 82}, {-90, 80}}),
         MER(-971999999, 80 * kDegree, 1943999998, 2 * kDegree)},
        {"through Greenwich only", Ring({{-10, 0}, {10, 0}, {10, 5}, {-10, 5}}),
         MER(-10 * kDegree, 0, 20 * kDegree, 5 * kDegree)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Store->PointStoreMER(), c.Expected) << c.Name;
}

TEST(AtlasGeometryMER, ChainStoreJoinsTheChainsThatHoldPoints)
{
    TChainStore chains;
    EXPECT_EQ(chains.ChainStoreMER(), MER(0, 0, 0, 0));
    // The first chain starts 1,000,000 units short of the date line at 972,000,000 and the last
    // ends as far beyond it, so the joined width is 2,000,000. The empty chain between them must
    // not pull the box toward 0, 0.
    chains.Add(Ring({{971000000.0 / kDegree, 0}, {971500000.0 / kDegree, 10.0 / kDegree}}));
    chains.Add(std::make_unique<TPointStore>());
    chains.Add(Ring({{-971500000.0 / kDegree, 0}, {-971000000.0 / kDegree, 10.0 / kDegree}}));
    EXPECT_EQ(chains.ChainStoreMER(), MER(971000000, 0, 2000000, 10));
}

TEST(AtlasGeometryCentroid, SquaresGiveTheirCentreAndSignedArea)
{
    const long double squareArea = (kPi / 180.0L) * (kPi / 180.0L);
    long double area = 0.0L;
    const TPointLL ccw = Ring({{0, 0}, {1, 0}, {1, 1}, {0, 1}})->Centroid(area);
    EXPECT_NEAR(ccw.iLongX, 2700000, 1);
    EXPECT_NEAR(ccw.iLatY, 2700000, 1);
    EXPECT_NEAR(static_cast<double>(area / squareArea), 1.0, 1e-12);
    Ring({{0, 0}, {0, 1}, {1, 1}, {1, 0}})->Centroid(area);
    EXPECT_NEAR(static_cast<double>(area / squareArea), -1.0, 1e-12);

    const TPointLL acrossDateLine = Ring({{179, 0}, {-179, 0}, {-179, 2}, {179, 2}})->Centroid(area);
    // The centre lies on the date line, where 180 and -180 are the same place, so the sign is
    // ignored.
    EXPECT_NEAR(std::abs(acrossDateLine.iLongX), kHalfTurn, 1);
    EXPECT_NEAR(acrossDateLine.iLatY, kDegree, 1);
    EXPECT_GT(area, 0.0L);

    // Two points enclose no area, so their midpoint is used: -3 / 2 and 5 / 2 truncate to -1 and
    // 2. Three points in a line get no such fallback and give the zero point.
    const TPointLL pair = Ring({{0, 0}, {-3.0 / kDegree, 5.0 / kDegree}})->Centroid(area);
    EXPECT_EQ(pair, (TPointLL{-1, 2, 0}));
    EXPECT_EQ(Ring({{0, 0}, {1, 1}, {2, 2}})->Centroid(area), TPointLL{});
    EXPECT_EQ(area, 0.0L);
}

TEST(AtlasGeometryCentroid, ChainStoresWeighByAreaAndSurviveChainsWithoutOne)
{
    TChainStore square;
    square.Add(Ring({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    // A hole wound the other way over the east half pulls the centroid west.
    square.Add(Ring({{2, 0}, {2, 4}, {4, 4}, {4, 0}}));
    // Area 16 centred at longitude 2 less area 8 centred at 3 gives (32 - 24) / 8 = 1 degree.
    const TPointLL withHole = square.Centroid();
    EXPECT_NEAR(withHole.iLongX, kDegree, 2);
    EXPECT_NEAR(withHole.iLatY, 2 * kDegree, 2);

    TChainStore pairs;
    pairs.Add(Ring({{0, 0}, {2, 0}}));
    pairs.Add(Ring({{0, 4}, {2, 4}}));
    // With no area to weigh by, the midpoints (1, 0) and (1, 4) average to (1, 2).
    EXPECT_EQ(pairs.Centroid(), (TPointLL{kDegree, 2 * kDegree, 0}));
    TChainStore none;
    EXPECT_EQ(none.Centroid(), TPointLL{});
}

// South and west edges count as inside, north and east edges do not, so of two squares that share
// an edge just one claims a point on it.
TEST(AtlasGeometryPointInPolygon, EdgesCountTheirLowerLatitudeOnly)
{
    const auto square = Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case
    {
        double Long, Lat;
        bool Inside;
    };
    const Case cases[] = {
        {5, 5, true}, {5, 0, true}, {5, 10, false}, {15, 5, false}, {-1, 5, false}, {0, 5, true}, {10, 5, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(square->PointInPolygon(static_cast<std::int32_t>(c.Long * kDegree),
                                         static_cast<std::int32_t>(c.Lat * kDegree), 3),
                  c.Inside)
            << c.Long << ", " << c.Lat;
    }
}

TEST(AtlasGeometryPointInPolygon, DateLineZonesTestTheirOwnSide)
{
    // Rings that cross the date line carry vertices on it, as the base map's
    // countries do; each zone keeps the vertices of its own side.
    const auto box = Ring({{170, 0}, {180, 0}, {-180, 0}, {-170, 0}, {-170, 10}, {-180, 10}, {180, 10}, {170, 10}});
    // Zone 2 answers for positive longitudes and zone 1 for negative ones, so the zone has to
    // match the sign of the longitude.
    EXPECT_TRUE(box->PointInPolygon(175 * kDegree, 5 * kDegree, 2));
    EXPECT_TRUE(box->PointInPolygon(-175 * kDegree, 5 * kDegree, 1));
    EXPECT_FALSE(box->PointInPolygon(-165 * kDegree, 5 * kDegree, 1));
    EXPECT_FALSE(box->PointInPolygon(165 * kDegree, 5 * kDegree, 2));
}

TEST(AtlasGeometryPointOnPolyline, WithinTheToleranceBesideASegmentOnly)
{
    // The doubled first point makes a segment of length zero, which must not upset the distance
    // calculation.
    const auto line = Ring({{0, 0}, {0, 0}, {10, 0}, {10, 10}});
    const std::int32_t tolerance = kDegree / 10;
    EXPECT_TRUE(line->PointOnPolyline(5 * kDegree, tolerance / 2, tolerance));
    // A distance equal to the tolerance already misses, which is why a tolerance of 0 finds
    // nothing even on the line.
    EXPECT_FALSE(line->PointOnPolyline(5 * kDegree, tolerance, tolerance));
    EXPECT_TRUE(line->PointOnPolyline(10 * kDegree + tolerance / 2, 5 * kDegree, tolerance));
    // Near the start point but beyond the end of the segment: the ends have no round caps.
    EXPECT_FALSE(line->PointOnPolyline(-tolerance / 2, 0, tolerance));
    EXPECT_FALSE(line->PointOnPolyline(5 * kDegree, 0, 0));
}

TEST(AtlasGeometryPointStore, TheLent3DCacheFollowsThePoints)
{
    auto store = Ring({{45, 30}, {-90, 0}});
    TDynArrayRecord *lent = store->Point3DArray(true);
    ASSERT_EQ(DynArrayCount(lent), 2);
    EXPECT_TRUE(store->Has3DCache());
    const auto *positions = static_cast<const TPoint3D *>(DynArrayItem(lent, 0));
    EXPECT_EQ(positions[1], Point3D(-90 * kDegree, 0, 0));
    TDynArrayRecord *again = store->Point3DArray(true);
    EXPECT_EQ(again, lent);
    // The second request returned the same block with a hold of its own, so giving it back leaves
    // the first loan and the cache intact.
    DynArrayFree(again);
    EXPECT_GT(store->ObjectInstanceSize(), static_cast<std::int64_t>(sizeof(TPointStore)) + 16);
    store->PutLL(0, PointLL(0, 0));
    EXPECT_FALSE(store->Has3DCache());
    // The holder that borrowed the block still reads it after the store let go.
    EXPECT_EQ(positions[0], Point3D(45 * kDegree, 30 * kDegree, 0));
    DynArrayFree(lent);
    TDynArrayRecord *fresh = store->Point3DArray(false);
    EXPECT_FALSE(store->Has3DCache());
    EXPECT_EQ(static_cast<const TPoint3D *>(DynArrayItem(fresh, 0))[0], Point3D(0, 0, 0));
    DynArrayFree(fresh);
}

TEST(AtlasGeometryPointStore, PutLLsStoresAsPutLLDoesWithAndWithoutHeights)
{
    const std::vector<TPointLL> points = {PointLLH(1, 2, 3), PointLLH(-4, 5, 6), PointLLH(7, -8, 9)};
    for (const bool height : {false, true}) {
        TPointStore store;
        store.SetStoreHeight(height);
        store.SetCount(4);
        store.PutLL(0, PointLLH(10, 10, 10));
        TDynArrayRecord *lent = store.Point3DArray(true);
        // Freeing the loan leaves the cache with the store, so the bulk write has something to
        // drop.
        DynArrayFree(lent);
        ASSERT_TRUE(store.Has3DCache());
        store.PutLLs(1, points.data(), static_cast<std::int32_t>(points.size()));
        EXPECT_FALSE(store.Has3DCache()) << "the cache of the old points is dropped";
        EXPECT_EQ(store.GetLL(0), PointLLH(10, 10, height ? 10 : 0)) << "the point before is kept";
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(store.GetLL(static_cast<std::int32_t>(i) + 1),
                      PointLLH(points[i].iLongX, points[i].iLatY, height ? points[i].iHeightZ : 0));
    }
}

TEST(AtlasGeometryChainStore, SlotsGrowShrinkMoveAndCarryTheHeightFlag)
{
    TChainStore chains;
    chains.GetChain(2).Add(PointLL(3, 3));
    EXPECT_EQ(chains.Count(), 3);
    EXPECT_EQ(chains.PeekChain(0), nullptr);
    chains.SetStoreHeight(true);
    EXPECT_TRUE(chains.GetChain(0).StoreHeight());
    // Slot 4 did not exist when the flag was set, so the store has to remember it for chains
    // created later.
    EXPECT_TRUE(chains.GetChain(4).StoreHeight());
    chains.GetChain(0).Add(PointLLH(1, 1, 1));
    chains.Move(2, 0);
    EXPECT_EQ(chains.GetChain(0).GetLL(0), PointLL(3, 3));
    EXPECT_EQ(chains.GetChain(1).GetLL(0), PointLLH(1, 1, 1));
    const std::unique_ptr<TChainStore> copy = chains.Clone();
    chains.SetCount(1);
    chains.Delete(0);
    EXPECT_EQ(chains.Count(), 0);
    EXPECT_EQ(copy->Count(), 5);
    EXPECT_EQ(copy->GetChain(1).GetLL(0), PointLLH(1, 1, 1));
    // Setting null empties the slot without removing it, and the insert at the front then shifts
    // it from 1 to 2.
    copy->SetChain(1, nullptr);
    copy->Insert(0, Ring({{1, 1}}));
    EXPECT_EQ(copy->PeekChain(2), nullptr);
    EXPECT_EQ(copy->GetChain(0).GetLL(0), PointLL(kDegree, kDegree));
}

} // namespace
