// One route of 5,000 way points from the Baltic through the North Sea, across
// the Atlantic, along the coast of North America, through the Gulf of Mexico
// and on to Puerto Rico, measured and split at the borders of the sample
// emission control areas (the area files the build writes beside the
// program): microseconds per route, and the same route measured by
// GeographicLib for comparison. The split is also measured on the areas at
// the detail of real boundaries (every edge cut to pieces of at most 10 NM),
// each beside its floor: a plain point-in-polygon test of every way point
// against the same areas, and that test with the ellipsoid distance of each
// leg inside. Run with --benchmark_enable_random_interleaving
// and --benchmark_repetitions for the ratios.

#include "GlobeUtils.h"
#include "SampleAreas.h"
#include "mtGlobeCalcUtil.h"
#include "TimeReporter.h"
#include "mtGlobeSECAPolygonUtil.h"
#include "mtGlobeUtils.h"
#include "mtPGNFile.h"

#include <GeographicLib/Geodesic.hpp>
#include <benchmark/benchmark.h>

#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kWayPointCount = 5000;
constexpr auto NM = TAtlasUnitTypes::NauticalMile;
constexpr int kVeerPointInterval = 100;

struct TStretch
{
    double Lon, Lat;
    // Way points per nautical mile up to the next turn: dense along the
    // coasts and in the channels, sparse across the ocean, as routes come.
    double Density;
};

// The turns of the route, with the density of way points that follows each.
const TStretch kTurns[] = {
    {18.70, 54.60, 1.0},   {14.50, 55.30, 1.0},  {12.70, 55.90, 2.0},  {11.50, 57.30, 1.0},  {10.70, 57.90, 1.0},
    {8.00, 57.60, 1.0},    {4.00, 53.50, 1.0},   {1.50, 51.00, 2.0},   {-1.50, 50.20, 1.0},  {-6.50, 49.00, 0.02},
    {-30.00, 45.00, 0.01}, {-55.00, 42.50, 0.3}, {-66.00, 40.60, 1.0}, {-73.80, 40.40, 1.0}, {-74.50, 38.50, 1.0},
    {-75.30, 35.20, 1.0},  {-79.50, 31.00, 1.0}, {-80.00, 26.00, 1.0}, {-80.50, 24.30, 1.0}, {-83.00, 24.30, 0.5},
    {-88.00, 26.50, 0.5},  {-94.70, 29.20, 1.0}, {-90.00, 24.00, 0.3}, {-86.00, 21.50, 0.3}, {-75.00, 18.50, 0.3},
    {-68.00, 18.20, 1.0},  {-66.10, 18.47, 1.0}, {-64.70, 17.75, 1.0}, {-62.00, 17.00, 0.0},
};

// Way points along each stretch, straight in degrees, their number set by
// the stretch's length and density and scaled to the wanted total.
std::vector<_WAYPOINT> MakeRoute()
{
    const std::size_t turns = std::size(kTurns);
    std::vector<double> weights(turns - 1);
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < turns; ++i) {
        const TStretch &a = kTurns[i];
        const TStretch &b = kTurns[i + 1];
        const double length =
            static_cast<double>(TmtGlobeCalcUtil::GetGreatCircleDistance(a.Lon, a.Lat, b.Lon, b.Lat, NM));
        weights[i] = std::max(1.0, length * a.Density);
        total += weights[i];
    }
    // Stretch i ends after the rounded share of the way points up to it, so
    // that the shares add up to the total.
    std::vector<_WAYPOINT> route;
    route.reserve(kWayPointCount);
    double weightSoFar = 0.0;
    std::size_t stepsSoFar = 0;
    for (std::size_t i = 0; i + 1 < turns; ++i) {
        weightSoFar += weights[i];
        const auto end = static_cast<std::size_t>(std::lround(weightSoFar / total * (kWayPointCount - 1)));
        const std::size_t steps = end - stepsSoFar;
        stepsSoFar = end;
        const TStretch &a = kTurns[i];
        const TStretch &b = kTurns[i + 1];
        for (std::size_t k = 0; k < steps; ++k) {
            _WAYPOINT point;
            point.Seq = static_cast<std::int32_t>(route.size());
            point.Longitude = a.Lon + (b.Lon - a.Lon) * static_cast<double>(k) / static_cast<double>(steps);
            point.Latitude = a.Lat + (b.Lat - a.Lat) * static_cast<double>(k) / static_cast<double>(steps);
            route.push_back(point);
        }
    }
    _WAYPOINT last;
    last.Seq = static_cast<std::int32_t>(route.size());
    last.Longitude = kTurns[turns - 1].Lon;
    last.Latitude = kTurns[turns - 1].Lat;
    route.push_back(last);
    return route;
}

double GeographicLibNauticalMiles(const std::vector<_WAYPOINT> &ARoute)
{
    const GeographicLib::Geodesic &wgs84 = GeographicLib::Geodesic::WGS84();
    double metres = 0.0;
    for (std::size_t i = 1; i < ARoute.size(); ++i) {
        double leg = 0.0;
        wgs84.Inverse(ARoute[i - 1].Latitude, ARoute[i - 1].Longitude, ARoute[i].Latitude, ARoute[i].Longitude, leg);
        metres += leg;
    }
    return metres / 1852.0;
}

struct TLegCounts
{
    std::size_t Legs = 0;
    std::size_t GreatCircleSplits = 0;
    std::size_t NearAnArea = 0;
};

TLegCounts CountLegs(const std::vector<_WAYPOINT> &ARoute, const TmtPolygonList &AAreas)
{
    const TSecaPolygonSet areas(AAreas);
    TLegCounts counts;
    for (std::size_t i = 1; i < ARoute.size(); ++i) {
        const _WAYPOINT &a = ARoute[i - 1];
        const _WAYPOINT &b = ARoute[i];
        ++counts.Legs;
        if (TmtGlobeCalcUtil::GetGreatCircleDistance(a.Longitude, a.Latitude, b.Longitude, b.Latitude, NM)
            >= TmtGlobeCalcUtil::kGreatCircleSplitLength)
            ++counts.GreatCircleSplits;
        if (areas.MayMeet({a.Longitude, a.Latitude}, {b.Longitude, b.Latitude}))
            ++counts.NearAnArea;
    }
    return counts;
}

// The areas at the detail of real boundaries: every edge cut into pieces of
// at most APieceNauticalMiles, straight in degrees as the edge runs.
std::vector<TGeoPolygon> AtRealDetail(const TmtPolygonList &AAreas, double APieceNauticalMiles)
{
    std::vector<TGeoPolygon> detailed;
    for (const TmtPolygonListItem &item : AAreas) {
        const TGeoPolygon &ring = *item.Polygon;
        TGeoPolygon cut;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const TGeoPoint &a = ring[i];
            const TGeoPoint &b = ring[(i + 1) % ring.size()];
            const double length = static_cast<double>(
                TmtGlobeCalcUtil::GetGreatCircleDistance(a.Longitude, a.Latitude, b.Longitude, b.Latitude, NM));
            const int pieces = std::max(1, static_cast<int>(std::ceil(length / APieceNauticalMiles)));
            // An edge across the 180th meridian runs the short way round.
            double step = b.Longitude - a.Longitude;
            if (std::fabs(step) > 180.0)
                step -= std::copysign(360.0, step);
            for (int k = 0; k < pieces; ++k) {
                const double f = static_cast<double>(k) / pieces;
                double longitude = a.Longitude + step * f;
                if (longitude > 180.0)
                    longitude -= 360.0;
                else if (longitude < -180.0)
                    longitude += 360.0;
                cut.push_back({longitude, a.Latitude + (b.Latitude - a.Latitude) * f});
            }
        }
        detailed.push_back(std::move(cut));
    }
    return detailed;
}

TmtPolygonList ListOf(const std::vector<TGeoPolygon> &APolygons)
{
    TmtPolygonList list;
    for (const TGeoPolygon &polygon : APolygons)
        list.push_back({QString::number(polygon.size()), &polygon});
    return list;
}

std::size_t VertexCount(const TmtPolygonList &AAreas)
{
    std::size_t count = 0;
    for (const TmtPolygonListItem &item : AAreas)
        count += item.Polygon->size();
    return count;
}

// The floor of the split: whether each way point lies in an area, by the
// even-odd rule over the vertices of every area whose bounds hold it.
struct TPlainArea
{
    const TGeoPolygon *Ring;
    double West, East, South, North;
};

std::vector<TPlainArea> PlainAreas(const TmtPolygonList &AAreas)
{
    std::vector<TPlainArea> areas;
    for (const TmtPolygonListItem &item : AAreas) {
        TPlainArea area{item.Polygon, 1e9, -1e9, 1e9, -1e9};
        for (const TGeoPoint &p : *item.Polygon) {
            area.West = std::min(area.West, p.Longitude);
            area.East = std::max(area.East, p.Longitude);
            area.South = std::min(area.South, p.Latitude);
            area.North = std::max(area.North, p.Latitude);
        }
        areas.push_back(area);
    }
    return areas;
}

// Inlined into each floor's loop, as the loop was written before there were two.
[[gnu::always_inline]] inline bool PlainInside(const _WAYPOINT &APoint, const std::vector<TPlainArea> &AAreas)
{
    const double x = APoint.Longitude;
    const double y = APoint.Latitude;
    for (const TPlainArea &area : AAreas) {
        if (x < area.West || x > area.East || y < area.South || y > area.North)
            continue;
        const TGeoPolygon &ring = *area.Ring;
        bool odd = false;
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const TGeoPoint &a = ring[i];
            const TGeoPoint &b = ring[j];
            if ((a.Latitude > y) != (b.Latitude > y)
                && x < (b.Longitude - a.Longitude) * (y - a.Latitude) / (b.Latitude - a.Latitude) + a.Longitude)
                odd = !odd;
        }
        if (odd)
            return true;
    }
    return false;
}

std::size_t PlainPointInPolygon(const std::vector<_WAYPOINT> &ARoute, const std::vector<TPlainArea> &AAreas)
{
    std::size_t inside = 0;
    for (const _WAYPOINT &point : ARoute)
        inside += PlainInside(point, AAreas) ? 1 : 0;
    return inside;
}

// The same floor, and the work it leaves out that the split must do: the
// length of each leg whose ends lie inside, on the ellipsoid, each way point
// made a map point with its ellipsoid terms once (as the route length does)
// and nothing rounded.
long double PlainPointInPolygonAndMeasure(const std::vector<_WAYPOINT> &ARoute, const std::vector<TPlainArea> &AAreas)
{
    long double globeUnits = 0.0L;
    bool fromInside = false;
    std::optional<TEllipsoidEnd> fromEnd;
    for (const _WAYPOINT &point : ARoute) {
        const bool inside = PlainInside(point, AAreas);
        std::optional<TEllipsoidEnd> end;
        if (inside)
            end.emplace(TmtGlobeUtils::GeoPointToPointLL({point.Longitude, point.Latitude}), TSpheroid::WGS84);
        if (inside && fromInside)
            globeUnits += EllipsoidDistance(*fromEnd, *end, TSpheroid::WGS84);
        fromInside = inside;
        fromEnd = end;
    }
    return GlobeUnitsToUnits(globeUnits, NM);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);

    // The IMO areas, and the IMO, local and China local areas together, as
    // the port-table calculation asks for them.
    const QDir installation(QStringLiteral(DISTANCE_INSTALLATION_DIR));
    TmtPGNFile areaFile;
    LoadSampleAreas(areaFile, installation);
    TmtPolygonList imo;
    areaFile.GetSECAArrayListByType(TmtPGNFile::kIMOECA, imo, false);
    TmtPolygonList everyArea;
    areaFile.GetSECAArrayListByType(TmtPGNFile::kIMOAndLocalECA, everyArea, true);

    const std::vector<TGeoPolygon> imoDetailedRings = AtRealDetail(imo, 10.0);
    const TmtPolygonList imoDetailed = ListOf(imoDetailedRings);
    const std::vector<TGeoPolygon> everyAreaDetailedRings = AtRealDetail(everyArea, 10.0);
    const TmtPolygonList everyAreaDetailed = ListOf(everyAreaDetailedRings);
    // By the benchmarks' argument: 0 the IMO areas, 1 all 14; at sample
    // detail, then at real detail.
    const TmtPolygonList *const areaSets[] = {&imo, &everyArea, &imoDetailed, &everyAreaDetailed};
    const char *const areaNames[] = {"IMO areas, sample detail", "all 14 areas, sample detail",
                                     "IMO areas, real detail", "all 14 areas, real detail"};
    std::vector<std::vector<TPlainArea>> plainSets;
    for (const TmtPolygonList *areas : areaSets)
        plainSets.push_back(PlainAreas(*areas));

    std::vector<_WAYPOINT> route = MakeRoute();
    const std::vector<_WAYPOINT> fixedRoute = route;

    const auto measure = [&](benchmark::State &AState, bool ARhumbline, int AInterval) {
        for (auto _ : AState)
            benchmark::DoNotOptimize(TmtGlobeCalcUtil::GetDistanceByWaypoints(route, ARhumbline, AInterval, NM));
    };
    const auto split = [&](benchmark::State &AState) {
        const TmtPolygonList &areas = *areaSets[AState.range(0)];
        for (auto _ : AState)
            benchmark::DoNotOptimize(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(fixedRoute, areas, false, 0, NM));
    };
    const auto floor = [&](benchmark::State &AState) {
        const std::vector<TPlainArea> &areas = plainSets[static_cast<std::size_t>(AState.range(0))];
        for (auto _ : AState)
            benchmark::DoNotOptimize(PlainPointInPolygon(fixedRoute, areas));
    };
    const auto floorAndMeasure = [&](benchmark::State &AState) {
        const std::vector<TPlainArea> &areas = plainSets[static_cast<std::size_t>(AState.range(0))];
        for (auto _ : AState)
            benchmark::DoNotOptimize(PlainPointInPolygonAndMeasure(fixedRoute, areas));
    };
    const auto both = [&](benchmark::State &AState, const TmtPolygonList &AAreas, bool ARhumbline, int AInterval) {
        for (auto _ : AState) {
            benchmark::DoNotOptimize(TmtGlobeCalcUtil::GetDistanceByWaypoints(route, ARhumbline, AInterval, NM));
            benchmark::DoNotOptimize(
                TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(fixedRoute, AAreas, ARhumbline, AInterval, NM));
        }
    };

    benchmark::RegisterBenchmark("GreatCircleMeasure", measure, false, 0)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("VeerPointsMeasure", measure, true, kVeerPointInterval)->Unit(benchmark::kMicrosecond);
    for (int set = 0; set < 4; ++set) {
        benchmark::RegisterBenchmark("GreatCircleSplit", split)->Arg(set)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("PlainPointInPolygon", floor)->Arg(set)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("PlainPointInPolygonAndMeasure", floorAndMeasure)
            ->Arg(set)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("GreatCircleMeasureAndSplitImo", both, imo, false, 0)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("RhumbLineMeasureAndSplitImo", both, imo, true, 0)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("VeerPointsMeasureAndSplitImo", both, imo, true, kVeerPointInterval)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("GeographicLibMeasure", [&](benchmark::State &AState) {
        for (auto _ : AState)
            benchmark::DoNotOptimize(GeographicLibNauticalMiles(fixedRoute));
    })->Unit(benchmark::kMicrosecond);

    TTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const TLegCounts counts = CountLegs(fixedRoute, imo);
    std::printf("\nRoute: %zu way points, %zu legs; %zu legs of 50 nautical miles or more (split along the great "
                "circle), %zu legs near an IMO area\n",
                fixedRoute.size(), counts.Legs, counts.GreatCircleSplits, counts.NearAnArea);
    const auto line = [&](const char *ATitle, const std::string &AName) {
        if (!reporter.Ran({AName}))
            return;
        const double microseconds = reporter.FTimes[AName];
        std::printf("%-48s %9.1f us per route, %6.0f ns per way point\n", ATitle, microseconds,
                    microseconds * 1000.0 / static_cast<double>(fixedRoute.size()));
    };
    line("Great circle, measured:", "GreatCircleMeasure");
    line("Veer points every 100 NM, measured:", "VeerPointsMeasure");
    if (reporter.Ran({"VeerPointsMeasure", "GreatCircleMeasure"}))
        std::printf("  veer points / great circle: %.2f\n",
                    reporter.FTimes["VeerPointsMeasure"] / reporter.FTimes["GreatCircleMeasure"]);
    line("Great circle, measured and split (IMO areas):", "GreatCircleMeasureAndSplitImo");
    line("Rhumb line, measured and split (IMO areas):", "RhumbLineMeasureAndSplitImo");
    line("Veer points every 100 NM, measured and split:", "VeerPointsMeasureAndSplitImo");
    line("GeographicLib Geodesic::Inverse, measured:", "GeographicLibMeasure");
    // The second floor adds to the first the one ellipsoid distance of each
    // leg inside, which the split cannot leave out: its result is their sum.
    std::printf("\n%-30s %9s %10s %10s %7s %12s %7s\n", "Split (great circle)", "vertices", "split us", "floor us",
                "ratio", "+measure us", "ratio");
    for (int set = 0; set < 4; ++set) {
        const std::string split = "GreatCircleSplit/" + std::to_string(set);
        const std::string plain = "PlainPointInPolygon/" + std::to_string(set);
        const std::string measured = "PlainPointInPolygonAndMeasure/" + std::to_string(set);
        if (!reporter.Ran({split, plain, measured}))
            continue;
        const double ours = reporter.FTimes[split];
        const double floorTime = reporter.FTimes[plain];
        const double measuredFloor = reporter.FTimes[measured];
        std::printf("%-30s %9zu %10.1f %10.1f %7.2f %12.1f %7.2f\n", areaNames[set], VertexCount(*areaSets[set]), ours,
                    floorTime, ours / floorTime, measuredFloor, ours / measuredFloor);
    }

    std::printf("Inside the IMO areas by the second floor: %.4f NM\n",
                static_cast<double>(PlainPointInPolygonAndMeasure(fixedRoute, plainSets[0])));

    const long double ours = TmtGlobeCalcUtil::GetDistanceByWaypoints(route, false, 0, NM);
    const double reference = GeographicLibNauticalMiles(fixedRoute);
    std::printf("\nRoute length, great circle:       %.4f NM (GeographicLib: %.4f NM, difference %.4f NM)\n",
                static_cast<double>(ours), reference, static_cast<double>(ours) - reference);
    std::printf("Route length, rhumb line:         %.4f NM\n",
                static_cast<double>(TmtGlobeCalcUtil::GetDistanceByWaypoints(route, true, 0, NM)));
    std::printf("Route length, veer points:        %.4f NM\n",
                static_cast<double>(TmtGlobeCalcUtil::GetDistanceByWaypoints(route, true, kVeerPointInterval, NM)));
    std::printf("Inside the IMO areas, great circle: %.4f NM; rhumb line: %.4f NM; veer points: %.4f NM\n",
                static_cast<double>(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(fixedRoute, imo, false, 0, NM)),
                static_cast<double>(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(fixedRoute, imo, true, 0, NM)),
                static_cast<double>(
                    TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(fixedRoute, imo, true, kVeerPointInterval, NM)));
    std::printf(
        "Inside all 14 areas, great circle: %.4f NM; at real detail: IMO %.4f NM, all 14 %.4f NM\n",
        static_cast<double>(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(fixedRoute, everyArea, false, 0, NM)),
        static_cast<double>(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(fixedRoute, imoDetailed, false, 0, NM)),
        static_cast<double>(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(fixedRoute, everyAreaDetailed, false, 0, NM)));
    return 0;
}
