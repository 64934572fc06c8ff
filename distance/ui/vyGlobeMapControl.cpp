#include "vyGlobeMapControl.h"

#include "AtlasLayer.h"
#include "AtlasProjection.h"
#include "AtlasSysUtils.h"
#include "krLog.h"
#include "mtGlobe.h"

namespace {

const QString kClassName = QStringLiteral("TvyGlobeMapControl");

} // namespace

TvyGlobeMapControl::TvyGlobeMapControl() : FGlobe(std::make_unique<TmtGlobe>())
{
    FGlobe->setObjectName(QStringLiteral("FGlobe"));
    FGlobe->Properties().DistanceOptions().CanChangeRoutingPoint = true;
    FMapType = QStringLiteral("TCartesianPrj");
}

TvyGlobeMapControl::~TvyGlobeMapControl() = default;

QWidget &TvyGlobeMapControl::Widget()
{
    return *FGlobe;
}

void TvyGlobeMapControl::Missing(const char *AOperation) const
{
    const QString operation = QString::fromLatin1(AOperation);
    if (FReportedMissing.contains(operation))
        return;
    FReportedMissing.insert(operation);
    TkrLog::Warn(QStringLiteral("The map control has no %1 yet").arg(operation), kClassName);
}

void TvyGlobeMapControl::SetProductRegistryKey(const QString &AKey)
{
    FGlobe->Properties().SetREG_KEY_Product(AKey);
}

void TvyGlobeMapControl::SetLayerFile(TvyMapFile, const QString &)
{
    Missing("area and base layer files");
}

void TvyGlobeMapControl::SetSECAPolygons(TmtPGNFile *)
{
    Missing("ECA layer");
}

void TvyGlobeMapControl::SetPTDSECAIndex(TmtPTDSECAIndex *)
{
    Missing("port layer");
}

void TvyGlobeMapControl::ActivateDistanceLayers()
{
    Missing("working layers");
}

void TvyGlobeMapControl::SetPTDFile(TmtPTDFile *)
{
    Missing("port layer");
}

void TvyGlobeMapControl::RedrawSECAPort()
{
    Missing("port layer");
}

void TvyGlobeMapControl::SetSwitch(TvyMapSwitch ASwitch, bool AValue)
{
    TmtGlobeProperties &properties = FGlobe->Properties();
    switch (ASwitch) {
    case TvyMapSwitch::AdminMode: properties.SetAdminMode(AValue); return;
    case TvyMapSwitch::Rhumbline: properties.NavigationOptions().Rhumbline = AValue; return;
    case TvyMapSwitch::CanAddDeleteWaypoint: properties.DistanceOptions().CanAddDeleteWaypoint = AValue; return;
    case TvyMapSwitch::SECARouteVisible: FGlobe->VisibleLayer(QStringLiteral("SECARoute"), AValue); return;
    default: break;
    }
    if (AValue)
        FSwitches.insert(int(ASwitch));
    else
        FSwitches.remove(int(ASwitch));
    Missing("view options and layer switches");
}

bool TvyGlobeMapControl::Switch(TvyMapSwitch ASwitch) const
{
    const TmtGlobeProperties &properties = FGlobe->Properties();
    switch (ASwitch) {
    case TvyMapSwitch::AdminMode: return properties.AdminMode();
    case TvyMapSwitch::Rhumbline: return properties.NavigationOptions().Rhumbline;
    case TvyMapSwitch::CanAddDeleteWaypoint: return properties.DistanceOptions().CanAddDeleteWaypoint;
    case TvyMapSwitch::SECARouteVisible: {
        const TAtlasLayer *layer = FGlobe->GetLayer(QStringLiteral("SECARoute"));
        return layer && layer->Visible();
    }
    default: return FSwitches.contains(int(ASwitch));
    }
}

void TvyGlobeMapControl::SetDistanceUnit(TdtDistanceUnit AValue)
{
    FGlobe->Properties().SetDistanceUnit(AValue);
}

void TvyGlobeMapControl::SetVeerPointInterval(std::int32_t AValue)
{
    FGlobe->Properties().NavigationOptions().VeerPointInterval = AValue;
}

void TvyGlobeMapControl::SetMapType(const QString &AProjectionClass)
{
    FMapType = AProjectionClass;
    Missing("map types");
}

void TvyGlobeMapControl::SetMapSkin(TmtMapSkin)
{
    Missing("map skins");
}

void TvyGlobeMapControl::SetPortFontSize(int)
{
    Missing("port layer");
}

int TvyGlobeMapControl::Altitude() const
{
    return FGlobe->Projection().Altitude();
}

void TvyGlobeMapControl::SetProjectionAltitude(int AValue)
{
    FGlobe->Projection().SetAltitude(AValue);
}

void TvyGlobeMapControl::SetGlbeViewForAltitude()
{
    FGlobe->RedrawLayers();
}

void TvyGlobeMapControl::ZoomedEvent()
{
    FGlobe->RedrawLayers();
}

double TvyGlobeMapControl::CenterLatitude() const
{
    return double(FGlobe->Projection().CenterLatitude());
}

double TvyGlobeMapControl::CenterLongitude() const
{
    return double(FGlobe->Projection().CenterLongitude());
}

void TvyGlobeMapControl::SetCenterLatitude(double AValue)
{
    FGlobe->Projection().SetCenterLatitude(AValue);
}

void TvyGlobeMapControl::SetCenterLongitude(double AValue)
{
    FGlobe->Projection().SetCenterLongitude(AValue);
}

void TvyGlobeMapControl::ZoomIn()
{
    Missing("zoom");
}

void TvyGlobeMapControl::ZoomOut()
{
    Missing("zoom");
}

void TvyGlobeMapControl::ZoomOutToFullExtend()
{
    Missing("zoom");
}

void TvyGlobeMapControl::ZoomToRoutes(const QString &)
{
    Missing("zoom to routes");
}

void TvyGlobeMapControl::MoveTo(double ALatitude, double ALongitude)
{
    const TPointLL point = DDToPointLL(ALongitude, ALatitude);
    FGlobe->LocateToLL(point.iLongX, point.iLatY);
}

void TvyGlobeMapControl::FocusPort(PPTD_PORT)
{
    Missing("routing point focus");
}

void TvyGlobeMapControl::FocusWayPoint(std::int32_t, double, double)
{
    Missing("routing point focus");
}

void TvyGlobeMapControl::ClearSelectRoutingPoints()
{
    FGlobe->ClearLayer(QStringLiteral("SelectRoutingPoints"));
}

TGeoPointEx TvyGlobeMapControl::GetCenterPoint() const
{
    return FGlobe->GetCenterPoint();
}

TGeoPointEx TvyGlobeMapControl::GetLeftTopPoint(const QString &) const
{
    Missing("map corners");
    return {};
}

TGeoPointEx TvyGlobeMapControl::GetRightBottomPoint(const QString &) const
{
    Missing("map corners");
    return {};
}

void TvyGlobeMapControl::ClearRouteLine()
{
    FGlobe->ClearLayer(QStringLiteral("Route"));
    FGlobe->ClearLayer(QStringLiteral("SECARoute"));
}

void TvyGlobeMapControl::ClearLayer(const QString &ALayerName)
{
    FGlobe->ClearLayer(ALayerName);
}

void TvyGlobeMapControl::DrawLines(std::vector<_WAYPOINT>, const QColor &, int, bool, bool)
{
    Missing("route lines");
}

void TvyGlobeMapControl::DrawRoutingPoints(const std::vector<_WAYPOINT> &, const QString &, const QStringList &,
                                           const QColor &)
{
    Missing("routing points");
}

std::int32_t TvyGlobeMapControl::AddSelectedPort(PPTD_PORT, const QString &, double, double)
{
    Missing("selected ports");
    return -1;
}

void TvyGlobeMapControl::DeleteSelectedPort(std::int32_t)
{
    Missing("selected ports");
}

void TvyGlobeMapControl::DeleteVesselForWeatherOnDistance()
{
    FGlobe->ClearLayer(QStringLiteral("VesselForWeahter"));
}

void TvyGlobeMapControl::ClearWeather()
{
    FGlobe->ClearLayer(QStringLiteral("Weather"));
}

void TvyGlobeMapControl::DrawWeather(const TGeoPointEx &, const QImage &)
{
    Missing("weather picture");
}

bool TvyGlobeMapControl::WeatherLoaded() const
{
    return false;
}

void TvyGlobeMapControl::ClearIceLine()
{
    Missing("sea-ice line");
}

void TvyGlobeMapControl::DrawSeaIce(const QString &, const QString &)
{
    Missing("sea-ice line");
}

void TvyGlobeMapControl::AddFreeRoutePoint(double, double)
{
    Missing("free route");
}

void TvyGlobeMapControl::ShowHint(const QString &)
{
    Missing("hints");
}
