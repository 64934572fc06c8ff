/*
 * Holds the settings, the lists and the download state of one updater, and gives the dialog its
 * commands and progress. The product settings have to be set before a check, because folders, list
 * names and the request address are built from them. The lists and plain flags belong to the
 * thread that runs the checks; the worker reports through the atomic members alone. Completion
 * comes back as a notification, which copies the worker's marks into the server list.
 */
#pragma once

// Keeps the installed program current: asks the update service for the files
// of the current release, decides what to download, downloads it on a thread
// of its own, verifies every copy (size, CRC-32 and, for program and library
// files, the maker's signature) and hands the verified set to the installer
// program, after which the program ends through its normal shut-down.

#include "mtTypes.h"
#include "mtUpdaterFiles.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace pugi {
class xml_node;
}
class TUpdaterForm;

class TmtUpdater : public QObject
{
public:
    explicit TmtUpdater(QObject *AOwner = nullptr);
    // Defined in the source file, where TUpdaterForm is complete, since the unique_ptr cannot
    // delete an incomplete type.
    ~TmtUpdater() override;

    QString ProductCode() const { return FProductCode; }
    void SetProductCode(const QString &AValue) { FProductCode = AValue; }
    QString ProductBuild() const { return FProductBuild; }
    void SetProductBuild(const QString &AValue) { FProductBuild = AValue; }
    QString ProductName() const { return FProductName; }
    void SetProductName(const QString &AValue) { FProductName = AValue; }
    QString ProductRegKey() const { return FProductRegKey; }
    void SetProductRegKey(const QString &AValue) { FProductRegKey = AValue; }
    QString HalvexUserID() const { return FHalvexUserID; }
    void SetHalvexUserID(const QString &AValue) { FHalvexUserID = AValue; }
    QString FullVersionLink() const { return FFullVersionLink; }
    void SetFullVersionLink(const QString &AValue) { FFullVersionLink = AValue; }
    QString ExeFile() const { return FExeFile; }
    void SetExeFile(const QString &AValue) { FExeFile = AValue; }
    QString ExeParameter() const { return FExeParameter; }
    void SetExeParameter(const QString &AValue) { FExeParameter = AValue; }
    bool AutoUpdate() const { return FAutoUpdate; }
    void SetAutoUpdate(bool AValue) { FAutoUpdate = AValue; }
    bool AutoUpdateAndShowInstall() const { return FAutoUpdateAndShowInstall; }
    void SetAutoUpdateAndShowInstall(bool AValue) { FAutoUpdateAndShowInstall = AValue; }
    PmtCommunicateInfo CommunicateInfo() const { return FCommunicateInfo; }
    // The pointer is kept as given and not deleted here. It must stay valid during checks and
    // downloads, and the worker uses it too.
    void SetCommunicateInfo(PmtCommunicateInfo AValue) { FCommunicateInfo = AValue; }
    QStringList KillExeNameList() const { return FKillExeNameList; }
    void SetKillExeNameList(const QStringList &AValue) { FKillExeNameList = AValue; }
    QString StopServiceName() const { return FStopServiceName; }
    void SetStopServiceName(const QString &AValue) { FStopServiceName = AValue; }

    bool NeedUpdate() const { return FNeedUpdate; }
    bool NeedUpdateForBasicFile() const { return FNeedUpdateForBasicFile; }
    bool IsUpdating() const { return FIsUpdating; }
    bool IsUpdateAborting() const { return FIsUpdateAborting; }
    QString UpdateTitle() const { return FUpdateTitle; }
    QString MoreInformationLink() const { return FMoreInformationLink; }
    const std::vector<TFileData> &ServerFiles() const { return FServerFiles; }
    const std::vector<TFileData> &ServerBasicFiles() const { return FServerBasicFiles; }
    // The sum of the list's sizes for the marked server files. Basic files are not counted.
    qint64 TotalDownloadSize() const { return FTotalDownloadSize; }
    const QStringList &CheckLog() const { return FCheckLog; }
    // Bytes, readable while the worker runs. The position can pass the maximum, because signature
    // transfers move it but are not in the total.
    double Position() const { return FPosition.load(); }
    double Maximum() const { return FMaximum.load(); }
    TUpdaterForm &Form() const { return *FForm; }

    // The folders of the program and of the update's files, each ending in "/".
    QString ProgramFolder() const;
    QString DownloadFolder() const;
    QString SavedListPath() const;
    QString InstalledListPath() const;

    // Called after a successful transfer but before the copies are verified, so it does not mean
    // that the update can be installed.
    std::function<void(QObject *)> OnCompleted;
    std::function<void(QObject *, const QString &)> OnFailed;
    std::function<void(QObject *)> OnLater;
    // Called after the last verification, before other processes are ended and the installer is
    // started.
    std::function<void(QObject *)> OnRestartBegin;
    // Opens a web page of the maker; the desktop's browser unless set.
    std::function<void(const QString &)> OnOpenWebPage;

    void CheckUpdate(bool AShowResult);
    bool UpdateCheck(bool AShowForm, bool AShowModeless, bool AShowLatestVersionMessage);
    // Blocks until the worker has ended. A call made while another is in progress returns at once.
    void UpdateAbort();
    void UpdaterFormClose(bool AHideOnly);

    // The dialog's commands.
    void Update();
    void InstallNow();
    void Later();
    void OpenFullVersionPage();

private:
    // A copy of what the worker needs from one server file, so that it does not have to read the
    // list owned by the other thread.
    struct TDownloadItem
    {
        // The place in FServerFiles and in FDownloadedMarks. The list must keep its order until
        // DownloadDone has run.
        qsizetype Index;
        // The name without any folder part, so the copy lands directly in the download folder.
        QString LocalName;
        QString Path;
        quint32 Size;
        quint32 Checksum;
        // Set for program and library files, for which a signature file is fetched as well.
        bool Signed;
    };

    void Log(const QString &ALine) { FCheckLog.append(ALine); }
    bool InstallerPresent();
    void ShowFullVersionMessage();
    void CheckProper(bool AShowLatestVersionMessage);
    bool Fetch(const QString &AType);
    void ParseList(const QString &AText);
    bool CompareSavedList();
    bool LoadInstalledList();
    void DecideFullUpdate();
    void CompareBuilds();
    void CompareBasicFiles();
    void WriteCheckLog();
    TmtUpdateFolders UpdateFolders() const;

    void ShowingStep(bool AShowModeless);
    void StartDownload();
    void DownloadRun(std::vector<TDownloadItem> AItems);
    bool DownloadOne(const TDownloadItem &AItem);
    void DownloadDone(bool ASuccess);
    void FinishingStep();
    bool VerifyDownloads();
    bool StartInstaller();

    QString FProductCode;
    QString FProductBuild;
    QString FProductName;
    QString FProductRegKey;
    QString FHalvexUserID;
    QString FFullVersionLink;
    QString FExeFile;
    QString FExeParameter;
    bool FAutoUpdate = true;
    bool FAutoUpdateAndShowInstall = false;
    PmtCommunicateInfo FCommunicateInfo = nullptr;
    QStringList FKillExeNameList;
    QString FStopServiceName;

    bool FNeedUpdate = false;
    bool FNeedUpdateForBasicFile = false;
    bool FIsUpdating = false;
    // True only inside UpdateAbort. It blocks re-entry and keeps the failure page from appearing.
    bool FIsUpdateAborting = false;
    QString FUpdateTitle = QStringLiteral("New Version");
    QString FMoreInformationLink;
    // The text as received. It is kept because a successful download saves it as the list of the
    // waiting files.
    QString FLastReply;
    std::vector<TFileData> FInstalledFiles;
    std::vector<TFileData> FServerFiles;
    std::vector<TFileData> FServerBasicFiles;
    bool FDowngrade = false;
    qint64 FTotalDownloadSize = 0;
    QStringList FCheckLog;

    std::unique_ptr<TUpdaterForm> FForm;
    // Must be joined before it is assigned again or destroyed.
    std::thread FDownloadThread;
    std::atomic<bool> FStopDownload{false};
    // Written by the worker and read after the join. The vector is replaced only while no worker
    // runs.
    std::vector<std::atomic<bool>> FDownloadedMarks;
    // Bytes of completed or reused files in this run; the base to which the current transfer is
    // added for FPosition.
    std::atomic<qint64> FFinishedBytes{0};
    std::atomic<double> FPosition{0};
    std::atomic<double> FMaximum{0};
};
