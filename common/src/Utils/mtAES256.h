#pragma once

// The envelopes of the payloads exchanged with the online service, the AIS
// vessel service and the session store: text as UTF-8, compressed with zlib,
// enciphered with AES-256-CBC and PKCS #7 padding, optionally as Base64 text.
// Without a key and IV the installation's values serve (InstallationSettings).
//
// Opening raises EmtDamagedDataError when the bytes do not decipher under the
// key (the padding is checked whole), do not inflate, or are not valid Base64;
// a wrong key or a damaged payload never yields text.

#include "aes256.h"

#include <QByteArray>
#include <QString>

class TmtAES256
{
public:
    // The most an envelope opens to: a reply arrives in at most 7,168,000
    // bytes, and the longest routes' way points take a few megabytes of text.
    static constexpr qsizetype kMaxOpenedSize = qsizetype(64) << 20;

    // E1, the fixed-IV envelope.
    QByteArray Encrypt_AES256(const QString &ARequestStr, bool ABase64Encode) const;
    QByteArray Encrypt_AES256(const TKey256 &AKey, const TAESBlock &AIV, const QString &ARequestStr,
                              bool ABase64Encode) const;
    // An empty input opens to empty text.
    QString Decrypt_AES256(const QByteArray &AResponseStr, bool ABase64Encode) const;
    QString Decrypt_AES256(const TKey256 &AKey, const TAESBlock &AIV, const QByteArray &AResponseStr,
                           bool ABase64Encode) const;

    // E2, the random-IV envelope: 16 fresh random bytes, then the cipher text.
    QByteArray EncryptAES256ByRandomIV(const QString &AContent, bool ABase64Encode) const;
    QByteArray EncryptAES256ByRandomIV(const TKey256 &AKey, const QString &AContent, bool ABase64Encode) const;
    // An empty input opens to empty text; 1 to 15 bytes are an error.
    QString DecryptAES256ByRandomIV(const QByteArray &AContentWithIV, bool ABase64Encode) const;
    QString DecryptAES256ByRandomIV(const TKey256 &AKey, const QByteArray &AContentWithIV, bool ABase64Encode) const;

    // E3, the data-file envelope: the plain bytes under the main key and fixed
    // IV, neither inflated nor converted; an empty input gives empty bytes.
    QByteArray Decrypt_AES256ForDataFile(const QByteArray &AResponseStr) const;
};
