/*
 * These tests check AES-256 encryption from the inside out: first the raw CBC and padding
 * functions, which report failure through their result, then the TmtAES256 envelopes, which throw
 * EmtDamagedDataError. A text envelope is compressed, encrypted and optionally turned into Base64,
 * and opening it undoes those steps in reverse, so damage can surface at any of them. The fixed IV
 * variant gives repeatable output, the random one puts its IV in front, and the data file variant
 * stops before inflating. The constants at the top are shared by all groups and are not changed.
 */
#include "Base64.h"
#include "InstallationTestSupport.h"
#include "InstallationSettings.h"
#include "ZlibCodec.h"
#include "aes256.h"
#include "mtAES256.h"
#include "mtDataErrors.h"

#include <gtest/gtest.h>

namespace {

// Builds a key or block from hexadecimal text. The text must decode to at least N bytes, because
// copy_n reads exactly N without checking; further bytes would be ignored.
template <std::size_t N>
std::array<std::uint8_t, N> Bytes(const char *AHex)
{
    const QByteArray bytes = FromHex(AHex);
    std::array<std::uint8_t, N> result{};
    std::copy_n(bytes.cbegin(), N, result.begin());
    return result;
}

// NIST SP 800-38A, F.2.5 and F.2.6 (CBC-AES256).
const TKey256 kNistKey = Bytes<32>("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const TAESBlock kNistIV = Bytes<16>("000102030405060708090a0b0c0d0e0f");
// Four blocks, 64 bytes, written as lower-case hexadecimal because the tests compare it with
// toHex, which gives lower case.
const char *const kNistPlain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                               "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char *const kNistCipher = "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                                "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";

// A valid key that differs from kNistKey, used where opening has to fail.
const TKey256 kOtherKey = Bytes<32>("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");

} // namespace

TEST(FilesAes256, MatchesNistCbcVectorsWithAWholePaddingBlock)
{
    TAESDataBuffer cipher;
    ASSERT_TRUE(CBCEncryptAES256(cipher, FromHex(kNistPlain), kNistKey, kNistIV));
    // 64 bytes of plain text gain a whole block of padding.
    ASSERT_EQ(cipher.size(), 80);
    // The published vector has no padding, so only the first 64 of the 80 bytes can be compared
    // with it.
    EXPECT_EQ(cipher.left(64).toHex(), QByteArray(kNistCipher));

    TAESDataBuffer plain;
    ASSERT_TRUE(CBCDecryptAES256(plain, cipher, kNistKey, kNistIV));
    EXPECT_EQ(plain.toHex(), QByteArray(kNistPlain));
}

// The padded size is the next multiple of 16 above the input, never the input size itself: 15
// bytes gain one byte, 33 gain 15, and 16 gain a full 16. Without that full block, data that
// happens to end like padding could not be told from real padding.
TEST(FilesAes256, PadsOneToSixteenBytes)
{
    const struct
    {
        int input;
        int padded;
    } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {32, 48}, {33, 48}};
    for (const auto &c : cases) {
        TAESDataBuffer padded;
        ASSERT_TRUE(AddPKCS7Padding(padded, QByteArray(c.input, 'a')));
        ASSERT_EQ(padded.size(), c.padded) << c.input;
        // Every added byte holds the number of bytes added, so 33 bytes padded to 48 end in
        // fifteen bytes of value 15.
        const char value = static_cast<char>(c.padded - c.input);
        EXPECT_EQ(padded.mid(c.input), QByteArray(c.padded - c.input, value)) << c.input;
        TAESDataBuffer unpadded;
        ASSERT_TRUE(RemovePKCS7Padding(unpadded, padded));
        EXPECT_EQ(unpadded, QByteArray(c.input, 'a'));
    }
}

TEST(FilesAes256, ChecksThePaddingWhole)
{
    // With 13 bytes, three more make a whole block, so the case ending in 1, 3, 3 has a correct
    // length and a plausible last byte, and only comparing all three bytes rejects it.
    const QByteArray body(13, 'a');
    // The zero byte needs an explicit length of 1, since a plain literal would end at it and add
    // nothing. The value 17 is one above the largest valid padding, and the two bytes of value 5
    // claim more padding than there is data.
    const struct
    {
        QByteArray input;
        const char *why;
    } failures[] = {
        {QByteArray(), "empty"},
        {body + QByteArray("\x00", 1), "padding value 0"},
        {body + "\x11", "padding value 17"},
        {QByteArray("\x05\x05", 2), "padding longer than the data"},
        {body + "\x01\x03\x03", "padding bytes that differ"},
        {QByteArray(12, 'a') + "\x04\x03\x04\x04", "padding bytes that differ"},
    };
    for (const auto &c : failures) {
        // Starts with old content to prove that a failure empties the output instead of leaving
        // earlier data for the caller.
        TAESDataBuffer output("stale");
        EXPECT_FALSE(RemovePKCS7Padding(output, c.input)) << c.why;
        EXPECT_TRUE(output.isEmpty()) << c.why;
    }

    // Cipher text must be a positive multiple of 16 bytes, so 0 and 20 fail. In the last case the
    // plain text happens to end in the byte 0x10, which announces 16 bytes of padding; it is
    // refused because the other bytes of that block differ.
    TAESDataBuffer output;
    EXPECT_FALSE(CBCDecryptAES256(output, QByteArray(), kNistKey, kNistIV));
    EXPECT_FALSE(CBCDecryptAES256(output, QByteArray(20, 'x'), kNistKey, kNistIV));
    // The NIST cipher text without its padding block ends in no valid padding.
    EXPECT_FALSE(CBCDecryptAES256(output, FromHex(kNistCipher), kNistKey, kNistIV));
}

TEST(FilesAesEnvelope, FixedIVEnvelopeRoundTripsTextWithAndWithoutBase64)
{
    const TmtAES256 aes;
    // The arrow, the Chinese character and the accented letter would not survive a narrow
    // encoding, so they show that the text is encoded without loss. Doubling it five times gives
    // 32 copies, well beyond one block.
    QString text = QStringLiteral("<Request method=\"GETDIST\">Rotterdam \u2192 Qingdao \u6E2F \u00E9</Request>");
    for (int i = 0; i < 5; ++i)
        text += text;
    // The flag is not stored in the envelope, so sealing and opening must be given the same value.
    for (const bool base64 : {true, false}) {
        const QByteArray envelope = aes.Encrypt_AES256(kNistKey, kNistIV, text, base64);
        EXPECT_EQ(aes.Decrypt_AES256(kNistKey, kNistIV, envelope, base64), text) << base64;
    }
    // The installation's own key and IV serve when none are given.
    const QByteArray own = aes.Encrypt_AES256(text, true);
    EXPECT_EQ(aes.Decrypt_AES256(own, true), text);
    // With a fixed IV the same text gives the same bytes, so two separate encryptions can be
    // compared to show which key and IV the short form uses.
    EXPECT_EQ(own,
              aes.Encrypt_AES256(InstallationSettings::AESMainKey(), InstallationSettings::AESFixedIV(), text, true));

    // Long Base64 output is broken into lines; the text must resist compression to be long.
    QString noise;
    // A fixed seed makes the text the same on every run. The arithmetic wraps at 32 bits by
    // design: the first step gives 3554416254, whose upper half is 54236, and 54236 % 90 is 56, so
    // the first character is 0x21 + 56, the letter Y.
    quint32 state = 12345;
    for (int i = 0; i < 300; ++i) {
        state = state * 1103515245u + 12345u;
        noise.append(QChar(0x21 + static_cast<int>((state >> 16) % 90)));
    }
    const QByteArray lines = aes.Encrypt_AES256(kNistKey, kNistIV, noise, true);
    EXPECT_GT(lines.size(), 76);
    // The first break sits right after 76 characters and is a carriage return with a line feed.
    EXPECT_EQ(lines.indexOf("\r\n"), 76);
}

TEST(FilesAesEnvelope, EmptyTextIsOneBlockAndEmptyInputOpensToEmptyText)
{
    const TmtAES256 aes;
    const QByteArray envelope = aes.Encrypt_AES256(kNistKey, kNistIV, QString(), false);
    // Content of 0 to 15 bytes is padded to exactly one block, so even an empty text gives bytes
    // to send.
    EXPECT_EQ(envelope.size(), 16);
    EXPECT_EQ(aes.Decrypt_AES256(kNistKey, kNistIV, envelope, false), QString());
    // Empty input means empty text in every variant, although CBCDecryptAES256 itself refuses an
    // empty cipher text. Callers can therefore pass on an empty reply without catching an
    // exception.
    EXPECT_EQ(aes.Decrypt_AES256(kNistKey, kNistIV, QByteArray(), false), QString());
    EXPECT_EQ(aes.Decrypt_AES256(kNistKey, kNistIV, QByteArray(), true), QString());
    EXPECT_EQ(aes.DecryptAES256ByRandomIV(kNistKey, QByteArray(), false), QString());
    EXPECT_EQ(aes.Decrypt_AES256ForDataFile(QByteArray()), QByteArray());
}

TEST(FilesAesEnvelope, WrongKeyOrDamagedBytesRaiseAndNeverYieldText)
{
    const TmtAES256 aes;
    const QString text = QStringLiteral("code=\"100\" message=\"OK\"");
    // Made without Base64 so that the cases below can change and cut the cipher bytes directly.
    const QByteArray envelope = aes.Encrypt_AES256(kNistKey, kNistIV, text, false);

    QByteArray flippedLast = envelope;
    flippedLast[flippedLast.size() - 1] = static_cast<char>(flippedLast.back() ^ 0x01);
    QByteArray flippedFirst = envelope;
    // In CBC a changed bit garbles its own block and flips the same bit in the next one. The
    // padding at the end can survive that, so the failure may only show when the content is
    // inflated.
    flippedFirst[0] = static_cast<char>(flippedFirst.front() ^ 0x80);

    // Cutting one byte breaks the block length, while keeping the first 16 bytes leaves a whole
    // block that has lost its end. Both must raise the same error as a wrong key, so callers need
    // a single handler.
    const struct
    {
        TKey256 key;
        QByteArray bytes;
        const char *what;
    } cases[] = {
        {kOtherKey, envelope, "wrong key"},
        {kNistKey, flippedLast, "last block damaged"},
        {kNistKey, flippedFirst, "first block damaged"},
        {kNistKey, envelope.left(envelope.size() - 1), "cut inside a block"},
        {kNistKey, envelope.left(16), "cut at a block border"},
    };
    for (const auto &c : cases)
        EXPECT_THROW(aes.Decrypt_AES256(c.key, kNistIV, c.bytes, false), EmtDamagedDataError) << c.what;

    // A payload that deciphers with valid padding but is no zlib stream fails too.
    TAESDataBuffer notCompressed;
    ASSERT_TRUE(CBCEncryptAES256(notCompressed, QByteArray("plain text, not compressed"), kNistKey, kNistIV));
    EXPECT_THROW(aes.Decrypt_AES256(kNistKey, kNistIV, notCompressed, false), EmtDamagedDataError);
    EXPECT_THROW(aes.Decrypt_AES256(kNistKey, kNistIV, QByteArray("not base64!"), true), EmtDamagedDataError);
}

// A reply of a hundred kilobytes must not open to gigabytes.
TEST(FilesAesEnvelope, AnEnvelopeThatOpensBeyondTheMostIsRefused)
{
    const TmtAES256 aes;
    // Exactly the permitted length. Together with the text one letter longer, it pins the limit as
    // inclusive.
    const QString most(TmtAES256::kMaxOpenedSize, QLatin1Char('a'));
    const QByteArray fits = aes.Encrypt_AES256(kNistKey, kNistIV, most, true);
    EXPECT_EQ(aes.Decrypt_AES256(kNistKey, kNistIV, fits, true).size(), TmtAES256::kMaxOpenedSize);
    // Sealing has no such limit, so the oversized envelope can be made with the class itself; the
    // refusal comes on opening.
    const QByteArray beyond = aes.EncryptAES256ByRandomIV(kNistKey, most + QLatin1Char('a'), true);
    // A repeated letter compresses so well that the envelope stays small, which shows that the
    // limit cannot be judged from the size of the input.
    EXPECT_LT(beyond.size(), 400000);
    EXPECT_THROW(aes.DecryptAES256ByRandomIV(kNistKey, beyond, true), EmtDamagedDataError);
    EXPECT_THROW(aes.Decrypt_AES256(kNistKey, kNistIV,
                                    aes.Encrypt_AES256(kNistKey, kNistIV, most + QLatin1Char('a'), true), true),
                 EmtDamagedDataError);
}

TEST(FilesAesEnvelope, RandomIVEnvelopeCarriesItsIVInFront)
{
    const TmtAES256 aes;
    const QString text = QStringLiteral("{\"method\":\"SearchAisVessel\",\"name\":\"MAERSK\"}");
    const QByteArray first = aes.EncryptAES256ByRandomIV(kNistKey, text, false);
    const QByteArray second = aes.EncryptAES256ByRandomIV(kNistKey, text, false);
    // Each call draws a new IV, so equal texts give different envelopes, both in the leading 16
    // bytes and as a whole.
    EXPECT_NE(first, second);
    EXPECT_NE(first.left(16), second.left(16));

    // The rest is envelope E1 under that IV: 16 bytes longer than the cipher text.
    TAESBlock iv;
    std::copy_n(first.cbegin(), 16, iv.begin());
    // Feeding the IV taken from the front to the fixed IV method must reproduce the rest byte for
    // byte, so both variants share one inner format.
    EXPECT_EQ(first.mid(16), aes.Encrypt_AES256(kNistKey, iv, text, false));
    EXPECT_EQ(aes.DecryptAES256ByRandomIV(kNistKey, first, false), text);

    const QByteArray base64 = aes.EncryptAES256ByRandomIV(text, true);
    EXPECT_EQ(aes.DecryptAES256ByRandomIV(base64, true), text);
    // Only the sizes are compared: the key and IV differ, but the same text compresses to the same
    // length.
    EXPECT_EQ(Base64Decode(base64).size(), first.size());

    for (const int length : {1, 15}) {
        // Written as try and catch because the message is checked as well as the type. Data
        // shorter than the 16 bytes of the IV gets its own message, while empty input is accepted
        // as empty text.
        try {
            aes.DecryptAES256ByRandomIV(kNistKey, first.left(length), false);
            ADD_FAILURE() << length << " bytes were accepted";
        } catch (const EmtDamagedDataError &error) {
            EXPECT_EQ(error.Message(), QStringLiteral("AES-256: the data is shorter than its initialisation vector."));
        }
    }
    // Exactly 16 bytes are an IV with no cipher text behind it, which counts as damage and not as
    // an empty text.
    EXPECT_THROW(aes.DecryptAES256ByRandomIV(kNistKey, first.left(16), false), EmtDamagedDataError);
    EXPECT_THROW(aes.DecryptAES256ByRandomIV(kOtherKey, first, false), EmtDamagedDataError);
}

TEST(FilesAesEnvelope, DataFileEnvelopeGivesThePlainBytesUninflated)
{
    const TmtAES256 aes;
    // Compressed beforehand so that the comparison shows whether opening inflates: the result must
    // still be the compressed bytes, and inflating is left to the caller.
    const QByteArray content = ZCompress(QByteArray("port data content"));
    TAESDataBuffer cipher;
    ASSERT_TRUE(
        CBCEncryptAES256(cipher, content, InstallationSettings::AESMainKey(), InstallationSettings::AESFixedIV()));
    EXPECT_EQ(aes.Decrypt_AES256ForDataFile(cipher), content);

    // Without its padding block the last block ends in "z", which is no padding.
    TAESDataBuffer plainCipher;
    ASSERT_TRUE(CBCEncryptAES256(plainCipher, QByteArray(40, 'z'), InstallationSettings::AESMainKey(),
                                 InstallationSettings::AESFixedIV()));
    // The 40 letters are padded to 48 bytes. Cutting 16 removes the last eight letters with the
    // eight padding bytes and leaves 32 letters; "z" is 122, far above the largest padding value
    // of 16.
    plainCipher.chop(16);
    EXPECT_THROW(aes.Decrypt_AES256ForDataFile(plainCipher), EmtDamagedDataError);
}
