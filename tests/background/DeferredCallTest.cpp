/*
 * These tests drive the TmtMessage queue. Notify takes calls from any thread, each wrapped by kind
 * of parameter, and they run on the application's thread, through the event loop or at once
 * through Process(true). A Recorder notes each call as text with the thread it ran on,
 * CountedObject shows when an owned parameter is freed, and Count tells how many calls still wait.
 * The queue lives and ends with the application object. The failure fixture adds a log printer and
 * clears the exception hook, both before the application goes.
 */
#include "ApplicationFixture.h"

#include "../logging/RecordingPrinter.h"

#include "ApplicationEvents.h"
#include "SilentAbort.h"
#include "krLog.h"
#include "mtMessage.h"

#include <QThread>

#include <gmock/gmock.h>

#include <stdexcept>
#include <thread>
#include <vector>

using ::testing::ElementsAre;

namespace {

// Keeps what its handlers were called with, and on which thread.
class Recorder
{
public:
    void OnMethod() { Note(QStringLiteral("method")); }
    void OnStr(const QString &AParam) { Note(QStringLiteral("str ") + AParam); }
    void OnInt(std::int64_t AParam) { Note(QStringLiteral("int ") + QString::number(AParam)); }
    void OnBool(bool AParam) { Note(AParam ? QStringLiteral("bool true") : QStringLiteral("bool false")); }
    void OnArray(const QStringList &AParam) { Note(QStringLiteral("array ") + AParam.join(QLatin1Char(','))); }
    // The object moves into Kept and so outlives the call; a second call frees the one kept
    // before.
    void OnObj(std::unique_ptr<TmtMessageObject> AParam)
    {
        Note(QStringLiteral("obj"));
        Kept = std::move(AParam);
    }
    // Taking the pointer by reference adds no owner, so the count noted is that of the owners
    // outside this handler.
    void OnInterface(const std::shared_ptr<ImtMessageInterface> &AParam)
    {
        Note(QStringLiteral("interface ") + QString::number(AParam.use_count()));
    }

    std::vector<QString> Calls;
    std::vector<QThread *> Threads;
    std::unique_ptr<TmtMessageObject> Kept;

private:
    // Fills both lists, so one index describes one call as long as nothing adds to Calls alone, as
    // Chain::OnFirst does. There is no lock: the handlers must all run on one thread.
    void Note(const QString &ACall)
    {
        Calls.push_back(ACall);
        Threads.push_back(QThread::currentThread());
    }
};

// Counts the instances alive, so that a test sees who freed a parameter.
class CountedObject : public TmtMessageObject
{
public:
    // The counter belongs to the test and is held by reference, so it must outlive each instance,
    // queued ones included.
    explicit CountedObject(int &AAlive) : FAlive(AAlive) { ++FAlive; }
    ~CountedObject() override { --FAlive; }

private:
    int &FAlive;
};

class Counted : public ImtMessageInterface
{};

} // namespace

class BackgroundDeferredCall : public ApplicationFixture
{
protected:
    // Queued calls point at this recorder. As a fixture member it is still there when TearDown
    // destroys the application and with it the queue.
    Recorder FRecorder;
};

TEST_F(BackgroundDeferredCall, CallsFromWorkerThreadsRunInOrderOnTheUserInterfaceThread)
{
    std::thread worker([&] {
        TmtMessage::Notify(TmtMessageStrMethod(&FRecorder, &Recorder::OnStr), QStringLiteral("first"));
        // -(1 << 40) is -1099511627776, which does not fit in 32 bits, so a narrowed parameter
        // would show in the recorded text.
        TmtMessage::Notify(TmtMessageIntMethod(&FRecorder, &Recorder::OnInt), -(std::int64_t(1) << 40));
        TmtMessage::Notify(TmtMessageMethod(&FRecorder, &Recorder::OnMethod));
    });
    // After the join all three calls are queued and the event loop has not run yet, so the count
    // is exact.
    worker.join();
    EXPECT_TRUE(FRecorder.Calls.empty()) << "nothing runs before the event loop";
    EXPECT_EQ(TmtMessage::Count(), 3);

    ASSERT_TRUE(RunEventLoopUntil([&] { return FRecorder.Calls.size() == 3; }));
    EXPECT_THAT(FRecorder.Calls, ElementsAre("str first", "int -1099511627776", "method"));
    for (QThread *thread : FRecorder.Threads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
    EXPECT_EQ(TmtMessage::Count(), 0);
}

TEST_F(BackgroundDeferredCall, CallsOfSeveralThreadsKeepEachThreadsOrder)
{
    constexpr int kThreads = 4;
    constexpr int kCalls = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. The number sent holds
        // thread and call: call 57 of thread 2 sends 2057. This works while kCalls stays at 1000
        // or less.
        workers.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i)
                TmtMessage::Notify(TmtMessageIntMethod(&FRecorder, &Recorder::OnInt), t * 1000 + i);
        });
    }
    // The user-interface thread runs calls while the workers still queue.
    ASSERT_TRUE(RunEventLoopUntil([&] { return FRecorder.Calls.size() == kThreads * kCalls; }));
    for (std::thread &worker : workers)
        worker.join();

    // next[t] is the call number expected from thread t. For "int 2057" the remainder 57 must
    // equal next[2], which then becomes 58. Calls of different threads may mix freely, but a lost,
    // doubled or swapped call of one thread fails.
    std::vector<int> next(kThreads, 0);
    for (const QString &call : FRecorder.Calls) {
        const int value = call.section(QLatin1Char(' '), 1).toInt();
        ASSERT_EQ(value % 1000, next[value / 1000]++) << call.toStdString();
    }
}

TEST_F(BackgroundDeferredCall, CallQueuedByAHandlerRunsInTheSamePassAfterTheOthers)
{
    struct Chain : Recorder
    {
        void OnFirst()
        {
            Calls.push_back(QStringLiteral("first"));
            TmtMessage::Notify(TmtMessageStrMethod(this, &Recorder::OnStr), QStringLiteral("queued by first"));
        }
    } chain;
    TmtMessage::Notify(TmtMessageMethod(&chain, &Chain::OnFirst));
    TmtMessage::Notify(TmtMessageBoolMethod(&chain, &Recorder::OnBool), true);

    // OnFirst queues its call behind "bool true", which is waiting already, so it comes third; the
    // same pass still reaches it.
    TmtMessage::Process(true);
    EXPECT_THAT(chain.Calls, ElementsAre("first", "bool true", "str queued by first"));
    EXPECT_EQ(TmtMessage::Count(), 0);
    RunEventLoopFor(20); // the later events find the list empty
    EXPECT_EQ(chain.Calls.size(), 3u);
}

TEST_F(BackgroundDeferredCall, ParametersAreTheCallersAtTheTimeOfTheCall)
{
    QStringList ports{QStringLiteral("TOKYO"), QStringLiteral("KOBE")};
    TmtMessage::Notify(TmtMessageArrayMethod(&FRecorder, &Recorder::OnArray), ports);
    // Both changes come after Notify, so the queued call must hold its own list and still deliver
    // TOKYO,KOBE.
    ports[0] = QStringLiteral("CHANGED");
    ports.append(QStringLiteral("MORE"));

    auto interface = std::make_shared<Counted>();
    TmtMessage::Notify(TmtMessageInterfaceMethod(&FRecorder, &Recorder::OnInterface), interface);
    EXPECT_EQ(interface.use_count(), 2) << "the record holds one reference";

    TmtMessage::Process(true);
    // While the handler runs, the owners are the test's pointer and the record, hence 2.
    EXPECT_THAT(FRecorder.Calls, ElementsAre("array TOKYO,KOBE", "interface 2"));
    EXPECT_EQ(interface.use_count(), 1) << "the reference goes with the record";
}

TEST_F(BackgroundDeferredCall, CancelDropsOnlyThatHandlersCallsOfThatKind)
{
    Recorder other;
    TmtMessage::Notify(TmtMessageBoolMethod(&FRecorder, &Recorder::OnBool), true);
    TmtMessage::Notify(TmtMessageIntMethod(&FRecorder, &Recorder::OnInt), 7);
    TmtMessage::Notify(TmtMessageBoolMethod(&other, &Recorder::OnBool), false);
    TmtMessage::Notify(TmtMessageBoolMethod(&FRecorder, &Recorder::OnBool), false);

    // Handler object and method must both match: the two OnBool calls on FRecorder go, while its
    // OnInt call and the OnBool call on the other recorder stay.
    TmtMessage::Cancel(TmtMessageBoolMethod(&FRecorder, &Recorder::OnBool));
    EXPECT_EQ(TmtMessage::Count(), 2);
    TmtMessage::Process(true);
    EXPECT_THAT(FRecorder.Calls, ElementsAre("int 7"));
    EXPECT_THAT(other.Calls, ElementsAre("bool false"));
}

TEST_F(BackgroundDeferredCall, ObjectParametersAreFreedWhenDroppedAndKeptWhenRun)
{
    int alive = 0;
    Recorder other;
    TmtMessage::Notify(TmtMessageObjMethod(&FRecorder, &Recorder::OnObj), std::make_unique<CountedObject>(alive));
    TmtMessage::Notify(TmtMessageObjMethod(&FRecorder, &Recorder::OnObj), std::make_unique<CountedObject>(alive));
    TmtMessage::Notify(TmtMessageObjMethod(&other, &Recorder::OnObj), std::make_unique<CountedObject>(alive));
    ASSERT_EQ(alive, 3);

    // Cancel frees the two dropped objects itself, before any processing: 3 becomes 1.
    TmtMessage::Cancel(TmtMessageObjMethod(&FRecorder, &Recorder::OnObj));
    EXPECT_EQ(alive, 1);
    TmtMessage::Process(true);
    EXPECT_EQ(alive, 1) << "the handler owns the object it was given";
    EXPECT_NE(other.Kept, nullptr);

    // This second object raises the count to 2. CancelAll frees it and leaves the one in
    // other.Kept, so 1 remains.
    TmtMessage::Notify(TmtMessageObjMethod(&other, &Recorder::OnObj), std::make_unique<CountedObject>(alive));
    TmtMessage::CancelAll();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(TmtMessage::Count(), 0);
}

TEST_F(BackgroundDeferredCall, DisabledQueueHoldsCallsUntilTheNextCallAfterEnable)
{
    // A disabled queue still accepts and counts calls; the event loop just runs none of them.
    TmtMessage::Disable();
    TmtMessage::Notify(TmtMessageIntMethod(&FRecorder, &Recorder::OnInt), 1);
    TmtMessage::Notify(TmtMessageIntMethod(&FRecorder, &Recorder::OnInt), 2);
    RunEventLoopFor(30);
    EXPECT_TRUE(FRecorder.Calls.empty());
    EXPECT_EQ(TmtMessage::Count(), 2);

    TmtMessage::Enable();
    RunEventLoopFor(30);
    EXPECT_TRUE(FRecorder.Calls.empty()) << "enabling posts nothing";

    // This call sets the queue going again, and the two held calls run before it in their old
    // order.
    TmtMessage::Notify(TmtMessageIntMethod(&FRecorder, &Recorder::OnInt), 3);
    ASSERT_TRUE(RunEventLoopUntil([&] { return FRecorder.Calls.size() == 3; }));
    EXPECT_THAT(FRecorder.Calls, ElementsAre("int 1", "int 2", "int 3"));
}

TEST_F(BackgroundDeferredCall, EndOfTheApplicationFreesQueuedObjectsAndRunsNothing)
{
    int alive = 0;
    TmtMessage::Notify(TmtMessageObjMethod(&FRecorder, &Recorder::OnObj), std::make_unique<CountedObject>(alive));
    TmtMessage::Notify(TmtMessageMethod(&FRecorder, &Recorder::OnMethod));
    // TearDown destroys the application again, which does nothing on an empty pointer.
    DestroyApplication();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(FRecorder.Calls.empty());
    EXPECT_EQ(TmtMessage::Count(), 0);
    // Without an application CancelAll returns quietly and Count answers 0, but Notify throws
    // because the call could not be kept.
    TmtMessage::CancelAll();
    EXPECT_THROW(TmtMessage::Notify(TmtMessageMethod(&FRecorder, &Recorder::OnMethod)), std::logic_error);
}

class BackgroundDeferredCallFailure : public BackgroundDeferredCall
{
protected:
    void SetUp() override
    {
        BackgroundDeferredCall::SetUp();
        FPrinter = std::make_shared<RecordingPrinter>();
        TkrLog::Start(FPrinter);
    }

    // The log stops first, and the exception hook is cleared because it may refer to locals of a
    // test that has already returned.
    void TearDown() override
    {
        TkrLog::Stop();
        plat::ApplicationEvents::SetOnException({});
        BackgroundDeferredCall::TearDown();
    }

    std::shared_ptr<RecordingPrinter> FPrinter;

public:
    // The handlers are public because a test body belongs to a derived class, which may not form a
    // pointer to a protected member through the base class name.
    void OnRaise() { throw std::runtime_error("no route"); }
    void OnAbort() { Abort(); }
};

TEST_F(BackgroundDeferredCallFailure, RaisingHandlerIsLoggedAndTheNextCallStillRuns)
{
    TmtMessage::Notify(TmtMessageMethod(this, &BackgroundDeferredCallFailure::OnAbort));
    TmtMessage::Notify(TmtMessageMethod(this, &BackgroundDeferredCallFailure::OnRaise));
    TmtMessage::Notify(TmtMessageMethod(&FRecorder, &Recorder::OnMethod));
    // Both exceptions stay inside Process, which goes on to the third call.
    TmtMessage::Process(true);
    EXPECT_THAT(FRecorder.Calls, ElementsAre("method"));

    // The silent abort is not logged; the other exception is, once.

    ASSERT_TRUE(FPrinter->WaitForItems(1));
    const std::vector<TkrrLogItem> items = FPrinter->Items();
    ASSERT_EQ(items.size(), 1u);
    // The text joins the place, the exception's type without its namespace, and what().
    EXPECT_EQ(items[0].Msg, "WndProc [runtime_error] : no route");
    EXPECT_EQ(items[0].Name, "TmtMessageControl");
    EXPECT_EQ(items[0].Mode, LogTypeText(kreLtWarn));
}

TEST_F(BackgroundDeferredCallFailure, RaisingHandlerGoesToTheApplicationsExceptionEvent)
{
    std::vector<QString> seen;
    plat::ApplicationEvents::SetOnException([&](QObject *ASender, const std::exception &AException) {
        seen.push_back(ASender->objectName() + QStringLiteral(": ") + QString::fromUtf8(AException.what()));
    });
    TmtMessage::Notify(TmtMessageMethod(this, &BackgroundDeferredCallFailure::OnRaise));
    TmtMessage::Notify(TmtMessageMethod(&FRecorder, &Recorder::OnMethod));
    TmtMessage::Process(true);

    EXPECT_THAT(seen, ElementsAre("TmtMessageControl: no route"));
    EXPECT_THAT(FRecorder.Calls, ElementsAre("method"));
    // With a hook installed the exception goes there instead of to the log, so the printer has
    // received nothing by the time the log has stopped.
    TkrLog::Stop();
    EXPECT_TRUE(FPrinter->Items().empty());
}
