/*
 * Checks the file and console log printers by comparing what they write with exact expected text.
 * Tests that go through the static TkrLog get their entries written on another thread, so they
 * poll the file until the text is there; tests that own a printer call Open, Print and Close
 * themselves and can read the result straight away. The file tests share a fixture that supplies a
 * temporary home and stops the log afterwards, since a running log would otherwise carry over into
 * the next test. They cover the start of a new file, the removal of old ones, the line format,
 * concurrent callers and folders that vanish or cannot be made.
 */
#include "krLogThread.h"
#include "mtSystemInfo.h"

#include "TemporaryHome.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

namespace {

// The lines of a log file, its byte-order mark left out.
QStringList Lines(const QString &APath)
{
    // Only the pair "\r\n" ends a line, so a lone "\r" or "\n" stays inside its entry.
    // "a\r\nb\r\n" splits into "a", "b" and an empty rest, which is dropped below; an unfinished
    // last line is kept. Empty text gives an empty list.
    QString text = QString::fromUtf8(ReadBytes(APath));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The condition is tested before the clock, so it runs at least once and a success after the last
// sleep still counts even when the limit has passed by then.
bool WaitUntil(const std::function<bool()> &ACondition, int ATimeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!ACondition()) {
        if (timer.elapsed() > ATimeoutMs)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// Counts only lines written to their end: the writer may be in the middle of one.
bool WaitForLines(const QString &APath, qsizetype ACount, int ATimeoutMs = 20000)
{
    // The comparison is >= because further lines may arrive between two polls. A test that needs
    // an exact count has to check it afterwards.
    return WaitUntil([&] { return ReadBytes(APath).count("\r\n") >= ACount; }, ATimeoutMs);
}

// The glob cannot ask for digits, so the expression narrows its result: "vy-20260102-030405.log"
// passes, "vy.log" and "vy(1).log" do not.
QStringList DatedFiles(const QString &AFolder)
{
    return QDir(AFolder)
        .entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)
        .filter(QRegularExpression(QStringLiteral("^vy-\\d{8}-\\d{6}\\.log$")));
}

// Sorting by name lets a test compare the result with a list written in that order.
QStringList LogFiles(const QString &AFolder)
{
    return QDir(AFolder).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
}

// A failed ASSERT leaves only this helper; the calling test carries on.
void Touch(const QString &APath, const QDateTime &ATime)
{
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old\r\n");
    // The bytes must reach the file before its time is set: written later, on closing, they would
    // move the modification time to the present.
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(ATime, QFileDevice::FileModificationTime));
}

class LoggingFilePrinter : public ::testing::Test
{
protected:
    // Runs even when a failed ASSERT ended the test early, and while FHome still exists. Some
    // tests have stopped the log already or never started it, so Stop has to accept both.
    void TearDown() override { TkrLog::Stop(); }

    // The backslash in the folder name given to the log becomes a directory level here, below
    // "Halvex" in the data folder.
    QString Folder() const { return FHome.DataHome() + QStringLiteral("/Halvex/Distance/Logs"); }
    QString Current() const { return Folder() + QStringLiteral("/vy.log"); }

    // One run of the log: start, one entry, wait until it is written, stop.
    void Run(const QString &AMessage)
    {
        TkrLog::StartFile(QStringLiteral("vy"), QStringLiteral("Distance\\Logs"));
        TkrLog::Info(AMessage, QStringLiteral("Test"));
        // The message is looked for anywhere in the file, so each run needs its own text: a
        // repeated one could match what an earlier run left in a continued file.
        ASSERT_TRUE(WaitUntil([&] { return ReadBytes(Current()).contains(AMessage.toUtf8()); }));
        TkrLog::Stop();
    }

    TemporaryHome FHome;
};

} // namespace

TEST_F(LoggingFilePrinter, EachStartBeginsAFileAndKeepsTheEarlierOneUnderItsDate)
{
    Run(QStringLiteral("first run"));
    const QByteArray first = ReadBytes(Current());
    EXPECT_TRUE(first.startsWith("\xEF\xBB\xBFINFOR\tTest\tfirst run\t"));
    EXPECT_EQ(LogFiles(Folder()), QStringList{"vy.log"});

    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    Run(QStringLiteral("second run"));
    const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    ASSERT_EQ(LogFiles(Folder()).size(), 2);
    ASSERT_EQ(DatedFiles(Folder()).size(), 1);
    const QString dated = DatedFiles(Folder()).first();
    // mid(3, 15) skips "vy-" and takes the 8 + 1 + 6 characters of the time stamp. Fixed-width
    // digits with the year first sort as text in time order, so the stamp must lie between the
    // clock readings taken around the second run.
    EXPECT_GE(dated.mid(3, 15), before);
    EXPECT_LE(dated.mid(3, 15), after);
    EXPECT_EQ(ReadBytes(Folder() + QLatin1Char('/') + dated), first);
    EXPECT_EQ(Lines(Current()).size(), 1);
    EXPECT_TRUE(Lines(Current()).first().startsWith(QStringLiteral("INFOR\tTest\tsecond run\t")));

    // When the dated name is taken already, the current file is continued.
    const QDateTime now = QDateTime::currentDateTime();
    // The dated name depends on the second in which the run starts. Taking the names for now up to
    // now + 3 seconds makes the run meet an existing file even if it starts a little late.
    for (int s = 0; s <= 3; ++s)
        Touch(Folder() + QStringLiteral("/vy-") + now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss"))
                  + QStringLiteral(".log"),
              now);
    Run(QStringLiteral("third run"));
    // Lines drops a byte-order mark only at the very start, so a second mark written when the file
    // is continued would stay in front of lines[1] and fail its check.
    const QStringList lines = Lines(Current());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("INFOR\tTest\tsecond run\t")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("INFOR\tTest\tthird run\t")));
}

TEST_F(LoggingFilePrinter, FileHeldByAnotherWriterIsLeftAlone)
{
    // Stays open until the end of the test, so that the second printer finds "vy.log" in use.
    TkrFileLogPrinter holder(QStringLiteral("vy"), QStringLiteral("Distance\\Logs"), false);
    holder.Open();
    holder.Print({QStringLiteral("INFOR"), QStringLiteral("Holder"), QStringLiteral("held"), 46000.5, 1});
    const QByteArray held = ReadBytes(Current());
    // The fallback name is taken as well, but by a file no printer has open. The second printer
    // therefore has to move it to a dated name before it begins its own "vy(1).log".
    Touch(Folder() + QStringLiteral("/vy(1).log"), QDateTime::currentDateTime().addSecs(-60));

    TkrFileLogPrinter second(QStringLiteral("vy"), QStringLiteral("Distance\\Logs"), false);
    second.Open();
    EXPECT_EQ(second.LogFilePath(), Folder() + QStringLiteral("/vy(1).log"));
    second.Print({QStringLiteral("INFOR"), QStringLiteral("Second"), QStringLiteral("beside"), 46000.5, 2});
    second.Close();

    EXPECT_EQ(ReadBytes(Current()), held);
    EXPECT_EQ(Lines(second.LogFilePath()).size(), 1);
    // The held "vy.log", the new "vy(1).log" and the dated file with the old content.
    EXPECT_EQ(LogFiles(Folder()).size(), 3);
    ASSERT_EQ(DatedFiles(Folder()).size(), 1);
    EXPECT_EQ(ReadBytes(Folder() + QLatin1Char('/') + DatedFiles(Folder()).first()), QByteArray("old\r\n"));
    holder.Close();
}

TEST_F(LoggingFilePrinter, StartKeepsTheFifteenMostRecentlyWrittenFiles)
{
    // Touch opens files but QFile creates no directories, so the folder has to be there first.
    QDir().mkpath(Folder());
    const QDateTime base = QDateTime::currentDateTime().addDays(-30);
    // Names count down while times go up: i = 0 makes old-19, the oldest, and i = 19 makes old-00,
    // the newest. Keeping the highest names would leave old-05 to old-19 and fail.
    for (int i = 0; i < 20; ++i)
        Touch(Folder() + QStringLiteral("/old-%1.log").arg(19 - i, 2, 10, QLatin1Char('0')), base.addSecs(i * 60));
    Touch(Folder() + QStringLiteral("/notes.txt"), base);

    Run(QStringLiteral("new run"));
    QStringList expected;
    // The fifteen kept are old-00 to old-14; the file of the new run comes on top, making sixteen.
    // "notes.txt" is as old as the oldest log but survives because of its extension.
    for (int n = 0; n < 15; ++n)
        expected << QStringLiteral("old-%1.log").arg(n, 2, 10, QLatin1Char('0'));
    expected << QStringLiteral("vy.log");
    EXPECT_EQ(LogFiles(Folder()), expected);
    EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("/notes.txt")));
}

TEST_F(LoggingFilePrinter, EveryEntryIsOneTabSeparatedLine)
{
    // A default-constructed QLocale copies the current default, which is put back after printing.
    // A fatal assertion in between would leave the German locale set for later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto at = [](int AHour, int AMinute, int ASecond) {
        return delphi::FromQDateTime(QDateTime(QDate(2026, 12, 17), QTime(AHour, AMinute, ASecond)));
    };
    TkrFileLogPrinter printer(QStringLiteral("vy"), QStringLiteral("Distance\\Logs"), false);
    printer.Open();
    printer.Print({QStringLiteral("INFOR"), QStringLiteral("TvyDMApplication"), QStringLiteral("StartUp Distance"),
                   at(13, 33, 36), 4242});
    // Covers the replacements that keep an entry on one line: a tab becomes a space, "\r\n"
    // becomes "\v" and a lone "\r" stays. Midnight is printed as the date alone, and the largest
    // 32-bit thread number must not turn negative.
    printer.Print({QStringLiteral("WARNI"), QStringLiteral("Tab\tName"), QStringLiteral("a\tb\r\nsecond line\rcr"),
                   at(0, 0, 0), 4294967295u});
    printer.Close();
    QLocale::setDefault(previous);

    EXPECT_EQ(ReadBytes(Current()), QByteArray("\xEF\xBB\xBF"
                                               "INFOR\tTvyDMApplication\tStartUp Distance\t17.12.26 13:33:36\t4242\r\n"
                                               "WARNI\tTab Name\ta b\vsecond line\rcr\t17.12.26\t4294967295\r\n"));
}

TEST_F(LoggingFilePrinter, ManyThreadsLoggingAtOnceLoseAndMixNothing)
{
    constexpr int kThreads = 8;
    constexpr int kEntries = 300;
    TkrLog::StartFile(QStringLiteral("vy"), QStringLiteral("Distance\\Logs"));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEntries; ++i)
                TkrLog::Info(QStringLiteral("thread %d entry %d %s"), {t, i, QString(40, QLatin1Char('x'))},
                             QStringLiteral("Worker%1").arg(t));
        });
    }
    // After the joins all 8 * 300 = 2400 entries have been handed over, so the wait below is for
    // the writer alone.
    for (std::thread &thread : threads)
        thread.join();
    ASSERT_TRUE(WaitForLines(Current(), kThreads * kEntries));
    TkrLog::Stop();

    const QStringList lines = Lines(Current());
    ASSERT_EQ(lines.size(), kThreads * kEntries);
    // Thread numbers are matched as a single digit, so more than ten threads would need a wider
    // pattern.
    const QRegularExpression pattern(
        QStringLiteral("^INFOR\\tWorker(\\d)\\tthread (\\d) entry (\\d+) x{40}\\t[^\\t]+\\t\\d+$"));
    std::map<int, int> next;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = pattern.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const int thread = match.captured(1).toInt();
        EXPECT_EQ(match.captured(2).toInt(), thread);
        // Each thread's entries must appear in the order it logged them, counted from the 0 that
        // the map creates on first use. No order is expected between threads.
        EXPECT_EQ(match.captured(3).toInt(), next[thread]++);
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(next[t], kEntries);
}

TEST_F(LoggingFilePrinter, VanishedFolderIsMadeAgainAndTheEntryWritten)
{
    TkrLog::StartFile(QStringLiteral("vy"), QStringLiteral("Distance\\Logs"));
    TkrLog::Info(QStringLiteral("before"), QStringLiteral("Test"));
    ASSERT_TRUE(WaitForLines(Current(), 1));
    // Removes the parent of the log folder, so two levels have to be made again. The entry
    // "before" goes with it, which is why the next wait counts from one line again.
    ASSERT_TRUE(QDir(FHome.DataHome() + QStringLiteral("/Halvex/Distance")).removeRecursively());
    TkrLog::Info(QStringLiteral("after"), QStringLiteral("Test"));
    ASSERT_TRUE(WaitForLines(Current(), 1, 10000));
    EXPECT_TRUE(ReadBytes(Current()).startsWith("\xEF\xBB\xBFINFOR\tTest\tafter\t"));
}

TEST_F(LoggingFilePrinter, FolderThatCannotBeMadeLeavesEntriesUnwritten)
{
    QDir().mkpath(FHome.DataHome() + QStringLiteral("/Halvex"));
    // A plain file sits where a directory is needed, so the folder cannot be made whatever rights
    // the user has.
    QFile blocker(FHome.DataHome() + QStringLiteral("/Halvex/Distance"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TkrLog::StartFile(QStringLiteral("vy"), QStringLiteral("Distance\\Logs"));
    TkrLog::Info(QStringLiteral("lost"), QStringLiteral("Test"));
    // Nothing observable happens when an entry is not written, so the writer is simply given time
    // to try. Stop then has to return although the entry could not be written.
    QThread::msleep(100);
    TkrLog::Stop();
    EXPECT_FALSE(QFile::exists(Current()));
}

TEST_F(LoggingFilePrinter, ProgramFolderVariantWritesBesideTheProgram)
{
    const QString folder = TmtSystemInfo::GetExePath() + QStringLiteral("LoggingTestLogs");
    // This folder lies outside the temporary home, so leftovers of an aborted run are removed
    // first.
    QDir(folder).removeRecursively();
    TkrLog::StartFileToExePath(QStringLiteral("vy"), QStringLiteral("LoggingTestLogs\\Run"));
    TkrLog::Info(QStringLiteral("beside"), QStringLiteral("Test"));
    const QString file = folder + QStringLiteral("/Run/vy.log");
    // EXPECT rather than ASSERT, so that a failure still reaches the removal of the folder below.
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(file).contains("\tbeside\t"); }));
    TkrLog::Stop();
    QDir(folder).removeRecursively();
}

TEST(LoggingConsolePrinter, NamesArePaddedOrCutToTwentyFiveCharacters)
{
    TkrConsoleLogPrinter printer;
    printer.Open();
    // Capturing starts after Open and ends before Close, so only the lines from Print are
    // compared. The 30-character name is cut to 22 characters plus "...", which makes 25; the one
    // with exactly 25 stays whole, and "short" gets 20 blanks.
    testing::internal::CaptureStdout();
    printer.Print(
        {QStringLiteral("INFOR"), QStringLiteral("123456789012345678901234567890"), QStringLiteral("long"), 0, 0});
    printer.Print(
        {QStringLiteral("DEBUG"), QStringLiteral("1234567890123456789012345"), QStringLiteral("exact"), 0, 0});
    printer.Print({QStringLiteral("ERROR"), QStringLiteral("short"), QStringLiteral("é"), 0, 0});
    const std::string output = testing::internal::GetCapturedStdout();
    printer.Close();
    EXPECT_EQ(output, "[INFOR: 1234567890123456789012...] long\n"
                      "[DEBUG: 1234567890123456789012345] exact\n"
                      "[ERROR: short                    ] \xC3\xA9\n");
}
