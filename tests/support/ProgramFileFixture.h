#pragma once

// A Windows program file whose version block carries a given file version:
// just enough bytes for the version reader to find and read it.

#include "FileVersionInfo.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <gtest/gtest.h>

inline void WriteProgramFile(const QString &APath, const plat::FileVersion &AVersion)
{
    QByteArray bytes("MZ");
    bytes.append(QByteArray(62, '\x90'));
    QByteArray header(6, '\0');
    qToLittleEndian<quint16>(52, header.data() + 2);
    bytes.append(header);
    for (const char c : QByteArray("VS_VERSION_INFO")) {
        bytes.append(c);
        bytes.append('\0');
    }
    bytes.append(QByteArray(4, '\0')); // terminating NUL and padding to 32 bits
    QByteArray fixed(52, '\0');
    qToLittleEndian<quint32>(0xFEEF04BD, fixed.data());
    qToLittleEndian<quint32>(0x00010000, fixed.data() + 4);
    qToLittleEndian<quint32>(static_cast<quint32>(AVersion.Major) << 16 | AVersion.Minor, fixed.data() + 8);
    qToLittleEndian<quint32>(static_cast<quint32>(AVersion.Release) << 16 | AVersion.Build, fixed.data() + 12);
    bytes.append(fixed);
    bytes.append(QByteArray(100, '\0'));
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}
