#pragma once

// What the map draws at an altitude: the limits of the level-of-detail
// rules of the base map, the labels and the area texts (the port layer keeps
// those of the port classes). Altitudes are the
// projection's integer altitude; a larger one shows more of the world.

#include <cstdint>
#include <vector>

namespace mtDetailLevels {

// The detailed country and Antarctica outlines show below this altitude,
// the simplified ones from it upwards.
inline constexpr std::int32_t DetailedCountriesBelow = 400000;

// Titles of "CountryNameText<level>" (level 1 to 10) show below the limit.
bool CountryNameTitlesShown(std::int32_t ALevel, std::int32_t AAltitude);
// Titles of "TheSeasText<level>" (level 1 to 5) show below the limit.
bool SeaNameTitlesShown(std::int32_t ALevel, std::int32_t AAltitude);

// The area texts of the risk and local ECA layers, given their layer's switch.
bool HRATextShown(bool AVisible, std::int32_t AAltitude);
bool WOATextShown(bool AVisible, std::int32_t AAltitude);
bool LocalECATextShown(bool AVisible, std::int32_t AAltitude);
bool ChinaLocalECATextShown(bool AVisible, std::int32_t AAltitude);

// Whether some leg of a route (consecutive longitudes in degrees) passes the
// longitude ACentre; a leg whose ends lie 180 degrees or more apart is taken
// to cross the date line, and then each end covers the side it lies on.
bool RouteCoversLongitude(const std::vector<double> &ALongitudes, double ACentre);

} // namespace mtDetailLevels
