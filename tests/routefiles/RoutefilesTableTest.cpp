/*
 * Drives TvyDistanceService as a whole: a route or card file goes in, and the rows, options and
 * saved files that come out are checked. The helpers build the RDML and JSON texts, and the
 * fixture turns them into a loaded table. Tests of refused input take a ViewOf snapshot first and
 * compare it afterwards, so a half-done load would show as a difference. Sibling files are written
 * under fixed names in the temporary folder, which the fixture points at the test's own folder.
 */
#include "RoutefilesTestSupport.h"

#include "ScopedEnvironment.h"

#include "mtDataErrors.h"
#include "mtError.h"
#include "vyOption.h"
#include "vyRDMLUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Joins a name to a folder other than the test's own, for which FilePath serves.
QString Path(const QString &AFolder, const char *AName)
{
    return QDir(AFolder).filePath(QString::fromLatin1(AName));
}

void WriteText(const QString &APath, const QString &AText)
{
    WriteBytes(APath, AText.toUtf8());
}

// AWayPoints goes in as ready XML, either a WPList or a WPData element. An empty string gives a
// section without way points, which the file of many legs uses.
QString Section(const QString &AFrom, const QString &ATo, const QString &AWayPoints)
{
    return QStringLiteral("<Section><FromPort>%1</FromPort><ToPort>%2</ToPort>%3</Section>")
        .arg(AFrom, ATo, AWayPoints);
}

// Names are inserted as they stand, so they must not hold characters that XML reserves. Seq is not
// written. Positions are printed with six significant digits, enough for 53.5333, but a finer
// value would be rounded.
QString WayPointList(const std::vector<_WAYPOINT> &APoints)
{
    QString list = QStringLiteral("<WPList>");
    for (const _WAYPOINT &point : APoints)
        list += QStringLiteral("<WayPoint wpid=\"%1\" name=\"%2\" lon=\"%3\" lat=\"%4\"/>")
                    .arg(point.ID)
                    .arg(point.Name)
                    .arg(point.Longitude)
                    .arg(point.Latitude);
    return list + QStringLiteral("</WPList>");
}

// Checks both the text and the warning level. An exception of another type is not caught here and
// fails the calling test through the framework.
template <typename TCall>
void ExpectWarning(TCall ACall, const QString &AMessage)
{
    try {
        ACall();
        // Reached when ACall returns normally; this records the failure without ending the test.
        ADD_FAILURE() << "nothing was refused: " << AMessage.toStdString();
    } catch (const EmtException &AError) {
        EXPECT_EQ(AError.Message(), AMessage);
        EXPECT_EQ(AError.Level(), mteElWarn) << AMessage.toStdString();
    }
}

// A card with the areas of one kind of card, as the service writes it.
QString Area(int AID, const char *AType, const char *AName)
{
    return QStringLiteral(R"({"areaId":%1,"areaType":"%2","areaName":"%3"})")
        .arg(AID)
        .arg(QLatin1String(AType), QLatin1String(AName));
}

// Each argument is the inside of a JSON array, so a caller with two areas supplies the comma
// between them.
QString Cargo(const QString &ALoading, const QString &ADischarging)
{
    return QStringLiteral(R"({"type":"cargo","name":"Coal","quantityMin":1,"quantityMax":2,"loading":[%1],)"
                          R"("discharging":[%2],"layday":"","cancelday":""})")
        .arg(ALoading, ADischarging);
}

QString Tonnage(const QString &AOpenArea)
{
    return QStringLiteral(R"({"type":"tonnage","mv":"OCEAN STAR","dwt":81500,"openArea":[%1],)"
                          R"("openDateStart":"","openDateEnd":""})")
        .arg(AOpenArea);
}

// An empty AMatched gives "matched":[], which is the case of a base card without partners.
QString CardFile(const QString &ABase, const QStringList &AMatched)
{
    return QStringLiteral(R"({"base":%1,"matched":[%2]})").arg(ABase, AMatched.join(QLatin1Char(',')));
}

} // namespace

// Adds a route file with known legs and a table loaded from it. FTemporary is built after the
// FFolder of the base and destroyed before it, so the folder exists for as long as TMPDIR points
// to it.
class RoutefilesTable : public RoutefilesTest
{
protected:
    // A route file of two legs from Rotterdam: to Hamburg through the Kiel
    // Canal along way points of an enciphered block, then to a position at
    // sea that is no port.
    QString WriteRoute(const QString &APath)
    {
        // Four records of 20 bytes. The second is the Kiel Canal point, second of four, so a
        // routing point can be derived from it on loading.
        const QByteArray block = WayPointRecord(0, 4.14, 51.95) + WayPointRecord(50003, 9.6667, 54.3)
                                 + WayPointRecord(0, 9.8, 54.0) + WayPointRecord(0, 9.9333, 53.5333);
        // The second leg spells its start HAMBURG while the first ends in Hamburg; the loaded
        // table is still expected to show one row for the two.
        WriteText(APath, PlainRoute(QStringLiteral("<Speed>12.5</Speed><Rhumbline>True</Rhumbline>"
                                                   "<VeerInterval>150</VeerInterval>")
                                    + Section(QStringLiteral("Rotterdam"), QStringLiteral("Hamburg"),
                                              QStringLiteral("<WPData>%1</WPData>").arg(WPDataText(block)))
                                    + Section(QStringLiteral("HAMBURG"), QStringLiteral("Open sea"),
                                              WayPointList({{0, QStringLiteral("Hamburg"), 9.9333, 53.5333, 0, {}},
                                                            {0, QString(), 5.5, 55.25, 0, {}}}))));
        return APath;
    }

    // The file is written before it is loaded, so the folder of APath has to exist already. The
    // caller owns the table.
    std::unique_ptr<TvyDistanceService> LoadedTable(const QString &APath)
    {
        std::unique_ptr<TvyDistanceService> table = NewTable();
        table->LoadRDML(WriteRoute(APath));
        return table;
    }

    // The sibling files go to the temporary folder, here the test's own.
    const ScopedEnvironment FTemporary{{"TMPDIR", QFile::encodeName(FFolder.path())}};
};

// Follows one load from start to end. The recorder is attached beforehand to catch the notices
// sent during loading, and detached while both it and the table are still alive.
TEST_F(RoutefilesTable, RouteFileWithWPDataGivesTheTableItsPlacesLegsAndOptions)
{
    std::unique_ptr<TvyDistanceService> table = NewTable();
    TableRecorder recorder(*table);
    table->Attach(recorder);
    table->LoadRDML(WriteRoute(FilePath(QStringLiteral("Trip.rdml"))));
    table->Detach(recorder);

    const TableView view = ViewOf(*table);
    // The last place is no port, so its row shows the position, latitude first. The fourth row
    // must be empty: two legs that meet in Hamburg make three places.
    EXPECT_EQ(view.Entries.mid(0, 4), (QStringList{QStringLiteral("Rotterdam"), QStringLiteral("Hamburg"),
                                                   QStringLiteral("DEC:55.25 5.5"), QString()}));
    const TvyDistanceService::TPortItemArray rows = table->PortItemArray();
    // A row holds the leg that arrives there, so row 1 has Rotterdam to Hamburg. Seq is given on
    // loading and runs on across legs: 0 to 3 here, and the second leg's last point has 5.
    const std::vector<_WAYPOINT> first = {{0, QString(), 4.14, 51.95, 0, {}},
                                          {50003, QString(), 9.6667, 54.3, 1, {}},
                                          {0, QString(), 9.8, 54.0, 2, {}},
                                          {0, QString(), 9.9333, 53.5333, 3, {}}};
    EXPECT_EQ(rows[1]->GetDistanceData().WayPoints, first);
    ASSERT_EQ(rows[1]->GetDistanceData().RoutingPointArray.size(), 1u);
    EXPECT_EQ(rows[2]->GetDistanceData().WayPoints.back().Seq, 5);
    EXPECT_GT(view.Distance, 0.0);
    EXPECT_FALSE(table->NeedGetDistance());
    EXPECT_EQ(table->BypassSecaOption(), mtbpsNon);
    EXPECT_TRUE(table->PortTableOptions().UseRhumbline());
    EXPECT_EQ(table->PortTableOptions().VeerPointInterval(), 150);
    EXPECT_EQ(static_cast<double>(table->PortTableOptions().DefaultSpeed()), 12.5);
    const Codes codes = recorder.Take();
    // Keeps size() - 2 below from wrapping round when fewer than two codes came.
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[codes.size() - 2], vyessPortTableCalculated);
    EXPECT_EQ(codes.back(), vyessRDMLLoaded);
}

// The files fail at different stages of loading. One table serves for the three, so what a refused
// load left behind would also show in the cases after it.
TEST_F(RoutefilesTable, RouteFilesThatDoNotReadLeaveTheTableAsItWas)
{
    const QString whole = Utf8File(WriteRoute(FilePath(QStringLiteral("whole.rdml"))));
    // Options that read come before what does not; they are put back.
    QString manyLegs = QStringLiteral("<Rhumbline>false</Rhumbline><VeerInterval>500</VeerInterval>"
                                      "<UseLocalECA>true</UseLocalECA>");
    // The options in front of these legs are readable, so the refusal comes after they have been
    // read and tests that they are put back.
    for (int leg = 0; leg < 21; ++leg)
        manyLegs += Section(QStringLiteral("Rotterdam"), QStringLiteral("Hamburg"), QString());
    // WayPointList takes a number as ID, so the unreadable wpid is put in by replacing text after
    // the route is built.
    const struct
    {
        const char *Name;
        QString Text;
    } cases[] = {
        {"cut.rdml", whole.left(whole.size() / 2)},
        {"badid.rdml",
         PlainRoute(QStringLiteral("<Rhumbline>false</Rhumbline><UseLocalECA>true</UseLocalECA>")
                    + Section(QStringLiteral("A"), QStringLiteral("B"), WayPointList({{0, QString(), 1, 2, 0, {}}})))
             .replace(QLatin1String("wpid=\"0\""), QLatin1String("wpid=\"x\""))},
        {"many.rdml", PlainRoute(manyLegs)},
    };
    // Two of the files ask for UseLocalECA true. Starting from false lets the check in the loop
    // see a value that was not put back. In the same way their Rhumbline false and VeerInterval
    // 500 differ from the table's true and 200.
    TvyOption::GetInstance().SetSECARegulatedByEachCountry(false);
    const std::unique_ptr<TvyDistanceService> table = RouteTable();
    const TableView before = ViewOf(*table);
    for (const auto &entry : cases) {
        const QString path = FilePath(QString::fromLatin1(entry.Name));
        WriteText(path, entry.Text);
        EXPECT_ANY_THROW(table->LoadRDML(path)) << entry.Name;
        EXPECT_EQ(ViewOf(*table), before) << entry.Name;
        EXPECT_TRUE(table->PortTableOptions().UseRhumbline()) << entry.Name;
        EXPECT_EQ(table->PortTableOptions().VeerPointInterval(), 200) << entry.Name;
        EXPECT_FALSE(TvyOption::GetInstance().SECARegulatedByEachCountry()) << entry.Name;
    }
    // A missing file is no error: the call must return quietly, since an exception would fail the
    // test here.
    table->LoadRDML(FilePath(QStringLiteral("missing.rdml")));
    EXPECT_EQ(ViewOf(*table), before);
}

// The saved name is made from the loaded one: Trip.RDML becomes TripE.rdml. The ending is
// recognised in capitals as well, and it is replaced in the file name alone, so the folder
// routes.rdml stays as it is.
TEST_F(RoutefilesTable, ShipNetRouteIsSavedBesideTheFileItCameFrom)
{
    // A folder whose name holds the ending keeps its name.
    QDir(FFolder.path()).mkdir(QStringLiteral("routes.rdml"));
    const QString folder = FilePath(QStringLiteral("routes.rdml"));
    const std::unique_ptr<TvyDistanceService> table = LoadedTable(Path(folder, "Trip.RDML"));
    table->SaveRDML(vyertNormal);
    const QString saved = Path(folder, "TripE.rdml");
    EXPECT_TRUE(TvyRDMLUtil::IsShipNetRDML(saved));
    EXPECT_EQ(TvyRDMLUtil::GetDistanceArrayFromRDML(saved, InstalledPorts(), FAreas, table->PortTableOptions()).size(),
              2u);
    EXPECT_TRUE(FOpened.Urls.isEmpty());
}

// The target name depends on the type, not on the route file that was loaded. An empty Author
// shows that the sibling form was written.
TEST_F(RoutefilesTable, SiblingRoutesGoToTheTemporaryFolderAndAreOpened)
{
    const std::unique_ptr<TvyDistanceService> table = LoadedTable(FilePath(QStringLiteral("Trip.rdml")));
    const struct
    {
        TvyeRDMLType Type;
        const char *Name;
    } cases[] = {{vyertReckoner, "RDMLForRec3.rdmlerk"},
                 {vyertFixturedesk, "RDMLForFixturedesk.rdmlfxd"},
                 {vyertFixturedeskBusiness, "RDMLForFixturedeskBusiness.rdmlfxbd"}};
    for (const auto &entry : cases) {
        const QString path = FilePath(QString::fromLatin1(entry.Name));
        table->SaveRDML(entry.Type);
        EXPECT_TRUE(Deciphered(path).contains(QLatin1String("<Author></Author>"))) << entry.Name;
        ASSERT_FALSE(FOpened.Urls.isEmpty()) << entry.Name;
        // takeLast empties the record again, so the next round sees its own opening, and the last
        // check can show that the refused call opened nothing.
        EXPECT_EQ(FOpened.Urls.takeLast().toLocalFile(), path);
    }
    // The watch program's file needs its vessel and has a call of its own.
    EXPECT_THROW(table->SaveRDML(vyertShipwatch), EmtDataError);
    EXPECT_TRUE(FOpened.Urls.isEmpty());
}

// A table without ports and one with ports but no calculation get different messages. RouteTable
// puts its legs straight into the rows, so the table still counts as waiting for its distances.
TEST_F(RoutefilesTable, RouteIsSavedOnlyOnceTheTableHasItsDistances)
{
    ExpectWarning([&] { NewTable()->SaveRDML(vyertReckoner); },
                  QStringLiteral("Input ports and click Get Distance First"));
    ExpectWarning([&] { RouteTable()->SaveRDML(vyertReckoner); }, QStringLiteral("Click Get Distance first"));
    // The refusal must come before writing starts, so no file may be left.
    EXPECT_FALSE(QFileInfo::exists(FilePath(QStringLiteral("RDMLForRec3.rdmlerk"))));
}

// The first flag of SaveShipwatchRDML asks for the places, the second for the vessel. Both calls
// write the same path, so the count of 0 after the second also shows that the old content is gone.
TEST_F(RoutefilesTable, WatchProgramFileHoldsThePlacesAndTheVesselOnlyWhenAsked)
{
    const std::unique_ptr<TvyDistanceService> table = RouteTable();
    TmtrAISVessel vessel;
    vessel.Name = QStringLiteral("OCEAN STAR");
    vessel.IsValid = true;
    const QString path = FilePath(QStringLiteral("RDMLForShipwatch.rdmlswd"));

    table->SaveShipwatchRDML(vessel, true, false);
    EXPECT_EQ(Deciphered(path).count(QLatin1String("<Port ")), 3);
    EXPECT_FALSE(Deciphered(path).contains(QLatin1String("<AISVessel")));
    table->SaveShipwatchRDML(vessel, false, true);
    EXPECT_EQ(Deciphered(path).count(QLatin1String("<Port ")), 0);
    EXPECT_TRUE(Deciphered(path).contains(QLatin1String("vesselName=\"OCEAN STAR\"")));
}

// The order of places does not depend on which card is the base: the open area of the tonnage
// comes first, then loading, then discharging. Both of the first two cases therefore expect
// Hamburg, Rotterdam, Germany, Nowhere Port.
TEST_F(RoutefilesTable, CardFileGivesTheAreasOfItsCardsInOrderAndIsDeletedOnceRead)
{
    // Mixes a port, an area of type C and a port ID with an invented name; the last still gives a
    // place under the name from the card.
    const QString cargo = Cargo(Area(10001, "P", "Rotterdam") + QLatin1Char(',') + Area(7, "C", "Germany"),
                                Area(99999, "P", "Nowhere Port"));
    // With the three areas of the cargo card this makes 25 places.
    QStringList manyAreas;
    for (int area = 0; area < 22; ++area)
        manyAreas << Area(10001, "P", "Rotterdam");
    // Refused and Kept are separate because a file can be read and still not fit: too many places
    // are refused, yet the file is deleted. Text that is not card data is refused and stays on
    // disk.
    const struct
    {
        const char *Name;
        QString Text;
        QStringList Places; // empty: the table stays as it was
        bool Refused;
        bool Kept;
    } cases[] = {
        {"cargo base",
         CardFile(cargo, {Tonnage(Area(10012, "P", "Hamburg"))}),
         {QStringLiteral("Hamburg"), QStringLiteral("Rotterdam"), QStringLiteral("Germany"),
          QStringLiteral("Nowhere Port")},
         false,
         false},
        {"tonnage base",
         CardFile(Tonnage(Area(10012, "P", "Hamburg")), {cargo}),
         {QStringLiteral("Hamburg"), QStringLiteral("Rotterdam"), QStringLiteral("Germany"),
          QStringLiteral("Nowhere Port")},
         false,
         false},
        {"no matched card", CardFile(cargo, {}), {}, false, false},
        {"more places than rows", CardFile(Tonnage(manyAreas.join(QLatin1Char(','))), {cargo}), {}, true, false},
        {"not card data", QStringLiteral(R"({"base":{"type":"cargo"}})"), {}, true, true},
    };
    // A new table and a new file for each case, since a successful load changes the one and
    // deletes the other.
    for (const auto &entry : cases) {
        const std::unique_ptr<TvyDistanceService> table = RouteTable();
        const TableView before = ViewOf(*table);
        const QString path = FilePath(QStringLiteral("match.qxmd"));
        WriteText(path, entry.Text);
        if (entry.Refused)
            ExpectWarning([&] { table->LoadQXMD(path); }, QStringLiteral("Cannot load QBX data.\r\nPlease try again."));
        else
            table->LoadQXMD(path);
        if (entry.Places.isEmpty())
            EXPECT_EQ(ViewOf(*table), before) << entry.Name;
        else
            EXPECT_EQ(ViewOf(*table).Entries.mid(0, entry.Places.size()), entry.Places) << entry.Name;
        EXPECT_EQ(QFileInfo::exists(path), entry.Kept) << entry.Name;
    }
    const std::unique_ptr<TvyDistanceService> table = RouteTable();
    const TableView before = ViewOf(*table);
    table->LoadQXMD(FilePath(QStringLiteral("missing.qxmd")));
    EXPECT_EQ(ViewOf(*table), before);
}

// The names go into rows 0 to 6 and two are cleared, so the copy has to keep the gaps: Calais must
// still be in row 6 and not move up to row 4.
TEST_F(RoutefilesTable, CopiedRowsKeepTheirNumbersValuesAndTheDeparture)
{
    const std::unique_ptr<TvyDistanceService> source = NewTable();
    const QStringList names = {QStringLiteral("Rotterdam"), QStringLiteral("Antwerp"),    QStringLiteral("Hamburg"),
                               QStringLiteral("Le Havre"),  QStringLiteral("Felixstowe"), QStringLiteral("Ghent"),
                               QStringLiteral("Calais")};
    for (int row = 0; row < names.size(); ++row)
        source->SetPort(row, Port(names[row]));
    // Rows 2 and 5 empty: the place of row 6 lies beyond a cleared table's six rows.
    source->ClearPortItem(2);
    source->ClearPortItem(5);
    // Row 3, Le Havre, gets values of its own so that the copy can be checked field by field.
    source->SetSpeed(3, 11.5);
    source->SetWeahterFactor(3, 12);
    source->SetPortDays(3, 2.5);
    source->SetPortCharge(3, 45000);
    source->SetSecaOption(3, vyesoSecaInComingRoute);
    source->SetDeparture(45000.25);

    const std::unique_ptr<TvyDistanceService> target = NewTable();
    target->CopyPortList(source->PortItemArray());
    EXPECT_EQ(ViewOf(*target).Entries, ViewOf(*source).Entries);
    const std::shared_ptr<IvyPortTableItem> row = target->PortItemArray()[3];
    EXPECT_EQ(row->GetSpeed(), 11.5);
    EXPECT_EQ(row->GetWeatherFactor(), 12);
    EXPECT_EQ(row->GetPortDays(), 2.5);
    EXPECT_EQ(row->GetPortCharge(), 45000);
    // The SECA option is the one setting of this row that is expected not to come across.
    EXPECT_NE(row->GetSECAOption(), vyesoSecaInComingRoute);
    // The departure belongs to the first row, whichever rows carry other values.
    EXPECT_EQ(target->PortItemArray()[0]->GetDeparture(), 45000.25);
}
