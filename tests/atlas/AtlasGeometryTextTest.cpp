/*
 * Checks the text and number helpers: angles formatted through percent patterns, strict number
 * parsing, bounding rectangles, directory tests and rounding division. Tables pair inputs with
 * expected results, including failures, which appear as an exception or, for MulDiv, as -1.
 */
#include "AtlasSysUtils.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AtlasGeometryText, GlobeUnitsThroughPatterns)
{
    struct Case
    {
        std::int32_t Value;
        const char *Pattern;
        const char *Expected;
    };
    // A minute is 90000 units, so -2745000 is 30.5 minutes south or west. A hemisphere letter
    // replaces the minus sign; without one the sign precedes the degrees even when they are 0. An
    // unknown code and a lone percent sign stay as they are.
    const Case cases[] = {
        {-2745000, "%D %M.%I'%N", "0 30.500'S"},
        {-2745000, "%D:%M", "-0:30"},
        {-2745000, "at %d:%m", "at -0:30"},
        {2745000, "%D %M'%E", "0 30'E"},
        {-2745000, "%D%e", "0W"},
        {54000000 + 90000 * 5 + 1500 * 7 + 250 * 3 + 17, "%D-%M-%S-%T-%U", "10-05-07-03-17"},
        {100, "%% %x %", "% x %"},
        {0, "%N", "N"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GlobeUnitsToStr(c.Value, QString::fromLatin1(c.Pattern)), QString::fromLatin1(c.Expected))
            << c.Pattern;
    // The lowest 32-bit value has no positive counterpart, so it cannot simply be negated. At
    // 5400000 units a degree it is about -397.7, cut to -397.
    EXPECT_EQ(GlobeUnitsToStr(std::numeric_limits<std::int32_t>::min(), QStringLiteral("%D")), QStringLiteral("-397"));
}

TEST(AtlasGeometryText, StrToExtendedTakesOnlyAPlainNumber)
{
    EXPECT_DOUBLE_EQ(static_cast<double>(StrToExtended(QStringLiteral("12.5"))), 12.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(StrToExtended(QStringLiteral("-.25e2"))), -25.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(StrToExtended(QStringLiteral("7"))), 7.0);
    for (const char *bad : {"12,5", " 1", "1 ", "", "abc", "1e", "1e99999", "0x10"}) {
        try {
            StrToExtended(QString::fromLatin1(bad));
            ADD_FAILURE() << bad;
        } catch (const EAtlasException &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("StrToExtended: Conversion failed for %1").arg(QLatin1String(bad)));
        }
    }
}

TEST(AtlasGeometryText, PointArrayRectAndDirectories)
{
    const QPoint points[] = {{5, -2}, {-3, 7}, {4, 1}};
    EXPECT_EQ(PointArrayRect(points), (TRect{-3, -2, 5, 7}));
    QTemporaryDir dir;
    EXPECT_TRUE(IsDirectory(dir.path()));
    EXPECT_FALSE(IsDirectory(dir.filePath(QStringLiteral("missing"))));
}

} // namespace

namespace {

TEST(AtlasGeometryArithmetic, MulDivRoundsHalvesAwayFromZeroAndAnswersMinusOneOnFailure)
{
    struct Case
    {
        std::int64_t A, B, C;
        std::int32_t Expected;
    };
    // 5 / 2 is 2.5 and becomes 3, or -3 when negative. A zero divisor or a result beyond 32 bits
    // gives -1.
    const Case cases[] = {
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {5, -1, 2, -3},
        {-5, -1, -2, -3},
        {7, 1, 3, 2},
        {8, 1, 3, 3},
        {1944000000, 1944000000, 1944000000, 1944000000},
        {1, 1, 0, -1},
        {3000000000, 1, 1, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MulDiv(c.A, c.B, c.C), c.Expected) << c.A << " x " << c.B << " / " << c.C;
    // Unlike MulDiv, halves go to the even neighbour: 2.5 to 2, -3.5 to -4.
    EXPECT_EQ(RoundToInt(2.5L), 2);
    EXPECT_EQ(RoundToInt(-3.5L), -4);
    EXPECT_THROW(RoundToInt(3e9L), EMathError);
}

} // namespace
