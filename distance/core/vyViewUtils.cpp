/*
 * Turns times, ports, coordinates, distances and option values into display text, and converts
 * between UTC and the local time of a place. A time gap is written as hours with the minutes after
 * the point, so 5.30 means five hours thirty minutes. TimeGapToDays applies that rule to dates and
 * GetGMTString to text, so the two must read a gap alike. Port names are built from the coordinate
 * and gap texts, and routing-point names go through TvyUtils.
 */
#include "vyViewUtils.h"

#include "DelphiFormat.h"
#include "InstallationSettings.h"
#include "mtCustomUtils.h"
#include "vyUtils.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// The shift in days of a time gap: whole hours and the minutes after the point.
long double TimeGapToDays(double ATimeGap)
{
    if (ATimeGap == 0)
        return 0;
    // The magnitude is split first and the sign put back at the end, so hours and minutes always
    // shift in the same direction.
    const long double gap = std::fabs(static_cast<long double>(ATimeGap));
    const long double hours = std::trunc(gap);
    // For 5.30 this is 5 / 24 plus (530 - 500) / 1440, about 0.2292 days. A gap of 5.5 therefore
    // means 5 hours 50 minutes, not five and a half hours.
    const long double days = hours / 24 + (gap * 100 - hours * 100) / 1440;
    return ATimeGap < 0 ? -days : days;
}

delphi::TDateTime AtTimeGap(delphi::TDateTime AUtcTime, double ATimeGap)
{
    // Local time is UTC plus the gap; EncodeUtc subtracts the same amount to come back.
    return static_cast<delphi::TDateTime>(AUtcTime + TimeGapToDays(ATimeGap));
}

QString TestServerText(int ANumber)
{
    const QString address = InstallationSettings::TestServerAddress(ANumber);
    QString shown = address;
    // The first three test servers are reached by host and port, the fourth by its web address.
    if (ANumber < 4) {
        const QUrl url(address);
        // QUrl finds a host only in an address with a scheme and two slashes. Port 80 is shown
        // when the address names none.
        shown = url.host() + QLatin1Char(':') + QString::number(url.port(80));
    }
    return QStringLiteral("Test Server%1(%2)").arg(ANumber).arg(shown);
}

} // namespace

QString TvyViewUtils::GetGMTString(double ATimeGap, bool AShowGMT)
{
    const long double gap = std::fabs(static_cast<long double>(ATimeGap));
    const long double hours = std::trunc(gap);
    // Rounding is needed because 5.30 has no exact binary form: the product is slightly below 30,
    // and truncating it would show 29 minutes.
    const std::int64_t minutes = delphi::Round((gap - hours) * 100);
    // The sign comes from the gap itself, since the hours of -0.30 are zero and could not carry
    // it. A zero gap gets a plus.
    const QString text = (ATimeGap < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                         + delphi::TwoDigits(static_cast<std::int64_t>(hours)) + QLatin1Char(':')
                         + delphi::TwoDigits(minutes);
    return AShowGMT ? QStringLiteral("GMT") + text : text;
}

QString TvyViewUtils::GetDisplayTimeString(delphi::TDateTime AUtcTime, double ATimeGap, bool AShowTimeZone)
{
    // Zero or less stands for no time and gives empty text. The test uses the UTC value, before
    // the gap can move it across zero.
    if (AUtcTime <= 0)
        return {};
    const QDateTime shown = delphi::ToQDateTimeUtc(AtTimeGap(AUtcTime, ATimeGap));
    // The date follows the default locale, while the time keeps a fixed 24-hour form without
    // seconds.
    QString text = QLocale().toString(shown.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                   + shown.time().toString(QStringLiteral("HH:mm"));
    if (AShowTimeZone)
        text += QLatin1Char(' ') + GetGMTString(ATimeGap, true);
    return text;
}

delphi::TDateTime TvyViewUtils::UtcNow()
{
    return TmtCustomUtils::GetGMTTime();
}

void TvyViewUtils::DecodeUtc(std::uint16_t &AYear, std::uint16_t &AMonth, std::uint16_t &ADay, std::uint16_t &AHour,
                             std::uint16_t &AMinute, std::uint16_t &ASecond, std::uint16_t &AMilliSecond,
                             delphi::TDateTime AUtcTime, double ATimeGap)
{
    // The shift comes before the split, so it can change the date too: 22:00 UTC with a gap of
    // 5.30 gives 03:30 on the next day.
    const QDateTime local = delphi::ToQDateTimeUtc(AtTimeGap(AUtcTime, ATimeGap));
    const QDate date = local.date();
    const QTime time = local.time();
    AYear = static_cast<std::uint16_t>(date.year());
    AMonth = static_cast<std::uint16_t>(date.month());
    ADay = static_cast<std::uint16_t>(date.day());
    AHour = static_cast<std::uint16_t>(time.hour());
    AMinute = static_cast<std::uint16_t>(time.minute());
    ASecond = static_cast<std::uint16_t>(time.second());
    AMilliSecond = static_cast<std::uint16_t>(time.msec());
}

delphi::TDateTime TvyViewUtils::EncodeUtc(std::uint16_t AYear, std::uint16_t AMonth, std::uint16_t ADay,
                                          std::uint16_t AHour, std::uint16_t AMinute, std::uint16_t ASecond,
                                          std::uint16_t AMilliSecond, double ATimeGap)
{
    const QDate date(AYear, AMonth, ADay);
    // Year, month and day are checked together, so 29 February passes only in a leap year. The
    // date is tested before the time, so its error is the one thrown when both are wrong.
    if (AYear < 1 || !date.isValid())
        throw delphi::EConvertError("Invalid argument to date encode");
    const QTime time(AHour, AMinute, ASecond, AMilliSecond);
    // QTime refuses 24:00 and a sixtieth second, so midnight must be passed as hour 0 of the
    // following day.
    if (!time.isValid())
        throw delphi::EConvertError("Invalid argument to time encode");
    // The fields are local time at the place. Labelling them UTC keeps Qt from applying the
    // computer's own zone or daylight saving; the gap is the only shift.
    const delphi::TDateTime local = delphi::FromQDateTime(QDateTime(date, time, Qt::UTC));
    // 03:30 with a gap of 5.30 becomes 22:00 of the day before. A negative gap moves the time
    // forward.
    return static_cast<delphi::TDateTime>(local - TimeGapToDays(ATimeGap));
}

QString TvyViewUtils::GetDisplayPortName(const IvyPortData &APortData, bool AShowPortTimeGap, bool AShowFullCountryName)
{
    const TvyePortType portType = APortData.GetPortType();
    QString name;
    switch (portType) {
    case vyeptCoordinates:
        name = GetDisplayCoordinatesName(APortData.GetCoordinates());
        break;
    case vyeptCustomPort:
        name = APortData.GetCustomPort().PortName;
        break;
    case vyeptPort:
    case vyeptArea:
        name = APortData.GetName();
        break;
    }
    const PPTD_PORT port = APortData.GetPort();
    // The country is added only for a real port that has a record; without one the name stands
    // alone.
    if (portType == vyeptPort && port) {
        if (AShowFullCountryName) {
            name += QStringLiteral(" (") + PTDText(port->CountryName) + QLatin1Char(')');
        } else {
            const QString code = QStringLiteral(" (") + PTDText(port->CountryCode2) + QLatin1Char(')');
            // A name that already contains the code, such as one with " (KR)" in it, does not get
            // it twice.
            if (!name.contains(code))
                name += code;
        }
    }
    // Areas never show a gap. A port shows it as [+09:00], custom ports and coordinates as
    // [GMT+09:00].
    if (portType != vyeptArea && AShowPortTimeGap)
        name += QStringLiteral(" [") + GetGMTString(APortData.GetTimeGap(), portType != vyeptPort) + QLatin1Char(']');
    return name;
}

QString TvyViewUtils::GetDisplayCoordinatesName(const TvyrCoordinates &ACoordinates)
{
    return TmtCustomUtils::DecimalCoordToStr(ACoordinates.Latitude, ACoordinates.Longitude, 2);
}

QString TvyViewUtils::GetDisplayCoordinatesName(const TvyrCustomPort &ACustomPort)
{
    return TmtCustomUtils::DecimalCoordToStr(ACustomPort.Position.Latitude, ACustomPort.Position.Longitude, 2);
}

bool TvyViewUtils::GetDisplayCoordinatesName(const TvyrCustomPort &ACustomPort, QString &ALatitude, QString &ALongitude)
{
    // The split relies on DecimalCoordToStr putting exactly five spaces between latitude and
    // longitude; changing that separator there makes this overload return false.
    const QStringList parts =
        TmtCustomUtils::DecimalCoordToStr(ACustomPort.Position.Latitude, ACustomPort.Position.Longitude, 5)
            .split(QStringLiteral("     "));
    if (parts.size() != 2) {
        // Both outputs are emptied on failure, so the caller is not left with older values.
        ALatitude.clear();
        ALongitude.clear();
        return false;
    }
    ALatitude = parts[0];
    ALongitude = parts[1];
    return true;
}

QString TvyViewUtils::GetDistanceUnitString(TvyeDistanceUnit ADistanceUnit, bool AFullName)
{
    switch (ADistanceUnit) {
    case vyeduNM:
        return AFullName ? QStringLiteral("Nautical Mile") : QStringLiteral("NM");
    case vyeduMI:
        return AFullName ? QStringLiteral("Land Mile") : QStringLiteral("MI");
    case vyeduKM:
        return AFullName ? QStringLiteral("Kilometer") : QStringLiteral("KM");
    }
    return {};
}

double TvyViewUtils::ConvertDistanceByUnit(TvyeDistanceUnit ADistanceUnit, double ANMValue)
{
    // A nautical mile is 1852 metres and a land mile 1.609344 kilometres, so 10 NM gives 18.52 km
    // or about 11.51 land miles.
    const double kilometres = ANMValue * 1852 / 1000;
    switch (ADistanceUnit) {
    case vyeduNM:
        return ANMValue;
    case vyeduMI:
        return kilometres / 1.609344;
    case vyeduKM:
        return kilometres;
    }
    // A value outside the enumeration leaves the distance in nautical miles, while
    // GetDistanceUnitString gives it no unit text.
    return ANMValue;
}

QString TvyViewUtils::GetBypassOptionTitle(TmtBypassSECAType ABypassType)
{
    switch (ABypassType) {
    case mtbpsNon:
        return QStringLiteral("Non-Bypass ECA Route");
    case mtbpsNormal:
        return QStringLiteral("Normal Bypass ECA Route");
    case mtbpsShortest:
        return QStringLiteral("Shortest ECA Route");
    case mtbpsOptimized:
        return QStringLiteral("Optimized ECA Route");
    }
    return {};
}

QString TvyViewUtils::GetNetworkTypeString(TmtNetworkType ANetworkType)
{
    switch (ANetworkType) {
    case mtNetTypeServiceServer:
        return QStringLiteral("Service Server");
    case mtNetTypeUserDefineServer:
        return QStringLiteral("User Define Server");
    case mtNetTypeTestServer1:
    case mtNetTypeTestServer2:
    case mtNetTypeTestServer3:
    case mtNetTypeTestServer4:
        // The subtraction needs the four test server values to be consecutive and in this order.
        // It yields 1 to 4, and TestServerText picks the address form by that number.
        return TestServerText(ANetworkType - mtNetTypeTestServer1 + 1);
    }
    return {};
}

QString TvyViewUtils::GetRPName(const TmtCustomPTDFile &APTD, std::int32_t AWPID)
{
    const PPTD_PORT routingPoint = APTD.GetRoutingPoint(AWPID);
    // An ID without a record gives an empty name; a found name loses its " (RP)" ending.
    return routingPoint ? TvyUtils::GetRPName(routingPoint, true) : QString();
}

QString TvyViewUtils::GetRPHistoryStr(const TmtCustomPTDFile &APTD, const TvyrRPHistory &ARPHistory)
{
    // The arrow is written even when an ID is not found, leaving that side empty.
    return GetRPName(APTD, ARPHistory.SourceWPID) + QStringLiteral(" \u2192 ") + GetRPName(APTD, ARPHistory.DestWPID);
}

bool TvyViewUtils::IsNumberString(const QString &AValue)
{
    // The empty test is needed because all_of is true for an empty range. Signs, points, spaces
    // and digits of other scripts fail. Length is not limited, so a passing string may still be
    // too large for an integer.
    return !AValue.isEmpty()
           && std::all_of(AValue.begin(), AValue.end(), [](QChar AChar) { return AChar >= u'0' && AChar <= u'9'; });
}
