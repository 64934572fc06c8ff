/*
 * Encrypts and authenticates small pieces of user data with a key file that is made on first use.
 * Protect gets the key through ReadOrCreateKey, then writes version, nonce, cipher text and tag
 * into one blob; Unprotect reads the same layout back, but only with a key that already exists.
 * Failures come back as an empty optional, and those of reading or writing the key file are logged
 * as well. The key is held in SecretBytes while in use, so that it is wiped on every way out.
 */
#include "UserDataProtection.h"
#include "SaveFile.h"

#include "RegistryHive.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QLoggingCategory>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace plat {

Q_LOGGING_CATEGORY(lcDataProtection, "halvex.platform.dataprotection")

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// The first byte of every blob names its layout: version, nonce, cipher text, tag.
constexpr char kVersion = 1;

// Wipes the key from memory when it goes out of use.
class SecretBytes
{
public:
    // The buffer must be this object's own: were it shared, data() in the destructor would make a
    // fresh copy and wipe that instead of the key.
    explicit SecretBytes(QByteArray ABytes) : FBytes(std::move(ABytes)) { FBytes.detach(); }
    ~SecretBytes() { OPENSSL_cleanse(FBytes.data(), static_cast<size_t>(FBytes.size())); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;
    const unsigned char *Data() const { return reinterpret_cast<const unsigned char *>(FBytes.constData()); }
    unsigned char *Data() { return reinterpret_cast<unsigned char *>(FBytes.data()); }
    qsizetype Size() const { return FBytes.size(); }

private:
    QByteArray FBytes;
};

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<QByteArray> ReadKey()
{
    QFile file(UserDataProtection::KeyFilePath());
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcDataProtection).noquote()
            << "The user's key" << file.fileName() << "cannot be read:" << file.errorString();
        return std::nullopt;
    }
    // One byte more than a key is asked for, so that a file that is too long shows up as 33 bytes
    // and is refused like one that is too short.
    QByteArray key = file.read(kKeySize + 1);
    if (key.size() != kKeySize) {
        // Never replaced: every blob made under it would be lost.
        qCWarning(lcDataProtection).noquote()
            << "The user's key" << file.fileName() << "is damaged; it is left as it is.";
        OPENSSL_cleanse(key.data(), static_cast<size_t>(key.size()));
        return std::nullopt;
    }
    return key;
}

bool CreateKey()
{
    SecretBytes key(QByteArray(kKeySize, '\0'));
    if (RAND_bytes(key.Data(), kKeySize) != 1)
        return false;
    QString error;
    // This wraps the key's buffer without copying it, so no second, unwiped copy arises here; it
    // is valid only as long as key lives.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(std::as_const(key).Data()), kKeySize);
    const bool written = WriteWhole(UserDataProtection::KeyFilePath(), bytes, &error, FileAccess::OwnerOnly);
    if (!written)
        qCWarning(lcDataProtection).noquote() << "The user's key cannot be written:" << error;
    return written;
}

std::optional<QByteArray> ReadOrCreateKey()
{
    if (std::optional<QByteArray> key = ReadKey())
        return key;
    // A file that exists although ReadKey failed is unreadable or damaged, so no new key is made
    // over it. The folder must exist before the lock, whose file lies in it too.
    if (QFile::exists(UserDataProtection::KeyFilePath()) || !QDir().mkpath(RegistryHive::Folder()))
        return std::nullopt;
    // Two processes making the key at once must end with the same key.
    QLockFile lock(UserDataProtection::KeyFilePath() + QStringLiteral(".lock"));
    if (!lock.tryLock(RegistryHive::kLockWaitMs))
        return std::nullopt;
    // Another process may have made the key while this one waited for the lock, so its existence
    // is checked again.
    if (!QFile::exists(UserDataProtection::KeyFilePath()) && !CreateKey())
        return std::nullopt;
    // The key is read back from the file, so that whichever process wrote it, both return the same
    // bytes.
    return ReadKey();
}

} // namespace

QString UserDataProtection::KeyFilePath()
{
    return RegistryHive::Folder() + QStringLiteral("/UserData.key");
}

std::optional<QByteArray> UserDataProtection::Protect(const QByteArray &AData)
{
    std::optional<QByteArray> keyBytes = ReadOrCreateKey();
    if (!keyBytes)
        return std::nullopt;
    const SecretBytes key(std::move(*keyBytes));

    // For 5 bytes of data the blob has 1 + 12 + 5 + 16 = 34 bytes: the nonce starts at 1, the
    // cipher text at 13 and the tag at 18.
    QByteArray blob(1 + kNonceSize + AData.size() + kTagSize, '\0');
    blob[0] = kVersion;
    auto *nonce = reinterpret_cast<unsigned char *>(blob.data() + 1);
    auto *cipherText = nonce + kNonceSize;
    // GCM loses its protection when a nonce repeats under one key, so every blob gets a new random
    // one.
    if (RAND_bytes(nonce, kNonceSize) != 1)
        return std::nullopt;

    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    const auto *header = reinterpret_cast<const unsigned char *>(blob.constData());
    // The order of the calls matters. The update with a null output feeds in the version byte as
    // authenticated but unencrypted data, and must come before the text; the tag can be fetched
    // only after the final call. GCM does not pad, so the cipher text is as long as the data.
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.Data(), nonce) != 1
        || EVP_EncryptUpdate(context.get(), nullptr, &length, header, 1) != 1
        || EVP_EncryptUpdate(context.get(), cipherText, &length,
                             reinterpret_cast<const unsigned char *>(AData.constData()), static_cast<int>(AData.size()))
               != 1
        || EVP_EncryptFinal_ex(context.get(), cipherText + length, &finalLength) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipherText + AData.size()) != 1)
        return std::nullopt;
    return blob;
}

std::optional<QByteArray> UserDataProtection::Unprotect(const QByteArray &ABlob)
{
    // The shortest valid blob has 29 bytes and holds empty data; the size test also guards the
    // read of the first byte.
    if (ABlob.size() < 1 + kNonceSize + kTagSize || ABlob.at(0) != kVersion)
        return std::nullopt;
    // No key is created here, because a new one could not open an existing blob.
    std::optional<QByteArray> keyBytes = ReadKey();
    if (!keyBytes)
        return std::nullopt;
    const SecretBytes key(std::move(*keyBytes));

    const auto *bytes = reinterpret_cast<const unsigned char *>(ABlob.constData());
    const unsigned char *nonce = bytes + 1;
    const unsigned char *cipherText = nonce + kNonceSize;
    const int cipherSize = static_cast<int>(ABlob.size()) - 1 - kNonceSize - kTagSize;
    QByteArray tag = ABlob.right(kTagSize);
    QByteArray plain(cipherSize, '\0');

    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    // These steps mirror Protect: the version byte goes in first as authenticated data. The tag
    // must be set before the final call, which compares it and fails if the version, nonce, cipher
    // text or tag differs.
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.Data(), nonce) != 1
        || EVP_DecryptUpdate(context.get(), nullptr, &length, bytes, 1) != 1
        || EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char *>(plain.data()), &length, cipherText,
                             cipherSize)
               != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1
        || EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char *>(plain.data()) + length, &finalLength)
               != 1) {
        // The update has already written plain text before the tag was checked, so the unverified
        // bytes are wiped and not returned.
        OPENSSL_cleanse(plain.data(), static_cast<size_t>(plain.size()));
        return std::nullopt;
    }
    return plain;
}

} // namespace plat
