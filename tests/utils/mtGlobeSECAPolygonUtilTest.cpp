#include "mtGlobeCalcUtil.h"
#include "mtGlobeSECAPolygonUtil.h"
#include "mtGlobeUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <deque>
#include <initializer_list>
#include <vector>

namespace {

constexpr auto NM = TAtlasUnitTypes::NauticalMile;

// Polygons and the list that refers to them, as the polygon file keeps them.
class TAreas
{
public:
    TAreas(std::initializer_list<TGeoPolygon> APolygons)
    {
        for (const TGeoPolygon &polygon : APolygons) {
            const TGeoPolygon &kept = FPolygons.emplace_back(polygon);
            FList.push_back({QString::number(kept.size()), &kept});
        }
    }
    const TmtPolygonList &List() const { return FList; }

private:
    std::deque<TGeoPolygon> FPolygons;
    TmtPolygonList FList;
};

TGeoPolygon Box(double AWest, double ASouth, double AEast, double ANorth)
{
    return {{AWest, ASouth}, {AEast, ASouth}, {AEast, ANorth}, {AWest, ANorth}};
}

const TGeoPolygon kSquare = Box(0, 0, 10, 10);

TPointLL LL(double ALon, double ALat)
{
    return TmtGlobeUtils::DecimalToPointLL(ALon, ALat);
}

TGeoPointsForSeca Split(double ALon1, double ALat1, double ALon2, double ALat2, const TAreas &AAreas,
                        bool AStraightLine = true)
{
    TGeoPointsForSeca points;
    EXPECT_TRUE(GetSecaPointsOfLeg(LL(ALon1, ALat1), LL(ALon2, ALat2), points, NM, 0, AStraightLine, AAreas.List()));
    return points;
}

struct TExpectedPoint
{
    double Lon, Lat;
    bool Seca;
};

void ExpectPoints(const TGeoPointsForSeca &AGot, std::initializer_list<TExpectedPoint> AExpected)
{
    ASSERT_EQ(AGot.size(), AExpected.size());
    std::size_t i = 0;
    for (const TExpectedPoint &expected : AExpected) {
        EXPECT_NEAR(AGot[i].Longitude, expected.Lon, 1e-6) << "point " << i;
        EXPECT_NEAR(AGot[i].Latitude, expected.Lat, 1e-6) << "point " << i;
        EXPECT_EQ(AGot[i].Seca, expected.Seca) << "point " << i;
        ++i;
    }
}

_WAYPOINT WayPoint(double ALon, double ALat)
{
    _WAYPOINT point;
    point.Longitude = ALon;
    point.Latitude = ALat;
    return point;
}

long double Rhumb(double ALon1, double ALat1, double ALon2, double ALat2)
{
    return TmtGlobeCalcUtil::GetRhumbLineDistance(ALon1, ALat1, ALon2, ALat2, NM);
}

long double GreatCircle(double ALon1, double ALat1, double ALon2, double ALat2)
{
    return TmtGlobeCalcUtil::GetGreatCircleDistance(ALon1, ALat1, ALon2, ALat2, NM);
}

TEST(LegsInsideTest, PointsInsideOutsideAndOnTheBorder)
{
    const struct
    {
        const char *Name;
        double Lon, Lat;
        bool Inside;
    } cases[] = {
        {"middle", 5, 5, true},
        {"east of it", 15, 5, false},
        {"west of it", -5, 5, false},
        {"north of it", 5, 12, false},
        // The ray runs south-west: borders facing that way hold their points.
        {"on the south border", 5, 0, true},
        {"on the west border", 0, 5, true},
        {"on the north border", 5, 10, false},
        {"on the east border", 10, 5, false},
        // A corner counts as one border met, on the edge that ends there:
        // inside unless the ray goes on through the area.
        {"on the south-west corner", 0, 0, true},
        {"on the south-east corner", 10, 0, true},
        {"on the north-east corner", 10, 10, false},
        {"on the north-west corner", 0, 10, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsPointInPolygon({c.Lon, c.Lat}, kSquare), c.Inside) << c.Name;

    // The same square clockwise, from another corner: the same answers.
    const TGeoPolygon clockwise{{10, 10}, {10, 0}, {0, 0}, {0, 10}};
    for (const auto &c : cases)
        EXPECT_EQ(IsPointInPolygon({c.Lon, c.Lat}, clockwise), c.Inside) << "clockwise, " << c.Name;
}

TEST(LegsInsideTest, RaysThroughVertices)
{
    // The ray from (20, 20) toward (-80.3412, -80.3412) runs along the square's
    // diagonal through two of its corners, and the ray from the middle through
    // one; a border crossed at a vertex is counted once.
    EXPECT_FALSE(IsPointInPolygon({20, 20}, kSquare));
    EXPECT_TRUE(IsPointInPolygon({5, 5}, kSquare));
    EXPECT_TRUE(IsPointInPolygon({2.5, 2.5}, kSquare));

    // A border that only touches the ray at a vertex is not crossed.
    const TGeoPolygon touching{{5, 5}, {5, 8}, {2, 8}};
    EXPECT_FALSE(IsPointInPolygon({10, 10}, touching));
    EXPECT_FALSE(IsPointInPolygon({6, 6}, touching));
    EXPECT_TRUE(IsPointInPolygon({4.5, 7}, touching));
    const TGeoPolygon touchingBelow{{5, 5}, {8, 2}, {8, 5}};
    EXPECT_FALSE(IsPointInPolygon({10, 10}, touchingBelow));
    EXPECT_TRUE(IsPointInPolygon({7.5, 4}, touchingBelow));
}

TEST(LegsInsideTest, AreasAcrossTheDateLine)
{
    const TGeoPolygon acrossDateLine{{170, 10}, {-170, 10}, {-170, 20}, {170, 20}};
    const struct
    {
        double Lon, Lat;
        bool Inside;
    } cases[] = {
        {175, 15, true},   {-175, 15, true}, {-175, 11, true}, {180, 15, true},   {-180, 19, true}, {-171, 10.5, true},
        {171, 19.5, true}, {0, 15, false},   {165, 15, false}, {-165, 15, false}, {175, 25, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsPointInPolygon({c.Lon, c.Lat}, acrossDateLine), c.Inside) << c.Lon << " " << c.Lat;

    // An area that ends at the meridian does not reach beyond it.
    const TGeoPolygon upToDateLine = Box(175, -5, 180, 5);
    EXPECT_TRUE(IsPointInPolygon({178, 0}, upToDateLine));
    EXPECT_FALSE(IsPointInPolygon({-178, 0}, upToDateLine));
}

TEST(LegsInsideTest, PolygonLists)
{
    const TAreas areas{Box(0, 0, 10, 10), Box(20, 0, 30, 10)};
    EXPECT_TRUE(IsPointInSecaPolygons(areas.List(), 25, 5));
    EXPECT_TRUE(IsPointInSecaPolygons(areas.List(), 5, 5));
    EXPECT_FALSE(IsPointInSecaPolygons(areas.List(), 15, 5));
    EXPECT_FALSE(IsPointInSecaPolygons(TmtPolygonList{}, 5, 5));
    EXPECT_FALSE(IsPointInPolygon({5, 5}, TGeoPolygon{}));
}

struct TTestPortRecord
{
    std::int32_t ID = 0;
    char CountryCode2[3] = {};
    char Remark[300] = {};
};

TTestPortRecord Port(std::int32_t AID, const char *ACountry, const char *ARemark = "")
{
    TTestPortRecord port;
    port.ID = AID;
    std::strncpy(port.CountryCode2, ACountry, sizeof port.CountryCode2);
    std::strncpy(port.Remark, ARemark, sizeof port.Remark);
    return port;
}

TEST(LegsPortInSeca, AtBerthRule)
{
    const TAreas areas{kSquare};
    const struct
    {
        const char *Name;
        TTestPortRecord Port;
        double Lon, Lat;
        bool Rule, Expected;
    } cases[] = {
        {"inside, rule off", Port(1, "US"), 5, 5, false, true},
        {"inside, even with the exception", Port(1, "DE", "Exception At Berth"), 5, 5, true, true},
        {"outside, rule off", Port(1, "DE"), 50, 50, false, false},
        {"outside, an EU country", Port(1, "DE"), 50, 50, true, true},
        {"outside, Greece as GR", Port(1, "GR"), 50, 50, true, true},
        {"outside, Norway", Port(1, "NO"), 50, 50, true, true},
        {"outside, the United Kingdom", Port(1, "GB"), 50, 50, true, true},
        {"outside, another country", Port(1, "US"), 50, 50, true, false},
        {"outside, a listed port", Port(41655, "US"), 50, 50, true, true},
        {"outside, the exception in any case", Port(1, "DE", "berth: EXCEPTION at berth"), 50, 50, true, false},
        {"outside, a listed port with the exception", Port(37614, "XX", "Exception At Berth"), 50, 50, true, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsPortInSeca(areas.List(), &c.Port, c.Rule, c.Lon, c.Lat), c.Expected) << c.Name;

    const TTestPortRecord germany = Port(1, "DE");
    EXPECT_FALSE(IsPortInSeca(TmtPolygonList{}, &germany, true, 50, 50));
    EXPECT_FALSE(IsPortInSeca(TmtPolygonList{}, &germany, true, 5, 5));

    // A remark that fills its field has no terminating zero.
    TTestPortRecord full = Port(1, "DE");
    std::memset(full.Remark, 'x', sizeof full.Remark);
    std::memcpy(full.Remark + sizeof full.Remark - 18, "Exception At Berth", 18);
    EXPECT_FALSE(IsPortInSeca(areas.List(), &full, true, 50, 50));
}

TEST(LegsSplit, LegsAgainstASquare)
{
    const TAreas areas{kSquare};
    {
        SCOPED_TRACE("outside");
        ExpectPoints(Split(-5, 20, 15, 20, areas), {{-5, 20, false}, {15, 20, false}});
    }
    {
        SCOPED_TRACE("inside");
        ExpectPoints(Split(2, 2, 8, 7, areas), {{2, 2, true}, {8, 7, true}});
    }
    {
        SCOPED_TRACE("across");
        ExpectPoints(Split(-5, 5, 15, 5, areas), {{-5, 5, false}, {0, 5, true}, {10, 5, false}, {15, 5, false}});
    }
    {
        SCOPED_TRACE("across, westward");
        ExpectPoints(Split(15, 5, -5, 5, areas), {{15, 5, false}, {10, 5, true}, {0, 5, false}, {-5, 5, false}});
    }
    {
        SCOPED_TRACE("starting inside");
        ExpectPoints(Split(5, 5, 15, 5, areas), {{5, 5, true}, {10, 5, false}, {15, 5, false}});
    }
    {
        SCOPED_TRACE("ending inside");
        ExpectPoints(Split(-5, 5, 5, 5, areas), {{-5, 5, false}, {0, 5, true}, {5, 5, true}});
    }
    {
        SCOPED_TRACE("grazing a corner");
        ExpectPoints(Split(5, -5, 15, 5, areas), {{5, -5, false}, {10, 0, false}, {15, 5, false}});
    }
    {
        SCOPED_TRACE("entering at a corner");
        ExpectPoints(Split(-5, -5, 5, 5, areas), {{-5, -5, false}, {0, 0, true}, {5, 5, true}});
    }
    {
        SCOPED_TRACE("through two corners");
        ExpectPoints(Split(-5, -5, 15, 15, areas), {{-5, -5, false}, {0, 0, true}, {10, 10, false}, {15, 15, false}});
    }
    {
        SCOPED_TRACE("along the south border, which holds its points");
        ExpectPoints(Split(-5, 0, 15, 0, areas), {{-5, 0, false}, {0, 0, true}, {10, 0, false}, {15, 0, false}});
    }
    {
        SCOPED_TRACE("along the north border, which does not");
        ExpectPoints(Split(-5, 10, 15, 10, areas), {{-5, 10, false}, {15, 10, false}});
    }
    {
        SCOPED_TRACE("from a point on the border outward");
        ExpectPoints(Split(10, 5, 15, 5, areas), {{10, 5, false}, {15, 5, false}});
    }
    {
        SCOPED_TRACE("from a point on the border inward");
        ExpectPoints(Split(10, 5, 5, 5, areas), {{10, 5, true}, {5, 5, true}});
    }
    {
        SCOPED_TRACE("to a point on the border");
        ExpectPoints(Split(5, 5, 10, 5, areas), {{5, 5, true}, {10, 5, true}});
    }

    // Points is appended to.
    TGeoPointsForSeca points{{1, 2, true}};
    GetSecaPointsOfLeg(LL(-5, 20), LL(15, 20), points, NM, 0, true, areas.List());
    EXPECT_EQ(points.size(), 3u);
}

TEST(LegsSplit, SeveralAreasAlongOneLeg)
{
    {
        SCOPED_TRACE("three areas in a row, listed out of order");
        const TAreas areas{Box(20, 0, 25, 10), Box(0, 0, 5, 10), Box(10, 0, 15, 10)};
        ExpectPoints(Split(-2, 5, 27, 5, areas), {{-2, 5, false},
                                                  {0, 5, true},
                                                  {5, 5, false},
                                                  {10, 5, true},
                                                  {15, 5, false},
                                                  {20, 5, true},
                                                  {25, 5, false},
                                                  {27, 5, false}});
    }
    {
        SCOPED_TRACE("an area inside another");
        const TAreas areas{Box(0, 0, 20, 10), Box(5, 2, 8, 8)};
        ExpectPoints(Split(6, 5, 25, 5, areas), {{6, 5, true}, {8, 5, true}, {20, 5, false}, {25, 5, false}});
    }
    {
        SCOPED_TRACE("two areas that share a border");
        const TAreas areas{Box(0, 0, 10, 10), Box(10, 0, 20, 10)};
        ExpectPoints(Split(-5, 5, 25, 5, areas),
                     {{-5, 5, false}, {0, 5, true}, {10, 5, true}, {20, 5, false}, {25, 5, false}});
    }
}

TEST(LegsSplit, AcrossTheDateLine)
{
    {
        SCOPED_TRACE("an area across the date line");
        const TAreas areas{{{170, 10}, {-170, 10}, {-170, 20}, {170, 20}}};
        ExpectPoints(Split(160, 15, -160, 15, areas),
                     {{160, 15, false}, {170, 15, true}, {-170, 15, false}, {-160, 15, false}});
        ExpectPoints(Split(-160, 15, 160, 15, areas),
                     {{-160, 15, false}, {-170, 15, true}, {170, 15, false}, {160, 15, false}});
        ExpectPoints(Split(175, 15, -175, 16, areas), {{175, 15, true}, {-175, 16, true}});
    }
    {
        SCOPED_TRACE("areas on either side of it");
        const TAreas areas{Box(175, 0, 180, 10), Box(-180, 0, -175, 10)};
        const TGeoPointsForSeca points = Split(170, 5, -170, 5, areas);
        ASSERT_GE(points.size(), 4u);
        EXPECT_FALSE(points.front().Seca);
        EXPECT_NEAR(points[1].Longitude, 175, 1e-9);
        EXPECT_TRUE(points[1].Seca);
        EXPECT_NEAR(points[points.size() - 2].Longitude, -175, 1e-9);
        EXPECT_FALSE(points[points.size() - 2].Seca);
        for (std::size_t i = 1; i + 2 < points.size(); ++i)
            EXPECT_TRUE(points[i].Seca) << i;
    }
    {
        SCOPED_TRACE("a great circle across the date line");
        const TAreas areas{Box(175, 0, 180, 10), Box(-180, 0, -175, 10)};
        const TGeoPointsForSeca points = Split(170, 5, -170, 5, areas, false);
        ASSERT_GE(points.size(), 4u);
        EXPECT_NEAR(points[1].Longitude, 175, 1e-6);
        EXPECT_TRUE(points[1].Seca);
        EXPECT_FALSE(points.back().Seca);
    }
}

// Whether the segment meets the box, by clipping it to the box.
bool SegmentMeetsBox(const TGeoPoint &A, const TGeoPoint &B, double AWest, double AEast, double ASouth, double ANorth)
{
    double low = 0.0;
    double high = 1.0;
    const auto clip = [&](double AStart, double AStep, double AMin, double AMax) {
        if (AStep == 0.0)
            return AStart >= AMin && AStart <= AMax;
        double t1 = (AMin - AStart) / AStep;
        double t2 = (AMax - AStart) / AStep;
        if (t1 > t2)
            std::swap(t1, t2);
        low = std::max(low, t1);
        high = std::min(high, t2);
        return low <= high;
    };
    return clip(A.Longitude, B.Longitude - A.Longitude, AWest, AEast)
           && clip(A.Latitude, B.Latitude - A.Latitude, ASouth, ANorth);
}

const TAreas kGridAreas{
    kSquare, {{170, 10}, {-170, 10}, {-170, 20}, {170, 20}}, {{20, 20}, {31.3, 27.7}, {24.1, 33.05}, {21.7, 28.2}}};

// Once a ring has been walked often, its grid answers: a box that reaches
// no marked cell lies apart from every edge, the closing one too, by more
// than any rounding; boxes on, beside and a few cells away from the edges.
TEST(LegsSplit, TheGridOfAnAreaPassesByOnlyBoxesApartFromItsEdges)
{
    const TSecaPolygonSet set(kGridAreas.List());
    TSecaEdgeCells cells(set);
    std::size_t passedBy = 0;
    for (std::size_t r = 0; r < set.Rings().size(); ++r) {
        const std::vector<TGeoPoint> &v = set.Rings()[r].Vertices;
        for (std::size_t e = 0; e < v.size(); ++e) {
            const TGeoPoint &a = v[e];
            const TGeoPoint &b = v[(e + 1) % v.size()];
            for (int k = 0; k <= 40; ++k) {
                for (const double off : {0.0, 1e-7, -1e-7, 3e-7, 1e-3, -1e-3, 0.07, -0.07, 0.2, -0.2, 0.5}) {
                    const double f = k / 40.0;
                    const double x = a.Longitude + (b.Longitude - a.Longitude) * f + off;
                    const double y = a.Latitude + (b.Latitude - a.Latitude) * f - off / 2.0;
                    const double size = k % 3 == 0 ? 0.0 : 0.01 * (k % 5);
                    if (cells.MayMeetEdge(r, x, x + size, y, y + size))
                        continue;
                    ++passedBy;
                    for (std::size_t d = 0; d < v.size(); ++d) {
                        EXPECT_FALSE(SegmentMeetsBox(v[d], v[(d + 1) % v.size()], x - 3e-7, x + size + 3e-7, y - 3e-7,
                                                     y + size + 3e-7))
                            << "ring " << r << ", edge " << d << ", box at " << x << " " << y;
                    }
                }
            }
        }
    }
    EXPECT_GT(passedBy, 1000u);
}

// A leg that meets a border a rounding short of its end leaves a last
// stretch too short to tell the side by: the leg after it, which starts on
// the border and leaves the area, lies outside.
TEST(LegsSplit, ALegAfterAMeetingAtTheEndTestsItsOwnSide)
{
    const TSecaPolygonSet set(kGridAreas.List());
    TSecaLegSplitter splitter(set);
    const TPointLL inside{129877400, 123034600, 0};
    const TPointLL onTheBorder{131187600, 123800400, 0};
    const TPointLL outside{133297800, 124966200, 0};
    TGeoPointsForSeca points;
    ASSERT_TRUE(splitter.Split(inside, onTheBorder, points, NM, 0, true));
    ASSERT_TRUE(points.front().Seca);
    points.clear();
    ASSERT_TRUE(splitter.Split(onTheBorder, outside, points, NM, 0, true));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FALSE(points.front().Seca);
    EXPECT_FALSE(points.back().Seca);
}

// Each leg of the walk split one after the other, as a route splits them,
// gives the points of the leg split by itself.
void ExpectSplitsAlike(const TSecaPolygonSet &ASet, const std::vector<TPointLL> &AWalk, bool AStraightLine,
                       const std::string &AWhat)
{
    TSecaLegSplitter splitter(ASet);
    for (std::size_t k = 1; k < AWalk.size(); ++k) {
        TGeoPointsForSeca walked;
        ASSERT_TRUE(splitter.Split(AWalk[k - 1], AWalk[k], walked, NM, 0, AStraightLine));
        TGeoPointsForSeca alone;
        ASSERT_TRUE(GetSecaPointsOfLeg(AWalk[k - 1], AWalk[k], alone, NM, 0, AStraightLine, ASet));
        ASSERT_EQ(walked.size(), alone.size()) << AWhat << " leg " << k;
        for (std::size_t i = 0; i < walked.size(); ++i) {
            EXPECT_EQ(walked[i].Longitude, alone[i].Longitude) << AWhat << " leg " << k << " point " << i;
            EXPECT_EQ(walked[i].Latitude, alone[i].Latitude) << AWhat << " leg " << k << " point " << i;
            EXPECT_EQ(walked[i].Seca, alone[i].Seca) << AWhat << " leg " << k << " point " << i;
        }
    }
}

// Walks that wind along the borders, a few globe units off them, crossing
// them, running beside them and a cell or more away, split each leg as the
// leg split by itself does, once the grid is made as before.
TEST(LegsSplit, LegsSplitAlikeOnceTheBordersAreInAGrid)
{
    const TSecaPolygonSet set(kGridAreas.List());
    const std::int32_t offsets[] = {3, -3, 40, -40, 700000, -700000, 20000, 1500000, -1500000, -20000, 7};
    for (const TmtPolygonListItem &item : kGridAreas.List()) {
        const TGeoPolygon &ring = *item.Polygon;
        for (const bool straightLine : {true, false}) {
            std::vector<TPointLL> walk;
            for (std::size_t k = 0; k <= 600; ++k) {
                // Along edge k / 100 of the ring, moved off it by the offset.
                const std::size_t edge = (k / 100) % ring.size();
                const TGeoPoint &a = ring[edge];
                const TGeoPoint &b = ring[(edge + 1) % ring.size()];
                double step = b.Longitude - a.Longitude;
                if (std::fabs(step) > 180.0)
                    step -= std::copysign(360.0, step);
                const double f = static_cast<double>(k % 100) / 100.0;
                const double longitude = a.Longitude + step * f;
                TPointLL point =
                    LL(longitude > 180.0 ? longitude - 360.0 : longitude, a.Latitude + (b.Latitude - a.Latitude) * f);
                const std::int32_t offset = offsets[k % std::size(offsets)];
                point.iLongX = WrapLongitude(point.iLongX + offset);
                point.iLatY -= offset / 2;
                walk.push_back(point);
            }
            ExpectSplitsAlike(set, walk, straightLine, item.Text.toStdString());
        }
    }
}

// The common leg is looked up from the near degrees of its ends, in the
// cells that hold them: walks in small steps across the sides of many
// cells, along and across the 180th meridian, from a cell to the grid's
// edge and out of it, toward a pole, and legs of about a quarter turn, where
// the look-up gives way to the walk along the borders.
TEST(LegsSplit, CommonLegsLookedUpNearTheirEndsSplitAsTheWalk)
{
    struct TWalkCase
    {
        const char *What;
        double Lon, Lat; // the first way point
        double StepLon, StepLat; // to each next one, the longitude wrapped
        int Legs;
    };
    const TWalkCase cases[] = {
        {"small steps across many cells", 40.0, 15.0, 0.0031, 0.0017, 600},
        {"steps of a few globe units", 45.0, 12.0, 3e-6, 1e-6, 200},
        {"along the 180th meridian inside", 179.95, 15.0, 0.0011, 0.0001, 120},
        {"along the 180th meridian outside", -179.95, 25.0, -0.0011, 0.0001, 120},
        {"out of the grid to the south", 50.0, 0.05, 0.001, -0.002, 100},
        {"toward the north pole", 60.0, 89.9, 0.01, 0.001, 150},
        {"into and out of an area", 9.7, 5.0, 0.0013, 0.0002, 500},
    };
    const TSecaPolygonSet set(kGridAreas.List());
    for (const TWalkCase &c : cases) {
        std::vector<TPointLL> walk;
        for (int k = 0; k <= c.Legs; ++k) {
            double longitude = c.Lon + c.StepLon * k;
            longitude = longitude > 180.0 ? longitude - 360.0 : longitude < -180.0 ? longitude + 360.0 : longitude;
            walk.push_back(LL(longitude, std::min(90.0, c.Lat + c.StepLat * k)));
        }
        ExpectSplitsAlike(set, walk, true, c.What);
    }
    // Legs of just under and just over a quarter turn of longitude, after
    // enough short legs for the grid of every ring to be made.
    std::vector<TPointLL> walk;
    for (int k = 0; k < 60; ++k)
        walk.push_back(LL(-100.0 + 0.01 * k, 30.0));
    for (const double reach : {89.9999999, 90.0, 90.0000001, 89.99, 90.01}) {
        const TPointLL last = walk.back();
        walk.push_back(
            {WrapLongitude(last.iLongX + static_cast<std::int32_t>(reach * kGlobeUnitsPerDegree)), last.iLatY, 0});
        walk.push_back({WrapLongitude(walk.back().iLongX + 2000), last.iLatY, 0});
    }
    ExpectSplitsAlike(set, walk, true, "legs of a quarter turn");
}

TEST(LegsSplit, GreatCircleLegsAreTestedInPiecesOfFiftyMiles)
{
    // About 120 nautical miles along the parallel of 60: three pieces of
    // about 40. The border at longitude 2 is met on the middle piece, the
    // straight line between the great-circle points at one and two thirds.
    const TPointLL from = LL(0, 60);
    const TPointLL to = LL(4, 60);
    ASSERT_GT(GreatCircle(0, 60, 4, 60), 100.0L);
    ASSERT_LT(GreatCircle(0, 60, 4, 60), 150.0L);
    const TAreas areas{Box(2, 50, 10, 70)};
    TGeoPointsForSeca points;
    ASSERT_TRUE(GetSecaPointsOfLeg(from, to, points, NM, 0, false, areas.List()));
    ASSERT_EQ(points.size(), 3u);
    const TGeoPoint third = TmtGlobeUtils::PointLLToGeoPoint(TmtGlobeCalcUtil::GreatCirclePoint(from, to, 1.0L / 3.0L));
    const TGeoPoint twoThirds =
        TmtGlobeUtils::PointLLToGeoPoint(TmtGlobeCalcUtil::GreatCirclePoint(from, to, 2.0L / 3.0L));
    const double share = (2.0 - third.Longitude) / (twoThirds.Longitude - third.Longitude);
    EXPECT_NEAR(points[1].Longitude, 2.0, 1e-9);
    EXPECT_NEAR(points[1].Latitude, third.Latitude + share * (twoThirds.Latitude - third.Latitude), 1e-9);
    EXPECT_GT(points[1].Latitude, 60.005);
    EXPECT_FALSE(points[0].Seca);
    EXPECT_TRUE(points[1].Seca);
    EXPECT_TRUE(points[2].Seca);

    // Straight, the same leg meets the border on the parallel itself.
    points.clear();
    ASSERT_TRUE(GetSecaPointsOfLeg(from, to, points, NM, 0, true, areas.List()));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[1].Latitude, 60.0, 1e-9);

    // In pieces of 30 Units, the border lies on the third piece (60 to 90
    // from the start), between the great-circle points at 60 and 90 miles.
    points.clear();
    ASSERT_TRUE(GetSecaPointsOfLeg(from, to, points, NM, 30, true, areas.List()));
    const long double length = GreatCircle(0, 60, 4, 60);
    const TGeoPoint p60 = TmtGlobeUtils::PointLLToGeoPoint(TmtGlobeCalcUtil::GreatCirclePoint(from, to, 60 / length));
    const TGeoPoint p90 = TmtGlobeUtils::PointLLToGeoPoint(TmtGlobeCalcUtil::GreatCirclePoint(from, to, 90 / length));
    ASSERT_EQ(points.size(), 3u);
    const double share30 = (2.0 - p60.Longitude) / (p90.Longitude - p60.Longitude);
    EXPECT_NEAR(points[1].Latitude, p60.Latitude + share30 * (p90.Latitude - p60.Latitude), 1e-9);
}

TEST(LegsSecaDistance, LengthInsideTheAreas)
{
    const TAreas square{kSquare};
    const std::vector<_WAYPOINT> across{WayPoint(-5, 5), WayPoint(15, 5)};
    // A rhumb-line route is split along its straight line.
    EXPECT_EQ(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(across, square.List(), true, 0, NM),
              std::round(Rhumb(0, 5, 10, 5) * 1e4L) / 1e4L);
    // A great-circle leg of 50 miles or more along its great circle; the
    // inside stretch measured on the ellipsoid.
    const TGeoPointsForSeca points = Split(-5, 5, 15, 5, square, false);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(
        TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(across, square.List(), false, 0, NM),
        std::round(GreatCircle(points[1].Longitude, points[1].Latitude, points[2].Longitude, points[2].Latitude) * 1e4L)
            / 1e4L);

    const struct
    {
        const char *Name;
        std::vector<_WAYPOINT> Route;
        long double Expected;
    } cases[] = {
        {"outside", {WayPoint(-5, 20), WayPoint(15, 20)}, 0.0L},
        {"starting inside", {WayPoint(5, 5), WayPoint(15, 5)}, Rhumb(5, 5, 10, 5)},
        {"ending inside", {WayPoint(-5, 5), WayPoint(5, 5)}, Rhumb(0, 5, 5, 5)},
        {"in and out twice",
         {WayPoint(-5, 5), WayPoint(5, 5), WayPoint(5, 15), WayPoint(5, 8)},
         Rhumb(0, 5, 5, 5) + Rhumb(5, 5, 5, 10) + Rhumb(5, 10, 5, 8)},
        {"grazing a corner", {WayPoint(5, -5), WayPoint(15, 5)}, 0.0L},
        {"along the south border", {WayPoint(-5, 0), WayPoint(15, 0)}, Rhumb(0, 0, 10, 0)},
        {"a repeated way point", {WayPoint(2, 2), WayPoint(2, 2), WayPoint(3, 3)}, Rhumb(2, 2, 3, 3)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(c.Route, square.List(), true, 0, NM),
                  std::round(c.Expected * 1e4L) / 1e4L)
            << c.Name;
    }
    EXPECT_EQ(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(across, TmtPolygonList{}, false, 0, NM), 0.0L);
    EXPECT_EQ(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints({WayPoint(5, 5)}, square.List(), false, 0, NM), 0.0L);
}

TEST(LegsSecaDistance, OverlappingAndNeighbouringAreas)
{
    // A local area inside a wider one (the coastal waters inside the 200-mile
    // area): a leg from inside both to outside both is inside up to the outer border.
    const TAreas nested{Box(0, 0, 20, 10), Box(0, 2, 3, 8)};
    EXPECT_EQ(
        TmtGlobeCalcUtil::GetSecaDistanceByWaypoints({WayPoint(1, 5), WayPoint(25, 5)}, nested.List(), true, 0, NM),
        std::round(Rhumb(1, 5, 20, 5) * 1e4L) / 1e4L);
    // Two areas that share a border: the whole way from one into the other.
    const TAreas neighbours{Box(0, 0, 10, 10), Box(10, 0, 20, 10)};
    EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints({WayPoint(5, 5), WayPoint(15, 5)},
                                                                                 neighbours.List(), true, 0, NM)),
                static_cast<double>(Rhumb(5, 5, 15, 5)), 1e-4);
}

TEST(LegsSecaDistance, ARouteWhollyInsideMeasuresAsTheRoute)
{
    const TAreas areas{Box(-20, 30, 20, 60)};
    const std::vector<_WAYPOINT> route{WayPoint(-10, 35), WayPoint(-9.5, 35.2), WayPoint(0, 45), WayPoint(10, 55),
                                       WayPoint(15, 50)};
    for (const TAtlasUnitTypes unit : {NM, TAtlasUnitTypes::Kilometer, TAtlasUnitTypes::Mile}) {
        for (const bool rhumbline : {false, true}) {
            for (const int interval : {0, 100}) {
                std::vector<_WAYPOINT> measured = route;
                const long double length =
                    TmtGlobeCalcUtil::GetDistanceByWaypoints(measured, rhumbline, interval, unit);
                const long double inside =
                    TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(route, areas.List(), rhumbline, interval, unit);
                EXPECT_NEAR(static_cast<double>(inside), static_cast<double>(length), 1e-3)
                    << static_cast<int>(unit) << " " << rhumbline << " " << interval;
            }
        }
    }
}

TEST(LegsSecaDistance, GreatCirclesThatBulgeIntoAnArea)
{
    // The great circle from (-30, 50) to (30, 50) passes about 54 north on
    // the meridian of Greenwich; the straight line stays on 50.
    const TAreas areas{Box(-2, 53, 2, 55)};
    const std::vector<_WAYPOINT> route{WayPoint(-30, 50), WayPoint(30, 50)};
    EXPECT_EQ(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(route, areas.List(), true, 0, NM), 0.0L);
    const long double inside = TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(route, areas.List(), false, 0, NM);
    EXPECT_GT(inside, 140.0L);
    EXPECT_LT(inside, 145.0L);
}

TEST(LegsSecaDistance, VeerPointRoutes)
{
    // The veer points are walked, each piece a rhumb line.
    const TAreas areas{Box(-40, 40, -20, 60)};
    const std::vector<_WAYPOINT> route{WayPoint(-74.0, 40.7), WayPoint(-5.2, 49.95)};
    const std::vector<TGeoPoint> veer = TmtGlobeUtils::GetRhumVeerPoints(route, 300);
    long double expected = 0.0L;
    for (std::size_t k = 1; k < veer.size(); ++k) {
        TGeoPointsForSeca points;
        GetSecaPointsOfLeg(LL(veer[k - 1].Longitude, veer[k - 1].Latitude), LL(veer[k].Longitude, veer[k].Latitude),
                           points, NM, 0, true, areas.List());
        for (std::size_t j = 0; j + 1 < points.size(); ++j) {
            if (points[j].Seca)
                expected +=
                    Rhumb(points[j].Longitude, points[j].Latitude, points[j + 1].Longitude, points[j + 1].Latitude);
        }
    }
    ASSERT_GT(expected, 0.0L);
    EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(route, areas.List(), true, 300, NM)),
                static_cast<double>(expected), 1e-4);
    EXPECT_EQ(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(route, areas.List(), veer, true, 300, NM),
              TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(route, areas.List(), true, 300, NM));
}

} // namespace

TEST(LegsSecaDistance, AnAreaAtRealDetailSplitsAsItsFewCorners)
{
    // The same square with every edge cut into 250 pieces: a thousand
    // vertices, so that most of the border lies far from any one leg.
    TGeoPolygon detailed;
    for (std::size_t i = 0; i < kSquare.size(); ++i) {
        const TGeoPoint &a = kSquare[i];
        const TGeoPoint &b = kSquare[(i + 1) % kSquare.size()];
        for (int k = 0; k < 250; ++k) {
            const double f = k / 250.0;
            detailed.push_back(
                {a.Longitude + (b.Longitude - a.Longitude) * f, a.Latitude + (b.Latitude - a.Latitude) * f});
        }
    }
    const TAreas corners{kSquare};
    const TAreas real{detailed};
    const std::vector<std::vector<_WAYPOINT>> routes = {
        {WayPoint(-5, 5), WayPoint(15, 5)},
        {WayPoint(-3, -2), WayPoint(2, 3), WayPoint(4, 12), WayPoint(9.5, 9.9), WayPoint(10.5, 1), WayPoint(20, 20)},
        {WayPoint(-1, 4.99), WayPoint(0.5, 5.01), WayPoint(0.6, -0.5), WayPoint(9.9, 0.3), WayPoint(11, -1)},
    };
    for (std::size_t r = 0; r < routes.size(); ++r) {
        for (const bool rhumbline : {false, true}) {
            const long double few =
                TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(routes[r], corners.List(), rhumbline, 0, NM);
            EXPECT_GT(few, 0.0L) << r;
            EXPECT_NEAR(static_cast<double>(
                            TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(routes[r], real.List(), rhumbline, 0, NM)),
                        static_cast<double>(few), 1e-3)
                << r << " " << rhumbline;
        }
    }
}
