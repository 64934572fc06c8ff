#pragma once

// The process-wide log. Any thread may log; an entry costs the caller one
// lock and one queue append, and a writer thread of the lowest priority hands
// the queued entries to a printer (krLogThread.h). While the log does not
// run, every entry is dropped at once.

#include "DelphiFormat.h"
#include "DelphiNumerics.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>

enum TkreLogType : std::uint8_t {
    kreLtInfo,
    kreLtWarn,
    kreLtError,
    kreLtDebug,
    kreLtProfile,
    kreLtFatal,
};

// "INFOR", "WARNI", "ERROR", "DEBUG", "PROFL", "FATAL".
QString LogTypeText(TkreLogType ALogType);

struct TkrrLogItem
{
    QString Mode;
    QString Name;
    QString Msg;
    delphi::TDateTime Time = 0; // local time
    std::uint32_t ThreadID = 0;
};

// The entries waiting to be written, oldest first. The queue is its own
// monitor: every call other than Lock needs the lock that Lock gives.
class TkrLogQueue
{
public:
    using Lock_t = std::unique_lock<std::mutex>;

    Lock_t Lock() { return Lock_t(FMonitor); }
    void Wait(Lock_t &ALock) { FSignal.wait(ALock); }
    // Waits until APredicate holds or the time is up; false when it is up.
    bool WaitFor(Lock_t &ALock, std::chrono::milliseconds ATimeout, const std::function<bool()> &APredicate)
    {
        return FSignal.wait_for(ALock, ATimeout, APredicate);
    }
    void PulseAll() { FSignal.notify_all(); }

    // Appends an entry stamped with the current time and thread. A queue that
    // already holds more than 3000 entries keeps only its 11 oldest, followed
    // by a marker entry, before the new one is appended.
    void Enqueue(const QString &AMode, const QString &AName, const QString &ALog);
    bool Dequeue(TkrrLogItem &ALogItem);
    bool Peek(TkrrLogItem &ALogItem) const;
    std::size_t Count() const { return FItems.size(); }

private:
    std::mutex FMonitor;
    std::condition_variable FSignal;
    std::deque<TkrrLogItem> FItems;
};

// Builds the text of an entry and queues it.
class TkrLogAppender
{
public:
    using TArgs = std::initializer_list<delphi::TVarRec>;

    explicit TkrLogAppender(TkrLogQueue &AQueue);

    void AppendLog(TkreLogType ALogType, const QString &ALog, const QString &AName);
    void AppendLog(TkreLogType ALogType, const QString &AFormat, TArgs AArgs, const QString &AName);
    void AppendLog(TkreLogType ALogType, const std::exception &AException, const QString &AMessage,
                   const QString &AName);
    void AppendLog(TkreLogType ALogType, const std::exception &AException, const QString &AFormat, TArgs AArgs,
                   const QString &AName);

private:
    void Append(TkreLogType ALogType, const QString &AName, const QString &AMsg);

    TkrLogQueue &FQueue;
};

class IkrLogPrinter;

class TkrLog
{
public:
    using TArgs = std::initializer_list<delphi::TVarRec>;

    TkrLog() = delete;

    // Starting and stopping happen while no other thread logs.
    static void Start(std::shared_ptr<IkrLogPrinter> APrinter);
    static void StartConsole();
    // Logs into ALogFileSubDirectory of "Halvex" in the roaming application data.
    static void StartFile(const QString &ALogFileNamePrefix, const QString &ALogFileSubDirectory);
    // Logs into ALogFileSubDirectory of the program's folder.
    static void StartFileToExePath(const QString &ALogFileNamePrefix, const QString &ALogFileSubDirectory);
    // Entries still queued are discarded.
    static void Stop();
    static bool IsStarted();

    static void EnableLogging(TkreLogType ALogType);
    static void DisableLogging(TkreLogType ALogType);
    static void EnableLoggingOnly(TkreLogType ALogType);
    static void DisableLoggingOnly(TkreLogType ALogType);

    // An empty AName stands for the application's name.
    static void Info(const QString &ALog, const QString &AName = QString());
    static void Info(const QString &AFormat, TArgs AArgs, const QString &AName = QString());
    static void Warn(const QString &ALog, const QString &AName = QString());
    static void Warn(const QString &AFormat, TArgs AArgs, const QString &AName = QString());
    static void Warn(const std::exception &AException, const QString &AMessage, const QString &AName = QString());
    static void Warn(const std::exception &AException, const QString &AFormat, TArgs AArgs,
                     const QString &AName = QString());
    static void Error(const QString &ALog, const QString &AName = QString());
    static void Error(const QString &AFormat, TArgs AArgs, const QString &AName = QString());
    static void Error(const std::exception &AException, const QString &AMessage, const QString &AName = QString());
    static void Error(const std::exception &AException, const QString &AFormat, TArgs AArgs,
                      const QString &AName = QString());
    static void Debug(const QString &ALog, const QString &AName = QString());
    static void Debug(const QString &AFormat, TArgs AArgs, const QString &AName = QString());
    static void Profile(const QString &ALog, const QString &AName = QString());
    static void Profile(const QString &AFormat, TArgs AArgs, const QString &AName = QString());
    static void Fatal(const QString &ALog, const QString &AName = QString());
    static void Fatal(const QString &AFormat, TArgs AArgs, const QString &AName = QString());
    static void Fatal(const std::exception &AException, const QString &AMessage, const QString &AName = QString());
    static void Fatal(const std::exception &AException, const QString &AFormat, TArgs AArgs,
                      const QString &AName = QString());

    // Starts and ends nest per thread; each end closes the latest open start
    // of the calling thread. The silent start logs nothing of its own.
    static void StartProfile();
    static void StartProfile(const QString &ALog, const QString &AName = QString());
    static void StartProfile(const QString &AFormat, TArgs AArgs, const QString &AName = QString());
    static void EndProfile(const QString &ALog, const QString &AName = QString());
    static void EndProfile(const QString &AFormat, TArgs AArgs, const QString &AName = QString());
};
