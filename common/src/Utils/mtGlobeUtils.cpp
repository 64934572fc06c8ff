/*
 * Turns decimal degrees into map points in whole globe units and back, and measures and divides
 * legs between such points. Degrees pass through the unit conversion and then PointLL, which wraps
 * the longitude, before a distance or a great-circle point is worked out, so those results rest on
 * whole-unit positions and not on the exact degrees given. Distances end in the decimal rounding,
 * which takes its scale from a constant table of powers of ten. The vector routines and the veer
 * points are handed on to free functions and to TmtGlobeCalcUtil. No state is kept between calls.
 */
#include "mtGlobeUtils.h"

#include "DelphiNumerics.h"
#include "GlobeUtils.h"
#include "mtGlobeCalcUtil.h"

#include <array>
#include <cmath>

namespace {

// One product per coordinate takes the place of a division; the rounding of this reciprocal in the
// extended type is far finer than that of the double it ends in.
constexpr long double kDegreesPerGlobeUnit = 1.0L / kGlobeUnitsPerDegree;

// Every power of ten up to 10^27 is exact in the extended type (5^27 < 2^64),
// as Power's repeated squaring makes it, so the table gives Power's values.
constexpr int kExactPowersOfTen = 27;
constexpr std::array<long double, kExactPowersOfTen + 1> kPowersOfTen = [] {
    std::array<long double, kExactPowersOfTen + 1> powers{};
    long double power = 1.0L;
    // Each entry is stored before the multiplication, so index 0 holds 1 and index 3 holds 1000;
    // the last product, 10^28, is not stored.
    for (long double &entry : powers) {
        entry = power;
        power *= 10.0L;
    }
    return powers;
}();

long double PowerOfTen(int AExponent)
{
    if (AExponent >= 0 && AExponent <= kExactPowersOfTen)
        return kPowersOfTen[static_cast<std::size_t>(AExponent)];
    // Power too divides once by the exact positive power.
    if (AExponent < 0 && AExponent >= -kExactPowersOfTen)
        return 1.0L / kPowersOfTen[static_cast<std::size_t>(-AExponent)];
    // Beyond 27 places either way the table has no entry, and the general routine takes over.
    return atlas::Power(10.0L, AExponent);
}

} // namespace

TPointLL TmtGlobeUtils::DecimalToPointLL(long double Longitude, long double Latitude)
{
    // Only the longitude is wrapped, inside PointLL; the latitude goes in as converted.
    return PointLL(DDToGlobeUnits(Longitude), DDToGlobeUnits(Latitude));
}

std::optional<TPointLL> TmtGlobeUtils::TryDecimalToPointLL(long double Longitude, long double Latitude)
{
    // Both coordinates are tried before a point is made, so a single bad one gives nothing instead
    // of a half-valid point.
    const std::optional<std::int32_t> longitude = TryDDToGlobeUnits(Longitude);
    const std::optional<std::int32_t> latitude = TryDDToGlobeUnits(Latitude);
    if (!longitude || !latitude)
        return std::nullopt;
    return PointLL(*longitude, *latitude);
}

std::optional<TPointLL> TmtGlobeUtils::TryGeoPointToPointLL(const TGeoPoint &GeoPoint)
{
    const std::optional<std::int32_t> longitude = TryDDToGlobeUnits(GeoPoint.Longitude);
    const std::optional<std::int32_t> latitude = TryDDToGlobeUnits(GeoPoint.Latitude);
    if (!longitude || !latitude)
        return std::nullopt;
    return PointLL(*longitude, *latitude);
}

TGeoPoint TmtGlobeUtils::PointLLToGeoPoint(const TPointLL &APointLL)
{
    // The product is formed in the extended type and narrowed once at the end, so the double
    // carries one final rounding.
    return TGeoPoint::Create(static_cast<double>(APointLL.iLongX * kDegreesPerGlobeUnit),
                             static_cast<double>(APointLL.iLatY * kDegreesPerGlobeUnit));
}

bool TmtGlobeUtils::ComparePoint(const TGeoPointEx &AFirstPoint, const TGeoPointEx &ASecondPoint, bool AIncludeGap)
{
    // Exact comparison without a tolerance: points that differ in the last bit are different, and
    // a NaN coordinate makes a point unequal even to itself.
    if (AFirstPoint.Longitude != ASecondPoint.Longitude || AFirstPoint.Latitude != ASecondPoint.Latitude)
        return false;
    return !AIncludeGap
           || (AFirstPoint.LeftTopYGap == ASecondPoint.LeftTopYGap
               && AFirstPoint.RightBottomYGap == ASecondPoint.RightBottomYGap);
}

// Scales, rounds to a whole number and scales back: 0.125 to 2 places becomes 12.5, then 12 (the
// even neighbour), then 0.12. A negative count of places rounds to tens or hundreds.
std::optional<long double> TmtGlobeUtils::TryDecimalPlaces(long double Value, int ADecimalReplaces)
{
    const long double scale = PowerOfTen(ADecimalReplaces);
    const long double scaled = Value * scale;
    // 2^63: the first value outside the signed 64-bit range.
    constexpr long double kLimit = 9223372036854775808.0L;
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The upper limit stops 1 short because a value such as 2^63 - 0.5 would round up to 2^63,
    // which no signed 64-bit number holds.
    if (!(scaled >= -kLimit && scaled < kLimit - 1.0L))
        return std::nullopt;
    // Within that range the processor's conversion to a whole number, in its
    // default rounding to nearest with halves to even, is Delphi's Round.
    return static_cast<long double>(std::llrint(scaled)) / scale;
}

long double TmtGlobeUtils::DecimalPlaces(long double Value, int ADecimalReplaces)
{
    if (const std::optional<long double> rounded = TryDecimalPlaces(Value, ADecimalReplaces))
        return *rounded;
    throw EMathError("DecimalPlaces: value out of the 64-bit range");
}

long double TmtGlobeUtils::GetNauticalMiles(double FromLon, double FromLat, double ToLon, double ToLat)
{
    return GetNauticalMiles(DecimalToPointLL(FromLon, FromLat), DecimalToPointLL(ToLon, ToLat));
}

long double TmtGlobeUtils::GetNauticalMiles(const TPointLL &FromLL, const TPointLL &ToLL)
{
    const long double distance = EllipsoidDistance(FromLL, ToLL, TSpheroid::WGS84);
    // With 10 places the 64-bit range allows about 922 million nautical miles, far more than any
    // distance on the globe, so the range error is out of reach for a real leg.
    return DecimalPlaces(GlobeUnitsToUnits(distance, TAtlasUnitTypes::NauticalMile), 10);
}

long double TmtGlobeUtils::GetNauticalMiles(const TGeoPoint &FromPoint, const TGeoPoint &ToPoint)
{
    return GetNauticalMiles(FromPoint.Longitude, FromPoint.Latitude, ToPoint.Longitude, ToPoint.Latitude);
}

double TmtGlobeUtils::NM2KM(double Value)
{
    // The suffix L makes the product extended; it is narrowed to double only once.
    return static_cast<double>(Value * 1.852L);
}

double TmtGlobeUtils::KM2NM(double Value)
{
    // The factor is 1 / 1.852 cut to 16 digits, so converting there and back may differ in the
    // last digits.
    return static_cast<double>(Value * 0.5399568034557235L);
}

TPoint3D TmtGlobeUtils::Point3D(double Long, double Lat, double Height)
{
    // The leading :: is needed here and in the wrappers below: without it the name would find the
    // member itself, and the call would recurse.
    return ::Point3D(Long, Lat, Height);
}

TV3D TmtGlobeUtils::PointLLToV3D(const TPointLL &ptLL)
{
    return ::PointLLToV3D(ptLL);
}

TV3D TmtGlobeUtils::V3D(long double eX, long double eY, long double eZ)
{
    return ::V3D(eX, eY, eZ);
}

// Works in place on the caller's vector and returns nothing, unlike the wrappers around it, which
// leave their arguments alone.
void TmtGlobeUtils::V3DNormalize(TV3D &vec)
{
    ::V3DNormalize(vec);
}

long double TmtGlobeUtils::V3DDot(const TV3D &a, const TV3D &b)
{
    return ::V3DDot(a, b);
}

TV3D TmtGlobeUtils::V3DCross(const TV3D &a, const TV3D &b)
{
    return ::V3DCross(a, b);
}

TV3D TmtGlobeUtils::V3DMatrixMul(const TMatrix &mat, const TV3D &vec)
{
    return ::V3DMatrixMul(mat, vec);
}

TQuaternion TmtGlobeUtils::AxisAngleToQuat(const TV3D &axis, long double angle)
{
    return ::AxisAngleToQuat(axis, angle);
}

TMatrix TmtGlobeUtils::QuatToMatrix(const TQuaternion &Quat)
{
    return ::QuatToMatrix(Quat);
}

TPointLL TmtGlobeUtils::V3DtoPointLL(const TV3D &vec)
{
    return ::V3DtoPointLL(vec);
}

TPointLL TmtGlobeUtils::GetGreatCirclePoint(double FromLon, double FromLat, double ToLon, double ToLat, double alpha)
{
    // alpha is passed on as given; it is not limited to 0 to 1 here.
    return GreatCirclePoint(DecimalToPointLL(FromLon, FromLat), DecimalToPointLL(ToLon, ToLat), alpha);
}

TPointLL TmtGlobeUtils::GetGreatCirclePoint(const TGeoPoint &FromPoint, const TGeoPoint &ToPoint, long double alpha)
{
    return GreatCirclePoint(GeoPointToPointLL(FromPoint), GeoPointToPointLL(ToPoint), alpha);
}

std::vector<TGeoPoint> TmtGlobeUtils::GetRhumVeerPoints(const TPointLL &FromLL, const TPointLL &ToLL,
                                                        int VeerPointInterval)
{
    // Starts empty, so a leg for which the helper adds no points gives an empty list.
    std::vector<TGeoPoint> points;
    TmtGlobeCalcUtil::GetEachWayPointsForVeerPoint(FromLL, ToLL, VeerPointInterval, points);
    return points;
}

std::vector<TGeoPoint> TmtGlobeUtils::GetRhumVeerPoints(const std::vector<_WAYPOINT> &AWayPoints, int VeerPointInterval)
{
    std::vector<TGeoPoint> points;
    TmtGlobeCalcUtil::GetEachWayPointsForVeerPoints(AWayPoints, VeerPointInterval, points);
    return points;
}
