#pragma once

// The fields that the binary layouts of the data files share: little-endian
// 32-bit integers, some of them exclusive-or'ed with a mask of the
// installation settings.

#include <QByteArray>
#include <QtEndian>

namespace datafield {

inline void AppendInt32(QByteArray &AOut, qint32 AValue)
{
    char bytes[4];
    qToLittleEndian(AValue, bytes);
    AOut.append(bytes, 4);
}

// The four bytes at AData, which the caller has checked are there.
inline qint32 ReadInt32(const char *AData)
{
    return qFromLittleEndian<qint32>(AData);
}

// Masks and unmasks alike.
inline qint32 Masked(qint32 AValue, quint32 AMask)
{
    return static_cast<qint32>(static_cast<quint32>(AValue) ^ AMask);
}

} // namespace datafield
