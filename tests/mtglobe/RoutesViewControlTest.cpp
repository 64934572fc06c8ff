// The drawing interface and the mouse events of the view map control.

#include "AtlasCanvas.h"
#include "AtlasObjects.h"
#include "AtlasProjection.h"
#include "MapTestFixture.h"
#include "krGlobe.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace maptest;

namespace {

// Shows a map of fixed size and projection, so that a position in degrees can be turned into the
// pixel at which a mouse event has to arrive.
class RoutesViewControl : public ::testing::Test
{
protected:
    RoutesViewControl()
    {
        FGlobe.resize(720, 360);
        // The control follows the pointer only while it is shown.
        FGlobe.show();
        // The canvas gets the size of the control and the centre of the projection lies in its
        // middle (720 / 2, 360 / 2), so projected positions and mouse positions are the same
        // pixels.
        FGlobe.GlobeCanvas().SizeBMP(720, 360, FGlobe.GlobeCanvas().ScreenPixelsPerInch());
        FGlobe.Projection().SetProjectionClass(QStringLiteral("TCartesianPrj"));
        FGlobe.Projection().SetCenterXY(QPoint(360, 180));
        FGlobe.Projection().SetScaleFactor(0.0L);
        AddWorkingLayers(FGlobe);
        // Presses do not pan the map here, so that positions stay where they were.
        FGlobe.MouseRotateButton = TAtlasMouseButton::mzbNone;
        FFont.Name = QStringLiteral("Roboto");
        FFont.Size = 10;
    }

    // The pixel of a position, longitude first. It also fails the test if the projection cannot
    // place the position.
    QPoint Where(double ALon, double ALat)
    {
        QPoint at;
        EXPECT_TRUE(FGlobe.Projection().PointLLToXY(DDToPointLL(ALon, ALat), at));
        return at;
    }

    // Qt names the button that changed only for a press or a release; a move has none, and the
    // buttons held down go in AButtons. After a release none is held, hence the default. sendEvent
    // returns after the control has handled the event, so results can be checked at once.
    void Mouse(QEvent::Type AType, QPoint AAt, Qt::MouseButtons AButtons = Qt::NoButton)
    {
        const Qt::MouseButton button = AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(AType, QPointF(AAt), FGlobe.mapToGlobal(QPointF(AAt)), button, AButtons, Qt::NoModifier);
        QApplication::sendEvent(&FGlobe, &event);
    }

    // The move to the release position comes first, as with a real pointer, so this also sets off
    // whatever the control does on a move.
    void Click(QPoint APress, QPoint ARelease)
    {
        Mouse(QEvent::MouseButtonPress, APress, Qt::LeftButton);
        Mouse(QEvent::MouseMove, ARelease, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, ARelease);
    }

    TkrGlobe FGlobe;
    TmtrGlobeFont FFont;
};

} // namespace

// Points of different layers share one series of ids: 1 and 3 go to Typhoon, 2 to AISPoint.
TEST_F(RoutesViewControl, PointIdsTakeTheSmallestFreeNumber)
{
    const TGeoPoint at = TGeoPoint::Create(10, 10);
    EXPECT_EQ(
        FGlobe.DrawPoint(QStringLiteral("Typhoon"), at, QStringLiteral("a"), FFont, TTitleAlignment::taTop, clRed, 8),
        1);
    QImage picture(12, 12, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    EXPECT_EQ(FGlobe.DrawPoint(QStringLiteral("AISPoint"), at, QStringLiteral("b"), &picture, FFont), 2);
    EXPECT_EQ(
        FGlobe.DrawPoint(QStringLiteral("Typhoon"), at, QStringLiteral("c"), FFont, FFont, TTitleAlignment::taTop, 97),
        3);
    // Without a picture nothing is drawn. The result is -1, and no presenter is left in the layer.
    EXPECT_EQ(FGlobe.DrawPoint(QStringLiteral("Typhoon"), at, QStringLiteral("d"), nullptr, FFont), -1);
    EXPECT_EQ(FGlobe.GetLayer(QStringLiteral("Typhoon"))->Presenters().Count(), 2) << "one presenter per point";

    // Emptying the layer frees id 2, so the next point gets 2 and not 4, even though it is in
    // another layer.
    FGlobe.ClearLayer(QStringLiteral("AISPoint"));
    EXPECT_EQ(FGlobe.DrawPoint(QStringLiteral("Typhoon"), at, QString(), FFont, TTitleAlignment::taTop, clRed, 8), 2);
    // Typhoon had three points with three presenters; deleting one takes its presenter only.
    FGlobe.DeletePoint(1);
    EXPECT_EQ(FGlobe.GetLayer(QStringLiteral("Typhoon"))->Presenters().Count(), 2);
    EXPECT_EQ(FGlobe.GetLayer(QStringLiteral("Typhoon"))->Objects().Count(), 3) << "the object stays";
    // The picture given to the AIS point's presenter is freed with the map.
    FGlobe.DrawPoint(QStringLiteral("AISPoint"), at, QStringLiteral("b"), &picture, FFont);
}

TEST_F(RoutesViewControl, CirclesAndTheCustomPortMarker)
{
    EXPECT_EQ(FGlobe.AddCircle(TGeoPoint::Create(90, 0), 100, 1, clRed), 1);
    EXPECT_EQ(FGlobe.AddCircle(TGeoPoint::Create(0, 0), 50, 2, clBlue), 2);
    // Removing circle 2 frees its number for the next one. No circle has the number 7, so that
    // call changes nothing.
    FGlobe.RemoveCircle(2);
    FGlobe.RemoveCircle(7);
    EXPECT_EQ(FGlobe.AddCircle(TGeoPoint::Create(0, 0), 50, 2, clBlue), 2);

    std::vector<TGeoPoint> reported;
    FGlobe.OnEditableCustomPointChange = [&](QObject *, const TGeoPoint &APoint) { reported.push_back(APoint); };
    FGlobe.RemoveEditableCustomPort();
    FGlobe.DrawEditableCustomPort(TGeoPoint::Create(20, 30), QStringLiteral("MY PORT"), 11);
    // Removing the marker reports (-999, -999), even when there was none. Drawing removes the old
    // marker first and then reports the new position, so the two calls give three reports.
    EXPECT_EQ(reported, (std::vector<TGeoPoint>{{-999, -999}, {-999, -999}, {20, 30}}));
    TAtlasObjectSource &marker = FGlobe.GetLayer(QStringLiteral("EditableCustomPort"))->Objects();
    ASSERT_EQ(marker.Count(), 1);
    EXPECT_EQ(marker.GetObject(0).Title(), QStringLiteral("MY PORT\r\n"));

    // Dragging the marker moves it and reports where it is.
    reported.clear();
    Mouse(QEvent::MouseButtonPress, Where(20, 30), Qt::LeftButton);
    // The press must have taken hold of the marker, or the move below would drag nothing.
    ASSERT_EQ(FGlobe.DragObject(), &marker.GetObject(0));
    Mouse(QEvent::MouseMove, Where(25, 35), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Where(25, 35));
    EXPECT_EQ(FGlobe.DragObject(), nullptr);
    ASSERT_FALSE(reported.empty());
    // Mouse positions are whole pixels, so the dragged position is only exact to within a degree
    // here.
    EXPECT_NEAR(reported.back().Longitude, 25, 1);
    EXPECT_NEAR(reported.back().Latitude, 35, 1);
    const QImage picture = FGlobe.GetBitmap();
    EXPECT_FALSE(picture.isNull()) << "circles and overlays render";
}

// A press and release count as a click only if they lie close together: 3 pixels apart is too far,
// one pixel each way is still a click.
TEST_F(RoutesViewControl, ClickOnADictionaryPointUnlessThePressWasADrag)
{
    std::vector<std::int32_t> clicked;
    FGlobe.OnPointClick = [&](QObject *, std::int32_t AID) { clicked.push_back(AID); };
    std::vector<QString> over;
    FGlobe.OnMouseMoveOnObject = [&](QObject *, const QString &ALayer, std::int32_t) { over.push_back(ALayer); };
    const std::int32_t typhoon = FGlobe.DrawPoint(QStringLiteral("Typhoon"), TGeoPoint::Create(120, 20), QString(),
                                                  FFont, TTitleAlignment::taTop, clRed, 10);
    std::vector<_WAYPOINT> series(1);
    series[0].ID = 77;
    series[0].Longitude = -60;
    series[0].Latitude = -20;
    // DrawPoints gives the points no ids that OnPointClick could report, unlike DrawPoint above.
    FGlobe.DrawPoints(series, QStringLiteral("Typhoon"), {QStringLiteral("77")}, nullptr, FFont);

    const QPoint at = Where(120, 20);
    Click(at, at + QPoint(3, 0));
    EXPECT_TRUE(clicked.empty()) << "3 pixels apart is a drag";
    Click(at, at + QPoint(1, 1));
    EXPECT_EQ(clicked, std::vector<std::int32_t>{typhoon});
    Click(Where(-60, -20), Where(-60, -20));
    EXPECT_EQ(clicked.size(), 1u) << "points of a series are not in the dictionary";
    // The moves inside Click passed over the points, and each such move reports the layer of the
    // object under the pointer.
    EXPECT_FALSE(over.empty());
    EXPECT_EQ(over.front(), QStringLiteral("Typhoon"));
}

TEST_F(RoutesViewControl, FocusMarksOnePositionAndMovedWayPointsAreReported)
{
    // The second call must replace the mark of the first and bring the map to the new longitude.
    FGlobe.FocusWayPoint(0, 10, 20);
    FGlobe.FocusWayPoint(0, 30, 40);
    TAtlasObjectSource &focus = FGlobe.GetLayer(QStringLiteral("SelectRoutingPoints"))->Objects();
    ASSERT_EQ(focus.Count(), 1);
    EXPECT_EQ(focus.GetObject(0).GetCentroid().iLongX, DDToPointLL(30, 40).iLongX);
    EXPECT_NEAR(static_cast<double>(FGlobe.Projection().CenterLongitude()), 30, 1e-6);

    std::vector<_WAYPOINT> legs(2);
    legs[0].ID = 5;
    legs[1].ID = 6;
    // Differs from the way point's index, 1, so the report below must take it from the way point
    // itself.
    legs[1].Seq = 3;
    legs[1].Longitude = 10;
    FGlobe.DrawLines(legs, clRed, 1, false, false);
    std::vector<_WAYPOINT> moved;
    FGlobe.OnWayPointMoved = [&](QObject *, const _WAYPOINT &AWayPoint) { moved.push_back(AWayPoint); };
    TAtlasObject &end = FGlobe.GetLayer(QStringLiteral("WayPoints"))->Objects().GetObject(1);
    // The object is moved first. WayPointMoved then reports the id and sequence number as drawn,
    // with the position read from the object: 11, not the 10 it was drawn at.
    end.SetCentroid(DDToPointLL(11, 1));
    FGlobe.WayPointMoved(&end);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].ID, 6);
    EXPECT_EQ(moved[0].Seq, 3);
    EXPECT_NEAR(moved[0].Longitude, 11, 1e-6);
    EXPECT_TRUE(moved[0].Name.isEmpty());
}
