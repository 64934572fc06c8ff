/*
 * Converts texts and numbers to the raw bytes a value stores and back, through the endian helpers,
 * so that the bytes do not depend on the machine.
 */
#include "RegistryValue.h"

#include <QtEndian>

namespace plat {

QByteArray Utf16LeBytes(const QString &AText)
{
    QByteArray bytes(AText.size() * 2, '\0');
    for (qsizetype i = 0; i < AText.size(); ++i)
        qToLittleEndian<quint16>(AText.at(i).unicode(), bytes.data() + i * 2);
    return bytes;
}

RegistryValue RegistryValue::FromString(const QString &AText)
{
    // An empty text still yields two bytes, the terminator alone.
    return {RegSz, Utf16LeBytes(AText) + QByteArray(2, '\0')};
}

RegistryValue RegistryValue::FromDword(std::uint32_t AValue)
{
    QByteArray data(4, '\0');
    qToLittleEndian<quint32>(AValue, data.data());
    return {RegDword, data};
}

RegistryValue RegistryValue::FromBinary(const QByteArray &ABytes)
{
    return {RegBinary, ABytes};
}

QString RegistryValue::ToText() const
{
    QString text;
    // The bound leaves out an odd last byte: five bytes give two units.
    for (qsizetype i = 0; i + 1 < Data.size(); i += 2) {
        const auto unit = qFromLittleEndian<quint16>(Data.constData() + i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

std::uint32_t RegistryValue::ToDword() const
{
    if (Data.size() < 4)
        return 0;
    // Of longer data only the first four bytes count.
    return qFromLittleEndian<quint32>(Data.constData());
}

} // namespace plat
