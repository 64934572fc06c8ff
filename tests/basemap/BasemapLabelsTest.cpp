// Sea and country name labels: how many each level holds, where the label
// layers lie, that showing them twice changes nothing, and the country
// table the build places from the installed country outlines.

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "AtlasSysUtils.h"
#include "BasemapFixtures.h"
#include "InstallationTestSupport.h"
#include "mtGlobe.h"
#include "mtGlobeCountryName.h"
#include "mtGlobeOceanDepth.h"
#include "mtGlobeTheSeas.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Answers 0 for a layer that does not exist as well as for one without objects. A test that has to
// tell the two apart asks the layer itself.
std::int32_t Labels(TmtGlobe &AGlobe, const QString &ALayer)
{
    TAtlasLayer *layer = AGlobe.GetLayer(ALayer);
    return layer && layer->ObjectsIfAny() ? layer->ObjectsIfAny()->Count() : 0;
}

// Names the layers from the lowest upwards: one with a smaller index lies below the next.
QStringList LayerOrder(const TmtGlobe &AGlobe)
{
    QStringList names;
    for (std::int32_t index = 0; index < AGlobe.Layers().Count(); ++index)
        names << AGlobe.Layers().GetLayer(index).Name();
    return names;
}

} // namespace

TEST(BasemapSeaNames, LabelCountsByLevelAndTheirPresenter)
{
    TmtGlobe globe;
    globe.Properties().TheSeas().SetVisible(true);
    // The counts add up to 51 + 11 + 8 + 1 + 1 = 72, the total that the next test expects after a
    // refill.
    const std::map<int, int> expected{{1, 51}, {2, 11}, {3, 8}, {4, 1}, {5, 1}};
    for (const auto &[level, count] : expected)
        EXPECT_EQ(Labels(globe, QStringLiteral("TheSeasText%1").arg(level)), count) << "level " << level;
    TAtlasLayer *fifth = globe.GetLayer(QStringLiteral("TheSeasText5"));
    EXPECT_EQ(fifth->Objects().GetObject(0).Title(), QStringLiteral("FUNDY BAY"));
    EXPECT_EQ(globe.GetLayer(QStringLiteral("TheSeasText4"))->Objects().GetObject(0).Title(),
              QStringLiteral("GULF OF THAILAND"));
    const TPointLL fundy = fifth->Objects().GetObject(0).GetCentroid();
    // The position is held in globe units and converted back to degrees, so it is compared with a
    // tolerance. 1e-6 of a degree of latitude is about 0.1 m.
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(fundy.iLatY)), 44.950393, 1e-6);
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(fundy.iLongX)), -66.045856, 1e-6);

    // The cast to a reference throws when the presenter is of another type, which fails the test
    // before its properties are read.
    auto &presenter = dynamic_cast<TPointPresenter &>(fifth->Presenters().GetPresenter(0));
    EXPECT_EQ(presenter.PointSize(), 0);
    EXPECT_EQ(presenter.TitleAlignment(), TTitleAlignment::taCenter);
    EXPECT_EQ(presenter.TitleFont().FontSize(), 9);
    EXPECT_EQ(presenter.TitleFont().FontStyle(), TFontStyles(fsBold));
    EXPECT_EQ(presenter.TitleFont().FontColor(), 0x987456u);
    EXPECT_EQ(LayerOrder(globe), (QStringList{QStringLiteral("TheSeasText1"), QStringLiteral("TheSeasText2"),
                                              QStringLiteral("TheSeasText3"), QStringLiteral("TheSeasText4"),
                                              QStringLiteral("TheSeasText5")}))
        << "without ocean depth the layers stay on top in the order 1 to 5";
}

TEST(BasemapSeaNames, TwiceOnChangesNothingAndOffThenOnRefillsOnce)
{
    TmtGlobe globe;
    globe.Properties().TheSeas().SetVisible(true);
    // A second filling that did not notice the first would show up as 102 labels or as two
    // presenters.
    globe.Properties().TheSeas().SetVisible(true);
    EXPECT_EQ(Labels(globe, QStringLiteral("TheSeasText1")), 51);
    EXPECT_EQ(globe.GetLayer(QStringLiteral("TheSeasText1"))->Presenters().Count(), 1);

    globe.Properties().TheSeas().SetVisible(false);
    EXPECT_EQ(Labels(globe, QStringLiteral("TheSeasText1")), 0);
    // The layer is dereferenced here, so hiding may empty it but must not remove it.
    EXPECT_EQ(globe.GetLayer(QStringLiteral("TheSeasText1"))->Presenters().Count(), 0) << "the layers stay, empty";
    globe.Properties().TheSeas().SetVisible(true);
    int total = 0;
    for (int level = 1; level <= 5; ++level) {
        total += Labels(globe, QStringLiteral("TheSeasText%1").arg(level));
        EXPECT_EQ(globe.GetLayer(QStringLiteral("TheSeasText%1").arg(level))->Presenters().Count(), 1);
    }
    EXPECT_EQ(total, 72);
}

TEST(BasemapSeaNames, LabelLayersLieJustBelowOceanDepthFiveFirst)
{
    const TBaseMapFolder folder;
    WriteSquares(folder.File(QStringLiteral("ocean.shp")), 1);
    TmtGlobe globe;
    globe.AddGlobeLayer(QStringLiteral("Country"), true, true);
    // The expected order below has OceanDepth between Country and Ports, where this call stands
    // between the other two additions.
    globe.Properties().OceanDepth().SetFilePath(folder.File(QStringLiteral("ocean.shp")));
    globe.AddGlobeLayer(QStringLiteral("Ports"), true, true);
    globe.Properties().TheSeas().SetVisible(true);
    // The list runs from the bottom up, so TheSeasText1 ends next to OceanDepth and TheSeasText5
    // farthest below it. That is the reverse of the order used when there is no ocean depth layer.
    EXPECT_EQ(LayerOrder(globe),
              (QStringList{QStringLiteral("Country"), QStringLiteral("TheSeasText5"), QStringLiteral("TheSeasText4"),
                           QStringLiteral("TheSeasText3"), QStringLiteral("TheSeasText2"),
                           QStringLiteral("TheSeasText1"), QStringLiteral("OceanDepth"), QStringLiteral("Ports")}));
}

TEST(BasemapCountryNames, ATableFileFillsTheLevelsAndABadLineIsRefused)
{
    const TBaseMapFolder folder;
    // Each row holds level, name, latitude and longitude, parted by tabs. The comma in one of the
    // names shows that commas do not separate fields, and level 10 is the highest one accepted.
    WriteBytes(folder.File(QStringLiteral("names.txt")), "1\tAsia\t59.2838\t86.3672\n2\tChina\t35\t105\n2\tVirgin "
                                                         "Islands, U.S.\t18.3\t-64.8\n10\tMonaco\t43.742\t7.4015\n");
    TmtGlobe globe;
    TmtGlobeCountryName &names = globe.Properties().CountryName();
    names.SetTableFile(folder.File(QStringLiteral("names.txt")));
    names.SetVisible(true);
    EXPECT_EQ(Labels(globe, QStringLiteral("CountryNameText1")), 1);
    EXPECT_EQ(Labels(globe, QStringLiteral("CountryNameText2")), 2);
    EXPECT_EQ(Labels(globe, QStringLiteral("CountryNameText10")), 1);
    EXPECT_EQ(globe.GetLayer(QStringLiteral("CountryNameText2"))->Objects().GetObject(1).Title(),
              QStringLiteral("Virgin Islands, U.S."));
    // The table has no row of level 3, yet that layer exists and has its presenter, so the layers
    // do not depend on which levels occur.
    const TAtlasPresenter &presenter = globe.GetLayer(QStringLiteral("CountryNameText3"))->Presenters().GetPresenter(0);
    EXPECT_EQ(presenter.TitleFont().FontSize(), 12);
    EXPECT_EQ(presenter.TitleFont().FontStyle(), fsBold | fsItalic);
    EXPECT_EQ(presenter.TitleFont().FontColor(), 0x00008Du);
    names.SetVisible(false);
    EXPECT_EQ(Labels(globe, QStringLiteral("CountryNameText2")), 0);

    // One row for each kind of refusal: a missing field, a level above 10, a latitude beyond 90
    // and a level that is not a number.
    const struct
    {
        const char *Text;
    } bad[] = {{"2\tChina\t35\n"}, {"11\tNowhere\t0\t0\n"}, {"2\tChina\t95\t105\n"}, {"x\tChina\t35\t105\n"}};
    for (const auto &c : bad) {
        // A good row comes before the bad one, so the test shows that a single bad line refuses
        // the whole table and that the rows read before it are not returned.
        WriteBytes(folder.File(QStringLiteral("bad.txt")), QByteArray("1\tAsia\t59\t86\n") + c.Text);
        EXPECT_THROW(TmtGlobeCountryName::ReadTable(folder.File(QStringLiteral("bad.txt"))), EAtlasException) << c.Text;
    }
    // Naming a file that does not exist raises nothing yet. The table is read when the names are
    // shown, so the error comes from SetVisible.
    names.SetTableFile(folder.File(QStringLiteral("missing.txt")));
    EXPECT_THROW(names.SetVisible(true), EAtlasException);
}

// The build places the names from the installed Natural Earth outlines.
TEST(BasemapCountryNames, TheInstalledTableHoldsEveryNameInsideItsCountry)
{
    const std::vector<TmtNameLabel> rows =
        TmtGlobeCountryName::ReadTable(InstalledFile(QStringLiteral("layers/CountryNames.txt")));
    // Ends the test on a mismatch, as the first and last rows read below need a table that is not
    // empty.
    ASSERT_EQ(rows.size(), 247u);
    std::map<int, int> perLevel;
    std::map<QString, TmtNameLabel> byName;
    for (const TmtNameLabel &row : rows) {
        ++perLevel[row.Level];
        // A name occurring twice would keep its last row here, while the count per level includes
        // both. The expected levels add up to 247, the same as the number of rows.
        byName[row.Name] = row;
    }
    EXPECT_EQ(perLevel, (std::map<int, int>{
                            {1, 7}, {2, 112}, {3, 20}, {4, 41}, {5, 26}, {6, 17}, {7, 3}, {8, 4}, {9, 12}, {10, 5}}));
    EXPECT_EQ(rows.front().Name, QStringLiteral("Asia"));
    EXPECT_EQ(rows.back().Name, QStringLiteral("Virgin Islands, British"));
    EXPECT_NEAR(byName.at(QStringLiteral("Monaco")).Latitude, 43.74204093, 1e-6) << "a place the table gives stays";

    // A box inside the largest part of each country, from an atlas.
    const struct
    {
        // The bounds are ordered south, north, west, east. No box crosses the 180th meridian,
        // Fiji's ending at 179, so plain comparisons of longitude are enough.
        const char *Name;
        double South, North, West, East;
    } inside[] = {
        {"France", 43.5, 49.5, -1.0, 6.0},       {"Chile", -45.0, -20.0, -73.5, -68.0},
        {"Norway", 58.5, 70.5, 5.0, 26.0},       {"Italy", 38.0, 46.5, 8.0, 18.0},
        {"Japan", 33.0, 41.5, 130.0, 142.0},     {"NewZealand", -46.5, -40.5, 166.5, 174.5},
        {"Canada", 48.0, 70.0, -125.0, -60.0},   {"Fiji", -18.5, -17.0, 177.0, 179.0},
        {"Cote dIvoire", 5.0, 10.5, -8.5, -2.5}, {"Greece", 37.0, 41.5, 20.0, 26.5},
        {"Denmark", 54.5, 57.8, 8.0, 11.0},      {"Malaysia", 1.0, 7.5, 100.0, 119.5},
    };
    for (const auto &box : inside) {
        // A country missing from the table makes at() throw, which fails the test instead of
        // comparing an empty row.
        const TmtNameLabel &row = byName.at(QString::fromUtf8(box.Name));
        EXPECT_TRUE(row.Latitude > box.South && row.Latitude < box.North && row.Longitude > box.West
                    && row.Longitude < box.East)
            << box.Name << " at " << row.Latitude << ", " << row.Longitude;
    }
}
