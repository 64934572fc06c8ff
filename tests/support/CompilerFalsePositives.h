#pragma once

// Brackets for the one statement of a test where GCC 12's optimiser (at -O3,
// the Release build) reports a fault in inlined standard-library code that
// cannot happen there. Each pair silences that one warning for that one
// statement, under GCC alone; every other statement keeps it as an error.

#if defined(__GNUC__) && !defined(__clang__)
// An overlapping copy inside std::operator+(const char *, std::string &&):
// the -Wrestrict false positive of GCC bug 105329.
#define DISTANCE_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN                                                                   \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
// A move out of bounds inside a std::vector::erase that a range check before
// it skips for the constant index the optimiser follows: -Warray-bounds and
// -Wstringop-overflow report the same impossible move.
#define DISTANCE_GCC12_VECTOR_ERASE_FALSE_POSITIVE_BEGIN                                                               \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Warray-bounds\"")                                \
        _Pragma("GCC diagnostic ignored \"-Wstringop-overflow\"")
#define DISTANCE_GCC12_FALSE_POSITIVE_END _Pragma("GCC diagnostic pop")
#else
#define DISTANCE_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN
#define DISTANCE_GCC12_VECTOR_ERASE_FALSE_POSITIVE_BEGIN
#define DISTANCE_GCC12_FALSE_POSITIVE_END
#endif
