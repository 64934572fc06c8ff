// The route, routing-point and selected-port drawing of the program's map
// control, and the line primitives that every drawn leg, free-route leg and
// area edge of the map goes through.

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "mtCustomPTDFile.h"
#include "mtGlobe.h"
#include "mtCustomUtils.h"
#include "mtGlobeCalcUtil.h"
#include "mtGlobeSECAPolygonUtil.h"
#include "mtGlobeUtils.h"
#include "mtGlobeViewOptions.h"

#include <cmath>

namespace {

const QString PortsLayer = QStringLiteral("Ports");
const QString SelectedPortsLayer = QStringLiteral("SelectedPorts");
const QString MouseOverPortLayer = QStringLiteral("MouseOverPort");
const QString SelectRoutingPointsLayer = QStringLiteral("SelectRoutingPoints");
const QString RouteLayer = QStringLiteral("Route");
const QString RouteFontName = QStringLiteral("Roboto");
// The window text colour of the route titles, as the screen shows it.
constexpr TColor WindowTextColor = clBlack;
// An ECA stretch this long or longer is split along the great circle.
constexpr long double GreatCircleSplitLength = 50.0L;

// One point per this many of the map distance unit: dense enough that every
// projection shows the curve of the line.
constexpr long double DensifyStep = 10.0L;

// The start, the points at k / n of the line for k = 1..n with n = d / 10
// rounded up, and the end: n + 2 points, the last two equal.
template <class TPointAt>
void AppendDensified(TGeoDataObject &AObject, const TPointLL &AFromLL, const TPointLL &AToLL, long double ADistance,
                     const TPointAt &APointAt)
{
    TPointStore &chain = AObject.Chains().GetChain(0);
    chain.Add(AFromLL);
    const auto count = static_cast<std::int64_t>(std::ceil(ADistance / DensifyStep));
    for (std::int64_t k = 1; k <= count; ++k)
        chain.Add(APointAt(static_cast<long double>(k) / static_cast<long double>(count)));
    chain.Add(AToLL);
    AObject.ObjectState.setFlag(osValidMER, false);
}

// Way point 1203 of sequence 4 named SINGAPORE: "1203[seq:4] (SINGAPORE)".
QString WayPointTitle(const _WAYPOINT &AWayPoint)
{
    QString title = QStringLiteral("%1[seq:%2]").arg(AWayPoint.ID).arg(AWayPoint.Seq);
    if (!AWayPoint.Name.isEmpty())
        title += QStringLiteral(" (%1)").arg(AWayPoint.Name);
    return title;
}

_PTD_PORT *PortOf(TAtlasObjectSource &AObjects, std::int32_t AIndex)
{
    return static_cast<_PTD_PORT *>(AObjects.GetUserObject(AIndex));
}

} // namespace

void TmtGlobe::FreeMapObject(TAtlasObject &AObject)
{
    FRouteRecords.Forget(AObject);
    Layers().ForgetObject(&AObject);
    for (TAtlasObject **kept : {&FSelectedPort, &FSelectedWaypoint, &FSelectedLine, &FDragObject,
                                &FSelectedPolygonPoint, &FSelectedPolygonLine})
        if (*kept == &AObject)
            *kept = nullptr;
    if (TAtlasObjectSource *source = AObject.Parent())
        source->Delete(&AObject).reset();
}

// The mark keeps the port's ID as its value, so that removing it later never
// reads a port record that a reload of the port data file has freed.
std::int32_t TmtGlobe::AddSelectedPort(_PTD_PORT *Port, const QString &Title, long double Lat, long double Lon,
                                       bool AISPoint, bool LocateObject)
{
    TAtlasLayer *layer = GetLayer(SelectedPortsLayer);
    if (!layer)
        return 0;
    const std::int32_t portID = Port ? Port->ID : 0;
    if (portID != 0) {
        if (TAtlasLayer *ports = GetLayer(PortsLayer)) {
            TAtlasObjectSource &objects = ports->Objects();
            for (std::int32_t index = 0; index < objects.Count(); ++index) {
                const _PTD_PORT *port = PortOf(objects, index);
                if (port && port->ID == portID)
                    objects.SetPresenterID(index, 0);
            }
        }
    }
    const TAtlasPresenterStore &presenters = layer->Presenters();
    TAtlasObjectSource &marks = layer->Objects();
    const std::int32_t id = marks.Count() > 0 ? marks.GetObject(marks.Count() - 1).ID() + 1 : 1;
    auto *mark = new TGeoDataObject(&marks);
    mark->SetCentroid(DDToPointLL(Lon, Lat));
    mark->SetTitle(AISPoint ? QString() : Title);
    mark->SetPresenterID(presenters.Count() > 0 ? presenters.GetPresenter(0).PresenterID() : 0);
    mark->SetID(id);
    mark->SetUserObject(Port);
    mark->SetValue(portID);
    if (LocateObject)
        LocateToObject(mark);
    if (TAtlasLayer *mouseOver = GetLayer(MouseOverPortLayer); mouseOver && mouseOver->Objects().Count() > 0) {
        FreeMapObject(mouseOver->Objects().GetObject(0));
        RedrawLayers();
    }
    return id;
}

void TmtGlobe::RestorePortMarks(std::int32_t APortID)
{
    TAtlasLayer *ports = GetLayer(PortsLayer);
    if (!ports)
        return;
    TAtlasObjectSource &objects = ports->Objects();
    for (std::int32_t index = 0; index < objects.Count(); ++index) {
        const _PTD_PORT *port = PortOf(objects, index);
        if (port && port->ID == APortID)
            objects.SetPresenterID(index, GetPresenterIDByPort(port));
    }
}

void TmtGlobe::DeleteSelectedPort(std::int32_t PortObjectID)
{
    TAtlasLayer *layer = PortObjectID < 1 ? nullptr : GetLayer(SelectedPortsLayer);
    TAtlasObject *mark = layer ? layer->ObjectByID(PortObjectID) : nullptr;
    if (!mark)
        return;
    if (mark->UserObject())
        RestorePortMarks(static_cast<std::int32_t>(mark->Value()));
    if (TAtlasLayer *mouseOver = GetLayer(MouseOverPortLayer); mouseOver && mouseOver->Objects().Count() > 0) {
        FreeMapObject(mouseOver->Objects().GetObject(0));
        RedrawLayers();
    }
    FreeMapObject(*mark);
}

void TmtGlobe::ClearSelectRoutingPoints()
{
    TAtlasLayer *layer = GetLayer(SelectRoutingPointsLayer);
    if (!layer)
        return;
    TAtlasObjectSource &objects = layer->Objects();
    for (std::int32_t index = objects.Count() - 1; index >= 0; --index)
        FreeMapObject(objects.GetObject(index));
}

void TmtGlobe::ClearRoute(std::int32_t PresenterID)
{
    TAtlasLayer *route = PresenterID < 1 ? nullptr : GetLayer(RouteLayer);
    if (!route)
        return;
    ClearRouteChain(*route, PresenterID);
    RedrawLayers();
}

double TmtGlobe::RouteLongitude(double ALongitude)
{
    if (ALongitude == 90.0)
        return 90.0000001;
    if (ALongitude == -90.0)
        return -90.0000001;
    return ALongitude;
}

std::unique_ptr<TPolylinePresenter> TmtGlobe::RouteLinePresenter(TColor AColor, std::int32_t AWidth, bool ADotted,
                                                                 bool AUseGDIPlus)
{
    auto presenter = std::make_unique<TPolylinePresenter>(this, 0);
    presenter->PolyPen().SetPenColor(AColor);
    presenter->PolyPen().SetPenWidth(ADotted ? 1 : AWidth);
    presenter->PolyPen().SetPenStyle(ADotted ? TPenStyle::psDot : TPenStyle::psSolid);
    presenter->SetTitleAlignment(TTitleAlignment::taNone);
    presenter->TitleFont().SetFontName(RouteFontName);
    presenter->TitleFont().SetFontSize(10);
    presenter->TitleFont().SetFontColor(WindowTextColor);
    presenter->SetUseGDIPlus(AUseGDIPlus);
    return presenter;
}

// The objects of one route form a chain, way point, leg, way point, ...,
// through their records, which the dragging of way points and the clearing
// walk. A leg's two way points move off the 90th meridians when the leg is
// drawn, so a first way point there keeps its own position.
void TmtGlobe::DrawRouteChain(const TRouteChainLayers &ALayers, const std::vector<TRouteChainPoint> &APoints,
                              const TDrawChainLeg &ADrawLeg)
{
    TmtGlobeRouteRecords &records = FRouteRecords;
    TAtlasObject *previous = nullptr;
    for (std::size_t index = 0; index < APoints.size(); ++index) {
        _WAYPOINT &wayPoint = *APoints[index].WayPoint;
        const std::int32_t portIdx = APoints[index].PortIdx;
        TGeoDataObject *leg = nullptr;
        if (index > 0) {
            _WAYPOINT &start = *APoints[index - 1].WayPoint;
            start.Longitude = RouteLongitude(start.Longitude);
            wayPoint.Longitude = RouteLongitude(wayPoint.Longitude);
            leg = new TGeoDataObject(&ALayers.RouteLayer->Objects());
            leg->SetPresenterID(ALayers.LinePresenterID);
            TLineData &line = records.AddLine(*leg);
            line.FromPoint = previous;
            line.Voyage = ALayers.Voyage;
            line.IsSHW = ALayers.Voyage != nullptr;
            line.PortIdx = portIdx;
            if (TPointData *startRecord = records.Point(previous))
                startRecord->ToLine = leg;
            ADrawLeg(*leg, DDToPointLL(start.Longitude, start.Latitude),
                     DDToPointLL(wayPoint.Longitude, wayPoint.Latitude), portIdx);
            leg->SetClosed(true);
        }
        auto *point = new TGeoDataObject(&ALayers.WayPointLayer->Objects());
        TPointData &record = records.AddPoint(*point);
        record.FromLine = leg;
        record.Name = wayPoint.Name;
        record.ID = wayPoint.ID;
        record.Seq = wayPoint.Seq;
        record.Voyage = ALayers.Voyage;
        record.IsSHW = ALayers.Voyage != nullptr;
        record.PortIdx = portIdx;
        point->SetTitle(WayPointTitle(wayPoint));
        point->SetCentroid(DDToPointLL(wayPoint.Longitude, wayPoint.Latitude));
        point->SetPresenterID(ALayers.WayPointPresenterID);
        if (ALayers.WayPointsHidden)
            point->SetHidden(true);
        if (leg)
            records.Line(leg)->ToPoint = point;
        previous = point;
    }
}

// Each pair of walked points is split at the ECA borders; a part is drawn
// when the point where it begins lies inside, and the last part also when
// the last point does.
void TmtGlobe::DrawECAParts(TAtlasLayer &ALayer, std::int32_t APresenterID, const std::vector<TGeoPoint> &AWalked,
                            bool ARhumbline, TSecaLegSplitter &ASplitter)
{
    const auto drawPart = [&](const TGeoPointForSeca &AFrom, const TGeoPointForSeca &ATo) {
        if (TmtCustomUtils::IsInIgnoredLocalECA(AFrom.Longitude, AFrom.Latitude)
            || TmtCustomUtils::IsInIgnoredLocalECA(ATo.Longitude, ATo.Latitude))
            return;
        auto *part = new TGeoDataObject(&ALayer.Objects());
        part->SetPresenterID(APresenterID);
        DrawRouteLineForOption(part, DDToPointLL(AFrom.Longitude, AFrom.Latitude),
                               DDToPointLL(ATo.Longitude, ATo.Latitude), ARhumbline);
        part->SetClosed(true);
    };
    TGeoPointsForSeca points;
    for (std::size_t index = 1; index < AWalked.size(); ++index) {
        const TGeoPoint &from = AWalked[index - 1];
        const TGeoPoint &to = AWalked[index];
        const bool straight = ARhumbline
                              || TmtGlobeCalcUtil::GetGreatCircleDistance(from.Longitude, from.Latitude, to.Longitude,
                                                                          to.Latitude, TAtlasUnitTypes::NauticalMile)
                                     < GreatCircleSplitLength;
        points.clear();
        if (!ASplitter.Split(DDToPointLL(from.Longitude, from.Latitude), DDToPointLL(to.Longitude, to.Latitude), points,
                             TAtlasUnitTypes::NauticalMile, 0, straight)
            || points.size() < 2)
            continue;
        for (std::size_t k = 0; k + 1 < points.size(); ++k)
            if (points[k].Seca)
                drawPart(points[k], points[k + 1]);
        if (points.size() >= 3 && points.back().Seca)
            drawPart(points[points.size() - 2], points.back());
    }
}

// The walk follows the chain leg, way point, leg from the route's first leg:
// each way point goes as the start of the leg after it, the last one as the
// end of the last leg. Legs of the route that the walk cannot reach (their
// way points were freed with their layer) go afterwards, so that no leg is
// left drawn with a freed presenter. A route of one way point has no leg:
// its way point stays, as it is not drawn with the route's presenter.
void TmtGlobe::ClearRouteChain(TAtlasLayer &ARouteLayer, std::int32_t APresenterID)
{
    TAtlasObjectSource &legs = ARouteLayer.Objects();
    TAtlasObject *leg = nullptr;
    for (std::int32_t index = 0; index < legs.Count() && !leg; ++index)
        if (legs.GetPresenterID(index) == APresenterID)
            leg = &legs.GetObject(index);
    while (leg) {
        TAtlasObject *next = nullptr;
        if (const TLineData *record = FRouteRecords.Line(leg)) {
            if (record->FromPoint)
                FreeMapObject(*record->FromPoint);
            if (TAtlasObject *end = record->ToPoint) {
                const TPointData *point = FRouteRecords.Point(end);
                next = point ? point->ToLine : nullptr;
                if (!next)
                    FreeMapObject(*end);
            }
        }
        FreeMapObject(*leg);
        leg = next;
    }
    for (std::int32_t index = legs.Count() - 1; index >= 0; --index)
        if (legs.GetPresenterID(index) == APresenterID)
            FreeMapObject(legs.GetObject(index));
    TAtlasPresenterStore &presenters = ARouteLayer.Presenters();
    presenters.Delete(presenters.ByID(APresenterID, false)).reset();
}

void TmtGlobe::DrawRhumbLine(TGeoDataObject *GeoObject, const TPointLL &FromLL, const TPointLL &ToLL)
{
    if (!GeoObject)
        return;
    const long double distance =
        TmtGlobeCalcUtil::GetDistanceLLToLL(FromLL, ToLL, true, GetDistanceGlobeUnitTypes(), 0);
    AppendDensified(*GeoObject, FromLL, ToLL, distance,
                    [&](long double AAlpha) { return TmtGlobeCalcUtil::GetRhumblinePoint(FromLL, ToLL, AAlpha); });
}

void TmtGlobe::DrawGreatCircleLine(TGeoDataObject *GeoObject, const TPointLL &FromLL, const TPointLL &ToLL)
{
    if (!GeoObject)
        return;
    const long double distance = TmtGlobeCalcUtil::GetDistanceLLToLL(
        FromLL, ToLL, false, GetDistanceGlobeUnitTypes(), Properties().NavigationOptions().VeerPointInterval);
    AppendDensified(*GeoObject, FromLL, ToLL, distance,
                    [&](long double AAlpha) { return TmtGlobeCalcUtil::GreatCirclePoint(FromLL, ToLL, AAlpha); });
}

void TmtGlobe::DrawRouteLineForOption(TGeoDataObject *GeoObject, const TPointLL &FromLL, const TPointLL &ToLL,
                                      bool Rhumbline)
{
    if (Rhumbline)
        DrawRhumbLine(GeoObject, FromLL, ToLL);
    else
        DrawGreatCircleLine(GeoObject, FromLL, ToLL);
}

void TmtGlobe::DrawRouteLineForOption(TGeoDataObject *GeoObject, const TPointLL &FromLL, const TPointLL &ToLL,
                                      bool Rhumbline, std::int32_t VeerPointInterval,
                                      std::vector<TGeoPoint> &RhumVeerWayPoints)
{
    static_cast<void>(Rhumbline);
    if (!GeoObject)
        return;
    const std::vector<TGeoPoint> veerPoints = TmtGlobeUtils::GetRhumVeerPoints(FromLL, ToLL, VeerPointInterval);
    DrawRhumbLinesThrough(*GeoObject, veerPoints);
    RhumVeerWayPoints.insert(RhumVeerWayPoints.end(), veerPoints.begin(), veerPoints.end());
}

void TmtGlobe::DrawRhumbLinesThrough(TGeoDataObject &GeoObject, const std::vector<TGeoPoint> &Points)
{
    for (std::size_t index = 1; index < Points.size(); ++index)
        if (Points[index - 1] != Points[index])
            DrawRhumbLine(&GeoObject, TmtGlobeUtils::GeoPointToPointLL(Points[index - 1]),
                          TmtGlobeUtils::GeoPointToPointLL(Points[index]));
}

void TmtGlobe::DrawVeerRhumbLine(TGeoDataObject *GeoObject, const TPointLL &FromLL, const TPointLL &ToLL,
                                 std::int32_t VeerPointInterval)
{
    if (!GeoObject || VeerPointInterval < 1)
        return;
    const long double distance =
        TmtGlobeCalcUtil::GetDistanceLLToLL(FromLL, ToLL, false, GetDistanceGlobeUnitTypes(), 0);
    const long double interval = VeerPointInterval;
    const auto pieces = static_cast<std::int64_t>(std::ceil(distance / interval));
    for (std::int64_t k = 0; k < pieces; ++k) {
        const long double from = static_cast<long double>(k) * interval / distance;
        const long double to = std::min(1.0L, static_cast<long double>(k + 1) * interval / distance);
        DrawRhumbLine(GeoObject, TmtGlobeCalcUtil::GreatCirclePoint(FromLL, ToLL, from),
                      TmtGlobeCalcUtil::GreatCirclePoint(FromLL, ToLL, to));
    }
}

void TmtGlobe::DrawFreeRouteRhumbLine(TGeoDataObject *GeoObject, const TPointLL &FromLL, const TPointLL &ToLL)
{
    if (!GeoObject)
        return;
    const long double distance =
        TmtGlobeViewOptions::GetDistanceLLToLLForFreeRoute(FromLL, ToLL, true, GetDistanceGlobeUnitTypes());
    AppendDensified(*GeoObject, FromLL, ToLL, distance,
                    [&](long double AAlpha) { return TmtGlobeCalcUtil::GetRhumblinePoint(FromLL, ToLL, AAlpha); });
}
