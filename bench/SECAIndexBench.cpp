// A full run of the SECA port index over 20,000 synthetic ports against the
// sample emission control areas: the worker computes the three flags of every
// port, merges them into an empty table, reports, and then seals the cache.
// The worker is bound to one processor at idle priority, as every worker is,
// so on a busy machine its wall time is mostly waiting for the processor; the
// figures are the worker's own processor time: until the merged table was
// reported (what the user waits for, the benchmark's time), and the whole
// run with the seal of the cache at zlib's best level ("run_ms", "seal_ms").
// A second figure is the run of an unchanged index, which takes the cache
// over and writes nothing.

#include "InstallationSettings.h"
#include "SampleAreas.h"
#include "mtPGNFile.h"
#include "mtPTDFile.h"
#include "mtPTDFormat.h"
#include "mtMessage.h"
#include "mtPTDSECAIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <random>

namespace {

constexpr int kPortCount = 20000;

// Ports on the coasts of the sample areas and all over the oceans, of
// countries within and outside the at-berth rule, some with its exception.
ptdfile::TmtPTDContent SyntheticPorts()
{
    struct Region
    {
        double West, East, South, North;
    };
    const Region regions[] = {
        {-5.0, 10.0, 50.0, 60.0}, // North Sea
        {10.0, 30.0, 54.0, 66.0}, // Baltic
        {-125.0, -115.0, 30.0, 50.0}, // North American Pacific coast
        {-98.0, -65.0, 24.0, 45.0}, // North American Atlantic and Gulf coasts
        {115.0, 125.0, 20.0, 40.0}, // China's coast
        {-180.0, 180.0, -70.0, 70.0}, // anywhere
    };
    const char *const countries[] = {"DE", "NL", "US", "CN", "JP", "BR", "NO", "SG"};
    std::mt19937 random(20240601);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    ptdfile::TmtPTDContent content;
    content.Ports.reserve(kPortCount);
    for (int i = 0; i < kPortCount; ++i) {
        const Region &region = regions[i % std::size(regions)];
        _PTD_PORT port{};
        port.ID = 100000 + i;
        port.WPID = 200000 + i;
        PTDSetText(port.Name, QStringLiteral("PORT %1").arg(i));
        PTDSetText(port.CountryName, QStringLiteral("Country"));
        PTDSetText(port.CountryCode2, QString::fromLatin1(countries[i % std::size(countries)]), 2);
        if (i % 17 == 0)
            PTDSetText(port.Remark, QStringLiteral("Exception At Berth"));
        port.Longitude = region.West + (region.East - region.West) * unit(random);
        port.Latitude = region.South + (region.North - region.South) * unit(random);
        port.NameType = kPTDNameTypePort;
        content.Ports.push_back(port);
    }
    return content;
}

struct Setup
{
    QTemporaryDir Home;
    TmtPTDFile Ports;
    TmtPGNFile Areas;
};

Setup *gSetup = nullptr;

double Milliseconds(std::chrono::nanoseconds ATime)
{
    return std::chrono::duration<double, std::milli>(ATime).count();
}

// The completion the worker queues; the thread withdraws it when it ends.
struct TIgnoredCompletion
{
    void Completed() {}
};

struct TRunTimes
{
    double Reported = 0.0;
    double Run = 0.0;
};

// One run of the worker to its end, on the table given.
TRunTimes RunWorker(TPTDSECAIndexTable &ATable)
{
    TIgnoredCompletion completion;
    TPTDSECAIndexThread worker(QString(), ATable, gSetup->Areas, gSetup->Ports,
                               TmtMessageMethod(&completion, &TIgnoredCompletion::Completed));
    worker.Start();
    worker.WaitFor();
    if (worker.FatalException())
        std::rethrow_exception(worker.FatalException());
    return {Milliseconds(worker.ReportedAfter()), Milliseconds(worker.ProcessorTime())};
}

void BM_FullIndexRun(benchmark::State &AState)
{
    TPTDSECAIndexTable table;
    double run = 0.0;
    double seal = 0.0;
    for (auto _ : AState) {
        table.Clear();
        QFile::remove(TPTDSECAIndexThread::CacheFilePath(QString()));
        const TRunTimes times = RunWorker(table);
        AState.SetIterationTime(times.Reported / 1e3);
        run += times.Run;
        seal += times.Run - times.Reported;
    }
    AState.counters["ports"] = table.Count();
    AState.counters["run_ms"] = benchmark::Counter(run, benchmark::Counter::kAvgIterations);
    AState.counters["seal_ms"] = benchmark::Counter(seal, benchmark::Counter::kAvgIterations);
}

void BM_UnchangedIndexRun(benchmark::State &AState)
{
    TPTDSECAIndexTable table;
    RunWorker(table); // writes the cache
    for (auto _ : AState) {
        table.Clear();
        AState.SetIterationTime(RunWorker(table).Run / 1e3);
    }
    AState.counters["ports"] = table.Count();
}

BENCHMARK(BM_FullIndexRun)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_UnchangedIndexRun)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    Setup setup;
    qputenv("XDG_DATA_HOME", QFile::encodeName(setup.Home.filePath(QStringLiteral("data"))));
    const QDir installation(QCoreApplication::applicationDirPath());
    InstallationSettings::UseFile(installation.filePath(QStringLiteral("installation.ini")));
    const QString portFile = setup.Home.filePath(QStringLiteral("synthetic.ptd"));
    ptdfile::WriteFile(portFile, SyntheticPorts());
    if (!setup.Ports.LoadFromFile(portFile, false)) {
        std::fprintf(stderr, "The synthetic port data did not load.\n");
        return 1;
    }
    LoadSampleAreas(setup.Areas, installation);
    gSetup = &setup;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
