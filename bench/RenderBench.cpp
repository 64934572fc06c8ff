// Projecting and drawing 1,000,000 points of map chains through the canvas
// onto a 1920 x 1080 image, aliased (the GDI path) and anti-aliased with
// translucent fills (the GDI+ path), beside the floor: the same points,
// already projected, drawn by plain QPainter calls with the same pens and
// brushes. Half the points are in 1,000 filled polygons, half in 1,000
// polylines, spread over a flat world map; milliseconds per frame for each
// and the ratio to the floor, in processor time (drawing runs on one thread,
// and the wall clock of a busy machine varies far more).

#include "AtlasProjections.h"
#include "MapRenderScene.h"
#include "PortRouteRenderScene.h"
#include "AtlasTestMap.h"
#include "TimeReporter.h"
#include "WorldRenderScene.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kShapes = 1000;
constexpr int kPointsPerShape = 500;
constexpr int kStyles = 8;
// Spreads kFullTurn over the image width, so the flat map is exactly 1920 pixels wide. MakeShapes
// multiplies by it to turn pixels into map units, and the scene's scale factor is its inverse,
// which brings the points back to about the same pixels.
constexpr long double kUnitsPerPixel = static_cast<long double>(kFullTurn) / kWidth;

// One map object in both forms the benchmark compares: Chains holds map units, which the canvas
// projects on each frame, and Projected holds the pixels that the floor draws directly.
struct TShape
{
    TChainStore Chains;
    // Kept with the object, as its source keeps it.
    TMER ObjectMER;
    bool Closed = false;
    int Style = 0;
    std::vector<QPoint> Projected;
};

// Star-shaped rings and random walks, their points 2.5 pixels or more apart
// so that the projection keeps nearly every one.
std::vector<std::unique_ptr<TShape>> MakeShapes()
{
    std::mt19937 random(20261219);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::unique_ptr<TShape>> shapes;
    for (int i = 0; i < 2 * kShapes; ++i) {
        auto shape = std::make_unique<TShape>();
        shape->Closed = i % 2 == 0;
        // Even shapes are rings, so rings use styles 0, 2, 4 and 6 and walks 1, 3, 5 and 7. As the
        // pen width is 1 + s % 2, rings get outlines of one pixel and walks lines of two.
        shape->Style = i % kStyles;
        TPointStore &chain = shape->Chains.GetChain(0);
        chain.SetCount(kPointsPerShape);
        const double cx = 120 + unit(random) * (kWidth - 240), cy = 120 + unit(random) * (kHeight - 240);
        double x = cx, y = cy, heading = unit(random) * 2 * kPi;
        for (int p = 0; p < kPointsPerShape; ++p) {
            if (shape->Closed) {
                const double angle = 2 * kPi * p / kPointsPerShape;
                // The radius runs from 35 to 107 pixels in 20 lobes of 25 points each. Centres
                // keep 120 pixels from the edges, so a ring stays at least 13 pixels inside the
                // image.
                const double radius = 70 + 35 * std::sin(20 * angle) + 2 * unit(random);
                x = cx + radius * std::cos(angle);
                y = cy + radius * std::sin(angle);
            } else {
                // The course turns by at most 0.3 radians a step, so a walk bends gradually
                // instead of jumping about.
                heading += (unit(random) - 0.5) * 0.6;
                x += 2.5 * std::cos(heading);
                y += 2.5 * std::sin(heading);
            }
            // Map units count from the image centre, with north up while pixel rows grow
            // downwards, hence the reversed subtraction for the latitude. The pixel (1440, 270)
            // lies 480 columns right and 270 rows up, which makes the longitude a quarter of
            // kFullTurn.
            const auto lon = static_cast<std::int32_t>((x - kWidth / 2.0) * kUnitsPerPixel);
            const auto lat = static_cast<std::int32_t>((kHeight / 2.0 - y) * kUnitsPerPixel);
            chain.PutLL(p, PointLL(lon, lat));
        }
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

class TRenderScene
{
public:
    // Places the map so that the shapes land where MakeShapes laid them out in pixels, then
    // projects each one once. The floor's points come from the same projection model as the
    // canvas's, so both draw the same geometry, and the floor's timing holds no projection work.
    TRenderScene() : FMap(kWidth, kHeight), FShapes(MakeShapes())
    {
        TAtlasProjection &projection = FMap.Projection();
        projection.SetProjectionModel(std::make_unique<TCartesianPrj>(projection));
        projection.SetScaleFactor(1.0L / kUnitsPerPixel);
        projection.SetCenterXY(QPoint(kWidth / 2, kHeight / 2));
        const TColor colors[kStyles] = {clRed, clGreen, clNavy, clMaroon, clLime, clYellow, clGray, clBlue};
        for (int s = 0; s < kStyles; ++s) {
            FPens[s].Define(colors[(s + 3) % kStyles], TPenStyle::psSolid, 1 + s % 2, TAtlasUnitTypes::Pixel);
            FBrushes[s].Define(colors[s], TAtlasBrushStyle::bsSolid);
        }
        TCustomProjectionModel &model = projection.ProjectionModel();
        for (auto &shape : FShapes) {
            const std::int32_t count = model.PointStoreToXY(shape->Chains.GetChain(0), 0, shape->Closed);
            // The point buffer belongs to the map and is filled again for the next shape, so its
            // first count points are copied before the loop goes on.
            shape->Projected.assign(FMap.PointBuffer().Data(), FMap.PointBuffer().Data() + count);
            // Worked out here, outside the timed frames; DrawThroughCanvas only reads it for its
            // visibility test.
            shape->ObjectMER = shape->Chains.ChainStoreMER();
            Points += count;
        }
    }

    // Through the canvas: the object's rectangle decides visibility and
    // clipping, the presenter's attributes are selected, the chains projected
    // and drawn.
    void DrawThroughCanvas(bool AAntialiased)
    {
        TAtlasCanvas &canvas = FMap.GlobeCanvas();
        TCustomProjectionModel &model = FMap.Projection().ProjectionModel();
        // Drawing has to stay between SelectBMP and ReleaseBMP. The white fill wipes the previous
        // frame, so translucent fills do not build up from one repetition to the next.
        canvas.SelectBMP();
        canvas.DC()->fillRect(0, 0, kWidth, kHeight, Qt::white);
        for (auto &shape : FShapes) {
            TAtlasObjectStateSet state = shape->Closed ? TAtlasObjectStateSet(osClosed) : TAtlasObjectStateSet();
            if (!model.VisibleMER(shape->ObjectMER, state))
                continue;
            // Pen and brush are selected before the chains are drawn, as RenderChainStore is given
            // only the pen's width and no colours. They are selected anew for each shape because
            // neighbouring shapes differ in style.
            FPens[shape->Style].RenderAttribute(canvas, false);
            FBrushes[shape->Style].RenderAttribute(canvas, false);
            // The 128 is the alpha that DrawFloor gives its translucent fills; both have to change
            // together or the ratio compares different work.
            canvas.RenderChainStore(shape->Chains, state, FPens[shape->Style].DeviceWidth(), AAntialiased, 128);
        }
        canvas.ReleaseBMP(nullptr);
    }

    // The floor: the projected points straight to QPainter.
    void DrawFloor(bool AAntialiased)
    {
        QImage &image = FFloorImage;
        QPainter painter(&image);
        painter.fillRect(0, 0, kWidth, kHeight, Qt::white);
        painter.setRenderHint(QPainter::Antialiasing, AAntialiased);
        for (const auto &shape : FShapes) {
            const QPen pen = FloorPen(shape->Style);
            const QColor fill = ToQColor(FBrushes[shape->Style].BrushColor());
            const QPoint *points = shape->Projected.data();
            const int count = static_cast<int>(shape->Projected.size());
            // Set for each shape, because the anti-aliased branch below leaves the painter without
            // a pen.
            painter.setPen(pen);
            if (!shape->Closed) {
                painter.drawPolyline(points, count);
            } else if (!AAntialiased) {
                painter.setBrush(fill);
                painter.drawPolygon(points, count, Qt::OddEvenFill);
            } else {
                // Two passes: first the opaque outline without a fill, then the fill at alpha 128
                // without an outline. The fill thus also tints the inner part of the outline,
                // which a single call with both pen and brush would not do, and each ring costs
                // two polygon calls.
                painter.setBrush(Qt::NoBrush);
                painter.drawPolygon(points, count, Qt::OddEvenFill);
                QColor translucent = fill;
                translucent.setAlpha(128);
                painter.setPen(Qt::NoPen);
                painter.setBrush(translucent);
                painter.drawPolygon(points, count, Qt::OddEvenFill);
            }
        }
    }

    QPen FloorPen(int AStyle) const
    {
        // Round caps and joins are set explicitly, since a QPen starts with square caps and bevel
        // joins.
        QPen pen(ToQColor(FPens[AStyle].PenColor()), FPens[AStyle].PenWidth());
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }

    const QImage &CanvasImage() const { return FMap.GlobeCanvas().BufferBMP(); }
    const QImage &FloorImage() const { return FFloorImage; }

    long long Points = 0;

private:
    TTestAtlasMap FMap;
    std::vector<std::unique_ptr<TShape>> FShapes;
    TAtlasPen FPens[kStyles];
    TAtlasBrush FBrushes[kStyles];
    QImage FFloorImage{kWidth, kHeight, QImage::Format_RGB32};
};

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    // The offscreen plugin lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets need a living QApplication. Declared before the scenes, it is also destroyed after
    // them.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    const char *models[][2] = {{"Flat", "TCartesianPrj"}, {"Mercator", "TMercatorPrj"}, {"Sphere", "TSphericalPrj"}};
    // Set up first, so that the resident memory counts the world maps and
    // not the other scenes.
    const double residentBefore = worldrender::ResidentMiB();
    // Owns the scenes until the benchmarks have run. The lambdas below hold plain pointers to
    // them, which stay valid when the vector grows, because only the unique_ptr objects move.
    std::vector<std::unique_ptr<worldrender::TWorldRenderScene>> worlds;
    std::vector<double> residentAfter;
    std::vector<double> setUpSeconds;
    for (const auto &model : models) {
        QElapsedTimer setUp;
        setUp.start();
        worlds.push_back(std::make_unique<worldrender::TWorldRenderScene>(QString::fromLatin1(model[1])));
        setUpSeconds.push_back(static_cast<double>(setUp.elapsed()) / 1000.0);
        residentAfter.push_back(worldrender::ResidentMiB());
        worldrender::TWorldRenderScene *world = worlds.back().get();
        const std::string name = model[0];
        // The pointer is captured by value, as the variable ends with this loop pass while the
        // lambda runs much later. The report at the end looks times up under the same text, such
        // as "WorldFullFlat", so a renamed benchmark has to be renamed there too.
        benchmark::RegisterBenchmark(("WorldFull" + name).c_str(), [world](benchmark::State &AState) {
            for (auto _ : AState)
                world->FullRender();
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("WorldPan" + name).c_str(), [world](benchmark::State &AState) {
            for (auto _ : AState)
                world->PanStep();
        })->Unit(benchmark::kMillisecond);
    }
    TRenderScene scene;
    std::vector<std::unique_ptr<maprender::TMapRenderScene>> maps;
    for (const auto &model : models) {
        maps.push_back(std::make_unique<maprender::TMapRenderScene>(QString::fromLatin1(model[1])));
        maprender::TMapRenderScene *map = maps.back().get();
        const std::string name = model[0];
        benchmark::RegisterBenchmark(("MapFull" + name).c_str(), [map](benchmark::State &AState) {
            for (auto _ : AState)
                map->FullRender();
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("MapPan" + name).c_str(), [map](benchmark::State &AState) {
            for (auto _ : AState)
                map->PanStep();
        })->Unit(benchmark::kMillisecond);
        // Draws the shapes projected when the scene was made, so pan steps run before it do not
        // change its work.
        benchmark::RegisterBenchmark(("MapFloor" + name).c_str(), [map](benchmark::State &AState) {
            for (auto _ : AState)
                map->DrawFloor();
        })->Unit(benchmark::kMillisecond);
    }

    // Captures by reference, which holds here because scene lives in main until after the
    // benchmarks have run.
    benchmark::RegisterBenchmark("CanvasAliased", [&](benchmark::State &AState) {
        for (auto _ : AState)
            scene.DrawThroughCanvas(false);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FloorAliased", [&](benchmark::State &AState) {
        for (auto _ : AState)
            scene.DrawFloor(false);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CanvasAntialiased", [&](benchmark::State &AState) {
        for (auto _ : AState)
            scene.DrawThroughCanvas(true);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FloorAntialiased", [&](benchmark::State &AState) {
        for (auto _ : AState)
            scene.DrawFloor(true);
    })->Unit(benchmark::kMillisecond);

    portroute::TPortRouteScene portScene(portroute::TPortRouteScene::TContent::Ports);
    portroute::TPortRouteScene routeScene(portroute::TPortRouteScene::TContent::Route);
    benchmark::RegisterBenchmark("PortLayerFull", [&](benchmark::State &AState) {
        for (auto _ : AState)
            portScene.FullRender();
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RouteFull", [&](benchmark::State &AState) {
        for (auto _ : AState)
            routeScene.FullRender();
    })->Unit(benchmark::kMillisecond);

    TTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%lld points kept by the projection of %d; canvas %dx%d\n", scene.Points,
                2 * kShapes * kPointsPerShape, kWidth, kHeight);
    const auto line = [&](const char *ATitle, const char *ACanvas, const char *AFloor) {
        // A benchmark filter on the command line can leave out either one, and a ratio needs both
        // times.
        if (!reporter.Ran({ACanvas, AFloor}))
            return;
        const double canvas = reporter.FCPUTimes[ACanvas];
        const double floor = reporter.FCPUTimes[AFloor];
        // A canvas time of 30 ms over a floor of 20 ms prints 1.50; a floor of zero prints 0.00
        // instead of dividing by it.
        std::printf("%-14s canvas %8.2f ms per frame, floor %8.2f ms per frame (processor time), ratio %.2f\n", ATitle,
                    canvas, floor, floor > 0 ? canvas / floor : 0.0);
    };
    line("Aliased:", "CanvasAliased", "FloorAliased");
    line("Anti-aliased:", "CanvasAntialiased", "FloorAntialiased");
    std::printf("\nWhole map: %d polygon layers of %d points, %d point objects, %dx%d\n", maprender::kPolygonLayers,
                maprender::kAreasPerLayer * maprender::kPointsPerArea, maprender::kPointObjects, maprender::kWidth,
                maprender::kHeight);
    for (const auto &model : models) {
        const std::string name = model[0];
        if (!reporter.Ran({"MapFull" + name, "MapPan" + name, "MapFloor" + name}))
            continue;
        const double full = reporter.FCPUTimes["MapFull" + name];
        const double pan = reporter.FCPUTimes["MapPan" + name];
        const double floor = reporter.FCPUTimes["MapFloor" + name];
        // Only the pan step is set against the floor; the full render is printed as a plain time.
        std::printf("%-9s full render %8.2f ms, pan step %8.2f ms, floor %8.2f ms (processor time), "
                    "pan ratio %.2f\n",
                    model[0], full, pan, floor, floor > 0 ? pan / floor : 0.0);
    }
    if (reporter.Ran({"PortLayerFull", "RouteFull"}))
        std::printf("\nProgram map, %dx%d flat: the installed ports on the port layer, full render %8.2f ms; "
                    "a route of %d ports and %d way points, full render %8.2f ms (processor time)\n",
                    portroute::kWidth, portroute::kHeight, reporter.FCPUTimes["PortLayerFull"], portroute::kRoutePorts,
                    portroute::kRouteWayPoints, reporter.FCPUTimes["RouteFull"]);
    std::printf("\nInstalled world map, full extent, %dx%d: countries in two levels, rivers, lakes, names, every "
                "area layer, every port; resident memory %.1f MiB before the first map\n",
                worldrender::kWidth, worldrender::kHeight, residentBefore);
    for (std::size_t index = 0; index < worlds.size(); ++index) {
        const std::string name = models[index][0];
        if (!reporter.Ran({"WorldFull" + name, "WorldPan" + name}))
            continue;
        // Each reading covers the whole process, so a map's own share is the difference from the
        // reading before it. With 100 MiB at first and then 180 and 240, the first two maps show
        // +80 and +60. This relies on worlds, residentAfter, setUpSeconds and models sharing one
        // order.
        const double previous = index == 0 ? residentBefore : residentAfter[index - 1];
        std::printf("%-9s full render %8.2f ms, pan step %8.2f ms (processor time); set-up %.1f s (wall clock); "
                    "resident memory %.1f MiB after set-up (+%.1f MiB)\n",
                    models[index][0], reporter.FCPUTimes["WorldFull" + name], reporter.FCPUTimes["WorldPan" + name],
                    setUpSeconds[index], residentAfter[index], residentAfter[index] - previous);
    }
    return 0;
}
