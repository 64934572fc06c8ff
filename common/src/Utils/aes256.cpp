/*
 * Enciphers and deciphers buffers with AES-256-CBC through OpenSSL's EVP interface. Encryption
 * pads the input and then runs the cipher; decryption runs the cipher and then checks and strips
 * the padding. Both directions share one routine that takes whole blocks only, and their failures
 * come back as false with an empty output.
 */
#include "aes256.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>

namespace {

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX *AContext) const { EVP_CIPHER_CTX_free(AContext); }
};

// The chaining of the raw blocks; padding is this unit's own business.
bool RunCipher(bool AEncrypt, TAESDataBuffer &AOutput, const TAESDataBuffer &AInput, const TKey256 &AKey,
               const TAESBlock &AIV)
{
    AOutput.clear();
    // EVP takes the length as an int, and the output gets one spare block on top of it, so the
    // limit leaves room for both.
    if (AInput.size() % kAESBlockSize != 0 || AInput.size() > std::numeric_limits<int>::max() - kAESBlockSize)
        return false;
    const std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    if (!context)
        return false;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, AKey.data(), AIV.data(), AEncrypt ? 1 : 0) != 1)
        return false;
    // Left on, EVP's padding would add or strip bytes on top of what the callers already do.
    if (EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
        return false;

    TAESDataBuffer output(AInput.size() + kAESBlockSize, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char *>(AInput.constData()),
                         static_cast<int>(AInput.size()))
        != 1)
        return false;
    if (EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1)
        return false;
    output.resize(written + finalWritten);
    AOutput = output;
    return true;
}

} // namespace

bool AddPKCS7Padding(TAESDataBuffer &AOutput, const TAESDataBuffer &AInput)
{
    // A 20-byte input gets 12 bytes of value 12. A 16-byte input gets a whole block of 16s, so
    // there is always padding to remove.
    const int count = kAESBlockSize - static_cast<int>(AInput.size() % kAESBlockSize);
    AOutput = AInput;
    AOutput.append(count, static_cast<char>(count));
    return true;
}

bool RemovePKCS7Padding(TAESDataBuffer &AOutput, const TAESDataBuffer &AInput)
{
    AOutput.clear();
    if (AInput.isEmpty())
        return false;
    const int count = static_cast<unsigned char>(AInput.back());
    // The test against the input's size also keeps the loop below from starting at a negative
    // index.
    if (count < 1 || count > kAESBlockSize || count > AInput.size())
        return false;
    // Every padding byte is looked at, whatever the first mismatch, so that
    // the time taken does not tell where the padding went wrong.
    unsigned mismatch = 0;
    for (qsizetype i = AInput.size() - count; i < AInput.size(); ++i)
        mismatch |= static_cast<unsigned char>(AInput.at(i)) ^ static_cast<unsigned>(count);
    if (mismatch != 0)
        return false;
    AOutput = AInput.left(AInput.size() - count);
    return true;
}

bool CBCEncryptAES256(TAESDataBuffer &AOutput, const TAESDataBuffer &AInput, const TKey256 &AKey, const TAESBlock &AIV)
{
    TAESDataBuffer padded;
    AddPKCS7Padding(padded, AInput);
    return RunCipher(true, AOutput, padded, AKey, AIV);
}

bool CBCDecryptAES256(TAESDataBuffer &AOutput, const TAESDataBuffer &AInput, const TKey256 &AKey, const TAESBlock &AIV)
{
    // The output is emptied before the input is read, so the two must be different buffers.
    AOutput.clear();
    if (AInput.isEmpty())
        return false;
    TAESDataBuffer plain;
    if (!RunCipher(false, plain, AInput, AKey, AIV))
        return false;
    return RemovePKCS7Padding(AOutput, plain);
}
