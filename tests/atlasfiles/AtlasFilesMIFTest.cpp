/*
 * Checks what the MIF reader makes of valid tables: geometry, titles from the MID file, pens,
 * brushes, fonts and the presenters built from them. One test has ogr2ogr produce the table, so
 * the reader is tried on output from another program; the others write small tables by hand
 * through the fixture. The reader's Pen, Brush and TitleFont hold the style last read, which is
 * why the clause tests use one object per file. The end of the file tests the line reader and the
 * style tables on their own.
 */
#include "AtlasMIFMapper.h"
#include "AtlasMIFStyles.h"
#include "AtlasPresenters.h"
#include "AtlasTestGlobe.h"
#include "TestFiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One feature each of a point, a line, a multi-part line and a two-part polygon. The parts of the
// multi-part line differ in length, and each polygon ring repeats its first point at the end, so
// the chain counts checked later are distinct.
const char *const kFeatures = R"({"type": "FeatureCollection", "features": [
 {"type": "Feature", "properties": {"name": "Harbour", "depth": 12},
  "geometry": {"type": "Point", "coordinates": [4.25, 51.5]}},
 {"type": "Feature", "properties": {"name": "Channel", "depth": 20},
  "geometry": {"type": "LineString", "coordinates": [[1, 50], [1.5, 50.5], [2, 51]]}},
 {"type": "Feature", "properties": {"name": "Straits", "depth": 30},
  "geometry": {"type": "MultiLineString", "coordinates": [[[3, 50], [3.5, 50.5]], [[4, 50], [4.5, 50.5], [5, 51]]]}},
 {"type": "Feature", "properties": {"name": "Island pair", "depth": 0},
  "geometry": {"type": "MultiPolygon", "coordinates": [
    [[[10, 10], [10, 11], [11, 11], [11, 10], [10, 10]]],
    [[[-12, -10], [-12, -11], [-13, -11], [-13, -10], [-12, -10]]]]}}
]})";

// Names the delimiter explicitly and stops after the Data line, so test bodies start with their
// first object.
const char *const kHeader =
    "Version 300\nDelimiter \",\"\nCoordSys Earth Projection 1, 104\nColumns 1\n  name Char(20)\nData\n";

double Degrees(std::int32_t AGlobeUnits)
{
    return static_cast<double>(GlobeUnitsToDD(AGlobeUnits));
}

class AtlasFilesMIF : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FFolder.isValid());
        FGlobe.Directory = FFolder.path() + "/";
        FGlobe.Location = TSaveMetaDataLocation::smdDiscard;
    }

    // Writes the table and returns the path of its MIF part. The MID file is written only when an
    // argument is given: the default is a null array, whereas an empty but non-null one would
    // create an empty file.
    QString Write(const QString &AName, const QByteArray &AMIF, const QByteArray &AMID = {})
    {
        WriteBytes(FFolder.filePath(AName + ".mif"), AMIF);
        if (!AMID.isNull())
            WriteBytes(FFolder.filePath(AName + ".mid"), AMID);
        return FFolder.filePath(AName + ".mif");
    }

    std::unique_ptr<TAtlasMIFReader> Open(const QString &AFile)
    {
        auto reader = std::make_unique<TAtlasMIFReader>(&FGlobe);
        reader->SetFileName(AFile);
        reader->SetActive(true);
        return reader;
    }

    // The cast is to a reference, so an object of another class throws and fails the test instead
    // of giving a null pointer.
    TGeoDataObject &Object(TAtlasMIFReader &AReader, std::int32_t AIndex)
    {
        return dynamic_cast<TGeoDataObject &>(AReader.GetObject(AIndex));
    }

    QTemporaryDir FFolder;
    TTestGlobe FGlobe;
};

TEST_F(AtlasFilesMIF, FeaturesWrittenByOgr2ogrReadBackWithChainsTitlesAndStyles)
{
    WriteBytes(FFolder.filePath("features.geojson"), kFeatures);
    const QString ogr2ogr = QStandardPaths::findExecutable("ogr2ogr");
    // A missing tool fails the test; it is not skipped.
    ASSERT_FALSE(ogr2ogr.isEmpty()) << "ogr2ogr is missing: scripts/install-deps.sh installs gdal-bin";
    QProcess process;
    process.start(ogr2ogr, {"-f", "MapInfo File", "-dsco", "FORMAT=MIF", FFolder.filePath("ogr.mif"),
                            FFolder.filePath("features.geojson")});
    // Waits at most 60 seconds. The exit code is examined afterwards, and the tool's own error
    // text is shown if it is not 0.
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    auto reader = Open(FFolder.filePath("ogr.mif"));
    ASSERT_TRUE(reader->Active());
    ASSERT_EQ(reader->Count(), 4);
    EXPECT_EQ(reader->MIFVersion(), 300);
    EXPECT_EQ(reader->MIDDelimiter(), ",");
    EXPECT_EQ(reader->MIDColumnNames(), QStringList({"name=Char(254)", "depth=Integer"}));

    // With no title column chosen, the title is the whole MID line, quotes and delimiter included.
    // A point has no chains, which is why the loop looks at the last chain only when there is one.
    struct TCase
    {
        const char *Title;
        std::int32_t Chains;
        std::int32_t LastChainPoints;
        bool Closed;
    };
    const TCase cases[] = {
        {"\"Harbour\",12", 0, 0, false},
        {"\"Channel\",20", 1, 3, false},
        {"\"Straits\",30", 2, 3, false},
        {"\"Island pair\",0", 2, 5, true},
    };
    for (std::int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        TGeoDataObject &object = Object(*reader, i);
        EXPECT_EQ(object.Title(), cases[i].Title);
        EXPECT_EQ(object.Closed(), cases[i].Closed);
        ASSERT_EQ(object.Chains().Count(), cases[i].Chains);
        if (cases[i].Chains > 0) {
            EXPECT_EQ(object.Chains().GetChain(cases[i].Chains - 1).Count(), cases[i].LastChainPoints);
        }
    }
    // Positions are stored as integer globe units, so degrees come back with a small rounding
    // error and are compared within a tolerance.
    const TPointLL harbour = Object(*reader, 0).GetCentroid();
    EXPECT_NEAR(Degrees(harbour.iLongX), 4.25, 1e-6);
    EXPECT_NEAR(Degrees(harbour.iLatY), 51.5, 1e-6);
    // Point 2 is the middle of the ring's five, the corner opposite its start, so it is the same
    // corner in whichever direction the ring was written.
    const TPointLL corner = Object(*reader, 3).Chains().GetChain(1).GetLL(2);
    EXPECT_NEAR(Degrees(corner.iLongX), -13, 1e-6);
    EXPECT_NEAR(Degrees(corner.iLatY), -11, 1e-6);
    // The region was read last: ogr2ogr's "Pen (1,2,0)" and "Brush (1,0,16777215)".
    EXPECT_EQ(reader->Pen()->PenStyle(), TPenStyle::psSolid);
    EXPECT_EQ(reader->Pen()->PenWidth(), 1);
    EXPECT_EQ(reader->Brush()->BrushStyle(), TAtlasBrushStyle::bsClear);
    EXPECT_EQ(reader->Brush()->BrushBkColor(), clWhite);
}

// Each object uses up one MID line, the text included, even though its title comes from the MIF
// file. The third object must therefore get "second" and not "text". The objects are fetched out
// of order after unloading, so the line cannot come from simply reading on.
TEST_F(AtlasFilesMIF, ObjectsReloadedAfterUnloadKeepTheirOwnAttributeLines)
{
    const QString file = Write("reload",
                               QByteArray(kHeader)
                                   + "Point 1 2\n Symbol (35,0,12)\nText\n \"Cape\"\n 3 4 3.5 4.5\n"
                                     "Point 5 6\n Symbol (35,0,12)\n",
                               "\"first\"\n\"text\"\n\"second\"\n");
    auto reader = Open(file);
    ASSERT_EQ(reader->Count(), 3);
    reader->UnloadObjects();
    EXPECT_EQ(Object(*reader, 2).Title(), "\"second\"");
    EXPECT_EQ(Object(*reader, 0).Title(), "\"first\"");
    EXPECT_EQ(Object(*reader, 1).Title(), "Cape");
}

TEST_F(AtlasFilesMIF, ClausesGiveTheirPensAndBrushes)
{
    // One object and the pen and brush the reader should hold after reading it.
    struct TCase
    {
        const char *Body;
        TColor PenColor;
        TPenStyle PenStyle;
        std::int32_t PenWidth;
        TAtlasBrushStyle BrushStyle;
        TColor BrushColor;
        TColor BrushBkColor;
    };
    // MIF colours have red in the highest byte: 16711680 is 0xFF0000 and gives clRed, 255 gives
    // clBlue and 65280 gives clLime. The second case also writes its keywords in upper and lower
    // case, and both are accepted. A brush clause without a back colour leaves that colour black.
    const TCase cases[] = {
        // A two-polygon region: pure red pen, then a brush with its back colour.
        {"Region 2\n 4\n0 0\n0 1\n1 1\n0 0\n 4\n5 5\n5 6\n6 6\n5 5\n    Pen (2,2,16711680)\n"
         "    Brush (5,255,65280)\n    Center 0.5 0.5\n",
         clRed, TPenStyle::psSolid, 2, TAtlasBrushStyle::bsBDiagonal, clBlue, clLime},
        // A width that is no number is 1; a pattern of dots; one clear brush.
        {"Region 1\n 4\n0 0\n0 1\n1 1\n0 0\nPEN (wide,12,0)\nbrush (1,0)\n", clBlack, TPenStyle::psDot, 1,
         TAtlasBrushStyle::bsClear, clBlack, clBlack},
        // A polyline is filled black whatever it says.
        {"Pline 2\n0 0\n1 1\n    Pen (3,21,255)\n    Smooth\n", clBlue, TPenStyle::psDashDotDot, 3,
         TAtlasBrushStyle::bsSolid, clBlack, clBlack},
        {"Line 1 2 3 4\n    Pen (1,5,65280)\n", clLime, TPenStyle::psDash, 1, TAtlasBrushStyle::bsSolid, clBlack,
         clBlack},
    };
    std::int32_t number = 0;
    for (const TCase &test : cases) {
        SCOPED_TRACE(test.Body);
        auto reader = Open(Write(QStringLiteral("clause%1").arg(++number), QByteArray(kHeader) + test.Body));
        ASSERT_EQ(reader->Count(), 1);
        EXPECT_EQ(reader->Pen()->PenColor(), test.PenColor);
        EXPECT_EQ(reader->Pen()->PenStyle(), test.PenStyle);
        EXPECT_EQ(reader->Pen()->PenWidth(), test.PenWidth);
        EXPECT_EQ(reader->Pen()->PenUnit(), TAtlasUnitTypes::Pixel);
        EXPECT_EQ(reader->Brush()->BrushStyle(), test.BrushStyle);
        EXPECT_EQ(reader->Brush()->BrushColor(), test.BrushColor);
        EXPECT_EQ(reader->Brush()->BrushBkColor(), test.BrushBkColor);
    }
    // Opens the first case again, this time for its geometry: two chains, of which the second has
    // its third point at 6 6.
    auto region = Open(FFolder.filePath("clause1.mif"));
    TGeoDataObject &polygons = Object(*region, 0);
    EXPECT_TRUE(polygons.Closed());
    ASSERT_EQ(polygons.Chains().Count(), 2);
    EXPECT_NEAR(Degrees(polygons.Chains().GetChain(1).GetLL(2).iLongX), 6, 1e-6);
    // No MID file was written, so the polygon gets a default title.
    EXPECT_EQ(polygons.Title(), "New Polygon");
}

// Presenters are numbered from 1 in the order their styles first appear, and equal styles of one
// kind share a number. Both the numbering and the styles must be the same when they come from the
// cache.
TEST_F(AtlasFilesMIF, ObjectsOfOneStyleShareAPresenterOfTheirKindThroughTheCache)
{
    FGlobe.Location = TSaveMetaDataLocation::smdWithDataFile;
    // Used twice in a row, so the first two objects have exactly the same style.
    const QByteArray redRegion = "Region 1\n 4\n0 0\n0 1\n1 1\n0 0\n    Pen (2,2,16711680)\n    Brush (2,255)\n";
    const QByteArray body = redRegion + redRegion
                            + "Region 1\n 4\n5 5\n5 6\n6 6\n5 5\n    Pen (1,2,255)\n"
                              "Line 1 2 3 4\n    Pen (2,2,16711680)\nPoint 7 8\n    Symbol (35,0,12)\nPoint 9 9\n"
                              "Text\n    \"Mark\"\n    1 50 2 51\n";
    const QString file = Write("styles", QByteArray(kHeader) + body);
    // The two equal regions share 1 and the region with another pen gets 2. The line gets 3
    // although its pen equals that of the first region. Both points share 4, with or without a
    // Symbol clause, and the text gets 5.
    const std::vector<std::int32_t> expected = {1, 1, 2, 3, 4, 4, 5};
    // The order matters: the first pass maps the table and leaves the cache that the second pass
    // reads. Each reader is destroyed before the next one opens.
    for (const char *opening : {"mapped", "from the cache"}) {
        SCOPED_TRACE(opening);
        auto reader = Open(file);
        ASSERT_EQ(reader->Count(), 7);
        for (std::int32_t i = 0; i < reader->Count(); ++i)
            EXPECT_EQ(reader->GetObject(i).PresenterID(), expected[static_cast<std::size_t>(i)]) << i;
        ASSERT_EQ(reader->Presenters().Count(), 5);
        const auto *red = dynamic_cast<TPolygonPresenter *>(reader->Presenters().ByID(1, false));
        ASSERT_NE(red, nullptr);
        EXPECT_EQ(red->PolyPen().PenColor(), clRed);
        EXPECT_EQ(red->PolyBrush().BrushColor(), clBlue);
        // The same pen on a line is a polyline presenter of its own.
        EXPECT_NE(dynamic_cast<TPolylinePresenter *>(reader->Presenters().ByID(3, false)), nullptr);
        const auto *mark = dynamic_cast<TPointPresenter *>(reader->Presenters().ByID(4, false));
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->PointSize(), 6);
        EXPECT_EQ(mark->PointType(), TPointPresenterType::ppCircle);
        // A text is a point presenter that carries the text's title font.
        EXPECT_EQ(reader->Presenters().ByID(5, false)->TitleFont().FontUnit(), TAtlasUnitTypes::Meter);
    }
}

// The clauses after the angle do not change the checked values, and the point behind them is still
// found as the second object.
TEST_F(AtlasFilesMIF, TextTakesItsTitleFontAndAngle)
{
    auto reader =
        Open(Write("text", QByteArray(kHeader)
                               + "Text\n    \"North\\nSea\"\n    1 50 2 51\n    Font (\"Roboto\",1,0,255)\n"
                                 "    Angle 45.4\n    Spacing 1.0\n    Justify Center\n    Label Line Arrow 1 1\n"
                                 "Point 7 8\n"));
    ASSERT_EQ(reader->Count(), 2);
    TGeoDataObject &text = Object(*reader, 0);
    // The file holds a backslash followed by n, which becomes a space in the title.
    EXPECT_EQ(text.Title(), "North Sea");
    // The text is placed at the first corner of its box, 1 50, not at the middle.
    EXPECT_NEAR(Degrees(text.GetCentroid().iLongX), 1, 1e-6);
    EXPECT_NEAR(Degrees(text.GetCentroid().iLatY), 50, 1e-6);
    const TAtlasFont &title = *reader->TitleFont();
    EXPECT_EQ(title.FontName(), "Roboto");
    EXPECT_EQ(title.FontColor(), clBlue);
    // The angle is kept in tenths of a degree after rounding to whole degrees: 45.4 becomes 45 and
    // then 450.
    EXPECT_EQ(title.FontAngle(), 450);
    EXPECT_EQ(title.FontUnit(), TAtlasUnitTypes::Meter);
    // One degree of latitude is sixty nautical miles.
    EXPECT_NEAR(title.FontSize(), 60 * 1852, 2);
    // The Font clause of a text goes to the title font; the reader's ordinary font keeps its Arial
    // at size 9.
    EXPECT_EQ(reader->Font()->FontName(), "Arial");
    EXPECT_EQ(reader->Font()->FontSize(), 9);
}

TEST_F(AtlasFilesMIF, LineEndsOfEachKindReadAlike)
{
    for (const char *end : {"\n", "\r", "\r\n"}) {
        // Shown in hex, since the line ends themselves would be invisible in a failure message.
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        QByteArray mif = QByteArray(kHeader) + "Pline 3\n0 0\n1 1\n2 2\n    Pen (1,2,0)\nPoint 3 4\n";
        // Converts the whole table, header included, so that the file uses a single kind of line
        // end throughout.
        mif.replace("\n", end);
        auto reader = Open(Write("ends", mif, QByteArray("\"a\"\n\"b\"\n").replace("\n", end)));
        ASSERT_EQ(reader->Count(), 2);
        EXPECT_EQ(Object(*reader, 0).Chains().GetChain(0).Count(), 3);
        EXPECT_EQ(Object(*reader, 1).Title(), "\"b\"");
        EXPECT_EQ(reader->MIDColumnNames(), QStringList({"name=Char(20)"}));
    }
}

// The text mixes CR LF, a lone CR and a lone LF, contains an empty line, and ends without a line
// end. Each line must come back once, and the last one must not be lost.
TEST_F(AtlasFilesMIF, TextReaderCarriesLinesAcrossItsBuffer)
{
    const QString file = FFolder.filePath("lines.txt");
    WriteBytes(file, "first\r\nsecond\rthird\n\nlast");
    TAtlasTextReader reader(file);
    // Shorter than any non-empty line here. In steps of three bytes, "first" CR LF also splits
    // between the CR at byte 5 and the LF at byte 6, which must still count as one line end.
    reader.SetTextBufferSize(3);
    QStringList lines;
    while (!reader.EOT())
        lines.append(reader.ReadLn());
    EXPECT_EQ(lines, QStringList({"first", "second", "third", "", "last"}));
    // "first" and its two-byte line end take up bytes 0 to 6, so the second line starts at 7.
    reader.SetPosition(7);
    EXPECT_EQ(reader.ReadLn(), "second");
    EXPECT_EQ(reader.LineStartPosition(), 7);
    // The file is 25 bytes long, so position 100 lies beyond its end and is refused.
    EXPECT_THROW(reader.SetPosition(100), EAtlasException);
}

TEST(AtlasFilesMIFStyles, ColoursSwapAndPatternsMapByTable)
{
    EXPECT_EQ(MIFColorToColor(16711680), clRed);
    // Red and blue change places while the middle byte stays: 0x12, 0x34, 0x56 become 0x56, 0x34,
    // 0x12.
    EXPECT_EQ(MIFColorToColor(0x123456), 0x563412);
    // One more than the largest 24-bit colour; a negative value is refused in the same way.
    EXPECT_THROW(MIFColorToColor(0x1000000), EAtlasException);
    EXPECT_THROW(MIFColorToColor(-1), EAtlasException);
    // Pairs of a MapInfo pattern and the number of the brush style. Several patterns share a
    // style, such as 3 and 16. Many of the higher ones are the pattern less seven, as 17 to 10 and
    // 64 to 57, but 21, 26, 31 and 36 are exceptions. Patterns outside the table, here 69 and -1,
    // give 0.
    const std::pair<int, int> brushes[] = {
        {0, 0},   {1, 1},   {2, 0},   {3, 2},   {16, 2},  {4, 3},   {21, 3},  {5, 5},   {31, 5},  {6, 4},
        {26, 4},  {7, 6},   {36, 6},  {8, 7},   {9, 8},   {14, 8},  {10, 39}, {11, 33}, {12, 36}, {13, 40},
        {15, 42}, {17, 10}, {20, 13}, {22, 15}, {25, 18}, {27, 20}, {30, 23}, {32, 25}, {35, 28}, {37, 30},
        {64, 57}, {65, 53}, {66, 52}, {67, 51}, {68, 57}, {69, 0},  {-1, 0},
    };
    for (const auto &[pattern, style] : brushes)
        EXPECT_EQ(static_cast<int>(MIFBrushPatternToStyle(pattern)), style) << pattern;
    // The pairs sit mostly at the edges of ranges, where a shifted bound would show: dashes end at
    // 9 and dots begin at 10, and 77 is still an inside frame while 78 falls back to solid. 17 is
    // solid although it lies between two dashed ranges.
    const std::pair<int, TPenStyle> pens[] = {
        {1, TPenStyle::psClear},        {2, TPenStyle::psSolid},       {3, TPenStyle::psDash},
        {9, TPenStyle::psDash},         {10, TPenStyle::psDot},        {13, TPenStyle::psDot},
        {14, TPenStyle::psDashDot},     {16, TPenStyle::psDashDot},    {17, TPenStyle::psSolid},
        {20, TPenStyle::psDashDotDot},  {25, TPenStyle::psDashDotDot}, {71, TPenStyle::psInsideFrame},
        {77, TPenStyle::psInsideFrame}, {78, TPenStyle::psSolid},
    };
    for (const auto &[pattern, style] : pens)
        EXPECT_EQ(MIFPenPatternToStyle(pattern), style) << pattern;
}

} // namespace
