/*
 * Exercises the map projection: how its settings are bounded, how a change of scale, centre or
 * class reaches the map, and how points travel to pixels and back. The projection holds the scale,
 * origin and rotation, and an exchangeable model uses them to turn globe units into pixels,
 * leaving results in the map's own point buffer. A helper installs flat models and sets their
 * scale. Order matters: a change of scale moves the origin so that the place at the centre stays
 * put, and a newly installed flat model takes over the rotation already set.
 */
#include "AtlasProjections.h"
#include "AtlasTestMap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr std::int32_t kDegree = kGlobeUnitsPerDegree;

// A flat model of the given class on a canvas that shows the whole world
// 3,600 pixels wide, so one pixel is a tenth of a degree.
template <class TModel>
void InstallFlat(TTestAtlasMap &AMap)
{
    // The model is built for the projection that will own it and works with that projection's
    // scale and origin, so both mentions must be the same object.
    AMap.Projection().SetProjectionModel(std::make_unique<TModel>(AMap.Projection()));
    AMap.Projection().SetScaleFactor(3600.0L / kFullTurn);
}

// Shares the root class with the projection models but is not one of them, so a lookup by name
// finds it and the check of its ancestry has to refuse it.
class TRegistryOutsider : public TAtlasRoot
{
public:
    QString ClassName() const override { return QStringLiteral("TAtlasLayer"); }
};

TEST(ProjectionDefaults, NewProjectionFitsTheSphereToTheCanvas)
{
    TTestAtlasMap map;
    const TAtlasProjection &projection = map.Projection();
    EXPECT_EQ(projection.ProjectionClass(), QStringLiteral("TSphericalPrj"));
    // 618,794,460 is the sphere's diameter in globe units, twice 309,397,230, so the disc just
    // fills the 150-pixel canvas.
    EXPECT_NEAR(static_cast<double>(projection.ScaleFactor()), 150.0 / 618794460.0, 1e-18);
    EXPECT_EQ(projection.XOrigin(), 75);
    EXPECT_EQ(projection.YOrigin(), 75);
    EXPECT_EQ(projection.XRotation(), 23.5L);
    EXPECT_EQ(projection.Flags(), pfContinuous | pfTextureMap);
    EXPECT_EQ(projection.GraticuleLongSteps(), 36);
}

TEST(ProjectionScaleFactor, WritesAreCappedClampedAndTiedToTheAltitude)
{
    TTestAtlasMap map;
    TAtlasProjection &projection = map.Projection();
    int zooms = 0;
    map.OnZoomed = [&zooms](void *) { ++zooms; };

    projection.SetScaleFactor(5.0L);
    EXPECT_EQ(projection.ScaleFactor(), 3.0L);
    EXPECT_EQ(zooms, 1);
    projection.SetScaleFactor(3.0L + 5e-11L);
    EXPECT_EQ(zooms, 1) << "a change below 1e-10 is no change";
    projection.SetScaleFactor(-1.0L);
    EXPECT_EQ(projection.ScaleFactor(), 3.0L);

    // At 1e-6 pixels per unit the 150-pixel canvas spans 150 / 1e-6 = 150,000,000 units, the size
    // of the view rectangle.
    projection.SetScaleFactor(1e-6L);
    EXPECT_EQ(projection.Altitude(), 839100);
    EXPECT_EQ(map.ViewRect(), (TRect{0, 0, 150000000, 150000000}));

    projection.SetMinZoom(0.001L);
    projection.SetMaxZoom(0.01L);
    projection.SetScaleFactor(0.5L);
    EXPECT_EQ(projection.ScaleFactor(), 0.01L);

    projection.SetAltitude(839100);
    EXPECT_EQ(projection.ScaleFactor(), 0.001L) << "about 1e-6, clamped to the minimum zoom";
}

TEST(ProjectionScaleFactor, ZoomKeepsThePointUnderTheCentreAndZeroFitsTheWorld)
{
    TTestAtlasMap map(400, 200);
    InstallFlat<TCartesianPrj>(map);
    TAtlasProjection &projection = map.Projection();
    // The centre pixel now lies 50 pixels, or 5 degrees, right of the origin. At four times the
    // scale those 5 degrees take 200 pixels, so the origin has to move from 150 to about 0 to keep
    // the same longitude at the centre.
    projection.SetXOrigin(150);
    TPointLL before;
    ASSERT_TRUE(projection.DeviceXYToLL(200, 100, before));
    projection.SetScaleFactor(projection.ScaleFactor() * 4);
    TPointLL after;
    ASSERT_TRUE(projection.DeviceXYToLL(200, 100, after));
    EXPECT_NEAR(after.iLongX, before.iLongX, 1.0 / static_cast<double>(projection.ScaleFactor()));

    // Zero is a request, not a scale: the full turn is fitted to the 400-pixel width and the
    // origin returns to the middle.
    projection.SetScaleFactor(0.0L);
    EXPECT_EQ(projection.XOrigin(), 200);
    EXPECT_NEAR(static_cast<double>(projection.ScaleFactor()), 400.0 / kFullTurn, 1e-18);
}

TEST(ProjectionLimits, WritesAreBoundedAndReachTheModelOnlyWhenChanged)
{
    TTestAtlasMap map;
    TAtlasProjection &projection = map.Projection();
    struct TCase
    {
        TProjectionProperty Property;
        long double Written;
        long double Stored;
    };
    // Limits are clamped, while a rotation wraps: 190 - 360 = -170. The cases share one
    // projection, so later writes meet the settings left by earlier ones.
    const TCase cases[] = {
        {ppMaxLatitude, 95.0L, 90.0L},      {ppMinLatitude, -95.0L, -90.0L},   {ppMaxLongitude, 181.0L, 180.0L},
        {ppMinLongitude, -200.0L, -180.0L}, {ppMaxZoom, 7.0L, 3.0L},           {ppMinZoom, 1e-9L, 3e-8L},
        {ppYRotation, 190.0L, -170.0L},     {ppCentralParallel, 12.5L, 12.5L},
    };
    for (const TCase &c : cases) {
        projection.SetExtendedProperty(c.Property, c.Written);
        EXPECT_EQ(projection.ExtendedProperty(c.Property), c.Stored) << "property " << int(c.Property);
    }
    TTestAtlasMap fresh;
    const int redraws = fresh.Redraws;
    // The test for a change has to come before the clamp. Otherwise 0 would be raised to 3e-8, as
    // 1e-9 was above, and count as a change.
    fresh.Projection().SetMinZoom(0.0L);
    EXPECT_EQ(fresh.Projection().MinZoom(), 0.0L) << "writing 0 while it is 0 changes nothing";
    EXPECT_EQ(fresh.Redraws, redraws);
}

TEST(ProjectionCenter, OffTheGlobeTheCentreReadsAsTheFailureMarker)
{
    TTestAtlasMap map;
    TAtlasProjection &projection = map.Projection();
    projection.SetXOrigin(5000);
    EXPECT_EQ(projection.CenterLatitude(), 2147483647.0L);
    EXPECT_EQ(projection.CenterLongitude(), 2147483647.0L);
    TPointLL point;
    EXPECT_FALSE(projection.DeviceXYToLL(75, 75, point));
    // A latitude of 972,000,000 units is 180 degrees, twice the distance to a pole, so the marker
    // cannot be mistaken for a real place.
    EXPECT_EQ(point, PointLL(972000000, 972000000));
}

TEST(ProjectionCenter, WritingTheCentreRotatesTheViewOntoThePlace)
{
    TTestAtlasMap map(300, 300);
    InstallFlat<TCartesianPrj>(map);
    TAtlasProjection &projection = map.Projection();
    projection.SetCenterLongitude(40.0L);
    projection.SetCenterLatitude(-20.0L);
    EXPECT_NEAR(static_cast<double>(projection.CenterLongitude()), 40.0, 0.1);
    EXPECT_NEAR(static_cast<double>(projection.CenterLatitude()), -20.0, 0.1);
}

TEST(ProjectionClass, ModelsAreFoundByNameAndOnlyModelsAreAccepted)
{
    RegisterGlobeClass<TRegistryOutsider, TAtlasRoot>(QStringLiteral("TAtlasLayer"));
    TTestAtlasMap map;
    TAtlasProjection &projection = map.Projection();
    const int redraws = map.Redraws;
    projection.SetProjectionClass(QStringLiteral("tsphericalprj"));
    EXPECT_EQ(map.Redraws, redraws) << "the current class in other letter case changes nothing";

    try {
        projection.SetProjectionClass(QStringLiteral("TAtlasLayer"));
        ADD_FAILURE() << "a class that is no model was accepted";
    } catch (const EAtlasException &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Class TAtlasLayer does not inherit from TProjectionModel"));
    }
    EXPECT_THROW(projection.SetProjectionClass(QStringLiteral("TNoSuchPrj")), EAtlasException);
    EXPECT_EQ(projection.ProjectionClass(), QStringLiteral("TSphericalPrj"));

    projection.SetProjectionClass(QStringLiteral("TMercatorPrj"));
    EXPECT_EQ(projection.ProjectionClass(), QStringLiteral("TMercatorPrj"));
    EXPECT_EQ(projection.Flags(), pfTextureMap);
    ASSERT_EQ(map.Located.size(), 1u) << "the place under the centre stays in view";
}

TEST(ProjectionClass, MinMaxLimitsSwitchToTheFlatMapAndOffAgainForOtherModels)
{
    TTestAtlasMap map;
    TAtlasProjection &projection = map.Projection();
    projection.SetCentralMeridian(30.0L);
    // Turning the limits on replaces the sphere with the flat map, puts the meridian of 30 back to
    // 0 and selects what a Y rotation will change. Choosing another class turns the limits off
    // again.
    projection.SetUseMinMaxLimits(true);
    EXPECT_EQ(projection.ProjectionClass(), QStringLiteral("TCartesianPrj"));
    EXPECT_EQ(projection.YAxisChanges(), TYAxisChanges::yaXOrigin);
    EXPECT_EQ(projection.CentralMeridian(), 0.0L);
    EXPECT_TRUE(projection.UseMinMaxLimits());
    projection.SetProjectionClass(QStringLiteral("TMercatorPrj"));
    EXPECT_FALSE(projection.UseMinMaxLimits());
}

TEST(ProjectionClass, InstallingAFlatModelAppliesTheWholeRotationOnce)
{
    TTestAtlasMap map(3600, 1800);
    TAtlasProjection &projection = map.Projection();
    projection.SetYRotation(40.0L);
    // The rotation of 40 was set while the sphere was in place, so the new model catches up with
    // all of it on installation. After that the differences count: 50 - 40 adds 10 to the
    // meridian, where adding the whole 50 again would give 90.
    projection.SetProjectionModel(std::make_unique<TCartesianPrj>(projection));
    EXPECT_EQ(projection.CentralMeridian(), 40.0L) << "the Y rotation moves the central meridian";
    projection.SetYRotation(50.0L);
    EXPECT_EQ(projection.CentralMeridian(), 50.0L) << "and each change after it by the difference";
    projection.SetYAxisChanges(TYAxisChanges::yaNoAction);
    projection.SetYRotation(70.0L);
    EXPECT_EQ(projection.CentralMeridian(), 50.0L);
}

TEST(ProjectionCenter, PanningAndResolutionReachTheMap)
{
    TTestAtlasMap map;
    TAtlasProjection &projection = map.Projection();
    int pans = 0;
    map.OnPanned = [&pans](void *) { ++pans; };
    const int updates = map.ScrollBarUpdates;
    projection.SetCenterXY(QPoint(10, 20));
    projection.SetCenterXY(QPoint(10, 20));
    EXPECT_EQ(pans, 1) << "an unchanged centre does not pan";
    EXPECT_EQ(map.ScrollBarUpdates, updates + 2) << "but the scroll bars are updated every time";
    EXPECT_EQ(projection.CenterXY(), QPoint(10, 20));

    projection.SetUnitsPerInch(96000);
    EXPECT_NEAR(static_cast<double>(projection.ScaleFactor()), 0.001, 1e-15);
    EXPECT_EQ(projection.UnitsPerInch(), 96000);
}

TEST(ProjectionClass, AssignCopiesTheViewAndClonesTheModel)
{
    TTestAtlasMap map;
    InstallFlat<TMercatorPrj>(map);
    map.Projection().SetXOrigin(33);
    const std::unique_ptr<TAtlasProjection> copy = map.Projection().Clone();
    EXPECT_EQ(copy->ProjectionClass(), QStringLiteral("TMercatorPrj"));
    EXPECT_EQ(copy->XOrigin(), 33);
    EXPECT_EQ(copy->ScaleFactor(), map.Projection().ScaleFactor());
    // The cloned model must refer to the copy, or the copy would project with the scale and origin
    // of the source.
    EXPECT_EQ(&copy->ProjectionModel().Projection(), copy.get());
}

// Every grid point in view back-projects onto a point that projects onto the
// same pixel; on the flat maps the longitude also comes back within a pixel.
void ExpectGridRoundTrip(TTestAtlasMap &AMap, std::int32_t ALatitudeLimit, bool AFlat)
{
    TAtlasProjection &projection = AMap.Projection();
    const double pixel = 1.0 / static_cast<double>(projection.ScaleFactor());
    for (std::int32_t lat = -ALatitudeLimit; lat <= ALatitudeLimit; lat += 10) {
        // Starts at -170 because -180 and 180 are the same meridian.
        for (std::int32_t lon = -170; lon <= 180; lon += 10) {
            QPoint xy;
            if (!projection.PointLLToXY(PointLL(lon * kDegree, lat * kDegree), xy))
                continue;
            TPointLL back;
            const bool found = projection.DeviceXYToLL(xy.x(), xy.y(), back);
            if (!AFlat && !found)
                continue; // a rim point can round to a pixel just off the disc
            ASSERT_TRUE(found) << lon << "," << lat;
            // Projecting again and comparing pixels also works on the sphere, where one pixel near
            // the rim can cover many degrees.
            QPoint again;
            projection.PointLLToXY(back, again);
            EXPECT_LE(std::abs(again.x() - xy.x()), 1) << lon << "," << lat;
            EXPECT_LE(std::abs(again.y() - xy.y()), 1) << lon << "," << lat;
            if (AFlat) {
                EXPECT_LE(LongitudeDistance(back.iLongX, lon * kDegree), pixel) << lon << "," << lat;
            }
        }
    }
}

TEST(ProjectionModels, GridRoundTripsOnEveryModel)
{
    {
        TTestAtlasMap map(3600, 1800);
        InstallFlat<TCartesianPrj>(map);
        ExpectGridRoundTrip(map, 90, true);
    }
    {
        TTestAtlasMap map(3600, 3600);
        InstallFlat<TMercatorPrj>(map);
        // Mercator stretches without bound toward the poles. At 80 degrees the height is
        // ln(tan(85°)) = 2.436 radians, about 1,396 pixels at 573 pixels per radian, which fits
        // the 1,800 above the origin.
        ExpectGridRoundTrip(map, 80, true);
    }
    {
        TTestAtlasMap map(2000, 2000);
        TAtlasProjection &projection = map.Projection();
        projection.SetScaleFactor(1800.0L / 618794460.0L);
        projection.SetYRotation(30.0L);
        ExpectGridRoundTrip(map, 80, false);
    }
}

TEST(ProjectionModels, SphereWithoutRotationLooksAtTheGreenwichEquator)
{
    TTestAtlasMap map;
    TAtlasProjection &projection = map.Projection();
    // The default tilt of 23.5 degrees has to go first, or Greenwich on the equator would not sit
    // at the origin.
    projection.SetXRotation(0.0L);
    const auto &sphere = dynamic_cast<const TSphericalPrj &>(projection.ProjectionModel());
    long double sx = 0, sy = 0, d = 0;
    sphere.Transform(TPoint3D{0, 0, 309397230}, sx, sy, d);
    EXPECT_NEAR(static_cast<double>(d), -309397230.0 * static_cast<double>(projection.ScaleFactor()), 1e-6);

    QPoint xy;
    EXPECT_TRUE(projection.PointLLToXY(PointLL(0, 0), xy));
    EXPECT_EQ(xy, QPoint(75, 75));
    EXPECT_FALSE(projection.PointLLToXY(PointLL(kHalfTurn, 0), xy)) << "behind the globe";
    // Without tilt the pole lies right on the rim, so its position is checked and the visibility
    // result is ignored.
    projection.PointLLToXY(PointLL(0, kQuarterTurn), xy);
    EXPECT_LT(xy.y(), 75) << "the north pole is above the origin";

    // The disc has a radius of 75 pixels.
    TPointLL point;
    // 60² + 44² = 5,536 is just under 75² = 5,625, so this pixel is barely on the disc.
    EXPECT_TRUE(projection.DeviceXYToLL(75 + 60, 75 + 44, point));
    EXPECT_EQ(point.iLatY < 0, true) << "below the centre lies the south";
    EXPECT_FALSE(projection.DeviceXYToLL(75 + 76, 75, point));

    projection.SetXRotation(120.0L);
    EXPECT_EQ(projection.XRotation(), 90.0L);
    projection.SetZRotation(-190.0L);
    EXPECT_EQ(projection.ZRotation(), 170.0L);
}

TEST(ProjectionModels, FlatMapsMeasureFromTheCentralMeridian)
{
    TTestAtlasMap map(3600, 1800);
    InstallFlat<TCartesianPrj>(map);
    TAtlasProjection &projection = map.Projection();
    projection.SetCentralMeridian(170.0L);
    QPoint xy;
    // -175 - 170 = -345 degrees, which wraps to 15 degrees or 150 pixels.
    EXPECT_TRUE(projection.PointLLToXY(PointLL(-175 * kDegree, 0), xy));
    EXPECT_EQ(xy.x(), projection.XOrigin() + 150) << "15 degrees east of the origin";

    projection.SetCentralMeridian(0.0L);
    TPointLL point;
    // 1,850 pixels to the left is -185 degrees, which wraps to 175. Latitude does not wrap: 901
    // pixels up is 90.1 degrees, beyond the pole, and is refused.
    EXPECT_TRUE(projection.DeviceXYToLL(projection.XOrigin() - 1850, projection.YOrigin(), point))
        << "left of -180 wraps to the east";
    EXPECT_EQ(point.iLongX, 175 * kDegree);
    EXPECT_FALSE(projection.DeviceXYToLL(projection.XOrigin(), projection.YOrigin() - 901, point));
}

TEST(ProjectionModels, MercatorStopsOneUnitShortOfThePoles)
{
    TTestAtlasMap map(3600, 3600);
    InstallFlat<TMercatorPrj>(map);
    TAtlasProjection &projection = map.Projection();
    projection.SetCentralMeridian(20.0L);
    QPoint pole, equator;
    EXPECT_TRUE(projection.PointLLToXY(PointLL(0, kQuarterTurn), pole));
    // At the pole itself the tangent has no finite value, so the latitude is held one unit below a
    // quarter turn.
    const long double clamped = (kQuarterTurn - 1) * kPi / kHalfTurn;
    const long double north = std::log(std::tan(kPi / 4 + clamped / 2)) * kGlobeUnitsPerRadian;
    // This is about three times what a signed 32-bit integer holds, so the height has to stay in
    // floating point until the scale brings it down to about 11,600 pixels.
    EXPECT_NEAR(static_cast<double>(north), 6.26e9, 0.01e9);
    EXPECT_EQ(pole.y(), projection.YOrigin() - RoundToInt(north * projection.ScaleFactor()));
    EXPECT_TRUE(projection.PointLLToXY(PointLL(0, 0), equator));
    EXPECT_EQ(equator.y(), projection.YOrigin());
    TPointLL point;
    ASSERT_TRUE(projection.DeviceXYToLL(projection.XOrigin(), projection.YOrigin(), point));
    EXPECT_EQ(point, PointLL(20 * kDegree, 0));
}

TEST(ProjectionModels, TurnedFlatMapRotatesAboutTheOrigin)
{
    TTestAtlasMap map(3600, 3600);
    InstallFlat<TTestCartesianPrj>(map);
    TAtlasProjection &projection = map.Projection();
    projection.SetZRotation(90.0L);
    QPoint xy;
    EXPECT_TRUE(projection.PointLLToXY(PointLL(10 * kDegree, 0), xy));
    EXPECT_EQ(xy, QPoint(projection.XOrigin(), projection.YOrigin() - 100)) << "east turns to north";
    TPointLL back;
    ASSERT_TRUE(projection.DeviceXYToLL(xy.x(), xy.y(), back));
    EXPECT_NEAR(back.iLongX, 10 * kDegree, 1.0 / static_cast<double>(projection.ScaleFactor()));
}

TEST(ProjectionVisibleMER, AcrossTheDateLineTheEasternPartIsTestedFirst)
{
    TTestAtlasMap map(150, 150);
    InstallFlat<TCartesianPrj>(map);
    TAtlasProjection &projection = map.Projection();
    projection.SetScaleFactor(150.0L / kFullTurn);
    const TMER acrossDateLine = MER(170 * kDegree, 0, 20 * kDegree, 5 * kDegree);
    TAtlasObjectStateSet state = osClipLeft | osSelected;
    EXPECT_TRUE(projection.ProjectionModel().VisibleMER(acrossDateLine, state));
    EXPECT_TRUE(state.testFlag(osSelected));
    EXPECT_TRUE(state.testFlag(osFace));

    // Zoomed onto 5 degrees either side of 175 W: 170..180 E lies off the
    // canvas, so only the second part, -180..-170, makes the object visible.
    projection.SetCentralMeridian(-175.0L);
    projection.SetScaleFactor(150.0L / (10 * kDegree));
    // Changing the scale can move the origin, so the origin is set after it. The meridian now sits
    // at x 75 with 15 pixels to the degree, and the canvas shows -180 to -170.
    projection.SetXOrigin(75);
    projection.SetYOrigin(75);
    state = {};
    EXPECT_TRUE(projection.ProjectionModel().VisibleMER(acrossDateLine, state));
    // Stops at 179 degrees, 6 degrees left of the meridian, so its right edge is at 75 - 90 = -15
    // and stays clear of the canvas.
    const TMER eastOnly = MER(170 * kDegree, 0, 9 * kDegree, 5 * kDegree);
    EXPECT_FALSE(projection.ProjectionModel().VisibleMER(eastOnly, state));
}

TEST(ProjectionVisibleMER, BoundingBoxCodesNameTheCrossedEdges)
{
    TTestAtlasMap map(100, 100);
    TDevicePointBuffer &points = map.PointBuffer();
    TCustomProjectionModel &model = map.Projection().ProjectionModel();
    std::uint8_t code = 0;
    points[0] = QPoint(-10, 10);
    points[1] = QPoint(-5, 90);
    EXPECT_FALSE(model.XYListVisible(2, code)) << "all left of the canvas";
    points[1] = QPoint(120, 90);
    EXPECT_TRUE(model.XYListVisible(2, code));
    // The minimum corner's code sits in the upper four bits and the maximum corner's in the lower
    // four, with 1 for left and 2 for right. An x range of -10 to 120 on a canvas 100 wide gives
    // 18.
    EXPECT_EQ(code, 1 * 16 + 2) << "left in the minimum, right in the maximum";
    EXPECT_FALSE(model.XYListVisible(1, code));
}

TEST(ProjectionBuffers, EachMapKeepsItsOwnResults)
{
    TTestAtlasMap first(3600, 1800);
    TTestAtlasMap second(3600, 1800);
    InstallFlat<TCartesianPrj>(first);
    InstallFlat<TCartesianPrj>(second);
    first.Projection().ProjectionModel().PointLLToXY(PointLL(10 * kDegree, 0), 5);
    // Writes the same slot number on the second map with the opposite longitude. A buffer shared
    // by both maps would now hold a pixel left of the origin, and the check on the first map would
    // fail.
    second.Projection().ProjectionModel().PointLLToXY(PointLL(-10 * kDegree, 0), 5);
    EXPECT_EQ(first.PointBuffer()[5].x(), first.Projection().XOrigin() + 100);

    TPointStore store;
    const std::int32_t longChain = 300000;
    store.SetCount(longChain);
    // The points cycle through six places near the origin, so the length of the chain is what is
    // put to the test.
    for (std::int32_t i = 0; i < longChain; ++i)
        store.PutLL(i, PointLL((i % 2) * 10 * kDegree, (i % 3) * kDegree));
    EXPECT_EQ(first.Projection().ProjectionModel().PointStoreToXY(store, 0, false), longChain)
        << "a chain longer than the original's buffer is projected whole";
}

} // namespace
