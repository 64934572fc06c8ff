#include "mtCustomUtils.h"

#include "DelphiDateTimeFormat.h"
#include "DelphiFormat.h"
#include "mtTypesForGEO.h"
#include "mtUtils.h"

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace {

// Day number of 1970-01-01 in the date-time count.
constexpr double kUnixDateDelta = 25569.0;
constexpr double kSecondsPerDay = 86400.0;

// Values that close to zero are written as zero, so that a position a hair
// south of the equator still reads 0 degrees north.
constexpr long double kZeroCoordinate = 1e-7L;

long double WithSignOf(long double ASigned, long double AMagnitude)
{
    return ASigned < 0 ? -AMagnitude : AMagnitude;
}

// Reads back a decimal text that this unit wrote itself.
long double ReadBack(const QString &AText)
{
    const QByteArray latin = AText.toLatin1();
    const char *const end = latin.constData() + latin.size();
    long double value = 0;
    const auto parsed = std::from_chars(latin.constData(), end, value);
    if (parsed.ec != std::errc() || parsed.ptr != end)
        throw delphi::EConvertError(
            QStringLiteral("'%1' is not a valid floating point value").arg(AText).toStdString());
    return value;
}

// A non-negative value in fixed notation with at least AIntegerDigits integer
// digits and AMinDecimals to AMaxDecimals decimals, rounded to the last one:
// "00" is (v, 2, 0, 0), "#0.##########" is (v, 1, 0, 10), "000.000000" is (v, 3, 6, 6).
QString FormatFixed(long double AValue, int AIntegerDigits, int AMinDecimals, int AMaxDecimals)
{
    char buffer[512];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, AValue, std::chars_format::fixed, AMaxDecimals);
    if (written.ec != std::errc())
        throw std::range_error("number too large for a fixed-point text");
    QString text = QString::fromLatin1(buffer, written.ptr - buffer);

    qsizetype separator = text.indexOf(QLatin1Char('.'));
    if (separator >= 0) {
        qsizetype decimals = text.size() - separator - 1;
        while (decimals > AMinDecimals && text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
            --decimals;
        }
        if (decimals == 0)
            text.chop(1);
    } else {
        separator = text.size();
    }
    if (separator < AIntegerDigits)
        text.prepend(QString(AIntegerDigits - separator, QLatin1Char('0')));
    return text;
}

long double RoundToTenDecimals(long double AValue)
{
    return ReadBack(FormatFixed(AValue, 1, 0, 10));
}

// A value split at the decimal separator of its 15-digit general text, so that
// the binary noise below the 15th digit never reaches the minutes.
struct TDecimalParts
{
    long double Whole = 0;
    long double Fraction = 0;
    bool HasFraction = false;
};

TDecimalParts SplitDecimalText(long double AMagnitude)
{
    const QString text = delphi::FloatToStr(AMagnitude);
    // Beyond the fixed range the general text is in scientific notation, whose
    // digits are no integer and fraction part: a value below 1e-5 is all
    // fraction, one of 1e15 or more has no fraction that 15 digits can hold.
    if (text.contains(QLatin1Char('E'))) {
        if (AMagnitude < 1)
            return {0, ReadBack(text), true};
        return {ReadBack(text), 0, false};
    }
    const qsizetype separator = text.indexOf(QLatin1Char('.'));
    if (separator < 0)
        return {ReadBack(text), 0, false};
    return {ReadBack(text.left(separator)), ReadBack(QStringLiteral("0.") + text.mid(separator + 1)), true};
}

// One half of a position text: degrees without leading zeros, the ordinal sign,
// two-digit minutes and seconds, the hemisphere letter.
QString CoordinateText(long double AValue, long double ALimit, QLatin1Char APositive, QLatin1Char ANegative)
{
    long double value = std::clamp(AValue, -ALimit, ALimit);
    if (TmtCustomUtils::IsEqualFloat(value, 0, kZeroCoordinate))
        value = 0;

    // D.MMSSss as "DDD.MMSSss" without the separator; the hundredths of a
    // second are dropped.
    const QString digits = FormatFixed(std::fabs(TmtCustomUtils::Decimal2DMS(value)), 3, 6, 6).remove(QLatin1Char('.'));
    int degrees = digits.left(3).toInt();
    int minutes = digits.mid(3, 2).toInt();
    int seconds = digits.mid(5, 2).toInt();
    // The rounding to hundredths of a second can give 60 seconds, and the
    // rounding of the minutes 60 minutes; carry them on, so that 12º 59' 60"
    // is written 13º 00' 00".
    if (seconds >= 60) {
        seconds -= 60;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes -= 60;
        ++degrees;
    }
    return QString::number(degrees) + QChar(0x00BA) + QLatin1Char(' ') + delphi::TwoDigits(minutes)
           + QLatin1String("' ") + delphi::TwoDigits(seconds) + QLatin1String("\" ")
           + (value >= 0 ? APositive : ANegative);
}

} // namespace

delphi::TDateTime TmtCustomUtils::GetGMTTime()
{
    return delphi::FromQDateTime(QDateTime::currentDateTimeUtc());
}

int TmtCustomUtils::LocalTimeGapMin()
{
    // glibc's localtime_r keeps the zone it read first; tzset reads it again so
    // that the offset follows a change of the system's zone while we run.
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        throw std::runtime_error("the local time of the system clock cannot be read");
    return static_cast<int>(local.tm_gmtoff / 60);
}

double TmtCustomUtils::LocalTimeGap()
{
    return MinToTimeGapHour(LocalTimeGapMin());
}

double TmtCustomUtils::MinToTimeGapHour(int ATimeGapMin)
{
    // Through the text "h.mm", so that 330 minutes give exactly the number 5.30.
    const long long magnitude = std::llabs(static_cast<long long>(ATimeGapMin));
    const QString text =
        QString::number(magnitude / 60) + QLatin1Char('.') + delphi::TwoDigits(static_cast<int>(magnitude % 60));
    const double gap = static_cast<double>(ReadBack(text));
    return ATimeGapMin < 0 ? -gap : gap;
}

int TmtCustomUtils::TimeGapToMin(double ATimeGap)
{
    const long double hours = std::trunc(static_cast<long double>(ATimeGap));
    const long double minutes = ATimeGap - hours;
    return static_cast<int>(delphi::Round(hours * 60 + minutes * 100));
}

QString TmtCustomUtils::GetTimeStr(const QString &ATimeFormat, delphi::TDateTime AGMTTime, double ATimeGap,
                                   bool ShowTimeZone)
{
    if (AGMTTime == delphi::kUnsetDateTime)
        return {};
    // Whole seconds toward zero from 1970, as the time travels through Unix seconds.
    const qint64 utcSeconds = delphi::ToQDateTimeUtc(AGMTTime).toMSecsSinceEpoch() / 1000;
    const qint64 localSeconds = utcSeconds + static_cast<qint64>(TimeGapToMin(ATimeGap)) * 60;
    QString text =
        delphi::FormatDateTime(ATimeFormat, kUnixDateDelta + static_cast<double>(localSeconds) / kSecondsPerDay);
    if (ShowTimeZone)
        text += QLatin1Char(' ') + mtUtils::GetGMTStr(ATimeGap);
    return text;
}

QString TmtCustomUtils::MonthToString(const QString &DataStr)
{
    static const char *const months[] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                         "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};
    const int month = delphi::StrToInt(DataStr.left(2));
    if (month < 1 || month > 12)
        return {};
    return QLatin1String(months[month - 1]) + DataStr.mid(3, 2);
}

delphi::TDateTime TmtCustomUtils::GetETA(const TmtVoyageData2 *AVoyageData)
{
    if (!AVoyageData || AVoyageData->Speed <= 0.0)
        return -1;
    long double remaining = 0.0L;
    for (const TmtPortList *leg : AVoyageData->PortLists)
        if (leg && leg->PassRoute == 0.0)
            remaining += leg->DistanceData.Distance;
    return GetGMTTime() + static_cast<double>(remaining / AVoyageData->Speed / 24.0L);
}

bool TmtCustomUtils::IsEqualFloat(long double AValue1, long double AValue2, long double AValueGap)
{
    return AValue1 == AValue2 || std::fabs(AValue1 - AValue2) < AValueGap;
}

bool TmtCustomUtils::IsInIgnoredLocalECA([[maybe_unused]] long double ALon, [[maybe_unused]] long double ALat)
{
    // Every local ECA counts; the map layers still ask, so that one can be set
    // aside here without touching them.
    return false;
}

long double TmtCustomUtils::Decimal2DM(long double Value)
{
    const TDecimalParts parts = SplitDecimalText(std::fabs(Value));
    if (!parts.HasFraction)
        return Value;
    return WithSignOf(Value, RoundToTenDecimals(parts.Whole + parts.Fraction * 3 / 5));
}

long double TmtCustomUtils::Decimal2DMS(long double Value)
{
    const TDecimalParts parts = SplitDecimalText(std::fabs(Decimal2DM(Value)) * 100);
    const long double dms = parts.HasFraction ? (parts.Whole + parts.Fraction * 0.6L) / 100 : parts.Whole / 100;
    return WithSignOf(Value, dms);
}

long double TmtCustomUtils::DM2Decimal(long double Value)
{
    const TDecimalParts parts = SplitDecimalText(std::fabs(Value));
    if (!parts.HasFraction)
        return Value;
    return WithSignOf(Value, RoundToTenDecimals(parts.Whole + parts.Fraction * 5 / 3));
}

long double TmtCustomUtils::DMS2Decimal(long double Value)
{
    const TDecimalParts parts = SplitDecimalText(std::fabs(Value) * 100);
    if (!parts.HasFraction)
        return DM2Decimal(Value);
    return DM2Decimal(WithSignOf(Value, (parts.Fraction * 100 / 60 + parts.Whole) / 100));
}

QString TmtCustomUtils::DecimalCoordToStr(long double Lat, long double Lon, int LatLonSpace)
{
    return CoordinateText(Lat, 90, QLatin1Char('N'), QLatin1Char('S'))
           + QString(std::max(LatLonSpace, 0), QLatin1Char(' '))
           + CoordinateText(Lon, 180, QLatin1Char('E'), QLatin1Char('W'));
}

QString TmtCustomUtils::DecimalCoordToStr(const TGeoPoint &Coord)
{
    return DecimalCoordToStr(Coord.Latitude, Coord.Longitude);
}
