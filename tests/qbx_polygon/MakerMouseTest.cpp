// The mouse on the polygon maker and the QBX layer, through clicks on the
// view map control in a window: a polygon made by clicks and edited through
// the polygon-point menu, the cursor and hints over card marks and polygon
// objects, and the events of clicked cards and of a right click.

#include "../mouse/MouseFixture.h"
#include "PolygonExpectations.h"
#include "mtGlobeCalcUtil.h"
#include "mtGlobeForQBXLayer.h"
#include "mtGlobeNavigationOptions.h"
#include "mtGlobePolygonMaker.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>

#include <vector>

namespace {

// Two pixels a degree: a clicked position lies within one of the pixel's.
constexpr double PixelTolerance = 0.5;

// AName has to be the object name of an action owned directly by the menu. Actions inside a
// submenu are not searched.
QAction &MenuItem(QMenu &AMenu, const char *AName)
{
    return *AMenu.findChild<QAction *>(QString::fromLatin1(AName), Qt::FindDirectChildrenOnly);
}

// Pixels of the colour ($00BBGGRR) in the square of the given half side.
int PixelsOf(const QImage &AImage, QPoint ACentre, int AHalfSide, TColor AColor)
{
    const QColor wanted = ToQColor(AColor);
    int count = 0;
    // The square includes its centre row and column: a half side of 2 covers 5 x 5 = 25 pixels.
    for (int y = ACentre.y() - AHalfSide; y <= ACentre.y() + AHalfSide; ++y)
        for (int x = ACentre.x() - AHalfSide; x <= ACentre.x() + AHalfSide; ++x) {
            const QColor pixel = AImage.pixelColor(x, y);
            // Each channel may be off by up to 29, so pixels slightly blended at the edge of a
            // line or picture still count.
            count += std::abs(pixel.red() - wanted.red()) < 30 && std::abs(pixel.green() - wanted.green()) < 30
                     && std::abs(pixel.blue() - wanted.blue()) < 30;
        }
    return count;
}

// Beside the suite's program, for a look.
void SaveForReview(const QImage &APicture, const QString &AName)
{
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/review"));
    // A failed ASSERT leaves this helper alone, so the test that called it goes on with its own
    // checks.
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(APicture.save(folder.filePath(AName)));
}

// Adds to the mouse fixture what the polygon tests need: positions turned from pixels to degrees
// and back, and pictures of the map whose pixels can be searched for a line's colour. Tests drive
// the map by clicks and then compare the maker's points, the line objects and the painted pixels.
class OverlaysMakerMouse : public mousetest::MouseMapFixture
{
protected:
    OverlaysMakerMouse() { Maker.SetPointImage(mousetest::Picture(12, Qt::red)); }

    void ClickAt(QPoint AAt) { Click(AAt, AAt); }
    // Goes through the map's own projection, which gives the expected position for clicks that
    // were chosen by pixel and not by round degrees.
    TGeoPoint PositionAt(QPoint AAt) const
    {
        TPointLL point;
        EXPECT_TRUE(FGlobe->Projection().DeviceXYToLL(AAt.x(), AAt.y(), point));
        return TGeoPoint::Create(static_cast<double>(GlobeUnitsToDD(point.iLongX)),
                                 static_cast<double>(GlobeUnitsToDD(point.iLatY)));
    }
    // Where an object's centroid lies on the control.
    QPoint On(const QString &ALayer, int AIndex) const
    {
        QPoint at;
        EXPECT_TRUE(FGlobe->Projection().PointLLToXY(Object(ALayer, AIndex).GetCentroid(), at));
        return at;
    }
    QImage Painted() const
    {
        QImage picture(FGlobe->size(), QImage::Format_RGB32);
        QPainter painter(&picture);
        FGlobe->PaintTo(painter);
        return picture;
    }

    // Half way from one position to the other, as the map draws the line.
    QPoint HalfWay(TGeoPoint AFrom, TGeoPoint ATo, bool ARhumbline) const
    {
        const TPointLL from = DDToPointLL(AFrom.Longitude, AFrom.Latitude);
        const TPointLL to = DDToPointLL(ATo.Longitude, ATo.Latitude);
        const TPointLL middle = ARhumbline ? TmtGlobeCalcUtil::GetRhumblinePoint(from, to, 0.5L)
                                           : TmtGlobeCalcUtil::GreatCirclePoint(from, to, 0.5L);
        QPoint at;
        EXPECT_TRUE(FGlobe->Projection().PointLLToXY(middle, at));
        return at;
    }
    // Counts line objects, not painted lines. This tells an edge that belongs to the polygon from
    // one that is merely painted over the map.
    std::int32_t LineCount() const { return FGlobe->GetLayer(TmtGlobePolygonMaker::LineLayerName)->Objects().Count(); }
    // What every paint starts from: the picture of the last render.
    const QImage &Kept() const { return FGlobe->GlobeCanvas().BufferBMP(); }

    // The base fixture is built first, so FGlobe exists when this reference is bound, and the
    // constructor body can already use it.
    TmtGlobePolygonMaker &Maker = FGlobe->Properties().PolygonMaker();
};

TEST_F(OverlaysMakerMouse, PolygonMadeByClicksAndEditedThroughItsMenu)
{
    Maker.SetActive(true);
    // Kept to compare after the clicks: a pan started by the last one would change the longitude.
    const TGeoPointEx centre = FGlobe->GetCenterPoint();
    // The last click lies in the band along the left edge, which pans the
    // map only while no polygon is being made.
    const QPoint nearEdge(10, Where(0.0, 10.0).y());
    for (const QPoint at : {Where(-40.0, -20.0), Where(40.0, -20.0), Where(40.0, 30.0), nearEdge})
        ClickAt(at);
    ExpectPolygonNear(Maker, {{-40.0, -20.0}, {40.0, -20.0}, {40.0, 30.0}, PositionAt(nearEdge)}, PixelTolerance);
    EXPECT_EQ(FGlobe->GetCenterPoint().Longitude, centre.Longitude);
    QMenu &menu = FGlobe->PolygonMakerPointPopupMenu();
    EXPECT_FALSE(menu.isVisible()) << "a click that adds a point opens no menu";
    // Away from the points and lines, so the cursor shown is the one for adding a point.
    Hover(Where(0.0, 60.0));
    EXPECT_TRUE(CursorIs(crGlobePolygonPoint));

    // A paint starts from the picture of the last render, so the layers are rendered again before
    // the pixels are read.
    FGlobe->RedrawLayers();
    const QImage picture = Painted();
    SaveForReview(picture, QStringLiteral("overlays-polygon-by-clicks.png"));
    // A great circle from (-40, -20) to (40, -20) bows to about 25.4 degrees south in the middle.
    // That is some 11 pixels at two a degree, so the search reaches 12.
    EXPECT_GT(PixelsOf(picture, Where(0.0, -20.0), 12, TmtGlobePolygonMaker::LineColor), 0) << "the first line";
    // Both ends lie on longitude 40, so the line follows the meridian without bowing and a small
    // square is enough.
    EXPECT_GT(PixelsOf(picture, Where(40.0, 5.0), 4, TmtGlobePolygonMaker::LineColor), 0) << "the second line";
    // In $00BBGGRR order this is pure red, the colour of the point picture set in the constructor.
    EXPECT_GT(PixelsOf(picture, Where(40.0, 30.0), 3, 0x0000FF), 0) << "a point's picture";

    // Pausing changes what a click means: it now selects the point or line under it and opens the
    // menu instead of adding a point.
    Maker.SetPause(true);
    Hover(On(TmtGlobePolygonMaker::PointLayerName, 1));
    EXPECT_TRUE(CursorIs(crGlobeHand));
    ClickAt(On(TmtGlobePolygonMaker::PointLayerName, 1));
    EXPECT_EQ(Maker.PolygonPointCount(), 4) << "a paused maker takes no points";
    ASSERT_TRUE(menu.isVisible());
    EXPECT_TRUE(MenuItem(menu, "pmDeletePolygonPoint").isVisible());
    EXPECT_FALSE(MenuItem(menu, "pmAddPolygonPoint").isVisible());
    // The test hides the menu and triggers the action itself, so the object selected by the click
    // has to stay selected after the menu closes.
    menu.hide();
    MenuItem(menu, "pmDeletePolygonPoint").trigger();
    // Index 1, the point at (40, -20), is gone, and its neighbours are now joined by one line.
    ExpectPolygonNear(Maker, {{-40.0, -20.0}, {40.0, 30.0}, PositionAt(nearEdge)}, PixelTolerance);

    // Half way along the first line, which now runs to the point in the north-east.
    auto &line = static_cast<TGeoDataObject &>(Object(TmtGlobePolygonMaker::LineLayerName, 0));
    // A position from the line's own chain lies on the line as drawn, however it bends, so the
    // click is sure to meet it.
    const TPointStore &chain = line.Chains().GetChain(0);
    QPoint onLine;
    ASSERT_TRUE(FGlobe->Projection().PointLLToXY(chain.GetLL(chain.Count() / 2), onLine));
    ClickAt(onLine);
    ASSERT_TRUE(menu.isVisible());
    EXPECT_TRUE(MenuItem(menu, "pmAddPolygonPoint").isVisible());
    EXPECT_FALSE(MenuItem(menu, "pmDeletePolygonPoint").isVisible());
    menu.hide();
    MenuItem(menu, "pmAddPolygonPoint").trigger();
    // The new point comes right after the start of the clicked line, so it takes index 1 and the
    // points behind it move up by one.
    ExpectPolygonNear(Maker, {{-40.0, -20.0}, PositionAt(onLine), {40.0, 30.0}, PositionAt(nearEdge)}, PixelTolerance);
    // Triggered again without a new click. Inserting rebuilt the lines, so the earlier selection
    // must not lead to a fifth point.
    MenuItem(menu, "pmAddPolygonPoint").trigger();
    EXPECT_EQ(Maker.PolygonPointCount(), 4) << "the redrawn polygon leaves no line selected";

    // Paused, a point is dragged and its lines go with it.
    const QPoint from = On(TmtGlobePolygonMaker::PointLayerName, 2);
    const QPoint to = Where(60.0, 50.0);
    Hover(from);
    Press(from);
    DragTo(to);
    Release(to);
    ExpectPolygonNear(Maker, {{-40.0, -20.0}, PositionAt(onLine), {60.0, 50.0}, PositionAt(nearEdge)}, PixelTolerance);
    auto &into = static_cast<TGeoDataObject &>(Object(TmtGlobePolygonMaker::LineLayerName, 1));
    const TPointLL end = into.Chains().GetChain(0).GetLL(into.Chains().GetChain(0).Count() - 1);
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(end.iLongX)), 60.0, PixelTolerance);
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(end.iLatY)), 50.0, PixelTolerance);
    EXPECT_TRUE(into.Title().isEmpty()) << "the length shown while dragging goes with the release";
}

// Taking points, the band runs from the last point to the pointer and on to
// the first; paused, the closing edge joins the last point to the first.
// Both are painted over the picture: the kept picture never holds them.
TEST_F(OverlaysMakerMouse, BandFollowsThePointerAndTheClosingEdgeGoesWithTheMaker)
{
    Maker.SetActive(true);
    // The band joins these two ends to the pointer; the middle point at (40, -20) takes no part in
    // it.
    const TGeoPoint first{-40.0, -20.0}, last{40.0, 30.0};
    for (const QPoint at : {Where(-40.0, -20.0), Where(40.0, -20.0), Where(40.0, 30.0)})
        ClickAt(at);
    // Renders the two finished lines into the kept picture first, so a band found there later
    // could not be excused by an old render.
    FGlobe->RedrawLayers();
    const TGeoPoint pointer{-40.0, 40.0};
    Hover(Where(pointer.Longitude, pointer.Latitude));
    ASSERT_NEAR(static_cast<double>(GlobeUnitsToDD(FGlobe->CurrentPointLL().iLatY)), 40.0, PixelTolerance);
    // The pointer does not move between the passes. The band has to be worked out from the current
    // option at each paint, or the second pass would still show the great circle.
    for (const bool rhumbline : {false, true}) {
        FGlobe->Properties().NavigationOptions().Rhumbline = rhumbline;
        const QImage making = FGlobe->grab().toImage();
        if (!rhumbline)
            SaveForReview(making, QStringLiteral("overlays-polygon-band.png"));
        for (const QPoint at : {HalfWay(last, pointer, rhumbline), HalfWay(pointer, first, rhumbline)}) {
            EXPECT_GT(PixelsOf(making, at, 2, TmtGlobePolygonMaker::LineColor), 0) << rhumbline;
            // Read after the grab, so it shows that painting the band did not change the kept
            // picture.
            EXPECT_EQ(PixelsOf(Kept(), at, 2, TmtGlobePolygonMaker::LineColor), 0) << rhumbline;
        }
    }
    FGlobe->Properties().NavigationOptions().Rhumbline = false;

    Maker.SetPolygonUserDefineColor(true);
    const TGeoPoint moved{0.0, 60.0};
    Hover(Where(moved.Longitude, moved.Latitude));
    const QImage followed = FGlobe->grab().toImage();
    EXPECT_GT(PixelsOf(followed, HalfWay(last, moved, false), 2, TmtGlobePolygonMaker::UserDefineLineColor), 0);
    EXPECT_GT(PixelsOf(followed, HalfWay(moved, first, false), 2, TmtGlobePolygonMaker::UserDefineLineColor), 0);
    // Half-way places of the band to the old pointer position, which must show none of the new
    // colour.
    for (const QPoint at : {HalfWay(last, pointer, false), HalfWay(pointer, first, false)})
        EXPECT_EQ(PixelsOf(followed, at, 2, TmtGlobePolygonMaker::UserDefineLineColor), 0) << "the band moved on";
    EXPECT_EQ(LineCount(), 2) << "taking points, the closing edge is no line";
    Maker.SetPolygonUserDefineColor(false);

    // Pausing removes the band and turns the edge from the last point back to the first into a
    // line object, so three points now have three lines.
    Maker.SetPause(true);
    const QPoint closing = HalfWay(last, first, false);
    const QImage paused = FGlobe->grab().toImage();
    SaveForReview(paused, QStringLiteral("overlays-polygon-closed.png"));
    EXPECT_GT(PixelsOf(paused, closing, 2, TmtGlobePolygonMaker::LineColor), 0);
    EXPECT_EQ(PixelsOf(paused, HalfWay(last, moved, false), 2, TmtGlobePolygonMaker::LineColor), 0)
        << "paused, no band to the pointer";
    EXPECT_EQ(LineCount(), 3) << "paused, the closing edge is a line of the polygon";
    // A second paint while paused, to show that painting does not add the closing edge again.
    static_cast<void>(FGlobe->grab());
    EXPECT_EQ(LineCount(), 3) << "once";
    // The first point takes the closing edge along.
    const QPoint from = On(TmtGlobePolygonMaker::PointLayerName, 0);
    const QPoint to = Where(-60.0, -30.0);
    Hover(from);
    Press(from);
    DragTo(to);
    Release(to);
    // The closing edge comes after the two ordinary lines and ends at the first point, so the end
    // of its chain must have followed the drag to longitude -60.
    auto &edge = static_cast<TGeoDataObject &>(Object(TmtGlobePolygonMaker::LineLayerName, 2));
    const TPointStore &chain = edge.Chains().GetChain(0);
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(chain.GetLL(chain.Count() - 1).iLongX)), -60.0, PixelTolerance);

    const QPoint edgeAt = HalfWay(last, {-60.0, -30.0}, false);
    // Taken to bring the kept picture up to date with the dragged edge. The edge must be found
    // there first, or its absence after switching off would prove nothing.
    static_cast<void>(FGlobe->grab());
    ASSERT_GT(PixelsOf(Kept(), edgeAt, 2, TmtGlobePolygonMaker::LineColor), 0) << "a line of the polygon now";

    // Switching off has to clear both the painted map and the kept picture, otherwise the next
    // paint would bring the edge back.
    Maker.SetActive(false);
    const QImage ended = FGlobe->grab().toImage();
    EXPECT_EQ(PixelsOf(ended, edgeAt, 2, TmtGlobePolygonMaker::LineColor), 0) << "the maker ended";
    EXPECT_EQ(PixelsOf(Kept(), edgeAt, 2, TmtGlobePolygonMaker::LineColor), 0);
}

TEST_F(OverlaysMakerMouse, CardMarksHintAndRaiseTheirEventsAndARightClickIsReported)
{
    TmtGlobeForQBXLayer &qbx = FGlobe->Properties().ForQBXLayer();
    qbx.Images().SetDelivery(mousetest::Picture(16, Qt::yellow));
    qbx.Images().SetRedelivery(mousetest::Picture(16, Qt::darkYellow));
    qbx.SetActive(true);
    qbx.SetAutoLocateToPosition(false);
    // The first list holds deliveries and the second redeliveries. They become objects of one
    // layer in that order, so index 0 is Busan and index 1 is Durban.
    qbx.SetTCData({{10.0, 10.0, QStringLiteral("Busan")}}, {{60.0, 20.0, QStringLiteral("Durban")}});
    FGlobe->RedrawLayers();

    std::vector<QString> clicked;
    FGlobe->OnQBXDeliveryClick = [&](QObject *, const TGeoPointForPositionName &APosition) {
        clicked.push_back(QStringLiteral("delivery ") + APosition.Name);
    };
    FGlobe->OnQBXRedeliveryClick = [&](QObject *, const TGeoPointForPositionName &APosition) {
        clicked.push_back(QStringLiteral("redelivery ") + APosition.Name);
    };
    Hover(On(QStringLiteral("QBX_TC"), 1));
    EXPECT_TRUE(CursorIs(crGlobeHand));
    EXPECT_EQ(HintText(), QStringLiteral("Redelivery(Durban)"));
    // Clicked in the reverse of their stored order, so the recorded sequence shows that each click
    // raised the event of its own mark.
    ClickAt(On(QStringLiteral("QBX_TC"), 1));
    ClickAt(On(QStringLiteral("QBX_TC"), 0));
    EXPECT_EQ(clicked, (std::vector<QString>{QStringLiteral("redelivery Durban"), QStringLiteral("delivery Busan")}));

    // The maker is switched on beside the card layer, and pausing it makes the points answer the
    // pointer with their hint.
    Maker.SetActive(true);
    Maker.DrawPolygon({{-60.0, 0.0}, {-20.0, 0.0}}, false);
    Maker.SetPause(true);
    FGlobe->RedrawLayers();
    Hover(On(TmtGlobePolygonMaker::PointLayerName, 0));
    EXPECT_EQ(HintText(), QStringLiteral("Click to move or remove the point."));

    int rightClicks = 0;
    FGlobe->OnQBXMouseRightClick = [&](QObject *) { ++rightClicks; };
    // Away from the card marks and polygon points, so the right click is reported without an
    // object under it, once for the press and release together.
    const QPoint empty = Where(-100.0, -50.0);
    Hover(empty);
    Press(empty, Qt::RightButton);
    Release(empty, Qt::RightButton);
    EXPECT_EQ(rightClicks, 1);
}

} // namespace
