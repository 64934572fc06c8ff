// A way point dragged in a real window system (under xvfb-run; offscreen the
// same steps run and the window is rendered instead of grabbed). The
// pictures go to the build's screenshots folder to be looked at.

#include "MouseFixture.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

using namespace mousetest;

namespace {

class MouseXvfb : public MouseMapFixture
{
protected:
    QImage SavePicture(const QString &AName)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(DISTANCE_SCREENSHOT_DIR));
        EXPECT_TRUE(folder.mkpath(QStringLiteral(".")));
        QPixmap picture;
        if (QGuiApplication::platformName() == QStringLiteral("xcb"))
            picture = FHost.screen()->grabWindow(FHost.winId());
        else
            picture = FHost.grab();
        EXPECT_TRUE(picture.save(folder.filePath(AName)));
        return picture.toImage();
    }

    // Red pixels of the drawn legs in the rows around a latitude.
    int RedPixelsNear(const QImage &APicture, double ALatitude, double AFromLon, double AToLon)
    {
        int count = 0;
        const int row = Where(0, ALatitude).y();
        for (int x = Where(AFromLon, 0).x(); x <= Where(AToLon, 0).x(); ++x)
            for (int y = row - 3; y <= row + 3; ++y) {
                const QColor colour = APicture.pixelColor(x, y);
                count += colour.red() > 200 && colour.green() < 80 && colour.blue() < 80 ? 1 : 0;
            }
        return count;
    }
};

} // namespace

TEST_F(MouseXvfb, DraggedWayPointPullsBothLegsAlong)
{
    DrawRoute();
    FGlobe->RedrawLayers();
    const QImage before = SavePicture(QStringLiteral("mouse-%1-before.png").arg(QGuiApplication::platformName()));
    EXPECT_GT(RedPixelsNear(before, 0, -30, 30), 40) << "the route runs along the equator";

    int routeChanges = 0;
    FGlobe->OnWayPointMoved = [&](QObject *, const _WAYPOINT &) { ++routeChanges; };
    Hover(Where(0, 0));
    Press(Where(0, 0));
    for (int latitude = 5; latitude <= 30; latitude += 5)
        DragTo(Where(0, latitude));
    const QImage dragging = SavePicture(QStringLiteral("mouse-%1-dragging.png").arg(QGuiApplication::platformName()));
    Release(Where(0, 30));
    EXPECT_EQ(routeChanges, 1);
    EXPECT_LT(RedPixelsNear(dragging, 0, -15, 15), RedPixelsNear(before, 0, -15, 15) / 4)
        << "the legs left the equator near the point";
    EXPECT_GT(RedPixelsNear(dragging, 27, -5, 5), 0) << "and meet at the dropped point";
}
