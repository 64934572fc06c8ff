#pragma once

// The map files that mapshot draws as layers: any file the engine reads
// (shapefile, LYR, MapInfo), each on a layer of its own with a colour of its own.

#include <QString>

class TAtlas4;

// Opens the file with the engine's reader for its extension and puts it on a
// new layer on top; the layer's position picks its colour. Raises
// EAtlasException for a missing file, an extension no reader takes, or a
// file the reader refuses.
void AddFileLayer(TAtlas4 &AMap, const QString &AFileName, int APosition);
