// Positions read from free text in the six notations, the degree-minute-
// second text of a position, and the fixed list of time zones.

#include "mtCoordinateText.h"

#include "DelphiNumerics.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <optional>

namespace {

// One text with the position it must give; an empty Expected means that the text must be refused.
struct TCoordinateCase
{
    const char16_t *Text;
    std::optional<TGeoPoint> Expected; // longitude, latitude
};

// In degrees; on the ground this is about a tenth of a millimetre, so it absorbs rounding of
// doubles and nothing else.
constexpr double kTolerance = 1e-9;

// googletest finds this function by argument-dependent lookup, so it must stay in the namespace of
// TCoordinateCase. A failure then shows the text instead of the bytes of the struct.
void PrintTo(const TCoordinateCase &ACase, std::ostream *AStream)
{
    *AStream << QString::fromUtf16(ACase.Text).toStdString();
}

class PorttableEntryCoordinateText : public ::testing::TestWithParam<TCoordinateCase>
{};

} // namespace

// The point starts at a recognisable position, longitude -1 and latitude -2. For a refused text
// that same position is expected afterwards, which proves that a failed read does not write to the
// caller's point.
TEST_P(PorttableEntryCoordinateText, ReadsTheNotationOrRefusesIt)
{
    const TCoordinateCase &c = GetParam();
    const TGeoPoint untouched = TGeoPoint::Create(-1, -2);
    TGeoPoint point = untouched;
    const bool read = ParseCoordinateText(QString::fromUtf16(c.Text), point);
    // Fatal, because comparing positions says nothing once the two sides disagree on whether the
    // text was read.
    ASSERT_EQ(read, c.Expected.has_value());
    const TGeoPoint expected = c.Expected.value_or(untouched);
    EXPECT_NEAR(point.Latitude, expected.Latitude, kTolerance);
    EXPECT_NEAR(point.Longitude, expected.Longitude, kTolerance);
}

// When both numbers could be latitudes, the first one is: -33.9 / 18.4 gives latitude -33.9. "100
// 100" is refused as it has no possible latitude. A comma may separate the two numbers but is no
// decimal sign, so "35.5,139.7" is read and "35,5 139,7" is not. Anything left over, such as a
// third number, refuses the whole text. Expected values are written in minutes: 45 minutes 30
// seconds is 45.5 / 60 of a degree.
INSTANTIATE_TEST_SUITE_P(
    PorttableEntryNotations, PorttableEntryCoordinateText,
    ::testing::Values(
        // Two decimal numbers: the one above 90 is the longitude.
        TCoordinateCase{u"35.5 139.7", TGeoPoint{139.7, 35.5}}, TCoordinateCase{u"139.7 35.5", TGeoPoint{139.7, 35.5}},
        TCoordinateCase{u"  -33.9 / 18.4 ", TGeoPoint{18.4, -33.9}},
        TCoordinateCase{u"35.5,139.7", TGeoPoint{139.7, 35.5}},
        TCoordinateCase{u"35.5° 139.7°", TGeoPoint{139.7, 35.5}}, TCoordinateCase{u"100 100", std::nullopt},
        TCoordinateCase{u"-200 10", std::nullopt},
        // Decimal degrees with hemisphere letters.
        TCoordinateCase{u"35.5N 139.7E", TGeoPoint{139.7, 35.5}},
        TCoordinateCase{u"35.5 n / 139.7 e", TGeoPoint{139.7, 35.5}},
        TCoordinateCase{u"35.5S 139.7W", TGeoPoint{-139.7, -35.5}}, TCoordinateCase{u"95N 10E", std::nullopt},
        // Degrees, minutes and seconds: prime signs or ASCII marks.
        TCoordinateCase{u"35°30′15″N 139°45′30″E", TGeoPoint{139.0 + 45.5 / 60, 35.0 + 30.25 / 60}},
        TCoordinateCase{u"35°30'15\"N 139°45'30\"E", TGeoPoint{139.0 + 45.5 / 60, 35.0 + 30.25 / 60}},
        TCoordinateCase{u"35°30′15″S, 139°45′30″W", TGeoPoint{-(139.0 + 45.5 / 60), -(35.0 + 30.25 / 60)}},
        // Degrees and decimal minutes.
        TCoordinateCase{u"35°30.5N 139°45.25E", TGeoPoint{139.0 + 45.25 / 60, 35.0 + 30.5 / 60}},
        // Degrees and minutes with a letter or "-" before.
        TCoordinateCase{u"S35°30′ W139°45′", TGeoPoint{-139.75, -35.5}},
        TCoordinateCase{u"-35°30′ -139°45′", TGeoPoint{-139.75, -35.5}},
        TCoordinateCase{u"35°30′ 139°45′", TGeoPoint{139.75, 35.5}},
        TCoordinateCase{u"89°99′ 10°0′", TGeoPoint{10.0, 89.0 + 99.0 / 60}},
        // Degrees, minutes and seconds with a letter or "-" directly before.
        TCoordinateCase{u"N35°30′15″ -139°45′30″", TGeoPoint{-(139.0 + 45.5 / 60), 35.0 + 30.25 / 60}},
        // No notation.
        TCoordinateCase{u"35,5 139,7", std::nullopt}, TCoordinateCase{u"ROTTERDAM", std::nullopt},
        TCoordinateCase{u"", std::nullopt}, TCoordinateCase{u"35.5 139.7 12", std::nullopt},
        TCoordinateCase{u"35.5n 139.7x", std::nullopt}));

// The default locale belongs to the whole process. Both results are therefore stored and the old
// locale put back before the first assertion, since a failing ASSERT leaves the function and later
// tests would run with German settings.
TEST(PorttableEntryCoordinateTextLocale, ACommaDecimalLocaleStillReadsTheDot)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TGeoPoint point;
    const bool read = ParseCoordinateText(QStringLiteral("35.5N 139.7E"), point);
    const double dotted = ReadDotDecimal(QStringLiteral("-9.30"));
    QLocale::setDefault(before);
    ASSERT_TRUE(read);
    EXPECT_NEAR(point.Latitude, 35.5, kTolerance);
    EXPECT_NEAR(point.Longitude, 139.7, kTolerance);
    EXPECT_NEAR(dotted, -9.3, kTolerance);
    // Text that is not a complete number with a dot throws; "9,30" is not cut down to 9.
    EXPECT_THROW(ReadDotDecimal(QStringLiteral("9,30")), delphi::EConvertError);
    EXPECT_THROW(ReadDotDecimal(QStringLiteral("GMT")), delphi::EConvertError);
}

// The arguments are longitude first, the text latitude first. 30.25 minutes become 30' 15", and
// the minus sign becomes the letter S. The degree mark written is U+00BA, which differs from the
// usual degree sign U+00B0.
TEST(PorttableEntryCoordinateTextDMS, WritesLatitudeFirstWithTwoBlanksBetween)
{
    EXPECT_EQ(CoordToDMSText(139.0 + 45.5 / 60, -(35.0 + 30.25 / 60)),
              QString::fromUtf8("35\u00ba 30' 15\" S  139\u00ba 45' 30\" E"));
}

// TimeGap holds hours before the point and minutes behind it, so -9.3 is 9 hours 30 minutes behind
// UTC and 5.45 is 5 hours 45 minutes ahead. The whole hours can be compared exactly, while the
// others need a tolerance because doubles cannot hold them exactly. The second argument is put in
// front of the names.
TEST(PorttableEntryTimeZoneList, FortyZonesFromMinusTwelveToPlusFourteen)
{
    TTimeZoneDataList zones;
    FillTimeZoneList(zones, QStringLiteral(" "));
    ASSERT_EQ(zones.size(), 40);
    EXPECT_EQ(zones.front(), (TTimeZoneData{QStringLiteral(" GMT-12:00"), -12.0}));
    EXPECT_EQ(zones.back(), (TTimeZoneData{QStringLiteral(" GMT+14:00"), 14.0}));
    EXPECT_EQ(zones.at(3).ZoneName, QStringLiteral(" GMT-09:30"));
    EXPECT_NEAR(zones.at(3).TimeGap, -9.3, kTolerance);
    EXPECT_EQ(zones.at(15), (TTimeZoneData{QStringLiteral(" GMT"), 0.0}));
    EXPECT_EQ(zones.at(24).ZoneName, QStringLiteral(" GMT+05:45"));
    EXPECT_NEAR(zones.at(24).TimeGap, 5.45, kTolerance);
}
