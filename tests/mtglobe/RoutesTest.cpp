// Route drawing of the program's map control: the line primitives, the
// selected-port marks, and the route lines of a port table with their
// records, drawn, cleared and drawn again.

#include "AtlasObjects.h"
#include "AtlasProjection.h"
#include "InstallationTestSupport.h"
#include "MapTestFixture.h"
#include "krGlobe.h"
#include "mtGlobeCalcUtil.h"
#include "mtGlobePort.h"
#include "mtPGNFile.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

using namespace maptest;

namespace {

// Longitude comes first, as in DDToPointLL. AddSelectedPort, used further down, takes latitude
// first, so the pairs must not be copied from one call to the other.
TPointLL At(double ALon, double ALat)
{
    return DDToPointLL(ALon, ALat);
}

// One line to draw and the number of points it must have. The distance d is taken in Unit, so the
// same line has more points in a shorter unit: 10 degrees of latitude are 601.07 NM, which gives
// 61 + 2 = 63 points, but 1,113.2 km, which gives 112 + 2 = 114. Equal ends give 0 + 2 = 2.
struct TLineCase
{
    const char *Text;
    TdtDistanceUnit Unit;
    bool Rhumb;
    double FromLon, FromLat, ToLon, ToLat;
    int Points; // ceil(d / 10) + 2
};

class RoutesLines : public ::testing::TestWithParam<TLineCase>
{};

} // namespace

// Distances: the rhumb line on a sphere of 3443.9 NM (60.107 NM a degree of
// latitude), the great circle on WGS84 (the meridian arc from the equator to
// 10 degrees is 597.1 NM; one degree along latitude 60 is 30.1 NM).
INSTANTIATE_TEST_SUITE_P(
    Routes, RoutesLines,
    ::testing::Values(TLineCase{"equal ends", TdtDistanceUnit::NM, true, 4, 52, 4, 52, 2},
                      TLineCase{"rhumb 10 degrees of latitude", TdtDistanceUnit::NM, true, 0, 0, 0, 10, 63},
                      TLineCase{"rhumb, kilometres", TdtDistanceUnit::KM, true, 0, 0, 0, 10, 114},
                      TLineCase{"great circle 10 degrees of latitude", TdtDistanceUnit::NM, false, 0, 0, 0, 10, 62},
                      TLineCase{"great circle, statute miles", TdtDistanceUnit::MI, false, 0, 0, 0, 10, 71},
                      TLineCase{"rhumb across the date line", TdtDistanceUnit::NM, true, 179.5, 60, -179.5, 60, 6},
                      TLineCase{"great circle across the date line", TdtDistanceUnit::NM, false, 179.5, 60, -179.5, 60,
                                6},
                      TLineCase{"great circle, half the world", TdtDistanceUnit::NM, false, -60, 0, 100, 0, 964}),
    [](const auto &AInfo) {
        // GoogleTest accepts only letters, digits and underscores in the name of a parameterised
        // case, and the names must differ. "rhumb, kilometres" becomes "rhumb__kilometres".
        QString name = QString::fromLatin1(AInfo.param.Text);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

// Draws each case into a fresh map and reads the points back from the first chain of the object.
TEST_P(RoutesLines, OnePointPerTenUnitsAndBothEnds)
{
    const TLineCase &line = GetParam();
    TmtGlobe globe;
    // The unit has to be set before drawing, because it decides how many points the line gets.
    globe.Properties().SetDistanceUnit(line.Unit);
    globe.AddGlobeLayer(QStringLiteral("Route"), true, true);
    auto *object = new TGeoDataObject(&globe.GetLayer(QStringLiteral("Route"))->Objects());
    const TPointLL from = At(line.FromLon, line.FromLat);
    const TPointLL to = At(line.ToLon, line.ToLat);
    globe.DrawRouteLineForOption(object, from, to, line.Rhumb);

    const TPointStore &chain = object->Chains().GetChain(0);
    // This check stops the test, so the index Count() - 1 below is valid.
    ASSERT_EQ(chain.Count(), line.Points);
    // The ends are compared as exact map units, without a tolerance: the line has to keep the
    // given positions themselves, not ones worked out along the way.
    EXPECT_EQ(chain.GetLL(0).iLongX, from.iLongX);
    EXPECT_EQ(chain.GetLL(chain.Count() - 1).iLatY, to.iLatY);
    EXPECT_EQ(chain.GetLL(chain.Count() - 1).iLongX, to.iLongX);
    // Across the date line the line goes the short way, never by longitude 0.
    for (std::int32_t index = 0; index < chain.Count() && std::abs(line.FromLon) > 170; ++index)
        EXPECT_GT(std::abs(GlobeUnitsToDD(chain.GetLL(index).iLongX)), 179.0) << index;
}

// The calls without an object have nothing to compare; they pass by returning. The rest checks how
// a veer line is put together from shorter rhumb lines, one after another in a single chain.
TEST(RoutesLinesNil, NothingForNoObjectAndVeerPiecesEndAtTheEnd)
{
    TmtGlobe globe;
    globe.DrawRhumbLine(nullptr, At(0, 0), At(1, 1));
    globe.DrawGreatCircleLine(nullptr, At(0, 0), At(1, 1));
    globe.DrawVeerRhumbLine(nullptr, At(0, 0), At(1, 1), 100);

    globe.AddGlobeLayer(QStringLiteral("Route"), true, true);
    auto *leg = new TGeoDataObject(&globe.GetLayer(QStringLiteral("Route"))->Objects());
    // 4.16 degrees of the equator: about 250 NM, three veer pieces of at most 100.
    const long double length =
        TmtGlobeCalcUtil::GetDistanceLLToLL(At(0, 0), At(4.16, 0), false, TAtlasUnitTypes::NauticalMile, 0);
    // The point count expected below holds only for two full pieces and a shorter third one, that
    // is for a length between 200 and 300 NM.
    ASSERT_GT(length, 200);
    ASSERT_LT(length, 300);
    globe.DrawVeerRhumbLine(leg, At(0, 0), At(4.16, 0), 100);
    // All pieces go into chain 0. Each has its own two ends, so a joint is stored twice: a full
    // piece has 100 / 10 + 2 = 12 points.
    const TPointStore &chain = leg->Chains().GetChain(0);
    // Pieces of 100, 100 and about 50 NM: 12, 12 and 7 points.
    EXPECT_EQ(chain.Count(), 12 + 12 + static_cast<int>(std::ceil((length - 200) / 10)) + 2);
    EXPECT_EQ(chain.GetLL(chain.Count() - 1).iLongX, At(4.16, 0).iLongX);
}

namespace {

// Gives each test a new map with the working layers, so ids, marks and route records start from
// nothing.
class RoutesMap : public ::testing::Test
{
protected:
    RoutesMap()
    {
        FGlobe.resize(800, 400);
        AddWorkingLayers(FGlobe);
    }

    // The layer must exist, since the pointer from GetLayer is used unchecked. The reference
    // follows the layer, so counts read through it later are up to date.
    TAtlasObjectSource &Objects(const char *ALayer) { return FGlobe.GetLayer(QString::fromLatin1(ALayer))->Objects(); }
    std::int32_t PresenterCount(const char *ALayer)
    {
        return FGlobe.GetLayer(QString::fromLatin1(ALayer))->Presenters().Count();
    }

    // Makes way points from positions given longitude first. Ids count from 1200 and sequence
    // numbers from 0, so the third point has ID 1202 and Seq 2. Both start again with each call,
    // which means that two routes drawn in one test share ids.
    static std::vector<_WAYPOINT> WayPoints(std::initializer_list<TGeoPoint> APoints)
    {
        std::vector<_WAYPOINT> list;
        for (const TGeoPoint &point : APoints) {
            _WAYPOINT wayPoint;
            wayPoint.ID = 1200 + static_cast<int>(list.size());
            wayPoint.Seq = static_cast<int>(list.size());
            wayPoint.Longitude = point.Longitude;
            wayPoint.Latitude = point.Latitude;
            list.push_back(wayPoint);
        }
        return list;
    }

    TkrGlobe FGlobe;
};

} // namespace

// The next id is the id of the last mark plus one, not the smallest free number. With marks 1, 2
// and 3, removing 3 gives 3 again; removing 2 then leaves 1 and 3, and the next is 4.
TEST_F(RoutesMap, SelectedPortIdsFollowTheLastMark)
{
    const auto add = [&] { return FGlobe.AddSelectedPort(nullptr, QStringLiteral("P"), 1, 2, false, false); };
    EXPECT_EQ(add(), 1);
    EXPECT_EQ(add(), 2);
    EXPECT_EQ(add(), 3);
    FGlobe.DeleteSelectedPort(3);
    EXPECT_EQ(add(), 3) << "the id of a removed last mark is given again";
    FGlobe.DeleteSelectedPort(2);
    EXPECT_EQ(add(), 4) << "after a removal in the middle the next id follows the last mark";
    // No mark has these ids. Removing them must change nothing, so three marks remain.
    FGlobe.DeleteSelectedPort(0);
    FGlobe.DeleteSelectedPort(99);
    EXPECT_EQ(Objects("SelectedPorts").Count(), 3);
    std::vector<std::int32_t> ids;
    for (std::int32_t index = 0; index < Objects("SelectedPorts").Count(); ++index)
        ids.push_back(Objects("SelectedPorts").GetObject(index).ID());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 3, 4}));
}

// A port's own mark is hidden by setting its presenter id to 0, and shown again by giving it back
// the presenter of its class.
TEST_F(RoutesMap, SelectedPortHidesThePortsOwnMarksUntilRemoved)
{
    TTestPortFile ports({Record(7, 70, "Rotterdam", 3, 'P', 4.14, 51.95), Record(8, 80, "Hamburg", 4, 'P', 9.9, 53.5)});
    FGlobe.Properties().Port().SetPTDFile(&ports);
    TAtlasObjectSource &marks = Objects("Ports");
    ASSERT_EQ(marks.Count(), 2);
    // Kept from before the selection, to check at the end that the mark gets this same presenter
    // back.
    const std::int32_t rotterdamClass = FGlobe.GetPresenter(QStringLiteral("PortClass1"))->PresenterID();
    _PTD_PORT *rotterdam = ports.GetPortByIndex(1);
    ASSERT_EQ(QString::fromLatin1(rotterdam->Name), QStringLiteral("Rotterdam"));

    const std::int32_t first =
        FGlobe.AddSelectedPort(rotterdam, QStringLiteral("ROTTERDAM"), 51.95, 4.14, false, false);
    // The same port now has two selection marks, one of them an AIS point.
    const std::int32_t second = FGlobe.AddSelectedPort(rotterdam, QStringLiteral("AIS"), 51.95, 4.14, true, false);
    EXPECT_EQ(Objects("SelectedPorts").GetObject(1).Title(), QString()) << "an AIS point has no title";
    for (std::int32_t index = 0; index < marks.Count(); ++index) {
        const auto *port = static_cast<const _PTD_PORT *>(marks.GetUserObject(index));
        // The comparison works both ways: the mark of port 7 must be hidden, and the mark of port
        // 8 must not be.
        EXPECT_EQ(marks.GetPresenterID(index) == 0, port->ID == 7) << port->Name;
    }
    FGlobe.DeleteSelectedPort(second);
    // The first selection mark is still there at this point. The marks are not counted per port,
    // so one removal is enough to bring the port back.
    for (std::int32_t index = 0; index < marks.Count(); ++index)
        EXPECT_NE(marks.GetPresenterID(index), 0) << "deleting either mark shows the port again";
    EXPECT_EQ(marks.GetObject(1).PresenterID(), rotterdamClass);

    const std::int32_t before = marks.GetPresenterID(0);
    FGlobe.AddSelectedPort(nullptr, QStringLiteral("51N 4E"), 51, 4, false, false);
    EXPECT_EQ(marks.GetPresenterID(0), before) << "a position that is not a port hides nothing";
    FGlobe.DeleteSelectedPort(first);
}

// The second round must find the same counts as the first, which it can only do if clearing leaves
// no object, presenter or record behind.
TEST_F(RoutesMap, DrawClearAndDrawAgainFreeEveryRecord)
{
    for (int round = 0; round < 2; ++round) {
        std::vector<_WAYPOINT> legs = WayPoints({{4.1, 51.9}, {1.0, 50.5}, {-5.5, 48.0}});
        legs[2].Name = QStringLiteral("USHANT");
        FGlobe.DrawLines(legs, clRed, 2, false, true);
        std::vector<_WAYPOINT> second = WayPoints({{-5.5, 48.0}, {-9.5, 43.0}});
        FGlobe.DrawLines(second, clNavy, 2, true, false);
        // Three way points make two legs and two way points make one, so there are 3 legs and 5
        // way points. Each call of DrawLines adds one presenter to the layer, and each leg and way
        // point has one record: 3 + 5 = 8.
        ASSERT_EQ(Objects("Route").Count(), 3);
        ASSERT_EQ(Objects("WayPoints").Count(), 5);
        EXPECT_EQ(PresenterCount("Route"), 2);
        EXPECT_EQ(FGlobe.RouteRecords().Count(), 8u);
        EXPECT_EQ(Objects("WayPoints").GetObject(2).Title(), QStringLiteral("1202[seq:2] (USHANT)"));

        // The records link the route into a chain through the user objects. A way point knows the
        // leg that leaves it (ToLine) and the one that arrives (FromLine); a leg knows the way
        // points at its two ends. The checks go from the first way point over its leg to the
        // second and back to the same leg.
        const auto *start = static_cast<TPointData *>(Objects("WayPoints").GetObject(0).UserObject());
        ASSERT_NE(start, nullptr);
        const auto *leg = static_cast<TLineData *>(start->ToLine->UserObject());
        EXPECT_EQ(leg->FromPoint, &Objects("WayPoints").GetObject(0));
        EXPECT_EQ(leg->ToPoint, &Objects("WayPoints").GetObject(1));
        EXPECT_EQ(static_cast<TPointData *>(leg->ToPoint->UserObject())->FromLine, start->ToLine);

        FGlobe.ClearRouteLine();
        EXPECT_EQ(Objects("Route").Count(), 0);
        EXPECT_EQ(Objects("WayPoints").Count(), 0);
        EXPECT_EQ(Objects("SECARoute").Count(), 0);
        EXPECT_EQ(PresenterCount("Route"), 0);
        EXPECT_EQ(FGlobe.RouteRecords().Count(), 0u);
    }
}

// Emptying a layer of the route on its own leaves the rest of the chain
// pointing at nothing freed: clearing the route afterwards reads no freed
// object (the sanitizer watches), and nothing is left behind.
TEST_F(RoutesMap, ClearingALayerFirstLeavesNoPointerToAFreedObject)
{
    std::vector<_WAYPOINT> legs = WayPoints({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    FGlobe.DrawLines(legs, clRed, 1, false, false);
    // ClearRoute finds a route by the presenter its legs are drawn with, so the id is read while
    // the route is whole.
    const std::int32_t presenter = FGlobe.GetLayer(QStringLiteral("Route"))->Presenters().GetPresenter(0).PresenterID();
    FGlobe.ClearLayer(QStringLiteral("WayPoints"));
    // Four way points and three legs had seven records; the three of the legs remain.
    EXPECT_EQ(FGlobe.RouteRecords().Count(), 3u) << "the way points' records went with them";
    FGlobe.ClearRoute(presenter);
    EXPECT_EQ(Objects("Route").Count(), 0) << "legs the walk cannot reach go too";
    EXPECT_EQ(FGlobe.RouteRecords().Count(), 0u);

    // Now the other way round: the legs go first, and the two way points keep their records. Their
    // links to the freed leg must be null.
    std::vector<_WAYPOINT> again = WayPoints({{0, 0}, {1, 1}});
    FGlobe.DrawLines(again, clRed, 1, false, false);
    FGlobe.ClearLayer(QStringLiteral("Route"));
    EXPECT_EQ(FGlobe.RouteRecords().Count(), 2u);
    const auto *record = static_cast<TPointData *>(Objects("WayPoints").GetObject(0).UserObject());
    EXPECT_EQ(record->ToLine, nullptr);
}

// A single way point makes no leg but still adds a presenter to the route layer, which clearing
// must remove as well.
TEST_F(RoutesMap, OneWayPointAndTheNinetiethMeridian)
{
    std::vector<_WAYPOINT> single = WayPoints({{10, 10}});
    FGlobe.DrawLines(single, clRed, 1, false, false);
    EXPECT_EQ(Objects("Route").Count(), 0);
    EXPECT_EQ(Objects("WayPoints").Count(), 1);
    EXPECT_EQ(PresenterCount("Route"), 1);
    FGlobe.ClearRouteLine();
    EXPECT_EQ(PresenterCount("Route"), 0);

    std::vector<_WAYPOINT> legs = WayPoints({{90, 0}, {-90, 10}, {180, 5}});
    FGlobe.DrawLines(legs, clRed, 1, false, false);
    // DrawLines changes the caller's list: a longitude of exactly 90 or -90 is moved outwards by
    // 0.0000001 degrees. Other values, 180 among them, stay as they are.
    EXPECT_EQ(legs[0].Longitude, 90.0000001);
    EXPECT_EQ(legs[1].Longitude, -90.0000001);
    EXPECT_EQ(legs[2].Longitude, 180.0);
    // The single way point stays (it is not drawn with the route's presenter).
    ASSERT_EQ(Objects("WayPoints").Count(), 4);
    // Index 0 is the way point left over from the first part, so the new route starts at index 1.
    EXPECT_EQ(Objects("WayPoints").GetObject(1).GetCentroid().iLongX, DDToPointLL(90, 0).iLongX)
        << "the first way point is placed before its leg moves it";
    EXPECT_EQ(Objects("WayPoints").GetObject(2).GetCentroid().iLongX, DDToPointLL(-90.0000001, 10).iLongX);
}

// With an interval set, a leg follows the great circle from veer point to veer point and is a
// rhumb line between them.
TEST_F(RoutesMap, VeerPointsDrawEachLegAsRhumbLinesBetweenThem)
{
    // Both options are read while drawing, so they have to be set before DrawLines.
    FGlobe.Properties().NavigationOptions().Rhumbline = true;
    FGlobe.Properties().NavigationOptions().VeerPointInterval = 100;
    std::vector<_WAYPOINT> legs = WayPoints({{-10, 40}, {-40, 40}});
    FGlobe.DrawLines(legs, clRed, 1, false, false);
    auto &leg = static_cast<TGeoDataObject &>(Objects("Route").GetObject(0));
    const TPointStore &chain = leg.Chains().GetChain(0);
    // About 1,370 NM of great circle in 14 pieces; each piece adds its two ends.
    EXPECT_GT(chain.Count(), 137 + 2 * 13);
    // Both ends lie on latitude 40, and a single rhumb line would stay there. The great circle
    // rises to about 41 degrees halfway, so the northernmost point tells the two apart.
    long double north = 0;
    for (std::int32_t index = 0; index < chain.Count(); ++index)
        north = std::max(north, GlobeUnitsToDD(chain.GetLL(index).iLatY));
    EXPECT_GT(north, 40.5L) << "the veer points follow the great circle, north of the parallel";
}

// The parts of a route inside an area are drawn again as objects of their own in the layer
// SECARoute, cut where the leg crosses the border.
TEST_F(RoutesMap, ECAStretchesEndAtTheBorder)
{
    TmtPGNFile areas;
    ASSERT_TRUE(areas.LoadFromFile(InstalledFile(QStringLiteral("seca2.pgn")), TmtPGNFile::kIMOECA, false));
    areas.SetSECAType(TmtPGNFile::kIMOECA);
    // The areas must be given to the map before the route is drawn, as the stretches are made by
    // DrawLines.
    FGlobe.SetECAPolygonFile(&areas);
    // From Rotterdam inside the North Sea area out into the Atlantic.
    std::vector<_WAYPOINT> legs = WayPoints({{4.1, 51.9}, {1.5, 51.0}, {-20, 45}});
    FGlobe.DrawLines(legs, clRed, 2, false, true);
    TAtlasObjectSource &stretches = Objects("SECARoute");
    ASSERT_EQ(stretches.Count(), 2) << "the leg inside, and the part of the next up to the border";
    const auto *presenter = dynamic_cast<TPolylinePresenter *>(
        FGlobe.GetLayer(QStringLiteral("SECARoute"))->Presenters().ByID(stretches.GetPresenterID(0), false));
    ASSERT_NE(presenter, nullptr);
    // The stretch has its own presenter, green and 3 wide, though the route was asked for in red
    // and 2 wide.
    EXPECT_EQ(presenter->PolyPen().PenColor(), clGreen);
    EXPECT_EQ(presenter->PolyPen().PenWidth(), 3);
    auto &out = static_cast<TGeoDataObject &>(stretches.GetObject(1));
    const TPointStore &chain = out.Chains().GetChain(0);
    // The second leg runs from longitude 1.5 to -20. An end between 1.5 and -10 shows that the
    // stretch was cut on the way and is neither empty nor the whole leg.
    const long double endLon = GlobeUnitsToDD(chain.GetLL(chain.Count() - 1).iLongX);
    EXPECT_GT(endLon, -10.0L) << "the stretch ends where the route leaves the area";
    EXPECT_LT(endLon, 1.5L);
}
