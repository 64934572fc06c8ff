/*
 * Takes the oldest queued log entry on a thread of its own, prints it to the console or a file,
 * and removes it from the queue only afterwards. A printer that throws std::exception is therefore
 * handed the same entry again after a pause. The file printer builds on this: a failed Print
 * closes the file and rethrows, and the next Print opens it anew. While open, the file carries an
 * exclusive flock, by which another writer knows to choose a different name.
 */
#include "krLogThread.h"

#include "mtSystemInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kKeptLogFiles = 15;
constexpr auto kRetryDelay = std::chrono::milliseconds(1000);

// The locale's long time format without its time zone, which the system's
// own long time format does not show.
QString TimeFormat(const QLocale &ALocale)
{
    // Letters between apostrophes are literal text in a Qt format, so a "t" is dropped only
    // outside them: "h:mm:ss AP t" becomes "h:mm:ss AP" once the trailing blank is trimmed.
    QString format;
    bool quoted = false;
    for (const QChar c : ALocale.timeFormat(QLocale::LongFormat)) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        format += c;
    }
    return format.trimmed();
}

// The short date, a blank and the long time; the date alone at midnight.
QString DateTimeText(delphi::TDateTime ATime)
{
    const QLocale locale;
    const QDateTime clock = delphi::ToQDateTimeUtc(ATime);
    QString text = locale.toString(clock.date(), QLocale::ShortFormat);
    // The whole part of the value is the day and the fraction the time of day: 45000.5 shows date
    // and time, 45000.0 the date alone.
    if (ATime != std::floor(ATime))
        text += QLatin1Char(' ') + locale.toString(clock.time(), TimeFormat(locale));
    return text;
}

// Tabs separate the five fields of a line, so a tab inside a field would shift the columns after
// it.
QString WithoutTabs(QString AText)
{
    return AText.replace(QLatin1Char('\t'), QLatin1Char(' '));
}

QString LogLine(const TkrrLogItem &ALogItem)
{
    // The five-argument arg fills all places in one pass, so a "%1" inside a message stays as it
    // is.
    QString line = QStringLiteral("%1\t%2\t%3\t%4\t%5")
                       .arg(WithoutTabs(ALogItem.Mode), WithoutTabs(ALogItem.Name), WithoutTabs(ALogItem.Msg),
                            DateTimeText(ALogItem.Time), QString::number(ALogItem.ThreadID));
    return line.replace(QLatin1String("\r\n"), QString(QChar(11)));
}

// Another writer holds the file: a running log keeps an exclusive lock on it.
bool IsInUse(const QString &APath)
{
    QFile file(APath);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return true;
    // A shared lock is refused while another open file holds the exclusive one. If it is granted,
    // it goes again when the local QFile closes on return.
    return flock(file.handle(), LOCK_SH | LOCK_NB) != 0;
}

} // namespace

// The thread runs from within the constructor, so all that run uses must be initialised before
// start. AQueue is kept by reference and must outlive the thread.
TkrLogThread::TkrLogThread(TkrLogQueue &AQueue, std::shared_ptr<IkrLogPrinter> APrinter)
    : FQueue(AQueue), FPrinter(std::move(APrinter))
{
    setObjectName(QStringLiteral("LogThread"));
    start(QThread::IdlePriority);
}

// Waits for run to return, since run still uses the members; a Print in progress is finished
// first.
TkrLogThread::~TkrLogThread()
{
    Terminate();
    wait();
}

void TkrLogThread::Terminate()
{
    auto lock = FQueue.Lock();
    FTerminated = true;
    FQueue.PulseAll();
}

bool TkrLogThread::IsTerminated()
{
    auto lock = FQueue.Lock();
    return FTerminated;
}

void TkrLogThread::run()
{
    try {
        FPrinter->Open();
    } catch (...) {
        // Entries keep queuing (within the queue's limit) until the log is started again.
        return;
    }
    while (!IsTerminated()) {
        TkrrLogItem item;
        {
            // The check of FTerminated, the look at the queue and the wait share one lock, so the
            // pulse of Terminate cannot slip in between and be missed. Peek only copies the entry,
            // and the lock is released before the slow printing, so logging threads are not held
            // up by it.
            auto lock = FQueue.Lock();
            if (FTerminated)
                break;
            if (!FQueue.Peek(item)) {
                FQueue.Wait(lock);
                continue;
            }
        }
        try {
            FPrinter->Print(item);
        } catch (const std::exception &) {
            // The entry stays first in the queue and is tried again.
            auto lock = FQueue.Lock();
            // Terminate cuts the pause short; other pulses only test the predicate again.
            FQueue.WaitFor(lock, kRetryDelay, [this] { return FTerminated; });
            continue;
        } catch (...) {
            // An exception not derived from std::exception ends the writer for good, though the
            // printer is still closed below.
            break;
        }
        auto lock = FQueue.Lock();
        if (!FTerminated) {
            TkrrLogItem printed;
            // Removes the entry just printed: new entries go to the end, and a queue that
            // overflows keeps its oldest ones, so the first place has not changed hands meanwhile.
            FQueue.Dequeue(printed);
        }
    }
    try {
        FPrinter->Close();
    } catch (...) {
        // Nothing is left to report a failing close to.
    }
}

void TkrConsoleLogPrinter::Open()
{
    // The console of the process is the terminal it was started from; there
    // is none to obtain.
}

void TkrConsoleLogPrinter::Close()
{}

void TkrConsoleLogPrinter::Print(const TkrrLogItem &ALogItem)
{
    // The name always fills 25 columns: one of 25 characters stays whole, one of 30 is cut to 22
    // plus three dots.
    const QString name =
        ALogItem.Name.size() <= 25 ? ALogItem.Name.leftJustified(25) : ALogItem.Name.left(22) + QStringLiteral("...");
    const QByteArray line = (QLatin1Char('[') + ALogItem.Mode + QStringLiteral(": ") + name + QStringLiteral("] ")
                             + ALogItem.Msg + QLatin1Char('\n'))
                                .toUtf8();
    // Flushing here brings a write error out while the entry is still queued, so that it can be
    // tried again.
    if (std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout) != static_cast<size_t>(line.size())
        || std::fflush(stdout) != 0)
        throw std::runtime_error("The console cannot be written.");
}

TkrFileLogPrinter::TkrFileLogPrinter(const QString &ALogFileNamePrefix, const QString &ALogFileSubDirectory,
                                     bool ASaveExePath)
    : FLogFileNamePrefix(ALogFileNamePrefix)
{
    // cleanPath also drops doubled and trailing slashes, so an empty sub-folder gives the base
    // folder itself.
    const QString base =
        ASaveExePath ? TmtSystemInfo::GetExePath() : TmtSystemInfo::GetApplicationDataDir() + QStringLiteral("Halvex/");
    QString sub = ALogFileSubDirectory;
    sub.replace(QLatin1Char('\\'), QLatin1Char('/'));
    FLogFileDirectory = QDir::cleanPath(base + sub);
}

TkrFileLogPrinter::~TkrFileLogPrinter()
{
    Close();
}

QString TkrFileLogPrinter::FileName(const QString &ASuffix) const
{
    return FLogFileDirectory + QLatin1Char('/') + FLogFileNamePrefix + ASuffix + QStringLiteral(".log");
}

void TkrFileLogPrinter::Open()
{
    FLogFilePath = FileName(QString());
    // With the prefix "app", tries app.log, app(1).log, app(2).log and so on until one is not in
    // use.
    for (int n = 1; IsInUse(FLogFilePath); ++n)
        FLogFilePath = FileName(QStringLiteral("(%1)").arg(n));
    // The order matters: the earlier file must be moved away before OpenWriter, which appends to
    // whatever bears the name. Prune runs in between and so does not count a file that OpenWriter
    // creates.
    MoveToDatedName();
    Prune();
    OpenWriter();
}

void TkrFileLogPrinter::MoveToDatedName() const
{
    if (!QFileInfo::exists(FLogFilePath))
        return;
    // The dated name leaves out a number such as "(1)", and QFile::rename does not overwrite an
    // existing file.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // When the dated name is taken, the file keeps its name and is continued.
    QFile::rename(FLogFilePath, FileName(QLatin1Char('-') + stamp));
}

void TkrFileLogPrinter::Prune() const
{
    // Counts every .log file in the folder, whatever its prefix.
    QFileInfoList files =
        QDir(FLogFileDirectory).entryInfoList({QStringLiteral("*.log")}, QDir::Files | QDir::Hidden | QDir::System);
    if (files.size() <= kKeptLogFiles)
        return;
    const auto writeTime = [](const QFileInfo &AFile) {
        const QDateTime time = AFile.lastModified();
        return time.isValid() ? time.toMSecsSinceEpoch() : 0;
    };
    // Oldest first, a file without a valid time counting as oldest. Of 18 files, those at 0, 1 and
    // 2 are removed.
    std::stable_sort(files.begin(), files.end(),
                     [&](const QFileInfo &A, const QFileInfo &B) { return writeTime(A) < writeTime(B); });
    for (qsizetype i = 0; i < files.size() - kKeptLogFiles; ++i)
        QFile::remove(files.at(i).filePath());
}

void TkrFileLogPrinter::OpenWriter()
{
    // Print calls this for each entry, so an open file is kept, and one closed after a failure is
    // opened again, its folder included.
    if (FFileWriter)
        return;
    if (!QDir().mkpath(FLogFileDirectory))
        throw std::runtime_error(
            QStringLiteral("The log folder %1 cannot be made.").arg(FLogFileDirectory).toStdString());
    auto file = std::make_unique<QFile>(FLogFilePath);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error(QStringLiteral("The log file %1 cannot be opened: %2")
                                     .arg(FLogFilePath, file->errorString())
                                     .toStdString());
    // Marks the file as in use for other writers; readers are not hindered.
    flock(file->handle(), LOCK_EX | LOCK_NB);
    // Only an empty file gets the byte-order mark; a continued one already has its beginning.
    if (file->size() == 0 && (file->write("\xEF\xBB\xBF", 3) != 3 || !file->flush()))
        throw std::runtime_error(QStringLiteral("The log file %1 cannot be written: %2")
                                     .arg(FLogFilePath, file->errorString())
                                     .toStdString());
    // Handed over only when all has succeeded, so a throw above leaves no half-prepared writer
    // behind.
    FFileWriter = std::move(file);
}

bool TkrFileLogPrinter::WriterStillNamesFile() const
{
    // A file deleted or replaced while open would swallow every later entry.
    struct stat opened
    {};
    struct stat named
    {};
    // Device and inode together identify a file, so a new file under the same name is told from
    // the one held open.
    return fstat(FFileWriter->handle(), &opened) == 0 && stat(QFile::encodeName(FLogFilePath).constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

void TkrFileLogPrinter::Print(const TkrrLogItem &ALogItem)
{
    try {
        OpenWriter();
        if (!WriterStillNamesFile())
            throw std::runtime_error(QStringLiteral("The log file %1 is gone.").arg(FLogFilePath).toStdString());
        const QByteArray line = LogLine(ALogItem).toUtf8() + "\r\n";
        // write may only fill the buffer of QFile; the flush makes a full disk show before the
        // entry leaves the queue.
        if (FFileWriter->write(line) != line.size() || !FFileWriter->flush())
            throw std::runtime_error(QStringLiteral("The log file %1 cannot be written: %2")
                                         .arg(FLogFilePath, FFileWriter->errorString())
                                         .toStdString());
    } catch (...) {
        // Without closing, each retry would meet the same stale file; after it, OpenWriter starts
        // from the path again.
        Close();
        throw;
    }
}

// May be called repeatedly, as after a failed Print and again by the destructor. Closing also
// releases the flock.
void TkrFileLogPrinter::Close()
{
    if (!FFileWriter)
        return;
    FFileWriter->flush();
    FFileWriter->close();
    FFileWriter.reset();
}
