/*
 * Fetches the server's file list for a product, decides what is out of date, downloads it into a
 * folder of its own and hands the result to an external installer. CheckUpdate drives a silent
 * check first and then a second pass that shows the form, which reads the lists and marks the
 * first pass left. Downloads run on worker threads that work on copies of the entries and report
 * back through TmtMessage to DownloadDone or BasicFilesDone. Basic files take a separate way: they
 * need no installer and are moved to their places by a timer. UpdateAbort must come before the
 * lists are replaced, because it ends the threads, their pending notices and the moves.
 */
#include "mtUpdater.h"

#include "CRC32.h"
#include "CodeSignature.h"
#include "DelphiFormat.h"
#include "DelphiNumerics.h"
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
#include <QPainter>
#include <QProcess>
#include <QUrl>

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace {

const QString kAlertCaption = QStringLiteral("Halvex Updater");
// Stands in the alert texts until Update and FinishingStep replace it with FProductName.
const QString kProductNameTag = QStringLiteral("$PRODUCT_NAME");

// The products whose notices have a picture of their own, in the order of
// the pictures; any other product shows the first.
struct TAlertPicture
{
    QLatin1String Code;
    // Alpha, red, green and blue from the top byte down: 0xff1f5fa8 is opaque with red 31, green
    // 95 and blue 168.
    QRgb Colour;
};
const TAlertPicture kAlertPictures[] = {
    {QLatin1String("DT"), 0xff1f5fa8},
    {QLatin1String("QB"), 0xff2e8b57},
    {QLatin1String("RK"), 0xffc8641e},
    {QLatin1String("GW"), 0xff6a3fa0},
};

// The build of the list's entry of that file name, as text; empty without one.
QString BuildTextOf(const std::vector<TFileData> &AFiles, const QString &AName)
{
    for (const TFileData &file : AFiles)
        if (file.Name.compare(AName, Qt::CaseInsensitive) == 0)
            return QString::number(file.Build);
    return {};
}

// Writes the parsed document out again, so two texts that differ only in indentation give the same
// bytes when the same AIndent is used. CompareSavedList depends on this for its checksums.
QByteArray DocumentBytes(const pugi::xml_document &ADocument, const char *AIndent)
{
    std::ostringstream out;
    ADocument.save(out, AIndent);
    return QByteArray::fromStdString(out.str());
}

} // namespace

TmtUpdater::TmtUpdater(QObject *AOwner) : QObject(AOwner), FForm(std::make_unique<TUpdaterForm>(*this))
{
    // Single shot, because MoveStep itself starts the timer again when a move has to be retried.
    FMoveTimer.setSingleShot(true);
    connect(&FMoveTimer, &QTimer::timeout, this, &TmtUpdater::MoveStep);
}

// UpdateAbort joins both threads. Destroying a std::thread that is still joinable would end the
// whole program, and a notice left in the queue would call into a destroyed object.
TmtUpdater::~TmtUpdater()
{
    TmtMessage::Cancel(TmtMessageBoolMethod(this, &TmtUpdater::DownloadDone));
    TmtMessage::Cancel(TmtMessageBoolMethod(this, &TmtUpdater::BasicFilesDone));
    UpdateAbort();
}

// The code also names the download folders and the list files, so it has to be set before a check.
// The picture index goes back to 0 first, so an unknown code shows the first picture; "RK" gives
// index 2. The comparison is case-sensitive.
void TmtUpdater::SetProductCode(const QString &AValue)
{
    FProductCode = AValue;
    FAlertPicture = 0;
    for (int index = 0; index < static_cast<int>(std::size(kAlertPictures)); ++index)
        if (AValue == kAlertPictures[index].Code)
            FAlertPicture = index;
}

QImage TmtUpdater::AlertPicture() const
{
    const TAlertPicture &picture = kAlertPictures[FAlertPicture];
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the corners outside the rounded square must be cleared
    // first. The square itself is 44 by 44 pixels, inset by 2 on each side of the 48.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(picture.Colour));
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(2, 2, -2, -2), 8, 8);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, picture.Code);
    return image;
}

// The folder that holds the settings file, which need not be that of the running executable. Like
// the other folder methods it ends with a slash, and callers append a file name directly.
QString TmtUpdater::ProgramFolder() const
{
    return QFileInfo(InstallationSettings::FilePath()).absolutePath() + QLatin1Char('/');
}

QString TmtUpdater::DownloadFolder() const
{
    return plat::Folders::RoamingData() + QStringLiteral("/Halvex/updates/") + FProductCode + QLatin1Char('/');
}

QString TmtUpdater::BasicDownloadFolder() const
{
    return plat::Folders::RoamingData() + QStringLiteral("/Halvex/updates/BasicFiles/") + FProductCode
           + QLatin1Char('/');
}

// The name comes from the server's list, so it is reduced to a plain file name before it joins a
// path. Where none is left the result is empty, and callers must test for that, since the folder
// alone would otherwise pass as the path.
QString TmtUpdater::InstallerCopyPath() const
{
    const QString name = mtUpdaterFiles::PlainFileName(FForcedName);
    return name.isEmpty() ? QString() : DownloadFolder() + name;
}

// This list lies beside the downloads and is written only after a run has succeeded. Its presence
// therefore means that a finished download is waiting, and ShowingStep goes straight to the
// finishing step on it.
QString TmtUpdater::SavedListPath() const
{
    return DownloadFolder() + QStringLiteral("updater") + FProductCode + QStringLiteral(".dat");
}

// Has the same file name as the saved list but lies in the program folder. It describes what is
// installed, while the saved list describes what has been downloaded.
QString TmtUpdater::InstalledListPath() const
{
    return ProgramFolder() + QStringLiteral("updater") + FProductCode + QStringLiteral(".dat");
}

TmtUpdateFolders TmtUpdater::UpdateFolders() const
{
    const QString roaming = plat::Folders::RoamingData() + QLatin1Char('/');
    return {ProgramFolder(), plat::Folders::Temporary() + QLatin1Char('/'), roaming + QStringLiteral("Halvex/"),
            roaming};
}

// Without administrator rights only the basic files are brought up to date, as the rest needs the
// installer. With them, the first UpdateCheck fetches and compares without the form, and only a
// positive answer leads to the second call, which shows the form modeless and fetches nothing.
void TmtUpdater::CheckUpdate(bool AShowResult)
{
    if (!TmtSystemInfo::IsAdmin()) {
        UpdateCheckForBasicFiles();
        if (AShowResult)
            plat::Ui::Instance().ShowMessageBox(
                QStringLiteral(
                    "You don't have updating right.\r\n\r\nPlease try with Administrator right of your Windows."),
                plat::MessageKind::Warning, nullptr);
        return;
    }
    if (UpdateCheck(false, false, AShowResult))
        UpdateCheck(true, true, false);
}

bool TmtUpdater::InstallerPresent()
{
    const QString installer = InstallationSettings::UpdateInstallerPath();
    // A newer installer may wait beside the current one under the same base name with the ending
    // "ex_": for setup.exe that is setup.ex_.
    const QString waiting = QFileInfo(installer).absolutePath() + QLatin1Char('/')
                            + QFileInfo(installer).completeBaseName() + QStringLiteral(".ex_");
    if (QFile::exists(waiting)) {
        // The old installer has to go first, because QFile::rename does not overwrite an existing
        // file.
        QFile::remove(installer);
        QFile::rename(waiting, installer);
    }
    return QFileInfo(installer).isFile();
}

void TmtUpdater::ShowFullVersionMessage()
{
    plat::Ui::Instance().ShowMessageBox(QStringLiteral("Update file is not valid or corrupted. Please download full "
                                                       "version from Download site and install again."),
                                        plat::MessageKind::Warning, nullptr);
    OpenFullVersionPage();
}

void TmtUpdater::ShowAlert(const QString &AText)
{
    plat::Ui::Instance().ShowAlert(kAlertCaption, AText, AlertPicture());
}

void TmtUpdater::ShowProgressAlert()
{
    // DivideOr gives 0 while the maximum is still 0, so the alert can be shown before a size is
    // known. With 3 of 12 megabytes done the share is 0.25 and the text says 25.
    const long double share = delphi::DivideOr(Position(), Maximum(), 0);
    ShowAlert(QStringLiteral("Processing update.\r\n(%1 % Downloaded)\r\n").arg(delphi::Round(share * 100))
              + FUpdateTitle);
}

// Guards the start of a check while a download runs: the user sees the progress, and Abort leaves
// the check. The callers go on to UpdateAbort, which would otherwise stop the very download being
// reported. A basic-file run does not set FIsUpdating, so it is not protected here and is cut off
// and begun again.
void TmtUpdater::RefuseWhileUpdating()
{
    if (!FIsUpdating)
        return;
    ShowProgressAlert();
    Abort();
}

void TmtUpdater::OpenFullVersionPage()
{
    const QString page =
        TmtURL::GetHalvexUrl(FFullVersionLink, QString(), QString(), QString(), QString(), false, nullptr);
    // A host that has set the handler opens the page itself; without one the page goes to the
    // system's shell.
    if (OnOpenWebPage)
        OnOpenWebPage(page);
    else
        plat::Shell::Open(QUrl(page));
}

// Runs in one of two ways. With AShowForm it opens the form on the results of an earlier check and
// returns false; without it, it fetches and compares and returns whether the program files need an
// update. The caller can therefore act on true without starting over endlessly.
bool TmtUpdater::UpdateCheck(bool AShowForm, bool AShowModeless, bool AShowLatestVersionMessage)
{
    FCheckLog.clear();
    QDir(plat::Folders::RoamingData() + QStringLiteral("/Halvex/updates/UpdaterFiles/") + FProductCode)
        .removeRecursively();
    if (!InstallerPresent()) {
        ShowFullVersionMessage();
        FIsUpdating = false;
        Log(QStringLiteral("is not exist update file."));
        return false;
    }
    RefuseWhileUpdating();
    // Ends the threads, notices and moves of an earlier run before CheckProper replaces the lists
    // they refer to.
    UpdateAbort();
    if (AShowForm) {
        ShowingStep(AShowModeless);
        return false;
    }
    CheckProper(AShowLatestVersionMessage);
    return FNeedUpdate;
}

// The checks run from the cheapest and most decisive to the detailed one, and the first that
// settles the matter marks the whole list. Only when none does are the files compared one by one.
// A failed fetch leaves both flags false and does not claim that the latest version is in use.
void TmtUpdater::CheckProper(bool AShowLatestVersionMessage)
{
    Log(QStringLiteral("IniEnvironmentBeforeUpdate"));
    FNeedUpdate = false;
    FNeedUpdateForBasicFile = false;
    // Called for an empty reply and after the comparison. It tests FNeedUpdate at the time of the
    // call, so it stays silent when an update was found.
    const auto latest = [&] {
        if (AShowLatestVersionMessage && !FNeedUpdate)
            plat::Ui::Instance().ShowMessageBox(QStringLiteral("You are already using the latest version."),
                                                plat::MessageKind::Information, nullptr);
    };
    const TFetchResult fetched = Fetch(QStringLiteral("files"), AShowLatestVersionMessage);
    if (fetched == TFetchResult::Nothing) {
        latest();
    } else if (fetched == TFetchResult::Fetched) {
        bool decided = CompareSavedList();
        // Without a list of what is installed there is nothing to compare builds with, so
        // everything is downloaded. A list that exists but cannot be read has the same result
        // below.
        if (!decided && !QFile::exists(InstalledListPath())) {
            Log(QStringLiteral("[Must Update] NotFoundFile: ") + InstalledListPath());
            decided = true;
        }
        if (!decided && !LoadInstalledList()) {
            Log(QStringLiteral("[Must Update] --- Except Get Current Files Info ---"));
            decided = true;
        }
        if (!decided)
            decided = CheckForcedInstaller();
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

bool TmtUpdater::UpdateCheckForBasicFiles()
{
    RefuseWhileUpdating();
    UpdateAbort();
    FCheckLog.clear();
    FNeedUpdate = false;
    FNeedUpdateForBasicFile = false;
    if (Fetch(QStringLiteral("basicFiles"), false) == TFetchResult::Fetched) {
        CompareBasicFiles();
        // FNeedUpdateForBasicFile is not enough to start a run, since it can be set by a decision
        // that downloads nothing. Only marked entries with a usable name count here.
        if (!MarkedItems(FServerBasicFiles).empty()) {
            FIsUpdatingForBasicFile = true;
            StartBasicFilesDownload();
        }
    }
    WriteCheckLog();
    return FNeedUpdate;
}

// Tries at most twice, and only an HTTP error leads to the second try. An empty reply is a valid
// answer, reported as Nothing without a retry. Failed is reached only when both tries threw, and
// only then is the error box shown.
TmtUpdater::TFetchResult TmtUpdater::Fetch(const QString &AType, bool AShowError)
{
    plat::Http http;
    http.SetFollowRedirects(true);
    // The type is appended with an ampersand, so the address built here must already carry a
    // query.
    const QString address = TmtURL::GetHalvexUrl(GetUpdateCheckURL(), FProductCode, FProductBuild, FHalvexUserID,
                                                 QString(), false, FCommunicateInfo)
                            + QStringLiteral("&type=") + AType;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Log(QStringLiteral("--- Start Get Server Files Info ---"));
        try {
            TmtDownloaderUtils::HTTPSNetworkSetting(http, FCommunicateInfo);
            FLastReply = QString::fromUtf8(http.Get(address));
        } catch (const plat::EHttpError &error) {
            Log(QStringLiteral("--- Exception Get Server Files Info ---: ") + error.Message());
            continue;
        }
        const bool fetched = !FLastReply.trimmed().isEmpty();
        if (fetched) {
            ParseList(FLastReply);
            Log(QStringLiteral("Downgrade: ") + delphi::BoolText(FDowngrade));
            Log(QStringLiteral("Force Update: ") + delphi::BoolText(FForced));
        }
        Log(QStringLiteral("--- End Get Server Files Info ---"));
        return fetched ? TFetchResult::Fetched : TFetchResult::Nothing;
    }
    if (AShowError)
        plat::Ui::Instance().ShowMessageBox(QStringLiteral("Failed to update check - ") + address,
                                            plat::MessageKind::Error, nullptr);
    return TFetchResult::Failed;
}

// Text that does not parse changes nothing. Values the list leaves out keep what an earlier list
// set, while the downgrade flag and both file lists are taken from each list that parses.
void TmtUpdater::ParseList(const QString &AText)
{
    const std::optional<TServerFileList> list = mtUpdaterFiles::ParseServerFileList(AText);
    if (!list)
        return;
    FDowngrade = list->Downgrade;
    // The full installer's values stay as they were where the list is silent.
    FForced = list->Forced.value_or(FForced);
    FForcedPath = list->ForcedPath.value_or(FForcedPath);
    FForcedName = list->ForcedName.value_or(FForcedName);
    FForcedSize = list->ForcedSize.value_or(FForcedSize);
    FForcedChecksum = list->ForcedChecksum.value_or(FForcedChecksum);
    if (list->Title) {
        FUpdateTitle = *list->Title;
        FForm->SetTitle(FUpdateTitle);
    }
    FMoreInformationLink = list->Link.value_or(FMoreInformationLink);
    // The lists are replaced as a whole, and the marks in the old entries go with them. Indexes
    // kept by a download or a pending move are valid only until this point.
    FServerFiles = list->Files;
    FServerBasicFiles = list->BasicFiles;
}

// Tells whether the saved list alone demands a full update, which is so when the server's uid is
// lower than the saved one: 5 from the server against 7 saved gives true. Any difference in
// content also removes the saved list, so downloads made for another list no longer count as
// finished.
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
    // The reply is written to a file and read back so that both documents come through the same
    // loading path before their checksums are compared.
    if (saved.load_file(QFile::encodeName(SavedListPath()).constData()) && plat::WriteWhole(temporary, replyBytes)
        && reply.load_file(QFile::encodeName(temporary).constData())) {
        quint32 oldCRC = 0;
        quint32 newCRC = 0;
        CalcStringCRC32(DocumentBytes(saved, "\t"), oldCRC);
        CalcStringCRC32(DocumentBytes(reply, "\t"), newCRC);
        if (oldCRC != newCRC) {
            QFile::remove(SavedListPath());
            // The defaults differ on purpose of the comparison: if neither list has a uid, 1 is
            // not below 0 and no full update is forced.
            decided = reply.document_element().attribute("uid").as_int(1)
                      < saved.document_element().attribute("uid").as_int(0);
        }
    }
    QFile::remove(temporary);
    return decided;
}

bool TmtUpdater::LoadInstalledList()
{
    Log(QStringLiteral("--- Start Get Current Files Info ---"));
    pugi::xml_document installed;
    // Returns before the clearing below, so a failed load keeps the old entries. They are not
    // consulted then, because CheckProper marks the whole list instead.
    if (!installed.load_file(QFile::encodeName(InstalledListPath()).constData()))
        return false;
    Log(QStringLiteral("--- End Get Current Files Info ---"));
    FInstalledFiles.clear();
    for (const pugi::xml_node file : installed.document_element().children("file")) {
        FInstalledFiles.push_back(mtUpdaterFiles::ReadFileElement(file));
        Log(QStringLiteral("%1 file: %2:%3")
                .arg(FInstalledFiles.size() - 1)
                .arg(FInstalledFiles.back().Name)
                .arg(FInstalledFiles.back().Build));
    }
    Log(QStringLiteral("----------------------------------"));
    return true;
}

// Looks for a full installer left by an earlier run. It decides the check only if its version
// differs from the installed build of FExeFile and is not below the server's: with 10 installed
// and 12 on the server, a copy of 12 counts and one of 11 does not. A copy that is not wanted is
// removed.
bool TmtUpdater::CheckForcedInstaller()
{
    const QString path = InstallerCopyPath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    if (!InstallerCopyReady()) {
        mtUpdaterFiles::DeleteCopy(path);
        return false;
    }
    const QString version = mtUtils::GetFileVersionStr(path);
    if (!version.isEmpty() && mtUpdaterFiles::CompareBuildTexts(version, BuildTextOf(FInstalledFiles, FExeFile)) != 0
        && mtUpdaterFiles::CompareBuildTexts(version, BuildTextOf(FServerFiles, FExeFile)) >= 0) {
        Log(QStringLiteral("[Must Update] Full installation file exsist: ") + path);
        return true;
    }
    // The copy is intact but of no use for this update, so the whole download folder goes,
    // including a saved list that would otherwise pass as a finished download.
    QDir(DownloadFolder()).removeRecursively();
    return false;
}

void TmtUpdater::DecideFullUpdate()
{
    FNeedUpdate = true;
    FTotalDownloadSize = 0;
    for (TFileData &file : FServerFiles) {
        file.NeedUpdate = true;
        FTotalDownloadSize += file.Size;
    }
}

// Compares each server entry with the file on disk and with the installed list. Entries for which
// InstalledPlace gives no path are logged and skipped, so they are neither marked nor counted in
// the total size.
void TmtUpdater::CompareBuilds()
{
    Log(QStringLiteral("--- Start File Version Check ---"));
    FTotalDownloadSize = 0;
    const TmtUpdateFolders folders = UpdateFolders();
    for (qsizetype index = 0; index < static_cast<qsizetype>(FServerFiles.size()); ++index) {
        TFileData &file = FServerFiles[static_cast<size_t>(index)];
        const QString place = mtUpdaterFiles::InstalledPlace(file, folders);
        if (place.isEmpty()) {
            Log(QStringLiteral("[Refused File] idx:%1, Name:%2, DestDir:%3").arg(index).arg(file.Name, file.DestDir));
            continue;
        }
        const TFileData *entry = nullptr;
        // Name and folder must both match, without regard to case, since the same file name may
        // occur in several folders. With duplicates the last entry counts. The pointer stays valid
        // because the list does not change within the loop.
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
    // With nothing to fetch, leftovers of earlier downloads have no further use. This also removes
    // the saved list, so ShowingStep cannot offer them later.
    if (!FNeedUpdate)
        QDir(DownloadFolder()).removeRecursively();
}

// Basic files are judged by size and checksum on disk rather than by the installed list. It marks
// entries but starts nothing; UpdateCheckForBasicFiles does that.
void TmtUpdater::CompareBasicFiles()
{
    Log(QStringLiteral("--- Start Basic File Version Check ---"));
    const TmtUpdateFolders folders = UpdateFolders();
    for (qsizetype index = 0; index < static_cast<qsizetype>(FServerBasicFiles.size()); ++index) {
        TFileData &file = FServerBasicFiles[static_cast<size_t>(index)];
        const QString place = mtUpdaterFiles::InstalledPlace(file, folders);
        if (place.isEmpty()) {
            Log(QStringLiteral("[Refused Basic File] idx:%1, Name:%2, DestDir:%3")
                    .arg(index)
                    .arg(file.Name, file.DestDir));
            continue;
        }
        const bool exists = QFileInfo(place).isFile();
        const bool matches = mtUpdaterFiles::IsSoundCopy(place, file.Size, file.Checksum, false, QByteArray());
        // The decision reads the version only of a file that differs.
        const TmtUpdateDecision decision =
            DecideBasicFileUpdate(static_cast<int>(index), file, exists, matches,
                                  exists && !matches ? mtUtils::GetFileVersionStr(place) : QString());
        // A decision without a log line leaves the entry as it is. Any other raises the flag, even
        // when it does not ask for a download.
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
    // A copy, so the result line goes into the file but not into FCheckLog.
    QStringList lines = FCheckLog;
    lines.append(QStringLiteral("Result: ") + delphi::BoolText(FNeedUpdate) + QStringLiteral(" Basic Files : ")
                 + delphi::BoolText(FNeedUpdateForBasicFile));
    // A log that cannot be written never fails a check.
    plat::WriteWhole(path, lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
}

// Copies what a worker needs, so that it never touches the list itself. Programs and libraries are
// set to need a signature, which DownloadOne fetches and IsSoundCopy demands.
TmtUpdater::TDownloadItem TmtUpdater::ItemOf(qsizetype AIndex, const TFileData &AFile)
{
    const QString name = mtUpdaterFiles::PlainFileName(AFile.Name);
    return {AIndex, name, AFile.Path, AFile.Size, AFile.Checksum, mtUpdaterFiles::IsProgramOrLibrary(name)};
}

// Leaves out entries already downloaded, so a repeated run after a failure asks only for the rest.
// The index is the place in the full list, not in the result: if only entries 1 and 4 are marked,
// the items carry 1 and 4.
std::vector<TmtUpdater::TDownloadItem> TmtUpdater::MarkedItems(const std::vector<TFileData> &AFiles)
{
    std::vector<TDownloadItem> items;
    for (qsizetype index = 0; index < static_cast<qsizetype>(AFiles.size()); ++index) {
        const TFileData &file = AFiles[static_cast<size_t>(index)];
        TDownloadItem item = ItemOf(index, file);
        if (file.NeedUpdate && !file.Downloaded && !item.LocalName.isEmpty())
            items.push_back(std::move(item));
    }
    return items;
}

TmtUpdater::TDownloadItem TmtUpdater::InstallerItem() const
{
    // The full installer is a program whatever its name says.
    return {-1, mtUpdaterFiles::PlainFileName(FForcedName), FForcedPath, FForcedSize, FForcedChecksum, true};
}

QString TmtUpdater::FolderOf(TDownloadKind AKind) const
{
    return AKind == TDownloadKind::BasicFiles ? BasicDownloadFolder() : DownloadFolder();
}

bool TmtUpdater::IsSoundCopy(const QString &APath, const TDownloadItem &AItem) const
{
    return mtUpdaterFiles::IsSoundCopy(APath, AItem.Size, AItem.Checksum, AItem.Signed,
                                       InstallationSettings::UpdatePublicKey());
}

// Deletes a copy that fails, so it can be neither installed nor mistaken for a finished one, and
// the next run fetches it again.
bool TmtUpdater::KeepSoundCopy(const QString &APath, const TDownloadItem &AItem) const
{
    if (IsSoundCopy(APath, AItem))
        return true;
    TkrLog::Warn(QStringLiteral("The downloaded file %1 does not verify and is deleted.").arg(APath));
    mtUpdaterFiles::DeleteCopy(APath);
    return false;
}

// A quick test by size and checksum that the full installer is wanted and present. The signature
// is left to KeepSoundCopy, which has to pass before the installer is started.
bool TmtUpdater::InstallerCopyReady() const
{
    const QString path = InstallerCopyPath();
    return FForced && !path.isEmpty()
           && mtUpdaterFiles::IsSoundCopy(path, FForcedSize, FForcedChecksum, false, QByteArray());
}

// Chooses how to go on after a positive check. A finished download skips to the end, an automatic
// update starts without asking, and otherwise the form offers the update.
void TmtUpdater::ShowingStep(bool AShowModeless)
{
    FForm->Prepare();
    FForm->SetPage(TUpdaterForm::tsUpdateAvailable);
    const bool installerReady = InstallerCopyReady();
    if (installerReady)
        FIsUpdating = false;
    if (installerReady || QFile::exists(SavedListPath())) {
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
    // Set before the thread starts, so that another check is refused from here on. DownloadDone
    // clears it at the end of the run, and UpdateAbort when the run is stopped.
    FIsUpdating = true;
    if (!FAutoUpdate)
        ShowAlert(QStringLiteral("$PRODUCT_NAME update has been started.\r\n").replace(kProductNameTag, FProductName)
                  + FUpdateTitle);
    if (InstallerCopyReady()) {
        // Nothing is downloaded, so no run will end the update.
        FIsUpdating = false;
        FinishingStep();
        return;
    }
    StartDownload();
}

void TmtUpdater::StartDownload()
{
    if (!InstallerPresent()) {
        FIsUpdating = false;
        ShowFullVersionMessage();
        return;
    }
    FPosition = 0;
    FForm->SetPage(TUpdaterForm::tsDownloadingUpdate);
    // Assigning to a std::thread that is still joinable would end the program, so a finished
    // earlier thread is joined first.
    if (FDownloadThread.joinable())
        FDownloadThread.join();
    // The worker reports finished files in these atomic marks rather than in FServerFiles, which
    // other code may read meanwhile. DownloadDone copies them back after the join.
    FDownloadedMarks = std::vector<std::atomic<bool>>(FServerFiles.size());
    for (size_t index = 0; index < FServerFiles.size(); ++index)
        FDownloadedMarks[index] = FServerFiles[index].Downloaded;
    std::vector<TDownloadItem> items;
    TDownloadKind kind = TDownloadKind::Files;
    if (FForced) {
        kind = TDownloadKind::Installer;
        // If the name is unusable the run has no items and succeeds at once; DownloadDone then
        // finds no installer file and reports the failure.
        if (!InstallerItem().LocalName.isEmpty())
            items.push_back(InstallerItem());
        FMaximum = static_cast<double>(FForcedSize);
    } else {
        items = MarkedItems(FServerFiles);
        FMaximum = static_cast<double>(FTotalDownloadSize);
    }
    // One flag stops both threads, so it must be cleared before a new one starts, or the run would
    // end before its first file.
    FStopDownload = false;
    FDownloadThread = std::thread(&TmtUpdater::DownloadRun, this, std::move(items), kind);
}

// Runs on a worker thread and stops at the first file that fails. Copies from an earlier run that
// still verify are kept, so an interrupted update resumes file by file.
void TmtUpdater::DownloadRun(std::vector<TDownloadItem> AItems, TDownloadKind AKind)
{
    const QString folder = FolderOf(AKind);
    const bool progress = AKind != TDownloadKind::BasicFiles;
    if (progress)
        FFinishedBytes = 0;
    bool success = QDir().mkpath(folder);
    for (const TDownloadItem &item : AItems) {
        if (!success || FStopDownload)
            break;
        if (IsSoundCopy(folder + item.LocalName, item)) {
            // A kept copy counts as finished although nothing was transferred. With 10 megabytes
            // kept and 5 received of the next file, the position shows 15.
            if (progress)
                FFinishedBytes += item.Size;
        } else {
            success = DownloadOne(item, AKind);
        }
        // The test of the kind is needed because the installer item has index -1, which must not
        // reach the marks.
        if (success && AKind == TDownloadKind::Files)
            FDownloadedMarks[static_cast<size_t>(item.Index)] = true;
    }
    // A stopped run sends no notice, since UpdateAbort resets the state itself.
    if (FStopDownload)
        return;
    // The outcome goes through a notice instead of a direct call because both receivers join this
    // thread, and a thread cannot join itself.
    TmtMessage::Notify(AKind == TDownloadKind::BasicFiles ? TmtMessageBoolMethod(this, &TmtUpdater::BasicFilesDone)
                                                          : TmtMessageBoolMethod(this, &TmtUpdater::DownloadDone),
                       success);
}

// Fetches one file and, where needed, its signature. True means that the transfer succeeded, not
// that the content is right; VerifyDownloads or MoveBasicFile decides that later.
bool TmtUpdater::DownloadOne(const TDownloadItem &AItem, TDownloadKind AKind)
{
    const QString local = FolderOf(AKind) + AItem.LocalName;
    const bool basic = AKind == TDownloadKind::BasicFiles;
    mtUpdaterFiles::DeleteCopy(local);
    plat::Http http;
    http.SetFollowRedirects(true);
    http.SetTransferLimit(AKind == TDownloadKind::Installer ? 0 : kTransferLimit);
    // Lets a stop take effect in the middle of a file. Otherwise the join in UpdateAbort would
    // wait until the transfer was over.
    http.SetInterruptCheck([this] { return FStopDownload.load(); });
    qint64 received = 0;
    http.OnTransfer = [&](QObject *, int, qint64 ABytes, int, const QByteArray &) {
        // The callback gets the running total for this file, so it is assigned, not added. The
        // finished bytes are raised once, after the transfer.
        received = ABytes;
        if (!basic)
            FPosition = static_cast<double>(FFinishedBytes.load() + ABytes);
    };
    // Basic-file addresses are used as the list writes them.
    const QString address = basic ? AItem.Path : QUrl(AItem.Path, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
    TkrLog::Debug(QStringLiteral("Download file url[%1]").arg(address));
    try {
        TmtDownloaderUtils::HTTPSNetworkSetting(http, FCommunicateInfo);
        http.SetLocalFile(local);
        http.Get(address);
    } catch (const plat::EHttpError &) {
        return false;
    }
    // An empty answer is a failure for a program file, and the empty file is removed. A basic file
    // may be empty.
    if (received == 0 && !basic) {
        QFile::remove(local);
        return false;
    }
    if (!basic)
        FFinishedBytes += received;
    if (AItem.Signed) {
        // A signature that cannot be fetched leaves the copy unsigned; the
        // verification refuses it. Its bytes are not part of the progress.
        http.OnTransfer = nullptr;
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
    if (FDownloadThread.joinable())
        FDownloadThread.join();
    // Done on failure too, so that files which did arrive are not asked for again. The double
    // bound keeps the copy within both lists.
    for (size_t index = 0; index < FDownloadedMarks.size() && index < FServerFiles.size(); ++index)
        FServerFiles[index].Downloaded = FDownloadedMarks[index];
    FIsUpdating = false;
    if (!ASuccess) {
        const QString text = QStringLiteral("Update Failed.");
        if (OnFailed)
            OnFailed(this, text);
        if (!FIsUpdateAborting) {
            TkrLog::Info(QStringLiteral("Do Failed.\r\nDescription : ") + text);
            FForm->ShowPage(TUpdaterForm::tsUpdateFailed, true);
        }
        return;
    }
    if (OnCompleted)
        OnCompleted(this);
    if (FForced) {
        // A successful run is not enough, as it may have had no item to fetch, so the file itself
        // is looked for.
        if (QFileInfo(InstallerCopyPath()).isFile()) {
            FinishingStep();
        } else {
            plat::Ui::Instance().ShowMessageBox(QStringLiteral("Failed to update."), plat::MessageKind::Error, nullptr);
            FForm->hide();
        }
        return;
    }
    if (!FLastReply.isEmpty()) {
        pugi::xml_document reply;
        const QByteArray text = FLastReply.toUtf8();
        // Written before FinishingStep, because the verification there removes the list again if a
        // file fails. In the other order a broken download would look finished at the next check.
        if (reply.load_buffer(text.constData(), static_cast<size_t>(text.size())))
            plat::WriteWhole(SavedListPath(), DocumentBytes(reply, "  "));
    }
    FinishingStep();
}

// Tests what lies in the download folder and deletes every copy that fails. It runs after a
// download and again before the installation, since files may have changed or date from an earlier
// run.
bool TmtUpdater::VerifyDownloads()
{
    if (FForced)
        return KeepSoundCopy(InstallerCopyPath(), InstallerItem());
    bool valid = true;
    for (qsizetype index = 0; index < static_cast<qsizetype>(FServerFiles.size()); ++index) {
        const TFileData &file = FServerFiles[static_cast<size_t>(index)];
        const TDownloadItem item = ItemOf(index, file);
        const QString local = DownloadFolder() + item.LocalName;
        if (item.LocalName.isEmpty() || !QFileInfo(local).isFile())
            continue;
        // KeepSoundCopy stands first so that it runs for every file. With the operands swapped,
        // the first failure would leave later bad copies in place.
        valid = KeepSoundCopy(local, item) && valid;
    }
    // Every file the list marks must be there once a run has passed.
    for (const TFileData &file : FServerFiles)
        if (file.NeedUpdate && !QFileInfo(DownloadFolder() + mtUpdaterFiles::PlainFileName(file.Name)).isFile())
            valid = false;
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
    FForm->SetPage(TUpdaterForm::tsUpdateDownloadFinished);
    // The position is moved only by transfers, so 0 means that the files were already there. The
    // page is then shown modal; after a real download it appears modeless, so it does not
    // interrupt the user. An automatic update shows it only if FAutoUpdateAndShowInstall is set.
    if (Position() == 0) {
        FForm->ShowPage(TUpdaterForm::tsUpdateDownloadFinished, false);
    } else if (!FAutoUpdate) {
        FForm->ShowPage(TUpdaterForm::tsUpdateDownloadFinished, true);
        ShowAlert(QStringLiteral("$PRODUCT_NAME update has been completed.\r\n").replace(kProductNameTag, FProductName)
                  + FUpdateTitle);
    } else if (FAutoUpdateAndShowInstall) {
        FForm->ShowPage(TUpdaterForm::tsUpdateDownloadFinished, true);
    }
}

void TmtUpdater::InstallNow()
{
    const QList<plat::ProcessEntry> all = plat::RunningProcesses();
    // This process is itself running, so an empty list can only mean that the processes could not
    // be read.
    if (all.isEmpty()) {
        plat::Ui::Instance().ShowMessageBox(QStringLiteral("Update failed. Please try again later."),
                                            plat::MessageKind::Warning, nullptr);
        Later();
        return;
    }
    const auto running = std::count_if(all.cbegin(), all.cend(), [&](const plat::ProcessEntry &AProcess) {
        return AProcess.Name.compare(FExeFile, Qt::CaseInsensitive) == 0;
    });
    // One match is allowed for this program itself. From the second on, another instance may hold
    // the files to be replaced, and the installation is put off.
    if (running >= 2) {
        plat::Ui::Instance().ShowMessageBox(QStringLiteral("Another windows user is currently using \"%1\".\r\nPlease "
                                                           "close all of processing \"%1\", and install it.")
                                                .arg(FProductName),
                                            plat::MessageKind::Warning, nullptr);
        return;
    }
    if (InstallerCopyReady()) {
        InstallFullInstaller();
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
    if (OnRestartBegin)
        OnRestartBegin(this);
    for (const QString &name : FKillExeNameList)
        mtUtils::KillProcessInMySession(name);
    // The installer gets these seven values by position, so neither their order nor their number
    // may change, and an empty value must keep its place.
    const QStringList values{FProductName,   FExeFile,        FExeParameter,   FProductCode,
                             FProductRegKey, ProgramFolder(), FStopServiceName};
    // The program ends only after the installer has started. On failure it goes on running, and
    // the user can try again.
    if (!StartElevated(InstallationSettings::UpdateInstallerPath(), values)) {
        plat::Ui::Instance().ShowMessageBox(QStringLiteral("Update failed. Please try again later."),
                                            plat::MessageKind::Error, nullptr);
        return;
    }
    UpdateAbort();
    FForm->hide();
    plat::Ui::Instance().TerminateApplication();
}

void TmtUpdater::InstallFullInstaller()
{
    const QString installer = InstallerCopyPath();
    // This check includes the signature, which InstallerCopyReady does not ask for, and it comes
    // before the file is made executable.
    if (!KeepSoundCopy(installer, InstallerItem())) {
        FForm->ShowPage(TUpdaterForm::tsUpdateFailed, true);
        return;
    }
    // A download is never executable; this one is, now that it verified.
    QFile::setPermissions(installer, QFile::permissions(installer) | QFile::ExeOwner);
    if (!StartElevated(installer, {})) {
        plat::Ui::Instance().ShowMessageBox(QStringLiteral("Update failed. Please try again later."),
                                            plat::MessageKind::Error, nullptr);
        return;
    }
    FForm->hide();
}

// With an elevation command the program becomes its first argument: command E, program P and
// arguments a and b run as E P a b. True says only that the process was started, not that
// elevation was granted or the installation succeeded.
bool TmtUpdater::StartElevated(const QString &AProgram, const QStringList &AArguments) const
{
    const QString elevation = InstallationSettings::UpdateElevationCommand();
    if (elevation.isEmpty())
        return QProcess::startDetached(AProgram, AArguments, ProgramFolder());
    return QProcess::startDetached(elevation, QStringList{AProgram} + AArguments, ProgramFolder());
}

void TmtUpdater::StartBasicFilesDownload()
{
    if (FBasicFilesThread.joinable())
        FBasicFilesThread.join();
    FStopDownload = false;
    FBasicFilesThread =
        std::thread(&TmtUpdater::DownloadRun, this, MarkedItems(FServerBasicFiles), TDownloadKind::BasicFiles);
}

// Moves nothing unless the whole run succeeded, so the installed files are not mixed from a
// partial set. The moves are queued by index and begin after FIntervalForCommCopy.
void TmtUpdater::BasicFilesDone(bool ASuccess)
{
    if (FBasicFilesThread.joinable())
        FBasicFilesThread.join();
    if (!ASuccess) {
        TkrLog::Warn(QStringLiteral("The basic files could not be downloaded; none is moved."));
        FIsUpdatingForBasicFile = false;
        return;
    }
    FPendingMoves.clear();
    for (size_t index = 0; index < FServerBasicFiles.size(); ++index) {
        TFileData &file = FServerBasicFiles[index];
        if (!file.NeedUpdate)
            continue;
        file.Downloaded = true;
        FPendingMoves.push_back({index, 0});
    }
    FMoveTimer.start(FIntervalForCommCopy);
}

// Tries each pending move once and keeps the failed ones for the next round. The first try is not
// counted as a retry, so a file gets kMoveRetries + 1 tries before it is dropped.
void TmtUpdater::MoveStep()
{
    std::vector<TPendingMove> again;
    for (TPendingMove pending : FPendingMoves) {
        if (!MoveBasicFile(FServerBasicFiles[pending.Index]) && pending.Retries < kMoveRetries) {
            ++pending.Retries;
            again.push_back(pending);
        }
    }
    FPendingMoves = std::move(again);
    // Waiting for a retry on the timer keeps the user-interface thread free.
    if (!FPendingMoves.empty()) {
        FMoveTimer.start(kMoveRetryInterval);
        return;
    }
    FIsUpdatingForBasicFile = false;
}

// False asks for another try and is returned only when the move itself fails, for instance because
// the file is in use. A missing or unsound copy returns true, since waiting would not mend it.
bool TmtUpdater::MoveBasicFile(const TFileData &AFile)
{
    const TDownloadItem item = ItemOf(-1, AFile);
    const QString copy = BasicDownloadFolder() + item.LocalName;
    if (!QFileInfo(copy).isFile() || !KeepSoundCopy(copy, item))
        return true;
    // Not empty here, because CompareBasicFiles marks only entries that have a place.
    const QString place = mtUpdaterFiles::InstalledPlace(AFile, UpdateFolders());
    if (QDir().mkpath(QFileInfo(place).absolutePath()) && mtUpdaterFiles::MoveReplacing(copy, place))
        return true;
    TkrLog::Warn(QStringLiteral("The basic file %1 cannot be moved to %2.").arg(copy, place));
    return false;
}

void TmtUpdater::Later()
{
    FForm->hide();
    if (OnLater)
        OnLater(this);
}

// Brings the updater back to rest and blocks until both threads have ended. It may be called when
// nothing runs; a nested call returns at once, and DownloadDone shows no failure page meanwhile.
void TmtUpdater::UpdateAbort()
{
    if (FIsUpdateAborting)
        return;
    FIsUpdateAborting = true;
    FStopDownload = true;
    if (FDownloadThread.joinable())
        FDownloadThread.join();
    if (FBasicFilesThread.joinable())
        FBasicFilesThread.join();
    // Must follow the joins: a thread that had passed its last stop test can still post a notice
    // until it ends, and that notice would act on the next run.
    TmtMessage::Cancel(TmtMessageBoolMethod(this, &TmtUpdater::DownloadDone));
    TmtMessage::Cancel(TmtMessageBoolMethod(this, &TmtUpdater::BasicFilesDone));
    // The move step reads the basic list, which the next check replaces.
    FMoveTimer.stop();
    FPendingMoves.clear();
    FIsUpdating = false;
    FIsUpdatingForBasicFile = false;
    FIsUpdateAborting = false;
}

// With AHideOnly the download goes on in the background; otherwise closing the form also stops it.
void TmtUpdater::UpdaterFormClose(bool AHideOnly)
{
    if (!AHideOnly)
        UpdateAbort();
    FForm->hide();
}
