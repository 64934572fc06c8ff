/*
 * Covers the normal work of the shapefile reader: record types, titles, coordinate conversion,
 * file lookup, activation and the index cache. The tests write fixtures into a temporary folder
 * and mostly go through Open(), which sets the title column and file name before activating the
 * reader. Activation builds the index, while the objects are loaded when GetObject() asks for
 * them, which is why some tests look at IsLoaded(). The index cache is left out by default, and
 * the ShapefilesMetaData tests switch it on before they open a file.
 */
#include "AtlasObjects.h"
#include "AtlasSHPMapper.h"
#include "AtlasTestGlobe.h"
#include "ShapefileFixtures.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Leaves room for the rounding on the way from degrees to integer globe units and back.
constexpr double kTolerance = 1e-9;

double Degrees(std::int32_t AUnits)
{
    return static_cast<double>(GlobeUnitsToDD(AUnits));
}

void ExpectPoint(const TPointLL &APoint, double ALong, double ALat)
{
    EXPECT_NEAR(Degrees(APoint.iLongX), ALong, kTolerance);
    EXPECT_NEAR(Degrees(APoint.iLatY), ALat, kTolerance);
}

// One file of each record type that the reader reads, titled in two fields.
TShpFixture EveryRecordType()
{
    // The order matters to the tests: objects 0 to 3 are point, polyline, polygon and multipoint.
    // The polygon has two rings, and the last longitude, 190, lies beyond the date line.
    TShpFixture shp;
    shp.AddPoint({4.5, 52.25});
    shp.AddParts(3, {{{0, 0}, {1, 1}, {2, 0}}});
    shp.AddParts(5, {{{10, 10}, {11, 10}, {11, 11}, {10, 10}}, {{20, 20}, {21, 20}, {20, 21}, {20, 20}}});
    shp.AddMultiPoint({{-170, -10}, {190, 10}});
    return shp;
}

TDbfFixture Titles(std::size_t ACount)
{
    // The names have blanks on both sides, which the titles must not show. CODE is ten times the
    // index from 0, so the row of object 1 holds "10".
    TDbfFixture dbf({{"NAME", 'C', 12}, {"CODE", 'N', 4}});
    for (std::size_t i = 0; i < ACount; ++i)
        dbf.AddRow({"  Shape " + QByteArray::number(static_cast<int>(i + 1)) + " ",
                    QByteArray::number(static_cast<int>(i * 10))});
    return dbf;
}

// Shared by both groups of tests below, which use it under two alias names so that they are
// reported as separate suites. Readers keep a pointer to FGlobe; those made in a test body are
// gone before the fixture is.
class ShapefilesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FFolder.isValid());
        FGlobe.Location = TSaveMetaDataLocation::smdDiscard;
    }
    QString Path(const QString &AName) const { return FFolder.filePath(AName); }
    // A missing file does not make this fail: the reader comes back inactive with a count of 0, so
    // callers must check what they rely on. Damaged files throw from SetActive().
    std::unique_ptr<TAtlasSHPReader> Open(const QString &AName, std::int32_t ATitleColumn = 0)
    {
        auto reader = std::make_unique<TAtlasSHPReader>(&FGlobe);
        reader->SetTitleColumn(ATitleColumn);
        reader->SetFileName(Path(AName));
        reader->SetActive(true);
        return reader;
    }
    // Throws std::bad_cast when the object is of another type, so a test never goes on with a
    // wrong one.
    TGeoDataObject &Object(TAtlasSHPReader &AReader, std::int32_t AIndex)
    {
        return dynamic_cast<TGeoDataObject &>(AReader.GetObject(AIndex));
    }

    QTemporaryDir FFolder;
    TTestGlobe FGlobe;
};

using ShapefilesReader = ShapefilesFixture;

TEST_F(ShapefilesReader, ReadsEveryRecordTypeWithTitlesAndIdsFromTheTable)
{
    WriteBytes(Path("shapes.shp"), EveryRecordType().Bytes());
    WriteBytes(Path("shapes.dbf"), Titles(4).Bytes());
    auto reader = Open("shapes.shp");
    ASSERT_TRUE(reader->Active());
    EXPECT_EQ(reader->Name(), "shapes.shp");
    ASSERT_EQ(reader->Count(), 4);

    TGeoDataObject &point = Object(*reader, 0);
    // A single point makes no chain; its position comes back through GetCentroid().
    EXPECT_EQ(point.Chains().Count(), 0);
    ExpectPoint(point.GetCentroid(), 4.5, 52.25);
    EXPECT_EQ(point.Title(), "Shape 1");
    EXPECT_EQ(point.ID(), 1);

    TGeoDataObject &line = Object(*reader, 1);
    EXPECT_FALSE(line.Closed());
    ASSERT_EQ(line.Chains().Count(), 1);
    ASSERT_EQ(line.Chains().GetChain(0).Count(), 3);
    ExpectPoint(line.Chains().GetChain(0).GetLL(1), 1, 1);

    TGeoDataObject &polygon = Object(*reader, 2);
    EXPECT_TRUE(polygon.Closed());
    ASSERT_EQ(polygon.Chains().Count(), 2);
    EXPECT_EQ(polygon.Chains().GetChain(0).Count(), 4);
    ASSERT_EQ(polygon.Chains().GetChain(1).Count(), 4);
    // Point 2 of the second ring is point 6 of the record, so this holds only if the second part
    // start, 4, was used.
    ExpectPoint(polygon.Chains().GetChain(1).GetLL(2), 20, 21);
    EXPECT_EQ(polygon.Title(), "Shape 3");
    EXPECT_EQ(polygon.ID(), 3);

    TGeoDataObject &multipoint = Object(*reader, 3);
    ASSERT_EQ(multipoint.Chains().Count(), 1);
    ASSERT_EQ(multipoint.Chains().GetChain(0).Count(), 2);
    // Longitudes are wrapped into -180..180 degrees.
    ExpectPoint(multipoint.Chains().GetChain(0).GetLL(1), -170, 10);
}

TEST_F(ShapefilesReader, TitlesFollowTheTitleColumnAndStayEmptyWithoutATable)
{
    WriteBytes(Path("shapes.shp"), EveryRecordType().Bytes());
    WriteBytes(Path("shapes.dbf"), Titles(4).Bytes());
    // Column -1 means that no title is read, and the object keeps its default one.
    auto reader = Open("shapes.shp", -1);
    EXPECT_EQ(reader->GetObject(1).Title(), "New Object");
    reader->SetTitleColumn(1);
    // Changing the column drops objects already loaded. Without that, object 1 would keep the
    // title it got under the old column.
    EXPECT_FALSE(reader->IsLoaded(1));
    EXPECT_EQ(reader->GetObject(1).Title(), "10");
    // The table has two fields, so 7 names none of them. The title becomes empty, which differs
    // from the default text that column -1 leaves.
    reader->SetTitleColumn(7);
    EXPECT_EQ(reader->GetObject(1).Title(), "");

    QFile::remove(Path("shapes.dbf"));
    auto untitled = Open("shapes.shp", 0);
    ASSERT_EQ(untitled->Count(), 4);
    EXPECT_EQ(untitled->GetObject(2).Title(), "");
    // The ID comes with the table row as well: without a table it stays 0 instead of the record
    // number 3.
    EXPECT_EQ(untitled->GetObject(2).ID(), 0);
}

TEST_F(ShapefilesReader, DivisorsAndShiftsScaleTheStoredCoordinates)
{
    TShpFixture shp;
    shp.AddPoint({1234, -4550});
    WriteBytes(Path("hundredths.shp"), shp.Bytes());
    TAtlasSHPReader reader(&FGlobe);
    reader.SetLongXDivisor(100);
    reader.SetLatYDivisor(100);
    reader.SetLongXShift(1);
    reader.SetFileName(Path("hundredths.shp"));
    reader.SetActive(true);
    // The shift is added after the division: 1234 / 100 + 1 = 13.34. Shifting first would give
    // 12.35. The latitude has no shift, so -4550 becomes -45.5.
    ExpectPoint(reader.GetObject(0).GetCentroid(), 13.34, -45.5);
    // A divisor of 0 is refused when it is set, before any coordinate is divided by it.
    EXPECT_THROW(reader.SetLatYDivisor(0), EAtlasException);
}

TEST_F(ShapefilesReader, CoordinatesBecomeTheSameGlobeUnitsAsTheEngineConversion)
{
    // Decimal fractions, exact halves of a globe unit and their neighbours.
    const std::vector<double> degrees = {10.1,
                                         -33.868820,
                                         179.999999,
                                         -180.0,
                                         0.5 / kGlobeUnitsPerDegree,
                                         2.5 / kGlobeUnitsPerDegree,
                                         std::nextafter(2.5 / kGlobeUnitsPerDegree, 1.0),
                                         -7.5 / kGlobeUnitsPerDegree,
                                         45.0 + 0.5 / kGlobeUnitsPerDegree};
    TShpFixture shp;
    // Each latitude is half its longitude, which keeps it within 90 degrees and gives the latitude
    // conversion fractions of its own.
    shp.AddMultiPoint([&] {
        std::vector<TFixturePoint> points;
        for (const double value : degrees)
            points.push_back({value, value / 2});
        return points;
    }());
    WriteBytes(Path("exact.shp"), shp.Bytes());
    auto reader = Open("exact.shp");
    const TPointStore &chain = Object(*reader, 0).Chains().GetChain(0);
    ASSERT_EQ(chain.Count(), static_cast<std::int32_t>(degrees.size()));
    for (std::size_t i = 0; i < degrees.size(); ++i) {
        // Compared for exact equality, without a tolerance. At a tie such as 2.5 units, rounding
        // to even gives 2 and rounding away from zero gives 3, so a reader that rounds differently
        // from DDToPointLL() fails here.
        const TPointLL expected = DDToPointLL(degrees[i], degrees[i] / 2);
        EXPECT_EQ(chain.GetLL(static_cast<std::int32_t>(i)).iLongX, expected.iLongX) << degrees[i];
        EXPECT_EQ(chain.GetLL(static_cast<std::int32_t>(i)).iLatY, expected.iLatY) << degrees[i];
    }
}

TEST_F(ShapefilesReader, LongPartsFarFromTiesConvertAsTheEngineDoesWithAndWithoutDivisors)
{
    // Parts long enough for the bulk conversion, of odd and even length, with
    // longitudes on both sides of the date line and beyond it; a third part
    // lies wholly within 180 degrees and reaches its bounds.
    std::vector<std::vector<TFixturePoint>> parts(3);
    // The 101 points alternate between the first two parts, which get 51 and 50 of them. The third
    // takes them all with halved longitudes and ends up with 104 after the insertion.
    for (std::int32_t i = 0; i < 101; ++i) {
        const double step = i * 0.7390851332151607;
        // The remainders keep longitudes between -359.5 and 359.5 and latitudes between -89.5 and
        // 89.5, so a longitude leaves the normal range by less than one turn.
        const TFixturePoint point{std::fmod(step * 37.1, 719.0) - 359.5, std::fmod(step * 11.3, 179.0) - 89.5};
        parts[static_cast<std::size_t>(i % 2)].push_back(point);
        parts[2].push_back({point.X / 2, point.Y});
    }
    parts[2].insert(parts[2].begin() + 37, {{180.0, 90.0}, {-180.0, -90.0}, {179.999999, -89.999999}});
    TShpFixture shp;
    shp.AddParts(3, parts);
    WriteBytes(Path("long.shp"), shp.Bytes());
    // Dividing by 2 brings the longitudes of the first two parts within 180 degrees as well, so
    // the same file is read both with and without wrapping.
    for (const double divisor : {1.0, 2.0}) {
        TAtlasSHPReader reader(&FGlobe);
        reader.SetLongXDivisor(divisor);
        reader.SetLatYDivisor(divisor);
        reader.SetFileName(Path("long.shp"));
        reader.SetActive(true);
        const TChainStore &chains = Object(reader, 0).Chains();
        ASSERT_EQ(chains.Count(), 3);
        for (std::int32_t k = 0; k < 3; ++k) {
            const std::vector<TFixturePoint> &part = parts[static_cast<std::size_t>(k)];
            const TPointStore &chain = *chains.PeekChain(k);
            ASSERT_EQ(chain.Count(), static_cast<std::int32_t>(part.size()));
            for (std::int32_t i = 0; i < chain.Count(); ++i) {
                const TFixturePoint &point = part[static_cast<std::size_t>(i)];
                // The division comes before the conversion to globe units, in the reader and in
                // the expected value alike. Rounding first and dividing afterwards could differ by
                // a unit.
                const TPointLL expected = DDToPointLL(point.X / divisor, point.Y / divisor);
                EXPECT_EQ(chain.GetLL(i).iLongX, expected.iLongX) << point.X;
                EXPECT_EQ(chain.GetLL(i).iLatY, expected.iLatY) << point.Y;
            }
        }
    }
}

// Object indexes close up over skipped records but table rows do not. Object 1 comes from record
// 4, so it needs title "Shape 4" and ID 4; taking the row by object index would give "Shape 2".
TEST_F(ShapefilesReader, OtherShapeTypesAreSkippedAndCountedAndTitlesStayWithTheirRows)
{
    TShpFixture shp;
    shp.AddOtherType(0);
    shp.AddPoint({1, 2});
    shp.AddOtherType(11, 36);
    shp.AddPoint({3, 4});
    WriteBytes(Path("mixed.shp"), shp.Bytes());
    WriteBytes(Path("mixed.dbf"), Titles(4).Bytes());
    auto reader = Open("mixed.shp");
    ASSERT_EQ(reader->Count(), 2);
    EXPECT_EQ(reader->SkippedRecords(), 2);
    EXPECT_EQ(reader->GetObject(0).Title(), "Shape 2");
    EXPECT_EQ(reader->GetObject(1).Title(), "Shape 4");
    EXPECT_EQ(reader->GetObject(1).ID(), 4);
}

TEST_F(ShapefilesReader, BackslashPathsAndCompanionsAreFoundWithoutRegardToCase)
{
    ASSERT_TRUE(QDir(FFolder.path()).mkdir("Layers"));
    WriteBytes(Path("Layers/World.shp"), EveryRecordType().Bytes());
    WriteBytes(Path("Layers/WORLD.DBF"), Titles(4).Bytes());
    TAtlasSHPReader reader(&FGlobe);
    reader.SetTitleColumn(0);
    // The separators and the case of both folder and file differ from what is on disk.
    reader.SetFileName(FFolder.path() + "\\layers\\world.SHP");
    // The name is resolved when it is set, before activation, and then reads back as the real
    // path.
    EXPECT_EQ(reader.FileName(), Path("Layers/World.shp"));
    reader.SetActive(true);
    // The table is found although its name differs in case from both the requested and the
    // resolved shapefile.
    ASSERT_NE(reader.DBF(), nullptr);
    EXPECT_EQ(reader.GetObject(0).Title(), "Shape 1");
}

// A file that is not there is no error for SetActive(), in contrast to an empty or damaged one,
// which throws.
TEST_F(ShapefilesReader, AMissingFileLeavesTheSourceInactive)
{
    auto reader = Open("nowhere.shp");
    EXPECT_FALSE(reader->Active());
    EXPECT_EQ(reader->Count(), 0);
}

TEST_F(ShapefilesReader, DeactivationDropsTheIndexAndTheFiles)
{
    WriteBytes(Path("shapes.shp"), EveryRecordType().Bytes());
    WriteBytes(Path("shapes.dbf"), Titles(4).Bytes());
    auto reader = Open("shapes.shp");
    reader->SetActive(false);
    EXPECT_EQ(reader->Count(), 0);
    EXPECT_EQ(reader->DBF(), nullptr);
    // The file name outlives deactivation, so the same reader can be switched on again without
    // setting it.
    reader->SetActive(true);
    EXPECT_EQ(reader->Count(), 4);
}

using ShapefilesMetaData = ShapefilesFixture;

TEST_F(ShapefilesMetaData, TheIndexIsCachedOnceAndReusedWithoutReadingTheRecords)
{
    FGlobe.Location = TSaveMetaDataLocation::smdWithDataFile;
    WriteBytes(Path("shapes.shp"), EveryRecordType().Bytes());
    WriteBytes(Path("shapes.dbf"), Titles(4).Bytes());
    // The returned reader is not kept and is destroyed at the end of this statement. The cache has
    // to be on disk by then.
    Open("shapes.shp");
    const QString cache = Path("shapes.shp.md");
    ASSERT_TRUE(QFileInfo::exists(cache));

    auto cached = Open("shapes.shp");
    ASSERT_EQ(cached->Count(), 4);
    EXPECT_FALSE(cached->IsLoaded(2));
    // The polygon is known to be closed while the object itself is still unloaded, so this state
    // comes from the index and not from a loaded object.
    EXPECT_TRUE(cached->GetState(2).testFlag(osClosed));
    // Loading through the cached index must still lead to the right record and table row.
    EXPECT_EQ(cached->GetObject(2).Title(), "Shape 3");
    EXPECT_EQ(Object(*cached, 2).Chains().Count(), 2);
}

TEST_F(ShapefilesMetaData, ADamagedOrForeignCacheIsRebuilt)
{
    FGlobe.Location = TSaveMetaDataLocation::smdWithDataFile;
    WriteBytes(Path("shapes.shp"), EveryRecordType().Bytes());
    const QString cache = Path("shapes.shp.md");
    const std::vector<QByteArray> caches = {
        QByteArray("\x02\x01garbage", 9), // wrong first word
        QByteArray("\x03\x01\x00\x00\x00\x00", 6), // cut after the object count
    };
    // A bad cache must neither throw nor cost any objects. The file growing past the few bytes
    // planted here shows that a new index was written over it.
    for (const QByteArray &bytes : caches) {
        WriteBytes(cache, bytes);
        auto reader = Open("shapes.shp");
        EXPECT_EQ(reader->Count(), 4);
        EXPECT_GT(QFileInfo(cache).size(), bytes.size());
    }
    // A cache whose offsets lie outside the shapefile is stale as well.
    TShpFixture small;
    // The new file has 100 + 8 + 20 = 128 bytes. In the earlier four-record file the second record
    // began at byte 128, which is now the end, so the old index cannot be used for it.
    small.AddPoint({1, 1});
    WriteBytes(Path("shapes.shp"), small.Bytes());
    QFile(cache).setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    auto reader = Open("shapes.shp");
    ASSERT_EQ(reader->Count(), 1);
    // The position tells the new point from the first one of the old file, which lay at 4.5,
    // 52.25.
    ExpectPoint(reader->GetObject(0).GetCentroid(), 1, 1);
}

} // namespace
