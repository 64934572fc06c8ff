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
#include "mtGlobeRouteRecords.h"
#include "mtGlobeSHWOptions.h"
#include "mtGlobeTyphoonOptions.h"
#include "mtTypesForGlobe.h"

#include <QString>

#include <memory>

class TAtlasLayer;
class TAtlasPresenter;
class TGeoDataObject;
class TmtGlobe;
class TmtGlobePort;
struct _PTD_PORT;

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
    TmtGlobePort &Port() const { return *FPort; }

private:
    TmtGlobe &FOwner;
    std::unique_ptr<TmtGlobeDistanceOptions> FDistanceOptions;
    std::unique_ptr<TmtGlobeNavigationOptions> FNavigationOptions;
    std::unique_ptr<TmtGlobeTyphoonOptions> FTyphoonOptions;
    std::unique_ptr<TmtGlobeSHWOptions> FSHWOptions;
    std::unique_ptr<TmtGlobePort> FPort;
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

    // --- routes, routing points and selected ports ---
    // The class presenter of the port's Priority ("PortClass20" outside 1 to
    // 35); 0 while no "PortClass1" exists.
    std::int32_t GetPresenterIDByPort(const _PTD_PORT *APort) const;
    // Marks a selected port on "SelectedPorts" and returns the mark's object
    // id; while the mark stands the port's own marks on "Ports" are not drawn.
    std::int32_t AddSelectedPort(_PTD_PORT *Port, const QString &Title, long double Lat, long double Lon,
                                 bool AISPoint, bool LocateObject);
    // An id below 1 or of no mark changes nothing.
    void DeleteSelectedPort(std::int32_t PortObjectID);
    void ClearSelectRoutingPoints();
    // Frees the legs, way points and records of the route drawn with that
    // presenter on "Route", and the presenter, then repaints.
    void ClearRoute(std::int32_t PresenterID);
    // Append to chain 0 of the object the line from one map point to the
    // other with a point every 10 of the map distance unit; nothing for nil.
    void DrawRhumbLine(TGeoDataObject *GeoObject, const TPointLL &FromLL, const TPointLL &ToLL);
    void DrawGreatCircleLine(TGeoDataObject *GeoObject, const TPointLL &FromLL, const TPointLL &ToLL);
    void DrawRouteLineForOption(TGeoDataObject *GeoObject, const TPointLL &FromLL, const TPointLL &ToLL,
                                bool Rhumbline);
    // Rhumb lines from veer point to veer point every VeerPointInterval of
    // the map distance unit along the great circle (a dragged leg).
    void DrawVeerRhumbLine(TGeoDataObject *GeoObject, const TPointLL &FromLL, const TPointLL &ToLL,
                           std::int32_t VeerPointInterval);
    TmtGlobeRouteRecords &RouteRecords() { return FRouteRecords; }
    // Every road by which the control frees an object of its own goes here,
    // so that no record, selection or drag keeps pointing at it.
    void FreeMapObject(TAtlasObject &AObject);

protected:
    std::int32_t FSHWFrameIndex = 0;

private:
    void WriteViewState() const;
    void RestorePortMarks(std::int32_t APortID);

    std::unique_ptr<TmtGlobeProperties> FProperties;
    TmtGlobeRouteRecords FRouteRecords;
};
