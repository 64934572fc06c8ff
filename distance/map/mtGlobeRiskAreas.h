#pragma once

// The high risk area, the ERZ and the WOA: labelled washes that start
// hidden. Their labels follow the map's altitude rules, so switching one
// re-applies those rules; the piracy icon is kept just above the area.

#include "mtGlobeStyledArea.h"

class TmtGlobeRiskArea : public TmtGlobeStyledArea
{
public:
    TmtGlobeRiskArea(TmtGlobe &AGlobeModel, TmtAreaLayerStyle AStyle);

    void SetVisible(bool AValue) override;
};

class TmtGlobeHRA : public TmtGlobeRiskArea
{
public:
    explicit TmtGlobeHRA(TmtGlobe &AGlobeModel);
};

class TmtGlobeERZ : public TmtGlobeRiskArea
{
public:
    explicit TmtGlobeERZ(TmtGlobe &AGlobeModel);
};

class TmtGlobeWOA : public TmtGlobeRiskArea
{
public:
    explicit TmtGlobeWOA(TmtGlobe &AGlobeModel);
};
