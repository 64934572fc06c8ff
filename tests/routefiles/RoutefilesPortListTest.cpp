/*
 * Saves and loads a route table's port list and compares the result with byte images built here by
 * hand, so writer and reader are each held to the format and not just to one another. A .ppl file
 * is a dataset image with one Base64 port code per record; a .plt file is a bare row of 32-bit
 * port ids. Tests write such bytes to a file, pass it to TvyDistanceService and compare the rows
 * as text through Places. The fixture's dataset serves as the working buffer and must be empty
 * again after a save or a refusal. A refused load must also leave the rows as they were, and a
 * failed save the old file.
 */
#include "RoutefilesTestSupport.h"

#include "FileSizeLimit.h"
#include "MemData.h"
#include "mtDataErrors.h"
#include "mtError.h"
#include "vyPortListFile.h"

#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <optional>

namespace {

// Swaps bytes only where the host needs it, so the images are the same on every machine:
// Little<qint16>(1) gives the bytes 01 00. T must be an integer type of the exact width that the
// format wants.
template <typename T>
QByteArray Little(T AValue)
{
    const T little = qToLittleEndian(AValue);
    return QByteArray(reinterpret_cast<const char *>(&little), sizeof(T));
}

QByteArray Version(double AVersion)
{
    QByteArray bytes(8, '\0');
    std::memcpy(bytes.data(), &AVersion, 8);
    return bytes;
}

// The byte image of a port list as the dataset writes it, with one record
// per value: no value, or the value's bytes as they are.
QByteArray Image(const std::vector<std::optional<QByteArray>> &AValues, double AVersion = 1.91,
                 const QByteArray &AFieldName = "PortInfo")
{
    // The name length counts the closing zero byte, so PortInfo is written as 9. The header does
    // not depend on the number of values, which lets a test append a record of its own to
    // Image({}).
    QByteArray image = "Ver" + Version(AVersion) + Little<qint32>(1) + Little<qint32>(50) + Little<qint16>(1)
                       + Little<qint16>(static_cast<qint16>(AFieldName.size() + 1)) + AFieldName + '\0';
    // A value is a flag byte 1, a 32-bit length and the bytes; a missing value is a single zero
    // byte. The code @10001 has 6 bytes, 8 in Base64, so its record takes 1 + 4 + 8 = 13 bytes.
    for (const std::optional<QByteArray> &value : AValues)
        image += value ? '\1' + Little<qint32>(static_cast<qint32>(value->size())) + *value : QByteArray(1, '\0');
    return image;
}

// The record values of port codes: Base64 of their UTF-8 bytes.
std::vector<std::optional<QByteArray>> CodeValues(const QStringList &ACodes)
{
    std::vector<std::optional<QByteArray>> values;
    for (const QString &code : ACodes)
        values.emplace_back(code.toUtf8().toBase64());
    return values;
}

// Codes run upwards from @10001 without gaps, so a count of 21 ends at @10021.
QStringList PortIDCodes(int ACount)
{
    QStringList codes;
    for (int i = 0; i < ACount; ++i)
        codes << QStringLiteral("@%1").arg(10001 + i);
    return codes;
}

// No header and no count: two ids make a file of 8 bytes.
QByteArray PortIDs(const std::vector<qint32> &AIDs)
{
    QByteArray bytes;
    for (const qint32 id : AIDs)
        bytes += Little(id);
    return bytes;
}

// Each row as its kind of place and its name; empty for a row without one.
QStringList Places(const TvyDistanceService &ATable)
{
    QStringList places;
    for (const std::shared_ptr<IvyPortTableItem> &row : ATable.PortItemArray()) {
        const std::shared_ptr<IvyPortData> entry = row->GetPortData();
        // The entry is read only after IsExistPort, so empty rows stay in the list as empty
        // strings and every place keeps its row index.
        places << (row->IsExistPort()
                       ? QStringLiteral("%1 %2").arg(static_cast<int>(entry->GetPortType())).arg(entry->GetName())
                       : QString());
    }
    return places;
}

// Takes latitude first, while TGeoPoint::Create takes longitude first, hence the swap below. All
// ports made here share the ID 7, so tests tell them apart by name and position.
TvyrCustomPort CustomPort(const QString &AName, double ALatitude, double ALongitude)
{
    TvyrCustomPort port;
    port.ID = 7;
    port.PortName = AName;
    port.Position = TGeoPoint::Create(ALongitude, ALatitude);
    return port;
}

} // namespace

class RoutefilesPortList : public RoutefilesTest
{
protected:
    plat::MemData FPortList{{{TvyPortListFile::kPortInfoField, TvyPortListFile::kPortInfoSize}}};
    // Its position is the one written as !1.25_103.75 in the lists below, which is how a loaded
    // position finds this port again.
    const std::vector<TvyrCustomPort> FCustomPorts = {CustomPort(QStringLiteral("Lion City"), 1.25, 103.75)};

    // Loads a list that must fail and checks the whole contract of a refusal: a warning-level
    // EmtException with the fixed opening words, unchanged rows and an emptied dataset. ACase
    // names the case in every message, since callers run this in loops.
    void ExpectRefused(TvyDistanceService &ATable, const QString &APath, const char *ACase)
    {
        const QStringList before = Places(ATable);
        try {
            ATable.LoadPortList(APath, FPortList, FCustomPorts);
            ADD_FAILURE() << ACase << ": the list was read";
        } catch (const EmtException &AError) {
            EXPECT_EQ(AError.Level(), mteElWarn) << ACase;
            EXPECT_TRUE(AError.Message().startsWith(QStringLiteral("Cannot load the port list "))) << ACase;
        }
        EXPECT_EQ(Places(ATable), before) << ACase;
        EXPECT_TRUE(FPortList.Records().empty()) << ACase;
    }
};

TEST_F(RoutefilesPortList, CalculatedTableWritesTheGoldenImageAndReadsBackToTheSameRows)
{
    const std::unique_ptr<TvyDistanceService> table = RouteTable();
    // Rows count from zero. RouteTable fills the first three, and these calls add a routing point,
    // a plain position and a custom port, so every kind of code is written once.
    table->SetPort(3, std::make_shared<TvyPortData>(InstalledPorts().GetRoutingPoint(50003)));
    table->SetPort(4, std::make_shared<TvyPortData>(TvyrCoordinates{151.25, -33.5, 0.0}));
    table->SetPort(5, std::make_shared<TvyPortData>(FCustomPorts[0]));
    const QString path = FilePath(QStringLiteral("rotation.PPL"));
    table->SavePortList(path, FPortList);

    // The prefix gives the kind: @ for a port, # for a routing point, ! for a position. Positions
    // are written latitude first, although TvyrCoordinates takes the longitude first. The custom
    // port is saved as its position alone, without its name.
    EXPECT_EQ(ReadBytes(path), Image(CodeValues({QStringLiteral("@10001"), QStringLiteral("@10012"),
                                                 QStringLiteral("@10029"), QStringLiteral("#50003"),
                                                 QStringLiteral("!-33.5_151.25"), QStringLiteral("!1.25_103.75")})));
    EXPECT_TRUE(FPortList.Records().empty());

    // A custom port one step of the last digit away is not the position's.
    const std::vector<TvyrCustomPort> customPorts = {
        CustomPort(QStringLiteral("Near Sydney"), std::nextafter(-33.5, 0.0), 151.25), FCustomPorts[0]};
    const std::unique_ptr<TvyDistanceService> loaded = NewTable();
    loaded->LoadPortList(path, FPortList, customPorts);
    EXPECT_EQ(Places(*loaded), Places(*table));
    // The custom port is recovered by comparing the position with the ports passed in. The
    // comparison is exact, so row 4 stays plain coordinates although Near Sydney is only one
    // representable step away.
    EXPECT_EQ(loaded->PortItemArray()[5]->GetPortData()->GetCustomPort(), FCustomPorts[0]);
    EXPECT_EQ(loaded->PortItemArray()[4]->GetPortData()->GetPortType(), vyeptCoordinates);
}

TEST_F(RoutefilesPortList, ReadingEndsAtTheFirstRecordWithoutACode)
{
    // A decimal comma is read like a point, so !1,25_103.75 still matches the custom port at 1.25.
    // The record without a value ends the reading, and the @10012 behind it must not reach the
    // table.
    std::vector<std::optional<QByteArray>> values =
        CodeValues({QStringLiteral("@10001"), QStringLiteral("!1,25_103.75")});
    values.emplace_back(std::nullopt);
    values.emplace_back(QStringLiteral("@10012").toUtf8().toBase64());
    const QString path = FilePath(QStringLiteral("stops.ppl"));
    WriteBytes(path, Image(values));

    const std::unique_ptr<TvyDistanceService> table = NewTable();
    table->LoadPortList(path, FPortList, FCustomPorts);
    // The custom port shows the text of its position here, not Lion City; the port itself is
    // checked separately below.
    EXPECT_EQ(Places(*table).mid(0, 3),
              (QStringList{QStringLiteral("0 Rotterdam"), QStringLiteral("3 DEC:1.25 103.75"), QString()}));
    EXPECT_EQ(table->PortItemArray()[1]->GetPortData()->GetCustomPort(), FCustomPorts[0]);
}

TEST_F(RoutefilesPortList, AListOfAWholeTableLoadsAndOneOfMorePortsIsRefused)
{
    const QString path = FilePath(QStringLiteral("full.ppl"));
    WriteBytes(path, Image(CodeValues(PortIDCodes(21))));
    const std::unique_ptr<TvyDistanceService> table = NewTable();
    table->LoadPortList(path, FPortList, FCustomPorts);
    EXPECT_EQ(table->SelectedPortArray().size(), 21u);
    // All 21 rows are taken and none is left empty.
    EXPECT_EQ(table->PortItemArray().size(), 21u);

    WriteBytes(path, Image(CodeValues(PortIDCodes(25))));
    // The table is still full from the first load, so the refusal must keep all 21 rows.
    ExpectRefused(*table, path, "25 ports");
}

TEST_F(RoutefilesPortList, UnknownPortsBadCodesAndDamagedFilesAreRefusedAndTheTableStays)
{
    const QByteArray whole = Image(CodeValues({QStringLiteral("@10001"), QStringLiteral("@10012")}));
    // One byte more than the 50 given in the header.
    std::vector<std::optional<QByteArray>> longValue = {QByteArray(51, 'Q')};
    // Apart from the flag 2 the record is well formed: its length 4 matches the four bytes that
    // follow.
    QByteArray badFlag = Image({});
    badFlag += '\2' + Little<qint32>(4) + QByteArray("QDEy");
    // Each case departs from an accepted list in one respect. The header cut leaves 10 bytes, one
    // short of the 11 that Ver and the version take. The record cut removes the last byte of the
    // last value.
    const struct
    {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"unknown port", Image(CodeValues({QStringLiteral("@10001"), QStringLiteral("@99999")}))},
        {"unknown routing point", Image(CodeValues({QStringLiteral("#99999")}))},
        {"unknown prefix", Image(CodeValues({QStringLiteral("?10001")}))},
        {"id that is no number", Image(CodeValues({QStringLiteral("@10001x")}))},
        {"position without separator", Image(CodeValues({QStringLiteral("!12.5")}))},
        {"position that is no number", Image(CodeValues({QStringLiteral("!north_151")}))},
        {"cut in a record", whole.left(whole.size() - 1)},
        {"cut in the header", whole.left(10)},
        {"no list", "Vex" + whole.mid(3)},
        {"other version", Image(CodeValues({QStringLiteral("@10001")}), 1.9)},
        {"other field", Image(CodeValues({QStringLiteral("@10001")}), 1.91, "PortCode")},
        {"value longer than the field", Image(longValue)},
        {"unknown value flag", badFlag},
        {"empty file", QByteArray()},
    };
    // One table serves all cases, so a case that changed it would also spoil the starting point of
    // those after it.
    const std::unique_ptr<TvyDistanceService> table = RouteTable();
    for (const auto &entry : cases) {
        const QString path = FilePath(QStringLiteral("bad.ppl"));
        WriteBytes(path, entry.Bytes);
        ExpectRefused(*table, path, entry.Name);
    }
}

TEST_F(RoutefilesPortList, OlderListOfPortIDs)
{
    // The ending is matched without regard to case, as .PPL and .ppl are in the tests above.
    const QString path = FilePath(QStringLiteral("old.PLT"));
    WriteBytes(path, PortIDs({10012, 10001}));
    const std::unique_ptr<TvyDistanceService> table = RouteTable();
    table->LoadPortList(path, FPortList, FCustomPorts);
    // Rows follow the order of the file, not of the ids. The third row, filled before the load, is
    // empty now: a list replaces the table instead of merging into it.
    EXPECT_EQ(Places(*table).mid(0, 3),
              (QStringList{QStringLiteral("0 Hamburg"), QStringLiteral("0 Rotterdam"), QString()}));

    // The first case has 10 bytes, which is no whole number of 4-byte ids. The last repeats a
    // known id 22 times, one more than the 21 ports that a table takes.
    const struct
    {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"cut short", PortIDs({10012, 10001}) + QByteArray(2, '\0')},
        {"unknown port", PortIDs({10012, 99999})},
        {"more ports than a table", PortIDs(std::vector<qint32>(22, 10001))},
    };
    for (const auto &entry : cases) {
        WriteBytes(path, entry.Bytes);
        ExpectRefused(*table, path, entry.Name);
    }
}

TEST_F(RoutefilesPortList, OtherEndingsClearTheTableAndMissingFilesChangeNothing)
{
    const std::unique_ptr<TvyDistanceService> table = RouteTable();
    const QStringList before = Places(*table);
    // A missing file is passed over silently, unlike an empty one, which is refused.
    table->LoadPortList(FilePath(QStringLiteral("missing.ppl")), FPortList, FCustomPorts);
    EXPECT_EQ(Places(*table), before);

    const QString path = FilePath(QStringLiteral("list.txt"));
    WriteBytes(path, Image(CodeValues({QStringLiteral("@10001")})));
    table->LoadPortList(path, FPortList, FCustomPorts);
    // The file holds a valid list, but its ending decides: nothing is read and the six rows are
    // emptied.
    EXPECT_EQ(Places(*table), QStringList(6, QString()));
}

TEST_F(RoutefilesPortList, EntriesAListCannotGiveBackAreRefusedAndTheOldFileStays)
{
    const QString path = FilePath(QStringLiteral("kept.ppl"));
    // A valid list that differs from what the table would write, so an overwritten file cannot
    // pass for the old one.
    const QByteArray old = Image(CodeValues({QStringLiteral("@10029")}));
    WriteBytes(path, old);

    // An area has no code in the format. The position's 37 bytes need 13 groups of three, hence
    // the 52 characters against a field of 50; 36 bytes would still fit with 48.
    const struct
    {
        const char *Name;
        std::shared_ptr<IvyPortData> Entry;
    } cases[] = {
        {"area", std::make_shared<TvyPortData>(QStringLiteral("North Europe"))},
        // "!1.23456789012345E-5_151.123456789012" takes 52 characters in Base64.
        {"position too long", std::make_shared<TvyPortData>(TvyrCoordinates{151.123456789012, 1.23456789012345e-5, 0})},
    };
    for (const auto &entry : cases) {
        // A new table for each case, because SetPort changes it.
        const std::unique_ptr<TvyDistanceService> table = RouteTable();
        table->SetPort(3, entry.Entry);
        try {
            table->SavePortList(path, FPortList);
            ADD_FAILURE() << entry.Name << ": the list was written";
        } catch (const EmtException &AError) {
            EXPECT_EQ(AError.Level(), mteElWarn) << entry.Name;
            EXPECT_TRUE(AError.Message().startsWith(QStringLiteral("Cannot save the port list."))) << entry.Name;
        }
        EXPECT_EQ(ReadBytes(path), old) << entry.Name;
        EXPECT_TRUE(FPortList.Records().empty()) << entry.Name;
    }

    const std::unique_ptr<TvyDistanceService> table = RouteTable();
    {
        // The table's three codes need 26 bytes more than the single one in the old file, so
        // writing must hit the limit. The block keeps the limit to this one save. A failed write
        // is an EmtDataError, unlike the warning given for an entry that has no code.
        const FileSizeLimit fullDisk(static_cast<rlim_t>(old.size()));
        EXPECT_THROW(table->SavePortList(path, FPortList), EmtDataError);
    }
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_TRUE(FPortList.Records().empty());
}
