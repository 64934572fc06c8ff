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
#include "mtTypes.h"
#include "mtTypesForGlobe.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// ECA status of a port-table row: not in an ECA; the port lies in an ECA (both
// set by the calculator from the area polygons); the user asks for ECA
// consumption and price at this port; at this port and on the leg leading to it.
enum TvyeSECAOption : std::uint8_t
{
    vyesoNone,
    vyesoSeca,
    vyesoSecaInPort,
    vyesoSecaInComingRoute,
};
static_assert(HasStoredOrder({vyesoNone, vyesoSeca, vyesoSecaInPort, vyesoSecaInComingRoute}));

// Unit in which a table shows and takes sea and port times.
enum TvyeTimeType : std::uint8_t
{
    vyettDays,
    vyettHours,
};
static_assert(HasStoredOrder({vyettDays, vyettHours}));

// Display unit of distances: nautical miles, statute miles, kilometres.
enum TvyeDistanceUnit : std::uint8_t
{
    vyeduNM,
    vyeduMI,
    vyeduKM,
};
static_assert(HasStoredOrder({vyeduNM, vyeduMI, vyeduKM}));

// Which of the navigating-limits (INL) or warranty-limits (IWL) layers the map
// shows, or neither.
enum TvyeINLIWLType : std::uint8_t
{
    vyeiitNone,
    vyeiitINL,
    vyeiitIWL,
};
static_assert(HasStoredOrder({vyeiitNone, vyeiitINL, vyeiitIWL}));

// How times are shown: each port's local time, the PC's time, UTC.
enum TvyeDisplayTimeType : std::uint8_t
{
    vyedttPortLocal,
    vyedttPCTime,
    vyedttUTC,
};
static_assert(HasStoredOrder({vyedttPortLocal, vyedttPCTime, vyedttUTC}));

// Kind of route file written: the program's own, or the variant for a sibling.
enum TvyeRDMLType : std::uint8_t
{
    vyertNormal,
    vyertReckoner,
    vyertFixturedesk,
    vyertFixturedeskBusiness,
    vyertShipwatch,
};
static_assert(HasStoredOrder({vyertNormal, vyertReckoner, vyertFixturedesk, vyertFixturedeskBusiness,
                              vyertShipwatch}));

// The notification codes. A subject sends one without data; the observer then
// reads whatever state it needs from the subject.
enum TvyeSubjectState : std::uint8_t
{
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
    vyessGetDistanceStarted,      vyessGetDistanceSuccess,          vyessGetDistanceFailed,
    vyessGetDistanceCommunicateDone, vyessSelectedPortChanged,      vyessFocusedPortChanged,
    vyessDistanceDataChanged,     vyessRDMLLoaded,                  vyessRouteEdited,
    vyessRoutingPointChanged,     vyessOptionChanged,               vyessAntiPiracyTypeChanged,
    vyessShipNetChanged,          vyessMapTypeChanged,              vyessIceLineVisibleChanged,
    vyessPortTableCalculated,     vyessFillPortDone,                vyessBypassSecaCalculated,
    vyessAppendPortTableRow,      vyessFocusedPortTableItemChanged, vyessPortTableRowChanged,
    vyessPortTableOptionChanged,  vyessIceLineLoaded,               vyessTyphoonLoaded,
    vyessCurrentTyphoonCalculated, vyessWeatherRequestReady,        vyessWeatherLoaded,
    vyessWeatherDateChanged,      vyessWeatherCleared,              vyessVesselCurrPositionUpdated,
    vyessVesselCurrPositionCleared, vyessCustomPortCommunicateStart, vyessCustomPortCommunicateDone,
    vyessCustomPortLoaded,
}));
static_assert(vyessCustomPortLoaded + 1 == 34, "there are 34 notification codes");

// Kind of a port-table entry: a port of the port data file, a position, a
// named area, a custom port of the user.
enum TvyePortType : std::uint8_t
{
    vyeptPort,
    vyeptCoordinates,
    vyeptArea,
    vyeptCustomPort,
};
static_assert(HasStoredOrder({vyeptPort, vyeptCoordinates, vyeptArea, vyeptCustomPort}));

// A vessel position computed for now, or for a forecast time.
enum TvyeVesselPointType : std::uint8_t
{
    vyevptCurrent,
    vyevptForecast,
};
static_assert(HasStoredOrder({vyevptCurrent, vyevptForecast}));

// EU ETS treatment of a row: follow the EU ETS port list of the port data file;
// treat as outside the EU ETS; treat as an EU ETS port; the ship passes the
// point without calling.
enum TvyeEuEtsPortType : std::uint8_t
{
    vyeeptKeepRegulation,
    vyeeptNonEuEts,
    vyeeptEuEts,
    vyeeptNoCalling,
};
static_assert(HasStoredOrder({vyeeptKeepRegulation, vyeeptNonEuEts, vyeeptEuEts, vyeeptNoCalling}));

// Phase-in year of the EU ETS calculation: from the dates of each passage and
// stay, or fixed.
enum TvyeEuEtsYear : std::uint8_t
{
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
