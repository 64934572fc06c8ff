#pragma once

// Files that are replaced whole: the bytes go to a temporary file beside the
// target, which is renamed over it only once all of them are on disk, so a
// failure (a full disk, a missing folder) never leaves a cut-off file behind.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace plat {

// Who may use a file written whole: whoever the process's file-creation mask
// lets in, or the user alone (settings, keys).
enum class FileAccess { Default, OwnerOnly };

// Puts a written QSaveFile in place. QSaveFile::commit() alone reports a short
// write as success; this flushes first, so that it fails and the old file stays.
bool CommitWhole(QSaveFile &AFile);

// Writes ABytes as the new contents of APath; on failure APath is untouched and
// AError (when given) holds the reason.
bool WriteWhole(const QString &APath, const QByteArray &ABytes, QString *AError = nullptr,
                FileAccess AAccess = FileAccess::Default);

} // namespace plat
