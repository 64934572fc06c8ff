/*
 * Checks presenters and layers on the fixture's map of one pixel a degree: numbering and lookup in
 * a presenter store, the stream record of a point presenter, and what a layer draws or hits. The
 * drawing tests put a presenter into a layer's store, add objects that name it by ID, paint into
 * an image and read single pixels at the place XY gives. The hit tests never paint; they ask for
 * the object at a position and rely on later objects and layers lying above earlier ones.
 */
#include "MapFixture.h"

#include <QBuffer>

namespace {

using LayersPresenterStore = MapFixture;

std::unique_ptr<TAtlasPresenter> Point(TAtlas4 &AMap, std::int32_t AID)
{
    return std::make_unique<TPointPresenter>(&AMap, AID);
}

// ID 0 asks the store to choose, and it takes one above the highest it holds: after 5 comes 6,
// although 3 and 4 are free. The 5 itself is kept as given.
TEST_F(LayersPresenterStore, NumbersPresentersAndRefusesDuplicateIDs)
{
    TAtlasPresenterStore store(&Map);
    std::vector<std::int32_t> ids;
    for (const std::int32_t id : {0, 0, 5, 0})
        ids.push_back(store.Add(Point(Map, id)));
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 5, 6}));

    std::unique_ptr<TAtlasPresenter> second = Point(Map, 5);
    const TAtlasPresenter *offered = second.get();
    // The pointer is passed as an lvalue so that a refusal can leave it filled. The result is 5
    // here as it was for the accepted presenter, so only the pointer tells a caller which of the
    // two happened.
    EXPECT_EQ(store.Add(second), 5);
    EXPECT_EQ(store.Count(), 4);
    EXPECT_EQ(second.get(), offered) << "the offered presenter stays with the caller";
    EXPECT_NE(store.ByID(5, false), offered);

    // Delete takes the presenter out of the store and hands its ownership to the caller, so the
    // Clear below cannot destroy it.
    std::unique_ptr<TAtlasPresenter> taken = store.Delete(store.ByID(2, false));
    ASSERT_NE(taken, nullptr);
    store.Clear();
    EXPECT_EQ(taken->PresenterID(), 2) << "a deleted presenter survives Clear";
}

// With true as second argument a layer's store goes on to the global one; with false it answers
// from its own presenters alone. IDs -1 and -2 are found although the test adds neither.
TEST_F(LayersPresenterStore, FallsBackToTheGlobalPresenters)
{
    TAtlasLayer &layer = NewLayer();
    Map.Layers().GlobalPresenters().Add(Point(Map, 7));
    EXPECT_NE(layer.Presenters().ByID(7, true), nullptr);
    EXPECT_EQ(layer.Presenters().ByID(7, false), nullptr);
    EXPECT_NE(Map.Layers().GlobalPresenters().ByID(-1, false), nullptr);
    EXPECT_NE(Map.Layers().GlobalPresenters().ByID(-2, false), nullptr);
}

TEST_F(LayersPresenterStore, PointRecordKeepsTheMaximumSizeAndOldOffsets)
{
    TPointPresenter written(&Map, 3);
    written.SetPointSize(5);
    written.SetMaxPointSize(12);
    written.SetTitleOffset(-3);
    for (const std::uint16_t version : {std::uint16_t{0x405}, std::uint16_t{0x3FF}}) {
        SetStreamVersion(version);
        auto buffer = std::make_unique<QBuffer>();
        buffer->open(QIODevice::ReadWrite);
        // The buffer moves into the writer, so this pointer is the only way left to rewind and
        // read it, and it holds only while the writer lives.
        QBuffer *raw = buffer.get();
        {
            TAtlasStreamWriter writer(std::move(buffer));
            written.WriteProperties(writer);
            raw->seek(0);
            TAtlasStreamReader reader(*raw);
            // Starts with ID 0, so the 3 expected below can only come from the record.
            TPointPresenter read(&Map, 0);
            read.ReadProperties(reader);
            EXPECT_EQ(read.PointSize(), 5) << version;
            EXPECT_EQ(read.MaxPointSize(), 12) << version;
            EXPECT_EQ(read.TitleOffset(), -3) << version;
            EXPECT_EQ(read.PresenterID(), 3);
        }
    }
    // The version belongs to no map or stream object and outlasts this test, so it is put back. A
    // failed EXPECT does not return, so this line is reached then as well.
    SetStreamVersion(0x405);
}

using LayersPointSymbols = MapFixture;

TEST_F(LayersPointSymbols, CircleBoxesAndCappedSizes)
{
    TAtlasLayer &layer = NewLayer();
    auto *circle = new TPointPresenter(&Map, 1);
    circle->PointPen().Define(clRed, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
    circle->PointBrush().Define(clRed, TAtlasBrushStyle::bsSolid);
    // The store owns the presenter from here on. The raw pointer stays usable because ID 1 is free
    // in a new layer; a refused presenter would die with the temporary.
    layer.Presenters().Add(std::unique_ptr<TAtlasPresenter>(circle));
    Mark(layer, 0, 0, 1);
    // Half of 6 and, in whole numbers, half of 7 are both 3, so either size covers the columns
    // from X - 3 to X + 2.
    for (const std::int32_t size : {6, 7}) {
        circle->SetPointSize(size);
        Map.RedrawLayers();
        const QImage image = Paint();
        const QPoint c = XY(0, 0);
        EXPECT_EQ(image.pixelColor(c), QColor(Qt::red)) << size;
        EXPECT_EQ(image.pixelColor(c + QPoint(-3, 0)), QColor(Qt::red)) << size;
        EXPECT_EQ(image.pixelColor(c + QPoint(3, 0)), kWhite) << size << ": the box ends at X + 3";
        EXPECT_EQ(image.pixelColor(c + QPoint(-4, 0)), kWhite) << size;
    }

    // A nautical mile is 90000 globe units, so two of them are 180000 * 1e-4 = 18 pixels. The
    // maximum then limits that result to 10.
    Map.Projection().SetScaleFactor(1e-4L);
    circle->SetPointUnit(TAtlasUnitTypes::NauticalMile);
    circle->SetPointSize(2);
    EXPECT_EQ(circle->DeviceSize(Map.GlobeCanvas()), 18);
    circle->SetMaxPointSize(10);
    EXPECT_EQ(circle->DeviceSize(Map.GlobeCanvas()), 10);
}

TEST_F(LayersPointSymbols, PicturesAreScaledAndTheAreaPictureHasNoFallBack)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    TAtlasLayer &layer = NewLayer();
    auto *presenter = new TPointPresenter(&Map, 1);
    presenter->SetPointType(TPointPresenterType::ppImage);
    presenter->SetPointSize(16);
    presenter->SetImage(&picture);
    layer.Presenters().Add(std::unique_ptr<TAtlasPresenter>(presenter));
    Mark(layer, -60, 0, 1);
    // This mark calls for the area picture, which the presenter lacks. The ordinary picture must
    // not stand in for it, so the spot stays white.
    Mark(layer, 60, 0, 1).SetisInSECA(true);
    const QImage image = Paint();
    // The point size is the picture's width and the height keeps the proportions: 40 x 20 at size
    // 16 becomes 16 x 8, which spans -8 to 7 across and -4 to 3 down.
    const QPoint c = XY(-60, 0);
    const QColor blue(Qt::blue);
    EXPECT_EQ(image.pixelColor(c + QPoint(-8, -4)), blue);
    EXPECT_EQ(image.pixelColor(c + QPoint(7, 3)), blue);
    EXPECT_EQ(image.pixelColor(c + QPoint(8, 0)), kWhite) << "16 wide";
    EXPECT_EQ(image.pixelColor(c + QPoint(0, 4)), kWhite) << "8 high";
    EXPECT_EQ(image.pixelColor(XY(60, 0)), kWhite) << "inside an area without its own picture";
}

using LayersRendering = MapFixture;

TEST_F(LayersRendering, NewLayerDefaultsAndZoomRange)
{
    TAtlasLayer &layer = NewLayer();
    EXPECT_TRUE(layer.Enabled());
    EXPECT_TRUE(layer.Visible());
    EXPECT_FALSE(layer.Animated());
    EXPECT_TRUE(layer.ShowTitles());
    EXPECT_EQ(layer.ZoomUnits(), TAtlasUnitTypes::NauticalMile);
    EXPECT_EQ(layer.LayerColorAdjustTarget(), TColor{0x808080});

    layer.SetZoomMin(100);
    layer.SetZoomMax(1000);
    const long double scale = Map.Projection().ScaleFactor();
    // The altitude is in globe units: 90000000 / 90000 is 1000 NM, equal to the maximum and still
    // shown, while 9000000 is 100 NM, equal to the minimum and already hidden.
    Map.Projection().StoreScaleAndAltitude(scale, 90000000);
    EXPECT_TRUE(layer.IsLayerMERVisible()) << "at 1000 NM";
    Map.Projection().StoreScaleAndAltitude(scale, 9000000);
    EXPECT_FALSE(layer.IsLayerMERVisible()) << "at 100 NM";
    // New units convert the limits instead of relabelling them: 100 * 1.852 = 185.2, kept as 185.
    layer.SetZoomUnits(TAtlasUnitTypes::Kilometer);
    EXPECT_EQ(layer.ZoomMin(), 185);
}

TEST_F(LayersRendering, TinyObjectsAreOneGreyPixelAndHiddenPresentersDrawNothing)
{
    TAtlasLayer &layer = NewLayer();
    auto *fill = new TPolygonPresenter(&Map, 1);
    fill->PolyPen().Define(clRed, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
    fill->PolyBrush().Define(clRed, TAtlasBrushStyle::bsSolid);
    layer.Presenters().Add(std::unique_ptr<TAtlasPresenter>(fill));
    // At a degree a pixel this area is too small for a polygon, so it becomes one grey pixel
    // despite its red presenter. The next one is large enough for the red fill.
    Area(layer, 10, 10, 11, 11, 1);
    Area(layer, -40, -20, -20, 20, 1);
    QImage image = Paint();
    EXPECT_EQ(image.pixelColor(XY(10, 10)), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(XY(10.5, 10.5) + QPoint(1, -1)), kWhite);
    EXPECT_EQ(image.pixelColor(XY(-30, 0)), QColor(Qt::red));

    fill->SetHidden(true);
    Map.RedrawLayers();
    image = Paint();
    EXPECT_EQ(image.pixelColor(XY(-30, 0)), kWhite);
}

TEST_F(LayersRendering, TopmostObjectIsHitAndDisabledLayersAreSkipped)
{
    TAtlasLayer &lower = NewLayer(QStringLiteral("Areas"));
    TAtlasLayer &upper = NewLayer(QStringLiteral("areas"));
    TGeoDataObject &first = Area(lower, -40, -20, 20, 20, -2);
    TGeoDataObject &second = Area(lower, -10, -10, 40, 30, -2);
    // Both areas contain this point and the one added last wins; 30 degrees further west only the
    // first is left.
    EXPECT_EQ(lower.ObjectAtLL(DDToPointLL(0, 0)), &second);
    EXPECT_EQ(lower.ObjectAtLL(DDToPointLL(-30, 0)), &first);
    TGeoDataObject &onTop = Area(upper, -5, -5, 5, 5, -2);
    const QPoint centre = XY(0, 0);
    EXPECT_EQ(Map.Layers().ObjectAtXY(centre.x(), centre.y()), &onTop);
    upper.SetEnabled(false);
    EXPECT_EQ(Map.Layers().ObjectAtXY(centre.x(), centre.y()), &second);
    EXPECT_EQ(Map.Layers().ObjectAtLL(DDToPointLL(0, 0)), &onTop) << "by map point every layer is asked";
    // Case is ignored and the first match in layer order is returned, which is why moving the
    // other layer to index 0 changes the answer.
    EXPECT_EQ(Map.Layers().LayerByName(QStringLiteral("AREAS")), &lower);
    upper.SetIndex(0);
    EXPECT_EQ(Map.Layers().LayerByName(QStringLiteral("AREAS")), &upper);
}

// Such a line has an extent without height or width, so a position beside it is hit only if the
// tolerance reaches past that extent: 1.5 pixels off still hits, 4 pixels off does not.
TEST_F(LayersRendering, LinesAlongAParallelOrAMeridianAreHitWithinTwoPixels)
{
    TAtlasLayer &layer = NewLayer();
    const auto line = [&](double AFromLong, double AFromLat, double AToLong, double AToLat) -> TGeoDataObject & {
        auto *object = new TGeoDataObject(&layer.Objects());
        TPointStore &chain = object->Chains().GetChain(0);
        chain.Add(DDToPointLL(AFromLong, AFromLat));
        chain.Add(DDToPointLL(AToLong, AToLat));
        object->SetPresenterID(-2);
        return *object;
    };
    TGeoDataObject &parallel = line(-40, 10, 40, 10);
    TGeoDataObject &meridian = line(100, -30, 100, 30);
    // One pixel is a degree on this map.
    EXPECT_EQ(layer.ObjectAtLL(DDToPointLL(0, 10)), &parallel);
    EXPECT_EQ(layer.ObjectAtLL(DDToPointLL(0, 11.5)), &parallel);
    EXPECT_EQ(layer.ObjectAtLL(DDToPointLL(101.5, 0)), &meridian);
    EXPECT_EQ(layer.ObjectAtLL(DDToPointLL(0, 14)), nullptr);
    EXPECT_EQ(layer.ObjectAtLL(DDToPointLL(104, 0)), nullptr);
}

TEST_F(LayersRendering, ATitleOfSeveralLinesGoesDownLineByLine)
{
    TAtlasLayer &layer = NewLayer();
    auto *mark = new TPointPresenter(&Map, 2);
    mark->SetTitleAlignment(TTitleAlignment::taCenter);
    mark->TitleFont().Define(QStringLiteral("DejaVu Sans"), clBlack, 12, TAtlasUnitTypes::Pixel, 0, {});
    layer.Presenters().Add(std::unique_ptr<TAtlasPresenter>(mark));
    Mark(layer, 0, 0, 2).SetTitle(QStringLiteral("\r\nWWW"));
    const QImage image = Paint();
    const QPoint at = XY(0, 0);
    // Counts dark pixels in the columns up to 20 from the mark. The limit of 100 leaves out the
    // pale edges of antialiased letters.
    const auto inkInRows = [&](int AFrom, int ATo) {
        int ink = 0;
        for (int y = AFrom; y <= ATo; ++y)
            for (int x = at.x() - 20; x <= at.x() + 20; ++x)
                ink += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return ink;
    };
    // If the empty line were dropped, the letters would move up out of the rows expected below.
    // The rows next to the point are not checked, as the mark itself may be there.
    EXPECT_EQ(inkInRows(at.y() - 16, at.y() - 5), 0) << "the first line is empty: nothing above the mark";
    EXPECT_GT(inkInRows(at.y() + 3, at.y() + 16), 10) << "the second line lies below the point";
    EXPECT_EQ(inkInRows(at.y() + 20, at.y() + 40), 0);
}

// Selecting the second object releases the first, so the count stays at 1, and null releases
// whatever is selected.
TEST_F(LayersRendering, SelectionIsKeptByTheStore)
{
    TAtlasLayer &layer = NewLayer();
    TGeoDataObject &a = Mark(layer, 0, 0, -1);
    TGeoDataObject &b = Mark(layer, 10, 0, -1);
    Map.Layers().SetSelectedObject(&a);
    Map.Layers().SetSelectedObject(&b);
    EXPECT_FALSE(a.Selected());
    EXPECT_TRUE(b.Selected());
    EXPECT_EQ(Map.Layers().SelectedCount(), 1);
    Map.Layers().SetSelectedObject(nullptr);
    EXPECT_EQ(Map.Layers().SelectedCount(), 0);
}

} // namespace
