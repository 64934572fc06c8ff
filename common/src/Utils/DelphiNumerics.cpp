/*
 * Converts between day-count date-times and QDateTime, rounds and truncates, and parses numbers.
 * Both date conversions measure from one shared UTC epoch. A failed parse is an empty optional,
 * which StrToFloatDef turns into its default and StrToInt into an exception.
 */
#include "DelphiNumerics.h"

#include <QRegularExpression>

namespace delphi {

namespace {

const QDateTime &Epoch()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return epoch;
}

} // namespace

TDateTime FromQDateTime(const QDateTime &ADateTime)
{
    // The clock reading is relabelled as UTC, not converted, so 06:00 in any zone gives the
    // fraction 0.25.
    const QDateTime asUtcClock(ADateTime.date(), ADateTime.time(), Qt::UTC);
    return static_cast<double>(Epoch().msecsTo(asUtcClock)) / kMillisecondsPerDay;
}

QDateTime ToQDateTimeUtc(TDateTime AValue)
{
    // Negative values count whole days backwards but the fraction still runs
    // forward from midnight, as the original date-time type defines it.
    const double days = std::trunc(AValue);
    // For -1.25 this is 0.25, added to day -1: 1899-12-29 06:00.
    const double fraction = std::fabs(AValue - days);
    const qint64 msecs =
        static_cast<qint64>(days) * 86400000LL + static_cast<qint64>(std::llround(fraction * kMillisecondsPerDay));
    return Epoch().addMSecs(msecs);
}

std::int64_t Round(long double AValue)
{
    const long double floorValue = std::floor(AValue);
    const long double rest = AValue - floorValue;
    auto result = static_cast<std::int64_t>(floorValue);
    // Stepping up from the floor serves both signs: -2.5 has floor -3 and rest 0.5, and the odd -3
    // becomes -2.
    if (rest > 0.5L || (rest == 0.5L && (result % 2 != 0)))
        ++result;
    return result;
}

std::int64_t Trunc(long double AValue)
{
    return static_cast<std::int64_t>(std::trunc(AValue));
}

std::optional<double> TryStrToFloat(const QString &AText)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    QString text = AText.trimmed();
    if (!number.match(text).hasMatch())
        return std::nullopt;
    // The pattern admits one separator at most, so a grouped text such as "1,234.5" has already
    // failed.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double StrToFloatDef(const QString &AText, double ADefault)
{
    return TryStrToFloat(AText).value_or(ADefault);
}

std::optional<int> TryStrToInt(const QString &AText)
{
    static const QRegularExpression integer(QRegularExpression::anchoredPattern(QStringLiteral(" *[+-]?\\d+")));
    bool ok = false;
    // Without a match ok stays false, so the 0 is never returned; trailing blanks fail the pattern
    // too.
    const int value = integer.match(AText).hasMatch() ? AText.trimmed().toInt(&ok) : 0;
    if (!ok)
        return std::nullopt;
    return value;
}

int StrToInt(const QString &AText)
{
    if (const std::optional<int> value = TryStrToInt(AText))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(AText).toStdString());
}

long double DivideOr(long double ANumerator, long double ADenominator, long double AFallback)
{
    if (ADenominator == 0.0L)
        return AFallback;
    // Catches what the zero test lets through: an overflowing quotient or a NaN operand.
    return FiniteOr(ANumerator / ADenominator, AFallback);
}

long double FiniteOr(long double AValue, long double AFallback)
{
    return std::isfinite(AValue) ? AValue : AFallback;
}

} // namespace delphi
