#include "mtGlobeCalcUtil.h"
#include "mtGlobeUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kRadius = 3443.9;
constexpr double kPiD = 3.14159265358979323846;

double Radians(double ADegrees)
{
    return ADegrees * kPiD / 180.0;
}

// The rhumb line worked out the textbook way, independently of the code under
// test: the course from the isometric latitudes (inverse Gudermannian by
// asinh of the tangent), the distance as the latitude change over the cosine
// of the course, or along the parallel for an east-west course.
double ReferenceRhumbLine(double ALon1, double ALat1, double ALon2, double ALat2)
{
    double deltaLon = std::remainder(ALon2 - ALon1, 360.0);
    const double phi1 = Radians(ALat1);
    const double phi2 = Radians(ALat2);
    const double deltaPhi = phi2 - phi1;
    const double lambda = Radians(deltaLon);
    if (std::fabs(deltaPhi) < 1e-12)
        return kRadius * std::fabs(lambda) * std::cos(phi1);
    const double deltaPsi = std::asinh(std::tan(phi2)) - std::asinh(std::tan(phi1));
    const double course = std::atan2(lambda, deltaPsi);
    return kRadius * std::fabs(deltaPhi / std::cos(course));
}

// The great circle on the rhumb line's sphere (haversine).
double ReferenceSphereGreatCircle(double ALon1, double ALat1, double ALon2, double ALat2)
{
    const double dPhi = Radians(ALat2 - ALat1);
    const double dLambda = Radians(ALon2 - ALon1);
    const double h =
        std::sin(dPhi / 2) * std::sin(dPhi / 2)
        + std::cos(Radians(ALat1)) * std::cos(Radians(ALat2)) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    return 2.0 * kRadius * std::asin(std::sqrt(h));
}

_WAYPOINT WayPoint(double ALon, double ALat)
{
    _WAYPOINT point;
    point.Longitude = ALon;
    point.Latitude = ALat;
    return point;
}

TGeoPoint Degrees(const TPointLL &APoint)
{
    return TmtGlobeUtils::PointLLToGeoPoint(APoint);
}

long double NauticalMiles(const TGeoPoint &A, const TGeoPoint &B)
{
    return TmtGlobeCalcUtil::GetGreatCircleDistance(A.Longitude, A.Latitude, B.Longitude, B.Latitude,
                                                    TAtlasUnitTypes::NauticalMile);
}

constexpr auto NM = TAtlasUnitTypes::NauticalMile;
constexpr auto KM = TAtlasUnitTypes::Kilometer;
constexpr auto MI = TAtlasUnitTypes::Mile;

TEST(LegsRhumbLine, AgreesWithTheTextbookFormula)
{
    const struct
    {
        const char *Name;
        double Lon1, Lat1, Lon2, Lat2;
    } cases[] = {
        {"equator, one degree east", 0, 0, 1, 0},
        {"along a meridian", 5, 10, 5, 40},
        {"along a meridian southward", -20, 35, -20, -55},
        {"along the parallel of 45", -30, 45, 30, 45},
        {"New York to the Lizard", -74.0, 40.7, -5.2, 49.95},
        {"Cape Town to Perth", 18.4, -33.9, 115.7, -32.0},
        {"across the date line eastward", 170, -30, -160, 20},
        {"across the date line westward", -175, 50, 175, 52},
        {"the long way is never taken", 10, 0, -170.5, 1},
        {"high latitude", -60, 75, 20, 80},
        // Around the lengths where the short series take over from the library.
        {"latitudes 1.79 degrees apart", 10, 20, 11, 21.79},
        {"latitudes 1.80 degrees apart", 10, 20, 11, 21.8},
        {"a short leg at 60 north", 3, 60, 3.2, 60.1},
        {"a short leg near the pole", 40, 89.5, 41, 89.51},
        {"a short leg across the equator", -1, -0.4, 0.5, 0.45},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const long double got = TmtGlobeCalcUtil::GetRhumbLineDistance(c.Lon1, c.Lat1, c.Lon2, c.Lat2, NM);
        EXPECT_NEAR(static_cast<double>(got), ReferenceRhumbLine(c.Lon1, c.Lat1, c.Lon2, c.Lat2), 1e-7);
        // Reversed, the same line.
        EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetRhumbLineDistance(c.Lon2, c.Lat2, c.Lon1, c.Lat1, NM)),
                    static_cast<double>(got), 1e-7);
    }
}

TEST(LegsRhumbLine, NearlyDueEastKeepsItsPrecision)
{
    // Latitudes a millionth of a degree apart over 60 degrees of longitude:
    // the course from the Mercator latitudes, worked out in extended precision.
    const long double phi1 = 45.0L * 3.14159265358979323846264338L / 180.0L;
    const long double phi2 = 45.000001L * 3.14159265358979323846264338L / 180.0L;
    const long double deltaPsi = std::asinh(std::tan(phi2)) - std::asinh(std::tan(phi1));
    const long double lambda = 60.0L * 3.14159265358979323846264338L / 180.0L;
    const long double q = (phi2 - phi1) / deltaPsi;
    const long double expected = 3443.9L * std::sqrt(q * q * lambda * lambda + (phi2 - phi1) * (phi2 - phi1));
    EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetRhumbLineDistance(0, 45, 60, 45.000001, NM)),
                static_cast<double>(expected), 1e-8);
}

TEST(LegsRhumbLine, KnownLengths)
{
    // 3443.9 x pi / 180 along the equator, beside the WGS84 degree of the equator.
    EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetRhumbLineDistance(0, 0, 1, 0, NM)), kRadius * Radians(1),
                1e-12);
    EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetRhumbLineDistance(0, 0, 1, 0, NM)), 60.1074, 5e-5);
    EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetGreatCircleDistance(0, 0, 1, 0, NM)), 60.1077, 5e-5);
    // 170 to -170 is the 20-degree way.
    EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetRhumbLineDistance(170, 0, -170, 0, NM)), kRadius * Radians(20),
                1e-9);
    // Due north is the latitude difference on the sphere.
    EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetRhumbLineDistance(5, 10, 5, 40, NM)), kRadius * Radians(30),
                1e-9);
}

TEST(LegsRhumbLine, ThePolesAreReachedDueNorthOrSouth)
{
    const struct
    {
        double Lon1, Lat1, Lon2, Lat2, Degrees;
    } cases[] = {
        {0, -90, 10, 10, 100}, {10, 10, 0, -90, 100}, {-40, 10, 170, 90, 80}, {0, 90, 0, 90, 0}, {5, -90, 60, -90, 0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetRhumbLineDistance(c.Lon1, c.Lat1, c.Lon2, c.Lat2, NM)),
                    kRadius * Radians(c.Degrees), 1e-9)
            << c.Lon1 << " " << c.Lat1 << " " << c.Lon2 << " " << c.Lat2;
}

TEST(LegsRhumbLine, FailuresGiveZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char *Name;
        double Lon1, Lat1, Lon2, Lat2;
    } cases[] = {
        {"latitude beyond a pole", 0, 10, 0, 100},
        {"latitude beyond the south pole", 0, -90.5, 0, 10},
        {"not a number", nan, 0, 1, 1},
        {"infinite", 0, 0, inf, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TmtGlobeCalcUtil::GetRhumbLineDistance(c.Lon1, c.Lat1, c.Lon2, c.Lat2, NM), 0.0L) << c.Name;
    EXPECT_EQ(TmtGlobeCalcUtil::GetGreatCircleDistance(nan, 0, 1, 1, NM), 0.0L);
    EXPECT_EQ(TmtGlobeCalcUtil::GetGreatCircleDistance(0, 0, 1, inf, NM), 0.0L);
    // Globe units of a long leg do not fit ten decimals in 64 bits.
    EXPECT_EQ(TmtGlobeCalcUtil::GetGreatCircleDistance(0, 0, 179, 0, TAtlasUnitTypes::Pixel), 0.0L);
}

TEST(LegsGreatCircle, RoundedToTenDecimalsAndConvertedByTheEngineTable)
{
    const long double nm = TmtGlobeCalcUtil::GetGreatCircleDistance(-74.0, 40.7, -5.2, 49.95, NM);
    EXPECT_EQ(nm, TmtGlobeUtils::GetNauticalMiles(-74.0, 40.7, -5.2, 49.95));
    const long double scaled = nm * 1e10L;
    EXPECT_EQ(scaled, std::round(scaled));

    // The engine's mile is 33/38 nautical mile (its table: 1.15151515 miles
    // to the nautical mile); the rhumb line's is the statute mile.
    const long double mi = TmtGlobeCalcUtil::GetGreatCircleDistance(-74.0, 40.7, -5.2, 49.95, MI);
    EXPECT_NEAR(static_cast<double>(mi / nm), 1.15151515, 1e-12);
    EXPECT_NEAR(static_cast<double>(mi / nm), 38.0 / 33.0, 2e-9);
    const long double km = TmtGlobeCalcUtil::GetGreatCircleDistance(-74.0, 40.7, -5.2, 49.95, KM);
    EXPECT_NEAR(static_cast<double>(km / nm), 1.852, 1e-12);

    const long double rhumbNm = TmtGlobeCalcUtil::GetRhumbLineDistance(-74.0, 40.7, -5.2, 49.95, NM);
    EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetRhumbLineDistance(-74.0, 40.7, -5.2, 49.95, MI) / rhumbNm),
                1.852 / 1.609344, 1e-12);
    EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetRhumbLineDistance(-74.0, 40.7, -5.2, 49.95, KM) / rhumbNm),
                1.852, 1e-12);

    // Across the date line, two degrees, not 358.
    EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetGreatCircleDistance(179, 10, -179, 10, NM)), 118.40, 0.01);
}

TEST(LegsUnits, ConversionAndTexts)
{
    const struct
    {
        TAtlasUnitTypes Unit;
        long double Factor;
        const char *Text;
    } cases[] = {
        {NM, 1.0L, " NM"},
        {KM, 1.852L, " KM"},
        {MI, 1.852L / 1.609344L, " MI"},
        {TAtlasUnitTypes::Degree, 1.0L, ""},
        {TAtlasUnitTypes::Meter, 1.0L, ""},
        {TAtlasUnitTypes::Pixel, 1.0L, ""},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetReCalcForUnitType(100.0L, c.Unit)),
                    static_cast<double>(100.0L * c.Factor), 1e-12);
        EXPECT_EQ(TmtGlobeCalcUtil::GetUnitTypeStr(c.Unit), QString::fromLatin1(c.Text));
    }
    EXPECT_TRUE(TmtGlobeCalcUtil::Approximated(2.0L, 2.00009L));
    EXPECT_TRUE(TmtGlobeCalcUtil::Approximated(2.00009L, 2.0L));
    EXPECT_FALSE(TmtGlobeCalcUtil::Approximated(2.0L, 2.00011L));
}

TEST(LegsVeerPoints, PiecesOfTheIntervalAlongTheGreatCircle)
{
    // About 250 nautical miles along the equator, pieces of 100.
    const TPointLL from = TmtGlobeUtils::DecimalToPointLL(0, 0);
    const TPointLL to = TmtGlobeUtils::DecimalToPointLL(4.16, 0);
    const std::vector<TGeoPoint> leg = TmtGlobeUtils::GetRhumVeerPoints(from, to, 100);
    ASSERT_EQ(leg.size(), 6u);
    EXPECT_EQ(leg[1], leg[2]);
    EXPECT_EQ(leg[3], leg[4]);

    const std::vector<TGeoPoint> route = TmtGlobeUtils::GetRhumVeerPoints({WayPoint(0, 0), WayPoint(4.16, 0)}, 100);
    ASSERT_EQ(route.size(), 4u);
    EXPECT_EQ(route, (std::vector<TGeoPoint>{leg[0], leg[1], leg[3], leg[5]}));
    EXPECT_NEAR(route.front().Longitude, 0.0, 1e-6);
    EXPECT_NEAR(route.back().Longitude, 4.16, 1e-6);
    EXPECT_NEAR(static_cast<double>(NauticalMiles(route[0], route[1])), 100.0, 0.2);
    EXPECT_NEAR(static_cast<double>(NauticalMiles(route[1], route[2])), 100.0, 0.2);

    // The legs of a route follow one another; their shared way point is kept once.
    const std::vector<TGeoPoint> twoLegs =
        TmtGlobeUtils::GetRhumVeerPoints({WayPoint(0, 0), WayPoint(4.16, 0), WayPoint(4.16, 2)}, 100);
    ASSERT_EQ(twoLegs.size(), 6u);
    EXPECT_EQ(twoLegs[3], route[3]);

    EXPECT_TRUE(TmtGlobeUtils::GetRhumVeerPoints(from, from, 100).empty());
    EXPECT_TRUE(TmtGlobeUtils::GetRhumVeerPoints(from, to, 0).empty());
    EXPECT_TRUE(TmtGlobeUtils::GetRhumVeerPoints(from, to, -100).empty());
    EXPECT_TRUE(TmtGlobeUtils::GetRhumVeerPoints(std::vector<_WAYPOINT>{WayPoint(1, 1)}, 100).empty());

    // The class methods append to what is there.
    std::vector<TGeoPoint> appended{TGeoPoint::Create(-1, -1)};
    TmtGlobeCalcUtil::GetEachWayPointsForVeerPoint(from, to, 100, appended);
    EXPECT_EQ(appended.size(), 7u);
}

TEST(LegsVeerPoints, RhumbLineThroughVeerPoints)
{
    // Along a meridian the great circle is the rhumb line.
    EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetRhumbLineDistanceWithInterval(10, 0, 10, 30, NM, 100)),
                kRadius * Radians(30), 1e-3);
    // Short pieces follow the great circle of the rhumb line's sphere.
    const long double fine = TmtGlobeCalcUtil::GetRhumbLineDistanceWithInterval(-74.0, 40.7, -5.2, 49.95, NM, 1);
    EXPECT_NEAR(static_cast<double>(fine), ReferenceSphereGreatCircle(-74.0, 40.7, -5.2, 49.95), 0.01);
    // Coarse pieces lie between that and the plain rhumb line.
    const long double coarse = TmtGlobeCalcUtil::GetRhumbLineDistanceWithInterval(-74.0, 40.7, -5.2, 49.95, NM, 600);
    EXPECT_GT(coarse, fine);
    EXPECT_LT(coarse, TmtGlobeCalcUtil::GetRhumbLineDistance(-74.0, 40.7, -5.2, 49.95, NM));

    // The sum of the rhumb lines between the veer points that the map draws.
    const std::vector<TGeoPoint> veer =
        TmtGlobeUtils::GetRhumVeerPoints({WayPoint(-74.0, 40.7), WayPoint(-5.2, 49.95)}, 600);
    long double sum = 0.0L;
    for (std::size_t k = 1; k < veer.size(); ++k)
        sum += TmtGlobeCalcUtil::GetRhumbLineDistance(veer[k - 1].Longitude, veer[k - 1].Latitude, veer[k].Longitude,
                                                      veer[k].Latitude, NM);
    EXPECT_NEAR(static_cast<double>(coarse), static_cast<double>(sum), 1e-6);

    EXPECT_NEAR(
        static_cast<double>(TmtGlobeCalcUtil::GetRhumbLineDistanceWithInterval(-74.0, 40.7, -5.2, 49.95, KM, 600)),
        static_cast<double>(coarse * 1.852L), 1e-6);
    EXPECT_EQ(TmtGlobeCalcUtil::GetRhumbLineDistanceWithInterval(1, 1, 1, 1, NM, 100), 0.0L);
    EXPECT_EQ(TmtGlobeCalcUtil::GetRhumbLineDistanceWithInterval(0, 0, 5, 5, NM, -100), 0.0L);
}

// The veer points and their rhumb lines as the steps of the formula give
// them, each step by its own public method: the length on the ellipsoid,
// the pieces it makes, the great-circle point at each fraction.
struct TVeerReference
{
    std::vector<TGeoPoint> Pieces;
    long double NauticalMiles = 0.0L;
};

TVeerReference ReferenceVeerPoints(const TPointLL &AFrom, const TPointLL &ATo, int AInterval)
{
    const TGeoPoint from = Degrees(AFrom);
    const TGeoPoint to = Degrees(ATo);
    const long double length = NauticalMiles(from, to);
    TVeerReference reference;
    const long double pieces = length > 0.0L ? std::ceil(length / AInterval) : 0.0L;
    for (long double k = 0.0L; k < pieces; k += 1.0L) {
        const TPointLL p = TmtGlobeCalcUtil::GreatCirclePoint(AFrom, ATo, std::min(k * AInterval / length, 1.0L));
        const TPointLL q =
            TmtGlobeCalcUtil::GreatCirclePoint(AFrom, ATo, std::min((k + 1.0L) * AInterval / length, 1.0L));
        reference.Pieces.push_back(Degrees(p));
        reference.Pieces.push_back(Degrees(q));
        reference.NauticalMiles += TmtGlobeCalcUtil::GetDistanceLLToLL(p, q, true, NM, 0);
    }
    return reference;
}

// Most legs are one piece, whose veer points are taken without the length of
// the leg where it is surely no longer than the interval: on legs around one
// interval long where the bound is tightest (along a meridian at a pole) and
// loosest (along the equator), across the 180th meridian, one globe unit
// long, the same place written twice, at and near the poles, antipodal.
TEST(LegsVeerPoints, OnePieceLegsAsTheirLengthGivesThem)
{
    struct TCase
    {
        double FromLon, FromLat, ToLon, ToLat;
        int Interval;
    };
    constexpr double kUnit = 1.0 / 5400000.0;
    const TCase cases[] = {
        {10.0, 88.36, 10.0, 90.0, 100},
        {10.0, 88.3, 10.0, 90.0, 100},
        {10.0, 88.3, 10.0, 89.99, 100},
        {0.0, 0.0, 1.6636, 0.0, 100},
        {0.0, 0.0, 1.6637, 0.0, 100},
        {0.0, 0.0, 1.6, 0.0, 100},
        {0.0, 0.0, 0.8, 0.8, 100},
        {0.0, 0.0, 1.0, 1.0, 100},
        {179.5, 10.0, -179.7, 10.3, 100},
        {-179.99, -40.0, 179.99, -40.01, 1},
        {-180.0, 30.0, 180.0, 30.0, 100},
        {0.0, 90.0, 0.5, 90.0, 100},
        {-30.0, -90.0, -29.0, -90.0, 100},
        {0.0, -90.0, 30.0, -89.5, 100},
        {0.0, 89.5, 0.5, 89.5, 100},
        {0.0, 89.5, 0.00001, 89.5, 100},
        {0.0, 0.0, kUnit, 0.0, 100},
        {20.0, 89.999, 20.0, 89.999 + kUnit, 100},
        {20.0, 45.0, 20.0 + kUnit, 45.0 + kUnit, 1},
        {0.0, 0.0, 0.01, 0.005, 1},
        {10.0, 20.0, -170.0, -20.0, 100},
        {10.0, 20.0, -170.0, -20.0001, 250},
        {-74.0, 40.7, -73.0, 41.2, 250},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.FromLon << ' ' << c.FromLat << " to " << c.ToLon << ' ' << c.ToLat
                                        << " every " << c.Interval);
        const TPointLL from = TmtGlobeUtils::DecimalToPointLL(c.FromLon, c.FromLat);
        const TPointLL to = TmtGlobeUtils::DecimalToPointLL(c.ToLon, c.ToLat);
        const TVeerReference reference = ReferenceVeerPoints(from, to, c.Interval);
        EXPECT_EQ(TmtGlobeUtils::GetRhumVeerPoints(from, to, c.Interval), reference.Pieces);
        const long double measured = TmtGlobeCalcUtil::GetDistanceLLToLL(from, to, true, NM, c.Interval);
        EXPECT_NEAR(static_cast<double>(measured), static_cast<double>(reference.NauticalMiles), 1e-9);
        // There and back: the way point between the legs is the end of one
        // and the start of the other.
        std::vector<_WAYPOINT> route{WayPoint(c.FromLon, c.FromLat), WayPoint(c.ToLon, c.ToLat),
                                     WayPoint(c.FromLon, c.FromLat)};
        const long double back = ReferenceVeerPoints(to, from, c.Interval).NauticalMiles;
        EXPECT_NEAR(static_cast<double>(TmtGlobeCalcUtil::GetDistanceByWaypoints(route, true, c.Interval, NM)),
                    static_cast<double>(reference.NauticalMiles + back), 1e-4);
    }
}

TEST(LegsDistance, TheChosenFormula)
{
    const long double lon1 = -74.0L, lat1 = 40.7L, lon2 = -5.2L, lat2 = 49.95L;
    EXPECT_EQ(TmtGlobeCalcUtil::GetDistanceLLToLL(lon1, lat1, lon2, lat2, false, NM, 300),
              TmtGlobeCalcUtil::GetGreatCircleDistance(lon1, lat1, lon2, lat2, NM));
    EXPECT_EQ(TmtGlobeCalcUtil::GetDistanceLLToLL(lon1, lat1, lon2, lat2, true, MI, 0),
              TmtGlobeCalcUtil::GetRhumbLineDistance(lon1, lat1, lon2, lat2, MI));
    EXPECT_EQ(TmtGlobeCalcUtil::GetDistanceLLToLL(lon1, lat1, lon2, lat2, true, NM, 300),
              TmtGlobeCalcUtil::GetRhumbLineDistanceWithInterval(lon1, lat1, lon2, lat2, NM, 300));

    // Map points are read as globe units / 5,400,000 degrees.
    const TPointLL from = TmtGlobeUtils::DecimalToPointLL(lon1, lat1);
    const TPointLL to = TmtGlobeUtils::DecimalToPointLL(lon2, lat2);
    for (const bool rhumbline : {false, true}) {
        EXPECT_EQ(TmtGlobeCalcUtil::GetDistanceLLToLL(from, to, rhumbline, NM, 0),
                  TmtGlobeCalcUtil::GetDistanceLLToLL(GlobeUnitsToDD(from.iLongX), GlobeUnitsToDD(from.iLatY),
                                                      GlobeUnitsToDD(to.iLongX), GlobeUnitsToDD(to.iLatY), rhumbline,
                                                      NM, 0));
    }
}

TEST(LegsRoute, SumOfTheLegsRoundedToFourDecimals)
{
    std::vector<_WAYPOINT> route{WayPoint(4.0, 51.9), WayPoint(1.5, 51.0), WayPoint(-5.2, 49.95),
                                 WayPoint(-74.0, 40.7)};
    for (const bool rhumbline : {false, true}) {
        for (const int interval : {0, 250}) {
            long double sum = 0.0L;
            for (std::size_t i = 1; i < route.size(); ++i)
                sum +=
                    TmtGlobeCalcUtil::GetDistanceLLToLL(route[i - 1].Longitude, route[i - 1].Latitude,
                                                        route[i].Longitude, route[i].Latitude, rhumbline, NM, interval);
            const long double got = TmtGlobeCalcUtil::GetDistanceByWaypoints(route, rhumbline, interval, NM);
            EXPECT_EQ(got, std::round(sum * 1e4L) / 1e4L) << rhumbline << " " << interval;
        }
    }

    std::vector<_WAYPOINT> empty;
    std::vector<_WAYPOINT> single{WayPoint(1, 1)};
    EXPECT_EQ(TmtGlobeCalcUtil::GetDistanceByWaypoints(empty, false, 0, NM), 0.0L);
    EXPECT_EQ(TmtGlobeCalcUtil::GetDistanceByWaypoints(single, false, 0, NM), 0.0L);
}

TEST(LegsRoute, WayPointsOnTheNinetiethMeridiansAreMovedOffThem)
{
    std::vector<_WAYPOINT> route{WayPoint(80, 10), WayPoint(90, 10), WayPoint(-90, 12), WayPoint(-89, 12)};
    const long double length = TmtGlobeCalcUtil::GetDistanceByWaypoints(route, false, 0, NM);
    EXPECT_EQ(route[1].Longitude, 90.0000001);
    EXPECT_EQ(route[2].Longitude, -90.0000001);
    EXPECT_EQ(route[0].Longitude, 80.0);
    EXPECT_EQ(route[3].Longitude, -89.0);
    EXPECT_GT(length, 0.0L);
}

TEST(LegsRhumbLinePoint, EndsAndBisection)
{
    const TPointLL from = TmtGlobeUtils::DecimalToPointLL(0, 45);
    const TPointLL to = TmtGlobeUtils::DecimalToPointLL(10, 45);
    EXPECT_EQ(TmtGlobeCalcUtil::GetRhumblinePoint(from, to, 1.5L), to);
    EXPECT_EQ(TmtGlobeCalcUtil::GetRhumblinePoint(from, to, 1.0L), to);
    EXPECT_EQ(TmtGlobeCalcUtil::GetRhumblinePoint(from, to, -0.2L), from);
    EXPECT_EQ(TmtGlobeCalcUtil::GetRhumblinePoint(from, to, 0.0L), from);

    const struct
    {
        const char *Name;
        double Lon1, Lat1, Lon2, Lat2, Alpha;
    } cases[] = {
        {"along a parallel", 0, 45, 10, 45, 0.5},
        {"a quarter along a parallel across the date line", 170, 10, -170, 10, 0.25},
        {"along a meridian", 5, -20, 5, 20, 0.3},
    };
    // Along parallels and meridians the rhumb line is straight in degrees,
    // and the point lies at the share of the length from the start.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TGeoPoint point = Degrees(TmtGlobeCalcUtil::GetRhumblinePoint(c.Lon1, c.Lat1, c.Lon2, c.Lat2, c.Alpha));
        const double whole = ReferenceRhumbLine(c.Lon1, c.Lat1, c.Lon2, c.Lat2);
        EXPECT_NEAR(ReferenceRhumbLine(c.Lon1, c.Lat1, point.Longitude, point.Latitude), c.Alpha * whole, 1e-3);
    }
    // Elsewhere the halving runs along the straight line in degrees.
    const TGeoPoint diagonal = Degrees(TmtGlobeCalcUtil::GetRhumblinePoint(-74.0, 40.7, -5.2, 49.95, 0.7));
    const double share = (diagonal.Longitude + 74.0) / (-5.2 + 74.0);
    EXPECT_NEAR(diagonal.Latitude, 40.7 + share * (49.95 - 40.7), 1e-5);
    EXPECT_NEAR(share, 0.7, 0.03);
    const TGeoPoint quarter = Degrees(TmtGlobeCalcUtil::GetRhumblinePoint(170, 10, -170, 10, 0.25));
    EXPECT_NEAR(quarter.Longitude, 175.0, 1e-4);
    EXPECT_NEAR(quarter.Latitude, 10.0, 1e-9);
}

TEST(LegsRhumbLinePoint, LinearStepsTakeTheShortWayAcrossTheDateLine)
{
    const TPointLL from = TmtGlobeUtils::DecimalToPointLL(170, 0);
    const TPointLL to = TmtGlobeUtils::DecimalToPointLL(-170, 10);
    EXPECT_EQ(TmtGlobeCalcUtil::GetRhumbLinePointByRatio(from, to, 0.75L), TmtGlobeUtils::DecimalToPointLL(-175, 7.5));
    EXPECT_EQ(TmtGlobeCalcUtil::GetRhumbLinePointByRatio(to, from, 0.75L), TmtGlobeUtils::DecimalToPointLL(175, 2.5));
    EXPECT_EQ(TmtGlobeCalcUtil::GetRhumbLinePointByRatio(from, to, 0.25L), TmtGlobeUtils::DecimalToPointLL(175, 2.5));
}

TEST(LegsRhumbLinePoint, AlongVeerPoints)
{
    // Without an interval, the plain rhumb line.
    EXPECT_EQ(TmtGlobeCalcUtil::GetRhumblinePointWithVeerPoint(0, 45, 10, 45, 0.5L, 0),
              TmtGlobeCalcUtil::GetRhumblinePoint(0, 45, 10, 45, 0.5L));
    // Along a meridian the veer points lie on it.
    const TGeoPoint middle = Degrees(TmtGlobeCalcUtil::GetRhumblinePointWithVeerPoint(5, -20, 5, 20, 0.5L, 100));
    EXPECT_NEAR(middle.Longitude, 5.0, 1e-6);
    EXPECT_NEAR(middle.Latitude, 0.0, 1e-4);
    // At the ends, the ends.
    EXPECT_EQ(TmtGlobeCalcUtil::GetRhumblinePointWithVeerPoint(-74.0, 40.7, -5.2, 49.95, 1.0L, 300),
              TmtGlobeUtils::DecimalToPointLL(-5.2, 49.95));
    const TGeoPoint start =
        Degrees(TmtGlobeCalcUtil::GetRhumblinePointWithVeerPoint(-74.0, 40.7, -5.2, 49.95, 0.0L, 300));
    EXPECT_NEAR(start.Longitude, -74.0, 1e-6);
    EXPECT_NEAR(start.Latitude, 40.7, 1e-6);

    // The point lies on the veer-point route at the share of its length.
    const long double whole = TmtGlobeCalcUtil::GetRhumbLineDistanceWithInterval(-74.0, 40.7, -5.2, 49.95, NM, 300);
    const TPointLL point = TmtGlobeCalcUtil::GetRhumblinePointWithVeerPoint(-74.0, 40.7, -5.2, 49.95, 0.4L, 300);
    const std::vector<TGeoPoint> veer =
        TmtGlobeUtils::GetRhumVeerPoints({WayPoint(-74.0, 40.7), WayPoint(-5.2, 49.95)}, 300);
    long double along = 0.0L;
    const TGeoPoint p = Degrees(point);
    for (std::size_t k = 1; k < veer.size(); ++k) {
        const long double piece = TmtGlobeCalcUtil::GetRhumbLineDistance(veer[k - 1].Longitude, veer[k - 1].Latitude,
                                                                         veer[k].Longitude, veer[k].Latitude, NM);
        const long double toPoint = TmtGlobeCalcUtil::GetRhumbLineDistance(veer[k - 1].Longitude, veer[k - 1].Latitude,
                                                                           p.Longitude, p.Latitude, NM);
        if (toPoint < piece) {
            along += toPoint;
            break;
        }
        along += piece;
    }
    EXPECT_NEAR(static_cast<double>(along), static_cast<double>(0.4L * whole), 0.05);
}

} // namespace
