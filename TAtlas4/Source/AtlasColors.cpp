/*
 * Converts engine colours to plain RGB, to Qt colours and to text and back. ToQColor resolves
 * system colours through ColorToRGB first, while the text functions keep the stored value, so a
 * system colour survives a round trip as a system colour.
 */
#include "AtlasColors.h"

#include "AtlasSysUtils.h"

#include <array>

namespace {

// The classic desktop scheme, by system colour index ($00BBGGRR).
constexpr std::array<TColor, 31> kSystemColors{{
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xC8D0D4,
    0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040,
    0xC8D0D4, 0x000000, 0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF9933, 0xC8D0D4,
}};

} // namespace

TColor ColorToRGB(TColor AColor)
{
    if (AColor >= 0)
        return AColor;
    // Only the low byte selects the entry: clBtnFace, $8000000F, gives index 15 and so $C8D0D4.
    const auto index = static_cast<std::uint32_t>(AColor) & 0xFFu;
    return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
}

TColor RGBColor(std::uint8_t ARed, std::uint8_t AGreen, std::uint8_t ABlue)
{
    return static_cast<TColor>(ARed | (AGreen << 8) | (ABlue << 16));
}

QColor ToQColor(TColor AColor)
{
    const TColor rgb = ColorToRGB(AColor);
    // Red sits in the low byte, so the channels are taken out from the bottom up to suit QColor's
    // red, green, blue order.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

namespace {

struct TColorName
{
    TColor Color;
    const char *Name;
};
// Both text directions search this one table, so a name written here can be read back.
const std::array<TColorName, 16> kColorNames = {{
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
}};

} // namespace

QString ColorToString(TColor AColor)
{
    for (const TColorName &entry : kColorNames) {
        if (entry.Color == AColor)
            return QString::fromLatin1(entry.Name);
    }
    // The unsigned cast prints negative values as their bit pattern: clWindowText becomes
    // "$80000008".
    return QStringLiteral("$%1").arg(static_cast<std::uint32_t>(AColor), 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const QString &AText)
{
    const QString text = AText.trimmed();
    for (const TColorName &entry : kColorNames) {
        if (text.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0)
            return entry.Color;
    }
    bool ok = false;
    // Hexadecimal is parsed unsigned because values from $80000000 up do not fit a signed parse;
    // decimal text is parsed signed and may be negative.
    const std::uint32_t value =
        text.startsWith(QLatin1Char('$')) ? text.mid(1).toUInt(&ok, 16) : static_cast<std::uint32_t>(text.toInt(&ok));
    // Empty text also ends here, since neither parse accepts it.
    if (!ok)
        throw EAtlasException(QStringLiteral("'%1' is not a valid integer value").arg(AText));
    return static_cast<TColor>(value);
}
