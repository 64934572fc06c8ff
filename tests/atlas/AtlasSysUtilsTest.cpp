/*
 * Pins the numbers that the geodesy helpers must give: conversions between degrees, units and
 * 32-bit globe units, rectangles across the date line, and the numeric and vector functions. One
 * arc-minute is 90,000 globe units, so a degree is 5,400,000 and half a turn 972,000,000; many
 * expected values follow from these. EXPECT_EQ marks results that must be exact and EXPECT_NEAR
 * those that may carry rounding. The tests share no state and can run in any order.
 */
#include "AtlasSysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr std::int32_t kDegree = kGlobeUnitsPerDegree;

TEST(GeodesyAtlasUnits, PointLLWrapsTheLongitudeOnce)
{
    // A turn of 1,944,000,000 is added or taken off only when the value is more than one unit past
    // half a turn: 972,000,001 stays, 972,000,002 becomes -971,999,998. Once is enough for 32
    // bits, since even the lowest value lands at -203,483,648.
    const struct
    {
        std::int32_t Longitude, Expected;
    } cases[] = {
        {972000002, -971999998}, {972000001, 972000001},   {2000000000, 56000000},
        {-972000002, 971999998}, {-972000001, -972000001}, {std::numeric_limits<std::int32_t>::min(), -203483648},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PointLL(c.Longitude, 12), (TPointLL{c.Expected, 12, 0})) << c.Longitude;
    EXPECT_EQ(PointLLH(972000002, 1, 77), (TPointLL{-971999998, 1, 77}));
    EXPECT_EQ(WrapDegrees(190.0L), -170.0L);
    EXPECT_EQ(WrapDegrees(-180.0L), -180.0L);
}

TEST(GeodesyAtlasUnits, DecimalDegreesToGlobeUnits)
{
    // Whole turns are dropped, but the result is not brought between -180 and 180: 370.25 gives
    // 10.25 degrees, while 359.999999 stays just below a full turn. 1/128 degree is 28.125
    // seconds; at 1,500 units a second that is 42,000 for the whole seconds plus 187.5, rounded to
    // 188.
    const struct
    {
        long double Degrees;
        std::int32_t Expected;
    } cases[] = {
        {180.0L, 972000000},
        {-0.5L, -2700000},
        {370.25L, 55350000},
        {10.1, 54540000},
        {-400.0L, -216000000},
        {0.0L, 0},
        {359.999999L, 1943999995},
        // the rest of the second rounds half to even: 187.5 gives 188, 562.5 gives 562
        {1.0L / 128.0L, 42188},
        {3.0L / 128.0L, 126562},
        {-3.0L / 128.0L, -126562},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DDToGlobeUnits(c.Degrees), c.Expected) << static_cast<double>(c.Degrees);
    // Here the longitude is wrapped as well: 190 degrees are 1,026,000,000 units, which less one
    // turn is -918,000,000.
    EXPECT_EQ(DDToPointLL(190.0L, -45.5L), (TPointLL{-918000000, -245700000, 0}));
    EXPECT_EQ(GlobeUnitsToDD(-2700000), -0.5L);
    EXPECT_EQ(GlobeUnitsToDD(972000000), 180.0L);
    for (const long double bad : {std::nanl(""), std::numeric_limits<long double>::infinity(), 1e30L})
        EXPECT_THROW(DDToGlobeUnits(bad), EMathError);
}

TEST(GeodesyAtlasUnits, UnitTable)
{
    EXPECT_EQ(UnitsToGlobeUnits(1, TAtlasUnitTypes::Kilometer), 48596);
    EXPECT_EQ(UnitsToGlobeUnits(1, TAtlasUnitTypes::NauticalMile), 90000);
    // Halves go to the even neighbour on both sides of zero: 2.5 gives 2, 3.5 gives 4 and -2.5
    // gives -2.
    EXPECT_EQ(UnitsToGlobeUnits(2.5L, TAtlasUnitTypes::GlobeUnit), 2);
    EXPECT_EQ(UnitsToGlobeUnits(3.5L, TAtlasUnitTypes::GlobeUnit), 4);
    EXPECT_EQ(UnitsToGlobeUnits(-2.5L, TAtlasUnitTypes::GlobeUnit), -2);
    EXPECT_EQ(UnitsToGlobeUnits(7.5L, TAtlasUnitTypes::Hundreth), 112);
    // A Pixel has no fixed length on the globe: turned into globe units it gives 0, while
    // GlobeUnitsToUnits below hands the value back unchanged.
    EXPECT_EQ(UnitsToGlobeUnits(123, TAtlasUnitTypes::Pixel), 0);
    // 50,000 km would be about 2,429,800,000 units, past the 32-bit maximum of 2,147,483,647.
    EXPECT_THROW(UnitsToGlobeUnits(50000, TAtlasUnitTypes::Kilometer), EMathError);

    EXPECT_NEAR(GlobeUnitsToUnits(90000, TAtlasUnitTypes::Mile), 1.15151515L, 1e-8L);
    EXPECT_EQ(GlobeUnitsToUnits(90000, TAtlasUnitTypes::NauticalMile), 1.0L);
    EXPECT_EQ(GlobeUnitsToUnits(1234.5L, TAtlasUnitTypes::Pixel), 1234.5L);
    EXPECT_NEAR(GlobeUnitsPerUnit(TAtlasUnitTypes::Kilometer) * 1.852L, 90000.0L, 1e-9L);
    EXPECT_NEAR(GlobeUnitsPerUnit(TAtlasUnitTypes::Meter) * 1000.0L, GlobeUnitsPerUnit(TAtlasUnitTypes::Kilometer),
                1e-9L);
    EXPECT_NEAR(GlobeUnitsPerUnit(TAtlasUnitTypes::Foot), GlobeUnitsPerUnit(TAtlasUnitTypes::Inch) * 12.0L, 1e-9L);
}

TEST(GeodesyAtlasUnits, UnitAbbreviations)
{
    EXPECT_EQ(StrToUnits(QStringLiteral("t")), TAtlasUnitTypes::Third);
    EXPECT_EQ(StrToUnits(QStringLiteral("pi")), TAtlasUnitTypes::Pixel);
    EXPECT_EQ(StrToUnits(QStringLiteral("Nm")), TAtlasUnitTypes::NauticalMile);
    EXPECT_EQ(UnitsToStr(TAtlasUnitTypes::Thousanth), QStringLiteral("T"));
    for (int i = 0; i < kAtlasUnitCount; ++i) {
        const auto unit = static_cast<TAtlasUnitTypes>(i);
        // Thousanth is written as T, and the letter t reads as Third, so this unit is left out of
        // the check that a unit's own text leads back to it.
        if (unit != TAtlasUnitTypes::Thousanth) {
            EXPECT_EQ(StrToUnits(UnitsToStr(unit)), unit) << i;
        }
    }
    for (const char *bad : {"xx", " NM", ""}) {
        try {
            StrToUnits(QString::fromLatin1(bad));
            // ADD_FAILURE lets the loop go on to the remaining strings, where FAIL would leave the
            // test.
            ADD_FAILURE() << bad;
        } catch (const EAtlasException &error) {
            EXPECT_EQ(error.Message(), QStringLiteral("StrToUnits: Unknown Unit %1").arg(QString::fromLatin1(bad)));
        }
    }
}

TEST(GeodesyAtlasUnits, SpheroidTable)
{
    const TSpheroidParameters wgs84 = SpheroidParameters(TSpheroid::WGS84);
    // The axis is in globe units: 6,378,137 m * 90,000 / 1,852 = 309,952,662.
    EXPECT_EQ(wgs84.SemiMajorAxis, 309952662);
    EXPECT_EQ(wgs84.Flattening, 0.0033528106647474805);
    EXPECT_EQ(SpheroidParameters(TSpheroid::Airy1830).SemiMajorAxis, 309924787);
    EXPECT_EQ(SpheroidParameters(TSpheroid::International1920).Flattening, 1.0 / 297.0);
    // These two share the axis and differ only far down in the flattening, so the table must keep
    // enough digits to tell them apart.
    EXPECT_EQ(SpheroidParameters(TSpheroid::GRS1980).SemiMajorAxis, wgs84.SemiMajorAxis);
    EXPECT_NE(SpheroidParameters(TSpheroid::GRS1980).Flattening, wgs84.Flattening);
}

TEST(GeodesyAtlasRectangles, LongitudeDistanceTheShortWayRound)
{
    // The direct difference is 1,942,000,000; the way over the date line is one turn less that,
    // 2,000,000.
    EXPECT_EQ(LongitudeDistance(971000000, -971000000), 2000000);
    // Equal longitudes count as 1 unit apart, not 0, which a caller that tests for zero has to
    // know.
    EXPECT_EQ(LongitudeDistance(5, 5), 1);
    EXPECT_EQ(LongitudeDistance(-10, 30), 40);
    EXPECT_EQ(LongitudeDistance(0, 971999999), 971999999);
    EXPECT_EQ(LongitudeDistance(0, 972000000), 972000000);
}

TEST(GeodesyAtlasRectangles, MERUnionKnowsTheDateLine)
{
    // A rectangle is west longitude, south latitude, width and height. In the first case B starts
    // at -971,500,000, which is 972,500,000 counted eastward, and ends at 973,000,000; less
    // 971,000,000 this gives the width of 2,000,000. The second case swaps the arguments and must
    // give the same result.
    const struct
    {
        TMER A, B, Expected;
    } cases[] = {
        // spanning the date line eastwards
        {{971000000, 0, 500000, 10}, {-971500000, 0, 500000, 10}, {971000000, 0, 2000000, 10}},
        {{-971500000, 0, 500000, 10}, {971000000, 0, 500000, 10}, {971000000, 0, 2000000, 10}},
        // same side of the prime meridian
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{-50, -20, 10, 5}, {-30, 0, 5, 5}, {-50, -20, 25, 25}},
        // west edges on both sides: directly when that is narrower
        {{-100, 0, 50, 10}, {100, 0, 50, 10}, {-100, 0, 250, 10}},
        // one contains the other
        {{-100, 0, 500, 10}, {100, 0, 50, 10}, {-100, 0, 500, 10}},
        {{900000000, 0, 100000000, 10}, {-960000000, 0, 10000000, 10}, {900000000, 0, 100000000, 10}},
        // an empty rectangle gives the other
        {{0, 0, 0, 0}, {7, 8, 9, 10}, {7, 8, 9, 10}},
        {{7, 8, 9, 10}, {0, 0, 0, 0}, {7, 8, 9, 10}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MERUnion(c.A, c.B), c.Expected) << c.A.iLongX << " " << c.B.iLongX;
    // Only the extents decide, not the position, and both must be 0: a rectangle with no width but
    // some height is not empty.
    EXPECT_TRUE(MERIsEmpty(MER(5, 5, 0, 0)));
    EXPECT_FALSE(MERIsEmpty(MER(5, 5, 0, 1)));
}

TEST(GeodesyAtlasRectangles, LLInMERIsStrictAndCrossesTheDateLine)
{
    const TMER box = MER(-100, -100, 200, 200);
    EXPECT_TRUE(LLInMER(PointLL(0, 0), box));
    EXPECT_FALSE(LLInMER(PointLL(-100, 0), box));
    EXPECT_FALSE(LLInMER(PointLL(0, 100), box));

    // The east edge is 973,000,000, which is -971,000,000 after wrapping. So -971,500,000 lies
    // inside and -970,000,000 beyond it.
    const TMER acrossDateLine = MER(971000000, 0, 2000000, 100);
    EXPECT_TRUE(LLInMER(PointLL(971500000, 50), acrossDateLine));
    EXPECT_TRUE(LLInMER(PointLL(-971500000, 50), acrossDateLine));
    EXPECT_FALSE(LLInMER(PointLL(-970000000, 50), acrossDateLine));
    EXPECT_FALSE(LLInMER(PointLL(-971500000, 100), acrossDateLine));
}

TEST(GeodesyAtlasNumerics, InverseTrigonometryAtAndBeyondItsLimits)
{
    // Arguments slightly beyond 1 are taken as 1, so rounding in earlier arithmetic does not turn
    // an angle into NaN. The tolerance of 1e-18 is far below the step of a double near 1, about
    // 2e-16, so these checks count on a wider long double.
    EXPECT_EQ(atlas::ArcSin(1.0L), kPi / 2);
    EXPECT_EQ(atlas::ArcSin(-1.0L), -kPi / 2);
    EXPECT_EQ(atlas::ArcSin(1.0000001L), kPi / 2);
    EXPECT_EQ(atlas::ArcSin(0.0L), 0.0L);
    EXPECT_NEAR(atlas::ArcSin(0.5L), kPi / 6, 1e-18L);
    EXPECT_EQ(atlas::ArcCos(1.0L), 0.0L);
    EXPECT_EQ(atlas::ArcCos(1.0L + 1e-12L), 0.0L);
    EXPECT_EQ(atlas::ArcCos(-1.0L), kPi);
    EXPECT_EQ(atlas::ArcCos(-1.0L - 1e-12L), kPi);
    EXPECT_NEAR(atlas::ArcCos(0.0L), kPi / 2, 1e-18L);
    EXPECT_NEAR(atlas::ArcTan2(-1.0L, -1.0L), -3 * kPi / 4, 1e-18L);
    EXPECT_EQ(atlas::Sign(0.0L), 1);
    EXPECT_EQ(atlas::Sign(-1e-30L), -1);
}

TEST(GeodesyAtlasNumerics, PowersAndSmallHelpers)
{
    EXPECT_EQ(atlas::Power(2, 10), 1024.0L);
    EXPECT_EQ(atlas::Power(2, -2), 0.25L);
    EXPECT_EQ(atlas::Power(0, 3), 0.0L);
    EXPECT_EQ(atlas::Power(0, 0), 1.0L);
    EXPECT_EQ(atlas::Power(-3, 3), -27.0L);
    // Equality can be asked for because 5 to the 27th is below 2 to the 64th, so this power of ten
    // is exact in a 64-bit mantissa.
    EXPECT_EQ(atlas::Power(10, 27), 1e27L);
    EXPECT_NEAR(atlas::Power(10, 0.5L), std::sqrt(10.0L), 1e-17L);
    EXPECT_THROW(atlas::Power(0, -1), EMathError);
    EXPECT_THROW(atlas::Power(-8, 1.0L / 3.0L), EMathError);
    EXPECT_THROW(atlas::Power(10, 6000), EMathError);
    // The lowest 32-bit exponent has no positive counterpart in 32 bits, so plain negation would
    // overflow. The true value is too small for a long double and gives 0.
    EXPECT_EQ(atlas::IntPower(2, std::numeric_limits<std::int32_t>::min()), 0.0L);

    EXPECT_EQ(atlas::Hypot(3, -4), 5.0L);
    EXPECT_EQ(atlas::Hypot(0, 0), 0.0L);
    EXPECT_EQ(atlas::Hypot(0, -7), 7.0L);
    EXPECT_EQ(atlas::Clamp(5, 0, 3), 3.0L);
    EXPECT_EQ(atlas::Clamp(-5, 0, 3), 0.0L);
    EXPECT_EQ(atlas::Clamp(2, 0, 3), 2.0L);
    EXPECT_EQ(atlas::IntMin(-3, 2), -3);
    EXPECT_EQ(atlas::ExtMax(-3, 2), 2.0L);
    long double s = 0, c = 0;
    atlas::SinCos(kPi / 2, s, c);
    EXPECT_EQ(s, 1.0L);
    EXPECT_NEAR(c, 0.0L, 1e-18L);
}

TEST(GeodesyAtlasVectors, Point3DPlacesPointsOnTheEnginesSphere)
{
    // X points to 90 degrees east, Y to the north pole and Z to longitude and latitude 0. The
    // third argument is a height added to the radius of 309,397,230: with 70 the south pole lies
    // at -309,397,300.
    EXPECT_EQ(Point3D(0, 0, 0), (TPoint3D{0, 0, 309397230}));
    EXPECT_EQ(Point3D(90.0 * kDegree, 0, 0), (TPoint3D{309397230, 0, 0}));
    EXPECT_EQ(Point3D(180.0 * kDegree, 0, 0), (TPoint3D{0, 0, -309397230}));
    EXPECT_EQ(Point3D(12345, 90.0 * kDegree, 0), (TPoint3D{0, 309397230, 0}));
    EXPECT_EQ(Point3D(0, -90.0 * kDegree, 70), (TPoint3D{0, -309397300, 0}));
    const TPoint3D p = Point3D(45.0 * kDegree, 30.0 * kDegree, 0);
    EXPECT_EQ(p.iWorldY, 154698615); // 309,397,230 / 2
    EXPECT_EQ(p.iWorldX, p.iWorldZ);
    // The radius plus 2,000,000,000 exceeds what a 32-bit coordinate holds.
    EXPECT_THROW(Point3D(0, 0, 2e9), EMathError);
}

TEST(GeodesyAtlasVectors, BackAndForthBetweenMapPointsAndVectors)
{
    const TPointLL point = PointLL(45 * kDegree, 30 * kDegree);
    const TPointLL back = V3DtoPointLL(PointLLToV3D(point));
    EXPECT_NEAR(back.iLongX, point.iLongX, 3);
    EXPECT_NEAR(back.iLatY, point.iLatY, 3);

    // Z exactly 0: the meridians 90 degrees east and west keep their
    // longitude; at a pole every longitude is the same point and 0 is given.
    EXPECT_NEAR(V3DtoPointLL({1, 0, 0}).iLongX, 486000000, 1);
    EXPECT_NEAR(V3DtoPointLL({-0.6L, 0.8L, 0}).iLongX, -486000000, 1);
    const TPointLL pole = V3DtoPointLL({0, 1, 0});
    EXPECT_EQ(pole.iLongX, 0);
    EXPECT_NEAR(pole.iLatY, 486000000, 1);
    EXPECT_EQ(V3DtoPointLL({0, -1, 0}).iLongX, 0);
}

TEST(GeodesyAtlasVectors, VectorProducts)
{
    const TV3D x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const TV3D cross = V3DCross(x, y);
    EXPECT_EQ(cross.X, 0.0L);
    EXPECT_EQ(cross.Y, 0.0L);
    EXPECT_EQ(cross.Z, 1.0L);
    const TV3D scaled = V3DCross({0, 0, 3}, {2, 0, 0}); // normalised
    EXPECT_EQ(scaled.Y, 1.0L);
    EXPECT_EQ(V3DDot({1, 2, 3}, {4, -5, 6}), 12.0L);
    EXPECT_EQ(V3DDot(x, z), 0.0L);

    // A vector this short is left as it is, so the result of V3DNormalize need not have length 1.
    TV3D tiny{1e-6L, 0, 0};
    V3DNormalize(tiny);
    EXPECT_EQ(tiny.X, 1e-6L);
    const TV3D unit = V3D(3, 0, 4);
    EXPECT_EQ(unit.X, 0.6L);
    EXPECT_EQ(unit.Z, 0.8L);
}

TEST(GeodesyAtlasVectors, QuaternionsAndMatrices)
{
    const TMatrix identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(QuatToMatrix({0, 0, 0, 1}), identity);

    // A generic quaternion, element by element.
    const TMatrix m = QuatToMatrix({0.1L, 0.2L, 0.3L, 0.4L});
    // Elements run row by row and a quaternion is given as X, Y, Z, W: element 1 is 2 * (XY + ZW)
    // = 2 * (0.02 + 0.12).
    const long double expected[9] = {1 - 2 * (0.04L + 0.09L), 2 * (0.02L + 0.12L),     2 * (0.03L - 0.08L),
                                     2 * (0.02L - 0.12L),     1 - 2 * (0.01L + 0.09L), 2 * (0.06L + 0.04L),
                                     2 * (0.03L + 0.08L),     2 * (0.06L - 0.04L),     1 - 2 * (0.01L + 0.04L)};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-18L) << i;
    EXPECT_EQ(MatrixTranspose(m)[1], m[3]);
    EXPECT_EQ(MatrixTranspose(m)[6], m[2]);

    // The axis is not normalised; a negative angle turns +Z toward +X about +Y.
    const TQuat q = AxisAngleToQuat({0, 2, 0}, kPi);
    // The axis of length 2 is multiplied by the sine of half the angle, sin(90 degrees) = 1. A
    // caller that wants a pure rotation must pass an axis of length 1.
    EXPECT_EQ(q.Y, 2.0L);
    EXPECT_NEAR(q.W, 0.0L, 1e-18L);
    const TV3D turned = V3DMatrixMul(QuatToMatrix(AxisAngleToQuat({0, 1, 0}, -kPi / 2)), {0, 0, 1});
    EXPECT_NEAR(turned.X, 1.0L, 1e-18L);
    EXPECT_NEAR(turned.Z, 0.0L, 1e-18L);

    TMatrix doubled = identity;
    MatrixScale(doubled, 2);
    EXPECT_EQ(doubled[4], 2.0L);
    EXPECT_EQ(doubled[1], 0.0L);

    // Euler angles (0, 0, 0) turn the globe half a turn about X; (180, 0, 0) not at all.
    const TQuat half = EulerToQuat(0, 0, 0);
    EXPECT_EQ(half.X, 1.0L);
    EXPECT_NEAR(half.W, 0.0L, 1e-18L);
    const TQuat none = EulerToQuat(180, 0, 0);
    EXPECT_NEAR(none.X, 0.0L, 1e-18L);
    EXPECT_EQ(none.W, 1.0L);
}

} // namespace
