// The sea-ice layer: the chart's polygons by concentration class, drawn
// afresh each time, the chart date texts and the click texts.

#include "DelphiNumerics.h"
#include "SeaIceFixture.h"

#include <QFile>

namespace {

using OverlaysSeaIce = SeaIceFixture;

// Draws the sea-ice chart from files copied into the fixture's folder and checks the result as
// objects on the layer, as painted pixels and as tool tips. A drawing test first copies or writes
// the files it wants, then hands both paths over with PointAtChart, whether or not the files
// exist, and then calls DrawSeaIce. The presenter of an object tells its concentration class, both
// for counting and for the click text. The date texts need no map and are tested through static
// functions.
const QString CT81 = QStringLiteral("CT81");
const QString CT18 = QStringLiteral("CT18");

TEST_F(OverlaysSeaIce, DrawsTheClassesOfTheFilesThatExist)
{
    struct Case
    {
        bool HaveCT81, HaveCT18;
        int Expected81, Expected18;
    };
    // The cases share one map and one folder, so they must go from fewer files to more: a file
    // copied by an earlier case is still there in the next. The last case also shows that a redraw
    // replaces the earlier polygons, as it expects three of CT18 and not six.
    for (const Case &c : {Case{false, false, 0, 0}, Case{false, true, 0, kSampleCT18Polygons},
                          Case{true, true, kSampleCT81Polygons, kSampleCT18Polygons}}) {
        SCOPED_TRACE(testing::Message() << "CT81 " << c.HaveCT81 << ", CT18 " << c.HaveCT18);
        if (c.HaveCT81)
            CopyChartFile(CT81);
        if (c.HaveCT18)
            CopyChartFile(CT18);
        PointAtChart();
        IceLine().DrawSeaIce();
        EXPECT_EQ(PolygonsOf(QStringLiteral("IceLine_CL81")), c.Expected81);
        EXPECT_EQ(PolygonsOf(QStringLiteral("IceLine_CL18")), c.Expected18);
        // The total equals the sum of both classes, so no object with another presenter has
        // slipped in.
        EXPECT_EQ(ObjectCount(QStringLiteral("IceLine")), c.Expected81 + c.Expected18);
    }
}

TEST_F(OverlaysSeaIce, DrawingTheSameChartTwiceKeepsOneCopy)
{
    CopyChartFile(CT81);
    CopyChartFile(CT18);
    PointAtChart();
    IceLine().DrawSeaIce();
    IceLine().DrawSeaIce();
    EXPECT_EQ(PolygonsOf(QStringLiteral("IceLine_CL81")), kSampleCT81Polygons);
    EXPECT_EQ(PolygonsOf(QStringLiteral("IceLine_CL18")), kSampleCT18Polygons);
    // The 80% class comes first, each polygon a titleless copy with its points.
    TAtlasObject &first = Map.GetLayer(QStringLiteral("IceLine"))->Objects().GetObject(0);
    EXPECT_EQ(first.PresenterID(), Map.GetPresenter(QStringLiteral("IceLine_CL81"))->PresenterID());
    EXPECT_TRUE(first.Title().isEmpty());
    // A closed ring repeats its first point at the end, so even a triangle has four.
    EXPECT_GT(static_cast<TGeoDataObject &>(first).Chains().GetChain(0).Count(), 3);
}

TEST_F(OverlaysSeaIce, PaintsEachClassInItsColourWhereTheChartPutsIt)
{
    CopyChartFile(CT81);
    CopyChartFile(CT18);
    PointAtChart();
    IceLine().DrawSeaIce();
    // Gives open water a known colour, the 0x80 blue expected below, which neither ice class uses.
    Map.SetSurfaceColor(clNavy);
    const QImage picture = Paint();
    // The central Arctic pack (80% or more), the Barents and Kara margin
    // (below 80%) and open water off Norway.
    EXPECT_EQ(picture.pixelColor(XY(0.0, 85.5)), QColor(0xDE, 0xF5, 0xFF));
    EXPECT_EQ(picture.pixelColor(XY(60.0, 79.0)), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(picture.pixelColor(XY(5.0, 65.0)), QColor(0, 0, 0x80));
}

TEST_F(OverlaysSeaIce, AChartThatDoesNotReadAddsNothingAndStopsNoOtherClass)
{
    // The file exists but holds plain text, so drawing gets past a mere test for existence and
    // fails in reading. The broken class is the one drawn first, so the CT18 polygons prove that
    // the failure did not end the drawing.
    QFile broken(ChartPath(CT81));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a shapefile at all, only text");
    broken.close();
    CopyChartFile(CT18);
    PointAtChart();
    EXPECT_NO_THROW(IceLine().DrawSeaIce());
    EXPECT_EQ(PolygonsOf(QStringLiteral("IceLine_CL81")), 0);
    EXPECT_EQ(PolygonsOf(QStringLiteral("IceLine_CL18")), kSampleCT18Polygons);
}

TEST_F(OverlaysSeaIce, ClearingEmptiesBothLayersAndAMapWithoutThemIsLeftAlone)
{
    CopyChartFile(CT18);
    PointAtChart();
    IceLine().DrawSeaIce();
    // The chart puts nothing on this layer, so an object is placed by hand to show that
    // ClearIceLine empties it as well.
    MarkOn(QStringLiteral("Iceberg"), -50.0, 47.0, 1);
    IceLine().ClearIceLine();
    EXPECT_EQ(ObjectCount(QStringLiteral("IceLine")), 0);
    EXPECT_EQ(ObjectCount(QStringLiteral("Iceberg")), 0);

    // This map never had its distance layers activated. The path names a file that does exist, so
    // it is the missing layer, not a missing chart, that drawing has to cope with, and it must not
    // create the layer either.
    TmtGlobe bare;
    TmtIceLine iceLine(bare);
    iceLine.SetFilePathForCT18(ChartPath(CT18));
    EXPECT_NO_THROW(iceLine.DrawSeaIce());
    EXPECT_NO_THROW(iceLine.ClearIceLine());
    EXPECT_EQ(bare.GetLayer(QStringLiteral("IceLine")), nullptr);
}

TEST(OverlaysSeaIceDate, TheChartDateTexts)
{
    struct Case
    {
        const char *Day, *Date, *Month;
    };
    // The day is copied without a range check, while a month outside 1 to 12 gives an empty name.
    // "20241399" thus becomes "99", a blank, nothing, a blank and "2024", which leaves two blanks
    // in a row. Text that is empty or all blanks gives empty results.
    for (const Case &c : {Case{"20240315", "15 Mar 2024", "Mar"}, Case{"20231205", "05 Dec 2023", "Dec"},
                          Case{"20240101", "01 Jan 2024", "Jan"}, Case{"20241399", "99  2024", ""},
                          Case{"20240099", "99  2024", ""}, Case{"   ", "", ""}, Case{"", "", ""}}) {
        SCOPED_TRACE(c.Day);
        EXPECT_EQ(TmtIceLine::IceLineDateString(QString::fromLatin1(c.Day)), QString::fromLatin1(c.Date));
        EXPECT_EQ(TmtIceLine::MonthToStrForIceLine(QString::fromLatin1(c.Day)), QString::fromLatin1(c.Month));
    }
    // Month characters that are no number raise the conversion error, and so does a text that ends
    // before the month, as "2024" does.
    EXPECT_THROW(TmtIceLine::MonthToStrForIceLine(QStringLiteral("2024AB15")), delphi::EConvertError);
    EXPECT_THROW(TmtIceLine::IceLineDateString(QStringLiteral("2024")), delphi::EConvertError);
}

TEST_F(OverlaysSeaIce, AClickShowsTheClassTheChartDateAndTheSource)
{
    const auto presenterID = [this](const char *AName) {
        return Map.GetPresenter(QString::fromLatin1(AName))->PresenterID();
    };
    // A third presenter on the same layer, belonging to neither ice class, for the case of a click
    // on something else.
    auto other = std::make_unique<TPolyPresenter>(&Map, 0);
    other->SetName(QStringLiteral("SomethingElse"));
    // The list takes over the presenter and returns its identifier, which is kept here because the
    // pointer is empty after the move.
    const std::int32_t otherID = Map.GetLayer(QStringLiteral("IceLine"))->Presenters().Add(std::move(other));
    struct Case
    {
        std::int32_t PresenterID;
        const char *DayString;
        QString Hint;
    };
    const QString unchanged = QStringLiteral("what the map showed before");
    for (const Case &c : {Case{presenterID("IceLine_CL81"), "20231205",
                               QStringLiteral("Sea Ice 80% or more.\r\n05 Dec 2023\r\nUS NIC")},
                          Case{presenterID("IceLine_CL18"), "20240315",
                               QStringLiteral("Sea Ice less than 80%.\r\n15 Mar 2024\r\nUS NIC")},
                          Case{presenterID("IceLine_CL18"), "", QStringLiteral("Sea Ice less than 80%.\r\n\r\nUS NIC")},
                          Case{otherID, "20231205", unchanged}, Case{999, "20231205", unchanged}}) {
        SCOPED_TRACE(c.PresenterID);
        // Set afresh in each pass, so a hint left by the previous case cannot pass for the result
        // of this one.
        Map.setToolTip(unchanged);
        IceLine().SetIceLineDayString(QString::fromLatin1(c.DayString));
        IceLine().ObjectClickForIceLine(&MarkOn(QStringLiteral("IceLine"), 0.0, 85.0, c.PresenterID));
        EXPECT_EQ(Map.toolTip(), c.Hint);
    }
    // The last case left the hint unchanged, so a null object must leave that same text standing.
    IceLine().ObjectClickForIceLine(nullptr);
    EXPECT_EQ(Map.toolTip(), unchanged);

    // An iceberg shows its own title and the source, without a class or date line.
    TGeoDataObject &iceberg = MarkOn(QStringLiteral("Iceberg"), -50.0, 47.0, 1);
    iceberg.SetTitle(QStringLiteral("B-22A"));
    IceLine().ObjectClickForIceberg(&iceberg);
    EXPECT_EQ(Map.toolTip(), QStringLiteral("B-22A\r\nUS NIC"));
    IceLine().ObjectClickForIceberg(nullptr);
    EXPECT_EQ(Map.toolTip(), QStringLiteral("B-22A\r\nUS NIC"));
}

} // namespace
