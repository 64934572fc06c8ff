// The route stretches of monitored voyages on the program's map: the planned
// route as one chain of all legs with hidden, editable way points, the
// passed and the remaining route split where the vessel is, the parts inside
// ECAs, clearing, and showing the way points from the leg being sailed.

#include "../mtglobe/MapTestFixture.h"
#include "../atlascontrol/MapFixture.h"
#include "InstallationTestSupport.h"
#include "mtCustomUtils.h"
#include "mtGlobeSECA.h"
#include "mtGlobeUtils.h"
#include "mtPGNFile.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>
#include <vector>

namespace {

// The hundreds of an ID tell the leg and the rest the place in it: 201 gives Seq 1 on the second
// leg, which the title check below sees as 201[seq:1].
_WAYPOINT At(double ALon, double ALat, std::int32_t AID)
{
    _WAYPOINT wayPoint;
    wayPoint.ID = AID;
    wayPoint.Seq = AID % 100;
    wayPoint.Longitude = ALon;
    wayPoint.Latitude = ALat;
    return wayPoint;
}

// An empty list is a valid argument and stands for a stretch with no way points, as when nothing
// has been passed yet.
_DISTANCE_DATA Stretch(std::vector<_WAYPOINT> AWayPoints)
{
    _DISTANCE_DATA data;
    data.WayPoints = std::move(AWayPoints);
    return data;
}

TGeoPoint PositionOf(const TPointLL &APoint)
{
    return TmtGlobeUtils::PointLLToGeoPoint(APoint);
}

// Within a hundredth of a degree: the line primitives round to globe units.
::testing::AssertionResult Near(const TGeoPoint &AActual, double ALon, double ALat)
{
    if (std::abs(AActual.Longitude - ALon) < 0.01 && std::abs(AActual.Latitude - ALat) < 0.01)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << AActual.Longitude << "," << AActual.Latitude << " is not " << ALon << ","
                                         << ALat;
}

// The cast is unchecked, so hand in only objects from the line layers. Only chain 0 is read.
const TPointStore &ChainOf(TAtlasObject &AObject)
{
    return static_cast<TGeoDataObject &>(AObject).Chains().GetChain(0);
}

// Three legs: A (0,0) to B (20,10), B to C (40,-5), C to D (60,-5), each but
// the last through one way point between its ports.
class OverlaysVoyageRoute : public BasicMapFixture<TmtGlobe>
{
protected:
    OverlaysVoyageRoute()
    {
        maptest::AddWorkingLayers(Map);
        // Each leg repeats the port where the one before it ended: B is 102 and again 200, C is
        // 202 and again 300. That makes eight way points for six places, so a drawing that fails
        // to join the legs shows up in the counts.
        Legs[0].DistanceData = Stretch({At(0, 0, 100), At(10, 5, 101), At(20, 10, 102)});
        Legs[1].DistanceData = Stretch({At(20, 10, 200), At(30, 0, 201), At(40, -5, 202)});
        Legs[2].DistanceData = Stretch({At(40, -5, 300), At(60, -5, 301)});
        // The voyage holds pointers into Legs, so what SetLeg or a test changes there later is
        // what the next draw call reads.
        for (TmtPortList &leg : Legs)
            Voyage.PortLists.push_back(&leg);
        Voyage.ID = 7;
    }

    TAtlasLayer &Layer(const char *AName) { return *Map.GetLayer(QString::fromLatin1(AName)); }
    TAtlasObjectSource &Objects(const char *AName) { return Layer(AName).Objects(); }

    TPolylinePresenter &LinePresenter(const char *ALayer, std::int32_t AID)
    {
        auto *presenter = dynamic_cast<TPolylinePresenter *>(Layer(ALayer).Presenters().ByID(AID, false));
        EXPECT_NE(presenter, nullptr) << ALayer << " " << AID;
        return *presenter;
    }

    // Flags come in the layer's object order and cover every voyage drawn. With two voyages on the
    // map, the one drawn first fills the front of the list.
    std::vector<bool> HiddenWayPoints()
    {
        std::vector<bool> hidden;
        TAtlasObjectSource &points = Objects("WayPointsForSHW");
        for (std::int32_t index = 0; index < points.Count(); ++index)
            hidden.push_back(points.GetObject(index).Hidden());
        return hidden;
    }

    // The pair describes how far a leg has got: 0, 0 is not begun, 1, 0 is being sailed, and 1
    // with a non-zero arrival is finished.
    void SetLeg(std::size_t AIndex, double APassRoute, double AArrived)
    {
        Legs[AIndex].PassRoute = APassRoute;
        Legs[AIndex].TArrReportTimeIn = AArrived;
    }

    TmtPortList Legs[3];
    TmtVoyageData2 Voyage;
};

} // namespace

TEST_F(OverlaysVoyageRoute, AllLegsFormOneChainThatCarriesTheVoyage)
{
    const std::int32_t id = Map.DrawSHWRoute(&Voyage, clRed, 3, false);
    // The returned ID must also be stored in the voyage, because clearing the route later takes it
    // from there.
    EXPECT_EQ(id, Voyage.RoutePresenterID);
    const TPolylinePresenter &line = LinePresenter("SHWRoute", id);
    EXPECT_EQ(line.PolyPen().PenColor(), clRed);
    EXPECT_EQ(line.PolyPen().PenWidth(), 3);
    EXPECT_EQ(line.PolyPen().PenStyle(), TPenStyle::psSolid);
    const auto *wayPointPresenter = dynamic_cast<const TPointPresenter *>(
        Layer("WayPointsForSHW").Presenters().ByID(Voyage.WayPointsPresenterID, false));
    ASSERT_NE(wayPointPresenter, nullptr);
    EXPECT_EQ(wayPointPresenter->PointType(), TPointPresenterType::ppImage);
    EXPECT_EQ(wayPointPresenter->PointSize(), 4) << "the way-point picture's width";
    EXPECT_EQ(wayPointPresenter->TitleAlignment(), TTitleAlignment::taTop);

    // The ports between legs are drawn once: six way points, five legs.
    TAtlasObjectSource &legs = Objects("SHWRoute");
    TAtlasObjectSource &points = Objects("WayPointsForSHW");
    ASSERT_EQ(points.Count(), 6);
    ASSERT_EQ(legs.Count(), 5);
    // Leg of each way point: A, its middle point and B count to leg 0, the next middle point and C
    // to leg 1, D to leg 2. A shared port stays with the leg that ends there.
    const std::int32_t pointLegs[] = {0, 0, 0, 1, 1, 2};
    // Leg of each line: two lines for each of the first two legs and one for C to D. The line
    // leaving B already belongs to leg 1, though B itself belongs to leg 0.
    const std::int32_t legLegs[] = {0, 0, 1, 1, 2};
    // Records are looked up by the address of the map object, so the loops take objects by
    // reference from the layer.
    TmtGlobeRouteRecords &records = Map.RouteRecords();
    for (std::int32_t index = 0; index < points.Count(); ++index) {
        const TPointData *point = records.Point(&points.GetObject(index));
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->Voyage, &Voyage);
        EXPECT_TRUE(point->IsSHW);
        EXPECT_EQ(point->PortIdx, pointLegs[index]) << index;
        EXPECT_TRUE(points.GetObject(index).Hidden()) << index;
        EXPECT_EQ(points.GetPresenterID(index), Voyage.WayPointsPresenterID);
    }
    // The way points kept are 100, 101, 102, 201, 202 and 301, so index 3 is the first one that
    // the second leg adds.
    EXPECT_EQ(records.Point(&points.GetObject(3))->ID, 201) << "B is the first leg's 102, not the second's 200";
    EXPECT_EQ(points.GetObject(3).Title(), QStringLiteral("201[seq:1]"));
    for (std::int32_t index = 0; index < legs.Count(); ++index) {
        const TLineData *leg = records.Line(&legs.GetObject(index));
        ASSERT_NE(leg, nullptr);
        EXPECT_EQ(leg->Voyage, &Voyage);
        EXPECT_TRUE(leg->IsSHW);
        EXPECT_EQ(leg->PortIdx, legLegs[index]) << index;
        // Line n joins way points n and n + 1 with no break at the ports, which is why six points
        // give five lines.
        EXPECT_EQ(leg->FromPoint, &points.GetObject(index));
        EXPECT_EQ(leg->ToPoint, &points.GetObject(index + 1));
        EXPECT_EQ(legs.GetPresenterID(index), id);
    }
    const TPointStore &second = ChainOf(legs.GetObject(2));
    EXPECT_TRUE(Near(PositionOf(second.GetLL(0)), 20, 10));
    EXPECT_TRUE(Near(PositionOf(second.GetLL(second.Count() - 1)), 30, 0));

    // A voyage without legs still gets its presenter, so the pen can be checked alone.
    Voyage.PortLists.clear();
    const std::int32_t dotted = Map.DrawSHWRoute(&Voyage, clBlue, 3, true);
    // Width 3 was asked for, but a dotted route is drawn one pixel wide.
    EXPECT_EQ(LinePresenter("SHWRoute", dotted).PolyPen().PenWidth(), 1);
    EXPECT_EQ(LinePresenter("SHWRoute", dotted).PolyPen().PenStyle(), TPenStyle::psDot);
    EXPECT_EQ(Map.DrawSHWRoute(nullptr, clBlue, 3, true), 0);
}

TEST_F(OverlaysVoyageRoute, VeerPointsOfEachLegGoIntoThatLeg)
{
    // A marker far from leg 2. If the great-circle draw rebuilt the list, the size would no longer
    // be 1.
    Legs[2].RhumVeerWayPoints = {TGeoPoint::Create(1, 1)};
    Map.DrawSHWRoute(&Voyage, clRed, 2, false);
    EXPECT_EQ(Legs[2].RhumVeerWayPoints.size(), 1U) << "a great-circle voyage keeps what it had";

    // From here the draw call fills the lists, and the marker in leg 2 must give way to points
    // that start at (40, -5).
    Voyage.Rhumbline = true;
    Voyage.VeerInterval = 300;
    Map.DrawSHWRoute(&Voyage, clRed, 2, false);
    // Start longitude and latitude, then end longitude and latitude, of each leg.
    const double ends[3][4] = {{0, 0, 20, 10}, {20, 10, 40, -5}, {40, -5, 60, -5}};
    for (std::size_t leg = 0; leg < 3; ++leg) {
        const std::vector<TGeoPoint> &points = Legs[leg].RhumVeerWayPoints;
        ASSERT_GE(points.size(), 3U) << leg;
        EXPECT_TRUE(Near(points.front(), ends[leg][0], ends[leg][1])) << leg;
        EXPECT_TRUE(Near(points.back(), ends[leg][2], ends[leg][3])) << leg;
        // Where two pieces of a leg meet, the common point may be in the list only once.
        for (std::size_t index = 1; index < points.size(); ++index)
            EXPECT_NE(points[index - 1], points[index]) << leg << " " << index;
    }
    // Leg 2 (1,200 NM) in pieces of at most 300 NM along the great circle.
    EXPECT_EQ(Legs[2].RhumVeerWayPoints.size(), 5U);
}

TEST_F(OverlaysVoyageRoute, PassedAndRemainingRoutesMeetAtTheVessel)
{
    const std::vector<TGeoPoint> none;
    EXPECT_EQ(Map.DrawSHWPassedRoute(Stretch({}), clBlue, 2, false, none, &Voyage), 0) << "no leg passed";
    // The passed route shares the layer of the remaining route, so this layer must hold no
    // presenter after a call that returned 0.
    EXPECT_EQ(Layer("SHWRemainRoute").Presenters().Count(), 0);

    // The vessel at (25, 5) on the second leg, the first one behind it.
    SetLeg(0, 1, 1);
    SetLeg(1, 1, 0);
    // The whole track from A to the vessel, whereas the passed call below is given only the part
    // from B. The two start at different places, so the first point of the drawn line tells which
    // one was used.
    Voyage.DistanceData = Stretch({At(0, 0, 1), At(10, 5, 2), At(20, 10, 3), At(25, 5, 4)});
    const std::int32_t passed =
        Map.DrawSHWPassedRoute(Stretch({At(20, 10, 1), At(25, 5, 2)}), clBlue, 2, true, none, &Voyage);
    // The stretch ends at C, the end of the current leg. The third leg is not in it and has to
    // come from the voyage's port list.
    const std::int32_t remaining =
        Map.DrawSHWRemainRoute(Stretch({At(25, 5, 1), At(30, 0, 2), At(40, -5, 3)}), clRed, 2, true, none, &Voyage);
    EXPECT_EQ(LinePresenter("SHWRemainRoute", passed).PolyPen().PenStyle(), TPenStyle::psSolid) << "never dotted";
    EXPECT_EQ(LinePresenter("SHWRemainRoute", passed).PolyPen().PenWidth(), 2);
    EXPECT_EQ(LinePresenter("SHWRemainRoute", passed).PolyPen().PenColor(), clBlue);
    EXPECT_EQ(LinePresenter("SHWRemainRoute", remaining).PolyPen().PenStyle(), TPenStyle::psDot);

    TAtlasObjectSource &lines = Objects("SHWRemainRoute");
    ASSERT_EQ(lines.Count(), 3) << "what was sailed; the rest of the leg; the third leg";
    // Objects keep the order of drawing: the passed line is 0, and the two remaining lines follow
    // as 1 and 2.
    EXPECT_EQ(lines.GetPresenterID(0), passed);
    const TPointStore &sailed = ChainOf(lines.GetObject(0));
    EXPECT_TRUE(Near(PositionOf(sailed.GetLL(0)), 0, 0)) << "the voyage's own track once a leg is done";
    EXPECT_TRUE(Near(PositionOf(sailed.GetLL(sailed.Count() - 1)), 25, 5));
    const TPointStore &rest = ChainOf(lines.GetObject(1));
    EXPECT_TRUE(Near(PositionOf(rest.GetLL(0)), 25, 5));
    EXPECT_TRUE(Near(PositionOf(rest.GetLL(rest.Count() - 1)), 40, -5));
    const TPointStore &last = ChainOf(lines.GetObject(2));
    EXPECT_TRUE(Near(PositionOf(last.GetLL(last.Count() - 1)), 60, -5));

    // On the first leg, not arrived: the given stretch, through the
    // caller's veer points when it has them.
    Map.ClearSHWRemainRoute(passed);
    // One clearing call serves both kinds of line, told apart by presenter ID alone.
    Map.ClearSHWRemainRoute(remaining);
    EXPECT_EQ(lines.Count(), 0);
    // The voyage still holds the old track ending at (25, 5). With the first leg not arrived, that
    // track must be ignored.
    SetLeg(0, 1, 0);
    SetLeg(1, 0, 0);
    // The points end at (8, 4) and the stretch at (10, 5), so the line's last point shows which
    // was followed. (4, 2) comes twice to cover repeated neighbours.
    const std::vector<TGeoPoint> veerPoints = {TGeoPoint::Create(0, 0), TGeoPoint::Create(4, 2),
                                               TGeoPoint::Create(4, 2), TGeoPoint::Create(8, 4)};
    Map.DrawSHWPassedRoute(Stretch({At(0, 0, 1), At(10, 5, 2)}), clBlue, 2, false, veerPoints, &Voyage);
    ASSERT_EQ(lines.Count(), 1);
    const TPointStore &toVessel = ChainOf(lines.GetObject(0));
    EXPECT_TRUE(Near(PositionOf(toVessel.GetLL(toVessel.Count() - 1)), 8, 4));
}

TEST_F(OverlaysVoyageRoute, PictureOfAVoyageUnderWayOnItsSecondLeg)
{
    // Five pixels a degree around the voyage.
    Map.Projection().SetScaleFactor(5.0L / kGlobeUnitsPerDegree);
    Map.Projection().SetCenterLongitude(30);
    // (30, 2.5) is the middle of the voyage's box, 0 to 60 east and 5 south to 10 north. At five
    // pixels a degree it covers about 300 by 75 pixels.
    Map.Projection().SetCenterLatitude(2.5);
    Map.Properties().ForDistanceLayer().PointImages().SetWaypoint(maptest::Picture(5, Qt::darkGreen));
    SetLeg(0, 1, 1);
    SetLeg(1, 1, 0);
    Legs[1].FDepReportTime = TmtCustomUtils::GetGMTTime() - 1.0;
    Voyage.DistanceData = Stretch({At(0, 0, 1), At(10, 5, 2), At(20, 10, 3), At(25, 5, 4)});
    Voyage.VesselColor = clYellow;
    Voyage.AnglePoint1 = TGeoPoint::Create(25, 5);
    Voyage.AnglePoint2 = TGeoPoint::Create(30, 0);
    // The planned route is grey so that it cannot be counted as blue or red below.
    Map.DrawSHWRoute(&Voyage, clGray, 1, false);
    const std::vector<TGeoPoint> none;
    Map.DrawSHWPassedRoute(Stretch({At(20, 10, 1), At(25, 5, 2)}), clBlue, 3, false, none, &Voyage);
    Map.DrawSHWRemainRoute(Stretch({At(25, 5, 1), At(30, 0, 2), At(40, -5, 3)}), clRed, 2, false, none, &Voyage);
    // Must come after DrawSHWRoute, which creates the way points hidden.
    Map.ShowWayPointsForSHW(&Voyage);
    ASSERT_TRUE(Map.DrawSHW(TGeoPoint::Create(25, 5), QStringLiteral("TEST VESSEL"), 0, clBlack, &Voyage, 1));
    const QImage picture = Paint();
    // The picture is kept beside the test program for looking at by eye.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("voyage-route.png"));
    EXPECT_TRUE(picture.save(path)) << path.toStdString();

    // Counts pixels of exactly this colour in a 7 by 7 square around the place. Three pixels to
    // each side are 0.6 degrees here, which allows for rounding and the slight bend of a great
    // circle.
    const auto colourNear = [&](double ALon, double ALat, const QColor &AColour) {
        const QPoint xy = XY(ALon, ALat);
        int count = 0;
        for (int y = xy.y() - 3; y <= xy.y() + 3; ++y)
            for (int x = xy.x() - 3; x <= xy.x() + 3; ++x)
                count += picture.pixelColor(x, y) == AColour;
        return count;
    };
    const QColor blue(0, 0, 255), red(255, 0, 0), green(0, 128, 0);
    // The places checked are midpoints of straight pieces, such as (5, 2.5) between (0, 0) and
    // (10, 5), away from way-point pictures and the vessel.
    EXPECT_GT(colourNear(5, 2.5, blue), 0) << "sailed on the first leg";
    EXPECT_GT(colourNear(22.5, 7.5, blue), 0) << "sailed on the second";
    EXPECT_EQ(colourNear(22.5, 7.5, red), 0);
    EXPECT_GT(colourNear(35, -2.5, red), 0) << "the rest of the second leg";
    EXPECT_EQ(colourNear(35, -2.5, blue), 0);
    EXPECT_GT(colourNear(50, -5, red), 0) << "the leg to come";
    // The picture is five pixels wide, so more than 4 matching pixels means more than a single row
    // of it.
    EXPECT_GT(colourNear(30, 0, green), 4) << "a way point ahead, shown";
    EXPECT_EQ(colourNear(10, 5, green), 0) << "a way point behind, hidden";
}

TEST_F(OverlaysVoyageRoute, ECAPartsOfEveryLegEndAtTheBorder)
{
    TmtPGNFile areas;
    ASSERT_TRUE(areas.LoadFromFile(InstalledFile(QStringLiteral("seca2.pgn")), TmtPGNFile::kIMOECA, false));
    areas.SetSECAType(TmtPGNFile::kIMOECA);
    // The map is given the address of a local object, so it has to be detached before the test
    // ends.
    Map.Properties().SECA().SetPGNFile(&areas);
    // From Rotterdam inside the North Sea area out into the Atlantic and on.
    Legs[0].DistanceData = Stretch({At(4.1, 51.9, 100), At(1.5, 51.0, 101)});
    Legs[1].DistanceData = Stretch({At(1.5, 51.0, 200), At(-20, 45, 201)});
    Legs[2].DistanceData = Stretch({At(-20, 45, 300), At(-30, 40, 301)});
    const std::int32_t id = Map.DrawSHWSecaRoute(&Voyage, clLime, 4, false);
    EXPECT_EQ(LinePresenter("SHWSECARoute", id).PolyPen().PenColor(), clLime);
    EXPECT_EQ(LinePresenter("SHWSECARoute", id).PolyPen().PenWidth(), 4);
    TAtlasObjectSource &parts = Objects("SHWSECARoute");
    ASSERT_EQ(parts.Count(), 2) << "the first leg whole, the second up to the border, nothing of the third";
    const TPointStore &out = ChainOf(parts.GetObject(1));
    const double endLon = PositionOf(out.GetLL(out.Count() - 1)).Longitude;
    // The second leg runs from 1.5 east to 20 west. An end between 10 west and 1.5 east shows that
    // the line was cut on the way and not drawn to the port.
    EXPECT_GT(endLon, -10.0);
    EXPECT_LT(endLon, 1.5);

    // With veer points the walk follows them and still stops at the border.
    Map.ClearSHWSecaRoute(id);
    Voyage.Rhumbline = true;
    Voyage.VeerInterval = 60;
    Map.DrawSHWSecaRoute(&Voyage, clLime, 4, false);
    // Only a lower bound, since the number of parts may differ once the walk goes through veer
    // points.
    ASSERT_GE(parts.Count(), 2);
    for (std::int32_t index = 0; index < parts.Count(); ++index) {
        const TPointStore &part = ChainOf(parts.GetObject(index));
        EXPECT_GT(PositionOf(part.GetLL(part.Count() - 1)).Longitude, -10.0) << index;
    }
    // Detaches the areas while they still exist; they are destroyed when this function returns.
    Map.Properties().SECA().SetPGNFile(nullptr);
}

TEST_F(OverlaysVoyageRoute, ClearingOneVoyageLeavesTheOther)
{
    TmtPortList otherLeg;
    otherLeg.DistanceData = Stretch({At(-50, 0, 1), At(-40, 10, 2), At(-30, 20, 3)});
    TmtVoyageData2 other;
    other.ID = 8;
    other.PortLists = {&otherLeg};
    Map.DrawSHWRoute(&Voyage, clRed, 2, false);
    Map.DrawSHWRoute(&other, clBlue, 2, false);
    const std::vector<TGeoPoint> none;
    // An empty stretch does not mean an empty drawing here: the legs still to come are drawn from
    // the port list, so each voyage gets a remaining route.
    const std::int32_t remaining = Map.DrawSHWRemainRoute(Stretch({}), clRed, 2, false, none, &Voyage);
    const std::int32_t otherRemaining = Map.DrawSHWRemainRoute(Stretch({}), clBlue, 2, false, none, &other);
    // The other voyage's three way points and two lines. Remaining routes are on the map too but
    // add no records.
    const std::size_t otherRecords = 3 + 2;

    // The way-point ID is a real one, yet the route ID 0 alone makes the call do nothing.
    Map.ClearSHWRoute(0, Voyage.WayPointsPresenterID);
    EXPECT_EQ(Objects("WayPointsForSHW").Count(), 6 + 3) << "an id below 1 frees nothing";

    Map.ClearSHWRoute(Voyage.RoutePresenterID, Voyage.WayPointsPresenterID);
    EXPECT_EQ(Map.RouteRecords().Count(), otherRecords);
    ASSERT_EQ(Objects("SHWRoute").Count(), 2);
    ASSERT_EQ(Objects("WayPointsForSHW").Count(), 3);
    EXPECT_EQ(Layer("SHWRoute").Presenters().Count(), 1);
    EXPECT_EQ(Layer("WayPointsForSHW").Presenters().Count(), 1);
    EXPECT_EQ(Objects("SHWRoute").GetPresenterID(0), other.RoutePresenterID);
    // The survivors have moved to the front of the layer, from index 6 to 0, and their records
    // must still be found and name the right voyage.
    EXPECT_EQ(Map.RouteRecords().Point(&Objects("WayPointsForSHW").GetObject(0))->Voyage, &other);

    Map.ClearSHWRemainRoute(remaining);
    ASSERT_EQ(Objects("SHWRemainRoute").Count(), 1);
    EXPECT_EQ(Objects("SHWRemainRoute").GetPresenterID(0), otherRemaining);

    Map.ClearSHWRoute(other.RoutePresenterID, other.WayPointsPresenterID);
    // The other voyage's remaining route is still drawn, so zero here also shows that only planned
    // routes keep records.
    EXPECT_EQ(Map.RouteRecords().Count(), 0U);
    EXPECT_EQ(Objects("WayPointsForSHW").Count(), 0);
}

TEST_F(OverlaysVoyageRoute, WayPointsShowFromTheLegBeingSailed)
{
    TmtPortList otherLeg;
    otherLeg.DistanceData = Stretch({At(-50, 0, 1), At(-40, 10, 2)});
    TmtVoyageData2 other;
    other.ID = 8;
    other.PortLists = {&otherLeg};
    Map.DrawSHWRoute(&Voyage, clRed, 2, false);
    Map.DrawSHWRoute(&other, clBlue, 2, false);
    // Way points by leg: 0 0 0 1 1 2 (the port between two legs goes with the first).
    struct TCase
    {
        double Flags[3][2]; // PassRoute, TArrReportTimeIn of each leg
        std::vector<bool> Hidden;
    };
    const std::vector<bool> fromLeg0(6, false);
    // True means hidden. Showing from leg 1 reveals the points of legs 1 and 2, indexes 3 to 5; B
    // at index 2 stays hidden because it counts to leg 0.
    const std::vector<bool> fromLeg1 = {true, true, true, false, false, false};
    const std::vector<bool> fromLeg2 = {true, true, true, true, true, false};
    // The furthest leg marked as passed decides where showing starts, even when an earlier leg is
    // unmarked. In the last case leg 0 is 0, 0 but leg 2 is being sailed, so only D shows.
    const TCase cases[] = {
        {{{0, 0}, {0, 0}, {0, 0}}, fromLeg0}, // nothing passed
        {{{1, 0}, {0, 0}, {0, 0}}, fromLeg0}, // sailing the first leg
        {{{1, 1}, {1, 0}, {0, 0}}, fromLeg1}, // arrived at its end first
        {{{0, 0}, {1, 0}, {0, 0}}, fromLeg1}, {{{0, 0}, {1, 1}, {1, 0}}, fromLeg2},
    };
    for (const TCase &c : cases) {
        // Starts each case with all six hidden, so that points shown by the case before cannot
        // carry over.
        Map.HideWayPointsForSHW(Voyage.ID);
        for (std::size_t leg = 0; leg < 3; ++leg)
            SetLeg(leg, c.Flags[leg][0], c.Flags[leg][1]);
        Map.ShowWayPointsForSHW(&Voyage);
        std::vector<bool> hidden = HiddenWayPoints();
        // The last two flags belong to the other voyage, drawn second; they are checked first and
        // then cut off.
        EXPECT_EQ(std::vector<bool>(hidden.end() - 2, hidden.end()), std::vector<bool>(2, true))
            << "the other voyage's stay hidden";
        hidden.resize(6);
        EXPECT_EQ(hidden, c.Hidden) << c.Flags[0][0] << c.Flags[0][1] << c.Flags[1][0] << c.Flags[1][1];
    }
    // The reverse check: hiding goes by voyage ID and must leave the other voyage's two points
    // showing.
    Map.ShowWayPointsForSHW(&other);
    Map.HideWayPointsForSHW(Voyage.ID);
    const std::vector<bool> hidden = HiddenWayPoints();
    EXPECT_EQ(hidden, (std::vector<bool>{true, true, true, true, true, true, false, false}));
}
