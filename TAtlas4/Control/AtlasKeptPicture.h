#pragma once

// The static layers as the last complete render left them, before the render
// event drew on top, with the projection origin they were drawn at. Every
// projection puts a point at its projected offset plus the origin, so when
// only the origin moved the picture moves by the same pixels: the kept
// picture is copied moved and only the strips it uncovers are rendered.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <vector>

class TAtlasKeptPicture
{
public:
    // Copies the image's pixels; an image of another size replaces the kept one.
    void Keep(const QImage &ALayers, QPoint AOrigin);
    void Forget() { FValid = false; }
    bool Valid() const { return FValid; }
    QPoint Origin() const { return FOrigin; }

    // Whether a canvas of ASize can be made from the kept picture moved by
    // AShift: a picture of that size is kept and part of it stays in sight.
    bool CanMove(QSize ASize, QPoint AShift) const;
    // Writes the kept picture moved by AShift into ATarget (which has the
    // kept size) and returns the strips it leaves uncovered, which do not
    // overlap.
    std::vector<QRect> MoveInto(QImage &ATarget, QPoint AShift) const;

private:
    QImage FPicture;
    QPoint FOrigin;
    bool FValid = false;
};
