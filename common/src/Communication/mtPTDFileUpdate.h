#pragma once

// Keeps the per-user copy of "ports.ptd" current: the start-up load refreshes
// it from the installed file (or, when there is neither, downloads one)
// before reading it, and the update replaces it by a download from the
// online service and reloads it. A downloaded file takes the place of the
// per-user file only once it has been read whole, so that a broken download
// never replaces a good file.
//
// Whoever calls either operation stops the SECA indexing of that port data
// file first and starts it again afterwards.

#include <QString>

class TmtCommunicator;
class TmtPTDFile;

class TmtPTDFileUpdate
{
public:
    TmtPTDFileUpdate() = delete;

    static constexpr auto kPortFileName = "ports.ptd";
    static constexpr auto kTemporaryFileName = "ports_tmp.ptd";
    // A download of this size or less is an error page, not port data.
    static constexpr qint64 kSmallestPortFile = 350000;

    // "ports.ptd" in "Halvex" below the per-user application data.
    static QString UserFilePath();
    // "ports.ptd" beside the program, unless UseInstalledFolder named another folder.
    static QString InstalledFilePath();
    // Takes the installed file from another folder from now on (tests,
    // tools); an empty folder returns to the program's own.
    static void UseInstalledFolder(const QString &AFolder);

    // With a per-user file: the installed file replaces it when newer, then
    // it is read; errors reach the caller. Without one: the installed file is
    // copied, or else one is downloaded through ACommunicator, and read; any
    // error then raises EmtStartUpError "Failed to load port data file." that
    // ends as a failed result. The result is the load's, false when nothing
    // was read. The start-up errors of the load itself reach the caller as
    // they are.
    static bool LoadAndSetPortList(TmtPTDFile &APTDFile, TmtCommunicator *ACommunicator, bool AShowFullCountryName);

    // Downloads the port data file from the service, or from the file host
    // when the service gives no file larger than kSmallestPortFile; a file
    // that reads whole replaces the per-user file and is loaded. False, with
    // the per-user file and the loaded data as they were, on any failure but
    // a start-up error of the load (a file held by another program), which
    // reaches the caller.
    static bool UpdatePortList(TmtPTDFile &APTDFile, TmtCommunicator *ACommunicator, bool AShowFullCountryName);
};
