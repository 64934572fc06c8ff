/*
 * Runs one log for the whole process. Calls from any thread test the level, build the text and put
 * an item on a shared queue, under its lock; a separate thread is given that queue and the
 * printer. The running log hangs on one atomic pointer, which Start fills and Stop empties, and
 * messages sent while it is null are dropped. Profile start times are kept per thread, so a
 * profile must end on the thread that started it.
 */
#include "krLog.h"

#include "krLogThread.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cxxabi.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <typeinfo>
#include <vector>

namespace {

constexpr std::size_t kQueueLimit = 3000;
constexpr std::size_t kKeptOnOverflow = 11;

// Everything that exists while the log runs. Producers take their own
// reference, so a log stopped under a late producer is freed after it.
struct TkrLogState
{
    // Members are destroyed in reverse order: the thread first, then the appender, then the queue
    // that both were built on. Keep the queue declared ahead of them.
    std::shared_ptr<IkrLogPrinter> Printer;
    std::unique_ptr<TkrLogQueue> Queue;
    std::unique_ptr<TkrLogAppender> Appender;
    std::unique_ptr<TkrLogThread> Thread;
};

// Null while no log runs. Stop swaps it out in one step, so of two Stops at once only one gets the
// state to shut down.
std::atomic<std::shared_ptr<TkrLogState>> gState;
// One bit per switched-off level.
std::atomic<unsigned> gDisabledLevels{0};

// The start times of the calling thread's open profiles; a negative value
// (the start time negated) marks a silent start.
thread_local std::vector<delphi::TDateTime> tProfileStack;

// Stops the log when the program ends, before the state above goes.
struct TkrLogFinalization
{
    ~TkrLogFinalization() { TkrLog::Stop(); }
} gFinalization;

constexpr unsigned Bit(TkreLogType ALogType)
{
    // An ordinal of 3 gives the mask 8. Ordinals must stay below the number of bits in an
    // unsigned.
    return 1u << static_cast<unsigned>(ALogType);
}

// A new level has to be added here too, or EnableLoggingOnly would leave it switched on.
constexpr unsigned kAllLevels =
    Bit(kreLtInfo) | Bit(kreLtWarn) | Bit(kreLtError) | Bit(kreLtDebug) | Bit(kreLtProfile) | Bit(kreLtFatal);

delphi::TDateTime Now()
{
    return delphi::FromQDateTime(QDateTime::currentDateTime());
}

// The exception's class name without its namespaces, as the class names of
// the program's exceptions are shown.
QString ClassName(const std::exception &AException)
{
    // Through a reference to a polymorphic class, typeid gives the dynamic type, so a derived
    // exception passed as std::exception still shows its own name.
    const char *mangled = typeid(AException).name();
    int status = 0;
    char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    // The demangler allocates its result with malloc, and the name has been copied by now. On
    // failure the pointer is null, which free accepts.
    std::free(demangled);
    // "ns::TError" becomes "TError". A template name stays whole, because its last "::" may lie
    // inside the argument list.
    if (!name.contains(QLatin1Char('<')))
        name = name.section(QStringLiteral("::"), -1);
    return name;
}

// Exceptions here carry no stack trace, so the short form is the only one.
QString WithException(const QString &AText, const std::exception &AException)
{
    // The three texts are filled in by one call, so a "%2" inside the message is not taken for a
    // placeholder.
    return QStringLiteral("%1 [%2] : %3").arg(AText, ClassName(AException), QString::fromUtf8(AException.what()));
}

template <typename... Args>
void Log(TkreLogType ALogType, const Args &...AArgs)
{
    // Format strings are expanded in AppendLog, so a message dropped here costs no formatting.
    const std::shared_ptr<TkrLogState> state = gState.load();
    if (!state || (gDisabledLevels.load(std::memory_order_relaxed) & Bit(ALogType)) != 0)
        return;
    state->Appender->AppendLog(ALogType, AArgs...);
}

void EndProfileText(const QString &ALog, const QString &AName)
{
    if (tProfileStack.empty()) {
        TkrLog::Warn(QStringLiteral("End - %1 without call StartProfile").arg(ALog), AName);
        return;
    }
    // Profiles nest: an end is matched with the latest start on this thread, and the names are not
    // compared.
    const delphi::TDateTime start = tProfileStack.back();
    tProfileStack.pop_back();
    // Removing the last entry would keep the vector's capacity; assigning a new vector lets it go.
    if (tProfileStack.empty())
        tProfileStack = std::vector<delphi::TDateTime>();
    // Times count in days. A silent start at 45000.5 was pushed as -45000.5; negated back, an end
    // 0.00001 day later gives 864 ms.
    const bool silent = start < 0;
    const auto elapsed = delphi::Round((Now() - (silent ? -start : start)) * delphi::kMillisecondsPerDay);
    if (silent)
        TkrLog::Profile(QStringLiteral("%1 (%2 ms)").arg(ALog, QString::number(elapsed)), AName);
    else
        TkrLog::Profile(QStringLiteral("End - %1 (%2 ms)").arg(ALog, QString::number(elapsed)), AName);
}

} // namespace

// Every tag is five letters long; a value outside the enumeration gives an empty string.
QString LogTypeText(TkreLogType ALogType)
{
    switch (ALogType) {
    case kreLtInfo:
        return QStringLiteral("INFOR");
    case kreLtWarn:
        return QStringLiteral("WARNI");
    case kreLtError:
        return QStringLiteral("ERROR");
    case kreLtDebug:
        return QStringLiteral("DEBUG");
    case kreLtProfile:
        return QStringLiteral("PROFL");
    case kreLtFatal:
        return QStringLiteral("FATAL");
    }
    return QString();
}

// Takes no lock itself: Append holds the queue's lock around the call. The time and the thread id
// are those of the logging thread, so they do not depend on when the item is printed.
void TkrLogQueue::Enqueue(const QString &AMode, const QString &AName, const QString &ALog)
{
    const auto threadId = static_cast<std::uint32_t>(gettid());
    // The test comes before the append, so the queue can reach 3001 items. The next call then
    // keeps the oldest 11, adds the notice and its own item, and leaves 13.
    if (FItems.size() > kQueueLimit) {
        FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(kKeptOnOverflow), FItems.end());
        FItems.push_back({QStringLiteral("INFOR"), QStringLiteral("LogThread"),
                          QStringLiteral("=== Logging queue cleared ==="), Now(), threadId});
    }
    FItems.push_back({AMode, AName, ALog, Now(), threadId});
}

bool TkrLogQueue::Dequeue(TkrrLogItem &ALogItem)
{
    if (FItems.empty()) {
        // The caller's item is reset, so nothing of an earlier one is left in it.
        ALogItem = TkrrLogItem();
        return false;
    }
    ALogItem = std::move(FItems.front());
    FItems.pop_front();
    return true;
}

bool TkrLogQueue::Peek(TkrrLogItem &ALogItem) const
{
    if (FItems.empty()) {
        ALogItem = TkrrLogItem();
        return false;
    }
    ALogItem = FItems.front();
    return true;
}

TkrLogAppender::TkrLogAppender(TkrLogQueue &AQueue) : FQueue(AQueue)
{}

void TkrLogAppender::AppendLog(TkreLogType ALogType, const QString &ALog, const QString &AName)
{
    // Append takes the name before the text, the reverse of the order here. Both are strings, so
    // the compiler would not notice a swap.
    Append(ALogType, AName, ALog);
}

void TkrLogAppender::AppendLog(TkreLogType ALogType, const QString &AFormat, TArgs AArgs, const QString &AName)
{
    // The text is formatted before Append takes the lock, so other threads do not wait for it.
    Append(ALogType, AName, delphi::Format(AFormat, AArgs));
}

void TkrLogAppender::AppendLog(TkreLogType ALogType, const std::exception &AException, const QString &AMessage,
                               const QString &AName)
{
    Append(ALogType, AName, WithException(AMessage, AException));
}

void TkrLogAppender::AppendLog(TkreLogType ALogType, const std::exception &AException, const QString &AFormat,
                               TArgs AArgs, const QString &AName)
{
    Append(ALogType, AName, WithException(delphi::Format(AFormat, AArgs), AException));
}

void TkrLogAppender::Append(TkreLogType ALogType, const QString &AName, const QString &AMsg)
{
    // An empty name stands for the application's own.
    const QString name = AName.isEmpty() ? QCoreApplication::applicationName() : AName;
    auto lock = FQueue.Lock();
    FQueue.Enqueue(LogTypeText(ALogType), name, AMsg);
    FQueue.PulseAll();
}

void TkrLog::Start(std::shared_ptr<IkrLogPrinter> APrinter)
{
    // The old thread has ended before the new printer's thread is created.
    if (gState.load())
        Stop();
    auto state = std::make_shared<TkrLogState>();
    state->Printer = std::move(APrinter);
    state->Queue = std::make_unique<TkrLogQueue>();
    state->Appender = std::make_unique<TkrLogAppender>(*state->Queue);
    state->Thread = std::make_unique<TkrLogThread>(*state->Queue, state->Printer);
    // Starting switches every level on again, so levels must be disabled after Start, not before.
    gDisabledLevels.store(0);
    // Published last, so that no producer sees a half-built state.
    gState.store(std::move(state));
}

void TkrLog::StartConsole()
{
    Start(std::make_shared<TkrConsoleLogPrinter>());
}

void TkrLog::StartFile(const QString &ALogFileNamePrefix, const QString &ALogFileSubDirectory)
{
    Start(std::make_shared<TkrFileLogPrinter>(ALogFileNamePrefix, ALogFileSubDirectory, false));
}

void TkrLog::StartFileToExePath(const QString &ALogFileNamePrefix, const QString &ALogFileSubDirectory)
{
    Start(std::make_shared<TkrFileLogPrinter>(ALogFileNamePrefix, ALogFileSubDirectory, true));
}

void TkrLog::Stop()
{
    // From here on new messages are dropped, while this local reference keeps the queue alive
    // until the thread has ended.
    const std::shared_ptr<TkrLogState> state = gState.exchange(nullptr);
    if (!state || !state->Thread)
        return;
    state->Thread->Terminate();
    state->Thread->wait();
    state->Thread.reset();
}

bool TkrLog::IsStarted()
{
    const std::shared_ptr<TkrLogState> state = gState.load();
    return state && state->Printer && state->Queue && state->Appender && state->Thread;
}

void TkrLog::EnableLogging(TkreLogType ALogType)
{
    // An atomic change of one bit, so threads switching different levels at once do not undo each
    // other.
    gDisabledLevels.fetch_and(~Bit(ALogType));
}

void TkrLog::DisableLogging(TkreLogType ALogType)
{
    gDisabledLevels.fetch_or(Bit(ALogType));
}

void TkrLog::EnableLoggingOnly(TkreLogType ALogType)
{
    // The mask holds the levels that are off, so it gets every bit but this one, whatever was set
    // before.
    gDisabledLevels.store(kAllLevels & ~Bit(ALogType));
}

void TkrLog::DisableLoggingOnly(TkreLogType ALogType)
{
    // Overwrites the mask, so a level switched off earlier comes on again.
    gDisabledLevels.store(Bit(ALogType));
}

// This and the calls below forward to Log, where the argument types choose the AppendLog overload:
// plain text, format with arguments, or either with an exception.
void TkrLog::Info(const QString &ALog, const QString &AName)
{
    Log(kreLtInfo, ALog, AName);
}
void TkrLog::Info(const QString &AFormat, TArgs AArgs, const QString &AName)
{
    Log(kreLtInfo, AFormat, AArgs, AName);
}
void TkrLog::Warn(const QString &ALog, const QString &AName)
{
    Log(kreLtWarn, ALog, AName);
}
void TkrLog::Warn(const QString &AFormat, TArgs AArgs, const QString &AName)
{
    Log(kreLtWarn, AFormat, AArgs, AName);
}
void TkrLog::Warn(const std::exception &AException, const QString &AMessage, const QString &AName)
{
    Log(kreLtWarn, AException, AMessage, AName);
}
void TkrLog::Warn(const std::exception &AException, const QString &AFormat, TArgs AArgs, const QString &AName)
{
    Log(kreLtWarn, AException, AFormat, AArgs, AName);
}
void TkrLog::Error(const QString &ALog, const QString &AName)
{
    Log(kreLtError, ALog, AName);
}
void TkrLog::Error(const QString &AFormat, TArgs AArgs, const QString &AName)
{
    Log(kreLtError, AFormat, AArgs, AName);
}
void TkrLog::Error(const std::exception &AException, const QString &AMessage, const QString &AName)
{
    Log(kreLtError, AException, AMessage, AName);
}
void TkrLog::Error(const std::exception &AException, const QString &AFormat, TArgs AArgs, const QString &AName)
{
    Log(kreLtError, AException, AFormat, AArgs, AName);
}
void TkrLog::Debug(const QString &ALog, const QString &AName)
{
    Log(kreLtDebug, ALog, AName);
}
void TkrLog::Debug(const QString &AFormat, TArgs AArgs, const QString &AName)
{
    Log(kreLtDebug, AFormat, AArgs, AName);
}
void TkrLog::Profile(const QString &ALog, const QString &AName)
{
    Log(kreLtProfile, ALog, AName);
}
void TkrLog::Profile(const QString &AFormat, TArgs AArgs, const QString &AName)
{
    Log(kreLtProfile, AFormat, AArgs, AName);
}
void TkrLog::Fatal(const QString &ALog, const QString &AName)
{
    Log(kreLtFatal, ALog, AName);
}
void TkrLog::Fatal(const QString &AFormat, TArgs AArgs, const QString &AName)
{
    Log(kreLtFatal, AFormat, AArgs, AName);
}
void TkrLog::Fatal(const std::exception &AException, const QString &AMessage, const QString &AName)
{
    Log(kreLtFatal, AException, AMessage, AName);
}
void TkrLog::Fatal(const std::exception &AException, const QString &AFormat, TArgs AArgs, const QString &AName)
{
    Log(kreLtFatal, AException, AFormat, AArgs, AName);
}

// Logs nothing now; the negative sign makes EndProfile write a single line without "End -". The
// start is pushed even while the log is stopped or the level is off, so it still needs its
// EndProfile.
void TkrLog::StartProfile()
{
    tProfileStack.push_back(-Now());
}

void TkrLog::StartProfile(const QString &ALog, const QString &AName)
{
    // Logged before the time is taken, so that writing this line does not count in the measured
    // span.
    Profile(QStringLiteral("Begin - %1").arg(ALog), AName);
    tProfileStack.push_back(Now());
}

void TkrLog::StartProfile(const QString &AFormat, TArgs AArgs, const QString &AName)
{
    StartProfile(delphi::Format(AFormat, AArgs), AName);
}

// The text is not remembered from the start, so the caller gives it again.
void TkrLog::EndProfile(const QString &ALog, const QString &AName)
{
    EndProfileText(ALog, AName);
}

void TkrLog::EndProfile(const QString &AFormat, TArgs AArgs, const QString &AName)
{
    EndProfileText(delphi::Format(AFormat, AArgs), AName);
}
