#pragma once

// The fonts the map draws with, registered once at start: "Roboto" for labels
// and route titles from Debian's fonts-roboto, "Arial" (the engine's default
// title font) drawn with its metric-compatible Liberation Sans from
// fonts-liberation2, and the symbol font "hxsSymbol" as vector glyphs.

#include <QStringList>

// Returns the font files that could not be registered (empty when all were);
// registering again does nothing more.
QStringList RegisterMapFonts();
