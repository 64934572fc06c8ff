/*
 * Encodes bytes as Base64 in broken lines and decodes them in a strict and a lenient way, both
 * through one table built at compile time. The strict decoder first drops line breaks and checks
 * each symbol, so its second pass over groups of four can use the table without testing again. The
 * lenient one skips unknown characters and stops at the first "=".
 */
#include "Base64.h"

#include "mtDataErrors.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr qsizetype kLineLength = 76;
constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> MakeDecodeTable()
{
    std::array<int, 256> table{};
    for (int &entry : table)
        entry = kNotInAlphabet;
    // Stops at 64 because the array also holds a terminating zero, which must stay outside the
    // alphabet.
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}

constexpr std::array<int, 256> kDecodeTable = MakeDecodeTable();

[[noreturn]] void RaiseInvalid(const QString &AReason)
{
    throw EmtDamagedDataError(QStringLiteral("Base64: %1").arg(AReason));
}

} // namespace

QByteArray Base64Encode(const QByteArray &AData)
{
    const QByteArray plain = AData.toBase64();
    QByteArray result;
    // Adds two bytes per line break: 100 bytes give 136 symbols, one break and 138 bytes in all.
    result.reserve(plain.size() + plain.size() / kLineLength * 2);
    for (qsizetype start = 0; start < plain.size(); start += kLineLength) {
        if (start > 0)
            result.append("\r\n");
        result.append(plain.mid(start, kLineLength));
    }
    return result;
}

QByteArray Base64Decode(const QByteArray &AText)
{
    QByteArray symbols;
    symbols.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const char c = AText.at(i);
        if (c == '\r' || c == '\n')
            continue;
        if (c != '=' && kDecodeTable[static_cast<unsigned char>(c)] == kNotInAlphabet)
            RaiseInvalid(QStringLiteral("invalid character 0x%1 at position %2")
                             .arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'))
                             .arg(i));
        symbols.append(c);
    }
    if (symbols.size() % 4 != 0)
        RaiseInvalid(QStringLiteral("the text length is not a multiple of four"));

    QByteArray result;
    result.reserve(symbols.size() / 4 * 3);
    for (qsizetype i = 0; i < symbols.size(); i += 4) {
        const bool last = i + 4 == symbols.size();
        int padding = 0;
        // Collects four 6-bit values into 24 bits. "TQ==" gives 19 and 16, so quad is 0x4D0000;
        // with two paddings only the first byte, 0x4D, is written.
        unsigned quad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = symbols.at(i + k);
            if (c == '=') {
                // Padding stands only in the last two places of the last group.
                if (!last || k < 2)
                    RaiseInvalid(QStringLiteral("padding in the middle of the text"));
                ++padding;
                quad <<= 6;
                continue;
            }
            // Catches a symbol after padding, as in "TQ=A".
            if (padding > 0)
                RaiseInvalid(QStringLiteral("padding in the middle of the text"));
            quad = (quad << 6) | static_cast<unsigned>(kDecodeTable[static_cast<unsigned char>(c)]);
        }
        result.append(static_cast<char>((quad >> 16) & 0xFF));
        if (padding < 2)
            result.append(static_cast<char>((quad >> 8) & 0xFF));
        if (padding < 1)
            result.append(static_cast<char>(quad & 0xFF));
    }
    return result;
}

QByteArray Base64DecodeLenient(const QByteArray &AText)
{
    QByteArray result;
    result.reserve(AText.size() / 4 * 3);
    unsigned accumulator = 0;
    int bits = 0;
    for (const char c : AText) {
        if (c == '=')
            break;
        const int value = kDecodeTable[static_cast<unsigned char>(c)];
        if (value == kNotInAlphabet)
            continue;
        // Old bits may run off the top, since at most 12 are still pending here. Leftover bits at
        // the end are dropped: "TQ" gives one byte and discards four bits.
        accumulator = (accumulator << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            result.append(static_cast<char>((accumulator >> bits) & 0xFF));
        }
    }
    return result;
}
