/*
 * Holds one map's typhoon pictures by value, passes the map on to them, and hands them out
 * writable or read-only to match the caller's access.
 */
#pragma once

// The typhoon drawing's settings: its pictures, owned here.

#include "mtGlobeTyphoonImages.h"

class TmtGlobeTyphoonOptions
{
public:
    explicit TmtGlobeTyphoonOptions(TmtGlobe &AGlobeModel) : FGlobeModel(AGlobeModel), FTyphoonImages(AGlobeModel) {}

    TmtGlobe &GlobeModel() const { return FGlobeModel; }
    TmtGlobeTyphoonImages &TyphoonImages() { return FTyphoonImages; }
    const TmtGlobeTyphoonImages &TyphoonImages() const { return FTyphoonImages; }

private:
    TmtGlobe &FGlobeModel;
    TmtGlobeTyphoonImages FTyphoonImages;
};
