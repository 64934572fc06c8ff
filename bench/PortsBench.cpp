// Loading a "ports.ptd" of 1,000 to 80,000 synthetic ports (with alternative
// names, routing points, map and turn pairs and an EU ETS list, written
// through the file's own writer) beside its floor, a plain loop that reads,
// deciphers, inflates and unmasks the same file and does nothing more; and
// looking up 100,000 names in the file of 20,000: the time of one whole load,
// sorted display lists included, and of one look-up by name, by port ID and
// by way point. The resident memory that a load of 20,000 ports keeps is
// printed beside the size of its plain records.

#include "InstallationSettings.h"
#include "RC4.h"
#include "TimeReporter.h"
#include "Ui.h"
#include "mtPTDFile.h"
#include "mtPTDFormat.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kPortCount = 20000;
constexpr std::array<int, 4> kLoadSizes = {1000, 5000, 20000, 80000};
constexpr int kAlternativeEvery = 10;
constexpr int kLookupCount = 100000;

// Unique, pronounceable names of two or three words, as real gazetteers hold.
QString SyntheticName(int AIndex)
{
    static const std::array<const char *, 20> syllables = {"ka",  "lo",  "mi",  "ne",  "ra",  "su",  "to",
                                                           "va",  "ber", "dan", "hol", "mar", "por", "san",
                                                           "tel", "vik", "gra", "sto", "lin", "que"};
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

// One routing point for every fifty ports.
int RoutingPointCount(int APortCount)
{
    return APortCount / 50;
}

ptdfile::TmtPTDContent SyntheticContent(int APortCount)
{
    const int routingPoints = RoutingPointCount(APortCount);
    std::mt19937 random(20240601);
    std::uniform_real_distribution<double> latitude(-70.0, 75.0);
    std::uniform_real_distribution<double> longitude(-180.0, 180.0);
    ptdfile::TmtPTDContent content;
    QStringList euEts;
    for (int i = 0; i < APortCount; ++i) {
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
        port.Priority = 35 - (i * 35) / APortCount;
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
    for (int i = 0; i < routingPoints; ++i) {
        _PTD_PORT point{};
        point.WPID = 500001 + i;
        PTDSetText(point.Name, QStringLiteral("Passage %1 (RP)").arg(i));
        PTDSetText(point.CountryCode2, QStringLiteral("RP"), 2);
        point.Latitude = latitude(random);
        point.Longitude = longitude(random);
        point.NameType = kPTDNameTypeRoutingPoint;
        content.Ports.push_back(point);
        content.RPMap.push_back({500001 + i, 600001 + 2 * i});
        content.RPMap.push_back({500001 + i, 600002 + 2 * i});
        content.TurnPairs.push_back({500001 + i, 500001 + (i + 1) % routingPoints});
        content.TurnPairs.push_back({500001 + i, 20001 + i});
    }
    content.JsonTail = ptdfile::EncodeEuEtsTail(euEts);
    return content;
}

// The files, each written once for all benchmarks.
class TSyntheticFiles
{
public:
    TSyntheticFiles()
    {
        InstallationSettings::UseFile(
            QDir(QStringLiteral(DISTANCE_INSTALLATION_DIR)).filePath(QStringLiteral("installation.ini")));
        plat::Ui::Install(std::make_unique<plat::RecordingUi>());
    }

    QString Path(int APortCount = kPortCount)
    {
        const QString path = FDir.filePath(QStringLiteral("ports%1.ptd").arg(APortCount));
        if (FRecords.count(APortCount) == 0) {
            const ptdfile::TmtPTDContent content = SyntheticContent(APortCount);
            ptdfile::WriteFile(path, content);
            FRecords[APortCount] = content.Ports.size();
        }
        return path;
    }

    std::size_t Records(int APortCount)
    {
        Path(APortCount);
        return FRecords[APortCount];
    }

private:
    QTemporaryDir FDir;
    std::map<int, std::size_t> FRecords;
};

TSyntheticFiles &SyntheticFiles()
{
    static TSyntheticFiles files;
    return files;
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
    const QString path = SyntheticFiles().Path(static_cast<int>(AState.range(0)));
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

// The floor of a load: the file read, deciphered and inflated (into a buffer
// that doubles from four times the compressed size, growing in place as a
// plain loop's realloc does, without filling it first), and the records
// copied out with their IDs unmasked.
std::vector<_PTD_PORT> PlainRead(const QString &APath, const QByteArray &AKey, const ptdfile::TmtPTDMasks &AMasks)
{
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open the port data");
    const QByteArray compressed = Rc4CryptBuffer(AKey, file.readAll());
    QByteArray plain;
    plain.resize(4 * compressed.size());
    z_stream stream{};
    inflateInit(&stream);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        if (static_cast<qsizetype>(stream.total_out) == plain.size())
            plain.resize(plain.size() * 2);
        stream.next_out = reinterpret_cast<Bytef *>(plain.data() + stream.total_out);
        stream.avail_out = static_cast<uInt>(plain.size() - stream.total_out);
        status = inflate(&stream, Z_NO_FLUSH);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("the port data does not inflate");
    std::int32_t count = 0;
    std::memcpy(&count, plain.data() + 4, 4);
    count ^= static_cast<std::int32_t>(AMasks.Count);
    std::vector<_PTD_PORT> records(static_cast<std::size_t>(count));
    std::memcpy(static_cast<void *>(records.data()), plain.data() + ptdfile::kHeaderSize,
                records.size() * sizeof(_PTD_PORT));
    for (_PTD_PORT &record : records) {
        record.ID ^= static_cast<std::int32_t>(AMasks.ID);
        record.WPID ^= static_cast<std::int32_t>(AMasks.WPID);
    }
    return records;
}

void PlainLoadFloor(benchmark::State &AState)
{
    const QString path = SyntheticFiles().Path(static_cast<int>(AState.range(0)));
    const QByteArray key = InstallationSettings::PortDataKey();
    const ptdfile::TmtPTDMasks masks = ptdfile::TmtPTDMasks::Installed();
    std::size_t records = 0;
    for (auto _ : AState) {
        auto ports = std::make_unique<std::vector<_PTD_PORT>>(PlainRead(path, key, masks));
        records = ports->size();
        AState.PauseTiming();
        ports.reset();
        AState.ResumeTiming();
    }
    AState.counters["records"] = static_cast<double>(records);
}

void LoadSizes(benchmark::internal::Benchmark *ABenchmark)
{
    for (const int size : kLoadSizes)
        ABenchmark->Arg(size);
    ABenchmark->Unit(benchmark::kMillisecond)->MinTime(0.5);
}
BENCHMARK(LoadPorts)->Apply(LoadSizes);
BENCHMARK(PlainLoadFloor)->Apply(LoadSizes);

// The sample "ports.ptd" that the build installs, for comparison.
void LoadInstalledPorts(benchmark::State &AState)
{
    SyntheticFiles();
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
    const QString path = SyntheticFiles().Path();
    TmtPTDFile ports;
    ports.LoadFromFile(path, false);
    for (auto _ : AState) {
        ports.LoadFromFile(path, false);
        benchmark::DoNotOptimize(ports.PortCount());
    }
}
BENCHMARK(ReloadPorts)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void LookUpNames(benchmark::State &AState)
{
    TmtPTDFile ports;
    ports.LoadFromFile(SyntheticFiles().Path(), false);
    const std::vector<QString> names = LookupNames();
    int found = 0;
    for (auto _ : AState) {
        found = 0;
        for (const QString &name : names)
            found += ports.GetPort(name) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    AState.counters["found"] = found;
    AState.counters["per look-up"] = benchmark::Counter(static_cast<double>(AState.iterations()) * kLookupCount,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LookUpNames)->Unit(benchmark::kMillisecond);

void LookUpIDsAndWayPoints(benchmark::State &AState)
{
    TmtPTDFile ports;
    ports.LoadFromFile(SyntheticFiles().Path(), false);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> port(0, kPortCount - 1);
    std::vector<int> indexes(kLookupCount);
    for (int &index : indexes)
        index = port(random);
    for (auto _ : AState) {
        int found = 0;
        for (const int index : indexes) {
            found += ports.GetPortByID(10001 + index) != nullptr;
            found += ports.IsRoutingPoint(600001 + index % (2 * RoutingPointCount(kPortCount)));
        }
        benchmark::DoNotOptimize(found);
    }
    AState.counters["per look-up"] = benchmark::Counter(static_cast<double>(AState.iterations()) * kLookupCount * 2,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LookUpIDsAndWayPoints)->Unit(benchmark::kMillisecond);

// What the process holds in memory, from the kernel's count of its pages.
std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Loaded in a fresh process before any benchmark ran; what the load freed is
// handed back to the system first, so that only what it keeps is counted.
void PrintResidentMemory()
{
    const QString path = SyntheticFiles().Path(kPortCount);
    malloc_trim(0);
    const std::size_t before = ResidentBytes();
    TmtPTDFile ports;
    ports.LoadFromFile(path, false);
    malloc_trim(0);
    const std::size_t kept = ResidentBytes() - before;
    const std::size_t plain = SyntheticFiles().Records(kPortCount) * sizeof(_PTD_PORT);
    std::printf("Resident memory kept by a load of %d ports: %.1f MB; its plain records %.1f MB; ratio %.2f\n\n",
                kPortCount, static_cast<double>(kept) / 1e6, static_cast<double>(plain) / 1e6,
                static_cast<double>(kept) / static_cast<double>(plain));
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    PrintResidentMemory();
    TTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-8s %9s %12s %12s %8s %14s\n", "ports", "records", "load ms", "floor ms", "ratio", "load us/port");
    for (const int size : kLoadSizes) {
        const std::string arg = std::to_string(size);
        const std::string loadName = std::string("LoadPorts/").append(arg);
        const std::string floorName = std::string("PlainLoadFloor/").append(arg);
        if (!reporter.Ran({loadName, floorName}))
            continue;
        const double load = reporter.FTimes[loadName];
        const double floorTime = reporter.FTimes[floorName];
        std::printf("%-8d %9zu %12.2f %12.2f %8.2f %14.2f\n", size, SyntheticFiles().Records(size), load, floorTime,
                    load / floorTime, load * 1000.0 / size);
    }
    return 0;
}
