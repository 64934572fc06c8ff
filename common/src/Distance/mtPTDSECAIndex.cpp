#include "mtPTDSECAIndex.h"

#include "DataFileFields.h"
#include "InstallationSettings.h"
#include "SaveFile.h"
#include "SealedDataFile.h"
#include "krLog.h"
#include "mtDataErrors.h"
#include "mtDataFile.h"
#include "mtGlobeSECAPolygonUtil.h"
#include "mtPGNFile.h"
#include "mtPTDFile.h"
#include "mtPTDFormat.h"
#include "mtSystemInfo.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace {

const QString kIndexClassName = QStringLiteral("TmtPTDSECAIndex");

constexpr int kHeaderSize = 8;
constexpr int kRecordSize = static_cast<int>(sizeof(TPTDSECAIndex));

using datafield::AppendInt32;
using datafield::Masked;
using datafield::ReadInt32;

// Another program may read the file at any moment: it sees the old file or
// the new one whole, never a file being written.
void WriteWholeFile(const QString &APath, const QByteArray &ABytes)
{
    QString error;
    if (!plat::WriteWhole(APath, ABytes, &error))
        throw EmtDataError(QStringLiteral("Cannot write file \"%1\": %2").arg(APath, error));
}

std::uint8_t Flag(bool AValue)
{
    return AValue ? 1 : 0;
}

// One ECA polygon list made ready once for the tests of every port. A port
// lies in it as IsPortInSeca answers: inside one of its polygons, or else,
// under the at-berth rule and with at least one polygon, by the rule.
class TECAList
{
public:
    TECAList(const TmtPGNFile &APGNFile, quint8 AType, bool AUseChinaLocalECA, bool AAtBerthRule)
        : FAtBerthRule(AAtBerthRule)
    {
        APGNFile.GetSECAArrayListByType(AType, FList, AUseChinaLocalECA);
        FPolygons = std::make_unique<TSecaPolygonSet>(FList);
    }

    bool Holds(const _PTD_PORT &APort, bool APortKeepsAtBerthRule) const
    {
        if (FPolygons->Contains(APort.Longitude, APort.Latitude))
            return true;
        return FAtBerthRule && !FList.empty() && APortKeepsAtBerthRule;
    }

private:
    TmtPolygonList FList;
    std::unique_ptr<TSecaPolygonSet> FPolygons;
    bool FAtBerthRule;
};

// The at-berth rule's answer for a port, whatever its position: the answer
// for a list of one polygon that holds no point, its set made once.
bool KeepsAtBerthRule(const _PTD_PORT &APort)
{
    static const TGeoPolygon noPoints;
    static const TSecaPolygonSet noArea(noPoints);
    return IsPortInSeca(noArea, true, SecaPortFactsOf(&APort), true, APort.Longitude, APort.Latitude);
}

} // namespace

std::vector<TPTDSECAIndex> TPTDSECAIndexThread::DecodeCache(const QByteArray &AFileBytes)
{
    // One record for each port that a port data file can hold.
    constexpr qsizetype kMaxCache = kHeaderSize + kRecordSize * (ptdfile::kMaxPayload / ptdfile::kRecordSize);
    const QByteArray plain = OpenDataFile(AFileBytes, InstallationSettings::PortDataKey(), kMaxCache);
    if (plain.size() < kHeaderSize)
        throw EmtDamagedDataError(QStringLiteral("The SECA index cache is cut short."));
    if (ReadInt32(plain.constData()) != kCacheVersion)
        throw EmtDamagedDataError(QStringLiteral("Different file version."));
    const std::int32_t count = Masked(ReadInt32(plain.constData() + 4), InstallationSettings::PortDataCountMask());
    if (count < 0 || (plain.size() - kHeaderSize) / kRecordSize != count || (plain.size() - kHeaderSize) % kRecordSize)
        throw EmtDamagedDataError(QStringLiteral("The SECA index cache does not hold the records it counts."));

    const quint32 idMask = InstallationSettings::PortDataIDMask();
    const quint32 wpidMask = InstallationSettings::PortDataWPIDMask();
    std::vector<TPTDSECAIndex> records(static_cast<std::size_t>(count));
    std::unordered_set<std::int32_t> wpids;
    const char *data = plain.constData() + kHeaderSize;
    for (TPTDSECAIndex &record : records) {
        record.ID = Masked(ReadInt32(data), idMask);
        record.WPID = Masked(ReadInt32(data + 4), wpidMask);
        record.SECA = static_cast<std::uint8_t>(data[8]);
        record.LocalECA = static_cast<std::uint8_t>(data[9]);
        record.ChinaLocal = static_cast<std::uint8_t>(data[10]);
        data += kRecordSize;
        const std::int32_t wpid = record.WPID;
        if (!wpids.insert(wpid).second)
            throw EmtDamagedDataError(QStringLiteral("The SECA index cache lists a way point twice."));
    }
    return records;
}

TPTDSECAIndexThread::TPTDSECAIndexThread(const QString &AIndexFileDir, TPTDSECAIndexTable &APTDSECAIndex,
                                         const TmtPGNFile &APGNFile, const TmtPTDFile &APTDFile,
                                         const TmtMessageMethod &AOnIndexingComplete,
                                         std::function<void()> AOnCacheTaken)
    : FIndexFileDir(AIndexFileDir),
      FPTDFile(APTDFile),
      FPGNFile(APGNFile),
      FPTDSECAIndex(APTDSECAIndex),
      FOnIndexingComplete(AOnIndexingComplete),
      FOnCacheTaken(std::move(AOnCacheTaken))
{
    // Stopping the thread withdraws a completion still waiting.
    FSyncNotifyHandler = FOnIndexingComplete;
}

TPTDSECAIndexThread::~TPTDSECAIndexThread()
{
    Stop();
}

QString TPTDSECAIndexThread::CacheFilePath(const QString &AIndexFileDir)
{
    QString folder = AIndexFileDir.isEmpty() ? QStringLiteral("Halvex/Distance/") : AIndexFileDir;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(TmtSystemInfo::GetApplicationDataDir() + folder).filePath(QLatin1String(kCacheFileName));
}

void TPTDSECAIndexThread::Execute()
{
    TmtThread::Execute();
    try {
        if (LoadCache()) {
            if (FOnIndexingComplete)
                NotifyUnlessTerminated(FOnIndexingComplete);
            if (FOnCacheTaken)
                FOnCacheTaken();
        }
        ComputeIndex();
        if (!MergeIndex() || !FOnIndexingComplete)
            return;
        if (!NotifyUnlessTerminated(FOnIndexingComplete))
            return;
        FReportedAfter.store(CurrentThreadProcessorTime());
        SaveCache();
    } catch (const std::exception &exception) {
        TkrLog::Warn(exception, QStringLiteral("SECA indexing"), kIndexClassName);
        throw;
    }
}

// A cache that cannot be used is no reason to stop: the run computes the
// table anew and then writes a good cache in its place.
bool TPTDSECAIndexThread::LoadCache()
{
    const QString path = CacheFilePath(FIndexFileDir);
    if (!QFileInfo::exists(path))
        return false;
    std::vector<TPTDSECAIndex> records;
    try {
        records = DecodeCache(TmtDataFile::ReadFileBytes(path));
    } catch (const EmtDataError &error) {
        TkrLog::Warn(error, QStringLiteral("The SECA index cache is rebuilt"), kIndexClassName);
        return false;
    }
    for (const TPTDSECAIndex &record : records) {
        if (Terminated())
            return false;
        FPTDSECAIndex.AddOrSet(record);
    }
    return true;
}

void TPTDSECAIndexThread::ComputeIndex()
{
    // The polygons are prepared once for all ports, not once per test.
    const TECAList imoECA(FPGNFile, TmtPGNFile::kIMOECA, false, false);
    const TECAList localECA(FPGNFile, TmtPGNFile::kLocalECA, false, true);
    const TECAList chinaLocalECA(FPGNFile, TmtPGNFile::kLocalECA, true, true);

    const int count = FPTDFile.PortCount();
    for (int i = 0; i < count; ++i) {
        if (Terminated())
            return;
        const _PTD_PORT *port = FPTDFile.GetPortByIndex(i);
        if (!port || port->NameType != kPTDNameTypePort)
            continue;
        TPTDSECAIndex entry;
        entry.ID = port->ID;
        entry.WPID = port->WPID;
        const bool atBerth = KeepsAtBerthRule(*port);
        entry.SECA = Flag(imoECA.Holds(*port, atBerth));
        entry.LocalECA = Flag(localECA.Holds(*port, atBerth));
        entry.ChinaLocal = Flag(chinaLocalECA.Holds(*port, atBerth));
        // A way point twice among the ports raises and ends the run unmerged.
        const std::int32_t wpid = port->WPID;
        FTempPTDSECAIndex.Add(wpid, entry);
    }
}

bool TPTDSECAIndexThread::MergeIndex()
{
    if (Terminated())
        return false;
    bool changed = false;
    for (const TPTDSECAIndex &entry : FTempPTDSECAIndex.Values()) {
        if (Terminated())
            return false;
        changed = FPTDSECAIndex.Merge(entry) || changed;
    }
    for (const std::int32_t wpid : FPTDSECAIndex.WPIDs()) {
        if (Terminated())
            return false;
        if (!FTempPTDSECAIndex.ContainsKey(wpid))
            changed = FPTDSECAIndex.Remove(wpid) || changed;
    }
    return changed;
}

// The table was reported whole, so the save no longer heeds Terminated: the
// user has the flags already, and a save given up part-way would leave last
// run's cache to be shown at the next start. Sealing at zlib's best level is
// most of the run's processor time; it comes after the report, off the path
// the user waits on, and Stop waits for it.
void TPTDSECAIndexThread::SaveCache()
{
    const std::vector<TPTDSECAIndex> entries = FPTDSECAIndex.Entries();
    const quint32 idMask = InstallationSettings::PortDataIDMask();
    const quint32 wpidMask = InstallationSettings::PortDataWPIDMask();
    QByteArray plain;
    plain.reserve(kHeaderSize + kRecordSize * static_cast<qsizetype>(entries.size()));
    AppendInt32(plain, kCacheVersion);
    AppendInt32(plain, Masked(static_cast<std::int32_t>(entries.size()), InstallationSettings::PortDataCountMask()));
    for (const TPTDSECAIndex &entry : entries) {
        AppendInt32(plain, Masked(entry.ID, idMask));
        AppendInt32(plain, Masked(entry.WPID, wpidMask));
        plain.append(static_cast<char>(entry.SECA));
        plain.append(static_cast<char>(entry.LocalECA));
        plain.append(static_cast<char>(entry.ChinaLocal));
    }

    const QString path = CacheFilePath(FIndexFileDir);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw EmtDataError(QStringLiteral("Cannot create the folder of \"%1\".").arg(path));
    WriteWholeFile(path, SealDataFile(plain, InstallationSettings::PortDataKey()));
}

TmtPTDSECAIndex::TmtPTDSECAIndex() = default;

TmtPTDSECAIndex::~TmtPTDSECAIndex()
{
    Stop();
}

void TmtPTDSECAIndex::ExecuteSECAIndexing()
{
    if (!FPTDFile || !FPGNFile)
        throw std::logic_error("the SECA port index needs its port data and polygon files");
    Stop();
    FSECAIndexDatas.Clear();
    FThread = std::make_unique<TPTDSECAIndexThread>(FIndexFileDir, FSECAIndexDatas, *FPGNFile, *FPTDFile,
                                                    TmtMessageMethod(this, &TmtPTDSECAIndex::DoIndexingComplete),
                                                    OnCacheTaken);
    FThread->Start();
}

void TmtPTDSECAIndex::Stop()
{
    if (!FThread)
        return;
    FThread->Stop();
    FThread.reset();
}

bool TmtPTDSECAIndex::Indexing() const
{
    return FThread && !FThread->Finished();
}

void TmtPTDSECAIndex::DoIndexingComplete()
{
    if (OnIndexingComplete)
        OnIndexingComplete(this);
}
