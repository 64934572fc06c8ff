#pragma once

// The program's domain vocabulary: the notification codes that subjects send
// to their observers, the enumerations of kinds, modes and options, and the
// small value records passed between services, presenters and views.
//
// Strings are UTF-16 texts; date-times count days since 1899-12-30 and 0 means
// "not set"; a time gap is an offset from UTC coded as hours.minutes (5.30 is
// 5 h 30 min); longitudes and latitudes are decimal degrees, east and north
// positive.

#include "DelphiNumerics.h"
#include "EnumOrdinals.h"
#include "mtCustomPTDFile.h"
#include "mtTypes.h"
#include "mtTypesForGlobe.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// ECA status of a port-table row: not in an ECA; the port lies in an ECA (both
// set by the calculator from the area polygons); the user asks for ECA
// consumption and price at this port; at this port and on the leg leading to it.
enum TvyeSECAOption : std::uint8_t {
    vyesoNone,
    vyesoSeca,
    vyesoSecaInPort,
    vyesoSecaInComingRoute,
};
static_assert(HasStoredOrder({vyesoNone, vyesoSeca, vyesoSecaInPort, vyesoSecaInComingRoute}));

// Unit in which a table shows and takes sea and port times.
enum TvyeTimeType : std::uint8_t {
    vyettDays,
    vyettHours,
};
static_assert(HasStoredOrder({vyettDays, vyettHours}));

// Display unit of distances: nautical miles, statute miles, kilometres.
enum TvyeDistanceUnit : std::uint8_t {
    vyeduNM,
    vyeduMI,
    vyeduKM,
};
static_assert(HasStoredOrder({vyeduNM, vyeduMI, vyeduKM}));
template <>
struct TLastStoredMember<TvyeDistanceUnit>
{
    static constexpr TvyeDistanceUnit Value = vyeduKM;
};

// Which of the navigating-limits (INL) or warranty-limits (IWL) layers the map
// shows, or neither.
enum TvyeINLIWLType : std::uint8_t {
    vyeiitNone,
    vyeiitINL,
    vyeiitIWL,
};
static_assert(HasStoredOrder({vyeiitNone, vyeiitINL, vyeiitIWL}));
template <>
struct TLastStoredMember<TvyeINLIWLType>
{
    static constexpr TvyeINLIWLType Value = vyeiitIWL;
};

// How times are shown: each port's local time, the PC's time, UTC.
enum TvyeDisplayTimeType : std::uint8_t {
    vyedttPortLocal,
    vyedttPCTime,
    vyedttUTC,
};
static_assert(HasStoredOrder({vyedttPortLocal, vyedttPCTime, vyedttUTC}));
template <>
struct TLastStoredMember<TvyeDisplayTimeType>
{
    static constexpr TvyeDisplayTimeType Value = vyedttUTC;
};

// Kind of route file written: the program's own, or the variant for a sibling.
enum TvyeRDMLType : std::uint8_t {
    vyertNormal,
    vyertReckoner,
    vyertFixturedesk,
    vyertFixturedeskBusiness,
    vyertShipwatch,
};
static_assert(HasStoredOrder({vyertNormal, vyertReckoner, vyertFixturedesk, vyertFixturedeskBusiness, vyertShipwatch}));

// The notification codes. A subject sends one without data; the observer then
// reads whatever state it needs from the subject.
enum TvyeSubjectState : std::uint8_t {
    vyessGetDistanceStarted,
    vyessGetDistanceSuccess,
    vyessGetDistanceFailed,
    vyessGetDistanceCommunicateDone,
    vyessSelectedPortChanged,
    vyessFocusedPortChanged,
    vyessDistanceDataChanged,
    vyessRDMLLoaded,
    vyessRouteEdited,
    vyessRoutingPointChanged,
    vyessOptionChanged,
    vyessAntiPiracyTypeChanged, // reserved: a table's anti-piracy change sends vyessPortTableOptionChanged
    vyessShipNetChanged,
    vyessMapTypeChanged,
    vyessIceLineVisibleChanged,
    vyessPortTableCalculated,
    vyessFillPortDone,
    vyessBypassSecaCalculated,
    vyessAppendPortTableRow,
    vyessFocusedPortTableItemChanged,
    vyessPortTableRowChanged,
    vyessPortTableOptionChanged,
    vyessIceLineLoaded,
    vyessTyphoonLoaded,
    vyessCurrentTyphoonCalculated,
    vyessWeatherRequestReady,
    vyessWeatherLoaded,
    vyessWeatherDateChanged,
    vyessWeatherCleared,
    vyessVesselCurrPositionUpdated,
    vyessVesselCurrPositionCleared,
    vyessCustomPortCommunicateStart,
    vyessCustomPortCommunicateDone,
    vyessCustomPortLoaded,
};
static_assert(HasStoredOrder({
    vyessGetDistanceStarted,
    vyessGetDistanceSuccess,
    vyessGetDistanceFailed,
    vyessGetDistanceCommunicateDone,
    vyessSelectedPortChanged,
    vyessFocusedPortChanged,
    vyessDistanceDataChanged,
    vyessRDMLLoaded,
    vyessRouteEdited,
    vyessRoutingPointChanged,
    vyessOptionChanged,
    vyessAntiPiracyTypeChanged,
    vyessShipNetChanged,
    vyessMapTypeChanged,
    vyessIceLineVisibleChanged,
    vyessPortTableCalculated,
    vyessFillPortDone,
    vyessBypassSecaCalculated,
    vyessAppendPortTableRow,
    vyessFocusedPortTableItemChanged,
    vyessPortTableRowChanged,
    vyessPortTableOptionChanged,
    vyessIceLineLoaded,
    vyessTyphoonLoaded,
    vyessCurrentTyphoonCalculated,
    vyessWeatherRequestReady,
    vyessWeatherLoaded,
    vyessWeatherDateChanged,
    vyessWeatherCleared,
    vyessVesselCurrPositionUpdated,
    vyessVesselCurrPositionCleared,
    vyessCustomPortCommunicateStart,
    vyessCustomPortCommunicateDone,
    vyessCustomPortLoaded,
}));
static_assert(vyessCustomPortLoaded + 1 == 34, "there are 34 notification codes");

// Kind of a port-table entry: a port of the port data file, a position, a
// named area, a custom port of the user.
enum TvyePortType : std::uint8_t {
    vyeptPort,
    vyeptCoordinates,
    vyeptArea,
    vyeptCustomPort,
};
static_assert(HasStoredOrder({vyeptPort, vyeptCoordinates, vyeptArea, vyeptCustomPort}));

// A vessel position computed for now, or for a forecast time.
enum TvyeVesselPointType : std::uint8_t {
    vyevptCurrent,
    vyevptForecast,
};
static_assert(HasStoredOrder({vyevptCurrent, vyevptForecast}));

// EU ETS treatment of a row: follow the EU ETS port list of the port data file;
// treat as outside the EU ETS; treat as an EU ETS port; the ship passes the
// point without calling.
enum TvyeEuEtsPortType : std::uint8_t {
    vyeeptKeepRegulation,
    vyeeptNonEuEts,
    vyeeptEuEts,
    vyeeptNoCalling,
};
static_assert(HasStoredOrder({vyeeptKeepRegulation, vyeeptNonEuEts, vyeeptEuEts, vyeeptNoCalling}));

// Phase-in year of the EU ETS calculation: from the dates of each passage and
// stay, or fixed.
enum TvyeEuEtsYear : std::uint8_t {
    vyeeeyDefault,
    vyeey2024,
    vyeey2025,
    vyeey2026,
};
static_assert(HasStoredOrder({vyeeeyDefault, vyeey2024, vyeey2025, vyeey2026}));

// The event without arguments that views raise.
using TvyOnEvent = std::function<void()>;

// A free position in the port table with its time gap.
struct TvyrCoordinates
{
    double Longitude = 0.0;
    double Latitude = 0.0;
    double TimeGap = 0.0;

    friend bool operator==(const TvyrCoordinates &, const TvyrCoordinates &) = default;
};

// One custom port of the signed-in user as the server keeps it; TimeZone is a
// time gap.
struct TvyrCustomPort
{
    std::int32_t ID = 0;
    QString PortName;
    QString UserID;
    TGeoPoint Position;
    double TimeZone = 0.0;
    QString Remark;
    delphi::TDateTime Created = delphi::kUnsetDateTime;
    delphi::TDateTime Updated = delphi::kUnsetDateTime;

    friend bool operator==(const TvyrCustomPort &, const TvyrCustomPort &) = default;
};
using PvyrCustomPort = TvyrCustomPort *;

// One point of a typhoon track.
struct TvyrTyphoonPoint
{
    delphi::TDateTime BaseTime = delphi::kUnsetDateTime;
    std::int32_t ID = 0;
    QString Name;
    delphi::TDateTime Time = delphi::kUnsetDateTime;
    long double Lat = 0.0L;
    long double Lon = 0.0L;
    double Wind = 0.0;
    double WindRadius = 0.0;
    double ProbabilityCircle = 0.0;
    QString Level;
    bool Base = false;
    bool Circle = false;
    bool Current = false;

    friend bool operator==(const TvyrTyphoonPoint &, const TvyrTyphoonPoint &) = default;
};
using TvyrTyphoonPointArray = std::vector<TvyrTyphoonPoint>;

// One typhoon with its track in time order.
struct TvyrTyphoon
{
    delphi::TDateTime BaseTime = delphi::kUnsetDateTime;
    std::int32_t ID = 0;
    QString Name;
    TvyrTyphoonPointArray Points;
    TGeoPoint CurrentPosition;
    std::int32_t CurrentPositionBaseIndex = 0;

    // The last point of the track; raises EmtError when the track is empty.
    TvyrTyphoonPoint LastPoint() const;
};

// A quantity split into its part outside and its part inside emission control
// areas (distances, sea days, port days).
struct TvyrSecaNonSecaSet
{
    double NonSeca = 0.0;
    double Seca = 0.0;

    double Total() const;
};

// A bunker quantity, price or cost per fuel slot: main and sub fuel outside
// ECA, main and sub fuel inside ECA.
struct TvyrBunkerSet
{
    double NormalMain = 0.0;
    double NormalSub = 0.0;
    double ECAMain = 0.0;
    double ECASub = 0.0;

    // Summed in slot order, so that totals match to the last bit wherever
    // they are computed.
    double Total() const;
    // Exact comparison of all four amounts, with no tolerance.
    bool IsEqual(const TvyrBunkerSet &AValue) const;
};

// The fuel of each of the four slots.
struct TvyrBunkerTypeSet
{
    TmteBunkerType NormalMain = mtebtHSFO;
    TmteBunkerType NormalSub = mtebtHSFO;
    TmteBunkerType ECAMain = mtebtHSFO;
    TmteBunkerType ECASub = mtebtHSFO;
};

// The map view's size, altitude and corner positions.
struct TvyrGlobeState
{
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Altitude = 0;
    TGeoPointEx Center;
    TGeoPointEx LeftTop;
    TGeoPointEx RightBottom;
};

// The parameters of a weather-picture request.
struct TvyrWeatherParams
{
    QString WeatherDate;
    QString WeatherType;
    QString WeatherFactor;
    QString WeatherRedraw;
    delphi::TDateTime WeatherForecastDate = delphi::kUnsetDateTime;
};

// A vessel position on the route and the next point it heads for.
struct TvyrVesselPoint
{
    TGeoPoint Position;
    TGeoPoint ToPoint;
    delphi::TDateTime Time = delphi::kUnsetDateTime;
    bool IsAnchor = false;
    TvyeVesselPointType PointType = vyevptCurrent;
};

// One remembered routing-point substitution: the routing point the service
// chose and the one the user put in its place.
struct TvyrRPHistory
{
    std::int32_t SourceWPID = 0;
    std::int32_t DestWPID = 0;

    bool IsSame(const TvyrRPHistory &ARPHistory) const;

    friend bool operator==(const TvyrRPHistory &, const TvyrRPHistory &) = default;
};

// The port-table data objects: small values reached through interfaces and
// shared by std::shared_ptr between the distance services, the calculator,
// the route and port-list files and the views. A new object holds zeros,
// false, empty references and the first member of every enumeration; every
// Get... returns its field and every Set... only stores its argument. Used on
// the user-interface thread only.

// One entry of a port-table row: a port of the port data file, a position, a
// named area or a custom port. An entry never changes after construction.
class IvyPortData
{
public:
    virtual ~IvyPortData() = default;

    // The record of the port data file, valid until that file is unloaded;
    // null for the other kinds.
    virtual PPTD_PORT GetPort() const = 0;
    // The name under which the distance request lists the entry: the port's
    // name; "DEC:" with latitude, a blank and longitude for a position or a
    // custom port; the area's name.
    virtual QString GetName() const = 0;
    virtual TvyePortType GetPortType() const = 0;
    virtual TvyrCoordinates GetCoordinates() const = 0;
    virtual TvyrCustomPort GetCustomPort() const = 0;
    // The port's or custom port's time zone, the position's time gap; 0 for an area.
    virtual double GetTimeGap() const = 0;
};

class TvyPortData final : public IvyPortData
{
public:
    explicit TvyPortData(PPTD_PORT APort);
    explicit TvyPortData(const TvyrCoordinates &ACoordinates);
    explicit TvyPortData(const QString &AAreaName);
    explicit TvyPortData(const TvyrCustomPort &ACustomPort);

    PPTD_PORT GetPort() const override { return FPort; }
    QString GetName() const override;
    TvyePortType GetPortType() const override { return FPortType; }
    TvyrCoordinates GetCoordinates() const override { return FCoordinates; }
    TvyrCustomPort GetCustomPort() const override { return FCustomPort; }
    double GetTimeGap() const override;

private:
    PPTD_PORT FPort = nullptr;
    TvyrCoordinates FCoordinates;
    TvyrCustomPort FCustomPort;
    TvyePortType FPortType = vyeptPort;
    // The name of a position, a custom port or an area.
    QString FName;
};

// Where the entry lies: the port's, the custom port's or the coordinates'
// position; (0, 0) for an area and for a port without its record.
TGeoPoint PlaceOf(const IvyPortData &AEntry);

// One row of a port table with the leg that leads to it.
class IvyPortTableItem
{
public:
    virtual ~IvyPortTableItem() = default;

    virtual void SetArrival(delphi::TDateTime AValue) = 0;
    virtual void SetDeparture(delphi::TDateTime AValue) = 0;
    virtual void SetPortData(const std::shared_ptr<IvyPortData> &AValue) = 0;
    virtual void SetPortCharge(double AValue) = 0;
    virtual void SetPortDays(double AValue) = 0;
    virtual void SetRPChanged(bool AValue) = 0;
    virtual void SetSeaDays(double AValue) = 0;
    virtual void SetSECAOption(TvyeSECAOption AValue) = 0;
    virtual void SetSpeed(double AValue) = 0;
    virtual void SetWeatherFactor(std::int32_t AValue) = 0;
    virtual void SetDistanceData(const _DISTANCE_DATA &AValue) = 0;
    virtual void SetIsSecaModified(bool AValue) = 0;
    virtual void SetRouteChanged(bool AValue) = 0;
    virtual delphi::TDateTime GetArrival() const = 0;
    virtual delphi::TDateTime GetDeparture() const = 0;
    virtual std::shared_ptr<IvyPortData> GetPortData() const = 0;
    virtual double GetPortCharge() const = 0;
    virtual double GetPortDays() const = 0;
    virtual bool GetRPChanged() const = 0;
    virtual double GetSeaDays() const = 0;
    virtual TvyeSECAOption GetSECAOption() const = 0;
    virtual double GetSpeed() const = 0;
    virtual std::int32_t GetWeatherFactor() const = 0;
    virtual const _DISTANCE_DATA &GetDistanceData() const = 0;
    virtual bool GetIsSecaModified() const = 0;
    // The names of the leg's routing points that the user replaced, in the leg's order.
    virtual std::vector<QString> GetChangedRPNames() const = 0;
    virtual bool GetRouteChanged() const = 0;
    virtual bool IsExistPort() const = 0;
    // False only for an entirely empty leg: no texts, no distances, no points.
    virtual bool IsExistDistanceData() const = 0;
};

class TvyPortTableItem final : public IvyPortTableItem
{
public:
    void SetArrival(delphi::TDateTime AValue) override { FArrival = AValue; }
    void SetDeparture(delphi::TDateTime AValue) override { FDeparture = AValue; }
    void SetPortData(const std::shared_ptr<IvyPortData> &AValue) override { FPortData = AValue; }
    void SetPortCharge(double AValue) override { FPortCharge = AValue; }
    void SetPortDays(double AValue) override { FPortDays = AValue; }
    void SetRPChanged(bool AValue) override { FRPChanged = AValue; }
    void SetSeaDays(double AValue) override { FSeaDays = AValue; }
    void SetSECAOption(TvyeSECAOption AValue) override { FSECAOption = AValue; }
    void SetSpeed(double AValue) override { FSpeed = AValue; }
    void SetWeatherFactor(std::int32_t AValue) override { FWeatherFactor = AValue; }
    void SetDistanceData(const _DISTANCE_DATA &AValue) override { FDistanceData = AValue; }
    void SetIsSecaModified(bool AValue) override { FIsSecaModified = AValue; }
    void SetRouteChanged(bool AValue) override { FRouteChanged = AValue; }
    delphi::TDateTime GetArrival() const override { return FArrival; }
    delphi::TDateTime GetDeparture() const override { return FDeparture; }
    std::shared_ptr<IvyPortData> GetPortData() const override { return FPortData; }
    double GetPortCharge() const override { return FPortCharge; }
    double GetPortDays() const override { return FPortDays; }
    bool GetRPChanged() const override { return FRPChanged; }
    double GetSeaDays() const override { return FSeaDays; }
    TvyeSECAOption GetSECAOption() const override { return FSECAOption; }
    double GetSpeed() const override { return FSpeed; }
    std::int32_t GetWeatherFactor() const override { return FWeatherFactor; }
    const _DISTANCE_DATA &GetDistanceData() const override { return FDistanceData; }
    bool GetIsSecaModified() const override { return FIsSecaModified; }
    std::vector<QString> GetChangedRPNames() const override;
    bool GetRouteChanged() const override { return FRouteChanged; }
    bool IsExistPort() const override { return FPortData != nullptr; }
    bool IsExistDistanceData() const override;

private:
    delphi::TDateTime FArrival = delphi::kUnsetDateTime;
    std::int32_t FWeatherFactor = 0;
    bool FRPChanged = false;
    double FSeaDays = 0.0;
    std::shared_ptr<IvyPortData> FPortData;
    double FPortDays = 0.0;
    delphi::TDateTime FDeparture = delphi::kUnsetDateTime;
    double FPortCharge = 0.0;
    double FSpeed = 0.0;
    TvyeSECAOption FSECAOption = vyesoNone;
    _DISTANCE_DATA FDistanceData;
    bool FIsSecaModified = false;
    bool FRouteChanged = false;
};

// The totals of a port table.
class IvyPortTableTotal
{
public:
    virtual ~IvyPortTableTotal() = default;

    virtual void SetArrival(delphi::TDateTime AValue) = 0;
    virtual void SetDeparture(delphi::TDateTime AValue) = 0;
    virtual void SetDistanceValue(double AValue) = 0;
    virtual void SetOriginDistance(double AValue) = 0;
    virtual void SetPortCharge(double AValue) = 0;
    virtual void SetPortDays(double AValue) = 0;
    virtual void SetSeaDays(double AValue) = 0;
    virtual void SetSECAValue(double AValue) = 0;
    virtual void SetTotalDays(double AValue) = 0;
    virtual delphi::TDateTime GetArrival() const = 0;
    virtual delphi::TDateTime GetDeparture() const = 0;
    virtual double GetDistanceValue() const = 0;
    virtual double GetOriginDistance() const = 0;
    virtual double GetPortCharge() const = 0;
    virtual double GetPortDays() const = 0;
    virtual double GetSeaDays() const = 0;
    virtual double GetSECAValue() const = 0;
    virtual double GetTotalDays() const = 0;
};

class TvyPortTableTotal final : public IvyPortTableTotal
{
public:
    void SetArrival(delphi::TDateTime AValue) override { FArrival = AValue; }
    void SetDeparture(delphi::TDateTime AValue) override { FDeparture = AValue; }
    void SetDistanceValue(double AValue) override { FDistanceValue = AValue; }
    void SetOriginDistance(double AValue) override { FOriginDistance = AValue; }
    void SetPortCharge(double AValue) override { FPortCharge = AValue; }
    void SetPortDays(double AValue) override { FPortDays = AValue; }
    void SetSeaDays(double AValue) override { FSeaDays = AValue; }
    void SetSECAValue(double AValue) override { FSECAValue = AValue; }
    void SetTotalDays(double AValue) override { FTotalDays = AValue; }
    delphi::TDateTime GetArrival() const override { return FArrival; }
    delphi::TDateTime GetDeparture() const override { return FDeparture; }
    double GetDistanceValue() const override { return FDistanceValue; }
    double GetOriginDistance() const override { return FOriginDistance; }
    double GetPortCharge() const override { return FPortCharge; }
    double GetPortDays() const override { return FPortDays; }
    double GetSeaDays() const override { return FSeaDays; }
    double GetSECAValue() const override { return FSECAValue; }
    double GetTotalDays() const override { return FTotalDays; }

private:
    delphi::TDateTime FArrival = delphi::kUnsetDateTime;
    double FDistanceValue = 0.0;
    double FOriginDistance = 0.0;
    double FSeaDays = 0.0;
    double FPortDays = 0.0;
    delphi::TDateTime FDeparture = delphi::kUnsetDateTime;
    double FPortCharge = 0.0;
    double FSECAValue = 0.0;
    double FTotalDays = 0.0;
};

// The options of one port table; the distance service owns one per table,
// fills it from its stored settings and saves it.
class TvyPortTableOptions
{
public:
    const QString &Name() const { return FName; }
    void SetName(const QString &AValue) { FName = AValue; }
    bool IsPassingSuezCanal() const { return FIsPassingSuezCanal; }
    void SetIsPassingSuezCanal(bool AValue) { FIsPassingSuezCanal = AValue; }
    bool IsPassingPanamaCanal() const { return FIsPassingPanamaCanal; }
    void SetIsPassingPanamaCanal(bool AValue) { FIsPassingPanamaCanal = AValue; }
    bool IsPassingKielCanal() const { return FIsPassingKielCanal; }
    void SetIsPassingKielCanal(bool AValue) { FIsPassingKielCanal = AValue; }
    bool UseRhumbline() const { return FUseRhumbline; }
    void SetUseRhumbline(bool AValue) { FUseRhumbline = AValue; }
    std::int32_t VeerPointInterval() const { return FVeerPointInterval; }
    void SetVeerPointInterval(std::int32_t AValue) { FVeerPointInterval = AValue; }
    TvyeDistanceUnit DistanceUnit() const { return FDistanceUnit; }
    void SetDistanceUnit(TvyeDistanceUnit AValue) { FDistanceUnit = AValue; }
    TvyeTimeType TimeType() const { return FTimeType; }
    void SetTimeType(TvyeTimeType AValue) { FTimeType = AValue; }
    long double DefaultSpeed() const { return FDefaultSpeed; }
    void SetDefaultSpeed(long double AValue) { FDefaultSpeed = AValue; }
    long double WeatherFactor() const { return FWeatherFactor; }
    void SetWeatherFactor(long double AValue) { FWeatherFactor = AValue; }
    bool SECARegulatedByEachCountry() const { return FSECARegulatedByEachCountry; }
    void SetSECARegulatedByEachCountry(bool AValue) { FSECARegulatedByEachCountry = AValue; }
    bool UseChinaLocalECA() const { return FUseChinaLocalECA; }
    void SetUseChinaLocalECA(bool AValue) { FUseChinaLocalECA = AValue; }

    // The anti-piracy route type sent with distance requests; it has no property.
    std::uint8_t FAntiPiracyType = 0;

private:
    QString FName;
    bool FIsPassingSuezCanal = false;
    bool FIsPassingPanamaCanal = false;
    bool FIsPassingKielCanal = false;
    bool FUseRhumbline = false;
    std::int32_t FVeerPointInterval = 0;
    TvyeDistanceUnit FDistanceUnit = vyeduNM;
    TvyeTimeType FTimeType = vyettDays;
    long double FDefaultSpeed = 0.0L;
    long double FWeatherFactor = 0.0L;
    bool FSECARegulatedByEachCountry = false;
    bool FUseChinaLocalECA = false;
};

// Inputs and results of the simple voyage estimation.
class IvySimpleEstimationData
{
public:
    virtual ~IvySimpleEstimationData() = default;

    virtual double GetAddComm() const = 0;
    virtual double GetAvrSpeed() const = 0;
    virtual double GetDailyCost() const = 0;
    virtual double GetDailyHire() const = 0;
    virtual double GetOthers() const = 0;
    virtual double GetPortCharge() const = 0;
    virtual TvyrBunkerSet GetTotalBunkerCons() const = 0;
    virtual TvyrBunkerSet GetTotalBunkerCost() const = 0;
    virtual double GetTotalDays() const = 0;
    virtual TvyrSecaNonSecaSet GetTotalDistance() const = 0;
    virtual double GetTotalExpense() const = 0;
    virtual double GetTotalHire() const = 0;
    virtual TvyrSecaNonSecaSet GetTotalPortDays() const = 0;
    virtual TvyrSecaNonSecaSet GetTotalSeaDays() const = 0;
    virtual TvyrBunkerSet GetUnitBunkerPrice() const = 0;
    virtual TvyrBunkerSet GetUnitPortBunkerCons() const = 0;
    virtual TvyrBunkerSet GetUnitSeaBunkerCons() const = 0;
    // The consumption of every slot that burns the fuel, summed in slot order; 0 when none does.
    virtual double GetTotalBunkerConsByType(TmteBunkerType ABunkerType) const = 0;
    virtual TvyrBunkerTypeSet GetBunkerTypes() const = 0;
    virtual void SetAddComm(double AValue) = 0;
    virtual void SetAvrSpeed(double AValue) = 0;
    virtual void SetDailyCost(double AValue) = 0;
    virtual void SetDailyHire(double AValue) = 0;
    virtual void SetOthers(double AValue) = 0;
    virtual void SetPortCharge(double AValue) = 0;
    virtual void SetTotalBunkerCons(const TvyrBunkerSet &AValue) = 0;
    virtual void SetTotalBunkerCost(const TvyrBunkerSet &AValue) = 0;
    virtual void SetTotalDays(double AValue) = 0;
    virtual void SetTotalDistance(const TvyrSecaNonSecaSet &AValue) = 0;
    virtual void SetTotalExpense(double AValue) = 0;
    virtual void SetTotalHire(double AValue) = 0;
    virtual void SetTotalPortDays(const TvyrSecaNonSecaSet &AValue) = 0;
    virtual void SetTotalSeaDays(const TvyrSecaNonSecaSet &AValue) = 0;
    virtual void SetUnitBunkerPrice(const TvyrBunkerSet &AValue) = 0;
    virtual void SetUnitPortBunkerCons(const TvyrBunkerSet &AValue) = 0;
    virtual void SetUnitSeaBunkerCons(const TvyrBunkerSet &AValue) = 0;
    virtual void SetBunkerTypes(const TvyrBunkerTypeSet &AValue) = 0;
    // Copies all eighteen values of AData.
    virtual void Assign(const IvySimpleEstimationData &AData) = 0;
};

class TvySimpleEstimationData final : public IvySimpleEstimationData
{
public:
    double GetAddComm() const override { return FAddComm; }
    double GetAvrSpeed() const override { return FAvrSpeed; }
    double GetDailyCost() const override { return FDailyCost; }
    double GetDailyHire() const override { return FDailyHire; }
    double GetOthers() const override { return FOthers; }
    double GetPortCharge() const override { return FPortCharge; }
    TvyrBunkerSet GetTotalBunkerCons() const override { return FTotalBunkerCons; }
    TvyrBunkerSet GetTotalBunkerCost() const override { return FTotalBunkerCost; }
    double GetTotalDays() const override { return FTotalDays; }
    TvyrSecaNonSecaSet GetTotalDistance() const override { return FTotalDistance; }
    double GetTotalExpense() const override { return FTotalExpense; }
    double GetTotalHire() const override { return FTotalHire; }
    TvyrSecaNonSecaSet GetTotalPortDays() const override { return FTotalPortDays; }
    TvyrSecaNonSecaSet GetTotalSeaDays() const override { return FTotalSeaDays; }
    TvyrBunkerSet GetUnitBunkerPrice() const override { return FUnitBunkerPrice; }
    TvyrBunkerSet GetUnitPortBunkerCons() const override { return FUnitPortBunkerCons; }
    TvyrBunkerSet GetUnitSeaBunkerCons() const override { return FUnitSeaBunkerCons; }
    double GetTotalBunkerConsByType(TmteBunkerType ABunkerType) const override;
    TvyrBunkerTypeSet GetBunkerTypes() const override { return FBunkerTypes; }
    void SetAddComm(double AValue) override { FAddComm = AValue; }
    void SetAvrSpeed(double AValue) override { FAvrSpeed = AValue; }
    void SetDailyCost(double AValue) override { FDailyCost = AValue; }
    void SetDailyHire(double AValue) override { FDailyHire = AValue; }
    void SetOthers(double AValue) override { FOthers = AValue; }
    void SetPortCharge(double AValue) override { FPortCharge = AValue; }
    void SetTotalBunkerCons(const TvyrBunkerSet &AValue) override { FTotalBunkerCons = AValue; }
    void SetTotalBunkerCost(const TvyrBunkerSet &AValue) override { FTotalBunkerCost = AValue; }
    void SetTotalDays(double AValue) override { FTotalDays = AValue; }
    void SetTotalDistance(const TvyrSecaNonSecaSet &AValue) override { FTotalDistance = AValue; }
    void SetTotalExpense(double AValue) override { FTotalExpense = AValue; }
    void SetTotalHire(double AValue) override { FTotalHire = AValue; }
    void SetTotalPortDays(const TvyrSecaNonSecaSet &AValue) override { FTotalPortDays = AValue; }
    void SetTotalSeaDays(const TvyrSecaNonSecaSet &AValue) override { FTotalSeaDays = AValue; }
    void SetUnitBunkerPrice(const TvyrBunkerSet &AValue) override { FUnitBunkerPrice = AValue; }
    void SetUnitPortBunkerCons(const TvyrBunkerSet &AValue) override { FUnitPortBunkerCons = AValue; }
    void SetUnitSeaBunkerCons(const TvyrBunkerSet &AValue) override { FUnitSeaBunkerCons = AValue; }
    void SetBunkerTypes(const TvyrBunkerTypeSet &AValue) override { FBunkerTypes = AValue; }
    void Assign(const IvySimpleEstimationData &AData) override;

private:
    double FAddComm = 0.0;
    double FAvrSpeed = 0.0;
    double FDailyCost = 0.0;
    double FDailyHire = 0.0;
    double FOthers = 0.0;
    double FPortCharge = 0.0;
    TvyrBunkerSet FTotalBunkerCons;
    TvyrBunkerSet FTotalBunkerCost;
    double FTotalDays = 0.0;
    TvyrSecaNonSecaSet FTotalDistance;
    double FTotalExpense = 0.0;
    double FTotalHire = 0.0;
    TvyrSecaNonSecaSet FTotalPortDays;
    TvyrSecaNonSecaSet FTotalSeaDays;
    TvyrBunkerSet FUnitBunkerPrice;
    TvyrBunkerSet FUnitPortBunkerCons;
    TvyrBunkerSet FUnitSeaBunkerCons;
    TvyrBunkerTypeSet FBunkerTypes;
};

// The figures of one route variant in the bypass-ECA comparison.
class IvyBypassSecaItem
{
public:
    virtual ~IvyBypassSecaItem() = default;

    virtual double GetBunkerCost() const = 0;
    virtual double GetDistance() const = 0;
    virtual double GetHirage() const = 0;
    virtual double GetSeca() const = 0;
    virtual double GetTotalExpense() const = 0;
    virtual void SetBunkerCost(double AValue) = 0;
    virtual void SetDistance(double AValue) = 0;
    virtual void SetHirage(double AValue) = 0;
    virtual void SetSeca(double AValue) = 0;
    virtual void SetTotalExpense(double AValue) = 0;
};

class TvyBypassSecaItem final : public IvyBypassSecaItem
{
public:
    double GetBunkerCost() const override { return FBunkerCost; }
    double GetDistance() const override { return FDistance; }
    double GetHirage() const override { return FHirage; }
    double GetSeca() const override { return FSeca; }
    double GetTotalExpense() const override { return FTotalExpense; }
    void SetBunkerCost(double AValue) override { FBunkerCost = AValue; }
    void SetDistance(double AValue) override { FDistance = AValue; }
    void SetHirage(double AValue) override { FHirage = AValue; }
    void SetSeca(double AValue) override { FSeca = AValue; }
    void SetTotalExpense(double AValue) override { FTotalExpense = AValue; }

private:
    double FDistance = 0.0;
    double FBunkerCost = 0.0;
    double FSeca = 0.0;
    double FTotalExpense = 0.0;
    double FHirage = 0.0;
};

// The four route variants of the bypass-ECA comparison, by bypass type.
class IvyBypassSecaData
{
public:
    virtual ~IvyBypassSecaData() = default;

    // Empty until set; an index outside the four types raises std::out_of_range.
    virtual std::shared_ptr<IvyBypassSecaItem> GetItems(TmtBypassSECAType AIndex) const = 0;
    virtual void SetItems(TmtBypassSECAType AIndex, const std::shared_ptr<IvyBypassSecaItem> &AValue) = 0;
};

class TvyBypassSecaData final : public IvyBypassSecaData
{
public:
    std::shared_ptr<IvyBypassSecaItem> GetItems(TmtBypassSECAType AIndex) const override;
    void SetItems(TmtBypassSECAType AIndex, const std::shared_ptr<IvyBypassSecaItem> &AValue) override;

private:
    std::array<std::shared_ptr<IvyBypassSecaItem>, 4> FItems;
};

// The factors and prices of an EU ETS calculation. A price is empty until
// the user gives one.
class IvyEuEtsCalculationFactor
{
public:
    virtual ~IvyEuEtsCalculationFactor() = default;

    virtual double GetApplicableDiscount() const = 0;
    virtual std::optional<double> GetEURPrice() const = 0;
    virtual std::optional<double> GetExchangeRate() const = 0;
    virtual double GetHsfoEmissionFactor() const = 0;
    virtual double GetLngEmissionFactor() const = 0;
    virtual double GetMgoEmissionFactor() const = 0;
    virtual double GetUlsfoEmissionFactor() const = 0;
    virtual double GetUSDPrice() const = 0;
    virtual double GetVlsfoEmissionFactor() const = 0;
    virtual void SetApplicableDiscount(double AValue) = 0;
    virtual void SetEURPrice(std::optional<double> AValue) = 0;
    virtual void SetExchangeRate(std::optional<double> AValue) = 0;
    virtual void SetHsfoEmissionFactor(double AValue) = 0;
    virtual void SetLngEmissionFactor(double AValue) = 0;
    virtual void SetMgoEmissionFactor(double AValue) = 0;
    virtual void SetUlsfoEmissionFactor(double AValue) = 0;
    virtual void SetUSDPrice(double AValue) = 0;
    virtual void SetVlsfoEmissionFactor(double AValue) = 0;
};

class TvyEuEtsCalculationFactor final : public IvyEuEtsCalculationFactor
{
public:
    double GetApplicableDiscount() const override { return FApplicableDiscount; }
    std::optional<double> GetEURPrice() const override { return FEURPrice; }
    std::optional<double> GetExchangeRate() const override { return FExchangeRate; }
    double GetHsfoEmissionFactor() const override { return FHsfoEmissionFactor; }
    double GetLngEmissionFactor() const override { return FLngEmissionFactor; }
    double GetMgoEmissionFactor() const override { return FMgoEmissionFactor; }
    double GetUlsfoEmissionFactor() const override { return FUlsfoEmissionFactor; }
    double GetUSDPrice() const override { return FUSDPrice; }
    double GetVlsfoEmissionFactor() const override { return FVlsfoEmissionFactor; }
    void SetApplicableDiscount(double AValue) override { FApplicableDiscount = AValue; }
    void SetEURPrice(std::optional<double> AValue) override { FEURPrice = AValue; }
    void SetExchangeRate(std::optional<double> AValue) override { FExchangeRate = AValue; }
    void SetHsfoEmissionFactor(double AValue) override { FHsfoEmissionFactor = AValue; }
    void SetLngEmissionFactor(double AValue) override { FLngEmissionFactor = AValue; }
    void SetMgoEmissionFactor(double AValue) override { FMgoEmissionFactor = AValue; }
    void SetUlsfoEmissionFactor(double AValue) override { FUlsfoEmissionFactor = AValue; }
    void SetUSDPrice(double AValue) override { FUSDPrice = AValue; }
    void SetVlsfoEmissionFactor(double AValue) override { FVlsfoEmissionFactor = AValue; }

private:
    double FHsfoEmissionFactor = 0.0;
    double FVlsfoEmissionFactor = 0.0;
    double FUlsfoEmissionFactor = 0.0;
    double FMgoEmissionFactor = 0.0;
    double FLngEmissionFactor = 0.0;
    double FApplicableDiscount = 0.0;
    std::optional<double> FEURPrice;
    std::optional<double> FExchangeRate;
    double FUSDPrice = 0.0;
};

// One row of the EU ETS calculation.
class IvyEuEtsCalculationItem
{
public:
    virtual ~IvyEuEtsCalculationItem() = default;

    virtual double GetPortAmount() const = 0;
    // The same entry object as the port table's row.
    virtual std::shared_ptr<IvyPortData> GetPortData() const = 0;
    virtual double GetPortEmission() const = 0;
    virtual double GetPortRate() const = 0;
    virtual double GetPortTonnes() const = 0;
    virtual TvyeEuEtsPortType GetPortType() const = 0;
    virtual double GetSeaAmount() const = 0;
    virtual double GetSeaEmission() const = 0;
    virtual double GetSeaRate() const = 0;
    virtual double GetSeaTonnes() const = 0;
    virtual void SetPortAmount(double AValue) = 0;
    virtual void SetPortData(const std::shared_ptr<IvyPortData> &AValue) = 0;
    virtual void SetPortEmission(double AValue) = 0;
    virtual void SetPortRate(double AValue) = 0;
    virtual void SetPortTonnes(double AValue) = 0;
    virtual void SetPortType(TvyeEuEtsPortType AValue) = 0;
    virtual void SetSeaAmount(double AValue) = 0;
    virtual void SetSeaEmission(double AValue) = 0;
    virtual void SetSeaRate(double AValue) = 0;
    virtual void SetSeaTonnes(double AValue) = 0;
};

class TvyEuEtsCalculationItem final : public IvyEuEtsCalculationItem
{
public:
    double GetPortAmount() const override { return FPortAmount; }
    std::shared_ptr<IvyPortData> GetPortData() const override { return FPortData; }
    double GetPortEmission() const override { return FPortEmission; }
    double GetPortRate() const override { return FPortRate; }
    double GetPortTonnes() const override { return FPortTonnes; }
    TvyeEuEtsPortType GetPortType() const override { return FPortType; }
    double GetSeaAmount() const override { return FSeaAmount; }
    double GetSeaEmission() const override { return FSeaEmission; }
    double GetSeaRate() const override { return FSeaRate; }
    double GetSeaTonnes() const override { return FSeaTonnes; }
    void SetPortAmount(double AValue) override { FPortAmount = AValue; }
    void SetPortData(const std::shared_ptr<IvyPortData> &AValue) override { FPortData = AValue; }
    void SetPortEmission(double AValue) override { FPortEmission = AValue; }
    void SetPortRate(double AValue) override { FPortRate = AValue; }
    void SetPortTonnes(double AValue) override { FPortTonnes = AValue; }
    void SetPortType(TvyeEuEtsPortType AValue) override { FPortType = AValue; }
    void SetSeaAmount(double AValue) override { FSeaAmount = AValue; }
    void SetSeaEmission(double AValue) override { FSeaEmission = AValue; }
    void SetSeaRate(double AValue) override { FSeaRate = AValue; }
    void SetSeaTonnes(double AValue) override { FSeaTonnes = AValue; }

private:
    std::shared_ptr<IvyPortData> FPortData;
    TvyeEuEtsPortType FPortType = vyeeptKeepRegulation;
    double FSeaEmission = 0.0;
    double FPortEmission = 0.0;
    double FSeaRate = 0.0;
    double FPortRate = 0.0;
    double FSeaTonnes = 0.0;
    double FPortTonnes = 0.0;
    double FSeaAmount = 0.0;
    double FPortAmount = 0.0;
};

using TvyEuEtsCalculationItems = std::vector<std::shared_ptr<IvyEuEtsCalculationItem>>;

// A whole EU ETS calculation: one item per row that has an entry.
class IvyEuEtsCalculationData
{
public:
    virtual ~IvyEuEtsCalculationData() = default;

    virtual TvyEuEtsCalculationItems GetItems() const = 0;
    virtual double GetTotalAmount() const = 0;
    virtual double GetTotalEmission() const = 0;
    virtual double GetTotalTonnes() const = 0;
    virtual std::shared_ptr<IvyEuEtsCalculationFactor> GetCalculationFactor() const = 0;
    virtual TvyeEuEtsYear GetCalculationYear() const = 0;
    virtual void SetItems(const TvyEuEtsCalculationItems &AValue) = 0;
    virtual void SetTotalAmount(double AValue) = 0;
    virtual void SetTotalEmission(double AValue) = 0;
    virtual void SetTotalTonnes(double AValue) = 0;
    virtual void SetCalculationFactor(const std::shared_ptr<IvyEuEtsCalculationFactor> &AValue) = 0;
    virtual void SetCalculationYear(TvyeEuEtsYear AValue) = 0;
};

class TvyEuEtsCalculationData final : public IvyEuEtsCalculationData
{
public:
    // Starts with a new factor object of its own.
    TvyEuEtsCalculationData();

    TvyEuEtsCalculationItems GetItems() const override { return FItems; }
    double GetTotalAmount() const override { return FTotalAmount; }
    double GetTotalEmission() const override { return FTotalEmission; }
    double GetTotalTonnes() const override { return FTotalTonnes; }
    std::shared_ptr<IvyEuEtsCalculationFactor> GetCalculationFactor() const override { return FCalculationFactor; }
    TvyeEuEtsYear GetCalculationYear() const override { return FCalculationYear; }
    void SetItems(const TvyEuEtsCalculationItems &AValue) override { FItems = AValue; }
    void SetTotalAmount(double AValue) override { FTotalAmount = AValue; }
    void SetTotalEmission(double AValue) override { FTotalEmission = AValue; }
    void SetTotalTonnes(double AValue) override { FTotalTonnes = AValue; }
    void SetCalculationFactor(const std::shared_ptr<IvyEuEtsCalculationFactor> &AValue) override
    {
        FCalculationFactor = AValue;
    }
    void SetCalculationYear(TvyeEuEtsYear AValue) override { FCalculationYear = AValue; }

private:
    TvyeEuEtsYear FCalculationYear = vyeeeyDefault;
    std::shared_ptr<IvyEuEtsCalculationFactor> FCalculationFactor;
    TvyEuEtsCalculationItems FItems;
    double FTotalEmission = 0.0;
    double FTotalTonnes = 0.0;
    double FTotalAmount = 0.0;
};
