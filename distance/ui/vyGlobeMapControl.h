/*
 * Declares the concrete map behind IvyDistanceMapControl, built around a single TkrGlobe that
 * lives exactly as long as the object. Code that knows only the interface drives the map through
 * the overrides, while code that holds this type can also reach the globe through Globe(). On/off
 * settings share one pair of public functions, SetSwitch and Switch, which hand layer visibility
 * to a private pair with the same signatures.
 */
#pragma once

// The program's map control behind the distance map frame's hold on it: each
// operation of the hold goes to the control, its option objects or its
// layers, and the control's events come back as the hold's.

#include "vyDistanceMapControl.h"

#include <QString>

#include <memory>

// A forward declaration is enough because the globe is held by pointer, so users of this header do
// not include the globe's own.
class TkrGlobe;

// Objects cannot be copied because of the unique_ptr, and the declared destructor leaves no
// implicit move. The globe's handlers rely on this, since they capture the object's address.
class TvyGlobeMapControl final : public IvyDistanceMapControl
{
public:
    TvyGlobeMapControl();
    ~TvyGlobeMapControl() override;

    // A const control still gives out a modifiable globe, because the const does not extend
    // through the pointer. The reference is valid only while this object lives.
    TkrGlobe &Globe() const { return *FGlobe; }

    QWidget &Widget() override;

    void SetProductRegistryKey(const QString &AKey) override;
    void SetLayerFile(TvyMapFile AFile, const QString &APath) override;
    void SetSECAPolygons(TmtPGNFile *APGNFile) override;
    void SetPTDSECAIndex(TmtPTDSECAIndex *AIndex) override;
    void ActivateDistanceLayers() override;
    void SetPTDFile(TmtPTDFile *APTDFile) override;
    void RedrawSECAPort() override;

    // Writes one setting named by its enumerator; Switch below reads it back from the same place.
    void SetSwitch(TvyMapSwitch ASwitch, bool AValue) override;
    bool Switch(TvyMapSwitch ASwitch) const override;
    void SetDistanceUnit(TdtDistanceUnit AValue) override;
    void SetVeerPointInterval(std::int32_t AValue) override;
    void SetMapType(const QString &AProjectionClass) override;
    QString MapType() const override;
    void SetMapSkin(TmtMapSkin AValue) override;
    void SetPortFontSize(int AValue) override;

    int Altitude() const override;
    void SetProjectionAltitude(int AValue) override;
    void SetGlbeViewForAltitude() override;
    void ZoomedEvent() override;
    double CenterLatitude() const override;
    double CenterLongitude() const override;
    void SetCenterLatitude(double AValue) override;
    void SetCenterLongitude(double AValue) override;
    void ZoomIn() override;
    void ZoomOut() override;
    void ZoomOutToFullExtend() override;
    void ZoomToRoutes(const QString &ALayerName) override;
    void MoveTo(double ALatitude, double ALongitude) override;
    void FocusPort(PPTD_PORT APort) override;
    void FocusWayPoint(std::int32_t AID, double ALongitude, double ALatitude) override;
    void ClearSelectRoutingPoints() override;
    TGeoPointEx GetCenterPoint() const override;
    TGeoPointEx GetLeftTopPoint(const QString &AMapType) const override;
    TGeoPointEx GetRightBottomPoint(const QString &AMapType) const override;

    void ClearRouteLine() override;
    void ClearLayer(const QString &ALayerName) override;
    void DrawLines(std::vector<_WAYPOINT> AWayPoints, const QColor &AColor, int AWidth, bool ADotted,
                   bool AShowSECA) override;
    void DrawRoutingPoints(const std::vector<_WAYPOINT> &APoints, const QString &ALayerName, const QStringList &ATitles,
                           const QColor &ATitleColor) override;
    std::int32_t AddSelectedPort(PPTD_PORT APort, const QString &ATitle, double ALatitude, double ALongitude) override;
    void DeleteSelectedPort(std::int32_t AID) override;
    void DeleteVesselForWeatherOnDistance() override;
    void ClearWeather() override;
    void DrawWeather(const TGeoPointEx &ACenter, const QImage &AImage) override;
    bool WeatherLoaded() const override;
    void ClearIceLine() override;
    void DrawSeaIce(const QString &ACT81File, const QString &ACT18File) override;
    void AddFreeRoutePoint(double ALongitude, double ALatitude) override;
    std::int32_t DrawPicturePoint(const QString &ALayerName, const TGeoPoint &APoint, const QString &ATitle,
                                  TvyMapPicture APicture, const TmtrGlobeFont &ATitleFont) override;
    std::int32_t DrawSymbolPoint(const QString &ALayerName, const TGeoPoint &APoint, const QString &ATitle,
                                 const TmtrGlobeFont &APointFont, const TmtrGlobeFont &ATitleFont,
                                 TTitleAlignment ATitleAlignment, std::int32_t ASymbolIndex) override;
    std::int32_t DirectionAngle(const TGeoPoint &AFrom, const TGeoPoint &ATo) const override;
    void RedrawLayers() override;
    void ShowHint(const QString &AText) override;

private:
    // Called once, at the end of the constructor, when the globe exists.
    void HookEvents();
    // The layer objects behind the on/off settings of the map.
    void SetLayerSwitch(TvyMapSwitch ASwitch, bool AValue);
    // False for a switch that is not a layer's, as well as for a hidden layer.
    bool LayerSwitch(TvyMapSwitch ASwitch) const;

    // The only data member. It is set in the constructor and not replaced afterwards, which is why
    // the methods use it without a null test.
    std::unique_ptr<TkrGlobe> FGlobe;
};
