// EllipsoidDistance beside GeographicLib's Geodesic::Inverse on the same one
// million random point pairs, and again on the same ten thousand nearly
// antipodal pairs: the time of one call of each, their ratio, and the largest
// difference of the two distances, by the way EllipsoidDistance found its
// answer (Vincenty's passes settled, or the azimuth search near the antipode);
// and on the short legs that routes are made of (0.1 to 50 NM).
// Run with --benchmark_enable_random_interleaving and --benchmark_repetitions
// for the ratios.

#include "AtlasSysUtils.h"
#include "TimeReporter.h"
#include "GlobeUtils.h"

#include <GeographicLib/Geodesic.hpp>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Draws three lists of point pairs from one seeded generator, times two distance solvers over each
// list, then measures how far their answers differ. The pairs are held in whole globe units and
// timed in that form for one solver; the other gets the same points, turned to degrees before its
// timing starts. main lends the lists by reference to the registered benchmarks, so they must stay
// alive and unchanged until the run ends. The reporter then supplies the times by benchmark name,
// and the differences are worked out afterwards, outside the timed loops.
constexpr std::size_t kPairCount = 1000000;
// The counts also stand as plain text in the titles that main prints, so a changed count needs its
// title changed too.
constexpr std::size_t kNearAntipodalCount = 10000;
constexpr std::size_t kShortCount = 100000;
// 90,000 globe units make a nautical mile of 1852 m, so one unit is about 2.06 cm.
constexpr double kMetresPerGlobeUnit = 1852.0 / 90000.0;

struct TPair
{
    TPointLL From;
    TPointLL To;
};

struct TDegrees
{
    // Latitude comes before longitude, in the order Geodesic::Inverse takes them; Degrees fills
    // the fields by position, so the two must keep the same order.
    double FromLat, FromLon, ToLat, ToLon;
};

// Starts from the rounded globe units, so both solvers work on the same points and the rounding of
// the coordinates adds nothing to their difference.
TDegrees Degrees(const TPair &APair)
{
    return {static_cast<double>(GlobeUnitsToDD(APair.From.iLatY)),
            static_cast<double>(GlobeUnitsToDD(APair.From.iLongX)), static_cast<double>(GlobeUnitsToDD(APair.To.iLatY)),
            static_cast<double>(GlobeUnitsToDD(APair.To.iLongX))};
}

// Points spread evenly over the sphere, in whole globe units.
class TPointSource
{
public:
    explicit TPointSource(std::uint64_t ASeed) : FGenerator(ASeed) {}

    TPointLL Next()
    {
        // Both ends of the range are included, so it stops one unit short of the half turn: -180
        // and 180 degrees are the same meridian, which would otherwise be drawn twice as often.
        std::uniform_int_distribution<std::int32_t> longitude(-kHalfTurn, kHalfTurn - 1);
        // The area of a band on a sphere grows with the difference of the sines of its latitudes,
        // so an even sine gives an even spread. Half the points have a sine between -0.5 and 0.5
        // and so lie within 30 degrees of the equator; even latitudes would crowd the poles.
        std::uniform_real_distribution<double> sinLatitude(-1.0, 1.0);
        const double latitude = std::asin(sinLatitude(FGenerator)) * 180.0 / M_PI;
        return {longitude(FGenerator), static_cast<std::int32_t>(std::lround(latitude * kGlobeUnitsPerDegree)), 0};
    }

    // A point within about a degree of the antipode of APoint.
    TPointLL NearAntipode(const TPointLL &APoint)
    {
        std::uniform_int_distribution<std::int32_t> offset(-kGlobeUnitsPerDegree, kGlobeUnitsPerDegree);
        // The offset can carry the latitude past a pole: from -89.5 degrees, the antipode at 89.5
        // plus an offset of 1 gives 90.5, which is held at 90.
        const std::int32_t latitude = std::clamp(-APoint.iLatY + offset(FGenerator), -kQuarterTurn, kQuarterTurn);
        // The half turn is added or taken away by the sign of the longitude, so the sum stays
        // within a half turn of zero until the offset, which can carry it up to a degree beyond.
        const std::int32_t longitude =
            APoint.iLongX + (APoint.iLongX < 0 ? kHalfTurn : -kHalfTurn) + offset(FGenerator);
        return PointLL(longitude, latitude);
    }

    // A point 0.1 to 50 nautical miles from APoint (evenly on a log scale), in
    // any direction; APoint within 80 degrees of the equator.
    TPointLL Near(const TPointLL &APoint)
    {
        // Even in the logarithm, so legs of 0.1 to 1 NM come as often as legs of 1 to 10 NM; an
        // even draw in miles would leave few very short ones.
        std::uniform_real_distribution<double> logMiles(std::log(0.1), std::log(50.0));
        std::uniform_real_distribution<double> azimuth(0.0, 2.0 * M_PI);
        // Sixty nautical miles to a degree of latitude: 50 NM is about 0.83 degrees, so a start
        // within 80 degrees of the equator cannot reach a pole and the latitude needs no clamp.
        const double degrees = std::exp(logMiles(FGenerator)) / 60.0;
        const double direction = azimuth(FGenerator);
        const double latitude = static_cast<double>(GlobeUnitsToDD(APoint.iLatY));
        const double north = degrees * std::cos(direction);
        // Meridians close up away from the equator, so the same distance east spans more
        // longitude: at latitude 60 the cosine is 0.5 and the degrees double. At the limit of 80
        // degrees the factor is about 5.8.
        const double east = degrees * std::sin(direction) / std::cos(latitude * M_PI / 180.0);
        return PointLL(APoint.iLongX + static_cast<std::int32_t>(std::lround(east * kGlobeUnitsPerDegree)),
                       APoint.iLatY + static_cast<std::int32_t>(std::lround(north * kGlobeUnitsPerDegree)));
    }

private:
    std::mt19937_64 FGenerator;
};

std::vector<TPair> RandomPairs(TPointSource &ASource, std::size_t ACount)
{
    std::vector<TPair> pairs(ACount);
    // The braces are evaluated from left to right, so From is drawn before To and the same seed
    // gives the same pairs.
    for (TPair &pair : pairs)
        pair = {ASource.Next(), ASource.Next()};
    return pairs;
}

std::vector<TPair> NearAntipodalPairs(TPointSource &ASource, std::size_t ACount)
{
    std::vector<TPair> pairs(ACount);
    for (TPair &pair : pairs) {
        pair.From = ASource.Next();
        pair.To = ASource.NearAntipode(pair.From);
    }
    return pairs;
}

std::vector<TPair> ShortPairs(TPointSource &ASource, std::size_t ACount)
{
    std::vector<TPair> pairs;
    pairs.reserve(ACount);
    // Points too near a pole are thrown away and drawn again, about 1.5 in 100, so the loop runs
    // until enough are kept, not a fixed number of times.
    while (pairs.size() < ACount) {
        const TPointLL from = ASource.Next();
        if (std::abs(from.iLatY) <= 80 * kGlobeUnitsPerDegree)
            pairs.push_back({from, ASource.Near(from)});
    }
    return pairs;
}

struct TDifference
{
    std::size_t Count = 0;
    double Largest = 0.0;
};

// Largest difference in metres, by the way EllipsoidDistance found its answer.
std::map<TEllipsoidSolution, TDifference> Compare(const std::vector<TPair> &APairs,
                                                  const GeographicLib::Geodesic &AGeodesic)
{
    std::map<TEllipsoidSolution, TDifference> result;
    for (const TPair &pair : APairs) {
        const TEllipsoidInverse ours = SolveEllipsoidInverse(pair.From, pair.To, TSpheroid::WGS84);
        const TDegrees d = Degrees(pair);
        double reference = 0.0;
        AGeodesic.Inverse(d.FromLat, d.FromLon, d.ToLat, d.ToLon, reference);
        // The first pair solved in a given way creates its entry, with both fields zero; a way
        // that no pair took has no entry and gets no printed line.
        TDifference &difference = result[ours.Solution];
        ++difference.Count;
        difference.Largest = std::max(difference.Largest,
                                      std::fabs(static_cast<double>(ours.Distance) * kMetresPerGlobeUnit - reference));
    }
    return result;
}

const char *SolutionName(TEllipsoidSolution ASolution)
{
    // Without a default case, compilers can warn when an enumerator is added and has no name here.
    switch (ASolution) {
    case TEllipsoidSolution::Coincident:
        return "coincident ends";
    case TEllipsoidSolution::Vincenty:
        return "Vincenty converged";
    case TEllipsoidSolution::Equatorial:
        return "along the equator";
    case TEllipsoidSolution::AzimuthSearch:
        return "azimuth search";
    }
    return "?";
}

void PrintComparison(const char *ATitle, const std::map<TEllipsoidSolution, TDifference> &AComparison)
{
    for (const auto &[solution, difference] : AComparison)
        std::printf("%s, %s: %zu pairs, largest difference from GeographicLib %.7f m\n", ATitle, SolutionName(solution),
                    difference.Count, difference.Largest);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);

    // GeographicLib on the spheroid that EllipsoidDistance uses: the WGS84
    // flattening and the semi-major axis in whole globe units (6,378,137.00027 m).
    const TSpheroidParameters wgs84 = SpheroidParameters(TSpheroid::WGS84);
    const GeographicLib::Geodesic geodesic(static_cast<double>(wgs84.SemiMajorAxis) * kMetresPerGlobeUnit,
                                           wgs84.Flattening);

    // The fixed seed repeats the same pairs on each run. The three lists draw on the same
    // generator in turn, so changing the order of the calls or the count of one list changes the
    // lists after it.
    TPointSource source(20240611);
    const std::vector<TPair> pairs = RandomPairs(source, kPairCount);
    const std::vector<TPair> nearAntipodal = NearAntipodalPairs(source, kNearAntipodalCount);
    const std::vector<TPair> shortPairs = ShortPairs(source, kShortCount);

    // Each run starts at the first pair, and the iteration count set below equals the list's size,
    // so each pair is timed once per run. The wrap to 0 uses a comparison, with no division in the
    // timed loop, and the reference loop has the same one.
    const auto measure = [](benchmark::State &AState, const std::vector<TPair> &APairs) {
        std::size_t next = 0;
        for (auto _ : AState) {
            const TPair &pair = APairs[next];
            benchmark::DoNotOptimize(EllipsoidDistance(pair.From, pair.To, TSpheroid::WGS84));
            next = next + 1 == APairs.size() ? 0 : next + 1;
        }
    };
    // std::cref keeps the registration from copying the whole list. The name is repeated in the
    // calls of line below, which find the time by it.
    benchmark::RegisterBenchmark("EllipsoidDistance", measure, std::cref(pairs))
        ->Iterations(kPairCount)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("EllipsoidDistanceNearlyAntipodal", measure, std::cref(nearAntipodal))
        ->Iterations(kNearAntipodalCount)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("EllipsoidDistanceShort", measure, std::cref(shortPairs))
        ->Iterations(kShortCount)
        ->Unit(benchmark::kNanosecond);

    // Converted ahead of the timing, so that the cost of turning globe units to degrees is not
    // charged to GeographicLib.
    const auto degreesOf = [](const std::vector<TPair> &APairs) {
        std::vector<TDegrees> degrees;
        degrees.reserve(APairs.size());
        for (const TPair &pair : APairs)
            degrees.push_back(Degrees(pair));
        return degrees;
    };
    const std::vector<TDegrees> degrees = degreesOf(pairs);
    const std::vector<TDegrees> nearAntipodalDegrees = degreesOf(nearAntipodal);
    const std::vector<TDegrees> shortDegrees = degreesOf(shortPairs);
    const auto reference = [&geodesic](benchmark::State &AState, const std::vector<TDegrees> &ADegrees) {
        std::size_t i = 0;
        for (auto _ : AState) {
            const TDegrees &d = ADegrees[i];
            double distance = 0.0;
            // Inverse returns the arc length and writes the distance through its last argument;
            // both are marked as used, so the compiler cannot drop the work.
            benchmark::DoNotOptimize(geodesic.Inverse(d.FromLat, d.FromLon, d.ToLat, d.ToLon, distance));
            benchmark::DoNotOptimize(distance);
            i = i + 1 == ADegrees.size() ? 0 : i + 1;
        }
    };
    benchmark::RegisterBenchmark("GeographicLibInverse", reference, std::cref(degrees))
        ->Iterations(kPairCount)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("GeographicLibInverseNearlyAntipodal", reference, std::cref(nearAntipodalDegrees))
        ->Iterations(kNearAntipodalCount)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("GeographicLibInverseShort", reference, std::cref(shortDegrees))
        ->Iterations(kShortCount)
        ->Unit(benchmark::kNanosecond);

    TTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto line = [&reporter](const char *ATitle, const std::string &AOurs, const std::string &AReference) {
        // A benchmark filter may have left out either of the two, and then there is no ratio to
        // print.
        if (!reporter.Ran({AOurs, AReference}))
            return;
        const double ours = reporter.FTimes[AOurs];
        const double yardstick = reporter.FTimes[AReference];
        std::printf("%-24s EllipsoidDistance %8.1f ns, GeographicLib Geodesic::Inverse %8.1f ns, ratio %.2f\n", ATitle,
                    ours, yardstick, ours / yardstick);
    };
    std::printf("\n");
    line("Random pairs:", "EllipsoidDistance", "GeographicLibInverse");
    line("Nearly antipodal pairs:", "EllipsoidDistanceNearlyAntipodal", "GeographicLibInverseNearlyAntipodal");
    line("Short pairs:", "EllipsoidDistanceShort", "GeographicLibInverseShort");
    // The comparisons solve every pair again and do not depend on which benchmarks ran.
    PrintComparison("1,000,000 random pairs", Compare(pairs, geodesic));
    PrintComparison("10,000 nearly antipodal pairs", Compare(nearAntipodal, geodesic));
    PrintComparison("100,000 short pairs (0.1 to 50 NM)", Compare(shortPairs, geodesic));

    // The semi-major axis in whole globe units is 0.27 mm longer than WGS84's
    // 6,378,137 m, which adds up to about 1 mm on the longest lines.
    const GeographicLib::Geodesic &trueWgs84 = GeographicLib::Geodesic::WGS84();
    // Here the difference includes that of the axes: 0.00027 m in 6,378,137 m, over a line of
    // 20,000 km, comes to about 0.00085 m.
    double largest = 0.0;
    for (const TPair &pair : pairs) {
        const TDegrees d = Degrees(pair);
        double reference = 0.0;
        trueWgs84.Inverse(d.FromLat, d.FromLon, d.ToLat, d.ToLon, reference);
        largest =
            std::max(largest, std::fabs(static_cast<double>(EllipsoidDistance(pair.From, pair.To, TSpheroid::WGS84))
                                            * kMetresPerGlobeUnit
                                        - reference));
    }
    std::printf("1,000,000 random pairs against GeographicLib's WGS84 (a = 6,378,137 m): largest difference %.7f m\n",
                largest);
    return 0;
}
