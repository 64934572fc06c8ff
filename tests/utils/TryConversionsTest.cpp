/*
 * Feeds the same input to both forms of a conversion and compares the outcomes, from degrees and
 * points through decimal rounding to number texts. Good degrees are compared with the raising
 * form's own result, not with a literal, so a change that shifts both forms alike would pass here.
 * The text cases carry expected values of their own.
 */
#include "AtlasSysUtils.h"
#include "DelphiNumerics.h"
#include "mtGlobeUtils.h"
#include "mtUtils.h"

#include <gtest/gtest.h>

#include <limits>

// The conversions that loops over legs and points take give nothing where
// their raising forms raise, and the same value everywhere else.

namespace {

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

TEST(UtilsTryConversions, DegreesGiveNothingWhereTheRaisingFormRaises)
{
    for (const long double degrees : {0.0L, 10.1L, -179.999L, 180.0L, 359.5L, 1.0e-300L, 1.0e12L})
        EXPECT_EQ(TryDDToGlobeUnits(degrees), DDToGlobeUnits(degrees)) << static_cast<double>(degrees);
    // The same comparison with double arguments; 1.0e-310 lies below the smallest normal double.
    for (const double degrees : {0.0, 10.1, -33.8568, 1.0e-310})
        EXPECT_EQ(TryDDToGlobeUnits(degrees), DDToGlobeUnits(degrees)) << degrees;
    // A finite value fails too once its whole degrees do not fit 64 bits: 1.0e19 is above 2^63,
    // about 9.22e18.
    for (const long double degrees : {kInfinity, -kInfinity, kNaN, 1.0e19L, -1.0e30L}) {
        EXPECT_EQ(TryDDToGlobeUnits(degrees), std::nullopt) << static_cast<double>(degrees);
        EXPECT_THROW(DDToGlobeUnits(degrees), EMathError) << static_cast<double>(degrees);
    }
    EXPECT_EQ(TryDDToPointLL(4.5L, 51.9L), DDToPointLL(4.5L, 51.9L));
    // One bad coordinate is enough to void the whole point.
    EXPECT_EQ(TryDDToPointLL(4.5L, kNaN), std::nullopt);
    EXPECT_EQ(TmtGlobeUtils::TryDecimalToPointLL(-200.0L, 10.0L), TmtGlobeUtils::DecimalToPointLL(-200.0L, 10.0L));
    EXPECT_EQ(TmtGlobeUtils::TryGeoPointToPointLL({std::numeric_limits<double>::infinity(), 0.0}), std::nullopt);
    EXPECT_THROW(TmtGlobeUtils::GeoPointToPointLL({std::numeric_limits<double>::infinity(), 0.0}), EMathError);
}

TEST(UtilsTryConversions, RoundingGivesNothingOutsideTheSixtyFourBitRange)
{
    EXPECT_EQ(TmtGlobeUtils::TryDecimalPlaces(1.23456789012345L, 10),
              TmtGlobeUtils::DecimalPlaces(1.23456789012345L, 10));
    // Ten places scale 1.0e10 to 1.0e20, past the 64-bit limit, although the value itself would
    // fit.
    EXPECT_EQ(TmtGlobeUtils::TryDecimalPlaces(1.0e10L, 10), std::nullopt);
    EXPECT_EQ(TmtGlobeUtils::TryDecimalPlaces(kNaN, 2), std::nullopt);
    EXPECT_THROW(TmtGlobeUtils::DecimalPlaces(1.0e10L, 10), EMathError);
}

TEST(UtilsTryConversions, TextsGiveNothingWhereTheRaisingFormRaises)
{
    // Leading blanks and a sign are accepted, a trailing blank is not. 2147483648 is one above the
    // largest 32-bit int.
    const struct
    {
        const char *Text;
        std::optional<int> Integer;
    } integers[] = {{"42", 42},
                    {"  -7", -7},
                    {"+3", 3},
                    {"2147483647", 2147483647},
                    {"2147483648", std::nullopt},
                    {"4 ", std::nullopt},
                    {"", std::nullopt},
                    {"x1", std::nullopt}};
    for (const auto &entry : integers) {
        const QString text = QString::fromLatin1(entry.Text);
        EXPECT_EQ(delphi::TryStrToInt(text), entry.Integer) << entry.Text;
        if (entry.Integer) {
            EXPECT_EQ(delphi::StrToInt(text), *entry.Integer) << entry.Text;
        } else {
            EXPECT_THROW(delphi::StrToInt(text), delphi::EConvertError) << entry.Text;
        }
    }

    EXPECT_EQ(mtUtils::TryStrToFloatAny(QString()), 0.0);
    // A comma works as the decimal separator.
    EXPECT_EQ(mtUtils::TryStrToFloatAny(QStringLiteral("12,5")), 12.5);
    EXPECT_EQ(mtUtils::TryStrToFloatAny(QStringLiteral("12.5x")), std::nullopt);
    EXPECT_THROW(mtUtils::StrToFloatAny(QStringLiteral("12.5x")), mtUtils::EConvertError);
}

} // namespace
