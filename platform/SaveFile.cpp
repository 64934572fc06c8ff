#include "SaveFile.h"

namespace plat {

bool CommitWhole(QSaveFile &AFile)
{
    return AFile.flush() && AFile.commit();
}

bool WriteWhole(const QString &APath, const QByteArray &ABytes, QString *AError, FileAccess AAccess)
{
    QSaveFile file(APath);
    const bool written = file.open(QIODevice::WriteOnly)
                      && (AAccess == FileAccess::Default
                          || file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                      && file.write(ABytes) == ABytes.size() && CommitWhole(file);
    if (!written && AError)
        *AError = file.errorString();
    return written;
}

} // namespace plat
