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

// A stored ordinal is outside input (a hand-edited registry value, a file of
// another version): one that names no member, ALast being the last, gives
// the default, never an enumeration value without a member.
template <typename E>
constexpr E OrdinalOrDefault(std::int64_t AStored, E ALast, E ADefault)
{
    static_assert(std::is_enum_v<E>);
    return AStored >= 0 && AStored <= static_cast<std::int64_t>(ALast) ? static_cast<E>(AStored) : ADefault;
}
