#pragma once

// The one way the map's layers open a map file as an object source of the
// engine: the reader is picked by the file's extension (case ignored).

#include "AtlasObjectSource.h"

#include <QString>

#include <cstdint>
#include <memory>

class TmtGlobe;

// An active reader of the file, owned by the caller; nil for a missing file
// or an extension that no reader takes. A Divisor above 0 divides both
// coordinates of a shapefile. Errors while opening pass to the caller.
std::unique_ptr<TAtlasObjectSource> OpenGlobeFileReader(const QString &FileName, TmtGlobe &ParentGlobe,
                                                        std::int32_t Divisor, std::int32_t TitleColumn);
