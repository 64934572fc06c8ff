#pragma once

// Files that are read and replaced whole. A replacement goes to a temporary
// file beside the target, which is renamed over it only once all of its bytes
// are on disk, so a failure (a full disk, a missing folder) never leaves a
// cut-off file behind.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <optional>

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

// The contents of APath; empty, with the reason in AError (when given), when
// it cannot be opened or read, or when its size changes while it is read.
// Meant for files on disk: those of /proc, whose size reads as 0, fail.
std::optional<QByteArray> ReadWhole(const QString &APath, QString *AError = nullptr);

} // namespace plat
