#pragma once

// The view switches of one map: scale bar, night shadow, projection, map
// skin, the routing-point and way-point layers, the graticule, and the
// switches the voyage-monitoring drawing reads. Every setter acts on the
// map at once.

#include "AtlasSysUtils.h"
#include "mtConstsCommon.h"
#include "mtGlobeChangeRoutingPoint.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class TmtGlobe;
class TAtlasFreeRouteForm;
enum class TCloseAction : std::uint8_t;

class TmtGlobeViewOptions
{
public:
    explicit TmtGlobeViewOptions(TmtGlobe &AOwner);
    // Clears the measured free route and frees an open free-route form.
    ~TmtGlobeViewOptions();
    TmtGlobeViewOptions(const TmtGlobeViewOptions &) = delete;
    TmtGlobeViewOptions &operator=(const TmtGlobeViewOptions &) = delete;

    bool Scale() const { return FScale; }
    void SetScale(bool AValue);
    bool NightShadow() const { return FNightShadow; }
    void SetNightShadow(bool AValue);
    QString MapType() const { return FMapType; }
    // The class name of the projection model; empty keeps the projection.
    // A name that is no projection class raises, with the name already kept.
    void SetMapType(const QString &AValue);
    TmtMapSkin MapSkin() const { return FMapSkin; }
    void SetMapSkin(TmtMapSkin AValue);
    bool FreeRoute() const { return FFreeRoute; }
    // Opens the free-route form, brings an open one to the front, or closes it.
    void SetFreeRoute(bool AValue);
    bool ShowRoutingPoints() const { return FShowRoutingPoints; }
    void SetShowRoutingPoints(bool AValue);
    bool ShowRoutingPointName() const { return FShowRoutingPointName; }
    void SetShowRoutingPointName(bool AValue);
    bool ShowAllRoutingPoints() const { return FShowAllRoutingPoints; }
    void SetShowAllRoutingPoints(bool AValue);
    bool ShowGraticule() const { return FShowGraticule; }
    void SetShowGraticule(bool AValue);
    bool ShowWaypoints() const { return FShowWaypoints; }
    void SetShowWaypoints(bool AValue);
    bool ShowLastNoonReport() const { return FShowLastNoonReport; }
    void SetShowLastNoonReport(bool AValue) { FShowLastNoonReport = AValue; }
    bool ShowCPVessel() const { return FShowCPVessel; }
    void SetShowCPVessel(bool AValue) { FShowCPVessel = AValue; }
    bool ShowNoonReportDate() const { return FShowNoonReportDate; }
    void SetShowNoonReportDate(bool AValue) { FShowNoonReportDate = AValue; }
    std::int32_t DistanceTabIndex() const { return FDistanceTabIndex; }
    void SetDistanceTabIndex(std::int32_t AValue) { FDistanceTabIndex = AValue; }

    // Recolours the map's layers with the skin's colour set; a map without
    // "Country" keeps its colours.
    void ApplySkinColors(TmtMapSkin ASkin);
    // Puts the view back where the user's settings store says it was left.
    void RestoreMapSatus();

    // The map's routing-point selection form, made with the options and
    // freed with them.
    TAtlasChangeRoutingPointForm *GlobeChangeRoutingPointForm() const { return FGlobeChangeRoutingPointForm.get(); }
    // --- free-route measuring ---
    // The open free-route form; nil while none is open.
    TAtlasFreeRouteForm *GlobeFreeRouteForm() const;
    // Clears the measured points and shows a total of 0 on an open form.
    void ResetFreeRoute();
    // Frees every measured point and leg with their link records.
    void ClearFreeRoute();
    // The measured total, each leg by the form's line choice (great circle
    // without a form), in the map's distance unit; 0 below two points.
    long double GetFreeRouteDistance() const;
    static long double GetDistanceLLToLLForFreeRoute(const TPointLL &FromPoint, const TPointLL &ToPoint, bool Rhumbline,
                                                     TAtlasUnitTypes Units);

private:
    void OpenFreeRouteForm();
    void FreeRouteFormPause();
    void FreeRouteFormChangeCalcType();
    void FreeRouteFormClose(TCloseAction &AAction);

    TmtGlobe &FGlobeModel;
    bool FScale = true;
    bool FNightShadow = false;
    QString FMapType = QStringLiteral("TMercatorPrj");
    TmtMapSkin FMapSkin = msOriginal;
    bool FFreeRoute = false;
    bool FShowRoutingPoints = true;
    bool FShowGraticule = true;
    bool FShowRoutingPointName = false;
    bool FShowLastNoonReport = false;
    bool FShowCPVessel = true;
    bool FShowNoonReportDate = true;
    bool FShowWaypoints = false;
    bool FShowAllRoutingPoints = false;
    std::int32_t FDistanceTabIndex = 0;
    std::unique_ptr<TAtlasChangeRoutingPointForm> FGlobeChangeRoutingPointForm;
    // Owned by the map control; the form may free itself when it closes.
    QPointer<TAtlasFreeRouteForm> FGlobeFreeRouteForm;
};
