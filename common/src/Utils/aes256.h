#pragma once

// AES-256 in CBC mode with PKCS #7 padding over byte buffers. The procedures
// answer success and never raise.

#include <QByteArray>

#include <array>
#include <cstdint>

using TKey256 = std::array<std::uint8_t, 32>;
using TAESBlock = std::array<std::uint8_t, 16>;
using TAESDataBuffer = QByteArray;

inline constexpr int kAESBlockSize = 16;

// Output := Input followed by n bytes of value n, n = 16 - (length mod 16).
bool AddPKCS7Padding(TAESDataBuffer &AOutput, const TAESDataBuffer &AInput);
// Output := Input less its padding. The padding is checked whole: the last
// byte must be 1 to 16, no larger than the input, and every padding byte must
// carry it; anything else fails and empties the output.
bool RemovePKCS7Padding(TAESDataBuffer &AOutput, const TAESDataBuffer &AInput);
// Pads, then enciphers.
bool CBCEncryptAES256(TAESDataBuffer &AOutput, const TAESDataBuffer &AInput, const TKey256 &AKey, const TAESBlock &AIV);
// Deciphers a whole number of blocks, then removes the padding. An empty
// input or one that is not a whole number of blocks fails.
bool CBCDecryptAES256(TAESDataBuffer &AOutput, const TAESDataBuffer &AInput, const TKey256 &AKey, const TAESBlock &AIV);
