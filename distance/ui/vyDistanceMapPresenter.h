#pragma once

// Connects the distance map view with the services: every view event becomes
// a call on the distance service that is active when it arrives, and the
// notifications of the active table, the map-object service and the option
// object become view calls. It keeps no service: each handler asks the
// service module for the active table when it runs.

#include "vyCustomPresenter.h"
#include "vyTypes.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

class IvyDistanceMapView;
class TvyDistanceService;
class TvyDMService;

// What the map presenter reads of the map-object service: the sea-ice line,
// the typhoons and the weather picture.
class IvyDistanceMapObjects
{
public:
    virtual ~IvyDistanceMapObjects() = default;

    virtual void Attach(IvyObserver &AObserver) = 0;
    virtual void Detach(IvyObserver &AObserver) = 0;
    virtual void ClearWeather() = 0;
    virtual void LoadIceLine() = 0;
    virtual QString IceLineFolder() const = 0;
    virtual std::vector<TvyrTyphoon> TyphoonArray() const = 0;
    virtual TGeoPointEx WeatherCenter() const = 0;
    virtual QImage WeatherImage() const = 0;
    virtual TvyrWeatherParams WeatherParams() const = 0;
};

class TvyDistanceMapPresenter : public TvyCustomPresenter
{
public:
    // AMapObjects: the map-object service, or null while the program has none.
    TvyDistanceMapPresenter(QObject *AOwner, IvyDistanceMapView &AView, TvyDMService &AServices,
                            IvyDistanceMapObjects *AMapObjects = nullptr);
    ~TvyDistanceMapPresenter() override;

    void Refresh();
    void UpdateState(TvyeSubjectState AState) override;

    // The main window's modal sign-in.
    std::function<void()> OnSignInModal;
    // The main window's anti-piracy dialog for the active table.
    std::function<void()> OnAntiPiracy;

private:
    TvyDistanceService &Active() const;
    void SetViewEvents();
    void ClearViewEvents();
    void RoutingPointClick(PPTD_PORT ARoutingPoint);
    void AISMonitor(const TmtrAISVessel &AVessel);
    void DistanceFailed();
    void DrawRoute();
    void IceLineVisibleChanged();
    void WeatherVesselChanged();
    void SignInModal();

    IvyDistanceMapView &FView;
    TvyDMService &FServices;
    IvyDistanceMapObjects *FMapObjects;
};
