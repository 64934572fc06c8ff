#include "SaveFile.h"

namespace plat {

bool CommitWhole(QSaveFile &AFile)
{
    return AFile.flush() && AFile.commit();
}

bool WriteWhole(const QString &APath, const QByteArray &ABytes, QString *AError)
{
    QSaveFile file(APath);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(ABytes) == ABytes.size() && CommitWhole(file);
    if (!written && AError)
        *AError = file.errorString();
    return written;
}

} // namespace plat
