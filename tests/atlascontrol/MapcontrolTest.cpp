/*
 * Exercises the map control as a whole: when a paint copies the kept image and when it renders
 * again, how the object cache unloads, how mouse, scroll and placing calls change the view, and
 * how night shading colours pixels. Renders are observed through counters in the map's event
 * handlers and through the pixels of painted images. A pan test paints once to have a picture to
 * move, pans and paints again, then calls RedrawLayers to force a full render of the same view and
 * compares the two.
 */
#include "GlobeUtils.h"
#include "MapFixture.h"

#include <QCoreApplication>
#include <QDate>
#include <QMouseEvent>

#include <algorithm>

namespace {

using MapcontrolPaint = MapFixture;

// OnRender is raised when a render completes, so its count tells a render from a copy. Hiding the
// layer makes the kept image stale, and the third paint has to render.
TEST_F(MapcontrolPaint, PaintUsesTheKeptImageUntilTheMapChanges)
{
    int renders = 0;
    Map.OnRender = [&](TAtlas4 *) { ++renders; };
    TAtlasLayer &layer = NewLayer();
    Area(layer, -40, -20, -20, 20, -2);
    const QImage first = Paint();
    EXPECT_EQ(renders, 1);
    EXPECT_FALSE(Map.RedrawPending());
    const QImage second = Paint();
    EXPECT_EQ(renders, 1) << "the second paint copies the kept image";
    EXPECT_EQ(first, second);
    layer.SetVisible(false);
    const QImage third = Paint();
    EXPECT_EQ(renders, 2);
    EXPECT_NE(third, first);
}

TEST_F(MapcontrolPaint, AnimatedLayersAreDrawnOverTheKeptImageOnEveryPaint)
{
    TAtlasLayer &moving = NewLayer();
    moving.SetAnimated(true);
    auto *pen = new TPolygonPresenter(&Map, 1);
    pen->PolyPen().Define(clBlue, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
    pen->PolyBrush().Define(clBlue, TAtlasBrushStyle::bsSolid);
    moving.Presenters().Add(std::unique_ptr<TAtlasPresenter>(pen));
    Area(moving, -10, -10, 10, 10, 1);
    Paint();
    // The first paint has filled the kept image, so this one can copy it and must still put the
    // blue area on top. The buffer stays white at that spot, or a moving object would leave its
    // old positions behind.
    const QImage image = Paint();
    EXPECT_EQ(image.pixelColor(XY(0, 0)), QColor(Qt::blue));
    EXPECT_EQ(Map.GlobeCanvas().BufferBMP().pixelColor(XY(0, 0)), kWhite) << "the kept image has no animated layer";
}

TEST_F(MapcontrolPaint, AbandonedRenderCompletesOnTheNextPaint)
{
    Map.SetGlobeOptions(Map.GlobeOptions() | goInterruptable);
    TAtlasLayer &layer = NewLayer();
    // No presenter has ID 999, and objects without a presenter go to OnObjectRender. The shift of
    // i % 60 keeps longitudes between -40 and 29, so all areas are on the canvas and a complete
    // render counts exactly 600.
    for (int i = 0; i < 600; ++i)
        Area(layer, -40 + i % 60, -20, -30 + i % 60, 20, 999);
    int drawn = 0;
    bool abandonOnce = true;
    // Asks once, at the tenth object, for the render to be abandoned. The render looks at the flag
    // at its own checks, so the number drawn by then is not fixed; it only has to be below 600.
    Map.OnObjectRender = [&](TCustomAtlas4 *AMap, TAtlasObject *, TAtlasObjectStateSet) {
        ++drawn;
        if (abandonOnce && drawn == 10) {
            abandonOnce = false;
            AMap->PaintAbort = true;
        }
    };
    int renders = 0;
    Map.OnRender = [&](TAtlas4 *) { ++renders; };
    Paint();
    EXPECT_LT(drawn, 600) << "the loop stops at its next check";
    EXPECT_EQ(renders, 0) << "an abandoned render raises no render event";
    EXPECT_TRUE(Map.RedrawPending()) << "and asks for a new paint";
    drawn = 0;
    // The test does not reset PaintAbort, so the next paint has to start without it. It also
    // begins again at the first object, hence 600 and not just the remainder.
    Paint();
    EXPECT_EQ(drawn, 600);
    EXPECT_EQ(renders, 1);
    EXPECT_FALSE(Map.RedrawPending());
}

// A source that loads each object from its slot number, as a file reader
// loads from its file: a square of ten points a degree wide.
class TLoadingSource : public TAtlasObjectSource
{
public:
    using TAtlasObjectSource::TAtlasObjectSource;

protected:
    // Builds the object of a slot on demand: slot 3 gives longitudes 3.0 to 3.9 with latitudes 0
    // and 1 in turn. Each object has the same number of points and so the same size in bytes,
    // which the cache test needs to turn bytes into a number of objects.
    std::unique_ptr<TAtlasObject> LoadObject(std::int32_t AIndex, bool) override
    {
        auto object = std::make_unique<TGeoDataObject>(this);
        TPointStore &chain = object->Chains().GetChain(0);
        for (int p = 0; p < 10; ++p)
            chain.Add(DDToPointLL(AIndex + p / 10.0, p % 2));
        return object;
    }
};

TEST_F(MapcontrolPaint, CacheUnloadsTheLeastRecentlyUsedObjectsAndCountsTheirBytes)
{
    TLoadingSource source(&Map);
    source.SetCount(40);
    // A capacity of 0 sets no limit, so all 40 objects stay loaded while their sizes are added up.
    Map.SetCacheCapacity(0);
    std::int64_t everything = 0;
    for (int i = 0; i < 40; ++i)
        everything += source.GetObject(i).ObjectInstanceSize();
    EXPECT_EQ(Map.CacheMemoryUsed(), everything) << "every loaded object, with its bytes";
    const std::int64_t one = everything / 40;
    ASSERT_GT(everything, 2048) << "the objects fill more than two kilobytes";
    TAtlasLayer &layer = NewLayer();
    // This area is created here and not through LoadObject, so it must leave the cache total as it
    // was.
    Area(layer, -40, -20, -30, 20, -2);
    EXPECT_EQ(Map.UpdateTotalMemoryInUse(), everything) << "objects held whole are not counted";

    // Using 0 and 5 again moves them to the end of the order of use, which is now 1 to 4, 6 to 39,
    // 0, 5.
    source.GetObject(0);
    source.GetObject(5);
    // The capacity is in kilobytes, so the limit is 2048 bytes, and unloading goes on until the
    // use is below 1536. Objects leave one by one, so the rest can be at most one object's size
    // below that mark.
    Map.SetCacheCapacity(2);
    const std::int64_t kept = Map.UpdateTotalMemoryInUse();
    EXPECT_LT(kept, 2048 * 3 / 4) << "reduced below 75 % of the capacity";
    EXPECT_GE(kept, 2048 * 3 / 4 - one) << "and no further";
    std::vector<TAtlasObject *> loaded;
    source.ListActiveObjects(loaded);
    EXPECT_EQ(Map.CacheMemoryUsed(), static_cast<std::int64_t>(loaded.size()) * one);
    // Needs 0, 5 and at least one more, or the order among the others would go unchecked. With
    // three loaded, firstKept is 40 - 1 = 39, and just 0, 5 and 39 may remain.
    ASSERT_GE(loaded.size(), 3u);
    // Unloaded in the order of use: the two used last stay, and of the
    // rest only the newest.
    const auto firstKept = static_cast<std::int32_t>(40 - (loaded.size() - 2));
    // IsLoaded asks without loading. GetObject would bring the unloaded objects back and change
    // what is being checked.
    for (std::int32_t i = 0; i < 40; ++i)
        EXPECT_EQ(source.IsLoaded(i), i == 0 || i == 5 || i >= firstKept) << "object " << i;
    EXPECT_EQ(source.Count(), 40) << "unloaded objects keep their slots";

    // Checked after every load and not only at the end, because room has to be made before an
    // object comes in, so that the limit is not passed even for a moment.
    for (int i = 0; i < 40; ++i) {
        source.GetObject(i);
        EXPECT_LE(Map.CacheMemoryUsed(), 2048) << "loading past the capacity unloads others first";
    }
    source.UnloadObjects();
    EXPECT_EQ(Map.CacheMemoryUsed(), 0) << "unloaded objects leave the count";
}

// Pixels of two pictures that differ by more than antialiasing would. The
// outermost pixels are left out: a full render clips lines that cross the
// canvas edge short of the edge pixel, which a moved picture still holds.
int DifferingPixels(const QImage &A, const QImage &B)
{
    int differing = 0;
    for (int y = 1; y + 1 < A.height(); ++y)
        for (int x = 1; x + 1 < A.width(); ++x) {
            const QColor a = A.pixelColor(x, y), b = B.pixelColor(x, y);
            // The three channel differences are summed, and up to 24 counts as equal: 255 against
            // 247 in all three channels is exactly 24 and passes. Both pictures must have the same
            // size, as B is read at A's coordinates.
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 24)
                ++differing;
        }
    return differing;
}

// Uses the same limit as DifferingPixels, so that both comparisons agree on what an equal colour
// is.
bool CloseColours(const QColor &A, const QColor &B)
{
    return std::abs(A.red() - B.red()) + std::abs(A.green() - B.green()) + std::abs(A.blue() - B.blue()) <= 24;
}

// Pixels of either picture that the other has nowhere within one pixel.
// Where the canvas edge cuts a line, the cut point is a whole pixel, so the
// line inside may fall a pixel aside once the picture moves, and a thin gap
// between two outlines, or text over a line, may show it; a missing object
// or title is far more.
int PixelsMissingNearby(const QImage &A, const QImage &B)
{
    int missing = 0;
    // Each picture has to be the source once. A thin line that only A holds goes unnoticed when
    // looking from B, whose background finds background one pixel aside in A; looking from A, the
    // line itself has no match.
    for (const auto &[from, to] : {std::pair{&A, &B}, std::pair{&B, &A}})
        for (int y = 1; y + 1 < A.height(); ++y)
            for (int x = 1; x + 1 < A.width(); ++x) {
                bool found = false;
                // A line moved one column aside is found at dx -1 or 1 and counts as nothing. The
                // margin of one pixel in the outer loops also keeps these neighbours inside the
                // picture.
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx)
                        found = CloseColours(from->pixelColor(x, y), to->pixelColor(x + dx, y + dy));
                missing += found ? 0 : 1;
            }
    return missing;
}

// Lime areas outlined in navy (presenter 1) and marks titled on their right
// (presenter 2), the objects the pan tests move.
TAtlasLayer &AreasAndMarksLayer(TAtlas4 &AMap)
{
    // Objects with IDs 1 and 2 are drawn by these presenters and do not reach OnObjectRender, so
    // the pan tests can count the objects of another layer alone.
    auto *fill = new TPolygonPresenter(&AMap, 1);
    fill->PolyPen().Define(clNavy, TPenStyle::psSolid, 2, TAtlasUnitTypes::Pixel);
    fill->PolyBrush().Define(clLime, TAtlasBrushStyle::bsSolid);
    auto *mark = new TPointPresenter(&AMap, 2);
    mark->SetTitleAlignment(TTitleAlignment::taRight);
    auto *layer = new TAtlasLayer(&AMap);
    layer->Presenters().Add(std::unique_ptr<TAtlasPresenter>(fill));
    layer->Presenters().Add(std::unique_ptr<TAtlasPresenter>(mark));
    return *layer;
}

TEST_F(MapcontrolPaint, PanMovesTheKeptPictureAndDrawsWhatAFullRenderDraws)
{
    struct TCase
    {
        const char *Model;
        int Dx, Dy;
    };
    const TCase cases[] = {
        {"TCartesianPrj", 7, 0}, {"TCartesianPrj", -5, 3}, {"TMercatorPrj", 0, -4}, {"TMercatorPrj", 6, 5}};
    TAtlasLayer &areas = AreasAndMarksLayer(Map);
    for (int i = 0; i < 12; ++i)
        Area(areas, -170 + 28 * i, -60 + 9 * (i % 5), -150 + 28 * i, -30 + 11 * (i % 6), 1);
    for (int i = 0; i < 12; ++i)
        Mark(areas, -160 + 28 * i, 40 - 5 * (i % 4), 2).SetTitle(QStringLiteral("Mark %1").arg(i));
    // ID 0 sends these 30 areas to OnObjectRender. They are 5 degrees wide and start 12 degrees
    // apart, so the strip of at most 7 columns that a pan uncovers at the side meets very few of
    // them.
    TAtlasLayer &counted = NewLayer();
    for (int i = 0; i < 30; ++i)
        Area(counted, -175 + 12 * i, -5, -170 + 12 * i, 5, 0);
    int drawn = 0;
    Map.OnObjectRender = [&](TCustomAtlas4 *, TAtlasObject *, TAtlasObjectStateSet) { ++drawn; };
    Map.SetGraticuleDrawMode(TGraticuleDraw::gdBehind);
    for (const TCase &c : cases) {
        Map.Projection().SetProjectionClass(QString::fromLatin1(c.Model));
        Map.Projection().SetCenterXY(QPoint(180, 90));
        // Renders the view whole after the change of projection, so that the pan has a current
        // picture to move.
        Paint();
        drawn = 0;
        // At the fixture's scale a degree is one pixel, so a Dx of 7 moves the picture by 7 whole
        // pixels and it can be compared pixel by pixel.
        Map.PanViewXY(c.Dx * kGlobeUnitsPerDegree, c.Dy * kGlobeUnitsPerDegree);
        const QImage moved = Paint();
        EXPECT_LT(drawn, 10) << c.Model << ": only objects near the uncovered strips are drawn";
        drawn = 0;
        // Gives up the kept picture, so the next paint draws the panned view from nothing.
        Map.RedrawLayers();
        const QImage full = Paint();
        EXPECT_EQ(drawn, 30) << c.Model << ": a full render draws them all";
        EXPECT_LE(DifferingPixels(moved, full), 4) << c.Model << " " << c.Dx << "," << c.Dy;
    }
}

// A pan of the globe moves its picture as well: the origin is the centre of
// the disc. The globe here is larger than the canvas, with objects on its far
// side and across 180 degrees, and the graticule over all.
TEST_F(MapcontrolPaint, PanOfTheGlobeMovesTheKeptPictureAndDrawsWhatAFullRenderDraws)
{
    TAtlasLayer &areas = AreasAndMarksLayer(Map);
    // Small areas, as coastlines come in short pieces: where the canvas edge
    // cuts a long edge, the whole pixel it is cut at may move the edge inside
    // a pixel aside, as it may in any full render.
    for (int i = 0; i < 72; ++i)
        Area(areas, -178 + 5 * i, -70 + 7 * (i % 19), -174 + 5 * i, -65 + 7 * (i % 19), 1);
    // Runs east from 177 over 180 to -177, so it is 6 degrees wide; taken the other way it would
    // span 354.
    Area(areas, 177, 10, -177, 14, 1);
    for (int i = 0; i < 24; ++i)
        Mark(areas, -175 + 15 * i, 50 - 7 * (i % 5), 2).SetTitle(QStringLiteral("Mark %1").arg(i));
    int drawn = 0;
    Map.OnObjectRender = [&](TCustomAtlas4 *, TAtlasObject *, TAtlasObjectStateSet) { ++drawn; };
    TAtlasLayer &counted = NewLayer();
    for (int i = 0; i < 36; ++i)
        Area(counted, -178 + 10 * i, -4, -172 + 10 * i, 4, 0);
    Map.SetGraticuleDrawMode(TGraticuleDraw::gdBehind);
    Map.Projection().SetProjectionClass(QStringLiteral("TSphericalPrj"));
    // With 2.5 pixels a degree the first pan, 4 degrees, is 10 pixels.
    Map.Projection().SetScaleFactor(2.5L / kGlobeUnitsPerDegree);
    for (const QPoint pan : {QPoint(4, 0), QPoint(-3, 2), QPoint(0, -5)}) {
        Map.Projection().SetCenterXY(QPoint(180, 90));
        Paint();
        drawn = 0;
        Map.PanViewXY(pan.x() * kGlobeUnitsPerDegree, pan.y() * kGlobeUnitsPerDegree);
        const QImage moved = Paint();
        // Saved here because the counter starts again for the full render.
        const int drawnByPan = drawn;
        drawn = 0;
        Map.RedrawLayers();
        const QImage full = Paint();
        // How many areas a full render of the globe draws is not fixed as on the flat map, so the
        // limit follows its count: if that were 20, the pan might draw 9 at most.
        EXPECT_LT(drawnByPan, drawn / 2) << pan.x() << "," << pan.y() << ": only objects near the strips";
        EXPECT_LE(PixelsMissingNearby(moved, full), 12) << pan.x() << "," << pan.y();
    }
}

// Dotted and dashed lines that cross the canvas edge, thin and wide, drawn
// as by GDI and as by GDI+: a pan shows the pattern where a full render
// puts it, which takes it from each line's own first point.
TEST_F(MapcontrolPaint, DashedLinesAcrossTheCanvasEdgeLookTheSameMovedAndRenderedWhole)
{
    struct TPen
    {
        TPenStyle Style;
        std::int32_t Width;
        bool GDIPlus;
    };
    const TPen pens[] = {{TPenStyle::psDot, 1, false},
                         {TPenStyle::psDash, 1, true},
                         {TPenStyle::psDot, 2, false},
                         {TPenStyle::psDashDot, 3, true}};
    TAtlasLayer &lines = NewLayer();
    std::int32_t id = 1;
    for (const TPen &pen : pens) {
        auto *presenter = new TPolylinePresenter(&Map, id);
        presenter->PolyPen().Define(clNavy, pen.Style, pen.Width, TAtlasUnitTypes::Pixel);
        presenter->SetUseGDIPlus(pen.GDIPlus);
        lines.Presenters().Add(std::unique_ptr<TAtlasPresenter>(presenter));
        // Across the left edge, out at the top and back in, and slanting
        // through the bottom edge.
        auto *line = new TGeoDataObject(&lines.Objects());
        TPointStore &chain = line->Chains().GetChain(0);
        const double y = 30 - 12 * id;
        for (const QPointF point : {QPointF(-170, y), QPointF(-60, y + 4), QPointF(-40, 80), QPointF(-20, 80),
                                    QPointF(0, y - 3), QPointF(30, -80), QPointF(60, y)})
            chain.Add(DDToPointLL(point.x(), point.y()));
        // The ID moves on only here, after the presenter, the latitude and the line have all used
        // the same value.
        line->SetPresenterID(id++);
    }
    // With the origin at x 200, the canvas ends at longitude -100 and at latitudes 45 and -45, so
    // the points at -170, 80 and -80 lie outside. The first point is 140 pixels left of the edge;
    // a pattern restarted at the edge would change its phase with each pan.
    Map.Projection().SetScaleFactor(2.0L / kGlobeUnitsPerDegree);
    for (const QPoint pan : {QPoint(7, 0), QPoint(-5, 3), QPoint(2, -4)}) {
        Map.Projection().SetCenterXY(QPoint(200, 90));
        Paint();
        Map.PanViewXY(pan.x() * kGlobeUnitsPerDegree, pan.y() * kGlobeUnitsPerDegree);
        const QImage moved = Paint();
        Map.RedrawLayers();
        const QImage full = Paint();
        EXPECT_LE(DifferingPixels(moved, full), 4) << pan.x() << "," << pan.y();
    }
}

// The areas stay on the canvas through all these small pans, so a count of 30 means a full render
// and a lower one means that the picture was moved.
TEST_F(MapcontrolPaint, AnythingButAPanRendersTheLayersWhole)
{
    TAtlasLayer &layer = NewLayer();
    for (int i = 0; i < 30; ++i)
        Area(layer, -150 + 10 * i, -10, -146 + 10 * i, 10, 0);
    int drawn = 0;
    Map.OnObjectRender = [&](TCustomAtlas4 *, TAtlasObject *, TAtlasObjectStateSet) { ++drawn; };
    Paint();
    int panned = 0;
    // Changes the surroundings from inside the second pan's event. The old picture no longer fits
    // the map then, and moving it would keep the old colour.
    Map.OnPanned = [&](void *) {
        if (++panned == 2)
            Map.SetColor(clRed);
    };
    const auto drawnByPan = [&](int ADegrees) {
        drawn = 0;
        Map.PanViewXY(ADegrees * kGlobeUnitsPerDegree, 0);
        Paint();
        return drawn;
    };
    EXPECT_LT(drawnByPan(3), 30);
    EXPECT_EQ(drawnByPan(3), 30) << "the pan event changed the map";
    // One per cent is enough: a picture drawn at another scale cannot be moved into place. The
    // full render that follows makes the next pan cheap again.
    Map.Projection().SetScaleFactor(Map.Projection().ScaleFactor() * 1.01L);
    EXPECT_EQ(drawnByPan(3), 30) << "a zoom came between";
    EXPECT_LT(drawnByPan(-3), 30);
}

using MapcontrolView = MapFixture;

// On release the button no longer counts as held, so the set of held buttons is empty then.
// sendEvent delivers at once, so a test may check the map's state right after the call.
void SendMouse(TAtlas4 &AMap, QEvent::Type AType, QPoint AAt, Qt::MouseButton AButton)
{
    const Qt::MouseButtons held = AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(AButton);
    QMouseEvent event(AType, QPointF(AAt), AMap.mapToGlobal(QPointF(AAt)), AButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&AMap, &event);
}

// Both sides must reach ten pixels: 9 x 50 is refused and 10 x 10 zooms. The third drag is 30
// pixels each way, but up and to the left, and does not zoom.
TEST_F(MapcontrolView, ZoomRectangleOfTenPixelsZoomsAndSmallerDoesNot)
{
    struct TCase
    {
        QPoint From, To;
        bool Zooms;
    };
    for (const TCase &c :
         {TCase{{100, 40}, {109, 90}, false}, TCase{{100, 40}, {110, 50}, true}, TCase{{150, 90}, {120, 60}, false}}) {
        // Set again for each case, because the one that zooms changes both scale and origin.
        Map.Projection().SetScaleFactor(1.0L / kGlobeUnitsPerDegree);
        Map.Projection().SetCenterXY(QPoint(180, 90));
        const long double before = Map.Projection().ScaleFactor();
        SendMouse(Map, QEvent::MouseButtonPress, c.From, Qt::RightButton);
        EXPECT_TRUE(Map.Zooming());
        SendMouse(Map, QEvent::MouseMove, c.To, Qt::RightButton);
        SendMouse(Map, QEvent::MouseButtonRelease, c.To, Qt::RightButton);
        EXPECT_FALSE(Map.Zooming());
        EXPECT_EQ(Map.Projection().ScaleFactor() > before, c.Zooms) << c.To.x() << "," << c.To.y();
    }
}

TEST_F(MapcontrolView, ZoomedRectangleFillsTheCanvas)
{
    // The values are left, top, width and height in globe units, counted from 180 W. The canvas of
    // 360 x 180 pixels over 36 x 18 degrees gives 10 pixels a degree.
    Map.SetViewRect({DDToGlobeUnits(100.0), DDToGlobeUnits(40.0), DDToGlobeUnits(36.0), DDToGlobeUnits(18.0)});
    EXPECT_NEAR(static_cast<double>(Map.Projection().ScaleFactor() * kGlobeUnitsPerDegree), 10.0, 1e-9);
    TPointLL centre;
    ASSERT_TRUE(Map.Projection().DeviceXYToLL(180, 90, centre));
    EXPECT_NEAR(GlobeUnitsToDD(centre.iLongX), 100 + 18 - 180, 0.2) << "device frame x 118 is 62 W";
    // Ten units across 360 pixels would be 36 pixels a unit, and 18 by height, so the limit of 3
    // applies.
    Map.SetViewRect({0, 0, 10, 10});
    EXPECT_EQ(Map.Projection().ScaleFactor(), 3.0L) << "never more than 3 pixels a globe unit";
}

TEST_F(MapcontrolView, PlacingTheViewByPositionObjectAndExtent)
{
    Map.LocateToLL(DDToGlobeUnits(10.0), DDToGlobeUnits(20.0));
    EXPECT_EQ(XY(10, 20), QPoint(180, 90));

    TAtlasLayer &layer = NewLayer();
    TGeoDataObject &area = Area(layer, -60, -30, -40, -10, -2);
    Map.LocateToObject(&area);
    EXPECT_EQ(XY(-50, -20), QPoint(180, 90));

    // The width would allow 360 / 20 = 18 pixels a degree and the height 180 / 20 = 9. The smaller
    // one is taken, so that the whole object fits.
    LocateToObjectMER(Map, area);
    EXPECT_NEAR(static_cast<double>(Map.Projection().ScaleFactor() * kGlobeUnitsPerDegree), 9.0, 1e-6)
        << "20 x 20 degrees in a 360 x 180 canvas";
    EXPECT_EQ(XY(-50, -20), QPoint(180, 90));

    // Keeps the view before a pan of 5 degrees, which is 45 pixels at this scale, and puts it back
    // afterwards.
    TAtlasPOZ saved;
    Map.GetPOZ(saved);
    Map.PanViewXY(DDToGlobeUnits(5.0), 0);
    EXPECT_NE(XY(-50, -20), QPoint(180, 90));
    Map.SetPOZ(saved);
    EXPECT_EQ(XY(-50, -20), QPoint(180, 90));
    EXPECT_DOUBLE_EQ(static_cast<double>(Map.GlobeUnitsTo(90000, TAtlasUnitTypes::NauticalMile)), 1.0);
}

TEST_F(MapcontrolView, ScrollClicksPanByPartsOfThePage)
{
    Map.SetViewRect({DDToGlobeUnits(100.0), DDToGlobeUnits(40.0), DDToGlobeUnits(72.0), DDToGlobeUnits(36.0)});
    const TScrollInfo bar = Map.VerticalScroll();
    // With a page of 0 the expected movement would be nothing, and the checks would pass without
    // any scrolling.
    ASSERT_GT(bar.Page, 0);
    const std::int32_t y = Map.Projection().YOrigin();
    Map.Scroll(Qt::Vertical, TScrollCode::LineDown);
    // The page is in globe units, and times the scale it becomes pixels: one that covers 180
    // pixels moves the origin up by 9 for a line and by 90 for a page. One pixel is allowed for
    // rounding.
    EXPECT_NEAR(Map.Projection().YOrigin(), y - (bar.Page / 20) * Map.Projection().ScaleFactor(), 1.0);
    const std::int32_t y2 = Map.Projection().YOrigin();
    Map.Scroll(Qt::Vertical, TScrollCode::PageDown);
    EXPECT_NEAR(Map.Projection().YOrigin(), y2 - (bar.Page / 2) * Map.Projection().ScaleFactor(), 1.0);
}

using MapcontrolNightShading = MapFixture;

// Counts days from 30 December 1899 with the hours as a fraction: noon on 1 January 1900 is 2.5.
double DateTimeValue(int AYear, int AMonth, int ADay, double AHours)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(AYear, AMonth, ADay))) + AHours / 24.0;
}

TEST_F(MapcontrolNightShading, ShadesTheSideAwayFromTheSun)
{
    struct TCase
    {
        double Hours;
        double SunLongitude;
        double NightLongitude;
    };
    for (const TCase &c : {TCase{12.0, 0.0, 179.0}, TCase{0.0, 180.0, 0.0}}) {
        TPointLL sun;
        // The shadow is drawn while the map renders, so sun is filled only once Paint has run.
        // RedrawLayers is needed for the second case, since a copied image would not call the
        // handler.
        Map.OnRender = [&](TAtlas4 *AMap) {
            sun = AMap->RenderDIBShadow(DateTimeValue(2026, 12, 21, c.Hours), 0x808080, 0xC0C0C0, 1);
        };
        Map.RedrawLayers();
        const QImage image = Paint();
        // The absolute value is taken because 180 and -180 are the same meridian.
        EXPECT_NEAR(std::abs(GlobeUnitsToDD(sun.iLongX)), c.SunLongitude, 1e-9) << c.Hours;
        EXPECT_NEAR(GlobeUnitsToDD(sun.iLatY), -23.431, 0.01) << "the southern tropic on 21 December";
        // Longitude 180 falls on x = 360, one past the last column, so 179 is read in its place.
        const double dayLongitude = c.SunLongitude == 180.0 ? 179.0 : c.SunLongitude;
        // White moved half way to 0x808080 is (255 + 128) / 2, which gives 191 in whole numbers.
        EXPECT_EQ(image.pixelColor(XY(dayLongitude, 0)), kWhite) << c.Hours << ": day keeps its colour";
        EXPECT_EQ(image.pixelColor(XY(c.NightLongitude, 0)), QColor(191, 191, 191))
            << c.Hours << ": night is half way to the night colour";
        // With the sun at 23.4 degrees south, latitudes above about 66.6 north stay dark, so 80
        // north is in the night even on the sun's own meridian.
        EXPECT_EQ(image.pixelColor(XY(c.SunLongitude == 0.0 ? 0.0 : 179.0, 80)), QColor(191, 191, 191))
            << "the arctic has no day in December";
    }
}

// Shading white half way to black gives 127, and shading it again would give 63, which is counted
// as other. The 191 is a lighter shade that is accepted too.
TEST_F(MapcontrolNightShading, DensityOneTouchesEveryNightPixelOnce)
{
    Map.OnRender = [](TAtlas4 *AMap) {
        AMap->RenderDIBShadow(DateTimeValue(2026, 6, 21, 12.0), 0x000000, 0x000000, 1);
    };
    const QImage image = Paint();
    int night = 0, other = 0;
    for (int x = 0; x < 360; ++x) {
        // Row 90 is the equator, where about 180 of the 360 columns lie in the night; the limit of
        // 150 leaves room for lighter pixels.
        const QColor pixel = image.pixelColor(x, 90);
        night += pixel == QColor(127, 127, 127);
        other += pixel != QColor(127, 127, 127) && pixel != kWhite && pixel != QColor(191, 191, 191);
    }
    EXPECT_GT(night, 150) << "about half the equator is in the night";
    EXPECT_EQ(other, 0) << "no pixel is shaded twice";
}

} // namespace
