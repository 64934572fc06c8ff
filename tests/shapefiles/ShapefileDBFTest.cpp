/*
 * Checks the dBase table reader on tables built in memory and written to a temporary folder, then
 * the memory-mapped stream on a plain ten-byte file. A table goes from TDbfFixture through Bytes()
 * and Write() to the path that the reader's constructor takes. Field indexes start at 0 but record
 * numbers at 1, and the expectations rest on that difference.
 */
#include "AtlasDBFReader.h"
#include "AtlasMMStream.h"
#include "ShapefileFixtures.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ShapefilesDBF : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FFolder.isValid()); }
    QString Write(const QByteArray &ABytes)
    {
        const QString path = FFolder.filePath("table.dbf");
        WriteBytes(path, ABytes);
        return path;
    }
    // The middle row is marked deleted, which lets the tests tell access by number from stepping
    // with Next(). The row length is 1 + 10 + 6 + 5 = 22 bytes.
    static TDbfFixture Ports()
    {
        TDbfFixture dbf({{"PORT", 'C', 10}, {"COUNTRY_NAME", 'C', 6}, {"DEPTH", 'N', 5}});
        dbf.AddRow({"Rotterdam", "NL", "24"});
        dbf.AddRow({"Hamburg", "DE", "15"}, true);
        dbf.AddRow({"Antwerpen", "BE", "16"});
        return dbf;
    }

    QTemporaryDir FFolder;
};

TEST_F(ShapefilesDBF, FieldDescriptorsGiveNamesTypesLengthsAndPlaces)
{
    TAtlasDBFReader reader(Write(Ports().Bytes()));
    ASSERT_EQ(reader.FieldCount(), 3);
    EXPECT_EQ(reader.RecordCount(), 3);
    // Names are cut at their 11 bytes.
    EXPECT_EQ(reader.GetFieldName(1), "COUNTRY_NAM");
    EXPECT_EQ(reader.GetFieldType(2), 'N');
    EXPECT_EQ(reader.GetFieldLength(0), 10);
    // Index 3 is one past the last field: the reader answers with an empty text and does not
    // throw.
    EXPECT_EQ(reader.GetFieldName(3), "");
    reader.SetRecordID(3);
    EXPECT_EQ(reader.GetString(0), "Antwerpen");
    EXPECT_EQ(reader.GetString(1), "BE");
    EXPECT_EQ(reader.GetString(2), "16");
    EXPECT_EQ(reader.GetString(3), "");
    // Record 0 does not exist, and asking for it leaves the reader on record 3.
    reader.SetRecordID(0);
    EXPECT_EQ(reader.RecordID(), 3);
}

TEST_F(ShapefilesDBF, DeletedRecordsAreReadByNumberAndSkippedByNext)
{
    TAtlasDBFReader reader(Write(Ports().Bytes()));
    reader.SetRecordID(2);
    EXPECT_TRUE(reader.Deleted());
    EXPECT_EQ(reader.GetString(0), "Hamburg");
    // First() does not yield a row by itself: the Next() after it gives Rotterdam, and the one
    // after that passes over the deleted Hamburg.
    ASSERT_TRUE(reader.First());
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.GetString(0), "Rotterdam");
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.GetString(0), "Antwerpen");
    EXPECT_FALSE(reader.Next());
}

TEST_F(ShapefilesDBF, TextsStopAtAZeroByteAndComeFromTheAnsiCodePage)
{
    TDbfFixture dbf({{"NAME", 'C', 12}});
    // The literal is split because the "a" after \xE7 would otherwise be read as another hex
    // digit. The explicit length of 10 keeps the zero byte and "xy" behind it, which must not show
    // up in the text.
    dbf.AddRow({QByteArray("Cura\xE7"
                           "ao\0xyz",
                           10)});
    dbf.AddRow({QByteArray("\x80 Euro")});
    TAtlasDBFReader reader(Write(dbf.Bytes()));
    reader.SetRecordID(1);
    EXPECT_EQ(reader.GetString(0), QString::fromUtf8("Curaçao"));
    reader.SetRecordID(2);
    EXPECT_EQ(reader.GetString(0), QString::fromUtf8("€ Euro"));
}

TEST_F(ShapefilesDBF, VersionThreeAndThreeWithMemoAreAcceptedOthersRefused)
{
    EXPECT_NO_THROW(TAtlasDBFReader(Write(Ports().Bytes(0x83))));
    for (const std::uint8_t version : {std::uint8_t{0x30}, std::uint8_t{0x04}, std::uint8_t{0x8B}}) {
        try {
            TAtlasDBFReader reader(Write(Ports().Bytes(version)));
            ADD_FAILURE() << "version " << int(version) << " was accepted";
        } catch (const EDBFException &error) {
            EXPECT_EQ(error.Message(), "Unsupported DBase III version in Stream");
        }
    }
}

TEST_F(ShapefilesDBF, ARecordBeyondTheTableIsRefused)
{
    TAtlasDBFReader reader(Write(Ports().Bytes()));
    EXPECT_THROW(reader.SetRecordID(4), EDBFException);
}

TEST(ShapefilesMemoryMap, TheMappedFileReadsAndSeeksAndRefusesWriting)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WriteBytes(folder.filePath("bytes.bin"), "0123456789");
    TMemoryMapStream stream(folder.filePath("bytes.bin"));
    EXPECT_EQ(stream.size(), 10);
    ASSERT_TRUE(stream.seek(6));
    // Ten bytes are asked for but four remain after position 6, so the read comes back short.
    EXPECT_EQ(stream.read(10), "6789");
    EXPECT_EQ(stream.Memory()[2], '2');
    EXPECT_EQ(stream.write("x"), -1);
    try {
        stream.SetSize(20);
        ADD_FAILURE();
    } catch (const EAtlasException &error) {
        EXPECT_EQ(error.Message(), "TMemoryMapStream.SetSize: Not supported");
    }
    EXPECT_THROW(TMemoryMapStream(folder.filePath("missing.bin")), EAtlasException);
}

} // namespace
