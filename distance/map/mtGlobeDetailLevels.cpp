#include "mtGlobeDetailLevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace mtDetailLevels {

namespace {

constexpr std::array<std::int32_t, 10> CountryNameLimits{2000000, 400000, 300000, 200000, 160000,
                                                         90000,   50000,  30000,  25000,  10000};
constexpr std::array<std::int32_t, 5> SeaNameLimits{700000, 500000, 300000, 160000, 90000};
constexpr std::array<std::int32_t, 11> PortClassLimits{2000000, 1000000, 500000, 200000, 100000, 50000,
                                                       25000,   20000,   15000,  10000,  9000};
constexpr std::int32_t SmallPortClassLimit = 1000;

// The band of the lowest altitude each band starts at, highest first.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 11> NameBands{{
    {550000, 1}, {300000, 2}, {100000, 3}, {60000, 4}, {50000, 5}, {20000, 6},
    {10000, 7},  {5000, 8},   {3000, 9},   {2000, 10}, {500, 35},
}};

template <std::size_t N>
bool BelowLimit(const std::array<std::int32_t, N> &ALimits, std::int32_t ALevel, std::int32_t AAltitude)
{
    if (ALevel < 1 || static_cast<std::size_t>(ALevel) > N)
        return false;
    return AAltitude < ALimits[static_cast<std::size_t>(ALevel) - 1];
}

bool EndCovers(double AEnd, double ACentre)
{
    if (AEnd > 90.0)
        return AEnd <= ACentre && ACentre <= 180.0;
    if (AEnd >= 0.0)
        return ACentre <= 0.0;
    if (AEnd > -90.0)
        return AEnd <= ACentre && ACentre <= 0.0;
    return -180.0 <= ACentre && ACentre <= AEnd;
}

} // namespace

bool CountryNameTitlesShown(std::int32_t ALevel, std::int32_t AAltitude)
{
    return BelowLimit(CountryNameLimits, ALevel, AAltitude);
}

bool SeaNameTitlesShown(std::int32_t ALevel, std::int32_t AAltitude)
{
    return BelowLimit(SeaNameLimits, ALevel, AAltitude);
}

std::int32_t PortClassLimit(std::int32_t AClass)
{
    if (AClass >= 1 && static_cast<std::size_t>(AClass) <= PortClassLimits.size())
        return PortClassLimits[static_cast<std::size_t>(AClass) - 1];
    return SmallPortClassLimit;
}

bool PortClassShown(std::int32_t AClass, std::int32_t AAltitude, bool AShowPorts)
{
    return AShowPorts && AAltitude <= PortClassLimit(AClass);
}

std::optional<std::int32_t> PortNameBand(std::int32_t AAltitude)
{
    for (const auto &[from, band] : NameBands)
        if (AAltitude >= from)
            return band;
    return std::nullopt;
}

bool HRATextShown(bool AVisible, std::int32_t AAltitude) { return AVisible && AAltitude < 160000; }
bool WOATextShown(bool AVisible, std::int32_t AAltitude) { return AVisible && AAltitude < 55000; }
bool LocalECATextShown(bool AVisible, std::int32_t AAltitude) { return AVisible && AAltitude < 40000; }
bool ChinaLocalECATextShown(bool AVisible, std::int32_t AAltitude) { return AVisible && AAltitude < 110000; }

bool RouteCoversLongitude(const std::vector<double> &ALongitudes, double ACentre)
{
    for (std::size_t i = 0; i + 1 < ALongitudes.size(); ++i) {
        const double first = ALongitudes[i];
        const double second = ALongitudes[i + 1];
        if (std::abs(first - second) < 180.0) {
            if (std::min(first, second) <= ACentre && ACentre <= std::max(first, second))
                return true;
        } else if (EndCovers(first, ACentre) || EndCovers(second, ACentre)) {
            return true;
        }
    }
    return false;
}

} // namespace mtDetailLevels
