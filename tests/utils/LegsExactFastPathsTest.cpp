#include "AtlasSysUtils.h"
#include "DelphiNumerics.h"
#include "GlobeUtils.h"
#include "SplitMix64.h"
#include "mtGlobeUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

// The conversions that every leg passes through have fast paths; each must
// give exactly what the plain arithmetic of the extended type gives, which
// is kept here as the reference.

namespace {

// The degree conversion done step by step in the extended type.
std::optional<std::int32_t> ReferenceGlobeUnits(long double ADegrees)
{
    if (!std::isfinite(ADegrees))
        return std::nullopt;
    const long double whole = std::trunc(ADegrees);
    if (std::fabs(whole) >= 9223372036854775808.0L)
        return std::nullopt;
    const std::int64_t degrees = static_cast<std::int64_t>(whole) % 360;
    const long double minutesFull = (ADegrees - whole) * 60.0L;
    const long double minutes = std::trunc(minutesFull);
    const long double secondsFull = (minutesFull - minutes) * 60.0L;
    const long double seconds = std::trunc(secondsFull);
    const long double restFull = (secondsFull - seconds) * kGlobeUnitsPerSecond;
    const long double floorRest = std::floor(restFull);
    const long double fraction = restFull - floorRest;
    long double rest = floorRest;
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(floorRest, 2.0L) != 0.0L))
        rest += 1.0L;
    return static_cast<std::int32_t>(
        degrees * kGlobeUnitsPerDegree + static_cast<std::int64_t>(minutes) * kGlobeUnitsPerMinute
        + static_cast<std::int64_t>(seconds) * kGlobeUnitsPerSecond + static_cast<std::int64_t>(rest));
}

template <typename TDegrees>
std::optional<std::int32_t> GlobeUnits(TDegrees ADegrees)
{
    try {
        return DDToGlobeUnits(ADegrees);
    } catch (const EMathError &) {
        return std::nullopt;
    }
}

// The values where the conversion's truncations and its rounding decide:
// whole minutes, seconds and half globe units, and the values right beside
// them in both types.
void AddWithNeighbours(std::vector<long double> &AValues, long double AValue)
{
    AValues.push_back(AValue);
    const double asDouble = static_cast<double>(AValue);
    long double below = AValue;
    long double above = AValue;
    double belowDouble = asDouble;
    double aboveDouble = asDouble;
    for (int step = 0; step < 2; ++step) {
        below = std::nextafter(below, -1e30L);
        above = std::nextafter(above, 1e30L);
        belowDouble = std::nextafter(belowDouble, -1e30);
        aboveDouble = std::nextafter(aboveDouble, 1e30);
        AValues.insert(AValues.end(), {below, above, belowDouble, aboveDouble});
    }
}

TEST(LegsExactFastPaths, DegreesToGlobeUnitsAsTheExtendedArithmetic)
{
    SplitMix64 random(90000);
    std::vector<long double> values{0.0L,
                                    -0.0L,
                                    1e-30L,
                                    -1e-19L,
                                    7e-18L,
                                    1e-17L,
                                    5e-324,
                                    360.0L,
                                    -720.5L,
                                    1e15L,
                                    9223372036854775807.0L,
                                    9223372036854775808.0L,
                                    -9.3e18L,
                                    1e300L,
                                    std::numeric_limits<long double>::infinity(),
                                    std::nanl(""),
                                    std::numeric_limits<long double>::denorm_min()};
    for (int i = 0; i < 150000; ++i) {
        // Any double or extended value, at every scale the shift covers and beyond.
        const long double scale = std::ldexp(1.0L, random.Below(140) - 70);
        values.push_back(random.Uniform(-1.0, 1.0) * scale);
        values.push_back(std::ldexp(static_cast<long double>(random.Next()), random.Below(140) - 140)
                         * (random.Below(2) == 0 ? 1 : -1));
        // Coordinates as written, with 1 to 9 decimals.
        const double decimals = std::pow(10.0, 1 + random.Below(9));
        values.push_back(std::round(random.Uniform(-400.0, 400.0) * decimals) / decimals);
        // Whole minutes and seconds, half globe units, and their neighbours.
        const long double degree = std::floor(random.Uniform(-370.0, 370.0));
        AddWithNeighbours(values, degree + random.Below(61) / 60.0L);
        AddWithNeighbours(values, degree + random.Below(3601) / 3600.0L);
        AddWithNeighbours(values, (std::floor(random.Uniform(-2e9, 2e9)) + 0.5L) / kGlobeUnitsPerDegree);
        AddWithNeighbours(values, static_cast<double>((std::floor(random.Uniform(-2e9, 2e9)) + 0.5) / 5400000.0));
    }
    for (const long double value : values) {
        const std::optional<std::int32_t> reference = ReferenceGlobeUnits(value);
        ASSERT_EQ(GlobeUnits(value), reference) << static_cast<double>(value);
        const double asDouble = static_cast<double>(value);
        if (asDouble == value || std::isnan(value)) {
            ASSERT_EQ(GlobeUnits(asDouble), reference) << asDouble;
        }
    }
}

TEST(LegsExactFastPaths, DecimalPlacesAsPowersOfTheExtendedType)
{
    SplitMix64 random(4);
    for (int places = -30; places <= 30; ++places) {
        const long double scale = atlas::Power(10.0L, places);
        for (int i = 0; i < 500; ++i) {
            const long double value = random.Uniform(-1e4, 1e4) * std::pow(10.0, -random.Below(12));
            const long double scaled = value * scale;
            if (!(scaled >= -0x1p63L && scaled < 0x1p63L - 1.0L)) {
                EXPECT_THROW(TmtGlobeUtils::DecimalPlaces(value, places), EMathError);
                continue;
            }
            ASSERT_EQ(TmtGlobeUtils::DecimalPlaces(value, places), delphi::Round(scaled) / scale)
                << static_cast<double>(value) << " to " << places;
        }
    }
}

// The great-circle point as the extended type works it out, step by step:
// both ends onto the sphere, the axis and the arc, the quaternion's matrix
// turning the start.
TPointLL ReferenceGreatCirclePoint(const TPointLL &AFrom, const TPointLL &ATo, long double AAlpha)
{
    const TV3D start = PointLLToV3D(AFrom);
    const TV3D end = PointLLToV3D(ATo);
    const TV3D axis = V3DCross(start, end);
    const long double sigma = atlas::ArcCos(V3DDot(start, end));
    const TPointLL point = V3DtoPointLL(V3DMatrixMul(QuatToMatrix(AxisAngleToQuat(axis, -AAlpha * sigma)), start));
    return PointLL(point.iLongX, point.iLatY);
}

TPointLL MapPoint(double ALongitude, double ALatitude)
{
    return PointLL(DDToGlobeUnits(ALongitude), DDToGlobeUnits(ALatitude));
}

// Ends where the truncation of the point decides on the last bits: on the
// ninetieth and the 180th meridians, at the poles and on the equator, at
// whole degrees where Point3D's products fall on half units, a globe unit
// or two apart, about 1e-5 radians apart and from the antipode (where the
// extended type's axis stops being made a unit vector), anywhere; with
// fractions 0, 1, beside them, at the veer points of a leg and anywhere.
TEST(LegsExactFastPaths, GreatCirclePointsAsTheExtendedArithmetic)
{
    SplitMix64 random(1852);
    static constexpr double kSpecialLongitudes[] = {0.0, 90.0, -90.0, 180.0, -180.0, 30.0, 45.0, 60.0, -135.0};
    static constexpr double kSpecialLatitudes[] = {0.0, 90.0, -90.0, 30.0, 45.0, 60.0, -60.0, 89.9999, -45.0};
    const auto special = [&](const double *AValues) { return AValues[random.Below(9)]; };
    const auto anywhere = [&] { return MapPoint(random.Uniform(-180.0, 180.0), random.Uniform(-90.0, 90.0)); };
    const auto near = [&](const TPointLL &APoint, double AReach) {
        const double lon = APoint.iLongX / 5400000.0 + random.Uniform(-AReach, AReach);
        const double lat =
            std::fmax(-90.0, std::fmin(90.0, APoint.iLatY / 5400000.0 + random.Uniform(-AReach, AReach)));
        return MapPoint(lon > 180.0 ? lon - 360.0 : lon < -180.0 ? lon + 360.0 : lon, lat);
    };
    int compared = 0;
    for (int i = 0; i < 60000; ++i) {
        TPointLL from = anywhere();
        TPointLL to = anywhere();
        switch (i % 6) {
        case 0:
            from = MapPoint(special(kSpecialLongitudes), special(kSpecialLatitudes));
            to = random.Below(2) == 0 ? MapPoint(special(kSpecialLongitudes), special(kSpecialLatitudes)) : to;
            break;
        case 1:
            to = PointLL(from.iLongX + random.Below(5) - 2, from.iLatY + random.Below(5) - 2);
            break;
        case 2:
            to = near(from, std::ldexp(1.0, -random.Below(14)) * 0.001);
            break;
        case 3:
            to = near(PointLL(from.iLongX + kHalfTurn, -from.iLatY), std::ldexp(1.0, -random.Below(14)) * 0.01);
            break;
        case 4:
            to = near(from, random.Uniform(0.0, 10.0));
            break;
        default:
            break;
        }
        const TGreatCircle circle(from, to);
        // A leg of one veer-point piece takes its ends without the circle.
        const auto [start, end] = TGreatCircle::Ends(TGreatCircleEnd(from), TGreatCircleEnd(to));
        ASSERT_EQ(start, ReferenceGreatCirclePoint(from, to, 0.0L))
            << from.iLongX << ' ' << from.iLatY << " to " << to.iLongX << ' ' << to.iLatY;
        ASSERT_EQ(end, ReferenceGreatCirclePoint(from, to, 1.0L))
            << from.iLongX << ' ' << from.iLatY << " to " << to.iLongX << ' ' << to.iLatY;
        std::vector<long double> alphas{
            0.0L, 1.0L, random.Uniform(-0.2, 1.2), random.Uniform(0.0, 1.0), std::nextafter(1.0L, 0.0L), 1.0L / 3.0L};
        for (long double k = 1.0L; k < 4.0L; k += 1.0L)
            alphas.push_back(k * 100.0L / 350.0L);
        for (const long double alpha : alphas) {
            ASSERT_EQ(circle.Point(alpha), ReferenceGreatCirclePoint(from, to, alpha))
                << from.iLongX << ' ' << from.iLatY << " to " << to.iLongX << ' ' << to.iLatY << " at "
                << static_cast<double>(alpha);
            ++compared;
        }
    }
    EXPECT_EQ(compared, 60000 * 9);
}

} // namespace
