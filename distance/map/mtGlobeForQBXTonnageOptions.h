#pragma once

// The one-day circles of open tonnage positions, drawn unless switched off.

#include "mtGlobeForQBXCircleOptions.h"

class TmtGlobeForQBXTonnageOptions : public TmtGlobeForQBXCircleOptions
{
public:
    explicit TmtGlobeForQBXTonnageOptions(TmtGlobe &AGlobeModel) : TmtGlobeForQBXCircleOptions(AGlobeModel, true) {}
};
