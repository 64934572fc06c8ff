#include "AnsiCodePage.h"

#include <algorithm>
#include <array>

namespace {

// 0x80 to 0x9F; the five bytes without a character map to the C1 control of
// the same value, as the system converter maps them.
constexpr std::array<char16_t, 32> kHighControls = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

constexpr char kSubstitute = '?';

bool IsHighControl(char AByte)
{
    const auto byte = static_cast<unsigned char>(AByte);
    return byte >= 0x80 && byte <= 0x9F;
}

// The byte of a UTF-16 unit, or -1 when the code page lacks it.
int AnsiByte(char16_t AUnit)
{
    if (AUnit < 0x80 || (AUnit >= 0xA0 && AUnit <= 0xFF))
        return AUnit;
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == AUnit)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

} // namespace

QByteArray ToAnsi(const QString &AText)
{
    QByteArray result;
    result.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar unit = AText.at(i);
        // A character beyond the basic plane is one substitute, not two.
        if (unit.isHighSurrogate() && i + 1 < AText.size() && AText.at(i + 1).isLowSurrogate()) {
            result.append(kSubstitute);
            ++i;
            continue;
        }
        const int byte = AnsiByte(unit.unicode());
        result.append(byte < 0 ? kSubstitute : static_cast<char>(byte));
    }
    return result;
}

QString FromAnsi(QByteArrayView ABytes)
{
    // Outside 0x80 to 0x9F the code page is Latin-1, which converts without
    // the table. An empty text takes the loop, which returns it non-null.
    if (!ABytes.isEmpty() && std::none_of(ABytes.begin(), ABytes.end(), IsHighControl))
        return QString::fromLatin1(ABytes);
    QString result;
    result.reserve(ABytes.size());
    for (const char c : ABytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsHighControl(c))
            result.append(QChar(kHighControls[byte - 0x80]));
        else
            result.append(QChar(byte));
    }
    return result;
}

bool IsAnsiRepresentable(const QString &AText)
{
    for (const QChar unit : AText) {
        if (AnsiByte(unit.unicode()) < 0)
            return false;
    }
    return true;
}
