#pragma once

// The one-day circles of time-charter positions: off unless switched on, and
// then around the delivery positions, the redelivery ones only when included.

#include "mtGlobeForQBXCircleOptions.h"

class TmtGlobeForQBXTCOptions : public TmtGlobeForQBXCircleOptions
{
public:
    explicit TmtGlobeForQBXTCOptions(TmtGlobe &AGlobeModel) : TmtGlobeForQBXCircleOptions(AGlobeModel, false) {}

    bool IncludeRedeliveryOneDayCircle() const { return FIncludeRedeliveryOneDayCircle; }
    void SetIncludeRedeliveryOneDayCircle(bool AValue)
    {
        FIncludeRedeliveryOneDayCircle = AValue;
        Redraw();
    }

private:
    bool FIncludeRedeliveryOneDayCircle = false;
};
