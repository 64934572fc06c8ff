#include "DelphiNumerics.h"

#include <QRegularExpression>

#include <charconv>

namespace delphi {

namespace {

const QDateTime &Epoch()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return epoch;
}

// Writes the value with 15 significant digits in scientific form and splits it
// into its digits (without trailing zeros) and its decimal exponent.
void SignificantDigits(long double AValue, QString &ADigits, int &AExponent)
{
    // to_chars, not printf: the application sets the C library's numeric
    // locale from the environment, which would put "," into the digits.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(AValue),
                                       std::chars_format::scientific, 14);
    const QString text = QString::fromLatin1(buffer, written.ptr - buffer);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    ADigits = text.left(e);
    ADigits.remove(QLatin1Char('.'));
    while (ADigits.size() > 1 && ADigits.endsWith(QLatin1Char('0')))
        ADigits.chop(1);
    AExponent = text.mid(e + 1).toInt();
}

} // namespace

TDateTime FromQDateTime(const QDateTime &ADateTime)
{
    const QDateTime asUtcClock(ADateTime.date(), ADateTime.time(), Qt::UTC);
    return static_cast<double>(Epoch().msecsTo(asUtcClock)) / kMillisecondsPerDay;
}

QDateTime ToQDateTimeUtc(TDateTime AValue)
{
    // Negative values count whole days backwards but the fraction still runs
    // forward from midnight, as the original date-time type defines it.
    const double days = std::trunc(AValue);
    const double fraction = std::fabs(AValue - days);
    const qint64 msecs = static_cast<qint64>(days) * 86400000LL
                       + static_cast<qint64>(std::llround(fraction * kMillisecondsPerDay));
    return Epoch().addMSecs(msecs);
}

std::int64_t Round(long double AValue)
{
    const long double floorValue = std::floor(AValue);
    const long double rest = AValue - floorValue;
    auto result = static_cast<std::int64_t>(floorValue);
    if (rest > 0.5L || (rest == 0.5L && (result % 2 != 0)))
        ++result;
    return result;
}

std::int64_t Trunc(long double AValue)
{
    return static_cast<std::int64_t>(std::trunc(AValue));
}

QString FloatToStr(long double AValue)
{
    if (AValue == 0.0L || !std::isfinite(AValue))
        return QStringLiteral("0");

    QString digits;
    int exponent = 0;
    SignificantDigits(AValue, digits, exponent);
    const QString sign = AValue < 0 ? QStringLiteral("-") : QString();

    const bool fixed = exponent < 15 && exponent >= -5;
    if (!fixed) {
        QString mantissa = digits.left(1);
        if (digits.size() > 1)
            mantissa += QLatin1Char('.') + digits.mid(1);
        return sign + mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    if (exponent < 0)
        return sign + QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    const int integerDigits = exponent + 1;
    if (digits.size() <= integerDigits)
        return sign + digits + QString(integerDigits - digits.size(), QLatin1Char('0'));
    return sign + digits.left(integerDigits) + QLatin1Char('.') + digits.mid(integerDigits);
}

std::optional<double> TryStrToFloat(const QString &AText)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    QString text = AText.trimmed();
    if (!number.match(text).hasMatch())
        return std::nullopt;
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

int StrToInt(const QString &AText)
{
    static const QRegularExpression integer(
        QRegularExpression::anchoredPattern(QStringLiteral(" *[+-]?\\d+")));
    bool ok = false;
    const int value = integer.match(AText).hasMatch() ? AText.trimmed().toInt(&ok) : 0;
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(AText).toStdString());
    return value;
}

long double DivideOr(long double ANumerator, long double ADenominator, long double AFallback)
{
    if (ADenominator == 0.0L)
        return AFallback;
    return FiniteOr(ANumerator / ADenominator, AFallback);
}

long double FiniteOr(long double AValue, long double AFallback)
{
    return std::isfinite(AValue) ? AValue : AFallback;
}

} // namespace delphi
