#pragma once

// The container of the area polygon files (".pgn") and the load-line-zone file
// ("llz.dat"): an int32 record count; per record an int32 class number, a
// 256-byte title (a length byte and 255 bytes of ANSI characters), an int32
// vertex count and the vertices as two float64 values, longitude first; all
// little-endian, compressed whole with zlib at level 9, then enciphered whole
// with RC4 under the installation's area-file key.

#include "mtPolygonList.h"

#include <QByteArray>
#include <QString>

#include <vector>

// One area polygon or load-line zone.
struct TmtAreaRecord
{
    qint32 ClassNo = 0;
    // At most 255 characters of the ANSI code page.
    QString Title;
    TGeoPolygon Polygon;
};

namespace areafile {

inline constexpr int kTitleFieldSize = 256;
inline constexpr int kMaxTitleLength = kTitleFieldSize - 1;
// The most plain content a file may hold: some four million vertices, far
// beyond the detail of any coast the areas follow.
inline constexpr qsizetype kMaxPayload = qsizetype(64) << 20;

// Raises EmtDataError for a title longer than 255 characters or with a
// character the ANSI code page lacks.
QByteArray EncodePayload(const std::vector<TmtAreaRecord> &ARecords);
// Every count is checked against the bytes that remain; a payload that runs
// short, holds a negative count, a coordinate that is not a finite number, a
// vertex outside the range of a position, or bytes after its last record
// raises EmtDamagedDataError.
std::vector<TmtAreaRecord> DecodePayload(const QByteArray &APayload);

// The records of a file's bytes under the installation's area-file key.
// Raises EmtDamagedDataError naming the file when they do not decode.
std::vector<TmtAreaRecord> DecodeFile(const QString &AFileName, const QByteArray &ABytes);
// Writes to a temporary file and renames it over the target; raises EmtDataError on failure.
void WriteFile(const QString &AFileName, const std::vector<TmtAreaRecord> &ARecords);

} // namespace areafile
