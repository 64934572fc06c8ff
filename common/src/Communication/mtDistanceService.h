#pragma once

// The distance request of the online service: its inputs and one result set
// of its reply, the route of every leg between consecutive points.

#include "mtTypes.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

class TDistanceData;

// The inputs of one distance request.
struct TmtGetDistanceParams
{
    // Port names, "DEC:<latitude> <longitude>" points and "VIA:<name>" entries, in route order.
    QStringList PortList;
    QString Type_;
    int AntiPiracyRouteType = 0;
    int RPCount = 0;
    int ResponseCode = 0;
    QString ErrMsg;
    bool UseDoverTSS = false;
    QString CanalPassOpton;
    bool CanalKielOption = false;
    bool isShipNet = false;
    bool Rhumbline = false;
    int VeerInterval = 0;
    TmtBypassSECAType BypassSECAType = mtbpsNon;
    long double BypassSECAOptimizedRatio = 0.0L;
    std::vector<TDistanceData *> DistanceDataList;
    bool UseLocalECA = false;
    bool UseChinaLocalECA = false;
};

// One result set of a distance reply.
class TDistanceData
{
public:
    TDistanceData();

    void ClearDistanceData();
    // Reads the set of the given kind from a reply; false when the reply holds
    // none (the legs stay as they were). A number that is not one raises
    // delphi::EConvertError; a "WPData" block that is not Base64 raises
    // EmtDamagedDataError; a reply without a result element, or a result
    // element without sets, raises EmtError.
    bool ImportResponseXML(const pugi::xml_document &AXMLDocument, TmtBypassSECAType ABypassSECAType);

    int Count() const { return static_cast<int>(FItems.size()); }
    _DISTANCE_DATA Items(int AIndex) const { return FItems.at(static_cast<std::size_t>(AIndex)); }
    long double TotalDistance() const { return FTotalDistance; }
    QString ProductCode() const { return FProductCode; }
    bool CrossSECA() const { return FCrossSECA; }

    // Names the first way point of every leg after its FromPort and the last after its ToPort.
    void NameLegEnds();

private:
    std::vector<_DISTANCE_DATA> FItems;
    long double FTotalDistance = 0.0L;
    QString FProductCode;
    bool FCrossSECA = false;
};

// The way points of an enciphered "WPData" block: Base64 of RC4-enciphered
// 20-byte records (id, longitude, latitude, little-endian); a shorter rest is
// ignored. A way point outside the range of a position raises
// delphi::EConvertError; text that is not Base64 raises EmtDamagedDataError.
std::vector<_WAYPOINT> DecodeWayPointData(const QString &AText);
