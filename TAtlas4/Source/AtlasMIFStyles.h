#pragma once

// How a MapInfo interchange file's drawing styles translate into the engine's:
// colours are stored as red x 65536 + green x 256 + blue, pen patterns and
// brush patterns are MapInfo's own numbers.

#include "AtlasAttributes.h"

// Raises EAtlasException for a value outside 0..0xFFFFFF.
TColor MIFColorToColor(std::int64_t AMIFColor);
TPenStyle MIFPenPatternToStyle(std::int32_t APattern);
// Patterns above 68 (and below 0) give bsSolid.
TAtlasBrushStyle MIFBrushPatternToStyle(std::int32_t APattern);
