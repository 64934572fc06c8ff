/*
 * Checks the Base64, zlib and Windows-1252 conversions in both directions and on input they must
 * refuse. Published or hand-written encodings fix the outer format, and round trips over many byte
 * values cover the rest. Base64Decode and ZDecompress raise EmtDamagedDataError with the reason in
 * the text, while ToAnsi replaces what it cannot express, so callers that mind the loss must ask
 * IsAnsiRepresentable first.
 */
#include "AnsiCodePage.h"
#include "Base64.h"
#include "InstallationTestSupport.h"
#include "ZlibCodec.h"
#include "mtDataErrors.h"

#include <QList>

#include <gtest/gtest.h>

// RFC 4648, section 10.
TEST(FilesBase64, MatchesRfc4648Vectors)
{
    // Lengths 0 to 6 cover each remainder of a division by three twice or more: one byte left over
    // gives two padding signs, two give one, and none gives no padding.
    const struct
    {
        const char *plain;
        const char *encoded;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Base64Encode(QByteArray(c.plain)), QByteArray(c.encoded)) << c.plain;
        EXPECT_EQ(Base64Decode(QByteArray(c.encoded)), QByteArray(c.plain)) << c.encoded;
    }
}

TEST(FilesBase64, BreaksLinesAfterEvery76CharactersAndDecodesAcrossBreaks)
{
    QByteArray data;
    for (int i = 0; i < 256; ++i)
        data.append(static_cast<char>(i));

    // 57 bytes make exactly one line, without a break after it.
    EXPECT_EQ(Base64Encode(data.left(57)).size(), 76);
    EXPECT_FALSE(Base64Encode(data.left(57)).contains('\r'));
    // The 58th byte starts a second line, so the break appears right after character 76 and not
    // before it is needed.
    EXPECT_EQ(Base64Encode(data.left(58)).indexOf("\r\n"), 76);

    const QByteArray encoded = Base64Encode(data);
    const QList<QByteArray> lines = encoded.split('\n');
    // 256 bytes are four lines of 57 and a rest of 28, so five lines. Splitting at the line feed
    // leaves the carriage return at the end of the first four, which the loop expects; the last
    // line has no break.
    ASSERT_EQ(lines.size(), 5);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines.at(i), lines.at(i).left(76) + "\r") << i;
    EXPECT_EQ(Base64Decode(encoded), data);

    // Breaks of any kind and anywhere are ignored.
    QByteArray broken = QByteArray(encoded).replace("\r\n", "");
    // Puts a lone line feed, a lone carriage return and a pair into the text. Position 5 lies
    // inside a group of four characters, so the decoder must carry a partial group across a break.
    broken.insert(5, "\n").insert(40, "\r").insert(41, "\r\n");
    EXPECT_EQ(Base64Decode(broken), data);
}

TEST(FilesBase64, RejectsOtherCharactersPaddingInTheMiddleAndShortText)
{
    // Spaces and tabs are refused although line breaks are skipped. Positions count from zero. In
    // "Zm9vYg=*" the invalid character is reported rather than the padding before it. "Z===" fails
    // because one character carries six bits, too few for a byte.
    const struct
    {
        const char *text;
        const char *reason;
    } cases[] = {
        {"Zm9v Yg==", "invalid character 0x20 at position 4"}, {"Zm9v\tYg==", "invalid character 0x09 at position 4"},
        {"Zm9vYg=*", "invalid character 0x2a at position 7"},  {"Zm9vY", "the text length is not a multiple of four"},
        {"Zg==Zm9v", "padding in the middle of the text"},     {"Z===", "padding in the middle of the text"},
        {"Zm=v", "padding in the middle of the text"},
    };
    for (const auto &c : cases) {
        try {
            Base64Decode(QByteArray(c.text));
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const EmtDamagedDataError &error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Base64: ") + QLatin1String(c.reason)) << c.text;
        }
    }
}

TEST(FilesZlib, RoundTripsAndRejectsStreamsThatAreNotWhole)
{
    QByteArray data;
    for (int i = 0; i < 200000; ++i)
        data.append(static_cast<char>((i * 7 + i / 13) % 251));
    const QByteArray compressed = ZCompress(data);
    // zlib format, best compression (header 78 DA).
    EXPECT_EQ(compressed.left(2).toHex(), QByteArray("78da"));
    EXPECT_EQ(ZDecompress(compressed, data.size()), data);
    // Empty data still compresses to a complete stream, and a limit of zero accepts its empty
    // result. An input without any bytes is different and is refused below as incomplete.
    EXPECT_EQ(ZDecompress(ZCompress(QByteArray()), 0), QByteArray());

    // Dropping one byte loses no data, only part of the closing checksum, and must be refused all
    // the same. Plain text fails at once: zlib requires the first two bytes, read as one number,
    // to be a multiple of 31, which "no" (28271) is not and 78 DA (30938) is.
    const qsizetype whole = data.size();
    const struct
    {
        QByteArray bytes;
        qsizetype most;
        const char *reason;
    } cases[] = {
        {compressed.left(compressed.size() / 2), whole, "the compressed data is incomplete"},
        {compressed.left(compressed.size() - 1), whole, "the compressed data is incomplete"},
        {compressed + "x", whole, "other data follows the compressed stream"},
        {QByteArray(), whole, "the compressed data is incomplete"},
        {QByteArray("not compressed at all"), whole, "incorrect header check"},
        {compressed, whole - 1, "the data inflates to more than 199999 bytes"},
    };
    for (const auto &c : cases) {
        try {
            ZDecompress(c.bytes, c.most);
            ADD_FAILURE() << c.reason;
        } catch (const EmtDamagedDataError &error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Decompression error: ") + QLatin1String(c.reason));
        }
    }
}

// A stream that inflates a thousandfold is refused as soon as it passes the
// most its caller can take, whatever its length.
TEST(FilesZlib, RefusesAStreamThatInflatesBeyondTheMost)
{
    // 64 MiB of zeros shrink to less than 100000 bytes, so the size of the input says little about
    // the memory its output will take.
    const QByteArray zeros = ZCompress(QByteArray(64 << 20, '\0'));
    ASSERT_LT(zeros.size(), 100000);
    EXPECT_EQ(ZDecompress(zeros, 64 << 20).size(), 64 << 20);
    // The limits run from nothing to one byte below the true size. The last would let through a
    // check that is off by one; the exact size is accepted above.
    for (const qsizetype most :
         {qsizetype(0), qsizetype(1), qsizetype(16384), qsizetype(1 << 20), qsizetype((64 << 20) - 1)}) {
        try {
            ZDecompress(zeros, most);
            ADD_FAILURE() << most << " was not refused";
        } catch (const EmtDamagedDataError &error) {
            EXPECT_EQ(error.Message(),
                      QStringLiteral("Decompression error: the data inflates to more than %1 bytes").arg(most));
        }
    }
}

TEST(FilesAnsiCodePage, MapsWindows1252BothWays)
{
    // The 0x80-0x9F block differs from Latin-1; the rest matches it.
    const QString text = QStringLiteral("\u20AC \u201Cquoted\u201D \u2013 \u00E9\u00FC\u00DF \u0178 \u0081");
    const QByteArray bytes = ToAnsi(text);
    // The euro sign, curly quotes and dash each become one byte from the block that differs.
    // U+0081 has no printable counterpart in the code page and passes through as byte 81.
    EXPECT_EQ(bytes, QByteArray("\x80 \x93quoted\x94 \x96 \xE9\xFC\xDF \x9F \x81"));
    EXPECT_EQ(FromAnsi(bytes), text);
    EXPECT_TRUE(IsAnsiRepresentable(text));

    // Characters the code page lacks become one "?" each, also beyond the basic plane.
    const QString foreign = QStringLiteral("\u4E0A\u6D77 \U0001F6A2 \u0101");
    // The ship takes two UTF-16 units but yields one question mark, so the result can be shorter
    // than the QString. The a with macron is replaced too, not reduced to a plain a.
    EXPECT_EQ(ToAnsi(foreign), QByteArray("?? ? ?"));
    EXPECT_FALSE(IsAnsiRepresentable(foreign));

    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    // Every byte value must decode to a character of its own, including zero and the values to
    // which Windows-1252 assigns no printable character; otherwise text read from a file could not
    // be written back unchanged.
    EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
}
