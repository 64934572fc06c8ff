#pragma once

// The static layers as the last complete render left them, before the render
// event drew on top, with the projection origin they were drawn at. Every
// projection puts a point at its projected offset plus the origin, so when
// only the origin moved the picture moves by the same pixels: the kept
// picture is copied moved and only the strips it uncovers are rendered.
//
// The picture is kept wrapped round in both directions from an offset, so
// that moving it costs nothing here: a pan copies it once, into the canvas,
// and takes back only the strips rendered afresh.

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
    // overlap. The kept picture is then the moved one, not valid until
    // KeepStrips takes the strips as rendered.
    std::vector<QRect> MoveInto(QImage &ATarget, QPoint AShift);
    // Takes the strips MoveInto returned from the layers' image, in which
    // they are rendered now, for the picture at AOrigin.
    void KeepStrips(const QImage &ALayers, const std::vector<QRect> &AStrips, QPoint AOrigin);

private:
    // AWidth pixels of the picture's row AY from its column AColumn, as the
    // runs they are kept in across the wrap: ACopy(first column, kept
    // pixels, bytes) for each.
    template <class TCopy>
    void ForEachRun(int AY, int AColumn, int AWidth, TCopy ACopy);

    QImage FPicture;
    // Where the picture's pixel (0, 0) is kept.
    QPoint FOffset;
    QPoint FOrigin;
    bool FValid = false;
};
