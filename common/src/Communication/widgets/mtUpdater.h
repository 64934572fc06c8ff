#pragma once

// Keeps the installed program current: asks the update service for the files
// of the current release, decides what to download, downloads it on a thread
// of its own, verifies every copy (size, CRC-32 and, for program and library
// files, the maker's signature) and hands the verified set to the installer
// program, after which the program ends through its normal shut-down. The
// service may instead ask for its full installer, which is downloaded,
// verified the same way and started on its own. Users without the right to
// install get the basic files only: data files in folders of their own,
// downloaded on a second thread, verified and moved into place.

#include "mtTypes.h"
#include "mtUpdaterFiles.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <algorithm>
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
    // The delay before downloaded basic files are moved into place, at least.
    static constexpr int kMinIntervalForCommCopy = 1000; // ms
    // A move that fails is tried again after this long, this many more times.
    static constexpr int kMoveRetryInterval = 500; // ms
    static constexpr int kMoveRetries = 10;
    // The most that one file of the list may bring; the full installer has no limit.
    static constexpr qint64 kTransferLimit = 20480000;

    explicit TmtUpdater(QObject *AOwner = nullptr);
    ~TmtUpdater() override;

    QString ProductCode() const { return FProductCode; }
    // Also picks the alert picture of the product.
    void SetProductCode(const QString &AValue);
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
    int IntervalForCommCopy() const { return FIntervalForCommCopy; }
    void SetIntervalForCommCopy(int AValue) { FIntervalForCommCopy = std::max(AValue, kMinIntervalForCommCopy); }
    PmtCommunicateInfo CommunicateInfo() const { return FCommunicateInfo; }
    void SetCommunicateInfo(PmtCommunicateInfo AValue) { FCommunicateInfo = AValue; }
    QStringList KillExeNameList() const { return FKillExeNameList; }
    void SetKillExeNameList(const QStringList &AValue) { FKillExeNameList = AValue; }
    QString StopServiceName() const { return FStopServiceName; }
    void SetStopServiceName(const QString &AValue) { FStopServiceName = AValue; }

    bool NeedUpdate() const { return FNeedUpdate; }
    bool NeedUpdateForBasicFile() const { return FNeedUpdateForBasicFile; }
    bool IsUpdating() const { return FIsUpdating; }
    bool IsUpdatingForBasicFile() const { return FIsUpdatingForBasicFile; }
    bool IsUpdateAborting() const { return FIsUpdateAborting; }
    QString UpdateTitle() const { return FUpdateTitle; }
    QString MoreInformationLink() const { return FMoreInformationLink; }
    const std::vector<TFileData> &ServerFiles() const { return FServerFiles; }
    const std::vector<TFileData> &ServerBasicFiles() const { return FServerBasicFiles; }
    // The service asks for its full installer in place of single files.
    bool ForceUpdate() const { return FForced; }
    qint64 TotalDownloadSize() const { return FTotalDownloadSize; }
    const QStringList &CheckLog() const { return FCheckLog; }
    double Position() const { return FPosition.load(); }
    double Maximum() const { return FMaximum.load(); }
    TUpdaterForm &Form() const { return *FForm; }
    // The picture of the product's notices.
    QImage AlertPicture() const;

    // The folders of the program and of the update's files, each ending in "/".
    QString ProgramFolder() const;
    QString DownloadFolder() const;
    QString BasicDownloadFolder() const;
    QString SavedListPath() const;
    QString InstalledListPath() const;
    // Where the full installer is downloaded; empty when the list names none.
    QString InstallerCopyPath() const;

    std::function<void(QObject *)> OnCompleted;
    std::function<void(QObject *, const QString &)> OnFailed;
    std::function<void(QObject *)> OnLater;
    std::function<void(QObject *)> OnRestartBegin;
    // Opens a web page of the maker; the desktop's browser unless set.
    std::function<void(const QString &)> OnOpenWebPage;

    void CheckUpdate(bool AShowResult);
    bool UpdateCheck(bool AShowForm, bool AShowModeless, bool AShowLatestVersionMessage);
    bool UpdateCheckForBasicFiles();
    void UpdateAbort();
    void UpdaterFormClose(bool AHideOnly);

    // The dialog's commands.
    void Update();
    void InstallNow();
    void Later();
    void OpenFullVersionPage();

private:
    enum class TDownloadKind { Files, Installer, BasicFiles };
    enum class TFetchResult { Fetched, Nothing, Failed };

    struct TDownloadItem
    {
        qsizetype Index; // in the server list; -1 for the full installer
        QString LocalName;
        QString Path;
        quint32 Size;
        quint32 Checksum;
        bool Signed;
    };

    struct TPendingMove
    {
        size_t Index; // in the server basic list
        int Retries;
    };

    void Log(const QString &ALine) { FCheckLog.append(ALine); }
    bool InstallerPresent();
    void ShowFullVersionMessage();
    void ShowAlert(const QString &AText);
    void ShowProgressAlert();
    // A check while a download runs tells how far it is and ends silently.
    void RefuseWhileUpdating();
    void CheckProper(bool AShowLatestVersionMessage);
    TFetchResult Fetch(const QString &AType, bool AShowError);
    void ParseList(const QString &AText);
    bool CompareSavedList();
    bool LoadInstalledList();
    bool CheckForcedInstaller();
    void DecideFullUpdate();
    void CompareBuilds();
    void CompareBasicFiles();
    void WriteCheckLog();
    TmtUpdateFolders UpdateFolders() const;

    static TDownloadItem ItemOf(qsizetype AIndex, const TFileData &AFile);
    static std::vector<TDownloadItem> MarkedItems(const std::vector<TFileData> &AFiles);
    TDownloadItem InstallerItem() const;
    QString FolderOf(TDownloadKind AKind) const;
    bool IsSoundCopy(const QString &APath, const TDownloadItem &AItem) const;
    // True for a sound copy; any other copy is deleted, and that is logged.
    bool KeepSoundCopy(const QString &APath, const TDownloadItem &AItem) const;
    bool InstallerCopyReady() const;

    void ShowingStep(bool AShowModeless);
    void StartDownload();
    void DownloadRun(std::vector<TDownloadItem> AItems, TDownloadKind AKind);
    bool DownloadOne(const TDownloadItem &AItem, TDownloadKind AKind);
    void DownloadDone(bool ASuccess);
    void FinishingStep();
    bool VerifyDownloads();
    void InstallFullInstaller();
    bool StartElevated(const QString &AProgram, const QStringList &AArguments) const;

    void StartBasicFilesDownload();
    void BasicFilesDone(bool ASuccess);
    void MoveStep();
    // False when the move failed and may succeed when tried again.
    bool MoveBasicFile(const TFileData &AFile);

    QString FProductCode;
    int FAlertPicture = 0;
    QString FProductBuild;
    QString FProductName;
    QString FProductRegKey;
    QString FHalvexUserID;
    QString FFullVersionLink;
    QString FExeFile;
    QString FExeParameter;
    bool FAutoUpdate = true;
    bool FAutoUpdateAndShowInstall = false;
    int FIntervalForCommCopy = kMinIntervalForCommCopy;
    PmtCommunicateInfo FCommunicateInfo = nullptr;
    QStringList FKillExeNameList;
    QString FStopServiceName;

    bool FNeedUpdate = false;
    bool FNeedUpdateForBasicFile = false;
    bool FIsUpdating = false;
    bool FIsUpdatingForBasicFile = false;
    bool FIsUpdateAborting = false;
    QString FUpdateTitle = QStringLiteral("New Version");
    QString FMoreInformationLink;
    QString FLastReply;
    std::vector<TFileData> FInstalledFiles;
    std::vector<TFileData> FServerFiles;
    std::vector<TFileData> FServerBasicFiles;
    bool FDowngrade = false;
    bool FForced = false;
    QString FForcedPath;
    QString FForcedName;
    quint32 FForcedSize = 0;
    quint32 FForcedChecksum = 0;
    qint64 FTotalDownloadSize = 0;
    QStringList FCheckLog;

    std::unique_ptr<TUpdaterForm> FForm;
    std::thread FDownloadThread;
    std::thread FBasicFilesThread;
    std::atomic<bool> FStopDownload{false};
    std::vector<std::atomic<bool>> FDownloadedMarks;
    std::atomic<qint64> FFinishedBytes{0};
    std::atomic<double> FPosition{0};
    std::atomic<double> FMaximum{0};
    QTimer FMoveTimer;
    std::vector<TPendingMove> FPendingMoves;
};
