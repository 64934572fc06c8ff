/*
 * Formats numbers and texts by percent directives and adds a few small text helpers. Formatter
 * walks the format string, reads the argument index, alignment, width and precision of a
 * directive, and picks a conversion by the type letter and the argument's own type. Finite floats
 * pass through Decimal: ToDecimal takes the leading digits, RoundTo cuts them, and Fixed,
 * Scientific or General lays them out. Code after RoundTo must read the exponent afresh, because a
 * carry can raise it.
 */
#include "DelphiFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace delphi {

namespace {

constexpr int kMaxDigits = 18;

// A float as its leading decimal digits: value = D0.D1D2... x 10^Exponent.
struct Decimal
{
    QString Digits;
    int Exponent = 0;
};

// Lets snprintf print 18 significant digits and takes the text apart: 1234.5 gives digits "12345"
// followed by zeros and exponent 3. The sign is dropped here, so callers add it themselves.
Decimal ToDecimal(long double AValue)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", kMaxDigits - 1, std::fabs(AValue));
    const QString text = QString::fromLatin1(buffer);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    Decimal decimal{text.left(e).remove(QLatin1Char('.')), text.mid(e + 1).toInt()};
    if (AValue == 0)
        decimal.Exponent = 0;
    return decimal;
}

// Keeps ACount leading digits, rounding half away from zero on the decimal
// digits as the original float formatting does.
void RoundTo(Decimal &ADecimal, int ACount)
{
    // Nothing to cut; DigitAt supplies zeros for places past the end.
    if (ACount >= ADecimal.Digits.size())
        return;
    // The value lies more than one place below the last kept digit, so it cannot round up: 0.0001
    // at two decimals gives -4 + 1 + 2 = -1.
    if (ACount < 0) {
        ADecimal.Digits = QStringLiteral("0");
        return;
    }
    const bool up = ADecimal.Digits.at(ACount) >= QLatin1Char('5');
    ADecimal.Digits.truncate(ACount);
    if (!up) {
        if (ADecimal.Digits.isEmpty())
            ADecimal.Digits = QStringLiteral("0");
        return;
    }
    // Carries leftward through nines: "99" with a carry becomes "00", and the step below makes it
    // "100".
    qsizetype i = ADecimal.Digits.size() - 1;
    for (; i >= 0; --i) {
        if (ADecimal.Digits.at(i) != QLatin1Char('9')) {
            ADecimal.Digits[i] = QChar(ADecimal.Digits.at(i).unicode() + 1);
            break;
        }
        ADecimal.Digits[i] = QLatin1Char('0');
    }
    // The carry ran past the first digit, so a new leading 1 moves the exponent up. This also
    // serves a count of 0: 0.006 at two decimals keeps no digits, rounds up to "1" with exponent
    // -2 and prints as 0.01.
    if (i < 0) {
        ADecimal.Digits.prepend(QLatin1Char('1'));
        ++ADecimal.Exponent;
    }
}

bool IsZero(const QString &ADigits)
{
    for (const QChar c : ADigits) {
        if (c != QLatin1Char('0'))
            return false;
    }
    return true;
}

// Places outside the stored digits read as zero, on the left as well as on the right, so the
// layout code needs no bounds tests.
QChar DigitAt(const Decimal &ADecimal, int AIndex)
{
    return AIndex >= 0 && AIndex < ADecimal.Digits.size() ? ADecimal.Digits.at(AIndex) : QLatin1Char('0');
}

QString NonFinite(long double AValue)
{
    if (std::isnan(AValue))
        return QStringLiteral("NAN");
    return AValue < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString Fixed(long double AValue, int ADecimals, bool AThousands)
{
    if (!std::isfinite(AValue))
        return NonFinite(AValue);
    Decimal decimal = ToDecimal(AValue);
    // Digits before the point plus the decimals: 1234.5 with two decimals keeps 3 + 1 + 2 = 6.
    RoundTo(decimal, decimal.Exponent + 1 + ADecimals);
    QString integer;
    for (int index = 0; index <= decimal.Exponent; ++index)
        integer += DigitAt(decimal, index);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    if (AThousands) {
        // Works from the right so earlier insertions do not shift later positions: 1234567 becomes
        // 1234,567 and then 1,234,567.
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, QLatin1Char(','));
    }
    QString fraction;
    // For 0.05 the exponent is -2, so the indexes are -1 and 0, which give "0" and "5".
    for (int i = 0; i < ADecimals; ++i)
        fraction += DigitAt(decimal, decimal.Exponent + 1 + i);
    // A value that rounds to zero loses its sign: -0.001 at two decimals is "0.00".
    const bool negative = AValue < 0 && !IsZero(decimal.Digits);
    return (negative ? QStringLiteral("-") : QString()) + integer
           + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
}

// APrecision counts all digits of the mantissa, not those after the point: 1234.5 with 3 gives
// 1.23E+003.
QString Scientific(long double AValue, int APrecision)
{
    if (!std::isfinite(AValue))
        return NonFinite(AValue);
    Decimal decimal = ToDecimal(AValue);
    RoundTo(decimal, APrecision);
    QString mantissa = DigitAt(decimal, 0);
    if (APrecision > 1) {
        mantissa += QLatin1Char('.');
        for (int i = 1; i < APrecision; ++i)
            mantissa += DigitAt(decimal, i);
    }
    const QString exponent = QStringLiteral("%1").arg(std::abs(decimal.Exponent), 3, 10, QLatin1Char('0'));
    return (AValue < 0 ? QStringLiteral("-") : QString()) + mantissa + QLatin1Char('E')
           + (decimal.Exponent < 0 ? QLatin1Char('-') : QLatin1Char('+')) + exponent;
}

// Writes up to APrecision significant digits without trailing zeros. With 15, exponents from -5 to
// 14 use plain notation and others the E form, so 0.00001 stays as it is and 1e15 becomes "1E15".
QString General(long double AValue, int APrecision)
{
    if (!std::isfinite(AValue))
        return NonFinite(AValue);
    if (AValue == 0)
        return QStringLiteral("0");
    Decimal decimal = ToDecimal(AValue);
    RoundTo(decimal, APrecision);
    QString digits = decimal.Digits;
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    const QString sign = AValue < 0 ? QStringLiteral("-") : QString();
    const int exponent = decimal.Exponent;
    if (exponent >= APrecision || exponent < -5) {
        QString mantissa = digits.left(1);
        if (digits.size() > 1)
            mantissa += QLatin1Char('.') + digits.mid(1);
        return sign + mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    if (exponent < 0)
        return sign + QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    // The stripped zeros before the point must come back: 1200 has digits "12" and exponent 3, so
    // two zeros are added.
    if (digits.size() <= exponent + 1)
        return sign + digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    return sign + digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
}

// APrecision is a minimum number of digits and does not count the sign: -5 with 3 gives "-005".
// The -1 that stands for no precision adds nothing.
QString Integral(std::uint64_t AMagnitude, bool ANegative, int APrecision, int ABase)
{
    QString digits = QString::number(AMagnitude, ABase).toUpper();
    if (APrecision > digits.size())
        digits.prepend(QString(APrecision - digits.size(), QLatin1Char('0')));
    return ANegative ? QLatin1Char('-') + digits : digits;
}

// Reads one format and its arguments, directive by directive.
class Formatter
{
public:
    Formatter(const QString &AFormat, std::initializer_list<TVarRec> AArgs) : FFormat(AFormat), FArgs(AArgs) {}

    QString Run()
    {
        QString result;
        // Directive leaves FPos on the type letter, and the loop's own step moves past it.
        for (FPos = 0; FPos < FFormat.size(); ++FPos) {
            const QChar c = FFormat.at(FPos);
            if (c != QLatin1Char('%')) {
                result += c;
                continue;
            }
            if (++FPos >= FFormat.size())
                Invalid();
            if (FFormat.at(FPos) == QLatin1Char('%')) {
                result += c;
                continue;
            }
            result += Directive();
        }
        return result;
    }

private:
    [[noreturn]] void Invalid() const
    {
        throw EConvertError(
            QStringLiteral("Format '%1' invalid or incompatible with argument").arg(FFormat).toStdString());
    }

    // Takes arguments in turn from FNext. An index such as "1:" moves FNext, and later directives
    // go on from there: "%1:s %s" uses arguments 1 and 2.
    const TVarRec::Value &NextArgument()
    {
        if (FNext >= FArgs.size())
            throw EConvertError(QStringLiteral("No argument for format '%1'").arg(FFormat).toStdString());
        return FArgs.begin()[FNext++].Get();
    }

    // Reads digits, or for "*" uses up the next argument, which must be a signed integer. An empty
    // result means no number was written, which differs from 0.
    std::optional<int> Number()
    {
        if (FPos < FFormat.size() && FFormat.at(FPos) == QLatin1Char('*')) {
            ++FPos;
            const auto *integer = std::get_if<TVarRec::Integer>(&NextArgument());
            if (!integer)
                Invalid();
            return static_cast<int>(integer->Value);
        }
        const qsizetype start = FPos;
        while (FPos < FFormat.size() && FFormat.at(FPos).isDigit())
            ++FPos;
        if (FPos == start)
            return std::nullopt;
        return FFormat.mid(start, FPos - start).toInt();
    }

    QString Directive()
    {
        // This number may be an argument index or the width; only a ":" behind it tells. If it was
        // an index, it is reset so that the width is read afresh below.
        std::optional<int> number = Number();
        if (FPos < FFormat.size() && FFormat.at(FPos) == QLatin1Char(':')) {
            ++FPos;
            FNext = static_cast<size_t>(number.value_or(0));
            number.reset();
        }
        bool left = false;
        if (!number && FPos < FFormat.size() && FFormat.at(FPos) == QLatin1Char('-')) {
            left = true;
            ++FPos;
        }
        if (!number)
            number = Number();
        const int width = number.value_or(0);
        std::optional<int> precision;
        if (FPos < FFormat.size() && FFormat.at(FPos) == QLatin1Char('.')) {
            ++FPos;
            precision = Number().value_or(0);
        }
        if (FPos >= FFormat.size())
            Invalid();
        const QString text = Convert(FFormat.at(FPos).toLower().toLatin1(), precision);
        // The width only pads; longer text is not cut.
        if (text.size() >= width)
            return text;
        return left ? text.leftJustified(width) : text.rightJustified(width);
    }

    // Fetches its argument after any that "*" took for width or precision. The argument's type
    // must suit the letter, with no conversion between kinds: an integer given to "f" ends in
    // Invalid.
    QString Convert(char AType, std::optional<int> APrecision)
    {
        const TVarRec::Value &argument = NextArgument();
        const auto *integer = std::get_if<TVarRec::Integer>(&argument);
        const auto *unsignedValue = std::get_if<TVarRec::Unsigned>(&argument);
        const auto *floating = std::get_if<long double>(&argument);
        const auto *text = std::get_if<QString>(&argument);
        const int precision = APrecision.value_or(-1);
        switch (AType) {
        case 'd':
            if (integer)
                return Integral(Magnitude(integer->Value), integer->Value < 0, precision, 10);
            if (unsignedValue)
                return Integral(unsignedValue->Value, false, precision, 10);
            break;
        case 'u':
        case 'x':
            if (integer || unsignedValue)
                return Integral(AsUnsigned(integer, unsignedValue), false, precision, AType == 'x' ? 16 : 10);
            break;
        case 'e':
            if (floating)
                return Scientific(*floating, std::clamp(APrecision.value_or(15), 1, kMaxDigits));
            break;
        case 'f':
        case 'n':
            if (floating)
                return Fixed(*floating, std::clamp(APrecision.value_or(2), 0, kMaxDigits), AType == 'n');
            break;
        case 'g':
            if (floating)
                return General(*floating, std::clamp(APrecision.value_or(15), 1, kMaxDigits));
            break;
        case 's':
            if (text)
                return APrecision ? text->left(*APrecision) : *text;
            break;
        default:
            break;
        }
        Invalid();
    }

    static std::uint64_t Magnitude(std::int64_t AValue)
    {
        const auto bits = static_cast<std::uint64_t>(AValue);
        // Negates in unsigned arithmetic, because the lowest 64-bit value has no positive
        // counterpart in the signed type.
        return AValue < 0 ? ~bits + 1 : bits;
    }

    // At least one pointer must be set. A negative value that is not Wide is cut to 32 bits, so -1
    // in hexadecimal is FFFFFFFF, while a Wide one gives sixteen F.
    static std::uint64_t AsUnsigned(const TVarRec::Integer *AInteger, const TVarRec::Unsigned *AUnsigned)
    {
        if (AUnsigned)
            return AUnsigned->Value;
        if (AInteger->Wide || AInteger->Value >= 0)
            return static_cast<std::uint64_t>(AInteger->Value);
        return static_cast<std::uint32_t>(AInteger->Value);
    }

    // Neither the format text nor the argument list is owned, so a Formatter must not outlive the
    // call that created it.
    const QString &FFormat;
    std::initializer_list<TVarRec> FArgs;
    qsizetype FPos = 0;
    size_t FNext = 0;
};

} // namespace

QString Format(const QString &AFormat, std::initializer_list<TVarRec> AArgs)
{
    return Formatter(AFormat, AArgs).Run();
}

// Rounding to 15 digits hides the binary error of a double: 0.1 prints as "0.1".
QString FloatToStr(long double AValue)
{
    return General(AValue, 15);
}

// Strips control characters as well as blanks, as it tests for codes up to the space; a no-break
// space stays.
QString Trim(const QString &AText)
{
    qsizetype begin = 0;
    qsizetype end = AText.size();
    while (begin < end && AText.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && AText.at(end - 1).unicode() <= u' ')
        --end;
    return AText.mid(begin, end - begin);
}

QString BoolText(bool AValue)
{
    return AValue ? QStringLiteral("True") : QStringLiteral("False");
}

QString LowerBoolText(bool AValue)
{
    return AValue ? QStringLiteral("true") : QStringLiteral("false");
}

QString TwoDigits(std::int64_t AValue)
{
    return QStringLiteral("%1").arg(AValue, 2, 10, QLatin1Char('0'));
}

} // namespace delphi
