// The program's map-shot on the sample sea-ice chart and the sample weather
// picture, both made by tools at build time. The pictures stay in
// tests/overlay-shots of the build for a look.

#include "InstallationTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the map-shot program as a separate process and judges its picture by single pixels. Shoot
// writes the positions to a file, starts the tool and returns a TShot: the saved picture, and the
// pixel at which the tool says each position fell, in the order given. The tests then read colours
// at those pixels or at fixed ones and compare them through Near, which allows small differences.
// Sizes must be checked before indexing, since Shoot returns a result even when the tool failed.
struct TShot
{
    QImage Picture;
    std::vector<QPoint> Located;
};

// Runs the tool and reads back the picture and where the positions fell.
TShot Shoot(const QString &AName, QStringList AArguments, const std::vector<QPointF> &APositions)
{
    // Lives until Shoot returns, so the positions file is still there while the tool runs and is
    // removed with its folder afterwards.
    const QTemporaryDir work;
    const QString positions = work.filePath(QStringLiteral("positions.txt"));
    QFile file(positions);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    for (const QPointF &position : APositions)
        file.write(QStringLiteral("%1 %2\n").arg(position.x()).arg(position.y()).toUtf8());
    // Closing flushes the buffered lines; without it the tool could read a short or empty file.
    file.close();
    QDir().mkpath(QStringLiteral(OVERLAY_SHOTS_DIR));
    const QString out = QDir(QStringLiteral(OVERLAY_SHOTS_DIR)).filePath(AName);
    AArguments << QStringLiteral("--no-night") << QStringLiteral("--base")
               << InstalledFile(QStringLiteral("layers/world.shp")) << QStringLiteral("--installation")
               << InstallationDir() << QStringLiteral("--locate") << positions << QStringLiteral("--out") << out;
    QProcess tool;
    tool.start(QStringLiteral(DISTANCE_MAPSHOT), AArguments);
    // The limit is in milliseconds, so a drawing may take four minutes. These checks are EXPECT
    // and not ASSERT because ASSERT returns without a value, which a function returning TShot does
    // not allow.
    EXPECT_TRUE(tool.waitForFinished(240000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    TShot shot{QImage(out), {}};
    for (const QByteArray &line : tool.readAllStandardOutput().split('\n')) {
        // The piece after the last line feed is empty and splits into one part, so it is skipped,
        // as is a line with any other number of parts. Two words that are no numbers would count
        // as (0, 0) and upset the count checked below.
        const QList<QByteArray> xy = line.trimmed().split(' ');
        if (xy.size() == 2)
            shot.Located.emplace_back(xy[0].toInt(), xy[1].toInt());
    }
    EXPECT_EQ(shot.Located.size(), APositions.size());
    return shot;
}

bool Near(const QColor &AColour, const QColor &AWanted)
{
    // Each channel may differ by at most 11. The two ice colours stay apart by red alone: 0xDE is
    // 222 and 0xFF is 255, a difference of 33, while their greens differ by only 10.
    return std::abs(AColour.red() - AWanted.red()) < 12 && std::abs(AColour.green() - AWanted.green()) < 12
           && std::abs(AColour.blue() - AWanted.blue()) < 12;
}

TEST(OverlaysMapShot, TheSeaIceChartOverTheArctic)
{
    // Positions are longitude first, then latitude, the same order as the centre option.
    const TShot shot = Shoot(QStringLiteral("seaice-arctic.png"),
                             {QStringLiteral("--projection"), QStringLiteral("sphere"), QStringLiteral("--size"),
                              QStringLiteral("700x700"), QStringLiteral("--center"), QStringLiteral("20,75"),
                              QStringLiteral("--seaice"), QStringLiteral(SEAICE_CHART_DIR)},
                             {{0.0, 86.0}, {60.0, 79.0}, {-145.0, 76.0}, {5.0, 68.0}});
    ASSERT_EQ(shot.Picture.size(), QSize(700, 700));
    ASSERT_EQ(shot.Located.size(), 4u);
    const QColor pack(0xDE, 0xF5, 0xFF), margin(0xFF, 0xFF, 0xFF);
    EXPECT_TRUE(Near(shot.Picture.pixelColor(shot.Located[0]), pack)) << "the central Arctic pack";
    EXPECT_TRUE(Near(shot.Picture.pixelColor(shot.Located[1]), margin)) << "the Barents and Kara margin";
    EXPECT_TRUE(Near(shot.Picture.pixelColor(shot.Located[2]), margin)) << "the Beaufort margin";
    // Water has no wanted colour of its own here; it must merely match neither ice class.
    EXPECT_FALSE(Near(shot.Picture.pixelColor(shot.Located[3]), margin)) << "open water off Norway";
    EXPECT_FALSE(Near(shot.Picture.pixelColor(shot.Located[3]), pack));
}

TEST(OverlaysMapShot, TheWeatherPictureLiesOverTheViewItWasMadeFor)
{
    const TShot shot = Shoot(QStringLiteral("weather-north-atlantic.png"),
                             {QStringLiteral("--size"), QStringLiteral("800x500"), QStringLiteral("--center"),
                              QStringLiteral("-15,45"), QStringLiteral("--altitude"), QStringLiteral("8"),
                              QStringLiteral("--weather"), QStringLiteral(WEATHER_PICTURE)},
                             {{-15.0, 45.0}});
    ASSERT_EQ(shot.Picture.size(), QSize(800, 500));
    // The picture's frame runs along the map's edges and its cross sits at
    // the view's centre.
    const QColor mark(200, 0, 120);
    // In a picture of 800 x 500 the last column is 799 and the last row 499. The points are the
    // four corners, the middles of the top and left edges, and one point on each of two arms of
    // the cross, 8 pixels right of and below (400, 250).
    for (const QPoint &edge : {QPoint(0, 0), QPoint(799, 0), QPoint(0, 499), QPoint(799, 499), QPoint(400, 0),
                               QPoint(0, 250), QPoint(408, 250), QPoint(400, 258)}) {
        SCOPED_TRACE(testing::Message() << edge.x() << "," << edge.y());
        EXPECT_TRUE(Near(shot.Picture.pixelColor(edge), mark));
    }
    ASSERT_EQ(shot.Located.size(), 1u);
    // The located position is also the view's centre, so it must fall at half of 800 and half of
    // 500, give or take a pixel of rounding.
    EXPECT_NEAR(shot.Located[0].x(), 400, 1);
    EXPECT_NEAR(shot.Located[0].y(), 250, 1);
}

} // namespace
