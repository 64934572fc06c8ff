#pragma once

// Where a country's name goes on the map: the point of its largest part that
// lies farthest from the part's coast (the pole of inaccessibility), found
// by the grid search of Mapbox's "polylabel" on a local equirectangular
// plane, so that a name reads well inside the country and never on a
// neighbour or at sea, as a plain centroid of a crescent or a country with
// islands would.

#include <array>
#include <vector>

namespace labelpoint {

// Longitude, latitude in degrees.
using TPoint = std::array<double, 2>;
using TRing = std::vector<TPoint>;
// The outer ring first, then the holes.
using TPolygon = std::vector<TRing>;

// The polygon with the largest area on the ground.
const TPolygon &LargestPart(const std::vector<TPolygon> &AParts);
// The pole of inaccessibility of a polygon, to within about a hundredth of
// its size; the polygon must have an outer ring of three points or more.
TPoint PoleOfInaccessibility(const TPolygon &APolygon);

} // namespace labelpoint
