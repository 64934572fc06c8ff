// Point-in-polygon over one 100,000-point chain and the build of its 3D
// cache, each in ns per point, beside a plain even-odd loop written straight
// over the same packed int32 array (the floor).

#include "AtlasPointStore.h"
#include "TimeReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr std::int32_t kPoints = 100000;
constexpr std::int32_t kDegree = kGlobeUnitsPerDegree;

// A ragged ring round (10 E, 20 N), as a coastline winds: the radius wobbles
// between 2 and 8 degrees.
const TPointStore &Coastline()
{
    // Built on the first call and kept for the whole run, so the agreement check and the
    // benchmarks share one ring and its construction stays out of the timed loops once main has
    // called this.
    static const TPointStore *store = [] {
        auto *ring = new TPointStore;
        ring->SetCount(kPoints);
        for (std::int32_t i = 0; i < kPoints; ++i) {
            // The angle stops one step short of a full turn, so the last point does not repeat the
            // first; the edge between them closes the ring.
            const double angle = 2.0 * M_PI * i / kPoints;
            const double radius = 5.0 + 3.0 * std::sin(37.0 * angle) * std::cos(11.0 * angle);
            ring->PutLL(i, PointLL(static_cast<std::int32_t>((10.0 + radius * std::cos(angle)) * kDegree),
                                   static_cast<std::int32_t>((20.0 + radius * std::sin(angle)) * kDegree)));
        }
        return ring;
    }();
    return *store;
}

// Points inside and outside the ring, tested in turn.
constexpr std::int32_t kProbes[][2] = {{10 * kDegree, 20 * kDegree},
                                       {13 * kDegree, 21 * kDegree},
                                       {25 * kDegree, 20 * kDegree},
                                       {9 * kDegree, 24 * kDegree}};

// Casts a ray from the point towards greater x and flips the answer at each edge it crosses; an
// odd number of crossings means inside.
bool PlainEvenOdd(const std::int32_t *APoints, std::int32_t ACount, std::int64_t AX, std::int64_t AY)
{
    bool inside = false;
    // Starting j at the last point makes the first edge the closing one, and j then trails i by
    // one.
    for (std::int32_t i = 0, j = ACount - 1; i < ACount; j = i++) {
        const std::int64_t xi = APoints[2 * i];
        const std::int64_t yi = APoints[2 * i + 1];
        const std::int64_t xj = APoints[2 * j];
        const std::int64_t yj = APoints[2 * j + 1];
        // The first test passes only edges with ends on different sides of AY, so horizontal edges
        // never reach the division by yj - yi. A vertex exactly at AY counts as not above, which
        // stops it being counted twice when the ring passes through it. For the edge (0,0) to
        // (10,10) and the point (2,5), the crossing lies at x = 5, and 2 < 5 flips the answer. The
        // 64-bit values keep the product from overflowing 32 bits.
        if ((yi > AY) != (yj > AY) && AX < xi + (xj - xi) * (AY - yi) / (yj - yi))
            inside = !inside;
    }
    return inside;
}

// One iteration is one query against the whole ring, counted as kPoints items. DoNotOptimize keeps
// the compiler from dropping the unused answer.
void PointInPolygonLoop(benchmark::State &AState)
{
    const TPointStore &ring = Coastline();
    std::size_t probe = 0;
    for (auto _ : AState) {
        const auto &p = kProbes[probe++ % std::size(kProbes)];
        benchmark::DoNotOptimize(ring.PointInPolygon(p[0], p[1], 3));
    }
    AState.SetItemsProcessed(AState.iterations() * kPoints);
}
BENCHMARK(PointInPolygonLoop);

// Uses the same ring and the same probe order as PointInPolygonLoop, so the ratio of the two times
// compares equal work.
void PlainEvenOddLoop(benchmark::State &AState)
{
    const TPointStore &ring = Coastline();
    std::size_t probe = 0;
    for (auto _ : AState) {
        const auto &p = kProbes[probe++ % std::size(kProbes)];
        benchmark::DoNotOptimize(PlainEvenOdd(ring.Data(), ring.Count(), p[0], p[1]));
    }
    AState.SetItemsProcessed(AState.iterations() * kPoints);
}
BENCHMARK(PlainEvenOddLoop);

// Fills a ring of its own before timing starts, leaving the shared one alone.
void Point3DCacheBuild(benchmark::State &AState)
{
    TPointStore ring;
    ring.SetCount(kPoints);
    for (std::int32_t i = 0; i < kPoints; ++i)
        ring.PutLL(i, Coastline().GetLL(i));
    for (auto _ : AState) {
        TDynArrayRecord *positions = ring.Point3DArray(false);
        benchmark::DoNotOptimize(positions);
        // Freeing in each pass keeps memory from piling up, and its cost is part of the measured
        // time.
        DynArrayFree(positions);
    }
    AState.SetItemsProcessed(AState.iterations() * kPoints);
}
BENCHMARK(Point3DCacheBuild);

} // namespace

int main(int argc, char **argv)
{
    // Both loops must agree before their times mean anything.
    const TPointStore &ring = Coastline();
    for (const auto &p : kProbes) {
        if (ring.PointInPolygon(p[0], p[1], 3) != PlainEvenOdd(ring.Data(), ring.Count(), p[0], p[1])) {
            std::fprintf(stderr, "PointInPolygon and the plain loop disagree at (%d, %d)\n", p[0], p[1]);
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    TTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // A benchmark filter can leave some of the three out; the summary needs them all, so it is
    // then skipped without an error.
    if (!reporter.Ran({"PointInPolygonLoop", "PlainEvenOddLoop", "Point3DCacheBuild"}))
        return 0;
    // The times are per iteration, each covering the whole ring: 250,000 ns would come out as 2.5
    // ns per point.
    const double pip = reporter.FTimes["PointInPolygonLoop"] / kPoints;
    const double floor = reporter.FTimes["PlainEvenOddLoop"] / kPoints;
    const double cache = reporter.FTimes["Point3DCacheBuild"] / kPoints;
    std::printf("\nPointInPolygon: %.3f ns per point\n", pip);
    std::printf("plain even-odd loop (floor): %.3f ns per point\n", floor);
    std::printf("PointInPolygon / floor: %.2fx (aim: 1.2x or less)\n", pip / floor);
    std::printf("3D cache build: %.3f ns per point\n", cache);
    return 0;
}
