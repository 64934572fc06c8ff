#pragma once

// The voyage-monitoring drawing's pictures and switches. The image list of
// vessel pictures is lent by the view and not owned.

#include "mtGlobeSHWImages.h"

#include <cstdint>
#include <vector>

class TmtGlobeSHWOptions
{
public:
    explicit TmtGlobeSHWOptions(TmtGlobe &AGlobeModel) : FGlobeModel(AGlobeModel), FSHWImages(AGlobeModel) {}

    TmtGlobe &GlobeModel() const { return FGlobeModel; }
    TmtGlobeSHWImages &SHWImages() { return FSHWImages; }
    const TmtGlobeSHWImages &SHWImages() const { return FSHWImages; }
    const std::vector<QImage> *VoyageImageList() const { return FVoyageImageList; }
    void SetVoyageImageList(const std::vector<QImage> *AValue) { FVoyageImageList = AValue; }

    bool VoyageArrow = true;
    bool AnimateVoyage = false;
    std::int32_t EditingIDForSHW = 0;
    bool SHWOneDayCircle = true;

private:
    TmtGlobe &FGlobeModel;
    TmtGlobeSHWImages FSHWImages;
    const std::vector<QImage> *FVoyageImageList = nullptr;
};
