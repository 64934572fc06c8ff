#pragma once

// The SECA port index of one map: a worker computes, for every port of the
// port data file, whether it lies in the IMO ECAs, the local ECAs and the
// local ECAs including China's, and merges the answers into the table that
// the map reads. The table is kept in a per-user cache file, so that the map
// shows last run's answers at once while the worker recomputes them.
//
// The port data and polygon files must stay unchanged while a run is in
// progress: whoever reloads either stops the run first and starts a new one
// afterwards.

#include "mtCustomPTDSECAIndex.h"
#include "mtThread.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class TmtPGNFile;
class TmtPTDFile;

class TPTDSECAIndexThread final : public TmtThread
{
public:
    static constexpr auto kCacheFileName = "SECAPortIndex2.hxsif";
    static constexpr std::int32_t kCacheVersion = 1;

    // The files are borrowed and only read; AOnIndexingComplete is queued to
    // the user-interface thread after the cache was taken over and again
    // after the run changed the table.
    // AOnCacheTaken, when set, is called on the worker once the cache has
    // been taken over, before the run computes.
    TPTDSECAIndexThread(const QString &AIndexFileDir, TPTDSECAIndexTable &APTDSECAIndex, const TmtPGNFile &APGNFile,
                        const TmtPTDFile &APTDFile, const TmtMessageMethod &AOnIndexingComplete,
                        std::function<void()> AOnCacheTaken = {});
    ~TPTDSECAIndexThread() override;

    // The cache of an index folder: below the per-user application data,
    // "Halvex/Distance/" when the folder is empty.
    static QString CacheFilePath(const QString &AIndexFileDir);
    // The records of a cache file's bytes, all or none: bytes that do not
    // decipher, inflate or read whole, of another version, or with a way
    // point twice, raise EmtDamagedDataError.
    static std::vector<TPTDSECAIndex> DecodeCache(const QByteArray &AFileBytes);

    // The worker's own processor time from its start until the merged table
    // was reported; zero while it has not been.
    std::chrono::nanoseconds ReportedAfter() const { return FReportedAfter.load(); }

protected:
    void Execute() override;

private:
    bool LoadCache();
    void ComputeIndex();
    bool MergeIndex();
    void SaveCache();

    QString FIndexFileDir;
    const TmtPTDFile &FPTDFile;
    const TmtPGNFile &FPGNFile;
    TPTDSECAIndexTable &FPTDSECAIndex;
    TmtDictionary<std::int32_t, TPTDSECAIndex> FTempPTDSECAIndex;
    TmtMessageMethod FOnIndexingComplete;
    std::function<void()> FOnCacheTaken;
    std::atomic<std::chrono::nanoseconds> FReportedAfter{std::chrono::nanoseconds(0)};
};

class TmtPTDSECAIndex : public TmtCustomPTDSECAIndex
{
public:
    TmtPTDSECAIndex();
    ~TmtPTDSECAIndex() override;

    TmtPTDFile *PTDFile() const { return FPTDFile; }
    void SetPTDFile(TmtPTDFile *AValue) { FPTDFile = AValue; }
    TmtPGNFile *PGNFile() const { return FPGNFile; }
    void SetPGNFile(TmtPGNFile *AValue) { FPGNFile = AValue; }
    // Below the per-user application data; backslashes separate folders.
    const QString &IndexFileDir() const { return FIndexFileDir; }
    void SetIndexFileDir(const QString &AValue) { FIndexFileDir = AValue; }

    // Raised on the user-interface thread after the cached table has been
    // taken over and again after a run changed the table.
    std::function<void(TmtPTDSECAIndex *ASender)> OnIndexingComplete;
    // Raised on the worker once the cached table has been taken over, before
    // the run computes its own. The report of the cache is deferred, so the
    // new table may be merged before it is shown; a test that wants to see
    // the cached table holds the worker here until the report came.
    std::function<void()> OnCacheTaken;

    // On the user-interface thread: stops a run in progress, empties the
    // table and starts a new run over the files set. Raises
    // std::logic_error when either file is not set.
    void ExecuteSECAIndexing();
    // Stops a run in progress and waits until it has ended; its completion
    // still waiting is withdrawn. A run that has reported its merged table
    // is not stopped before its cache is saved: Stop waits for the save.
    void Stop();
    // A run has started and not yet ended.
    bool Indexing() const;

private:
    void DoIndexingComplete();

    TmtPTDFile *FPTDFile = nullptr;
    TmtPGNFile *FPGNFile = nullptr;
    QString FIndexFileDir;
    std::unique_ptr<TPTDSECAIndexThread> FThread;
};
