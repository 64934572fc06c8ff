/*
 * Carries an update through checking, downloading, verifying and installing, all working on the
 * file list received from the service. A check compares that list with the one saved by an earlier
 * download and the one beside the program, and marks the entries to fetch. The marked entries are
 * copied for a worker thread, which reports through atomics and one notification to DownloadDone.
 * Verification runs before the finished page is shown and again before the installer starts, since
 * files may wait on disk between program runs. The saved list links these runs: while it exists, a
 * completed download counts as waiting.
 */
#include "mtUpdater.h"

#include "CRC32.h"
#include "CodeSignature.h"
#include "Folders.h"
#include "HttpComponent.h"
#include "InstallationSettings.h"
#include "ProcessList.h"
#include "SaveFile.h"
#include "Shell.h"
#include "SilentAbort.h"
#include "Ui.h"
#include "krLog.h"
#include "mtDownloaderUtils.h"
#include "mtMessage.h"
#include "mtSystemInfo.h"
#include "mtURL.h"
#include "mtUpdateDecision.h"
#include "mtUpdaterForm.h"
#include "mtUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

QString BoolText(bool AValue)
{
    return AValue ? kTrue : kFalse;
}

quint32 FileCRC(const QString &APath)
{
    quint32 crc = 0;
    CalcFileCRC32(APath, crc);
    return crc;
}

// An absent attribute reads as empty text or 0, so an element without a name still becomes an
// entry. StartDownload later leaves it out because its plain name is empty.
TFileData ReadFileElement(const pugi::xml_node &ANode)
{
    TFileData file;
    file.Name = QString::fromUtf8(ANode.attribute("name").value());
    file.Build = ANode.attribute("build").as_int();
    file.DestDir = QString::fromUtf8(ANode.attribute("destdir").value());
    file.Path = QString::fromUtf8(ANode.attribute("path").value());
    file.Size = ANode.attribute("size").as_uint();
    file.Checksum = ANode.attribute("checksum").as_uint();
    return file;
}

} // namespace

// The form is built before the thread and the atomics, which are declared after it. Its
// constructor may keep the reference but must not ask for the position or start a download.
TmtUpdater::TmtUpdater(QObject *AOwner) : QObject(AOwner), FForm(std::make_unique<TUpdaterForm>(*this))
{
}

TmtUpdater::~TmtUpdater()
{
    // A notification already queued would call into a half-destroyed object, so it is withdrawn
    // first. UpdateAbort then joins the worker, because destroying a joinable std::thread ends the
    // process, and withdraws whatever the worker queued in the meantime.
    TmtMessage::Cancel(TmtMessageBoolMethod(this, &TmtUpdater::DownloadDone));
    UpdateAbort();
}

QString TmtUpdater::ProgramFolder() const
{
    return QFileInfo(InstallationSettings::FilePath()).absolutePath() + QLatin1Char('/');
}

QString TmtUpdater::DownloadFolder() const
{
    return plat::Folders::RoamingData() + QStringLiteral("/Halvex/updates/") + FProductCode + QLatin1Char('/');
}

// DownloadDone writes this list after a successful run. It is deleted when the service's list
// changes or a copy fails verification, so its existence tells ShowingStep that nothing needs
// downloading.
QString TmtUpdater::SavedListPath() const
{
    return DownloadFolder() + QStringLiteral("updater") + FProductCode + QStringLiteral(".dat");
}

// Has the same file name as the saved list but lies in the program folder. It is the baseline for
// the build comparison, and its absence makes every listed file due.
QString TmtUpdater::InstalledListPath() const
{
    return ProgramFolder() + QStringLiteral("updater") + FProductCode + QStringLiteral(".dat");
}

TmtUpdateFolders TmtUpdater::UpdateFolders() const
{
    // The values below go in by position, so their order must follow the struct's declaration.
    // Each ends in a slash.
    const QString roaming = plat::Folders::RoamingData() + QLatin1Char('/');
    return {ProgramFolder(), plat::Folders::Temporary() + QLatin1Char('/'), roaming + QStringLiteral("Halvex/"), roaming};
}

// Works in two passes: the first compares without the form, and the second opens the form if
// something is due. The second pass does not fetch again; it relies on the lists and marks the
// first one left in the members.
void TmtUpdater::CheckUpdate(bool AShowResult)
{
    if (!TmtSystemInfo::IsAdmin()) {
        if (AShowResult)
            plat::Ui::Instance().ShowMessageBox(
                QStringLiteral("You don't have updating right.\r\n\r\nPlease try with Administrator right of your Windows."),
                plat::MessageKind::Warning, nullptr);
        return;
    }
    if (UpdateCheck(false, false, AShowResult))
        UpdateCheck(true, true, false);
}

// Puts a waiting installer in place before looking for one. With an installer named Setup.exe, a
// file Setup.ex_ beside it takes over its name.
bool TmtUpdater::InstallerPresent()
{
    const QString installer = InstallationSettings::UpdateInstallerPath();
    const QString waiting = QFileInfo(installer).absolutePath() + QLatin1Char('/') + QFileInfo(installer).completeBaseName()
                          + QStringLiteral(".ex_");
    if (QFile::exists(waiting)) {
        // QFile::rename refuses to overwrite an existing file, so the old installer has to go
        // first.
        QFile::remove(installer);
        QFile::rename(waiting, installer);
    }
    return QFileInfo(installer).isFile();
}

void TmtUpdater::ShowFullVersionMessage()
{
    plat::Ui::Instance().ShowMessageBox(
        QStringLiteral("Update file is not valid or corrupted. Please download full version from Download site and install again."),
        plat::MessageKind::Warning, nullptr);
    OpenFullVersionPage();
}

void TmtUpdater::OpenFullVersionPage()
{
    const QString page = TmtURL::GetHalvexUrl(FFullVersionLink, QString(), QString(), QString(), QString(), false, nullptr);
    if (OnOpenWebPage)
        OnOpenWebPage(page);
    else
        plat::Shell::Open(QUrl(page));
}

// Returns true only when a check without the form found an update. With AShowForm it skips the
// comparison, shows the next step for the existing marks and returns false.
bool TmtUpdater::UpdateCheck(bool AShowForm, bool AShowModeless, bool AShowLatestVersionMessage)
{
    FCheckLog.clear();
    // This folder is a sibling of DownloadFolder(), so finished downloads and the saved list
    // survive the clean-up.
    QDir(plat::Folders::RoamingData() + QStringLiteral("/Halvex/updates/UpdaterFiles/") + FProductCode).removeRecursively();
    if (!InstallerPresent()) {
        ShowFullVersionMessage();
        FIsUpdating = false;
        Log(QStringLiteral("is not exist update file."));
        return false;
    }
    if (FIsUpdating)
        Abort();
    // No worker or queued DownloadDone may outlive this point: DownloadDone copies its marks into
    // FServerFiles by index, and CheckProper is about to replace that list.
    UpdateAbort();
    if (AShowForm) {
        ShowingStep(AShowModeless);
        return false;
    }
    CheckProper(AShowLatestVersionMessage);
    return FNeedUpdate;
}

// Goes from the strongest reason for an update to the weakest. A saved list with a higher uid, or
// a missing or unreadable installed list, makes every file due; otherwise each file is judged
// alone.
void TmtUpdater::CheckProper(bool AShowLatestVersionMessage)
{
    Log(QStringLiteral("IniEnvironmentBeforeUpdate"));
    FNeedUpdate = false;
    FNeedUpdateForBasicFile = false;
    // Reads FNeedUpdate at the moment of the call, so it has to be called after the comparisons
    // have set it.
    const auto latest = [&] {
        if (AShowLatestVersionMessage && !FNeedUpdate)
            plat::Ui::Instance().ShowMessageBox(QStringLiteral("You are already using the latest version."),
                                                plat::MessageKind::Information, nullptr);
    };
    if (!Fetch(QStringLiteral("files"))) {
        latest();
    } else {
        bool decided = CompareSavedList();
        if (!decided && !QFile::exists(InstalledListPath())) {
            Log(QStringLiteral("[Must Update] NotFoundFile: ") + InstalledListPath());
            decided = true;
        }
        if (!decided && !LoadInstalledList()) {
            Log(QStringLiteral("[Must Update] --- Except Get Current Files Info ---"));
            decided = true;
        }
        // A full update skips both comparisons, so FNeedUpdateForBasicFile stays false and no
        // basic file is marked.
        if (decided) {
            DecideFullUpdate();
        } else {
            CompareBuilds();
            CompareBasicFiles();
        }
        latest();
    }
    WriteCheckLog();
}

// Tries at most twice, and only an HTTP error leads to the second try. An empty or blank reply
// ends the fetch at once with false.
bool TmtUpdater::Fetch(const QString &AType)
{
    plat::Http http;
    TmtDownloaderUtils::HTTPSNetworkSetting(http, FCommunicateInfo);
    http.SetFollowRedirects(true);
    // The type is appended with an ampersand, so the address must already carry a query string.
    const QString address =
        TmtURL::GetHalvexUrl(GetUpdateCheckURL(), FProductCode, FProductBuild, FHalvexUserID, QString(), false, FCommunicateInfo)
        + QStringLiteral("&type=") + AType;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Log(QStringLiteral("--- Start Get Server Files Info ---"));
        try {
            FLastReply = QString::fromUtf8(http.Get(address));
        } catch (const plat::EHttpError &error) {
            Log(QStringLiteral("--- Exception Get Server Files Info ---: ") + error.Message());
            continue;
        }
        const bool fetched = !FLastReply.trimmed().isEmpty();
        if (fetched) {
            ParseList(FLastReply);
            Log(QStringLiteral("Downgrade: ") + BoolText(FDowngrade));
        }
        Log(QStringLiteral("--- End Get Server Files Info ---"));
        return fetched;
    }
    return false;
}

void TmtUpdater::ParseList(const QString &AText)
{
    pugi::xml_document document;
    const QByteArray text = AText.toUtf8();
    // The members are cleared after this test, so text that does not parse leaves the previous
    // lists and the downgrade flag as they were.
    if (!document.load_buffer(text.constData(), static_cast<size_t>(text.size())))
        return;
    const pugi::xml_node root = document.document_element();
    FDowngrade = mtUpdaterFiles::ReadBoolText(QString::fromUtf8(root.attribute("downgrade").value()));
    FServerFiles.clear();
    FServerBasicFiles.clear();
    for (const pugi::xml_node child : root.children()) {
        // A string_view makes the comparisons below compare characters; comparing the raw pointers
        // would not.
        const std::string_view name = child.name();
        if (name == "title")
            FUpdateTitle = QString::fromUtf8(child.text().get());
        else if (name == "link")
            FMoreInformationLink = QString::fromUtf8(child.text().get());
        else if (name == "file")
            FServerFiles.push_back(ReadFileElement(child));
        else if (name == "basics")
            for (const pugi::xml_node basic : child.children())
                FServerBasicFiles.push_back(ReadFileElement(basic));
    }
}

// Returns true when the change from the saved list to the reply calls for a full update. Without a
// saved list, or when either text cannot be loaded, it returns false and the installed list
// decides.
bool TmtUpdater::CompareSavedList()
{
    if (!QFile::exists(SavedListPath()))
        return false;
    const QString temporary = DownloadFolder() + QStringLiteral("updater") + FProductCode + QStringLiteral("_temp.dat");
    Log(QStringLiteral("Compare Data Files: ") + SavedListPath() + QStringLiteral(" and ") + temporary);
    pugi::xml_document saved;
    pugi::xml_document reply;
    bool decided = false;
    const QByteArray replyBytes = FLastReply.toUtf8();
    if (saved.load_file(QFile::encodeName(SavedListPath()).constData()) && plat::WriteWhole(temporary, replyBytes)
        && reply.load_file(QFile::encodeName(temporary).constData())) {
        // Both documents are written out again in one format before their checksums are taken, so
        // a difference in indentation alone does not count as a change. DownloadDone saves the
        // list indented, so comparing raw bytes could report a change where there is none.
        const auto textOf = [](const pugi::xml_document &ADocument) {
            std::ostringstream out;
            ADocument.save(out);
            return QByteArray::fromStdString(out.str());
        };
        quint32 oldCRC = 0;
        quint32 newCRC = 0;
        CalcStringCRC32(textOf(saved), oldCRC);
        CalcStringCRC32(textOf(reply), newCRC);
        if (oldCRC != newCRC) {
            // The waiting download belongs to an older list. Without this removal ShowingStep
            // would go straight to the finished page.
            QFile::remove(SavedListPath());
            // A reply with a lower uid than the saved list makes every file due: 9 against a saved
            // 12 gives true, 13 against 12 gives false. The defaults differ, 1 for the reply and 0
            // for the saved list, so two lists without a uid compare as 1 < 0 and give false.
            decided = reply.document_element().attribute("uid").as_int(1) < saved.document_element().attribute("uid").as_int(0);
        }
    }
    QFile::remove(temporary);
    return decided;
}

// False means that the file could not be loaded. A list that loads but has no file elements is a
// success, and each server file is then judged without an installed entry.
bool TmtUpdater::LoadInstalledList()
{
    Log(QStringLiteral("--- Start Get Current Files Info ---"));
    pugi::xml_document installed;
    if (!installed.load_file(QFile::encodeName(InstalledListPath()).constData()))
        return false;
    Log(QStringLiteral("--- End Get Current Files Info ---"));
    FInstalledFiles.clear();
    for (const pugi::xml_node file : installed.document_element().children("file")) {
        FInstalledFiles.push_back(ReadFileElement(file));
        Log(QStringLiteral("%1 file: %2:%3").arg(FInstalledFiles.size() - 1).arg(FInstalledFiles.back().Name).arg(FInstalledFiles.back().Build));
    }
    Log(QStringLiteral("----------------------------------"));
    return true;
}

// Marks every entry without looking at what is installed or where it would go. The total becomes
// the progress maximum in StartDownload, so it must cover the same entries as the marks.
void TmtUpdater::DecideFullUpdate()
{
    FNeedUpdate = true;
    FTotalDownloadSize = 0;
    for (TFileData &file : FServerFiles) {
        file.NeedUpdate = true;
        FTotalDownloadSize += file.Size;
    }
}

void TmtUpdater::CompareBuilds()
{
    Log(QStringLiteral("--- Start File Version Check ---"));
    FTotalDownloadSize = 0;
    const TmtUpdateFolders folders = UpdateFolders();
    for (qsizetype index = 0; index < static_cast<qsizetype>(FServerFiles.size()); ++index) {
        TFileData &file = FServerFiles[static_cast<size_t>(index)];
        const QString place = mtUpdaterFiles::InstalledPlace(file, folders);
        // A destination outside the known folders, or an entry without a usable name, is logged
        // and left unmarked, so it adds nothing to the total.
        if (place.isEmpty()) {
            Log(QStringLiteral("[Refused File] idx:%1, Name:%2, DestDir:%3").arg(index).arg(file.Name, file.DestDir));
            continue;
        }
        const TFileData *entry = nullptr;
        // The search does not stop at a match, so of several installed entries with the same name
        // and folder the last one counts.
        for (const TFileData &installed : FInstalledFiles)
            if (installed.Name.compare(file.Name, Qt::CaseInsensitive) == 0
                && installed.DestDir.compare(file.DestDir, Qt::CaseInsensitive) == 0)
                entry = &installed;
        const TmtUpdateDecision decision =
            DecideFileUpdate(static_cast<int>(index), file, QFileInfo(place).isFile(), entry, FDowngrade);
        if (!decision.LogLine.isEmpty())
            Log(decision.LogLine);
        if (decision.Download) {
            file.NeedUpdate = true;
            FNeedUpdate = true;
            FTotalDownloadSize += file.Size;
        }
    }
    Log(QStringLiteral("--- End File Version Check ---"));
    // With nothing due, the whole download folder goes, including a saved list that would
    // otherwise announce a waiting download at the next check.
    if (!FNeedUpdate)
        QDir(DownloadFolder()).removeRecursively();
}

// Judges basic files by what lies on disk and not by the installed list. The result goes into its
// own flag; FNeedUpdate and the download total stay untouched.
void TmtUpdater::CompareBasicFiles()
{
    Log(QStringLiteral("--- Start Basic File Version Check ---"));
    const TmtUpdateFolders folders = UpdateFolders();
    for (qsizetype index = 0; index < static_cast<qsizetype>(FServerBasicFiles.size()); ++index) {
        TFileData &file = FServerBasicFiles[static_cast<size_t>(index)];
        const QString place = mtUpdaterFiles::InstalledPlace(file, folders);
        if (place.isEmpty()) {
            Log(QStringLiteral("[Refused Basic File] idx:%1, Name:%2, DestDir:%3").arg(index).arg(file.Name, file.DestDir));
            continue;
        }
        const bool exists = QFileInfo(place).isFile();
        // The existence test comes first so that no checksum is taken of a file that is not there.
        const bool matches = exists && FileCRC(place) == file.Checksum && QFileInfo(place).size() == file.Size;
        const TmtUpdateDecision decision =
            DecideBasicFileUpdate(static_cast<int>(index), file, exists, matches, exists ? mtUtils::GetFileVersionStr(place) : QString());
        // Here the log line is itself a signal: an empty one means nothing to report, while any
        // text raises the flag even if Download is false.
        if (decision.LogLine.isEmpty())
            continue;
        FNeedUpdateForBasicFile = true;
        Log(decision.LogLine);
        file.NeedUpdate = decision.Download;
    }
    Log(QStringLiteral("--- End Basic File Version Check ---"));
}

void TmtUpdater::WriteCheckLog()
{
    const QString path = ProgramFolder() + QStringLiteral("updater") + FProductCode + QStringLiteral(".log");
    // Works on a copy, so the result line reaches the file but not the list that CheckLog()
    // returns.
    QStringList lines = FCheckLog;
    lines.append(QStringLiteral("Result: ") + BoolText(FNeedUpdate) + QStringLiteral(" Basic Files : ")
                 + BoolText(FNeedUpdateForBasicFile));
    // A log that cannot be written never fails a check.
    plat::WriteWhole(path, lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
}

void TmtUpdater::ShowingStep(bool AShowModeless)
{
    FForm->Prepare();
    // CompareSavedList removes a saved list that differs from the reply, so one that is still here
    // allows the download to be skipped and its files to go straight to verification.
    if (QFile::exists(SavedListPath())) {
        FinishingStep();
        return;
    }
    if (FAutoUpdate) {
        Update();
        return;
    }
    FForm->ShowPage(TUpdaterForm::tsUpdateAvailable, AShowModeless);
}

void TmtUpdater::Update()
{
    FForm->hide();
    FIsUpdating = true;
    StartDownload();
}

// Takes a snapshot of the entries still to fetch and starts the worker on it. Entries already
// marked as downloaded are left out, which lets a repeated run go on where a failed one stopped.
void TmtUpdater::StartDownload()
{
    if (!InstallerPresent()) {
        FIsUpdating = false;
        ShowFullVersionMessage();
        return;
    }
    // FinishingStep reads a position of 0 as a sign that this run transferred nothing, so the
    // value of an earlier run must not remain.
    FPosition = 0;
    FForm->ShowPage(TUpdaterForm::tsDownloadingUpdate, true);
    // Assigning to a std::thread that is still joinable ends the process. The join also makes sure
    // no worker is using the marks replaced below.
    if (FDownloadThread.joinable())
        FDownloadThread.join();
    std::vector<TDownloadItem> items;
    // Atomics can be neither copied nor moved, so the vector is replaced as a whole instead of
    // being resized. It has one mark for each server file, at the same index.
    FDownloadedMarks = std::vector<std::atomic<bool>>(FServerFiles.size());
    for (qsizetype index = 0; index < static_cast<qsizetype>(FServerFiles.size()); ++index) {
        const TFileData &file = FServerFiles[static_cast<size_t>(index)];
        FDownloadedMarks[static_cast<size_t>(index)] = file.Downloaded;
        const QString name = mtUpdaterFiles::PlainFileName(file.Name);
        if (file.NeedUpdate && !file.Downloaded && !name.isEmpty())
            items.push_back({index, name, file.Path, file.Size, file.Checksum, mtUpdaterFiles::IsProgramOrLibrary(name)});
    }
    FMaximum = static_cast<double>(FTotalDownloadSize);
    // UpdateAbort leaves this flag set. It has to be cleared before the thread starts, or the new
    // run would stop before its first file.
    FStopDownload = false;
    FDownloadThread = std::thread(&TmtUpdater::DownloadRun, this, std::move(items));
}

// Runs on the worker thread and leaves FServerFiles alone: it works on its own items and reports
// through atomics. It reads the product code and the communication settings without a lock, so
// those must not change during a run.
void TmtUpdater::DownloadRun(std::vector<TDownloadItem> AItems)
{
    FFinishedBytes = 0;
    bool success = QDir().mkpath(DownloadFolder());
    for (const TDownloadItem &item : AItems) {
        if (!success || FStopDownload)
            break;
        const QString local = DownloadFolder() + item.LocalName;
        // A copy left by an earlier run is kept if its checksum fits. Its size counts as finished,
        // but FPosition does not move until the next transfer: after a kept file of 3000 bytes,
        // the first 500 bytes of the next one show as 3500.
        if (QFileInfo(local).isFile() && FileCRC(local) == item.Checksum) {
            FFinishedBytes += item.Size;
            FDownloadedMarks[static_cast<size_t>(item.Index)] = true;
            continue;
        }
        success = DownloadOne(item);
        if (success)
            FDownloadedMarks[static_cast<size_t>(item.Index)] = true;
    }
    // A stopped run reports nothing, since UpdateAbort is waiting for it. DownloadDone joins this
    // thread, so the notification must be delivered on another one.
    if (!FStopDownload)
        TmtMessage::Notify(TmtMessageBoolMethod(this, &TmtUpdater::DownloadDone), success);
}

bool TmtUpdater::DownloadOne(const TDownloadItem &AItem)
{
    const QString local = DownloadFolder() + AItem.LocalName;
    QFile::remove(local);
    // An old signature must not stay beside a new copy, because fetching the new signature may
    // fail without failing the download.
    QFile::remove(plat::CodeSignature::SignatureFileOf(local));
    plat::Http http;
    TmtDownloaderUtils::HTTPSNetworkSetting(http, FCommunicateInfo);
    http.SetFollowRedirects(true);
    http.SetTransferLimit(20480000);
    qint64 received = 0;
    http.OnTransfer = [&](QObject *, int, qint64 ABytes, int, const QByteArray &) {
        // The byte count is assigned, not added, as it is taken to be the running total of the
        // current transfer. The bytes of finished files are added only for display.
        received = ABytes;
        FPosition = static_cast<double>(FFinishedBytes.load() + ABytes);
    };
    const QString address = QUrl(AItem.Path, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
    TkrLog::Debug(QStringLiteral("Download file url[%1]").arg(address));
    try {
        http.SetLocalFile(local);
        http.Get(address);
    } catch (const plat::EHttpError &) {
        QFile::remove(local);
        return false;
    }
    // A transfer that brings no bytes is a failure even without an HTTP error, and leaves no empty
    // file behind.
    if (received == 0) {
        QFile::remove(local);
        return false;
    }
    // Has to come before the signature is fetched, because that transfer uses the same handler and
    // overwrites received. With 4000 bytes finished and a file of 1000, the sum becomes 5000 here,
    // and a signature of 300 bytes moves only the displayed position.
    FFinishedBytes += received;
    if (AItem.Signed) {
        // A signature that cannot be fetched leaves the copy unsigned; the
        // verification refuses it.
        try {
            http.SetLocalFile(plat::CodeSignature::SignatureFileOf(local));
            http.Get(plat::CodeSignature::SignatureFileOf(address));
        } catch (const plat::EHttpError &) {
        }
    }
    return true;
}

void TmtUpdater::DownloadDone(bool ASuccess)
{
    // The worker has sent its last message but may still be ending. After the join the marks are
    // final.
    if (FDownloadThread.joinable())
        FDownloadThread.join();
    // Marks are copied after a failure too, so a retry fetches only what is still missing. The
    // double bound keeps the index inside both containers.
    for (size_t index = 0; index < FDownloadedMarks.size() && index < FServerFiles.size(); ++index)
        FServerFiles[index].Downloaded = FDownloadedMarks[index];
    if (ASuccess) {
        if (OnCompleted)
            OnCompleted(this);
        if (!FLastReply.isEmpty()) {
            pugi::xml_document reply;
            const QByteArray text = FLastReply.toUtf8();
            if (reply.load_buffer(text.constData(), static_cast<size_t>(text.size()))) {
                std::ostringstream out;
                reply.save(out, "  ");
                // From here on the download counts as complete, also for later program runs.
                // FinishingStep removes the list again if a copy does not verify.
                plat::WriteWhole(SavedListPath(), QByteArray::fromStdString(out.str()));
            }
        }
        FIsUpdating = false;
        FinishingStep();
        return;
    }
    FIsUpdating = false;
    const QString text = QStringLiteral("Update Failed.");
    if (OnFailed)
        OnFailed(this, text);
    // During an abort OnFailed is still called, but the log entry and the failure page are left
    // out.
    if (!FIsUpdateAborting) {
        TkrLog::Info(QStringLiteral("Do Failed.\r\nDescription : ") + text);
        FForm->ShowPage(TUpdaterForm::tsUpdateFailed, true);
    }
}

// Checks every listed file found in the download folder, marked or not, and deletes each bad copy
// with its signature. It changes the disk as well as giving an answer, and one bad file makes the
// whole set invalid.
bool TmtUpdater::VerifyDownloads()
{
    const QByteArray key = InstallationSettings::UpdatePublicKey();
    bool valid = true;
    for (const TFileData &file : FServerFiles) {
        const QString name = mtUpdaterFiles::PlainFileName(file.Name);
        const QString local = DownloadFolder() + name;
        if (name.isEmpty() || !QFileInfo(local).isFile())
            continue;
        // The cheap size test comes first and the signature last. Files that are neither programs
        // nor libraries pass on size and checksum alone.
        const bool sound = QFileInfo(local).size() == file.Size && FileCRC(local) == file.Checksum
                        && (!mtUpdaterFiles::IsProgramOrLibrary(name) || plat::CodeSignature::Verify(local, key));
        if (sound)
            continue;
        TkrLog::Warn(QStringLiteral("The downloaded file %1 does not verify and is deleted.").arg(name));
        QFile::remove(local);
        QFile::remove(plat::CodeSignature::SignatureFileOf(local));
        valid = false;
    }
    // Every file the list marks must be there once a run has passed.
    for (const TFileData &file : FServerFiles)
        if (file.NeedUpdate && !QFileInfo(DownloadFolder() + mtUpdaterFiles::PlainFileName(file.Name)).isFile())
            valid = false;
    // Without the saved list the next ShowingStep downloads again instead of treating the
    // incomplete set as finished.
    if (!valid)
        QFile::remove(SavedListPath());
    return valid;
}

void TmtUpdater::FinishingStep()
{
    if (!VerifyDownloads()) {
        Log(QStringLiteral("is not validate downloaded file from server."));
        FForm->ShowPage(TUpdaterForm::tsUpdateFailed, true);
        return;
    }
    // Position 0 means that nothing was transferred since the start, as when an earlier program
    // run left the files. With the default settings a run that did transfer data shows no page
    // here; the next program run finds the saved list, arrives with 0 and shows it.
    if (Position() == 0)
        FForm->ShowPage(TUpdaterForm::tsUpdateDownloadFinished, false);
    else if (!FAutoUpdate || FAutoUpdateAndShowInstall)
        FForm->ShowPage(TUpdaterForm::tsUpdateDownloadFinished, true);
}

void TmtUpdater::InstallNow()
{
    const QList<plat::ProcessEntry> all = plat::RunningProcesses();
    // This process would be in any real listing, so an empty one means that the processes could
    // not be read.
    if (all.isEmpty()) {
        plat::Ui::Instance().ShowMessageBox(QStringLiteral("Update failed. Please try again later."),
                                            plat::MessageKind::Warning, nullptr);
        Later();
        return;
    }
    const auto running = std::count_if(all.cbegin(), all.cend(), [&](const plat::ProcessEntry &AProcess) {
        return AProcess.Name.compare(FExeFile, Qt::CaseInsensitive) == 0;
    });
    // One match is this program itself; a second one is another instance whose files would be in
    // use.
    if (running >= 2) {
        plat::Ui::Instance().ShowMessageBox(
            QStringLiteral("Another windows user is currently using \"%1\".\r\nPlease close all of processing \"%1\", and install it.")
                .arg(FProductName),
            plat::MessageKind::Warning, nullptr);
        return;
    }
    if (!InstallerPresent()) {
        ShowFullVersionMessage();
        return;
    }
    // Nothing unverified reaches the installer, even from an earlier run.
    if (!VerifyDownloads()) {
        FForm->ShowPage(TUpdaterForm::tsUpdateFailed, true);
        return;
    }
    // All the refusals above come before this point, so listeners are told and processes are ended
    // only once the installer is about to be started.
    if (OnRestartBegin)
        OnRestartBegin(this);
    for (const QString &name : FKillExeNameList)
        mtUtils::KillProcessInMySession(name);
    if (!StartInstaller()) {
        plat::Ui::Instance().ShowMessageBox(QStringLiteral("Update failed. Please try again later."),
                                            plat::MessageKind::Error, nullptr);
        return;
    }
    // The installer runs detached and outlives this process. The worker is joined before the
    // application is told to end.
    UpdateAbort();
    FForm->hide();
    plat::Ui::Instance().TerminateApplication();
}

// The installer receives its values without names, so their order is part of the agreement with
// it. When an elevation command is set, that command is started instead, with the installer's path
// as its first argument and the same values after it.
bool TmtUpdater::StartInstaller()
{
    const QStringList values{FProductName, FExeFile, FExeParameter, FProductCode, FProductRegKey, ProgramFolder(), FStopServiceName};
    const QString installer = InstallationSettings::UpdateInstallerPath();
    const QString elevation = InstallationSettings::UpdateElevationCommand();
    if (elevation.isEmpty())
        return QProcess::startDetached(installer, values, ProgramFolder());
    return QProcess::startDetached(elevation, QStringList{installer} + values, ProgramFolder());
}

void TmtUpdater::Later()
{
    FForm->hide();
    if (OnLater)
        OnLater(this);
}

// Stops the worker and returns once it has ended. The stop flag is read between files, not during
// a transfer, so the caller may wait for the current file to finish.
void TmtUpdater::UpdateAbort()
{
    if (FIsUpdateAborting)
        return;
    FIsUpdateAborting = true;
    FStopDownload = true;
    if (FDownloadThread.joinable())
        FDownloadThread.join();
    // Once the thread is joined nothing new can be queued, so this withdraws the last possible
    // notification. Cancelling before the join could miss one.
    TmtMessage::Cancel(TmtMessageBoolMethod(this, &TmtUpdater::DownloadDone));
    FIsUpdating = false;
    FIsUpdateAborting = false;
}

void TmtUpdater::UpdaterFormClose(bool AHideOnly)
{
    // Hiding alone leaves a running download going, and DownloadDone still reports its end.
    if (!AHideOnly)
        UpdateAbort();
    FForm->hide();
}
