/*
 * Exercises the background indexing that computes three area flags per way point from a port table
 * and polygon areas, together with the compressed and encrypted cache file it keeps between runs.
 * The helpers build and read that cache byte by byte on their own, so the index's writer is not
 * checked against itself. The fixture loads the installed ports and areas, Attach wires an index
 * to them, and Run drives the event loop until the index is idle and counts the completion
 * reports. Several tests first take a reference table from FromScratch, then replace or delete the
 * cache and compare what the next run gives. The indexes of a test share one cache path, so the
 * file found there before a run decides how that run goes.
 */
#include "ApplicationFixture.h"
#include "InstallationTestSupport.h"
#include "TemporaryHome.h"

#include "InstallationSettings.h"
#include "RC4.h"
#include "Ui.h"
#include "ZlibCodec.h"
#include "mtGlobeSECAPolygonUtil.h"
#include "mtPGNFile.h"
#include "mtPTDFile.h"
#include "mtPTDFormat.h"
#include "mtPTDSECAIndex.h"

#include <QFileInfo>
#include <QtEndian>

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <thread>

namespace {

using TFlags = std::map<std::int32_t, TPTDSECAIndex>;

// The cache's plain content, written independently of the index's own writer.
QByteArray PlainCache(const std::vector<TPTDSECAIndex> &AEntries, std::int32_t AVersion = 1, std::int32_t ACount = -1)
{
    // The content is an 8-byte header, version and count, followed by 11 bytes per entry: two
    // little-endian integers of 4 bytes and three flag bytes. Two entries give 8 + 2 * 11 = 30
    // bytes, the sum that OpenCache checks.
    QByteArray plain;
    // The XOR is done on the unsigned bit pattern, so negative values survive the round trip. A
    // mask of 0 stores the value as it is, which the version needs because OpenCache compares it
    // unmasked.
    auto append = [&](std::int32_t AValue, quint32 AMask) {
        char data[4];
        qToLittleEndian(static_cast<std::int32_t>(static_cast<quint32>(AValue) ^ AMask), data);
        plain.append(data, 4);
    };
    append(AVersion, 0);
    // A negative ACount stands for the true number of entries. A test passes another number to
    // make the header disagree with the records behind it.
    append(ACount < 0 ? static_cast<std::int32_t>(AEntries.size()) : ACount, InstallationSettings::PortDataCountMask());
    for (const TPTDSECAIndex &entry : AEntries) {
        append(entry.ID, InstallationSettings::PortDataIDMask());
        append(entry.WPID, InstallationSettings::PortDataWPIDMask());
        plain.append(static_cast<char>(entry.SECA));
        plain.append(static_cast<char>(entry.LocalECA));
        plain.append(static_cast<char>(entry.ChinaLocal));
    }
    return plain;
}

// Compression comes before encryption, and OpenCache undoes the two in the opposite order. RC4 is
// symmetric, so the same call with the same key serves both ways.
QByteArray SealCache(const QByteArray &APlain)
{
    return Rc4CryptBuffer(InstallationSettings::PortDataKey(), ZCompress(APlain));
}

// The entries of a cache file; raises when it does not read whole.
TFlags OpenCache(const QByteArray &AFileBytes)
{
    const QByteArray plain = ZDecompress(Rc4CryptBuffer(InstallationSettings::PortDataKey(), AFileBytes), 1 << 24);
    // The size is tested first, so that the version here and the count below are read only from
    // bytes that exist.
    if (plain.size() < 8 || qFromLittleEndian<std::int32_t>(plain.constData()) != 1)
        throw std::runtime_error("cache header");
    const auto count = static_cast<std::int32_t>(qFromLittleEndian<quint32>(plain.constData() + 4)
                                                 ^ InstallationSettings::PortDataCountMask());
    // The product is widened to qsizetype before it is compared. A negative count fails here as
    // well: -1 asks for 8 - 11 = -3 bytes, which no array has. Past this check each record in the
    // loop has its full 11 bytes.
    if (plain.size() != 8 + 11 * qsizetype(count))
        throw std::runtime_error("cache size");
    TFlags flags;
    for (std::int32_t i = 0; i < count; ++i) {
        const char *record = plain.constData() + 8 + 11 * i;
        TPTDSECAIndex entry;
        entry.ID =
            static_cast<std::int32_t>(qFromLittleEndian<quint32>(record) ^ InstallationSettings::PortDataIDMask());
        entry.WPID = static_cast<std::int32_t>(qFromLittleEndian<quint32>(record + 4)
                                               ^ InstallationSettings::PortDataWPIDMask());
        entry.SECA = static_cast<std::uint8_t>(record[8]);
        entry.LocalECA = static_cast<std::uint8_t>(record[9]);
        entry.ChinaLocal = static_cast<std::uint8_t>(record[10]);
        const std::int32_t wpid = entry.WPID;
        // A way point listed twice does not raise here; its later record replaces the earlier one,
        // and the map ends up smaller than the count.
        flags[wpid] = entry;
    }
    return flags;
}

// A file's identity, modification time and content at one moment. Equal content alone would not
// show that a file was written again; a replacement by renaming shows in the inode, and a rewrite
// in place shows in the time.
struct FileStamp
{
    ino_t Inode = 0;
    qint64 Modified = 0;
    QByteArray Bytes;
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

FileStamp StampOf(const QString &APath)
{
    struct stat status
    {};
    FileStamp stamp;
    if (::stat(QFile::encodeName(APath).constData(), &status) == 0) {
        stamp.Inode = status.st_ino;
        // Seconds and nanoseconds are joined into one number, so that two writes within the same
        // second still differ: 2 s and 5 ns give 2000000005. When stat fails, this and the inode
        // stay 0.
        stamp.Modified = status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec;
    }
    stamp.Bytes = ReadBytes(APath);
    return stamp;
}

// Builds one record for a synthetic port table. Longitude comes before latitude in the arguments,
// and fields not set here stay zero. A text that PTDSetText refuses fails the test at this point,
// yet the record is still returned.
_PTD_PORT Port(std::int32_t AID, std::int32_t AWPID, const char *AName, const char *ACountryCode2, double ALongitude,
               double ALatitude, const char *ARemark = "", char ANameType = kPTDNameTypePort)
{
    _PTD_PORT port{};
    port.ID = AID;
    port.WPID = AWPID;
    EXPECT_TRUE(PTDSetText(port.Name, QString::fromLatin1(AName)));
    EXPECT_TRUE(PTDSetText(port.CountryName, QStringLiteral("Country ") + QString::fromLatin1(ACountryCode2)));
    EXPECT_TRUE(PTDSetText(port.CountryCode2, QString::fromLatin1(ACountryCode2), 2));
    EXPECT_TRUE(PTDSetText(port.Remark, QString::fromLatin1(ARemark)));
    port.Longitude = ALongitude;
    port.Latitude = ALatitude;
    port.NameType = ANameType;
    return port;
}

} // namespace

// The port table and the areas are members, so they outlive an index declared in a test body,
// which is given their addresses by Attach.
class BackgroundSECAIndex : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        plat::Ui::Install(std::make_unique<plat::RecordingUi>());
        ASSERT_TRUE(FPorts.LoadFromFile(InstalledFile(QStringLiteral("ports.ptd")), false));
        LoadAreas(FAreas, true);
    }

    // Loads the IMO areas, and the two local files only on request, so that a test can see which
    // flags depend on them. The last argument sets localeca2.pgn apart from localeca.pgn, although
    // both are loaded under the same type.
    static void LoadAreas(TmtPGNFile &AAreas, bool ALocal)
    {
        AAreas.LoadFromFile(InstalledFile(QStringLiteral("seca2.pgn")), TmtPGNFile::kIMOECA, false);
        if (!ALocal)
            return;
        AAreas.LoadFromFile(InstalledFile(QStringLiteral("localeca.pgn")), TmtPGNFile::kLocalECA, false);
        AAreas.LoadFromFile(InstalledFile(QStringLiteral("localeca2.pgn")), TmtPGNFile::kLocalECA, true);
    }

    // The handler counts by sender, so one map serves several indexes at once. A test that needs
    // its own OnIndexingComplete has to set it after this call, which would otherwise overwrite
    // it.
    void Attach(TmtPTDSECAIndex &AIndex, TmtPTDFile &APorts)
    {
        AIndex.SetPTDFile(&APorts);
        AIndex.SetPGNFile(&FAreas);
        AIndex.OnIndexingComplete = [this](TmtPTDSECAIndex *ASender) { ++FCompletions[ASender]; };
    }

    // Runs one indexing to its end and answers how often it reported completion.
    int Run(TmtPTDSECAIndex &AIndex)
    {
        // An index made in a loop may get the address of the one destroyed before it, so a count
        // left under that key has to be cleared first.
        FCompletions[&AIndex] = 0;
        AIndex.ExecuteSECAIndexing();
        EXPECT_TRUE(RunEventLoopUntil([&] { return !AIndex.Indexing(); }));
        // The extra 20 ms let a surplus report still arrive and be counted. Without them a run
        // that reports twice could pass for one that reports once.
        RunEventLoopFor(20);
        return FCompletions[&AIndex];
    }

    // The index's answer for every port of the loaded file.
    TFlags Flags(const TmtPTDSECAIndex &AIndex) const
    {
        TFlags flags;
        for (int i = 0; i < FPorts.PortCount(); ++i) {
            const _PTD_PORT *port = FPorts.GetPortByIndex(i);
            const std::int32_t wpid = port->WPID;
            // Routing points are left out because the index holds no entry for them and would
            // answer an empty record.
            if (port->NameType == kPTDNameTypePort)
                flags[wpid] = AIndex.GetSECAIndexDatas(wpid);
        }
        return flags;
    }

    // Gives the reference table for a test. Nothing is deleted here, so the result is computed
    // afresh only while no cache file exists; the tests therefore call this before they write one.
    // It leaves a saved cache behind, which the later steps of some tests rely on.
    TFlags FromScratch()
    {
        TmtPTDSECAIndex index;
        Attach(index, FPorts);
        EXPECT_EQ(Run(index), 1);
        return Flags(index);
    }

    // AName has to name a port of the loaded table, as the pointer found is dereferenced at once.
    std::int32_t WPIDOf(const char *AName) const { return FPorts.GetPort(QString::fromLatin1(AName))->WPID; }
    std::int32_t IDOf(const char *AName) const { return FPorts.GetPort(QString::fromLatin1(AName))->ID; }

    static QString CachePath() { return TPTDSECAIndexThread::CacheFilePath(QString()); }

    // Declared before the other members of this class, so it is set up before them and removed
    // after them.
    TemporaryHome FHome;
    TmtPTDFile FPorts;
    TmtPGNFile FAreas;
    std::map<const TmtPTDSECAIndex *, int> FCompletions;
};

TEST_F(BackgroundSECAIndex, SampleDataFromScratchThenFromItsCache)
{
    EXPECT_EQ(CachePath(), FHome.DataHome() + QStringLiteral("/Halvex/Distance/SECAPortIndex2.hxsif"));
    // With a cache already in place the next call would not compute from scratch, and the
    // comparison with the file would prove nothing.
    ASSERT_FALSE(QFileInfo::exists(CachePath()));
    const TFlags scratch = FromScratch();
    ASSERT_TRUE(QFileInfo::exists(CachePath()));
    EXPECT_EQ(OpenCache(ReadBytes(CachePath())), scratch) << "the cache holds what the run computed";

    struct Expected
    {
        const char *Name;
        int SECA, LocalECA, ChinaLocal;
    };
    for (const Expected &port : {
             Expected{"Rotterdam", 1, 1, 1}, // North Sea; at-berth rule of the EU
             Expected{"Los Angeles", 1, 1, 1}, // North American area and California waters
             Expected{"Barcelona", 1, 1, 1}, // Mediterranean area; at-berth rule
             Expected{"Bilbao", 0, 1, 1}, // no IMO area; at-berth rule of the EU
             Expected{"Las Palmas", 0, 0, 0}, // "Exception At Berth"
             Expected{"Shanghai", 0, 1, 1}, // Yangtze estuary; China's coastal area
             Expected{"Singapore", 0, 0, 0},
             Expected{"Tokyo", 0, 0, 0},
         }) {
        const TPTDSECAIndex entry = scratch.at(WPIDOf(port.Name));
        const std::int32_t id = entry.ID;
        EXPECT_EQ(id, IDOf(port.Name));
        EXPECT_EQ(std::tuple(entry.SECA, entry.LocalECA, entry.ChinaLocal),
                  std::tuple(port.SECA, port.LocalECA, port.ChinaLocal))
            << port.Name;
    }

    // Every port as the leg unit's own test answers it.
    TmtPolygonList imo, local, china;
    // Two lists share the type kLocalECA, and only the last argument tells them apart, as it does
    // when the files are loaded.
    FAreas.GetSECAArrayListByType(TmtPGNFile::kIMOECA, imo, false);
    FAreas.GetSECAArrayListByType(TmtPGNFile::kLocalECA, local, false);
    FAreas.GetSECAArrayListByType(TmtPGNFile::kLocalECA, china, true);
    for (const auto &[wpid, entry] : scratch) {
        const _PTD_PORT *port = FPorts.GetPortByID(entry.ID);
        ASSERT_NE(port, nullptr);
        const double lon = port->Longitude, lat = port->Latitude;
        EXPECT_EQ(entry.SECA, IsPortInSeca(imo, port, false, lon, lat)) << PTDText(port->Name).toStdString();
        EXPECT_EQ(entry.LocalECA, IsPortInSeca(local, port, true, lon, lat)) << PTDText(port->Name).toStdString();
        EXPECT_EQ(entry.ChinaLocal, IsPortInSeca(china, port, true, lon, lat)) << PTDText(port->Name).toStdString();
    }

    // Taken before the second index runs. If that run wrote the same bytes again, the inode or the
    // time would differ and the comparison below would fail.
    const FileStamp written = StampOf(CachePath());
    TmtPTDSECAIndex again;
    Attach(again, FPorts);
    EXPECT_EQ(Run(again), 1) << "reported once, after the cache was taken over";
    EXPECT_EQ(Flags(again), scratch);
    EXPECT_EQ(StampOf(CachePath()), written) << "an unchanged table is not written again";

    // A way point without an entry is answered with an empty record and not with an error, so a
    // caller can't tell the two apart by the flags alone.
    const std::int32_t routingPoint = FPorts.GetPort(QStringLiteral("Suez Canal (RP)"))->WPID;
    EXPECT_EQ(again.GetSECAIndexDatas(routingPoint), TPTDSECAIndex{});
}

TEST_F(BackgroundSECAIndex, UnusableCacheIsIgnoredAndRebuilt)
{
    const TFlags scratch = FromScratch();
    std::vector<TPTDSECAIndex> entries;
    for (const auto &[wpid, entry] : scratch)
        entries.push_back(entry);
    const QByteArray good = SealCache(PlainCache(entries));
    // This record contradicts the first one under the same way point: a flag of 1 becomes 1 ^ 1 =
    // 0, and 0 becomes 1. Neither can be taken as right, so the whole cache has to be refused.
    TPTDSECAIndex twice = entries.front();
    twice.SECA ^= 1;

    struct Case
    {
        const char *Name;
        QByteArray Bytes;
    };
    // The last four cases are sealed properly, so only checks on the plain content can turn them
    // down: the version, the count against the size, and a way point occurring once. A count one
    // too high asks for 11 bytes that are not there, and three trailing bytes make no whole
    // record.
    for (const Case &c : {
             Case{"empty", QByteArray()},
             Case{"not a cache", QByteArray(5000, 'x')},
             Case{"cut short", good.left(good.size() / 2)},
             Case{"another version", SealCache(PlainCache(entries, 2))},
             Case{"more records counted", SealCache(PlainCache(entries, 1, int(entries.size()) + 1))},
             Case{"trailing bytes", SealCache(PlainCache(entries) + QByteArray(3, '\0'))},
             Case{"a way point twice", SealCache(PlainCache({entries.front(), twice}))},
         }) {
        WriteBytes(CachePath(), c.Bytes);
        TmtPTDSECAIndex index;
        Attach(index, FPorts);
        EXPECT_EQ(Run(index), 1) << c.Name << ": reported only after the run";
        EXPECT_EQ(Flags(index), scratch) << c.Name;
        // OpenCache raises on a file that does not read whole, so a bad cache left in place fails
        // the test even when the flags in memory are right. The case of the doubled way point does
        // read, but as a single entry, which differs from the full table.
        EXPECT_EQ(OpenCache(ReadBytes(CachePath())), scratch) << c.Name << ": a good cache replaces it";
    }
}

TEST_F(BackgroundSECAIndex, MergeCorrectsChangedFlagsAndDropsPortsNoLongerListed)
{
    const TFlags scratch = FromScratch();
    std::vector<TPTDSECAIndex> entries;
    for (const auto &[wpid, entry] : scratch)
        entries.push_back(entry);
    const std::int32_t rotterdam = WPIDOf("Rotterdam");
    // Rotterdam's true SECA flag is 1, so the cached 0 is an error that the run has to find and
    // correct.
    for (TPTDSECAIndex &entry : entries) {
        if (std::int32_t(entry.WPID) == rotterdam)
            entry.SECA = 0;
    }
    // No port of the table has this way point, so the record can come only from the cache and
    // marks the moment at which the cached table is visible.
    entries.push_back(TPTDSECAIndex{424242, 999999, 1, 1, 1});
    WriteBytes(CachePath(), SealCache(PlainCache(entries)));

    TmtPTDSECAIndex index;
    // A flag is a byte and can't be -1, so this value remaining would mean that no report came.
    int seenAtFirstReport = -1;
    Attach(index, FPorts);
    // The report of the cache is deferred: the worker waits for it before it
    // computes, so that the cached table is still there to be seen.
    std::promise<void> firstReport;
    // A shared_future can be copied into the handler, where a plain future could only be moved.
    const std::shared_future<void> reported = firstReport.get_future().share();
    // The wait is bounded, so that a first report that never comes lets the worker go on and the
    // test fail instead of hanging.
    index.OnCacheTaken = [reported] { reported.wait_for(std::chrono::seconds(30)); };
    index.OnIndexingComplete = [&](TmtPTDSECAIndex *ASender) {
        // The promise may be fulfilled only once; a second set_value would throw, and the report
        // of the changes comes through this same handler.
        if (++FCompletions[ASender] == 1) {
            seenAtFirstReport = ASender->GetSECAIndexDatas(999999).SECA;
            firstReport.set_value();
        }
    };
    EXPECT_EQ(Run(index), 2) << "once for the cache, once for the changes";
    EXPECT_EQ(seenAtFirstReport, 1) << "the first report shows the cached table";
    EXPECT_EQ(index.GetSECAIndexDatas(999999), TPTDSECAIndex{});
    EXPECT_EQ(Flags(index), scratch);
    // The cached table had one entry more than this. The count shows that the extra one was
    // removed and not merely set to zero.
    EXPECT_EQ(index.SECAIndexDatas().Count(), static_cast<int>(scratch.size()));
    EXPECT_EQ(OpenCache(ReadBytes(CachePath())), scratch);
}

TEST_F(BackgroundSECAIndex, RestartOrStopWithdrawsTheCompletionOfTheRunBefore)
{
    TmtPTDSECAIndex index;
    Attach(index, FPorts);
    index.ExecuteSECAIndexing();
    // Restarts at once, whatever the first run has reached by then. A count of 2 below would mean
    // that its report outlived the restart.
    index.ExecuteSECAIndexing();
    EXPECT_TRUE(RunEventLoopUntil([&] { return !index.Indexing(); }));
    RunEventLoopFor(20);
    EXPECT_EQ(FCompletions[&index], 1);

    // Whether or not the run ended before Stop, nothing of it is reported.
    FCompletions[&index] = 0;
    index.ExecuteSECAIndexing();
    // Stop leaves the index idle on return, without help from the event loop. The loop runs
    // afterwards only to deliver a report that might still be queued.
    index.Stop();
    EXPECT_FALSE(index.Indexing());
    RunEventLoopFor(30);
    EXPECT_EQ(FCompletions[&index], 0);
}

TEST_F(BackgroundSECAIndex, StopAfterTheReportWaitsForTheCacheToBeSaved)
{
    const TFlags scratch = FromScratch();
    // Without this the file left by FromScratch would satisfy the check for existence, and a save
    // that was given up would go unnoticed.
    ASSERT_TRUE(QFile::remove(CachePath()));
    TmtPTDSECAIndex index;
    Attach(index, FPorts);
    bool stopped = false;
    // Replaces the counting handler from Attach. Stop is called from inside the report, the
    // earliest moment at which a caller can react to it, and the flag is set only once Stop has
    // returned.
    index.OnIndexingComplete = [&](TmtPTDSECAIndex *ASender) {
        ASender->Stop();
        stopped = true;
    };
    index.ExecuteSECAIndexing();
    ASSERT_TRUE(RunEventLoopUntil([&] { return stopped; }));
    ASSERT_TRUE(QFileInfo::exists(CachePath())) << "the report came, so the save was not given up";
    EXPECT_EQ(OpenCache(ReadBytes(CachePath())), scratch);
    EXPECT_EQ(Flags(index), scratch);
}

TEST_F(BackgroundSECAIndex, AtBerthRuleAndPolygonListsPerFlag)
{
    ptdfile::TmtPTDContent content;
    // The first port gets its local flags from the country although it lies inland, and the second
    // loses them through its remark. That remark is in lower case with text after it, so neither
    // the case nor the rest may matter. The third gets the IMO flag from its position, and the
    // fourth gets no flag at all.
    content.Ports = {
        Port(1, 101, "INLAND DE", "DE", 11.0, 50.0),
        Port(2, 102, "INLAND DE EXEMPT", "DE", 11.0, 50.5, "exception at berth: river port"),
        Port(3, 103, "NORTH SEA NO", "NO", 3.0, 56.0),
        Port(4, 104, "OPEN SEA", "BR", -30.0, -10.0),
        Port(5, 105, "ROUTE POINT (RP)", "RP", 4.0, 53.0, "", kPTDNameTypeRoutingPoint),
    };
    const QString file = FHome.Path() + QStringLiteral("/synthetic.ptd");
    ptdfile::WriteFile(file, content);
    TmtPTDFile ports;
    ASSERT_TRUE(ports.LoadFromFile(file, false));

    struct Case
    {
        std::int32_t WPID;
        TPTDSECAIndex WithLocal, WithoutLocal;
    };
    // Each record reads ID, way point, SECA, LocalECA, ChinaLocal. Port 101 falls from 0, 1, 1 to
    // 0, 0, 0 without the local files, so the at-berth rule gives nothing when those lists are
    // empty.
    const std::vector<Case> cases = {
        {101, {1, 101, 0, 1, 1}, {1, 101, 0, 0, 0}},
        {102, {2, 102, 0, 0, 0}, {2, 102, 0, 0, 0}},
        {103, {3, 103, 1, 1, 1}, {3, 103, 1, 0, 0}},
        {104, {4, 104, 0, 0, 0}, {4, 104, 0, 0, 0}},
    };
    for (const bool local : {true, false}) {
        QFile::remove(CachePath()); // each area set computes afresh
        TmtPGNFile areas;
        LoadAreas(areas, local);
        TmtPTDSECAIndex index;
        // Wired by hand, since Attach would give the index the fixture's full areas instead of
        // this round's set.
        index.SetPTDFile(&ports);
        index.SetPGNFile(&areas);
        index.OnIndexingComplete = [this](TmtPTDSECAIndex *ASender) { ++FCompletions[ASender]; };
        EXPECT_EQ(Run(index), 1);
        for (const Case &c : cases)
            EXPECT_EQ(index.GetSECAIndexDatas(c.WPID), local ? c.WithLocal : c.WithoutLocal)
                << c.WPID << (local ? " with" : " without") << " local areas";
        EXPECT_EQ(index.GetSECAIndexDatas(105), TPTDSECAIndex{}) << "routing points are not indexed";
        EXPECT_EQ(index.SECAIndexDatas().Count(), 4);
    }
}

TEST_F(BackgroundSECAIndex, WayPointTwiceAmongThePortsEndsTheRunUnmerged)
{
    ptdfile::TmtPTDContent content;
    // Two different ports share way point 101, which is the key of the index, so no single entry
    // could answer for both.
    content.Ports = {Port(1, 101, "FIRST", "DE", 11.0, 50.0), Port(2, 101, "SECOND", "DE", 12.0, 50.0)};
    const QString file = FHome.Path() + QStringLiteral("/twice.ptd");
    ptdfile::WriteFile(file, content);
    TmtPTDFile ports;
    ASSERT_TRUE(ports.LoadFromFile(file, false));

    TmtPTDSECAIndex index;
    Attach(index, ports);
    // The run still ends, as Run waits for the index to be idle, but it reports nothing. A caller
    // that waits only for the report would wait forever.
    EXPECT_EQ(Run(index), 0);
    EXPECT_EQ(index.SECAIndexDatas().Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(CachePath()));
}

TEST_F(BackgroundSECAIndex, IndexesSharingTheCacheNeverLeaveAFileThatDoesNotRead)
{
    const TFlags scratch = FromScratch();
    TmtPTDFile customPorts;
    ASSERT_TRUE(customPorts.LoadFromFile(InstalledFile(QStringLiteral("ports.ptd")), false));
    TmtPTDSECAIndex mainMap;
    TmtPTDSECAIndex customMap;
    Attach(mainMap, FPorts);
    Attach(customMap, customPorts);

    // A reader of its own, as another program would read the file.
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<int> unreadable{0};
    std::thread reader([&] {
        while (!done.load()) {
            // Opened by path each time, so every pass sees the file that stands there at that
            // moment and not one already replaced.
            QFile file(CachePath());
            // The rounds delete the cache, so a failed open is expected here and counts neither as
            // read nor as unreadable.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            try {
                if (OpenCache(file.readAll()) != scratch)
                    ++unreadable;
            } catch (const std::exception &) {
                // The exception has to be caught inside the thread, because one that leaves a
                // thread function ends the whole program.
                ++unreadable;
            }
            ++reads;
        }
    });
    // Ends the reader however the rounds end.
    struct TReaderStop
    {
        std::atomic<bool> &Done;
        std::thread &Reader;
        // A failed ASSERT returns from the test early, and destroying a std::thread that is still
        // joinable ends the program. This object is declared after the thread and so destroyed
        // before it. After the normal join below it has nothing left to join.
        ~TReaderStop()
        {
            Done.store(true);
            if (Reader.joinable())
                Reader.join();
        }
    } readerStop{done, reader};
    for (int round = 0; round < 10; ++round) {
        // Without a cache both indexes have to compute and save again, at about the same time,
        // which is the overlap the reader watches.
        QFile::remove(CachePath());
        FCompletions[&mainMap] = FCompletions[&customMap] = 0;
        mainMap.ExecuteSECAIndexing();
        customMap.ExecuteSECAIndexing();
        ASSERT_TRUE(RunEventLoopUntil([&] { return !mainMap.Indexing() && !customMap.Indexing(); }));
        EXPECT_EQ(Flags(mainMap), scratch);
        // Flags walks the fixture's own ports, which fits here because customPorts was loaded from
        // the same file.
        EXPECT_EQ(Flags(customMap), scratch);
    }
    done.store(true);
    reader.join();
    // Without at least one read, the zero count of unreadable files would pass without showing
    // anything.
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(unreadable.load(), 0);
    EXPECT_EQ(OpenCache(ReadBytes(CachePath())), scratch);
    const QStringList leftovers = QDir(QFileInfo(CachePath()).absolutePath()).entryList(QDir::Files);
    EXPECT_EQ(leftovers, QStringList{QStringLiteral("SECAPortIndex2.hxsif")}) << "no temporary file stays behind";
}
