// The port-table calculation of tables of 5, 21 and 80 rows: the legs of a
// voyage from the Baltic through the North Sea, across the Atlantic, along
// the coast of North America and through the Gulf of Mexico to Puerto Rico,
// 500 way points a leg, against the sample emission control areas and the
// sample ports that the build writes beside the program: microseconds per
// calculation, once with every leg measured again (after a distance reply)
// and once without (after an edit of speeds, port days or times), the latter
// beside its yardstick, a plain loop over the rows doing the arithmetic of
// sea days, times and totals. Run with --benchmark_enable_random_interleaving
// and --benchmark_repetitions for the ratios.

#include "InstallationSettings.h"
#include "SampleAreas.h"
#include "TimeReporter.h"
#include "mtGlobeCalcUtil.h"
#include "mtPGNFile.h"
#include "mtPTDFile.h"
#include "vyPortTableCalculator.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kWayPointsPerLeg = 500;
constexpr int kRowCounts[] = {5, 21, 80};
constexpr int kVeerPointInterval = 100;

struct TTurn
{
    double Lon, Lat;
};

// The turns of the voyage; the way points run straight in degrees between them.
const TTurn kTurns[] = {
    {18.70, 54.60},  {14.50, 55.30},  {12.70, 55.90},  {11.50, 57.30},  {10.70, 57.90},  {8.00, 57.60},
    {4.00, 53.50},   {1.50, 51.00},   {-1.50, 50.20},  {-6.50, 49.00},  {-30.00, 45.00}, {-55.00, 42.50},
    {-66.00, 40.60}, {-73.80, 40.40}, {-74.50, 38.50}, {-75.30, 35.20}, {-79.50, 31.00}, {-80.00, 26.00},
    {-80.50, 24.30}, {-83.00, 24.30}, {-88.00, 26.50}, {-94.70, 29.20}, {-90.00, 24.00}, {-86.00, 21.50},
    {-75.00, 18.50}, {-68.00, 18.20}, {-66.10, 18.47}, {-64.70, 17.75}, {-62.00, 17.00},
};

// The way points of the whole voyage, spread over the turns by the length of
// each stretch, so that the coasts and the ocean get the same density.
std::vector<TTurn> VoyagePoints(std::size_t ACount)
{
    std::vector<double> lengths;
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < std::size(kTurns); ++i) {
        const double length = std::hypot(kTurns[i + 1].Lon - kTurns[i].Lon, kTurns[i + 1].Lat - kTurns[i].Lat);
        lengths.push_back(length);
        total += length;
    }
    std::vector<TTurn> points;
    std::size_t stretch = 0;
    double stretchStart = 0.0;
    for (std::size_t k = 0; k < ACount; ++k) {
        const double at = total * static_cast<double>(k) / static_cast<double>(ACount - 1);
        while (stretch + 1 < lengths.size() && at > stretchStart + lengths[stretch]) {
            stretchStart += lengths[stretch];
            ++stretch;
        }
        const double f = std::min(1.0, (at - stretchStart) / lengths[stretch]);
        const TTurn &a = kTurns[stretch];
        const TTurn &b = kTurns[stretch + 1];
        points.push_back({a.Lon + (b.Lon - a.Lon) * f, a.Lat + (b.Lat - a.Lat) * f});
    }
    return points;
}

// Row 0 at the start of the voyage, each further row at the end of its leg;
// each leg holds its own 500 way points, the first at the previous row.
TvyPortTableItemArray MakeTable(const TmtPTDFile &APorts, std::size_t ALegCount)
{
    const std::vector<TTurn> points = VoyagePoints(ALegCount * (kWayPointsPerLeg - 1) + 1);
    TvyPortTableItemArray rows;
    const auto entryAt = [](const TTurn &APoint) {
        return std::make_shared<TvyPortData>(TvyrCoordinates{APoint.Lon, APoint.Lat, 0.0});
    };
    auto first = std::make_shared<TvyPortTableItem>();
    first->SetPortData(std::make_shared<TvyPortData>(APorts.GetPort(QStringLiteral("Gdansk"))));
    first->SetPortDays(1.0);
    rows.push_back(first);
    for (std::size_t leg = 0; leg < ALegCount; ++leg) {
        _DISTANCE_DATA distanceData;
        for (std::size_t k = 0; k < kWayPointsPerLeg; ++k) {
            const TTurn &point = points[leg * (kWayPointsPerLeg - 1) + k];
            _WAYPOINT wayPoint;
            wayPoint.Seq = static_cast<std::int32_t>(k);
            wayPoint.Longitude = point.Lon;
            wayPoint.Latitude = point.Lat;
            distanceData.WayPoints.push_back(wayPoint);
        }
        auto row = std::make_shared<TvyPortTableItem>();
        row->SetPortData(leg + 1 == ALegCount
                             ? std::make_shared<TvyPortData>(APorts.GetPort(QStringLiteral("San Juan")))
                             : entryAt(points[(leg + 1) * (kWayPointsPerLeg - 1)]));
        row->SetDistanceData(distanceData);
        row->SetSpeed(13.5);
        row->SetWeatherFactor(5);
        row->SetPortDays(0.5);
        row->SetPortCharge(2500.0);
        rows.push_back(row);
    }
    return rows;
}

std::shared_ptr<IvySimpleEstimationData> EstimationInputs()
{
    auto data = std::make_shared<TvySimpleEstimationData>();
    data->SetDailyHire(15000.0);
    data->SetAddComm(3.75);
    data->SetUnitSeaBunkerCons({32.0, 2.0, 30.0, 2.5});
    data->SetUnitPortBunkerCons({4.0, 1.0, 4.0, 1.0});
    data->SetUnitBunkerPrice({520.0, 760.0, 640.0, 760.0});
    data->SetBunkerTypes({mtebtVLSFO, mtebtMGO, mtebtULSFO, mtebtMGO});
    return data;
}

// The floor of a calculation after an edit: sea days, times and totals
// straight over the rows, as plain arithmetic.
double PlainTableLoop(const TvyPortTableItemArray &ARows, delphi::TDateTime ADeparture)
{
    double distance = 0.0;
    double seaDays = 0.0;
    double portDays = 0.0;
    double portCharge = 0.0;
    delphi::TDateTime departure = ADeparture;
    for (std::size_t row = 0; row < ARows.size(); ++row) {
        IvyPortTableItem &item = *ARows[row];
        const double legDistance = static_cast<double>(item.GetDistanceData().Distance);
        const double speed = item.GetSpeed() * (1.0 - item.GetWeatherFactor() / 100.0);
        const double days = row == 0 || speed == 0.0 ? 0.0 : legDistance / speed / 24.0;
        item.SetSeaDays(days);
        const delphi::TDateTime arrival = row == 0 ? ADeparture - item.GetPortDays() : departure + days;
        if (row > 0)
            departure = arrival + item.GetPortDays();
        item.SetArrival(arrival);
        item.SetDeparture(departure);
        distance += legDistance;
        seaDays += days;
        portDays += item.GetPortDays();
        portCharge += item.GetPortCharge();
    }
    return distance + seaDays + portDays + portCharge;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);

    // The calculation touches no settings (the distance service stores the
    // EU ETS prices it hands back); the user's settings of this run would
    // land in a folder of the benchmark's own all the same.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));

    const QDir installation(QStringLiteral(DISTANCE_INSTALLATION_DIR));
    InstallationSettings::UseFile(installation.filePath(QStringLiteral("installation.ini")));
    TmtPTDFile ports;
    ports.LoadFromFile(installation.filePath(QStringLiteral("ports.ptd")), false);
    TmtPGNFile areas;
    LoadSampleAreas(areas, installation);

    const delphi::TDateTime departure = QDate(1899, 12, 30).daysTo(QDate(2025, 12, 20)) + 0.25;
    std::map<int, TvyPortTableItemArray> tables;
    for (const int rows : kRowCounts)
        tables[rows] = MakeTable(ports, static_cast<std::size_t>(rows - 1));

    const auto calculate = [&](benchmark::State &AState, bool ARemeasure, bool ARhumbline) {
        const TvyPortTableItemArray &rows = tables.at(static_cast<int>(AState.range(0)));
        TvyPortTableOptions options;
        options.SetUseRhumbline(ARhumbline);
        options.SetVeerPointInterval(ARhumbline ? kVeerPointInterval : 0);
        TvyPortTableCalculator calculator;
        calculator.Initialize(&ports, &areas, &options);
        calculator.SetSEData(EstimationInputs());
        calculator.Calculate(true, rows, departure);
        for (auto _ : AState)
            benchmark::DoNotOptimize(calculator.Calculate(ARemeasure, rows, departure));
    };
    const auto plain = [&](benchmark::State &AState) {
        const TvyPortTableItemArray &rows = tables.at(static_cast<int>(AState.range(0)));
        for (auto _ : AState)
            benchmark::DoNotOptimize(PlainTableLoop(rows, departure));
    };
    for (const int rows : kRowCounts) {
        benchmark::RegisterBenchmark("CalculateAfterEdit", calculate, false, false)
            ->Arg(rows)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("PlainTableLoop", plain)->Arg(rows)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("CalculateRemeasuring", calculate, true, false)
        ->Arg(21)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("CalculateRemeasuringVeerPoints", calculate, true, true)
        ->Arg(21)
        ->Unit(benchmark::kMicrosecond);

    TTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    TvyPortTableOptions options;
    TvyPortTableCalculator calculator;
    calculator.Initialize(&ports, &areas, &options);
    calculator.SetSEData(EstimationInputs());
    const TvyrPortTableData table = calculator.Calculate(true, tables.at(21), departure);
    std::size_t wayPoints = 0;
    for (const auto &row : table.ItemArray)
        wayPoints += row->GetDistanceData().WayPoints.size();
    std::printf("\nTable of 21: %zu rows, %zu way points; %.1f NM, %.1f NM inside the IMO areas, %.2f sea days\n",
                table.ItemArray.size(), wayPoints, table.Total->GetDistanceValue(), table.Total->GetSECAValue(),
                table.Total->GetSeaDays());
    const auto name = [](const char *AName, int ARows) { return std::string(AName) + "/" + std::to_string(ARows); };
    std::printf("%-44s %12s %12s %8s\n", "Calculate, legs as they are (after an edit)", "us", "floor us", "ratio");
    for (const int rows : kRowCounts) {
        const std::string ours = name("CalculateAfterEdit", rows);
        const std::string floor = name("PlainTableLoop", rows);
        if (!reporter.Ran({ours, floor}))
            continue;
        std::printf("  %3d rows %34s %12.2f %12.3f %8.1f\n", rows, "", reporter.FTimes[ours], reporter.FTimes[floor],
                    reporter.FTimes[ours] / reporter.FTimes[floor]);
    }
    const auto remeasuring = [&](const char *ATitle, const char *AName) {
        const std::string ours = name(AName, 21);
        if (reporter.Ran({ours}))
            std::printf("%s %9.1f us\n", ATitle, reporter.FTimes[ours]);
    };
    remeasuring("Calculate, 21 rows, every leg measured again (great circle):", "CalculateRemeasuring");
    remeasuring("Calculate, 21 rows, every leg measured again (veer points): ", "CalculateRemeasuringVeerPoints");
    return 0;
}
