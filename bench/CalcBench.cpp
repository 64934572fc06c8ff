// The port-table calculation of a full table: 21 rows, the 20 legs of a
// voyage from the Baltic through the North Sea, across the Atlantic, along
// the coast of North America and through the Gulf of Mexico to Puerto Rico,
// 10,000 way points in all, against the sample emission control areas and
// the sample ports that the build writes beside the program: microseconds
// per calculation, once with every leg measured again (after a distance
// reply) and once without (after an edit of speeds, port days or times).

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

constexpr std::size_t kLegCount = 20;
constexpr std::size_t kWayPointsPerLeg = 500;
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
TvyPortTableItemArray MakeTable(const TmtPTDFile &APorts)
{
    const std::vector<TTurn> points = VoyagePoints(kLegCount * (kWayPointsPerLeg - 1) + 1);
    TvyPortTableItemArray rows;
    const auto entryAt = [](const TTurn &APoint) {
        return std::make_shared<TvyPortData>(TvyrCoordinates{APoint.Lon, APoint.Lat, 0.0});
    };
    auto first = std::make_shared<TvyPortTableItem>();
    first->SetPortData(std::make_shared<TvyPortData>(APorts.GetPort(QStringLiteral("Gdansk"))));
    first->SetPortDays(1.0);
    rows.push_back(first);
    for (std::size_t leg = 0; leg < kLegCount; ++leg) {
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
        row->SetPortData(leg + 1 == kLegCount ? std::make_shared<TvyPortData>(APorts.GetPort(QStringLiteral("San Juan")))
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

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);

    // The calculation stores the EU ETS prices among the user's settings;
    // those land in a folder of the benchmark's own.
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
    const TvyPortTableItemArray rows = MakeTable(ports);

    const auto calculate = [&](benchmark::State &AState, bool ARemeasure, bool ARhumbline) {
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
    benchmark::RegisterBenchmark("CalculateRemeasuring", calculate, true, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("CalculateRemeasuringVeerPoints", calculate, true, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("CalculateAfterEdit", calculate, false, false)->Unit(benchmark::kMicrosecond);

    TTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    TvyPortTableOptions options;
    TvyPortTableCalculator calculator;
    calculator.Initialize(&ports, &areas, &options);
    calculator.SetSEData(EstimationInputs());
    const TvyrPortTableData table = calculator.Calculate(true, rows, departure);
    std::size_t wayPoints = 0;
    for (const auto &row : table.ItemArray)
        wayPoints += row->GetDistanceData().WayPoints.size();
    std::printf("\nTable: %zu rows, %zu legs, %zu way points; %.1f NM, %.1f NM inside the IMO areas, %.2f sea days\n",
                table.ItemArray.size(), kLegCount, wayPoints, table.Total->GetDistanceValue(),
                table.Total->GetSECAValue(), table.Total->GetSeaDays());
    const auto line = [&](const char *ATitle, const char *AName) {
        std::printf("%-52s %9.1f us per calculation\n", ATitle, reporter.FTimes[AName]);
    };
    line("Calculate, every leg measured again (great circle):", "CalculateRemeasuring");
    line("Calculate, every leg measured again (veer points):", "CalculateRemeasuringVeerPoints");
    line("Calculate, legs as they are:", "CalculateAfterEdit");
    return 0;
}
