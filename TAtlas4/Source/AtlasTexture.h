#pragma once

// A 256-colour bitmap placed between two map points: the image of a bitmap
// object and the map's surface texture. The whole bitmap file stays in
// memory (headers, palette and pixels) for the canvas that draws it.

#include "AtlasPointStore.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QPoint>

#include <array>
#include <cstdint>

// The 14-byte bitmap file header.
struct TBitmapFileHeader
{
    std::uint16_t bfType = 0;
    std::uint32_t bfSize = 0;
    std::uint32_t bfOffBits = 0;
};

// The 40-byte bitmap information header.
struct TBitmapInfoHeader
{
    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

class TTextureData : public TAtlasRoot
{
public:
    TTextureData();

    QString ClassName() const override { return QStringLiteral("TTextureData"); }

    // Empties the texture, then loads the file when it exists.
    void LoadFromFile(const QString &AFileName);
    // Accepts only an uncompressed 8-bit "BM" bitmap whose header sizes agree
    // with its bytes; anything else raises EAtlasException and leaves the
    // texture empty.
    void LoadFromStream(QIODevice &AStream);
    void LoadFromBytes(const QByteArray &ABytes);
    void Assign(const TTextureData &ASource);
    // An image of 256 colours or fewer (QImage::Format_Indexed8).
    void Assign(const QImage &AImage);
    bool IsValid() const { return !FTextureStream.isEmpty(); }

    // Sets world point 0 for the texture corner (0, 0), else world point 1.
    void MapPoint(std::int32_t ALong, std::int32_t ALat, std::int32_t ATexX, std::int32_t ATexY);
    // A pixel in the bitmap's bottom-up row order.
    QPoint LLToTextureXY(const TPointLL &APoint) const;
    // A pixel counted from the top to a map point.
    TPointLL TextureXYToLL(const QPoint &APixel) const;
    // Colours are $00BBGGRR values; -1 when no entry matches or no image is loaded.
    std::int32_t ColorToIndex(std::uint32_t AColor) const;
    // Black when no image is loaded or the index is outside the palette.
    std::uint32_t IndexToColor(std::int32_t AIndex) const;

    // The padded row length in pixels (image bytes divided by the height).
    std::int32_t Width() const;
    std::int32_t Height() const { return TextureBMPHeader.biHeight; }

    TPointStore WorldPoints;
    TBitmapFileHeader TextureFileHeader;
    TBitmapInfoHeader TextureBMPHeader;
    QString TextureFilename;
    std::array<std::uint32_t, 256> TexturePalette{};
    std::int32_t TransparentIndex = -1;

    // The whole bitmap file as loaded; empty when no image is loaded.
    const QByteArray &TextureStream() const { return FTextureStream; }
    // The pixel rows behind the palette, bottom row first.
    const char *Pixels() const;

private:
    void Clear();
    void Parse();

    QByteArray FTextureStream;
};
