// The level-of-detail rules at each limit and one step either side, and
// the zoom operations that end in them.

#include "AtlasLayer.h"
#include "AtlasCanvas.h"
#include "AtlasObjects.h"
#include "AtlasProjection.h"
#include "AtlasSysUtils.h"
#include "BasemapFixtures.h"
#include "mtGlobe.h"
#include "mtGlobeCountryName.h"
#include "mtGlobeDetailLevels.h"
#include "mtGlobePort.h"
#include "mtGlobeTheSeas.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mtDetailLevels;

// The rule is a strict "below": level 1 has its titles at 1999999 and loses them at 2000000.
// Higher levels have lower limits, so more names appear step by step as the map comes nearer.
TEST(LodLimits, TitlesOfEachLabelLevelAtItsLimitAndOneStepEitherSide)
{
    const std::int32_t countryLimits[] = {2000000, 400000, 300000, 200000, 160000, 90000, 50000, 30000, 25000, 10000};
    for (std::int32_t level = 1; level <= 10; ++level) {
        const std::int32_t limit = countryLimits[level - 1];
        EXPECT_TRUE(CountryNameTitlesShown(level, limit - 1)) << level;
        EXPECT_FALSE(CountryNameTitlesShown(level, limit)) << level;
        EXPECT_FALSE(CountryNameTitlesShown(level, limit + 1)) << level;
    }
    const std::int32_t seaLimits[] = {700000, 500000, 300000, 160000, 90000};
    for (std::int32_t level = 1; level <= 5; ++level) {
        const std::int32_t limit = seaLimits[level - 1];
        EXPECT_TRUE(SeaNameTitlesShown(level, limit - 1)) << level;
        EXPECT_FALSE(SeaNameTitlesShown(level, limit)) << level;
    }
    // The seas have five levels. A level past the last has no titles, even at altitude 0, which is
    // below every limit.
    EXPECT_FALSE(SeaNameTitlesShown(6, 0));
}

TEST(LodLimits, PortClassesAreShownUpToAndAtTheirLimitAndNamedByBand)
{
    const std::int32_t limits[] = {2000000, 1000000, 500000, 200000, 100000, 50000, 25000, 20000, 15000, 10000, 9000};
    // Classes 12 to 35 share the limit 1000, so the table needs entries just for the first eleven.
    for (std::int32_t portClass = 1; portClass <= 35; ++portClass)
        EXPECT_EQ(TmtGlobePort::ClassAltitudeLimit(portClass), portClass <= 11 ? limits[portClass - 1] : 1000)
            << portClass;

    // Band 0: below 500 the titles stay as they are.
    const struct
    {
        std::int32_t Altitude;
        std::int32_t Band;
    } bands[] = {{5000000, 1}, {550000, 1}, {549999, 2}, {300000, 2}, {299999, 3}, {100000, 3}, {99999, 4}, {60000, 4},
                 {59999, 5},   {50000, 5},  {49999, 6},  {20000, 6},  {19999, 7},  {10000, 7},  {9999, 8},  {5000, 8},
                 {4999, 9},    {3000, 9},   {2999, 10},  {2000, 10},  {1999, 35},  {500, 35},   {499, 0},   {0, 0}};
    // Each band includes its lower edge: 550000 is still band 1 and 549999 is band 2. Below 2000
    // the band jumps from 10 to 35, the highest class in the loop above.
    for (const auto &c : bands)
        EXPECT_EQ(TmtGlobePort::NamedClassBand(c.Altitude), c.Band) << c.Altitude;
}

TEST(LodLimits, AreaTextsBelowTheirLimits)
{
    const struct
    {
        // The four rules have one signature, so a single loop can run them through a function
        // pointer. The bool is the switch for the text: when it is false the text stays hidden
        // even at altitude 0.
        bool (*Rule)(bool, std::int32_t);
        std::int32_t Limit;
    } texts[] = {
        {HRATextShown, 160000}, {WOATextShown, 55000}, {LocalECATextShown, 40000}, {ChinaLocalECATextShown, 110000}};
    for (const auto &c : texts) {
        EXPECT_TRUE(c.Rule(true, c.Limit - 1)) << c.Limit;
        EXPECT_FALSE(c.Rule(true, c.Limit)) << c.Limit;
        EXPECT_FALSE(c.Rule(false, 0)) << c.Limit;
    }
}

TEST(LodDateLine, LegsCoverTheCentreOnTheirSideOfTheDateLine)
{
    EXPECT_TRUE(RouteCoversLongitude({10, 20}, 15));
    // A leg from 170 to -170 is taken the short way, 20 degrees over the date line, and not as the
    // 340 degrees between the numbers. That is why 0 is off it, while 175 and -175, one on either
    // side of the line, are both on it.
    EXPECT_FALSE(RouteCoversLongitude({170, -170}, 0))
        << "across the date line the centre of the bounds is off the route";
    EXPECT_TRUE(RouteCoversLongitude({170, -170}, 175));
    EXPECT_TRUE(RouteCoversLongitude({170, -170}, -175));
    EXPECT_TRUE(RouteCoversLongitude({50, -150}, -10)) << "an end between 0 and 90 covers every centre west of 0";
    EXPECT_FALSE(RouteCoversLongitude({5}, 5)) << "one point has no leg";
}

namespace {

// A map of 800 by 400 pixels in the flat projection with the layers that
// the rules switch.
class LodMap : public ::testing::Test
{
protected:
    // Bitmap and widget get the same size and the projection centre is the middle pixel. Centre
    // and scale are set after the class so that they apply to the flat projection. Scale factor 0
    // stands for the full extent.
    LodMap()
    {
        FGlobe.resize(800, 400);
        FGlobe.GlobeCanvas().SizeBMP(800, 400, FGlobe.GlobeCanvas().ScreenPixelsPerInch());
        FGlobe.Projection().SetProjectionClass(QStringLiteral("TCartesianPrj"));
        FGlobe.Projection().SetCenterXY(QPoint(400, 200));
        FGlobe.Projection().SetScaleFactor(0.0L);
        for (const char *name : {"Country", "Country_L1", "Antarctica", "Antarctica_L1", "WayPoints"})
            FGlobe.AddGlobeLayer(QString::fromLatin1(name), true, true);
    }

    bool Visible(const char *ALayer) const { return FGlobe.GetLayer(QString::fromLatin1(ALayer))->Visible(); }

    // Takes the longitude first. The point reaches the WayPoints layer only through the object
    // list passed to its constructor; nothing else here holds on to the pointer.
    void AddWayPoint(double ALongitude, double ALatitude)
    {
        auto *point = new TGeoDataObject(&FGlobe.GetLayer(QStringLiteral("WayPoints"))->Objects());
        point->SetCentroid(DDToPointLL(ALongitude, ALatitude));
    }

    TmtGlobe FGlobe;
};

} // namespace

TEST_F(LodMap, CountryLevelSwitchesAtFourHundredThousand)
{
    // The projection ignores scale changes below 1e-10, a few units of
    // altitude here: the rule is tested at its very limit above.
    FGlobe.SetAltitude(400000);
    // SetAltitude may land a few units off, so the altitude reached is checked first: on the wrong
    // side of the limit the visibility checks would mean nothing.
    ASSERT_GE(FGlobe.Projection().Altitude(), DetailedCountriesBelow);
    EXPECT_FALSE(Visible("Country"));
    EXPECT_TRUE(Visible("Country_L1"));
    EXPECT_FALSE(Visible("Antarctica"));
    EXPECT_TRUE(Visible("Antarctica_L1"));
    // A hundred below the limit is well clear of that inexactness.
    FGlobe.SetAltitude(399900);
    ASSERT_LT(FGlobe.Projection().Altitude(), DetailedCountriesBelow);
    EXPECT_TRUE(Visible("Country"));
    EXPECT_FALSE(Visible("Country_L1"));
    EXPECT_TRUE(Visible("Antarctica"));
    EXPECT_FALSE(Visible("Antarctica_L1"));
}

TEST_F(LodMap, LabelTitlesFollowTheAltitudeAndStopAtAMissingLevel)
{
    FGlobe.Properties().TheSeas().SetVisible(true);
    FGlobe.SetAltitude(600000);
    EXPECT_TRUE(FGlobe.GetLayer(QStringLiteral("TheSeasText1"))->ShowTitles());
    EXPECT_FALSE(FGlobe.GetLayer(QStringLiteral("TheSeasText2"))->ShowTitles());

    const TBaseMapFolder folder;
    WriteBytes(folder.File(QStringLiteral("names.txt")), "1\tAsia\t59\t86\n2\tChina\t35\t105\n4\tItaly\t42\t12\n");
    FGlobe.Properties().CountryName().SetTableFile(folder.File(QStringLiteral("names.txt")));
    FGlobe.Properties().CountryName().SetVisible(true);
    // Makes a gap in the levels. Level 4 then starts with its titles off, so they would turn on at
    // 1000 if the rule went past the gap: its limit is 200000.
    FGlobe.Layers().Delete(FGlobe.GetLayer(QStringLiteral("CountryNameText3")));
    FGlobe.GetLayer(QStringLiteral("CountryNameText4"))->SetShowTitles(false);
    FGlobe.SetAltitude(1999999);
    EXPECT_TRUE(FGlobe.GetLayer(QStringLiteral("CountryNameText1"))->ShowTitles());
    EXPECT_FALSE(FGlobe.GetLayer(QStringLiteral("CountryNameText2"))->ShowTitles());
    FGlobe.SetAltitude(1000);
    EXPECT_TRUE(FGlobe.GetLayer(QStringLiteral("CountryNameText2"))->ShowTitles());
    EXPECT_FALSE(FGlobe.GetLayer(QStringLiteral("CountryNameText4"))->ShowTitles())
        << "level 3 is missing: 4 and up are not touched";
    FGlobe.SetAltitude(2000000);
    EXPECT_FALSE(FGlobe.GetLayer(QStringLiteral("CountryNameText1"))->ShowTitles());
}

TEST_F(LodMap, ZoomOutStopsAtTheFullExtentAndFullExtentEndsJustInside)
{
    FGlobe.ZoomOutToFullExtend();
    // The altitude after the full-extent zoom is read before the scale is reset, because the reset
    // moves the map to the very limit it is compared with. Altitudes are whole numbers, hence the
    // tolerance of 2.
    const std::int32_t inside = FGlobe.Projection().Altitude();
    FGlobe.Projection().SetScaleFactor(0.0L);
    const std::int32_t full = FGlobe.Projection().Altitude();
    EXPECT_LT(inside, full);
    EXPECT_NEAR(static_cast<double>(inside), full / 1.002, 2.0);
    // Already at the limit, a further step out changes nothing; the step in divides the altitude
    // by 1.2.
    FGlobe.ZoomOut();
    EXPECT_EQ(FGlobe.Projection().Altitude(), full);
    FGlobe.ZoomIn();
    EXPECT_NEAR(static_cast<double>(FGlobe.Projection().Altitude()), full / 1.2, 2.0);
}

TEST_F(LodMap, ZoomToRoutesCentresAcrossTheDateLine)
{
    AddWayPoint(170, 10);
    AddWayPoint(-170, 20);
    // The view turns by half the world, from 0 to the date line. That longitude may come out as
    // 180 or -180, so the check drops the sign.
    FGlobe.ZoomToRoutes(QString());
    // The bounds span -170 to 170 with their centre at 0, which no leg covers.
    EXPECT_NEAR(std::abs(static_cast<double>(FGlobe.Projection().CenterLongitude())), 180.0, 0.01);
    EXPECT_EQ(FGlobe.GetLayer(QStringLiteral("Country"))->ObjectsIfAny()->Count(), 0) << "the auxiliary route is gone";
}

TEST_F(LodMap, ZoomToRoutesKeepsTheCentreOfARouteThatCoversIt)
{
    AddWayPoint(10, -5);
    AddWayPoint(20, 5);
    // The bounds run from 10 to 20 and from -5 to 5. The leg passes longitude 15, so the centre of
    // the bounds is used as it is.
    FGlobe.ZoomToRoutes(QStringLiteral("WayPoints"));
    EXPECT_NEAR(static_cast<double>(FGlobe.Projection().CenterLongitude()), 15.0, 0.01);
    EXPECT_NEAR(static_cast<double>(FGlobe.Projection().CenterLatitude()), 0.0, 0.01);
}

TEST_F(LodMap, ZoomToRoutesWithOneWayPointCentresOnIt)
{
    // Without a leg nothing covers the centre; the view must not turn to
    // the far side of the world. A quarter of a degree is a pixel here.
    AddWayPoint(-30, 40);
    FGlobe.ZoomToRoutes(QString());
    EXPECT_NEAR(static_cast<double>(FGlobe.Projection().CenterLongitude()), -30.0, 0.25);
    EXPECT_NEAR(static_cast<double>(FGlobe.Projection().CenterLatitude()), 40.0, 0.25);
}
