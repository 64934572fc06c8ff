/*
 * Reads and replaces whole files, handing failures back with a reason.
 */
#include "SaveFile.h"

#include <QFile>

namespace plat {

bool CommitWhole(QSaveFile &AFile)
{
    return AFile.flush() && AFile.commit();
}

bool WriteWhole(const QString &APath, const QByteArray &ABytes, QString *AError, FileAccess AAccess)
{
    QSaveFile file(APath);
    // The chain stops at the first failure, and an uncommitted QSaveFile drops its temporary file
    // and leaves the target alone. Permissions are narrowed before the write, so the bytes do not
    // sit in a file open to others.
    const bool written =
        file.open(QIODevice::WriteOnly)
        && (AAccess == FileAccess::Default || file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        && file.write(ABytes) == ABytes.size() && CommitWhole(file);
    if (!written && AError)
        *AError = file.errorString();
    return written;
}

std::optional<QByteArray> ReadWhole(const QString &APath, QString *AError)
{
    const auto fail = [AError](const QString &AReason) -> std::optional<QByteArray> {
        if (AError)
            *AError = AReason;
        return std::nullopt;
    };
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    QByteArray bytes = file.readAll();
    // readAll returns the bytes it got even after an error, so the error state has to be asked
    // for.
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (!file.isSequential() && bytes.size() != file.size())
        return fail(QStringLiteral("The file changed while it was read."));
    return bytes;
}

} // namespace plat
