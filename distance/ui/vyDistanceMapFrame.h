#pragma once

// The frame that carries the main window's map. It holds one map control and
// makes it the view of the distance map: the presenter draws routes, ports
// and routing points through the view interface and gets the map's mouse
// actions back as view events; the side panel reads the map's extent; the
// main window calls the set-up, option, zoom and mode operations directly.

#include "vyDistanceMapControl.h"
#include "vyMainFormMap.h"
#include "vyView.h"

#include <QList>
#include <QWidget>

#include <memory>

class QLabel;
class TmtGlobeLoadingProgress;
class TmtPGNFile;
class TmtPTDFile;
class TmtPTDSECAIndex;
class TmtProgressBar;

class TvyDistanceMapFrame : public QWidget, public IvyDistanceMapView, public IvyDistanceMapInfo, public IvyMainFormMap
{
public:
    static constexpr int kMinPortFontSize = 10;
    static constexpr int kMaxPortFontSize = 15;

    // AControl: the map control; null makes the program's real one.
    explicit TvyDistanceMapFrame(QWidget *AParent = nullptr, std::unique_ptr<IvyDistanceMapControl> AControl = nullptr);
    ~TvyDistanceMapFrame() override;

    IvyDistanceMapControl &Globe() const { return *FGlobe; }

    // The one-time set-up of start-up, and the re-binding after a port-data update.
    void InitGlobe(TmtPGNFile *APGNFile, TmtPTDFile *APTDFile, TmtPTDSECAIndex *APTDSECAIndex);
    void ReloadMap(TmtPGNFile *APGNFile, TmtPTDFile *APTDFile);

    // IvyDistanceMapView
    void ShowProgress() override;
    void HideProgress() override;
    void SetProgressPosition(int AValue) override;
    void FocusPort(PPTD_PORT APort) override;
    void FocusWayPoint(const TvyrCustomPort &ACustomPort) override;
    void ClearRPSelection() override;
    void MoveTo(const std::shared_ptr<IvyPortData> &APortData) override;
    void RefreshMapOption(const TvyPortTableOptions &APortTableOptions) override;
    void ZoomToAllRoutes() override;
    void ZoomToSelectedPorts() override;
    void DrawDistanceData(const std::vector<_DISTANCE_DATA> &ADistanceData) override;
    void ShowIceLine(const QString &AFolder) override;
    void ClearIceLine() override;
    void DrawTyphoons(const std::vector<TvyrTyphoon> &ATyphoons) override;
    void ShowWeather(const TGeoPointEx &ACenter, const QImage &AImage, delphi::TDateTime AForecastDate) override;
    void DeleteWeatherVessel() override;
    void ClearWeather() override;
    void SetSelectedPorts(const TvyPortDataArray &APorts) override;
    void ShowRPListDialog(PPTD_PORT ARoutingPoint) override;
    bool DrawWeatherVessel(const TvyrVesselPoint &AVesselPoint) override;

    void SetOnPortSelect(TvyOnPortSelectEvent AValue) override { FOnPortSelect = std::move(AValue); }
    void SetOnRoutingPointChange(TvyOnRoutingPointChangeEvent AValue) override
    {
        FOnRoutingPointChange = std::move(AValue);
    }
    void SetOnRoutingPointClick(TvyOnRPClickEvent AValue) override { FOnRoutingPointClick = std::move(AValue); }
    void SetOnWayPointMoved(TvyOnMapWayPointEvent AValue) override;
    void SetOnEndEditRoute(TvyOnMapNotifyEvent AValue) override { FOnEndEditRoute = std::move(AValue); }
    void SetOnPortInfoRequest(TvyOnPortInfoRequestEvent AValue) override { FOnPortInfoRequest = std::move(AValue); }
    void SetOnAddWayPointClick(TvyOnMapWayPointEvent AValue) override { FOnAddWayPointClick = std::move(AValue); }
    void SetOnDeleteWayPointClick(TvyOnMapIntegerEvent AValue) override { FOnDeleteWayPointClick = std::move(AValue); }
    void SetOnTyphoonClick(TvyOnTyphoonClickEvent AValue) override { FOnTyphoonClick = std::move(AValue); }
    void SetOnAISSelect(TvyOnAISVesselEvent AValue) override { FOnAISSelect = std::move(AValue); }
    void SetOnAISMonitor(TvyOnAISVesselEvent AValue) override { FOnAISMonitor = std::move(AValue); }
    void SetOnAntiPiracyClick(TvyOnMapNotifyEvent AValue) override { FOnAntiPiracyClick = std::move(AValue); }

    TvyOnPortSelectEvent GetOnPortSelect() const override { return FOnPortSelect; }
    TvyOnRoutingPointChangeEvent GetOnRoutingPointChange() const override { return FOnRoutingPointChange; }
    TvyOnRPClickEvent GetOnRoutingPointClick() const override { return FOnRoutingPointClick; }
    TvyOnMapWayPointEvent GetOnWayPointMoved() const override { return FOnWayPointMoved; }
    TvyOnMapNotifyEvent GetOnEndEditRoute() const override { return FOnEndEditRoute; }
    TvyOnPortInfoRequestEvent GetOnPortInfoRequest() const override { return FOnPortInfoRequest; }
    TvyOnMapWayPointEvent GetOnAddWayPointClick() const override { return FOnAddWayPointClick; }
    TvyOnMapIntegerEvent GetOnDeleteWayPointClick() const override { return FOnDeleteWayPointClick; }
    TvyOnTyphoonClickEvent GetOnTyphoonClick() const override { return FOnTyphoonClick; }
    TvyOnAISVesselEvent GetOnAISSelect() const override { return FOnAISSelect; }
    TvyOnAISVesselEvent GetOnAISMonitor() const override { return FOnAISMonitor; }
    TvyOnMapNotifyEvent GetOnAntiPiracyClick() const override { return FOnAntiPiracyClick; }

    // IvyDistanceMapInfo
    TvyrGlobeState GetGlobeState() const override;

    // IvyMainFormMap: what the main window calls directly.
    QWidget &Widget() override { return *this; }
    double CenterLatitude() const override;
    double CenterLongitude() const override;
    void SetCenter(double ALatitude, double ALongitude) override;
    int Altitude() const override;
    void SetAltitude(int AValue) override;
    void ZoomIn() override;
    void ZoomOut() override;
    void ZoomOutToFullExtend() override;
    void SetPortFontSize(int AValue) override;
    void SetFreeRouteMode(bool AValue) override;
    void SetEditRouteMode(bool AValue) override;
    bool WeatherLoaded() const override;
    void DrawFreeRoutePoints(const QList<TvyrCoordinates> &APoints) override;

    // The main window's own overloads: a position instead of an entry.
    void MoveTo(const TGeoPoint &APoint);
    void FocusPoint(const TGeoPoint &APoint);
    bool EditRouteMode() const;
    bool FreeRouteMode() const;
    int PortFontSize() const { return FPortFontSize; }
    bool AllowLocatePoint() const { return FAllowLoacatePoint; }

    TmtProgressBar &ProgressBar() const { return *mtProgressBar; }
    TmtGlobeLoadingProgress &LoadingProgress() const { return *mtGlobeLoadingProgress; }
    QLabel &WeatherForecastLabel() const { return *cxpanWeatherForecastDate; }

protected:
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void HookGlobeEvents();
    void StartSECAIndexing(TmtPGNFile *APGNFile, TmtPTDFile *APTDFile);
    void ApplyAreaLayers();
    void HideWeatherForecastLabel();
    // The glyph twice at the position: black and larger underneath, so that
    // it shows as a border around the coloured one, which carries the label
    // below it when ALabelled. The coloured glyph's id, -1 when the map drew
    // nothing.
    std::int32_t DrawSymbolWithOutline(const QString &ALayerName, const TGeoPoint &APosition, std::int32_t AGlyph,
                                       std::int32_t AAngle, const QColor &AColor, const TmtrGlobeFont &ALabelFont,
                                       const QString &ALabel, bool ALabelled);

    std::unique_ptr<IvyDistanceMapControl> FGlobe;
    TmtGlobeLoadingProgress *mtGlobeLoadingProgress = nullptr;
    QLabel *cxpanWeatherForecastDate = nullptr;
    TmtProgressBar *mtProgressBar = nullptr;

    QList<std::int32_t> FShownSelectedPortIDList;
    TmtPTDSECAIndex *FPTDSECAIndex = nullptr;
    TvyOnPortSelectEvent FOnPortSelect;
    TvyOnPortInfoRequestEvent FOnPortInfoRequest;
    TvyOnRoutingPointChangeEvent FOnRoutingPointChange;
    TvyOnRPClickEvent FOnRoutingPointClick;
    TvyOnMapNotifyEvent FOnEndEditRoute;
    TvyOnMapWayPointEvent FOnAddWayPointClick;
    TvyOnMapIntegerEvent FOnDeleteWayPointClick;
    TvyOnMapWayPointEvent FOnWayPointMoved;
    bool FAllowLoacatePoint = true;
    TvyOnTyphoonClickEvent FOnTyphoonClick;
    TvyOnAISVesselEvent FOnAISSelect;
    TvyOnAISVesselEvent FOnAISMonitor;
    TvyOnMapNotifyEvent FOnAntiPiracyClick;
    int FPortFontSize = kMinPortFontSize;
};
