#pragma once

// The service envelope as the stand-in reads the protocol: zlib, AES-256-CBC
// with PKCS #7 padding under the main key and fixed IV, and Base64 in lines
// of 76 characters for the form listener. Its own code on OpenSSL and zlib,
// so that a fault of the client's envelope shows here.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace standin {

using Key = std::array<std::uint8_t, 32>;
using IV = std::array<std::uint8_t, 16>;

struct EnvelopeKeys
{
    Key MainKey{};
    IV FixedIV{};
};

// Empty when the bytes do not open under the keys.
std::optional<std::string> OpenEnvelope(const EnvelopeKeys &AKeys, const std::string &ABytes, bool ABase64);
std::string SealEnvelope(const EnvelopeKeys &AKeys, const std::string &AText, bool ABase64);

std::optional<std::string> Base64Decode(const std::string &AText);
// Standard Base64 with CR LF after every 76 characters.
std::string Base64Encode(const std::string &ABytes);
// Standard Base64 in one line.
std::string Base64EncodeLine(const std::string &ABytes);

} // namespace standin
