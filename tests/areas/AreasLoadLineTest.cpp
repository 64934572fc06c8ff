// The load line zones: colours by zone class, the fixed labels and the
// seasonal periods on click.

#include "AreaLayerFixture.h"
#include "AtlasPresenters.h"
#include "mtGlobeLoadLineZone.h"

namespace {

using AreasLoadLine = AreaLayerFixture;

} // namespace

TEST_F(AreasLoadLine, TwentyTwoOpaqueZonePresentersInTheirColours)
{
    // Classes 2 and 14 lie within the 22 presenters; class 23 is one past them, so its square is
    // dropped with a message.
    Globe.Properties().LoadLineZone().SetFilePath(Written(QStringLiteral("llz.dat"), Squares({2, 14, 23})));
    EXPECT_EQ(LayerNames(), QStringList({"LoadLineZone", "LoadLineZoneText", "IceLine"}));
    EXPECT_FALSE(Layer(QStringLiteral("LoadLineZone")).Visible()) << "only the load line skin shows the zones";
    EXPECT_TRUE(Layer(QStringLiteral("IceLine")).Visible());

    const TAtlasPresenterStore &presenters = Layer(QStringLiteral("LoadLineZone")).Presenters();
    // The loop below reads presenters up to index 21, so a short store has to end the test here.
    ASSERT_EQ(presenters.Count(), 22);
    const std::map<int, TColor> colours{{1, 0xFCFFEA},  {2, 0xFFF5EF},  {3, 0xFFE4CA},  {4, 0xFCFFEA},  {7, 0xFFF2C3},
                                        {14, 0xEDF4FC}, {19, 0xFCFFEA}, {20, 0xFFDABA}, {21, 0xFFDABA}, {22, 0xFCF5EA}};
    for (const auto &[classNo, colour] : colours) {
        // The presenters are stored in class order from class 1, so class 14 is found at index 13.
        // The map holds a sample of the classes.
        const auto &presenter = dynamic_cast<const TPolygonPresenter &>(presenters.GetPresenter(classNo - 1));
        EXPECT_EQ(presenter.Name(), QStringLiteral("LoadLineZone%1").arg(classNo));
        EXPECT_EQ(presenter.PolyBrush().BrushColor(), colour) << classNo;
        EXPECT_EQ(presenter.PolyBrush().BrushStyle(), TAtlasBrushStyle::bsSolid);
        EXPECT_EQ(presenter.PolyPen().PenColor(), 0xB99287);
        EXPECT_FALSE(presenter.UseGDIPlus());
    }
    EXPECT_EQ(Titles(QStringLiteral("LoadLineZone")), QStringList({"2", "14"})) << "titled by class";
    EXPECT_TRUE(Caught().contains(QStringLiteral("no presenter: LoadLineZone23")));
}

// The ice line layer exists before the load and keeps its first place; the load neither adds a
// second one nor moves it. The 28 labels are fixed and appear without a single polygon.
TEST_F(AreasLoadLine, AnEmptyFileStillGetsEveryLabelAndAnIceLineStaysWhereItIs)
{
    Globe.AddGlobeLayer(QStringLiteral("IceLine"), false, false);
    Globe.Properties().LoadLineZone().SetFilePath(Written(QStringLiteral("llz.dat"), {}));
    EXPECT_EQ(LayerNames(), QStringList({"IceLine", "LoadLineZone", "LoadLineZoneText"}));
    const QStringList labels = Titles(QStringLiteral("LoadLineZoneText"));
    ASSERT_EQ(labels.size(), 28);
    EXPECT_EQ(labels.first(), QStringLiteral("Summer Zone"));
    EXPECT_EQ(labels.last(), QStringLiteral("BLACK SEA WINTER SEASONAL AREA"));
    // Titles repeat among the labels, so a title does not identify one label.
    EXPECT_EQ(labels.count(QStringLiteral("Summer Zone")), 5);
}

TEST_F(AreasLoadLine, SeasonalPeriodsOnClick)
{
    TmtGlobeLoadLineZone &zones = Globe.Properties().LoadLineZone();
    // The order 1, 14, 3 keeps index and class apart: object 1 has class 14 and object 2 has class
    // 3, and the texts below follow the class.
    zones.SetFilePath(Written(QStringLiteral("llz.dat"), Squares({1, 14, 3})));

    zones.ObjectClickForLoadLineZone(&Object(QStringLiteral("LoadLineZone"), 1));
    const QStringList lines = Globe.toolTip().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines, QStringList({"East United States ", "Summer Zone for ships of over 100 m in length.",
                                  "Winter Seasonal Area for ships of 100 m and under in length", "Seasonal periods;",
                                  "WINTER: 1 November to 31 March", "SUMMER: 1 April to 31 October"}));
    zones.ObjectClickForLoadLineZone(&Object(QStringLiteral("LoadLineZone"), 2));
    EXPECT_EQ(Globe.toolTip(), QStringLiteral("Summer Zone"));

    // A text is set beforehand to show that a click on a zone without a description clears the
    // tool tip and does not leave the old one.
    Globe.setToolTip(QStringLiteral("before"));
    zones.ObjectClickForLoadLineZone(&Object(QStringLiteral("LoadLineZone"), 0));
    EXPECT_EQ(Globe.toolTip(), QString()) << "class 1 has no text";
    Globe.Properties().SetAdminMode(true);
    zones.ObjectClickForLoadLineZone(&Object(QStringLiteral("LoadLineZone"), 0));
    // The number is the class, 1, and not the object index, 0.
    EXPECT_EQ(Globe.toolTip(), QStringLiteral("\r\nNum : 1"));
    // A click without an object returns early and leaves the tool tip as it was.
    zones.ObjectClickForLoadLineZone(nullptr);
    EXPECT_EQ(Globe.toolTip(), QStringLiteral("\r\nNum : 1"));
    // Admin mode is still on, so the three lines of the description are followed by the number
    // line.
    EXPECT_EQ(zones.GetLLZDescription(8).split(QStringLiteral("\r\n")).size(), 3 + 1);
}
