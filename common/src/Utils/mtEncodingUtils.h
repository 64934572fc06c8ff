#pragma once

// Coding of a text placed in a shell command or a web address, such as the
// parts of a mail link.

#include <QString>

class TmtEncodingUtils
{
public:
    TmtEncodingUtils() = delete;

    // The UTF-8 bytes of the text, letters, digits and "!$'()*-._@" kept,
    // every other byte written as "%" and two upper-case hexadecimal digits;
    // a blank stays a blank, or becomes "%20" when AIsPlusEncode is true.
    static QString EncodeWindowCommandParam(const QString &AParam, bool AIsPlusEncode);
};
