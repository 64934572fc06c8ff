#pragma once

// The RC4 stream cipher under which the area, load-line-zone and port data
// files, the enciphered text files and some service payloads are stored.

#include <QByteArray>

#include <array>
#include <cstdint>

// The working permutation (first 256 bytes), then a copy of it as the key
// schedule left it. The indexes are not part of the state: every encryption
// call starts them at 0.
using TRC4State = std::array<std::uint8_t, 512>;

// Raises "RC4: Invalid key length" for a length outside 1..256, before the
// state is touched.
void Rc4KeySetup(TRC4State &AState, const std::uint8_t *AKey, int AKeyLen);
// Keystream XOR; input and output may be the same buffer; ALen <= 0 does nothing.
void Rc4Crypt(TRC4State &AState, const std::uint8_t *AInput, std::uint8_t *AOutput, int ALen);
// Fills all 512 bytes with 0xFF.
void Rc4Wipe(TRC4State &AState);

// Key schedule over the first AKeyLen bytes of AKey, one pass over the buffer,
// wipe. The same call enciphers and deciphers. A key length outside 1..256 or
// beyond the key's bytes raises and leaves the output untouched.
void Rc4CryptBuffer(const QByteArray &AKey, int AKeyLen, const std::uint8_t *AInput, std::uint8_t *AOutput, int ALen);
// The same over a whole key and a whole buffer.
QByteArray Rc4CryptBuffer(const QByteArray &AKey, const QByteArray &AData);
