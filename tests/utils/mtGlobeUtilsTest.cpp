/*
 * Checks the globe helpers against fixed tables of inputs and results. Map points hold 5400000
 * units per degree, so 180 degrees is 972000000 and a full turn 1944000000; decimal degrees and
 * geo points are converted to that scale and back. One distance along the equator serves as the
 * reference that the other overloads must match exactly. The cases share no state and can run in
 * any order.
 */
#include "mtGlobeUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(GeodesyGlobeUtils, Mod180WrapsBeyondTheBoundOnly)
{
    // The bound lies one unit past 180 degrees: 972000001 stays, while 972000002 loses a full turn
    // of 1944000000 and becomes -971999998. The 32-bit maximum needs one turn too: 2147483647 -
    // 1944000000 = 203483647.
    const struct
    {
        std::int32_t Value, Expected;
    } cases[] = {
        {972000001, 972000001},
        {972000002, -971999998},
        {-972000001, -972000001},
        {-972000002, 971999998},
        {972000000, 972000000},
        {0, 0},
        {std::numeric_limits<std::int32_t>::max(), 203483647},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TmtGlobeUtils::Mod180(c.Value), c.Expected) << c.Value;
    EXPECT_EQ(TmtGlobeUtils::PointLL(972000002, 7), (TPointLL{-971999998, 7, 0}));
}

TEST(GeodesyGlobeUtils, DecimalDegreesToMapPoints)
{
    // A second is 1500 units. 1/128 degree is 28.125 seconds, so 28 * 1500 = 42000 plus 187.5,
    // which goes to the even 188. Longitudes past the bound wrap: 190 counts as -170 and gives
    // -918000000.
    const struct
    {
        long double Longitude;
        std::int32_t Expected;
    } cases[] = {
        {1.0L, 5400000},
        {0.5L, 2700000},
        {-0.5L, -2700000},
        {190.0L, -918000000},
        {180.0L, 972000000},
        {-370.5L, -56700000},
        // the rest of the second is rounded half to even: 562.5 units give 562
        {3.0L / 128.0L, 126562},
        {-3.0L / 128.0L, -126562},
        {1.0L / 128.0L, 42188},
    };
    for (const auto &c : cases) {
        const TPointLL point = TmtGlobeUtils::DecimalToPointLL(c.Longitude, 10.1L);
        EXPECT_EQ(point.iLongX, c.Expected) << static_cast<double>(c.Longitude);
        EXPECT_EQ(point.iLatY, 54540000);
        EXPECT_EQ(point.iHeightZ, 0);
    }
    EXPECT_THROW(TmtGlobeUtils::DecimalToPointLL(std::nan(""), 0), EMathError);
    EXPECT_THROW(TmtGlobeUtils::DecimalToPointLL(0, std::numeric_limits<double>::infinity()), EMathError);
}

TEST(GeodesyGlobeUtils, GeoPointsAndMapPointsConvertBothWays)
{
    const TGeoPoint point = TGeoPoint::Create(-12.5, 33.25);
    const TPointLL mapPoint = TmtGlobeUtils::GeoPointToPointLL(point);
    EXPECT_EQ(mapPoint, (TPointLL{-67500000, 179550000, 0}));
    EXPECT_EQ(TmtGlobeUtils::PointLLToGeoPoint(mapPoint), point);
    // The latitude is not limited to 90 degrees: -972000000 units come back as -180.
    EXPECT_EQ(TmtGlobeUtils::PointLLToGeoPoint({5400000, -972000000, 0}), TGeoPoint::Create(1.0, -180.0));
}

TEST(GeodesyGlobeUtils, ComparePointLooksAtTheGapsOnlyWhenAsked)
{
    const TGeoPointEx first{1.5L, -2.25L, 3, 4};
    const TGeoPointEx otherGaps{1.5L, -2.25L, 0, 4};
    const TGeoPointEx otherPlace{1.5L, -2.2500001L, 3, 4};
    EXPECT_TRUE(TmtGlobeUtils::ComparePoint(first, otherGaps, false));
    EXPECT_FALSE(TmtGlobeUtils::ComparePoint(first, otherGaps, true));
    EXPECT_TRUE(TmtGlobeUtils::ComparePoint(first, first, true));
    EXPECT_FALSE(TmtGlobeUtils::ComparePoint(first, otherPlace, false));
}

TEST(GeodesyGlobeUtils, DecimalPlacesRoundsHalfToEven)
{
    // Fractions such as 0.125 are exact in binary, so the tie is real: times 100 it is 12.5 and
    // goes to 12, while 37.5 goes to 38.
    const struct
    {
        long double Value;
        int Places;
        long double Expected;
    } cases[] = {
        {2.5L, 0, 2.0L},
        {3.5L, 0, 4.0L},
        {-2.5L, 0, -2.0L},
        {0.125L, 2, 0.12L},
        {0.375L, 2, 0.38L},
        {-0.125L, 2, -0.12L},
        {1.23456789012345L, 10, 1.2345678901L},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TmtGlobeUtils::DecimalPlaces(c.Value, c.Places), c.Expected) << static_cast<double>(c.Value);
    // With ten decimals 1e9 scales to 1e19, beyond the signed 64-bit maximum of about 9.22e18, and
    // is refused.
    EXPECT_THROW(TmtGlobeUtils::DecimalPlaces(1e9L, 10), EMathError);
    EXPECT_THROW(TmtGlobeUtils::DecimalPlaces(std::nanl(""), 2), EMathError);
}

TEST(GeodesyGlobeUtils, NauticalMilesHaveTenDecimals)
{
    // Each point is given as longitude, then latitude, so this is one degree along the equator,
    // about 111.32 km.
    const long double degree = TmtGlobeUtils::GetNauticalMiles(0.0, 0.0, 1.0, 0.0);
    EXPECT_EQ(TmtGlobeUtils::DecimalPlaces(degree, 4), 60.1077L);
    EXPECT_EQ(TmtGlobeUtils::GetNauticalMiles(TGeoPoint::Create(0, 0), TGeoPoint::Create(1, 0)), degree);
    EXPECT_EQ(TmtGlobeUtils::GetNauticalMiles(TPointLL{0, 0, 0}, TPointLL{5400000, 0, 0}), degree);

    const long double london = TmtGlobeUtils::GetNauticalMiles(-0.1278, 51.5074, 151.2093, -33.8688);
    EXPECT_NEAR(london, 16989295.771251L / 1852.0L, 1e-6L);
    for (const long double miles : {degree, london})
        EXPECT_EQ(TmtGlobeUtils::DecimalPlaces(miles, 10), miles);

    // From 179 to -179 is 2 degrees across the date line, not 358.
    EXPECT_EQ(TmtGlobeUtils::GetNauticalMiles(179.0, 10.0, -179.0, 10.0),
              TmtGlobeUtils::GetNauticalMiles(10.0, 10.0, 12.0, 10.0));
    EXPECT_EQ(TmtGlobeUtils::GetNauticalMiles(20.0, 30.0, 20.0, 30.0), 0.0L);
}

TEST(GeodesyGlobeUtils, KilometresAndNauticalMiles)
{
    EXPECT_EQ(TmtGlobeUtils::NM2KM(1.0), 1.852);
    EXPECT_EQ(TmtGlobeUtils::NM2KM(100.0), 185.2);
    EXPECT_DOUBLE_EQ(TmtGlobeUtils::KM2NM(1.852), 1.0);
    EXPECT_DOUBLE_EQ(TmtGlobeUtils::KM2NM(TmtGlobeUtils::NM2KM(3456.789)), 3456.789);
}

TEST(GeodesyGlobeUtils, GreatCirclePointOfDecimalDegrees)
{
    const TPointLL middle = TmtGlobeUtils::GetGreatCirclePoint(0.0, 0.0, 90.0, 0.0, 0.5);
    EXPECT_NEAR(middle.iLongX, 243000000, 1);
    EXPECT_EQ(middle.iLatY, 0);
    EXPECT_EQ(TmtGlobeUtils::GetGreatCirclePoint(TGeoPoint::Create(-20, 50), TGeoPoint::Create(140, 35), 0.5L),
              TmtGlobeUtils::GetGreatCirclePoint(-20, 50, 140, 35, 0.5));
}

TEST(GeodesyGlobeUtils, ShortVectorsAreNotNormalised)
{
    // The lengths are 0, 9e-6 and about 7.07e-6, and the in-place call must leave such vectors as
    // they are. Dividing by the zero length would give NaN, which EXPECT_EQ does not accept.
    for (TV3D vec : {TV3D{0, 0, 0}, TV3D{9e-6L, 0, 0}, TV3D{0, -5e-6L, 5e-6L}}) {
        const TV3D before = vec;
        TmtGlobeUtils::V3DNormalize(vec);
        EXPECT_EQ(vec.X, before.X);
        EXPECT_EQ(vec.Y, before.Y);
        EXPECT_EQ(vec.Z, before.Z);
    }
    // V3D already returns unit length: 3 and -4 are divided by 5.
    const TV3D unit = TmtGlobeUtils::V3D(0, 3, -4);
    EXPECT_NEAR(unit.Y, 0.6L, 1e-18L);
    EXPECT_NEAR(unit.Z, -0.8L, 1e-18L);
}

} // namespace
