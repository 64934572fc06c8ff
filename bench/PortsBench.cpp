// Loading a "ports.ptd" of 20,000 synthetic ports (with alternative names,
// routing points, map and turn pairs and an EU ETS list, written through the
// file's own writer) and looking up 100,000 names in it: the time of one
// whole load, sorted display lists included, and of one look-up by name, by
// port ID and by way point.

#include "InstallationSettings.h"
#include "Ui.h"
#include "mtPTDFile.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kPortCount = 20000;
constexpr int kAlternativeEvery = 10;
constexpr int kRoutingPointCount = 400;
constexpr int kLookupCount = 100000;

// Unique, pronounceable names of two or three words, as real gazetteers hold.
QString SyntheticName(int AIndex)
{
    static const std::array<const char *, 20> syllables = {"ka", "lo", "mi", "ne", "ra", "su", "to", "va", "ber", "dan",
                                                           "hol", "mar", "por", "san", "tel", "vik", "gra", "sto", "lin", "que"};
    QString name;
    int value = AIndex;
    for (int i = 0; i < 4; ++i) {
        name += QString::fromLatin1(syllables[value % 20]);
        value /= 20;
    }
    name[0] = name[0].toUpper();
    static const std::array<const char *, 6> kinds = {"", " Harbour", " Bay", " Port", " Terminal", " Roads"};
    return name + QString::fromLatin1(kinds[AIndex % 6]) + QStringLiteral(" %1").arg(AIndex / 160000);
}

ptdfile::TmtPTDContent SyntheticContent()
{
    std::mt19937 random(20240601);
    std::uniform_real_distribution<double> latitude(-70.0, 75.0);
    std::uniform_real_distribution<double> longitude(-180.0, 180.0);
    ptdfile::TmtPTDContent content;
    QStringList euEts;
    for (int i = 0; i < kPortCount; ++i) {
        _PTD_PORT port{};
        port.ID = 10001 + i;
        port.WPID = 20001 + i;
        const QString name = SyntheticName(i);
        const QString country = QStringLiteral("Country %1").arg(i % 180);
        const QString code = QString(QChar(u'A' + i % 26)) + QChar(u'A' + (i / 26) % 26);
        PTDSetText(port.Name, name);
        PTDSetText(port.CountryName, i % 7 == 0 ? QStringLiteral("U.S.A - Coast %1").arg(i % 5) : country);
        PTDSetText(port.CountryCode2, code, 2);
        PTDSetText(port.UNCODE, code + QStringLiteral("ABC"));
        PTDSetText(port.HXCODE, code + QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0')));
        port.TimeZone = (i % 25) - 12;
        port.Priority = 35 - (i * 35) / kPortCount;
        port.Latitude = latitude(random);
        port.Longitude = longitude(random);
        port.NameType = kPTDNameTypePort;
        content.Ports.push_back(port);
        if (i % 5 == 0)
            euEts.append(name);
        if (i % kAlternativeEvery == 0) {
            _PTD_PORT alternative = port;
            PTDSetText(alternative.Name, QStringLiteral("Old ") + name);
            alternative.NameType = kPTDNameTypeAlternative;
            content.Ports.push_back(alternative);
        }
    }
    for (int i = 0; i < kRoutingPointCount; ++i) {
        _PTD_PORT point{};
        point.WPID = 50001 + i;
        PTDSetText(point.Name, QStringLiteral("Passage %1 (RP)").arg(i));
        PTDSetText(point.CountryCode2, QStringLiteral("RP"), 2);
        point.Latitude = latitude(random);
        point.Longitude = longitude(random);
        point.NameType = kPTDNameTypeRoutingPoint;
        content.Ports.push_back(point);
        content.RPMap.push_back({50001 + i, 60001 + 2 * i});
        content.RPMap.push_back({50001 + i, 60002 + 2 * i});
        content.TurnPairs.push_back({50001 + i, 50001 + (i + 1) % kRoutingPointCount});
        content.TurnPairs.push_back({50001 + i, 20001 + i});
    }
    content.JsonTail = ptdfile::EncodeEuEtsTail(euEts);
    return content;
}

// The file, written once for all benchmarks.
class TSyntheticFile
{
public:
    TSyntheticFile()
    {
        InstallationSettings::UseFile(QDir(QStringLiteral(DISTANCE_INSTALLATION_DIR)).filePath(QStringLiteral("installation.ini")));
        plat::Ui::Install(std::make_unique<plat::RecordingUi>());
        ptdfile::WriteFile(Path(), SyntheticContent());
    }

    QString Path() const { return FDir.filePath(QStringLiteral("ports.ptd")); }

private:
    QTemporaryDir FDir;
};

const TSyntheticFile &SyntheticFile()
{
    static const TSyntheticFile file;
    return file;
}

// Names as users type them: mixed letter case, a tenth of them unknown.
std::vector<QString> LookupNames()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> port(0, kPortCount - 1);
    std::vector<QString> names;
    names.reserve(kLookupCount);
    for (int i = 0; i < kLookupCount; ++i) {
        const QString name = SyntheticName(port(random));
        if (i % 10 == 9)
            names.push_back(name + QStringLiteral("x"));
        else
            names.push_back(i % 2 ? name.toUpper() : name.toLower());
    }
    return names;
}

// Into a new object, as at start-up; freeing it is not timed.
void LoadPorts(benchmark::State &AState)
{
    const QString path = SyntheticFile().Path();
    int names = 0;
    int words = 0;
    for (auto _ : AState) {
        auto ports = std::make_unique<TmtPTDFile>();
        ports->LoadFromFile(path, false);
        names = ports->PortCount();
        words = ports->PartialNamePortList().Count();
        AState.PauseTiming();
        ports.reset();
        AState.ResumeTiming();
    }
    AState.counters["names"] = names;
    AState.counters["display words"] = words;
}
BENCHMARK(LoadPorts)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The sample "ports.ptd" that the build installs, for comparison.
void LoadInstalledPorts(benchmark::State &AState)
{
    SyntheticFile();
    const QString path = QDir(QStringLiteral(DISTANCE_INSTALLATION_DIR)).filePath(QStringLiteral("ports.ptd"));
    int names = 0;
    for (auto _ : AState) {
        TmtPTDFile ports;
        ports.LoadFromFile(path, false);
        names = ports.PortCount();
    }
    AState.counters["names"] = names;
}
BENCHMARK(LoadInstalledPorts)->Unit(benchmark::kMillisecond);

// Over the loaded data, as an update does: the old records are freed too.
void ReloadPorts(benchmark::State &AState)
{
    const QString path = SyntheticFile().Path();
    TmtPTDFile ports;
    ports.LoadFromFile(path, false);
    for (auto _ : AState) {
        ports.LoadFromFile(path, false);
        benchmark::DoNotOptimize(ports.PortCount());
    }
}
BENCHMARK(ReloadPorts)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void LookUpNames(benchmark::State &AState)
{
    TmtPTDFile ports;
    ports.LoadFromFile(SyntheticFile().Path(), false);
    const std::vector<QString> names = LookupNames();
    int found = 0;
    for (auto _ : AState) {
        found = 0;
        for (const QString &name : names)
            found += ports.GetPort(name) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    AState.counters["found"] = found;
    AState.counters["per look-up"] =
        benchmark::Counter(static_cast<double>(AState.iterations()) * kLookupCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LookUpNames)->Unit(benchmark::kMillisecond);

void LookUpIDsAndWayPoints(benchmark::State &AState)
{
    TmtPTDFile ports;
    ports.LoadFromFile(SyntheticFile().Path(), false);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> port(0, kPortCount - 1);
    std::vector<int> indexes(kLookupCount);
    for (int &index : indexes)
        index = port(random);
    for (auto _ : AState) {
        int found = 0;
        for (const int index : indexes) {
            found += ports.GetPortByID(10001 + index) != nullptr;
            found += ports.IsRoutingPoint(60001 + index % (2 * kRoutingPointCount));
        }
        benchmark::DoNotOptimize(found);
    }
    AState.counters["per look-up"] =
        benchmark::Counter(static_cast<double>(AState.iterations()) * kLookupCount * 2,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LookUpIDsAndWayPoints)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
