/*
 * Finds the user's folders through Qt and the program's own file through /proc, and brings the
 * folder paths to one form without a trailing separator.
 */
#include "Folders.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace plat {

namespace {

QString WithoutTrailingSeparator(QString APath)
{
    // The size test keeps the root: "/data//" becomes "/data", but "/" stays "/". An empty path
    // passes unchanged.
    while (APath.size() > 1 && APath.endsWith(QLatin1Char('/')))
        APath.chop(1);
    return APath;
}

} // namespace

QString Folders::RoamingData()
{
    return WithoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString Folders::Desktop()
{
    return WithoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString Folders::Documents()
{
    return WithoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString Folders::Temporary()
{
    const QString folder = qEnvironmentVariable("TMPDIR");
    // A TMPDIR that is set but empty counts as unset.
    return folder.isEmpty() ? QStringLiteral("/tmp") : WithoutTrailingSeparator(folder);
}

QString Folders::ExecutableFile()
{
    // Works before and without an application object, unlike
    // QCoreApplication::applicationFilePath.
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

QString Folders::Executable()
{
    return QFileInfo(ExecutableFile()).absolutePath();
}

} // namespace plat
