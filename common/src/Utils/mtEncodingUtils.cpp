/*
 * Percent-encodes a text byte by byte, with one test deciding which bytes pass unchanged.
 */
#include "mtEncodingUtils.h"

#include <QByteArray>

namespace {

bool Kept(char AByte)
{
    return (AByte >= 'A' && AByte <= 'Z') || (AByte >= 'a' && AByte <= 'z') || (AByte >= '0' && AByte <= '9')
        || QByteArrayView("!$'()*-._@").contains(AByte);
}

} // namespace

QString TmtEncodingUtils::EncodeWindowCommandParam(const QString &AParam, bool AIsPlusEncode)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString encoded;
    const QByteArray bytes = AParam.toUtf8();
    // Three characters per byte is the longest result, so the text never regrows.
    encoded.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        if (byte == ' ') {
            encoded += AIsPlusEncode ? QStringLiteral("%20") : QStringLiteral(" ");
        } else if (Kept(byte)) {
            encoded += QLatin1Char(byte);
        } else {
            // Where char is signed, a byte from 0x80 up is negative and would index before kHex;
            // unsigned, "é" (C3 A9) gives "%C3%A9".
            const auto value = static_cast<unsigned char>(byte);
            encoded += QLatin1Char('%');
            encoded += QLatin1Char(kHex[value >> 4]);
            encoded += QLatin1Char(kHex[value & 0x0F]);
        }
    }
    return encoded;
}
