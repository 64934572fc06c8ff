/*
 * Pins the texts the port table shows for time gaps, local times, distances, routes, ports and
 * coordinates, along with the rules for custom ports and command parameters. Most tests run a
 * table of inputs through a static helper and compare the exact result. A time gap is written as
 * hours and minutes around the decimal point, so 5.30 means five hours and thirty minutes, while
 * coordinates are true decimal degrees. Routing-point names are read from the installed port data;
 * the other inputs are built here.
 */
#include "PorttableTestSupport.h"

#include "DelphiNumerics.h"
#include "mtEncodingUtils.h"
#include "vyUtils.h"
#include "vyViewUtils.h"

#include <QDateTime>
#include <QLocale>

#include <cstring>

namespace {

delphi::TDateTime Utc(int AYear, int AMonth, int ADay, int AHour, int AMinute)
{
    return delphi::FromQDateTime(QDateTime(QDate(AYear, AMonth, ADay), QTime(AHour, AMinute), Qt::UTC));
}

// Dates are written in the user's short format; the suites fix the locale.
class PorttableDisplay : public PorttableTest
{
protected:
    // The current default locale is saved before the body replaces it, and the destructor puts it
    // back. The default is shared by the whole process, so without this the tests that run later
    // would format dates differently.
    PorttableDisplay() : FPreviousLocale(QLocale())
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    ~PorttableDisplay() override { QLocale::setDefault(FPreviousLocale); }

    QLocale FPreviousLocale;
};

// Builds a port from UTF-8 literals. The record is zeroed first, so fields that are not set here,
// such as the ID, read as zero or empty.
_PTD_PORT PortRecord(const char *AName, const char *ACountryName, const char *ACode2, double ATimeZone)
{
    _PTD_PORT port;
    std::memset(&port, 0, sizeof port);
    EXPECT_TRUE(PTDSetText(port.Name, QString::fromUtf8(AName)));
    EXPECT_TRUE(PTDSetText(port.CountryName, QString::fromUtf8(ACountryName)));
    EXPECT_TRUE(PTDSetText(port.CountryCode2, QString::fromUtf8(ACode2)));
    port.TimeZone = ATimeZone;
    port.NameType = kPTDNameTypePort;
    return port;
}

} // namespace

TEST_F(PorttableDisplay, TimeGapTexts)
{
    // The digits after the point are minutes, not a fraction of an hour: 12.45 gives 45 minutes.
    // The sign must survive a zero hour part, so -0.30 gives -00:30.
    const struct
    {
        double Gap;
        bool ShowGMT;
        const char *Expected;
    } cases[] = {
        {5.30, false, "+05:30"}, {-3.45, false, "-03:45"}, {9, true, "GMT+09:00"},     {0, false, "+00:00"},
        {0, true, "GMT+00:00"},  {-0.30, false, "-00:30"}, {12.45, true, "GMT+12:45"}, {-11, true, "GMT-11:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TvyViewUtils::GetGMTString(c.Gap, c.ShowGMT), QString::fromUtf8(c.Expected)) << c.Gap;
}

TEST_F(PorttableDisplay, TimesAreShownAtTheGap)
{
    // The gap is added to the UTC time and may change the date. 22:00 on 31 December plus nine
    // hours is 07:00 in the new year, and 00:20 on 1 March 2024 less thirty minutes falls on 29
    // February, since 2024 is a leap year.
    const struct
    {
        delphi::TDateTime Utc;
        double Gap;
        const char *Expected;
    } cases[] = {
        {Utc(2024, 3, 15, 10, 0), 5.30, "3/15/24 15:30"}, {Utc(2024, 3, 15, 10, 0), -3.45, "3/15/24 06:15"},
        {Utc(2024, 12, 31, 22, 0), 9, "1/1/25 07:00"},    {Utc(2024, 3, 1, 0, 20), -0.30, "2/29/24 23:50"},
        {Utc(2024, 3, 15, 10, 0), 0, "3/15/24 10:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TvyViewUtils::GetDisplayTimeString(c.Utc, c.Gap, false), QString::fromUtf8(c.Expected)) << c.Expected;
    EXPECT_EQ(TvyViewUtils::GetDisplayTimeString(Utc(2024, 3, 15, 10, 0), 5.30, true),
              QStringLiteral("3/15/24 15:30 GMT+05:30"));
    // A time of zero or below counts as no time and gives an empty text, not a date around the
    // Delphi epoch.
    EXPECT_TRUE(TvyViewUtils::GetDisplayTimeString(0, 5.30, false).isEmpty());
    EXPECT_TRUE(TvyViewUtils::GetDisplayTimeString(-1, 5.30, false).isEmpty());
}

TEST_F(PorttableDisplay, EncodeAndDecodeAtAGapAreInverse)
{
    // The local time lies ten minutes before midnight on a leap day, so negative gaps push the UTC
    // value into March: at -3.45 it is 03:35 on 1 March. Decoding with the same gap has to return
    // the same day, down to the millisecond.
    for (const double gap : {0.0, 5.30, -3.45, 9.0, -0.30, 12.45}) {
        const delphi::TDateTime utc = TvyViewUtils::EncodeUtc(2024, 2, 29, 23, 50, 12, 345, gap);
        std::uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
        TvyViewUtils::DecodeUtc(year, month, day, hour, minute, second, millisecond, utc, gap);
        EXPECT_EQ((std::vector<int>{year, month, day, hour, minute, second, millisecond}),
                  (std::vector<int>{2024, 2, 29, 23, 50, 12, 345}))
            << gap;
    }
    // 15:30 at +05:30 is 10:00 UTC.
    EXPECT_NEAR(TvyViewUtils::EncodeUtc(2024, 3, 15, 15, 30, 0, 0, 5.30), Utc(2024, 3, 15, 10, 0), 1e-9);
    // Dates and times that do not exist are refused, not carried over: 2023 has no 29 February,
    // and hour 24 does not become the next day.
    EXPECT_THROW(TvyViewUtils::EncodeUtc(2023, 2, 29, 0, 0, 0, 0, 0), delphi::EConvertError);
    EXPECT_THROW(TvyViewUtils::EncodeUtc(2024, 1, 1, 24, 0, 0, 0, 0), delphi::EConvertError);
    // A Delphi date-time counts days, so this tolerance is one second, which covers the time
    // between the two clock readings.
    EXPECT_NEAR(TvyViewUtils::UtcNow(), delphi::FromQDateTime(QDateTime::currentDateTimeUtc()), 1.0 / 86400);
}

TEST_F(PorttableDisplay, DistanceUnits)
{
    const struct
    {
        TvyeDistanceUnit Unit;
        const char *Short;
        const char *Full;
        double Of100NM;
    } cases[] = {
        {vyeduNM, "NM", "Nautical Mile", 100},
        {vyeduMI, "MI", "Land Mile", 115.0779},
        {vyeduKM, "KM", "Kilometer", 185.2},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TvyViewUtils::GetDistanceUnitString(c.Unit, false), QString::fromUtf8(c.Short));
        EXPECT_EQ(TvyViewUtils::GetDistanceUnitString(c.Unit, true), QString::fromUtf8(c.Full));
        // The expected mile value is rounded to four decimals, so the comparison allows 1e-4. A
        // nautical mile is 1.852 km, which makes 100 of them 185.2 km.
        EXPECT_NEAR(TvyViewUtils::ConvertDistanceByUnit(c.Unit, 100), c.Of100NM, 1e-4) << c.Short;
        EXPECT_EQ(TvyViewUtils::ConvertDistanceByUnit(c.Unit, 0), 0);
    }
}

TEST_F(PorttableDisplay, RouteVariantsAndServers)
{
    EXPECT_EQ(TvyViewUtils::GetBypassOptionTitle(mtbpsNon), QStringLiteral("Non-Bypass ECA Route"));
    EXPECT_EQ(TvyViewUtils::GetBypassOptionTitle(mtbpsNormal), QStringLiteral("Normal Bypass ECA Route"));
    EXPECT_EQ(TvyViewUtils::GetBypassOptionTitle(mtbpsShortest), QStringLiteral("Shortest ECA Route"));
    EXPECT_EQ(TvyViewUtils::GetBypassOptionTitle(mtbpsOptimized), QStringLiteral("Optimized ECA Route"));

    EXPECT_EQ(TvyViewUtils::GetNetworkTypeString(mtNetTypeServiceServer), QStringLiteral("Service Server"));
    EXPECT_EQ(TvyViewUtils::GetNetworkTypeString(mtNetTypeUserDefineServer), QStringLiteral("User Define Server"));
    EXPECT_EQ(TvyViewUtils::GetNetworkTypeString(mtNetTypeTestServer1),
              QStringLiteral("Test Server1(test1.service.halvex.example:80)"));
    EXPECT_EQ(TvyViewUtils::GetNetworkTypeString(mtNetTypeTestServer3),
              QStringLiteral("Test Server3(test3.service.halvex.example:80)"));
    EXPECT_EQ(TvyViewUtils::GetNetworkTypeString(mtNetTypeTestServer4),
              QStringLiteral("Test Server4(http://test4.service.halvex.example)"));
}

TEST_F(PorttableDisplay, PortNamesByKind)
{
    _PTD_PORT tokyo = PortRecord("Tokyo", "Japan", "JP", 9);
    _PTD_PORT tagged = PortRecord("Naha (JP)", "Japan", "JP", 9);
    _PTD_PORT otherTag = PortRecord("Naha (JPN)", "Japan", "JP", 9);
    TvyrCustomPort berth;
    berth.PortName = QStringLiteral("Berth 5");
    berth.TimeZone = -5;
    berth.Position = TGeoPoint{-74.0, 40.5};
    // The entry is made from the record's address, so the records are named locals that live until
    // the end of the test.
    const auto port = [](_PTD_PORT &ARecord) { return std::make_shared<TvyPortData>(&ARecord); };
    const auto custom = std::make_shared<TvyPortData>(berth);
    const auto coordinates = std::make_shared<TvyPortData>(TvyrCoordinates{139.75, 35.5, 9});
    const auto area = std::make_shared<TvyPortData>(QStringLiteral("North Sea"));

    // A short country code is not added twice: Naha (JP) stays as it is, while Naha (JPN) carries
    // a different tag and still gets (JP). The full country name is appended even after a code.
    // Ports show the bare gap, whereas custom ports and coordinates show it with GMT. The area
    // shows its name alone, even with both flags set.
    const struct
    {
        std::shared_ptr<IvyPortData> Entry;
        bool ShowGap;
        bool FullCountry;
        const char *Expected;
    } cases[] = {
        {port(tokyo), true, false, "Tokyo (JP) [+09:00]"},
        {port(tokyo), false, false, "Tokyo (JP)"},
        {port(tokyo), true, true, "Tokyo (Japan) [+09:00]"},
        {port(tagged), false, false, "Naha (JP)"},
        {port(tagged), false, true, "Naha (JP) (Japan)"},
        {port(otherTag), false, false, "Naha (JPN) (JP)"},
        {custom, true, false, "Berth 5 [GMT-05:00]"},
        {custom, false, true, "Berth 5"},
        {coordinates, true, false, "35\u00BA 30' 00\" N  139\u00BA 45' 00\" E [GMT+09:00]"},
        {area, true, true, "North Sea"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TvyViewUtils::GetDisplayPortName(*c.Entry, c.ShowGap, c.FullCountry), QString::fromUtf8(c.Expected));
}

TEST_F(PorttableDisplay, CoordinateTexts)
{
    TvyrCustomPort port;
    // Longitude comes first in the point, but latitude comes first in the text. The sign turns
    // into a letter and the fraction into minutes: -40.25 is 40 degrees 15 minutes south, -74.5 is
    // 74 degrees 30 minutes west.
    port.Position = TGeoPoint{-74.5, -40.25};
    EXPECT_EQ(TvyViewUtils::GetDisplayCoordinatesName(port),
              QStringLiteral("40\u00BA 15' 00\" S  74\u00BA 30' 00\" W"));
    EXPECT_EQ(TvyViewUtils::GetDisplayCoordinatesName(TvyrCoordinates{-74.5, -40.25, 0}),
              QStringLiteral("40\u00BA 15' 00\" S  74\u00BA 30' 00\" W"));
    // Both start with a text of their own, so the checks below show that they are replaced and not
    // appended to.
    QString latitude = QStringLiteral("old");
    QString longitude = QStringLiteral("old");
    ASSERT_TRUE(TvyViewUtils::GetDisplayCoordinatesName(port, latitude, longitude));
    EXPECT_EQ(latitude, QStringLiteral("40\u00BA 15' 00\" S"));
    EXPECT_EQ(longitude, QStringLiteral("74\u00BA 30' 00\" W"));
}

TEST_F(PorttableDisplay, RoutingPointNames)
{
    const TmtPTDFile &ports = InstalledPorts();
    EXPECT_EQ(TvyViewUtils::GetRPName(ports, 50001), QStringLiteral("Suez Canal"));
    // A way point of the routing-point map has the name of its routing point.
    EXPECT_EQ(TvyViewUtils::GetRPName(ports, 60001), QStringLiteral("Suez Canal"));
    // An unknown number gives an empty name instead of an error.
    EXPECT_TRUE(TvyViewUtils::GetRPName(ports, 99999).isEmpty());
    EXPECT_EQ(TvyViewUtils::GetRPHistoryStr(ports, TvyrRPHistory{50001, 50056}),
              QStringLiteral("Suez Canal \u2192 Cape of Good Hope"));

    const PPTD_PORT suez = ports.GetRoutingPoint(50001);
    // The flag decides whether the (RP) tag is left off the name.
    EXPECT_EQ(TvyUtils::GetRPName(suez, false), QStringLiteral("Suez Canal (RP)"));
    EXPECT_EQ(TvyUtils::GetRPName(suez, true), QStringLiteral("Suez Canal"));
    // The tag is matched by case, so a lower-case (rp) is treated as part of the name and stays.
    _PTD_PORT lower = PortRecord("Odd point (rp)", "Routing Points", "", 0);
    EXPECT_EQ(TvyUtils::GetRPName(&lower, true), QStringLiteral("Odd point (rp)"));
}

TEST_F(PorttableDisplay, NumberTexts)
{
    // Only a non-empty run of the digits 0 to 9 counts as a number. Signs and spaces are refused,
    // leading zeros are accepted, and the last case holds Arabic-Indic digits, which Unicode also
    // classes as digits but which must fail here.
    const struct
    {
        const char *Text;
        bool Expected;
    } cases[] = {
        {"", false},   {"123a", false}, {" 123", false}, {"12 3", false},
        {"-1", false}, {"0042", true},  {"7", true},     {"\u0661\u0662", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TvyViewUtils::IsNumberString(QString::fromUtf8(c.Text)), c.Expected) << c.Text;
}

TEST_F(PorttableDisplay, CustomPortRules)
{
    // A valid name has 3 to 50 characters and starts with an unaccented letter. Both ends of the
    // length are tried: two and 51 fail, three and 50 pass. Digits and spaces are allowed after
    // the first letter, even a space at the end.
    const struct
    {
        QString Name;
        bool Valid;
    } names[] = {
        {QStringLiteral("Ab"), false},
        {QString(51, QLatin1Char('a')), false},
        {QString(50, QLatin1Char('a')), true},
        {QStringLiteral("1st Berth"), false},
        {QStringLiteral("B 12 "), true},
        {QStringLiteral("   "), false},
        {QString(), false},
        {QStringLiteral(" Berth"), false},
        {QStringLiteral("\u00C4rhus"), false},
        {QStringLiteral("abc"), true},
    };
    for (const auto &c : names)
        EXPECT_EQ(TvyUtils::IsValidCustomPortName(c.Name), c.Valid) << c.Name.toStdString();

    EXPECT_TRUE(TvyUtils::IsValidCustomPortPosition(TGeoPoint{200, 95}));
    // The lower limits themselves are valid; half a degree beyond either one is refused.
    EXPECT_TRUE(TvyUtils::IsValidCustomPortPosition(TGeoPoint{-180, -90}));
    EXPECT_FALSE(TvyUtils::IsValidCustomPortPosition(TGeoPoint{-180.5, 0}));
    EXPECT_FALSE(TvyUtils::IsValidCustomPortPosition(TGeoPoint{0, -90.5}));
}

TEST_F(PorttableDisplay, CommandParametersArePercentEncoded)
{
    // The flag affects only the space, which is kept or becomes %20. A plus is encoded either way,
    // so it cannot be read as a space.
    EXPECT_EQ(TmtEncodingUtils::EncodeWindowCommandParam(QStringLiteral("a b+c"), false), QStringLiteral("a b%2Bc"));
    EXPECT_EQ(TmtEncodingUtils::EncodeWindowCommandParam(QStringLiteral("a b+c"), true), QStringLiteral("a%20b%2Bc"));
    EXPECT_EQ(TmtEncodingUtils::EncodeWindowCommandParam(QStringLiteral("!$'()*-._@Az09"), true),
              QStringLiteral("!$'()*-._@Az09"));
    // Letters outside ASCII are encoded byte by byte from UTF-8, so one ü becomes two escapes. The
    // tilde is escaped as well, unlike the marks in the case above.
    EXPECT_EQ(TmtEncodingUtils::EncodeWindowCommandParam(QStringLiteral("\u00FC&=/?%~"), false),
              QStringLiteral("%C3%BC%26%3D%2F%3F%25%7E"));
}
