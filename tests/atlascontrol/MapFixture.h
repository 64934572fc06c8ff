#pragma once

// A flat map of 360 x 180 pixels, one pixel a degree with the origin in the
// middle, on a white surface without graticule, for checking pixels; the
// engine's control, or a control derived from it.

#include "Atlas4.h"
#include "AtlasCanvas.h"
#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"

#include <gtest/gtest.h>

template <class TMap>
class BasicMapFixture : public ::testing::Test
{
protected:
    BasicMapFixture()
    {
        Map.resize(360, 180);
        Map.GlobeCanvas().SizeBMP(360, 180, Map.GlobeCanvas().ScreenPixelsPerInch());
        TAtlasProjection &projection = Map.Projection();
        projection.SetProjectionClass(QStringLiteral("TCartesianPrj"));
        projection.SetCenterXY(QPoint(180, 90));
        projection.SetScaleFactor(1.0L / kGlobeUnitsPerDegree);
        Map.SetSurfaceColor(clWhite);
        Map.SetGraticuleDrawMode(TGraticuleDraw::gdNone);
    }

    QPoint XY(double ALong, double ALat) const
    {
        QPoint xy;
        EXPECT_TRUE(Map.Projection().PointLLToXY(DDToPointLL(ALong, ALat), xy));
        return xy;
    }

    QImage Paint()
    {
        QImage image(360, 180, QImage::Format_RGB32);
        QPainter painter(&image);
        Map.PaintTo(painter);
        return image;
    }

    TAtlasLayer &NewLayer(const QString &AName = QString())
    {
        auto *layer = new TAtlasLayer(&Map);
        layer->SetName(AName);
        return *layer;
    }

    // A mark at one point (no chains), or an area from the given corners.
    TGeoDataObject &Mark(TAtlasLayer &ALayer, double ALong, double ALat, std::int32_t APresenterID)
    {
        auto *mark = new TGeoDataObject(&ALayer.Objects());
        mark->SetCentroid(DDToPointLL(ALong, ALat));
        mark->SetPresenterID(APresenterID);
        return *mark;
    }

    TGeoDataObject &Area(TAtlasLayer &ALayer, double AWest, double ASouth, double AEast, double ANorth,
                         std::int32_t APresenterID)
    {
        auto *area = new TGeoDataObject(&ALayer.Objects());
        TPointStore &chain = area->Chains().GetChain(0);
        chain.Add(DDToPointLL(AWest, ASouth));
        chain.Add(DDToPointLL(AEast, ASouth));
        chain.Add(DDToPointLL(AEast, ANorth));
        chain.Add(DDToPointLL(AWest, ANorth));
        area->SetClosed(true);
        area->SetPresenterID(APresenterID);
        return *area;
    }

    TMap Map;
};

using MapFixture = BasicMapFixture<TAtlas4>;

inline const QColor kWhite(255, 255, 255);
