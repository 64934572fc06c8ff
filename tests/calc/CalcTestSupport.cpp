/*
 * Builds the inputs of the calculation tests and runs the calculator over them. Hand-made row
 * descriptions become table rows, the fixture connects the calculator to the sample ports, areas
 * and options, and its Calculate passes the fixture's rows through with the stored emission prices
 * around the call. The area file is one object shared by the whole run, so the fixture puts its
 * settings back before each test. Rows and estimation inputs are built anew on each call, so a
 * test may change them freely.
 */
#include "CalcTestSupport.h"

#include "vyEuEtsPriceStore.h"

#include <QDate>

TmtPGNFile &SampleAreas()
{
    static TmtPGNFile areas;
    // The static flag makes the load run once, on the first call. A failed load is reported in the
    // test that happened to call first, and later calls do not try again.
    [[maybe_unused]] static const bool loaded = [] {
        EXPECT_TRUE(LoadInstalledAreas(areas));
        return true;
    }();
    return areas;
}

std::shared_ptr<IvyPortData> SamplePort(const char *AName)
{
    const PPTD_PORT port = InstalledPorts().GetPort(QString::fromUtf8(AName));
    // EXPECT_NE records the failure and lets the test go on, so an entry is returned even when the
    // name is not found.
    EXPECT_NE(port, nullptr) << AName;
    return std::make_shared<TvyPortData>(port);
}

delphi::TDateTime Date(int AYear, int AMonth, int ADay, double AHours)
{
    // Whole days since 30 December 1899, day zero of Delphi's TDateTime, plus the hours as a
    // fraction: 1 March 2025 is 45717, and 22 hours later is 45717 + 22 / 24.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(AYear, AMonth, ADay))) + AHours / 24.0;
}

std::vector<_WAYPOINT> Route(std::initializer_list<std::pair<double, double>> ALonLats)
{
    std::vector<_WAYPOINT> route;
    for (const auto &[longitude, latitude] : ALonLats) {
        _WAYPOINT point;
        // The size before the push numbers the points 0, 1, 2 in the order given.
        point.Seq = static_cast<std::int32_t>(route.size());
        point.Longitude = longitude;
        point.Latitude = latitude;
        route.push_back(point);
    }
    return route;
}

std::shared_ptr<IvyPortTableItem> MakeRow(const TRow &ARow)
{
    auto item = std::make_shared<TvyPortTableItem>();
    item->SetPortData(ARow.Entry);
    // An ECA distance alone makes no leg: without a distance or way points, Seca is ignored and
    // the row keeps the distance data it was created with.
    if (ARow.Distance != 0.0 || !ARow.WayPoints.empty()) {
        _DISTANCE_DATA leg;
        leg.Distance = ARow.Distance;
        leg.SecaDistance = ARow.Seca;
        leg.WayPoints = ARow.WayPoints;
        item->SetDistanceData(leg);
    }
    item->SetSpeed(ARow.Speed);
    item->SetWeatherFactor(ARow.WeatherFactor);
    item->SetPortDays(ARow.PortDays);
    item->SetPortCharge(ARow.PortCharge);
    item->SetSECAOption(ARow.Option);
    return item;
}

TvyPortTableItemArray MakeRows(std::initializer_list<TRow> ARows)
{
    TvyPortTableItemArray rows;
    for (const TRow &row : ARows)
        rows.push_back(MakeRow(row));
    return rows;
}

double LegDistance(const IvyPortTableItem &AItem)
{
    return static_cast<double>(AItem.GetDistanceData().Distance);
}

double LegSecaDistance(const IvyPortTableItem &AItem)
{
    return static_cast<double>(AItem.GetDistanceData().SecaDistance);
}

TvyPortTableItemArray ThreePortVoyage()
{
    return MakeRows({
        {.Entry = SamplePort("Rotterdam"), .PortDays = 1.0, .PortCharge = 1000.0},
        {.Entry = SamplePort("Dakar"), .Distance = 288.0, .Seca = 72.0, .Speed = 12.0, .PortDays = 0.5},
        {.Entry = SamplePort("Santos"),
         .Distance = 600.0,
         .Speed = 10.0,
         .WeatherFactor = 20,
         .PortDays = 2.0,
         .PortCharge = 500.0},
    });
}

std::shared_ptr<IvySimpleEstimationData> VoyageInputs()
{
    auto inputs = std::make_shared<TvySimpleEstimationData>();
    inputs->SetDailyHire(10000.0);
    inputs->SetAddComm(3.75);
    inputs->SetOthers(2000.0);
    // The sets run main fuel outside ECA, second fuel outside, main inside, second inside, and the
    // slots must line up across consumption, price and fuel type. A sea day outside costs 30 x 500
    // + 2 x 700 = 16400, one inside 28 x 650 + 3 x 800 = 20600.
    inputs->SetUnitSeaBunkerCons({30.0, 2.0, 28.0, 3.0});
    inputs->SetUnitPortBunkerCons({5.0, 1.0, 4.0, 1.5});
    inputs->SetUnitBunkerPrice({500.0, 700.0, 650.0, 800.0});
    inputs->SetBunkerTypes({mtebtVLSFO, mtebtMGO, mtebtULSFO, mtebtMGO});
    return inputs;
}

void CalcTest::SetUp()
{
    // A test may have switched the shared areas to another polygon set, so both settings are made
    // again before the calculator gets them.
    TmtPGNFile &areas = SampleAreas();
    areas.SetSECAType(TmtPGNFile::kIMOECA);
    areas.SetUseChinaLocalECA(false);
    FCalculator.Initialize(&InstalledPorts(), &areas, &FOptions);
}

std::shared_ptr<IvyPortData> CalcTest::Position(double ALongitude, double ALatitude, double ATimeGap)
{
    return std::make_shared<TvyPortData>(TvyrCoordinates{ALongitude, ALatitude, ATimeGap});
}

TvyrPortTableData CalcTest::Calculate(bool ACalculateDistance, delphi::TDateTime AFirstDepartureTime)
{
    // As the distance service does: a calculation that starts afresh takes the
    // stored prices, and every calculation's prices are stored.
    if (!FCalculator.EuEtsCalculationData())
        FCalculator.SetStoredEuEtsPrices(TvyEuEtsPriceStore::Load());
    // The calculator writes its results into the row objects themselves, so tests can read them
    // from FRows as well as from the returned table.
    TvyrPortTableData data = FCalculator.Calculate(ACalculateDistance, FRows, AFirstDepartureTime);
    FPriceStore.Store(FCalculator.EuEtsPrices());
    return data;
}
