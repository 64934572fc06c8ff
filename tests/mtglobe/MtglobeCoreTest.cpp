// The program's map control: layers and presenters by name, emptying a
// layer, and the view state kept in the user's settings store.

#include "AtlasColors.h"
#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"
#include "TemporaryHome.h"
#include "mtGlobe.h"
#include "mtRegUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both view-state tests use this key: one gives it to the map, the other checks that it never
// comes into being.
const QString ProductKey = QStringLiteral("Software\\Halvex\\Distance");

// The layer named here must already exist, because GetLayer gives null for an unknown name and the
// result is used at once. The layer's store takes ownership of the presenter; the returned pointer
// is for comparison and is valid only while the store keeps it.
TPointPresenter *AddPointPresenter(TmtGlobe &AGlobe, const QString &ALayer, const QString &AName)
{
    auto presenter = std::make_unique<TPointPresenter>(&AGlobe, 0);
    presenter->SetName(AName);
    // Taken before the move, which leaves the unique_ptr empty.
    TPointPresenter *kept = presenter.get();
    AGlobe.GetLayer(ALayer)->Presenters().Add(std::move(presenter));
    return kept;
}

} // namespace

TEST(MtglobeLayers, AddGlobeLayerKeepsAnExistingLayerAndItsFlags)
{
    TmtGlobe globe;
    globe.AddGlobeLayer(QStringLiteral("Ports"), true, false);
    // The second call reverses both flags, so the checks below fail if it overwrites the layer's
    // flags or adds a second layer.
    globe.AddGlobeLayer(QStringLiteral("Ports"), false, true);
    ASSERT_EQ(globe.Layers().Count(), 1);
    const TAtlasLayer *ports = globe.GetLayer(QStringLiteral("Ports"));
    ASSERT_NE(ports, nullptr);
    EXPECT_TRUE(ports->Visible());
    EXPECT_FALSE(ports->ShowTitles());
    EXPECT_EQ(globe.GetLayer(QStringLiteral("ports")), ports) << "the store's lookup ignores case";
    EXPECT_EQ(globe.GetLayer(QStringLiteral("Routes")), nullptr);

    globe.VisibleLayer(QStringLiteral("Ports"), false);
    EXPECT_FALSE(ports->Visible());
    // No check follows, since the call only has to return quietly for a name that has no layer.
    globe.VisibleLayer(QStringLiteral("Routes"), true);
}

TEST(MtglobePresenters, TopMostLayerWinsAndFirstInsideALayer)
{
    TmtGlobe globe;
    globe.AddGlobeLayer(QStringLiteral("Lower"), true, true);
    globe.AddGlobeLayer(QStringLiteral("Upper"), true, true);
    AddPointPresenter(globe, QStringLiteral("Lower"), QStringLiteral("Mark"));
    // Layers stack in the order they were added, so Upper lies on top. Its first Mark must win
    // over Lower's, which was added earlier, and over the second Mark added to Upper next.
    TPointPresenter *upperFirst = AddPointPresenter(globe, QStringLiteral("Upper"), QStringLiteral("Mark"));
    AddPointPresenter(globe, QStringLiteral("Upper"), QStringLiteral("Mark"));
    TPointPresenter *onlyLower = AddPointPresenter(globe, QStringLiteral("Lower"), QStringLiteral("Single"));

    EXPECT_EQ(globe.GetPresenter(QStringLiteral("Mark")), upperFirst);
    EXPECT_EQ(globe.GetPresenter(QStringLiteral("Single")), onlyLower);
    EXPECT_EQ(globe.GetPresenter(QStringLiteral("mark")), nullptr) << "presenter names compare exactly";
    EXPECT_EQ(globe.GetPresenter(QStringLiteral("Absent")), nullptr);
}

TEST(MtglobePresenters, TempPresenterGoesOnTheCountryLayerOnce)
{
    TmtGlobe globe;
    // The presenter needs the Country layer, and without one the call throws rather than making
    // the layer itself.
    EXPECT_THROW(globe.CreateTempPresenter(), EAtlasException);
    globe.AddGlobeLayer(QStringLiteral("Country"), true, true);
    globe.CreateTempPresenter();
    // Repeated to show that a Temp presenter already on the layer is kept and not doubled.
    globe.CreateTempPresenter();
    const TAtlasPresenterStore &presenters = globe.GetLayer(QStringLiteral("Country"))->Presenters();
    ASSERT_EQ(presenters.Count(), 1);
    const auto *temp = dynamic_cast<const TPolygonPresenter *>(globe.GetPresenter(QStringLiteral("Temp")));
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->PolyPen().PenColor(), clBlue);
    EXPECT_EQ(temp->PolyPen().PenWidth(), 2);
    EXPECT_EQ(temp->PolyBrush().BrushColor(), clGreen);
    EXPECT_EQ(temp->TitleFont().FontName(), QStringLiteral("Roboto"));
}

TEST(MtglobeClearLayer, EmptiesPresentersAndObjectsAndKeepsTheLayer)
{
    TmtGlobe globe;
    globe.AddGlobeLayer(QStringLiteral("Ports"), false, true);
    // Held across ClearLayer so that the layer can later be shown to be the same object and not a
    // new one of the same name.
    TAtlasLayer *ports = globe.GetLayer(QStringLiteral("Ports"));
    // Given pictures go with the presenter when the layer is emptied; the
    // sanitizer's leak check sees one that does not.
    TPointPresenter *marked = AddPointPresenter(globe, QStringLiteral("Ports"), QStringLiteral("PortClass1"));
    marked->SetImage(new QImage(8, 8, QImage::Format_ARGB32));
    marked->SetImageSECA(new QImage(8, 8, QImage::Format_ARGB32));
    AddPointPresenter(globe, QStringLiteral("Ports"), QStringLiteral("PortClass2"));
    // The constructor itself enters the object into the source it is given, so the bare new needs
    // no variable. The layer then has three objects to lose.
    for (int index = 0; index < 3; ++index)
        new TGeoDataObject(&ports->Objects());

    globe.ClearLayer(QStringLiteral("Ports"));
    // Emptying a layer that does not exist must pass without effect.
    globe.ClearLayer(QStringLiteral("Absent"));

    // A fatal check, because the lines after it go on using the old pointer.
    ASSERT_EQ(globe.GetLayer(QStringLiteral("Ports")), ports);
    // The layer was added invisible, so this shows that emptying leaves its flag alone.
    EXPECT_FALSE(ports->Visible());
    EXPECT_EQ(ports->Presenters().Count(), 0);
    EXPECT_EQ(ports->Objects().Count(), 0);
    EXPECT_EQ(globe.GetPresenter(QStringLiteral("PortClass1")), nullptr);

    AddPointPresenter(globe, QStringLiteral("Ports"), QStringLiteral("PortClass1"));
    new TGeoDataObject(&ports->Objects());
    EXPECT_EQ(ports->Objects().Count(), 1) << "an emptied layer can be filled again";
}

TEST(MtglobeViewState, WrittenWhenTheMapGoesAndReadBack)
{
    // Declared outside the inner block so that it outlives the map, whose destructor writes the
    // settings, and is still there when they are read back.
    const TemporaryHome home;
    {
        TmtGlobe globe;
        globe.resize(400, 300);
        // Without a key the map writes no view state at all, as the next test shows.
        globe.Properties().SetREG_KEY_Product(ProductKey);
        globe.Projection().SetAltitude(5000);
        globe.Projection().SetCenterLatitude(35.5L);
        globe.Projection().SetCenterLongitude(139.75L);
        // Confirms that the projection took the position before the test relies on it, so a later
        // failure points to the writing or the reading.
        ASSERT_NEAR(static_cast<double>(globe.GetCenterPoint().Latitude), 35.5, 1e-6);
    }
    // The defaults passed to these reads, -1 and 0.0, differ from the expected values, so a
    // missing value cannot pass for a stored one.
    EXPECT_EQ(RegReadInteger(ProductKey, QStringLiteral("Altitude"), -1, RegCurrentUser), 5000);
    EXPECT_NEAR(RegReadFloat(ProductKey, QStringLiteral("CenterLatitude"), 0.0, RegCurrentUser), 35.5, 1e-6);
    EXPECT_NEAR(RegReadFloat(ProductKey, QStringLiteral("CenterLongitude"), 0.0, RegCurrentUser), 139.75, 1e-6);
}

TEST(MtglobeViewState, NothingIsWrittenWithoutAKey)
{
    const TemporaryHome home;
    {
        TmtGlobe globe;
        // The altitude is changed so that there is something to save, and the missing key is the
        // one thing that holds the writing back.
        globe.Projection().SetAltitude(5000);
    }
    EXPECT_FALSE(RegValueExists(ProductKey, QStringLiteral("Altitude"), RegCurrentUser));
    // Not even an empty key may be left behind.
    EXPECT_FALSE(RegKeyExists(ProductKey, RegCurrentUser));
}

TEST(MtglobeUnits, DistanceUnitGivesTheEngineUnit)
{
    TmtGlobe globe;
    EXPECT_EQ(globe.Properties().DistanceUnit(), TdtDistanceUnit::NM);
    EXPECT_FALSE(globe.Properties().AdminMode());
    EXPECT_TRUE(globe.Properties().REG_KEY_Product().isEmpty());
    const std::pair<TdtDistanceUnit, TAtlasUnitTypes> cases[] = {
        {TdtDistanceUnit::NM, TAtlasUnitTypes::NauticalMile},
        {TdtDistanceUnit::MI, TAtlasUnitTypes::Mile},
        {TdtDistanceUnit::KM, TAtlasUnitTypes::Kilometer},
    };
    for (const auto &[unit, expected] : cases) {
        // The unit is changed on a living map, so the engine unit must follow the current property
        // and not a value taken at construction.
        globe.Properties().SetDistanceUnit(unit);
        EXPECT_EQ(globe.GetDistanceGlobeUnitTypes(), expected);
    }
}
