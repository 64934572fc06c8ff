// The program's mapshot on a typhoon track written by the test: the passed
// track in its intensity colours, the positions and the current position
// on the picture; a line that is no record fails the run.

#include "InstallationTestSupport.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Pixels near the colour in a box around a map position of the 360 x 180
// degree picture (two pixels a degree).
int PixelsNear(const QImage &AImage, double ALon, double ALat, const QColor &AColor, int ABox = 3)
{
    // Column 0 is longitude -180 and row 0 is latitude 90, so 145, 12 becomes column 650, row 156.
    // The casts drop any fraction of a pixel.
    const int cx = static_cast<int>((ALon + 180.0) * 2.0), cy = static_cast<int>((90.0 - ALat) * 2.0);
    int count = 0;
    for (int y = cy - ABox; y <= cy + ABox; ++y)
        for (int x = cx - ABox; x <= cx + ABox; ++x) {
            // The box has to lie inside the picture, since pixelColor takes valid coordinates
            // only.
            const QColor pixel = AImage.pixelColor(x, y);
            // Every channel must be less than 40 away, which lets blended edge pixels count: lime
            // 0, 255, 0 still matches 39, 216, 39.
            count += std::abs(pixel.red() - AColor.red()) < 40 && std::abs(pixel.green() - AColor.green()) < 40
                     && std::abs(pixel.blue() - AColor.blue()) < 40;
        }
    return count;
}

struct TRun
{
    int ExitCode = -1;
    QString Errors;
    QImage Picture;
};

TRun MapShot(const QTemporaryDir &AFolder, const QByteArray &ATrack)
{
    const QString track = AFolder.filePath(QStringLiteral("track.txt"));
    QFile file(track);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(ATrack) == ATrack.size());
    // Closed before the program starts, so that no part of the track is still waiting in this
    // process's buffer.
    file.close();
    const QString out = AFolder.filePath(QStringLiteral("typhoon.png"));
    QProcess tool;
    tool.start(QStringLiteral(DISTANCE_MAPSHOT),
               {QStringLiteral("--size"), QStringLiteral("720x360"), QStringLiteral("--no-night"),
                QStringLiteral("--typhoon"), track, QStringLiteral("--installation"), InstallationDir(),
                QStringLiteral("--out"), out});
    EXPECT_TRUE(tool.waitForFinished(120000));
    // The picture is read into memory here. It is a null image when the program wrote no file, as
    // a failed run may.
    return {tool.exitCode(), QString::fromLocal8Bit(tool.readAllStandardError()), QImage(out)};
}

} // namespace

TEST(OverlaysTyphoonMapShot, TrackPositionsAndCurrentPosition)
{
    const QTemporaryDir folder;
    // The third spot is the base, so the two legs before it are the passed ones, both starting at
    // level TS.
    const TRun run = MapShot(folder, "name TEST\n"
                                     "spot 150 10 2026-08-14T00:00 TS\n"
                                     "spot 140 14 2026-08-14T12:00 TS\n"
                                     "spot 130 18 2026-08-15T00:00 C1 base\n"
                                     "spot 120 22 2026-08-15T12:00 C4\n"
                                     "current 100 -20 C1\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    ASSERT_EQ(run.Picture.size(), QSize(720, 360));
    // The middle of the first leg, ten columns from either spot, so the box of three pixels looks
    // at the line and not at a spot's picture.
    EXPECT_GT(PixelsNear(run.Picture, 145, 12, QColor(0, 255, 0)), 0) << "the passed track is lime for TS";
    EXPECT_GT(PixelsNear(run.Picture, 140, 14, QColor(150, 150, 150)), 4) << "a passed position's picture";
    EXPECT_GT(PixelsNear(run.Picture, 100, -20, QColor(230, 40, 40)), 10) << "the current position's picture";
    // The same longitude at the mirrored latitude: a sign error in the latitude would put the
    // current position's red here.
    EXPECT_EQ(PixelsNear(run.Picture, 100, 20, QColor(230, 40, 40)), 0);
}

TEST(OverlaysTyphoonMapShot, LineThatIsNoRecordFails)
{
    const QTemporaryDir folder;
    // The first line is a good record and the second has a word for its latitude, so the number in
    // the message shows that lines are counted from 1.
    const TRun run = MapShot(folder, "spot 150 10 2026-08-14T00:00 TS\nspot 140 nowhere 2026-08-14T12:00 TS\n");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("line 2"))) << run.Errors.toStdString();
}
