// The program's mapshot on the sample Rotterdam-Singapore route file: the
// picture shows the route in its colour and its stretches inside emission
// control areas in green, over the countries, with the ports.

#include "InstallationTestSupport.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Pixels near the colour, over a small box around a map position of the
// 360 x 180 degree picture (two pixels a degree).
int PixelsNear(const QImage &AImage, double ALon, double ALat, QRgb AColor)
{
    const int cx = static_cast<int>((ALon + 180.0) * 2.0), cy = static_cast<int>((90.0 - ALat) * 2.0);
    int count = 0;
    for (int y = cy - 6; y <= cy + 6; ++y)
        for (int x = cx - 6; x <= cx + 6; ++x) {
            const QColor pixel = AImage.pixelColor(x, y);
            const QColor wanted(AColor);
            count += std::abs(pixel.red() - wanted.red()) < 40 && std::abs(pixel.green() - wanted.green()) < 40
                     && std::abs(pixel.blue() - wanted.blue()) < 40;
        }
    return count;
}

} // namespace

TEST(RoutesMapShot, RotterdamSingaporeOverTheCountries)
{
    const QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("route.png"));
    QProcess tool;
    tool.start(QStringLiteral(DISTANCE_MAPSHOT),
               {QStringLiteral("--size"), QStringLiteral("720x360"), QStringLiteral("--no-night"),
                QStringLiteral("--base"), InstalledFile(QStringLiteral("layers/world.shp")), QStringLiteral("--ports"),
                QStringLiteral("--route"), QStringLiteral(DISTANCE_SOURCE_DIR "/data/routes/RotterdamSingapore.rdml"),
                QStringLiteral("--installation"), InstallationDir(), QStringLiteral("--out"), out});
    ASSERT_TRUE(tool.waitForFinished(120000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QImage picture(out);
    ASSERT_EQ(picture.size(), QSize(720, 360));
    EXPECT_GT(PixelsNear(picture, -2.0, 50.0, qRgb(0, 128, 0)), 0) << "the English Channel lies in an ECA";
    EXPECT_GT(PixelsNear(picture, 65.0, 9.0, qRgb(192, 0, 0)), 0) << "the Arabian Sea does not";
    EXPECT_EQ(PixelsNear(picture, 65.0, 9.0, qRgb(0, 128, 0)), 0);
}
