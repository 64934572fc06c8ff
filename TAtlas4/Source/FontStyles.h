#pragma once

// The font style set of fonts described by the map and its views. The bit
// values are those stored in presenter records: 1 bold, 2 italic,
// 4 underline, 8 strike-out.

#include <QFlags>

#include <cstdint>

enum TFontStyle : std::uint8_t {
    fsBold = 0x1,
    fsItalic = 0x2,
    fsUnderline = 0x4,
    fsStrikeOut = 0x8,
};

Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)
