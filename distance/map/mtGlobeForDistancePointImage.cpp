/*
 * Builds the copy of a picture that a presenter draws, clearing its background by colour key and
 * leaving the caller's picture untouched.
 */
#include "mtGlobeForDistancePointImage.h"

QImage TransparentPictureCopy(const QImage &APicture)
{
    if (APicture.isNull() || APicture.hasAlphaChannel())
        return APicture.copy();
    QImage copy = APicture.convertToFormat(QImage::Format_ARGB32);
    // Read before the loop, which clears this pixel too.
    const QRgb key = copy.pixel(0, copy.height() - 1);
    for (int y = 0; y < copy.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return copy;
}
