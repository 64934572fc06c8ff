#pragma once

// Symbol fonts served by vector glyphs. A program whose symbol font cannot be
// installed registers the font's characters as painter paths under the font
// name; a point presenter of type ppFontSymbol then fills the path of its
// symbol index instead of drawing the character. Paths are given in a unit
// box (0,0)-(1,1), y downwards, and are drawn one font height tall, centred
// on the point and turned by the font's angle. Font names compare without
// regard to case, as font names do. User-interface thread only.

#include <QPainterPath>
#include <QString>

#include <cstdint>
#include <map>

using TAtlasSymbolGlyphs = std::map<std::int16_t, QPainterPath>;

// Replaces any glyphs registered before under that name.
void RegisterAtlasSymbolGlyphs(const QString &AFontName, const TAtlasSymbolGlyphs &AGlyphs);
void UnregisterAtlasSymbolGlyphs(const QString &AFontName);
// Nil when the font has no registered glyph of that index.
const QPainterPath *AtlasSymbolGlyph(const QString &AFontName, std::int16_t ASymbolIndex);
