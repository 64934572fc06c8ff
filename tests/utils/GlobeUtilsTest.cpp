#include "GlobeUtils.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr long double kMetresPerGlobeUnit = 1852.0L / 90000.0L;
constexpr std::int32_t kDegree = kGlobeUnitsPerDegree;
// The longest geodesic on the WGS84 spheroid of the table: half a meridian.
constexpr long double kHalfMeridian = 20003931.459462L;

long double Metres(const TPointLL &AFrom, const TPointLL &ATo, TSpheroid ASpheroid = TSpheroid::WGS84)
{
    return EllipsoidDistance(AFrom, ATo, ASpheroid) * kMetresPerGlobeUnit;
}

struct TReferenceLine
{
    const char *Name;
    TPointLL From;
    TPointLL To;
    long double Metres;
    TSpheroid Spheroid = TSpheroid::WGS84;
};

// Computed once with GeographicLib's Geodesic::Inverse (Karney's method,
// accurate to nanometres) on the same whole-unit coordinates and on the same
// spheroids: the semi-major axis in whole globe units of the spheroid table.
const TReferenceLine kReferenceLines[] = {
    {"Vincenty (a)", {0, 301050000}, {584370000, -180540000}, 14110526.151536L, TSpheroid::Bessel1841},
    {"Vincenty (b)", {0, 201592431}, {223973261, 141094259}, 4085966.711582L, TSpheroid::International1920},
    {"Vincenty (c)", {0, 190456873}, {744072472, 363802165}, 8084823.841955L, TSpheroid::International1920},
    {"Vincenty (d)", {0, 5400000}, {968202045, -5390746}, 19960000.025715L, TSpheroid::International1920},
    {"Vincenty (e)", {0, 5400000}, {970766764, 5512784}, 19780006.589919L, TSpheroid::International1920},
    {"one degree of the equator", {0, 0}, {5400000, 0}, 111319.490798L},
    {"one unit north at 45N", {54000000, 243000000}, {54000000, 243000001}, 0.020580L},
    {"one minute north on the equator", {0, 0}, {0, 90000}, 1842.904598L},
    {"across the date line on a parallel", {966600000, 54000000}, {-966600000, 54000000}, 219278.392414L},
    {"across the date line, south-west to north-east",
     {918000000, -216000000},
     {-918000000, 270000000},
     10160918.992950L},
    {"the equator to the north pole", {0, 0}, {0, 486000000}, 10001965.729731L},
    {"pole to pole", {0, 486000000}, {0, -486000000}, 20003931.459462L},
    {"north pole to 45N", {54000000, 486000000}, {540000000, 243000000}, 5017021.351545L},
    {"over the north pole on a meridian", {0, 324000000}, {972000000, 378000000}, 5580877.911598L},
    {"antipodes on the equator", {0, 0}, {972000000, 0}, 20003931.459462L},
    {"antipodes off the equator", {108000000, 162000000}, {-864000000, -162000000}, 20003931.459462L},
    {"along the equator, 179 degrees", {0, 0}, {966600000, 0}, 19926188.852829L},
    {"equator, 179.5 degrees (over a pole)", {0, 0}, {969300000, 0}, 19980861.909726L},
    {"nearly antipodal, 0.5 degree off", {0, 54000000}, {969300000, -55620000}, 19955888.841457L},
    {"nearly antipodal, 0.1 degree off", {0, -108000000}, {-971460000, 108540000}, 19992083.855235L},
    {"nearly antipodal near the equator", {0, 540000}, {970920000, -270000}, 19994997.986720L},
    {"nearly antipodal, 1 unit off", {162000000, 243000000}, {-809999999, -243000000}, 20003931.459462L},
    {"London to Sydney", {-690120, 278139960}, {816530220, -182891520}, 16989295.771251L},
    {"Rotterdam to Singapore", {24095340, 278448480}, {560866860, 6946020}, 10546601.911977L},
    {"Panama to Yokohama", {-427815000, 48600000}, {754380000, 190560000}, 13632616.349277L},
};

TEST(GeodesyEllipsoidDistance, MatchesAnIndependentSolutionToATenthOfAMillimetre)
{
    for (const TReferenceLine &line : kReferenceLines) {
        EXPECT_NEAR(Metres(line.From, line.To, line.Spheroid), line.Metres, 1e-4L) << line.Name;
        EXPECT_NEAR(Metres(line.To, line.From, line.Spheroid), line.Metres, 1e-4L) << line.Name << ", reversed";
    }
}

// Vincenty's 1975 test lines with his published distances. Converted to globe
// units the coordinates move by up to a centimetre on the ground (7 mm on these
// lines), and the spheroid table's whole-unit semi-major axes differ from the
// published ones by 9 mm (Bessel) and 8 mm (International), up to 2.5 cm over
// half the globe; so the published figures hold here to 3.5 cm.
TEST(GeodesyEllipsoidDistance, ReproducesVincentysPublishedTestLines)
{
    const long double published[] = {14110526.170L, 4085966.703L, 8084823.839L, 19960000.000L, 19780006.558L};
    for (int i = 0; i < 5; ++i) {
        const TReferenceLine &line = kReferenceLines[i];
        EXPECT_NEAR(Metres(line.From, line.To, line.Spheroid), published[i], 0.035L) << line.Name;
    }
}

TEST(GeodesyEllipsoidDistance, EachKindOfEndsFindsItsSolution)
{
    const TPointLL equator{0, 0, 0};
    EXPECT_EQ(SolveEllipsoidInverse(equator, {972000000, 0, 0}, TSpheroid::WGS84).Solution,
              TEllipsoidSolution::AzimuthSearch);
    EXPECT_EQ(SolveEllipsoidInverse({0, 54000000, 0}, {969300000, -55620000, 0}, TSpheroid::WGS84).Solution,
              TEllipsoidSolution::AzimuthSearch);
    EXPECT_EQ(SolveEllipsoidInverse({-690120, 278139960, 0}, {816530220, -182891520, 0}, TSpheroid::WGS84).Solution,
              TEllipsoidSolution::Vincenty);

    // Along the equator up to (1 - f) half turns (968,741,068.03 units), over a pole beyond.
    EXPECT_EQ(SolveEllipsoidInverse(equator, {-966600000, 0, 0}, TSpheroid::WGS84).Solution,
              TEllipsoidSolution::Equatorial);
    const TEllipsoidInverse alongEquator = SolveEllipsoidInverse(equator, {968741068, 0, 0}, TSpheroid::WGS84);
    EXPECT_EQ(alongEquator.Solution, TEllipsoidSolution::Equatorial);
    EXPECT_NEAR(alongEquator.Distance, 968741068.0L / kHalfTurn * kPi * 309952662.0L, 1e-6L);
    EXPECT_NE(SolveEllipsoidInverse(equator, {968741069, 0, 0}, TSpheroid::WGS84).Solution,
              TEllipsoidSolution::Equatorial);
}

// Across the whole antipodal region every answer is a finite length no longer
// than half a meridian, and neighbouring ends give neighbouring lengths.
TEST(GeodesyEllipsoidDistance, StaysSoundAndContinuousAroundTheAntipode)
{
    for (int latitudeStep = -8; latitudeStep <= 8; ++latitudeStep) {
        const TPointLL from{0, latitudeStep * kDegree / 4, 0};
        long double previous = -1.0L;
        for (int longitudeStep = 0; longitudeStep <= 100; ++longitudeStep) {
            const std::int32_t longitude = 178 * kDegree + longitudeStep * (2 * kDegree / 100);
            const TPointLL to{longitude, -latitudeStep * kDegree / 4 + kDegree / 8, 0};
            const long double metres = Metres(from, to);
            ASSERT_TRUE(std::isfinite(metres)) << latitudeStep << " " << longitudeStep;
            ASSERT_LE(metres, kHalfMeridian + 1e-3L) << latitudeStep << " " << longitudeStep;
            if (previous >= 0.0L) {
                // Steps of 0.02 degrees of longitude: at most 2.3 km apart.
                EXPECT_LT(std::fabs(metres - previous), 2300.0L) << latitudeStep << " " << longitudeStep;
            }
            previous = metres;
        }
    }
}

TEST(GeodesyEllipsoidDistance, SamePlaceIsExactlyZero)
{
    const struct
    {
        TPointLL From, To;
    } cases[] = {
        {{100, 200, 0}, {100, 200, 5000}}, // heights are ignored
        {{972000000, 1000, 0}, {-972000000, 1000, 0}}, // 180 degrees east and west
        {{972000001, -5, 0}, {-971999999, -5, 0}}, // one turn apart
        {{0, 486000000, 0}, {123456789, 486000000, 0}}, // the north pole
        {{-5, -486000000, 0}, {900000000, -486000000, 0}}, // the south pole
    };
    for (const auto &c : cases) {
        const TEllipsoidInverse inverse = SolveEllipsoidInverse(c.From, c.To, TSpheroid::WGS84);
        EXPECT_EQ(inverse.Distance, 0.0L) << c.To.iLongX;
        EXPECT_EQ(inverse.Solution, TEllipsoidSolution::Coincident);
    }
}

TEST(GeodesyEllipsoidDistance, LongitudeEntersOnlyAsTheDifference)
{
    // A leg from 179 to -179 east measures two degrees, like one from 10 to 12.
    const long double acrossDateLine = Metres({179 * kDegree, 10 * kDegree, 0}, {-179 * kDegree, 10 * kDegree, 0});
    const long double elsewhere = Metres({10 * kDegree, 10 * kDegree, 0}, {12 * kDegree, 10 * kDegree, 0});
    EXPECT_NEAR(acrossDateLine, elsewhere, 1e-6L);
    EXPECT_NEAR(acrossDateLine, 219278.392414L, 1e-4L);
}

// Vincenty's passes as the formula writes them, in extended precision with
// the library's sine, cosine and atan2 at every pass, stopping where the
// distance stops them (a change of lambda of at most 1e-12).
long double PlainVincentyMetres(const TPointLL &AFrom, const TPointLL &ATo)
{
    const TSpheroidParameters spheroid = SpheroidParameters(TSpheroid::WGS84);
    const long double f = spheroid.Flattening;
    const long double b = (1.0L - f) * static_cast<long double>(spheroid.SemiMajorAxis);
    const long double radians = kPi / kHalfTurn;
    const auto reduced = [&](std::int32_t ALatitude) {
        const long double tanU = (1.0L - f) * std::tan(ALatitude * radians);
        const long double cosU = 1.0L / std::sqrt(tanU * tanU + 1.0L);
        return std::pair{cosU * tanU, cosU};
    };
    const auto [sinU1, cosU1] = reduced(AFrom.iLatY);
    const auto [sinU2, cosU2] = reduced(ATo.iLatY);
    const long double L = (static_cast<long double>(ATo.iLongX) - AFrom.iLongX) * radians;
    long double lambda = L;
    long double sinSigma = 0, cosSigma = 0, sigma = 0, cos2Alpha = 0, cos2SigmaM = 0;
    for (int pass = 0; pass < 100; ++pass) {
        const long double t1 = cosU2 * std::sin(lambda);
        const long double t2 = cosU1 * sinU2 - sinU1 * cosU2 * std::cos(lambda);
        sinSigma = std::sqrt(t1 * t1 + t2 * t2);
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * std::cos(lambda);
        sigma = std::atan2(sinSigma, cosSigma);
        const long double sinAlpha = cosU1 * cosU2 * std::sin(lambda) / sinSigma;
        cos2Alpha = 1.0L - sinAlpha * sinAlpha;
        cos2SigmaM = cosSigma - 2.0L * sinU1 * sinU2 / cos2Alpha;
        const long double c = f / 16.0L * cos2Alpha * (4.0L + f * (4.0L - 3.0L * cos2Alpha));
        const long double next =
            L
            + (1.0L - c) * f * sinAlpha
                  * (sigma + c * sinSigma * (cos2SigmaM + c * cosSigma * (2.0L * cos2SigmaM * cos2SigmaM - 1.0L)));
        const bool settled = std::fabs(next - lambda) <= 1e-12L;
        lambda = next;
        if (settled)
            break;
    }
    const long double u2 = cos2Alpha * (1.0L / ((1.0L - f) * (1.0L - f)) - 1.0L);
    const long double k1 = (std::sqrt(1.0L + u2) - 1.0L) / (std::sqrt(1.0L + u2) + 1.0L);
    const long double A = (1.0L + k1 * k1 / 4.0L) / (1.0L - k1);
    const long double B = k1 * (1.0L - 3.0L * k1 * k1 / 8.0L);
    const long double deltaSigma = B * sinSigma
                                   * (cos2SigmaM
                                      + B / 4.0L
                                            * (cosSigma * (2.0L * cos2SigmaM * cos2SigmaM - 1.0L)
                                               - B / 6.0L * cos2SigmaM * (4.0L * sinSigma * sinSigma - 3.0L)
                                                     * (4.0L * cos2SigmaM * cos2SigmaM - 3.0L)));
    return b * A * (sigma - deltaSigma) * kMetresPerGlobeUnit;
}

// Lines from one end towards another, the given distance away on the ground.
TPointLL Towards(const TPointLL &AFrom, double AKilometres, int AAzimuth)
{
    const double metres = AKilometres * 1000.0;
    const double latitude = AFrom.iLatY * static_cast<double>(kPi) / kHalfTurn;
    const double northing = metres * std::cos(AAzimuth * kPi / 180.0) / 111000.0;
    const double easting = metres * std::sin(AAzimuth * kPi / 180.0) / (111000.0 * std::cos(latitude));
    return {AFrom.iLongX + static_cast<std::int32_t>(std::lround(easting * kDegree)),
            AFrom.iLatY + static_cast<std::int32_t>(std::lround(northing * kDegree)), 0};
}

// GeographicLib's geodesic (Karney's method, accurate to nanometres) on the
// table's WGS84 spheroid: its semi-major axis in whole globe units.
long double GeodesicMetres(const TPointLL &AFrom, const TPointLL &ATo)
{
    static const GeographicLib::Geodesic kGeodesic = [] {
        const TSpheroidParameters wgs84 = SpheroidParameters(TSpheroid::WGS84);
        return GeographicLib::Geodesic(static_cast<double>(wgs84.SemiMajorAxis * kMetresPerGlobeUnit),
                                       wgs84.Flattening);
    }();
    const auto degrees = [](std::int32_t AUnits) { return static_cast<double>(AUnits) / kDegree; };
    double metres = 0.0;
    kGeodesic.Inverse(degrees(AFrom.iLatY), degrees(AFrom.iLongX), degrees(ATo.iLatY), degrees(ATo.iLongX), metres);
    return metres;
}

// A line shorter than some 100 km is measured along its chord: from a metre
// up, in every direction and at every latitude, it follows the geodesic to
// nanometres on lines of a few kilometres and to half a micrometre at the
// longest, where Vincenty's series strays from it by micrometres.
TEST(GeodesyEllipsoidDistance, ShortLinesFollowTheGeodesic)
{
    const struct
    {
        double Kilometres;
        long double Metres;
    } lengths[] = {{0.001, 1e-8L}, {0.05, 1e-8L}, {1.852, 1e-8L}, {20.0, 1e-8L}, {60.0, 1e-7L}, {95.0, 5e-7L}};
    for (const auto &length : lengths) {
        for (int latitude = -80; latitude <= 80; latitude += 20) {
            for (int azimuth = 5; azimuth < 360; azimuth += 40) {
                const TPointLL from{123 * kDegree / 7, latitude * kDegree, 0};
                const TPointLL to = Towards(from, length.Kilometres, azimuth);
                EXPECT_NEAR(Metres(from, to), GeodesicMetres(from, to), length.Metres)
                    << length.Kilometres << " km at " << latitude << " towards " << azimuth;
            }
        }
    }
}

// Short lines at their edges: along a meridian and across a pole, near a pole
// with many degrees of longitude, a globe unit long
// (where Vincenty's series is 0.16 micrometres, six millionths of the line,
// off), across the 180th meridian, and the longest chords that count as short.
TEST(GeodesyEllipsoidDistance, ShortLinesAtTheirEdgesFollowTheGeodesic)
{
    constexpr long double kNear = 1e-8L;
    constexpr long double kLongest = 5e-7L;
    const struct
    {
        TPointLL From, To;
        long double Metres;
    } cases[] = {
        {{5 * kDegree, 40 * kDegree, 0}, {5 * kDegree, 40 * kDegree + 2700000, 0}, kNear},
        {{0, 90 * kDegree - 100000, 0}, {180 * kDegree, 90 * kDegree - 100000, 0}, kNear},
        {{-30 * kDegree, -90 * kDegree + 300000, 0}, {150 * kDegree - 9000, -90 * kDegree + 200000, 0}, kNear},
        {{10 * kDegree, 89 * kDegree, 0}, {25 * kDegree, 89 * kDegree + 50000, 0}, kNear},
        {{0, 0, 0}, {0, 1, 0}, kNear},
        {{0, 0, 0}, {1, 1, 0}, kNear},
        {{7 * kDegree, 12 * kDegree, 0}, {7 * kDegree + 1, 12 * kDegree, 0}, kNear},
        {{180 * kDegree - 20000, 30 * kDegree, 0}, {-180 * kDegree + 30000, 30 * kDegree + 7000, 0}, kNear},
        {{0, 20 * kDegree, 0}, {0, 20 * kDegree + 4840000, 0}, kLongest},
        {{0, 20 * kDegree, 0}, {5110000, 20 * kDegree, 0}, kLongest},
        {{0, 20 * kDegree, 0}, {3400000, 20 * kDegree + 3400000, 0}, kLongest},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(Metres(c.From, c.To), GeodesicMetres(c.From, c.To), c.Metres)
            << c.From.iLongX << " " << c.From.iLatY << " to " << c.To.iLongX << " " << c.To.iLatY;
        EXPECT_NEAR(Metres(c.To, c.From), GeodesicMetres(c.To, c.From), c.Metres)
            << c.To.iLongX << " " << c.To.iLatY << " to " << c.From.iLongX << " " << c.From.iLatY;
    }
}

// Longer lines take Vincenty's passes, whose arcs under 1/64 take their
// angle from a series in its sine, and every pass after the first its sine
// and cosine of lambda from the sums with a small correction: lines just
// past the chord's bound and up to a few hundred kilometres, in every
// direction and at every latitude, over a pole with many degrees of longitude
// and grazing the equator, agree with the plain passes to a tenth of a
// micrometre.
TEST(GeodesyEllipsoidDistance, LongerLinesAgreeWithThePlainPasses)
{
    const auto expectPlain = [](const TPointLL &AFrom, const TPointLL &ATo) {
        EXPECT_NEAR(Metres(AFrom, ATo), PlainVincentyMetres(AFrom, ATo), 1e-7L)
            << AFrom.iLongX << " " << AFrom.iLatY << " to " << ATo.iLongX << " " << ATo.iLatY;
    };
    for (const double kilometres : {101.0, 105.0, 120.0, 300.0}) {
        for (int latitude = -80; latitude <= 80; latitude += 20) {
            for (int azimuth = 5; azimuth < 360; azimuth += 40) {
                const TPointLL from{123 * kDegree / 7, latitude * kDegree, 0};
                expectPlain(from, Towards(from, kilometres, azimuth));
            }
        }
    }
    const std::pair<TPointLL, TPointLL> edges[] = {
        {{10 * kDegree, 89 * kDegree, 0}, {170 * kDegree, 89 * kDegree + 50000, 0}},
        {{0, 1, 0}, {4 * kDegree, 0, 0}},
        {{0, 30, 0}, {4 * kDegree, -30, 0}},
    };
    for (const auto &[from, to] : edges) {
        expectPlain(from, to);
        expectPlain(to, from);
    }
}

// The latitude's sine and cosine are to a rounding of the exact ones at
// every latitude, on and around the steps they are worked out from, and
// exactly 0 and 1 at the equator and the poles.
TEST(GeodesyEllipsoidDistance, LatitudeTermsAreTheSineAndCosineToARounding)
{
    const auto expectTerms = [](std::int32_t ALatitude) {
        const TEllipsoidEnd end({0, ALatitude, 0}, TSpheroid::WGS84);
        const long double angle = ALatitude * kPi / kHalfTurn;
        EXPECT_NEAR(end.Latitude.Sin, std::sin(angle), 2.5e-16L) << ALatitude;
        EXPECT_NEAR(end.Latitude.Cos, std::cos(angle), 2.5e-16L) << ALatitude;
    };
    constexpr std::int32_t kStep = kQuarterTurn / 64;
    for (std::int32_t step = 0; step <= 64; ++step)
        for (const std::int32_t offset : {-kStep / 2 - 1, -kStep / 2, -1, 0, 1, kStep / 2 - 1, kStep / 2}) {
            const std::int32_t latitude = step * kStep + offset;
            if (latitude >= 0 && latitude <= kQuarterTurn) {
                expectTerms(latitude);
                expectTerms(-latitude);
            }
        }
    for (std::int32_t latitude = -kQuarterTurn; latitude <= kQuarterTurn; latitude += 1234567)
        expectTerms(latitude);

    const TEllipsoidEnd north({0, kQuarterTurn, 0}, TSpheroid::WGS84);
    const TEllipsoidEnd south({0, -kQuarterTurn, 0}, TSpheroid::WGS84);
    const TEllipsoidEnd equator({0, 0, 0}, TSpheroid::WGS84);
    EXPECT_EQ(north.Latitude.Cos, 0.0);
    EXPECT_EQ(north.Latitude.Sin, 1.0);
    EXPECT_EQ(south.Latitude.Cos, 0.0);
    EXPECT_EQ(south.Latitude.Sin, -1.0);
    EXPECT_EQ(equator.Latitude.Sin, 0.0);
    EXPECT_EQ(equator.Latitude.Cos, 1.0);
    // Beyond a pole the cosine turns negative.
    const TEllipsoidEnd beyond({0, kQuarterTurn + kDegree, 0}, TSpheroid::WGS84);
    EXPECT_NEAR(beyond.Latitude.Cos, -std::sin(kPi / 180.0L), 1e-15L);
}

TEST(GeodesyGreatCircle, MidpointOfAQuarterOfTheEquator)
{
    const TPointLL middle = GreatCirclePoint({0, 0, 0}, {486000000, 0, 0}, 0.5L);
    EXPECT_NEAR(middle.iLongX, 243000000, 1);
    EXPECT_LE(middle.iLongX, 243000000); // truncated toward zero
    EXPECT_EQ(middle.iLatY, 0);
    EXPECT_EQ(middle.iHeightZ, 0);
}

TEST(GeodesyGreatCircle, FractionsAlongTheCircle)
{
    const struct
    {
        TPointLL From, To;
        long double Alpha;
        TPointLL Expected;
    } cases[] = {
        {{10 * kDegree, 20 * kDegree, 0}, {-40 * kDegree, -30 * kDegree, 0}, 0.0L, {10 * kDegree, 20 * kDegree, 0}},
        {{10 * kDegree, 20 * kDegree, 0}, {-40 * kDegree, -30 * kDegree, 0}, 1.0L, {-40 * kDegree, -30 * kDegree, 0}},
        // along a meridian, and on the meridian 90 degrees east
        {{0, 0, 0}, {0, 60 * kDegree, 0}, 0.5L, {0, 30 * kDegree, 0}},
        {{90 * kDegree, 0, 0}, {90 * kDegree, 60 * kDegree, 0}, 0.5L, {90 * kDegree, 30 * kDegree, 0}},
        // across the date line, and past the end of the leg
        {{170 * kDegree, 0, 0}, {-170 * kDegree, 0, 0}, 0.25L, {175 * kDegree, 0, 0}},
        {{170 * kDegree, 0, 0}, {-170 * kDegree, 0, 0}, 0.75L, {-175 * kDegree, 0, 0}},
        {{0, 0, 0}, {45 * kDegree, 0, 0}, 3.0L, {135 * kDegree, 0, 0}},
    };
    for (const auto &c : cases) {
        const TPointLL point = GreatCirclePoint(c.From, c.To, c.Alpha);
        // The sphere's radius and the units per radian differ, and both ends are rounded.
        EXPECT_NEAR(point.iLongX, c.Expected.iLongX, 20) << static_cast<double>(c.Alpha);
        EXPECT_NEAR(point.iLatY, c.Expected.iLatY, 20) << static_cast<double>(c.Alpha);
    }
}

TEST(GeodesyGreatCircle, ReachesThePole)
{
    // At the pole any longitude names the same point.
    EXPECT_NEAR(GreatCirclePoint({0, 0, 0}, {0, 90 * kDegree, 0}, 1.0L).iLatY, 90 * kDegree, 20);
    EXPECT_NEAR(GreatCirclePoint({0, 0, 0}, {0, 90 * kDegree, 0}, 1.5L).iLatY, 45 * kDegree, 20);
    EXPECT_NEAR(GreatCirclePoint({0, 0, 0}, {0, 90 * kDegree, 0}, 1.5L).iLongX, 972000000, 20);
}

TEST(GeodesyGreatCircle, IdenticalOrAntipodalEndsGiveTheStart)
{
    const TPointLL start{30 * kDegree, 40 * kDegree, 0};
    for (const long double alpha : {0.0L, 0.3L, 1.0L, 2.5L}) {
        const TPointLL same = GreatCirclePoint(start, start, alpha);
        EXPECT_NEAR(same.iLongX, start.iLongX, 2);
        EXPECT_NEAR(same.iLatY, start.iLatY, 2);
        const TPointLL antipodal = GreatCirclePoint({0, 0, 0}, {972000000, 0, 0}, alpha);
        EXPECT_EQ(antipodal.iLongX, 0);
        EXPECT_EQ(antipodal.iLatY, 0);
    }
}

} // namespace
