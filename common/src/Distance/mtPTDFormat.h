#pragma once

// The format of "ports.ptd". The plain content is a 16-byte header (int32
// version 2, then the record count N, the map-pair count M and the turn-pair
// count T, each exclusive-or'ed with its mask), N port records of 460 bytes
// (ID and WPID masked), M routing-point map pairs and T turn pairs of two
// int32 each, and a UTF-8 JSON object {"EuEtsPortNameList": [...]} that runs
// to the end. All integers are little-endian. The file is that content
// compressed with zlib at level 9 and enciphered with RC4 under the port data
// key; a variant carries the compressed bytes in the AES-256 data-file
// envelope instead.

#include "mtCustomPTDFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace ptdfile {

inline constexpr qint32 kVersion = 2;
inline constexpr qsizetype kHeaderSize = 16;
inline constexpr qsizetype kRecordSize = sizeof(_PTD_PORT);
inline constexpr qsizetype kPairSize = 8;
inline constexpr auto kEuEtsMember = "EuEtsPortNameList";
// The most plain content a file may hold: 250,000 records, some ten times
// the ports and routing points of the world, with their pairs and list.
inline constexpr qsizetype kMaxPayload = qsizetype(128) << 20;

struct TmtPTDMasks
{
    quint32 Count = 0;
    quint32 ID = 0;
    quint32 WPID = 0;

    // The masks of the installation settings.
    static TmtPTDMasks Installed();
};

// What a file holds, with IDs and WPIDs unmasked.
struct TmtPTDContent
{
    std::vector<_PTD_PORT> Ports;
    std::vector<TmtPTDPair> RPMap;
    std::vector<TmtPTDPair> TurnPairs;
    // The JSON text after the pairs, as bytes; empty when the file has none.
    QByteArray JsonTail;
};

// The same as a load takes it over: the records left in the plain content.
struct TmtPTDLoadedContent
{
    TmtPTDRecords Ports;
    std::vector<TmtPTDPair> RPMap;
    std::vector<TmtPTDPair> TurnPairs;
    QByteArray JsonTail;
};

// The JSON tail of an EU ETS name list, its member order fixed.
QByteArray EncodeEuEtsTail(const QStringList &ANames);
// The names of the tail's "EuEtsPortNameList" array, each value as text; an
// empty, damaged or other tail gives no names.
QStringList DecodeEuEtsTail(const QByteArray &ATail);

// AVersion is 2 but for files that must be refused.
QByteArray EncodeContent(const TmtPTDContent &AContent, const TmtPTDMasks &AMasks, qint32 AVersion = kVersion);
// Raises EmtDataError "Different file version." for a version other than 2,
// and EmtDamagedDataError when the content is shorter than its header, a
// count is negative or claims more records or pairs than the bytes that
// follow can hold.
TmtPTDContent DecodeContent(const QByteArray &APlain, const TmtPTDMasks &AMasks);
// The same, keeping the records in the bytes of APlain.
TmtPTDLoadedContent DecodeContentInPlace(QByteArray APlain, const TmtPTDMasks &AMasks);

// The same for the AES-256 data-file envelope.
QByteArray OpenAES256(const QByteArray &AFileBytes);

// The content of a file's bytes under the installation's key and masks, from
// the RC4 container or, with AAES256Encrypt, from the AES-256 envelope.
// Failures raise as DecodeContent does, naming the file when it is damaged.
TmtPTDContent DecodeFile(const QString &AFileName, const QByteArray &ABytes, bool AAES256Encrypt);
TmtPTDLoadedContent DecodeFileInPlace(const QString &AFileName, const QByteArray &ABytes, bool AAES256Encrypt);
// Writes the content under the installation's key and masks to a temporary
// file, then renames it over the target; raises EmtDataError on failure.
void WriteFile(const QString &AFileName, const TmtPTDContent &AContent);

} // namespace ptdfile
