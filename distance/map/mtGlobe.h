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

#include <QDateTime>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <vector>

class QImage;
class QMenu;
class TAtlasLayer;
class TAtlasObject;
class TAtlasPresenter;
class TGeoDataObject;
class TPointPresenter;
class TPolylinePresenter;
class TSecaLegSplitter;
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
// Layers that nothing in the program switches on.
class TmtGlobePolygonMaker;
class TmtGlobeForQBXLayer;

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

// One way point of a route chain to draw; its longitude is adjusted in place.
// PortIdx is the voyage leg of the point and of the chain's leg ending there.
struct TRouteChainPoint
{
    _WAYPOINT *WayPoint = nullptr;
    std::int32_t PortIdx = -1;
};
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

    // Layers that nothing in the program switches on.
    TmtGlobePolygonMaker &PolygonMaker() const { return *FPolygonMaker; }
    TmtGlobeForQBXLayer &ForQBXLayer() const { return *FForQBXLayer; }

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
    // Layers that nothing in the program switches on.
    std::unique_ptr<TmtGlobePolygonMaker> FPolygonMaker;
    std::unique_ptr<TmtGlobeForQBXLayer> FForQBXLayer;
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
    // The id of that presenter; 0 when there is none.
    std::int32_t GetPresenterID(const QString &APresenterName) const;
    // Off the map surface the projection gives its marker point, at 180
    // degrees of longitude and latitude.
    static bool IsOffMapMarker(const TPointLL &APoint);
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
    TAtlasQBXTonnageClick OnQBXTonnageClick;
    TAtlasQBXCargoClick OnQBXLoadingCargoClick;
    TAtlasQBXCargoClick OnQBXDiscargingCargoClick;
    TAtlasQBXCargoClick OnQBXDeliveryClick;
    TAtlasQBXCargoClick OnQBXRedeliveryClick;
    TNotifyEvent OnCanNotChangeRoutingPoint;

    // --- operations the drawing and mouse code share ---
    // Both ends to decimal degrees, then the rhumb-line or great-circle
    // distance in AUnits.
    static long double GetDistanceLL(const TPointLL &AFromLL, const TPointLL &AToLL, TAtlasUnitTypes AUnits,
                                     bool ARhumbline);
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
    // Exactly -90 and +90 move 1e-7 degrees outwards before a route's
    // points become map points.
    static double RouteLongitude(double ALongitude);
    // Rhumb lines from veer point to veer point every VeerPointInterval
    // nautical miles along the great circle, whatever Rhumbline says; both
    // ends of every piece are appended to RhumVeerWayPoints.
    void DrawRouteLineForOption(TGeoDataObject *GeoObject, const TPointLL &FromLL, const TPointLL &ToLL, bool Rhumbline,
                                std::int32_t VeerPointInterval, std::vector<TGeoPoint> &RhumVeerWayPoints);
    // Rhumb lines from each point to the next; a point repeated adds nothing.
    void DrawRhumbLinesThrough(TGeoDataObject &GeoObject, const std::vector<TGeoPoint> &Points);

    // --- render overlays and free-route measuring ---
    // Adds one measured point, joined to the one before by a leg drawn as
    // the free-route form chooses. A first point lifts the form's pause;
    // nothing is added while it is paused, nor at the off-map marker.
    void AddFreeRoutePoint(const TPointLL &ACurrPointLL);
    // "Distance:   ", the total rounded to whole units and grouped by
    // thousands, a blank and the abbreviation of the map's distance unit.
    QString FreeRouteDistanceCaption(long double ATotal) const;
    // How far one inch of the screen reaches on the map, in the map's
    // distance unit: the scale bar's label.
    QString ScaleBarLabel() const;
    // The moment ANow as the zone's clock shows it, moved by the zone's
    // offset from UTC (none for an invalid zone): the time of day for which
    // the night shadow is drawn, so that it follows UTC in every zone.
    static delphi::TDateTime NightShadowDateTime(const QDateTime &ANow, const QTimeZone &AZone);
    // The clock the night shadow reads; the system's own when not set.
    std::function<QDateTime()> NightShadowClock;
    // The scale bar and the night shadow, then the render event.
    void DoOnRender(TAtlas4 *ASender) override;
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
    // The vessel of the weather view at the forecast date: the anchor picture
    // while the date lies outside the voyage, else the glyph pair turned from
    // Angle1 towards Angle2. False without the layer "VesselForWeahter".
    bool DrawVesselForWeatherOnDistance(const TGeoPoint &Coordinates, const QString &Title, const TGeoPoint &Angle1,
                                        const TGeoPoint &Angle2, TColor VesselColor, delphi::TDateTime ADeparture,
                                        delphi::TDateTime AArrival, delphi::TDateTime AForecastDate, bool ForecastTag);

    // Every road by which the control frees an object of its own goes here,
    // so that no record, selection or drag keeps pointing at it.
    void FreeMapObject(TAtlasObject &AObject);

    // --- typhoon tracks (mtGlobeTyphoon.cpp) ---
    // The intensity colour of a typhoon level: "TD", "TS", then by the
    // category digit that ends the level; ADefault for any other ending.
    static TColor GetTyphoonLevelColor(const QString &ALevel, TColor ADefault);
    // Day and hour of a UTC time in the computer's zone, the zone shown: "1708 (GMT+09:00)".
    static QString GetTyphoonTimeText(delphi::TDateTime AGMTTime);
    void AddTyphoonImg(PmtTyphoon ATyphoon);
    void AddCurrTyphoonImg(PmtSpot ASpot);
    // The id of the last segment's presenter; 0 when none was drawn.
    std::int32_t DrawTyphoonPasseRoute(PmtTyphoon ATyphoon, std::int32_t LineWidth, bool DotLine);
    std::int32_t DrawTyphoonRemainRoute(PmtTyphoon ATyphoon, std::int32_t LineWidth, bool DotLine);
    void ClearTyphoonImg();
    void DeleteTyphoon();
    void DeleteCurrTyphoon();

    // --- monitored voyages, captain reports, AIS points (mtGlobeSHW.cpp) ---
    // The bearing on the screen from point 1 to point 2 in whole degrees,
    // clockwise from up.
    double GetAngle(double Point1_Longitude, double Point1_Latitude, double Point2_Longitude,
                    double Point2_Latitude) const;
    // The font angle in tenths of a degree, counter-clockwise, that turns an
    // upward glyph to point from point 3 towards point 4.
    std::int32_t GetCPVoyageAngle(double Point3_Longitude, double Point3_Latitude, double Point4_Longitude,
                                  double Point4_Latitude) const;
    bool DrawSHW(const TGeoPoint &Coordinates, const QString &Title, double Angle, TColor Color, PmtVoyageData2 Data,
                 std::int32_t CurrSHWIdx);
    bool DrawCPSHW(const TGeoPoint &Coordinates, const QString &Title, double Angle, TColor Color, PmtVoyageData2 Data,
                   std::int32_t CurrSHWIdx);
    bool DrawForecastSHW(const TGeoPoint &Coordinates, const QString &Title, double Angle, TColor Color,
                         PmtVoyageData2 Data, std::int32_t ForcasetSHWIdx, delphi::TDateTime ForecastWeatherDate);
    void DeleteSHW(std::int32_t VoyageID);
    void DeleteCPSHW(std::int32_t VoyageID);
    void DeleteForecastSHW(std::int32_t VoyageID);
    void UpdateSHWAngle();
    void LocateToSHWID(std::int32_t SHWID);
    void GetSHWImage(PmtVoyageData2 AVoyage, TPointPresenter &Presenter) const;
    std::int32_t AddSHWPort(PmtVoyageData2 AVoyage, _PTD_PORT *Port, const QString &Title, long double Lat,
                            long double Lon);
    void DeleteSHWPort(PmtVoyageData2 AVoyage);
    // --- route stretches of monitored voyages (mtGlobeSHWRoute.cpp) ---
    // All legs of the voyage as one route chain on "SHWRoute", its way
    // points hidden on "WayPointsForSHW"; the ids of both presenters go into
    // the voyage. Returns the line presenter's id; 0 (nothing drawn) for no
    // voyage or without the layers.
    std::int32_t DrawSHWRoute(PmtVoyageData2 AVoyage, TColor LineColor, std::int32_t LineWidth, bool DotLine);
    // The part of the current leg already sailed, always solid; 0 when no
    // leg is passed.
    std::int32_t DrawSHWPassedRoute(const _DISTANCE_DATA &DistanceData, TColor LineColor, std::int32_t LineWidth,
                                    bool DotLine, const std::vector<TGeoPoint> &PassedRouteVeerPoint,
                                    PmtVoyageData2 AVoyage);
    // The rest of the current leg and every leg not yet passed.
    std::int32_t DrawSHWRemainRoute(const _DISTANCE_DATA &DistanceData, TColor LineColor, std::int32_t LineWidth,
                                    bool DotLine, const std::vector<TGeoPoint> &RemainRouteVeerPoint,
                                    PmtVoyageData2 AVoyage);
    // The parts of every leg inside the ECAs of the map's ECA layer.
    std::int32_t DrawSHWSecaRoute(PmtVoyageData2 AVoyage, TColor LineColor, std::int32_t LineWidth, bool DotLine);
    // Frees the chain drawn with RoutePresenterID and the way points of
    // WayPointsPresenterID with both presenters; repaints.
    void ClearSHWRoute(std::int32_t RoutePresenterID, std::int32_t WayPointsPresenterID);
    // Shows the voyage's way points from the leg it sails (or is about to
    // sail) on; the way points of earlier legs keep their state.
    void ShowWayPointsForSHW(PmtVoyageData2 AVoyage);
    void HideWayPointsForSHW(std::int32_t AVoyageID);
    void ClearSHWRemainRoute(std::int32_t PresenterID);
    void ClearSHWSecaRoute(std::int32_t PresenterID);
    bool DrawCaptainReports(PmtVoyageData2 VoyageData);
    void ClearCaptainReports(std::int32_t PresenterID);
    void LocateToCaptainReport(PmtVoyageData2 Voyage, PmtCaptainReport2 CRData, QPoint &CRPosition);
    void DrawAISPoint(PmtrAIS AMIPoint);
    void DeleteAMIPoint();
    void LocateToAMIPoint(PmtrAIS AMIPoint);
    // --- mouse (mtGlobeMouse.cpp) ---
    // The map's own handling of the pointer on top of the engine's: the
    // Qt handlers below hand every press, move and release to these.
    virtual void MouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, std::int32_t AX, std::int32_t AY);
    virtual void MouseMove(Qt::MouseButtons AButtons, Qt::KeyboardModifiers AShift, std::int32_t AX, std::int32_t AY);
    virtual void MouseUp(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, std::int32_t AX, std::int32_t AY);
    // A left release over an object; a release more than two pixels from
    // its press ended a drag and is no click.
    void DoOnObjectClick(TAtlas4 *ASender, TAtlasObject *AGlobeObject) override;
    // The map point under the mouse pointer to OnCoordinates as text.
    void ReportCoordinates();
    // The map point under the pointer, refreshed at every move.
    const TPointLL &CurrentPointLL() const { return FCurrentPointLL; }
    TAtlasObject *DragObject() const { return FDragObject; }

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

    // --- the routing-point selection form (mtGlobeRoutingPointForm.cpp) ---
    // Set when a routing point was exchanged through the form.
    bool FRoutingPointChanged = false;

    // --- the route chain (mtGlobeRoutes.cpp): leg objects on a route layer,
    // way-point objects on a way-point layer, linked through their records ---
    struct TRouteChainLayers
    {
        TAtlasLayer *RouteLayer = nullptr;
        std::int32_t LinePresenterID = 0;
        TAtlasLayer *WayPointLayer = nullptr;
        std::int32_t WayPointPresenterID = 0;
        // Set for a monitored voyage, whose records carry it.
        PmtVoyageData2 Voyage = nullptr;
        bool WayPointsHidden = false;
    };
    using TDrawChainLeg = std::function<void(TGeoDataObject &ALeg, const TPointLL &AFromLL, const TPointLL &AToLL,
                                             std::int32_t APortIdx)>;
    void DrawRouteChain(const TRouteChainLayers &ALayers, const std::vector<TRouteChainPoint> &APoints,
                        const TDrawChainLeg &ADrawLeg);
    // The legs, way points and records of the chain drawn with the presenter,
    // and the presenter; no repaint.
    void ClearRouteChain(TAtlasLayer &ARouteLayer, std::int32_t APresenterID);
    // The parts of the walked points' stretches inside an ECA as objects of
    // the presenter; the stretches split as rhumb lines when ARhumbline,
    // else when shorter than 50 nautical miles.
    void DrawECAParts(TAtlasLayer &ALayer, std::int32_t APresenterID, const std::vector<TGeoPoint> &AWalked,
                      bool ARhumbline, TSecaLegSplitter &ASplitter);
    // A route line's presenter: dotted lines are one pixel wide.
    std::unique_ptr<TPolylinePresenter> RouteLinePresenter(TColor AColor, std::int32_t AWidth, bool ADotted,
                                                           bool AUseGDIPlus);
    std::int32_t FSHWFrameIndex = 0;
    // The first leg whose PassRoute is 1; -1 when there is none.
    static std::int32_t GetPassRouteIdx(PmtVoyageData2 AVoyage);
    // The one-day circles of the vessels that show them, at every render.
    void DrawSHWOneDayCircles();
    // What the last popup menu was opened on.
    TAtlasObject *FSelectedPort = nullptr;
    TAtlasObject *FSelectedWaypoint = nullptr;
    TAtlasObject *FSelectedLine = nullptr;
    TPointLL FLLForAddWaypoint;
    TAtlasObject *FDragObject = nullptr;
    // --- mouse state (mtGlobeMouse.cpp) ---
    bool FObj_clicked = false;
    bool FMouseDown = false;
    QPoint FClickPosition;
    bool FMapMoving = false;
    bool FMouseRightClick = false;
    TPointLL FCurrentPointLL;
    TAtlasObject *FSelectedPolygonPoint = nullptr;
    TAtlasObject *FSelectedPolygonLine = nullptr;
    TPointLL FLLForAddPolygonPoint;
    TPointLL FPolygonCurrPointLL;

    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    // A left press and release on the control.
    virtual void Click();
    void ReportCoordinatesAt(const QPoint &AClient);
    // The routing-point form's change handler: marks the chosen point and
    // centres the map on it; asked to, keeps the form beside the mark
    // (mtGlobeRoutingPointForm.cpp).
    void ShowSelectedRoutingPoint(QObject *ASender, std::int32_t AWPID, long double ALon, long double ALat,
                                  bool AViewRPForm);
    void RPClearSelectRoutingPoints(QObject *ASender);
    void StartDrag(TAtlasObject *AGlobeObject);
    void DragMove(TAtlasLayer *ALayer);
    void RedrawLeg(TGeoDataObject *ALeg);
    void ShowLegLength(TGeoDataObject *ALeg);
    void PopupWaypointMenu(bool AAddVisible, bool ADeleteVisible);
    // The first steps of every object click: the object and the selections
    // are cleared; false when the release lies more than two pixels from
    // the press on either axis (it ended a drag).
    bool BeginObjectClick(TAtlasObject *AGlobeObject);

    // --- the mouse on the polygon maker and the QBX layer (neither is ever
    // switched on in the program) ---
    // A left press while the maker takes points: a point at the pointer,
    // none off the map. True when the press was the maker's.
    bool PolygonMakerPress(std::int32_t AX, std::int32_t AY);
    // A click on a polygon point or line while the maker is paused: the
    // polygon-point menu, to delete the point or insert one on the line.
    void PolygonMakerObjectClick(TAtlasObject &AObject);
    // The hover rules while the QBX layer is on, for every layer but the
    // port layers; false where the pointer is as over no object.
    bool QBXMouseMove(TAtlasObject &AObject);
    // A click on a card mark raises the event of its kind of position.
    void QBXObjectClick(TAtlasObject &AObject);
    // --- render overlays and free-route measuring ---
    // The engine's paint, then the free-route and the polygon-maker bands
    // over it.
    void paintEvent(QPaintEvent *AEvent) override;
    // The measured total in the map's distance unit; 0 below two points.
    long double GetFreeRouteLength() const;
    // The densified rhumb line with its length as free-route measuring
    // takes it.
    void DrawFreeRouteRhumbLine(TGeoDataObject *GeoObject, const TPointLL &FromLL, const TPointLL &ToLL);
    // The cursor over no object: the polygon point while the maker takes
    // points, else the arrow.
    std::int32_t IdleCursor() const;

private:
    void WriteViewState() const;
    void RestorePortMarks(std::int32_t APortID);
    TGeoPointEx CornerPoint(const QString &AMapType, bool ABottomRight) const;
    void BuildPopupMenus();
    void SelectPortCommand(bool ADetails) const;
    void AddWaypointCommand() const;
    void DeleteWaypointCommand() const;
    // Lets the user exchange the clicked routing point in the form, shown
    // modally beside the mouse, and reports the outcome.
    void ChangeRoutingPoint(TAtlasObject &AGlobeObject);
    void PopupPolygonPointMenu(bool AAddVisible, bool ADeleteVisible);
    void AddPolygonPointCommand();
    void DeletePolygonPointCommand();
    // Zoom and level of detail.
    std::int32_t GetFullExtentAltitude();
    void CentreOriginKeepingView(bool AYOriginToo, long double ALatitude, long double ALongitude);
    void ApplyCountryLevel(std::int32_t AAltitude);
    void ApplyLabelTitles(const QString &APrefix, std::int32_t ALevels, bool (*AShown)(std::int32_t, std::int32_t),
                          std::int32_t AAltitude);
    void ApplyCountryNameTitles(std::int32_t AAltitude);
    void ApplySeaNameTitles(std::int32_t AAltitude);
    void ApplyAreaTexts(std::int32_t AAltitude);
    // Render overlays and free-route measuring.
    void PaintFreeRouteBand();
    // The polygon maker's band to the pointer, or while paused its closing
    // edge (mtGlobeOverlays.cpp).
    void PaintPolygonMakerBand();
    // Runs ADraw on the window with a solid pen of width 2 in AColor.
    void PaintBand(TColor AColor, const std::function<void()> &ADraw);
    // One leg of a band, as a rhumb line or a great circle; its length in
    // the map's distance unit.
    long double RenderBandLeg(const TPointLL &AFrom, const TPointLL &ATo, bool ARhumbline);
    void RenderScaleBar();
    void RenderNightShadow();
    void RenderTyphoonForecastCircles();
    void RenderCurrentTyphoonCircles();
    // Mouse.
    // A free-route point at the map point under the pointer (free-route measuring).
    void AddFreeRoutePointAtMouse();
    // The engine's own handling of one mouse event.
    void EngineMouse(QEvent::Type AType, Qt::MouseButton AButton, Qt::MouseButtons AButtons,
                     Qt::KeyboardModifiers AShift, std::int32_t AX, std::int32_t AY);
    bool PanAtEdge(std::int32_t AX, std::int32_t AY);
    bool ObjectPress(std::int32_t AX, std::int32_t AY);
    void HoverObject(std::int32_t AX, std::int32_t AY);
    void HideHint();
    void ShowHintText(const QString &AText, const QColor &AColor = Qt::black);
    void ClearLegTitles(std::int32_t AX, std::int32_t AY);
    void EndObjectDrag();
    bool DispatchAreaClick(const QString &ALayerName, TAtlasObject *AGlobeObject);
    void DispatchObjectClick(const QString &ALayerName, TAtlasObject *AGlobeObject);
    void RoutePopup(TAtlasObject *AGlobeObject);
    void PortPopup(TAtlasObject *AGlobeObject);

    std::unique_ptr<TmtGlobeProperties> FProperties;
    // Lives in the owner's window; the owner may free it first.
    QPointer<TmtToolTips> FPortHint;
    std::unique_ptr<QMenu> FPortPopupMenu;
    std::unique_ptr<QMenu> FWaypointPopupMenu;
    std::unique_ptr<QMenu> FPolygonMakerPointPopupMenu;
    std::unique_ptr<TmtFakeLayer> FFakeLayer;
    TmtGlobeRouteRecords FRouteRecords;
};
