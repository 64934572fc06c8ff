#pragma once

// The arithmetic of the projection's inner loops, once per point of every
// chain drawn.

#include "AtlasSysUtils.h"

#include <cmath>
#include <cstdint>

// The difference of two longitudes brought back into one turn; the 64-bit
// subtraction keeps two far-apart longitudes from overflowing before the wrap.
inline std::int32_t WrapLongitudeDifference(std::int32_t ALong, std::int32_t ACentre)
{
    std::int64_t d = static_cast<std::int64_t>(ALong) - ACentre;
    if (d > kLongitudeWrapBound)
        d -= kFullTurn;
    else if (d < -kLongitudeWrapBound)
        d += kFullTurn;
    return static_cast<std::int32_t>(d);
}

// RoundToInt's rule (halves to even, EMathError beyond 32 bits) by the
// processor's rounding instruction, which is round-half-even in the default
// mode that the program never changes; several times faster than the general
// form, which does not rely on the mode.
inline std::int32_t RoundDevice(long double AValue)
{
    if (!(AValue > -2147483648.5L && AValue < 2147483647.5L))
        throw EMathError("Round: value out of the 32-bit range");
    return static_cast<std::int32_t>(std::llrint(AValue));
}
