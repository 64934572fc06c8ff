// The map control's mouse handling, scroll bars and view placement.

#include "Atlas4.h"

#include "AtlasCanvas.h"
#include "AtlasLayer.h"
#include "AtlasProjection.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Counted in device pixels as right minus left, one less than the QRect's width: a drag from x 100
// to 110 gives 10 and zooms, one to 109 does not.
constexpr std::int32_t kMinimumZoomRectangle = 10;
constexpr long double kMaximumScale = 3.0L;
constexpr long double kLargestInteger = 2147483647.0L;
// This is 2^30 - 1, so the difference of two limited values is at most 2147483646 and still fits
// in 32 bits.
constexpr std::int32_t kScrollMagnitude = 1073741823;

// A double click counts as a modifier, so a press event of that type starts neither a zoom nor a
// rotation, and a release of that type selects nothing.
bool HasModifier(const QMouseEvent *AEvent)
{
    return (AEvent->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier))
           || AEvent->type() == QEvent::MouseButtonDblClick;
}

std::int32_t LimitMagnitude(std::int32_t AValue)
{
    return std::clamp(AValue, -kScrollMagnitude, kScrollMagnitude);
}

} // namespace

// Translates the map's own button setting to Qt's. The value mzbNone matches no button, which is
// how an action is switched off.
bool TAtlas4::ButtonIs(Qt::MouseButton AButton, TAtlasMouseButton AWanted) const
{
    switch (AWanted) {
    case TAtlasMouseButton::mzbLeft:
        return AButton == Qt::LeftButton;
    case TAtlasMouseButton::mzbRight:
        return AButton == Qt::RightButton;
    case TAtlasMouseButton::mzbMiddle:
        return AButton == Qt::MiddleButton;
    case TAtlasMouseButton::mzbNone:
        return false;
    }
    return false;
}

void TAtlas4::mousePressEvent(QMouseEvent *AEvent)
{
    // A press during a zoom drag cancels it. Returning here keeps the same press from starting the
    // next drag or reaching the base class.
    if (FbZooming) {
        FbZooming = false;
        releaseMouse();
        update();
        return;
    }
    QWidget::mousePressEvent(AEvent);
    if (HasModifier(AEvent))
        return;
    const QPoint at = AEvent->position().toPoint();
    if (ButtonIs(AEvent->button(), MouseZoomButton)) {
        // At size 1 by 1 the rectangle's right and bottom edges equal its left and top, so a click
        // without a move measures 0 and is too small to zoom.
        FZoomRect = QRect(at, QSize(1, 1));
        FbZooming = true;
    }
    // Rotation starts only where the pointer is over a point that has a latitude and longitude.
    // That point is kept in ptRotate as the anchor of the drag.
    if (ButtonIs(AEvent->button(), MouseRotateButton) && Projection().DeviceXYToLL(at.x(), at.y(), ptRotate))
        FbRotating = true;
}

void TAtlas4::mouseMoveEvent(QMouseEvent *AEvent)
{
    const QPoint at = AEvent->position().toPoint();
    if (FbZooming) {
        FZoomRect.setBottomRight(at);
        update();
        if (FGlobeOptions & goInterruptable)
            PaintAbort = true;
    }
    TPointLL point;
    // The point under the pointer is computed with the current rotation, and its distance from the
    // anchor is added to that rotation. The anchor is not moved along, so each event measures what
    // is still left to turn. Where the pointer is off the globe the rotation stays.
    if (FbRotating && Projection().DeviceXYToLL(at.x(), at.y(), point)) {
        TAtlasProjection &projection = Projection();
        projection.SetXRotation(projection.XRotation()
                                + static_cast<long double>(ptRotate.iLatY - point.iLatY) / kGlobeUnitsPerDegree);
        // A drag across the 180 degree meridian gives a raw difference of nearly a full turn, such
        // as 179 - (-179) = 358 degrees, so the difference goes through WrapLongitude first.
        projection.SetYRotation(projection.YRotation()
                                + static_cast<long double>(WrapLongitude(ptRotate.iLongX - point.iLongX))
                                      / kGlobeUnitsPerDegree);
        RedrawLayers();
        if (FGlobeOptions & goInterruptable)
            PaintAbort = true;
    }
    QWidget::mouseMoveEvent(AEvent);
}

void TAtlas4::mouseReleaseEvent(QMouseEvent *AEvent)
{
    const QPoint at = AEvent->position().toPoint();
    if (FbZooming) {
        FbZooming = false;
        const QRect r = FZoomRect;
        // Measured as dragged: a rectangle dragged up or leftwards is small.
        const std::int32_t right = r.left() + r.width() - 1;
        const std::int32_t bottom = r.top() + r.height() - 1;
        // A press at x 200 dragged back to 150 gives -50, which is below the minimum, so only the
        // drawn rectangle is removed.
        if (right - r.left() < kMinimumZoomRectangle || bottom - r.top() < kMinimumZoomRectangle) {
            update();
        } else {
            // Dividing by the scale takes device pixels to unscaled view units. SetViewRect
            // expects a width and height in the last two places, hence the differences: at scale
            // 0.5, edges 100 and 300 become left 200 and width 400.
            const long double s = Projection().ScaleFactor();
            const std::int32_t left = RoundToInt(r.left() / s);
            const std::int32_t top = RoundToInt(r.top() / s);
            SetViewRect({left, top, RoundToInt(right / s) - left, RoundToInt(bottom / s) - top});
            RedrawLayers();
        }
    }
    FbRotating = false;
    TAtlasObject *object = Layers().ObjectAtXY(at.x(), at.y());
    const bool selectButton = ButtonIs(AEvent->button(), MouseSelectButton);
    // A plain click with the select button passes on whatever was hit, including null for an empty
    // place. Control counts as a modifier, so the toggle for multiple selection below never runs
    // in the same release as this.
    if (!HasModifier(AEvent) && selectButton)
        Layers().SetSelectedObject(object);
    if (object != nullptr) {
        if ((FGlobeOptions & goMultiSelect) && (AEvent->modifiers() & Qt::ControlModifier) && selectButton)
            object->SetSelected(!object->Selected());
        // The click event depends on the left button, not on MouseSelectButton, and is raised with
        // modifiers too.
        if (AEvent->button() == Qt::LeftButton)
            DoOnObjectClick(this, object);
    }
    QWidget::mouseReleaseEvent(AEvent);
}

// --- view rectangle ---------------------------------------------------------

void TAtlas4::SetViewRect(const TRect &ARect)
{
    TAtlasProjection &projection = Projection();
    const std::int32_t rectWidth = ARect.Right;
    const std::int32_t rectHeight = ARect.Bottom;
    // An empty rectangle has no fitting scale and would divide by zero below. The scale becomes 0,
    // a value for which UpdateScrollBars does nothing.
    if (rectWidth == 0 || rectHeight == 0) {
        projection.SetScaleFactor(0.0L);
        return;
    }
    const std::int32_t w = GlobeCanvas().CanvasWidth();
    const std::int32_t h = GlobeCanvas().CanvasHeight();
    // The smaller ratio lets both sides fit: a canvas of 800 by 600 and a rectangle of 1600 by 600
    // give 0.5 and 1, so 0.5 is taken.
    long double a = std::min(static_cast<long double>(w) / rectWidth, static_cast<long double>(h) / rectHeight);
    a = std::min(a, kMaximumScale);
    // The zoom limits count only when the maximum lies above the minimum. They are applied after
    // kMaximumScale, so a MinZoom above 3 wins over it.
    if (projection.MaxZoom() > projection.MinZoom())
        a = std::min(std::max(a, projection.MinZoom()), projection.MaxZoom());
    const long double s = projection.ScaleFactor();
    // The origin is taken to unscaled units, made relative to the rectangle's centre, scaled anew
    // and shifted to the canvas centre. With origin 400, old scale 0.5, left 200, width 400, new
    // scale 1 and canvas width 800 this is 1 * (800 - 400) + 400 = 800.
    const std::int32_t xNew = RoundToInt(a * (projection.XOrigin() / s - (ARect.Left + rectWidth / 2))) + w / 2;
    const std::int32_t yNew = RoundToInt(a * (projection.YOrigin() / s - (ARect.Top + rectHeight / 2))) + h / 2;
    const long double largest = std::max(w, h);
    // FViewRect holds the canvas size divided by the scale as 32-bit integers, so the scale may
    // not fall below the point where that quotient overflows.
    if (largest / a > kLargestInteger)
        a = largest / kLargestInteger;
    if (a != s) {
        // A scale that the projection refuses leaves the view as it was.
        try {
            FViewRect = {0, 0, RoundToInt(w / a), RoundToInt(h / a)};
            projection.SetScaleFactor(a);
            projection.SetXOrigin(xNew);
            projection.SetYOrigin(yNew);
            DoOnZoomed(this);
        } catch (const std::exception &) {
        }
    }
    UpdateScrollBars();
}

// --- scroll bars ------------------------------------------------------------

void TAtlas4::UpdateVerticalScroll(bool &AStopped)
{
    TAtlasProjection &projection = Projection();
    const std::int32_t h = GlobeCanvas().CanvasHeight();
    const TRect extents = projection.ExtentsLL();
    // In these extents Top holds the southern edge and Bottom the northern one, so the smaller
    // value is in Top.
    std::int32_t south = extents.Top;
    std::int32_t north = extents.Bottom;
    if (projection.UseMinMaxLimits()) {
        south = std::max(south, RoundToInt(projection.MinLatitude() * kGlobeUnitsPerDegree));
        north = std::min(north, RoundToInt(projection.MaxLatitude() * kGlobeUnitsPerDegree));
    }
    const std::int32_t page = std::min(972000000, FViewRect.Bottom - FViewRect.Top);
    const long double half = page / 2.0L;
    const std::int32_t nMin = south < -kQuarterTurn ? -kQuarterTurn : LimitMagnitude(south);
    const std::int32_t nMax = north > kQuarterTurn ? kQuarterTurn : LimitMagnitude(north);
    // This is the latitude position at the canvas centre. Device y grows downwards, so an origin
    // below the centre gives a positive value, and an origin at h / 2 gives 0.
    long double c = (projection.YOrigin() - h / 2) / projection.ScaleFactor();
    // Keeps half a page between the centre and both ends. When the range is shorter than a page
    // the two bounds cross, and the outer max then decides; std::clamp would be undefined there.
    c = std::max(nMin + half, std::min(c, nMax - half));
    if (projection.UseMinMaxLimits()) {
        if (nMax - nMin < page) {
            AStopped = true;
            projection.SetScaleFactor(static_cast<long double>(h) / (nMax - nMin));
            return;
        }
        // The limited centre is written back, which is what stops a pan at the limits. Without
        // limits the bar alone is held in range and the view stays where it is.
        projection.SetYOrigin(RoundToInt(c * projection.ScaleFactor()) + h / 2);
    }
    // The bar runs from north to south, so the centre is mirrored. With range -100 to 100 and page
    // 50, a centre of 75 gives position -100, the start, and a centre of -75 gives 50, the last
    // place for a page.
    FVertical = {nMin, nMax, page, nMax + nMin - RoundToInt(half + c), 0, nMax - nMin > page};
}

// The counterpart of UpdateVerticalScroll for longitudes. It needs no stop flag, since
// UpdateScrollBars calls it last.
void TAtlas4::UpdateHorizontalScroll()
{
    TAtlasProjection &projection = Projection();
    const std::int32_t w = GlobeCanvas().CanvasWidth();
    const TRect extents = projection.ExtentsLL();
    std::int32_t west = extents.Left;
    std::int32_t east = extents.Right;
    if (projection.UseMinMaxLimits()) {
        west = std::max(west, RoundToInt(projection.MinLongitude() * kGlobeUnitsPerDegree));
        east = std::min(east, RoundToInt(projection.MaxLongitude() * kGlobeUnitsPerDegree));
    }
    const std::int32_t page = std::min(kFullTurn, FViewRect.Right - FViewRect.Left);
    const long double half = page / 2.0L;
    const std::int32_t nMin = west < -kHalfTurn ? -kHalfTurn : LimitMagnitude(west);
    const std::int32_t nMax = east > kHalfTurn ? kHalfTurn : LimitMagnitude(east);
    // The sign is opposite to the vertical case because longitude grows to the right, as device x
    // does. For the same reason the position below is simply the centre less half a page.
    long double c = (w / 2 - projection.XOrigin()) / projection.ScaleFactor();
    c = std::max(nMin + half, std::min(c, nMax - half));
    if (projection.UseMinMaxLimits()) {
        if (nMax - nMin < page) {
            projection.SetScaleFactor(static_cast<long double>(w) / (nMax - nMin));
            return;
        }
        projection.SetXOrigin(w / 2 - RoundToInt(c * projection.ScaleFactor()));
    }
    FHorizontal = {nMin, nMax, page, -RoundToInt(half - c), 0, nMax - nMin > page};
}

void TAtlas4::UpdateScrollBars()
{
    // Both updates divide by the scale, and SetViewRect sets it to 0 for an empty rectangle.
    if (Projection().ScaleFactor() <= 0.0L)
        return;
    bool stopped = false;
    UpdateVerticalScroll(stopped);
    if (!stopped)
        UpdateHorizontalScroll();
}

// Turns a scroll action into a pan in globe units: a line is a twentieth of the page and a page
// step half of it, so a page of 1000 moves by 50 or 500. ATrackPosition matters for ThumbTrack
// alone, where the pan is its distance from the stored position.
void TAtlas4::Scroll(Qt::Orientation AOrientation, TScrollCode ACode, std::int32_t ATrackPosition)
{
    const TScrollInfo &bar = AOrientation == Qt::Horizontal ? FHorizontal : FVertical;
    std::int32_t amount = 0;
    switch (ACode) {
    case TScrollCode::LineUp:
        amount = -(bar.Page / 20);
        break;
    case TScrollCode::LineDown:
        amount = bar.Page / 20;
        break;
    case TScrollCode::PageUp:
        amount = -(bar.Page / 2);
        break;
    case TScrollCode::PageDown:
        amount = bar.Page / 2;
        break;
    case TScrollCode::ThumbTrack:
        amount = ATrackPosition - bar.Position;
        break;
    case TScrollCode::Other:
        return;
    }
    if (AOrientation == Qt::Horizontal)
        PanViewXY(amount, 0);
    else
        PanViewXY(0, amount);
}

// --- placing the view -------------------------------------------------------

// Moving the origin alone lets the next paint move the kept layers instead
// of rendering them whole; whatever else asks for a redraw meanwhile (the
// pan event, the scroll bars) renders them whole.
void TAtlas4::PanViewXY(std::int32_t AX, std::int32_t AY)
{
    TAtlasProjection &projection = Projection();
    if (AX != 0 || AY != 0) {
        // The origin moves against the pan: with AX 1000 and scale 0.1 it goes 100 pixels to the
        // left, which brings what lies further right into view.
        const std::int32_t x = projection.XOrigin() - RoundToInt(AX * projection.ScaleFactor());
        const std::int32_t y = projection.YOrigin() - RoundToInt(AY * projection.ScaleFactor());
        WhileMovingView([&] {
            projection.SetXOrigin(x);
            projection.SetYOrigin(y);
        });
        if (OnPanned)
            OnPanned(this);
    }
    // This also runs for a pan of 0, and may itself move the origin back inside the limits, so it
    // has to come before the final redraw.
    UpdateScrollBars();
    WhileMovingView([this] { RedrawLayers(); });
}

// Sets FbMovingView for the length of one step and clears it even when the step throws. The flag
// is cleared rather than restored, so a nested call would end the outer one's as well.
void TAtlas4::WhileMovingView(const std::function<void()> &AStep)
{
    FbMovingView = true;
    try {
        AStep();
    } catch (...) {
        FbMovingView = false;
        throw;
    }
    FbMovingView = false;
}

void TAtlas4::LocateToLL(std::int32_t ALong, std::int32_t ALat)
{
    // The caller may pass a longitude beyond a half turn, as the midpoint of an extent across the
    // 180 degree meridian can be: 170 degrees plus half of 40 is 190.
    Projection().SetCenterLongitude(static_cast<long double>(WrapLongitude(ALong)) / kGlobeUnitsPerDegree);
    Projection().SetCenterLatitude(static_cast<long double>(ALat) / kGlobeUnitsPerDegree);
    RedrawLayers();
}

void TAtlas4::LocateToObject(TAtlasObject *AObject)
{
    if (AObject == nullptr)
        return;
    const TMER mer = AObject->GetObjectMER();
    LocateToLL(mer.iLongX + mer.iWidthX / 2, mer.iLatY + mer.iHeightY / 2);
}

// Rotations are stored as whole globe units, so SetPOZ brings them back rounded to that unit,
// while the scale is kept as it is.
void TAtlas4::GetPOZ(TAtlasPOZ &APOZ) const
{
    const TAtlasProjection &projection = Projection();
    APOZ.eSF = projection.ScaleFactor();
    APOZ.iRotX = RoundToInt(projection.XRotation() * kGlobeUnitsPerDegree);
    APOZ.iRotY = RoundToInt(projection.YRotation() * kGlobeUnitsPerDegree);
    APOZ.iRotZ = RoundToInt(projection.ZRotation() * kGlobeUnitsPerDegree);
    APOZ.CenterXY = projection.CenterXY();
}

// Restores what GetPOZ stored, dividing the rotations back to degrees, and asks for one redraw
// after the last change.
void TAtlas4::SetPOZ(const TAtlasPOZ &APOZ)
{
    TAtlasProjection &projection = Projection();
    projection.SetScaleFactor(APOZ.eSF);
    projection.SetXRotation(static_cast<long double>(APOZ.iRotX) / kGlobeUnitsPerDegree);
    projection.SetYRotation(static_cast<long double>(APOZ.iRotY) / kGlobeUnitsPerDegree);
    projection.SetZRotation(static_cast<long double>(APOZ.iRotZ) / kGlobeUnitsPerDegree);
    projection.SetCenterXY(APOZ.CenterXY);
    RedrawLayers();
}

std::int32_t TAtlas4::GlobeUnitsFrom(long double AValue, TAtlasUnitTypes AUnits) const
{
    return GlobeCanvas().GlobeUnitsFrom(AValue, AUnits);
}

// A pixel has no fixed size on the globe, so it depends on the current scale: 200 globe units at
// scale 0.5 are 100 pixels. The other units use a constant factor.
long double TAtlas4::GlobeUnitsTo(std::int32_t AValue, TAtlasUnitTypes AUnits) const
{
    if (AUnits == TAtlasUnitTypes::Pixel)
        return AValue * Projection().ScaleFactor();
    return AValue / GlobeUnitsPerUnit(AUnits);
}
