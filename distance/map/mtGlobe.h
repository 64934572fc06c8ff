#pragma once

// The program's map control. On top of the engine's control it keeps a
// property object for one map's options, finds layers and presenters by the
// names through which the program's map code meets, empties layers, and
// remembers where the user left the view: altitude and centre are written to
// the user's settings store when the control goes away, under the key that
// the view gives it, and read back by the main window the next time.

#include "Atlas4.h"
#include "mtGlobeDistanceOptions.h"
#include "mtGlobeNavigationOptions.h"
#include "mtGlobeSHWOptions.h"
#include "mtGlobeTyphoonOptions.h"
#include "mtTypesForGlobe.h"

#include <QString>

#include <memory>

class TAtlasLayer;
class TAtlasPresenter;
class TmtGlobe;
// Base map, labels and view options.
class TmtGlobeCountry;
class TmtGlobeRiver;
class TmtGlobeLake;
class TmtGlobeOceanDepth;
class TmtGlobeTheSeas;
class TmtGlobeCountryName;
class TmtGlobeViewOptions;

// Settings of one map that its views set; the control creates and frees it,
// and it creates and frees the map's option objects.
class TmtGlobeProperties
{
public:
    explicit TmtGlobeProperties(TmtGlobe &AOwner);
    // Frees the option objects in the order they were made.
    ~TmtGlobeProperties();
    TmtGlobeProperties(const TmtGlobeProperties &) = delete;
    TmtGlobeProperties &operator=(const TmtGlobeProperties &) = delete;

    TmtGlobe &Owner() const { return FOwner; }
    TdtDistanceUnit DistanceUnit() const { return FDistanceUnit; }
    void SetDistanceUnit(TdtDistanceUnit AValue) { FDistanceUnit = AValue; }
    // The key under the current user's root where the view state is kept;
    // empty keeps nothing.
    QString REG_KEY_Product() const { return FREG_KEY_Product; }
    void SetREG_KEY_Product(const QString &AValue) { FREG_KEY_Product = AValue; }
    bool AdminMode() const { return FAdminMode; }
    void SetAdminMode(bool AValue) { FAdminMode = AValue; }

    TmtGlobeDistanceOptions &DistanceOptions() const { return *FDistanceOptions; }
    TmtGlobeNavigationOptions &NavigationOptions() const { return *FNavigationOptions; }
    TmtGlobeTyphoonOptions &TyphoonOptions() const { return *FTyphoonOptions; }
    TmtGlobeSHWOptions &SHWOptions() const { return *FSHWOptions; }

    // Base map, labels and view options.
    TmtGlobeCountry &Country() const { return *FCountry; }
    TmtGlobeRiver &River() const { return *FRiver; }
    TmtGlobeLake &Lake() const { return *FLake; }
    TmtGlobeOceanDepth &OceanDepth() const { return *FOceanDepth; }
    TmtGlobeTheSeas &TheSeas() const { return *FTheSeas; }
    TmtGlobeCountryName &CountryName() const { return *FCountryName; }
    TmtGlobeViewOptions &ViewOptions() const { return *FViewOptions; }

private:
    TmtGlobe &FOwner;
    std::unique_ptr<TmtGlobeDistanceOptions> FDistanceOptions;
    std::unique_ptr<TmtGlobeNavigationOptions> FNavigationOptions;
    std::unique_ptr<TmtGlobeTyphoonOptions> FTyphoonOptions;
    std::unique_ptr<TmtGlobeSHWOptions> FSHWOptions;
    // Base map, labels and view options.
    std::unique_ptr<TmtGlobeCountry> FCountry;
    std::unique_ptr<TmtGlobeRiver> FRiver;
    std::unique_ptr<TmtGlobeLake> FLake;
    std::unique_ptr<TmtGlobeOceanDepth> FOceanDepth;
    std::unique_ptr<TmtGlobeTheSeas> FTheSeas;
    std::unique_ptr<TmtGlobeCountryName> FCountryName;
    std::unique_ptr<TmtGlobeViewOptions> FViewOptions;
    TdtDistanceUnit FDistanceUnit = TdtDistanceUnit::NM;
    QString FREG_KEY_Product;
    bool FAdminMode = false;
};

class TmtGlobe : public TAtlas4
{
public:
    explicit TmtGlobe(QWidget *AParent = nullptr);
    // Writes the view state first, while the projection still holds it.
    ~TmtGlobe() override;
    TmtGlobe(const TmtGlobe &) = delete;
    TmtGlobe &operator=(const TmtGlobe &) = delete;

    TmtGlobeProperties &Properties() const { return *FProperties; }

    // Adds a layer on top unless one of that name exists, which keeps its flags.
    void AddGlobeLayer(const QString &ALayerName, bool AVisibleLayer, bool AVisibleShowTitle);
    // The layer store's lookup (case ignored, lowest match); nil when absent.
    TAtlasLayer *GetLayer(const QString &ALayerName) const;
    void VisibleLayer(const QString &ALayerName, bool AVisible);
    // Exact name; the first in a layer, and of several layers the top-most.
    TAtlasPresenter *GetPresenter(const QString &APresenterName) const;
    // Frees the layer's presenters and objects; the layer itself stays.
    virtual void ClearLayer(const QString &ALayerName);
    // Makes the auxiliary polygon presenter "Temp" on layer "Country" once;
    // that layer must exist.
    virtual void CreateTempPresenter();
    void RearrangeLayer() {}

    TGeoPointEx GetCenterPoint() const;
    TAtlasUnitTypes GetDistanceGlobeUnitTypes() const;
    std::uint32_t GetAltitude() const;

    // Zoom and level of detail: every zoom ends in ZoomedEvent, which
    // recentres the projection origin and re-applies the altitude rules.
    void SetAltitude(std::int32_t AAltitude);
    void ZoomIn();
    void ZoomOut();
    void ZoomOutToFullExtend();
    // Fits the view to the objects of a layer ("WayPoints" when empty),
    // centred on the side of the date line that the route runs across.
    void ZoomToRoutes(const QString &ALayer_Name);
    void ZoomedEvent();
    void SetGlbeViewForAltitude();
    void DoOnZoomed(TAtlas4 *ASender) override;

protected:
    std::int32_t FSHWFrameIndex = 0;

private:
    void WriteViewState() const;
    // Zoom and level of detail.
    std::int32_t GetFullExtentAltitude();
    void CentreOriginKeepingView(bool AYOriginToo, long double ALatitude, long double ALongitude);
    void ApplyCountryLevel(std::int32_t AAltitude);
    void ApplyLabelTitles(std::int32_t AAltitude);

    std::unique_ptr<TmtGlobeProperties> FProperties;
};
