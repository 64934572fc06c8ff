#pragma once

// The standard reflected CRC-32 (as in zlib and ISO-HDLC) with which downloaded
// update files are tested and data files check their contents. Each procedure
// answers through its out parameter.

#include <QByteArray>
#include <QString>

// A file that cannot be opened has the checksum 0; a read error ends the
// reading like the end of the file.
void CalcFileCRC32(const QString &AFileName, quint32 &ACRC);
void CalcStringCRC32(const QByteArray &AText, quint32 &ACRC);
// ALen <= 0 is the checksum of nothing, 0.
void CalcCRC32(const void *ABuffer, int ALen, quint32 &ACRC);
