#pragma once

// Constants shared by the maker's programs.

#include "EnumOrdinals.h"

#include <cstdint>

// Colour scheme of the map; the option object stores its ordinal.
enum TmtMapSkin : std::uint8_t {
    msOriginal,
    msSkyBlue,
    msSkyBlue2,
    msKhaki,
    msBlack,
    msLoadLineZone,
};
static_assert(HasStoredOrder({msOriginal, msSkyBlue, msSkyBlue2, msKhaki, msBlack, msLoadLineZone}));
