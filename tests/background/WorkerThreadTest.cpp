/*
 * Checks the worker thread class from both sides, with a body that runs on the worker and a test
 * that steers it from outside. BodyThread runs a function supplied by the test, and promises carry
 * back what that function saw as well as the point it has reached. The tests cover scheduling and
 * processor binding, sleeps that can be cut short, the withdrawal of queued calls on Terminate,
 * and an exception that leaves the body. Handlers and the starting processor count are set before
 * Start, and a stop request reaches a body that sleeps through DelayedTerminated.
 */
#include "ApplicationFixture.h"

#include "ThreadScheduling.h"
#include "mtThread.h"

#include <gmock/gmock.h>

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

using Clock = std::chrono::steady_clock;

// A worker whose body the test supplies.
class BodyThread : public TmtThread
{
public:
    explicit BodyThread(std::function<void(BodyThread &)> ABody) : FBody(std::move(ABody)) {}
    // Stops the thread while FBody still exists. Left to the base destructor, the stop would come
    // after FBody was destroyed, with Execute perhaps still running it.
    ~BodyThread() override { Stop(); }

    using TmtThread::FSyncNotifyBoolHandler;
    using TmtThread::FSyncNotifyHandler;
    using TmtThread::NotifyUnlessTerminated;

protected:
    void Execute() override
    {
        TmtThread::Execute();
        FBody(*this);
    }

private:
    std::function<void(BodyThread &)> FBody;
};

// Lists the processor numbers in ascending order, which lets the tests compare whole vectors. An
// empty list means that the system call failed.
std::vector<int> AffinityOf(pthread_t AThread)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> processors;
    if (pthread_getaffinity_np(AThread, sizeof(set), &set) != 0)
        return processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set))
            processors.push_back(cpu);
    }
    return processors;
}

std::vector<int> FirstUsable(std::size_t ACount)
{
    const std::vector<int> usable = plat::UsableProcessors();
    // Capped at what the machine offers: asking for 4 where 2 are usable gives those 2. The
    // numbers come from the usable list, so they need not start at 0.
    return {usable.begin(), usable.begin() + static_cast<std::ptrdiff_t>(std::min(ACount, usable.size()))};
}

class Reports
{
public:
    void OnDone() { Calls.push_back(QStringLiteral("done")); }
    void OnFlag(bool AValue) { Calls.push_back(AValue ? QStringLiteral("flag true") : QStringLiteral("flag false")); }
    std::vector<QString> Calls;
};

} // namespace

class BackgroundWorkerThread : public ApplicationFixture
{};

TEST_F(BackgroundWorkerThread, RunsAtIdlePriorityOnTheFirstProcessor)
{
    std::promise<int> policy;
    std::promise<std::vector<int>> processors;
    BodyThread thread([&](BodyThread &) {
        // Asked on the worker itself, so the answer is what the body really runs under. The -1
        // stays if the call fails and matches no policy expected here.
        sched_param parameter{};
        int value = -1;
        pthread_getschedparam(pthread_self(), &value, &parameter);
        policy.set_value(value);
        processors.set_value(AffinityOf(pthread_self()));
    });
    EXPECT_EQ(thread.ThreadStatus().UseCPUCount(), 1);
    thread.Start();
    EXPECT_EQ(policy.get_future().get(), SCHED_IDLE);
    EXPECT_EQ(processors.get_future().get(), FirstUsable(1));
    thread.WaitFor();
    EXPECT_TRUE(thread.Finished());
    EXPECT_EQ(thread.FatalException(), nullptr);
}

TEST_F(BackgroundWorkerThread, UseCPUCountBindsToTheFirstProcessors)
{
    const int usable = static_cast<int>(plat::UsableProcessors().size());
    struct Case
    {
        int Count;
        std::size_t Expected;
    };
    // An Expected of 0 stands for all usable processors, a number known only at run time. Counts
    // that are zero, negative or above the machine's number fall back to one processor: with 4
    // usable, 5 binds to 1 while 4 binds to 4.
    for (const Case &c : {Case{0, 1}, Case{-3, 1}, Case{usable + 1, 1}, Case{2, 2}, Case{4, 4}, Case{usable, 0}}) {
        const std::size_t expected = c.Expected ? c.Expected : static_cast<std::size_t>(usable);
        // A machine with too few processors can't show this case; with 2 usable, the case for 4 is
        // passed over.
        if (expected > static_cast<std::size_t>(usable))
            continue;
        std::promise<std::vector<int>> processors;
        BodyThread thread([&](BodyThread &) { processors.set_value(AffinityOf(pthread_self())); });
        thread.ThreadStatus().SetUseCPUCount(c.Count);
        EXPECT_EQ(thread.ThreadStatus().UseCPUCount(), c.Count) << "the value given is kept";
        thread.Start();
        EXPECT_EQ(processors.get_future().get(), FirstUsable(expected)) << "count " << c.Count;
    }
}

TEST_F(BackgroundWorkerThread, UseCPUCountRebindsARunningThread)
{
    if (plat::UsableProcessors().size() < 2)
        GTEST_SKIP() << "one processor";
    std::promise<std::vector<int>> processors;
    std::promise<void> running;
    BodyThread thread([&](BodyThread &AThread) {
        running.set_value();
        // Keeps the thread alive while the test changes the count, so that the affinity read
        // afterwards is the one set from outside.
        AThread.ThreadStatus().DelayedTerminated(10000);
        processors.set_value(AffinityOf(pthread_self()));
    });
    thread.Start();
    running.get_future().get();
    thread.ThreadStatus().SetUseCPUCount(2);
    std::future<std::vector<int>> answer = processors.get_future();
    // The body signals just before it falls asleep, so a single wake-up might come too early. It
    // is repeated until the answer is there.
    while (answer.wait_for(5ms) != std::future_status::ready)
        thread.ThreadStatus().WakeUp();
    EXPECT_EQ(answer.get(), FirstUsable(2));
}

TEST_F(BackgroundWorkerThread, DelayedTerminatedEndsAtOnceOnTerminateAndWakeUp)
{
    std::promise<bool> firstAnswer;
    std::promise<bool> secondAnswer;
    std::promise<void> sleeping;
    BodyThread thread([&](BodyThread &AThread) {
        sleeping.set_value();
        firstAnswer.set_value(AThread.ThreadStatus().DelayedTerminated(10000));
        secondAnswer.set_value(AThread.ThreadStatus().DelayedTerminated(10000));
    });
    const auto started = Clock::now();
    thread.Start();
    sleeping.get_future().get();

    std::future<bool> first = firstAnswer.get_future();
    while (first.wait_for(5ms) != std::future_status::ready)
        thread.ThreadStatus().WakeUp();
    EXPECT_FALSE(first.get()) << "a wake-up is no stop request";

    std::future<bool> second = secondAnswer.get_future();
    EXPECT_EQ(second.wait_for(50ms), std::future_status::timeout) << "the second sleep waits";
    thread.Terminate();
    EXPECT_TRUE(second.get());
    thread.WaitFor();
    // Each sleep asks for 10 s, so one that ran its full length would break this limit.
    EXPECT_LT(Clock::now() - started, 5s);
}

TEST_F(BackgroundWorkerThread, DelayedTerminatedIntervals)
{
    // Never started, as the sleep and the stop request can be tested on the calling thread.
    TmtThread thread;
    TmtThreadStatus &status = thread.ThreadStatus();

    auto started = Clock::now();
    EXPECT_FALSE(status.DelayedTerminated(0)) << "no interval: no sleep";
    EXPECT_FALSE(status.DelayedTerminated(-5));
    EXPECT_LT(Clock::now() - started, 50ms);

    // From here on an argument of 0 falls back on this interval, so the same call that returned at
    // once above now takes at least 80 ms.
    status.SetDelayedTerminatedInterval(80);
    started = Clock::now();
    EXPECT_FALSE(status.DelayedTerminated(0));
    EXPECT_GE(Clock::now() - started, 80ms);

    thread.Terminate();
    started = Clock::now();
    EXPECT_TRUE(status.DelayedTerminated(10000));
    EXPECT_TRUE(status.ThreadTerminated());
    EXPECT_LT(Clock::now() - started, 50ms);
}

TEST_F(BackgroundWorkerThread, StopEndsACooperativeBody)
{
    std::atomic<int> rounds{0};
    BodyThread thread([&](BodyThread &AThread) {
        // A round is counted only when a sleep ends without a stop request. Stop cuts the first
        // sleep of 10 s short with the answer true, so the count stays 0.
        while (!AThread.ThreadStatus().DelayedTerminated(10000))
            ++rounds;
    });
    thread.Start();
    const auto started = Clock::now();
    thread.Stop();
    EXPECT_LT(Clock::now() - started, 2s);
    EXPECT_TRUE(thread.Terminated());
    EXPECT_TRUE(thread.Finished());
    EXPECT_EQ(rounds.load(), 0);
}

TEST_F(BackgroundWorkerThread, TerminateWithdrawsTheThreadsQueuedCalls)
{
    Reports reports;
    Reports other;
    std::promise<void> queued;
    BodyThread thread([&](BodyThread &AThread) {
        TmtMessage::Notify(AThread.FSyncNotifyBoolHandler, true);
        TmtMessage::Notify(AThread.FSyncNotifyHandler);
        // This handler belongs to another object and is not one of the thread's own two, so it has
        // to survive the withdrawal.
        TmtMessage::Notify(TmtMessageBoolMethod(&other, &Reports::OnFlag), false);
        queued.set_value();
        AThread.ThreadStatus().DelayedTerminated(10000);
        // A report made after the stop request is not queued at all.
        EXPECT_FALSE(AThread.NotifyUnlessTerminated(AThread.FSyncNotifyHandler));
    });
    // Both handlers are set before Start, because the body reads them on the worker without
    // further agreement.
    thread.FSyncNotifyBoolHandler = TmtMessageBoolMethod(&reports, &Reports::OnFlag);
    thread.FSyncNotifyHandler = TmtMessageMethod(&reports, &Reports::OnDone);
    thread.Start();
    queued.get_future().get();
    // A handler made anew is the same handler when it names the same method
    // of the same object.
    TmtMessage::Notify(TmtMessageMethod(&reports, &Reports::OnDone));
    // Four calls are queued by now, and the event loop has not run since the first. Three carry
    // one of the thread's own handlers, including the one queued by the test itself, so 4 - 3 = 1
    // remains.
    thread.Terminate();
    // A withdrawn report leaves the queue at once, whatever the event loop does.
    EXPECT_EQ(TmtMessage::Count(), 1);
    thread.WaitFor();

    RunEventLoopFor(20);
    EXPECT_TRUE(reports.Calls.empty());
    EXPECT_THAT(other.Calls, ElementsAre("flag false"));
}

TEST_F(BackgroundWorkerThread, ARaisingBodyEndsTheThreadWithItsException)
{
    BodyThread thread([](BodyThread &) { throw std::runtime_error("no port data"); });
    thread.Start();
    thread.WaitFor();
    EXPECT_TRUE(thread.Finished());
    ASSERT_NE(thread.FatalException(), nullptr);
    // The exception is kept as a pointer, so it can be raised again on the test's thread with its
    // type intact.
    EXPECT_THROW(std::rethrow_exception(thread.FatalException()), std::runtime_error);
    EXPECT_THROW(thread.Start(), std::logic_error) << "a thread starts once";
}
