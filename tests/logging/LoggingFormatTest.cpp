/*
 * Pins down the text delphi::Format returns for each kind of directive and the errors it raises
 * when format and arguments do not fit. The valid cases form one table whose results are all
 * computed before the first comparison, so an unexpected exception in one row ends the test
 * without checking the others.
 */
#include "DelphiFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using delphi::Format;

TEST(LoggingFormat, FormatsEachDirective)
{
    // An index also moves the position for what follows: in "%1:s %0:s %s" the last directive
    // continues after argument 0 and prints argument 1, giving "b a b". A "*" takes its width or
    // precision from the arguments, so "%*d" with 4 and 7 gives "   7".
    const struct
    {
        // Halves round away from zero, 2.5 to "3" and 0.125 to "0.13", but 2.675 gives "2.67"
        // because the nearest double lies just below it. A negative value that rounds to zero
        // loses its sign.
        QString Actual;
        // For hexadecimal the argument's size matters: -1 gives eight F digits as an int and
        // sixteen as a 64-bit integer.
        const char *Expected;
    } cases[] = {
        {Format(QStringLiteral("Param[%d]: [%s]"), {0, QStringLiteral("/opt/distance")}), "Param[0]: [/opt/distance]"},
        {Format(QStringLiteral("%d|%5d|%-5d|%.3d|%.3d"), {-7, 42, 42, 5, -5}), "-7|   42|42   |005|-005"},
        {Format(QStringLiteral("%d %u"), {std::numeric_limits<std::int64_t>::min(), 4000000000u}),
         "-9223372036854775808 4000000000"},
        {Format(QStringLiteral("0x%x %x %.4x %X"), {255, -1, 0x1B, std::int64_t{-1}}),
         "0xFF FFFFFFFF 001B FFFFFFFFFFFFFFFF"},
        {Format(QStringLiteral("%u"), {-1}), "4294967295"},
        {Format(QStringLiteral("[%-25s]"), {QStringLiteral("TvyDMApplication")}), "[TvyDMApplication         ]"},
        {Format(QStringLiteral("[%8s][%.3s][%s%s]"), {"ab", "abcdef", 'x', QChar(0x20AC)}), "[      ab][abc][x€]"},
        {Format(QStringLiteral("%s (Version %d.%d, Build %d, %5:s)"), {"Linux", 6, 1, 0, 0, "64-bit Edition"}),
         "Linux (Version 6.1, Build 0, 64-bit Edition)"},
        {Format(QStringLiteral("%1:s %0:s %s"), {"a", "b", "c"}), "b a b"},
        {Format(QStringLiteral("%*d|%-*d|%.*f"), {4, 7, 3, 8, 1, 2.25}), "   7|8  |2.3"},
        {Format(QStringLiteral("100%% done"), {}), "100% done"},
        {Format(QStringLiteral("%f %.0f %.3f %f"), {2.5, 2.5, 0.0005, -0.001}), "2.50 3 0.001 0.00"},
        {Format(QStringLiteral("%.2f %.2f %.1f"), {0.125, 2.675, 0.05}), "0.13 2.67 0.1"},
        {Format(QStringLiteral("%.2f %.2f"), {999.999, 1e20}), "1000.00 100000000000000000000.00"},
        {Format(QStringLiteral("%n %.0n %n"), {1234567.891, 999.5, -1234.0}), "1,234,567.89 1,000 -1,234.00"},
        {Format(QStringLiteral("%e %.3e %e"), {1234.5, 0.000123456, 0.0}),
         "1.23450000000000E+003 1.23E-004 0.00000000000000E+000"},
        {Format(QStringLiteral("%g %g %g %g %.3g"), {1234.5, 0.1, 1e15, 0.0000015, 1234.5}),
         "1234.5 0.1 1E15 1.5E-6 1.23E3"},
        {Format(QStringLiteral("%f %g"),
                {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}),
         "INF NAN"},
        {Format(QStringLiteral("%D %S"), {3, "up"}), "3 up"},
    };
    // toStdString yields UTF-8, so the row with the euro sign compares its encoded bytes.
    for (const auto &c : cases)
        EXPECT_EQ(c.Actual.toStdString(), c.Expected);
}

TEST(LoggingFormat, DirectiveThatDoesNotMatchItsArgumentRaises)
{
    // The list type is spelled out because a lambda with an auto parameter could not deduce it
    // from braces.
    const auto format = [](const char *AFormat, std::initializer_list<delphi::TVarRec> AArgs) {
        return Format(QString::fromLatin1(AFormat), AArgs);
    };
    EXPECT_THROW(format("%d", {"text"}), delphi::EConvertError);
    EXPECT_THROW(format("%d", {1.5}), delphi::EConvertError);
    // Kinds are not converted into each other: the integer 1 is refused by "%f" and "%s" alike.
    EXPECT_THROW(format("%f", {1}), delphi::EConvertError);
    EXPECT_THROW(format("%s", {1}), delphi::EConvertError);
    EXPECT_THROW(format("%q", {1}), delphi::EConvertError);
    EXPECT_THROW(format("50%", {}), delphi::EConvertError);
    EXPECT_THROW(format("%*d", {"wide", 1}), delphi::EConvertError);
    // Caught by hand because EXPECT_THROW cannot check the text. The message quotes the whole
    // format string, not just the second "%s" that found no argument.
    try {
        format("%s and %s", {"one"});
        FAIL() << "a missing argument must raise";
    } catch (const delphi::EConvertError &e) {
        EXPECT_STREQ(e.what(), "No argument for format '%s and %s'");
    }
    try {
        format("%d", {"x"});
    } catch (const delphi::EConvertError &e) {
        EXPECT_STREQ(e.what(), "Format '%d' invalid or incompatible with argument");
    }
}
