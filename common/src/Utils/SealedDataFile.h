#pragma once

// The form of the program's data files (area polygons, load-line zones, port
// data): the payload compressed with zlib at the best level, then enciphered
// with RC4 under the file's key from the installation settings.

#include <QByteArray>

QByteArray SealDataFile(const QByteArray &APayload, const QByteArray &AKey);
// Raises EmtDamagedDataError when the deciphered bytes are not one whole zlib
// stream of at most AMaxPayload bytes, the most the kind of file can hold.
QByteArray OpenDataFile(const QByteArray &AFileBytes, const QByteArray &AKey, qsizetype AMaxPayload);
