#pragma once

// A polygon list: entries whose text is the polygon's vertex count in decimal
// and whose object is the polygon, a ring of vertices in decimal degrees closed
// implicitly (the last vertex joins the first). The list's owner keeps the
// polygons; the list only refers to them.

#include "mtTypesForGlobe.h"

#include <QString>

#include <vector>

using TGeoPolygon = std::vector<TGeoPoint>;

struct TmtPolygonListItem
{
    QString Text;
    const TGeoPolygon *Polygon = nullptr;
};

using TmtPolygonList = std::vector<TmtPolygonListItem>;
