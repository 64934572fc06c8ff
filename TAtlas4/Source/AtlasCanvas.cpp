/*
 * Draws map geometry through a borrowed QPainter or into an off-screen bitmap, and fits the
 * globe's projection to the canvas size. Pens, brushes, fonts and colours are only recorded in a
 * selection; ApplySelection copies them to the painter just before drawing, when a flag says the
 * painter is out of date. Chains are cut where they cross the map edge, projected into the globe's
 * shared point buffer, clipped there through a second shared buffer and then drawn, so one drawing
 * must finish before the next fills the buffer. Textures bypass the painter: they are quartered
 * into small triangles whose pixels are written directly into the bitmap, which SizeBMP must have
 * created at the canvas size.
 */
#include "AtlasCanvas.h"

#include "AtlasDeviceArithmetic.h"
#include "AtlasPointStore.h"
#include "AtlasProjection.h"
#include "AtlasProjectionModel.h"
#include "AtlasTexture.h"
#include "CustomAtlas4.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace {

constexpr std::int32_t kSouthCapLatitude = -485999999;

// Asks the primary screen only when a QGuiApplication is running, since screens don't exist under
// a plain QCoreApplication or before any application object; 96 then stands in, so a canvas can
// still be constructed.
std::int32_t ScreenLogicalDpiY()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
        return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    return 96;
}

Qt::BrushStyle HatchStyle(TAtlasBrushStyle AStyle)
{
    switch (AStyle) {
    case TAtlasBrushStyle::bsHorizontal:
        return Qt::HorPattern;
    case TAtlasBrushStyle::bsVertical:
        return Qt::VerPattern;
    case TAtlasBrushStyle::bsFDiagonal:
        return Qt::FDiagPattern;
    case TAtlasBrushStyle::bsBDiagonal:
        return Qt::BDiagPattern;
    case TAtlasBrushStyle::bsCross:
        return Qt::CrossPattern;
    case TAtlasBrushStyle::bsDiagCross:
        return Qt::DiagCrossPattern;
    // Covers bsSolid. DeviceBrush deals with the clear style and the pattern styles before it gets
    // here.
    default:
        return Qt::SolidPattern;
    }
}

// One canvas edge of the clipping: a point is outside beyond the edge itself,
// and crossings are cut on a line the pen width further out, so the pieces
// that clipping adds along it and the ends of thick lines stay out of sight.
struct TClipEdge
{
    bool Horizontal; // the cut line is y = Cut
    bool OutsideBelow; // outside when the coordinate is below Limit
    std::int32_t Limit;
    std::int32_t Cut;

    // The comparisons are strict, so a point exactly on Limit counts as inside and is kept.
    bool Outside(const QPoint &APoint) const
    {
        const std::int32_t value = Horizontal ? APoint.y() : APoint.x();
        return OutsideBelow ? value < Limit : value > Limit;
    }

    // Interpolates from ATo along the segment. Right edge with Cut 103, from (90,10) to (110,30):
    // y = 30 + (-7 * -20) / -20 = 23, giving (103,23). If the outer point lies between Limit and
    // Cut, the result lies beyond it on the same straight line. The divisor isn't zero because
    // ClipPass calls this only for ends on different sides of Limit. The differences are taken in
    // 64 bits so that far-off coordinates don't overflow.
    QPoint Crossing(const QPoint &AFrom, const QPoint &ATo) const
    {
        if (Horizontal)
            return {ATo.x()
                        + MulDiv(std::int64_t{Cut} - ATo.y(), std::int64_t{AFrom.x()} - ATo.x(),
                                 std::int64_t{AFrom.y()} - ATo.y()),
                    Cut};
        return {Cut, ATo.y()
                         + MulDiv(std::int64_t{Cut} - ATo.x(), std::int64_t{AFrom.y()} - ATo.y(),
                                  std::int64_t{AFrom.x()} - ATo.x())};
    }
};

// One pass over AInput[0..ACount-1]; AInput has room for the closing entry.
std::int32_t ClipPass(const TClipEdge &AEdge, QPoint *AInput, std::int32_t ACount, bool AClosed,
                      TDevicePointBuffer &AOutput)
{
    // The extra entry lets the loop read j + 1 for the last point. A closed line wraps to its
    // first point, so its closing segment is clipped too; an open line repeats its last point,
    // which can't produce a crossing. ACount must be at least 1.
    AInput[ACount] = AClosed ? AInput[0] : AInput[ACount - 1];
    // Each input point writes at most itself and one crossing, hence twice the count; the one
    // above that leaves room for a closing entry.
    AOutput.Reserve(2 * static_cast<std::size_t>(ACount) + 1);
    QPoint *output = AOutput.Data();
    std::int32_t written = 0;
    bool currentOutside = AEdge.Outside(AInput[0]);
    for (std::int32_t j = 0; j < ACount; ++j) {
        const bool nextOutside = AEdge.Outside(AInput[j + 1]);
        // Inside points are copied and each change of side adds one crossing, in line order. Where
        // a line leaves and comes back, the two crossings follow each other, so the output joins
        // them along the cut line.
        if (!currentOutside)
            output[written++] = AInput[j];
        if (currentOutside != nextOutside)
            output[written++] = AEdge.Crossing(AInput[j], AInput[j + 1]);
        currentOutside = nextOutside;
    }
    return written;
}

} // namespace

TAtlasCanvas::TAtlasCanvas(TCustomAtlas4 &AParentGlobe) : FGlobe(AParentGlobe)
{
    FDefPen = std::make_unique<TAtlasPen>();
    FDefPen->Define(clBlack, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
    FDefBrush = std::make_unique<TAtlasBrush>();
    FDefBrush->Define(clWhite, TAtlasBrushStyle::bsSolid);
    FDefFont = std::make_unique<TAtlasFont>();
    FDefFont->Define(QStringLiteral("WingDings"), clBlack, 9, TAtlasUnitTypes::Pixel, 0, {});
    FDefTitleFont = std::make_unique<TAtlasFont>();
    FDefTitleFont->Define(QStringLiteral("Arial"), clBlack, 9, TAtlasUnitTypes::Pixel, 0, {});
    FiScreenPixelsPerInch = ScreenLogicalDpiY();
    // With both densities equal, pixel sizes pass through ScaleUnitsToDevice unchanged until
    // SizeBMP sets another canvas density.
    FiCanvasPixelsPerInch = FiScreenPixelsPerInch;
}

TAtlasCanvas::~TAtlasCanvas()
{
    // The painter has to end while the image it draws into still exists, so it goes before the
    // members are destroyed.
    FBufferPainter.reset();
    for (TAtlasAttribute *attribute : FAttributes)
        attribute->CanvasDestroyed();
}

TAtlasProjection &TAtlasCanvas::Projection() const
{
    return FGlobe.Projection();
}

void TAtlasCanvas::Assign(const TAtlasCanvas &ASource)
{
    // The size is copied before SizeBMP runs, so ResizeProjection sees equal old and new sizes and
    // its diagonal ratio is 1: copying a canvas isn't treated as a zoom of the projection.
    FiCanvasWidth = ASource.FiCanvasWidth;
    FiCanvasHeight = ASource.FiCanvasHeight;
    FDefPen->Assign(*ASource.FDefPen);
    FDefBrush->Assign(*ASource.FDefBrush);
    FDefFont->Assign(*ASource.FDefFont);
    FDefTitleFont->Assign(*ASource.FDefTitleFont);
    FiCanvasPixelsPerInch = ASource.FiCanvasPixelsPerInch;
    SizeBMP(FiCanvasWidth, FiCanvasHeight, ASource.FiScreenPixelsPerInch);
}

std::unique_ptr<TAtlasCanvas> TAtlasCanvas::Clone() const
{
    // The copy is built on the same globe and therefore uses the same projection; resizing either
    // canvas afterwards moves the projection for both.
    auto copy = std::make_unique<TAtlasCanvas>(FGlobe);
    copy->Assign(*this);
    return copy;
}

void TAtlasCanvas::SetColorAdjustPercent(std::int32_t AValue)
{
    if (AValue == FColorAdjustPercent)
        return;
    // Raising the version is what makes attributes rebuild their device objects with the new
    // colours. An unchanged value returns earlier, so that cached objects aren't rebuilt for
    // nothing.
    FColorAdjustPercent = AValue;
    ++FiCanvasVersion;
}

void TAtlasCanvas::SetColorAdjustTarget(TColor AValue)
{
    if (AValue == FColorAdjustTarget)
        return;
    FColorAdjustTarget = AValue;
    ++FiCanvasVersion;
}

void TAtlasCanvas::SetDC(QPainter *APainter)
{
    // The painter is not owned and has to stay alive until it is replaced here. The recorded
    // selection survives the change, and clearing the flag makes the next drawing copy all of it
    // to the new painter.
    FDC = APainter;
    FSelectionApplied = false;
}

// --- off-screen bitmap ------------------------------------------------------

// 32 bits per pixel with the top byte unused: the format QPainter draws into
// fastest, with the same colours as the original's 24-bit section.
void TAtlasCanvas::SizeBMP(std::int32_t AWidth, std::int32_t AHeight, std::int32_t APixelsPerInch)
{
    // A width or height below 1 is refused before anything changes, so the old bitmap, its painter
    // and the density all remain in use.
    if (!ResizeProjection(AWidth, AHeight))
        return;
    FiCanvasPixelsPerInch = APixelsPerInch;
    // This has to be tested before the painter is deleted, because afterwards FDC would point to a
    // dead object. If the bitmap was being drawn into, the canvas is left without a painter, and
    // SelectBMP must be called again before polygons can be drawn.
    const bool drawingIntoBuffer = FBufferPainter && FDC == FBufferPainter.get();
    FBufferPainter.reset();
    if (drawingIntoBuffer)
        SetDC(nullptr);
    FBufferBMP = QImage(FiCanvasWidth, FiCanvasHeight, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it is filled before anything can show it.
    FBufferBMP.fill(Qt::black);
}

void TAtlasCanvas::SelectBMP()
{
    // The old painter is ended first because an image accepts only one active painter; the
    // assignment below alone would construct the second while the first still existed.
    FBufferPainter.reset();
    FBufferPainter = std::make_unique<QPainter>(&FBufferBMP);
    SetDC(FBufferPainter.get());
}

void TAtlasCanvas::ReleaseBMP(QPainter *APainter)
{
    // Ends drawing into the bitmap before switching over. With a null APainter the canvas has no
    // target: PreparedDC returns null and the polygon methods return at once.
    FBufferPainter.reset();
    SetDC(APainter);
}

void TAtlasCanvas::RefreshDC()
{
    // Needed after other code has changed the painter's pen, brush or font directly; without it
    // ApplySelection would assume its own settings were still there.
    FSelectionApplied = false;
}

bool TAtlasCanvas::ResizeProjection(std::int32_t AWidth, std::int32_t AHeight)
{
    if (AWidth < 1 || AHeight < 1)
        return false;
    TAtlasProjection &projection = Projection();
    const std::int32_t oldWidth = FiCanvasWidth;
    // The place on the globe under the middle of the old canvas has to be read now, while the
    // projection still has its old scale and origin. It may not exist, for instance when the
    // middle of the canvas lies off the map.
    const std::int32_t oldHeight = FiCanvasHeight;
    TPointLL centre;
    const bool haveCentre = projection.DeviceXYToLL(oldWidth / 2, oldHeight / 2, centre);
    // Proportional fallback for when there is no centre point: an origin at x 200 on a 600 wide
    // canvas goes to 300 on a 900 wide one.
    const std::int32_t x0 = MulDiv(projection.XOrigin(), AWidth, oldWidth);
    const std::int32_t y0 = MulDiv(projection.YOrigin(), AHeight, oldHeight);
    if (!(FGlobe.GlobeOptions() & goConstantScaleOnResize)) {
        const long double scale = projection.ScaleFactor();
        // The scale follows the canvas diagonal: going from 300 x 400 to 600 x 800 takes the
        // diagonal from 500 to 1000 and doubles it. The result is capped at 3 pixels per globe
        // unit.
        long double f = atlas::Hypot(AHeight, AWidth) / atlas::Hypot(oldHeight, oldWidth) * scale;
        f = std::min(f, 3.0L);
        const long double largest = atlas::IntMax(AWidth, AHeight);
        // Raises the scale where needed so that the view size in globe units, stored below, fits
        // 32 bits. For 1000 pixels at a scale of 1e-7 the quotient would be 1e10, so f becomes
        // 1000 / 2147483647.
        if (largest / f > 2147483647.0L)
            f = largest / 2147483647.0L;
        // Keeps the origin's offset from the middle of the canvas in proportion to the zoom. With
        // widths 600 to 900, origin 200 and f / scale of 1.5: 450 + 1.5 * (200 - 300) = 300.
        projection.SetXOrigin(RoundToInt(AWidth / 2.0L + f * (projection.XOrigin() - oldWidth / 2.0L) / scale));
        projection.SetYOrigin(RoundToInt(AHeight / 2.0L + f * (projection.YOrigin() - oldHeight / 2.0L) / scale));
        FGlobe.StoreViewRect({0, 0, RoundToInt(AWidth / f), RoundToInt(AHeight / f)});
        projection.StoreScaleAndAltitude(f, RoundToInt(1.0L / (f * AltitudeTangent())));
        // The model is told only after the new scale is stored, so whatever it derives from the
        // scale uses the new value.
        projection.ProjectionModel().PropertyChanged(ppScaleFactor);
    }
    if (!(FGlobe.GlobeOptions() & goFixedCenterXYOnResize)) {
        if (haveCentre) {
            // Projects the old centre with the new scale and shifts the origin by the amount it
            // misses the new middle: on a 900 wide canvas, a centre landing at x 440 moves the
            // origin by 450 - 440 = 10.
            QPoint pixel;
            projection.PointLLToXY(centre, pixel);
            projection.SetXOrigin(projection.XOrigin() + AWidth / 2 - pixel.x());
            projection.SetYOrigin(projection.YOrigin() + AHeight / 2 - pixel.y());
        } else {
            projection.SetXOrigin(x0);
            projection.SetYOrigin(y0);
        }
    }
    FiCanvasWidth = AWidth;
    FiCanvasHeight = AHeight;
    return true;
}

// --- units and colours ------------------------------------------------------

std::int32_t TAtlasCanvas::GlobeUnitsFrom(long double AValue, TAtlasUnitTypes AUnits) const
{
    // Dividing by the scale turns pixels into globe units: 10 pixels at a scale of 0.5 are 20
    // units. When the conversion raises EMathError, the value itself is returned rounded, as if it
    // were already in globe units.
    try {
        if (AUnits == TAtlasUnitTypes::Pixel)
            return RoundToInt(AValue / Projection().ScaleFactor());
        return RoundToInt(AValue * GlobeUnitsPerUnit(AUnits));
    } catch (const EMathError &) {
        return RoundToInt(AValue);
    }
}

// Pixel sizes are screen pixels, scaled for printers and images.
std::int32_t TAtlasCanvas::ScaleUnitsToDevice(std::int32_t AValue, TAtlasUnitTypes AUnits) const
{
    // Pixel sizes ignore the zoom: 2 pixels on a 300 dpi canvas with a 96 dpi screen become 6.
    // Other units go through whole globe units and the projection's scale, so their result changes
    // with the zoom.
    if (AUnits == TAtlasUnitTypes::Pixel)
        return MulDiv(AValue, FiCanvasPixelsPerInch, FiScreenPixelsPerInch);
    return RoundToInt(GlobeUnitsFrom(AValue, AUnits) * Projection().ScaleFactor());
}

std::int32_t TAtlasCanvas::FontRenderHeight(std::int32_t AFontSize, TAtlasUnitTypes AUnits) const
{
    if (AUnits == TAtlasUnitTypes::Pixel)
        return MulDiv(AFontSize, FiCanvasPixelsPerInch, FiScreenPixelsPerInch);
    // Unlike ScaleUnitsToDevice, this rounds the size of one unit and then multiplies by the font
    // size: a unit worth 2.4 globe units at size 10 counts as 20, not 24. The product is formed in
    // long double, so a large font doesn't overflow 32 bits before it is scaled down.
    return RoundToInt(AFontSize * static_cast<long double>(GlobeUnitsFrom(1, AUnits)) * Projection().ScaleFactor());
}

TColor TAtlasCanvas::RenderColor(TColor AColor) const
{
    // Without an adjustment the colour is returned exactly as given and isn't even resolved by
    // ColorToRGB.
    if (FColorAdjustPercent == 0)
        return AColor;
    const TColor rgb = ColorToRGB(AColor);
    auto channel = [this](TColor AValue, TColor ATarget, int AShift) {
        const long double value = (AValue >> AShift) & 0xFF;
        const long double target = (ATarget >> AShift) & 0xFF;
        // Moves the channel the given percentage of the way to the target. From 100 towards 200,
        // 50 percent gives 150 and -50 percent moves away to 50; 200 percent gives 300, which the
        // clamp brings back to 255.
        const std::int32_t moved = RoundToInt((target - value) * FColorAdjustPercent / 100 + value);
        return static_cast<std::uint8_t>(std::clamp(moved, 0, 255));
    };
    return RGBColor(channel(rgb, FColorAdjustTarget, 0), channel(rgb, FColorAdjustTarget, 8),
                    channel(rgb, FColorAdjustTarget, 16));
}

// --- selection --------------------------------------------------------------

void TAtlasCanvas::SelectPen(std::uint64_t AHandle, const QPen &APen)
{
    // Nothing reaches the painter yet, so pens, brushes and fonts may be selected while there is
    // no painter. The handle is kept only so that DeselectHandle can recognise the object later.
    FSelection.Pen = APen;
    FSelection.PenHandle = AHandle;
    FSelectionApplied = false;
}

void TAtlasCanvas::SelectBrush(std::uint64_t AHandle, const TAtlasDeviceBrush &ABrush)
{
    FSelection.Brush = ABrush;
    FSelection.BrushHandle = AHandle;
    FSelectionApplied = false;
}

void TAtlasCanvas::SelectFont(std::uint64_t AHandle, const TAtlasDeviceFont &AFont)
{
    FSelection.Font = AFont;
    FSelection.FontHandle = AHandle;
    FSelectionApplied = false;
}

// 0 the white brush, 7 the black pen, 13 the system font.
void TAtlasCanvas::SelectStockObject(int AStockObject)
{
    // Handle 0 marks a stock object, as made attributes have nonzero handles. Width 0 gives Qt's
    // cosmetic pen, one pixel wide under any transformation. Other numbers are ignored and leave
    // the selection as it is.
    if (AStockObject == kStockBlackPen)
        SelectPen(0, QPen(Qt::black, 0));
    else if (AStockObject == kStockSystemFont)
        SelectFont(0, TAtlasDeviceFont{});
    else if (AStockObject == kStockWhiteBrush)
        SelectBrush(0, TAtlasDeviceBrush{});
}

void TAtlasCanvas::DeselectHandle(std::uint64_t AHandle)
{
    // Called with a handle whose kind isn't given, so all three slots are compared. Only a slot
    // that still holds the object falls back; one that has since been given another object keeps
    // it.
    if (FSelection.PenHandle == AHandle)
        SelectStockObject(kStockBlackPen);
    if (FSelection.BrushHandle == AHandle)
        SelectStockObject(kStockWhiteBrush);
    if (FSelection.FontHandle == AHandle)
        SelectStockObject(kStockSystemFont);
}

void TAtlasCanvas::SetTransparentBackground(bool ATransparent)
{
    FSelection.TransparentBackground = ATransparent;
    FSelectionApplied = false;
}

void TAtlasCanvas::SetBackgroundColor(const QColor &AColor)
{
    FSelection.BackgroundColor = AColor;
    FSelectionApplied = false;
}

void TAtlasCanvas::SetTextColor(const QColor &AColor)
{
    // A pattern brush is built from this colour when the selection is applied, so a change must
    // clear the flag even though the brush itself stays the same.
    FSelection.TextColor = AColor;
    FSelectionApplied = false;
}

// Patterns are drawn like the original's monochrome pattern brushes: 0 bits
// in the text colour, 1 bits in the background colour, which a transparent
// background leaves unpainted.
QBrush TAtlasCanvas::DeviceBrush() const
{
    const TAtlasDeviceBrush &brush = FSelection.Brush;
    const int ordinal = static_cast<int>(brush.Style);
    if (brush.Style == TAtlasBrushStyle::bsClear)
        return Qt::NoBrush;
    if (ordinal < kFirstPatternStyle)
        return QBrush(brush.Color, HatchStyle(brush.Style));
    // The tile needs an alpha channel so that 1 bits can be left transparent. Bit 7 is column 0: a
    // row byte of 0x80 puts the background colour in the leftmost pixel and the text colour in the
    // other seven.
    QImage tile(8, 8, QImage::Format_ARGB32);
    const QRgb zeroBits = FSelection.TextColor.rgba();
    const QRgb oneBits = FSelection.TransparentBackground ? qRgba(0, 0, 0, 0) : FSelection.BackgroundColor.rgba();
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column)
            tile.setPixel(column, row,
                          (brush.Pattern[static_cast<std::size_t>(row)] >> (7 - column)) & 1 ? oneBits : zeroBits);
    }
    return QBrush(tile);
}

void TAtlasCanvas::ApplySelection(bool AAntialiased)
{
    // The hint is set on every call, ahead of the early return, because callers may want different
    // smoothing for the same selection. FDC must not be null here; callers check it first.
    FDC->setRenderHint(QPainter::Antialiasing, AAntialiased);
    if (FSelectionApplied)
        return;
    FDC->setPen(FSelection.Pen);
    FDC->setBrush(DeviceBrush());
    FDC->setBackgroundMode(FSelection.TransparentBackground ? Qt::TransparentMode : Qt::OpaqueMode);
    FDC->setBackground(FSelection.BackgroundColor);
    // Only the QFont goes to the painter. The angle stays in FSelection.Font and has no effect
    // through this call.
    FDC->setFont(FSelection.Font.Font);
    FSelectionApplied = true;
}

QPainter *TAtlasCanvas::PreparedDC()
{
    // The painter handed out stays the canvas's own. A caller that changes its pen, brush or font
    // should follow with RefreshDC, or later drawings will keep those changes.
    if (!FDC)
        return nullptr;
    ApplySelection(false);
    return FDC;
}

// --- polygons and polylines -------------------------------------------------

std::int32_t TAtlasCanvas::ClipPoly(std::int32_t ACount, TAtlasObjectStateSet AState, std::int32_t APenWidth)
{
    if (!(AState & kClipEdges))
        return ACount;
    const bool closed = AState.testFlag(osClosed);
    // The order of the edges has to match that of the flags below. Every cut line lies the pen
    // width outside the canvas: with a pen of 3, a 100 wide canvas is cut at x = -3 and x = 103.
    const TClipEdge edges[] = {
        {true, true, 0, -APenWidth},
        {false, false, FiCanvasWidth, FiCanvasWidth + APenWidth},
        {true, false, FiCanvasHeight, FiCanvasHeight + APenWidth},
        {false, true, 0, -APenWidth},
    };
    const TAtlasObjectState flags[] = {osClipTop, osClipRight, osClipBottom, osClipLeft};
    TDevicePointBuffer *input = &FGlobe.PointBuffer();
    TDevicePointBuffer *output = &FGlobe.ClipBuffer();
    input->Reserve(static_cast<std::size_t>(ACount) + 1);
    for (int edge = 0; edge < 4; ++edge) {
        // An edge is cut only when its flag is set. Once one point or none is left there is no
        // line to cut, and ClipPass could not read its first point from an empty list.
        if (!AState.testFlag(flags[edge]) || ACount <= 1)
            continue;
        ACount = ClipPass(edges[edge], input->Data(), ACount, closed, *output);
        std::swap(input, output);
        // The output just written is the input of the next pass, which again needs a spare entry
        // behind the last point for closing.
        input->Reserve(static_cast<std::size_t>(ACount) + 1);
    }
    if (input != &FGlobe.PointBuffer())
        std::copy_n(input->Data(), ACount, FGlobe.PointBuffer().Data());
    return ACount;
}

void TAtlasCanvas::DrawPointBuffer(std::int32_t ACount, bool AClosed)
{
    // Draws with whatever pen and brush the painter holds now; callers set them first. The
    // odd-even rule leaves an area unfilled where a polygon covers it twice.
    const QPoint *points = FGlobe.PointBuffer().Data();
    if (AClosed)
        FDC->drawPolygon(points, ACount, Qt::OddEvenFill);
    else
        FDC->drawPolyline(points, ACount);
}

namespace {

bool IsDashed(const QPen &APen)
{
    // A clear pen counts as not dashed, so it takes the ordinary path, where the painter simply
    // draws no outline.
    return APen.style() != Qt::SolidLine && APen.style() != Qt::NoPen;
}

// Liang and Barsky: the part of the segment from A to B inside ABounds, as
// the fractions of the way from A where it starts and ends.
bool ClipSegment(const QPointF &A, const QPointF &B, const QRectF &ABounds, double &AFrom, double &ATo)
{
    const double dx = B.x() - A.x(), dy = B.y() - A.y();
    // Each pair stands for one side of the bounds: p is the movement towards that side and q the
    // distance left to it, negative when A is already beyond it.
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {A.x() - ABounds.left(), ABounds.right() - A.x(), A.y() - ABounds.top(),
                        ABounds.bottom() - A.y()};
    AFrom = 0.0;
    ATo = 1.0;
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, or has no length. It can't cross the side, so it
        // is either rejected entirely or unaffected by it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means coming in across the side, a positive one going out. From (-10,5) to
        // (30,5) with bounds from x 0 to 20: entry at -10 / -40 = 0.25 and exit at 30 / 40 = 0.75.
        if (p[i] < 0.0)
            AFrom = std::max(AFrom, t);
        else
            ATo = std::min(ATo, t);
    }
    return AFrom <= ATo;
}

// The first fraction of the way from A along AStep, at or after AFraction,
// at which the longer axis has a whole coordinate.
double WholeStepAfter(const QPointF &A, const QPointF &AStep, double AFraction)
{
    const bool alongX = std::abs(AStep.x()) >= std::abs(AStep.y());
    const double start = alongX ? A.x() : A.y();
    const double delta = alongX ? AStep.x() : AStep.y();
    const double at = start + delta * AFraction;
    // Rounds in the direction of travel. From x 0 with a step of 40 and a fraction of 0.26, 10.4
    // goes to 11 and the result is 0.275. The tolerance stops a coordinate that is whole except
    // for rounding error from moving one pixel too far. The step must not be zero; the caller asks
    // only after a segment has entered the bounds part of the way along, which a segment without
    // length can't do.
    const double whole = delta > 0.0 ? std::ceil(at - 1e-9) : std::floor(at + 1e-9);
    return (whole - start) / delta;
}

} // namespace

// Cut at the canvas edges, a dashed line would start its pattern afresh
// where it enters the canvas, and a picture moved by a pan would not match
// one drawn where the line now lies. So its pieces in sight are drawn each
// with the pattern moved on by the length of line before it. Qt lays the
// dashes of a thin pen by pixel steps along the longer axis, from the whole
// step a piece starts at, and starts them afresh where the image's edge cuts
// the line: thin pieces end a pixel outside the canvas and start on a whole
// step. Those of a wide pen go by length in pen widths, and wide pieces end
// the pen's width outside the canvas, as the clipping does.
void TAtlasCanvas::DrawDashedOutline(std::int32_t ACount, bool AClosed, const QPen &APen)
{
    const bool thin = APen.widthF() <= 1.0;
    // Qt measures dash offsets in pen widths, so lengths are divided by the width for wide pens
    // and left in pixels for thin ones.
    const double unit = thin ? 1.0 : APen.widthF();
    const double margin = thin ? 1.0 : APen.widthF();
    const QRectF bounds(QPointF(-margin, -margin), QPointF(FiCanvasWidth - 1 + margin, FiCanvasHeight - 1 + margin));
    const QPoint *points = FGlobe.PointBuffer().Data();
    std::vector<QPointF> piece;
    QPen pen = APen;
    double before = 0.0;
    double pieceStart = 0.0;
    // Draws the collected piece and empties it. The offset belongs to the piece's first point; Qt
    // carries the pattern on through the piece's inner corners. A piece of fewer than two points
    // draws nothing.
    const auto drawPiece = [&] {
        if (piece.size() > 1) {
            pen.setDashOffset(pieceStart);
            FDC->setPen(pen);
            FDC->drawPolyline(piece.data(), static_cast<int>(piece.size()));
        }
        piece.clear();
    };
    const std::int32_t segments = AClosed ? ACount : ACount - 1;
    for (std::int32_t j = 0; j < segments; ++j) {
        const QPointF from = points[j], to = points[(j + 1) % ACount];
        const QPointF step = to - from;
        // Length in the units of the dash pattern. A step of (30,40) is 40 for a thin pen, which
        // advances by the longer axis, and 50 / 5 = 10 for a pen 5 wide.
        const double length =
            (thin ? std::max(std::abs(step.x()), std::abs(step.y())) : std::hypot(step.x(), step.y())) / unit;
        double enters = 0.0, leaves = 0.0;
        bool inSight = ClipSegment(from, to, bounds, enters, leaves);
        if (inSight && thin && enters > 0.0) {
            enters = WholeStepAfter(from, step, enters);
            // Moving the start to a whole step can carry it past the point where the segment
            // leaves; such a sliver is treated as out of sight.
            inSight = enters <= leaves;
        }
        if (!inSight) {
            drawPiece();
        } else {
            // A new piece begins only if none is open or the line comes in from outside; otherwise
            // the segment continues the open piece and adds just its end point. With 100 units
            // before a segment of length 40 entered at 0.25, the pattern starts at 110.
            if (piece.empty() || enters > 0.0) {
                drawPiece();
                piece.push_back(from + step * enters);
                pieceStart = before + enters * length;
            }
            piece.push_back(from + step * leaves);
            if (leaves < 1.0)
                drawPiece();
        }
        // Hidden segments are counted as well. This keeps the dashes in the same places along the
        // line whichever part of it is on the canvas.
        before += length;
    }
    drawPiece();
    // The painter now holds a pen with a shifted dash offset, so the next drawing has to set the
    // selected pen again.
    FSelectionApplied = false;
}

void TAtlasCanvas::DrawClippedPoly(std::int32_t APoints, TAtlasObjectStateSet AState, std::int32_t APenWidth)
{
    if (APoints <= 1 || !FDC)
        return;
    const bool closed = AState.testFlag(osClosed);
    // Clipping the fill overwrites the shared point buffer, so the whole line is set aside and put
    // back for the outline.
    if (IsDashed(FSelection.Pen)) {
        // The fill is clipped as ever; the outline from the whole line.
        const std::vector<QPoint> line(FGlobe.PointBuffer().Data(), FGlobe.PointBuffer().Data() + APoints);
        if (closed && FSelection.Brush.Style != TAtlasBrushStyle::bsClear) {
            const std::int32_t clipped = ClipPoly(APoints, AState, APenWidth);
            ApplySelection(false);
            // This differs from the recorded selection while the flag still says it is applied.
            // DrawDashedOutline evens that out: it sets its own pen and clears the flag at the
            // end.
            FDC->setPen(Qt::NoPen);
            if (clipped > 1)
                DrawPointBuffer(clipped, true);
            std::copy(line.begin(), line.end(), FGlobe.PointBuffer().Data());
        }
        ApplySelection(false);
        DrawDashedOutline(APoints, closed, FSelection.Pen);
        return;
    }
    APoints = ClipPoly(APoints, AState, APenWidth);
    if (APoints <= 1)
        return;
    ApplySelection(false);
    DrawPointBuffer(APoints, closed);
}

// The pen keeps its colour and width at full opacity; the fill is the brush
// colour at the given alpha without its hatch or pattern, drawn after the
// outline so that it covers the outline's inner half. A hollow brush or a
// clear pen stays invisible here too.
void TAtlasCanvas::DrawClippedPolyByGDIPlus(std::int32_t APoints, TAtlasObjectStateSet AState, std::int32_t,
                                            std::uint8_t ABrushAlpha)
{
    // The points are not clipped here, and the pen width parameter has no name because it isn't
    // used; the painter itself limits the drawing to its device.
    if (APoints <= 1 || !FDC)
        return;
    // Pen, brush and hint are set directly from the selection instead of through ApplySelection.
    // Saving and restoring puts the painter back as it was, so the applied flag remains correct
    // for later drawings.
    FDC->save();
    FDC->setRenderHint(QPainter::Antialiasing, true);
    QPen pen = FSelection.Pen;
    QColor penColor = pen.color();
    penColor.setAlpha(255);
    pen.setColor(penColor);
    FDC->setPen(pen);
    FDC->setBrush(Qt::NoBrush);
    const bool closed = AState.testFlag(osClosed);
    if (IsDashed(pen))
        DrawDashedOutline(APoints, closed, pen);
    else
        DrawPointBuffer(APoints, closed);
    if (closed && FSelection.Brush.Style != TAtlasBrushStyle::bsClear) {
        QColor fill = FSelection.Brush.Color;
        fill.setAlpha(ABrushAlpha);
        FDC->setPen(Qt::NoPen);
        FDC->setBrush(fill);
        DrawPointBuffer(APoints, true);
    }
    FDC->restore();
}

// --- chains -----------------------------------------------------------------

namespace {

// Which side of the central meridian a longitude lies on: 0 within 90
// degrees of it, -1 or 1 from 90 degrees west or east, -2 or 2 at 180.
std::int32_t MeridianSide(std::int32_t ALong, std::int32_t ACentralMeridian)
{
    // Integer division truncates towards zero, so 89 degrees to either side gives 0, and 100
    // degrees east gives 1.
    return WrapLongitudeDifference(ALong, ACentralMeridian) / kQuarterTurn;
}

// Whether a chain changes sides across the edge meridian anywhere; most do
// not, and are drawn as their own single piece.
bool CrossesEdge(const TPointStore &AChain, bool AClosed, std::int32_t ACentralMeridian)
{
    // A closed chain starts from its last point, so that its closing segment is tested too. An
    // open chain starts from its own first point, which can't count as a crossing.
    std::int32_t side = MeridianSide(AChain.GetLL(AClosed ? AChain.Count() - 1 : 0).iLongX, ACentralMeridian);
    for (std::int32_t i = 0; i < AChain.Count(); ++i) {
        const std::int32_t currentSide = MeridianSide(AChain.GetLL(i).iLongX, ACentralMeridian);
        // Only a jump between the two outer sides counts. With the central meridian at 0, 170 to
        // -170 degrees goes from 1 to -1 and crosses; 100 to -80 goes from 1 to 0 and is taken to
        // run through the middle of the map.
        if ((currentSide < 0 && side > 0) || (currentSide > 0 && side < 0))
            return true;
        side = currentSide;
    }
    return false;
}

// Splits a chain where it crosses the edge meridian into pieces, each piece
// joined to the map edge two units (times the side) either side of the edge.
void SplitAtEdge(const TPointStore &AChain, bool AClosed, std::int32_t ACentralMeridian, std::int32_t AEdge,
                 TChainStore &APieces)
{
    // The same piece store is reused for each chain, so the pieces of the one before must go
    // first.
    APieces.SetCount(0);
    std::int32_t piece = 0;
    TPointLL previous = AChain.GetLL(AClosed ? AChain.Count() - 1 : 0);
    std::int32_t side = MeridianSide(previous.iLongX, ACentralMeridian);
    for (std::int32_t i = 0; i < AChain.Count(); ++i) {
        const TPointLL current = AChain.GetLL(i);
        const std::int32_t currentSide = MeridianSide(current.iLongX, ACentralMeridian);
        if ((currentSide < 0 && side > 0) || (currentSide > 0 && side < 0)) {
            // The fraction is measured back from the current point. If the edge is 10 degrees from
            // it and the previous point 20, the fraction is 0.5, and latitudes 10 and 30 meet the
            // edge at 30 + 0.5 * (10 - 30) = 20.
            const long double fraction = static_cast<long double>(LongitudeDistance(AEdge, current.iLongX))
                                         / LongitudeDistance(previous.iLongX, current.iLongX);
            const std::int32_t latitude =
                current.iLatY + RoundToInt(fraction * (static_cast<long double>(previous.iLatY) - current.iLatY));
            // The small offset keeps each end on its own side of the edge. A point exactly on the
            // edge meridian could be projected to either side of the map and draw a line across
            // it.
            APieces.GetChain(piece).Add(PointLL(AEdge - 2 * side, latitude));
            ++piece;
            APieces.GetChain(piece).Add(PointLL(AEdge + 2 * side, latitude));
        }
        APieces.GetChain(piece).Add(current);
        side = currentSide;
        previous = current;
    }
}

// Closes a ring round the south pole along the map edge: down one arc-minute
// at a time from the last point, then up again on the far side of the edge.
void AppendSouthCap(const TPointLL &AStart, std::int32_t AEdge, TPointStore &ACap)
{
    std::int32_t latitude = AStart.iLatY;
    while (latitude > -kQuarterTurn) {
        latitude -= kGlobeUnitsPerMinute;
        // The many small steps let the outline follow a map edge that projects as a curve, where
        // one long segment would cut straight across.
        ACap.Add(PointLL(AStart.iLongX, latitude));
    }
    latitude = kSouthCapLatitude;
    ACap.Add(PointLL(AStart.iLongX, latitude));
    while (latitude < AStart.iLatY) {
        latitude += kGlobeUnitsPerMinute;
        ACap.Add(PointLL(AEdge + 2, latitude));
    }
    // The loop climbs in whole steps and can end up to one arc-minute above the start, so the last
    // point is set to the exact starting latitude.
    ACap.Add(PointLL(AEdge + 2, AStart.iLatY));
}

} // namespace

void TAtlasCanvas::DrawPoints(std::int32_t ACount, TAtlasObjectStateSet AState, std::int32_t APenWidth,
                              bool AUseGDIPlus, std::uint8_t ABrushAlpha)
{
    // The points must already lie in the globe's shared buffer, from index 0. Either path may
    // overwrite them, so the buffer has to be filled again for the next piece.
    if (AUseGDIPlus)
        DrawClippedPolyByGDIPlus(ACount, AState, APenWidth, ABrushAlpha);
    else
        DrawClippedPoly(ACount, AState, APenWidth);
}

void TAtlasCanvas::RenderChainStore(TChainStore &AChains, TAtlasObjectStateSet AState, std::int32_t APenWidth,
                                    bool AUseGDIPlus, std::uint8_t ABrushAlpha)
{
    RefreshDC();
    TAtlasProjection &projection = Projection();
    if (projection.RenderBackFace()) {
        // For the back face these replace the brush and pen the caller had selected, and they
        // remain selected after the method returns.
        FGlobe.TransparentBrush().RenderAttribute(*this, false);
        FGlobe.TransparentPen().RenderAttribute(*this, false);
    }
    TCustomProjectionModel &model = projection.ProjectionModel();
    const bool closed = AState.testFlag(osClosed);
    // A closed chain on a continuous projection has no map edge to be split at. All four clip
    // flags are added whatever the caller passed.
    if ((projection.Flags() & pfContinuous) && closed) {
        for (std::int32_t i = 0; i < AChains.Count(); ++i) {
            const std::int32_t count = model.PointStoreToXY(AChains.GetChain(i), 0, true);
            DrawPoints(count, AState | kClipEdges, APenWidth, AUseGDIPlus, ABrushAlpha);
        }
        return;
    }
    const std::int32_t centralMeridian = RoundToInt(projection.CentralMeridian() * kGlobeUnitsPerDegree);
    // The meridian opposite the central one, where a flat map is cut open: a central meridian of
    // 10 degrees gives -170.
    const std::int32_t edge = WrapLongitudeDifference(centralMeridian, -kHalfTurn);
    TChainStore pieces;
    pieces.SetStoreHeight(AChains.StoreHeight());
    for (std::int32_t i = 0; i < AChains.Count(); ++i) {
        TPointStore &chain = AChains.GetChain(i);
        if (chain.Count() < 2)
            continue;
        if (!CrossesEdge(chain, closed, centralMeridian)) {
            // The usual case avoids copying the chain into pieces. Open lines go through
            // RenderOpenPiece because parts of them may be out of sight.
            if (closed)
                DrawPoints(model.PointStoreToXY(chain, 0, true), AState, APenWidth, AUseGDIPlus, ABrushAlpha);
            else
                RenderOpenPiece(chain, AState, APenWidth, AUseGDIPlus, ABrushAlpha);
            continue;
        }
        SplitAtEdge(chain, closed, centralMeridian, edge, pieces);
        if (closed) {
            RenderClosedPieces(pieces, edge, AState, APenWidth, AUseGDIPlus, ABrushAlpha);
        } else {
            for (std::int32_t k = 0; k < pieces.Count(); ++k)
                RenderOpenPiece(pieces.GetChain(k), AState, APenWidth, AUseGDIPlus, ABrushAlpha);
        }
    }
}

// The even pieces lie on one side of the edge and the odd ones on the other;
// each side is drawn as one polygon. An even number of pieces means the ring
// crosses the edge an odd number of times, round a pole: then the first side
// is closed over the south pole and joined to the second.
void TAtlasCanvas::RenderClosedPieces(TChainStore &APieces, std::int32_t AEdge, TAtlasObjectStateSet AState,
                                      std::int32_t APenWidth, bool AUseGDIPlus, std::uint8_t ABrushAlpha)
{
    TCustomProjectionModel &model = Projection().ProjectionModel();
    std::int32_t index = 0;
    // PointStoreToXY writes from the given index and returns the next free one, so successive
    // pieces join into one polygon in the buffer.
    for (std::int32_t k = 0; k < APieces.Count(); k += 2)
        index = model.PointStoreToXY(APieces.GetChain(k), index, true);
    // A ring that crosses the edge twice gives three pieces, with 0 and 2 on one side and 1 on the
    // other. A ring round a pole crosses once and gives two; its index is not reset, so the cap
    // and the odd pieces are added to the same polygon.
    if (APieces.Count() % 2 == 0) {
        const TPointStore &lastEven = APieces.GetChain(APieces.Count() - 2);
        TPointStore cap;
        AppendSouthCap(lastEven.GetLL(lastEven.Count() - 1), AEdge, cap);
        index = model.PointStoreToXY(cap, index, true);
    } else {
        DrawPoints(index, AState, APenWidth, AUseGDIPlus, ABrushAlpha);
        index = 0;
    }
    for (std::int32_t k = 1; k < APieces.Count(); k += 2)
        index = model.PointStoreToXY(APieces.GetChain(k), index, true);
    DrawPoints(index, AState, APenWidth, AUseGDIPlus, ABrushAlpha);
}

// An open line is drawn in runs of visible points; a point out of sight ends
// the run.
void TAtlasCanvas::RenderOpenPiece(const TPointStore &APiece, TAtlasObjectStateSet AState, std::int32_t APenWidth,
                                   bool AUseGDIPlus, std::uint8_t ABrushAlpha)
{
    TCustomProjectionModel &model = Projection().ProjectionModel();
    std::int32_t run = 0;
    for (std::int32_t i = 0; i < APiece.Count(); ++i) {
        // Each visible point is stored at the end of the current run. A hidden one doesn't advance
        // the run, so its slot is used again. For visible, visible, hidden, visible, visible,
        // visible, runs of 2 and 3 points are drawn; a run of a single point is dropped.
        if (model.PointLLToXY(APiece.GetLL(i), run)) {
            ++run;
            continue;
        }
        if (run > 1)
            DrawPoints(run, AState, APenWidth, AUseGDIPlus, ABrushAlpha);
        run = 0;
    }
    if (run > 1)
        DrawPoints(run, AState, APenWidth, AUseGDIPlus, ABrushAlpha);
}

void TAtlasCanvas::DrawVectorMatrixLine(const TV3D &AVector, const TMatrix &AMatrix, std::int32_t AHeight,
                                        std::int32_t ASteps, bool AUseGDIPlus)
{
    TChainStore line;
    line.SetStoreHeight(AHeight > 0);
    TPointStore &chain = line.GetChain(0);
    TV3D vector = AVector;
    // The matrix is the turn of one step, applied again to each result, and ASteps + 1 points are
    // stored: 360 steps of one degree give 361 points and bring a circle back to its start.
    for (std::int32_t i = 0; i <= ASteps; ++i) {
        TPointLL point = V3DtoPointLL(vector);
        point.iHeightZ = AHeight;
        chain.Add(point);
        vector = V3DMatrixMul(AMatrix, vector);
    }
    // Without osClosed the chain is drawn as an open line and never filled, so the alpha passed
    // here has no effect.
    RenderChainStore(line, osBackFace | osFace | kClipEdges, FSelection.Pen.width(), AUseGDIPlus, 128);
}

// --- surface texture --------------------------------------------------------

namespace {

struct TTextureVertex
{
    long double X, Y; // device pixel
    long double U, V; // texture pixel
};

TTextureVertex Lerp(const TTextureVertex &A, const TTextureVertex &B, long double AT)
{
    return {A.X + (B.X - A.X) * AT, A.Y + (B.Y - A.Y) * AT, A.U + (B.U - A.U) * AT, A.V + (B.V - A.V) * AT};
}

// The texture pixel at a rounded position, kept inside the bitmap.
std::int32_t TextureIndex(const TTextureData &ATexture, long double AU, long double AV)
{
    const std::int32_t width = ATexture.Width();
    // The interpolated position is rounded and may fall just outside the bitmap, so both indexes
    // are limited to it. The cast to an unsigned byte keeps palette indexes above 127 from
    // becoming negative.
    const std::int32_t u = std::clamp(RoundDevice(AU), 0, width - 1);
    const std::int32_t v = std::clamp(RoundDevice(AV), 0, ATexture.Height() - 1);
    return static_cast<std::uint8_t>(ATexture.Pixels()[static_cast<std::ptrdiff_t>(v) * width + u]);
}

} // namespace

void TAtlasCanvas::RenderTextureMap(const TTextureData &ATextureMap)
{
    if (!ATextureMap.IsValid() || ATextureMap.Width() < 1 || ATextureMap.Height() < 1)
        return;
    const TPointLL first = ATextureMap.TextureXYToLL(QPoint(0, 0));
    const TPointLL opposite = ATextureMap.TextureXYToLL(QPoint(ATextureMap.Width() - 1, ATextureMap.Height() - 1));
    RenderTexturePiece(first, opposite, ATextureMap);
}

// Quarters a piece until it is under one degree wide or high; the west-east
// width is taken across 180 degrees when the west edge is not below the east.
void TAtlasCanvas::RenderTexturePiece(const TPointLL &AFirst, const TPointLL &AOpposite,
                                      const TTextureData &ATextureMap)
{
    // 64 bits leave room for adding a full turn. From 170 to -160 degrees the plain difference is
    // -330, and the full turn makes it 30.
    std::int64_t width = std::int64_t{AOpposite.iLongX} - AFirst.iLongX;
    if (AFirst.iLongX > AOpposite.iLongX)
        width += kFullTurn;
    const std::int64_t height = std::int64_t{AOpposite.iLatY} - AFirst.iLatY;
    if (width == 0 || height == 0)
        return;
    // A piece this small is drawn as two flat triangles that share the diagonal from AFirst to
    // AOpposite. Larger ones would show the difference between straight texture lines and the
    // curved projection.
    if (width < kGlobeUnitsPerDegree || std::abs(height) < kGlobeUnitsPerDegree) {
        RenderTextureTriangle({AFirst, PointLL(AOpposite.iLongX, AFirst.iLatY), AOpposite}, ATextureMap);
        RenderTextureTriangle({AFirst, PointLL(AFirst.iLongX, AOpposite.iLatY), AOpposite}, ATextureMap);
        return;
    }
    const auto midLong =
        static_cast<std::int32_t>(WrapLongitudeDifference(AFirst.iLongX, static_cast<std::int32_t>(-width / 2)));
    const auto midLat = static_cast<std::int32_t>(AFirst.iLatY + height / 2);
    // The four quarters use the same middle lines, so neighbours project their common corners to
    // the same pixels and leave no gap. Each level halves the sizes, which ends the recursion.
    RenderTexturePiece(AFirst, PointLL(midLong, midLat), ATextureMap);
    RenderTexturePiece(PointLL(midLong, AFirst.iLatY), PointLL(AOpposite.iLongX, midLat), ATextureMap);
    RenderTexturePiece(PointLL(AFirst.iLongX, midLat), PointLL(midLong, AOpposite.iLatY), ATextureMap);
    RenderTexturePiece(PointLL(midLong, midLat), AOpposite, ATextureMap);
}

void TAtlasCanvas::RenderTextureTriangle(const TTriangleLL &AWorldTri, const TTextureData &ATextureMap)
{
    TAtlasProjection &projection = Projection();
    if (!(projection.Flags() & pfContinuous)) {
        const std::int32_t centralMeridian = RoundToInt(projection.CentralMeridian() * kGlobeUnitsPerDegree);
        bool east = false, west = false;
        for (const TPointLL &corner : AWorldTri) {
            const std::int32_t side = MeridianSide(corner.iLongX, centralMeridian);
            east = east || side > 0;
            west = west || side < 0;
        }
        // A triangle with corners on both outer sides straddles the map edge and would be smeared
        // across the whole map, so it is left out.
        if (east && west)
            return;
    }
    std::array<TTextureVertex, 3> vertices{};
    // The starting values are chosen so that the test below also holds at the limits: low can only
    // shrink from the canvas size and high only grow from -1.
    QPoint low(FiCanvasWidth, FiCanvasHeight), high(-1, -1);
    for (std::size_t i = 0; i < 3; ++i) {
        const QPoint texel = ATextureMap.LLToTextureXY(AWorldTri[i]);
        QPoint device;
        // One corner out of sight drops the whole triangle, as it can't be placed on the canvas.
        if (!projection.PointLLToXY(AWorldTri[i], device))
            return;
        vertices[i] = {static_cast<long double>(device.x()), static_cast<long double>(device.y()),
                       static_cast<long double>(texel.x()), static_cast<long double>(texel.y())};
        low = QPoint(std::min(low.x(), device.x()), std::min(low.y(), device.y()));
        high = QPoint(std::max(high.x(), device.x()), std::max(high.y(), device.y()));
    }
    if (high.x() < 0 || high.y() < 0 || low.x() >= FiCanvasWidth || low.y() >= FiCanvasHeight)
        return;
    // With the corners sorted by row, the edge from the first to the last spans every row of the
    // triangle, and the middle corner divides the other side into two short edges.
    std::sort(vertices.begin(), vertices.end(),
              [](const TTextureVertex &A, const TTextureVertex &B) { return A.Y < B.Y; });
    const TTextureVertex &top = vertices[0], &middle = vertices[1], &bottom = vertices[2];
    // Only whole rows within the triangle and the bitmap are visited, since scanLine must not be
    // asked for a row outside the image.
    const auto firstRow = std::max<std::int32_t>(0, static_cast<std::int32_t>(std::ceil(top.Y)));
    const auto lastRow = std::min<std::int32_t>(FiCanvasHeight - 1, static_cast<std::int32_t>(std::floor(bottom.Y)));
    for (std::int32_t row = firstRow; row <= lastRow; ++row) {
        // The long edge from top to bottom and the short edge that spans the row.
        const long double y = row;
        // All three corners lie on one row: there is no area to fill, and the division below would
        // be by zero.
        if (bottom.Y == top.Y)
            break;
        const TTextureVertex longEdge = Lerp(top, bottom, (y - top.Y) / (bottom.Y - top.Y));
        const bool upper = y < middle.Y;
        const TTextureVertex &from = upper ? top : middle;
        const TTextureVertex &to = upper ? middle : bottom;
        // Position and texture coordinates are interpolated together. With top (0,0), middle (0,4)
        // and bottom (8,8), row 2 lies at 0.25 of the long edge, x 2, and at 0.5 of the short one,
        // x 0, so columns 0 to 2 are filled. A level short edge has no height to divide by, so its
        // end is used.
        const TTextureVertex shortEdge = to.Y == from.Y ? to : Lerp(from, to, (y - from.Y) / (to.Y - from.Y));
        const TTextureVertex &left = longEdge.X < shortEdge.X ? longEdge : shortEdge;
        const TTextureVertex &right = longEdge.X < shortEdge.X ? shortEdge : longEdge;
        const auto firstColumn = std::max<std::int32_t>(0, static_cast<std::int32_t>(std::ceil(left.X)));
        const auto lastColumn =
            std::min<std::int32_t>(FiCanvasWidth - 1, static_cast<std::int32_t>(std::floor(right.X)));
        // The bitmap's 32-bit format lets a row be written as QRgb values. This goes past the
        // painter, so the texture lands in the bitmap whatever FDC points to.
        auto *pixels = reinterpret_cast<QRgb *>(FBufferBMP.scanLine(row));
        for (std::int32_t column = firstColumn; column <= lastColumn; ++column) {
            // When both ends of the row meet in one point there is no width to divide by, and the
            // left end's texture position is used.
            const long double t = right.X == left.X ? 0.0L : (column - left.X) / (right.X - left.X);
            const TTextureVertex at = Lerp(left, right, t);
            const std::int32_t index = TextureIndex(ATextureMap, at.U, at.V);
            // A transparent texel leaves the pixel already in the bitmap, so what was drawn before
            // shows through.
            if (index == ATextureMap.TransparentIndex)
                continue;
            const TColor color = static_cast<TColor>(ATextureMap.IndexToColor(index));
            // TColor keeps red in its lowest byte while QRgb keeps blue there, so the channels are
            // taken apart and reassembled: 0x0000FF is pure red.
            pixels[column] = qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        }
    }
}
