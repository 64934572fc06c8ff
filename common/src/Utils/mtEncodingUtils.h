#pragma once

// Encoding of a parameter that goes into a shell command or a web address
// (a "mailto:" line, a query value).

#include <QString>

class TmtEncodingUtils
{
public:
    TmtEncodingUtils() = delete;

    // The text as UTF-8, every byte percent-encoded ("%2B") except letters,
    // digits and ! $ ' ( ) * - . _ @; a blank stays a blank, or becomes "%20"
    // when AIsPlusEncode is true.
    static QString EncodeWindowCommandParam(const QString &AParam, bool AIsPlusEncode);
};
