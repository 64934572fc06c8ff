/*
 * Computes checksums of files and buffers with zlib. Update takes the checksum so far and returns
 * the next, so a file can be fed block by block; 0 starts a new one.
 */
#include "CRC32.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>

namespace {

// The block size of the file reader.
constexpr qint64 kFileBlockSize = 65521;

quint32 Update(quint32 ACRC, const void *ABuffer, qint64 ALen)
{
    const auto *bytes = static_cast<const Bytef *>(ABuffer);
    uLong crc = ACRC;
    while (ALen > 0) {
        // zlib takes the length as an unsigned int, so a 64-bit length is fed in pieces of at most
        // 1 << 30 bytes.
        const uInt chunk = static_cast<uInt>(std::min<qint64>(ALen, 1 << 30));
        crc = crc32(crc, bytes, chunk);
        bytes += chunk;
        ALen -= chunk;
    }
    return static_cast<quint32>(crc);
}

} // namespace

void CalcFileCRC32(const QString &AFileName, quint32 &ACRC)
{
    ACRC = 0;
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray block(kFileBlockSize, Qt::Uninitialized);
    quint32 crc = 0;
    for (;;) {
        const qint64 read = file.read(block.data(), kFileBlockSize);
        if (read <= 0)
            break;
        crc = Update(crc, block.data(), read);
    }
    ACRC = crc;
}

void CalcStringCRC32(const QByteArray &AText, quint32 &ACRC)
{
    ACRC = Update(0, AText.constData(), AText.size());
}

void CalcCRC32(const void *ABuffer, int ALen, quint32 &ACRC)
{
    // With no length ABuffer is not read.
    ACRC = ALen <= 0 ? 0 : Update(0, ABuffer, ALen);
}
