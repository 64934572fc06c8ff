#pragma once

// Conversions between decimal degrees and map points, WGS84 distances in
// nautical miles, great-circle points and the small vector routines behind
// them, and the veer points of rhumb-line legs, as class methods of one
// utility class.

#include "AtlasSysUtils.h"
#include "mtTypes.h"
#include "mtTypesForGlobe.h"

#include <cstdint>
#include <optional>
#include <vector>

class TmtGlobeUtils
{
public:
    TmtGlobeUtils() = delete;

    // Longitude in globe units wrapped once; 972,000,001 itself stays.
    static std::int32_t Mod180(std::int32_t Value);
    static TPointLL PointLL(std::int32_t iLongX, std::int32_t iLatY);
    // Raises EMathError for a coordinate that is not finite; the Try forms
    // give nothing instead, for the loops over legs and points.
    static TPointLL DecimalToPointLL(long double Longitude, long double Latitude);
    static TPointLL GeoPointToPointLL(const TGeoPoint &GeoPoint);
    static std::optional<TPointLL> TryDecimalToPointLL(long double Longitude, long double Latitude);
    static std::optional<TPointLL> TryGeoPointToPointLL(const TGeoPoint &GeoPoint);
    static TGeoPoint PointLLToGeoPoint(const TPointLL &APointLL);
    static bool ComparePoint(const TGeoPointEx &AFirstPoint, const TGeoPointEx &ASecondPoint, bool AIncludeGap);
    // Value rounded to ADecimalReplaces decimals, halves to even; raises
    // EMathError when Value times the power of ten leaves the 64-bit range,
    // where the Try form gives nothing.
    static long double DecimalPlaces(long double Value, int ADecimalReplaces);
    static std::optional<long double> TryDecimalPlaces(long double Value, int ADecimalReplaces);

    // WGS84 distance in nautical miles, rounded to 10 decimals.
    static long double GetNauticalMiles(double FromLon, double FromLat, double ToLon, double ToLat);
    static long double GetNauticalMiles(const TPointLL &FromLL, const TPointLL &ToLL);
    static long double GetNauticalMiles(const TGeoPoint &FromPoint, const TGeoPoint &ToPoint);
    static double NM2KM(double Value);
    static double KM2NM(double Value);

    static TPoint3D Point3D(double Long, double Lat, double Height);
    static TV3D PointLLToV3D(const TPointLL &ptLL);
    static TV3D V3D(long double eX, long double eY, long double eZ);
    static void V3DNormalize(TV3D &vec);
    static long double V3DDot(const TV3D &a, const TV3D &b);
    static TV3D V3DCross(const TV3D &a, const TV3D &b);
    static TV3D V3DMatrixMul(const TMatrix &mat, const TV3D &vec);
    static TQuaternion AxisAngleToQuat(const TV3D &axis, long double angle);
    static TMatrix QuatToMatrix(const TQuaternion &Quat);
    static TPointLL V3DtoPointLL(const TV3D &vec);

    // The point at fraction alpha of the great circle; the ends in decimal degrees.
    static TPointLL GetGreatCirclePoint(double FromLon, double FromLat, double ToLon, double ToLat, double alpha);
    static TPointLL GetGreatCirclePoint(const TGeoPoint &FromPoint, const TGeoPoint &ToPoint, long double alpha);

    // The veer points of a rhumb-line leg: along the great circle every
    // VeerPointInterval nautical miles, the start and end of each piece (so
    // each inner veer point twice). None for identical ends or an interval below 1.
    static std::vector<TGeoPoint> GetRhumVeerPoints(const TPointLL &FromLL, const TPointLL &ToLL,
                                                    int VeerPointInterval);
    // The veer points of every leg of the route in order, one point of each
    // run of equal consecutive points kept.
    static std::vector<TGeoPoint> GetRhumVeerPoints(const std::vector<_WAYPOINT> &AWayPoints, int VeerPointInterval);
};

// The conversions that loops over the way points of a route take for every point.
inline std::int32_t TmtGlobeUtils::Mod180(std::int32_t Value)
{
    return WrapLongitude(Value);
}

inline TPointLL TmtGlobeUtils::PointLL(std::int32_t iLongX, std::int32_t iLatY)
{
    return {Mod180(iLongX), iLatY, 0};
}

inline TPointLL TmtGlobeUtils::GeoPointToPointLL(const TGeoPoint &GeoPoint)
{
    return PointLL(DDToGlobeUnits(GeoPoint.Longitude), DDToGlobeUnits(GeoPoint.Latitude));
}
