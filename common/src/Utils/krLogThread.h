#pragma once

// The writer side of the log: one thread per running log takes the queued
// entries and hands each to a printer, removing an entry only once it has
// been written, so that a failing output delays entries instead of losing them.

#include "krLog.h"

#include <QFile>
#include <QString>
#include <QThread>

#include <memory>

class IkrLogPrinter
{
public:
    virtual ~IkrLogPrinter() = default;
    // Called once on the writer thread before the first Print.
    virtual void Open() = 0;
    // Called once on the writer thread after the last Print.
    virtual void Close() = 0;
    // Raises std::exception (or a subclass) when the entry could not be written.
    virtual void Print(const TkrrLogItem &ALogItem) = 0;
};

class TkrLogThread final : public QThread
{
public:
    // Starts at once, at idle priority, named "LogThread".
    TkrLogThread(TkrLogQueue &AQueue, std::shared_ptr<IkrLogPrinter> APrinter);
    ~TkrLogThread() override;

    // Asks the writer to end and wakes it; may be called from any thread.
    void Terminate();

protected:
    void run() override;

private:
    bool IsTerminated();

    TkrLogQueue &FQueue;
    std::shared_ptr<IkrLogPrinter> FPrinter;
    bool FTerminated = false; // guarded by the queue's monitor
};

// Writes "[MODE : name padded to 25] message" lines to the standard output,
// the console of the process.
class TkrConsoleLogPrinter : public IkrLogPrinter
{
public:
    void Open() override;
    void Close() override;
    void Print(const TkrrLogItem &ALogItem) override;
};

// Writes the log file: UTF-8 with byte-order mark, one line per entry
// "Mode TAB Name TAB Msg TAB time TAB thread", CR LF; line breaks inside an
// entry become vertical tabs. Each run starts a new file; the earlier file
// moves to a dated name, and only the 15 most recently written remain.
class TkrFileLogPrinter : public IkrLogPrinter
{
public:
    // The folder is ALogFileSubDirectory under the program's folder when
    // ASaveExePath is true, else under "Halvex" in the roaming application
    // data. Backslashes in the sub-folder separate folders.
    TkrFileLogPrinter(const QString &ALogFileNamePrefix, const QString &ALogFileSubDirectory, bool ASaveExePath);
    ~TkrFileLogPrinter() override;

    const QString &LogFileDirectory() const { return FLogFileDirectory; }
    // The file in use, chosen by Open.
    const QString &LogFilePath() const { return FLogFilePath; }

    void Open() override;
    void Close() override;
    void Print(const TkrrLogItem &ALogItem) override;

private:
    QString FileName(const QString &ASuffix) const;
    void MoveToDatedName() const;
    void Prune() const;
    void OpenWriter();
    bool WriterStillNamesFile() const;

    QString FLogFileNamePrefix;
    QString FLogFileDirectory;
    QString FLogFilePath;
    std::unique_ptr<QFile> FFileWriter;
};
