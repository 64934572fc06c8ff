/*
 * Keeps an uncompressed 8-bit bitmap file in memory and converts between map points, pixels and
 * palette entries. Files, streams, images and other textures all end up in LoadFromBytes, which
 * stores the bytes and lets Parse fill the headers and palette from them. The stored bytes double
 * as the loaded flag, so a failed parse empties them before the exception goes on. World points 0
 * and 1 tie the image's corners to the map.
 */
#include "AtlasTexture.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstring>

namespace {

constexpr std::uint16_t kBitmapType = 0x4D42; // "BM"
constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kInfoHeaderSize = 40;

const QString &NotAnIndexedBitmap()
{
    static const QString message = QStringLiteral("Globe texture must be a 256 color RGB encoded bitmap");
    return message;
}

EAtlasException Damaged(const QString &AWhat)
{
    return EAtlasException(QStringLiteral("Globe texture is damaged: %1").arg(AWhat));
}

// Works at any alignment and on any host byte order, but checks no bounds: the caller must have
// tested that AOffset plus the size of T lies within the bytes.
template <class T>
T At(const QByteArray &ABytes, qsizetype AOffset)
{
    return qFromLittleEndian<T>(ABytes.constData() + AOffset);
}

// A palette entry (blue, green, red, reserved) read as a little-endian word
// is $00RRGGBB; a colour value is $00BBGGRR.
std::uint32_t SwapRedBlue(std::uint32_t AValue)
{
    // The top byte is dropped and a second swap restores the rest, so one function serves both
    // directions: 0x00112233 becomes 0x00332211 and back.
    return ((AValue & 0xFFu) << 16) | (AValue & 0xFF00u) | ((AValue >> 16) & 0xFFu);
}

} // namespace

TTextureData::TTextureData()
{
    // The order matters, since the conversions and MapPoint address the two corners by index.
    WorldPoints.Add(PointLL(-kHalfTurn, kQuarterTurn));
    WorldPoints.Add(PointLL(kHalfTurn, -kQuarterTurn));
}

// World points, file name and transparent index stay as they are, so a placement set before a load
// survives it.
void TTextureData::Clear()
{
    FTextureStream.clear();
    TextureFileHeader = {};
    TextureBMPHeader = {};
    TexturePalette.fill(0);
}

void TTextureData::LoadFromFile(const QString &AFileName)
{
    Clear();
    QFile file(AFileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw EAtlasException(QStringLiteral("Cannot open texture \"%1\": %2").arg(AFileName, file.errorString()));
    // Cleared before the load and set only after it, so a file that fails to parse leaves no name
    // behind.
    TextureFilename.clear();
    LoadFromStream(file);
    TextureFilename = AFileName;
}

void TTextureData::LoadFromStream(QIODevice &AStream)
{
    LoadFromBytes(AStream.readAll());
}

void TTextureData::LoadFromBytes(const QByteArray &ABytes)
{
    Clear();
    FTextureStream = ABytes;
    try {
        Parse();
    } catch (...) {
        Clear();
        throw;
    }
}

void TTextureData::Parse()
{
    const QByteArray &bytes = FTextureStream;
    if (bytes.size() < kFileHeaderSize || At<std::uint16_t>(bytes, 0) != kBitmapType)
        throw EAtlasException(NotAnIndexedBitmap());
    TextureFileHeader = {At<std::uint16_t>(bytes, 0), At<std::uint32_t>(bytes, 2), At<std::uint32_t>(bytes, 10)};
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize)
        throw Damaged(QStringLiteral("the file ends inside its headers"));
    const qsizetype info = kFileHeaderSize;
    TBitmapInfoHeader &h = TextureBMPHeader;
    h.biSize = At<std::uint32_t>(bytes, info);
    h.biWidth = At<std::int32_t>(bytes, info + 4);
    h.biHeight = At<std::int32_t>(bytes, info + 8);
    h.biPlanes = At<std::uint16_t>(bytes, info + 12);
    h.biBitCount = At<std::uint16_t>(bytes, info + 14);
    h.biCompression = At<std::uint32_t>(bytes, info + 16);
    h.biSizeImage = At<std::uint32_t>(bytes, info + 20);
    h.biXPelsPerMeter = At<std::int32_t>(bytes, info + 24);
    h.biYPelsPerMeter = At<std::int32_t>(bytes, info + 28);
    h.biClrUsed = At<std::uint32_t>(bytes, info + 32);
    h.biClrImportant = At<std::uint32_t>(bytes, info + 36);
    if (h.biBitCount != 8 || h.biCompression != 0)
        throw EAtlasException(NotAnIndexedBitmap());
    // A negative height marks a bitmap stored top row first; refusing it lets the other methods
    // rely on bottom-up rows and a positive divisor in Width.
    if (h.biSize < kInfoHeaderSize || h.biWidth <= 0 || h.biHeight <= 0)
        throw Damaged(QStringLiteral("width %1, height %2").arg(h.biWidth).arg(h.biHeight));
    // Rows of an 8-bit image are padded to whole 32-bit words.
    const std::int64_t rowBytes = (static_cast<std::int64_t>(h.biWidth) + 3) / 4 * 4;
    // Computed in 64 bits, as the product can exceed 32. A width of 5 gives rows of 8 bytes, so 5
    // x 3 pixels need 24 bytes.
    const std::int64_t pixelBytes = rowBytes * h.biHeight;
    // Uncompressed bitmaps may leave this field at zero, yet Width divides it, so it is filled in.
    // A product too large for it is capped and then fails the size comparison below.
    if (h.biSizeImage == 0)
        h.biSizeImage = static_cast<std::uint32_t>(std::min<std::int64_t>(pixelBytes, UINT32_MAX));
    // A palette may list fewer than 256 colours; the rest stay black.
    const std::int64_t entries = h.biClrUsed == 0 ? 256 : h.biClrUsed;
    const std::int64_t palette = kFileHeaderSize + static_cast<std::int64_t>(h.biSize);
    const std::int64_t paletteEnd = palette + 4 * entries;
    if (entries > 256)
        throw Damaged(QStringLiteral("%1 palette entries").arg(entries));
    // The pixel rows must start behind the palette and end inside the file, so that Pixels can
    // hand out a pointer without further checks.
    if (h.biSizeImage < pixelBytes || paletteEnd > bytes.size()
        || static_cast<std::int64_t>(TextureFileHeader.bfOffBits) + h.biSizeImage > bytes.size()
        || TextureFileHeader.bfOffBits < paletteEnd) {
        throw Damaged(QStringLiteral("%1 x %2 pixels announced, %3 bytes in the file")
                          .arg(h.biWidth)
                          .arg(h.biHeight)
                          .arg(bytes.size()));
    }
    for (std::int64_t i = 0; i < entries; ++i)
        TexturePalette[static_cast<std::size_t>(i)] = At<std::uint32_t>(bytes, palette + 4 * i);
}

void TTextureData::Assign(const QImage &AImage)
{
    // Written here rather than by the image's own BMP writer, which stores
    // images of 16 colours or fewer with 4 bits a pixel.
    const QImage image =
        AImage.format() == QImage::Format_Indexed8 ? AImage : AImage.convertToFormat(QImage::Format_Indexed8);
    if (image.isNull() || image.colorCount() > 256)
        throw EAtlasException(NotAnIndexedBitmap());
    const qsizetype rowBytes = (image.width() + 3) / 4 * 4;
    const qsizetype paletteBytes = 4 * image.colorCount();
    const qsizetype offset = kFileHeaderSize + kInfoHeaderSize + paletteBytes;
    // The zero fill supplies the row padding and the header fields not written below, among them
    // the compression, for which Parse demands 0.
    QByteArray bytes(offset + rowBytes * image.height(), '\0');
    char *out = bytes.data();
    const auto put16 = [out](qsizetype AAt, std::uint16_t AValue) { qToLittleEndian(AValue, out + AAt); };
    const auto put32 = [out](qsizetype AAt, std::uint32_t AValue) { qToLittleEndian(AValue, out + AAt); };
    put16(0, kBitmapType);
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    put32(10, static_cast<std::uint32_t>(offset));
    put32(14, kInfoHeaderSize);
    put32(18, static_cast<std::uint32_t>(image.width()));
    put32(22, static_cast<std::uint32_t>(image.height()));
    put16(26, 1);
    put16(28, 8);
    put32(34, static_cast<std::uint32_t>(rowBytes * image.height()));
    put32(46, static_cast<std::uint32_t>(image.colorCount()));
    for (int i = 0; i < image.colorCount(); ++i)
        put32(kFileHeaderSize + kInfoHeaderSize + 4 * i, image.color(i) & 0x00FFFFFFu);
    // The image's top row goes last in the file: with 3 rows, y = 0 is copied to row 2.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out + offset + rowBytes * (image.height() - 1 - y), image.constScanLine(y),
                    static_cast<std::size_t>(image.width()));
    LoadFromBytes(bytes);
}

void TTextureData::Assign(const TTextureData &ASource)
{
    LoadFromBytes(ASource.FTextureStream);
}

const char *TTextureData::Pixels() const
{
    return IsValid() ? FTextureStream.constData() + TextureFileHeader.bfOffBits : nullptr;
}

std::int32_t TTextureData::Width() const
{
    // Zero with no image, which also avoids a division by zero. Otherwise the padding counts: 5 x
    // 3 pixels hold 24 bytes, so the width is 8.
    if (TextureBMPHeader.biHeight <= 0)
        return 0;
    return static_cast<std::int32_t>(TextureBMPHeader.biSizeImage
                                     / static_cast<std::uint32_t>(TextureBMPHeader.biHeight));
}

void TTextureData::MapPoint(std::int32_t ALong, std::int32_t ALat, std::int32_t ATexX, std::int32_t ATexY)
{
    WorldPoints.PutLL(ATexX == 0 && ATexY == 0 ? 0 : 1, PointLL(ALong, ALat));
}

QPoint TTextureData::LLToTextureXY(const TPointLL &APoint) const
{
    const TPointLL p0 = WorldPoints.GetLL(0);
    const TPointLL p1 = WorldPoints.GetLL(1);
    // Differences are taken in 64 bits so that opposite corners cannot overflow. With the default
    // corners and a height of 100, latitude 0 gives y = 50 from the top, returned as bottom-up row
    // 49.
    const std::int32_t y = MulDiv(static_cast<std::int64_t>(APoint.iLatY) - p0.iLatY, Height(),
                                  static_cast<std::int64_t>(p1.iLatY) - p0.iLatY);
    const std::int32_t x = MulDiv(static_cast<std::int64_t>(APoint.iLongX) - p0.iLongX, Width() - 1,
                                  static_cast<std::int64_t>(p1.iLongX) - p0.iLongX);
    return {x, Height() - y - 1};
}

TPointLL TTextureData::TextureXYToLL(const QPoint &APixel) const
{
    // The row counts from the top here, so a row from LLToTextureXY has to be flipped before it is
    // passed in.
    const TPointLL p0 = WorldPoints.GetLL(0);
    const TPointLL p1 = WorldPoints.GetLL(1);
    const std::int64_t longitude = MulDiv(APixel.x(), static_cast<std::int64_t>(p1.iLongX) - p0.iLongX, Width())
                                   + static_cast<std::int64_t>(p0.iLongX);
    const std::int64_t latitude = MulDiv(APixel.y(), static_cast<std::int64_t>(p1.iLatY) - p0.iLatY, Height())
                                  + static_cast<std::int64_t>(p0.iLatY);
    // The sums stay within two turns; PointLL brings the longitude back by one.
    return PointLL(static_cast<std::int32_t>(longitude), static_cast<std::int32_t>(latitude));
}

std::int32_t TTextureData::ColorToIndex(std::uint32_t AColor) const
{
    if (!IsValid())
        return -1;
    // Brought into palette order once, so entries compare directly: red, 0x000000FF, is looked up
    // as 0x00FF0000. Of equal entries the lowest index wins.
    const std::uint32_t entry = SwapRedBlue(AColor & 0x00FFFFFFu);
    for (std::size_t i = 0; i < TexturePalette.size(); ++i) {
        if (TexturePalette[i] == entry)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::uint32_t TTextureData::IndexToColor(std::int32_t AIndex) const
{
    if (!IsValid() || AIndex < 0 || AIndex > 255)
        return 0;
    return SwapRedBlue(TexturePalette[static_cast<std::size_t>(AIndex)] & 0x00FFFFFFu);
}
