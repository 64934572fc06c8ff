#pragma once

// Colours as the engine stores them: 32-bit values $00BBGGRR with red in the
// low byte; negative values name system colours ($80000000 plus the index of
// the system colour), which ColorToRGB resolves to the classic desktop scheme.

#include <QColor>
#include <QString>

#include <cstdint>

using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008);

// The class library's name of a standard colour ("clRed"), else "$" and the
// eight-digit hexadecimal value.
QString ColorToString(TColor AColor);
// Reads either form back (a name ignoring case, "$" hexadecimal or a decimal
// number); raises EAtlasException for other text.
TColor StringToColor(const QString &AText);

// The RGB value of a colour; a system colour outside the table gives black.
TColor ColorToRGB(TColor AColor);
TColor RGBColor(std::uint8_t ARed, std::uint8_t AGreen, std::uint8_t ABlue);
// The opaque QColor of a colour's RGB value.
QColor ToQColor(TColor AColor);
