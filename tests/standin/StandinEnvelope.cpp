/*
 * Turns text into an envelope and back. SealEnvelope deflates, enciphers and, if asked, writes
 * Base64; OpenEnvelope undoes these steps in the opposite order and gives up at the first that
 * fails. Crypt serves both directions, and the Base64 functions can also be called on their own.
 */
#include "StandinEnvelope.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <memory>
#include <vector>

namespace standin {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The whole input goes through in one call, with a fresh context that its owner frees on each
// return. When deciphering, the final step checks the padding, so a wrong key or a length that is
// no multiple of 16 usually fails there; wrong bytes that happen to end in valid padding are left
// for Inflate to reject.
std::optional<std::string> Crypt(const EnvelopeKeys &AKeys, const std::string &AInput, bool AEncrypt)
{
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context
        || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, AKeys.MainKey.data(), AKeys.FixedIV.data(),
                             AEncrypt ? 1 : 0)
               != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes, so 16 bytes of input become 32, and deciphering may need one
    // block of room beyond its input. The 32 spare bytes cover both, and the string is cut to the
    // written length afterwards.
    std::string output(AInput.size() + 32, '\0');
    int written = 0;
    int last = 0;
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char *>(AInput.data()),
                         static_cast<int>(AInput.size()))
            != 1
        || EVP_CipherFinal_ex(context.get(), out + written, &last) != 1)
        return std::nullopt;
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

std::string Deflate(const std::string &AText)
{
    // The size goes in as the room available and comes back as the length used, hence the second
    // resize.
    uLongf size = compressBound(static_cast<uLong>(AText.size()));
    std::string output(size, '\0');
    compress2(reinterpret_cast<Bytef *>(output.data()), &size, reinterpret_cast<const Bytef *>(AText.data()),
              static_cast<uLong>(AText.size()), Z_BEST_COMPRESSION);
    output.resize(size);
    return output;
}

std::optional<std::string> Inflate(const std::string &ABytes)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(ABytes.data()));
    stream.avail_in = static_cast<uInt>(ABytes.size());
    std::string output;
    std::vector<char> chunk(64 * 1024);
    int result = Z_OK;
    // The unpacked length is not known beforehand, so the output grows by up to 64 KiB a round.
    // The loop ends at the end of the stream or at an error; input that stops early runs out of
    // progress and ends it too.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        output.append(chunk.data(), chunk.size() - stream.avail_out);
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    // Only a stream that reached its end with a matching checksum counts, so half-unpacked text is
    // not returned.
    if (result != Z_STREAM_END)
        return std::nullopt;
    return output;
}

} // namespace

std::optional<std::string> Base64Decode(const std::string &AText)
{
    std::string clean;
    for (const char c : AText)
        if (c != '\r' && c != '\n')
            clean.push_back(c);
    if (clean.size() % 4 != 0)
        return std::nullopt;
    std::string output(clean.size() / 4 * 3, '\0');
    const int size =
        EVP_DecodeBlock(reinterpret_cast<unsigned char *>(output.data()),
                        reinterpret_cast<const unsigned char *>(clean.data()), static_cast<int>(clean.size()));
    if (size < 0)
        return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes: "QQ==" gives a size of 3, of which two are
    // padding, leaving the single byte "A".
    std::size_t padding = 0;
    while (padding < 2 && clean.size() > padding && clean[clean.size() - 1 - padding] == '=')
        ++padding;
    output.resize(static_cast<std::size_t>(size) - padding);
    return output;
}

std::string Base64EncodeLine(const std::string &ABytes)
{
    // Every started group of 3 bytes takes 4 characters, and EVP_EncodeBlock adds a closing zero
    // byte that needs room. For 20 bytes that is 4 * 7 + 1 = 29, cut to 28 below.
    std::string encoded(4 * ((ABytes.size() + 2) / 3) + 1, '\0');
    const int size =
        EVP_EncodeBlock(reinterpret_cast<unsigned char *>(encoded.data()),
                        reinterpret_cast<const unsigned char *>(ABytes.data()), static_cast<int>(ABytes.size()));
    encoded.resize(static_cast<std::size_t>(size));
    return encoded;
}

std::string Base64Encode(const std::string &ABytes)
{
    const std::string encoded = Base64EncodeLine(ABytes);
    std::string lines;
    // The break goes before each line but the first, so the text does not end in CR LF: 100
    // characters become lines of 76 and 24.
    for (std::size_t start = 0; start < encoded.size(); start += 76) {
        if (start > 0)
            lines += "\r\n";
        lines += encoded.substr(start, 76);
    }
    return lines;
}

std::optional<std::string> OpenEnvelope(const EnvelopeKeys &AKeys, const std::string &ABytes, bool ABase64)
{
    std::optional<std::string> cipher = ABase64 ? Base64Decode(ABytes) : std::optional<std::string>(ABytes);
    if (!cipher)
        return std::nullopt;
    const std::optional<std::string> compressed = Crypt(AKeys, *cipher, false);
    if (!compressed)
        return std::nullopt;
    return Inflate(*compressed);
}

std::string SealEnvelope(const EnvelopeKeys &AKeys, const std::string &AText, bool ABase64)
{
    const std::string cipher = Crypt(AKeys, Deflate(AText), true).value_or(std::string());
    return ABase64 ? Base64Encode(cipher) : cipher;
}

} // namespace standin
