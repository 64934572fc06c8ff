/*
 * Keeps a copy of the rendered layers and moves it by changing the offset at which its pixel (0,
 * 0) is stored, not the pixels themselves. Keep fills the copy; after a pan, MoveInto writes the
 * moved picture into the canvas and names the uncovered strips, and KeepStrips must then take
 * those same strips to make the copy valid again. Both go through ForEachRun, which splits a row
 * where it wraps.
 */
#include "AtlasKeptPicture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The % operator keeps the sign of its left side: -3 % 10 is -3, which becomes 7 here.
int Wrapped(int AValue, int ALength)
{
    const int rest = AValue % ALength;
    return rest < 0 ? rest + ALength : rest;
}

} // namespace

void TAtlasKeptPicture::Keep(const QImage &ALayers, QPoint AOrigin)
{
    if (FPicture.size() != ALayers.size() || FPicture.format() != ALayers.format())
        FPicture = QImage(ALayers.size(), ALayers.format());
    // Copied bytes, not shared: the layers' image is drawn into again.
    std::memcpy(FPicture.bits(), ALayers.constBits(), static_cast<std::size_t>(ALayers.sizeInBytes()));
    FOffset = QPoint();
    FOrigin = AOrigin;
    FValid = true;
}

bool TAtlasKeptPicture::CanMove(QSize ASize, QPoint AShift) const
{
    // A shift of the full width or height would leave nothing of the picture to copy.
    return FValid && FPicture.size() == ASize && AShift != QPoint() && std::abs(AShift.x()) < ASize.width()
           && std::abs(AShift.y()) < ASize.height();
}

// With width 100 and offset 30, a whole row comes as 70 pixels from kept column 30, then 30 from
// column 0.
template <class TCopy>
void TAtlasKeptPicture::ForEachRun(int AY, int AColumn, int AWidth, TCopy ACopy)
{
    const int pixel = FPicture.depth() / 8;
    const int width = FPicture.width();
    uchar *kept = FPicture.scanLine(Wrapped(AY + FOffset.y(), FPicture.height()));
    int column = AColumn;
    int left = AWidth;
    while (left > 0) {
        const int keptColumn = Wrapped(column + FOffset.x(), width);
        const int run = std::min(left, width - keptColumn);
        ACopy(column, kept + static_cast<std::ptrdiff_t>(keptColumn) * pixel,
              static_cast<std::size_t>(run) * static_cast<std::size_t>(pixel));
        column += run;
        left -= run;
    }
}

std::vector<QRect> TAtlasKeptPicture::MoveInto(QImage &ATarget, QPoint AShift)
{
    const int width = FPicture.width();
    const int height = FPicture.height();
    const int dx = AShift.x();
    const int dy = AShift.y();
    // Changed before the copying, so that ForEachRun already works in moved coordinates: after a
    // shift of 10, column 10 finds what was column 0.
    FOffset -= AShift;
    FValid = false;
    const int left = std::max(0, dx);
    const int right = std::min(width, width + dx);
    const int pixel = FPicture.depth() / 8;
    for (int y = std::max(0, dy); y < std::min(height, height + dy); ++y) {
        uchar *row = ATarget.scanLine(y);
        ForEachRun(y, left, right - left, [&](int AColumn, const uchar *AKept, std::size_t ABytes) {
            std::memcpy(row + static_cast<std::ptrdiff_t>(AColumn) * pixel, AKept, ABytes);
        });
    }
    std::vector<QRect> strips;
    if (dx > 0)
        strips.emplace_back(0, 0, dx, height);
    else if (dx < 0)
        strips.emplace_back(width + dx, 0, -dx, height);
    // These strips leave out the columns of the vertical strip, so no corner is rendered twice. A
    // 100 by 50 picture moved by (10, -5) gives (0, 0, 10, 50) and (10, 45, 90, 5).
    if (dy > 0)
        strips.emplace_back(left, 0, right - left, dy);
    else if (dy < 0)
        strips.emplace_back(left, height + dy, right - left, -dy);
    return strips;
}

void TAtlasKeptPicture::KeepStrips(const QImage &ALayers, const std::vector<QRect> &AStrips, QPoint AOrigin)
{
    const int pixel = FPicture.depth() / 8;
    for (const QRect &strip : AStrips)
        for (int y = strip.top(); y <= strip.bottom(); ++y) {
            const uchar *row = ALayers.constScanLine(y);
            ForEachRun(y, strip.left(), strip.width(), [&](int AColumn, uchar *AKept, std::size_t ABytes) {
                std::memcpy(AKept, row + static_cast<std::ptrdiff_t>(AColumn) * pixel, ABytes);
            });
        }
    FOrigin = AOrigin;
    FValid = true;
}
