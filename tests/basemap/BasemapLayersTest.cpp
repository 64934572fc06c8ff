// The base map layers: two levels of countries with their colour groups,
// Antarctica, rivers, lakes and ocean depth read from shapefiles that the
// tests write, and the places the area-text layers take beside them.

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "AtlasSysUtils.h"
#include "BasemapFixtures.h"
#include "ScopedEnvironment.h"
#include "mtGlobe.h"
#include "mtGlobeCountry.h"
#include "mtGlobeLake.h"
#include "mtGlobeOceanDepth.h"
#include "mtGlobeRiver.h"

#include <gtest/gtest.h>

namespace {

// Goes from the object to its presenter through the object's own PresenterID, so a test checks the
// pen and brush this record is drawn with. The layer and the object index have to exist; callers
// assert the count first.
TPolyPresenter &PresenterOf(TmtGlobe &AGlobe, const QString &ALayer, std::int32_t AObjectIndex)
{
    TAtlasLayer *layer = AGlobe.GetLayer(ALayer);
    TAtlasObject &object = layer->Objects().GetObject(AObjectIndex);
    auto *presenter = dynamic_cast<TPolyPresenter *>(layer->FindPresenter(object.PresenterID()));
    EXPECT_NE(presenter, nullptr);
    return *presenter;
}

// Gives -1 both for a missing layer and for a layer where ObjectsIfAny gives null, and 0 for a
// list that is there but empty. A test that has to tell the two cases of -1 apart looks up the
// layer as well.
std::int32_t ObjectCount(TmtGlobe &AGlobe, const QString &ALayer)
{
    TAtlasLayer *layer = AGlobe.GetLayer(ALayer);
    return layer && layer->ObjectsIfAny() ? layer->ObjectsIfAny()->Count() : -1;
}

// Lists the names from index 0 upwards. A later name lies above an earlier one, so an expected
// list reads from the bottom of the map to its top.
QStringList LayerOrder(const TmtGlobe &AGlobe)
{
    QStringList names;
    for (std::int32_t index = 0; index < AGlobe.Layers().Count(); ++index)
        names << AGlobe.Layers().GetLayer(index).Name();
    return names;
}

} // namespace

TEST(BasemapCountry, TwoLevelsWithColourGroupsByRecordNumber)
{
    const TBaseMapFolder folder;
    // Sixty records are needed because the cases below go up to record 56, which is object 55.
    WriteSquares(folder.File(QStringLiteral("world.shp")), 60);
    WriteSquares(folder.File(QStringLiteral("world_l1.shp")), 3);
    TmtGlobe globe;
    // Only the path of world.shp is set; the level-1 file is found beside it by the suffix _l1, so
    // both names must keep the same stem.
    globe.Properties().Country().SetFilePath(folder.File(QStringLiteral("world.shp")));

    ASSERT_EQ(ObjectCount(globe, QStringLiteral("Country")), 60);
    ASSERT_EQ(ObjectCount(globe, QStringLiteral("Country_L1")), 3);
    // All seven colour groups get a presenter whatever the records use: level 1 has seven as well,
    // with only three records.
    EXPECT_EQ(globe.GetLayer(QStringLiteral("Country"))->Presenters().Count(), 7);
    EXPECT_EQ(globe.GetLayer(QStringLiteral("Country_L1"))->Presenters().Count(), 7);

    // Record n is object n - 1; its number decides the group.
    const struct
    {
        std::int32_t Record;
        TColor Fill;
    } cases[] = {{1, 0x9AE8E8},  {3, 0xDDD0D2},  {11, 0xF2E3FF}, {8, 0xB4FCFF},
                 {14, 0xBCE5A1}, {15, 0x95BCCF}, {56, 0x65CEFF}};
    // Neighbouring numbers need not share a group: record 14 gives 0xBCE5A1 and record 15 gives
    // 0x95BCCF. The seven cases have seven different fills, while the grey border and the centred
    // titles are common to them.
    for (const auto &c : cases) {
        TPolyPresenter &presenter = PresenterOf(globe, QStringLiteral("Country"), c.Record - 1);
        EXPECT_EQ(presenter.PolyBrush().BrushColor(), c.Fill) << "record " << c.Record;
        EXPECT_EQ(presenter.PolyPen().PenColor(), 0x808080u);
        EXPECT_EQ(presenter.TitleAlignment(), TTitleAlignment::taCenter);
    }
    EXPECT_EQ(PresenterOf(globe, QStringLiteral("Country_L1"), 2).PolyBrush().BrushColor(), 0xDDD0D2u);
    EXPECT_TRUE(globe.GetLayer(QStringLiteral("Country"))->Objects().GetObject(0).Title().isEmpty())
        << "country titles are cleared";
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(
                    globe.GetLayer(QStringLiteral("Country"))->Objects().GetObject(1).GetCentroid().iLongX)),
                2.0, 1e-6);
}

TEST(BasemapCountry, MissingLevelOneBlankPathsAndAntarctica)
{
    const TBaseMapFolder folder;
    WriteSquares(folder.File(QStringLiteral("world.shp")), 2);
    WriteSquares(folder.File(QStringLiteral("antarctica.shp")), 1);
    WriteSquares(folder.File(QStringLiteral("antarctica_l1.shp")), 1);
    TmtGlobe globe;
    // The failing paths come first, while the globe has no layers: a count of 0 then proves that
    // none of these calls left one behind.
    globe.Properties().Country().SetFilePath(QStringLiteral("   "));
    globe.Properties().Country().SetFilePathForAntarctica(QStringLiteral("  "));
    EXPECT_EQ(globe.Layers().Count(), 0) << "blank paths add no layer";
    globe.Properties().Country().SetFilePath(folder.File(QStringLiteral("nowhere.shp")));
    EXPECT_EQ(globe.Layers().Count(), 0) << "a missing world file adds no layer";

    globe.Properties().Country().SetFilePath(folder.File(QStringLiteral("world.shp")));
    EXPECT_EQ(ObjectCount(globe, QStringLiteral("Country")), 2);
    EXPECT_EQ(ObjectCount(globe, QStringLiteral("Country_L1")), -1) << "the level-1 layer stays empty";
    // Rules out the other meaning of -1: the level-1 layer is there, it just has no object list.
    ASSERT_NE(globe.GetLayer(QStringLiteral("Country_L1")), nullptr);

    globe.Properties().Country().SetFilePathForAntarctica(folder.File(QStringLiteral("antarctica.shp")));
    ASSERT_EQ(ObjectCount(globe, QStringLiteral("Antarctica")), 1);
    ASSERT_EQ(ObjectCount(globe, QStringLiteral("Antarctica_L1")), 1);
    TPolyPresenter &antarctica = PresenterOf(globe, QStringLiteral("Antarctica_L1"), 0);
    EXPECT_EQ(antarctica.PolyBrush().BrushColor(), 0xB4FCFFu);
    EXPECT_EQ(antarctica.PolyPen().PenColor(), 0xB4FCFFu);

    globe.Properties().Country().SetVisible(false);
    // The two levels are separate layers that the level-of-detail rules switch by altitude. Hiding
    // the countries through this property leaves level 1 as it was.
    EXPECT_FALSE(globe.GetLayer(QStringLiteral("Country"))->Visible());
    EXPECT_TRUE(globe.GetLayer(QStringLiteral("Country_L1"))->Visible()) << "only \"Country\" follows Visible";
}

TEST(BasemapCountry, AreaTextLayersLieJustAboveTheCountries)
{
    const TBaseMapFolder folder;
    WriteSquares(folder.File(QStringLiteral("world.shp")), 1);
    TmtGlobe globe;
    globe.AddGlobeLayer(QStringLiteral("LoadLineZoneText"), true, true);
    globe.AddGlobeLayer(QStringLiteral("Ports"), true, true);
    globe.AddGlobeLayer(QStringLiteral("LocalECAAreaText"), true, true);
    globe.Properties().Country().SetFilePath(folder.File(QStringLiteral("world.shp")));
    // Ports is no area text and stays at the bottom. The two texts go between Country and
    // Country_L1, in the reverse of the order in which they were added: LoadLineZoneText came
    // first and now lies above LocalECAAreaText.
    EXPECT_EQ(LayerOrder(globe),
              (QStringList{QStringLiteral("Ports"), QStringLiteral("Country"), QStringLiteral("LocalECAAreaText"),
                           QStringLiteral("LoadLineZoneText"), QStringLiteral("Country_L1")}));
}

TEST(BasemapWater, RiversAndLakesKeepTheirTitlesOceanDepthShowsNone)
{
    const TBaseMapFolder folder;
    WriteSquares(folder.File(QStringLiteral("rivers.shp")), 2);
    WriteSquares(folder.File(QStringLiteral("Lakes.shp")), 3);
    // The ocean file holds its coordinates multiplied by 10000, so longitude 2 is stored as 20000
    // and comes back as 2 after loading.
    WriteSquares(folder.File(QStringLiteral("ocean.shp")), 2, 1.5, 10000.0);
    TmtGlobe globe;
    globe.Properties().River().SetFilePath(folder.File(QStringLiteral("rivers.shp")));
    // Written as Lakes.shp and asked for as lakes.SHP: on a file system that tells case apart the
    // loader can only succeed by matching names itself.
    globe.Properties().Lake().SetFilePath(folder.File(QStringLiteral("lakes.SHP")));
    globe.Properties().OceanDepth().SetFilePath(folder.File(QStringLiteral("ocean.shp")));

    ASSERT_EQ(ObjectCount(globe, QStringLiteral("Rivers")), 2);
    ASSERT_EQ(ObjectCount(globe, QStringLiteral("Lakes")), 3) << "the file name's case does not matter";
    ASSERT_EQ(ObjectCount(globe, QStringLiteral("OceanDepth")), 2);
    EXPECT_EQ(globe.GetLayer(QStringLiteral("Rivers"))->Objects().GetObject(1).Title(), QStringLiteral("Land 2"));
    EXPECT_EQ(PresenterOf(globe, QStringLiteral("Rivers"), 0).Name(), QStringLiteral("Rivers"));
    EXPECT_EQ(PresenterOf(globe, QStringLiteral("Rivers"), 0).PolyPen().PenColor(), 0xCFB191u);
    EXPECT_EQ(PresenterOf(globe, QStringLiteral("Lakes"), 2).PolyPen().PenColor(), 0x808080u);
    EXPECT_EQ(PresenterOf(globe, QStringLiteral("Lakes"), 2).TitleAlignment(), TTitleAlignment::taNone);

    TAtlasLayer *ocean = globe.GetLayer(QStringLiteral("OceanDepth"));
    // Ocean titles are hidden by the layer's switch and not by clearing them, so the object still
    // has its text.
    EXPECT_FALSE(ocean->ShowTitles());
    EXPECT_EQ(ocean->Objects().GetObject(0).Title(), QStringLiteral("Land 1"));
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(ocean->Objects().GetObject(1).GetCentroid().iLongX)), 2.0, 1e-6)
        << "ocean coordinates are divided by 10000";
    TPolyPresenter &depth = PresenterOf(globe, QStringLiteral("OceanDepth"), 0);
    EXPECT_EQ(depth.TitleFont().FontName(), QStringLiteral("Roboto"));
    EXPECT_EQ(depth.TitleFont().FontSize(), 9);
    EXPECT_EQ(depth.PolyBrush().BrushColor(), 0xD0AF92u);
}

TEST(BasemapWater, OceanDepthVisibilityKeepsTheAreaTextsAboveIt)
{
    const TBaseMapFolder folder;
    WriteSquares(folder.File(QStringLiteral("ocean.shp")), 1);
    TmtGlobe globe;
    globe.AddGlobeLayer(QStringLiteral("INLAreaText"), true, true);
    globe.Properties().OceanDepth().SetFilePath(folder.File(QStringLiteral("ocean.shp")));
    globe.AddGlobeLayer(QStringLiteral("Country"), true, true);
    // ERZAreaText is added after the ocean path is set and after Country, so its place next to
    // OceanDepth at the end cannot come from loading the file.
    globe.AddGlobeLayer(QStringLiteral("ERZAreaText"), true, true);
    globe.Properties().OceanDepth().SetVisible(false);
    EXPECT_FALSE(globe.GetLayer(QStringLiteral("OceanDepth"))->Visible());
    EXPECT_EQ(LayerOrder(globe), (QStringList{QStringLiteral("OceanDepth"), QStringLiteral("ERZAreaText"),
                                              QStringLiteral("INLAreaText"), QStringLiteral("Country")}));
}

TEST(BasemapWater, AFileThatCannotBeOpenedIsReadFromATemporaryCopyOnce)
{
    const TBaseMapFolder folder;
    WriteSquares(folder.File(QStringLiteral("rivers.shp")), 2);
    // A damaged main file: the copy is damaged too, so nothing loads and
    // the river layer stays empty, while the copies stay for the next try.
    QFile::resize(folder.File(QStringLiteral("rivers.shp")), 60);
    const TBaseMapFolder temporary;
    // TMPDIR points the copies at a folder of the test's own. It must be set before the path,
    // because loading starts inside SetFilePath.
    const ScopedEnvironment environment({{"TMPDIR", temporary.Path().toLocal8Bit()}});
    TmtGlobe globe;
    EXPECT_THROW(globe.Properties().River().SetFilePath(folder.File(QStringLiteral("rivers.shp"))), std::exception)
        << "an error opening the copy passes on";
    EXPECT_TRUE(QFile::exists(temporary.File(QStringLiteral("rivers.shp"))));
    // The attribute table is copied along with the main file, so the pair stays together under its
    // own name.
    EXPECT_TRUE(QFile::exists(temporary.File(QStringLiteral("rivers.dbf"))));
    EXPECT_EQ(ObjectCount(globe, QStringLiteral("Rivers")), -1);
}
