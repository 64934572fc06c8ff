#pragma once

// The arithmetic that the data files, the service and the stored values of the
// program were written with: date-times as days since 1899-12-30, banker's
// rounding, truncation, the 15-digit general float text, and number parsing
// that takes "." or "," whatever the locale.

#include <QDateTime>
#include <QString>

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace delphi {

// Days since 1899-12-30 00:00; the fraction is the time of day. 0 means "not set".
using TDateTime = double;

constexpr TDateTime kUnsetDateTime = 0.0;
constexpr double kMillisecondsPerDay = 86400000.0;

// The date-time of a QDateTime, read in its own time spec (UTC stays UTC).
TDateTime FromQDateTime(const QDateTime &ADateTime);
// The QDateTime of a date-time, as a UTC value, to the millisecond.
QDateTime ToQDateTimeUtc(TDateTime AValue);

// Half to even, as Delphi's Round: Round(2.5) = 2, Round(3.5) = 4, Round(-2.5) = -2.
std::int64_t Round(long double AValue);
// Toward zero.
std::int64_t Trunc(long double AValue);

// The general format with 15 significant digits and "." as decimal separator:
// fixed notation while the value has at most 15 integer digits and is at least
// 1e-5 in magnitude, else scientific ("1.5E-6", "1E15"). Exact zero is "0";
// NaN and infinities are "NAN", "INF" and "-INF".
// (Written with the general format of the Format routine, DelphiFormat.cpp.)
QString FloatToStr(long double AValue);

// Parses a float written with "." or "," as decimal separator, with optional
// sign, exponent and surrounding blanks. Empty, partial or non-finite texts fail.
std::optional<double> TryStrToFloat(const QString &AText);
double StrToFloatDef(const QString &AText, double ADefault);

// The error of a text that is not a number where one is required.
class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A decimal integer with optional leading blanks and sign; anything else, and
// a value outside the 32-bit range, gives nothing (TryStrToInt) or raises
// EConvertError (StrToInt).
std::optional<int> TryStrToInt(const QString &AText);
int StrToInt(const QString &AText);

// Where the original arithmetic turned any failure (division by zero,
// overflow, invalid operation) into a fixed result, these give that result
// instead of inf or NaN.
long double DivideOr(long double ANumerator, long double ADenominator, long double AFallback);
long double FiniteOr(long double AValue, long double AFallback);

} // namespace delphi
