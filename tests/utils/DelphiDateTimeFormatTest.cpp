/*
 * Checks the text FormatDateTime writes for Delphi patterns. Utc turns calendar fields into the
 * day count that the formatter takes, and the result is compared as a whole string. Patterns
 * outside the supported set must throw instead of yielding wrong text.
 */
#include "DelphiDateTimeFormat.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace delphi;

namespace {

TDateTime Utc(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond, int AMs = 0)
{
    return FromQDateTime(QDateTime(QDate(AYear, AMonth, ADay), QTime(AHour, AMinute, ASecond, AMs), Qt::UTC));
}

} // namespace

TEST(GeodesyDateTimeFormat, WritesThePatternsTheProgramUses)
{
    // Single-digit fields and 45 ms make padding visible: "zzz" gives 045 but "z" gives 45.
    const TDateTime moment = Utc(2024, 3, 5, 7, 8, 9, 45);
    const struct
    {
        const char *format;
        const char *expected;
    } cases[] = {
        {"yyyy/mm/dd hh:nn", "2024/03/05 07:08"},
        {"yyyy-MM-dd HH:mm", "2024-03-05 07:08"},
        {"yyyymmdd-hhmmss", "20240305-070809"},
        {"MM/DD", "03/05"},
        {"ddhh", "0507"},
        {"yy/m/d h:n:s", "24/3/5 7:8:9"},
        {"hh:nn:ss.zzz", "07:08:09.045"},
        {"z", "45"},
        {"yyyy mm", "2024 03"},
        // Only letters decide whether "mm" follows an hour: quoted text does not.
        {"hh 'x' mm", "07 x 08"},
        {"hh x mm", "07 x 03"},
        {"'at' hh\"h\"", "at 07h"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(c.format), moment).toStdString(), c.expected) << c.format;
}

TEST(GeodesyDateTimeFormat, RoundsToTheMillisecondAcrossMidnight)
{
    // 0.4 ms before midnight is midnight, as the original decoding rounds to milliseconds.
    const TDateTime almostMidnight = Utc(2023, 12, 31, 0, 0, 0) + 1.0 - 0.0004 / 86400000.0 * 1000.0;
    // The rounding must carry through every field: the time wraps to zero, and day, month and year
    // all move on.
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss.zzz"), almostMidnight).toStdString(),
              "2024/01/01 00:00:00.000");
    // The unset value is formatted as day zero of the count, with no special text.
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn"), kUnsetDateTime).toStdString(), "1899/12/30 00:00");
}

TEST(GeodesyDateTimeFormat, RefusesSpecifiersItDoesNotWrite)
{
    for (const char *format :
         {"mmm", "mmmm", "ddd", "dddd", "ddddd", "c", "t", "tt", "hh:nn am/pm", "h a/p", "ee", "gg"})
        EXPECT_THROW(FormatDateTime(QString::fromLatin1(format), 45000.5), std::invalid_argument) << format;
    // A lone "a" is no am/pm marker and is copied.
    EXPECT_EQ(FormatDateTime(QStringLiteral("a hh"), 45000.5).toStdString(), "a 12");
}
