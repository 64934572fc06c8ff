// The route, routing-point and selected-port drawing of the program's map
// control, and the line primitives that every drawn leg, free-route leg and
// area edge of the map goes through.

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "mtCustomPTDFile.h"
#include "mtGlobe.h"
#include "mtGlobeCalcUtil.h"
#include "mtGlobeViewOptions.h"

#include <cmath>

namespace {

const QString PortsLayer = QStringLiteral("Ports");
const QString SelectedPortsLayer = QStringLiteral("SelectedPorts");
const QString MouseOverPortLayer = QStringLiteral("MouseOverPort");
const QString SelectRoutingPointsLayer = QStringLiteral("SelectRoutingPoints");
const QString RouteLayer = QStringLiteral("Route");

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

// The walk follows the chain leg, way point, leg from the route's first leg:
// each way point goes as the start of the leg after it, the last one as the
// end of the last leg. Legs of the route that the walk cannot reach (their
// way points were freed with their layer) go afterwards, so that no leg is
// left drawn with a freed presenter. A route of one way point has no leg:
// its way point stays, as it is not drawn with the route's presenter.
void TmtGlobe::ClearRoute(std::int32_t PresenterID)
{
    TAtlasLayer *route = PresenterID < 1 ? nullptr : GetLayer(RouteLayer);
    if (!route)
        return;
    TAtlasObjectSource &legs = route->Objects();
    TAtlasObject *leg = nullptr;
    for (std::int32_t index = 0; index < legs.Count() && !leg; ++index)
        if (legs.GetPresenterID(index) == PresenterID)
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
        if (legs.GetPresenterID(index) == PresenterID)
            FreeMapObject(legs.GetObject(index));
    TAtlasPresenterStore &presenters = route->Presenters();
    presenters.Delete(presenters.ByID(PresenterID, false)).reset();
    RedrawLayers();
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
