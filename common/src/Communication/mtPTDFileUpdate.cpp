#include "mtPTDFileUpdate.h"

#include "InstallationSettings.h"
#include "SilentAbort.h"
#include "StartUpError.h"
#include "krFileUtils.h"
#include "krLog.h"
#include "mtCommunicator.h"
#include "mtDataErrors.h"
#include "mtDataFile.h"
#include "mtPTDFile.h"
#include "mtPTDFormat.h"
#include "mtSignIn.h"
#include "mtSystemInfo.h"
#include "mtURL.h"
#include "mtUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString kUpdateClassName = QStringLiteral("TmtPTDFileUpdate");

QString &InstalledFolderInUse()
{
    static QString folder;
    return folder;
}

QString TemporaryFilePath()
{
    return QFileInfo(TmtPTDFileUpdate::UserFilePath())
        .dir()
        .filePath(QLatin1String(TmtPTDFileUpdate::kTemporaryFileName));
}

// The signed-in query of the service's pages: the communicator's product
// code, build and connection settings, the signed-in user, no session.
QString PortFileURL(const QString &AAddress, const TmtCommunicator &ACommunicator)
{
    const QString userID = ACommunicator.SignInModel() ? ACommunicator.SignInModel()->UserID() : QString();
    const TmtCommunicateInfo *info = ACommunicator.CommunicateInfo();
    if (info)
        return TmtURL::GetHalvexUrl(AAddress, ACommunicator.PRODUCT_CODE(), ACommunicator.PRODUCT_BUILD(), userID,
                                    QString(), *info);
    return TmtURL::GetHalvexUrl(AAddress, ACommunicator.PRODUCT_CODE(), ACommunicator.PRODUCT_BUILD(), userID,
                                QString(), false, nullptr);
}

QString ServiceAddress(const TmtCommunicator &ACommunicator)
{
    return PortFileURL(GetDistancePortFileURL(), ACommunicator);
}

QString FileHostAddress(const TmtCommunicator &ACommunicator)
{
    return PortFileURL(InstallationSettings::FileHostAddress() + QStringLiteral("/ports.ptd"), ACommunicator);
}

bool RemoveIfPresent(const QString &APath)
{
    return !QFileInfo::exists(APath) || QFile::remove(APath);
}

// Raises EmtDataError unless the file reads whole as port data.
void CheckPortFile(const QString &APath)
{
    ptdfile::DecodeFile(APath, TmtDataFile::ReadFileBytes(APath), false);
}

// Renames over the target in one step: the target is the old file or the
// new one, never missing.
void ReplaceFile(const QString &ASource, const QString &ATarget)
{
    if (std::rename(QFile::encodeName(ASource).constData(), QFile::encodeName(ATarget).constData()) != 0)
        throw EmtDataError(QStringLiteral("Cannot replace \"%1\".").arg(ATarget));
}

// Downloads into the temporary file and checks that it reads whole; the
// temporary file is gone again when this raises.
void DownloadPortFile(TmtCommunicator &ACommunicator, const QString &AURL, const QString &ATemporary)
{
    try {
        ACommunicator.Get(AURL, ATemporary);
        if (!QFileInfo::exists(ATemporary))
            throw EmtDataError(QStringLiteral("The download of the port data file left no file."));
        CheckPortFile(ATemporary);
    } catch (...) {
        QFile::remove(ATemporary);
        throw;
    }
}

// Copies the installed file into the temporary file, then into place. The
// copy is the user's own, readable and writable, whatever the mode of the
// installed file (often read-only for everyone but its installer).
void CopyInstalledFile(const QString &AInstalled, const QString &AUserFile, const QString &ATemporary)
{
    if (!RemoveIfPresent(ATemporary) || !QFile::copy(AInstalled, ATemporary)
        || !QFile::setPermissions(ATemporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                  | QFileDevice::WriteUser)) {
        QFile::remove(ATemporary);
        throw EmtDataError(QStringLiteral("Cannot copy \"%1\".").arg(AInstalled));
    }
    ReplaceFile(ATemporary, AUserFile);
}

bool Load(TmtPTDFile &APTDFile, const QString &AUserFile, bool AShowFullCountryName)
{
    const bool loaded = APTDFile.LoadFromFile(AUserFile, false);
    APTDFile.SetShowFullCountryName(AShowFullCountryName);
    return loaded;
}

bool LoadWithoutUserFile(TmtPTDFile &APTDFile, TmtCommunicator *ACommunicator, bool AShowFullCountryName)
{
    const QString userFile = TmtPTDFileUpdate::UserFilePath();
    const QString installed = TmtPTDFileUpdate::InstalledFilePath();
    const QString temporary = TemporaryFilePath();
    if (!QDir().mkpath(QFileInfo(userFile).absolutePath()))
        throw EmtDataError(QStringLiteral("Cannot create the folder of \"%1\".").arg(userFile));
    if (QFileInfo::exists(installed)) {
        CopyInstalledFile(installed, userFile, temporary);
    } else {
        if (!ACommunicator)
            throw EmtDataError(QStringLiteral("No service client to download the port data file with."));
        if (!RemoveIfPresent(temporary))
            throw EmtDataError(QStringLiteral("Cannot delete \"%1\".").arg(temporary));
        DownloadPortFile(*ACommunicator, ServiceAddress(*ACommunicator), temporary);
        ReplaceFile(temporary, userFile);
    }
    if (!QFileInfo::exists(userFile))
        return false;
    return Load(APTDFile, userFile, AShowFullCountryName);
}

// Downloads from the service, and from the file host when the service gives
// no file or a small one. False when neither gives a file large enough.
bool DownloadLargeEnough(TmtCommunicator &ACommunicator, const QString &ATemporary)
{
    for (const QString &url : {ServiceAddress(ACommunicator), FileHostAddress(ACommunicator)}) {
        ACommunicator.Get(url, ATemporary);
        if (QFileInfo::exists(ATemporary) && mtUtils::FileSizeOf(ATemporary) > TmtPTDFileUpdate::kSmallestPortFile)
            return true;
        if (!RemoveIfPresent(ATemporary))
            return false;
    }
    return false;
}

} // namespace

QString TmtPTDFileUpdate::UserFilePath()
{
    return TmtSystemInfo::GetApplicationDataDir() + QStringLiteral("Halvex/") + QLatin1String(kPortFileName);
}

QString TmtPTDFileUpdate::InstalledFilePath()
{
    const QString folder = InstalledFolderInUse().isEmpty() ? TmtSystemInfo::GetExePath() : InstalledFolderInUse();
    return QDir(folder).filePath(QLatin1String(kPortFileName));
}

void TmtPTDFileUpdate::UseInstalledFolder(const QString &AFolder)
{
    InstalledFolderInUse() = AFolder;
}

bool TmtPTDFileUpdate::LoadAndSetPortList(TmtPTDFile &APTDFile, TmtCommunicator *ACommunicator,
                                          bool AShowFullCountryName)
{
    const QString userFile = UserFilePath();
    if (QFileInfo::exists(userFile)) {
        CopyFileIfNewer(InstalledFilePath(), userFile);
        return Load(APTDFile, userFile, AShowFullCountryName);
    }
    try {
        return LoadWithoutUserFile(APTDFile, ACommunicator, AShowFullCountryName);
    } catch (const EAbort &) {
        // Whoever aborted has told the user already.
        throw;
    } catch (const EmtStartUpError &) {
        // It carries its own message to the user.
        throw;
    } catch (const std::exception &exception) {
        TkrLog::Warn(exception, QStringLiteral("LoadAndSetPortList"), kUpdateClassName);
        throw EmtStartUpError(QStringLiteral("Failed to load port data file.\r\nPlease restart \"Halvex Distance\""),
                              EmtStartUpError::TEnd::FailedResult);
    }
}

bool TmtPTDFileUpdate::UpdatePortList(TmtPTDFile &APTDFile, TmtCommunicator *ACommunicator, bool AShowFullCountryName)
{
    const QString temporary = TemporaryFilePath();
    if (!ACommunicator || !RemoveIfPresent(temporary))
        return false;
    try {
        if (!DownloadLargeEnough(*ACommunicator, temporary))
            return false;
        CheckPortFile(temporary);
        ReplaceFile(temporary, UserFilePath());
        return Load(APTDFile, UserFilePath(), AShowFullCountryName);
    } catch (const EAbort &) {
        QFile::remove(temporary);
        throw;
    } catch (const EmtStartUpError &) {
        QFile::remove(temporary);
        throw;
    } catch (const std::exception &exception) {
        TkrLog::Warn(exception, QStringLiteral("UpdatePortList"), kUpdateClassName);
        QFile::remove(temporary);
        return false;
    }
}
