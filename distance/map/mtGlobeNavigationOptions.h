#pragma once

// How route legs are drawn: great circles, or rhumb lines, optionally
// between veer points every VeerPointInterval nautical miles along the
// great circle (0: plain rhumb lines).

#include <cstdint>

class TmtGlobe;

class TmtGlobeNavigationOptions
{
public:
    explicit TmtGlobeNavigationOptions(TmtGlobe &AGlobeModel) : FGlobeModel(AGlobeModel) {}

    TmtGlobe &GlobeModel() const { return FGlobeModel; }
    bool Rhumbline = false;
    std::int32_t VeerPointInterval = 0;

private:
    TmtGlobe &FGlobeModel;
};
