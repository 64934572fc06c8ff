/*
 * Makes a new Ed25519 or 2048-bit RSA key pair for each object, gives out the public half as DER
 * and signs bytes or whole files with the private half. The kind chosen at construction also
 * decides the scheme: Ed25519 without a separate digest, RSA with SHA-256 and PSS padding.
 * SignFile passes the file's bytes to Sign and writes the result where CodeSignature expects it.
 */
#include "SigningKey.h"

#include "CodeSignature.h"
#include "InstallationTestSupport.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <stdexcept>

SigningKey::SigningKey(Kind AKind) : FKind(AKind)
{
    // The function is variadic, so the RSA size needs the cast: a plain int would be read back as
    // the wrong type.
    FKey = AKind == Kind::Ed25519 ? EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")
                                  : EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048));
    if (FKey == nullptr)
        throw std::runtime_error("no key pair could be made");
}

SigningKey::~SigningKey()
{
    EVP_PKEY_free(FKey);
}

QByteArray SigningKey::PublicKeyDer() const
{
    // Starting from null makes OpenSSL allocate the buffer, which is then ours to free.
    unsigned char *der = nullptr;
    const int size = i2d_PUBKEY(FKey, &der);
    if (size <= 0)
        throw std::runtime_error("the public key cannot be written");
    QByteArray bytes(reinterpret_cast<const char *>(der), size);
    OPENSSL_free(der);
    return bytes;
}

QByteArray SigningKey::Sign(const QByteArray &AData) const
{
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    // Set by EVP_DigestSignInit and owned by the context, so it is not freed separately.
    EVP_PKEY_CTX *keyContext = nullptr;
    QByteArray signature;
    size_t size = 0;
    const auto *data = reinterpret_cast<const unsigned char *>(AData.constData());
    const bool ok =
        EVP_DigestSignInit(context, &keyContext, FKind == Kind::Ed25519 ? nullptr : EVP_sha256(), nullptr, FKey) == 1
        && (FKind == Kind::Ed25519
            || (EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PSS_PADDING) == 1
                && EVP_PKEY_CTX_set_rsa_pss_saltlen(keyContext, RSA_PSS_SALTLEN_DIGEST) == 1))
        && EVP_DigestSign(context, nullptr, &size, data, static_cast<size_t>(AData.size())) == 1;
    if (ok) {
        signature.resize(static_cast<qsizetype>(size));
        if (EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &size, data,
                           static_cast<size_t>(AData.size()))
            != 1)
            signature.clear();
        signature.resize(static_cast<qsizetype>(size));
    }
    EVP_MD_CTX_free(context);
    if (signature.isEmpty())
        throw std::runtime_error("the data cannot be signed");
    return signature;
}

void SigningKey::SignFile(const QString &APath) const
{
    WriteBytes(plat::CodeSignature::SignatureFileOf(APath), Sign(ReadBytes(APath)));
}
