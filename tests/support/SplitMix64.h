#pragma once

// SplitMix64: the same numbers on every platform and standard library, so
// that a seeded test draws the same cases everywhere.

#include <cstdint>

class SplitMix64
{
public:
    explicit SplitMix64(std::uint64_t ASeed) : FState(ASeed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (FState += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Uniform(double ALow, double AHigh) { return ALow + (AHigh - ALow) * Unit(); }
    int Below(int AEnd) { return static_cast<int>(Next() % static_cast<std::uint64_t>(AEnd)); }

private:
    std::uint64_t FState;
};
