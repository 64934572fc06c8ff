// The route stretches of monitored voyages on the program's map control: the
// planned route as one chain of legs with editable way points, the part of
// the current leg already sailed, the rest of the voyage, and the parts
// inside emission control areas. Every stretch is drawn as the voyage
// measures its legs (rhumb line, with veer points when it has an interval,
// or great circle), so the stretches lie on the planned route.

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "mtGlobe.h"
#include "mtGlobeForDistancePointImage.h"
#include "mtGlobeMarkPresenters.h"
#include "mtGlobeSECA.h"
#include "mtGlobeSECAPolygonUtil.h"
#include "mtGlobeUtils.h"
#include "mtPGNFile.h"

#include <algorithm>

namespace {

const QString SHWRouteLayer = QStringLiteral("SHWRoute");
const QString SHWRemainRouteLayer = QStringLiteral("SHWRemainRoute");
const QString SHWSECARouteLayer = QStringLiteral("SHWSECARoute");
const QString WayPointsForSHWLayer = QStringLiteral("WayPointsForSHW");

bool DrawsVeerPoints(const TmtVoyageData2 &AVoyage)
{
    return AVoyage.Rhumbline && AVoyage.VeerInterval > 0;
}

// One step of a voyage's line, as the voyage measures its legs; the veer
// points of a rhumb line with an interval are appended to AVeerPoints.
void DrawVoyageStep(TmtGlobe &AGlobe, const TmtVoyageData2 &AVoyage, TGeoDataObject &ALine, const TPointLL &AFromLL,
                    const TPointLL &AToLL, std::vector<TGeoPoint> &AVeerPoints)
{
    if (DrawsVeerPoints(AVoyage))
        AGlobe.DrawRouteLineForOption(&ALine, AFromLL, AToLL, true, AVoyage.VeerInterval, AVeerPoints);
    else
        AGlobe.DrawRouteLineForOption(&ALine, AFromLL, AToLL, AVoyage.Rhumbline);
}

std::vector<TGeoPoint> Positions(const std::vector<_WAYPOINT> &AWayPoints)
{
    std::vector<TGeoPoint> positions;
    positions.reserve(AWayPoints.size());
    for (const _WAYPOINT &wayPoint : AWayPoints)
        positions.push_back(TGeoPoint::Create(TmtGlobe::RouteLongitude(wayPoint.Longitude), wayPoint.Latitude));
    return positions;
}

// One line object of the presenter through the points: veer points joined by
// rhumb lines, way points as the voyage draws its legs. Nothing below two points.
void AddStretch(TmtGlobe &AGlobe, TAtlasLayer &ALayer, std::int32_t APresenterID, const std::vector<TGeoPoint> &APoints,
                bool AVeerPoints, const TmtVoyageData2 &AVoyage)
{
    if (APoints.size() < 2)
        return;
    auto *line = new TGeoDataObject(&ALayer.Objects());
    line->SetPresenterID(APresenterID);
    if (AVeerPoints) {
        AGlobe.DrawRhumbLinesThrough(*line, APoints);
    } else {
        std::vector<TGeoPoint> veerPoints;
        for (std::size_t index = 1; index < APoints.size(); ++index)
            DrawVoyageStep(AGlobe, AVoyage, *line, TmtGlobeUtils::GeoPointToPointLL(APoints[index - 1]),
                           TmtGlobeUtils::GeoPointToPointLL(APoints[index]), veerPoints);
    }
    line->SetClosed(true);
}

// Veer points when the caller has them, else the stretch's way points.
void AddStretch(TmtGlobe &AGlobe, TAtlasLayer &ALayer, std::int32_t APresenterID, const _DISTANCE_DATA &ADistanceData,
                const std::vector<TGeoPoint> &AVeerPoints, const TmtVoyageData2 &AVoyage)
{
    if (AVeerPoints.empty())
        AddStretch(AGlobe, ALayer, APresenterID, Positions(ADistanceData.WayPoints), false, AVoyage);
    else
        AddStretch(AGlobe, ALayer, APresenterID, AVeerPoints, true, AVoyage);
}

std::unique_ptr<TPointPresenter> WayPointPresenter(TmtGlobe &AGlobe)
{
    const QImage &picture = AGlobe.Properties().ForDistanceLayer().PointImages().Waypoint();
    auto presenter = std::make_unique<TPointPresenter>(&AGlobe, 0);
    presenter->SetPointType(TPointPresenterType::ppImage);
    if (!picture.isNull())
        presenter->SetImage(new QImage(TransparentPictureCopy(picture)));
    presenter->SetPointSize(picture.isNull() ? 0 : picture.width());
    presenter->SetTitleAlignment(TTitleAlignment::taTop);
    presenter->TitleFont().SetFontName(mtGlobeMarks::TitleFontName);
    presenter->TitleFont().SetFontSize(10);
    presenter->TitleFont().SetFontColor(clWindowText);
    return presenter;
}

// The way points of every leg in order. A leg begins where the one before it
// ended, at the same port: that way point is drawn once, with the leg it
// ends, so that the chain has no leg of length 0 and no second point to drag.
std::vector<TRouteChainPoint> ChainPoints(TmtVoyageData2 &AVoyage)
{
    std::vector<TRouteChainPoint> points;
    for (std::size_t legIndex = 0; legIndex < AVoyage.PortLists.size(); ++legIndex) {
        std::vector<_WAYPOINT> &wayPoints = AVoyage.PortLists[legIndex]->DistanceData.WayPoints;
        for (std::size_t index = 0; index < wayPoints.size(); ++index) {
            _WAYPOINT &wayPoint = wayPoints[index];
            const bool joint = index == 0 && !points.empty() && points.back().WayPoint->Longitude == wayPoint.Longitude
                               && points.back().WayPoint->Latitude == wayPoint.Latitude;
            if (!joint)
                points.push_back({&wayPoint, static_cast<std::int32_t>(legIndex)});
        }
    }
    return points;
}

// The leg the vessel sails or is about to sail: the first passed leg it has
// not arrived at the end of, or the leg after the first one it has.
std::int32_t WayPointStartLeg(const TmtVoyageData2 &AVoyage)
{
    for (std::size_t index = 0; index < AVoyage.PortLists.size(); ++index) {
        const TmtPortList &leg = *AVoyage.PortLists[index];
        if (!IsLegFlagSet(leg.PassRoute))
            continue;
        if (IsLegFlagClear(leg.TArrReportTimeIn))
            return static_cast<std::int32_t>(index);
        if (IsLegFlagSet(leg.TArrReportTimeIn))
            return static_cast<std::int32_t>(index + 1);
    }
    return 0;
}

} // namespace

std::int32_t TmtGlobe::DrawSHWRoute(PmtVoyageData2 AVoyage, TColor LineColor, std::int32_t LineWidth, bool DotLine)
{
    TAtlasLayer *route = GetLayer(SHWRouteLayer);
    TAtlasLayer *wayPoints = GetLayer(WayPointsForSHWLayer);
    if (!AVoyage || !route || !wayPoints)
        return 0;
    TRouteChainLayers chain;
    chain.RouteLayer = route;
    chain.LinePresenterID = route->Presenters().Add(RouteLinePresenter(LineColor, LineWidth, DotLine, true));
    chain.WayPointLayer = wayPoints;
    chain.WayPointPresenterID = wayPoints->Presenters().Add(WayPointPresenter(*this));
    chain.Voyage = AVoyage;
    chain.WayPointsHidden = true;
    AVoyage->RoutePresenterID = chain.LinePresenterID;
    AVoyage->WayPointsPresenterID = chain.WayPointPresenterID;

    const bool veer = DrawsVeerPoints(*AVoyage);
    if (veer)
        for (PmtPortList leg : AVoyage->PortLists)
            leg->RhumVeerWayPoints.clear();
    DrawRouteChain(
        chain, ChainPoints(*AVoyage),
        [this, AVoyage](TGeoDataObject &ALeg, const TPointLL &AFromLL, const TPointLL &AToLL, std::int32_t APortIdx) {
            DrawVoyageStep(*this, *AVoyage, ALeg, AFromLL, AToLL,
                           AVoyage->PortLists[static_cast<std::size_t>(APortIdx)]->RhumVeerWayPoints);
        });
    // Each piece gave both its ends, so every inner veer point came twice.
    if (veer)
        for (PmtPortList leg : AVoyage->PortLists) {
            std::vector<TGeoPoint> &points = leg->RhumVeerWayPoints;
            points.erase(std::unique(points.begin(), points.end()), points.end());
        }
    return chain.LinePresenterID;
}

std::int32_t TmtGlobe::DrawSHWPassedRoute(const _DISTANCE_DATA &DistanceData, TColor LineColor, std::int32_t LineWidth,
                                          bool DotLine, const std::vector<TGeoPoint> &PassedRouteVeerPoint,
                                          PmtVoyageData2 AVoyage)
{
    static_cast<void>(DotLine);
    TAtlasLayer *layer = GetLayer(SHWRemainRouteLayer);
    const std::int32_t passed = GetPassRouteIdx(AVoyage);
    if (!layer || passed == -1)
        return 0;
    const std::int32_t presenterID = layer->Presenters().Add(RouteLinePresenter(LineColor, LineWidth, false, true));
    // Once the vessel has arrived at the end of that leg, what it sailed is
    // the voyage's own track.
    if (IsLegFlagSet(AVoyage->PortLists[static_cast<std::size_t>(passed)]->TArrReportTimeIn))
        AddStretch(*this, *layer, presenterID, AVoyage->DistanceData, {}, *AVoyage);
    else
        AddStretch(*this, *layer, presenterID, DistanceData, PassedRouteVeerPoint, *AVoyage);
    return presenterID;
}

std::int32_t TmtGlobe::DrawSHWRemainRoute(const _DISTANCE_DATA &DistanceData, TColor LineColor, std::int32_t LineWidth,
                                          bool DotLine, const std::vector<TGeoPoint> &RemainRouteVeerPoint,
                                          PmtVoyageData2 AVoyage)
{
    TAtlasLayer *layer = GetLayer(SHWRemainRouteLayer);
    if (!layer || !AVoyage)
        return 0;
    const std::int32_t presenterID = layer->Presenters().Add(RouteLinePresenter(LineColor, LineWidth, DotLine, true));
    AddStretch(*this, *layer, presenterID, DistanceData, RemainRouteVeerPoint, *AVoyage);
    for (PmtPortList leg : AVoyage->PortLists)
        if (IsLegFlagClear(leg->PassRoute))
            AddStretch(*this, *layer, presenterID, leg->DistanceData, {}, *AVoyage);
    return presenterID;
}

// The veer points that the route drawing kept for each leg are walked when
// the voyage has them; a leg without them is walked by its own veer points.
std::int32_t TmtGlobe::DrawSHWSecaRoute(PmtVoyageData2 AVoyage, TColor LineColor, std::int32_t LineWidth, bool DotLine)
{
    TAtlasLayer *layer = GetLayer(SHWSECARouteLayer);
    if (!layer || !AVoyage)
        return 0;
    const std::int32_t presenterID = layer->Presenters().Add(RouteLinePresenter(LineColor, LineWidth, DotLine, false));
    TmtPGNFile *areas = Properties().SECA().PGNFile();
    const TmtPolygonList noPolygons;
    const TSecaPolygonSet polygons(areas ? areas->GetSECAArrayList() : noPolygons);
    TSecaLegSplitter splitter(polygons);
    const bool veer = DrawsVeerPoints(*AVoyage);
    for (const PmtPortList leg : AVoyage->PortLists) {
        const std::vector<_WAYPOINT> &wayPoints = leg->DistanceData.WayPoints;
        std::vector<TGeoPoint> walked;
        if (!veer)
            walked = Positions(wayPoints);
        else if (!leg->RhumVeerWayPoints.empty())
            walked = leg->RhumVeerWayPoints;
        else
            walked = TmtGlobeUtils::GetRhumVeerPoints(wayPoints, AVoyage->VeerInterval);
        DrawECAParts(*layer, presenterID, walked, AVoyage->Rhumbline, splitter);
        RedrawLayers();
    }
    return presenterID;
}

void TmtGlobe::ClearSHWRoute(std::int32_t RoutePresenterID, std::int32_t WayPointsPresenterID)
{
    TAtlasLayer *route = GetLayer(SHWRouteLayer);
    if (!route || RoutePresenterID < 1)
        return;
    ClearRouteChain(*route, RoutePresenterID);
    // The way points the chain walk could not reach, and their presenter.
    mtGlobeMarks::ClearPresenterObjects(*this, WayPointsForSHWLayer, WayPointsPresenterID);
    RedrawLayers();
}

void TmtGlobe::ClearSHWRemainRoute(std::int32_t PresenterID)
{
    mtGlobeMarks::ClearPresenterObjects(*this, SHWRemainRouteLayer, PresenterID);
}

void TmtGlobe::ClearSHWSecaRoute(std::int32_t PresenterID)
{
    mtGlobeMarks::ClearPresenterObjects(*this, SHWSECARouteLayer, PresenterID);
}

void TmtGlobe::ShowWayPointsForSHW(PmtVoyageData2 AVoyage)
{
    TAtlasLayer *layer = AVoyage ? GetLayer(WayPointsForSHWLayer) : nullptr;
    TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    if (!objects)
        return;
    const std::int32_t startLeg = WayPointStartLeg(*AVoyage);
    for (std::int32_t index = 0; index < objects->Count(); ++index) {
        TAtlasObject &object = objects->GetObject(index);
        const TPointData *record = FRouteRecords.Point(&object);
        if (record && record->Voyage == AVoyage && record->PortIdx >= startLeg)
            object.SetHidden(false);
    }
}

void TmtGlobe::HideWayPointsForSHW(std::int32_t AVoyageID)
{
    TAtlasLayer *layer = GetLayer(WayPointsForSHWLayer);
    TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    if (!objects)
        return;
    for (std::int32_t index = 0; index < objects->Count(); ++index) {
        TAtlasObject &object = objects->GetObject(index);
        const TPointData *record = FRouteRecords.Point(&object);
        if (record && record->Voyage && record->Voyage->ID == AVoyageID)
            object.SetHidden(true);
    }
}
