#include "AtlasKeptPicture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

void TAtlasKeptPicture::Keep(const QImage &ALayers, QPoint AOrigin)
{
    if (FPicture.size() != ALayers.size() || FPicture.format() != ALayers.format())
        FPicture = QImage(ALayers.size(), ALayers.format());
    // Copied bytes, not shared: the layers' image is drawn into again.
    std::memcpy(FPicture.bits(), ALayers.constBits(), static_cast<std::size_t>(ALayers.sizeInBytes()));
    FOrigin = AOrigin;
    FValid = true;
}

bool TAtlasKeptPicture::CanMove(QSize ASize, QPoint AShift) const
{
    return FValid && FPicture.size() == ASize && AShift != QPoint() && std::abs(AShift.x()) < ASize.width()
           && std::abs(AShift.y()) < ASize.height();
}

std::vector<QRect> TAtlasKeptPicture::MoveInto(QImage &ATarget, QPoint AShift) const
{
    const int width = FPicture.width();
    const int height = FPicture.height();
    const int dx = AShift.x();
    const int dy = AShift.y();
    const int pixel = FPicture.depth() / 8;
    const int firstColumn = std::max(0, dx);
    const auto rowBytes = static_cast<std::size_t>((width - std::abs(dx)) * pixel);
    for (int y = std::max(0, dy); y < std::min(height, height + dy); ++y)
        std::memcpy(ATarget.scanLine(y) + firstColumn * pixel,
                    FPicture.constScanLine(y - dy) + (firstColumn - dx) * pixel, rowBytes);
    std::vector<QRect> strips;
    if (dx > 0)
        strips.emplace_back(0, 0, dx, height);
    else if (dx < 0)
        strips.emplace_back(width + dx, 0, -dx, height);
    const int left = std::max(0, dx);
    const int right = std::min(width, width + dx);
    if (dy > 0)
        strips.emplace_back(left, 0, right - left, dy);
    else if (dy < 0)
        strips.emplace_back(left, height + dy, right - left, -dy);
    return strips;
}
