#pragma once

// The base of the program's own worker threads. Every worker runs at the
// lowest (idle) priority, bound to the first processor unless told
// otherwise; it stops cooperatively: Terminate only asks, and the body checks
// Terminated or sleeps through DelayedTerminated, which a stop request ends
// at once. Terminating a worker withdraws the calls it left waiting in the
// deferred-call queue, so that no report of a stopped run arrives later.
//
// Lock order: the status object's monitor, then the queue's lock.

#include "mtMessage.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

class TmtThread;

// The thread's sleeping and processor settings; also the monitor on which
// the thread sleeps.
class TmtThreadStatus
{
public:
    TmtThreadStatus(TmtThread &AThread, int AUseCPUCount);

    TmtThreadStatus(const TmtThreadStatus &) = delete;
    TmtThreadStatus &operator=(const TmtThreadStatus &) = delete;

    // The wait of DelayedTerminated when it is given no positive interval.
    int DelayedTerminatedInterval() const { return FDelayedTerminatedInterval.load(); }
    void SetDelayedTerminatedInterval(int AValue) { FDelayedTerminatedInterval.store(AValue); }

    // The count as last set; a running thread is bound at once, a thread not
    // yet started when it starts.
    int UseCPUCount() const { return FUseCPUCount.load(); }
    void SetUseCPUCount(int AValue);

    bool ThreadTerminated() const;

    // The interruptible sleep of the thread body: true at once when the
    // thread is terminated; false at once when neither ADelayInterval nor
    // DelayedTerminatedInterval is positive; otherwise sleeps that many
    // milliseconds, or until Terminate or WakeUp, and answers Terminated.
    bool DelayedTerminated(int ADelayInterval = 0);
    // Ends every DelayedTerminated wait early.
    void WakeUp();

private:
    friend class TmtThread;

    void Attach(pthread_t AHandle);
    void Detach();

    TmtThread &FThread;
    std::mutex FMonitor;
    std::condition_variable FSignal;
    std::uint64_t FWakeUps = 0; // guarded by FMonitor
    pthread_t FRunningHandle{}; // guarded by FMonitor
    bool FRunning = false; // guarded by FMonitor
    std::atomic<int> FDelayedTerminatedInterval{0};
    std::atomic<int> FUseCPUCount{1};
};

class TmtThread
{
public:
    TmtThread();
    // Stops a thread that still runs. A descendant whose body uses members of
    // its own stops the thread in its own destructor, before they go.
    virtual ~TmtThread();

    TmtThread(const TmtThread &) = delete;
    TmtThread &operator=(const TmtThread &) = delete;

    TmtThreadStatus &ThreadStatus() { return *FThreadStatus; }

    // Runs Execute on a new thread. A thread is made suspended, and started
    // once: the base cannot start it while a descendant is still being built.
    void Start();
    // Asks the body to stop and wakes its sleeps; withdraws the queued calls
    // of the handlers that are set. May be called from any thread.
    void Terminate();
    // Terminate, then wait until the body has ended.
    void Stop();
    // Waits until the body has ended; at once when it never started.
    void WaitFor();

    bool Terminated() const { return FTerminated.load(); }
    // True once the body has ended.
    bool Finished() const;
    // What the body raised, once it has ended; null when it raised nothing.
    std::exception_ptr FatalException() const;
    // The processor time the body took, once it has ended; zero before.
    std::chrono::nanoseconds ProcessorTime() const;
    // The processor time the calling thread has taken so far.
    static std::chrono::nanoseconds CurrentThreadProcessorTime();

protected:
    // The thread body; the base does nothing.
    virtual void Execute();

    // Queues the call unless the thread is terminated. Testing and queuing
    // under the status monitor keeps a report from slipping in just after
    // Terminate withdrew the waiting ones. False when terminated.
    bool NotifyUnlessTerminated(const TmtMessageMethod &ANotifyHandler);

    // The handlers with which a descendant reports to the user-interface
    // thread; set them before Start.
    TmtMessageMethod FSyncNotifyHandler;
    TmtMessageStrMethod FSyncNotifyStrHandler;
    TmtMessageIntMethod FSyncNotifyIntHandler;
    TmtMessageBoolMethod FSyncNotifyBoolHandler;
    TmtMessageObjMethod FSyncNotifyObjHandler;
    TmtMessageArrayMethod FSyncNotifyArrayHandler;
    TmtMessageInterfaceMethod FSyncNotifyInterfaceHandler;

private:
    void Run();

    std::unique_ptr<TmtThreadStatus> FThreadStatus;
    std::atomic<bool> FTerminated{false};
    std::mutex FJoinLock; // guards FThread and FStarted
    std::thread FThread;
    bool FStarted = false;
    mutable std::mutex FStateLock; // guards the three below
    bool FFinished = false;
    std::exception_ptr FFatalException;
    std::chrono::nanoseconds FProcessorTime{0};
};
