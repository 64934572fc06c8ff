/*
 * Checks where a vessel is at a given time and how a table is filled from a received vessel.
 * TmtSHWUtils cuts a leg at the distance sailed, and the table's position on a leg must agree with
 * that cut, while before departure, in port and after the voyage the vessel lies at anchor.
 * Positions need ports, a departure and a calculated route, which Route sets in this order. The
 * timer test runs an event loop and a table of its own. The last tests turn destination texts and
 * way point ids into ports.
 */
#include "DistanceTableTest.h"

#include "mtCustomUtils.h"
#include "mtError.h"
#include "mtGlobeCalcUtil.h"
#include "mtGlobeUtils.h"
#include "mtPortUtils.h"
#include "mtSHWUtils.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cmath>

namespace {

_WAYPOINT Point(double ALatitude, double ALongitude)
{
    _WAYPOINT point;
    point.Latitude = ALatitude;
    point.Longitude = ALongitude;
    return point;
}

// One degree along a meridian is about 60 nautical miles, and there the great circle and the rhumb
// line coincide, so both formulas can be checked with one leg. The SECA distance of 5 is there to
// show whether a cut keeps or clears it.
_DISTANCE_DATA MeridianLeg()
{
    _DISTANCE_DATA leg;
    leg.FromPort = QStringLiteral("A");
    leg.ToPort = QStringLiteral("B");
    leg.SecaDistance = 5;
    leg.WayPoints = {Point(0, 0), Point(1, 0)};
    return leg;
}

long double Miles(const _WAYPOINT &A, const _WAYPOINT &B)
{
    // The library takes the longitude before the latitude, the reverse of Point.
    return TmtGlobeUtils::GetNauticalMiles(A.Longitude, A.Latitude, B.Longitude, B.Latitude);
}

// TDateTime counts in days, so an hour is a 24th.
constexpr delphi::TDateTime kHour = 1.0 / 24.0;

} // namespace

TEST(DistanceRemainRoute, CutsTheLegWhereTheVesselHasSailedTo)
{
    const _DISTANCE_DATA leg = MeridianLeg();
    const long double length = Miles(leg.WayPoints[0], leg.WayPoints[1]);
    for (const bool rhumbline : {false, true}) {
        // 3600 seconds at 12 knots are 12 miles, about a fifth of the leg, so the cut falls
        // between its two points.
        const _DISTANCE_DATA remain = TmtSHWUtils::GetRemainRouteForDistance(leg, 3600, 100, rhumbline, 12.0);
        ASSERT_EQ(remain.WayPoints.size(), 2u) << rhumbline;
        const _WAYPOINT &start = leg.WayPoints[0];
        const _WAYPOINT &cut = remain.WayPoints[0];
        // Sailed along the line the table asks for.
        const long double sailed =
            rhumbline ? TmtGlobeCalcUtil::GetRhumbLineDistanceWithInterval(
                start.Longitude, start.Latitude, cut.Longitude, cut.Latitude, TAtlasUnitTypes::NauticalMile, 100)
                      : Miles(start, cut);
        EXPECT_NEAR(static_cast<double>(sailed), 12.0, 0.01) << rhumbline;
        EXPECT_EQ(remain.WayPoints[1], leg.WayPoints[1]);
        EXPECT_EQ(remain.WayPoints[0].ID, 0);
        EXPECT_FALSE(remain.WayPoints[0].Name.isEmpty());
        // The cut point is no port: it has the ID 0 and a name made for it, which becomes the port
        // of departure of the remaining leg.
        EXPECT_EQ(remain.FromPort, remain.WayPoints[0].Name);
        EXPECT_EQ(remain.ToPort, QStringLiteral("B"));
        // What remains is measured with GetNauticalMiles in both passes, also when the sailed part
        // followed the rhumb line. The sum with the 12 miles is therefore checked for the great
        // circle alone.
        EXPECT_EQ(remain.Distance, Miles(remain.WayPoints[0], remain.WayPoints[1]));
        if (!rhumbline) {
            EXPECT_NEAR(static_cast<double>(remain.Distance), static_cast<double>(length - 12.0L), 0.01);
        }
        // A cut leg loses its SECA distance: 5 becomes 0. With no time sailed it stays 5, as the
        // last check of this test shows.
        EXPECT_EQ(remain.SecaDistance, 0.0L);
    }
    // Sailed through: nothing left.
    const _DISTANCE_DATA done = TmtSHWUtils::GetRemainRouteForDistance(leg, 36000, 100, false, 12.0);
    // 36000 seconds at 12 knots are 120 miles, twice the length of the leg. The result is then an
    // empty leg, without even a port of arrival.
    EXPECT_TRUE(done.WayPoints.empty());
    EXPECT_EQ(done.Distance, 0.0L);
    EXPECT_TRUE(done.ToPort.isEmpty());
    // No time, or no speed: the vessel is still at the start.
    for (const auto &[seconds, speed] : {std::pair{0, 12.0}, std::pair{3600, 0.0}}) {
        const _DISTANCE_DATA still = TmtSHWUtils::GetRemainRouteForDistance(leg, seconds, 100, false, speed);
        ASSERT_FALSE(still.WayPoints.empty());
        EXPECT_NEAR(still.WayPoints[0].Latitude, 0.0, 1e-6);
    }
    EXPECT_EQ(TmtSHWUtils::GetRemainRouteForDistance(leg, 0, 100, false, 12.0).SecaDistance, 5.0L);
}

class DistanceVesselPosition : public DistanceTableTest
{
protected:
    void Route(const QStringList &ANames)
    {
        Fill(ANames);
        // The departure is set before the distances are asked for, and its codes are dropped by
        // the Take below.
        FTable->SetDeparture(kDeparture);
        FTable->GetDistance(false, mtbpsNon);
        ASSERT_EQ(FRecorder.Take().back(), vyessGetDistanceSuccess) << FTable->ResponseMessage().toStdString();
    }
    std::shared_ptr<IvyPortTableItem> Row(int AIndex) const { return FTable->PortItemArray()[AIndex]; }
    TvyrVesselPoint At(delphi::TDateTime ATime) const { return FTable->CalcVesselPosition(ATime, vyevptForecast); }

    // The fraction .5 makes it noon.
    static constexpr delphi::TDateTime kDeparture = 46000.5;
};

TEST_F(DistanceVesselPosition, WithoutARouteOnlyTheTimeIsSet)
{
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")});
    FTable->SetDeparture(kDeparture);
    const TvyrVesselPoint point = At(kDeparture + 1);
    // The time and the type are filled in even when there is no route. The position stays at zero
    // and the vessel does not count as anchored.
    EXPECT_EQ(point.Time, kDeparture + 1);
    EXPECT_EQ(point.PointType, vyevptForecast);
    EXPECT_FALSE(point.IsAnchor);
    EXPECT_EQ(point.Position.Latitude, 0.0);
}

TEST_F(DistanceVesselPosition, AtAnchorBeforeUnderWayOnTheLegAndInPortBetween)
{
    Route({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg"), QStringLiteral("Antwerp")});
    // A day in Hamburg sets arrival and departure apart, which gives the test a moment in port to
    // ask for.
    FTable->SetPortDays(1, 1.0);
    const _DISTANCE_DATA first = Row(1)->GetDistanceData();
    const _DISTANCE_DATA second = Row(2)->GetDistanceData();

    // The moment of departure itself still counts as lying in the first port.
    const TvyrVesselPoint before = At(kDeparture);
    EXPECT_TRUE(before.IsAnchor);
    EXPECT_EQ(before.Position.Latitude, first.WayPoints.front().Latitude);
    EXPECT_EQ(before.Position.Longitude, first.WayPoints.front().Longitude);

    // An hour out at the row's speed less its weather factor.
    FTable->SetSpeed(1, 12.0);
    // A factor of 10 takes ten percent off the speed: 12 knots become 10.8, the speed the expected
    // cut is made with.
    FTable->SetWeahterFactor(1, 10);
    const TvyrVesselPoint atSea = At(kDeparture + kHour);
    EXPECT_FALSE(atSea.IsAnchor);
    const _DISTANCE_DATA remain = TmtSHWUtils::GetRemainRouteForDistance(
        first, 3600, FTable->PortTableOptions().VeerPointInterval(), false, 10.8);
    EXPECT_EQ(atSea.Position.Latitude, remain.WayPoints[0].Latitude);
    EXPECT_EQ(atSea.Position.Longitude, remain.WayPoints[0].Longitude);
    // The vessel heads for the next way point. If fewer than two points remain, the port of
    // arrival takes its place.
    EXPECT_EQ(atSea.ToPoint.Latitude,
              remain.WayPoints.size() >= 2 ? remain.WayPoints[1].Latitude : Row(1)->GetPortData()->GetPort()->Latitude);

    // A day in Hamburg: the vessel lies there, not at sea on the next leg.
    const delphi::TDateTime stay = (Row(1)->GetArrival() + Row(1)->GetDeparture()) / 2;
    const TvyrVesselPoint inPort = At(stay);
    EXPECT_TRUE(inPort.IsAnchor);
    EXPECT_EQ(inPort.Position.Latitude, first.WayPoints.back().Latitude);
    EXPECT_EQ(inPort.Position.Longitude, first.WayPoints.back().Longitude);

    // Once the voyage is over it lies at the end of the last leg.
    const TvyrVesselPoint over = At(Row(2)->GetArrival() + 1);
    EXPECT_TRUE(over.IsAnchor);
    EXPECT_EQ(over.Position.Latitude, second.WayPoints.back().Latitude);
}

TEST_F(DistanceVesselPosition, TheTimerAnnouncesThePositionEverySecond)
{
    // QCoreApplication keeps references to argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char name[] = "distance_tests";
    static char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    // Made after the application object, since its timer needs a running event loop. FTable
    // already exists from SetUp.
    TvyDistanceService table;
    table.Initialize(1, &InstalledPorts(), &FAreas);
    table.SetCommunicator(FCommunicator.get());
    table.Clear();
    RecordingObserver recorder;
    table.Attach(recorder);

    QEventLoop loop;
    // 1300 milliseconds leave room for one tick of a timer that runs each second, so exactly one
    // code is expected. Without a route it reports the position as cleared.
    QTimer::singleShot(1300, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(recorder.Take(), (Codes{vyessVesselCurrPositionCleared}));

    table.SetPort(0, std::make_shared<TvyPortData>(InstalledPorts().GetPort(QStringLiteral("Rotterdam"))));
    table.SetPort(1, std::make_shared<TvyPortData>(InstalledPorts().GetPort(QStringLiteral("Hamburg"))));
    // Departure was an hour ago, so the vessel is at sea now and has a position other than zero.
    table.SetDeparture(TmtCustomUtils::GetGMTTime() - kHour);
    table.GetDistance(false, mtbpsNon);
    recorder.Take();
    QTimer::singleShot(1100, &loop, &QEventLoop::quit);
    loop.exec();
    // Only the last code is compared, because what matters is that the latest tick found a
    // position.
    const Codes codes = recorder.Take();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), vyessVesselCurrPositionUpdated);
    EXPECT_FALSE(table.CurrentVesselPosition().IsAnchor);
    EXPECT_NE(table.CurrentVesselPosition().Position.Latitude, 0.0);
    EXPECT_EQ(table.CurrentVesselPosition().PointType, vyevptCurrent);
    // The recorder was declared after the table and is destroyed first, so it has to be detached
    // before the scope ends.
    table.Detach(recorder);
}

TEST(DistancePortUtils, DestinationTextsAndWayPointIdsFindTheirPort)
{
    struct Case
    {
        const char *Text;
        const char *Port;
    };
    // The part after the ">" is the destination, so "CNSHA>JPTYO" gives Tokyo and not Shanghai.
    // Case and spaces do not matter, and a text with nothing left in it finds no port.
    for (const Case &item :
         {Case{"CNSHA>JPTYO", "Tokyo"}, Case{"sgsin", "Singapore"}, Case{"SINGA PORE", "Singapore"},
          Case{">>  shanghai", "Shanghai"}, Case{">", nullptr}, Case{"  ", nullptr}, Case{"Nowhere Bay", nullptr}}) {
        PPTD_PORT port = nullptr;
        const bool found = TmtPortUtils::TryParsePort(QString::fromLatin1(item.Text), &InstalledPorts(), port);
        EXPECT_EQ(found, item.Port != nullptr) << item.Text;
        if (found && item.Port) {
            EXPECT_EQ(PTDText(port->Name), QString::fromLatin1(item.Port)) << item.Text;
        }
    }
    PPTD_PORT port = nullptr;
    // Without a list of ports the search fails even for a code that is known.
    EXPECT_FALSE(TmtPortUtils::TryParsePort(QStringLiteral("JPTYO"), nullptr, port));
    ASSERT_TRUE(TmtPortUtils::TryParsePort(20360, &InstalledPorts(), port));
    EXPECT_EQ(PTDText(port->Name), QStringLiteral("Singapore"));
    EXPECT_FALSE(TmtPortUtils::TryParsePort(0, &InstalledPorts(), port));
    EXPECT_FALSE(TmtPortUtils::TryParsePort(99999999, &InstalledPorts(), port));
}

TEST_F(DistanceVesselPosition, AnAISVesselStartsTheTableAtItsPosition)
{
    TmtrAISVessel vessel;
    // A new vessel is not valid until it is marked so, and the table refuses it with an exception
    // of level mteElNone.
    try {
        FTable->ApplyAISVessel(vessel);
        ADD_FAILURE() << "an invalid vessel is refused";
    } catch (const EmtException &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Invalid Vessel"));
        EXPECT_EQ(error.Level(), mteElNone);
    }
    vessel.IsValid = true;
    vessel.Position.Latitude = 30.5;
    vessel.Position.Longitude = 125.25;
    vessel.ReceivedTime = kDeparture;
    vessel.Destination = QStringLiteral("CNSHA>JPTYO");
    const double defaultSpeed = static_cast<double>(FTable->PortTableOptions().DefaultSpeed());
    // A reported speed of 14.5 is taken over. Neither 0 nor 120 is accepted as a speed, and the
    // row gets the table's default instead.
    for (const auto &[reported, expected] :
         {std::pair{14.5L, 14.5}, std::pair{0.0L, defaultSpeed}, std::pair{120.0L, defaultSpeed}}) {
        vessel.Speed = reported;
        FTable->ApplyAISVessel(vessel);
        ASSERT_TRUE(Row(1)->IsExistPort());
        EXPECT_EQ(PTDText(Row(1)->GetPortData()->GetPort()->Name), QStringLiteral("Tokyo"));
        EXPECT_EQ(Row(1)->GetSpeed(), expected) << static_cast<double>(reported);
    }
    // The first row holds the reported position in place of a port, and the time of reception
    // becomes its departure.
    const TvyrCoordinates start = Row(0)->GetPortData()->GetCoordinates();
    EXPECT_EQ(start.Latitude, 30.5);
    EXPECT_EQ(start.Longitude, 125.25);
    EXPECT_EQ(Row(0)->GetDeparture(), kDeparture);

    // The id wins over the text; a destination no port has leaves the vessel alone.
    vessel.DestinationWPID = 20360;
    // The text still names Tokyo here, so Singapore can come from the id alone.
    FTable->ApplyAISVessel(vessel);
    EXPECT_EQ(PTDText(Row(1)->GetPortData()->GetPort()->Name), QStringLiteral("Singapore"));
    // An id of 0 makes the text count again. As no port matches it, the Singapore of the call
    // before must disappear from row 1, while the vessel stays in row 0.
    vessel.DestinationWPID = 0;
    vessel.Destination = QStringLiteral("Nowhere Bay");
    FTable->ApplyAISVessel(vessel);
    EXPECT_TRUE(Row(0)->IsExistPort());
    EXPECT_FALSE(Row(1)->IsExistPort());
}
