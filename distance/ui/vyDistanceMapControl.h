#pragma once

// The map control as the distance map frame uses it: the program's view map
// control seen through the few operations, options and events the frame
// needs. The program puts the real control behind it; tests put a recording
// one there, so the frame's tables can be checked without a map.

#include "AtlasPresenter.h"
#include "mtConstsCommon.h"
#include "mtCustomPTDFile.h"
#include "mtTypes.h"
#include "mtTypesForGlobe.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;
class TmtPGNFile;
class TmtPTDFile;
class TmtPTDSECAIndex;

// The on/off settings of the control: area and base layers, view options,
// port-layer flags, navigation and distance options, and the visibility of
// the route's ECA layer "SECARoute".
enum class TvyMapSwitch : std::uint8_t {
    CountryName,
    OceanDepth,
    TheSeas,
    Piracy,
    JWC,
    JWCSAFE,
    HRA,
    ERZ,
    WOA,
    PolarCode,
    INL,
    IWL,
    SECA,
    LocalECA,
    ChinaLocalECA,
    ShowGraticule,
    NightShadow,
    ShowRoutingPoints,
    ShowRoutingPointName,
    ShowAllRoutingPoints,
    ShowWaypoints,
    FreeRoute,
    ShowPorts,
    ShowPortName,
    ShowSelectedPortName,
    SECARegulatedByEachCountry,
    UseChinaLocalECA,
    AdminMode,
    Rhumbline,
    CanAddDeleteWaypoint,
    SECARouteVisible,
};

// The files of the area and base layers, each set once at start-up.
enum class TvyMapFile : std::uint8_t {
    LoadLineZone,
    Piracy,
    SECA,
    LocalECA,
    ChinaLocalECA,
    JWC,
    ERZ,
    HRA,
    WOA,
    OceanDepth,
    IWL,
    INL,
    JWCSAFE,
    Country,
    Antarctica,
    River,
    Lake,
    SECAInUSA,
    INLInUSA,
    IWLInUSA,
    PolarCode,
};

// The map control's own pictures that the frame draws points with.
enum class TvyMapPicture : std::uint8_t {
    Anchor,
    ForecastAnchor,
};

class IvyDistanceMapControl
{
public:
    virtual ~IvyDistanceMapControl() = default;

    virtual QWidget &Widget() = 0;

    // Set-up.
    virtual void SetProductRegistryKey(const QString &AKey) = 0;
    virtual void SetLayerFile(TvyMapFile AFile, const QString &APath) = 0;
    virtual void SetSECAPolygons(TmtPGNFile *APGNFile) = 0;
    virtual void SetPTDSECAIndex(TmtPTDSECAIndex *AIndex) = 0;
    virtual void ActivateDistanceLayers() = 0;
    virtual void SetPTDFile(TmtPTDFile *APTDFile) = 0;
    virtual void RedrawSECAPort() = 0;

    // Options.
    virtual void SetSwitch(TvyMapSwitch ASwitch, bool AValue) = 0;
    virtual bool Switch(TvyMapSwitch ASwitch) const = 0;
    virtual void SetDistanceUnit(TdtDistanceUnit AValue) = 0;
    virtual void SetVeerPointInterval(std::int32_t AValue) = 0;
    virtual void SetMapType(const QString &AProjectionClass) = 0;
    virtual QString MapType() const = 0;
    virtual void SetMapSkin(TmtMapSkin AValue) = 0;
    // May raise; the frame reports it.
    virtual void SetPortFontSize(int AValue) = 0;

    // The view.
    virtual int Altitude() const = 0;
    virtual void SetProjectionAltitude(int AValue) = 0;
    // The altitude-dependent visibility rules.
    virtual void SetGlbeViewForAltitude() = 0;
    virtual void ZoomedEvent() = 0;
    virtual double CenterLatitude() const = 0;
    virtual double CenterLongitude() const = 0;
    virtual void SetCenterLatitude(double AValue) = 0;
    virtual void SetCenterLongitude(double AValue) = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void ZoomOutToFullExtend() = 0;
    // Empty: the way points of the drawn routes.
    virtual void ZoomToRoutes(const QString &ALayerName) = 0;
    virtual void MoveTo(double ALatitude, double ALongitude) = 0;
    virtual void FocusPort(PPTD_PORT APort) = 0;
    virtual void FocusWayPoint(std::int32_t AID, double ALongitude, double ALatitude) = 0;
    virtual void ClearSelectRoutingPoints() = 0;
    virtual TGeoPointEx GetCenterPoint() const = 0;
    virtual TGeoPointEx GetLeftTopPoint(const QString &AMapType) const = 0;
    virtual TGeoPointEx GetRightBottomPoint(const QString &AMapType) const = 0;

    // Drawing.
    virtual void ClearRouteLine() = 0;
    virtual void ClearLayer(const QString &ALayerName) = 0;
    virtual void DrawLines(std::vector<_WAYPOINT> AWayPoints, const QColor &AColor, int AWidth, bool ADotted,
                           bool AShowSECA) = 0;
    // One titled routing-point picture per way point on the layer.
    virtual void DrawRoutingPoints(const std::vector<_WAYPOINT> &APoints, const QString &ALayerName,
                                   const QStringList &ATitles, const QColor &ATitleColor) = 0;
    virtual std::int32_t AddSelectedPort(PPTD_PORT APort, const QString &ATitle, double ALatitude,
                                         double ALongitude) = 0;
    virtual void DeleteSelectedPort(std::int32_t AID) = 0;
    virtual void DeleteVesselForWeatherOnDistance() = 0;
    virtual void ClearWeather() = 0;
    virtual void DrawWeather(const TGeoPointEx &ACenter, const QImage &AImage) = 0;
    virtual bool WeatherLoaded() const = 0;
    virtual void ClearIceLine() = 0;
    virtual void DrawSeaIce(const QString &ACT81File, const QString &ACT18File) = 0;
    virtual void AddFreeRoutePoint(double ALongitude, double ALatitude) = 0;
    // A titled point with a presenter of its own on the layer, drawn as the
    // picture or as the glyph ASymbolIndex of the symbol font APointFont;
    // the point's id, -1 when nothing was drawn.
    virtual std::int32_t DrawPicturePoint(const QString &ALayerName, const TGeoPoint &APoint, const QString &ATitle,
                                          TvyMapPicture APicture, const TmtrGlobeFont &ATitleFont) = 0;
    virtual std::int32_t DrawSymbolPoint(const QString &ALayerName, const TGeoPoint &APoint, const QString &ATitle,
                                         const TmtrGlobeFont &APointFont, const TmtrGlobeFont &ATitleFont,
                                         TTitleAlignment ATitleAlignment, std::int32_t ASymbolIndex) = 0;
    // The glyph angle, in tenths of a degree counter-clockwise, that turns an
    // upward symbol at AFrom towards ATo on the screen.
    virtual std::int32_t DirectionAngle(const TGeoPoint &AFrom, const TGeoPoint &ATo) const = 0;
    // Marks the map's picture stale after drawing that does not repaint.
    virtual void RedrawLayers() = 0;
    virtual void ShowHint(const QString &AText) = 0;

    // Events of the control; the frame sets them.
    std::function<void(PPTD_PORT APort)> OnSelectPortClick;
    std::function<void(double ALongitude, double ALatitude)> OnCtrlClick;
    std::function<void(PPTD_PORT APort)> OnRoutingPointClick;
    std::function<void()> OnPiracyIconClick;
    std::function<void(const QString &ALatitude, const QString &ALongitude, int AAltitude)> OnCoordinates;
    std::function<void(PPTD_PORT APort)> OnPortDetailClick;
    std::function<void(double ALongitude, double ALatitude, std::int32_t ASeq)> OnAddWaypoint;
    std::function<void(std::int32_t ASeq)> OnDeleteWaypoint;
    std::function<void(std::int32_t AObjectID)> OnPointClick;
    std::function<void()> OnMouseDown;
    std::function<void(const QString &ALayerName, std::int32_t AObjectID)> OnMouseMoveOnObject;
    std::function<void(const _WAYPOINT &AWayPoint)> OnWayPointMoved;
    std::function<void()> OnFreeRouteEnd;
};
