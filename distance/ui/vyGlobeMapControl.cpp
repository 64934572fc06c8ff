/*
 * Turns each call on the distance map's interface into calls on the one TkrGlobe owned here,
 * mostly through the option and layer objects behind Properties(), otherwise through its
 * projection or a layer found by name. Events travel the other way: the constructor installs
 * handlers on the globe, and these pass their arguments to the callbacks inherited from the
 * interface. Apart from the globe the class keeps no state, so its getters read the globe's
 * current values. Map files, switches and pictures arrive as enumerators, and switch statements
 * pick the object that takes them.
 */
#include "vyGlobeMapControl.h"

#include "AtlasLayer.h"
#include "AtlasProjection.h"
#include "krGlobe.h"
#include "krLog.h"
#include "mtGlobeCountry.h"
#include "mtGlobeCountryName.h"
#include "mtGlobeForDistanceLayer.h"
#include "mtGlobeINL.h"
#include "mtGlobeIWL.h"
#include "mtGlobeJWC.h"
#include "mtGlobeLake.h"
#include "mtGlobeLoadLineZone.h"
#include "mtGlobeOceanDepth.h"
#include "mtGlobePiracy.h"
#include "mtGlobePointPictures.h"
#include "mtGlobePolarCode.h"
#include "mtGlobePort.h"
#include "mtGlobeRiskAreas.h"
#include "mtGlobeRiver.h"
#include "mtGlobeSECA.h"
#include "mtGlobeSHWOptions.h"
#include "mtGlobeTheSeas.h"
#include "mtGlobeViewOptions.h"
#include "mtPTDFile.h"
#include "mtPTDSECAIndex.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Names this class as the source in its log entries.
const QString kClassName = QStringLiteral("TvyGlobeMapControl");

// Packs red into the low byte, green into the second and blue into the third, so QColor(0x12,
// 0x34, 0x56) becomes 0x563412. Alpha is dropped.
TColor ToTColor(const QColor &AColor)
{
    return TColor(AColor.red() | (AColor.green() << 8) | (AColor.blue() << 16));
}

} // namespace

// The globe is created in the initialiser because each step of the body works on it. Callbacks can
// be assigned after construction, since the handlers look them up only when an event arrives.
TvyGlobeMapControl::TvyGlobeMapControl() : FGlobe(std::make_unique<TkrGlobe>())
{
    FGlobe->setObjectName(QStringLiteral("FGlobe"));
    TmtGlobeProperties &properties = FGlobe->Properties();
    // Gives the map a projection from the start; SetMapType ignores an empty name, so this one
    // stays until a caller passes another.
    properties.ViewOptions().SetMapType(QStringLiteral("TCartesianPrj"));
    // SetSwitch has no case for this option, unlike its neighbour CanAddDeleteWaypoint, so it is
    // turned on here.
    properties.DistanceOptions().CanChangeRoutingPoint = true;
    // What the view's form gives its map, before the working layers copy
    // them: the marks of ports, way points and routing points, and the
    // anchors of the weather vessel in port.
    mtGlobePointPictures::GiveAll(properties.ForDistanceLayer().PointImages());
    // DrawPicturePoint later passes the addresses of these anchor images to the globe, so they
    // have to be in place before the first such point is drawn.
    mtGlobePointPictures::GiveAnchors(properties.SHWOptions().SHWImages());
    HookEvents();
}

// Defined here and not in the header because deleting the globe through unique_ptr needs the
// complete TkrGlobe type, which the header only declares.
TvyGlobeMapControl::~TvyGlobeMapControl() = default;

// The widget is the globe itself, still owned by FGlobe. A Qt parent deletes its children, so if
// the globe is put into a parent widget, this object has to be destroyed before that parent;
// otherwise the globe would be deleted twice.
QWidget &TvyGlobeMapControl::Widget()
{
    return *FGlobe;
}

// Each handler drops the sender and forwards the rest. They capture this, which holds because the
// globe is a member and the callbacks sit in the base class: members are destroyed before the
// base, so an event raised during the globe's teardown still finds the callbacks alive.
void TvyGlobeMapControl::HookEvents()
{
    TkrGlobe &globe = *FGlobe;
    globe.OnSelectPortClick = [this](QObject *, PPTD_PORT APort) {
        // An event without a listener is dropped. The test runs at each event, so a callback may
        // be set, replaced or cleared at any time between events.
        if (OnSelectPortClick)
            OnSelectPortClick(APort);
    };
    // Narrows the globe's long double coordinates to double and keeps their order, longitude
    // first.
    globe.OnCtrlClick = [this](QObject *, long double ALon, long double ALat) {
        if (OnCtrlClick)
            OnCtrlClick(double(ALon), double(ALat));
    };
    globe.OnRoutingPointClick = [this](QObject *, PPTD_PORT APort) {
        if (OnRoutingPointClick)
            OnRoutingPointClick(APort);
    };
    // The clicked object is not passed on: the listener learns that a piracy icon was hit, but not
    // which one.
    globe.OnPiracyIconClick = [this](QObject *, TAtlasObject *) {
        if (OnPiracyIconClick)
            OnPiracyIconClick();
    };
    // Here latitude comes before longitude, the reverse of the click and way point events, and
    // both are texts. The unsigned altitude is cast to the int the callback takes.
    globe.OnCoordinates = [this](QObject *, const QString &ALat, const QString &ALon, std::uint32_t AAltitude) {
        if (OnCoordinates)
            OnCoordinates(ALat, ALon, int(AAltitude));
    };
    globe.OnPortDetailClick = [this](QObject *, PPTD_PORT APort) {
        if (OnPortDetailClick)
            OnPortDetailClick(APort);
    };
    // Only the coordinates are converted; the sequence number goes through as the globe gave it.
    globe.OnAddWaypoint = [this](QObject *, long double ALon, long double ALat, std::int32_t ASeq) {
        if (OnAddWaypoint)
            OnAddWaypoint(double(ALon), double(ALat), ASeq);
    };
    globe.OnDeleteWaypoint = [this](QObject *, std::int32_t ASeq) {
        if (OnDeleteWaypoint)
            OnDeleteWaypoint(ASeq);
    };
    globe.OnPointClick = [this](QObject *, std::int32_t AObjectID) {
        if (OnPointClick)
            OnPointClick(AObjectID);
    };
    // The position of the press is discarded; OnCtrlClick is the handler that reports coordinates.
    globe.OnMouseDownOnMap = [this](QObject *, long double, long double) {
        if (OnMouseDown)
            OnMouseDown();
    };
    globe.OnMouseMoveOnObject = [this](QObject *, const QString &ALayer, std::int32_t AObjectID) {
        if (OnMouseMoveOnObject)
            OnMouseMoveOnObject(ALayer, AObjectID);
    };
    globe.OnWayPointMoved = [this](QObject *, const _WAYPOINT &AWayPoint) {
        if (OnWayPointMoved)
            OnWayPointMoved(AWayPoint);
    };
    globe.OnFreeRouteEnd = [this](QObject *) {
        if (OnFreeRouteEnd)
            OnFreeRouteEnd();
    };
}

// --- set-up -------------------------------------------------------------------

void TvyGlobeMapControl::SetProductRegistryKey(const QString &AKey)
{
    FGlobe->Properties().SetREG_KEY_Product(AKey);
}

// Routes a path to the layer object that uses it. The switch has no default, so compilers that
// check enumerations can point out a new TvyMapFile value without a case; at run time such a value
// would fall through and do nothing.
void TvyGlobeMapControl::SetLayerFile(TvyMapFile AFile, const QString &APath)
{
    TmtGlobeProperties &properties = FGlobe->Properties();
    switch (AFile) {
    case TvyMapFile::LoadLineZone:
        properties.LoadLineZone().SetFilePath(APath);
        return;
    case TvyMapFile::Piracy:
        properties.Piracy().SetFilePath(APath);
        return;
    case TvyMapFile::SECA:
        properties.SECA().SetFilePath(APath);
        return;
    // The SECA object takes three separate paths through three setters: its main file, the local
    // one and the Chinese local one.
    case TvyMapFile::LocalECA:
        properties.SECA().SetLocalECAFilePath(APath);
        return;
    case TvyMapFile::ChinaLocalECA:
        properties.SECA().SetChinaLocalECAFilePath(APath);
        return;
    case TvyMapFile::JWC:
        properties.JWC().SetFilePath(APath);
        return;
    case TvyMapFile::ERZ:
        properties.ERZ().SetFilePath(APath);
        return;
    case TvyMapFile::HRA:
        properties.HRA().SetFilePath(APath);
        return;
    case TvyMapFile::WOA:
        properties.WOA().SetFilePath(APath);
        return;
    case TvyMapFile::OceanDepth:
        properties.OceanDepth().SetFilePath(APath);
        return;
    case TvyMapFile::IWL:
        properties.IWL().SetFilePath(APath);
        return;
    case TvyMapFile::INL:
        properties.INL().SetFilePath(APath);
        return;
    case TvyMapFile::JWCSAFE:
        properties.JWCSAFE().SetFilePath(APath);
        return;
    // One path sets two files: for "maps/country.dat" the name table becomes
    // "maps/CountryNames.txt". The table name is fixed, so moving the country file to another
    // folder means moving the table with it.
    case TvyMapFile::Country:
        // The country names are installed with the countries they label.
        properties.CountryName().SetTableFile(QFileInfo(APath).dir().filePath(QStringLiteral("CountryNames.txt")));
        properties.Country().SetFilePath(APath);
        return;
    // Antarctica has its own file but no layer object of its own; the Country object takes both
    // paths.
    case TvyMapFile::Antarctica:
        properties.Country().SetFilePathForAntarctica(APath);
        return;
    case TvyMapFile::River:
        properties.River().SetFilePath(APath);
        return;
    case TvyMapFile::Lake:
        properties.Lake().SetFilePath(APath);
        return;
    // The ECA layer reads it from the layers folder beside its IMO file.
    case TvyMapFile::SECAInUSA:
        // APath is not used in this case, so passing a different path here has no effect.
        return;
    case TvyMapFile::INLInUSA:
        properties.INLInUSA().SetFilePath(APath);
        return;
    case TvyMapFile::IWLInUSA:
        properties.IWLInUSA().SetFilePath(APath);
        return;
    case TvyMapFile::PolarCode:
        properties.PolarCode().SetFilePath(APath);
        return;
    }
}

// The same polygon file goes to the ECA layer and to the globe itself. Both have to be set
// together, or the two would work from different polygons. This class neither stores nor frees the
// pointer.
void TvyGlobeMapControl::SetSECAPolygons(TmtPGNFile *APGNFile)
{
    FGlobe->Properties().SECA().SetPGNFile(APGNFile);
    FGlobe->SetECAPolygonFile(APGNFile);
}

// The index goes to the port options, the same object that takes the port file in SetPTDFile, and
// not to the SECA layer.
void TvyGlobeMapControl::SetPTDSECAIndex(TmtPTDSECAIndex *AIndex)
{
    FGlobe->Properties().Port().SetPTDSECAIndex(AIndex);
}

// Runs after the constructor has given the point pictures, which matters because the working
// layers copy them. The call passes only true; the interface has no counterpart that turns the
// layers off again.
void TvyGlobeMapControl::ActivateDistanceLayers()
{
    FGlobe->Properties().ForDistanceLayer().SetActive(true);
}

void TvyGlobeMapControl::SetPTDFile(TmtPTDFile *APTDFile)
{
    FGlobe->Properties().Port().SetPTDFile(APTDFile);
}

void TvyGlobeMapControl::RedrawSECAPort()
{
    FGlobe->Properties().Port().RedrawSECAPort();
}

// --- options ------------------------------------------------------------------

void TvyGlobeMapControl::SetSwitch(TvyMapSwitch ASwitch, bool AValue)
{
    // Settings kept in the view, port, navigation and distance options are handled here, and all
    // remaining values go to SetLayerSwitch. Switch and LayerSwitch repeat the same split for
    // reading, so a new switch needs a case on both sides: without the read case it would report
    // false even after being set to true.
    TmtGlobeProperties &properties = FGlobe->Properties();
    TmtGlobeViewOptions &view = properties.ViewOptions();
    TmtGlobePort &port = properties.Port();
    switch (ASwitch) {
    case TvyMapSwitch::ShowGraticule:
        view.SetShowGraticule(AValue);
        return;
    case TvyMapSwitch::NightShadow:
        view.SetNightShadow(AValue);
        return;
    case TvyMapSwitch::ShowRoutingPoints:
        view.SetShowRoutingPoints(AValue);
        return;
    case TvyMapSwitch::ShowRoutingPointName:
        view.SetShowRoutingPointName(AValue);
        return;
    case TvyMapSwitch::ShowAllRoutingPoints:
        view.SetShowAllRoutingPoints(AValue);
        return;
    case TvyMapSwitch::ShowWaypoints:
        view.SetShowWaypoints(AValue);
        return;
    case TvyMapSwitch::FreeRoute:
        view.SetFreeRoute(AValue);
        return;
    case TvyMapSwitch::ShowPorts:
        port.SetShowPorts(AValue);
        return;
    case TvyMapSwitch::ShowPortName:
        port.SetShowPortName(AValue);
        return;
    case TvyMapSwitch::ShowSelectedPortName:
        port.SetShowSelectedPortName(AValue);
        return;
    case TvyMapSwitch::SECARegulatedByEachCountry:
        port.SetSECARegulatedByEachCountry(AValue);
        return;
    // A port option, separate from ChinaLocalECA in SetLayerSwitch, which shows or hides a layer.
    // Setting one does not set the other here.
    case TvyMapSwitch::UseChinaLocalECA:
        port.SetUseChinaLocalECA(AValue);
        return;
    case TvyMapSwitch::AdminMode:
        properties.SetAdminMode(AValue);
        return;
    // Written straight into the option field, as is CanAddDeleteWaypoint below, without a setter
    // that could react to the change.
    case TvyMapSwitch::Rhumbline:
        properties.NavigationOptions().Rhumbline = AValue;
        return;
    case TvyMapSwitch::CanAddDeleteWaypoint:
        properties.DistanceOptions().CanAddDeleteWaypoint = AValue;
        return;
    // This layer has no object among the properties, so it is reached by name. Switch looks it up
    // with the same text, and the two strings must stay equal.
    case TvyMapSwitch::SECARouteVisible:
        FGlobe->VisibleLayer(QStringLiteral("SECARoute"), AValue);
        return;
    default:
        SetLayerSwitch(ASwitch, AValue);
        return;
    }
}

// Second half of SetSwitch, for values that show or hide a map layer. A value without a case is
// ignored silently; ShowPorts, for instance, belongs to SetSwitch and would do nothing if passed
// here directly.
void TvyGlobeMapControl::SetLayerSwitch(TvyMapSwitch ASwitch, bool AValue)
{
    TmtGlobeProperties &properties = FGlobe->Properties();
    switch (ASwitch) {
    case TvyMapSwitch::CountryName:
        properties.CountryName().SetVisible(AValue);
        return;
    case TvyMapSwitch::OceanDepth:
        properties.OceanDepth().SetVisible(AValue);
        return;
    case TvyMapSwitch::TheSeas:
        properties.TheSeas().SetVisible(AValue);
        return;
    case TvyMapSwitch::Piracy:
        properties.Piracy().SetVisible(AValue);
        return;
    case TvyMapSwitch::JWC:
        properties.JWC().SetVisible(AValue);
        return;
    case TvyMapSwitch::JWCSAFE:
        properties.JWCSAFE().SetVisible(AValue);
        return;
    case TvyMapSwitch::HRA:
        properties.HRA().SetVisible(AValue);
        return;
    case TvyMapSwitch::ERZ:
        properties.ERZ().SetVisible(AValue);
        return;
    case TvyMapSwitch::WOA:
        properties.WOA().SetVisible(AValue);
        return;
    case TvyMapSwitch::PolarCode:
        properties.PolarCode().SetVisible(AValue);
        return;
    case TvyMapSwitch::INL:
        properties.INL().SetVisible(AValue);
        return;
    case TvyMapSwitch::IWL:
        properties.IWL().SetVisible(AValue);
        return;
    case TvyMapSwitch::SECA:
        properties.SECA().SetVisible(AValue);
        return;
    // The SECA object carries three visibility settings, matching the three files SetLayerFile
    // gives it; each has its own setter.
    case TvyMapSwitch::LocalECA:
        properties.SECA().SetLocalECAVisible(AValue);
        return;
    case TvyMapSwitch::ChinaLocalECA:
        properties.SECA().SetChinaLocalECAVisible(AValue);
        return;
    default:
        return;
    }
}

// Reads the value back from the object that SetSwitch writes to, so it also reflects changes made
// directly on the globe.
bool TvyGlobeMapControl::Switch(TvyMapSwitch ASwitch) const
{
    const TmtGlobeProperties &properties = FGlobe->Properties();
    const TmtGlobeViewOptions &view = properties.ViewOptions();
    const TmtGlobePort &port = properties.Port();
    switch (ASwitch) {
    case TvyMapSwitch::ShowGraticule:
        return view.ShowGraticule();
    case TvyMapSwitch::NightShadow:
        return view.NightShadow();
    case TvyMapSwitch::ShowRoutingPoints:
        return view.ShowRoutingPoints();
    case TvyMapSwitch::ShowRoutingPointName:
        return view.ShowRoutingPointName();
    case TvyMapSwitch::ShowAllRoutingPoints:
        return view.ShowAllRoutingPoints();
    case TvyMapSwitch::ShowWaypoints:
        return view.ShowWaypoints();
    case TvyMapSwitch::FreeRoute:
        return view.FreeRoute();
    case TvyMapSwitch::ShowPorts:
        return port.ShowPorts();
    case TvyMapSwitch::ShowPortName:
        return port.ShowPortName();
    case TvyMapSwitch::ShowSelectedPortName:
        return port.ShowSelectedPortName();
    case TvyMapSwitch::SECARegulatedByEachCountry:
        return port.SECARegulatedByEachCountry();
    case TvyMapSwitch::UseChinaLocalECA:
        return port.UseChinaLocalECA();
    case TvyMapSwitch::AdminMode:
        return properties.AdminMode();
    case TvyMapSwitch::Rhumbline:
        return properties.NavigationOptions().Rhumbline;
    case TvyMapSwitch::CanAddDeleteWaypoint:
        return properties.DistanceOptions().CanAddDeleteWaypoint;
    case TvyMapSwitch::SECARouteVisible: {
        // A layer that does not exist counts as hidden; the null test has to come before Visible()
        // is called.
        const TAtlasLayer *layer = FGlobe->GetLayer(QStringLiteral("SECARoute"));
        return layer && layer->Visible();
    }
    default:
        return LayerSwitch(ASwitch);
    }
}

// Reading counterpart of SetLayerSwitch, with the same cases.
bool TvyGlobeMapControl::LayerSwitch(TvyMapSwitch ASwitch) const
{
    const TmtGlobeProperties &properties = FGlobe->Properties();
    switch (ASwitch) {
    case TvyMapSwitch::CountryName:
        return properties.CountryName().Visible();
    case TvyMapSwitch::OceanDepth:
        return properties.OceanDepth().Visible();
    case TvyMapSwitch::TheSeas:
        return properties.TheSeas().Visible();
    case TvyMapSwitch::Piracy:
        return properties.Piracy().Visible();
    case TvyMapSwitch::JWC:
        return properties.JWC().Visible();
    case TvyMapSwitch::JWCSAFE:
        return properties.JWCSAFE().Visible();
    case TvyMapSwitch::HRA:
        return properties.HRA().Visible();
    case TvyMapSwitch::ERZ:
        return properties.ERZ().Visible();
    case TvyMapSwitch::WOA:
        return properties.WOA().Visible();
    case TvyMapSwitch::PolarCode:
        return properties.PolarCode().Visible();
    case TvyMapSwitch::INL:
        return properties.INL().Visible();
    case TvyMapSwitch::IWL:
        return properties.IWL().Visible();
    case TvyMapSwitch::SECA:
        return properties.SECA().Visible();
    case TvyMapSwitch::LocalECA:
        return properties.SECA().LocalECAVisible();
    case TvyMapSwitch::ChinaLocalECA:
        return properties.SECA().ChinaLocalECAVisible();
    // An unknown switch gives the same answer as one that is off, so a caller cannot tell the two
    // apart.
    default:
        return false;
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

// An empty name keeps the present projection: called with an empty text right after construction,
// it leaves MapType() at "TCartesianPrj".
void TvyGlobeMapControl::SetMapType(const QString &AProjectionClass)
{
    if (AProjectionClass.isEmpty())
        return;
    FGlobe->Properties().ViewOptions().SetMapType(AProjectionClass);
}

QString TvyGlobeMapControl::MapType() const
{
    return FGlobe->Properties().ViewOptions().MapType();
}

void TvyGlobeMapControl::SetMapSkin(TmtMapSkin AValue)
{
    FGlobe->Properties().ViewOptions().SetMapSkin(AValue);
}

void TvyGlobeMapControl::SetPortFontSize(int AValue)
{
    FGlobe->Properties().Port().SetPortFontSize(AValue);
}

// --- the view -----------------------------------------------------------------

int TvyGlobeMapControl::Altitude() const
{
    return FGlobe->Projection().Altitude();
}

// Changes the projection's altitude and nothing else. SetGlbeViewForAltitude and ZoomedEvent are
// separate steps, so a caller that wants them after the change has to call them itself.
void TvyGlobeMapControl::SetProjectionAltitude(int AValue)
{
    FGlobe->Projection().SetAltitude(AValue);
}

void TvyGlobeMapControl::SetGlbeViewForAltitude()
{
    FGlobe->SetGlbeViewForAltitude();
}

void TvyGlobeMapControl::ZoomedEvent()
{
    FGlobe->ZoomedEvent();
}

double TvyGlobeMapControl::CenterLatitude() const
{
    return double(FGlobe->Projection().CenterLatitude());
}

double TvyGlobeMapControl::CenterLongitude() const
{
    return double(FGlobe->Projection().CenterLongitude());
}

// Latitude and longitude are set by two calls, so between them the projection holds the new value
// of one and the old value of the other. MoveTo passes both at once.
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
    FGlobe->ZoomIn();
}

void TvyGlobeMapControl::ZoomOut()
{
    FGlobe->ZoomOut();
}

void TvyGlobeMapControl::ZoomOutToFullExtend()
{
    FGlobe->ZoomOutToFullExtend();
}

void TvyGlobeMapControl::ZoomToRoutes(const QString &ALayerName)
{
    FGlobe->ZoomToRoutes(ALayerName);
}

// Takes latitude first, as AddSelectedPort does, while FocusWayPoint and AddFreeRoutePoint take
// longitude first. All are plain doubles, so the compiler does not notice a swapped pair.
void TvyGlobeMapControl::MoveTo(double ALatitude, double ALongitude)
{
    FGlobe->MoveTo(ALatitude, ALongitude);
}

// A null port is ignored and the view stays where it is, so the result of a port lookup that found
// nothing can be passed in.
void TvyGlobeMapControl::FocusPort(PPTD_PORT APort)
{
    if (APort)
        FGlobe->FocusPort(APort);
}

void TvyGlobeMapControl::FocusWayPoint(std::int32_t AID, double ALongitude, double ALatitude)
{
    FGlobe->FocusWayPoint(AID, ALongitude, ALatitude);
}

void TvyGlobeMapControl::ClearSelectRoutingPoints()
{
    FGlobe->ClearSelectRoutingPoints();
}

TGeoPointEx TvyGlobeMapControl::GetCenterPoint() const
{
    return FGlobe->GetCenterPoint();
}

TGeoPointEx TvyGlobeMapControl::GetLeftTopPoint(const QString &AMapType) const
{
    return FGlobe->GetLeftTopPoint(AMapType);
}

TGeoPointEx TvyGlobeMapControl::GetRightBottomPoint(const QString &AMapType) const
{
    return FGlobe->GetRightBottomPoint(AMapType);
}

// --- drawing ------------------------------------------------------------------

void TvyGlobeMapControl::ClearRouteLine()
{
    FGlobe->ClearRouteLine();
}

void TvyGlobeMapControl::ClearLayer(const QString &ALayerName)
{
    FGlobe->ClearLayer(ALayerName);
}

// The way points arrive by value, so whatever the globe does with the list cannot reach the
// caller's own copy. The colour is converted here because the globe takes a TColor for lines.
void TvyGlobeMapControl::DrawLines(std::vector<_WAYPOINT> AWayPoints, const QColor &AColor, int AWidth, bool ADotted,
                                   bool AShowSECA)
{
    FGlobe->DrawLines(AWayPoints, ToTColor(AColor), AWidth, ADotted, AShowSECA);
}

void TvyGlobeMapControl::DrawRoutingPoints(const std::vector<_WAYPOINT> &APoints, const QString &ALayerName,
                                           const QStringList &ATitles, const QColor &ATitleColor)
{
    // The caller chooses only the title colour; face and size are fixed. The font's Color field
    // takes the QColor directly, so ToTColor is not needed as it is for lines.
    TmtrGlobeFont font;
    font.Name = QStringLiteral("Roboto");
    font.Size = 10;
    font.Color = ATitleColor;
    // One of the pictures the constructor supplied through GiveAll. The same picture is used for
    // the whole list.
    const QImage &picture = FGlobe->Properties().ForDistanceLayer().PointImages().RoutingPoint();
    FGlobe->DrawPoints(APoints, ALayerName, ATitles, &picture, font);
}

// The globe's call has two further flags, both fixed at false here because the interface does not
// offer them.
std::int32_t TvyGlobeMapControl::AddSelectedPort(PPTD_PORT APort, const QString &ATitle, double ALatitude,
                                                 double ALongitude)
{
    return FGlobe->AddSelectedPort(APort, ATitle, ALatitude, ALongitude, false, false);
}

void TvyGlobeMapControl::DeleteSelectedPort(std::int32_t AID)
{
    FGlobe->DeleteSelectedPort(AID);
}

void TvyGlobeMapControl::DeleteVesselForWeatherOnDistance()
{
    FGlobe->DeleteVesselForWeatherOnDistance();
}

void TvyGlobeMapControl::ClearWeather()
{
    FGlobe->ClearWeather();
}

// A failure is only logged. The function returns nothing, so the caller cannot learn from it
// whether the picture was placed.
void TvyGlobeMapControl::DrawWeather(const TGeoPointEx &ACenter, const QImage &AImage)
{
    if (!FGlobe->DrawWeather(ACenter, AImage))
        TkrLog::Warn(QStringLiteral("The weather picture could not be put on the map"), kClassName);
}

// Passes through three stages, each of which may be missing: no layer, a layer without an object
// source, or a source with a count of 0 all give false. A single object on the layer is enough for
// true.
bool TvyGlobeMapControl::WeatherLoaded() const
{
    const TAtlasLayer *layer = FGlobe->GetLayer(QStringLiteral("Weather"));
    const TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    return objects && objects->Count() > 0;
}

void TvyGlobeMapControl::ClearIceLine()
{
    FGlobe->Properties().ForDistanceLayer().IceLine().ClearIceLine();
    // Clearing alone changes the ice data; this repaint takes the old lines off the screen.
    FGlobe->RedrawLayers();
}

void TvyGlobeMapControl::DrawSeaIce(const QString &ACT81File, const QString &ACT18File)
{
    TmtIceLine &iceLine = FGlobe->Properties().ForDistanceLayer().IceLine();
    // Both paths have to be set before DrawSeaIce, which takes no arguments and so depends on what
    // the object already holds.
    iceLine.SetFilePathForCT81(ACT81File);
    iceLine.SetFilePathForCT18(ACT18File);
    iceLine.DrawSeaIce();
    // The layer object leaves the repaint to its caller; without one the new
    // ice would show only at the next pan or zoom.
    FGlobe->RedrawLayers();
}

// DDToPointLL builds the point type the globe takes and expects longitude first, the same order as
// this function's own arguments.
void TvyGlobeMapControl::AddFreeRoutePoint(double ALongitude, double ALatitude)
{
    FGlobe->AddFreeRoutePoint(DDToPointLL(ALongitude, ALatitude));
}

// Draws a titled point marked with one of the stored anchor images. The enumerator keeps callers
// away from the image objects themselves.
std::int32_t TvyGlobeMapControl::DrawPicturePoint(const QString &ALayerName, const TGeoPoint &APoint,
                                                  const QString &ATitle, TvyMapPicture APicture,
                                                  const TmtrGlobeFont &ATitleFont)
{
    const TmtGlobeSHWImages &images = FGlobe->Properties().SHWOptions().SHWImages();
    // Stays null for an enumerator without a case below, and the null is then passed to the globe.
    // A new TvyMapPicture value therefore needs its own case.
    const QImage *picture = nullptr;
    switch (APicture) {
    case TvyMapPicture::Anchor:
        picture = &images.Anchor();
        break;
    case TvyMapPicture::ForecastAnchor:
        picture = &images.ForecastAnchor();
        break;
    }
    // The picture pointer selects this overload of DrawPoint; DrawSymbolPoint reaches the other
    // one by passing a point font, an alignment and a symbol index.
    return FGlobe->DrawPoint(ALayerName, APoint, ATitle, picture, ATitleFont);
}

std::int32_t TvyGlobeMapControl::DrawSymbolPoint(const QString &ALayerName, const TGeoPoint &APoint,
                                                 const QString &ATitle, const TmtrGlobeFont &APointFont,
                                                 const TmtrGlobeFont &ATitleFont, TTitleAlignment ATitleAlignment,
                                                 std::int32_t ASymbolIndex)
{
    return FGlobe->DrawPoint(ALayerName, APoint, ATitle, APointFont, ATitleFont, ATitleAlignment, ASymbolIndex);
}

// The result depends on direction, so exchanging AFrom and ATo asks for a different angle. Each
// point is unpacked with longitude before latitude.
std::int32_t TvyGlobeMapControl::DirectionAngle(const TGeoPoint &AFrom, const TGeoPoint &ATo) const
{
    return FGlobe->GetCPVoyageAngle(AFrom.Longitude, AFrom.Latitude, ATo.Longitude, ATo.Latitude);
}

void TvyGlobeMapControl::RedrawLayers()
{
    FGlobe->RedrawLayers();
}

void TvyGlobeMapControl::ShowHint(const QString &AText)
{
    FGlobe->ShowHint(AText);
}
