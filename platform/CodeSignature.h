#pragma once

// The maker's signature of a downloaded program or library file: a detached
// signature in a file beside it (the file's name + ".sig"), verified with
// OpenSSL against the maker's public key. The key decides the scheme: Ed25519
// signs the bytes themselves, RSA keys sign with PSS over SHA-256 and EC keys
// with ECDSA over SHA-256.

#include <QByteArray>
#include <QString>

namespace plat {

class CodeSignature
{
public:
    CodeSignature() = delete;

    static constexpr auto kSignatureSuffix = ".sig";

    // The file that holds the detached signature of AFile.
    static QString SignatureFileOf(const QString &AFile);

    // True only when AFile and its signature file can be read whole, the key
    // (a DER SubjectPublicKeyInfo) can be used and the signature is the
    // key's signature of the file's bytes.
    static bool Verify(const QString &AFile, const QByteArray &APublicKeyDer);
    static bool VerifyBytes(const QByteArray &AData, const QByteArray &ASignature, const QByteArray &APublicKeyDer);
};

} // namespace plat
