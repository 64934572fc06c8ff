/*
 * Reads shapefiles made by an independent writer, ogr2ogr, so that the reader is not judged by the
 * project's own fixtures alone. One GeoJSON collection holds a feature of each geometry type;
 * Convert() filters out one type at a time into its own shapefile, and the test compares the
 * single object read back with a row of expected values. The point file is opened once more at the
 * end to compare its coordinates, so the loop has to run first.
 */
#include "AtlasObjects.h"
#include "AtlasSHPMapper.h"
#include "AtlasTestGlobe.h"
#include "TestFiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Features of each kind the reader reads, as GeoJSON for ogr2ogr to write.
const char *const kFeatures = R"({"type": "FeatureCollection", "features": [
 {"type": "Feature", "properties": {"name": "Harbour", "depth": 12},
  "geometry": {"type": "Point", "coordinates": [4.25, 51.5]}},
 {"type": "Feature", "properties": {"name": "Channel", "depth": 20},
  "geometry": {"type": "LineString", "coordinates": [[1, 50], [1.5, 50.5], [2, 51]]}},
 {"type": "Feature", "properties": {"name": "Island pair", "depth": 0},
  "geometry": {"type": "MultiPolygon", "coordinates": [
    [[[10, 10], [10, 11], [11, 11], [11, 10], [10, 10]]],
    [[[12, 10], [12, 11], [13, 11], [13, 10], [12, 10]]]]}},
 {"type": "Feature", "properties": {"name": "Buoys", "depth": 5},
  "geometry": {"type": "MultiPoint", "coordinates": [[-170, -10], [170, 10]]}}
]})";

// Writes the features of one geometry type into a shapefile of their own.
void Convert(const QTemporaryDir &AFolder, const QString &AOutput, const QString &AType)
{
    // A missing tool fails the test instead of skipping it. The assertions here leave just this
    // function; the caller goes on to its own checks.
    const QString ogr2ogr = QStandardPaths::findExecutable("ogr2ogr");
    ASSERT_FALSE(ogr2ogr.isEmpty()) << "ogr2ogr is missing: scripts/install-deps.sh installs gdal-bin";
    QProcess process;
    // The -where filter picks the features by geometry type. The two-island feature is requested
    // as POLYGON because a shapefile stores several outer rings in one polygon record.
    process.start(ogr2ogr, {"-f", "ESRI Shapefile", "-lco", "ENCODING=CP1252", "-where",
                            QStringLiteral("OGR_GEOMETRY = '%1'").arg(AType), "-nlt",
                            AType == "MULTIPOLYGON" ? "POLYGON" : AType, AFolder.filePath(AOutput),
                            AFolder.filePath("features.geojson")});
    // Gives up after 60 seconds. The result is also false when the process could not be started.
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

TEST(ShapefilesOgr, FeaturesWrittenByOgr2ogrReadBackWithPartsPointsAndTitles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WriteBytes(folder.filePath("features.geojson"), kFeatures);
    // The values expected from each file. A point has no chains, as its position is kept in the
    // object itself, so FirstChainPoints is not looked at for it.
    struct TCase
    {
        const char *Type;
        std::int32_t Chains;
        std::int32_t FirstChainPoints;
        bool Closed;
        const char *Title;
    };
    const TCase cases[] = {
        {"POINT", 0, 0, false, "Harbour"},
        {"LINESTRING", 1, 3, false, "Channel"},
        {"MULTIPOLYGON", 2, 5, true, "Island pair"},
        {"MULTIPOINT", 1, 2, false, "Buoys"},
    };
    TTestGlobe globe;
    globe.Location = TSaveMetaDataLocation::smdDiscard;
    for (const TCase &test : cases) {
        SCOPED_TRACE(test.Type);
        const QString name = QString::fromLatin1(test.Type).toLower() + ".shp";
        Convert(folder, name, test.Type);
        TAtlasSHPReader reader(&globe);
        // Column 0 is "name", the first property of each feature.
        reader.SetTitleColumn(0);
        reader.SetFileName(folder.filePath(name));
        reader.SetActive(true);
        ASSERT_EQ(reader.Count(), 1);
        EXPECT_EQ(reader.SkippedRecords(), 0);
        // The cast to a reference throws std::bad_cast if the reader made another kind of object,
        // which fails the test.
        auto &object = dynamic_cast<TGeoDataObject &>(reader.GetObject(0));
        EXPECT_EQ(object.Title(), test.Title);
        // The ID follows the record's place in its own file, so it is 1 even for the feature that
        // stands fourth in the collection.
        EXPECT_EQ(object.ID(), 1);
        EXPECT_EQ(object.Closed(), test.Closed);
        ASSERT_EQ(object.Chains().Count(), test.Chains);
        if (test.Chains > 0) {
            EXPECT_EQ(object.Chains().GetChain(0).Count(), test.FirstChainPoints);
        }
    }
    TAtlasSHPReader point(&globe);
    point.SetFileName(folder.filePath("point.shp"));
    point.SetActive(true);
    const TPointLL harbour = point.GetObject(0).GetCentroid();
    // Positions are held in integer globe units, so they are turned back into degrees and compared
    // with a small tolerance.
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(harbour.iLongX)), 4.25, 1e-9);
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(harbour.iLatY)), 51.5, 1e-9);
}

} // namespace
