/*
 * Declares abstract views for the port table and the distance map, and a small one for the map's
 * extent. Data goes into a view through its methods; user actions come out through callbacks the
 * view stores, one per event. A presenter therefore has to set the callbacks before it can react
 * to the user, and has to reset them if it goes away before the view. The callback types come
 * first because the interfaces use them in their signatures.
 */
#pragma once

// The view contracts between the presenters and the frames they drive. A
// view shows what it is given and raises its events; a presenter sets the
// events and calls the view, so it can be tested against a recording view.

#include "DelphiNumerics.h"
#include "vyTypes.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Declared ahead because the callback types name the view as sender before the class is defined. A
// pointer needs no full definition, which also holds for TmtPTDFile.
class IvyPortTableView;
class TmtPTDFile;

// The events of the port-table view; the sender is always the view.
using TvyOnGridPortDataChanged =
    std::function<void(IvyPortTableView *ASender, int AIndex, const std::shared_ptr<IvyPortData> &APort)>;
using TvyOnNotifyDateTimeEvent = std::function<void(IvyPortTableView *ASender, delphi::TDateTime AValue)>;
using TvyOnNotifyDisplayTimeTypeEvent = std::function<void(IvyPortTableView *ASender, TvyeDisplayTimeType AValue)>;
using TvyOnGridDoubleChanged = std::function<void(IvyPortTableView *ASender, int AIndex, double AValue)>;
using TvyOnGridIntegerChanged = std::function<void(IvyPortTableView *ASender, int AIndex, std::int32_t AValue)>;
// APortPointer is the PPTD_PORT of a port, or the PvyrCustomPort of a custom
// port when AIsCustomPort; null and false when the list closes.
using TvyOnNotifyPortEvent =
    std::function<void(IvyPortTableView *ASender, const void *APortPointer, bool AIsCustomPort)>;
using TvyNotifyEvent = std::function<void(IvyPortTableView *ASender)>;
using TvyOnIntegerEvent = std::function<void(IvyPortTableView *ASender, int AValue)>;
using TvyOnNotifyDistanceUnitEvent = std::function<void(IvyPortTableView *ASender, TvyeDistanceUnit AValue)>;
using TvyOnNotifyTimeTypeEvent = std::function<void(IvyPortTableView *ASender, TvyeTimeType AValue)>;
using TvyOnNotifyDoubleEvent = std::function<void(IvyPortTableView *ASender, double AValue)>;
using TvyOnGridSecaOptionChanged = std::function<void(IvyPortTableView *ASender, int AIndex, TvyeSECAOption AValue)>;
using TvyOnMoveRowEvent = std::function<void(IvyPortTableView *ASender, int AIndex, int ANewIndex)>;

using TvyPortItemArray = std::vector<std::shared_ptr<IvyPortTableItem>>;
using TvyCustomPortArray = std::vector<TvyrCustomPort>;

// The port table of the active distance service.
class IvyPortTableView
{
public:
    // Lets an implementation be destroyed correctly through a pointer to the interface.
    virtual ~IvyPortTableView() = default;

    // A plain pointer that expresses no transfer of ownership; the file must live as long as the
    // view uses it.
    virtual void SetPTD(TmtPTDFile *AValue) = 0;
    virtual TmtPTDFile *GetPTD() const = 0;
    // The type alone does not say which zone is chosen: UTC-based entries differ by their gap, so
    // it is read together with GetTimeZoneGap.
    virtual void SetDisplayTimeType(TvyeDisplayTimeType AValue) = 0;
    virtual TvyeDisplayTimeType GetDisplayTimeType() const = 0;
    // The gap of the entry chosen in the time-zone box (100 for port local time).
    virtual double GetTimeZoneGap() const = 0;
    // The two display flags can be read from the view here and are passed back to it as arguments
    // of Refresh.
    virtual bool GetShowPortTimeGap() const = 0;
    virtual bool GetShowFullCountryName() const = 0;

    // The getters return a copy of the stored callback. It may be empty, and calling an empty
    // std::function throws, so test it before a call.
    virtual TvyOnGridPortDataChanged GetOnChangedPort() const = 0;
    virtual TvyOnNotifyDateTimeEvent GetOnChangedDeparture() const = 0;
    virtual TvyOnNotifyDisplayTimeTypeEvent GetOnChangedDisplayTimeType() const = 0;
    virtual TvyOnGridDoubleChanged GetOnChangedPortCharge() const = 0;
    virtual TvyOnGridDoubleChanged GetOnChangedPortDays() const = 0;
    virtual TvyOnGridDoubleChanged GetOnChangedSpeed() const = 0;
    // The factor of a row is an integer, while the default factor further down travels as a
    // double; the two events cannot share a handler type.
    virtual TvyOnGridIntegerChanged GetOnChangedWeatherFactor() const = 0;
    // Carries no row number, unlike the insert, remove and clear-item events that follow.
    virtual TvyNotifyEvent GetOnClear() const = 0;
    virtual TvyOnIntegerEvent GetOnInsert() const = 0;
    virtual TvyOnIntegerEvent GetOnRemove() const = 0;
    virtual TvyOnIntegerEvent GetOnClearPortItem() const = 0;
    // The handler gets an untyped address and must look at AIsCustomPort before casting it. A
    // false flag does not prove there is a port, because the closing list sends null with false.
    virtual TvyOnNotifyPortEvent GetOnPortListFocusChanged() const = 0;
    virtual TvyOnIntegerEvent GetOnPortInfoClick() const = 0;
    virtual TvyOnNotifyDistanceUnitEvent GetOnChangedDistanceUnit() const = 0;
    virtual TvyOnNotifyTimeTypeEvent GetOnChangedTimeType() const = 0;
    virtual TvyOnNotifyDoubleEvent GetOnChangedDefaultSpeed() const = 0;
    virtual TvyOnNotifyDoubleEvent GetOnChangedDefaultWeatherFactor() const = 0;
    virtual TvyOnGridSecaOptionChanged GetOnChangedSecaOption() const = 0;
    virtual TvyOnIntegerEvent GetOnFocusedPortItemChanged() const = 0;
    virtual TvyOnMoveRowEvent GetOnMoveRow() const = 0;
    virtual TvyNotifyEvent GetOnCustomPortClick() const = 0;

    // Each event has room for a single callback: a second assignment replaces the first instead of
    // adding to it. Assigning an empty function is the way to detach, which matters when a
    // callback captures an object that dies before the view.
    virtual void SetOnMoveRow(TvyOnMoveRowEvent AValue) = 0;
    // The opposite direction of ChangeFocusedRecordIndex: here the view reports a row, there it is
    // told one.
    virtual void SetOnFocusedPortItemChanged(TvyOnIntegerEvent AValue) = 0;
    virtual void SetOnChangedSecaOption(TvyOnGridSecaOptionChanged AValue) = 0;
    // Default speed and default weather factor carry no row index, in contrast to the speed and
    // weather factor events of the grid.
    virtual void SetOnChangedDefaultSpeed(TvyOnNotifyDoubleEvent AValue) = 0;
    virtual void SetOnChangedDefaultWeatherFactor(TvyOnNotifyDoubleEvent AValue) = 0;
    virtual void SetOnChangedTimeType(TvyOnNotifyTimeTypeEvent AValue) = 0;
    virtual void SetOnChangedDistanceUnit(TvyOnNotifyDistanceUnitEvent AValue) = 0;
    virtual void SetOnPortInfoClick(TvyOnIntegerEvent AValue) = 0;
    virtual void SetOnPortListFocusChanged(TvyOnNotifyPortEvent AValue) = 0;
    virtual void SetOnClearPortItem(TvyOnIntegerEvent AValue) = 0;
    virtual void SetOnChangedPort(TvyOnGridPortDataChanged AValue) = 0;
    virtual void SetOnChangedDeparture(TvyOnNotifyDateTimeEvent AValue) = 0;
    virtual void SetOnChangedDisplayTimeType(TvyOnNotifyDisplayTimeTypeEvent AValue) = 0;
    virtual void SetOnChangedPortCharge(TvyOnGridDoubleChanged AValue) = 0;
    virtual void SetOnChangedPortDays(TvyOnGridDoubleChanged AValue) = 0;
    virtual void SetOnChangedSpeed(TvyOnGridDoubleChanged AValue) = 0;
    virtual void SetOnChangedWeatherFactor(TvyOnGridIntegerChanged AValue) = 0;
    virtual void SetOnClear(TvyNotifyEvent AValue) = 0;
    virtual void SetOnInsert(TvyOnIntegerEvent AValue) = 0;
    virtual void SetOnRemove(TvyOnIntegerEvent AValue) = 0;
    virtual void SetOnCustomPortClick(TvyNotifyEvent AValue) = 0;

    // Hands over everything the table shows in one call, so rows, totals and options belong to the
    // same state. The array is passed by reference: a view that needs the rows later has to copy
    // the vector, and the shared pointers in the copy then keep the items alive.
    virtual void Refresh(const TvyPortItemArray &APortItemArray, const std::shared_ptr<IvyPortTableTotal> &APortTotal,
                         const TvyPortTableOptions &APortTableOptions, bool AShowPortTimeGap,
                         bool AShowFullCountryName) = 0;
    virtual void SetFocus() = 0;
    virtual void ChangeFocusedRecordIndex(int ARecordIndex) = 0;
    // The custom ports arrive separately from Refresh, so a change in that list can be shown
    // without passing the table rows again.
    virtual void ChangeCustomPortArray(const TvyCustomPortArray &ACustomPortArray) = 0;
};

// The distance map. Its events carry the view as the sender.
class IvyDistanceMapView;
using TvyOnPortSelectEvent =
    std::function<void(IvyDistanceMapView *ASender, const std::shared_ptr<IvyPortData> &APort)>;
using TvyOnPortInfoRequestEvent = std::function<void(IvyDistanceMapView *ASender, PPTD_PORT APort)>;
// ADestRP is null when the user chose "General".
using TvyOnRoutingPointChangeEvent =
    std::function<void(IvyDistanceMapView *ASender, PPTD_PORT ASourceRP, PPTD_PORT ADestRP)>;
using TvyOnRPClickEvent = std::function<void(IvyDistanceMapView *ASender, PPTD_PORT APort)>;
using TvyOnMapNotifyEvent = std::function<void(IvyDistanceMapView *ASender)>;
using TvyOnMapWayPointEvent = std::function<void(IvyDistanceMapView *ASender, const _WAYPOINT &AWayPoint)>;
using TvyOnMapIntegerEvent = std::function<void(IvyDistanceMapView *ASender, std::int32_t AValue)>;
using TvyOnTyphoonClickEvent = std::function<void(IvyDistanceMapView *ASender, const TvyrTyphoonPoint &ATyphoonPoint)>;
using TvyOnAISVesselEvent = std::function<void(IvyDistanceMapView *ASender, const TmtrAISVessel &AVessel)>;
using TvyPortDataArray = std::vector<std::shared_ptr<IvyPortData>>;

// Works on several independent layers, such as routes, ice line, typhoons and weather, each with
// its own calls. Ports appear in two forms: PPTD_PORT is a plain pointer, while IvyPortData is
// held by shared pointer and can be kept by the receiver.
class IvyDistanceMapView
{
public:
    virtual ~IvyDistanceMapView() = default;

    // Progress is shown, moved and hidden by separate calls, so a caller that shows it also has to
    // hide it when its work fails.
    virtual void ShowProgress() = 0;
    virtual void HideProgress() = 0;
    virtual void SetProgressPosition(int AValue) = 0;
    virtual void FocusPort(PPTD_PORT APort) = 0;
    virtual void FocusWayPoint(const TvyrCustomPort &ACustomPort) = 0;
    virtual void ClearRPSelection() = 0;
    virtual void MoveTo(const std::shared_ptr<IvyPortData> &APortData) = 0;
    // Takes the same options type as the table's Refresh, so both views can be given the settings
    // of one table.
    virtual void RefreshMapOption(const TvyPortTableOptions &APortTableOptions) = 0;
    virtual void ZoomToAllRoutes() = 0;
    virtual void ZoomToSelectedPorts() = 0;
    // Takes the distance data as a list, so several parts can be drawn with one call.
    virtual void DrawDistanceData(const std::vector<_DISTANCE_DATA> &ADistanceData) = 0;
    virtual void ShowIceLine(const QString &AFolder) = 0;
    virtual void ClearIceLine() = 0;
    virtual void DrawTyphoons(const std::vector<TvyrTyphoon> &ATyphoons) = 0;
    // QImage shares its pixels until one copy is changed, so a view can keep the image without
    // copying the pixel data.
    virtual void ShowWeather(const TGeoPointEx &ACenter, const QImage &AImage, delphi::TDateTime AForecastDate) = 0;
    // Addresses the vessel alone, so it can be taken away while the weather picture stays.
    virtual void DeleteWeatherVessel() = 0;
    virtual void ClearWeather() = 0;
    virtual void SetSelectedPorts(const TvyPortDataArray &APorts) = 0;
    virtual void ShowRPListDialog(PPTD_PORT ARoutingPoint) = 0;
    // The vessel's current or forecast position on the weather view; false,
    // and nothing drawn, for a position without a time.
    virtual bool DrawWeatherVessel(const TvyrVesselPoint &AVesselPoint) = 0;

    // As with the port table, a setter replaces the callback stored before, and an empty function
    // detaches it.
    virtual void SetOnPortSelect(TvyOnPortSelectEvent AValue) = 0;
    // The handler must test ADestRP before using it, because null is a regular choice of the user
    // and not an error.
    virtual void SetOnRoutingPointChange(TvyOnRoutingPointChangeEvent AValue) = 0;
    virtual void SetOnRoutingPointClick(TvyOnRPClickEvent AValue) = 0;
    virtual void SetOnWayPointMoved(TvyOnMapWayPointEvent AValue) = 0;
    virtual void SetOnEndEditRoute(TvyOnMapNotifyEvent AValue) = 0;
    virtual void SetOnPortInfoRequest(TvyOnPortInfoRequestEvent AValue) = 0;
    // Adding passes a whole waypoint, while deleting passes just an integer.
    virtual void SetOnAddWayPointClick(TvyOnMapWayPointEvent AValue) = 0;
    virtual void SetOnDeleteWayPointClick(TvyOnMapIntegerEvent AValue) = 0;
    // Reports one point of a typhoon, not the whole TvyrTyphoon that DrawTyphoons received.
    virtual void SetOnTyphoonClick(TvyOnTyphoonClickEvent AValue) = 0;
    // Selecting and monitoring a vessel share one callback type, so only the setter used tells the
    // two actions apart.
    virtual void SetOnAISSelect(TvyOnAISVesselEvent AValue) = 0;
    virtual void SetOnAISMonitor(TvyOnAISVesselEvent AValue) = 0;
    virtual void SetOnAntiPiracyClick(TvyOnMapNotifyEvent AValue) = 0;

    // Copies of the stored callbacks, one getter for each setter above; an event that was not set
    // may come back empty.
    virtual TvyOnPortSelectEvent GetOnPortSelect() const = 0;
    virtual TvyOnRoutingPointChangeEvent GetOnRoutingPointChange() const = 0;
    virtual TvyOnRPClickEvent GetOnRoutingPointClick() const = 0;
    virtual TvyOnMapWayPointEvent GetOnWayPointMoved() const = 0;
    virtual TvyOnMapNotifyEvent GetOnEndEditRoute() const = 0;
    virtual TvyOnPortInfoRequestEvent GetOnPortInfoRequest() const = 0;
    virtual TvyOnMapWayPointEvent GetOnAddWayPointClick() const = 0;
    virtual TvyOnMapIntegerEvent GetOnDeleteWayPointClick() const = 0;
    virtual TvyOnTyphoonClickEvent GetOnTyphoonClick() const = 0;
    virtual TvyOnAISVesselEvent GetOnAISSelect() const = 0;
    virtual TvyOnAISVesselEvent GetOnAISMonitor() const = 0;
    virtual TvyOnMapNotifyEvent GetOnAntiPiracyClick() const = 0;
};

// The extent of the map that a weather request covers.
class IvyDistanceMapInfo
{
public:
    // Kept apart from the map view, so code that needs just the extent depends on a single const
    // method and not on the drawing calls.
    virtual ~IvyDistanceMapInfo() = default;
    // Returned by value: the caller holds a snapshot that does not follow later movements of the
    // map, and has to ask again for the present extent.
    virtual TvyrGlobeState GetGlobeState() const = 0;
};
