// Opening the installed "layers/world.shp" (Natural Earth 10m countries) and
// building every object through the shapefile reader, beside Debian's
// shapelib reading the same file with SHPOpen and SHPReadObject.

#include "AtlasSHPMapper.h"
#include "AtlasTestGlobe.h"
#include "TimeReporter.h"

#include <shapefil.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

const QString kWorld = QStringLiteral(DISTANCE_INSTALLATION_DIR "/layers/world.shp");

// The reader is built and opened inside the timed loop, so each iteration pays for opening the
// file as well as for walking the chains of every object.
void ReaderOpensAndReadsEveryObject(benchmark::State &AState)
{
    TTestGlobe globe;
    globe.Location = TSaveMetaDataLocation::smdDiscard;
    for (auto _ : AState) {
        TAtlasSHPReader reader(&globe);
        reader.SetFileName(kWorld);
        reader.SetActive(true);
        // An empty reader ends the benchmark as an error, since a loop over no objects would give
        // a time that looks very fast.
        if (reader.Count() == 0) {
            AState.SkipWithError("layers/world.shp is missing or empty");
            return;
        }
        std::int64_t points = 0;
        for (std::int32_t i = 0; i < reader.Count(); ++i) {
            // The cast is to a reference, so an object of another type raises std::bad_cast
            // instead of going uncounted.
            auto &object = dynamic_cast<TGeoDataObject &>(reader.GetObject(i));
            for (std::int32_t k = 0; k < object.Chains().Count(); ++k)
                points += object.Chains().GetChain(k).Count();
        }
        benchmark::DoNotOptimize(points);
    }
}

void ShapelibOpensAndReadsEveryObject(benchmark::State &AState)
{
    // Held in a variable because constData() points into it for as long as the loop runs.
    const QByteArray path = kWorld.toLocal8Bit();
    for (auto _ : AState) {
        SHPHandle handle = SHPOpen(path.constData(), "rb");
        if (handle == nullptr) {
            AState.SkipWithError("layers/world.shp cannot be opened");
            return;
        }
        int entities = 0;
        SHPGetInfo(handle, &entities, nullptr, nullptr, nullptr);
        std::int64_t points = 0;
        for (int i = 0; i < entities; ++i) {
            SHPObject *object = SHPReadObject(handle, i);
            // SHPReadObject may give null for a record; it then adds no points, and
            // SHPDestroyObject takes null.
            points += object != nullptr ? object->nVertices : 0;
            SHPDestroyObject(object);
        }
        SHPClose(handle);
        benchmark::DoNotOptimize(points);
    }
}

} // namespace

BENCHMARK(ReaderOpensAndReadsEveryObject)->Unit(benchmark::kMillisecond);
BENCHMARK(ShapelibOpensAndReadsEveryObject)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    TTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The names must match the registered functions. With 30 ms against 20 ms the line ends in
    // 1.50, so above 1 the reader is the slower.
    if (reporter.Ran({"ReaderOpensAndReadsEveryObject", "ShapelibOpensAndReadsEveryObject"})) {
        const double reader = reporter.FTimes["ReaderOpensAndReadsEveryObject"];
        const double shapelib = reporter.FTimes["ShapelibOpensAndReadsEveryObject"];
        std::printf("\nworld.shp: reader %.2f ms, shapelib %.2f ms, ratio %.2f\n", reader, shapelib, reader / shapelib);
    }
    return 0;
}
