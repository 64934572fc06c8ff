/*
 * Setters of the one-day circle options; each redraws the globe even when the value is unchanged,
 * so changing three options costs three redraws.
 */
#include "mtGlobeForQBXCircleOptions.h"

#include "mtGlobe.h"

void TmtGlobeForQBXCircleOptions::SetShowOneDayCircle(bool AValue)
{
    FShowOneDayCircle = AValue;
    Redraw();
}

void TmtGlobeForQBXCircleOptions::SetVesselSpeed(long double AValue)
{
    FVesselSpeed = AValue;
    Redraw();
}

void TmtGlobeForQBXCircleOptions::SetDayTerm(long double AValue)
{
    FDayTerm = AValue;
    Redraw();
}

void TmtGlobeForQBXCircleOptions::Redraw() const
{
    FGlobeModel.RedrawLayers();
}
