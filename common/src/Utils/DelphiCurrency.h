#pragma once

// The fixed-point currency type of the stored settings: a signed 64-bit count
// of ten-thousandths, so that amounts round-trip exactly.

#include <cstdint>

namespace delphi {

struct Currency
{
    std::int64_t TenThousandths = 0;

    friend constexpr bool operator==(Currency, Currency) = default;
};

} // namespace delphi
