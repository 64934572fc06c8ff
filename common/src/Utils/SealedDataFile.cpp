/*
 * Seals by compressing before enciphering, since RC4 output would hardly compress, and opens in
 * the reverse order.
 */
#include "SealedDataFile.h"

#include "RC4.h"
#include "ZlibCodec.h"

QByteArray SealDataFile(const QByteArray &APayload, const QByteArray &AKey)
{
    return Rc4CryptBuffer(AKey, ZCompress(APayload));
}

QByteArray OpenDataFile(const QByteArray &AFileBytes, const QByteArray &AKey, qsizetype AMaxPayload)
{
    return ZDecompress(Rc4CryptBuffer(AKey, AFileBytes), AMaxPayload);
}
