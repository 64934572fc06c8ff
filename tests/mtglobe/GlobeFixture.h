#pragma once

// The engine tests' flat map of one pixel a degree, as a program map control.

#include "../atlascontrol/MapFixture.h"
#include "AtlasColors.h"
#include "mtGlobe.h"

class GlobeFixture : public BasicMapFixture<TmtGlobe>
{
protected:
    TGeoDataObject &MarkOn(const QString &ALayer, double ALong, double ALat, std::int32_t APresenterID)
    {
        return Mark(*Map.GetLayer(ALayer), ALong, ALat, APresenterID);
    }
};
