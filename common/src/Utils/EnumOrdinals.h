#pragma once

// The program stores enumerations in the registry and in its files, and
// compares them, by their ordinal. A member that moves or is inserted in the
// middle silently changes the meaning of every stored value, so each
// enumeration restates its members in stored order and checks them here at
// compile time.

#include <cstddef>
#include <cstdint>
#include <type_traits>

template <typename E, std::size_t N>
consteval bool HasStoredOrder(const E (&AMembers)[N])
{
    static_assert(std::is_enum_v<E>);
    static_assert(std::is_same_v<std::underlying_type_t<E>, std::uint8_t>, "stored enumerations are one byte wide");
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(AMembers[i]) != i)
            return false;
    return true;
}
