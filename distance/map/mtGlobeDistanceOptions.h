#pragma once

// What the user may edit on the map's routes; the mouse commands read it.

class TmtGlobe;

class TmtGlobeDistanceOptions
{
public:
    explicit TmtGlobeDistanceOptions(TmtGlobe &AGlobeModel) : FGlobeModel(AGlobeModel) {}

    TmtGlobe &GlobeModel() const { return FGlobeModel; }
    bool CanAddDeleteWaypoint = false;
    bool CanChangeRoutingPoint = false;

private:
    TmtGlobe &FGlobeModel;
};
