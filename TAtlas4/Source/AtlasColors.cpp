#include "AtlasColors.h"

#include <array>

namespace {

// The classic desktop scheme, by system colour index ($00BBGGRR).
constexpr std::array<TColor, 31> kSystemColors{{
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF9933, 0xC8D0D4,
}};

} // namespace

TColor ColorToRGB(TColor AColor)
{
    if (AColor >= 0)
        return AColor;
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
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
