#pragma once

// Fitting a map's view to an extent.

#include "Atlas4.h"

// Centres the view on the extent and, when it has an area, scales it to fit.
void LocateToMER(TAtlas4 &AGlobe, const TMER &AMER);
void LocateToObjectMER(TAtlas4 &AGlobe, TAtlasObject &AObject);
