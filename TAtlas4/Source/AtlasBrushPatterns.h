#pragma once

// The program's 8 x 8 one-bit brush patterns, kept under their resource names
// "BRUSH_8" to "BRUSH_59". Each row is one byte, top row first, most
// significant bit the leftmost pixel; a 0 bit is drawn in the brush colour,
// a 1 bit in the background colour.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

using TBrushPattern = std::array<std::uint8_t, 8>;

// The pattern stored under a resource name; none for a name that is not one.
std::optional<TBrushPattern> LoadBrushPattern(const QString &AResourceName);
