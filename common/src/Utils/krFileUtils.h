#pragma once

// Per-user text files read or written in one call: plain, as lines in the ANSI
// code page, or enciphered (ANSI text, zlib at level 9, RC4 under the
// installation's text-file key, no header), so that they cannot be read as
// plain text.

#include <QString>

class TkrFileUtils
{
public:
    TkrFileUtils() = delete;

    // With ADecrypt: decipher, inflate, convert from the ANSI code page; the
    // text comes back exactly as written. Without: the file's lines (a
    // byte-order mark selects UTF-8 or UTF-16, else the ANSI code page), each
    // followed by CR LF. Every failure raises: EmtFileOpenError for a file
    // that cannot be opened or read whole, EmtDamagedDataError for content that does not
    // inflate.
    static QString LoadTextFile(const QString &AFilePath, bool ADecrypt);
    // With AEncrypt: the text enciphered as above. Without: its lines, each
    // followed by CR LF, in the ANSI code page. The file is replaced only when
    // everything succeeded; false on any error, and then the old file stands.
    static bool WriteToFile(const QString &AContents, const QString &AFilePath, bool AEncrypt);
};

// When both files exist and the source was written later than the destination,
// the source replaces the destination and lends it its last-write time. A copy
// that fails leaves the destination as it was, and is not reported.
void CopyFileIfNewer(const QString &ASource, const QString &ADestination);
