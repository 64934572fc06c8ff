// The overlays the map control draws at every render: the scale bar, whose
// label tells how far one screen inch reaches at the altitude shown, and the
// night shadow, which follows UTC whatever the local time zone.

#include "GlobeFixture.h"
#include "mtGlobeViewOptions.h"

#include <QDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class MouseOverlays : public GlobeFixture
{
protected:
    void SaveScreenshot(const QImage &AImage, const QString &AName)
    {
        const QString folder = QStringLiteral(DISTANCE_SCREENSHOT_DIR);
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(AImage.save(folder + QLatin1Char('/') + AName + QStringLiteral(".png")));
    }

    // How far one inch of pixels reaches along the equator of the flat
    // map, read back from the projection: a degree of longitude there is
    // 60 of the map's nautical miles.
    double InchReachNM() const
    {
        const int inch = Map.GlobeCanvas().ScreenPixelsPerInch();
        TPointLL left;
        TPointLL right;
        const QPoint centre = XY(0, 0);
        EXPECT_TRUE(Map.Projection().DeviceXYToLL(centre.x() - inch / 2, centre.y(), left));
        EXPECT_TRUE(Map.Projection().DeviceXYToLL(centre.x() + inch - inch / 2, centre.y(), right));
        return static_cast<double>(GlobeUnitsToDD(right.iLongX) - GlobeUnitsToDD(left.iLongX)) * 60.0;
    }

    static int Reach(const QString &ALabel) { return ALabel.section(QLatin1Char(' '), 0, 0).toInt(); }
};

} // namespace

TEST_F(MouseOverlays, ScaleBarLabelFollowsTheAltitude)
{
    ASSERT_TRUE(Map.Properties().ViewOptions().Scale()) << "the scale bar is on by default";
    for (const std::int32_t altitude : {2000, 8000, 30000, 120000}) {
        Map.Projection().SetAltitude(altitude);
        const QString label = Map.ScaleBarLabel();
        const double reach = InchReachNM();
        EXPECT_TRUE(label.endsWith(QStringLiteral(" NM"))) << label.toStdString();
        EXPECT_NEAR(Reach(label), reach, 1.0) << "altitude " << altitude;
    }
    Map.Projection().SetAltitude(8000);
    const double reach = InchReachNM();
    Map.Properties().SetDistanceUnit(TdtDistanceUnit::KM);
    EXPECT_TRUE(Map.ScaleBarLabel().endsWith(QStringLiteral(" KM")));
    EXPECT_NEAR(Reach(Map.ScaleBarLabel()), reach * 1.852, 1.0);
    Map.Properties().SetDistanceUnit(TdtDistanceUnit::MI);
    EXPECT_TRUE(Map.ScaleBarLabel().endsWith(QStringLiteral(" MI")));
    EXPECT_NEAR(Reach(Map.ScaleBarLabel()), reach * 1.852 / 1.609344, 1.0);
}

// One pixel a degree: one inch of 96 pixels reaches 96 degrees, 5,760 NM.
TEST_F(MouseOverlays, ScaleBarIsOneInchInTheBottomRightCorner)
{
    EXPECT_EQ(Map.ScaleBarLabel(), QStringLiteral("5760 NM"));
    const QImage shot = Paint();
    SaveScreenshot(shot, QStringLiteral("scale-bar"));
    const int inch = Map.GlobeCanvas().ScreenPixelsPerInch();
    const int x0 = 360 - (inch + 40);
    const QColor red(Qt::red);
    for (const QPoint at : {QPoint(x0, 180 - 17), QPoint(x0 + inch / 2, 180 - 15), QPoint(x0 + inch, 180 - 18)})
        EXPECT_EQ(shot.pixelColor(at), red) << at.x() << "," << at.y();
    EXPECT_NE(shot.pixelColor(x0 + inch / 2, 180 - 17), red) << "a bracket, open above";
    bool labelDrawn = false;
    for (int y = 180 - 35; y < 180 - 20 && !labelDrawn; ++y)
        for (int x = x0 + inch - 20; x < x0 + inch + 20 && !labelDrawn; ++x)
            labelDrawn = shot.pixelColor(x, y).green() < 0x80;
    EXPECT_TRUE(labelDrawn);

    Map.Properties().ViewOptions().SetScale(false);
    EXPECT_NE(Paint().pixelColor(x0 + inch / 2, 180 - 15), red);
}

TEST(MouseNightShadow, TimeIsUTCInEveryZone)
{
    const QDateTime instant(QDate(2026, 6, 21), QTime(12, 0), Qt::UTC);
    const double utc = delphi::FromQDateTime(instant);
    for (const char *zone : {"UTC", "Asia/Tokyo", "America/New_York", "Asia/Kolkata", "Pacific/Chatham"}) {
        const QTimeZone timeZone(zone);
        ASSERT_TRUE(timeZone.isValid()) << zone;
        EXPECT_NEAR(TmtGlobe::NightShadowDateTime(instant.toTimeZone(timeZone), timeZone), utc, 1e-9) << zone;
    }
    // New York in winter keeps standard time, in summer daylight time.
    const QTimeZone newYork("America/New_York");
    const QDateTime january(QDate(2026, 1, 15), QTime(3, 30), Qt::UTC);
    EXPECT_NEAR(TmtGlobe::NightShadowDateTime(january, newYork), delphi::FromQDateTime(january), 1e-9);
}

// At noon UTC of the June solstice the sun stands over longitude 0 at 23.4
// degrees north: the Arctic has day all round, the Antarctic night.
TEST_F(MouseOverlays, NightShadowAtAFixedUTCTime)
{
    Map.Properties().ViewOptions().SetScale(false);
    Map.Properties().ViewOptions().SetNightShadow(true);
    Map.NightShadowClock = [] { return QDateTime(QDate(2026, 6, 21), QTime(12, 0), Qt::UTC).toLocalTime(); };
    const QImage shot = Paint();
    SaveScreenshot(shot, QStringLiteral("night-shadow-june-noon-utc"));
    const auto lit = [&shot, this](double ALon, double ALat) { return shot.pixelColor(XY(ALon, ALat)).red() > 0xF0; };
    EXPECT_TRUE(lit(0, 0));
    EXPECT_TRUE(lit(60, 40));
    EXPECT_TRUE(lit(179, 80)) << "midnight sun";
    EXPECT_FALSE(lit(179, 0));
    EXPECT_FALSE(lit(-150, -30));
    EXPECT_FALSE(lit(0, -80)) << "polar night";
}
