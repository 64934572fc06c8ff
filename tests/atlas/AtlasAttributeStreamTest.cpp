/*
 * Writes pens, brushes and fonts to byte records and reads them back, in the current layout and in
 * two older ones, and feeds in damaged records. Record produces the bytes, Bytes spells them out
 * by hand, and ReadRecord reads them under a chosen stream version. The tests compare the
 * attribute and, for intact records, the number of bytes consumed, so a field of the wrong size is
 * noticed even when the values look right. The stream version is shared state outside the reader,
 * which is why ReadRecord puts the old one back on success and on failure.
 */
#include "AtlasAttributes.h"
#include "AtlasStream.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The writer takes over the buffer, so a plain pointer is kept to reach the bytes. It is valid
// while the writer lives, and the result is made before the writer is destroyed.
QByteArray Record(const TAtlasAttribute &AAttribute)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    QBuffer *raw = buffer.get();
    TAtlasStreamWriter writer(std::move(buffer));
    AAttribute.WriteProperties(writer);
    return raw->data();
}

// The number of bytes the attribute consumed.
std::int64_t ReadRecord(TAtlasAttribute &AAttribute, QByteArray ABytes, std::uint16_t AVersion)
{
    // Saved before the change and restored on both ways out, or a record that throws would leave
    // its version to the tests that follow.
    const std::uint16_t saved = StreamVersion();
    SetStreamVersion(AVersion);
    QBuffer in(&ABytes);
    in.open(QIODevice::ReadOnly);
    TAtlasStreamReader reader(in);
    try {
        AAttribute.ReadProperties(reader);
    } catch (...) {
        SetStreamVersion(saved);
        throw;
    }
    SetStreamVersion(saved);
    // The position shows what was read and not what was supplied: bytes left over at the end do
    // not count.
    return in.pos();
}

// Takes int so that values above 127, such as 0xFF, can be listed without a cast; the narrowing to
// char happens here.
QByteArray Bytes(std::initializer_list<int> AValues)
{
    QByteArray bytes;
    for (const int value : AValues)
        bytes.append(static_cast<char>(value));
    return bytes;
}

TEST(CanvasAttributeStream, RecordsRoundTripInTheCurrentVersion)
{
    TAtlasPen pen;
    pen.Define(clMaroon, TPenStyle::psDashDot, 3, TAtlasUnitTypes::Kilometer);
    TAtlasPen penCopy;
    // Ten bytes: colour 4, style 1, width 4, unit 1.
    EXPECT_EQ(ReadRecord(penCopy, Record(pen), kCurrentStreamVersion), 10);
    EXPECT_TRUE(penCopy.Equals(pen));

    TAtlasBrush brush;
    brush.Define(clNavy, BrushPattern(12));
    brush.SetBrushBkColor(clYellow);
    TAtlasBrush brushCopy;
    // Nine bytes: two colours of 4 and the style.
    EXPECT_EQ(ReadRecord(brushCopy, Record(brush), kCurrentStreamVersion), 9);
    EXPECT_TRUE(brushCopy.Equals(brush));

    TAtlasFont font;
    font.Define(QStringLiteral("Roboto"), clGreen, 14, TAtlasUnitTypes::NauticalMile, -450, fsBold | fsStrikeOut);
    TAtlasFont fontCopy;
    // The last two terms are the name: a length byte and the six letters of Roboto.
    EXPECT_EQ(ReadRecord(fontCopy, Record(font), kCurrentStreamVersion), 4 + 1 + 2 + 2 + 1 + 1 + 6);
    EXPECT_TRUE(fontCopy.Equals(font));
    EXPECT_EQ(fontCopy.FontAngle(), -450);
}

TEST(CanvasAttributeStream, OlderVersionsAreReadInTheirOwnLayout)
{
    // Version $300: colour, style, a one-byte width, no unit.
    TAtlasPen pen;
    // Values unlike those in the record, so a field the old layout lacks must be reset: the unit
    // goes from Degree to Pixel.
    pen.Define(clRed, TPenStyle::psSolid, 9, TAtlasUnitTypes::Degree);
    // The colour is little-endian, 0x00000080; 2 is the dotted style and 200 an unsigned one-byte
    // width. The two 0xFF bytes must stay unread, hence 6 of 8.
    const QByteArray oldPen = Bytes({0x80, 0x00, 0x00, 0x00, 2, 200, 0xFF, 0xFF});
    EXPECT_EQ(ReadRecord(pen, oldPen, 0x300), 6);
    EXPECT_EQ(pen.PenColor(), 0x80);
    EXPECT_EQ(pen.PenStyle(), TPenStyle::psDot);
    EXPECT_EQ(pen.PenWidth(), 200);
    EXPECT_EQ(pen.PenUnit(), TAtlasUnitTypes::Pixel);

    // Before $405 a brush holds no background colour: it is the colour.
    TAtlasBrush brush;
    // Style 9 is BrushPattern(2), an offset of 7. By the same offset pattern 50 is 57, and the 58
    // refused in the next test lies just beyond it.
    const QByteArray oldBrush = Bytes({0x00, 0xFF, 0x00, 0x00, 9});
    EXPECT_EQ(ReadRecord(brush, oldBrush, 0x404), 5);
    EXPECT_EQ(brush.BrushColor(), clLime);
    EXPECT_EQ(brush.BrushBkColor(), clLime);
    EXPECT_EQ(brush.BrushStyle(), BrushPattern(2));
}

TEST(CanvasAttributeStream, DamagedRecordsAreRefusedWithAClearError)
{
    struct TCase
    {
        const char *Name;
        QByteArray Bytes;
        int Kind; // 0 pen, 1 brush, 2 font
    };
    // The bad byte sits in an otherwise complete record, or the record stops early: the font name
    // announces 5 letters and brings 2.
    const TCase cases[] = {
        {"pen style beyond the enumeration", Bytes({0, 0, 0, 0, 9, 1, 0, 0, 0, 16}), 0},
        {"pen unit beyond the enumeration", Bytes({0, 0, 0, 0, 0, 1, 0, 0, 0, 17}), 0},
        {"truncated pen", Bytes({0, 0, 0, 0, 0, 1}), 0},
        {"brush style beyond the patterns", Bytes({0, 0, 0, 0, 0, 0, 0, 0, 58}), 1},
        {"truncated font name", Bytes({0, 0, 0, 0, 16, 10, 0, 0, 0, 0, 5, 'A', 'r'}), 2},
    };
    for (const TCase &c : cases) {
        // Fresh attributes for each case, so a half-read record cannot influence the next; Kind is
        // the index into the array.
        TAtlasPen pen;
        TAtlasBrush brush;
        TAtlasFont font;
        TAtlasAttribute *attributes[] = {&pen, &brush, &font};
        EXPECT_THROW(ReadRecord(*attributes[c.Kind], c.Bytes, kCurrentStreamVersion), EAtlasException) << c.Name;
    }
}

} // namespace
