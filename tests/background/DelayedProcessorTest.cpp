/*
 * These tests check the one-shot wait of TkrDelayedProcessor: SendDelayedMessage starts it or
 * starts it over, CancelDelayedMessage ends it, and OnSendDelayedMessage is called from the event
 * loop when it runs out. Firings takes over that callback and notes the time of each firing on its
 * own clock, which the tests compare with the time of the request.
 */
#include "ApplicationFixture.h"

#include "krDelayedProcessor.h"

#include <vector>

namespace {

// Milliseconds since the clock started, at each firing.
struct Firings
{
    // The callback captures this, so the object must not move and must exist whenever the event
    // loop runs with a wait pending.
    explicit Firings(TkrDelayedProcessor &AProcessor)
    {
        Clock.start();
        AProcessor.OnSendDelayedMessage = [this](TkrDelayedProcessor *ASender) {
            Senders.push_back(ASender);
            At.push_back(Clock.elapsed());
        };
    }

    QElapsedTimer Clock;
    std::vector<qint64> At;
    std::vector<TkrDelayedProcessor *> Senders;
};

// Timers never fire early; under load they may fire late.
constexpr qint64 kLateness = 400;

} // namespace

class BackgroundDelayedProcessor : public ApplicationFixture
{};

TEST_F(BackgroundDelayedProcessor, ABurstOfRequestsFiresOnceAfterTheLast)
{
    TkrDelayedProcessor processor;
    EXPECT_EQ(processor.DelayedMessageInterval(), 1000);
    EXPECT_FALSE(processor.IsEnabled());
    Firings firings(processor);

    qint64 lastRequest = 0;
    // The requests come at about 0, 200 and 400 ms. Each restarts the wait, so the one firing is
    // due at about 1400 ms, not at 1000.
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            RunEventLoopFor(200);
        lastRequest = firings.Clock.elapsed();
        processor.SendDelayedMessage();
        EXPECT_TRUE(processor.IsEnabled());
    }
    ASSERT_TRUE(RunEventLoopUntil([&] { return !firings.At.empty(); }, 3000));
    // Gives an unwanted second firing time to show.
    RunEventLoopFor(100);
    ASSERT_EQ(firings.At.size(), 1u);
    EXPECT_GE(firings.At[0] - lastRequest, 1000);
    EXPECT_LT(firings.At[0] - lastRequest, 1000 + kLateness);
    EXPECT_EQ(firings.Senders[0], &processor);
    EXPECT_FALSE(processor.IsEnabled());
}

TEST_F(BackgroundDelayedProcessor, IntervalOfTheRequestOrTheDefault)
{
    TkrDelayedProcessor processor;
    processor.SetDelayedMessageInterval(150);
    // 500 is used as given; 0 and -20 fall back to the 150 set above.
    for (const int interval : {500, 0, -20}) {
        Firings firings(processor);
        processor.SendDelayedMessage(interval);
        ASSERT_TRUE(RunEventLoopUntil([&] { return !firings.At.empty(); }, 3000)) << interval;
        const qint64 expected = interval > 0 ? interval : 150;
        EXPECT_GE(firings.At[0], expected) << interval;
        EXPECT_LT(firings.At[0], expected + kLateness) << interval;
    }
}

TEST_F(BackgroundDelayedProcessor, CancelledRequestFiresNothing)
{
    TkrDelayedProcessor processor;
    Firings firings(processor);
    processor.SendDelayedMessage(100);
    RunEventLoopFor(30);
    processor.CancelDelayedMessage();
    EXPECT_FALSE(processor.IsEnabled());
    RunEventLoopFor(250);
    EXPECT_TRUE(firings.At.empty());
}

TEST_F(BackgroundDelayedProcessor, RequestAfterFiringStartsANewWait)
{
    QObject owner;
    auto *processor = new TkrDelayedProcessor(&owner);
    Firings firings(*processor);
    processor->SendDelayedMessage(60);
    ASSERT_TRUE(RunEventLoopUntil([&] { return firings.At.size() == 1; }, 3000));
    EXPECT_FALSE(processor->IsEnabled());

    // The second wait is measured from its own request, not from the clock's start.
    const qint64 second = firings.Clock.elapsed();
    processor->SendDelayedMessage(60);
    EXPECT_TRUE(processor->IsEnabled());
    ASSERT_TRUE(RunEventLoopUntil([&] { return firings.At.size() == 2; }, 3000));
    EXPECT_GE(firings.At[1] - second, 60);
}
