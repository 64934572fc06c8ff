// The file list of the update check. Names and destinations come from the
// service, so whatever the list says, a file's installed place lies inside
// one of the update's folders, and its name is a plain file name.

#include "FuzzSupport.h"
#include "mtUpdaterFiles.h"

using namespace fuzzsupport;

namespace {

const TmtUpdateFolders kFolders{QStringLiteral("/opt/distance/"), QStringLiteral("/tmp/distance/"),
                                QStringLiteral("/home/user/Halvex/"), QStringLiteral("/home/user/.local/share/")};

bool InsideAFolder(const QString &APath)
{
    for (const QString &folder : {kFolders.Program, kFolders.Temp, kFolders.UserRoot, kFolders.AppData})
        if (APath.startsWith(folder)
            && !APath.mid(folder.size()).split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return true;
    return false;
}

void CheckFile(const TFileData &AFile)
{
    const QString name = mtUpdaterFiles::PlainFileName(AFile.Name);
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..")
        || name == QLatin1String("."))
        Fault("a listed name is not a plain file name");
    const QString place = mtUpdaterFiles::InstalledPlace(AFile, kFolders);
    if (!place.isEmpty() && !InsideAFolder(place))
        Fault("a listed file is placed outside the update's folders");
}

} // namespace

DISTANCE_FUZZ_TARGET(reply_update_check)
{
    const std::optional<TServerFileList> list =
        mtUpdaterFiles::ParseServerFileList(QString::fromUtf8(Bytes(AData, ASize)));
    if (!list)
        return 0;
    for (const TFileData &file : list->Files)
        CheckFile(file);
    for (const TFileData &file : list->BasicFiles)
        CheckFile(file);
    return 0;
}
