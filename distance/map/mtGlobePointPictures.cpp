/*
 * Draws the map's point marks in code instead of loading them from image files. The picture
 * functions go through one helper that supplies a transparent canvas, an antialiased painter and
 * the full box, and they differ in what they paint into it. The Give functions hand fresh pictures
 * to the image holders. The symbol glyphs are separate: they are vector paths in a unit box, not
 * pixels.
 */
#include "mtGlobePointPictures.h"

#include "mtGlobeForDistancePointImage.h"
#include "mtGlobeSHWImages.h"

#include <QPainter>

#include <functional>

namespace mtGlobePointPictures {

namespace {

const QColor Outline(0x26, 0x26, 0x26);

// ADraw is called once, before the function returns, so callers may capture their arguments by
// reference.
QImage Drawn(QSize ASize, const std::function<void(QPainter &, QRectF)> &ADraw)
{
    QImage image(ASize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill they would show around the mark.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    ADraw(painter, QRectF(QPointF(0, 0), QSizeF(ASize)));
    return image;
}

// A filled disc with a light rim, so that marks stay apart on dark land.
QImage Disc(QSize ASize, const QColor &AFill, const QColor &ARim)
{
    return Drawn(ASize, [&](QPainter &APainter, QRectF ABox) {
        APainter.setPen(QPen(ARim, 1.0));
        APainter.setBrush(AFill);
        // The pen is centred on the outline, so an inset of half its width keeps the whole rim
        // inside. In a box 10 wide the ellipse runs from 0.5 to 9.5 and the rim reaches exactly 0
        // and 10.
        APainter.drawEllipse(ABox.adjusted(0.5, 0.5, -0.5, -0.5));
    });
}

QPolygonF Diamond(QRectF ABox)
{
    const QPointF c = ABox.center();
    return QPolygonF({QPointF(c.x(), ABox.top()), QPointF(ABox.right(), c.y()), QPointF(c.x(), ABox.bottom()),
                      QPointF(ABox.left(), c.y())});
}

// An anchor drawn into the box: ring, shank, stock and the two arms with
// their flukes.
void DrawAnchor(QPainter &APainter, QRectF ABox, const QColor &AColor)
{
    const double w = ABox.width();
    const double h = ABox.height();
    // Turns fractions of the box into pixels, with y growing downwards: in a box 20 wide starting
    // at 2, an AX of 0.5 gives 12. The shape scales with the box, but the pen keeps its width of
    // 1.6.
    const auto at = [&](double AX, double AY) { return QPointF(ABox.left() + AX * w, ABox.top() + AY * h); };
    APainter.setPen(QPen(AColor, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    APainter.setBrush(Qt::NoBrush);
    APainter.drawEllipse(at(0.5, 0.2), 0.08 * w, 0.08 * h);
    // Starts at the lower edge of the ring (0.2 + 0.08) and ends at 0.8, where the two arms meet.
    APainter.drawLine(at(0.5, 0.28), at(0.5, 0.8));
    APainter.drawLine(at(0.34, 0.38), at(0.66, 0.38));
    QPainterPath arms;
    arms.moveTo(at(0.22, 0.56));
    // The two curves mirror each other about 0.5 (0.22 and 0.78, 0.26 and 0.74); change them in
    // pairs to keep the anchor even.
    arms.quadTo(at(0.26, 0.8), at(0.5, 0.8));
    arms.quadTo(at(0.74, 0.8), at(0.78, 0.56));
    APainter.drawPath(arms);
    APainter.drawLine(at(0.22, 0.56), at(0.16, 0.62));
    APainter.drawLine(at(0.78, 0.56), at(0.84, 0.62));
}

QImage AnchorOnDisc(const QColor &AFill, const QColor &ARim, const QColor &AAnchor)
{
    return Drawn(AnchorSize, [&](QPainter &APainter, QRectF ABox) {
        APainter.setPen(QPen(ARim, 1.5));
        APainter.setBrush(AFill);
        APainter.drawEllipse(ABox.adjusted(1, 1, -1, -1));
        // The larger inset keeps the anchor off the disc's rim.
        DrawAnchor(APainter, ABox.adjusted(2, 2, -2, -2), AAnchor);
    });
}

} // namespace

QImage Port()
{
    return Disc(PortSize, QColor(0x1F, 0x4E, 0x9C), Qt::white);
}

QImage SECAPort()
{
    return Disc(SECAPortSize, QColor(0x1E, 0x9E, 0x3A), Qt::white);
}

QImage Waypoint()
{
    return Drawn(WaypointSize, [](QPainter &APainter, QRectF ABox) {
        APainter.setPen(QPen(Outline, 1.0));
        // An inset of 1.5 with a pen of 1 leaves one transparent pixel around the square.
        APainter.setBrush(QColor(0xF2, 0x8C, 0x28));
        APainter.drawRect(ABox.adjusted(1.5, 1.5, -1.5, -1.5));
    });
}

// A target: red disc, white ring, red centre; big enough to stand out of the
// port marks it covers.
QImage SelectedPort()
{
    return Drawn(SelectedPortSize, [](QPainter &APainter, QRectF ABox) {
        const QColor red(0xD6, 0x1F, 0x26);
        APainter.setPen(QPen(Outline, 1.0));
        APainter.setBrush(red);
        APainter.drawEllipse(ABox.adjusted(0.5, 0.5, -0.5, -0.5));
        APainter.setPen(Qt::NoPen);
        APainter.setBrush(Qt::white);
        // Painted from the outside in, each disc covering the middle of the last. In a box 16 wide
        // the white runs from 3.5 to 12.5 and the red centre from 6 to 10, so the box must be
        // wider than 12 for a centre to remain.
        APainter.drawEllipse(ABox.adjusted(3.5, 3.5, -3.5, -3.5));
        APainter.setBrush(red);
        APainter.drawEllipse(ABox.adjusted(6, 6, -6, -6));
    });
}

// Blue as the free route's line.
QImage FreeRoute()
{
    return Drawn(FreeRouteSize, [](QPainter &APainter, QRectF ABox) {
        APainter.setPen(QPen(QColor(0x00, 0x00, 0xFF), 2.0));
        APainter.setBrush(Qt::white);
        APainter.drawEllipse(ABox.adjusted(1, 1, -1, -1));
    });
}

QImage RoutingPoint()
{
    return Drawn(RoutingPointSize, [](QPainter &APainter, QRectF ABox) {
        APainter.setPen(QPen(Outline, 1.0));
        APainter.setBrush(QColor(0x8E, 0x2D, 0xA8));
        APainter.drawPolygon(Diamond(ABox.adjusted(0.5, 0.5, -0.5, -0.5)));
    });
}

// An open ring with four ticks: the chosen routing point stays visible
// inside it.
QImage SelectedRoutingPoint()
{
    return Drawn(SelectedRoutingPointSize, [](QPainter &APainter, QRectF ABox) {
        const QPointF c = ABox.center();
        APainter.setPen(QPen(QColor(0xD6, 0x1F, 0x26), 2.0));
        APainter.setBrush(Qt::NoBrush);
        APainter.drawEllipse(ABox.adjusted(4, 4, -4, -4));
        // Each tick is 4 long, the same as the ring's inset, so it runs from the edge of the
        // picture to the ring's line; change both together.
        APainter.drawLine(QPointF(c.x(), ABox.top()), QPointF(c.x(), ABox.top() + 4));
        APainter.drawLine(QPointF(c.x(), ABox.bottom() - 4), QPointF(c.x(), ABox.bottom()));
        APainter.drawLine(QPointF(ABox.left(), c.y()), QPointF(ABox.left() + 4, c.y()));
        APainter.drawLine(QPointF(ABox.right() - 4, c.y()), QPointF(ABox.right(), c.y()));
    });
}

QImage Anchor()
{
    return AnchorOnDisc(Qt::white, QColor(0x80, 0x00, 0x00), QColor(0x1F, 0x3A, 0x70));
}

QImage ForecastAnchor()
{
    return AnchorOnDisc(QColor(0xDD, 0xF2, 0xF7), QColor(0x47, 0xB6, 0xCD), QColor(0x1F, 0x3A, 0x70));
}

void GiveAll(TmtGlobeForDistancePointImage &AImages)
{
    // Sets the three pictures shared with the custom port case; the four below complete the set.
    GiveForCustomPort(AImages);
    AImages.SetWaypoint(Waypoint());
    AImages.SetSelectedPort(SelectedPort());
    AImages.SetFreeRoute(FreeRoute());
    AImages.SetSelectedRoutingPoint(SelectedRoutingPoint());
}

void GiveForCustomPort(TmtGlobeForDistancePointImage &AImages)
{
    AImages.SetPort(Port());
    AImages.SetSECAPort(SECAPort());
    AImages.SetRoutingPoint(RoutingPoint());
}

void GiveAnchors(TmtGlobeSHWImages &AImages)
{
    AImages.SetAnchor(Anchor());
    AImages.SetForecastAnchor(ForecastAnchor());
}

TAtlasSymbolGlyphs SymbolGlyphs()
{
    // Coordinates are fractions of a unit box with y downwards, so the bow at 0.04 points up and
    // the flat stern lies at 0.96. The sides mirror each other about x = 0.5.
    QPainterPath vessel;
    vessel.moveTo(0.5, 0.04);
    vessel.cubicTo(0.68, 0.2, 0.74, 0.36, 0.74, 0.5);
    vessel.lineTo(0.72, 0.96);
    vessel.lineTo(0.28, 0.96);
    vessel.lineTo(0.26, 0.5);
    vessel.cubicTo(0.26, 0.36, 0.32, 0.2, 0.5, 0.04);
    vessel.closeSubpath();

    QPainterPath forecast;
    // With odd-even filling the three circles give a ring and a dot: a point 0.2 from the centre
    // lies inside two circles and stays empty, while one at 0.05 lies inside three and is filled.
    // Winding fill would give a solid disc.
    forecast.setFillRule(Qt::OddEvenFill);
    forecast.addEllipse(QPointF(0.5, 0.5), 0.42, 0.42);
    forecast.addEllipse(QPointF(0.5, 0.5), 0.3, 0.3);
    forecast.addEllipse(QPointF(0.5, 0.5), 0.12, 0.12);
    return {{SymbolVessel, vessel}, {SymbolForecastPosition, forecast}};
}

} // namespace mtGlobePointPictures
