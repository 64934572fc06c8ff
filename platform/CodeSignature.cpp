/*
 * Checks detached signatures with OpenSSL. Verify reads the file and its signature file whole and
 * passes the bytes to VerifyBytes, which decodes the key, admits four key kinds, sets the RSA
 * padding and then verifies. Each failure gives plain false, so a caller cannot tell a missing
 * file from a wrong signature.
 */
#include "CodeSignature.h"

#include "SaveFile.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <optional>

namespace plat {

namespace {

struct KeyDeleter
{
    void operator()(EVP_PKEY *AKey) const { EVP_PKEY_free(AKey); }
};
struct ContextDeleter
{
    void operator()(EVP_MD_CTX *AContext) const { EVP_MD_CTX_free(AContext); }
};

// Ed25519 hashes inside the scheme; the other key kinds sign a SHA-256 digest.
const EVP_MD *DigestFor(const EVP_PKEY *AKey)
{
    return EVP_PKEY_get_id(AKey) == EVP_PKEY_ED25519 ? nullptr : EVP_sha256();
}

} // namespace

QString CodeSignature::SignatureFileOf(const QString &AFile)
{
    return AFile + QLatin1String(kSignatureSuffix);
}

bool CodeSignature::Verify(const QString &AFile, const QByteArray &APublicKeyDer)
{
    const std::optional<QByteArray> data = ReadWhole(AFile);
    const std::optional<QByteArray> signature = ReadWhole(SignatureFileOf(AFile));
    return data && signature && VerifyBytes(*data, *signature, APublicKeyDer);
}

bool CodeSignature::VerifyBytes(const QByteArray &AData, const QByteArray &ASignature, const QByteArray &APublicKeyDer)
{
    if (ASignature.isEmpty() || APublicKeyDer.isEmpty())
        return false;
    // d2i_PUBKEY moves the pointer it is given, so it gets a local one.
    const auto *der = reinterpret_cast<const unsigned char *>(APublicKeyDer.constData());
    const std::unique_ptr<EVP_PKEY, KeyDeleter> key(d2i_PUBKEY(nullptr, &der, APublicKeyDer.size()));
    if (!key)
        return false;
    const int id = EVP_PKEY_get_id(key.get());
    if (id != EVP_PKEY_ED25519 && id != EVP_PKEY_RSA && id != EVP_PKEY_RSA_PSS && id != EVP_PKEY_EC)
        return false;
    const std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    EVP_PKEY_CTX *keyContext = nullptr;
    if (!context || EVP_DigestVerifyInit(context.get(), &keyContext, DigestFor(key.get()), nullptr, key.get()) != 1)
        return false;
    // The PSS settings must follow the init call, which creates keyContext; the digest context
    // owns it, so it is not freed here. The salt must be as long as the digest, 32 bytes for
    // SHA-256.
    if (id == EVP_PKEY_RSA || id == EVP_PKEY_RSA_PSS) {
        if (EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PSS_PADDING) != 1
            || EVP_PKEY_CTX_set_rsa_pss_saltlen(keyContext, RSA_PSS_SALTLEN_DIGEST) != 1)
            return false;
    }
    // Only 1 is a match: 0 means a mismatch and a negative value an error, which a plain truth
    // test would accept.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(ASignature.constData()),
                            static_cast<size_t>(ASignature.size()),
                            reinterpret_cast<const unsigned char *>(AData.constData()),
                            static_cast<size_t>(AData.size()))
           == 1;
}

} // namespace plat
