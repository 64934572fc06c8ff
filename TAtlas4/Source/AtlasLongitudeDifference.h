#pragma once

// The difference of two longitudes brought back into one turn. Projections and
// the date-line split take it from the central meridian for every point; the
// 64-bit subtraction keeps two far-apart longitudes from overflowing before
// the wrap.

#include "AtlasSysUtils.h"

#include <cstdint>

inline std::int32_t WrapLongitudeDifference(std::int32_t ALong, std::int32_t ACentre)
{
    std::int64_t d = static_cast<std::int64_t>(ALong) - ACentre;
    if (d > kLongitudeWrapBound)
        d -= kFullTurn;
    else if (d < -kLongitudeWrapBound)
        d += kFullTurn;
    return static_cast<std::int32_t>(d);
}
