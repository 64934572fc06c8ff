/*
 * Makes sure that a damaged shapefile or table is refused as a whole when the reader is activated.
 * Each case starts from the same good pair of files, lets one function change the bytes in memory,
 * writes both files and activates a reader on them. The error must name the damaged file and hold
 * a text specific to the fault, and afterwards the reader must be inactive, without objects or
 * table, and no cache file may exist. An empty file is tested apart, since it already fails at the
 * mapping.
 */
#include "AtlasSHPMapper.h"
#include "AtlasTestGlobe.h"
#include "ShapefileFixtures.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray BigEndian(std::int32_t AValue)
{
    return TShpFixture::BigInt(AValue);
}

// The first record takes 120 bytes with its 8-byte header and the second 188, so the whole file
// has 100 + 120 + 188 = 408 bytes. The second has two parts, which makes its part starts 0 and 4
// and its point count 8.
TShpFixture TwoPolygons()
{
    TShpFixture shp;
    shp.AddParts(5, {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}});
    shp.AddParts(5, {{{5, 5}, {6, 5}, {6, 6}, {5, 5}}, {{7, 7}, {8, 7}, {8, 8}, {7, 7}}});
    return shp;
}

// One row for each polygon. The header takes 32 + 32 + 1 = 65 bytes and each row 1 + 8 = 9, so the
// rows end at byte 83 and one end mark follows.
TDbfFixture TwoTitles()
{
    TDbfFixture dbf({{"NAME", 'C', 8}});
    dbf.AddRow({"first"});
    dbf.AddRow({"second"});
    return dbf;
}

struct TDamage
{
    const char *Name;
    // Changes the good .SHP and .DBF bytes into damaged ones.
    std::function<void(QByteArray &AShp, QByteArray &ADbf)> Damage;
    // A text the error must hold besides the file's name.
    const char *Message;
};

// Offsets inside the second polygon record of TwoPolygons().
constexpr int kSecond = 100 + 8 + 4 + 32 + 4 + 4 + 4 + 4 * 16;
// Skips the record header, the shape type and the box, which gives 220 + 44 = 264. From here the
// part count is at +0, the point count at +4, the two part starts at +8 and +12, and the first X
// at +16.
constexpr int kSecondParts = kSecond + 8 + 4 + 32;

const std::vector<TDamage> &Damages()
{
    // The numbers depend on the sizes above. A point count of 9 asks for 16 bytes more than the
    // record has, a start of 40 lies past the 8 points, and a first start of 2 would leave points
    // 0 and 1 in no part. Changing the polygons or titles means checking the offsets and these
    // values again.
    static const std::vector<TDamage> damages = {
        {"wrong file code", [](QByteArray &shp, QByteArray &) { shp.replace(0, 4, BigEndian(9995)); },
         "Invalid SHP file "},
        {"wrong version", [](QByteArray &shp, QByteArray &) { shp.replace(28, 4, TShpFixture::Int(999)); },
         "Invalid SHP file version "},
        {"cut header", [](QByteArray &shp, QByteArray &) { shp.truncate(60); }, "100-byte header"},
        {"cut inside a record", [](QByteArray &shp, QByteArray &) { shp.chop(20); }, "announces"},
        {"cut inside a record header", [](QByteArray &shp, QByteArray &) { shp.append("\0\0\0\x03\0\0", 6); },
         "after the last record"},
        {"content length beyond the file",
         [](QByteArray &shp, QByteArray &) { shp.replace(kSecond + 4, 4, BigEndian(100000)); }, "announces"},
        {"negative content length", [](QByteArray &shp, QByteArray &) { shp.replace(kSecond + 4, 4, BigEndian(-8)); },
         "announces"},
        {"part count beyond the record",
         [](QByteArray &shp, QByteArray &) { shp.replace(kSecondParts, 4, TShpFixture::Int(1 << 28)); }, "too short"},
        {"point count beyond the record",
         [](QByteArray &shp, QByteArray &) { shp.replace(kSecondParts + 4, 4, TShpFixture::Int(9)); }, "too short"},
        {"negative point count",
         [](QByteArray &shp, QByteArray &) { shp.replace(kSecondParts + 4, 4, TShpFixture::Int(-1)); }, "points"},
        {"part start beyond the points",
         [](QByteArray &shp, QByteArray &) { shp.replace(kSecondParts + 12, 4, TShpFixture::Int(40)); }, "part 1"},
        {"part starts out of order",
         [](QByteArray &shp, QByteArray &) { shp.replace(kSecondParts + 8, 4, TShpFixture::Int(2)); }, "part 0"},
        {"coordinate that is no number",
         [](QByteArray &shp, QByteArray &) {
             // The eight bytes replaced are the X of the first point in the second record, so the
             // counts and lengths around it stay valid and just the coordinate is at fault.
             shp.replace(kSecondParts + 16, 8, TShpFixture::Double(std::numeric_limits<double>::quiet_NaN()));
         },
         "no position"},
        {"table with fewer rows than shapes",
         [](QByteArray &, QByteArray &dbf) {
             // The table itself is well formed. It fails because it has one row while the
             // shapefile has two records, so record 2 has no row.
             TDbfFixture one({{"NAME", 'C', 8}});
             one.AddRow({"only"});
             dbf = one.Bytes();
         },
         "record 2"},
        {"table cut inside its rows", [](QByteArray &, QByteArray &dbf) { dbf.chop(6); }, "records of"},
        {"table header length beyond the file",
         [](QByteArray &, QByteArray &dbf) { qToLittleEndian<std::uint16_t>(30000, dbf.data() + 8); }, "header length"},
        {"table field wider than its record",
         [](QByteArray &, QByteArray &dbf) { dbf[32 + 16] = static_cast<char>(200); }, "ends at byte"},
        {"table cut inside its header", [](QByteArray &, QByteArray &dbf) { dbf.truncate(20); }, "32-byte header"},
    };
    return damages;
}

TEST(ShapefilesDamaged, EveryDamagedFileIsRefusedByNameAndLoadsNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TTestGlobe globe;
    // With this setting a successful load leaves an index beside the data, which gives the check
    // for damaged.shp.md at the end its meaning.
    globe.Location = TSaveMetaDataLocation::smdWithDataFile;
    for (const TDamage &damage : Damages()) {
        SCOPED_TRACE(damage.Name);
        // Both files are built anew for each case, so damage from one case cannot carry over into
        // the next, although the file names are reused.
        QByteArray shp = TwoPolygons().Bytes();
        QByteArray dbf = TwoTitles().Bytes();
        damage.Damage(shp, dbf);
        const QString path = folder.filePath("damaged.shp");
        WriteBytes(path, shp);
        WriteBytes(folder.filePath("damaged.dbf"), dbf);
        TAtlasSHPReader reader(&globe);
        reader.SetTitleColumn(0);
        reader.SetFileName(path);
        try {
            reader.SetActive(true);
            ADD_FAILURE() << "the damaged file was opened";
        } catch (const EAtlasException &error) {
            // The text ends at the dot because the fault may be in damaged.shp or in damaged.dbf.
            EXPECT_TRUE(error.Message().contains("damaged.")) << error.Message().toStdString();
            EXPECT_TRUE(error.Message().contains(damage.Message)) << error.Message().toStdString();
        }
        EXPECT_FALSE(reader.Active());
        EXPECT_EQ(reader.Count(), 0);
        // This holds for faults in the shapefile too, where the table beside it is good: a failed
        // activation keeps neither file.
        EXPECT_EQ(reader.DBF(), nullptr);
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("damaged.shp.md")));
    }
}

TEST(ShapefilesDamaged, AnEmptyFileCannotBeMapped)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WriteBytes(folder.filePath("empty.shp"), {});
    TTestGlobe globe;
    TAtlasSHPReader reader(&globe);
    reader.SetFileName(folder.filePath("empty.shp"));
    try {
        reader.SetActive(true);
        ADD_FAILURE() << "the empty file was opened";
    } catch (const EAtlasException &error) {
        // The whole message is compared here, and unlike the damaged files above it carries no
        // file name.
        EXPECT_EQ(error.Message(), "Unable to create file mapping");
    }
    EXPECT_FALSE(reader.Active());
}

} // namespace
