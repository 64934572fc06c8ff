/*
 * Checks how the log's writer deals with a printer that raises: a standard exception keeps the
 * entry at the head of the queue for another try, while anything else ends the writer.
 * RecordingPrinter raises on demand and lets the tests wait for what the writer does.
 */
#include "krLog.h"

#include "RecordingPrinter.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class LoggingWriter : public ::testing::Test
{
protected:
    void TearDown() override { TkrLog::Stop(); }
};

} // namespace

TEST_F(LoggingWriter, FailedEntryStaysFirstAndIsRetriedASecondLater)
{
    auto printer = std::make_shared<RecordingPrinter>();
    int failures = 1;
    printer->BeforePrint = [&](const TkrrLogItem &) {
        if (failures-- > 0)
            throw std::runtime_error("disk full");
    };
    QElapsedTimer timer;
    timer.start();
    TkrLog::Start(printer);
    for (int i = 0; i < 3; ++i)
        TkrLog::Info(QStringLiteral("entry %d"), {i});
    ASSERT_TRUE(printer->WaitForItems(3));
    // The retry comes after about a second; 900 ms leaves room for timer inaccuracy.
    EXPECT_GE(timer.elapsed(), 900);
    EXPECT_EQ(printer->Messages(), (std::vector<QString>{"entry 0", "entry 1", "entry 2"}));
}

TEST_F(LoggingWriter, AnythingButAnExceptionEndsTheWriterAndClosesThePrinter)
{
    auto printer = std::make_shared<RecordingPrinter>();
    printer->BeforePrint = [](const TkrrLogItem &) { throw 42; };
    TkrLog::Start(printer);
    TkrLog::Info(QStringLiteral("never written"));
    ASSERT_TRUE(printer->WaitForClose());
    // By now the writer has ended, so logging and stopping must still return without it.
    TkrLog::Info(QStringLiteral("queued behind"));
    TkrLog::Stop();
    EXPECT_TRUE(printer->Items().empty());
    EXPECT_EQ(printer->Closes(), 1);
}
