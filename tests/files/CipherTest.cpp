/*
 * Checks the RC4 and CRC-32 functions against published values, then at the edges of their input.
 * The RC4 tests cover long keystreams, deciphering with the same call, working in place, key
 * length limits and the contents of the state. The checksum tests compare text, buffer and file
 * variants with one another, with file sizes chosen around block ends. Invalid RC4 keys raise an
 * error, whereas the checksum functions answer a negative length or a missing file with 0.
 */
#include "CRC32.h"
#include "InstallationTestSupport.h"
#include "RC4.h"
#include "mtDataErrors.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>

namespace {

// RC4 combines its keystream with the data by exclusive or, so enciphering zeros returns the
// keystream itself.
QByteArray KeyStream(const QByteArray &AKey, int ALength)
{
    return Rc4CryptBuffer(AKey, QByteArray(ALength, '\0'));
}

// CountingKey(5) is 01 02 03 04 05, the form of key the published vectors use.
QByteArray CountingKey(int ALength)
{
    QByteArray key;
    for (int i = 1; i <= ALength; ++i)
        key.append(static_cast<char>(i));
    return key;
}

} // namespace

// RFC 6229: the keystream of the keys 0x01 0x02 ... at the offsets given.
TEST(FilesRc4, MatchesRfc6229KeyStreams)
{
    const struct
    {
        int keyLength;
        int offset;
        const char *stream;
    } cases[] = {
        {5, 0, "b2396305f03dc027ccc3524a0a1118a8"},     {5, 16, "6982944f18fc82d589c403a47a0d0919"},
        {5, 240, "28cb1132c96ce286421dcaadb8b69eae"},   {5, 4096, "ff25b58995996707e51fbdf08b34d875"},
        {16, 0, "9ac7cc9a609d1ef7b2932899cde41b97"},    {16, 256, "d39d566bc6bce3010768151549f3873f"},
        {16, 4096, "a36a4c301ae8ac13610ccbc12256cacc"}, {32, 0, "eaa6bd25880bf93d3f5d1e4ca2611d91"},
        {32, 1520, "40f250b26d1f096a4afd4c340a588815"}, {32, 4096, "f3e4c0a2e02d1d01f7f0a74618af2b48"},
    };
    for (const auto &c : cases) {
        // RC4 cannot jump to a position, so the stream is produced from its start and the last 16
        // bytes are compared. For offset 4096 that means 4112 bytes, enough for the cipher's
        // byte-sized counter to wrap many times.
        const QByteArray stream = KeyStream(CountingKey(c.keyLength), c.offset + 16);
        EXPECT_EQ(stream.mid(c.offset).toHex(), QByteArray(c.stream)) << c.keyLength << " bytes at " << c.offset;
    }
    // The classic text example: key "Key", plain text "Plaintext".
    EXPECT_EQ(Rc4CryptBuffer("Key", "Plaintext").toHex(), QByteArray("bbf316e8d940af0ad3"));
}

TEST(FilesRc4, SameCallDeciphersAndWorksInPlace)
{
    const QByteArray key = CountingKey(48);
    const QByteArray plain("An area polygon file, compressed and enciphered whole.");
    const QByteArray cipher = Rc4CryptBuffer(key, plain);
    EXPECT_NE(cipher, plain);
    EXPECT_EQ(Rc4CryptBuffer(key, cipher), plain);

    QByteArray buffer = plain;
    // The non-const data() detaches the buffer from plain, with which it shared its bytes until
    // now; plain therefore stays unchanged.
    auto *bytes = reinterpret_cast<std::uint8_t *>(buffer.data());
    // Input and output are the same memory, so each byte must be read before its result is stored
    // over it.
    Rc4CryptBuffer(key, static_cast<int>(key.size()), bytes, bytes, static_cast<int>(buffer.size()));
    EXPECT_EQ(buffer, cipher);
    // A length of zero or less leaves the output alone.
    Rc4CryptBuffer(key, static_cast<int>(key.size()), bytes, bytes, 0);
    // Had either of these calls processed the buffer, the same key would have begun turning it
    // back into plain text, and the comparison below would fail.
    Rc4CryptBuffer(key, static_cast<int>(key.size()), bytes, bytes, -5);
    EXPECT_EQ(buffer, cipher);
}

TEST(FilesRc4, RejectsKeyLengthsOutsideOneTo256AndLeavesOutputUntouched)
{
    // 256 is the longest key accepted; the loop tries the nearest lengths outside the range, 0 and
    // 257.
    EXPECT_NO_THROW(Rc4CryptBuffer(QByteArray(256, 'k'), QByteArray("x")));
    const QByteArray input("plain");
    for (const int length : {0, 257}) {
        // Keeps at least one byte in the array, so for length 0 it is the length argument that
        // gets refused and not an empty array.
        QByteArray key(std::max(length, 1), 'k');
        QByteArray output("untouched");
        try {
            Rc4CryptBuffer(key, length, reinterpret_cast<const std::uint8_t *>(input.constData()),
                           reinterpret_cast<std::uint8_t *>(output.data()), static_cast<int>(input.size()));
            ADD_FAILURE() << "key length " << length << " was accepted";
        } catch (const EmtDataError &error) {
            EXPECT_EQ(error.Message(), QStringLiteral("RC4: Invalid key length"));
        }
        // The key is checked before any output is written, so a caller that catches the error
        // still has its old bytes.
        EXPECT_EQ(output, QByteArray("untouched"));
    }
    EXPECT_THROW(Rc4CryptBuffer(QByteArray(), QByteArray("x")), EmtDataError);
    // A length beyond the key's own bytes would read past them.
    std::uint8_t out[1];
    EXPECT_THROW(Rc4CryptBuffer(QByteArray("abc"), 4, out, out, 1), EmtDataError);
}

TEST(FilesRc4, KeySetupKeepsTheInitialPermutationAndWipeLeavesNothing)
{
    TRC4State state;
    state.fill(0);
    const QByteArray key = CountingKey(16);
    Rc4KeySetup(state, reinterpret_cast<const std::uint8_t *>(key.constData()), 16);
    // The state holds two tables of 256 bytes. After key setup the second equals the first, a copy
    // of the starting permutation.
    EXPECT_TRUE(std::equal(state.begin(), state.begin() + 256, state.begin() + 256));
    std::array<std::uint8_t, 256> sorted;
    std::copy_n(state.begin(), 256, sorted.begin());
    // Sorting a permutation of 0 to 255 gives exactly that sequence; a repeated or absent value
    // would break the match. This also rules out the zeros filled in at the start, for which the
    // two halves would be equal as well.
    std::sort(sorted.begin(), sorted.end());
    std::array<std::uint8_t, 256> identity;
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity);

    Rc4Wipe(state);
    // Wiping overwrites both halves with 0xFF, not with zero.
    EXPECT_TRUE(std::all_of(state.begin(), state.end(), [](std::uint8_t b) { return b == 0xFF; }));
}

TEST(FilesCrc32, MatchesTheCheckValues)
{
    const struct
    {
        const char *text;
        quint32 crc;
    } cases[] = {
        {"abc", 0x352441C2u},
        {"123456789", 0xCBF43926u},
        {"", 0u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto &c : cases) {
        // Starting from 1 shows that the result is assigned: the empty text must give 0, which a
        // starting value of 0 could not tell from no assignment.
        quint32 crc = 1;
        CalcStringCRC32(QByteArray(c.text), crc);
        EXPECT_EQ(crc, c.crc) << c.text;
        // The variable still holds the first result. Getting the same value again shows that the
        // function starts afresh and does not continue from what it is given.
        CalcCRC32(c.text, static_cast<int>(std::strlen(c.text)), crc);
        EXPECT_EQ(crc, c.crc) << c.text;
    }
    quint32 crc = 1;
    // A negative length counts as no data and yields 0, like the empty text.
    CalcCRC32("abc", -1, crc);
    EXPECT_EQ(crc, 0u);
}

TEST(FilesCrc32, FileChecksumEqualsTheBufferChecksumAcrossBlockEnds)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // One whole block, a block and one byte, and several blocks with a remainder.
    for (const int size : {65521, 65522, 3 * 65521 + 17}) {
        QByteArray bytes(size, Qt::Uninitialized);
        // The pattern repeats every 256 bytes and a block of 65521 is no multiple of that, so
        // blocks differ and one that is skipped or read twice changes the checksum.
        for (int i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
        const QString path = folder.filePath(QStringLiteral("block%1.bin").arg(size));
        WriteBytes(path, bytes);
        // Different starting values, so the two cannot agree merely because neither was set.
        quint32 fromFile = 0;
        quint32 fromBuffer = 1;
        CalcFileCRC32(path, fromFile);
        CalcCRC32(bytes.constData(), size, fromBuffer);
        EXPECT_EQ(fromFile, fromBuffer) << size;
        // Zero is also the answer for a missing file, so this shows that the content was really
        // read.
        EXPECT_NE(fromFile, 0u);
    }
    quint32 missing = 1;
    CalcFileCRC32(folder.filePath(QStringLiteral("missing.bin")), missing);
    EXPECT_EQ(missing, 0u);
}
