/*
 * Builds 8-bit bitmap files in memory, alters chosen header fields, and checks what the texture
 * reader accepts, how it relates colours to palette indexes and pixels to map positions, and how a
 * bitmap object uses it. Bitmap() makes the file from a TBitmapSpec; Put() then overwrites single
 * fields at their offsets. Colours are numbers with blue in the high byte and red in the low one,
 * so palette entry 10 is 0x000A141E throughout.
 */
#include "AtlasObjectSource.h"
#include "AtlasObjects.h"
#include "AtlasTestGlobe.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr std::int32_t kDegree = kGlobeUnitsPerDegree;

struct TBitmapSpec
{
    std::int32_t Width = 100;
    std::int32_t Height = 50;
    // BitCount and Compression change only the header; Bitmap() still lays out one byte per pixel,
    // which is enough because the reader must refuse such files by their header.
    std::uint16_t BitCount = 8;
    std::uint32_t Compression = 0;
    bool StoreImageSize = true;
};

template <class T>
void Put(QByteArray &ABytes, qsizetype AOffset, T AValue)
{
    qToLittleEndian(AValue, ABytes.data() + AOffset);
}

// An 8-bit bitmap file whose palette entry i is (blue i, green 2i, red 3i).
QByteArray Bitmap(const TBitmapSpec &ASpec = {})
{
    // Rows are padded to a multiple of 4 bytes, so a width of 33 takes 36.
    const std::int32_t row = (ASpec.Width + 3) / 4 * 4;
    const std::int32_t pixels = row * ASpec.Height;
    // 14 bytes of file header, 40 of info header and 256 palette entries of 4 bytes put the first
    // pixel at byte 1,078.
    const std::int32_t offset = 14 + 40 + 1024;
    QByteArray bytes(offset + pixels, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put<std::uint32_t>(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put<std::uint32_t>(bytes, 10, offset);
    Put<std::uint32_t>(bytes, 14, 40);
    Put<std::int32_t>(bytes, 18, ASpec.Width);
    Put<std::int32_t>(bytes, 22, ASpec.Height);
    Put<std::uint16_t>(bytes, 26, 1);
    Put<std::uint16_t>(bytes, 28, ASpec.BitCount);
    Put<std::uint32_t>(bytes, 30, ASpec.Compression);
    Put<std::uint32_t>(bytes, 34, ASpec.StoreImageSize ? static_cast<std::uint32_t>(pixels) : 0u);
    for (int i = 0; i < 256; ++i) {
        bytes[54 + 4 * i] = static_cast<char>(i);
        // The casts keep the low 8 bits, so green wraps from entry 128 on and red from entry 86
        // on. Blue stays distinct, so no two entries share a colour.
        bytes[54 + 4 * i + 1] = static_cast<char>(2 * i);
        bytes[54 + 4 * i + 2] = static_cast<char>(3 * i);
    }
    return bytes;
}

TEST(AtlasObjectsTexture, TheBitmapReaderTakesOnlyWholeUncompressed8BitBitmaps)
{
    const QString notIndexed = QStringLiteral("Globe texture must be a 256 color RGB encoded bitmap");
    struct Case
    {
        const char *Name;
        QByteArray Bytes;
        QString Message; // empty: accepted
    };
    QByteArray notBM = Bitmap();
    notBM[0] = 'P';
    QByteArray overstated = Bitmap();
    Put<std::uint32_t>(overstated, 34, 1000000);
    QByteArray lateOffset = Bitmap();
    Put<std::uint32_t>(lateOffset, 10, 5000);
    QByteArray negativeHeight = Bitmap();
    Put<std::int32_t>(negativeHeight, 22, -50);
    const Case cases[] = {
        {"8-bit", Bitmap(), {}},
        {"8-bit without image size, odd width", Bitmap({.Width = 33, .Height = 3, .StoreImageSize = false}), {}},
        {"24-bit", Bitmap({.BitCount = 24}), notIndexed},
        {"run-length encoded", Bitmap({.Compression = 1}), notIndexed},
        {"not BM", notBM, notIndexed},
        {"empty", QByteArray(), notIndexed},
        {"headers cut", Bitmap().left(30), QStringLiteral("Globe texture is damaged")},
        {"pixels cut", Bitmap().chopped(1), QStringLiteral("Globe texture is damaged")},
        {"image size beyond the file", overstated, QStringLiteral("Globe texture is damaged")},
        {"pixel offset beyond the file", lateOffset, QStringLiteral("Globe texture is damaged")},
        {"top-down rows", negativeHeight, QStringLiteral("Globe texture is damaged")},
    };
    for (const Case &c : cases) {
        TTextureData texture;
        try {
            texture.LoadFromBytes(c.Bytes);
            EXPECT_TRUE(c.Message.isEmpty()) << c.Name;
            EXPECT_TRUE(texture.IsValid()) << c.Name;
        } catch (const EAtlasException &e) {
            EXPECT_TRUE(!c.Message.isEmpty() && e.Message().startsWith(c.Message)) << c.Name << ": " << e.what();
            EXPECT_FALSE(texture.IsValid()) << c.Name;
        }
    }
    // A colour count of 16 at offset 46 shortens the palette to 64 bytes, so the pixels move up to
    // byte 118 and the other 960 palette bytes are removed. Entry 20 then lies outside the palette
    // and reads as 0. A count of 300 is more than 8-bit pixels can address and is refused.
    QByteArray shortPalette = Bitmap();
    Put<std::uint32_t>(shortPalette, 46, 16);
    Put<std::uint32_t>(shortPalette, 10, 14 + 40 + 64);
    shortPalette.remove(14 + 40 + 64, 1024 - 64);
    TTextureData sixteen;
    sixteen.LoadFromBytes(shortPalette);
    EXPECT_EQ(sixteen.ColorToIndex(0x000A141E), 10);
    EXPECT_EQ(sixteen.IndexToColor(20), 0u);
    Put<std::uint32_t>(shortPalette, 46, 300);
    EXPECT_THROW(sixteen.LoadFromBytes(shortPalette), EAtlasException);

    // The six-pixel rows become 8 wide, and Qt's colour order is turned round: qRgb(30, 20, 10) is
    // found as 0x000A141E.
    QImage image(6, 2, QImage::Format_Indexed8);
    image.setColorTable({qRgb(30, 20, 10), qRgb(255, 0, 0)});
    image.fill(1);
    TTextureData assigned;
    assigned.Assign(image);
    EXPECT_EQ(assigned.Width(), 8);
    EXPECT_EQ(assigned.ColorToIndex(0x000000FF), 1);
    EXPECT_EQ(assigned.ColorToIndex(0x000A141E), 0);

    TTextureData odd;
    odd.LoadFromBytes(Bitmap({.Width = 33, .Height = 3, .StoreImageSize = false}));
    EXPECT_EQ(odd.Width(), 36);
    EXPECT_EQ(odd.Height(), 3);
}

TEST(AtlasObjectsTexture, PaletteColoursAndIndexesMirrorEachOther)
{
    TTextureData texture;
    // Before loading, lookups answer -1 or 0 and do not throw. As 0 is also black, IndexToColor
    // cannot tell a missing entry from a black one.
    EXPECT_EQ(texture.ColorToIndex(0), -1);
    EXPECT_EQ(texture.IndexToColor(3), 0u);
    texture.LoadFromBytes(Bitmap());
    // Entry 10 is blue 10, green 20, red 30: the colour $000A141E.
    EXPECT_EQ(texture.ColorToIndex(0x000A141E), 10);
    EXPECT_EQ(texture.IndexToColor(10), 0x000A141Eu);
    EXPECT_EQ(texture.ColorToIndex(0x00000001), -1);
    EXPECT_EQ(texture.IndexToColor(256), 0u);
    EXPECT_EQ(texture.IndexToColor(-1), 0u);
}

TEST(AtlasObjectsTexture, MapPositionsAndPixelsConvertBothWays)
{
    TTextureData texture;
    texture.LoadFromBytes(Bitmap());
    // Two opposite corners fix the scale at 90,000 units per pixel. TextureXYToLL counts rows from
    // the top, so row 20 lies 20 * 90,000 south of the corner. LLToTextureXY counts them from the
    // bottom: the top edge gives 49 and the point 49 pixels lower gives 0.
    texture.MapPoint(0, 30 * kDegree, 0, 0);
    texture.MapPoint(100 * 90000, 30 * kDegree - 50 * 90000, 100, 50);
    EXPECT_EQ(texture.TextureXYToLL(QPoint(10, 20)), PointLL(10 * 90000, 30 * kDegree - 20 * 90000));
    EXPECT_EQ(texture.LLToTextureXY(PointLL(0, 30 * kDegree)), QPoint(0, 49));
    EXPECT_EQ(texture.LLToTextureXY(PointLL(100 * 90000, 30 * kDegree - 49 * 90000)), QPoint(99, 0));
}

TEST(AtlasObjectsBitmap, ABitmapObjectSpansItsImageBelowItsCorner)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.bmp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bitmap());
    file.close();

    TTestGlobe globe;
    TAtlasObjectSource source(&globe);
    auto *picture = new TBitmapObject(&source);
    picture->SetCentroid(PointLL(0, 30 * kDegree));
    picture->SetBMPFilename(path);
    EXPECT_EQ(picture->BMPFilename(), path);
    EXPECT_EQ(picture->Title(), path);
    // The centroid serves as the top left corner: 100 by 50 pixels at 90,000 units make 9,000,000
    // by 4,500,000, and the south edge is 162,000,000 - 4,500,000.
    EXPECT_EQ(picture->GetObjectMER(), MER(0, 157500000, 9000000, 4500000));
    EXPECT_TRUE(picture->LLInObject(PointLL(4500000, 160000000), 0));
    EXPECT_FALSE(picture->LLInObject(PointLL(4500000, 150000000), 0));
    picture->SetTransparentColor(0x000A141E);
    EXPECT_EQ(picture->TransparentIndex(), 10);
    EXPECT_EQ(picture->TextureData().TransparentIndex, 10);
    EXPECT_EQ(picture->TransparentColor(), 0x000A141Eu);
    picture->SetGlobeUnitsPerPixel(45000);
    EXPECT_EQ(picture->GetObjectMER(), MER(0, 30 * kDegree - 2250000, 4500000, 2250000));
    EXPECT_EQ(picture->PrintableClassName(), QStringLiteral("TBitmapObject"));

    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    // Kept because the buffer moves into the writer; it is used only in the block below, while the
    // writer lives.
    QBuffer *raw = buffer.get();
    {
        TAtlasStreamWriter writer(std::move(buffer));
        picture->WriteProperties(writer);
        QByteArray bytes = raw->data();
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        TAtlasStreamReader reader(in);
        auto *copy = new TBitmapObject(&source);
        copy->ReadProperties(reader);
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(copy->GetObjectMER(), picture->GetObjectMER());
        EXPECT_EQ(copy->TransparentIndex(), 10);
        EXPECT_TRUE(copy->TextureData().IsValid());
    }

    auto *missing = new TBitmapObject(&source);
    // TTestGlobe resolves only files that exist, so the name becomes empty and the texture stays
    // invalid without an exception.
    missing->SetBMPFilename(dir.filePath(QStringLiteral("none.bmp")));
    EXPECT_EQ(missing->BMPFilename(), QString());
    EXPECT_FALSE(missing->TextureData().IsValid());
    TBitmapObject orphan(nullptr);
    // Without a source the object has no map to resolve the name through, so even an existing file
    // is refused.
    EXPECT_THROW(orphan.SetBMPFilename(path), EAtlasException);
}

} // namespace
