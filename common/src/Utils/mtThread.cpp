/*
 * Runs a descendant's Execute on one background thread and carries stop requests, sleeps and
 * results between that thread and its owner. Start launches Run, which attaches the thread to its
 * status object, calls Execute and records the outcome. Terminate sets the flag and wakes sleepers
 * under the status monitor, the same lock that guards DelayedTerminated and queued notifications.
 * Stop adds the join, which must happen before the object goes.
 */
#include "mtThread.h"

#include "ThreadScheduling.h"
#include "krLog.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace {

const QString kThreadClassName = QStringLiteral("TmtThread");

// A worker that keeps its default scheduling still works; the log says why
// it may compete with the user-interface thread.
void Bind(pthread_t AHandle, int AUseCPUCount)
{
    if (!plat::BindThreadToFirstProcessors(AHandle, AUseCPUCount))
        TkrLog::Warn(QStringLiteral("Cannot bind the thread to %d processors"), {AUseCPUCount}, kThreadClassName);
}

} // namespace

TmtThreadStatus::TmtThreadStatus(TmtThread &AThread, int AUseCPUCount) : FThread(AThread)
{
    SetUseCPUCount(AUseCPUCount);
}

void TmtThreadStatus::SetUseCPUCount(int AValue)
{
    // The lock keeps the thread from starting or ending between the test of FRunning and the
    // binding. If it is not running, Attach applies the stored count later.
    const std::lock_guard lock(FMonitor);
    FUseCPUCount.store(AValue);
    if (FRunning)
        Bind(FRunningHandle, AValue);
}

bool TmtThreadStatus::ThreadTerminated() const
{
    return FThread.Terminated();
}

bool TmtThreadStatus::DelayedTerminated(int ADelayInterval)
{
    std::unique_lock lock(FMonitor);
    if (FThread.Terminated())
        return true;
    const int interval = ADelayInterval > 0 ? ADelayInterval : FDelayedTerminatedInterval.load();
    if (interval <= 0)
        return false;
    // Remembered at entry, so only a WakeUp during this sleep ends it; an earlier one is not saved
    // up.
    const std::uint64_t wakeUps = FWakeUps;
    // The condition is tested again after each wake, so a spurious one does not shorten the sleep.
    FSignal.wait_for(lock, std::chrono::milliseconds(interval),
                     [&] { return FThread.Terminated() || FWakeUps != wakeUps; });
    return FThread.Terminated();
}

void TmtThreadStatus::WakeUp()
{
    const std::lock_guard lock(FMonitor);
    ++FWakeUps;
    FSignal.notify_all();
}

void TmtThreadStatus::Attach(pthread_t AHandle)
{
    const std::lock_guard lock(FMonitor);
    FRunningHandle = AHandle;
    FRunning = true;
    Bind(AHandle, FUseCPUCount.load());
}

// Called while the thread still exists, so that SetUseCPUCount cannot bind the handle of one that
// has ended.
void TmtThreadStatus::Detach()
{
    const std::lock_guard lock(FMonitor);
    FRunning = false;
}

// The status object merely stores the reference here; FRunning is false, so nothing is bound and
// no unfinished member of this object is touched.
TmtThread::TmtThread() : FThreadStatus(std::make_unique<TmtThreadStatus>(*this, 1))
{}

TmtThread::~TmtThread()
{
    Stop();
}

void TmtThread::Start()
{
    const std::lock_guard lock(FJoinLock);
    // FStarted stays true after the thread has ended, so a finished worker cannot be started again
    // either.
    if (FStarted)
        throw std::logic_error("a worker thread is started once");
    FStarted = true;
    FThread = std::thread([this] { Run(); });
}

void TmtThread::Terminate()
{
    const std::lock_guard lock(FThreadStatus->FMonitor);
    // Set under the monitor: otherwise a sleeper could test the flag, miss the signal and sleep
    // out its full interval.
    FTerminated.store(true);
    FThreadStatus->FSignal.notify_all();
    if (FSyncNotifyHandler)
        TmtMessage::Cancel(FSyncNotifyHandler);
    if (FSyncNotifyStrHandler)
        TmtMessage::Cancel(FSyncNotifyStrHandler);
    if (FSyncNotifyIntHandler)
        TmtMessage::Cancel(FSyncNotifyIntHandler);
    if (FSyncNotifyBoolHandler)
        TmtMessage::Cancel(FSyncNotifyBoolHandler);
    if (FSyncNotifyObjHandler)
        TmtMessage::Cancel(FSyncNotifyObjHandler);
    if (FSyncNotifyArrayHandler)
        TmtMessage::Cancel(FSyncNotifyArrayHandler);
    if (FSyncNotifyInterfaceHandler)
        TmtMessage::Cancel(FSyncNotifyInterfaceHandler);
}

void TmtThread::Stop()
{
    Terminate();
    WaitFor();
}

// Holding the lock during the join makes a second caller wait too, then find nothing left to join.
// The body must not call this, as a thread cannot join itself.
void TmtThread::WaitFor()
{
    const std::lock_guard lock(FJoinLock);
    if (FThread.joinable())
        FThread.join();
}

bool TmtThread::Finished() const
{
    const std::lock_guard lock(FStateLock);
    return FFinished;
}

std::exception_ptr TmtThread::FatalException() const
{
    const std::lock_guard lock(FStateLock);
    return FFatalException;
}

void TmtThread::Execute()
{}

bool TmtThread::NotifyUnlessTerminated(const TmtMessageMethod &ANotifyHandler)
{
    const std::lock_guard lock(FThreadStatus->FMonitor);
    if (FTerminated.load())
        return false;
    TmtMessage::Notify(ANotifyHandler);
    return true;
}

void TmtThread::Run()
{
    const pthread_t self = pthread_self();
    // Failing to lower the priority is logged and the body runs all the same.
    if (!plat::SetThreadIdlePriority(self))
        TkrLog::Warn(QStringLiteral("Cannot lower the thread's priority"), kThreadClassName);
    FThreadStatus->Attach(self);
    std::exception_ptr fatal;
    try {
        Execute();
    } catch (...) {
        // Nothing may leave the thread; the owner reads it after the end.
        fatal = std::current_exception();
    }
    FThreadStatus->Detach();
    // Must be read on this thread, because the clock measures the calling thread only.
    const std::chrono::nanoseconds processorTime = CurrentThreadProcessorTime();
    // The three results change under one lock, so whoever sees FFinished as true also finds the
    // exception and time in place.
    const std::lock_guard lock(FStateLock);
    FFatalException = fatal;
    FProcessorTime = processorTime;
    FFinished = true;
}

std::chrono::nanoseconds TmtThread::ProcessorTime() const
{
    const std::lock_guard lock(FStateLock);
    return FProcessorTime;
}

std::chrono::nanoseconds TmtThread::CurrentThreadProcessorTime()
{
    // Zeroed first, so a failed clock call yields zero.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}
