#pragma once

// The one-day circles of cargo positions: off unless switched on, and then
// around the loading positions, the discharging ones only when included.

#include "mtGlobeForQBXCircleOptions.h"

class TmtGlobeForQBXCargoOptions : public TmtGlobeForQBXCircleOptions
{
public:
    explicit TmtGlobeForQBXCargoOptions(TmtGlobe &AGlobeModel) : TmtGlobeForQBXCircleOptions(AGlobeModel, false) {}

    bool IncludeDischargingOneDayCircle() const { return FIncludeDischargingOneDayCircle; }
    void SetIncludeDischargingOneDayCircle(bool AValue)
    {
        FIncludeDischargingOneDayCircle = AValue;
        Redraw();
    }

private:
    bool FIncludeDischargingOneDayCircle = false;
};
