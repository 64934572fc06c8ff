// The overlays that hide a busy map: the loading progress control, and the
// still snapshot of the map itself, greyed or plain, that stays while the
// map changes underneath.

#include "../atlascontrol/MapFixture.h"
#include "mtFakeLayer.h"
#include "mtGlobe.h"
#include "mtGlobeLoadingProgress.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

// Saves what the widget paints as a picture for a person to look at; AName is a bare file name
// with its extension, which also selects the image format.
void SaveForReview(QWidget &AWidget, const QString &AName)
{
    QDir().mkpath(QStringLiteral(DISTANCE_REVIEW_DIR));
    EXPECT_TRUE(AWidget.grab().save(QStringLiteral(DISTANCE_REVIEW_DIR "/") + AName));
}

} // namespace

TEST(OverlaysLoadingProgress, TitleAndBarStayCentredAndAResizeStartsTheBarAgain)
{
    QWidget view;
    view.resize(800, 300);
    TmtGlobeLoadingProgress progress(&view);
    EXPECT_EQ(progress.size(), QSize(434, 70));
    TAtlasLoadingProgressFrame &frame = progress.GlobeLoadingProgressFrame();
    EXPECT_EQ(frame.geometry(), progress.rect());
    EXPECT_EQ(&frame.mtGlobeLoadingProgress(), &progress);
    QProgressBar &gauge = frame.MapLoadGauge();
    EXPECT_FALSE(gauge.isTextVisible());

    progress.SetMin(0);
    progress.SetMax(2499);
    progress.SetPosition(1000);
    EXPECT_EQ(gauge.minimum(), 0);
    EXPECT_EQ(gauge.maximum(), 2499);
    EXPECT_EQ(gauge.value(), 1000);
    EXPECT_EQ(progress.Position(), 1000);

    // The body is the frame less its one-pixel edges at the left, right and top.
    struct Case
    {
        QSize Size;
        QPoint Title, Bar;
    };
    // Both parts are centred in the body, halves rounded down. At 434 by 70 the body is 432 by 69:
    // the title is at (432 - 189) / 2 = 121 and the bar at (432 - 397) / 2 = 17. Down the body,
    // title 32, gap 2 and bar 9 make 43, so the title is at (69 - 43) / 2 = 13 and the bar 34
    // lower at 47. At 800 by 300 the same sums give 304, 200, 128 and 162.
    for (const Case &c : {Case{QSize(434, 70), QPoint(121, 13), QPoint(17, 47)},
                          Case{QSize(800, 300), QPoint(304, 128), QPoint(200, 162)}}) {
        // A value other than 0 is set first, or the reset checked below could not be seen. The
        // first case keeps the size the control already has; Qt still delivers a resize event when
        // a widget is first shown, and that one restarts the bar.
        progress.SetPosition(700);
        progress.resize(c.Size);
        progress.show();
        view.show();
        EXPECT_EQ(frame.panBody().geometry(), QRect(1, 1, c.Size.width() - 2, c.Size.height() - 1));
        EXPECT_EQ(frame.imgLoadingTitle().pos(), c.Title) << c.Size.width();
        EXPECT_EQ(frame.imgLoadingTitle().size(), QSize(189, 32));
        EXPECT_EQ(gauge.pos(), c.Bar) << c.Size.width();
        EXPECT_EQ(gauge.size(), QSize(397, 9));
        EXPECT_EQ(gauge.value(), 0) << "a resize starts the bar again";
    }
    // The last resize put the bar back to 0, so it is moved on again to be visible in the saved
    // picture.
    progress.SetPosition(1800);
    SaveForReview(progress, QStringLiteral("loading-progress.png"));
    // The control is still 800 by 300 from the last case, so row 299 is its bottom row and column
    // 400 its middle.
    const QImage picture = progress.grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, 30), QColor(0x98, 0x98, 0x98)) << "the left edge";
    EXPECT_EQ(picture.pixelColor(400, 0), QColor(0x98, 0x98, 0x98)) << "the top edge";
    EXPECT_NE(picture.pixelColor(400, 299), QColor(0x98, 0x98, 0x98)) << "open at the bottom";
}

namespace {

// A map on a view's panel, a red square on white, that can be changed while
// the snapshot covers it.
class OverlaysSnapshot : public BasicMapFixture<TmtGlobe>
{
protected:
    OverlaysSnapshot()
    {
        // The view is larger than the map's offset of 20 by 20, which leaves a strip of plain view
        // above and to the left that a test can compare with the map.
        FView.resize(400, 220);
        Map.setParent(&FView);
        Map.move(20, 20);
        FFill = new TPolygonPresenter(&Map, 1);
        FFill->PolyPen().Define(clRed, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
        FFill->PolyBrush().Define(clRed, TAtlasBrushStyle::bsSolid);
        TAtlasLayer &layer = NewLayer(QStringLiteral("Areas"));
        layer.Presenters().Add(std::unique_ptr<TAtlasPresenter>(FFill));
        Area(layer, -40, -20, 40, 20, 1);
        FView.show();
    }
    // The map is the fixture's own, not the view's to free.
    ~OverlaysSnapshot() override { Map.setParent(nullptr); }

    // Changes outline and fill together and redraws the layers, so that the map's next picture has
    // the new colour throughout.
    void Recolour(TColor AColour)
    {
        FFill->PolyPen().SetPenColor(AColour);
        FFill->PolyBrush().SetBrushColor(AColour);
        Map.RedrawLayers();
    }
    // The view as the user sees it, at a point of the map.
    QColor Seen(double ALong, double ALat) { return FView.grab().toImage().pixelColor(XY(ALong, ALat) + Map.pos()); }

    // As a member of the derived class the view is destroyed before the fixture's map. Were the
    // map still its child then, the view would delete an object it does not own, which is why the
    // destructor detaches the map first.
    QWidget FView;
    // Owned by the layer's presenter list once the constructor has handed it over; kept here only
    // for recolouring.
    TPolygonPresenter *FFill = nullptr;
};

} // namespace

TEST_F(OverlaysSnapshot, TheSnapshotIsTheMapsOwnPictureAndStaysWhileTheMapChanges)
{
    // Taken before the overlay appears. All pictures are converted to one pixel format, since
    // QImage treats images of different formats as unequal even when they look the same.
    const QImage before = Map.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(before.pixelColor(XY(0, 0)), QColor(Qt::red));
    TmtFakeLayer &fake = Map.FakeLayer();
    fake.ShowFakeLayer(&Map);
    ASSERT_TRUE(fake.Shown());
    EXPECT_EQ(fake.Snapshot().convertToFormat(QImage::Format_RGB32), before) << "pixel for pixel";
    EXPECT_EQ(Paint(), before) << "what the map paints";

    // The map and the view now differ: Map.grab() paints the map alone and gets blue, while Seen()
    // grabs the view with the overlay on top and still gets red.
    Recolour(clBlue);
    EXPECT_EQ(Map.grab().toImage().pixelColor(XY(0, 0)), QColor(Qt::blue)) << "the map itself changed";
    EXPECT_EQ(Seen(0, 0), QColor(Qt::red)) << "the user still sees the snapshot";
    EXPECT_EQ(Seen(100, 60), QColor(Qt::white));
    // The map is blue by now, so a second show that took a new picture would turn this point blue.
    fake.ShowFakeLayer(&Map);
    EXPECT_EQ(Seen(0, 0), QColor(Qt::red)) << "a second show keeps the first snapshot";

    fake.HideFakeLayer();
    EXPECT_EQ(Seen(0, 0), QColor(Qt::blue));
    // Hiding drops the picture, so the next show has to take a fresh one.
    EXPECT_TRUE(fake.Snapshot().isNull());
}

TEST_F(OverlaysSnapshot, TheGreyPictureDimsTheWholeSnapshotOnlyWhenAsked)
{
    TmtFakeLayer &fake = Map.FakeLayer();
    fake.SetEfectType(TmtFakeType::ftGrayAndBackground);
    fake.ShowFakeLayer(&Map);
    EXPECT_TRUE(fake.GrayEffectShown());
    SaveForReview(FView, QStringLiteral("snapshot-grey.png"));
    // One point inside the red area and one far outside it on white. Undimmed, red's red channel
    // and white's lightness would both be 255, so any value below that comes from the grey.
    const QColor red = Seen(0, 0);
    const QColor white = Seen(-150, 80);
    EXPECT_LT(red.red(), 255);
    EXPECT_GT(red.red(), red.green()) << "still reddish under the grey";
    EXPECT_LT(white.lightness(), 255) << "the grey reaches the corners";
    // The map begins at (20, 20) in the view, so (5, 5) is outside it.
    EXPECT_EQ(FView.grab().toImage().pixelColor(5, 5), FView.palette().color(QPalette::Window))
        << "the view beside the map is not dimmed";

    fake.HideFakeLayer();
    EXPECT_FALSE(fake.GrayEffectShown());
    // The type is changed while the overlay is hidden; the next show must follow the new type and
    // not bring back the grey of the one before.
    fake.SetEfectType(TmtFakeType::ftBackground);
    fake.ShowFakeLayer(&Map);
    EXPECT_FALSE(fake.GrayEffectShown());
    EXPECT_EQ(Seen(0, 0), QColor(Qt::red));
    fake.HideFakeLayer();
}

TEST_F(OverlaysSnapshot, ThePointerOverTheSnapshotIsRelayedAndAHiddenMapGetsNone)
{
    TmtFakeLayer &fake = Map.FakeLayer();
    std::vector<QPoint> moves;
    int leaves = 0;
    fake.OnMouseMove = [&](QObject *ASender, Qt::KeyboardModifiers, int AX, int AY) {
        EXPECT_EQ(ASender, &fake);
        moves.emplace_back(AX, AY);
    };
    fake.OnMouseLeave = [&](QObject *ASender) {
        EXPECT_EQ(ASender, &fake);
        ++leaves;
    };
    fake.ShowFakeLayer(&Map);
    // The overlay is a direct child of the view, beside the map, so the two geometries are in the
    // same coordinates and can be compared as they are.
    QWidget *overlay = nullptr;
    for (QWidget *child : FView.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->windowTitle() == QStringLiteral("FakeLayerForm"))
            overlay = child;
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->geometry(), Map.geometry()) << "exactly over the map";
    // The events are sent straight to the overlay, so the result does not depend on where the real
    // pointer is. The handler must get the position in the overlay's own coordinates, (30, 40),
    // unchanged.
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 40), overlay->mapToGlobal(QPointF(30, 40)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(overlay, &move);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(overlay, &leave);
    EXPECT_EQ(moves, std::vector<QPoint>{QPoint(30, 40)});
    EXPECT_EQ(leaves, 1);
    fake.HideFakeLayer();

    // Only the view is hidden, not the map itself; a hidden parent makes the map invisible too,
    // and the request to show is then ignored.
    FView.hide();
    fake.ShowFakeLayer(&Map);
    EXPECT_FALSE(fake.Shown()) << "not for a map whose view is hidden";
}
