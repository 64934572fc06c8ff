/*
 * Turns text into enciphered envelopes and back. Sealing runs UTF-8, compression, cipher and
 * optional Base64 in that order, and opening undoes the steps in reverse. The fixed-IV form leaves
 * its IV out of the envelope, so both sides must know it, while the random-IV form carries it in
 * front. The overloads without a key fetch the installation's values and call the others.
 */
#include "mtAES256.h"

#include "Base64.h"
#include "InstallationSettings.h"
#include "ZlibCodec.h"
#include "mtDataErrors.h"

#include <openssl/rand.h>

namespace {

// Compression has to come first, since enciphered bytes hardly shrink. Padding makes even the
// shortest result one full block.
QByteArray Seal(const TKey256 &AKey, const TAESBlock &AIV, const QString &AText)
{
    QByteArray cipher;
    if (!CBCEncryptAES256(cipher, ZCompress(AText.toUtf8()), AKey, AIV))
        throw EmtDataError(QStringLiteral("AES-256: the text cannot be enciphered."));
    return cipher;
}

QByteArray Decipher(const TKey256 &AKey, const TAESBlock &AIV, const QByteArray &ACipher)
{
    QByteArray plain;
    if (!CBCDecryptAES256(plain, ACipher, AKey, AIV))
        throw EmtDamagedDataError(QStringLiteral("AES-256: the data does not decipher under this key or is damaged."));
    return plain;
}

QString Open(const TKey256 &AKey, const TAESBlock &AIV, const QByteArray &ACipher)
{
    // The size limit, 64 << 20 or 67,108,864 bytes, bounds what a small payload can inflate to.
    return QString::fromUtf8(ZDecompress(Decipher(AKey, AIV, ACipher), TmtAES256::kMaxOpenedSize));
}

QByteArray Wire(const QByteArray &ABytes, bool ABase64Encode)
{
    return ABase64Encode ? Base64Encode(ABytes) : ABytes;
}

// ABase64Encode must have the value used for sealing; the form of the input is not detected.
QByteArray Unwire(const QByteArray &AText, bool ABase64Encode)
{
    return ABase64Encode ? Base64Decode(AText) : AText;
}

} // namespace

QByteArray TmtAES256::Encrypt_AES256(const QString &ARequestStr, bool ABase64Encode) const
{
    return Encrypt_AES256(InstallationSettings::AESMainKey(), InstallationSettings::AESFixedIV(), ARequestStr,
                          ABase64Encode);
}

QByteArray TmtAES256::Encrypt_AES256(const TKey256 &AKey, const TAESBlock &AIV, const QString &ARequestStr,
                                     bool ABase64Encode) const
{
    return Wire(Seal(AKey, AIV, ARequestStr), ABase64Encode);
}

QString TmtAES256::Decrypt_AES256(const QByteArray &AResponseStr, bool ABase64Encode) const
{
    return Decrypt_AES256(InstallationSettings::AESMainKey(), InstallationSettings::AESFixedIV(), AResponseStr,
                          ABase64Encode);
}

QString TmtAES256::Decrypt_AES256(const TKey256 &AKey, const TAESBlock &AIV, const QByteArray &AResponseStr,
                                  bool ABase64Encode) const
{
    const QByteArray cipher = Unwire(AResponseStr, ABase64Encode);
    // Sealing never gives an empty cipher, so empty input means that nothing was sent, not a
    // damaged envelope.
    if (cipher.isEmpty())
        return {};
    return Open(AKey, AIV, cipher);
}

QByteArray TmtAES256::EncryptAES256ByRandomIV(const QString &AContent, bool ABase64Encode) const
{
    // This key is not the main key of Encrypt_AES256, so the two kinds of envelope do not open
    // each other's data even apart from the IV.
    return EncryptAES256ByRandomIV(InstallationSettings::AESRandomIVKey(), AContent, ABase64Encode);
}

QByteArray TmtAES256::EncryptAES256ByRandomIV(const TKey256 &AKey, const QString &AContent, bool ABase64Encode) const
{
    TAESBlock iv;
    // RAND_bytes reports success with 1 alone. Going on after a failure would seal under an IV
    // that is not random.
    if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1)
        throw EmtDataError(QStringLiteral("AES-256: no random initialisation vector is available."));
    QByteArray envelope(reinterpret_cast<const char *>(iv.data()), static_cast<qsizetype>(iv.size()));
    envelope.append(Seal(AKey, iv, AContent));
    // Base64 covers the IV as well: 20 compressed bytes pad to 32, make 48 with the IV and 64
    // characters as Base64.
    return Wire(envelope, ABase64Encode);
}

QString TmtAES256::DecryptAES256ByRandomIV(const QByteArray &AContentWithIV, bool ABase64Encode) const
{
    return DecryptAES256ByRandomIV(InstallationSettings::AESRandomIVKey(), AContentWithIV, ABase64Encode);
}

QString TmtAES256::DecryptAES256ByRandomIV(const TKey256 &AKey, const QByteArray &AContentWithIV,
                                           bool ABase64Encode) const
{
    const QByteArray envelope = Unwire(AContentWithIV, ABase64Encode);
    if (envelope.isEmpty())
        return {};
    // Must precede the copy below, which would read past the end of a shorter envelope. Exactly 16
    // bytes pass and leave an empty cipher for Open to judge.
    if (envelope.size() < kAESBlockSize)
        throw EmtDamagedDataError(QStringLiteral("AES-256: the data is shorter than its initialisation vector."));
    TAESBlock iv;
    std::copy_n(envelope.cbegin(), kAESBlockSize, iv.begin());
    return Open(AKey, iv, envelope.mid(kAESBlockSize));
}

QByteArray TmtAES256::Decrypt_AES256ForDataFile(const QByteArray &AResponseStr) const
{
    if (AResponseStr.isEmpty())
        return {};
    // Stops after deciphering, so the content may be any bytes, and kMaxOpenedSize plays no part.
    return Decipher(InstallationSettings::AESMainKey(), InstallationSettings::AESFixedIV(), AResponseStr);
}
