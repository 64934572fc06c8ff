#pragma once

// The names of seas, gulfs, bays and oceans on the map, in five levels on
// the layers "TheSeasText1" to "TheSeasText5"; the higher levels are titled
// only when zoomed in.

#include "mtGlobeNameLabels.h"

#include <vector>

class TmtGlobe;

class TmtGlobeTheSeas
{
public:
    explicit TmtGlobeTheSeas(TmtGlobe &AOwner) : FGlobeModel(AOwner) {}

    bool Visible() const { return FVisible; }
    // On: the five layers with their labels, kept just below "OceanDepth"
    // when the map has it; off: the layers emptied. Then the altitude rules
    // run again.
    void SetVisible(bool AValue);

    static const std::vector<TmtNameLabel> &Labels();

private:
    TmtGlobe &FGlobeModel;
    bool FVisible = false;
};
