// The QBX market layer on the program's map control: one kind of card at a
// time, no mark for a position at 0,0, pictures standing on their positions,
// the hints of the card marks and their one-day circles. Switched off it
// leaves the map alone.

#include "../mtglobe/GlobeFixture.h"
#include "mtGlobeForQBXLayer.h"
#include "mtPTDFile.h"

#include <QImage>

#include <cstring>
#include <vector>

namespace {

constexpr double Tolerance = 1e-6; // degrees

// A solid fill is enough because the tests read only the sizes: a picture's width comes back as
// its presenter's point size, and half its height is how far a mark is raised above its position.
QImage Picture(int AWidth, int AHeight, Qt::GlobalColor AColor)
{
    QImage picture(AWidth, AHeight, QImage::Format_ARGB32);
    picture.fill(AColor);
    return picture;
}

// Draws the layer's one-day circles at every render, as the program's map
// control does in its render step.
class TCirclingGlobe : public TmtGlobe
{
public:
    // The base render runs first and the circles follow, so a repaint shows the circles that fit
    // the options at that moment.
    void DoOnRender(TAtlas4 *ASender) override
    {
        TmtGlobe::DoOnRender(ASender);
        Properties().ForQBXLayer().DrawOneDayCircles();
    }
};

class OverlaysQBXLayer : public BasicMapFixture<TCirclingGlobe>
{
protected:
    OverlaysQBXLayer()
    {
        // Fitting the map to a layer works through the auxiliary route on
        // the base map's country layer.
        Map.AddGlobeLayer(QStringLiteral("Country"), true, true);
        // The pictures are handed over while the layer is still off; the presenters made by
        // SetActive(true) are expected to carry them. The differing sizes let a test tell a port
        // (12) or country (14) picture from the card pictures, which are 8 wide.
        TmtGlobeForQBXLayerImages &images = Layer.Images();
        images.SetTonnage(Picture(8, 10, Qt::blue));
        images.SetLoadingCargo(Picture(8, 6, Qt::green));
        images.SetDisChargingCargo(Picture(8, 6, Qt::darkGreen));
        images.SetDelivery(Picture(8, 4, Qt::yellow));
        images.SetRedelivery(Picture(8, 4, Qt::darkYellow));
        images.SetPort(Picture(12, 12, Qt::cyan));
        images.SetCountry(Picture(14, 14, Qt::magenta));
    }

    // The result of GetLayer is dereferenced without a check, so the named layer must be on the
    // map. In practice a test calls SetActive(true) first.
    TAtlasObjectSource &Objects(const QString &ALayer) const { return Map.GetLayer(ALayer)->Objects(); }
    int Count(const QString &ALayer) const { return Objects(ALayer).Count(); }
    // Sums the marks over all QBX layers. When the sum equals the count of one layer, the other
    // layers must be empty, which is how the tests show that a new card removed the old one.
    int CardMarks() const
    {
        int count = 0;
        for (const QString &name : TmtGlobeForQBXLayer::LayerNames())
            count += Count(name);
        return count;
    }
    TGeoPointEx Centre() const { return Map.GetCenterPoint(); }
    // Looks the object's presenter up by ID in the object's own layer. Loading and discharging
    // marks share the QBX_Cargo layer, so the presenter name is what tells them apart.
    QString PresenterName(const TAtlasObject &AObject) const
    {
        return TmtGlobe::LayerOf(AObject)->Presenters().ByID(AObject.PresenterID(), false)->Name();
    }

    // Initialised after the base class has built Map and before the constructor body runs, so the
    // constructor can already use it to set the pictures.
    TmtGlobeForQBXLayer &Layer = Map.Properties().ForQBXLayer();
};

TEST_F(OverlaysQBXLayer, SwitchedOffEveryCardLeavesTheMapAlone)
{
    EXPECT_FALSE(Layer.Active());
    EXPECT_TRUE(Layer.AutoLocateToPosition());
    EXPECT_TRUE(Layer.TonnageOptions().ShowOneDayCircle());
    EXPECT_FALSE(Layer.CargoOptions().ShowOneDayCircle());
    // 13 times 24 gives 312 nautical miles, the same reckoning of speed by hours that gives 480
    // for 10 knots over 2 days in the circle test.
    EXPECT_NEAR(static_cast<double>(Layer.TCOptions().OneDayCircleRadius()), 13.0 * 24.0, Tolerance);
    // Taken before any card is set. Auto-locate is still on, so a setter that ignored the switch
    // would move the centre or change this scale.
    const long double scale = Map.Projection().ScaleFactor();
    const std::vector<TGeoPointForPositionName> positions{{120.0, 30.0, QStringLiteral("Shanghai")}};
    Layer.SetTonnageData(positions, true);
    Layer.SetTonnageData(positions, TGeoPoint::Create(100.0, 10.0), true);
    Layer.SetCargoData(positions, positions);
    Layer.SetTCData(positions, positions);
    // A null country must be accepted while the layer is off.
    Layer.SetCountryData(nullptr, 100.0L, 10.0L);
    // The one layer is the Country layer that the fixture added.
    EXPECT_EQ(Map.Layers().Count(), 1);
    EXPECT_EQ(Centre().Longitude, 0.0L);
    EXPECT_EQ(Map.Projection().ScaleFactor(), scale);
}

TEST_F(OverlaysQBXLayer, SwitchingOnAddsTheFiveLayersWithTheirPresenters)
{
    Layer.SetActive(true);
    ASSERT_EQ(Map.Layers().Count(), 6);
    // Index 0 belongs to the fixture's Country layer, hence the shift by one. The QBX layers must
    // follow in the order of LayerNames().
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(Map.Layers().GetLayer(index + 1).Name(), TmtGlobeForQBXLayer::LayerNames()[index]);
    // Seven pictures serve five layers, since cargo and TC cards have two kinds of mark each. The
    // names are looked up exactly as spelled here, QBX_DischargindCargo included. The size is the
    // picture's width: the tonnage picture is 8 wide and 10 high and reports 8.
    const std::vector<std::pair<const char *, int>> pictures{
        {"QBX_Tonnage", 8},    {"QBX_LoadingCargo", 8}, {"QBX_DischargindCargo", 8}, {"QBX_Delivery", 8},
        {"QBX_Redelivery", 8}, {"QBX_Port", 12},        {"QBX_Country", 14},
    };
    for (const auto &[name, size] : pictures) {
        // The cast gives null both for a missing presenter and for one of another type, so the
        // ASSERT has to stop the test before the presenter is used.
        const auto *presenter = dynamic_cast<const TPointPresenter *>(Map.GetPresenter(QString::fromLatin1(name)));
        ASSERT_TRUE(presenter) << name;
        EXPECT_EQ(presenter->PointType(), TPointPresenterType::ppImage) << name;
        EXPECT_EQ(presenter->PointSize(), size) << name;
        EXPECT_NE(presenter->Image(), nullptr) << name;
    }
    // The ship has no picture among the images; its presenter draws a dot.
    const auto *vessel = dynamic_cast<const TPointPresenter *>(Map.GetPresenter(QStringLiteral("QBX_TonnageVessel")));
    ASSERT_TRUE(vessel);
    EXPECT_EQ(vessel->PointType(), TPointPresenterType::ppDot);
}

TEST_F(OverlaysQBXLayer, EachCardTakesThePreviousOneOffTheMap)
{
    Layer.SetActive(true);
    Layer.SetAutoLocateToPosition(false);
    // B lies at longitude 0 but latitude 10 and still gets a mark: a position is left out only
    // when both coordinates are zero. A, B and the ship make three.
    Layer.SetTonnageData(
        {{120.0, 30.0, QStringLiteral("A")}, {0.0, 0.0, QStringLiteral("none")}, {0.0, 10.0, QStringLiteral("B")}},
        TGeoPoint::Create(110.0, 20.0), false);
    EXPECT_EQ(Count(QStringLiteral("QBX_Tonnage")), 3) << "two positions and the ship; 0,0 is no position";
    Layer.SetCargoData({{10.0, 50.0, QStringLiteral("Antwerp")}}, {{-75.0, 40.0, QStringLiteral("New York")}});
    // Two marks in all, both in QBX_Cargo, mean that the three tonnage marks are gone.
    EXPECT_EQ(CardMarks(), 2);
    ASSERT_EQ(Count(QStringLiteral("QBX_Cargo")), 2);
    // Loading positions are added before discharging ones, so object 0 is Antwerp and object 1 is
    // New York.
    EXPECT_EQ(PresenterName(Objects(QStringLiteral("QBX_Cargo")).GetObject(0)), QStringLiteral("QBX_LoadingCargo"));
    EXPECT_EQ(PresenterName(Objects(QStringLiteral("QBX_Cargo")).GetObject(1)), QStringLiteral("QBX_DischargindCargo"));

    _PTD_PORT port;
    // Clears the plain record first, so members that the test does not set hold zero instead of
    // whatever was on the stack.
    std::memset(&port, 0, sizeof port);
    port.ID = 7;
    std::strncpy(port.Name, "Rotterdam", sizeof port.Name);
    std::strncpy(port.CountryCode2, "NL", sizeof port.CountryCode2);
    port.Longitude = 4.3;
    port.Latitude = 51.9;
    Layer.SetPortData(&port);
    EXPECT_EQ(CardMarks(), 1);
    // The cast is unchecked and relies on marks of the port layer carrying a TmtQBXPortPoint as
    // their user object.
    const auto *record =
        static_cast<const TmtQBXPortPoint *>(Objects(QStringLiteral("QBX_Port")).GetObject(0).UserObject());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Name, QStringLiteral("Rotterdam"));
    EXPECT_EQ(record->CountryCode2, QStringLiteral("NL"));
    EXPECT_EQ(record->ID, 7);

    _PTD_COUNTRY country{QStringLiteral("Japan"), QStringLiteral("JP"), 12, {}};
    // The port mark must go even though the new card adds none of its own, so the total drops from
    // one to zero.
    Layer.SetCountryData(&country, 0.0L, 0.0L);
    EXPECT_EQ(CardMarks(), 0) << "a country at 0,0 has no mark";
    // Puts a mark back, so that switching off has something to remove.
    Layer.SetCountryData(&country, 139.7L, 35.7L);
    EXPECT_EQ(Count(QStringLiteral("QBX_Country")), 1);
    Layer.SetActive(false);
    EXPECT_EQ(CardMarks(), 0);
}

TEST_F(OverlaysQBXLayer, OpenPositionsAllAtZeroLeaveTheShipAndCentreOnIt)
{
    Layer.SetActive(true);
    // Auto-locate is left on here. The open position is dropped as 0,0, so the ship becomes object
    // 0 and the only place to centre on.
    Layer.SetTonnageData({{0.0, 0.0, QStringLiteral("none")}}, TGeoPoint::Create(60.0, 20.0), true);
    ASSERT_EQ(Count(QStringLiteral("QBX_Tonnage")), 1);
    EXPECT_EQ(PresenterName(Objects(QStringLiteral("QBX_Tonnage")).GetObject(0)), QStringLiteral("QBX_TonnageVessel"));
    EXPECT_NEAR(static_cast<double>(Centre().Longitude), 60.0, 0.01);
    EXPECT_NEAR(static_cast<double>(Centre().Latitude), 20.0, 0.01);

    // Positions on both sides: the map is fitted to them all.
    Layer.SetCargoData({{100.0, 10.0, QStringLiteral("L")}}, {{140.0, 30.0, QStringLiteral("D")}});
    // Halfway between 100 and 140 is 120. The tolerance is a whole degree because the map is
    // fitted to an area here, not centred on a point.
    EXPECT_NEAR(static_cast<double>(Centre().Longitude), 120.0, 1.0);
}

TEST_F(OverlaysQBXLayer, PicturesStandHalfTheirHeightAboveTheirPositions)
{
    Layer.SetActive(true);
    Layer.SetAutoLocateToPosition(false);
    // One pixel a degree: the tonnage picture is 10 pixels high, the loading one 6.
    Layer.SetTonnageData({{30.0, 20.0, QStringLiteral("T")}}, true);
    // Half of 10 pixels is 5 degrees at this scale, so latitude 20 becomes 25. The longitude
    // stays, as pictures are raised only upwards.
    const TPointLL tonnage = Objects(QStringLiteral("QBX_Tonnage")).GetObject(0).GetCentroid();
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(tonnage.iLatY)), 25.0, 0.01);
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(tonnage.iLongX)), 30.0, 0.01);
    Layer.SetTonnageData({{30.0, 20.0, QStringLiteral("T")}}, false);
    EXPECT_NEAR(
        static_cast<double>(GlobeUnitsToDD(Objects(QStringLiteral("QBX_Tonnage")).GetObject(0).GetCentroid().iLatY)),
        20.0, Tolerance)
        << "left where it lies unless asked";

    Layer.SetCargoData({{-40.0, -10.0, QStringLiteral("L")}}, {});
    TAtlasObject &cargo = Objects(QStringLiteral("QBX_Cargo")).GetObject(0);
    // Cargo marks are raised without being asked: half of 6 pixels is 3 degrees, and -10 becomes
    // -7.
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(cargo.GetCentroid().iLatY)), -7.0, 0.01);
    // A zoom places the pictures again for the new scale, from their positions.
    Map.ZoomIn();
    // The raise stays at 3 pixels, but a pixel now covers less than a degree, so the mark comes
    // closer to -10; at two pixels a degree it would stand at -8.5. Adding the new raise to the
    // old place would end above -7 instead. The reference taken before the zoom is still used, so
    // the mark must be moved and not replaced.
    EXPECT_LT(static_cast<double>(GlobeUnitsToDD(cargo.GetCentroid().iLatY)), -7.0);
    EXPECT_GT(static_cast<double>(GlobeUnitsToDD(cargo.GetCentroid().iLatY)), -10.0);
}

TEST_F(OverlaysQBXLayer, CardMarksHintTheirPositionsInTheWordsOfTheirKind)
{
    Layer.SetActive(true);
    Layer.SetAutoLocateToPosition(false);
    Layer.SetTonnageData({{30.0, 20.0, QStringLiteral("Open at Dalian")}}, TGeoPoint::Create(31.0, 21.0), false);
    EXPECT_EQ(Layer.CardHint(Objects(QStringLiteral("QBX_Tonnage")).GetObject(0)), QStringLiteral("Open at Dalian"));
    // The ship follows the open positions in the layer, so it is object 1. Its hint tests false,
    // meaning no hint at all.
    EXPECT_FALSE(Layer.CardHint(Objects(QStringLiteral("QBX_Tonnage")).GetObject(1))) << "the ship carries no card";

    Layer.SetCargoData({{1.0, 1.0, QStringLiteral("Santos")}}, {{2.0, 2.0, QStringLiteral("Qingdao")}});
    EXPECT_EQ(Layer.CardHint(Objects(QStringLiteral("QBX_Cargo")).GetObject(0)), QStringLiteral("Lodg.(Santos)"));
    EXPECT_EQ(Layer.CardHint(Objects(QStringLiteral("QBX_Cargo")).GetObject(1)), QStringLiteral("Dischg.(Qingdao)"));
    Layer.SetTCData({{1.0, 1.0, QStringLiteral("Busan")}}, {{2.0, 2.0, QStringLiteral("Gibraltar")}});
    EXPECT_EQ(Layer.CardHint(Objects(QStringLiteral("QBX_TC")).GetObject(0)), QStringLiteral("Delivery(Busan)"));
    EXPECT_EQ(Layer.CardHint(Objects(QStringLiteral("QBX_TC")).GetObject(1)), QStringLiteral("Redelivery(Gibraltar)"));

    _PTD_COUNTRY country{QStringLiteral("Chile"), QStringLiteral("CL"), 3, {}};
    Layer.SetCountryData(&country, -70.0L, -30.0L);
    EXPECT_FALSE(Layer.CardHint(Objects(QStringLiteral("QBX_Country")).GetObject(0))) << "no card layer";
}

// Pixels of a reddish colour on the ring of the given radius around a pixel.
int RedOnRing(const QImage &AImage, QPoint ACentre, int ARadius)
{
    // Scans the square around the ring, 19 by 19 pixels for radius 8, and counts reddish pixels
    // within one pixel of the radius. The green card pictures fail the colour test. The centre
    // must lie at least ARadius + 1 pixels inside the image, since coordinates are not clipped.
    int count = 0;
    for (int y = ACentre.y() - ARadius - 1; y <= ACentre.y() + ARadius + 1; ++y)
        for (int x = ACentre.x() - ARadius - 1; x <= ACentre.x() + ARadius + 1; ++x) {
            const double distance = std::hypot(x - ACentre.x(), y - ACentre.y());
            const QColor pixel = AImage.pixelColor(x, y);
            count +=
                std::abs(distance - ARadius) <= 1.0 && pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80;
        }
    return count;
}

TEST_F(OverlaysQBXLayer, OneDayCirclesGoRoundTheCardsThatAskForThem)
{
    Layer.SetActive(true);
    Layer.SetAutoLocateToPosition(false);
    // 10 knots for 2 days is 480 nautical miles, 8 degrees of latitude: 8 pixels.
    Layer.CargoOptions().SetVesselSpeed(10.0L);
    Layer.CargoOptions().SetDayTerm(2.0L);
    Layer.SetCargoData({{-60.0, 0.0, QStringLiteral("L")}}, {{60.0, 0.0, QStringLiteral("D")}});
    // Redraws and paints anew at each call, so an option changed between two calls shows in the
    // next count.
    const auto ring = [this](double ALongitude) {
        // The circle goes round the mark, which stands 3 pixels above its position.
        QPoint centre = XY(ALongitude, 0.0);
        // Pixel rows count downwards, so subtracting moves the centre up by half of the 6-pixel
        // cargo picture.
        centre.ry() -= 3;
        Map.RedrawLayers();
        return RedOnRing(Paint(), centre, 8);
    };
    EXPECT_EQ(ring(-60.0), 0) << "cargo circles are off after construction";
    Layer.CargoOptions().SetShowOneDayCircle(true);
    // More than 8 pixels is a loose bound: it proves that a ring was drawn without fixing its
    // exact rasterisation.
    EXPECT_GT(ring(-60.0), 8);
    EXPECT_EQ(ring(60.0), 0) << "discharging positions only when included";
    Layer.CargoOptions().SetIncludeDischargingOneDayCircle(true);
    EXPECT_GT(ring(60.0), 8);
    // Both circle options stay on, so the missing ring is the effect of the layer's own switch.
    Layer.SetActive(false);
    EXPECT_EQ(ring(-60.0), 0);
}

} // namespace
