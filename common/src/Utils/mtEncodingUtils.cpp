#include "mtEncodingUtils.h"

#include <QByteArray>

namespace {

bool IsKeptAsItIs(unsigned char AByte)
{
    if ((AByte >= 'A' && AByte <= 'Z') || (AByte >= 'a' && AByte <= 'z') || (AByte >= '0' && AByte <= '9'))
        return true;
    return QByteArray("!$'()*-._@").contains(static_cast<char>(AByte));
}

} // namespace

QString TmtEncodingUtils::EncodeWindowCommandParam(const QString &AParam, bool AIsPlusEncode)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    const QByteArray blank = AIsPlusEncode ? QByteArray("%20") : QByteArray(" ");
    QByteArray encoded;
    for (const char byte : AParam.toUtf8()) {
        const auto value = static_cast<unsigned char>(byte);
        if (value == ' ') {
            encoded += blank;
        } else if (IsKeptAsItIs(value)) {
            encoded += byte;
        } else {
            encoded += '%';
            encoded += kHexDigits[value >> 4];
            encoded += kHexDigits[value & 0x0F];
        }
    }
    return QString::fromLatin1(encoded);
}
