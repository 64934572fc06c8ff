/*
 * Converts between UTF-16 text and Windows-1252 bytes. Values are the same on both sides except
 * from 0x80 to 0x9F, where one table is searched for encoding and indexed for decoding.
 */
#include "AnsiCodePage.h"

#include <array>

namespace ansi {

namespace {

// 0x80 to 0x9F; the five unassigned bytes map to the C1 control of the same
// value, as the system conversion does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// 0x20AC stands at index 0 and becomes byte 0x80.
char EncodeOne(char16_t AChar)
{
    if (AChar < 0x80 || (AChar >= 0xA0 && AChar <= 0xFF))
        return static_cast<char>(AChar);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == AChar)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QByteArray FromUnicode(const QString &AText)
{
    QByteArray bytes;
    bytes.reserve(AText.size());
    // Works by UTF-16 unit, so a surrogate pair becomes two question marks.
    for (const QChar c : AText)
        bytes.append(EncodeOne(c.unicode()));
    return bytes;
}

QString ToUnicode(const QByteArray &ABytes)
{
    QString text;
    text.reserve(ABytes.size());
    for (const char byte : ABytes) {
        // Where char is signed, bytes from 0x80 up would otherwise be negative and miss the table.
        const auto value = static_cast<unsigned char>(byte);
        text.append(value >= 0x80 && value < 0xA0 ? QChar(kHighControls[value - 0x80]) : QChar(value));
    }
    return text;
}

} // namespace ansi
