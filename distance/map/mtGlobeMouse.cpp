// The map control's mouse: the pointer position as text, panning by a press
// near an edge, Ctrl+click, dragging of way points with live leg lengths,
// cursors and hover hints per layer, the object-click dispatch by layer name
// and the popup menus of ports and way points. The engine below still turns
// or pans the map with a left drag and zooms with a right-drag rectangle.

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"
#include "AtlasSysUtils.h"
#include "mtCustomUtils.h"
#include "mtGlobe.h"
#include "mtGlobeCalcUtil.h"
#include "mtGlobeCursors.h"
#include "mtGlobeFreeRoute.h"
#include "mtGlobeForQBXLayer.h"
#include "mtGlobeINL.h"
#include "mtGlobeIWL.h"
#include "mtGlobeJWC.h"
#include "mtIceLine.h"
#include "mtGlobeLoadLineZone.h"
#include "mtGlobePiracy.h"
#include "mtGlobePolarCode.h"
#include "mtGlobePolygonMaker.h"
#include "mtGlobeUtils.h"
#include "mtGlobeViewOptions.h"
#include "mtTypesForGEO.h"

#include <QAction>
#include <QCursor>
#include <QDateTime>
#include <QMenu>
#include <QMouseEvent>

#include <cstdlib>

namespace {

// A press this close to an edge pans the map by half a graticule step.
constexpr std::int32_t EdgeBand = 25;
// A press and its release this many pixels apart or less on both axes are a
// click; farther apart the press was a drag.
constexpr std::int32_t ClickTolerance = 2;

// Presses, hovers, drags and clicks are told apart by comparing these texts exactly. A layer
// created under another spelling gets no error, it just stops reacting.
const QString WayPointsLayer = QStringLiteral("WayPoints");
const QString WayPointsForSHWLayer = QStringLiteral("WayPointsForSHW");
const QString FreeRoutePointLayer = QStringLiteral("FreeRoutePoint");
const QString FreeRouteLineLayer = QStringLiteral("FreeRouteLine");
const QString PolygonMakerPointLayer = QStringLiteral("PolygonMakerPoint");
const QString PolygonMakerLineLayer = QStringLiteral("PolygonMakerLine");
const QString RouteLayer = QStringLiteral("Route");

// An object whose presenter id is not in the layer's store counts as not visible, the same as one
// with a hidden presenter.
bool VisiblePresenter(const TAtlasLayer &ALayer, const TAtlasObject &AObject)
{
    const TAtlasPresenter *presenter = ALayer.Presenters().ByID(AObject.PresenterID(), false);
    return presenter && !presenter->Hidden();
}

// The name is a fixed-size field that may fill its array with no closing zero, so the length is
// capped at the size of the field.
QString PortName(const _PTD_PORT &APort)
{
    return QString::fromLatin1(APort.Name, static_cast<int>(qstrnlen(APort.Name, sizeof APort.Name)));
}

// "&" would underline the next letter in a menu caption.
QString ShownAsTyped(QString AText)
{
    return AText.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Finds a menu entry by its object name, not its caption, since captions change with the port. The
// result is null when the menu has no such entry, so callers test it.
QAction *MenuItem(const QMenu &AMenu, const char *AName)
{
    return AMenu.findChild<QAction *>(QString::fromLatin1(AName));
}

// Accepts a null layer, and a layer that has no objects yet, as nothing to clear, so callers can
// pass the result of GetLayer unchecked.
void ClearTitles(TAtlasLayer *ALayer)
{
    TAtlasObjectSource *objects = ALayer ? ALayer->ObjectsIfAny() : nullptr;
    if (!objects)
        return;
    for (std::int32_t index = 0; index < objects->Count(); ++index)
        objects->GetObject(index).SetTitle(QString());
}

} // namespace

// --- Qt's handlers ----------------------------------------------------------

void TmtGlobe::mousePressEvent(QMouseEvent *AEvent)
{
    const QPoint at = AEvent->position().toPoint();
    MouseDown(AEvent->button(), AEvent->modifiers(), at.x(), at.y());
}

void TmtGlobe::mouseMoveEvent(QMouseEvent *AEvent)
{
    const QPoint at = AEvent->position().toPoint();
    MouseMove(AEvent->buttons(), AEvent->modifiers(), at.x(), at.y());
}

// The release is handled in full before Click takes the focus, and a left button let go outside
// the map does not count as a click there.
void TmtGlobe::mouseReleaseEvent(QMouseEvent *AEvent)
{
    const QPoint at = AEvent->position().toPoint();
    MouseUp(AEvent->button(), AEvent->modifiers(), at.x(), at.y());
    if (AEvent->button() == Qt::LeftButton && rect().contains(at))
        Click();
}

void TmtGlobe::leaveEvent(QEvent *AEvent)
{
    setToolTip(QString());
    if (FPortHint && FPortHint->isVisible())
        FPortHint->hide();
    TAtlas4::leaveEvent(AEvent);
}

void TmtGlobe::Click()
{
    if (isVisible() && isEnabled())
        setFocus(Qt::MouseFocusReason);
}

// Hands the engine a fresh event built from whole pixel coordinates. The calls name TAtlas4
// explicitly; a virtual call would come back to the handlers above and recurse without end. Event
// types other than press, move and release are dropped.
void TmtGlobe::EngineMouse(QEvent::Type AType, Qt::MouseButton AButton, Qt::MouseButtons AButtons,
                           Qt::KeyboardModifiers AShift, std::int32_t AX, std::int32_t AY)
{
    const QPointF at(AX, AY);
    QMouseEvent event(AType, at, mapToGlobal(at), AButton, AButtons, AShift);
    switch (AType) {
    case QEvent::MouseButtonPress:
        TAtlas4::mousePressEvent(&event);
        break;
    case QEvent::MouseMove:
        TAtlas4::mouseMoveEvent(&event);
        break;
    case QEvent::MouseButtonRelease:
        TAtlas4::mouseReleaseEvent(&event);
        break;
    default:
        break;
    }
}

// --- pointer position -------------------------------------------------------

void TmtGlobe::ReportCoordinates()
{
    ReportCoordinatesAt(mapFromGlobal(QCursor::pos()));
}

// Latitude 0 reads as south and longitude 0 as west, as the map always said.
void TmtGlobe::ReportCoordinatesAt(const QPoint &AClient)
{
    QString latitude;
    QString longitude;
    std::uint32_t altitude = 0;
    try {
        // A hit stores the position in FCurrentPointLL, which Ctrl+click, dragging and the click
        // test read later. A miss leaves both texts empty and the altitude 0, and the callback
        // below still gets them, so a display can blank itself.
        if (Projection().DeviceXYToLL(AClient.x(), AClient.y(), FCurrentPointLL)) {
            const QString pattern = QStringLiteral("%d") + QChar(0x00BA) + QStringLiteral(" %m' %s.%t\"");
            latitude = GlobeUnitsToStr(std::abs(FCurrentPointLL.iLatY), pattern)
                       + (FCurrentPointLL.iLatY > 0 ? QStringLiteral(" N") : QStringLiteral(" S"));
            longitude = GlobeUnitsToStr(std::abs(FCurrentPointLL.iLongX), pattern)
                        + (FCurrentPointLL.iLongX > 0 ? QStringLiteral(" E") : QStringLiteral(" W"));
            altitude = GetAltitude();
        }
    } catch (const std::exception &) {
        // The texts built so far are reported; a position the projection
        // cannot place is no error to the user.
    }
    if (OnCoordinates)
        OnCoordinates(parent(), latitude, longitude, altitude);
    update();
}

// --- press ------------------------------------------------------------------

void TmtGlobe::MouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, std::int32_t AX, std::int32_t AY)
{
    // Set even on an invisible map, before the first return; MouseUp resets both flags however the
    // press ended.
    FMouseDown = true;
    FObj_clicked = false;
    if (!isVisible())
        return;
    setToolTip(QString());
    // Remembered before the returns below, because BeginObjectClick and MouseUp measure their
    // click tolerance from this point.
    FClickPosition = QPoint(AX, AY);
    // Ctrl with any button ends here, so the press neither pans, drags nor reaches the engine. The
    // reported position is the one stored by the last pointer report, converted to degrees, not
    // one worked out from AX and AY.
    if (AShift.testFlag(Qt::ControlModifier)) {
        if (OnCtrlClick)
            OnCtrlClick(this, GlobeUnitsToDD(FCurrentPointLL.iLongX), GlobeUnitsToDD(FCurrentPointLL.iLatY));
        return;
    }
    if (AButton == Qt::RightButton) {
        if (isEnabled())
            setFocus(Qt::MouseFocusReason);
        // With zooming switched off the press has already taken the focus but goes no further, so
        // it does not pause a free route either.
        if (MouseZoomButton == TAtlasMouseButton::mzbNone)
            return;
        FMouseRightClick = true;
        SetGlobeCursor(crGlobeZoomIn);
        // A right press ends the measuring of a free route.
        if (TAtlasFreeRouteForm *form = FProperties->ViewOptions().GlobeFreeRouteForm())
            form->SetPause(true);
    } else if (AButton == Qt::LeftButton) {
        // The order matters: a press that pans at an edge never reaches ObjectPress, so it cannot
        // pick up an object lying there. An active polygon maker skips the edge test, which lets
        // its points be set right up to the border.
        if ((!FProperties->PolygonMaker().Active() && PanAtEdge(AX, AY)) || !ObjectPress(AX, AY))
            return;
    }
    // Reached by right presses, by left presses that were not used up above, and by the other
    // buttons, which need no preparation.
    MapMouseDown(AButton, AX, AY);
    EngineMouse(QEvent::MouseButtonPress, AButton, AButton, AShift, AX, AY);
}

// Tests left, right, top and bottom in that order, so a press in a corner moves the map sideways
// only. On a map 800 pixels wide, x from 0 to 24 moves the centre west and x from 776 to 799 moves
// it east. True means the press is used up.
bool TmtGlobe::PanAtEdge(std::int32_t AX, std::int32_t AY)
{
    if (MouseRotateButton == TAtlasMouseButton::mzbNone)
        return false;
    TAtlasProjection &projection = Projection();
    // Dividing by 2.0L keeps the fraction of an odd step: a step of 15 gives 7.5, not 7.
    const long double halfLongitudeStep = FiLongitudeStep / 2.0L;
    const long double halfLatitudeStep = FiLatitudeStep / 2.0L;
    if (AX <= EdgeBand - 1)
        projection.SetCenterLongitude(projection.CenterLongitude() - halfLongitudeStep);
    else if (AX > width() - EdgeBand)
        projection.SetCenterLongitude(projection.CenterLongitude() + halfLongitudeStep);
    else if (AY <= EdgeBand - 1)
        projection.SetCenterLatitude(projection.CenterLatitude() + halfLatitudeStep);
    else if (AY > height() - EdgeBand)
        projection.SetCenterLatitude(projection.CenterLatitude() - halfLatitudeStep);
    else
        return false;
    RedrawLayers();
    return true;
}

// False when the press ends here: an object of a missing or hidden layer.
bool TmtGlobe::ObjectPress(std::int32_t AX, std::int32_t AY)
{
    // An object with a hidden presenter is passed over, yet the press goes on to the free route,
    // the polygon maker and panning. Only a missing or hidden layer stops it altogether.
    if (TAtlasObject *object = Layers().ObjectAtXY(AX, AY)) {
        TAtlasLayer *layer = LayerOf(*object);
        if (!layer || !layer->Visible())
            return false;
        if (VisiblePresenter(*layer, *object)) {
            const QString name = layer->Name();
            // Polygon points can be dragged only while the maker is paused; otherwise a press on
            // one is left to PolygonMakerPress.
            const bool pausedPolygonPoint = name == PolygonMakerPointLayer && FProperties->PolygonMaker().Pause();
            if (name == WayPointsLayer || name == WayPointsForSHWLayer || name == FreeRoutePointLayer
                || pausedPolygonPoint) {
                // FObj_clicked keeps the end of this method from starting a map pan under the
                // object. Ports get the same flag and cursor but no drag, so they stay where they
                // are.
                FObj_clicked = true;
                SetGlobeCursor(crGlobeHand);
                StartDrag(object);
            } else if (name == QStringLiteral("Ports")) {
                FObj_clicked = true;
                SetGlobeCursor(crGlobeHand);
            }
        }
    }
    // While a free route is measured every press adds a point, also one
    // on an object.
    if (const TAtlasFreeRouteForm *form = FProperties->ViewOptions().GlobeFreeRouteForm();
        form && !form->Pause() && GetLayer(FreeRoutePointLayer)) {
        FObj_clicked = true;
        AddFreeRoutePointAtMouse();
    }
    // Panning starts only if PolygonMakerPress returns true, no object or new free-route point has
    // claimed the press, and rotating is switched on. Whatever the outcome, the press still goes
    // to the engine.
    if (PolygonMakerPress(AX, AY))
        if (!FObj_clicked && MouseRotateButton != TAtlasMouseButton::mzbNone) {
            FMapMoving = true;
            SetGlobeCursor(crGlobeSizeAll);
        }
    return true;
}

// --- move -------------------------------------------------------------------

void TmtGlobe::MouseMove(Qt::MouseButtons AButtons, Qt::KeyboardModifiers AShift, std::int32_t AX, std::int32_t AY)
{
    // The engine sees each move first, even while the map is invisible; the rest of the work is
    // for a visible map only.
    EngineMouse(QEvent::MouseMove, Qt::NoButton, AButtons, AShift, AX, AY);
    if (!isVisible())
        return;
    // Has to come before DragMove, which places the dragged object at the FCurrentPointLL updated
    // here.
    ReportCoordinatesAt(QPoint(AX, AY));
    if (FMouseDown && FPortHint)
        FPortHint->HideToolTips();
    // One state wins per move: panning, then a held right button, then an object drag, and
    // hovering only when none of these applies. An object drag therefore shows no hover hints.
    if (FMapMoving && MouseRotateButton != TAtlasMouseButton::mzbNone) {
        SetGlobeCursor(crGlobeSizeAll);
    } else if (AButtons.testFlag(Qt::RightButton)) {
        SetGlobeCursor(crGlobeZoomIn);
    } else if (FDragObject) {
        if (TAtlasLayer *layer = LayerOf(*FDragObject))
            DragMove(layer);
    } else {
        HoverObject(AX, AY);
    }
}

void TmtGlobe::HideHint()
{
    if (FPortHint && FPortHint->isVisible())
        FPortHint->hide();
}

void TmtGlobe::ShowHintText(const QString &AText, const QColor &AColor)
{
    if (FPortHint)
        FPortHint->ShowToolTips(AText, AColor);
}

// Picks cursor and hint from the layer of the object under the pointer. The order of the tests
// counts: ports come before the QBX test and so keep their hint while that layer is active,
// whereas the layers after it are then left to QBXMouseMove.
void TmtGlobe::HoverObject(std::int32_t AX, std::int32_t AY)
{
    TAtlasObject *object = Layers().ObjectAtXY(AX, AY);
    const TAtlasLayer *layer = object ? LayerOf(*object) : nullptr;
    // An object of a hidden layer changes nothing: the cursor and the hint stay as the previous
    // move left them.
    if (object && layer && !layer->Visible())
        return;
    const QString name = layer ? layer->Name() : QString();
    const bool canEditRoute = FProperties->DistanceOptions().CanAddDeleteWaypoint;
    static const QStringList HandLayers = {QStringLiteral("PiracyIcon"),    QStringLiteral("CaptainReports"),
                                           QStringLiteral("SHW"),           QStringLiteral("SelectedPorts"),
                                           QStringLiteral("RoutingPoints"), FreeRoutePointLayer,
                                           PolygonMakerPointLayer};
    // Covers both empty map and an object without a layer, so the branches below can use object
    // and layer without a null test.
    if (!layer) {
        HideHint();
        SetGlobeCursor(IdleCursor());
    } else if (name == QStringLiteral("Ports") || name == QStringLiteral("SHWPorts")) {
        ShowPortHint(object);
    } else if (FProperties->ForQBXLayer().Active()) {
        if (!QBXMouseMove(*object)) {
            HideHint();
            SetGlobeCursor(IdleCursor());
        }
    } else if (name == QStringLiteral("VesselForWeahter")) {
        // The glyph of the mark decides the text: symbol 97 is the estimated position and 98 the
        // forecasting one. Any other symbol, or a presenter that is no point presenter, gives no
        // new hint.
        const auto *point =
            dynamic_cast<const TPointPresenter *>(layer->Presenters().ByID(object->PresenterID(), true));
        if (point && point->SymbolIndex() == 97)
            ShowHintText(QStringLiteral("Current estimated position"));
        else if (point && point->SymbolIndex() == 98)
            ShowHintText(QStringLiteral("Weather forecasing position (F8)"));
    } else if (name == QStringLiteral("AISPoint")) {
        SetGlobeCursor(crGlobeHand);
        ShowHintText(object->Title().trimmed());
        if (FPortHint)
            FPortHint->raise();
    } else if (name == RouteLayer) {
        if (canEditRoute)
            ShowHintText(QStringLiteral("Click to add a new waypoint."));
    } else if (name == WayPointsLayer) {
        SetGlobeCursor(crGlobeHand);
        // The right to edit the route governs only the hint here; the hand cursor is shown either
        // way.
        if (canEditRoute)
            ShowHintText(QStringLiteral("Click to move or remove the waypoint."));
    } else if (name == QStringLiteral("Typhoon")) {
        const TAtlasPresenter *presenter = layer->Presenters().ByID(object->PresenterID(), false);
        if (!presenter || presenter->Hidden())
            return;
        // Only parts drawn as points get the hand. A line of the same layer can still show its
        // time if it carries a spot record.
        if (dynamic_cast<const TPointPresenter *>(presenter))
            SetGlobeCursor(crGlobeHand);
        if (const auto *spot = static_cast<const TmtSpot *>(object->UserObject()))
            ShowHintText(TmtCustomUtils::GetTimeStr(QStringLiteral("ddhh"), spot->SpotTime,
                                                    TmtCustomUtils::LocalTimeGap(), true));
    } else if (name == QStringLiteral("CurrTyphoon")) {
        if (!VisiblePresenter(*layer, *object))
            return;
        SetGlobeCursor(crGlobeHand);
        // The user object is only tested for being there. The time shown is the present moment,
        // taken in UTC, and not one stored in the record.
        if (object->UserObject())
            ShowHintText(TmtCustomUtils::GetTimeStr(QStringLiteral("ddhh"),
                                                    delphi::FromQDateTime(QDateTime::currentDateTimeUtc()),
                                                    TmtCustomUtils::LocalTimeGap(), true));
    } else if (HandLayers.contains(name)) {
        SetGlobeCursor(crGlobeHand);
    } else {
        HideHint();
        SetGlobeCursor(IdleCursor());
    }
}

// The cursor to return to when nothing is under the pointer: the point cursor while the polygon
// maker takes points, the default one when it is paused or inactive.
std::int32_t TmtGlobe::IdleCursor() const
{
    const TmtGlobePolygonMaker &maker = FProperties->PolygonMaker();
    return maker.Active() && !maker.Pause() ? crGlobePolygonPoint : crGlobeDefault;
}

// --- release ----------------------------------------------------------------

void TmtGlobe::MouseUp(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, std::int32_t AX, std::int32_t AY)
{
    if (AButton == Qt::RightButton && FProperties->PolygonMaker().Active() && OnQBXMouseRightClick) {
        QPoint current;
        // The last reported position is turned back into pixels and compared with the press. A
        // press at (100, 100) that ends at (102, 98) is a click; one that ends at (103, 100) is a
        // drag and raises no event.
        Projection().LLToDeviceXY(FCurrentPointLL.iLongX, FCurrentPointLL.iLatY, current);
        if (std::abs(current.x() - FClickPosition.x()) <= ClickTolerance
            && std::abs(current.y() - FClickPosition.y()) <= ClickTolerance)
            OnQBXMouseRightClick(this);
    }
    FMouseRightClick = false;
    FMapMoving = false;
    FMouseDown = false;
    FObj_clicked = false;
    SetGlobeCursor(IdleCursor());
    // Looks at what lies under the pointer before EndObjectDrag calls the route handlers, which
    // may change the objects. The engine gets the release last, when the drag is over and rotating
    // is restored.
    ClearLegTitles(AX, AY);
    EndObjectDrag();
    EngineMouse(QEvent::MouseButtonRelease, AButton, Qt::NoButton, AShift, AX, AY);
}

// The leg lengths written while dragging go when the button is released
// over a point or a line.
void TmtGlobe::ClearLegTitles(std::int32_t AX, std::int32_t AY)
{
    TAtlasObject *object = Layers().ObjectAtXY(AX, AY);
    TAtlasLayer *layer = object ? LayerOf(*object) : nullptr;
    if (!layer)
        return;
    const QString name = layer->Name();
    // Either kind of point clears the lengths of both line layers, so it does not matter which of
    // the two was dragged. A route line clears only its own layer, and a release over anything
    // else leaves the titles standing.
    if (name == FreeRoutePointLayer || name == PolygonMakerPointLayer) {
        ClearTitles(GetLayer(FreeRouteLineLayer));
        ClearTitles(GetLayer(PolygonMakerLineLayer));
    } else if (name == RouteLayer || name == QStringLiteral("SHWRoute") || name == QStringLiteral("SECARoute")) {
        ClearTitles(layer);
    }
}

void TmtGlobe::EndObjectDrag()
{
    if (!FDragObject)
        return;
    // The drag is ended before the handlers run, so a mouse move that arrives while one of them
    // works does not go on moving the object.
    TAtlasObject *dropped = FDragObject;
    FDragObject = nullptr;
    const TAtlasLayer *layer = LayerOf(*dropped);
    const QString name = layer ? layer->Name() : QString();
    if (name == WayPointsLayer && OnRouteChanged)
        OnRouteChanged(this, dropped);
    else if (name == WayPointsForSHWLayer && OnRouteSHWChanged)
        OnRouteSHWChanged(this, dropped);
    // StartDrag may have switched rotating off; after a drag it is always set to the left button.
    // A release without a drag returns above and leaves the setting alone.
    MouseRotateButton = TAtlasMouseButton::mzbLeft;
}

// --- dragging ---------------------------------------------------------------

void TmtGlobe::StartDrag(TAtlasObject *AGlobeObject)
{
    if (!AGlobeObject || AGlobeObject->Hidden())
        return;
    FDragObject = AGlobeObject;
    // Only points known to the route records have legs. The first and last points of a route may
    // lack one of them; ShowLegLength ignores the null that results.
    if (const TPointData *record = FRouteRecords.Point(AGlobeObject)) {
        ShowLegLength(dynamic_cast<TGeoDataObject *>(record->FromLine));
        ShowLegLength(dynamic_cast<TGeoDataObject *>(record->ToLine));
        update();
        // A named way point lets the map pan; an unnamed or routing point
        // keeps the map still under the drag.
        if (record->Name.isEmpty() || record->Name.toUpper().contains(QStringLiteral("(RP)")))
            MouseRotateButton = TAtlasMouseButton::mzbNone;
    }
    TAtlasLayer *layer = LayerOf(*AGlobeObject);
    if (layer && FProperties->AdminMode())
        layer->SetShowTitles(true);
    // Raised on the press itself, before the point has moved, whereas OnRouteChanged follows on
    // release.
    if (layer && layer->Name() == WayPointsLayer && OnWaypointEdit)
        OnWaypointEdit(this);
}

// Writes a leg's length as its title without redrawing its line, for the moment a drag begins. A
// leg with no record, or with an end missing, is left as it is.
void TmtGlobe::ShowLegLength(TGeoDataObject *ALeg)
{
    const TLineData *record = ALeg ? FRouteRecords.Line(ALeg) : nullptr;
    if (!record || !record->FromPoint || !record->ToPoint)
        return;
    const TmtGlobeNavigationOptions &navigation = FProperties->NavigationOptions();
    const TAtlasUnitTypes units = GetDistanceGlobeUnitTypes();
    const long double distance =
        TmtGlobeCalcUtil::GetDistanceLLToLL(record->FromPoint->GetCentroid(), record->ToPoint->GetCentroid(),
                                            navigation.Rhumbline, units, navigation.VeerPointInterval);
    // Two decimals and the unit, so 1234.5 is written as 1234.50 followed by a space and the
    // unit's text.
    ALeg->SetTitle(QString::number(static_cast<double>(distance), 'f', 2) + QLatin1Char(' ')
                   + TmtGlobeCalcUtil::GetUnitTypeStr(units));
    const TAtlasLayer *layer = LayerOf(*ALeg);
    // The alignment belongs to the presenter, so it applies to the titles of all lines that share
    // it, not just to this leg.
    if (TAtlasPresenter *presenter = layer ? layer->Presenters().ByID(ALeg->PresenterID(), false) : nullptr)
        presenter->SetTitleAlignment(TTitleAlignment::taTop);
}

// Carries the dragged object to the pointer and rebuilds the legs on either side of it. A null
// layer or no drag in progress does nothing.
void TmtGlobe::DragMove(TAtlasLayer *ALayer)
{
    if (!ALayer || !FDragObject)
        return;
    const TAtlasPresenterStore &presenters = ALayer->Presenters();
    // The layer's first presenter speaks for all of them: if it is hidden, the object does not
    // move.
    if (presenters.Count() > 0 && presenters.GetPresenter(0).Hidden())
        return;
    // The point has to move before its legs are redrawn, because RedrawLeg reads both ends from
    // the points themselves. The other way round, the lines would trail one move behind the
    // pointer.
    FDragObject->SetCentroid(FCurrentPointLL);
    if (const TPointData *record = FRouteRecords.Point(FDragObject)) {
        RedrawLeg(dynamic_cast<TGeoDataObject *>(record->FromLine));
        RedrawLeg(dynamic_cast<TGeoDataObject *>(record->ToLine));
    }
    TAtlasFreeRouteForm *form = FProperties->ViewOptions().GlobeFreeRouteForm();
    // Measured after the point and its legs have moved, so the form shows the length of the route
    // as it now stands.
    if (form && ALayer->Name() == FreeRoutePointLayer)
        form->lblDistance->setText(FreeRouteDistanceCaption(GetFreeRouteLength()));
    RedrawLayers();
}

// Rebuilds a leg's line, midpoint and title from the present positions of its two points. Legs
// without a record or without both ends are skipped.
void TmtGlobe::RedrawLeg(TGeoDataObject *ALeg)
{
    const TLineData *record = ALeg ? FRouteRecords.Line(ALeg) : nullptr;
    if (!record || !record->FromPoint || !record->ToPoint)
        return;
    const TmtGlobeNavigationOptions &navigation = FProperties->NavigationOptions();
    const TPointLL from = record->FromPoint->GetCentroid();
    const TPointLL to = record->ToPoint->GetCentroid();
    // Drops the points of the old line before a new one is drawn. The leg must already have a
    // chain 0.
    ALeg->Chains().GetChain(0).SetCount(0);
    const bool rhumbline = navigation.Rhumbline;
    ALeg->SetCentroid(rhumbline ? TmtGlobeCalcUtil::GetRhumblinePoint(from, to, 0.5L)
                                : TmtGlobeCalcUtil::GreatCirclePoint(from, to, 0.5L));
    // While the free-route form is open every dragged leg follows its line
    // choice.
    const TAtlasFreeRouteForm *form = FProperties->ViewOptions().GlobeFreeRouteForm();
    // With the form open, its choice gives a rhumb line or a great circle. With it closed, the
    // navigation options decide: rhumb line with a veer interval of 30 draws the veering line,
    // with 0 the plain rhumb line, and without rhumb line the great circle.
    const bool drawnRhumbline = form ? form->Rhumbline() : rhumbline;
    if (form && drawnRhumbline)
        DrawRhumbLine(ALeg, from, to);
    else if (form)
        DrawGreatCircleLine(ALeg, from, to);
    else if (rhumbline && navigation.VeerPointInterval != 0)
        DrawVeerRhumbLine(ALeg, from, to, navigation.VeerPointInterval);
    else if (rhumbline)
        DrawRhumbLine(ALeg, from, to);
    else
        DrawGreatCircleLine(ALeg, from, to);
    const TAtlasUnitTypes units = GetDistanceGlobeUnitTypes();
    // Measured with the same line choice that was drawn, so that the title fits the visible leg.
    // ShowLegLength goes by the navigation options alone.
    const long double distance =
        TmtGlobeCalcUtil::GetDistanceLLToLL(from, to, drawnRhumbline, units, navigation.VeerPointInterval);
    ALeg->SetTitle(QString::number(static_cast<double>(distance), 'f', 2) + QLatin1Char(' ')
                   + TmtGlobeCalcUtil::GetUnitTypeStr(units));
    ALeg->RedrawObject();
}

// --- object click -----------------------------------------------------------

void TmtGlobe::DoOnObjectClick(TAtlas4 *ASender, TAtlasObject *AGlobeObject)
{
    // A null object or the end of a drag stops here, before any dispatch and before the engine's
    // own handler. BeginObjectClick has by then cleared the old selection, also when it answers
    // false.
    if (!AGlobeObject || !BeginObjectClick(AGlobeObject))
        return;
    setToolTip(QString());
    const TAtlasLayer *layer = LayerOf(*AGlobeObject);
    const QString name = layer ? layer->Name() : QString();
    // Area layers are tried first, and the second dispatch runs only if none of them matched. The
    // engine's handler is called after either one, also for layers that neither knows.
    if (!DispatchAreaClick(name, AGlobeObject))
        DispatchObjectClick(name, AGlobeObject);
    TAtlas4::DoOnObjectClick(ASender, AGlobeObject);
}

// Clears the previous selection and tells a click from a drag. The selected pointers go first so
// that a menu command cannot act on an object from an earlier click. True means the pointer is
// still within the tolerance of the press on both axes.
bool TmtGlobe::BeginObjectClick(TAtlasObject *AGlobeObject)
{
    AGlobeObject->SetSelected(false);
    FSelectedPort = nullptr;
    FSelectedWaypoint = nullptr;
    FSelectedPolygonPoint = nullptr;
    FSelectedLine = nullptr;
    FSelectedPolygonLine = nullptr;
    if (FPortHint && FPortHint->isVisible())
        FPortHint->HideToolTips();
    QPoint current;
    Projection().LLToDeviceXY(FCurrentPointLL.iLongX, FCurrentPointLL.iLatY, current);
    return std::abs(current.x() - FClickPosition.x()) <= ClickTolerance
           && std::abs(current.y() - FClickPosition.y()) <= ClickTolerance;
}

// Passes a click on an area to the object that manages that kind of area. False means the layer is
// not one of these, which sends the click on to DispatchObjectClick.
bool TmtGlobe::DispatchAreaClick(const QString &ALayerName, TAtlasObject *AGlobeObject)
{
    TmtGlobeProperties &properties = *FProperties;
    if (ALayerName == QStringLiteral("LoadLineZone"))
        properties.LoadLineZone().ObjectClickForLoadLineZone(AGlobeObject);
    else if (ALayerName == QStringLiteral("JWCArea"))
        properties.JWC().ObjectClickForJWCArea(AGlobeObject);
    else if (ALayerName == QStringLiteral("INLArea"))
        properties.INL().ObjectClickForINLArea(AGlobeObject);
    else if (ALayerName == QStringLiteral("INLInUSAArea"))
        properties.INLInUSA().ObjectClickForINLInUSAArea(AGlobeObject);
    else if (ALayerName == QStringLiteral("IWLArea"))
        properties.IWL().ObjectClickForIWLArea(AGlobeObject);
    else if (ALayerName == QStringLiteral("IWLInUSAArea"))
        properties.IWLInUSA().ObjectClickForIWLInUSAArea(AGlobeObject);
    else if (ALayerName == QStringLiteral("PolarCode"))
        properties.PolarCode().ObjectClickForPolarCode(AGlobeObject);
    else if (ALayerName == QStringLiteral("IceLine"))
        properties.ForDistanceLayer().IceLine().ObjectClickForIceLine(AGlobeObject);
    else if (ALayerName == QStringLiteral("Iceberg"))
        properties.ForDistanceLayer().IceLine().ObjectClickForIceberg(AGlobeObject);
    else if (ALayerName == QStringLiteral("PiracyArea"))
        properties.Piracy().ObjectClickForPiracyArea(AGlobeObject);
    else if (ALayerName == QStringLiteral("PiracyIcon"))
        properties.Piracy().ObjectClickForPiracyIcon(AGlobeObject);
    else
        return false;
    return true;
}

void TmtGlobe::DispatchObjectClick(const QString &ALayerName, TAtlasObject *AGlobeObject)
{
    // The record is untyped, and the layer name alone decides what it is cast to. A layer must
    // therefore store the record type that its branch expects, as nothing checks it at run time.
    void *record = AGlobeObject->UserObject();
    if (ALayerName == QStringLiteral("RoutingPoints")) {
        RoutingPointClick(AGlobeObject);
    } else if (ALayerName == WayPointsLayer || ALayerName == WayPointsForSHWLayer) {
        // A hidden way point cannot be dragged, nor is it there to remove.
        if (AGlobeObject->Hidden())
            return;
        FSelectedWaypoint = AGlobeObject;
        PopupWaypointMenu(false, true);
    } else if (ALayerName == PolygonMakerPointLayer || ALayerName == PolygonMakerLineLayer) {
        PolygonMakerObjectClick(*AGlobeObject);
    } else if (ALayerName == RouteLayer) {
        RoutePopup(AGlobeObject);
    } else if (ALayerName == QStringLiteral("Ports") || ALayerName == QStringLiteral("SelectedPorts")
               || ALayerName == QStringLiteral("SHWPorts")) {
        PortPopup(AGlobeObject);
    } else if (ALayerName == QStringLiteral("AISPoint")) {
        // The handler gets a place 30 pixels right of and above the pointer, in the map's own
        // coordinates. The pointer is read afresh here and not taken from the press.
        const QPoint pointer = mapFromGlobal(QCursor::pos());
        if (OnAISPointClick)
            OnAISPointClick(this, static_cast<PmtrAIS>(record), pointer.x() + 30, pointer.y() - 30);
    } else if (ALayerName == QStringLiteral("CaptainReports")) {
        if (OnCaptainReportClick)
            OnCaptainReportClick(this, static_cast<PmtCaptainReport2>(record));
    } else if (ALayerName == QStringLiteral("SHW")) {
        if (OnSHWClick)
            OnSHWClick(this, record);
    } else if (ALayerName == QStringLiteral("Typhoon") || ALayerName == QStringLiteral("CurrTyphoon")) {
        if (OnTyphoonClick)
            OnTyphoonClick(this, record, false);
    } else if (ALayerName == QStringLiteral("QBX_Tonnage") || ALayerName == QStringLiteral("QBX_Cargo")
               || ALayerName == QStringLiteral("QBX_TC")) {
        QBXObjectClick(*AGlobeObject);
    } else if (ALayerName == QStringLiteral("OceanDepth")) {
        // DoOnObjectClick has already cleared the tool tip, so a blank title leaves none showing.
        if (!AGlobeObject->Title().trimmed().isEmpty())
            setToolTip(AGlobeObject->Title());
    }
}

// --- popup menus ------------------------------------------------------------

void TmtGlobe::PopupWaypointMenu(bool AAddVisible, bool ADeleteVisible)
{
    // One menu serves both way points and legs, so each call sets both entries; otherwise the
    // choice of the last call would remain.
    if (QAction *add = MenuItem(*FWaypointPopupMenu, "pmAddWaypoint"))
        add->setVisible(AAddVisible);
    if (QAction *remove = MenuItem(*FWaypointPopupMenu, "pmDeleteWaypoint"))
        remove->setVisible(ADeleteVisible);
    FWaypointPopupMenu->popup(QCursor::pos());
}

// A new way point goes where the pointer is now, on the clicked leg.
void TmtGlobe::RoutePopup(TAtlasObject *AGlobeObject)
{
    if (!FProperties->DistanceOptions().CanAddDeleteWaypoint)
        return;
    // FLLForAddWaypoint keeps its own copy, because pointer moves after the menu opens overwrite
    // FCurrentPointLL. Off the globe no leg is selected and no menu appears.
    const bool onMap = GetMousePointLL(FCurrentPointLL);
    FLLForAddWaypoint = FCurrentPointLL;
    if (!onMap)
        return;
    FSelectedLine = AGlobeObject;
    PopupWaypointMenu(true, false);
}

// Fills the port menu for the clicked port and opens it at the pointer. The port stays selected
// even when a missing record, a hidden presenter or a disabled menu prevents the menu from
// opening.
void TmtGlobe::PortPopup(TAtlasObject *AGlobeObject)
{
    FSelectedPort = AGlobeObject;
    const auto *port = static_cast<const _PTD_PORT *>(AGlobeObject->UserObject());
    const TAtlasLayer *layer = LayerOf(*AGlobeObject);
    if (!port || !layer || !VisiblePresenter(*layer, *AGlobeObject)
        || !FProperties->ForDistanceLayer().EnablePopupMenu())
        return;
    const QString name = ShownAsTyped(PortName(*port));
    if (QAction *select = MenuItem(*FPortPopupMenu, "pmSelectPort")) {
        select->setText(QStringLiteral("Select \"%1\"").arg(name));
        // Selecting is offered only on distance tab 0 and while the QBX layer is inactive; the
        // entry is hidden otherwise, since the menu is reused from click to click.
        select->setVisible(FProperties->ViewOptions().DistanceTabIndex() == 0 && !FProperties->ForQBXLayer().Active());
    }
    if (QAction *details = MenuItem(*FPortPopupMenu, "pmPortDetails"))
        details->setToolTip(name);
    // These entries are filled and shown for an administrator only. For other users nothing here
    // touches them, so they keep the visibility they had.
    if (FProperties->AdminMode()) {
        if (QAction *wpid = MenuItem(*FPortPopupMenu, "pmWPID")) {
            wpid->setText(QStringLiteral("WPID: %1").arg(port->WPID));
            wpid->setVisible(true);
        }
        if (QAction *position = MenuItem(*FPortPopupMenu, "pmPosition")) {
            position->setText(QStringLiteral("Position: ")
                              + TmtCustomUtils::DecimalCoordToStr(port->Latitude, port->Longitude));
            position->setVisible(true);
        }
        if (QAction *line = MenuItem(*FPortPopupMenu, "pmPortLine1"))
            line->setVisible(true);
    }
    FPortPopupMenu->popup(QCursor::pos());
}
