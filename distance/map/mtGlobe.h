#pragma once

// The program's map control. On top of the engine's control it keeps a
// property object for one map's options, finds layers and presenters by the
// names through which the program's map code meets, empties layers, and
// remembers where the user left the view: altitude and centre are written to
// the user's settings store when the control goes away, under the key that
// the view gives it, and read back by the main window the next time. It owns
// the hint window (in its owner's window), the popup menus of ports and way
// points and the snapshot overlay, registers the map's cursors and fonts, and
// tells its views what the user did through events only.

#include "Atlas4.h"
#include "DelphiNumerics.h"
#include "mtCustomPTDFile.h"
#include "mtGlobeDistanceOptions.h"
#include "mtGlobeEvents.h"
#include "mtGlobeForDistanceLayer.h"
#include "mtGlobeNavigationOptions.h"
#include "mtGlobeRouteRecords.h"
#include "mtGlobeSHWOptions.h"
#include "mtGlobeTyphoonOptions.h"
#include "mtToolTips.h"
#include "mtTypesForGlobe.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QImage;
class QMenu;
class TAtlasLayer;
class TAtlasObject;
class TAtlasPresenter;
class TGeoDataObject;
class TmtFakeLayer;
class TmtGlobe;
// Base map, labels and view options.
class TmtGlobeCountry;
class TmtGlobeRiver;
class TmtGlobeLake;
class TmtGlobeOceanDepth;
class TmtGlobeTheSeas;
class TmtGlobeCountryName;
class TmtGlobeViewOptions;
class TmtGlobePort;
struct _PTD_PORT;
// Area overlays.
class TmtGlobeSECA;
class TmtGlobeLoadLineZone;
class TmtGlobePiracy;
class TmtGlobeJWC;
class TmtGlobeJWCSAFE;
class TmtGlobeINL;
class TmtGlobeINLInUSA;
class TmtGlobeIWL;
class TmtGlobeIWLInUSA;
class TmtGlobeHRA;
class TmtGlobeERZ;
class TmtGlobeWOA;
class TmtGlobePolarCode;

// On leg objects of a drawn route: the way-point objects where the leg starts
// and ends, and for a monitored voyage its voyage and port-list entry.
struct TLineData
{
    TAtlasObject *FromPoint = nullptr;
    TAtlasObject *ToPoint = nullptr;
    PmtVoyageData2 Voyage = nullptr;
    bool IsSHW = false;
    std::int32_t PortIdx = -1;
};
using PLineData = TLineData *;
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
    // Frees the option and layer objects; the working-layer object empties
    // its layers as it goes.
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
    TmtGlobeForDistanceLayer &ForDistanceLayer() const { return *FForDistanceLayer; }
    TmtGlobePort &Port() const { return *FPort; }

    // Area overlays.
    TmtGlobeSECA &SECA() const { return *FSECA; }
    TmtGlobeLoadLineZone &LoadLineZone() const { return *FLoadLineZone; }
    TmtGlobePiracy &Piracy() const { return *FPiracy; }
    TmtGlobeJWC &JWC() const { return *FJWC; }
    TmtGlobeJWCSAFE &JWCSAFE() const { return *FJWCSAFE; }
    TmtGlobeINL &INL() const { return *FINL; }
    TmtGlobeINLInUSA &INLInUSA() const { return *FINLInUSA; }
    TmtGlobeIWL &IWL() const { return *FIWL; }
    TmtGlobeIWLInUSA &IWLInUSA() const { return *FIWLInUSA; }
    TmtGlobeHRA &HRA() const { return *FHRA; }
    TmtGlobeERZ &ERZ() const { return *FERZ; }
    TmtGlobeWOA &WOA() const { return *FWOA; }
    TmtGlobePolarCode &PolarCode() const { return *FPolarCode; }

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
    std::unique_ptr<TmtGlobeForDistanceLayer> FForDistanceLayer;
    // Base map, labels and view options.
    std::unique_ptr<TmtGlobeCountry> FCountry;
    std::unique_ptr<TmtGlobeRiver> FRiver;
    std::unique_ptr<TmtGlobeLake> FLake;
    std::unique_ptr<TmtGlobeOceanDepth> FOceanDepth;
    std::unique_ptr<TmtGlobeTheSeas> FTheSeas;
    std::unique_ptr<TmtGlobeCountryName> FCountryName;
    std::unique_ptr<TmtGlobeViewOptions> FViewOptions;
    std::unique_ptr<TmtGlobePort> FPort;
    // Area overlays.
    std::unique_ptr<TmtGlobeSECA> FSECA;
    std::unique_ptr<TmtGlobeLoadLineZone> FLoadLineZone;
    std::unique_ptr<TmtGlobePiracy> FPiracy;
    std::unique_ptr<TmtGlobeJWC> FJWC;
    std::unique_ptr<TmtGlobeJWCSAFE> FJWCSAFE;
    std::unique_ptr<TmtGlobeINL> FINL;
    std::unique_ptr<TmtGlobeINLInUSA> FINLInUSA;
    std::unique_ptr<TmtGlobeIWL> FIWL;
    std::unique_ptr<TmtGlobeIWLInUSA> FIWLInUSA;
    std::unique_ptr<TmtGlobeHRA> FHRA;
    std::unique_ptr<TmtGlobeERZ> FERZ;
    std::unique_ptr<TmtGlobeWOA> FWOA;
    std::unique_ptr<TmtGlobePolarCode> FPolarCode;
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
    // The id of the port class presenter of the port's priority ("PortClass20"
    // for a priority outside 1 to 35); 0 while the working layers are off,
    // and for no port.
    std::int32_t GetPresenterIDByPort(const _PTD_PORT *APort) const;
    // Frees the layer's presenters and objects; the layer itself stays.
    virtual void ClearLayer(const QString &ALayerName);
    // Makes the auxiliary polygon presenter "Temp" on layer "Country" once;
    // that layer must exist.
    virtual void CreateTempPresenter();
    void RearrangeLayer() {}

    TGeoPointEx GetCenterPoint() const;
    TAtlasUnitTypes GetDistanceGlobeUnitTypes() const;
    std::uint32_t GetAltitude() const;
    // The position of the control's top-left or bottom-right corner for map
    // type "ca" (flat) or "me" (Mercator); with "ca" the gaps count the pixel
    // rows beyond the poles. Any other type leaves the result untouched.
    TGeoPointEx GetLeftTopPoint(const QString &AMapType) const;
    TGeoPointEx GetRightBottomPoint(const QString &AMapType) const;
    // The point's projected position plus the control's client origin on the
    // screen, whether or not it can be seen.
    QPoint PointToXY(const TGeoPoint &ACoordinates) const;

    // --- hint window, cursors, menus, snapshot overlay ---
    TmtToolTips *PortHint() const { return FPortHint.data(); }
    // One of the numbered cursors (mtGlobeCursors.h).
    void SetGlobeCursor(std::int32_t ANumber);
    QMenu &PortPopupMenu() const { return *FPortPopupMenu; }
    QMenu &WaypointPopupMenu() const { return *FWaypointPopupMenu; }
    QMenu &PolygonMakerPointPopupMenu() const { return *FPolygonMakerPointPopupMenu; }
    TmtFakeLayer &FakeLayer() const { return *FFakeLayer; }

    // --- events ---
    TAtlasCtrlClickEvent OnCtrlClick;
    TNotifyEvent OnWaypointEdit;
    TNotifyEvent OnFreeRouteEnd;
    TAtlasMapCoordinatesEvent OnCoordinates;
    TAtlasObjectClickEvent OnRouteChanged;
    TAtlasObjectClickEvent OnRouteSHWChanged;
    TAtlasRoutingPointClickEvent OnRoutingPointChanged;
    TAtlasOnRoutingPointBeforeChangedEvent OnRoutingPointBeforeChanged;
    TNotifyEvent OnRoutingPointCancel;
    TAtlasObjectClickEvent OnPiracyIconClick;
    TAtlasPortClickEvent OnSelectPortClick;
    TAtlasPortClickEvent OnPortDetailClick;
    TAtlasAISClickEvent OnAISPointClick;
    TAtlasCaptainReportClickEvent OnCaptainReportClick;
    TAtlasObjectDataEvent OnSHWClick;
    TAtlasTyphoonClickEvent OnTyphoonClick;
    TAtlasDeleteWaypointEvent OnDeleteWaypoint;
    TAtlasDeleteWaypointForSHWEvent OnDeleteWaypointForSHW;
    TAtlasAddWaypointEvent OnAddWaypoint;
    TAtlasAddWaypointForSHWEvent OnAddWaypointForSHW;
    TAtlasBeforeLoadPortList OnBeforeLoadPortList;
    TNotifyEvent OnAfterLoadPortList;
    TAtlasProgressLoadPortList OnProgressLoadPortList;
    TNotifyEvent OnQBXMouseRightClick;
    TNotifyEvent OnCanNotChangeRoutingPoint;

    // --- operations the drawing and mouse code share ---
    // Both ends to decimal degrees, then the rhumb-line or great-circle
    // distance in AUnits.
    static long double GetDistanceLL(const TPointLL &AFromLL, const TPointLL &AToLL, TAtlasUnitTypes AUnits,
                                     bool ARhumbline);
    // The direction from point 1 to point 2 on the screen in whole degrees,
    // counter-clockwise from east, 0 to 359.
    double GetAngle(double APoint1_Longitude, double APoint1_Latitude, double APoint2_Longitude,
                    double APoint2_Latitude) const;
    // The time moved by an hours.minutes gap, formatted.
    static QString FormatDateTimeWithTimeGap(const QString &AFormat, delphi::TDateTime ADateTime, double ATimeGap);
    // Every pixel of colour AFrom becomes ATo.
    static void ReplaceImageColor(QImage &AImage, TColor AFrom, TColor ATo);
    // The layer of an object's source; nil for an object in no layer.
    static TAtlasLayer *LayerOf(const TAtlasObject &AObject);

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
    // --- routes, routing points and selected ports ---
    // Marks a selected port on "SelectedPorts" and returns the mark's object
    // id; while the mark stands the port's own marks on "Ports" are not drawn.
    std::int32_t AddSelectedPort(_PTD_PORT *Port, const QString &Title, long double Lat, long double Lon, bool AISPoint,
                                 bool LocateObject);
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

    // --- weather picture and weather vessel ---
    // Replaces the weather picture on "Weather" by a copy of APngImage, drawn
    // at its own pixel size centred on ACenterPoint, so that a picture made
    // for the current view lies over it. False without the layer (nothing
    // changes) or when the picture could not be put on the map.
    bool DrawWeather(const TGeoPointEx &ACenterPoint, const QImage &APngImage);
    // Frees the picture and repaints, also without the layer.
    void ClearWeather();
    // Empties "VesselForWeahter" and repaints; nothing without the layer.
    void DeleteVesselForWeatherOnDistance();

    // Every road by which the control frees an object of its own goes here,
    // so that no record, selection or drag keeps pointing at it.
    void FreeMapObject(TAtlasObject &AObject);

protected:
    // Hint for the port under the pointer; nothing shows for a hidden or
    // missing presenter, or a port of id 0 or below.
    virtual void ShowPortHint(TAtlasObject *AGlobeObject);
    // A routing point was clicked: refused when routing points may not
    // change or the view refuses; an allowed change ends a running drag.
    virtual void RoutingPointClick(TAtlasObject *AGlobeObject);
    // The view map control's hook on every handled press; nothing here.
    virtual void MapMouseDown(Qt::MouseButton AButton, std::int32_t AX, std::int32_t AY);

    void LocateToGeoPoint(const TGeoPoint &APoint);
    // The map point under the mouse pointer; false off the map surface.
    bool GetMousePointLL(TPointLL &APoint) const;
    // Frees every object of the layer that carries AData, and AData once.
    static void FreeRoutingPointObjects(TAtlasLayer &ALayer, PRoutingPointData AData);

    std::int32_t FSHWFrameIndex = 0;
    // What the last popup menu was opened on.
    TAtlasObject *FSelectedPort = nullptr;
    TAtlasObject *FSelectedWaypoint = nullptr;
    TAtlasObject *FSelectedLine = nullptr;
    TPointLL FLLForAddWaypoint;
    TAtlasObject *FDragObject = nullptr;

private:
    void WriteViewState() const;
    void RestorePortMarks(std::int32_t APortID);
    TGeoPointEx CornerPoint(const QString &AMapType, bool ABottomRight) const;
    void BuildPopupMenus();
    void SelectPortCommand(bool ADetails) const;
    void AddWaypointCommand() const;
    void DeleteWaypointCommand() const;
    // Zoom and level of detail.
    std::int32_t GetFullExtentAltitude();
    void CentreOriginKeepingView(bool AYOriginToo, long double ALatitude, long double ALongitude);
    void ApplyCountryLevel(std::int32_t AAltitude);
    void ApplyLabelTitles(const QString &APrefix, std::int32_t ALevels, bool (*AShown)(std::int32_t, std::int32_t),
                          std::int32_t AAltitude);
    void ApplyCountryNameTitles(std::int32_t AAltitude);
    void ApplySeaNameTitles(std::int32_t AAltitude);
    void ApplyAreaTexts(std::int32_t AAltitude);

    std::unique_ptr<TmtGlobeProperties> FProperties;
    // Lives in the owner's window; the owner may free it first.
    QPointer<TmtToolTips> FPortHint;
    std::unique_ptr<QMenu> FPortPopupMenu;
    std::unique_ptr<QMenu> FWaypointPopupMenu;
    std::unique_ptr<QMenu> FPolygonMakerPointPopupMenu;
    std::unique_ptr<TmtFakeLayer> FFakeLayer;
    TmtGlobeRouteRecords FRouteRecords;
};
