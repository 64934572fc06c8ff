/*
 * Enciphers and deciphers bytes with the RC4 stream cipher; the keystream is XORed in, so the same
 * call does both. Rc4KeySetup must fill the state before Rc4Crypt uses it. The buffer functions
 * run set-up, cipher and wipe in that order on a local state.
 */
#include "RC4.h"

#include "mtDataErrors.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr int kPermutationSize = 256;

[[noreturn]] void RaiseInvalidKeyLength()
{
    throw EmtDataError(QStringLiteral("RC4: Invalid key length"));
}

} // namespace

void Rc4KeySetup(TRC4State &AState, const std::uint8_t *AKey, int AKeyLen)
{
    if (AKeyLen < 1 || AKeyLen > kPermutationSize || AKey == nullptr)
        RaiseInvalidKeyLength();

    std::uint8_t *s = AState.data();
    for (int k = 0; k < kPermutationSize; ++k)
        s[k] = static_cast<std::uint8_t>(k);
    int j = 0;
    for (int i = 0; i < kPermutationSize; ++i) {
        // A short key repeats: with 5 bytes, step 7 uses byte 2.
        j = (j + s[i] + AKey[i % AKeyLen]) % kPermutationSize;
        std::swap(s[i], s[j]);
    }
    std::copy_n(s, kPermutationSize, s + kPermutationSize);
}

void Rc4Crypt(TRC4State &AState, const std::uint8_t *AInput, std::uint8_t *AOutput, int ALen)
{
    std::uint8_t *s = AState.data();
    // Both indexes restart at 0 on each call while the swaps stay in AState, so pass a whole
    // message in one call after a fresh set-up.
    int i = 0;
    int j = 0;
    for (int n = 0; n < ALen; ++n) {
        i = (i + 1) % kPermutationSize;
        j = (j + s[i]) % kPermutationSize;
        std::swap(s[i], s[j]);
        AOutput[n] = AInput[n] ^ s[(s[i] + s[j]) % kPermutationSize];
    }
}

void Rc4Wipe(TRC4State &AState)
{
    // Written through a volatile pointer so that the wipe of a state about to
    // go out of scope is not optimised away.
    volatile std::uint8_t *bytes = AState.data();
    for (std::size_t k = 0; k < AState.size(); ++k)
        bytes[k] = 0xFF;
}

void Rc4CryptBuffer(const QByteArray &AKey, int AKeyLen, const std::uint8_t *AInput, std::uint8_t *AOutput, int ALen)
{
    // Stops the set-up from reading past the array; lengths below 1 are refused by Rc4KeySetup.
    if (AKeyLen > AKey.size())
        RaiseInvalidKeyLength();
    TRC4State state;
    Rc4KeySetup(state, reinterpret_cast<const std::uint8_t *>(AKey.constData()), AKeyLen);
    Rc4Crypt(state, AInput, AOutput, ALen);
    Rc4Wipe(state);
}

QByteArray Rc4CryptBuffer(const QByteArray &AKey, const QByteArray &AData)
{
    if (AData.size() > std::numeric_limits<int>::max())
        throw EmtDataError(QStringLiteral("RC4: the buffer is too large"));
    // Checked before the cast to int, which could turn a huge size into a valid-looking one.
    if (AKey.size() > kPermutationSize)
        RaiseInvalidKeyLength();
    QByteArray output(AData.size(), Qt::Uninitialized);
    Rc4CryptBuffer(AKey, static_cast<int>(AKey.size()), reinterpret_cast<const std::uint8_t *>(AData.constData()),
                   reinterpret_cast<std::uint8_t *>(output.data()), static_cast<int>(AData.size()));
    return output;
}
