/*
 * Draws geographic data as objects and presenters on named layers of the map, and passes mouse
 * actions on to the view through callbacks. Points get an id that FPointDictionary ties to their
 * layer and presenter; clicks, deletion and layer clearing all work from that table. Range circles
 * and the description are no layer objects: they are kept as plain data and painted anew at each
 * render. FDragObject holds the custom-port marker while it follows the pointer, and must be let
 * go through EndDrag before that marker is freed.
 */
#include "krGlobe.h"

#include "AtlasCanvas.h"
#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"
#include "mtCustomPTDFile.h"
#include "mtCustomUtils.h"
#include "mtGlobeCalcUtil.h"
#include "mtGlobeCursors.h"
#include "mtGlobeForDistancePointImage.h"
#include "mtGlobePort.h"
#include "mtGlobeSECAPolygonUtil.h"
#include "mtGlobeUtils.h"
#include "mtPGNFile.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QString RouteLayer = QStringLiteral("Route");
const QString SECARouteLayer = QStringLiteral("SECARoute");
const QString WayPointsLayer = QStringLiteral("WayPoints");
const QString SelectRoutingPointsLayer = QStringLiteral("SelectRoutingPoints");
const QString EditableCustomPortLayer = QStringLiteral("EditableCustomPort");

// The alpha part of the colour is dropped.
TColor ColorOf(const QColor &AColor)
{
    return RGBColor(AColor.red(), AColor.green(), AColor.blue());
}

void ApplyFont(TAtlasFont &AFont, const TmtrGlobeFont &ASource)
{
    AFont.SetFontAngle(ASource.Angle);
    AFont.SetFontColor(ColorOf(ASource.Color));
    AFont.SetFontName(ASource.Name);
    AFont.SetFontSize(ASource.Size);
    AFont.SetFontStyle(ASource.Style);
    AFont.SetFontUnit(ASource.UnitType);
}

// Gives 0 when the layer has no presenter yet. The custom-port marker is drawn with this first
// presenter, and dragging checks the same one.
std::int32_t FirstPresenterID(const TAtlasLayer &ALayer)
{
    const TAtlasPresenterStore &presenters = ALayer.Presenters();
    return presenters.Count() > 0 ? presenters.GetPresenter(0).PresenterID() : 0;
}

} // namespace

TkrGlobe::TkrGlobe(QWidget *AParent) : TmtGlobe(AParent)
{
    OnRouteChanged = [this](QObject *, TAtlasObject *AGlobeObject) { WayPointMoved(AGlobeObject); };
}

// Pictures given to point presenters are freed with the layer that holds them.
TkrGlobe::~TkrGlobe()
{
    // The loop runs over a copy because ClearLayer removes each name from FPictureLayers as it
    // goes.
    const QSet<QString> layers = FPictureLayers;
    for (const QString &layer : layers)
        ClearLayer(layer);
}

// Finds the lowest free id from 1 up. The map is sorted by key, so the first entry that differs
// from the count marks a gap: ids 1, 2 and 4 give 3, an empty table gives 1. Ids of deleted points
// are therefore given out again.
std::int32_t TkrGlobe::NextPointID() const
{
    std::int32_t id = 1;
    for (const auto &entry : FPointDictionary) {
        if (entry.first != id)
            break;
        ++id;
    }
    return id;
}

// Shared last step of the DrawPoint variants. The presenter goes to the layer's store first
// because its id, needed by both the object and the dictionary entry, comes from there. The new
// object belongs to the layer's object source, which it is given at construction. Without the
// layer nothing is added and -1 is returned.
std::int32_t TkrGlobe::AddPointObject(const QString &ALayerName, const TGeoPoint &APoint, const QString &ATitle,
                                      std::unique_ptr<TAtlasPresenter> APresenter)
{
    TAtlasLayer *layer = GetLayer(ALayerName);
    if (!layer)
        return -1;
    const std::int32_t presenterID = layer->Presenters().Add(std::move(APresenter));
    const std::int32_t id = NextPointID();
    auto *object = new TGeoDataObject(&layer->Objects());
    object->SetCentroid(DDToPointLL(APoint.Longitude, APoint.Latitude));
    object->SetTitle(ATitle);
    object->SetPresenterID(presenterID);
    object->SetID(id);
    FPointDictionary[id] = {ALayerName, presenterID};
    return id;
}

std::int32_t TkrGlobe::DrawPoint(const QString &ALayerName, const TGeoPoint &APoint, const QString &ATitle,
                                 const QImage *APointImage, const TmtrGlobeFont &ATitleFont)
{
    // The layer is looked up here as well as in AddPointObject, so that no picture is copied for a
    // layer that does not exist.
    if (!APointImage || APointImage->isNull() || !GetLayer(ALayerName))
        return -1;
    auto presenter = std::make_unique<TPointPresenter>(this, 0);
    presenter->SetPointType(TPointPresenterType::ppImage);
    ApplyFont(presenter->TitleFont(), ATitleFont);
    presenter->SetTitleOutline(ATitleFont.TitleOutline);
    presenter->SetTitleAlignment(TTitleAlignment::taBottom);
    presenter->SetPointSize(APointImage->width());
    // The presenter gets a picture object of its own, so the caller may drop APointImage after the
    // call. The layer is noted in FPictureLayers so that the destructor clears it.
    presenter->SetImage(new QImage(*APointImage));
    FPictureLayers.insert(ALayerName);
    return AddPointObject(ALayerName, APoint, ATitle, std::move(presenter));
}

std::int32_t TkrGlobe::DrawPoint(const QString &ALayerName, const TGeoPoint &APoint, const QString &ATitle,
                                 const TmtrGlobeFont &ATitleFont, TTitleAlignment ATitleAlignment, TColor AColor,
                                 std::int32_t APointSize)
{
    auto presenter = std::make_unique<TPointPresenter>(this, 0);
    presenter->SetPointType(TPointPresenterType::ppCircle);
    presenter->PointBrush().Define(AColor, TAtlasBrushStyle::bsSolid);
    // Pen and brush share one colour, so the circle shows no separate rim.
    presenter->PointPen().Define(AColor, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
    ApplyFont(presenter->TitleFont(), ATitleFont);
    presenter->SetTitleOutline(ATitleFont.TitleOutline);
    presenter->SetTitleAlignment(ATitleAlignment);
    presenter->SetPointSize(APointSize);
    return AddPointObject(ALayerName, APoint, ATitle, std::move(presenter));
}

std::int32_t TkrGlobe::DrawPoint(const QString &ALayerName, const TGeoPoint &APoint, const QString &ATitle,
                                 const TmtrGlobeFont &APointFont, const TmtrGlobeFont &ATitleFont,
                                 TTitleAlignment ATitleAlignment, std::int32_t ASymbolIndex)
{
    auto presenter = std::make_unique<TPointPresenter>(this, 0);
    presenter->SetPointType(TPointPresenterType::ppFontSymbol);
    ApplyFont(presenter->PointFont(), APointFont);
    ApplyFont(presenter->TitleFont(), ATitleFont);
    presenter->SetTitleOutline(ATitleFont.TitleOutline);
    // The presenter takes a 16-bit index, so ASymbolIndex has to fit that range.
    presenter->SetSymbolIndex(static_cast<std::int16_t>(ASymbolIndex));
    presenter->SetTitleAlignment(ATitleAlignment);
    return AddPointObject(ALayerName, APoint, ATitle, std::move(presenter));
}

// Draws a whole series with one presenter, so font and picture are the same for all its points. No
// dictionary entries are made: DeletePoint cannot reach these points and OnPointClick is not
// raised through them; ClearLayer removes them.
void TkrGlobe::DrawPoints(const std::vector<_WAYPOINT> &APoints, const QString &ALayerName,
                          const QStringList &ATitleList, const QImage *APointImage, const TmtrGlobeFont &ATitleFont)
{
    TAtlasLayer *layer = GetLayer(ALayerName);
    if (!layer)
        return;
    auto presenter = std::make_unique<TPointPresenter>(this, 0);
    presenter->SetPointType(TPointPresenterType::ppImage);
    presenter->SetTitleAlignment(TTitleAlignment::taTop);
    presenter->TitleFont().SetFontName(ATitleFont.Name);
    presenter->TitleFont().SetFontSize(ATitleFont.Size);
    presenter->TitleFont().SetFontStyle(ATitleFont.Style);
    presenter->TitleFont().SetFontColor(ColorOf(ATitleFont.Color));
    presenter->SetTitleOutline(ATitleFont.TitleOutline);
    presenter->SetPointSize(APointImage ? APointImage->width() : 0);
    // Without a usable picture the presenter is still added and the points still get their titles,
    // but the layer need not be noted as holding a picture.
    if (APointImage && !APointImage->isNull()) {
        presenter->SetImage(new QImage(TransparentPictureCopy(*APointImage)));
        FPictureLayers.insert(ALayerName);
    }
    const std::int32_t presenterID = layer->Presenters().Add(std::move(presenter));
    for (std::size_t index = 0; index < APoints.size(); ++index) {
        auto *object = new TGeoDataObject(&layer->Objects());
        // A title list shorter than the points is allowed: with 3 points and 2 titles the third
        // point gets an empty title.
        object->SetTitle(index < static_cast<std::size_t>(ATitleList.size()) ? ATitleList[static_cast<qsizetype>(index)]
                                                                             : QString());
        object->SetValue(APoints[index].ID);
        object->SetCentroid(DDToPointLL(APoints[index].Longitude, APoints[index].Latitude));
        object->SetPresenterID(presenterID);
    }
}

// Finds the presenter through the dictionary entry. An unknown id, or a layer that is gone, ends
// the call without an error; the entry is dropped in the second case too.
void TkrGlobe::DeletePoint(std::int32_t APointID)
{
    const auto entry = FPointDictionary.find(APointID);
    if (entry == FPointDictionary.end())
        return;
    // Copied out because erasing the entry invalidates the iterator.
    const TmtrPointProperties properties = entry->second;
    FPointDictionary.erase(entry);
    TAtlasLayer *layer = GetLayer(properties.LayerName);
    if (!layer)
        return;
    TAtlasPresenterStore &presenters = layer->Presenters();
    for (std::int32_t index = 0; index < presenters.Count(); ++index) {
        auto *point = dynamic_cast<TPointPresenter *>(&presenters.GetPresenter(index));
        if (!point || point->PresenterID() != properties.PresenterID)
            continue;
        // The picture is taken over before the presenter goes and is freed on return, after the
        // presenter that pointed to it. A presenter with an image name keeps its picture out of
        // this.
        std::unique_ptr<const QImage> image(point->ImageName().isEmpty() ? point->Image() : nullptr);
        presenters.Delete(point).reset();
        return;
    }
}

// Besides emptying the layer, keeps this class's own records in step: the ids of the layer's
// points become free for NextPointID, and the destructor no longer has to visit the layer.
void TkrGlobe::ClearLayer(const QString &ALayerName)
{
    const TAtlasLayer *layer = GetLayer(ALayerName);
    // A marker still being dragged would leave FDragObject pointing at a freed object, so the drag
    // ends before the base class clears the layer.
    if (FDragObject && layer && FDragObject->Parent() == layer->ObjectsIfAny())
        EndDrag();
    TmtGlobe::ClearLayer(ALayerName);
    std::erase_if(FPointDictionary, [&](const auto &AEntry) { return AEntry.second.LayerName == ALayerName; });
    FPictureLayers.remove(ALayerName);
}

// The id is one above the highest in use: with circles 1 and 3 the next is 4. Unlike point ids,
// gaps are not filled, yet removing the highest circle frees its number. The circle appears at the
// next render; none is asked for here.
std::int32_t TkrGlobe::AddCircle(const TGeoPoint &APoint, double ARadius, std::int32_t AWidth, TColor AColor)
{
    std::int32_t id = 1;
    for (const TmtrGlobeCircle &circle : FCircleList)
        id = std::max(id, circle.ID + 1);
    FCircleList.push_back({APoint, ARadius, id, AWidth, AColor});
    return id;
}

void TkrGlobe::RemoveCircle(std::int32_t ACircleID)
{
    const auto found = std::find_if(FCircleList.begin(), FCircleList.end(),
                                    [&](const TmtrGlobeCircle &ACircle) { return ACircle.ID == ACircleID; });
    if (found != FCircleList.end())
        FCircleList.erase(found);
}

// Latitude comes first here, but the conversion takes longitude first.
void TkrGlobe::MoveTo(long double ALat, long double ALon)
{
    const TPointLL point = TmtGlobeUtils::DecimalToPointLL(ALon, ALat);
    LocateToLL(point.iLongX, point.iLatY);
}

// WPID plays no part; the coordinates alone decide where the mark goes. Earlier marks are removed
// first, so one mark stands at a time. If the layer is missing, the old marks are gone and the map
// does not move.
void TkrGlobe::FocusWayPoint(std::int32_t WPID, long double Lon, long double Lat)
{
    static_cast<void>(WPID);
    ClearSelectRoutingPoints();
    TAtlasLayer *layer = GetLayer(SelectRoutingPointsLayer);
    if (!layer)
        return;
    auto *mark = new TGeoDataObject(&layer->Objects());
    mark->SetCentroid(DDToPointLL(Lon, Lat));
    mark->SetPresenterID(GetPresenterID(SelectRoutingPointsLayer));
    MoveTo(Lat, Lon);
    RedrawLayers();
}

void TkrGlobe::FocusPort(const _PTD_PORT *APort)
{
    if (APort)
        FocusWayPoint(APort->WPID, APort->Longitude, APort->Latitude);
}

// Replaces the marker instead of moving it. A listener therefore hears two reports in a row:
// (-999, -999) from the removal, then the new position. If the layer is missing, only the first
// one comes.
void TkrGlobe::DrawEditableCustomPort(const TGeoPoint &APoint, const QString &ATitle, std::int32_t AFontSize)
{
    RemoveEditableCustomPort();
    TAtlasLayer *layer = GetLayer(EditableCustomPortLayer);
    if (!layer)
        return;
    const TAtlasPresenterStore &presenters = layer->Presenters();
    // The size is set on the layer's first presenter, the one the marker is given below.
    if (presenters.Count() > 0)
        presenters.GetPresenter(0).TitleFont().SetFontSize(AFontSize);
    TAtlasObjectSource &objects = layer->Objects();
    // The removal above has emptied the layer, so the id is normally 1. It is counted apart from
    // FPointDictionary, and a drawn point may carry the same number.
    const std::int32_t id = objects.Count() > 0 ? objects.GetObject(objects.Count() - 1).ID() + 1 : 1;
    auto *marker = new TGeoDataObject(&objects);
    marker->SetCentroid(DDToPointLL(APoint.Longitude, APoint.Latitude));
    marker->SetTitle(ATitle + QStringLiteral("\r\n"));
    marker->SetPresenterID(FirstPresenterID(*layer));
    marker->SetID(id);
    if (OnEditableCustomPointChange)
        OnEditableCustomPointChange(this, APoint);
}

void TkrGlobe::RemoveEditableCustomPort()
{
    if (TAtlasLayer *layer = GetLayer(EditableCustomPortLayer)) {
        // The drag must end before the marker is freed, or the next mouse move would write to a
        // dead object.
        if (FDragObject && FDragObject->Parent() == layer->ObjectsIfAny())
            EndDrag();
        TAtlasObjectSource &objects = layer->Objects();
        // Runs from the end because each freed object leaves the source and moves the later ones
        // down.
        for (std::int32_t index = objects.Count() - 1; index >= 0; --index)
            FreeMapObject(objects.GetObject(index));
    }
    // -999 lies outside every real latitude and longitude, so listeners can take it to mean that
    // there is no marker.
    if (OnEditableCustomPointChange)
        OnEditableCustomPointChange(this, TGeoPoint::Create(-999.0, -999.0));
}

// Each call adds a presenter to the layer, so colour, width and dotting belong to this line alone.
// Both ends pass through RouteLongitude before conversion, as the circle centres do in
// RenderCircles.
void TkrGlobe::DrawLine(const QString &ALayerName, const TGeoPoint &AFromPoint, const TGeoPoint &AToPoint,
                        TColor ALineColor, std::int32_t ALineWidth, bool AIsDotLine, bool AIsGreatCircleLine)
{
    TAtlasLayer *layer = GetLayer(ALayerName);
    if (!layer)
        return;
    const TPointLL from = DDToPointLL(RouteLongitude(AFromPoint.Longitude), AFromPoint.Latitude);
    const TPointLL to = DDToPointLL(RouteLongitude(AToPoint.Longitude), AToPoint.Latitude);
    const std::int32_t presenterID =
        layer->Presenters().Add(RouteLinePresenter(ALineColor, ALineWidth, AIsDotLine, true));
    auto *line = new TGeoDataObject(&layer->Objects());
    line->SetPresenterID(presenterID);
    if (AIsGreatCircleLine)
        DrawGreatCircleLine(line, from, to);
    else
        DrawRhumbLine(line, from, to);
    line->SetClosed(true);
}

// Draws one leg as the navigation options ask. Veer points are used only for rhumb lines with an
// interval above 0; otherwise the leg is drawn directly between its ends. DrawECAStretches makes
// the same choice, and the two must stay alike for the stretches to lie on the route.
void TkrGlobe::DrawLeg(TGeoDataObject &ALeg, const TPointLL &AFromLL, const TPointLL &AToLL)
{
    const TmtGlobeNavigationOptions &navigation = Properties().NavigationOptions();
    if (!navigation.Rhumbline || navigation.VeerPointInterval <= 0) {
        DrawRouteLineForOption(&ALeg, AFromLL, AToLL, navigation.Rhumbline);
        return;
    }
    // The port table keeps no veer points of its own: the ECA walk takes them afresh.
    std::vector<TGeoPoint> veerPoints;
    DrawRouteLineForOption(&ALeg, AFromLL, AToLL, true, navigation.VeerPointInterval, veerPoints);
}

// Draws the legs through DrawRouteChain and then, if asked, the ECA stretches over them. The
// layers "Route" and "WayPoints" must both exist, or nothing is drawn. Each call adds a line
// presenter, whose id marks the route's legs and lets ClearRouteLine find the route again.
void TkrGlobe::DrawLines(std::vector<_WAYPOINT> &AWayPoints, TColor ALineColor, std::int32_t ALineWidth,
                         bool AIsDotLine, bool ShowSECA)
{
    TAtlasLayer *route = GetLayer(RouteLayer);
    TAtlasLayer *wayPoints = GetLayer(WayPointsLayer);
    if (!route || !wayPoints)
        return;
    TRouteChainLayers chain;
    chain.RouteLayer = route;
    chain.LinePresenterID = route->Presenters().Add(RouteLinePresenter(ALineColor, ALineWidth, AIsDotLine, true));
    chain.WayPointLayer = wayPoints;
    const TAtlasPresenter *wayPointPresenter = GetPresenter(WayPointsLayer);
    chain.WayPointPresenterID = wayPointPresenter ? wayPointPresenter->PresenterID() : 0;
    std::vector<TRouteChainPoint> points;
    // The chain points hold addresses inside AWayPoints, so the list must not grow or shrink while
    // the chain is drawn.
    for (_WAYPOINT &wayPoint : AWayPoints)
        points.push_back({&wayPoint, -1});
    DrawRouteChain(chain, points,
                   [this](TGeoDataObject &ALeg, const TPointLL &AFromLL, const TPointLL &AToLL, std::int32_t) {
                       DrawLeg(ALeg, AFromLL, AToLL);
                   });
    if (!ShowSECA)
        return;
    // Comes after the chain so that the stretches are taken from the way points as the chain left
    // them, including any longitude it moved.
    DrawECAStretches(AWayPoints, AIsDotLine);
    RedrawLayers();
}

// Builds the list of positions the route passes, then has it split at the area polygons and the
// parts inside drawn in green on a layer of their own. A missing "SECARoute" layer leaves the
// route without stretches.
void TkrGlobe::DrawECAStretches(const std::vector<_WAYPOINT> &AWayPoints, bool AIsDotLine)
{
    TAtlasLayer *layer = GetLayer(SECARouteLayer);
    if (!layer)
        return;
    const std::int32_t presenterID = layer->Presenters().Add(RouteLinePresenter(clGreen, 3, AIsDotLine, false));
    const TmtGlobeNavigationOptions &navigation = Properties().NavigationOptions();
    // Same test as in DrawLeg. With a rhumb line and an interval of 0 both fall back to the bare
    // way points.
    const bool veer = navigation.Rhumbline && navigation.VeerPointInterval > 0;
    std::vector<TGeoPoint> walked;
    if (veer) {
        walked = TmtGlobeUtils::GetRhumVeerPoints(AWayPoints, navigation.VeerPointInterval);
    } else {
        for (const _WAYPOINT &wayPoint : AWayPoints)
            walked.push_back(TGeoPoint::Create(wayPoint.Longitude, wayPoint.Latitude));
    }
    const TmtPolygonList noPolygons;
    const TSecaPolygonSet polygons(FECAPolygonFile ? FECAPolygonFile->GetSECAArrayList() : noPolygons);
    TSecaLegSplitter splitter(polygons);
    DrawECAParts(*layer, presenterID, walked, navigation.Rhumbline, splitter);
}

// The presenter ids on "Route" tell which routes exist, so the routes are freed before the layer
// is cleared.
void TkrGlobe::ClearRouteLine()
{
    TAtlasLayer *route = GetLayer(RouteLayer);
    if (!route)
        return;
    // Counting down keeps the index valid even if a presenter leaves the store along with its
    // route.
    for (std::int32_t index = route->Presenters().Count() - 1; index >= 0; --index)
        ClearRoute(route->Presenters().GetPresenter(index).PresenterID());
    ClearLayer(RouteLayer);
    ClearLayer(SECARouteLayer);
}

// Reports a routing point to the view without calling the base class. When routing points may not
// be changed, the view gets OnCanNotChangeRoutingPoint and nothing else happens.
void TkrGlobe::RoutingPointClick(TAtlasObject *GlobeObject)
{
    if (!GlobeObject)
        return;
    if (!Properties().DistanceOptions().CanChangeRoutingPoint) {
        if (OnCanNotChangeRoutingPoint)
            OnCanNotChangeRoutingPoint(this);
        return;
    }
    if (FDragObject) {
        EndDrag();
        RedrawLayers();
    }
    // The object's value is the key into the port file. Without a file, or for a value the file
    // does not know, the click is dropped and the selection marks stay.
    const TmtCustomPTDFile *ports = Properties().Port().PTDFile();
    _PTD_PORT *routingPoint = ports ? ports->GetRoutingPoint(static_cast<qint32>(GlobeObject->Value())) : nullptr;
    if (!routingPoint)
        return;
    if (OnRoutingPointClick)
        OnRoutingPointClick(this, routingPoint);
    ClearSelectRoutingPoints();
}

// Undoes both things MapMouseDown did to start the drag: it forgets the marker and gives map
// rotation back to the left button.
void TkrGlobe::EndDrag()
{
    FDragObject = nullptr;
    MouseRotateButton = TAtlasMouseButton::mzbLeft;
}

// The view hears of the press for every button, with the position in FCurrentPointLL rather than
// one worked out from X and Y. Only the left button can go on to pick up the custom-port marker.
void TkrGlobe::MapMouseDown(Qt::MouseButton Button, std::int32_t X, std::int32_t Y)
{
    if (OnMouseDownOnMap) {
        const TGeoPoint at = TmtGlobeUtils::PointLLToGeoPoint(FCurrentPointLL);
        OnMouseDownOnMap(this, at.Latitude, at.Longitude);
    }
    if (Button != Qt::LeftButton)
        return;
    TAtlasObject *object = Layers().ObjectAtXY(X, Y);
    const auto *source = object ? object->Parent() : nullptr;
    const TAtlasLayer *layer = GetLayer(EditableCustomPortLayer);
    // Only an object held by the custom-port layer itself counts as the marker; a press on
    // anything else leaves the drag state alone.
    if (!object || !layer || !layer->Visible() || source != layer->ObjectsIfAny())
        return;
    const TAtlasPresenter *presenter = layer->FindPresenter(object->PresenterID());
    if (!presenter || presenter->Hidden())
        return;
    FObj_clicked = true;
    SetGlobeCursor(crGlobeHandDown);
    if (object->Hidden())
        return;
    FDragObject = object;
    // With no button set to rotate, the map keeps still while the marker is moved.
    MouseRotateButton = TAtlasMouseButton::mzbNone;
    update();
}

// A moved marker of the custom port follows the pointer; otherwise the view
// hears which object the pointer is over.
void TkrGlobe::MouseMove(Qt::MouseButtons AButtons, Qt::KeyboardModifiers AShift, std::int32_t AX, std::int32_t AY)
{
    TmtGlobe::MouseMove(AButtons, AShift, AX, AY);
    // No tracking while the map itself is being turned. During a marker drag the rotate button is
    // mzbNone, so this test lets the move through even with FMapMoving set.
    if (!isVisible() || (FMapMoving && MouseRotateButton != TAtlasMouseButton::mzbNone)
        || AButtons.testFlag(Qt::RightButton))
        return;
    if (FDragObject) {
        const TAtlasLayer *layer = GetLayer(EditableCustomPortLayer);
        if (!layer || FDragObject->Parent() != layer->ObjectsIfAny())
            return;
        const TAtlasPresenter *presenter = layer->FindPresenter(FirstPresenterID(*layer));
        if (presenter && presenter->Hidden())
            return;
        // The marker is moved and redrawn before the view is told, so a handler finds it at the
        // reported position.
        FDragObject->SetCentroid(FCurrentPointLL);
        RedrawLayers();
        if (OnEditableCustomPointChange)
            OnEditableCustomPointChange(this, TmtGlobeUtils::PointLLToGeoPoint(FCurrentPointLL));
        // While a marker is dragged, objects under the pointer are not reported.
        return;
    }
    TAtlasObject *object = Layers().ObjectAtXY(AX, AY);
    const TAtlasLayer *layer = object ? LayerOf(*object) : nullptr;
    if (!layer || !layer->Visible())
        return;
    if (layer->Name() == EditableCustomPortLayer)
        SetGlobeCursor(crGlobeHand);
    // The id is that of the object, not its value; points from DrawPoints are given only a value.
    if (OnMouseMoveOnObject && !layer->Name().isEmpty())
        OnMouseMoveOnObject(this, layer->Name(), object->ID());
}

// Reached through OnRouteChanged, which the constructor connects. The id and sequence number come
// from the route records and the position from the object itself; an object without a record is no
// way point and is ignored.
void TkrGlobe::WayPointMoved(TAtlasObject *AObject)
{
    const TPointData *record = AObject ? RouteRecords().Point(AObject) : nullptr;
    if (!record || !OnWayPointMoved)
        return;
    const TGeoPoint at = TmtGlobeUtils::PointLLToGeoPoint(AObject->GetCentroid());
    _WAYPOINT wayPoint;
    wayPoint.ID = record->ID;
    wayPoint.Seq = record->Seq;
    wayPoint.Longitude = at.Longitude;
    wayPoint.Latitude = at.Latitude;
    OnWayPointMoved(this, wayPoint);
}

// A press and a release more than two pixels apart were a drag, not a click.
void TkrGlobe::DoOnObjectClick(TAtlas4 *ASender, TAtlasObject *AObject)
{
    if (!AObject)
        return;
    if (!BeginObjectClick(AObject))
        return;
    const TAtlasLayer *layer = LayerOf(*AObject);
    const QString layerName = layer ? layer->Name() : QString();
    static const QSet<QString> PointClickLayers = {QStringLiteral("Typhoon"), QStringLiteral("TyphoonRemainRoute"),
                                                   QStringLiteral("TyphoonPasseRoute"), QStringLiteral("AISPoint")};
    // Object ids are not unique across layers: the first drawn point and the custom-port marker
    // can both have id 1. The dictionary entry must therefore name the clicked layer as well
    // before OnPointClick is raised.
    const auto entry = FPointDictionary.find(AObject->ID());
    if (OnPointClick && (PointClickLayers.contains(layerName) || FClickableLayerList.contains(layerName))
        && entry != FPointDictionary.end() && entry->second.LayerName == layerName)
        OnPointClick(this, AObject->ID());
    // The base class gets the click whether or not OnPointClick was raised.
    TmtGlobe::DoOnObjectClick(ASender, AObject);
}

void TkrGlobe::ShowHint(const QString &AHintStr)
{
    TmtToolTips *hint = PortHint();
    if (!hint)
        return;
    hint->raise();
    hint->ShowToolTips(AHintStr, Qt::black);
    if (!hint->isVisible())
        hint->show();
}

// The hint is raised after the base class has done its part, and only if the object's presenter is
// not hidden.
void TkrGlobe::ShowPortHint(TAtlasObject *AGlobeObject)
{
    TmtGlobe::ShowPortHint(AGlobeObject);
    const TAtlasLayer *layer = AGlobeObject ? LayerOf(*AGlobeObject) : nullptr;
    const TAtlasPresenter *presenter = layer ? layer->FindPresenter(AGlobeObject->PresenterID()) : nullptr;
    if (presenter && !presenter->Hidden() && PortHint())
        PortHint()->raise();
}

// Brings the hint window back to the front once the base class has made its presenter.
void TkrGlobe::CreateTempPresenter()
{
    TmtGlobe::CreateTempPresenter();
    if (PortHint())
        PortHint()->raise();
}

// Paints the lines as one block with a common left edge, placed so that the widest line ends 10
// pixels from the right border. An empty description or a canvas without a painter draws nothing.
void TkrGlobe::RenderDescription()
{
    if (FDescription.isEmpty())
        return;
    QPainter *dc = GlobeCanvas().PreparedDC();
    if (!dc)
        return;
    QFont font(QStringLiteral("Roboto"));
    // A size of 0, the initial value, keeps the default size of the font.
    if (FDescriptionFontSize > 0)
        font.setPointSize(FDescriptionFontSize);
    font.setBold(FDescriptionFontStyle.testFlag(fsBold));
    font.setItalic(FDescriptionFontStyle.testFlag(fsItalic));
    font.setUnderline(FDescriptionFontStyle.testFlag(fsUnderline));
    font.setStrikeOut(FDescriptionFontStyle.testFlag(fsStrikeOut));
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &line : FDescription)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The painter is shared with the rest of the render, so its font and pen are put back
    // afterwards.
    dc->save();
    dc->setFont(font);
    dc->setPen(ToQColor(FDescriptionColor));
    // With a width of 800 and a widest line of 150 the block starts at 640. If a line is wider
    // than the map, x turns negative and the start of the text is cut off.
    const int x = width() - widest - 10;
    int y = 5;
    for (const QString &line : FDescription) {
        // y is the top of the line, while drawText wants the baseline, hence the added ascent.
        // With a line height of 14 the tops lie at 5, 20 and 35.
        dc->drawText(x, y + metrics.ascent(), line);
        y += metrics.height() + 1;
    }
    dc->restore();
}

void TkrGlobe::RenderCircles()
{
    TAtlasCanvas &canvas = GlobeCanvas();
    for (const TmtrGlobeCircle &circle : FCircleList) {
        const TPointLL centre = DDToPointLL(RouteLongitude(circle.Position.Longitude), circle.Position.Latitude);
        FCirclePen.Define(circle.Color, TPenStyle::psDot, circle.Width, TAtlasUnitTypes::Pixel);
        // The pen has to be applied to the canvas before each circle, since colour and width may
        // differ from one to the next.
        FCirclePen.RenderAttribute(canvas, false);
        RenderCircle(centre, GlobeUnitsFrom(circle.Radius, TAtlasUnitTypes::NauticalMile), 36);
    }
}

// The order decides what covers what: the description is painted before the base class renders,
// the circles after it and so on top.
void TkrGlobe::DoOnRender(TAtlas4 *ASender)
{
    RenderDescription();
    TmtGlobe::DoOnRender(ASender);
    RenderCircles();
}
