/*
 * Writes area files into a temporary folder, loads them back through TmtPGNFile and TmtLLZFile,
 * and compares polygons, lists, events and error texts. Data runs from TmtAreaRecord values
 * through areafile::EncodePayload to plain bytes, then through SealDataFile, which compresses and
 * enciphers them; loading takes the same path backwards. Byte-building helpers make payloads the
 * encoder would not produce, so that the decoder's refusals can be checked one by one. Each loader
 * object carries state from one load to the next, so the order of loads within a test matters: a
 * failed open keeps the earlier polygons, while damaged content drops them.
 */
#include "InstallationTestSupport.h"
#include "SealedDataFile.h"
#include "InstallationSettings.h"
#include "mtAreaFile.h"
#include "mtDataErrors.h"
#include "mtLLZFile.h"
#include "mtPGNFile.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Makes a zigzag strip rather than a square: the longitude alternates between two values while the
// latitude climbs by 0.25. Four vertices from (3, 4) are (3, 4), (4, 4.25), (3, 4.5) and (4,
// 4.75), so different positions or vertex counts give unequal polygons.
TmtAreaRecord Square(qint32 AClassNo, double ALongitude, double ALatitude, int AVertices = 4,
                     const QString &ATitle = {})
{
    TmtAreaRecord record;
    record.ClassNo = AClassNo;
    // An empty title means the default, so an area without a title cannot be made with this
    // helper. Longitude 3 gives "Area 3".
    record.Title = ATitle.isEmpty() ? QStringLiteral("Area %1").arg(ALongitude) : ATitle;
    for (int k = 0; k < AVertices; ++k)
        record.Polygon.push_back(TGeoPoint::Create(ALongitude + (k % 2), ALatitude + k * 0.25));
    return record;
}

// Gives record i the longitude i, the latitude -i and 3 + i % 4 vertices, so the counts repeat as
// 3, 4, 5, 6. The list tests below recognise records by these counts.
std::vector<TmtAreaRecord> Squares(qint32 AClassNo, int ACount)
{
    std::vector<TmtAreaRecord> records;
    for (int i = 0; i < ACount; ++i)
        records.push_back(Square(AClassNo, i, -i, 3 + i % 4));
    return records;
}

QByteArray Int32(qint32 AValue)
{
    char bytes[4];
    qToLittleEndian(AValue, bytes);
    // The explicit length keeps zero bytes. Without it the array would end at the first zero, and
    // Int32(1) would shrink to one byte.
    return QByteArray(bytes, 4);
}

// Longitude comes first, then latitude, each as the eight little-endian bytes of a double. Going
// through the bit pattern carries NaN and huge values unchanged, with no check on the range.
QByteArray Vertex(double ALongitude, double ALatitude)
{
    char bytes[16];
    qToLittleEndian(std::bit_cast<quint64>(ALongitude), bytes);
    qToLittleEndian(std::bit_cast<quint64>(ALatitude), bytes + 8);
    return QByteArray(bytes, 16);
}

// The head of one record: class number, a title field with the given title, vertex count.
QByteArray RecordHead(qint32 AClassNo, const QByteArray &ATitle, qint32 AVertices)
{
    // The field has a fixed 256 bytes: a length byte, then up to 255 characters, then zeros. "x"
    // gives 1, 'x' and 254 zeros. With the two integers around it a head takes 4 + 256 + 4 = 264
    // bytes, the size that the byte counts in the expected messages rest on.
    QByteArray title(256, '\0');
    title[0] = static_cast<char>(ATitle.size());
    // Swaps a run for one of equal length, so the field stays at 256 bytes as long as the title
    // has at most 255.
    title.replace(1, ATitle.size(), ATitle);
    return Int32(AClassNo) + title + Int32(AVertices);
}

// Googletest builds a new fixture object for each test, so every test starts with its own empty
// folder, and files of the same name in different tests do not meet. The three suite names below
// are aliases of this class and share its helpers.
class AreaFileFixture : public ::testing::Test
{
protected:
    // A fatal assertion returns from a void function, which rules out the constructor. A failure
    // here also keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(FFolder.isValid()); }

    QString Path(const char *AName) const { return FFolder.filePath(QLatin1String(AName)); }

    // Returns the path so that a call can stand directly as the argument of a load.
    QString Written(const char *AName, const std::vector<TmtAreaRecord> &ARecords) const
    {
        const QString path = Path(AName);
        areafile::WriteFile(path, ARecords);
        return path;
    }

    // A file whose plain payload is given as it is, sealed as the writer seals it.
    QString Crafted(const char *AName, const QByteArray &APayload) const
    {
        const QString path = Path(AName);
        // Sealing with the key the loaders use gets the content past deciphering, so a refusal
        // comes from the inflater's size limit or from the record checks, not from a broken seal.
        WriteBytes(path, SealDataFile(APayload, InstallationSettings::AreaFileKey()));
        return path;
    }

    // Removes the folder and its files when the fixture is destroyed, so tests need no cleanup of
    // their own.
    QTemporaryDir FFolder;
};

using FilesAreaFile = AreaFileFixture;
using FilesPgnFile = AreaFileFixture;
using FilesLlzFile = AreaFileFixture;

// Runs the call and returns the message of its data error, so a test can compare the whole text in
// one expectation. Derived errors are caught too, which the test of the missing zone file relies
// on. An exception of another type passes through and fails the test.
template <typename T>
QString FailureOf(T &&ACall)
{
    try {
        ACall();
    } catch (const EmtDataError &error) {
        return error.Message();
    }
    // A text that matches none of the expected messages, so a call that wrongly succeeds shows up
    // as a mismatch.
    return QStringLiteral("(no failure)");
}

} // namespace

// Pins the byte layout with one record and one vertex. Round trips alone would not notice a change
// made to the encoder and the decoder together, though files already written would become
// unreadable.
TEST_F(FilesAreaFile, PayloadLayoutIsTheSpecifiedOne)
{
    TmtAreaRecord record;
    record.ClassNo = 52;
    record.Title = QStringLiteral("SECA");
    record.Polygon = {TGeoPoint::Create(1.5, -2.25)};
    const QByteArray payload = areafile::EncodePayload({record});
    // Record count, class number, title field, vertex count and one vertex make 284 bytes. The
    // offsets used below follow: class at 4, title at 8, vertex count at 264, longitude at 268 and
    // latitude at 276.
    ASSERT_EQ(payload.size(), 4 + 4 + 256 + 4 + 16);
    EXPECT_EQ(payload.left(4), Int32(1));
    EXPECT_EQ(payload.mid(4, 4), Int32(52));
    // The hex escape ends before the S, which is no hex digit, so the literal is the length byte 4
    // followed by the four letters.
    EXPECT_EQ(payload.mid(8, 5), QByteArray("\x04SECA"));
    // The title field has 255 places for characters; SECA uses four, and the other 251 must be
    // zero rather than leftover memory.
    EXPECT_EQ(payload.mid(13, 251), QByteArray(251, '\0'));
    EXPECT_EQ(payload.mid(264, 4), Int32(1));
    EXPECT_EQ(qFromLittleEndian<quint64>(payload.constData() + 268), std::bit_cast<quint64>(1.5));
    EXPECT_EQ(qFromLittleEndian<quint64>(payload.constData() + 276), std::bit_cast<quint64>(-2.25));

    // The file is the RC4 output of the zlib stream of that payload.
    const QByteArray key = InstallationSettings::AreaFileKey();
    const QByteArray sealed = SealDataFile(payload, key);
    // The third argument is the most bytes the result may have; a limit equal to the exact size
    // must be enough.
    EXPECT_EQ(OpenDataFile(sealed, key, payload.size()), payload);
    // 78 DA opens a zlib stream of best compression. Seeing it at the front would mean that the
    // stream had been stored without being enciphered.
    EXPECT_NE(sealed.left(2), QByteArray("\x78\xDA"));
}

TEST_F(FilesAreaFile, TitlesKeepAllTheirCharactersUpTo255)
{
    // 254 letters and one accented letter make 255 characters, the most a single length byte can
    // state. The accented letter must count as one byte; in UTF-8 it would take two and overflow
    // the field.
    const QString longest = QString(254, QLatin1Char('T')) + QStringLiteral("\u00E9");
    const std::vector<TmtAreaRecord> records = {Square(1, 0, 0, 3, longest),
                                                Square(2, 1, 1, 3, QStringLiteral("\u20AC"))};
    const std::vector<TmtAreaRecord> back = areafile::DecodePayload(areafile::EncodePayload(records));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].Title, longest);
    EXPECT_EQ(back[1].Title, QStringLiteral("\u20AC"));

    EXPECT_EQ(FailureOf([] { areafile::EncodePayload({Square(1, 0, 0, 3, QString(256, QLatin1Char('T')))}); }),
              QStringLiteral("The title of record 0 is longer than 255 characters."));
    // The unsuitable title sits in the second record, so the message must carry the index of the
    // record at fault and not simply 0.
    EXPECT_EQ(FailureOf([] {
                  areafile::EncodePayload({Square(1, 0, 0), Square(1, 0, 0, 3, QStringLiteral("\u6E2F"))});
              }),
              QStringLiteral("The title of record 1 has characters the ANSI code page lacks."));
}

// Each payload breaks one rule, and the expected reason tells which check refused it. A count read
// from the file has to be compared with the bytes left before it is used for reading or reserving
// memory.
TEST_F(FilesAreaFile, ReaderNeverReadsPastThePayload)
{
    // Five vertices make 264 + 80 = 344 bytes after the record count, the number quoted in the
    // message for a count of 2.
    const QByteArray one = areafile::EncodePayload({Square(52, 3, 4, 5)});
    // The longitude is NaN and the latitude zero. NaN compares false with every bound, so a plain
    // range comparison could let it through; it has its own check and message.
    const QByteArray nan = [] {
        QByteArray bytes = Int32(1) + RecordHead(52, "x", 1);
        char value[8];
        qToLittleEndian(std::bit_cast<quint64>(std::numeric_limits<double>::quiet_NaN()), value);
        return bytes + QByteArray(value, 8) + QByteArray(8, '\0');
    }();
    // A record needs at least 264 bytes, so a count of 2 needs 528 and fails on 344. Six vertices
    // need 96 bytes and fail on 80. The case ending inside record 1 has 264 + 16 + 250 = 530 bytes
    // after the count: enough to pass the first check, yet 14 short of the second head. The count
    // 2147483647 times 16 would overflow 32 bits, so the comparison must not be made in that
    // width.
    const struct
    {
        QByteArray payload;
        QString reason;
    } cases[] = {
        {QByteArray(), "the data ends inside the record count"},
        {QByteArray("\x01\x00", 2), "the data ends inside the record count"},
        {Int32(-1), "the record count -1 is negative"},
        {Int32(2) + one.mid(4), "the record count 2 does not fit in the 344 bytes that follow"},
        {Int32(1000000) + RecordHead(52, "x", 0), "the record count 1000000 does not fit in the 264 bytes that follow"},
        {Int32(1) + RecordHead(52, "x", 6) + QByteArray(80, '\0'),
         "record 0 claims 6 vertices, but only 80 bytes follow"},
        {Int32(1) + RecordHead(52, "x", 0x7FFFFFFF), "record 0 claims 2147483647 vertices, but only 0 bytes follow"},
        {Int32(1) + RecordHead(52, "x", -3), "record 0 has a negative vertex count"},
        {Int32(1) + RecordHead(52, "x", 0).left(100), "the record count 1 does not fit in the 100 bytes that follow"},
        {Int32(2) + RecordHead(52, "x", 1) + QByteArray(16, '\0') + RecordHead(52, "y", 0).left(250),
         "the data ends inside record 1"},
        {one + QByteArray(1, '\0'), "1 bytes follow the last record"},
        {nan, "vertex 0 of record 0 is not a finite number"},
        {Int32(1) + RecordHead(52, "x", 2) + Vertex(3, 4) + Vertex(1e200, 4),
         "vertex 1 of record 0 is outside the range of a position"},
        {Int32(1) + RecordHead(52, "x", 1) + Vertex(-180.5, 4),
         "vertex 0 of record 0 is outside the range of a position"},
        {Int32(1) + RecordHead(52, "x", 1) + Vertex(3, 90.25),
         "vertex 0 of record 0 is outside the range of a position"},
        {Int32(1) + RecordHead(52, "x", 1) + Vertex(3, -91), "vertex 0 of record 0 is outside the range of a position"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FailureOf([&] { areafile::DecodePayload(c.payload); }), c.reason) << c.reason.toStdString();

    // The edges of the range are positions.
    const QByteArray edges = Int32(1) + RecordHead(52, "x", 2) + Vertex(180, 90) + Vertex(-180, -90);
    // Both bounds are inclusive: 180 and 90 pass with either sign, while -180.5 and 90.25 are
    // refused above.
    ASSERT_EQ(areafile::DecodePayload(edges).size(), 1u);
    EXPECT_EQ(areafile::DecodePayload(edges)[0].Polygon.size(), 2u);
}

TEST_F(FilesPgnFile, LoadsAFileAndFillsTheListOfItsKind)
{
    // One record more than the IMO list takes, so that the limit on the list and the full polygon
    // count can be told apart.
    std::vector<TmtAreaRecord> records = Squares(52, 16);
    const QString path = Written("seca.pgn", records);
    TmtPGNFile file;
    int loaded = 0;
    // The event passes the loader itself as sender. Counting the calls shows that one load raises
    // it once.
    file.OnLoaded = [&](TmtDataFile *ASender) {
        EXPECT_EQ(ASender, &file);
        ++loaded;
    };
    EXPECT_TRUE(file.LoadFromFile(path, TmtPGNFile::kIMOECA, false));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(file.FileName(), path);
    // All 16 polygons are loaded; only the first 15 join the IMO list.
    ASSERT_EQ(file.PolyDataCount(), 16);
    for (int i = 0; i < 16; ++i) {
        const TPolyData data = file.GetPolyData(i);
        EXPECT_EQ(data.ClassNo, 52);
        EXPECT_EQ(data.Title, records[static_cast<std::size_t>(i)].Title);
        // Exact comparison of doubles is right here, because the file stores their bits and no
        // conversion to text rounds them.
        EXPECT_EQ(data.Polygon, records[static_cast<std::size_t>(i)].Polygon);
    }
    TmtPolygonList list;
    file.GetSECAArrayListByType(TmtPGNFile::kIMOECA, list, false);
    ASSERT_EQ(list.size(), 15u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An entry's text is the vertex count of its polygon in decimal, so the first four entries
        // read 3, 4, 5 and 6.
        EXPECT_EQ(list[i].Text, QString::number(records[i].Polygon.size()));
        ASSERT_NE(list[i].Polygon, nullptr);
        EXPECT_EQ(*list[i].Polygon, records[i].Polygon);
    }
    // Sixteen polygons have the indexes 0 to 15. An index at the count or below zero throws
    // instead of returning an empty polygon.
    EXPECT_THROW(file.GetPolyData(16), std::out_of_range);
    EXPECT_THROW(file.GetPolyData(-1), std::out_of_range);

    // Unloading empties the polygons; the lists stay.
    file.UnLoad();
    EXPECT_EQ(file.PolyDataCount(), 0);
    // Polygons and lists have separate lifetimes: UnLoad clears what GetPolyData serves, but the
    // selection built by the earlier load can still be asked for.
    file.GetSECAArrayListByType(TmtPGNFile::kIMOECA, list, false);
    EXPECT_EQ(list.size(), 15u);
}

// The loads fill three separate lists in one object: IMO, local and, with the last argument true,
// China local. Each file that exceeds its list's limit shows that limit: 9 of 12 local areas are
// taken and 6 of 8 Chinese ones.
TEST_F(FilesPgnFile, CombinesTheListsByECAType)
{
    TmtPGNFile file;
    file.LoadFromFile(Written("seca.pgn", Squares(52, 3)), TmtPGNFile::kIMOECA, false);
    file.LoadFromFile(Written("local.pgn", Squares(59, 12)), TmtPGNFile::kLocalECA, false);
    file.LoadFromFile(Written("china.pgn", Squares(69, 8)), TmtPGNFile::kLocalECA, true);
    // The last load leaves its polygons as the plain list.
    EXPECT_EQ(file.PolyDataCount(), 8);
    EXPECT_EQ(file.GetPolyData(0).ClassNo, 69);

    // Turns a list into one line of vertex counts, so that order and length are compared together.
    const auto texts = [](const TmtPolygonList &AList) {
        QStringList result;
        for (const TmtPolygonListItem &item : AList)
            result.append(item.Text);
        return result.join(QLatin1Char(' '));
    };
    // Vertex counts 3 4 5 6 3 4 ... by position; 3 IMO, 9 local, 6 China local.
    const QString imo = QStringLiteral("3 4 5");
    const QString local = QStringLiteral("3 4 5 6 3 4 5 6 3");
    const QString china = QStringLiteral("3 4 5 6 3 4");
    // Type 2 selects the IMO list, 3 the local one and 4 both, in that order. The China list is
    // appended when its flag is set and the type includes local areas, so type 2 ignores the flag.
    // Types 0 and 5 select nothing.
    const struct
    {
        quint8 type;
        bool china;
        QString expected;
    } cases[] = {
        {2, false, imo},
        {2, true, imo},
        {3, false, local},
        {3, true, local + " " + china},
        {4, false, imo + " " + local},
        {4, true, imo + " " + local + " " + china},
        {0, true, {}},
        {5, true, {}},
    };
    for (const auto &c : cases) {
        // The same choice is made in two ways, first through the stored type and flag, then
        // through arguments. Both must give the same list, so a change to one path needs the other
        // to follow.
        file.SetSECAType(c.type);
        file.SetUseChinaLocalECA(c.china);
        EXPECT_EQ(texts(file.GetSECAArrayList()), c.expected) << int(c.type) << c.china;
        // The leftover entry shows that the call replaces the caller's list instead of appending
        // to it, even where the result is empty.
        TmtPolygonList mine{{QStringLiteral("stale"), nullptr}};
        file.GetSECAArrayListByType(c.type, mine, c.china);
        EXPECT_EQ(texts(mine), c.expected) << int(c.type) << c.china;
    }
}

TEST_F(FilesPgnFile, SecondLoadOfTheSameKindReplacesTheList)
{
    TmtPGNFile file;
    file.LoadFromFile(Written("first.pgn", Squares(52, 10)), TmtPGNFile::kIMOECA, false);
    // Two records follow ten. A merge would give twelve entries, and overwriting in place would
    // leave eight old ones behind; the vertex counts 7 and 5 identify the new records.
    file.LoadFromFile(Written("second.pgn", {Square(52, 100, 10, 7), Square(52, 110, 20, 5)}), TmtPGNFile::kIMOECA,
                      false);
    TmtPolygonList list;
    file.GetSECAArrayListByType(TmtPGNFile::kIMOECA, list, false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Polygon->size(), 7u);
    EXPECT_EQ(list[0].Polygon->front().Longitude, 100.0);
    EXPECT_EQ(list[1].Polygon->size(), 5u);

    // Other load types fill no list and leave the IMO list alone; so does an empty file.
    file.LoadFromFile(Written("other.pgn", Squares(83, 4)), 7, false);
    // This file holds a record count of zero. Loading it as kIMOECA still replaces that list, so
    // the two entries from the second load give way to none.
    file.LoadFromFile(Written("none.pgn", {}), TmtPGNFile::kIMOECA, false);
    EXPECT_EQ(file.PolyDataCount(), 0);
    file.GetSECAArrayListByType(TmtPGNFile::kIMOECA, list, false);
    EXPECT_TRUE(list.empty());
    // The base operation reads the polygons without touching any list.
    file.LoadFromFile(Written("local.pgn", Squares(59, 2)), TmtPGNFile::kLocalECA, false);
    // The overload without a load type replaces the polygons, now three, while the local list
    // keeps the two entries of the load before it.
    EXPECT_TRUE(file.LoadFromFile(Written("plain.pgn", Squares(63, 3)), true));
    EXPECT_EQ(file.PolyDataCount(), 3);
    file.GetSECAArrayListByType(TmtPGNFile::kLocalECA, list, false);
    EXPECT_EQ(list.size(), 2u);
}

// A file that cannot be opened must fail before the loader gives up its current state: polygons,
// file name and list all stay as the good load left them.
TEST_F(FilesPgnFile, MissingFileRaisesTheOpenTextAndChangesNothing)
{
    TmtPGNFile file;
    const QString good = Written("seca.pgn", Squares(52, 4));
    file.LoadFromFile(good, TmtPGNFile::kIMOECA, false);
    int loaded = 0;
    // Attached after the good load, so the counter sees the failing load alone.
    file.OnLoaded = [&](TmtDataFile *) { ++loaded; };

    const QString missing = Path("missing.pgn");
    try {
        file.LoadFromFile(missing, TmtPGNFile::kIMOECA, false);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const EmtFileOpenError &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot open file \"%1\". ").arg(missing));
    }
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(file.PolyDataCount(), 4);
    EXPECT_EQ(file.FileName(), good);
    TmtPolygonList list;
    file.GetSECAArrayListByType(TmtPGNFile::kIMOECA, list, false);
    EXPECT_EQ(list.size(), 4u);
}

// Unlike a missing file, a damaged one has been opened, and by then the earlier polygons are gone.
// Callers that catch the error must expect a count of zero beside a list that is still filled.
TEST_F(FilesPgnFile, DamagedFilesRaiseAndLeaveNoPolygons)
{
    const QString good = Written("good.pgn", Squares(52, 5));
    const QByteArray bytes = ReadBytes(good);
    const QString truncated = Path("truncated.pgn");
    // RC4 works byte by byte, so cutting the end of the file cuts the same bytes off the zlib
    // stream. What remains deciphers correctly but stops early.
    WriteBytes(truncated, bytes.left(bytes.size() - 9));
    // The true count of 2 is replaced by 9. Records of 3 and 4 vertices take 2 * 264 + 7 * 16 =
    // 640 bytes, far less than the 9 * 264 = 2376 that nine heads alone would need.
    const QString counted = Crafted("counted.pgn", Int32(9) + areafile::EncodePayload(Squares(52, 2)).mid(4));
    const QString empty = Path("empty.pgn");
    WriteBytes(empty, QByteArray());
    // A few kilobytes that would inflate beyond what an area file holds.
    const QString inflating = Crafted("inflating.pgn", QByteArray(areafile::kMaxPayload + 1, '\0'));

    const struct
    {
        QString path;
        QString reason;
    } cases[] = {
        {truncated, "Decompression error: the compressed data is incomplete"},
        {counted, "the record count 9 does not fit in the 640 bytes that follow"},
        {empty, "Decompression error: the compressed data is incomplete"},
        {inflating,
         QStringLiteral("Decompression error: the data inflates to more than %1 bytes").arg(areafile::kMaxPayload)},
    };
    for (const auto &c : cases) {
        // A new loader for every case, filled with five polygons first, so that a count of zero
        // shows they were dropped by this damaged file.
        TmtPGNFile file;
        file.LoadFromFile(good, TmtPGNFile::kIMOECA, false);
        int loaded = 0;
        file.OnLoaded = [&](TmtDataFile *) { ++loaded; };
        EXPECT_EQ(FailureOf([&] { file.LoadFromFile(c.path, TmtPGNFile::kIMOECA, false); }),
                  QStringLiteral("The file \"%1\" is damaged: %2.").arg(c.path, c.reason));
        EXPECT_EQ(file.PolyDataCount(), 0) << c.path.toStdString();
        EXPECT_EQ(loaded, 0);
        // The list of the earlier good load stands.
        TmtPolygonList list;
        file.GetSECAArrayListByType(TmtPGNFile::kIMOECA, list, false);
        EXPECT_EQ(list.size(), 5u);
    }
}

TEST_F(FilesPgnFile, FileUnderAnotherKeyDoesNotLoad)
{
    const QString wrongKey = Path("wrongkey.pgn");
    // The payload and its compression are valid; the key alone differs. RC4 has no check of its
    // own, so a wrong key yields meaningless bytes, and it is the inflater that notices.
    WriteBytes(wrongKey, SealDataFile(areafile::EncodePayload(Squares(52, 5)), QByteArray(48, '\x5A')));
    TmtPGNFile file;
    // Which check of the inflater fails first depends on the keys.
    EXPECT_TRUE(FailureOf([&] {
                    file.LoadFromFile(wrongKey, TmtPGNFile::kIMOECA, false);
                }).startsWith(QStringLiteral("The file \"%1\" is damaged: Decompression error: ").arg(wrongKey)));
    EXPECT_EQ(file.PolyDataCount(), 0);
}

TEST_F(FilesPgnFile, AssigningAnotherFileNameUnloads)
{
    TmtPGNFile file;
    const QString path = Written("seca.pgn", Squares(52, 2));
    file.LoadFromFile(path, TmtPGNFile::kIMOECA, false);
    // Assigning the name already in use keeps the polygons, so repeating the assignment costs no
    // reload.
    file.SetFileName(path);
    EXPECT_EQ(file.PolyDataCount(), 2);
    // No file of this name exists, and the call still succeeds: assigning a name drops the old
    // polygons without opening anything.
    file.SetFileName(Path("other.pgn"));
    EXPECT_EQ(file.PolyDataCount(), 0);
    EXPECT_EQ(file.FileName(), Path("other.pgn"));
}

// Builds an area file from JSON, then loads it to see what was written. With no data class set all
// three areas are written, including the one without points; the extra "name" entry does no harm.
TEST_F(FilesPgnFile, CreateFileWritesItsSourceAndFiltersByDataClass)
{
    const QString source = Path("areas.json");
    WriteBytes(source, R"({"areas": [
        {"class": 52, "title": "SECA", "name": "a", "points": [[1, 2], [3, 4], [5, 2]]},
        {"class": 64, "title": "JWC Area", "points": [[-10.5, 20.25], [-11, 21]]},
        {"class": 52, "title": "SECA", "points": []}]})");
    const QString target = Path("areas.pgn");
    TmtPGNFile file;
    QStringList statuses;
    int completed = 0;
    file.OnCreateStatus = [&](TmtDataFile *, const QString &AStatus) { statuses.append(AStatus); };
    file.OnCreateFileCompleted = [&](TmtDataFile *) { ++completed; };

    EXPECT_TRUE(file.CreateFile(source, target, false));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(statuses.size(), 2);
    file.LoadFromFile(target, 0, false);
    ASSERT_EQ(file.PolyDataCount(), 3);
    // Index 1 is the second area of the source, so the order of the source is kept.
    EXPECT_EQ(file.GetPolyData(1).ClassNo, 64);
    EXPECT_EQ(file.GetPolyData(1).Title, QStringLiteral("JWC Area"));
    EXPECT_EQ(file.GetPolyData(1).Polygon, (TGeoPolygon{{-10.5, 20.25}, {-11.0, 21.0}}));
    EXPECT_TRUE(file.GetPolyData(2).Polygon.empty());

    // An existing file is kept unless overwriting is asked for.
    file.SetDataClass(52);
    // Refusing to overwrite is an ordinary result, reported by false with no exception and no
    // completion event.
    EXPECT_FALSE(file.CreateFile(source, target, false));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(file.CreateFile(source, target, true));
    file.LoadFromFile(target, 0, false);
    // Two instead of three polygons prove both that the old file was replaced and that the filter
    // applied.
    EXPECT_EQ(file.PolyDataCount(), 2);

    WriteBytes(source, R"({"areas": [{"class": 52, "title": "SECA", "points": [[181, 2]]}]})");
    // Longitude 181 is one degree too far. Overwriting is allowed in this call, so what protects
    // the existing target is that a bad source is rejected before the target is replaced.
    EXPECT_EQ(FailureOf([&] { file.CreateFile(source, target, true); }),
              QStringLiteral(
                  "The area source \"%1\" cannot be used: point 0 of area 0 is not [longitude, latitude] in degrees.")
                  .arg(source));
    WriteBytes(source, R"({"areas": [{"class": 52.5, "title": "SECA", "points": []}]})");
    EXPECT_EQ(
        FailureOf([&] { file.CreateFile(source, target, true); }),
        QStringLiteral("The area source \"%1\" cannot be used: area 0 has no whole \"class\" number.").arg(source));
    // The failed builds left the last good file in place.
    file.LoadFromFile(target, 0, false);
    EXPECT_EQ(file.PolyDataCount(), 2);
}

TEST_F(FilesLlzFile, LoadsZonesAndASecondLoadReplacesThem)
{
    std::vector<TmtAreaRecord> zones;
    // Classes 2 to 22 make 21 zones, and the zone at index i has class i + 2; index 20 therefore
    // holds class 22.
    for (int zoneClass = 2; zoneClass <= 22; ++zoneClass)
        zones.push_back(Square(zoneClass, zoneClass, 0, 4, QStringLiteral("Zone %1").arg(zoneClass)));
    const QString path = Written("llz.dat", zones);

    TmtLLZFile file;
    int loaded = 0;
    file.OnLoaded = [&](TmtDataFile *) { ++loaded; };
    // The RC4 container is read whatever the AES flag says.
    EXPECT_TRUE(file.LoadFromFile(path, true));
    EXPECT_TRUE(file.LoadFromFile(path, false));
    EXPECT_EQ(loaded, 2);
    // Two loads of 21 zones leave 21 and not 42, so the second load replaced the first.
    ASSERT_EQ(file.LLZoneCount(), 21);
    EXPECT_EQ(file.GetLLZone(0).ClassNo, 2);
    EXPECT_EQ(file.GetLLZone(20).Title, QStringLiteral("Zone 22"));
    EXPECT_EQ(file.GetLLZone(5).Polygon, zones[5].Polygon);

    file.UnLoad();
    EXPECT_EQ(file.LLZoneCount(), 0);
    EXPECT_THROW(file.GetLLZone(0), std::out_of_range);

    // Load takes no path and uses the stored name, so a name must be set first. After UnLoad this
    // fills the zones again.
    file.SetFileName(path);
    EXPECT_TRUE(file.Load());
    EXPECT_EQ(file.LLZoneCount(), 21);
}

TEST_F(FilesLlzFile, MissingDamagedOrForeignFilesRaise)
{
    const QString good = Written("llz.dat", Squares(7, 3));
    TmtLLZFile file;
    // Gives the loader three zones, so the checks below can tell keeping them from dropping them.
    file.LoadFromFile(good, false);

    const QString missing = Path("nothing.dat");
    EXPECT_EQ(FailureOf([&] { file.LoadFromFile(missing, false); }),
              QStringLiteral("Cannot open file \"%1\". ").arg(missing));
    EXPECT_EQ(file.LLZoneCount(), 3);

    const QByteArray bytes = ReadBytes(good);
    const QString truncated = Path("truncated.dat");
    WriteBytes(truncated, bytes.left(bytes.size() / 2));
    // Forty vertices need 640 bytes and 39 * 16 = 624 follow. Being one vertex short catches a
    // bound that is off by one.
    const QString counted =
        Crafted("counted.dat", Int32(1) + RecordHead(3, "Summer Zones", 40) + QByteArray(16 * 39, '\0'));
    const QString wrongKey = Path("wrongkey.dat");
    // A valid zone payload sealed with the key for another kind of data, as when the wrong file is
    // put in this place.
    WriteBytes(wrongKey, SealDataFile(areafile::EncodePayload(Squares(7, 3)), InstallationSettings::PortDataKey()));
    const struct
    {
        QString path;
        QString reason;
    } cases[] = {
        {truncated, "Decompression error: the compressed data is incomplete"},
        {counted, "record 0 claims 40 vertices, but only 624 bytes follow"},
        {wrongKey, "Decompression error: "},
    };
    // One loader serves all cases: the first damaged file takes it from three zones to none, and
    // the later ones must leave it empty.
    for (const auto &c : cases) {
        // Which check of the inflater fails first for a foreign key depends on the keys.
        EXPECT_TRUE(FailureOf([&] {
                        file.LoadFromFile(c.path, false);
                    }).startsWith(QStringLiteral("The file \"%1\" is damaged: %2").arg(c.path, c.reason)))
            << c.path.toStdString();
        EXPECT_EQ(file.LLZoneCount(), 0);
    }
}
