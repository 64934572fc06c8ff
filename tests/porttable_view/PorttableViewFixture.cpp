/*
 * Builds one fixed voyage for the port table suites and records what the view asks of its dialogs.
 * Rows are assembled first, with times that run on from a single departure, then totals that agree
 * with them, then the options. The totals are written out by hand, so a change to a row's days,
 * distance or charge has to be carried over to them. The dialog overrides store their arguments
 * and hand back a preset answer, and a separate helper writes a widget's picture to disk.
 */
#include "PorttableViewFixture.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace {

std::shared_ptr<TvyPortTableItem> Row(const std::shared_ptr<IvyPortData> &APort, double ADistance, double ASecaDistance,
                                      TvyeSECAOption AOption)
{
    auto row = std::make_shared<TvyPortTableItem>();
    row->SetPortData(APort);
    _DISTANCE_DATA leg;
    leg.Distance = ADistance;
    leg.SecaDistance = ASecaDistance;
    row->SetDistanceData(leg);
    row->SetSECAOption(AOption);
    return row;
}

} // namespace

PortTableFixture MakePortTableFixture(TvyeTimeType ATimeType)
{
    PortTableFixture fixture;
    const PPTD_PORT rotterdam = InstalledPorts().GetPort(QStringLiteral("Rotterdam"));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return a fixture.
    EXPECT_NE(rotterdam, nullptr);

    auto port = Row(std::make_shared<TvyPortData>(rotterdam), 0, 0, vyesoSeca);
    port->SetSpeed(14.0);
    port->SetWeatherFactor(5);
    port->SetPortDays(1.5);
    port->SetPortCharge(12000);
    port->SetArrival(kFixtureDeparture - 1.5);
    port->SetDeparture(kFixtureDeparture);

    // Arrives 0.36 days after the first departure and stays 0.5, hence the departure at 0.86. In
    // hours the leg reads 8.64.
    auto position = Row(std::make_shared<TvyPortData>(TvyrCoordinates{1.5, 51.5, 1.0}), 120.4, 60.2, vyesoSeca);
    position->SetWeatherFactor(10);
    position->SetSpeed(14.5);
    position->SetSeaDays(0.36);
    position->SetPortDays(0.5);
    position->SetRPChanged(true);
    position->SetArrival(kFixtureDeparture + 0.36);
    position->SetDeparture(kFixtureDeparture + 0.86);

    // Leaves at 0.86 and sails 0.75 days, giving 1.61; with no port days, arrival and departure
    // coincide.
    auto area = Row(std::make_shared<TvyPortData>(QStringLiteral("North Sea")), 250.6, 100, vyesoSecaInComingRoute);
    area->SetSpeed(14.0);
    area->SetSeaDays(0.75);
    area->SetArrival(kFixtureDeparture + 1.61);
    area->SetDeparture(kFixtureDeparture + 1.61);

    TvyrCustomPort berth;
    berth.ID = 7;
    berth.PortName = QStringLiteral("Berth 5");
    berth.Position = TGeoPoint{-74.0, 40.7};
    berth.TimeZone = -5.0;
    auto custom = Row(std::make_shared<TvyPortData>(berth), 1234.5, 0, vyesoNone);
    custom->SetSpeed(14.0);
    custom->SetSeaDays(3.66);
    custom->SetPortDays(2);
    custom->SetPortCharge(9876.54);
    custom->SetArrival(kFixtureDeparture + 5.27);
    custom->SetDeparture(kFixtureDeparture + 7.27);

    fixture.Rows = {port, position, area, custom, std::make_shared<TvyPortTableItem>()};

    fixture.Total = std::make_shared<TvyPortTableTotal>();
    // Distance is 120.4 + 250.6 + 1234.5. The days add up likewise: 0.36 + 0.75 + 3.66 at sea and
    // 1.5 + 0.5 + 2 in port make 8.77.
    fixture.Total->SetDistanceValue(1605.5);
    fixture.Total->SetSECAValue(410.8);
    fixture.Total->SetSeaDays(4.77);
    fixture.Total->SetPortDays(4.0);
    fixture.Total->SetTotalDays(8.77);
    fixture.Total->SetPortCharge(21876.54);
    fixture.Total->SetArrival(kFixtureDeparture + 5.27);
    fixture.Total->SetDeparture(kFixtureDeparture + 7.27);

    fixture.Options.SetDefaultSpeed(14.0L);
    fixture.Options.SetWeatherFactor(5.0L);
    // Row and total durations stay in days for either time type, so figures in hours come from the
    // view's own conversion.
    fixture.Options.SetTimeType(ATimeType);
    fixture.Options.SetDistanceUnit(vyeduNM);
    return fixture;
}

std::optional<delphi::TDateTime> RecordingDialogs::ExecuteCalendar(const QPoint &ATopLeft, const QString &ATitle,
                                                                   delphi::TDateTime AUtcTime, double ATimeGap)
{
    ++CalendarCalls;
    CalendarAt = ATopLeft;
    CalendarTitle = ATitle;
    CalendarTime = AUtcTime;
    CalendarGap = ATimeGap;
    // An empty optional plays the user cancelling the dialog.
    return CalendarAnswer;
}

std::optional<TmteSECAOption> RecordingDialogs::ExecuteSecaOptions(const QPoint &ATopLeft, const QString &APortName,
                                                                   TmteSECAOption AOption)
{
    ++SecaCalls;
    SecaAt = ATopLeft;
    SecaPortName = APortName;
    SecaShown = AOption;
    return SecaAnswer;
}

void RecordingDialogs::ShowPassingPoints(const QString &ATitle, const QStringList &ARoutingPointNames)
{
    PassingPointTitle = ATitle;
    PassingPointNames = ARoutingPointNames;
}

void SaveScreenshot(QWidget &AWidget, const QString &AName)
{
    const QString folder = QStringLiteral(DISTANCE_SCREENSHOT_DIR);
    // A failed ASSERT leaves this helper alone; the calling test is marked failed but runs on.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QLatin1Char('/') + AName + QStringLiteral(".png");
    ASSERT_TRUE(AWidget.grab().save(path)) << path.toStdString();
}
