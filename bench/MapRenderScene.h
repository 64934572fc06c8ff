/*
 * Sets up one reproducible map in the constructor and offers three repeatable paints of it for
 * timing. The constructor fixes the size and projection, fills the layers, and ends with
 * ProjectForFloor, which stores pixel shapes for the view as it then stands. FullRender and
 * PanStep work on FMap and FImage, while DrawFloor uses those stored shapes and its own image, so
 * a pan changes what the map paints but not what the floor paints.
 */
#pragma once

// The second part of the render benchmark: a whole map through the map
// control - 20 polygon layers of 50,000 points each (50 star-shaped areas of
// 1,000 points a layer) and a layer of 10,000 point objects drawn as
// circles - at 1920 x 1080 on the flat, Mercator and spherical models. A full
// render marks the kept image stale and paints; a pan step moves the centre
// by 1% of the width and paints. The floor is the same scene's points,
// projected once for the view, drawn by plain QPainter calls.

#include "Atlas4.h"
#include "AtlasCanvas.h"
#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"
#include "AtlasProjectionModel.h"
#include "MapPainting.h"

#include <QPainter>

#include <cmath>
#include <random>
#include <vector>

namespace maprender {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPolygonLayers = 20;
constexpr int kAreasPerLayer = 50;
constexpr int kPointsPerArea = 1000;
constexpr int kPointObjects = 10000;

class TMapRenderScene
{
public:
    explicit TMapRenderScene(const QString &AModelClass)
    {
        FMap.resize(kWidth, kHeight);
        FMap.GlobeCanvas().SizeBMP(kWidth, kHeight, FMap.GlobeCanvas().ScreenPixelsPerInch());
        TAtlasProjection &projection = FMap.Projection();
        projection.SetProjectionClass(AModelClass);
        projection.SetCenterXY(QPoint(kWidth / 2, kHeight / 2));
        projection.SetScaleFactor(0.0L);
        // The fixed seed repeats the same centres on each run, so two runs time the same picture.
        // Radii come from the separate member generator FRandom, which AddArea draws from.
        std::mt19937 random(20261219);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const TColor colors[] = {clRed, clGreen, clNavy, clMaroon, clLime, clYellow, clGray, clBlue};
        for (int l = 0; l < kPolygonLayers; ++l) {
            auto *layer = new TAtlasLayer(&FMap);
            auto *presenter = new TPolygonPresenter(&FMap, 1);
            // The outline runs three colours ahead of the fill, so the two differ: layer 0 is
            // clRed with a clMaroon edge, layer 5 clYellow with a clRed edge. Layer 8 starts the
            // table again.
            presenter->PolyPen().Define(colors[(l + 3) % 8], TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
            presenter->PolyBrush().Define(colors[l % 8], TAtlasBrushStyle::bsSolid);
            layer->Presenters().Add(std::unique_ptr<TAtlasPresenter>(presenter));
            for (int a = 0; a < kAreasPerLayer; ++a)
                AddArea(*layer, -170 + unit(random) * 340, -70 + unit(random) * 140, unit);
        }
        auto *marks = new TAtlasLayer(&FMap);
        auto *circle = new TPointPresenter(&FMap, 1);
        circle->PointPen().Define(clBlack, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
        circle->PointBrush().Define(clYellow, TAtlasBrushStyle::bsSolid);
        marks->Presenters().Add(std::unique_ptr<TAtlasPresenter>(circle));
        for (int i = 0; i < kPointObjects; ++i) {
            auto *mark = new TGeoDataObject(&marks->Objects());
            mark->SetCentroid(DDToPointLL(-180 + unit(random) * 360, -80 + unit(random) * 160));
            mark->SetPresenterID(1);
        }
        FImage = QImage(kWidth, kHeight, QImage::Format_RGB32);
        FFloorImage = QImage(kWidth, kHeight, QImage::Format_RGB32);
        // Has to come last: it walks the finished layers and projects with the size, centre and
        // scale set above.
        ProjectForFloor();
    }

    void FullRender() { mappainting::FullRender(FMap, FImage); }

    // The sign flips before the move, so the first call goes the negative way and the second
    // returns. With a right edge of 1920 the integer division gives 19 pixels.
    void PanStep() { mappainting::PanStep(FMap, FImage, FPanSign); }

    void DrawFloor()
    {
        QPainter painter(&FFloorImage);
        painter.fillRect(0, 0, kWidth, kHeight, Qt::black);
        for (const TFloorShape &shape : FFloorShapes) {
            painter.setPen(shape.Pen);
            painter.setBrush(shape.Brush);
            // A single point can only be a mark, as ProjectForFloor drops rings of fewer than
            // three. A mark at (100, 200) gets a 5 x 5 rectangle with its corner at (97, 197).
            if (shape.Points.size() == 1)
                painter.drawEllipse(QRect(shape.Points[0] - QPoint(3, 3), QSize(5, 5)));
            else
                painter.drawPolygon(shape.Points.data(), static_cast<int>(shape.Points.size()), Qt::OddEvenFill);
        }
    }

private:
    struct TFloorShape
    {
        QPen Pen;
        QBrush Brush;
        std::vector<QPoint> Points;
    };

    // Makes a star of 20 lobes, 50 points to a lobe, around a centre in degrees. The base radius
    // is 2 to 8 degrees and the sine scales it by 0.6 to 1.4, so a tip lies at most 11.2 degrees
    // out. Centres within 70 degrees of the equator thus keep latitudes within 81.2.
    void AddArea(TAtlasLayer &ALayer, double ALong, double ALat, std::uniform_real_distribution<double> &AUnit)
    {
        auto *area = new TGeoDataObject(&ALayer.Objects());
        TPointStore &chain = area->Chains().GetChain(0);
        chain.SetCount(kPointsPerArea);
        const double radius = 2.0 + AUnit(FRandom) * 6.0;
        for (int p = 0; p < kPointsPerArea; ++p) {
            // The last point stops at 999/1000 of the turn and does not repeat the first;
            // SetClosed marks the ring as closed instead.
            const double angle = 2 * kPi * p / kPointsPerArea;
            const double r = radius * (1.0 + 0.4 * std::sin(20 * angle));
            chain.PutLL(p, DDToPointLL(ALong + r * std::cos(angle), ALat + r * std::sin(angle)));
        }
        area->SetClosed(true);
        area->SetPresenterID(1);
    }

    void ProjectForFloor()
    {
        TCustomProjectionModel &model = FMap.Projection().ProjectionModel();
        for (std::int32_t l = 0; l < FMap.Layers().Count(); ++l) {
            TAtlasLayer &layer = FMap.Layers().GetLayer(l);
            TAtlasObjectSource &source = layer.Objects();
            for (std::int32_t i = 0; i < source.Count(); ++i) {
                auto &object = dynamic_cast<TGeoDataObject &>(source.GetObject(i));
                TFloorShape shape;
                shape.Pen = QPen(Qt::black, 1);
                shape.Brush = QBrush(Qt::yellow);
                if (object.Chains().Count() == 0) {
                    QPoint xy;
                    if (!FMap.Projection().PointLLToXY(object.GetCentroid(), xy))
                        continue;
                    shape.Points.push_back(xy);
                } else {
                    const std::int32_t count = model.PointStoreToXY(object.Chains().GetChain(0), 0, true);
                    if (count < 3)
                        continue;
                    // PointStoreToXY leaves its result in the map's point buffer, which the next
                    // object's call uses again, so the points are copied out at once.
                    shape.Points.assign(FMap.PointBuffer().Data(), FMap.PointBuffer().Data() + count);
                }
                FFloorShapes.push_back(std::move(shape));
            }
        }
    }

    TAtlas4 FMap;
    std::mt19937 FRandom{7};
    QImage FImage;
    QImage FFloorImage;
    std::vector<TFloorShape> FFloorShapes;
    int FPanSign = 1;
};

} // namespace maprender
