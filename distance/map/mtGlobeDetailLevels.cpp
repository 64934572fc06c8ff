/*
 * Answers yes-or-no questions about what to draw, from the altitude, a layer switch or a route's
 * longitudes. The functions keep no state and change nothing, so they can be called in any order.
 * All altitude limits are strict: at exactly the limit the text is already hidden.
 */
#include "mtGlobeDetailLevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace mtDetailLevels {

namespace {

// Entry 0 belongs to level 1. The limits fall as the level rises, so higher levels appear only on
// closer zoom.
constexpr std::array<std::int32_t, 10> CountryNameLimits{2000000, 400000, 300000, 200000, 160000,
                                                         90000,   50000,  30000,  25000,  10000};
constexpr std::array<std::int32_t, 5> SeaNameLimits{700000, 500000, 300000, 160000, 90000};
template <std::size_t N>
bool BelowLimit(const std::array<std::int32_t, N> &ALimits, std::int32_t ALevel, std::int32_t AAltitude)
{
    // An unknown level shows nothing, and the check keeps the index inside the table. Level 3 of
    // the country names shows at 299999 and not at 300000.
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

bool HRATextShown(bool AVisible, std::int32_t AAltitude)
{
    return AVisible && AAltitude < 160000;
}
bool WOATextShown(bool AVisible, std::int32_t AAltitude)
{
    return AVisible && AAltitude < 55000;
}
bool LocalECATextShown(bool AVisible, std::int32_t AAltitude)
{
    return AVisible && AAltitude < 40000;
}
bool ChinaLocalECATextShown(bool AVisible, std::int32_t AAltitude)
{
    return AVisible && AAltitude < 110000;
}

bool RouteCoversLongitude(const std::vector<double> &ALongitudes, double ACentre)
{
    // Writing i + 1 on the left avoids the unsigned wrap of size() - 1 for an empty route; with
    // fewer than two points the answer is false.
    for (std::size_t i = 0; i + 1 < ALongitudes.size(); ++i) {
        const double first = ALongitudes[i];
        const double second = ALongitudes[i + 1];
        // A leg from 170 to -170 differs by 340, so it goes to the second branch: centre 175 is
        // covered by the first end and -175 by the second, while 0 is covered by neither. The
        // plain range test would have accepted 0.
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
