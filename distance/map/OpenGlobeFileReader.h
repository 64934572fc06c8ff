#pragma once

// The one way the map's layers open a map file as an object source: a layer
// file, a shapefile or a MapInfo file, chosen by the extension (case
// ignored), read at once. Nil for a missing file or any other extension;
// errors while reading reach the caller.

#include "AtlasObjectSource.h"

#include <QString>

#include <memory>

class TCustomAtlas4;

// ADivisor above 0 divides both stored coordinates of a shapefile; ATitleColumn
// names the attribute column of the titles (shapefiles and MapInfo files).
std::unique_ptr<TAtlasFileReader> OpenGlobeFileReader(const QString &AFileName, TCustomAtlas4 &AParentGlobe,
                                                      std::int32_t ADivisor, std::int32_t ATitleColumn);
