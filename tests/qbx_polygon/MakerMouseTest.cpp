// The mouse on the polygon maker and the QBX layer: a polygon made by
// presses and edited through the polygon-point menu, the cursor over card
// marks and polygon objects, and the events of clicked cards.

#include "../mtglobe/GlobeFixture.h"
#include "mtGlobeCursors.h"
#include "mtGlobeForQBXLayer.h"
#include "PolygonExpectations.h"
#include "mtGlobePolygonMaker.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QCursor>
#include <QMenu>

#include <vector>

namespace {

// A pixel is a degree: a pressed position lies within one of the pixel's.
constexpr double PixelTolerance = 1.0;

class TMouseGlobe : public TmtGlobe
{
public:
    using TmtGlobe::PolygonMakerObjectClick;
    using TmtGlobe::PolygonMakerPress;
    using TmtGlobe::QBXMouseMove;
    using TmtGlobe::QBXObjectClick;
};

QAction &MenuItem(QMenu &AMenu, const char *AName)
{
    return *AMenu.findChild<QAction *>(QString::fromLatin1(AName), Qt::FindDirectChildrenOnly);
}

// Pixels of the colour ($00BBGGRR) in the square of the given half side.
int PixelsOf(const QImage &AImage, QPoint ACentre, int AHalfSide, TColor AColor)
{
    const QColor wanted = ToQColor(AColor);
    int count = 0;
    for (int y = ACentre.y() - AHalfSide; y <= ACentre.y() + AHalfSide; ++y)
        for (int x = ACentre.x() - AHalfSide; x <= ACentre.x() + AHalfSide; ++x) {
            const QColor pixel = AImage.pixelColor(x, y);
            count += std::abs(pixel.red() - wanted.red()) < 30 && std::abs(pixel.green() - wanted.green()) < 30
                     && std::abs(pixel.blue() - wanted.blue()) < 30;
        }
    return count;
}

// Beside the suite's program, four times the size, for a look.
void SaveForReview(const QImage &APicture, const QString &AName)
{
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/review"));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(APicture.scaled(APicture.size() * 4).save(folder.filePath(AName)));
}

bool ShowsCursor(const QWidget &AWidget, std::int32_t ANumber)
{
    return AWidget.cursor().pixmap().toImage() == GlobeCursor(ANumber).pixmap().toImage();
}

class OverlaysMakerMouse : public BasicMapFixture<TMouseGlobe>
{
protected:
    OverlaysMakerMouse()
    {
        QImage point(6, 6, QImage::Format_ARGB32);
        point.fill(Qt::red);
        Maker.SetPointImage(point);
    }

    void Press(double ALong, double ALat, bool AExpectTaken = true)
    {
        const QPoint xy = XY(ALong, ALat);
        EXPECT_EQ(Map.PolygonMakerPress(xy.x(), xy.y()), AExpectTaken) << ALong << " " << ALat;
    }

    TAtlasObject &Object(const QString &ALayer, int AIndex) const
    {
        return Map.GetLayer(ALayer)->Objects().GetObject(AIndex);
    }

    TmtGlobePolygonMaker &Maker = Map.Properties().PolygonMaker();
};

TEST_F(OverlaysMakerMouse, PolygonMadeByPressesAndEditedThroughItsMenu)
{
    Press(0.0, 0.0, false);
    Maker.SetActive(true);
    Press(-40.0, -20.0);
    Press(40.0, -20.0);
    Press(40.0, 30.0);
    EXPECT_TRUE(Map.PolygonMakerPress(40, -5)) << "a press beyond the pole is still the maker's";
    ExpectPolygonNear(Maker, {{-40.0, -20.0}, {40.0, -20.0}, {40.0, 30.0}}, PixelTolerance);
    EXPECT_EQ(Map.GetLayer(TmtGlobePolygonMaker::LineLayerName)->Objects().Count(), 2);
    const QImage picture = Paint();
    SaveForReview(picture, QStringLiteral("overlays-polygon-by-presses.png"));
    EXPECT_GT(PixelsOf(picture, XY(0.0, -20.0), 6, TmtGlobePolygonMaker::LineColor), 0) << "the first line";
    EXPECT_GT(PixelsOf(picture, XY(40.0, 5.0), 6, TmtGlobePolygonMaker::LineColor), 0) << "the second line";
    EXPECT_GT(PixelsOf(picture, XY(40.0, 30.0), 2, 0x0000FF), 0) << "the last point's picture";

    QMenu &menu = Map.PolygonMakerPointPopupMenu();
    Map.PolygonMakerObjectClick(Object(TmtGlobePolygonMaker::LineLayerName, 0));
    EXPECT_FALSE(menu.isVisible()) << "a line offers nothing while points are being added";
    Map.PolygonMakerObjectClick(Object(TmtGlobePolygonMaker::PointLayerName, 1));
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(MenuItem(menu, "pmDeletePolygonPoint").isVisible());
    EXPECT_FALSE(MenuItem(menu, "pmAddPolygonPoint").isVisible());
    menu.hide();
    MenuItem(menu, "pmDeletePolygonPoint").trigger();
    ExpectPolygonNear(Maker, {{-40.0, -20.0}, {40.0, 30.0}}, PixelTolerance);

    Maker.SetPause(true);
    Press(0.0, 0.0, false);
    QCursor::setPos(Map.mapToGlobal(XY(10.0, 20.0)));
    Map.PolygonMakerObjectClick(Object(TmtGlobePolygonMaker::LineLayerName, 0));
    EXPECT_TRUE(MenuItem(menu, "pmAddPolygonPoint").isVisible());
    EXPECT_FALSE(MenuItem(menu, "pmDeletePolygonPoint").isVisible());
    menu.hide();
    MenuItem(menu, "pmAddPolygonPoint").trigger();
    ExpectPolygonNear(Maker, {{-40.0, -20.0}, {10.0, 20.0}, {40.0, 30.0}}, PixelTolerance);
    MenuItem(menu, "pmAddPolygonPoint").trigger();
    EXPECT_EQ(Maker.PolygonPointCount(), 3) << "the redrawn polygon leaves no line selected";
}

TEST_F(OverlaysMakerMouse, CardMarksAndPausedPolygonObjectsShowTheHand)
{
    TmtGlobeForQBXLayer &qbx = Map.Properties().ForQBXLayer();
    qbx.SetActive(true);
    qbx.SetAutoLocateToPosition(false);
    qbx.SetTCData({{10.0, 10.0, QStringLiteral("Busan")}}, {{20.0, 20.0, QStringLiteral("Durban")}});
    Maker.SetActive(true);
    Maker.DrawPolygon({{-50.0, 0.0}, {-40.0, 0.0}}, false);

    EXPECT_TRUE(Map.QBXMouseMove(Object(QStringLiteral("QBX_TC"), 0)));
    EXPECT_TRUE(ShowsCursor(Map, crGlobeHand));
    Map.SetGlobeCursor(crGlobeDefault);
    EXPECT_FALSE(Map.QBXMouseMove(Object(TmtGlobePolygonMaker::PointLayerName, 0)))
        << "a polygon point is for dragging only while paused";
    Maker.SetPause(true);
    EXPECT_TRUE(Map.QBXMouseMove(Object(TmtGlobePolygonMaker::PointLayerName, 0)));
    EXPECT_TRUE(ShowsCursor(Map, crGlobeHand));

    std::vector<QString> clicked;
    Map.OnQBXDeliveryClick = [&](QObject *, const TGeoPointForPositionName &APosition) {
        clicked.push_back(QStringLiteral("delivery ") + APosition.Name);
    };
    Map.OnQBXRedeliveryClick = [&](QObject *, const TGeoPointForPositionName &APosition) {
        clicked.push_back(QStringLiteral("redelivery ") + APosition.Name);
    };
    Map.QBXObjectClick(Object(QStringLiteral("QBX_TC"), 1));
    Map.QBXObjectClick(Object(QStringLiteral("QBX_TC"), 0));
    Map.QBXObjectClick(Object(TmtGlobePolygonMaker::PointLayerName, 0));
    EXPECT_EQ(clicked, (std::vector<QString>{QStringLiteral("redelivery Durban"), QStringLiteral("delivery Busan")}));
}

} // namespace
