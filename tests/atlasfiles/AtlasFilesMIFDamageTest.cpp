/*
 * Checks how the MIF reader behaves when its input is not what it expects: broken object clauses,
 * tables in other coordinate systems, missing files and a cache that is not its own. Each test
 * writes its file into a temporary folder and activates a reader on it. Refusals must arrive as
 * EAtlasException and leave the reader inactive. The last test also shows which settings and
 * objects come back from a valid cache without a new mapping pass.
 */
#include "AtlasMIFMapper.h"
#include "AtlasTestGlobe.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Ends with the Data line, so whatever a test appends is read as objects. One column is declared,
// to be filled from a MID file if there is one.
const char *const kHeader = "Version 300\nCoordSys Earth Projection 1, 104\nColumns 1\n  name Char(20)\nData\n";

class AtlasFilesMIFDamage : public ::testing::Test
{
protected:
    // Sets no metadata location: the tests on refused files discard the cache, while the cache
    // test relies on the globe's initial setting, under which a cache is written.
    void SetUp() override
    {
        ASSERT_TRUE(FFolder.isValid());
        FGlobe.Directory = FFolder.path() + "/";
    }

    QTemporaryDir FFolder;
    TTestGlobe FGlobe;
};

TEST_F(AtlasFilesMIFDamage, DamagedFilesAreRefusedByNameAndLoadNothing)
{
    FGlobe.Location = TSaveMetaDataLocation::smdDiscard;
    struct TCase
    {
        const char *Body;
        const char *Message;
    };
    // Counts are refused when negative, not numeric, or larger than the file could hold. Numbers
    // need a point, so "1,5" fails, and a colour may not exceed 16777215, the largest 24-bit
    // value. The last brush clause gives a pattern without a colour.
    const TCase cases[] = {
        {"Pline 1000000\n0 0\n1 1\n", "the number of points \"1000000\" does not fit"},
        {"Region 1\n -4\n0 0\n", "the number of points \"-4\" does not fit"},
        {"Region 99999\n 4\n0 0\n", "the number of polygons \"99999\" does not fit"},
        {"Pline Multiple many\n", "the number of sections \"many\""},
        {"Point 1,5 2\n", "StrToExtended: Conversion failed for 1,5"},
        {"Point 1e300 2\n", "lies outside the globe"},
        {"Line 1 2 3 4\n    Pen (1,x,0)\n", "\"x\" is not a valid integer value"},
        {"Line 1 2 3 4\n    Pen (1,2,99999999)\n", "Invalid MapInfo colour 99999999"},
        {"Region 1\n 2\n0 0\n1 1\n    Brush (2)\n", "the brush clause"},
    };
    std::int32_t number = 0;
    for (const TCase &test : cases) {
        SCOPED_TRACE(test.Body);
        const QString file = FFolder.filePath(QStringLiteral("damaged%1.mif").arg(++number));
        // A good point comes before each damaged body, so the reader has already met one valid
        // object when it fails. The count of 0 below shows that this object is dropped too.
        WriteBytes(file, QByteArray(kHeader) + "Point 0 0\n    Symbol (35,0,12)\n" + test.Body);
        TAtlasMIFReader reader(&FGlobe);
        reader.SetFileName(file);
        try {
            reader.SetActive(true);
            ADD_FAILURE() << "the damaged file was read";
        } catch (const EAtlasException &error) {
            const QString message = QString::fromUtf8(error.what());
            EXPECT_TRUE(message.contains(file)) << message.toStdString();
            EXPECT_TRUE(message.contains(test.Message)) << message.toStdString();
        }
        EXPECT_FALSE(reader.Active());
        EXPECT_EQ(reader.Count(), 0);
        // The pen is gone as well: a refused file leaves no style objects behind.
        EXPECT_EQ(reader.Pen(), nullptr);
    }
}

TEST_F(AtlasFilesMIFDamage, OnlyLongitudeLatitudeTablesAreRead)
{
    FGlobe.Location = TSaveMetaDataLocation::smdDiscard;
    // A projected table, a table with no relation to the earth, and a header without any CoordSys
    // line. The missing line is refused as well, not taken for longitude/latitude.
    const char *const refused[] = {
        "CoordSys Earth Projection 8, 79, \"m\", -2, 49, 0.9996012717, 400000, -100000\n",
        "CoordSys NonEarth Units \"m\" Bounds (0, 0) (10, 10)\n",
        "",
    };
    for (const char *coordSys : refused) {
        SCOPED_TRACE(coordSys);
        const QString file = FFolder.filePath("projected.mif");
        WriteBytes(file, QByteArray("Version 300\n") + coordSys + "Columns 0\nData\nPoint 1 2\n");
        TAtlasMIFReader reader(&FGlobe);
        reader.SetFileName(file);
        try {
            reader.SetActive(true);
            ADD_FAILURE() << "a table that is not in longitude/latitude was read";
        } catch (const EAtlasException &error) {
            // The message is compared whole; unlike the errors for damaged objects it does not
            // name the file.
            EXPECT_STREQ(error.what(), "MIF Import only supports Lat/Long tables.");
        }
        EXPECT_FALSE(reader.Active());
    }
    TAtlasMIFReader missing(&FGlobe);
    missing.SetFileName(FFolder.filePath("missing.mif"));
    // A file that does not exist is no error: activation returns quietly and the reader stays
    // inactive.
    missing.SetActive(true);
    EXPECT_FALSE(missing.Active());
}

TEST_F(AtlasFilesMIFDamage, CacheIndexesOnceAndAForeignCacheIsLeftAlone)
{
    const QString file = FFolder.filePath("cached.mif");
    WriteBytes(file, QByteArray(kHeader) + "Point 1 2\n    Symbol (35,0,12)\nPline 2\n3 4\n5 6\n");
    WriteBytes(FFolder.filePath("cached.mid"), "\"a\"\n\"b\"\n");
    const QString cache = FFolder.filePath("cached.mif.md");
    {
        TAtlasMIFReader reader(&FGlobe);
        // Set on the first reader alone. The second one below never sets it and must still report
        // 1, which it can learn only from the cache.
        reader.SetTitleColumn(1);
        reader.SetFileName(file);
        reader.SetActive(true);
        ASSERT_EQ(reader.Count(), 2);
    }
    ASSERT_TRUE(QFile::exists(cache));
    {
        // Only the cache can say this: the mapping pass would read the table again.
        TAtlasMIFReader reader(&FGlobe);
        reader.SetFileName(file);
        // Drops the progress recorded by the first reader, so that the list shows what this
        // activation did.
        FGlobe.Progress.clear();
        reader.SetActive(true);
        ASSERT_EQ(reader.Count(), 2);
        EXPECT_TRUE(FGlobe.Progress.empty());
        EXPECT_EQ(reader.TitleColumn(), 1);
        EXPECT_EQ(reader.MIDColumnNames(), QStringList({"name=Char(20)"}));
        // The title of object 1 is the second MID line, quotes included, and its chain holds the
        // two points of the Pline: cached objects lead back to the right places in both files.
        EXPECT_EQ(dynamic_cast<TGeoDataObject &>(reader.GetObject(1)).Title(), "\"b\"");
        EXPECT_EQ(dynamic_cast<TGeoDataObject &>(reader.GetObject(1)).Chains().GetChain(0).Count(), 2);
    }
    // Replaces the valid cache. The reader must map the table again to find its two objects, and
    // must not overwrite these bytes with a cache of its own.
    const QByteArray foreign("not a cache of ours");
    WriteBytes(cache, foreign);
    QFile(cache).setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    {
        TAtlasMIFReader reader(&FGlobe);
        reader.SetFileName(file);
        reader.SetActive(true);
        EXPECT_EQ(reader.Count(), 2);
    }
    EXPECT_EQ(ReadBytes(cache), foreign);
}

} // namespace
