// The weather picture on the map: one picture at a time, drawn at its own
// pixel size around its centre point, and the weather vessel's layer.

#include "SeaIceFixture.h"

#include <QImage>
#include <QPainter>

namespace {

using OverlaysWeather = SeaIceFixture;

// Puts small test pictures on the map's weather layer and checks where their pixels end up and
// which calls ask for a repaint. Picture makes an image whose halves and top row can be told
// apart, Centre says where its middle goes, and DrawWeather stores it as one presenter with one
// object. Paint then renders the map and settles the pending redraw, so the tests call it before
// checking whether a later call raises a new one.
const QString WeatherLayer = QStringLiteral("Weather");

// Red on the left half, blue on the right, green along the top row: a
// picture turned, squeezed or moved shows.
QImage Picture(int AWidth, int AHeight)
{
    QImage picture(AWidth, AHeight, QImage::Format_ARGB32);
    QPainter painter(&picture);
    // A new QImage has unset pixels, so the two halves must cover all of it. The right half takes
    // the rest of an odd width: 41 gives 20 and 21. Green is painted last, or the halves would
    // hide it.
    painter.fillRect(0, 0, AWidth / 2, AHeight, Qt::red);
    painter.fillRect(AWidth / 2, 0, AWidth - AWidth / 2, AHeight, Qt::blue);
    painter.fillRect(0, 0, AWidth, 1, Qt::green);
    return picture;
}

TGeoPointEx Centre(double ALongitude, double ALatitude)
{
    TGeoPointEx centre;
    centre.Longitude = ALongitude;
    centre.Latitude = ALatitude;
    return centre;
}

TEST_F(OverlaysWeather, TheSecondPictureReplacesTheFirst)
{
    ASSERT_TRUE(Map.DrawWeather(Centre(0.0, 0.0), Picture(40, 20)));
    // Differs from the first picture in size and centre, so each check below tells which of the
    // two was kept.
    ASSERT_TRUE(Map.DrawWeather(Centre(10.0, 5.0), Picture(1000, 600)));
    const TAtlasLayer &layer = *Map.GetLayer(WeatherLayer);
    ASSERT_EQ(layer.Presenters().Count(), 1);
    ASSERT_EQ(ObjectCount(WeatherLayer), 1);
    const auto &presenter = static_cast<const TPointPresenter &>(layer.Presenters().GetPresenter(0));
    EXPECT_EQ(presenter.PointType(), TPointPresenterType::ppImage);
    // The point size follows the picture: 1000 is its width and also its longer side.
    EXPECT_EQ(presenter.PointSize(), 1000);
    ASSERT_NE(presenter.Image(), nullptr);
    EXPECT_EQ(presenter.Image()->size(), QSize(1000, 600));
    TAtlasObject &object = layer.ObjectsIfAny()->GetObject(0);
    // The object finds its picture through this identifier, so the two must agree.
    EXPECT_EQ(object.PresenterID(), presenter.PresenterID());
    EXPECT_EQ(object.GetCentroid(), DDToPointLL(10.0, 5.0));
    EXPECT_TRUE(object.Title().isEmpty());
}

TEST_F(OverlaysWeather, ThePictureLiesAtItsOwnPixelsAroundItsCentre)
{
    // 100 x 60 pixels around the centre at (190, 70) of the one-pixel-a-degree map.
    ASSERT_TRUE(Map.DrawWeather(Centre(10.0, 20.0), Picture(100, 60)));
    const QImage map = Paint();
    const QColor red(Qt::red), blue(Qt::blue), green(Qt::green), white(Qt::white);
    struct Case
    {
        int X, Y;
        QColor Colour;
    };
    // Longitude 10 lies at 10 + 180 = 190 and latitude 20 at 90 - 20 = 70. Half of 100 x 60 on
    // each side gives columns 140 to 239 and rows 40 to 99. The coloured samples lie inside, 188
    // and 192 on either side of the seam, and (190, 40) on the green top row; the white ones lie
    // just outside each edge.
    for (const Case &c :
         {Case{142, 70, red}, Case{188, 70, red}, Case{192, 70, blue}, Case{237, 97, blue}, Case{190, 40, green},
          Case{137, 70, white}, Case{243, 70, white}, Case{190, 37, white}, Case{190, 103, white}}) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        EXPECT_EQ(map.pixelColor(c.X, c.Y), c.Colour);
    }
}

TEST_F(OverlaysWeather, APictureMadeForTheViewCoversItEdgeToEdge)
{
    // The map is 360 x 180 pixels, so a picture of that size around the view's centre must fit
    // exactly. A shift of one pixel would show in a corner or at the seam between columns 179 and
    // 180.
    ASSERT_TRUE(Map.DrawWeather(Map.GetCenterPoint(), Picture(360, 180)));
    const QImage map = Paint();
    EXPECT_EQ(map.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(map.pixelColor(0, 179), QColor(Qt::red));
    EXPECT_EQ(map.pixelColor(359, 179), QColor(Qt::blue));
    EXPECT_EQ(map.pixelColor(179, 90), QColor(Qt::red));
    EXPECT_EQ(map.pixelColor(180, 90), QColor(Qt::blue));
}

TEST_F(OverlaysWeather, ClearingRemovesThePictureAndAlwaysRepaints)
{
    ASSERT_TRUE(Map.DrawWeather(Centre(0.0, 0.0), Picture(40, 20)));
    // Settles the redraw that drawing asked for, so the one seen below comes from ClearWeather.
    Paint();
    Map.ClearWeather();
    EXPECT_TRUE(Map.RedrawPending());
    EXPECT_EQ(Map.GetLayer(WeatherLayer)->Presenters().Count(), 0);
    EXPECT_EQ(ObjectCount(WeatherLayer), 0);
    // This pixel was in the blue half of the picture, so white shows that it has gone from the
    // painted map too.
    EXPECT_EQ(Paint().pixelColor(180, 90), QColor(Qt::white));

    Paint();
    Map.ClearWeather();
    EXPECT_TRUE(Map.RedrawPending()) << "an empty layer";
}

TEST(OverlaysWeatherWithoutLayers, NothingIsDrawnClearedOrRepainted)
{
    TmtGlobe map;
    map.resize(100, 100);
    QImage target(100, 100, QImage::Format_RGB32);
    QPainter painter(&target);
    // A new map has a redraw pending, and painting it once settles that. ClearWeather is tested
    // last because it asks for a repaint, which would spoil the check on the two calls before it.
    map.PaintTo(painter);
    ASSERT_FALSE(map.RedrawPending());
    EXPECT_FALSE(map.DrawWeather(Centre(0.0, 0.0), Picture(40, 20)));
    map.DeleteVesselForWeatherOnDistance();
    EXPECT_FALSE(map.RedrawPending());
    map.ClearWeather();
    EXPECT_TRUE(map.RedrawPending()) << "clearing repaints also without the layer";
}

TEST_F(OverlaysWeather, TheWeatherVesselLayerIsEmptiedAndRepaintedWhenItHeldAVessel)
{
    MarkOn(QStringLiteral("VesselForWeahter"), 0.0, 0.0, 1);
    Paint();
    Map.DeleteVesselForWeatherOnDistance();
    EXPECT_EQ(ObjectCount(QStringLiteral("VesselForWeahter")), 0);
    EXPECT_TRUE(Map.RedrawPending());
    // The view deletes it at every position update: an empty layer costs no new picture.
    Paint();
    Map.DeleteVesselForWeatherOnDistance();
    EXPECT_FALSE(Map.RedrawPending());
}

} // namespace
