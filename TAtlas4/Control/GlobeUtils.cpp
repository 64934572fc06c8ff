/*
 * Puts the projection's centre in the middle of the widget, scales to the extent if it has an
 * area, then turns to the extent's midpoint.
 */
#include "GlobeUtils.h"

#include "AtlasObject.h"
#include "AtlasProjection.h"

void LocateToMER(TAtlas4 &AGlobe, const TMER &AMER)
{
    AGlobe.Projection().SetCenterXY(QPoint(AGlobe.width() / 2, AGlobe.height() / 2));
    if (AMER.iWidthX != 0 && AMER.iHeightY != 0)
        AGlobe.SetViewRect({0, 0, AMER.iWidthX, AMER.iHeightY});
    AGlobe.LocateToLL(AMER.iLongX + AMER.iWidthX / 2, AMER.iLatY + AMER.iHeightY / 2);
}

void LocateToObjectMER(TAtlas4 &AGlobe, TAtlasObject &AObject)
{
    LocateToMER(AGlobe, AObject.GetObjectMER());
}
