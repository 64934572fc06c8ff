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

    // Red pixels of the drawn legs within 6 pixels of a position.
    int RedPixelsAround(const QImage &APicture, double ALon, double ALat)
    {
        int count = 0;
        const QPoint centre = Where(ALon, ALat);
        for (int x = centre.x() - 6; x <= centre.x() + 6; ++x)
            for (int y = centre.y() - 6; y <= centre.y() + 6; ++y) {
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
    const QImage before = SavePicture(QStringLiteral("mouse-%1-before.png").arg(QGuiApplication::platformName()));
    EXPECT_GT(RedPixelsAround(before, 20, -5.5), 5) << "the second leg as drawn";
    EXPECT_EQ(RedPixelsAround(before, 0, 27), 0);

    int routeChanges = 0;
    FGlobe->OnWayPointMoved = [&](QObject *, const _WAYPOINT &) { ++routeChanges; };
    Hover(Where(0, 0));
    Press(Where(0, 0));
    for (int latitude = 5; latitude <= 30; latitude += 5)
        DragTo(Where(0, latitude));
    const QImage dragging = SavePicture(QStringLiteral("mouse-%1-dragging.png").arg(QGuiApplication::platformName()));
    Release(Where(0, 30));
    EXPECT_EQ(routeChanges, 1);
    EXPECT_EQ(RedPixelsAround(dragging, 20, -5.5), 0) << "the legs left where they ran";
    EXPECT_GT(RedPixelsAround(dragging, 0, 27), 0) << "and meet at the dragged point";
}
