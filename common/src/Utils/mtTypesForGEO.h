#pragma once

// The records the map attaches to the objects of a drawn route as their user
// object, so that a dragged way point can redraw its two legs and a routing
// point can be exchanged. The map objects do not own them; the drawing code
// that makes them frees them when it clears the route.

#include "AtlasColors.h"
#include "DelphiNumerics.h"
#include "mtTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

class TAtlasObject;
struct TmtVoyageData2;
struct _PTD_PORT;

using PmtVoyageData2 = TmtVoyageData2 *;

// On way-point, free-route-point and polygon-point objects.
struct TPointData
{
    TAtlasObject *FromLine = nullptr; // the leg object ending at this point
    TAtlasObject *ToLine = nullptr; // the leg object starting at this point
    QString Name;
    std::int32_t ID = 0;
    std::int32_t Seq = 0;
    PmtVoyageData2 Voyage = nullptr; // nil for port-table routes
    bool IsSHW = false;
    std::int32_t PortIdx = -1;
};
using PPointData = TPointData *;

// On routing-point objects of a drawn route; the port record belongs to the
// port data file.
struct TRoutingPointData
{
    _PTD_PORT *RoutingPoint = nullptr;
    bool Changed = false;
};
using PRoutingPointData = TRoutingPointData *;

// One position of a typhoon's track as the vessel-monitor data delivers it:
// past positions, the base position from which the forecast starts, and the
// forecast. Degrees are decimal; times are UTC.
struct TmtSpot
{
    delphi::TDateTime baseTime = 0.0;
    std::int32_t tpnid = 0;
    QString name;
    delphi::TDateTime SpotTime = 0.0;
    long double Lat = 0.0L;
    long double Lon = 0.0L;
    double Wind = 0.0;
    double WindRadius = 0.0; // nautical miles
    double ProbabilityCircle = 0.0; // nautical miles
    QString Level; // "TD", "TS" or a level ending in its category digit
    bool Base = false;
    bool Circle = false; // the map draws the probability circle
    long double EstimateLat = 0.0L; // the interpolated current position
    long double EstimateLon = 0.0L;
};
using PmtSpot = TmtSpot *;

// A typhoon with its track in order; the spots belong to whoever delivered them.
struct TmtTyphoon
{
    delphi::TDateTime baseTime = 0.0;
    std::int32_t tpnid = 0;
    QString name;
    std::vector<PmtSpot> Spots;
    std::int32_t PassedRoute = 0;
    std::int32_t RemainRoute = 0;
};
using PmtTyphoon = TmtTyphoon *;

// The presenter ids of the drawn pieces of a monitored voyage.
struct TmtVoyageGlobePoints2
{
    std::int32_t Voyage1 = 0;
    std::int32_t Voyage2 = 0;
    std::int32_t Voyage3 = 0;
    std::int32_t Voyage4 = 0;
    std::int32_t Voyage5 = 0;
    std::int32_t Voyage6 = 0;
    std::int32_t CaptainReports1 = 0;
    std::int32_t CaptainReports2 = 0;
};

// One leg of a monitored voyage. The flags are doubles holding 0 or 1, as
// the vessel-monitor data stores them.
inline bool IsLegFlagSet(double AFlag)
{
    return AFlag == 1.0;
}
inline bool IsLegFlagClear(double AFlag)
{
    return AFlag == 0.0;
}

struct TmtPortList
{
    double PassRoute = 0.0;
    delphi::TDateTime FDepReportTime = 0.0; // departure report at the leg's start
    delphi::TDateTime TDepReportTime = 0.0;
    delphi::TDateTime TArrReportTime = 0.0;
    double FDepReportTimeIn = 0.0;
    double FArrReportTimeIn = 0.0;
    double TArrReportTimeIn = 0.0;
    _DISTANCE_DATA DistanceData;
    std::vector<TGeoPoint> RhumVeerWayPoints;
};
using PmtPortList = TmtPortList *;

struct TmtCaptainReport2
{
    delphi::TDateTime ReportTime = 0.0; // UTC
    double ReportTimeGap = 0.0; // hours.minutes
    QString Status; // "Departure" and "Arrival" mark port reports
    long double Latitude = 0.0L;
    long double Longitude = 0.0L;
    PmtVoyageData2 Voyage = nullptr;
    QString InputUser; // who entered the report, empty when the vessel sent it
};
using PmtCaptainReport2 = TmtCaptainReport2 *;

struct TmtVoyageData2
{
    std::int32_t ID = 0;
    bool ShowDayCircle = false;
    bool Rhumbline = false;
    std::int32_t VeerInterval = 0; // nautical miles
    bool WithoutDest = false;
    double Speed = 0.0; // knots
    TColor VesselColor = clBlue;
    _DISTANCE_DATA DistanceData;
    std::vector<PmtCaptainReport2> CaptainReports;
    std::vector<PmtPortList> PortLists; // one per leg
    TmtVoyageGlobePoints2 GlobePoints;
    bool IsLeft = false;
    std::int32_t Angle = 0; // tenths of a degree
    TGeoPoint AnglePoint1;
    TGeoPoint AnglePoint2;
    TGeoPoint AnglePoint3;
    TGeoPoint AnglePoint4;
    TGeoPoint AnglePoint5;
    TGeoPoint AnglePoint6;
    TGeoPoint EstimateCurrPos;
    std::int32_t RoutePresenterID = 0;
    std::int32_t WayPointsPresenterID = 0;
};

// One AIS position of a vessel.
struct TmtrAIS
{
    QString vesselName;
    long double Position_lon = 0.0L;
    long double Position_lat = 0.0L;
    double Position_angle = 0.0; // course, degrees clockwise from north
    delphi::TDateTime Received_time = 0.0; // UTC
};
using PmtrAIS = TmtrAIS *;
