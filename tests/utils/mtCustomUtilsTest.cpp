/*
 * Checks helpers for time offsets, date texts, array edits, float comparison and coordinate texts,
 * largely through tables of inputs and expected results. Two packed notations run through the
 * cases: an offset of 5.30 means 5 hours 30 minutes, and 12.3030 degrees means 12 degrees, 30
 * minutes and 30 seconds. The tests that depend on the computer's zone share a fixture that
 * changes TZ for the whole process and puts it back afterwards.
 */
#include "mtCustomUtils.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

using delphi::TDateTime;

namespace {

// The QDateTime is marked as UTC so that its fields are not read in the zone of the machine
// running the tests.
TDateTime Utc(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond, int AMs = 0)
{
    return delphi::FromQDateTime(QDateTime(QDate(AYear, AMonth, ADay), QTime(AHour, AMinute, ASecond, AMs), Qt::UTC));
}

std::string Text(const QString &AText)
{
    return AText.toStdString();
}

} // namespace

TEST(GeodesyTimeGap, HoursMinutesToMinutes)
{
    // The two digits after the point are minutes, not a fraction of an hour: 5.30 gives 5 * 60 +
    // 30 = 330, and 5.5 is 5 hours 50 minutes. The sign covers both parts, so -3.30 gives -(180 +
    // 30) = -210.
    const struct
    {
        double gap;
        int minutes;
    } cases[] = {
        {5.30, 330}, {5.45, 345}, {5.50, 350}, {5.5, 350},    {12.45, 765}, {14.00, 840},  {9, 540},
        {0, 0},      {0.01, 1},   {0.59, 59},  {-3.30, -210}, {-0.30, -30}, {-9.30, -570}, {-12.00, -720},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TmtCustomUtils::TimeGapToMin(c.gap), c.minutes) << c.gap;
}

TEST(GeodesyTimeGap, MinutesToHoursMinutes)
{
    // Minutes fill two decimals, so 65 becomes 1.05 and not 1.5. With zero hours the sign has to
    // survive on the fraction alone, as in -30 to -0.30.
    const struct
    {
        int minutes;
        double gap;
    } cases[] = {
        {330, 5.30}, {65, 1.05}, {345, 5.45}, {765, 12.45}, {840, 14.00},  {540, 9},
        {0, 0},      {59, 0.59}, {-1, -0.01}, {-30, -0.30}, {-210, -3.30}, {-720, -12},
    };
    // The comparison is exact: the result must be the very double the literal gives, not one that
    // merely comes close.
    for (const auto &c : cases)
        EXPECT_EQ(TmtCustomUtils::MinToTimeGapHour(c.minutes), c.gap) << c.minutes;
    // INT_MIN has no positive counterpart in an int, so negating it first would overflow.
    // 2147483648 minutes are 35791394 hours and 8 minutes.
    EXPECT_EQ(TmtCustomUtils::MinToTimeGapHour(INT_MIN), -35791394.08);
}

TEST(GeodesyTimeGap, MinutesSurviveTheRoundTrip)
{
    // Goes through each minute from -26 to +26 hours, because only some gaps expose binary
    // rounding: 0.29 * 100 falls just below 29 in a double, and plain truncation would lose a
    // minute.
    for (int minutes = -26 * 60; minutes <= 26 * 60; ++minutes)
        ASSERT_EQ(TmtCustomUtils::TimeGapToMin(TmtCustomUtils::MinToTimeGapHour(minutes)), minutes);
}

// The computer's offset comes from the system's time zone; each case sets a
// fixed POSIX zone, which needs no zone database.
class GeodesyLocalTime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The text is copied because a later setenv may invalidate the pointer that getenv
        // returned. The optional stays empty if TZ was not set.
        if (const char *zone = std::getenv("TZ"))
            FSavedZone = zone;
    }
    void TearDown() override
    {
        // A variable that was not set before is removed again, since an empty TZ is not the same
        // as none.
        if (FSavedZone)
            setenv("TZ", FSavedZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void UseZone(const char *AZone)
    {
        setenv("TZ", AZone, 1);
        // The C library may go on using the zone it has already read until tzset runs, so this
        // call has to follow setenv.
        tzset();
    }

private:
    std::optional<std::string> FSavedZone;
};

TEST_F(GeodesyLocalTime, OffsetFollowsTheSystemZone)
{
    // POSIX zone texts count west as positive, the reverse of the offsets expected here:
    // <+0530>-5:30 is 330 minutes ahead of UTC. The part in angle brackets is only the zone's
    // name.
    const struct
    {
        const char *zone;
        int minutes;
        double gap;
    } cases[] = {
        {"UTC0", 0, 0},
        {"<+0530>-5:30", 330, 5.30},
        {"<+0545>-5:45", 345, 5.45},
        {"<+1245>-12:45", 765, 12.45},
        {"<+14>-14", 840, 14.00},
        {"<-0330>3:30", -210, -3.30},
        {"<-0030>0:30", -30, -0.30},
        {"<-12>12", -720, -12},
    };
    for (const auto &c : cases) {
        UseZone(c.zone);
        EXPECT_EQ(TmtCustomUtils::LocalTimeGapMin(), c.minutes) << c.zone;
        EXPECT_EQ(TmtCustomUtils::LocalTimeGap(), c.gap) << c.zone;
    }
}

TEST_F(GeodesyLocalTime, GmtTimeIsUtcWhateverTheZone)
{
    // In this zone a result given in local time would be 5.5 hours off, far outside the tolerance
    // below.
    UseZone("<+0530>-5:30");
    // Day 25569 of the TDateTime count is the Unix epoch; the seconds since then are added as
    // days.
    const TDateTime fromSystemClock = 25569.0 + static_cast<double>(std::time(nullptr)) / 86400.0;
    // Two seconds of slack cover the whole-second steps of std::time and the time that passes
    // between the two clock reads.
    EXPECT_NEAR(TmtCustomUtils::GetGMTTime(), fromSystemClock, 2.0 / 86400.0);
}

TEST(GeodesyTimeText, LocalTimeWithZone)
{
    const TDateTime noon = Utc(2024, 3, 15, 12, 0, 0);
    // Behind the hours, mm gives minutes; in the slash formats of a later test it follows the year
    // and gives the month, and nn stands for the minutes.
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    // One moment is shown at several offsets, and the date moves along: 12:00 plus 12 hours 45
    // minutes is 00:45 on the 16th. The flag adds the suffix without changing the time, and a zero
    // offset is written as plain GMT.
    const struct
    {
        double gap;
        bool zone;
        const char *expected;
    } cases[] = {
        {0, true, "2024-03-15 12:00 (GMT)"},
        {9, true, "2024-03-15 21:00 (GMT+09:00)"},
        {5.30, true, "2024-03-15 17:30 (GMT+05:30)"},
        {5.45, true, "2024-03-15 17:45 (GMT+05:45)"},
        {12.45, true, "2024-03-16 00:45 (GMT+12:45)"},
        {14.00, true, "2024-03-16 02:00 (GMT+14:00)"},
        {-3.30, true, "2024-03-15 08:30 (GMT-03:30)"},
        // Under an hour west of UTC the sign must not vanish with the zero hours.
        {-0.30, true, "2024-03-15 11:30 (GMT-00:30)"},
        {-12, true, "2024-03-15 00:00 (GMT-12:00)"},
        {9, false, "2024-03-15 21:00"},
        {-3.30, false, "2024-03-15 08:30"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Text(TmtCustomUtils::GetTimeStr(format, noon, c.gap, c.zone)), c.expected) << c.gap;
}

TEST(GeodesyTimeText, NoTimeGivesNoText)
{
    // A time of 0 counts as no time, so even the requested zone suffix is left out.
    EXPECT_EQ(Text(TmtCustomUtils::GetTimeStr(QStringLiteral("yyyy-MM-dd HH:mm"), 0, 9, true)), "");
}

TEST(GeodesyTimeText, WholeSecondsAndDateChanges)
{
    // Milliseconds are dropped, not rounded up into the next minute.
    EXPECT_EQ(Text(TmtCustomUtils::GetTimeStr(QStringLiteral("hh:nn:ss"), Utc(2024, 3, 15, 12, 0, 59, 700), 0, false)),
              "12:00:59");
    EXPECT_EQ(
        Text(TmtCustomUtils::GetTimeStr(QStringLiteral("yyyy/mm/dd hh:nn"), Utc(2023, 12, 31, 22, 0, 0), 5.30, false)),
        "2024/01/01 03:30");
    // 02:00 on 1 March less 3 hours 30 minutes falls on the leap day.
    EXPECT_EQ(
        Text(TmtCustomUtils::GetTimeStr(QStringLiteral("yyyy/mm/dd hh:nn"), Utc(2024, 3, 1, 2, 0, 0), -3.30, false)),
        "2024/02/29 22:30");
    // A typhoon spot: 16th 23:00 UTC seen nine hours ahead.
    EXPECT_EQ(Text(TmtCustomUtils::GetTimeStr(QStringLiteral("ddhh"), Utc(2024, 8, 16, 23, 0, 0), 9, true)),
              "1708 (GMT+09:00)");
}

TEST(GeodesyMonthText, MonthAndDay)
{
    // The month is read from the first two characters, and the day is copied as written from
    // behind the separator: 09/5 keeps its single digit, and a lone 1 leaves a trailing blank. A
    // number outside 1 to 12, such as 00, 13 or -1, gives empty text instead of raising.
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"03-15", "Mar 15"}, {"03/15", "Mar 15"}, {"01/01", "Jan 01"}, {"12/31", "Dec 31"}, {"09/5", "Sep 5"},
        {"1", "Jan "},       {"00/15", ""},       {"13/01", ""},       {"-1/01", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Text(TmtCustomUtils::MonthToString(QString::fromLatin1(c.text))), c.expected) << c.text;
}

TEST(GeodesyMonthText, MonthThatIsNoNumberRaises)
{
    // With 3-15 the first two characters are "3-", which is no number, whereas the "-1" of the
    // test above is one. The last text needs fromUtf8 because its digit lies outside Latin-1.
    for (const char *text : {"", "ab/15", "3-15", "-/01", "+/01", " /01", "٣/15"})
        EXPECT_THROW(TmtCustomUtils::MonthToString(QString::fromUtf8(text)), delphi::EConvertError) << text;
    // The integer reader on its own takes a leading blank or sign, but no trailing white space,
    // fraction or hexadecimal prefix.
    EXPECT_EQ(delphi::StrToInt(QStringLiteral(" -42")), -42);
    EXPECT_EQ(delphi::StrToInt(QStringLiteral("+7")), 7);
    for (const char *text : {"", " ", "4 ", "4\n", "1.5", "0x10", "2147483648"})
        EXPECT_THROW(delphi::StrToInt(QString::fromLatin1(text)), delphi::EConvertError) << text;
}

namespace {

// Stands for the way-point and vessel records: a record that owns memory.
struct TNamedPoint
{
    int ID = 0;
    QString Name;
    // Comparing whole vectors of records with EXPECT_EQ relies on this member-by-member equality.
    friend bool operator==(const TNamedPoint &, const TNamedPoint &) = default;
};

// Passes only if the call throws std::out_of_range, or a type derived from it, with exactly this
// message. Any other exception leaves the helper and fails the calling test.
template <typename TCall>
void ExpectAssertionFailure(TCall ACall)
{
    try {
        ACall();
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range &error) {
        EXPECT_STREQ(error.what(), "Assertion failure");
    }
}

} // namespace

TEST(GeodesyArrayEdit, InsertsBeforeTheIndexOrAppends)
{
    std::vector<TGeoPoint> points{TGeoPoint::Create(1, 1), TGeoPoint::Create(2, 2)};
    TmtCustomUtils::InsertInArray(points, 0, TGeoPoint::Create(0, 0));
    // Each index applies to the array as the earlier insertions left it: it now holds 0, 1, 2, so
    // index 2 lands between 1 and 2.
    TmtCustomUtils::InsertInArray(points, 2, TGeoPoint::Create(1.5, 1.5));
    // An index equal to the size is still valid and appends.
    TmtCustomUtils::InsertInArray(points, points.size(), TGeoPoint::Create(3, 3));
    const std::vector<TGeoPoint> expected{TGeoPoint::Create(0, 0), TGeoPoint::Create(1, 1), TGeoPoint::Create(1.5, 1.5),
                                          TGeoPoint::Create(2, 2), TGeoPoint::Create(3, 3)};
    EXPECT_EQ(points, expected);

    TGeoPointsForSeca leg;
    TmtCustomUtils::InsertInArray(leg, 0, TGeoPointForSeca{10, 20, true});
    EXPECT_EQ(leg, (TGeoPointsForSeca{{10, 20, true}}));
}

TEST(GeodesyArrayEdit, DeletesAndKeepsTheOrder)
{
    std::vector<TNamedPoint> route{
        {1, QStringLiteral("A")}, {2, QStringLiteral("B")}, {3, QStringLiteral("C")}, {4, QStringLiteral("D")}};
    TmtCustomUtils::DeleteInArray(route, route.size() - 1);
    EXPECT_EQ(route,
              (std::vector<TNamedPoint>{{1, QStringLiteral("A")}, {2, QStringLiteral("B")}, {3, QStringLiteral("C")}}));
    // Removing index 1 leaves A and C, so the following index 0 takes out A and only C remains.
    TmtCustomUtils::DeleteInArray(route, 1);
    TmtCustomUtils::DeleteInArray(route, 0);
    EXPECT_EQ(route, (std::vector<TNamedPoint>{{3, QStringLiteral("C")}}));
    TmtCustomUtils::DeleteInArray(route, 0);
    EXPECT_TRUE(route.empty());
}

TEST(GeodesyArrayEdit, IndexOutsideTheArrayRaisesAndChangesNothing)
{
    // The limits differ by one: an insertion may use the size itself as index, a deletion must
    // stay below it. With two entries, 3 and 2 are therefore the first indexes to fail.
    const TGeoPointsForSeca original{{1, 1, false}, {2, 2, true}};
    TGeoPointsForSeca leg = original;
    ExpectAssertionFailure([&] { TmtCustomUtils::InsertInArray(leg, 3, TGeoPointForSeca{}); });
    ExpectAssertionFailure([&] { TmtCustomUtils::DeleteInArray(leg, 2); });
    // A negative index passed by a caller wraps to the largest one.
    ExpectAssertionFailure([&] { TmtCustomUtils::DeleteInArray(leg, static_cast<std::size_t>(-1)); });
    // The index has to be checked before an element is moved or the array is resized, or a failed
    // call would leave traces here.
    EXPECT_EQ(leg, original);

    std::vector<TNamedPoint> empty;
    ExpectAssertionFailure([&] { TmtCustomUtils::DeleteInArray(empty, 0); });
    ExpectAssertionFailure([&] { TmtCustomUtils::InsertInArray(empty, 1, TNamedPoint{}); });
    EXPECT_TRUE(empty.empty());
}

TEST(GeodesyFloatCompare, GapMustBeStrictlyLarger)
{
    // Values are equal while their distance is below the limit: 0.25 passes at 0.5, a distance of
    // exactly 0.5 does not. These numbers are exact in binary, so the boundary itself is tested.
    EXPECT_TRUE(TmtCustomUtils::IsEqualFloat(1.0, 1.25, 0.5));
    EXPECT_TRUE(TmtCustomUtils::IsEqualFloat(1.25, 1.0, 0.5));
    EXPECT_FALSE(TmtCustomUtils::IsEqualFloat(1.0, 1.5, 0.5));
    EXPECT_FALSE(TmtCustomUtils::IsEqualFloat(-1.0, -1.5, 0.5));
    // No distance is below a limit of 0, yet identical values must still count as equal.
    EXPECT_TRUE(TmtCustomUtils::IsEqualFloat(2.0, 2.0, 0));
    EXPECT_FALSE(TmtCustomUtils::IsEqualFloat(2.0, 2.0000001, 0));
}

TEST(GeodesyFloatCompare, NoLocalEcaIsIgnored)
{
    // The type is local to this test, so the call compiles only if the function accepts any
    // suitable record with a Polygon member rather than one fixed type.
    struct TAreaPolygon
    {
        std::vector<TGeoPoint> Polygon;
    };
    EXPECT_FALSE(TmtCustomUtils::IsInIgnoredLocalECA(121.5, 31.2));
    EXPECT_FALSE(TmtCustomUtils::IsInIgnoredLocalECA(
        TAreaPolygon{{TGeoPoint::Create(121.5, 31.2), TGeoPoint::Create(122, 30)}}));
    EXPECT_FALSE(TmtCustomUtils::IsInIgnoredLocalECA(TAreaPolygon{}));
}

TEST(GeodesyDegreeMinute, DecimalToDegreesMinutes)
{
    // The fraction of a degree is turned into minutes and packed behind the point: 12.75 has 0.75
    // * 60 = 45 minutes and becomes 12.45. Parts of a minute follow as further decimals, so
    // 12.508333 with its 30.49998 minutes becomes 12.3049998.
    const struct
    {
        long double value;
        long double dm;
    } cases[] = {
        {12.5L, 12.3L},
        {-12.5L, -12.3L},
        {12.75L, 12.45L},
        {0.25L, 0.15L},
        {12.508333L, 12.3049998L},
        {12, 12},
        {0, 0},
        {180, 180},
        {-90, -90},
        // Ten decimals at most, rounded.
        {1.0L / 3.0L, 0.2L},
        {10.123456789012L, 10.0740740734L},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TmtCustomUtils::Decimal2DM(c.value), c.dm) << static_cast<double>(c.value);
}

TEST(GeodesyDegreeMinute, DecimalToDegreesMinutesSeconds)
{
    // 0.508333 degrees is 30 minutes and 29.9988 seconds, which packs to 12.30299988; hence the
    // wider tolerance around 12.3030.
    EXPECT_NEAR(TmtCustomUtils::Decimal2DMS(12.508333L), 12.3030L, 1e-6L);
    EXPECT_NEAR(TmtCustomUtils::Decimal2DMS(-12.508333L), -12.3030L, 1e-6L);
    EXPECT_NEAR(TmtCustomUtils::Decimal2DMS(35.5L), 35.30L, 1e-12L);
    // 0.8688 * 60 = 52.128 minutes, and 0.128 * 60 = 7.68 seconds. Seconds below ten keep their
    // leading zero, giving 52 and 0768.
    EXPECT_NEAR(TmtCustomUtils::Decimal2DMS(-33.8688L), -33.520768L, 1e-12L);
    EXPECT_EQ(TmtCustomUtils::Decimal2DMS(139), 139);
    EXPECT_EQ(TmtCustomUtils::Decimal2DMS(0), 0);
}

TEST(GeodesyDegreeMinute, ReadBackToDecimal)
{
    // 30 minutes 30 seconds is 0.508333... degrees without end; the exact match requires the
    // result to be rounded to ten decimals.
    EXPECT_EQ(TmtCustomUtils::DMS2Decimal(12.3030L), 12.5083333333L);
    EXPECT_EQ(TmtCustomUtils::DMS2Decimal(-12.3030L), -12.5083333333L);
    EXPECT_EQ(TmtCustomUtils::DM2Decimal(12.3L), 12.5L);
    EXPECT_EQ(TmtCustomUtils::DM2Decimal(-12.45L), -12.75L);
    EXPECT_EQ(TmtCustomUtils::DM2Decimal(0.15L), 0.25L);
    EXPECT_EQ(TmtCustomUtils::DM2Decimal(12), 12);
    EXPECT_EQ(TmtCustomUtils::DMS2Decimal(-180), -180);
    // Without digits for the seconds they count as zero.
    EXPECT_EQ(TmtCustomUtils::DMS2Decimal(12.30L), 12.5L);
}

TEST(GeodesyDegreeMinute, RoundTripsKeepThePosition)
{
    // Each direction may round, so the position is compared within a tolerance; the way through
    // seconds is allowed ten times as much.
    for (const long double value : {35.5041666667L, -33.8688L, 151.2093L, 0.0001L, -179.999L, 89.9999L, 1.0L / 7.0L}) {
        EXPECT_NEAR(TmtCustomUtils::DM2Decimal(TmtCustomUtils::Decimal2DM(value)), value, 1e-9L)
            << static_cast<double>(value);
        EXPECT_NEAR(TmtCustomUtils::DMS2Decimal(TmtCustomUtils::Decimal2DMS(value)), value, 1e-8L)
            << static_cast<double>(value);
    }
}

TEST(GeodesyDegreeMinute, TinyValuesStayTiny)
{
    // Below 1e-5 the general text is scientific ("1.5E-6"); its digits are no
    // degrees and must not turn into one.
    EXPECT_NEAR(TmtCustomUtils::Decimal2DM(1.5e-6L), 9e-7L, 1e-15L);
    // Behind the point, 9e-7 stands for 0.00009 minutes, and 0.00009 / 60 = 1.5e-6 degrees.
    EXPECT_NEAR(TmtCustomUtils::DM2Decimal(-9e-7L), -1.5e-6L, 1e-15L);
    // 1.5e-6 * 3600 = 0.0054 seconds, packed four places further right as 5.4e-7.
    EXPECT_NEAR(TmtCustomUtils::Decimal2DMS(1.5e-6L), 5.4e-7L, 1e-12L);
}

TEST(GeodesyCoordinateText, PositionTexts)
{
    // The sign becomes the letter and the figures are unsigned. Latitudes are held to 90 and
    // longitudes to 180, so 95 and 200 print as those limits, and a negative space counts as none.
    // A negative value as small as -0.00000009 prints as zero with N or E, while -0.0000002 still
    // gives S.
    const struct
    {
        long double lat;
        long double lon;
        int space;
        const char *expected;
    } cases[] = {
        {35.5L, 139.75L, 2, "35º 30' 00\" N  139º 45' 00\" E"},
        {-33.8688L, 151.2093L, 2, "33º 52' 07\" S  151º 12' 33\" E"},
        {51.4779L, -0.0015L, 1, "51º 28' 40\" N 0º 00' 05\" W"},
        {0, 0, 0, "0º 00' 00\" N0º 00' 00\" E"},
        {0, 0, 5, "0º 00' 00\" N     0º 00' 00\" E"},
        {0, 0, -3, "0º 00' 00\" N0º 00' 00\" E"},
        {90, 180, 2, "90º 00' 00\" N  180º 00' 00\" E"},
        {-90, -180, 2, "90º 00' 00\" S  180º 00' 00\" W"},
        {95, 200, 2, "90º 00' 00\" N  180º 00' 00\" E"},
        {-95, -200, 2, "90º 00' 00\" S  180º 00' 00\" W"},
        {-0.00000001L, -0.00000009L, 2, "0º 00' 00\" N  0º 00' 00\" E"},
        {-0.0000002L, 0.0000015L, 2, "0º 00' 00\" S  0º 00' 00\" E"},
        // Hundredths of a second are dropped, not rounded.
        {12.0083319L, 0, 2, "12º 00' 29\" N  0º 00' 00\" E"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Text(TmtCustomUtils::DecimalCoordToStr(c.lat, c.lon, c.space)), c.expected)
            << static_cast<double>(c.lat) << " " << static_cast<double>(c.lon);
}

TEST(GeodesyCoordinateText, SixtySecondsAndMinutesCarry)
{
    // 0.0166666 degrees is 59.99976 seconds and prints as a full minute, although 29.99484 seconds
    // in the table above print as 29. The carry has to run on through minutes into degrees, or
    // 12.99999999 would show 60 in one of its fields.
    const struct
    {
        long double value;
        const char *expected;
    } cases[] = {
        {12.0166666L, "12º 01' 00\" N  0º 00' 00\" E"},
        {12.99999999L, "13º 00' 00\" N  0º 00' 00\" E"},
        {12.99999999999L, "13º 00' 00\" N  0º 00' 00\" E"},
        {-89.99999999L, "90º 00' 00\" S  0º 00' 00\" E"},
    };
    // Leaving out the space argument puts two blanks between the halves.
    for (const auto &c : cases)
        EXPECT_EQ(Text(TmtCustomUtils::DecimalCoordToStr(c.value, 0)), c.expected) << static_cast<double>(c.value);
    // A longitude carried up to 180 keeps the letter of its own sign, so the same meridian can
    // print as E or W.
    EXPECT_EQ(Text(TmtCustomUtils::DecimalCoordToStr(0, 179.9999999L)), "0º 00' 00\" N  180º 00' 00\" E");
    EXPECT_EQ(Text(TmtCustomUtils::DecimalCoordToStr(0, -179.9999999L)), "0º 00' 00\" N  180º 00' 00\" W");
}

TEST(GeodesyCoordinateText, PointGivesLatitudeFirst)
{
    // Create takes the longitude first, so the arguments stand in the opposite order to the text.
    EXPECT_EQ(Text(TmtCustomUtils::DecimalCoordToStr(TGeoPoint::Create(139.75, 35.5))),
              "35º 30' 00\" N  139º 45' 00\" E");
}
