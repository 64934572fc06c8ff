#include "krLog.h"

#include "RecordingPrinter.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

// Named as the original conversion error, whose class name the log shows.
class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace {

using namespace std::chrono_literals;

class LoggingFacade : public ::testing::Test
{
protected:
    void SetUp() override { FPrinter = std::make_shared<RecordingPrinter>(); }
    void TearDown() override { TkrLog::Stop(); }

    // Logs a marker entry, waits until everything before it is printed and
    // gives the texts printed so far, the markers left out.
    std::vector<QString> Drain()
    {
        const QString marker = QStringLiteral("drained %1").arg(++FDrains);
        TkrLog::Fatal(marker, QStringLiteral("Test"));
        EXPECT_TRUE(FPrinter->WaitForMessage(marker));
        std::vector<QString> messages;
        for (const QString &message : FPrinter->Messages()) {
            if (!message.startsWith(QStringLiteral("drained ")))
                messages.push_back(message);
        }
        return messages;
    }

    int FDrains = 0;
    std::shared_ptr<RecordingPrinter> FPrinter;
};

} // namespace

TEST_F(LoggingFacade, EntriesAreDroppedWhileTheLogIsOff)
{
    EXPECT_FALSE(TkrLog::IsStarted());
    TkrLog::Info(QStringLiteral("before start"));
    TkrLog::Warn(QStringLiteral("%d"), {1});
    TkrLog::Error(std::runtime_error("x"), QStringLiteral("before start"));
    TkrLog::Profile(QStringLiteral("before start"));

    TkrLog::Start(FPrinter);
    EXPECT_TRUE(TkrLog::IsStarted());
    EXPECT_TRUE(Drain().empty());
    TkrLog::Stop();
    EXPECT_FALSE(TkrLog::IsStarted());
    EXPECT_EQ(FPrinter->Opens(), 1);
    EXPECT_EQ(FPrinter->Closes(), 1);
    TkrLog::Info(QStringLiteral("after stop"));
    EXPECT_EQ(FPrinter->Items().size(), 1u);
}

TEST_F(LoggingFacade, EntriesCarryLevelNameTextTimeAndThread)
{
    QCoreApplication::setApplicationName(QStringLiteral("distance"));
    TkrLog::Start(FPrinter);
    TkrLog::Info(QStringLiteral("StartUp Distance"), QStringLiteral("TvyDMApplication"));
    TkrLog::Warn(QStringLiteral("Param[%d]: [%s]"), {1, "route.rdml"}, QStringLiteral("TvyDMApplication"));
    TkrLog::Error(QStringLiteral("no name"));
    TkrLog::Debug(QStringLiteral("InternetConnected Result[%s] Flags[0x%x]"), {"True", 18},
                  QStringLiteral("mtUtilsForUI"));
    TkrLog::Profile(QStringLiteral("p"), QStringLiteral("X"));
    std::uint32_t otherThread = 0;
    std::thread([&] {
        otherThread = static_cast<std::uint32_t>(gettid());
        TkrLog::Info(QStringLiteral("from a worker"), QStringLiteral("TmtThread"));
    }).join();
    Drain();

    const std::vector<TkrrLogItem> items = FPrinter->Items();
    ASSERT_EQ(items.size(), 7u);
    const struct
    {
        const char *Mode;
        const char *Name;
        const char *Msg;
    } expected[] = {
        {"INFOR", "TvyDMApplication", "StartUp Distance"},
        {"WARNI", "TvyDMApplication", "Param[1]: [route.rdml]"},
        {"ERROR", "distance", "no name"},
        {"DEBUG", "mtUtilsForUI", "InternetConnected Result[True] Flags[0x12]"},
        {"PROFL", "X", "p"},
        {"INFOR", "TmtThread", "from a worker"},
    };
    const delphi::TDateTime now = delphi::FromQDateTime(QDateTime::currentDateTime());
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(items[i].Mode.toStdString(), expected[i].Mode);
        EXPECT_EQ(items[i].Name.toStdString(), expected[i].Name);
        EXPECT_EQ(items[i].Msg.toStdString(), expected[i].Msg);
        EXPECT_NEAR(items[i].Time, now, 10.0 / 86400);
        if (i > 0) {
            EXPECT_GE(items[i].Time, items[i - 1].Time);
        }
    }
    EXPECT_EQ(items[0].ThreadID, static_cast<std::uint32_t>(gettid()));
    EXPECT_EQ(items[5].ThreadID, otherThread);
    EXPECT_NE(otherThread, items[0].ThreadID);
}

TEST_F(LoggingFacade, ExceptionsAddTheirClassAndMessage)
{
    TkrLog::Start(FPrinter);
    TkrLog::Warn(EConvertError("bad value"), QStringLiteral("Loading"));
    TkrLog::Fatal(std::logic_error("broken"), QStringLiteral("Row %d"), {3});
    EXPECT_EQ(Drain(), (std::vector<QString>{"Loading [EConvertError] : bad value", "Row 3 [logic_error] : broken"}));
}

TEST_F(LoggingFacade, LevelsSwitchOnAndOffUntilTheNextStart)
{
    TkrLog::Start(FPrinter);
    TkrLog::DisableLogging(kreLtDebug);
    TkrLog::Debug(QStringLiteral("debug 1"));
    TkrLog::Info(QStringLiteral("info 1"));
    TkrLog::EnableLoggingOnly(kreLtError);
    TkrLog::Info(QStringLiteral("info 2"));
    TkrLog::Error(QStringLiteral("error 2"));
    TkrLog::Warn(QStringLiteral("warn 2"));
    TkrLog::EnableLogging(kreLtFatal);
    TkrLog::DisableLoggingOnly(kreLtInfo);
    TkrLog::Info(QStringLiteral("info 3"));
    TkrLog::Debug(QStringLiteral("debug 3"));
    EXPECT_EQ(Drain(), (std::vector<QString>{"info 1", "error 2", "debug 3"}));

    TkrLog::DisableLogging(kreLtWarn);
    TkrLog::Start(FPrinter);
    TkrLog::Warn(QStringLiteral("warn 4"));
    EXPECT_EQ(Drain().back(), QStringLiteral("warn 4"));
}

TEST_F(LoggingFacade, ProfilesMeasureTheMillisecondsOfTheirThread)
{
    TkrLog::Start(FPrinter);
    TkrLog::StartProfile(QStringLiteral("Load"), QStringLiteral("P"));
    std::this_thread::sleep_for(250ms);
    TkrLog::EndProfile(QStringLiteral("Load"), QStringLiteral("P"));

    TkrLog::StartProfile();
    TkrLog::StartProfile(QStringLiteral("Inner %d"), {1}, QStringLiteral("P"));
    TkrLog::EndProfile(QStringLiteral("Inner %d"), {1}, QStringLiteral("P"));
    std::this_thread::sleep_for(250ms);
    TkrLog::EndProfile(QStringLiteral("Load"), QStringLiteral("P"));

    TkrLog::StartProfile(QStringLiteral("Elsewhere"), QStringLiteral("P"));
    std::thread([] { TkrLog::EndProfile(QStringLiteral("Elsewhere"), QStringLiteral("P")); }).join();
    TkrLog::EndProfile(QStringLiteral("Elsewhere"), QStringLiteral("P"));
    TkrLog::EndProfile(QStringLiteral("Load"), QStringLiteral("P"));

    const std::vector<QString> messages = Drain();
    const std::vector<const char *> patterns = {
        "^Begin - Load$",
        "^End - Load \\((2[5-9]\\d|[3-9]\\d\\d|\\d{4,}) ms\\)$",
        "^Begin - Inner 1$",
        "^End - Inner 1 \\(\\d+ ms\\)$",
        "^Load \\((2[5-9]\\d|[3-9]\\d\\d|\\d{4,}) ms\\)$",
        "^Begin - Elsewhere$",
        "^End - Elsewhere without call StartProfile$",
        "^End - Elsewhere \\(\\d+ ms\\)$",
        "^End - Load without call StartProfile$",
    };
    ASSERT_EQ(messages.size(), patterns.size());
    for (std::size_t i = 0; i < patterns.size(); ++i)
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(patterns[i])).match(messages[i]).hasMatch())
            << messages[i].toStdString();
    const std::vector<TkrrLogItem> items = FPrinter->Items();
    EXPECT_EQ(items[6].Mode, QStringLiteral("WARNI"));
    EXPECT_EQ(items[7].Mode, QStringLiteral("PROFL"));
}

TEST_F(LoggingFacade, StopDiscardsWhatIsStillQueued)
{
    std::promise<void> printing;
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> first{true};
    FPrinter->BeforePrint = [&](const TkrrLogItem &) {
        if (first.exchange(false)) {
            printing.set_value();
            released.wait();
        }
    };
    TkrLog::Start(FPrinter);
    for (int i = 0; i < 5; ++i)
        TkrLog::Info(QStringLiteral("entry %d"), {i});
    printing.get_future().wait();
    // The printer goes on once Stop has taken the log out of use; the pause
    // after it covers the moment until Stop tells the writer to end.
    std::thread later([&] {
        while (TkrLog::IsStarted())
            std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(100ms);
        release.set_value();
    });
    TkrLog::Stop();
    later.join();
    EXPECT_EQ(FPrinter->Messages(), std::vector<QString>{"entry 0"});
    EXPECT_EQ(FPrinter->Closes(), 1);
}

TEST(LoggingQueue, OverflowKeepsTheOldestElevenAndMarksTheGap)
{
    TkrLogQueue queue;
    auto lock = queue.Lock();
    for (int i = 0; i < 3001; ++i)
        queue.Enqueue(QStringLiteral("INFOR"), QStringLiteral("T"), QString::number(i));
    ASSERT_EQ(queue.Count(), 3001u);
    queue.Enqueue(QStringLiteral("WARNI"), QStringLiteral("T"), QStringLiteral("newest"));
    ASSERT_EQ(queue.Count(), 13u);

    TkrrLogItem item;
    ASSERT_TRUE(queue.Peek(item));
    EXPECT_EQ(item.Msg, QStringLiteral("0"));
    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(queue.Dequeue(item));
        EXPECT_EQ(item.Msg, QString::number(i));
    }
    ASSERT_TRUE(queue.Dequeue(item));
    EXPECT_EQ(item.Mode, QStringLiteral("INFOR"));
    EXPECT_EQ(item.Name, QStringLiteral("LogThread"));
    EXPECT_EQ(item.Msg, QStringLiteral("=== Logging queue cleared ==="));
    ASSERT_TRUE(queue.Dequeue(item));
    EXPECT_EQ(item.Msg, QStringLiteral("newest"));
    EXPECT_FALSE(queue.Dequeue(item));
    EXPECT_FALSE(queue.Peek(item));
    EXPECT_EQ(item.Msg, QString());
}
