/*
 * Checks that the numeric helpers give Delphi's results for rounding, number text, parsing and day
 * counts. The tables concentrate on borders such as exact ties, the switch to exponent form and
 * input just outside the accepted grammar. Failure is expected as an empty optional or the
 * caller's fallback value.
 */
#include "DelphiNumerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace delphi;

// Only exact ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, but 2.5001 gives 3.
TEST(VocabDelphiNumerics, RoundsHalfToEven)
{
    const struct
    {
        long double value;
        std::int64_t expected;
    } cases[] = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {3.5L, 4},
        {-0.5L, 0},
        {-1.5L, -2},
        {-2.5L, -2},
        {2.4999L, 2},
        {2.5001L, 3},
        {-2.5001L, -3},
        {1e12L + 0.5L, 1000000000000LL},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Round(c.value), c.expected) << static_cast<double>(c.value);
    // Truncation goes toward zero; rounding down would give -3 here.
    EXPECT_EQ(Trunc(-2.9L), -2);
    EXPECT_EQ(Trunc(2.9L), 2);
}

// Plain notation reaches fifteen digits before the point, so 1e14 is written out and 1e15 becomes
// "1E15". At the small end 0.00001 stays plain and 0.0000015 turns into "1.5E-6".
TEST(VocabDelphiNumerics, FormatsFifteenSignificantDigits)
{
    const struct
    {
        long double value;
        const char *expected;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {-1.5L, "-1.5"},
        {0.1L, "0.1"},
        {123.456L, "123.456"},
        {1.0L / 3.0L, "0.333333333333333"},
        {2.0L / 3.0L, "0.666666666666667"},
        {100000000000000.0L, "100000000000000"},
        {1e15L, "1E15"},
        {1.5e20L, "1.5E20"},
        {0.00001L, "0.00001"},
        {0.0000015L, "1.5E-6"},
        {-0.000001L, "-1E-6"},
        {12345.678901234567L, "12345.6789012346"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FloatToStr(c.value).toStdString(), c.expected);
}

TEST(VocabDelphiNumerics, ParsesDotOrCommaAndRejectsGarbage)
{
    EXPECT_EQ(TryStrToFloat(QStringLiteral("12.5")), 12.5);
    EXPECT_EQ(TryStrToFloat(QStringLiteral("12,5")), 12.5);
    EXPECT_EQ(TryStrToFloat(QStringLiteral(" -3,30 ")), -3.3);
    EXPECT_EQ(TryStrToFloat(QStringLiteral("1E3")), 1000.0);
    EXPECT_EQ(TryStrToFloat(QStringLiteral(".5")), 0.5);
    // "1e999" is well formed but exceeds a double's range, so it is refused too.
    for (const char *bad : {"", " ", "abc", "1.2.3", "1,2,3", "12a", "1e", "nan", "inf", "1e999"})
        EXPECT_FALSE(TryStrToFloat(QString::fromLatin1(bad)).has_value()) << bad;
    EXPECT_EQ(StrToFloatDef(QStringLiteral("x"), 7.0), 7.0);
}

TEST(VocabDelphiNumerics, DateTimeCountsDaysSince1899)
{
    const QDateTime noon(QDate(2000, 1, 1), QTime(12, 0), Qt::UTC);
    // 36526 whole days lie between 1899-12-30 and 2000-01-01, and noon adds the half.
    EXPECT_DOUBLE_EQ(FromQDateTime(noon), 36526.5);
    EXPECT_EQ(ToQDateTimeUtc(36526.5), noon);
    EXPECT_EQ(ToQDateTimeUtc(0).date(), QDate(1899, 12, 30));
    // Before the epoch the fraction still counts forward from midnight.
    EXPECT_EQ(ToQDateTimeUtc(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC));
    const QDateTime withMs(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC);
    // The last millisecond of a leap day must survive the trip through a fractional day without
    // slipping.
    EXPECT_EQ(ToQDateTimeUtc(FromQDateTime(withMs)), withMs);
}

TEST(VocabDelphiNumerics, FailedArithmeticGivesTheFallback)
{
    EXPECT_EQ(DivideOr(1, 0, 0), 0);
    EXPECT_EQ(DivideOr(6, 3, 0), 2);
    EXPECT_EQ(FiniteOr(std::numeric_limits<long double>::infinity(), -1), -1);
    EXPECT_EQ(FiniteOr(std::nanl(""), 5), 5);
    // The quotient overflows although the divisor is written as nonzero, so the fallback 9 comes
    // back.
    EXPECT_EQ(DivideOr(std::numeric_limits<long double>::max(), 1e-4000L, 9), 9);
}
