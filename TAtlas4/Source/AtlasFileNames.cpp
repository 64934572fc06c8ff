/*
 * Turns a file name with backslashes and arbitrary case into a path that exists here, walking it
 * one folder at a time and matching each part against the directory listing. A companion file is
 * sought in a single folder by the same matching. Failure is an empty string throughout.
 */
#include "AtlasFileNames.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The entry of a folder whose name equals AName without regard to case.
QString FindEntryIgnoringCase(const QDir &AFolder, const QString &AName)
{
    if (QFileInfo::exists(AFolder.filePath(AName)))
        return AName;
    // Where the disk keeps several names that differ only in case, the first in the listing wins.
    const QStringList entries =
        AFolder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(AName, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

} // namespace

QString LocalPathOf(const QString &AFileName)
{
    QString path = AFileName;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString FindFileIgnoringCase(const QString &AFileName)
{
    const QString path = QDir::cleanPath(LocalPathOf(AFileName.trimmed()));
    if (path.isEmpty() || path == QLatin1String("."))
        return {};
    if (QFileInfo(path).isFile())
        return path;
    const bool absolute = QDir::isAbsolutePath(path);
    QDir folder(absolute ? QDir::rootPath() : QDir::currentPath());
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString found = absolute ? QDir::rootPath() : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString entry = parts[i] == QLatin1String("..") ? parts[i] : FindEntryIgnoringCase(folder, parts[i]);
        if (entry.isEmpty())
            return {};
        found = found.isEmpty() ? entry : QDir(found).filePath(entry);
        // Only the parts before the last are entered, since the last may be a file, which cd would
        // refuse.
        if (i + 1 < parts.size() && !folder.cd(entry))
            return {};
    }
    return QFileInfo(found).isFile() ? found : QString();
}

QString FindCompanionFile(const QString &AFileName, const QString &AExtension)
{
    const QFileInfo info(AFileName);
    // completeBaseName drops the last suffix only, so "world.v2.shp" with "dbf" looks for
    // "world.v2.dbf".
    const QString wanted = info.completeBaseName() + QLatin1Char('.') + AExtension;
    const QString entry = FindEntryIgnoringCase(info.dir(), wanted);
    if (entry.isEmpty())
        return {};
    const QString path = info.dir().filePath(entry);
    return QFileInfo(path).isFile() ? path : QString();
}
