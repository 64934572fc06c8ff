#pragma once

// The two paints the render benchmarks time: a full render redraws every
// layer; a pan step moves the view by a hundredth of its width, back and
// forth, so that repetitions look at the same part of the map.

#include "Atlas4.h"

#include <QImage>
#include <QPainter>

namespace mappainting {

inline void FullRender(TAtlas4 &AMap, QImage &AImage)
{
    AMap.RedrawLayers();
    QPainter painter(&AImage);
    AMap.PaintTo(painter);
}

inline void PanStep(TAtlas4 &AMap, QImage &AImage, int &APanSign)
{
    APanSign = -APanSign;
    AMap.PanViewXY(APanSign * AMap.ViewRect().Right / 100, 0);
    QPainter painter(&AImage);
    AMap.PaintTo(painter);
}

} // namespace mappainting
