#pragma once

// The format function the log and other texts of the program are written
// with: "%" [index ":"] ["-"] [width] ["." precision] type, with the types
// d, u, x (integers), e, f, g, n (floats) and s (texts and characters), "*"
// taking a width or precision from the arguments, and "%%" for a percent sign.
// Floats use "." whatever the locale; a directive that does not match its
// argument raises EConvertError, as the original function does.
// Beside it, Trim, as the texts of the program were trimmed, and the small
// texts of numbers and Booleans that many units write.

#include "DelphiNumerics.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace delphi {

// One argument of the format function.
class TVarRec
{
public:
    struct Integer
    {
        std::int64_t Value;
        bool Wide; // a 64-bit argument: negative values print as 64-bit in %u and %x
    };
    struct Unsigned
    {
        std::uint64_t Value;
    };
    using Value = std::variant<Integer, Unsigned, long double, QString>;

    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) TVarRec(T AValue)
    {
        if constexpr (std::is_signed_v<T>)
            FValue = Integer{AValue, sizeof(T) > 4};
        else
            FValue = Unsigned{AValue};
    }
    TVarRec(double AValue) : FValue(static_cast<long double>(AValue)) {}
    TVarRec(long double AValue) : FValue(AValue) {}
    TVarRec(const QString &AText) : FValue(AText) {}
    TVarRec(const char *AText) : FValue(QString::fromUtf8(AText)) {}
    TVarRec(QChar AChar) : FValue(QString(AChar)) {}
    TVarRec(char AChar) : FValue(QString(QLatin1Char(AChar))) {}
    // A Boolean or a pointer is no argument of the format function.
    TVarRec(bool) = delete;
    template <typename T>
    TVarRec(const T *) = delete;

    const Value &Get() const { return FValue; }

private:
    Value FValue;
};

QString Format(const QString &AFormat, std::initializer_list<TVarRec> AArgs);

// The text without the blanks and control characters (every unit up to " ")
// at its ends, as Delphi's Trim; QString::trimmed takes Unicode white space
// instead.
QString Trim(const QString &AText);

// "True" or "False", as BoolToStr(AValue, True).
QString BoolText(bool AValue);
// "true" or "false", as the service's documents and addresses spell them.
QString LowerBoolText(bool AValue);
// The number with at least two digits, as Format('%.2d'): "07", "12", "123".
QString TwoDigits(std::int64_t AValue);

} // namespace delphi
