#pragma once

// Shared vocabulary of the common library: fuel kinds, route variants, route
// points and legs, connection settings, the coordinate-editor records and the
// AIS vessel record.

#include "DelphiNumerics.h"
#include "EnumOrdinals.h"
#include "mtTypesForGlobe.h"

#include <QString>

#include <cstdint>
#include <vector>

// Fuel kind; mtebtEmpty means none.
enum TmteBunkerType : std::uint8_t {
    mtebtHSFO,
    mtebtVLSFO,
    mtebtULSFO,
    mtebtMGO,
    mtebtLNG,
    mtebtEmpty,
};
static_assert(HasStoredOrder({mtebtHSFO, mtebtVLSFO, mtebtULSFO, mtebtMGO, mtebtLNG, mtebtEmpty}));

// Route variant asked of the service: the ordinary route, a normal ECA bypass,
// the route with the shortest ECA distance, the most economical bypass.
enum TmtBypassSECAType : std::uint8_t {
    mtbpsNon,
    mtbpsNormal,
    mtbpsShortest,
    mtbpsOptimized,
};
static_assert(HasStoredOrder({mtbpsNon, mtbpsNormal, mtbpsShortest, mtbpsOptimized}));

// Which server of the service to reach; mtcstAuto lets the program choose.
enum TmtConnectionServerType : std::uint8_t {
    mtcstAuto,
    mtcstMainServer,
    mtcstAlterServer1,
    mtcstAlterServer2,
};
static_assert(HasStoredOrder({mtcstAuto, mtcstMainServer, mtcstAlterServer1, mtcstAlterServer2}));
template <>
struct TLastStoredMember<TmtConnectionServerType>
{
    static constexpr TmtConnectionServerType Value = mtcstAlterServer2;
};

// Which service address to use: the regular service, the address the user
// entered, or one of the test servers.
enum TmtNetworkType : std::uint8_t {
    mtNetTypeServiceServer,
    mtNetTypeUserDefineServer,
    mtNetTypeTestServer1,
    mtNetTypeTestServer2,
    mtNetTypeTestServer3,
    mtNetTypeTestServer4,
};
static_assert(HasStoredOrder({mtNetTypeServiceServer, mtNetTypeUserDefineServer, mtNetTypeTestServer1,
                              mtNetTypeTestServer2, mtNetTypeTestServer3, mtNetTypeTestServer4}));
template <>
struct TLastStoredMember<TmtNetworkType>
{
    static constexpr TmtNetworkType Value = mtNetTypeTestServer4;
};

// One route point. ID is the point's id as the service gives it (for a port or
// routing point, its id in the port data file); Seq its running number along
// the whole route; Seca a text taken over from the route source.
struct _WAYPOINT
{
    std::int32_t ID = 0;
    QString Name;
    double Longitude = 0.0;
    double Latitude = 0.0;
    std::int32_t Seq = 0;
    QString Seca;

    friend bool operator==(const _WAYPOINT &, const _WAYPOINT &) = default;
};

// A routing point lying on a leg; Changed is true when the user replaced the
// one the service chose.
struct TmtrRoutingPoint
{
    _WAYPOINT WayPoint;
    QString Name;
    bool Changed = false;

    friend bool operator==(const TmtrRoutingPoint &, const TmtrRoutingPoint &) = default;
};

// One leg between two consecutive ports, with its length and its length inside
// emission control areas in nautical miles.
struct _DISTANCE_DATA
{
    QString FromPort;
    QString ToPort;
    QString FromPortSECA;
    QString ToPortSECA;
    long double Distance = 0.0L;
    long double SecaDistance = 0.0L;
    std::vector<_WAYPOINT> WayPoints;
    std::vector<TmtrRoutingPoint> RoutingPointArray;
};

// The proxy part of the connection settings. UseATCPConn chooses the proxy of
// the TCP fields over the system's proxy; AuthSchemes is the index of the
// authentication scheme actually used.
struct TmtProxyInfo
{
    bool UseATCPConn = false;
    bool SSLUse = false;
    QString IEAddr;
    QString IEPort;
    QString IEUser;
    QString IEPass;
    QString TCPProtocol;
    QString TCPAddr;
    QString TCPPort;
    QString TCPUser;
    QString TCPPass;
    std::int32_t AuthSchemes = 0;
};

// The connection settings every service client borrows. The network options
// model owns the record and its proxy part; ProxyInfo is borrowed from it.
struct TmtCommunicateInfo
{
    bool IPFirst = false;
    bool AdminMode = false;
    TmtNetworkType ServiceServer = mtNetTypeServiceServer;
    QString UserDefineIP;
    TmtConnectionServerType ConnectionServerType = mtcstAuto;
    bool TempServerConnection = false;
    QString TempServerIPOrDomain;
    bool IgnoreSSL = false;
    TmtProxyInfo *ProxyInfo = nullptr;

    // True for the two alternative servers, false for the main server and the
    // automatic choice.
    bool AlternativeServer() const;
};
using PmtCommunicateInfo = TmtCommunicateInfo *;

// Degrees, minutes and seconds of a coordinate, with its sign.
struct TmtrDMS
{
    std::int32_t Degree = 0;
    std::int32_t Minute = 0;
    std::int32_t Second = 0;
    bool Positive = false;

    friend constexpr bool operator==(const TmtrDMS &, const TmtrDMS &) = default;
};

// Degrees, minutes and hundredths of a minute of a coordinate, with its sign.
struct TmtrDM
{
    std::int32_t Degree = 0;
    std::int32_t Minute = 0;
    std::int32_t MinuteHundredths = 0;
    bool Positive = false;

    friend constexpr bool operator==(const TmtrDM &, const TmtrDM &) = default;
};

// One AIS vessel as the AIS service reports it. ReceivedTime and CaptainETA are
// UTC date-times, 0 when not reported; DestinationWPID is the destination
// port's WPID when the service resolved it, else below 1; IsValid tells that
// the service gave a position.
struct TmtrAISVessel
{
    std::int64_t ID = 0;
    QString Name;
    QString VesselType;
    QString CallSign;
    QString Flag;
    std::int32_t MMSI = 0;
    std::int32_t IMO = 0;
    double DWT = 0.0;
    bool HasDWT = false;
    TGeoPoint Position;
    double Angle = 0.0;
    long double Speed = 0.0L;
    double Draft = 0.0;
    QString Status;
    QString Destination;
    std::int32_t DestinationWPID = 0;
    delphi::TDateTime ReceivedTime = delphi::kUnsetDateTime;
    delphi::TDateTime CaptainETA = delphi::kUnsetDateTime;
    bool IsValid = false;

    friend bool operator==(const TmtrAISVessel &, const TmtrAISVessel &) = default;
};
