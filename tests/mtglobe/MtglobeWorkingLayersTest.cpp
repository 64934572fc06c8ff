// The working layers of the distance map: their order, names and flags, the
// presenters made with them, switching off and on, and the point pictures
// whose widths are the presenters' hit boxes.

#include "GlobeFixture.h"
#include "mtGlobePointPictures.h"

#include <cstring>
#include <vector>

namespace {

// One row of the expected stack. Names are plain C strings and are converted with fromLatin1 when
// compared.
struct TExpectedLayer
{
    const char *Name;
    bool Visible;
    bool ShowTitles;
};

// Listed from the bottom of the stack upwards, and the position in the table counts as much as the
// flags do. A new working layer needs a row at its own place, and the counts 31 and 32 in the
// tests below must grow with it.
const TExpectedLayer ExpectedLayers[] = {
    {"IceLine", true, true},
    {"Iceberg", true, true},
    {"Weather", true, true},
    {"SHWRoute", true, true},
    {"SHWRemainRoute", true, true},
    {"SHWSECARoute", true, true},
    {"Route", true, true},
    {"SECARoute", true, true},
    {"TyphoonPasseRoute", true, true},
    {"TyphoonRemainRoute", true, true},
    {"Typhoon", true, true},
    {"CurrTyphoon", true, true},
    {"Ports", true, true},
    {"MouseOverPort", true, true},
    {"AllRoutingPoints", false, true},
    {"RoutingPoints", true, false},
    {"WayPointsHide", false, false},
    {"WayPoints", false, false},
    {"WayPointsForSHW", true, false},
    {"SelectRoutingPoints", true, false},
    {"SHWPorts", true, true},
    {"SelectedPorts", true, true},
    {"AISPoint", true, true},
    {"FreeRouteLine", true, true},
    {"FreeRoutePoint", true, true},
    {"CPSHW", true, true},
    {"ForecastSHW", true, true},
    {"SHW", true, true},
    {"VesselForWeahter", true, true},
    {"CaptainReports", true, true},
    {"EditableCustomPort", true, true},
};

// The working point layers other than "Ports", each with its one presenter.
const char *const SinglePresenterLayers[] = {
    "MouseOverPort", "WayPoints",           "WayPointsHide", "SHWPorts",       "SelectedPorts",      "AllRoutingPoints",
    "RoutingPoints", "SelectRoutingPoints", "FreeRouteLine", "FreeRoutePoint", "EditableCustomPort",
};

// Makes a record in which Priority is the one field that is set, as that is what the tests using
// it vary.
_PTD_PORT PortOfPriority(qint32 APriority)
{
    _PTD_PORT port;
    // Clears the whole record, so that no field holds an indeterminate value.
    std::memset(&port, 0, sizeof port);
    port.Priority = APriority;
    return port;
}

// Finds the presenter by name across the map's layers. The cast gives null both for a missing name
// and for a presenter of another class, and the failure message then names it. The reference is
// valid until the presenter's layer is emptied or the map goes.
TPointPresenter &PointPresenter(const TmtGlobe &AGlobe, const QString &AName)
{
    auto *presenter = dynamic_cast<TPointPresenter *>(AGlobe.GetPresenter(AName));
    EXPECT_NE(presenter, nullptr) << AName.toStdString();
    return *presenter;
}

using MtglobeWorkingLayers = GlobeFixture;

TEST_F(MtglobeWorkingLayers, LieAboveEarlierLayersInTheirOrderWithTheirFlags)
{
    // Added before the switch, to show that the working layers go on top of what is already there
    // and leave it in place.
    Map.AddGlobeLayer(QStringLiteral("Country"), true, true);
    TmtGlobeForDistanceLayer &working = Map.Properties().ForDistanceLayer();
    // The state before the first switch: inactive, but with the popup menu enabled.
    EXPECT_FALSE(working.Active());
    EXPECT_TRUE(working.EnablePopupMenu());
    working.SetActive(true);

    const TAtlasLayerStore &layers = Map.Layers();
    // One Country layer and 31 working layers. The check is fatal because the loop reads up to
    // index 31.
    ASSERT_EQ(layers.Count(), 32);
    EXPECT_EQ(layers.GetLayer(0).Name(), QStringLiteral("Country"));
    for (int index = 0; index < 31; ++index) {
        const TExpectedLayer &expected = ExpectedLayers[index];
        // Shifted by one, since Country holds index 0.
        const TAtlasLayer &layer = layers.GetLayer(index + 1);
        EXPECT_EQ(layer.Name(), QString::fromLatin1(expected.Name)) << index;
        EXPECT_EQ(layer.Visible(), expected.Visible) << expected.Name;
        EXPECT_EQ(layer.ShowTitles(), expected.ShowTitles) << expected.Name;
    }
}

TEST_F(MtglobeWorkingLayers, PresentersAreNumberedPerLayerAndPortClassesRunDown)
{
    Map.Properties().ForDistanceLayer().SetActive(true);
    EXPECT_EQ(Map.GetLayer(QStringLiteral("Ports"))->Presenters().Count(), 35);
    // Port classes are created from 35 down to 1 while the numbers count up, so the number is 36
    // minus the class: class 35 gets 1 and class 1 gets 35.
    EXPECT_EQ(Map.GetPresenter(QStringLiteral("PortClass35"))->PresenterID(), 1);
    EXPECT_EQ(Map.GetPresenter(QStringLiteral("PortClass1"))->PresenterID(), 35);
    for (const char *name : SinglePresenterLayers) {
        const TAtlasPresenterStore &presenters = Map.GetLayer(QString::fromLatin1(name))->Presenters();
        ASSERT_EQ(presenters.Count(), 1) << name;
        // Numbering starts again at 1 in every layer, so a presenter number means nothing without
        // its layer.
        EXPECT_EQ(presenters.GetPresenter(0).PresenterID(), 1) << name;
        EXPECT_EQ(presenters.GetPresenter(0).Name(), QString::fromLatin1(name)) << name;
    }
    EXPECT_EQ(Map.GetLayer(QStringLiteral("IceLine"))->Presenters().Count(), 2);
    EXPECT_EQ(Map.GetLayer(QStringLiteral("Iceberg"))->Presenters().Count(), 1);
    // Switching on creates these layers without any presenter.
    for (const char *empty : {"Weather", "Route", "Typhoon", "AISPoint", "SHW", "CaptainReports"})
        EXPECT_EQ(Map.GetLayer(QString::fromLatin1(empty))->Presenters().Count(), 0) << empty;

    // Priorities 1 to 35 map to 36 minus the priority, so 1 gives 35 and 35 gives 1. Values
    // outside that range, here 0, 36 and -1, get 16, which is the number of class 20.
    const std::pair<qint32, std::int32_t> priorities[] = {{1, 35}, {35, 1}, {20, 16}, {0, 16}, {36, 16}, {-1, 16}};
    for (const auto &[priority, id] : priorities) {
        const _PTD_PORT port = PortOfPriority(priority);
        EXPECT_EQ(Map.GetPresenterIDByPort(&port), id) << priority;
    }
}

TEST_F(MtglobeWorkingLayers, PresentersCarryTheirLook)
{
    Map.Properties().ForDistanceLayer().SetActive(true);
    // Class 7 is a sample of the 35. It starts out hidden, as the port classes are shown later
    // according to the altitude.
    const TPointPresenter &port = PointPresenter(Map, QStringLiteral("PortClass7"));
    EXPECT_TRUE(port.Hidden());
    EXPECT_EQ(port.PointType(), TPointPresenterType::ppImage);
    EXPECT_EQ(port.TitleAlignment(), TTitleAlignment::taTop);
    EXPECT_EQ(port.TitleFont().FontName(), QStringLiteral("Roboto"));
    EXPECT_EQ(port.TitleFont().FontSize(), 10);
    EXPECT_EQ(port.TitleFont().FontColor(), 0x333333);

    const TPointPresenter &selected = PointPresenter(Map, QStringLiteral("SelectedPorts"));
    EXPECT_FALSE(selected.Hidden());
    EXPECT_TRUE(selected.TitleOutline());
    EXPECT_EQ(selected.TitleFont().FontSize(), 12);
    EXPECT_EQ(selected.TitleFont().FontColor(), clBlack);
    EXPECT_EQ(selected.TitleFont().FontStyle(), TFontStyles(fsBold));

    const TPointPresenter &custom = PointPresenter(Map, QStringLiteral("EditableCustomPort"));
    EXPECT_TRUE(custom.TitleOutline());
    EXPECT_EQ(custom.TitleFont().FontSize(), 11);
    EXPECT_EQ(custom.TitleFont().FontStyle(), TFontStyles(fsBold));
    EXPECT_EQ(custom.TitleFont().FontColor(), clWindowText);

    const TPointPresenter &allRoutingPoints = PointPresenter(Map, QStringLiteral("AllRoutingPoints"));
    EXPECT_EQ(allRoutingPoints.PointType(), TPointPresenterType::ppCircle);
    // A circle has its own fixed size, unlike the picture presenters, whose size comes from the
    // width of their picture.
    EXPECT_EQ(allRoutingPoints.PointSize(), 6);
    EXPECT_EQ(allRoutingPoints.PointBrush().BrushColor(), 0x0083FF);
    const TPointPresenter &mouseOver = PointPresenter(Map, QStringLiteral("MouseOverPort"));
    EXPECT_EQ(mouseOver.PointSize(), 0);
    EXPECT_FALSE(mouseOver.Hidden());

    const auto *freeRoute = dynamic_cast<TPolylinePresenter *>(Map.GetPresenter(QStringLiteral("FreeRouteLine")));
    // The cast also gives null if the presenter has another class, and stopping here keeps the
    // lines below from using it.
    ASSERT_NE(freeRoute, nullptr);
    EXPECT_EQ(freeRoute->PolyPen().PenColor(), clBlue);
    EXPECT_EQ(freeRoute->PolyPen().PenWidth(), 2);
    EXPECT_TRUE(freeRoute->UseGDIPlus());
    const auto *ice = dynamic_cast<TPolyPresenter *>(Map.GetPresenter(QStringLiteral("IceLine_CL81")));
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->PolyBrush().BrushColor(), 0xFFF5DE);
}

TEST_F(MtglobeWorkingLayers, SwitchingOffEmptiesThemAndOnAgainMakesOneFreshSet)
{
    TmtGlobeForDistanceLayer &working = Map.Properties().ForDistanceLayer();
    working.SetActive(true);
    // Puts an object on the layer, so that the count of 0 after switching off proves something was
    // removed.
    MarkOn(QStringLiteral("RoutingPoints"), 10, 10, 1);
    working.SetActive(false);
    EXPECT_FALSE(working.Active());
    // No Country layer here, so 31 is exactly the working set. Switching off empties the layers
    // but leaves them in the map.
    ASSERT_EQ(Map.Layers().Count(), 31);
    EXPECT_EQ(Map.GetLayer(QStringLiteral("RoutingPoints"))->Objects().Count(), 0);
    EXPECT_EQ(Map.GetPresenter(QStringLiteral("PortClass1")), nullptr);
    EXPECT_FALSE(Map.GetLayer(QStringLiteral("WayPoints"))->Visible()) << "flags stay as they were";
    const _PTD_PORT port = PortOfPriority(1);
    // With the port presenters gone there is no number to give, and the result is 0, which no
    // presenter has since numbering starts at 1.
    EXPECT_EQ(Map.GetPresenterIDByPort(&port), 0);

    working.SetActive(true);
    // The layers kept from before are found by name and used again, so the count does not grow to
    // 62.
    EXPECT_EQ(Map.Layers().Count(), 31);
    EXPECT_EQ(Map.GetLayer(QStringLiteral("Ports"))->Presenters().Count(), 35);
    EXPECT_EQ(Map.GetPresenterIDByPort(&port), 35);

    // This time without switching off in between. Nothing is emptied, so the 35 presenters become
    // 70, and a caller who wants a fresh set must switch off first.
    working.SetActive(true);
    EXPECT_EQ(Map.GetLayer(QStringLiteral("Ports"))->Presenters().Count(), 70)
        << "switching on twice adds a second set";
    EXPECT_EQ(Map.GetPresenter(QStringLiteral("PortClass35"))->PresenterID(), 1) << "the first set is found";
}

using MtglobePointImages = GlobeFixture;

TEST_F(MtglobePointImages, PictureWidthsAreThePointSizesAndHitBoxes)
{
    TmtGlobeForDistanceLayer &working = Map.Properties().ForDistanceLayer();
    // Pictures must be given before switching on, because the presenters take their copies when
    // they are made.
    mtGlobePointPictures::GiveAll(working.PointImages());
    working.SetActive(true);
    const std::pair<const char *, QSize> sizes[] = {
        {"PortClass20", mtGlobePointPictures::PortSize},
        {"WayPoints", mtGlobePointPictures::WaypointSize},
        {"SelectedPorts", mtGlobePointPictures::SelectedPortSize},
        {"FreeRoutePoint", mtGlobePointPictures::FreeRouteSize},
        {"RoutingPoints", mtGlobePointPictures::RoutingPointSize},
        {"SelectRoutingPoints", mtGlobePointPictures::SelectedRoutingPointSize},
        {"EditableCustomPort", mtGlobePointPictures::RoutingPointSize},
    };
    for (const auto &[name, size] : sizes) {
        const TPointPresenter &presenter = PointPresenter(Map, QString::fromLatin1(name));
        // Fatal, because the next line reads the picture through the pointer.
        ASSERT_NE(presenter.Image(), nullptr) << name;
        EXPECT_EQ(presenter.Image()->size(), size) << name;
        // The point size is taken from the picture's width, and the hit test further down depends
        // on it.
        EXPECT_EQ(presenter.PointSize(), size.width()) << name;
    }
    const TPointPresenter &port = PointPresenter(Map, QStringLiteral("PortClass20"));
    ASSERT_NE(port.ImageSECA(), nullptr);
    // Compares pointers and not pixels: the two pictures must be separate objects.
    EXPECT_NE(port.ImageSECA(), port.Image()) << "each picture is the presenter's own copy";

    // One pixel a degree: a mark is hit strictly inside half its width.
    TAtlasLayer &routingPoints = *Map.GetLayer(QStringLiteral("RoutingPoints"));
    const TGeoDataObject &mark = MarkOn(QStringLiteral("RoutingPoints"), 0, 0, 1);
    // Divided by 2.0 so that an odd width keeps its half. A width of 13, for example, would give
    // 6.5, with a hit tried at 6.0 and a miss at 7.0.
    const double half = mtGlobePointPictures::RoutingPointSize.width() / 2.0;
    EXPECT_EQ(routingPoints.ObjectAtLL(DDToPointLL(half - 0.5, 0)), &mark);
    // The same distance along the other axis, in the negative direction: the half width applies
    // there too.
    EXPECT_EQ(routingPoints.ObjectAtLL(DDToPointLL(0, -(half - 0.5))), &mark);
    EXPECT_EQ(routingPoints.ObjectAtLL(DDToPointLL(half + 0.5, 0)), nullptr);
}

TEST_F(MtglobePointImages, PresentersKeepTheirCopiesAndMissingPicturesDrawNothing)
{
    TmtGlobeForDistanceLayer &working = Map.Properties().ForDistanceLayer();
    // Gives the routing point picture but none for the way points, so the same set shows both
    // cases.
    mtGlobePointPictures::GiveForCustomPort(working.PointImages());
    working.SetActive(true);
    const TPointPresenter &wayPoints = PointPresenter(Map, QStringLiteral("WayPoints"));
    EXPECT_EQ(wayPoints.Image(), nullptr);
    // Without a picture there is no width to take, so the size is 0.
    EXPECT_EQ(wayPoints.PointSize(), 0);

    const TPointPresenter &routingPoints = PointPresenter(Map, QStringLiteral("RoutingPoints"));
    // Read before the source picture is replaced, for comparison afterwards. The pixel (6, 6) must
    // lie inside the picture.
    const QRgb centre = routingPoints.Image()->pixel(6, 6);
    // Empties the picture in the set while the presenter already exists. The presenter must go on
    // showing its own copy.
    working.PointImages().SetRoutingPoint(QImage());
    EXPECT_EQ(routingPoints.Image()->pixel(6, 6), centre);
}

TEST(MtglobePointImagesTransparency, OpaquePicturesLoseTheirBottomLeftColour)
{
    // RGB32 has no alpha channel, so this picture falls under the bottom left rule.
    QImage opaque(6, 4, QImage::Format_RGB32);
    opaque.fill(Qt::white);
    // One pixel of another colour, which must survive while the white around it goes.
    opaque.setPixelColor(3, 1, Qt::red);
    const QImage copy = TransparentPictureCopy(opaque);
    ASSERT_TRUE(copy.hasAlphaChannel());
    // The top left pixel is tested although the colour is taken from the bottom left, here (0, 3):
    // every pixel of that colour becomes transparent, not just the corner.
    EXPECT_EQ(qAlpha(copy.pixel(0, 0)), 0);
    EXPECT_EQ(copy.pixelColor(3, 1), QColor(Qt::red));

    QImage withAlpha(4, 4, QImage::Format_ARGB32);
    withAlpha.fill(QColor(0, 0, 255, 128));
    // In this 4 by 4 picture (0, 3) is the bottom left pixel itself, the one that would become
    // transparent if the rule for opaque pictures were applied here as well.
    EXPECT_EQ(qAlpha(TransparentPictureCopy(withAlpha).pixel(0, 3)), 128) << "an alpha channel is kept";
    EXPECT_TRUE(TransparentPictureCopy(QImage()).isNull());
}

} // namespace
