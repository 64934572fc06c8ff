/*
 * Saves a known route table through TvyRDMLUtil in three file forms and compares the results with
 * the golden texts below, character for character. Other tests work the opposite way: they put
 * hand-made, damaged or empty files on disk and look at the legs, options or errors that reading
 * them gives. The ending of a path matters, since .rdml holds plain text while the longer endings
 * used here stand for enciphered text. TvyOption is shared by the whole process, so a test that
 * changes it relies on the flag being set back afterwards.
 */
#include "RoutefilesTestSupport.h"

#include "mtDataErrors.h"
#include "mtRegUtils.h"
#include "vyOption.h"
#include "vyRDMLUtil.h"
#include "vyUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

QString Golden(const char *AText)
{
    return QString::fromUtf8(AText);
}

// In this form waypoint_distance is measured from the point before, while distance runs on from
// the last named point: Hamburg has 18.6336551733 + 27.2772161109 = 45.9108712842, and the unnamed
// point shows 0. These figures need not add up to the section's Distance (246.8833509964 +
// 45.9108712842 is about 292.794, not 292.487). The totals are the sums of the sections, 292.487 +
// 325.4205 = 617.9075. The comparison is exact, so attribute order, the spelling of
// TotalDistnaceSECA and the final line break count too.
const char kShipNetGolden[] = R"RDML(<?xml version="1.0" encoding="UTF-8"?>
<RDML>
  <Header>
    <Title>Halvex Distance Route Data Markup Language</Title>
    <Author>SHIPNET</Author>
  </Header>
  <Body>
    <TotalDistance>617.9075</TotalDistance>
    <TotalDistnaceSECA>581.9958</TotalDistnaceSECA>
    <Speed>13.5</Speed>
    <Section>
      <FromPort>Rotterdam</FromPort>
      <ToPort>Hamburg</ToPort>
      <Distance>292.487</Distance>
      <DistanceSECA>256.5753</DistanceSECA>
      <WPList>
        <WayPoint wpid="0" name="Rotterdam" lon="4" lat="52" waypoint_distance="0" distance="0" seca="true" />
        <WayPoint wpid="50003" name="Kiel Canal (RP)" lon="9.6667" lat="54.3" waypoint_distance="246.8833509964" seca="false" distance="246.8833509964" />
        <WayPoint wpid="0" name="" lon="9.8" lat="54" waypoint_distance="18.6336551733" distance="0" seca="false" />
        <WayPoint wpid="0" name="Hamburg" lon="9.9" lat="53.55" waypoint_distance="27.2772161109" distance="45.9108712842" seca="true" />
      </WPList>
    </Section>
    <Section>
      <FromPort>Hamburg</FromPort>
      <ToPort>Felixstowe</ToPort>
      <Distance>325.4205</Distance>
      <DistanceSECA>325.4205</DistanceSECA>
      <WPList>
        <WayPoint wpid="0" name="Hamburg" lon="9.9" lat="53.55" waypoint_distance="0" distance="0" seca="true" />
        <WayPoint wpid="0" name="Felixstowe" lon="1.35" lat="51.95" waypoint_distance="325.9879964855" distance="325.9879964855" seca="true" />
      </WPList>
    </Section>
  </Body>
</RDML>
)RDML";
// Here the options stand before the sections, the way points carry no distances and the Author is
// empty. CanalBlock names what is closed: RouteTable shuts Suez and opens Panama, which gives
// SUEZ. A leg without routing points still gets an empty RPList element.
const char kSiblingGolden[] = R"RDML(<?xml version="1.0" encoding="UTF-8"?>
<RDML>
  <Header>
    <Title>Halvex Distance Route Data Markup Language</Title>
    <Author></Author>
  </Header>
  <Body>
    <TotalDistance>617.9075</TotalDistance>
    <TotalDistnaceSECA>581.9958</TotalDistnaceSECA>
    <Speed>13.5</Speed>
    <Rhumbline>True</Rhumbline>
    <VeerInterval>200</VeerInterval>
    <Piracy>9</Piracy>
    <UseLocalECA>True</UseLocalECA>
    <UseChinaLocalECA>False</UseChinaLocalECA>
    <CanalBlock>SUEZ</CanalBlock>
    <KielAllowed>True</KielAllowed>
    <EnglishChannel>False</EnglishChannel>
    <Section>
      <FromPort>Rotterdam</FromPort>
      <ToPort>Hamburg</ToPort>
      <Distance>292.487</Distance>
      <DistanceSECA>256.5753</DistanceSECA>
      <WPList>
        <WayPoint wpid="0" name="Rotterdam" lon="4" lat="52" />
        <WayPoint wpid="50003" name="Kiel Canal (RP)" lon="9.6667" lat="54.3" />
        <WayPoint wpid="0" name="" lon="9.8" lat="54" />
        <WayPoint wpid="0" name="Hamburg" lon="9.9" lat="53.55" />
      </WPList>
      <RPList>
        <RP wpid="50003" name="Kiel Canal (RP)" lon="9.6667" lat="54.3" wp_name="Kiel Canal (RP)" changed="false" rp_name="Kiel Canal (RP)" />
      </RPList>
    </Section>
    <Section>
      <FromPort>Hamburg</FromPort>
      <ToPort>Felixstowe</ToPort>
      <Distance>325.4205</Distance>
      <DistanceSECA>325.4205</DistanceSECA>
      <WPList>
        <WayPoint wpid="0" name="Hamburg" lon="9.9" lat="53.55" />
        <WayPoint wpid="0" name="Felixstowe" lon="1.35" lat="51.95" />
      </WPList>
      <RPList />
    </Section>
  </Body>
</RDML>
)RDML";
// Holds places and a vessel in place of legs, and has neither an Author nor totals. Rotterdam
// stands at 51.95, 4.14 here, not at the 52, 4 of the leg's first way point, so the legs are not
// the source of the positions. captainETA is empty because the test sets no such value on its
// vessel.
const char kShipwatchGolden[] = R"RDML(<?xml version="1.0" encoding="UTF-8"?>
<RDML>
  <Header>
    <Title>Halvex Distance Route Data Markup Language</Title>
  </Header>
  <Body>
    <Speed>13.5</Speed>
    <Rhumbline>True</Rhumbline>
    <VeerInterval>200</VeerInterval>
    <Piracy>9</Piracy>
    <UseLocalECA>True</UseLocalECA>
    <UseChinaLocalECA>False</UseChinaLocalECA>
    <CanalBlock>SUEZ</CanalBlock>
    <KielAllowed>True</KielAllowed>
    <EnglishChannel>False</EnglishChannel>
    <Port name="Rotterdam" wpid="20001" port_id="10001" lat="51.95" lon="4.14" />
    <Port name="Hamburg" wpid="20012" port_id="10012" lat="53.5333" lon="9.9333" />
    <Port name="Felixstowe" wpid="20029" port_id="10029" lat="51.95" lon="1.3167" />
    <AISVessel id="9876543210" vesselName="OCEAN STAR" type="Bulk Carrier" destinationWaypointId="1201" destination="HAMBURG" callSign="3FAB4" dwt="81500.5" received="2023-03-15 12:00" captainETA="" flag="Panama" mmsi="351234000" imo="9412345" speed="12.25" lat="52.25" lon="3.5" course="87.5" draft="11.2" navigationalStatus="Under way" isValid="true" />
  </Body>
</RDML>
)RDML";

// The legs as a file gives them back: no sequence numbers, no ECA texts.
std::vector<_DISTANCE_DATA> AsRead(std::vector<_DISTANCE_DATA> ALegs)
{
    // ALegs is a copy, so clearing it leaves the legs of the table as they are.
    for (_DISTANCE_DATA &leg : ALegs) {
        leg.FromPortSECA.clear();
        leg.ToPortSECA.clear();
        for (_WAYPOINT &point : leg.WayPoints) {
            point.Seq = 0;
            point.Seca.clear();
        }
        // Routing points carry a way point of their own, which the loop above does not reach.
        for (TmtrRoutingPoint &routingPoint : leg.RoutingPointArray) {
            routingPoint.WayPoint.Seq = 0;
            routingPoint.WayPoint.Seca.clear();
        }
    }
    return ALegs;
}

// The size check comes first because the loop indexes both lists by the same i. Being a fatal
// check inside a helper, it ends this function but not the test that called it. Passing false for
// AWithRoutingPoints leaves the routing points out of the comparison.
void ExpectSameLegs(const std::vector<_DISTANCE_DATA> &AActual, const std::vector<_DISTANCE_DATA> &AExpected,
                    bool AWithRoutingPoints)
{
    ASSERT_EQ(AActual.size(), AExpected.size());
    for (std::size_t i = 0; i < AActual.size(); ++i) {
        EXPECT_EQ(AActual[i].FromPort, AExpected[i].FromPort);
        EXPECT_EQ(AActual[i].ToPort, AExpected[i].ToPort);
        EXPECT_EQ(AActual[i].WayPoints, AExpected[i].WayPoints) << "leg " << i;
        if (AWithRoutingPoints) {
            EXPECT_EQ(AActual[i].RoutingPointArray, AExpected[i].RoutingPointArray) << "leg " << i;
        }
        // The golden files give leg distances to at most four decimals, so a figure read back can
        // be off by 0.00005 from rounding; 1e-4 leaves room for that.
        EXPECT_NEAR(static_cast<double>(AActual[i].Distance), static_cast<double>(AExpected[i].Distance), 1e-4);
        EXPECT_NEAR(static_cast<double>(AActual[i].SecaDistance), static_cast<double>(AExpected[i].SecaDistance), 1e-4);
    }
}

void WriteText(const QString &APath, const QString &AText)
{
    WriteBytes(APath, AText.toUtf8());
}

} // namespace

// Gives these tests a suite name of their own; the folder, the areas and the record of opened URLs
// come from RoutefilesTest.
class RoutefilesRDML : public RoutefilesTest
{};

// True as the last argument of SaveRDML gives the ShipNet form: plain UTF-8 on disk, recognised by
// IsShipNetRDML, and no URL opened afterwards.
TEST_F(RoutefilesRDML, ShipNetFileMatchesItsGoldenTextAndReadsBackToTheTable)
{
    const std::unique_ptr<TvyDistanceService> table = RouteTable();
    const QString path = FilePath(QStringLiteral("TripE.rdml"));
    TvyRDMLUtil::SaveRDML(path, table->DistanceDataArray(), *table->Total(), table->PortTableOptions(), FAreas, true);

    EXPECT_EQ(Utf8File(path), Golden(kShipNetGolden));
    EXPECT_TRUE(TvyRDMLUtil::IsShipNetRDML(path));
    EXPECT_TRUE(FOpened.Urls.isEmpty());
    // The file carries no routing points; the Kiel Canal point is the second
    // of four way points, so it is derived again.
    ExpectSameLegs(TvyRDMLUtil::GetDistanceArrayFromRDML(path, InstalledPorts(), FAreas, table->PortTableOptions()),
                   AsRead(table->DistanceDataArray()), true);
}

// With false as the last argument the same table comes out enciphered and the finished file is
// opened, so FOpened must hold exactly one URL.
TEST_F(RoutefilesRDML, SiblingFileMatchesItsGoldenTextAndIsOpened)
{
    const std::unique_ptr<TvyDistanceService> table = RouteTable();
    const QString path = FilePath(QStringLiteral("RDMLForRec3.rdmlerk"));
    TvyRDMLUtil::SaveRDML(path, table->DistanceDataArray(), *table->Total(), table->PortTableOptions(), FAreas, false);

    EXPECT_EQ(Deciphered(path), Golden(kSiblingGolden));
    // Looks at the raw bytes: a file on disk that began like the golden text would not be
    // enciphered.
    EXPECT_NE(ReadBytes(path).left(5), QByteArray("<?xml"));
    // Fatal, because first() needs a list that is not empty.
    ASSERT_EQ(FOpened.Urls.size(), 1);
    EXPECT_EQ(FOpened.Urls.first().toLocalFile(), path);
}

TEST_F(RoutefilesRDML, SiblingFileReadsBackAsAnIncomingFileWithItsOptions)
{
    const std::unique_ptr<TvyDistanceService> table = RouteTable();
    const QString path = FilePath(QStringLiteral("back.rdmldrk"));
    // The flag is true just while the file is written. It is false again before reading, so the
    // true expected further down has to come out of the file. It stays true when the test ends;
    // the RoutefilesTest constructor clears it for the next one.
    TvyOption::GetInstance().SetUseDoverTSS(true);
    TvyRDMLUtil::SaveRDML(path, table->DistanceDataArray(), *table->Total(), table->PortTableOptions(), FAreas, false);
    TvyOption::GetInstance().SetUseDoverTSS(false);

    // Fresh options, not those of the table, so that a setting lost in the file is not hidden by
    // the one it was saved from.
    TvyPortTableOptions options;
    TvyRDMLUtil::ApplyNavigationOptionByRDML(path, options);
    EXPECT_TRUE(options.UseRhumbline());
    EXPECT_EQ(options.VeerPointInterval(), 200);
    EXPECT_FALSE(options.IsPassingSuezCanal());
    EXPECT_TRUE(options.IsPassingPanamaCanal());
    EXPECT_TRUE(options.IsPassingKielCanal());
    EXPECT_EQ(static_cast<double>(options.DefaultSpeed()), 13.5);
    EXPECT_TRUE(TvyOption::GetInstance().UseDoverTSS());
    ExpectSameLegs(TvyRDMLUtil::GetDistanceArrayFromRDML(path, InstalledPorts(), FAreas, options),
                   AsRead(table->DistanceDataArray()), true);
}

TEST_F(RoutefilesRDML, ShipwatchFileMatchesItsGoldenTextAndStartsTheProgram)
{
    const std::unique_ptr<TvyDistanceService> table = RouteTable();
    // The program stand-in notes the argument it was started with.
    QDir(FilePath(QStringLiteral("watch"))).mkpath(QStringLiteral("."));
    const QString program = FilePath(QStringLiteral("watch/HalvexShipwatch.exe"));
    const QString started = FilePath(QStringLiteral("started.txt"));
    // Written whole, then renamed: once the note exists it is complete.
    WriteText(program, QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\n").arg(started));
    // Without the execute permission the script could not be started; its first line has the
    // system run it through the shell.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    RegWriteString(QString::fromLatin1(kShipwatchAISRegistryKey), QStringLiteral("InstallDir"),
                   FilePath(QStringLiteral("watch")), RegCurrentUser);

    TmtrAISVessel vessel;
    // Larger than 4294967295, so the ID has to pass through in more than 32 bits.
    vessel.ID = 9876543210LL;
    vessel.Name = QStringLiteral("OCEAN STAR");
    vessel.VesselType = QStringLiteral("Bulk Carrier");
    vessel.DestinationWPID = 1201;
    vessel.Destination = QStringLiteral("HAMBURG");
    vessel.CallSign = QStringLiteral("3FAB4");
    vessel.HasDWT = true;
    vessel.DWT = 81500.5;
    // Counts days from 30 December 1899: 45000 is 15 March 2023 and .5 is noon, which gives the
    // received text 2023-03-15 12:00.
    vessel.ReceivedTime = 45000.5;
    vessel.Flag = QStringLiteral("Panama");
    vessel.MMSI = 351234000;
    vessel.IMO = 9412345;
    vessel.Speed = 12.25L;
    // Longitude comes first: the golden text has lon 3.5 and lat 52.25.
    vessel.Position = TGeoPoint::Create(3.5, 52.25);
    vessel.Angle = 87.5;
    vessel.Draft = 11.2;
    vessel.Status = QStringLiteral("Under way");
    vessel.IsValid = true;
    const QString path = FilePath(QStringLiteral("RDMLForShipwatch.rdmlswd"));
    TvyRDMLUtil::SaveRDML(path, table->SelectedPortArray(), vessel, true, table->PortTableOptions());

    EXPECT_EQ(Deciphered(path), Golden(kShipwatchGolden));
    // The program may still be running when SaveRDML returns, so the test looks for its note at
    // intervals of 50 ms, up to 200 times or about ten seconds. If no note appears, the comparison
    // below fails.
    for (int wait = 0; wait < 200 && !QFileInfo::exists(started); ++wait)
        QThread::msleep(50);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(started)), path);
}

// The section holds a WPList with the point X and after it a WPData block; the points of the block
// replace the earlier one and do not join it. Records carry an id and a position but no name, so
// the expected names are empty.
TEST_F(RoutefilesRDML, WPDataBlockGivesItsWholeRecordsAndTheLaterListWins)
{
    // 45 bytes: two records and a rest of five that is ignored.
    const QByteArray block = WayPointRecord(7, 4.5, 52.5) + WayPointRecord(8, 1.25, 51.75) + QByteArray(5, 'x');
    const QString base64 = WPDataText(block);
    const QString path = FilePath(QStringLiteral("wp.rdml"));
    WriteText(path, PlainRoute(QStringLiteral("<Section><FromPort>A</FromPort><ToPort>B</ToPort>"
                                              "<WPList><WayPoint wpid=\"1\" name=\"X\" lon=\"0\" lat=\"0\"/></WPList>"
                                              "<WPData>%1</WPData></Section>")
                                   .arg(base64)));

    const std::vector<_DISTANCE_DATA> legs =
        TvyRDMLUtil::GetDistanceArrayFromRDML(path, InstalledPorts(), FAreas, TvyPortTableOptions());
    ASSERT_EQ(legs.size(), 1u);
    const std::vector<_WAYPOINT> expected = {_WAYPOINT{7, QString(), 4.5, 52.5, 0, QString()},
                                             _WAYPOINT{8, QString(), 1.25, 51.75, 0, QString()}};
    EXPECT_EQ(legs[0].WayPoints, expected);
    // The section states no Distance, so a figure above zero must have been worked out from the
    // points.
    EXPECT_GT(legs[0].Distance, 0.0L);
    // PlainRoute writes x as the Author, and the .rdml ending by itself does not make a ShipNet
    // file.
    EXPECT_FALSE(TvyRDMLUtil::IsShipNetRDML(path));
}

// Spoils one good file in two ways and offers both plain and enciphered. Reading must end in
// EConvertError, not in a shorter list of legs, and the file must stay on disk, unlike an empty
// incoming one, which is deleted.
TEST_F(RoutefilesRDML, DamagedAndTruncatedFilesOfEachKindAreRefused)
{
    const std::unique_ptr<TvyDistanceService> table = RouteTable();
    const QString shipNet = FilePath(QStringLiteral("whole.rdml"));
    TvyRDMLUtil::SaveRDML(shipNet, table->DistanceDataArray(), *table->Total(), table->PortTableOptions(), FAreas,
                          true);
    const QByteArray plain = ReadBytes(shipNet);
    // A cut in the middle leaves elements unclosed, so the XML itself is broken.
    const QByteArray half = plain.left(plain.size() / 2);
    QByteArray badID = plain;
    // This text is still well-formed XML; what cannot be read is the number 5x003.
    badID.replace("wpid=\"50003\"", "wpid=\"5x003\"");

    // The ending tells the reader whether to decipher, so an enciphered case needs both a longer
    // ending and CryptWholeFile. The same call enciphers here and deciphers in Deciphered.
    const struct
    {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"cut.rdml", half},
        {"cut.rdmldrk", TvyRDMLUtil::CryptWholeFile(half)},
        {"badid.rdml", badID},
        {"badid.rdmldfx", TvyRDMLUtil::CryptWholeFile(badID)},
        // Plain text where a sibling's enciphered file belongs deciphers to noise.
        {"plain.rdmldfxb", plain},
    };
    for (const auto &entry : cases) {
        const QString path = FilePath(QString::fromLatin1(entry.Name));
        WriteBytes(path, entry.Bytes);
        EXPECT_THROW(TvyRDMLUtil::GetDistanceArrayFromRDML(path, InstalledPorts(), FAreas, TvyPortTableOptions()),
                     delphi::EConvertError)
            << entry.Name;
        EXPECT_TRUE(QFileInfo::exists(path)) << entry.Name;
    }
    // Reads the cut.rdml that the loop left on disk.
    EXPECT_THROW(TvyRDMLUtil::IsShipNetRDML(FilePath(QStringLiteral("cut.rdml"))), delphi::EConvertError);
}

// A file of no bytes is not treated as damaged: reading returns an empty list without throwing and
// removes the file.
TEST_F(RoutefilesRDML, EmptyIncomingFileIsDeletedAndGivesNothing)
{
    const QString path = FilePath(QStringLiteral("empty.rdmldrk"));
    WriteBytes(path, QByteArray());
    EXPECT_TRUE(TvyRDMLUtil::GetDistanceArrayFromRDML(path, InstalledPorts(), FAreas, TvyPortTableOptions()).empty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The first file puts a readable speed and Rhumbline in front of a KielAllowed that cannot be
// read. Neither may reach the options, so the values have to be checked before the first one is
// applied.
TEST_F(RoutefilesRDML, OptionsAreAppliedOnlyWhenAllOfThemRead)
{
    const QString path = FilePath(QStringLiteral("options.rdml"));
    WriteText(path, PlainRoute(QStringLiteral("<Speed>11,5</Speed><Rhumbline>True</Rhumbline>"
                                              "<KielAllowed>maybe</KielAllowed>")));
    TvyPortTableOptions options;
    EXPECT_THROW(TvyRDMLUtil::ApplyNavigationOptionByRDML(path, options), delphi::EConvertError);
    EXPECT_FALSE(options.UseRhumbline());
    EXPECT_EQ(static_cast<double>(options.DefaultSpeed()), 0.0);

    // The same options object, now with readable values: 1 counts as true, case does not matter,
    // and the decimal comma of 11,5 gives 11.5.
    WriteText(path,
              PlainRoute(QStringLiteral("<Speed>11,5</Speed><Rhumbline>1</Rhumbline><KielAllowed>FALSE</KielAllowed>"
                                        "<UseChinaLocalECA>tRuE</UseChinaLocalECA>")));
    TvyRDMLUtil::ApplyNavigationOptionByRDML(path, options);
    EXPECT_TRUE(options.UseRhumbline());
    EXPECT_FALSE(options.IsPassingKielCanal());
    EXPECT_EQ(static_cast<double>(options.DefaultSpeed()), 11.5);
    EXPECT_TRUE(TvyOption::GetInstance().UseChinaLocalECA());
    // TvyOption outlives the test, so the flag is put back.
    TvyOption::GetInstance().SetUseChinaLocalECA(false);
}

// CanalBlock names the canal to stay out of, so SUEZ closes Suez and leaves Panama open. A text
// that is not known, such as OTHER, closes both.
TEST_F(RoutefilesRDML, CanalBlockChoosesThePassableCanals)
{
    const struct
    {
        const char *Text;
        bool Suez;
        bool Panama;
    } cases[] = {{"NONE", true, true},
                 {"SUEZ", false, true},
                 {"PANAMA", true, false},
                 {"both", false, false},
                 {"OTHER", false, false}};
    const QString path = FilePath(QStringLiteral("canal.rdml"));
    for (const auto &entry : cases) {
        WriteText(path, PlainRoute(QStringLiteral("<CanalBlock>%1</CanalBlock>").arg(QString::fromLatin1(entry.Text))));
        // Made anew in the loop, so a canal closed by the case before cannot carry over.
        TvyPortTableOptions options;
        TvyRDMLUtil::ApplyNavigationOptionByRDML(path, options);
        EXPECT_EQ(options.IsPassingSuezCanal(), entry.Suez) << entry.Text;
        EXPECT_EQ(options.IsPassingPanamaCanal(), entry.Panama) << entry.Text;
    }
}

// The Kiel point stands second in both lists. Among four points it becomes a routing point; among
// three it does not. Its name attribute is empty, so the name expected below cannot come from
// there.
TEST_F(RoutefilesRDML, RoutingPointsAreDerivedOnlyFromInnerWayPoints)
{
    const QString kiel = QStringLiteral("<WayPoint wpid=\"50003\" name=\"\" lon=\"9.6667\" lat=\"54.3\"/>");
    const QString other = QStringLiteral("<WayPoint wpid=\"0\" name=\"\" lon=\"9\" lat=\"54\"/>");
    const QString path = FilePath(QStringLiteral("derive.rdml"));
    // This form of arg fills the markers in one pass wherever they occur, which gives other, kiel,
    // other, other for the first section and other, kiel, other for the second.
    WriteText(path, PlainRoute(QStringLiteral("<Section><WPList>%1%2%3%4</WPList></Section>"
                                              "<Section><WPList>%1%2%3</WPList></Section>")
                                   .arg(other, kiel, other, other)));
    const std::vector<_DISTANCE_DATA> legs =
        TvyRDMLUtil::GetDistanceArrayFromRDML(path, InstalledPorts(), FAreas, TvyPortTableOptions());
    ASSERT_EQ(legs.size(), 2u);
    ASSERT_EQ(legs[0].RoutingPointArray.size(), 1u);
    EXPECT_EQ(legs[0].RoutingPointArray[0].Name, QStringLiteral("Kiel Canal (RP)"));
    EXPECT_EQ(legs[0].RoutingPointArray[0].WayPoint.ID, 50003);
    EXPECT_TRUE(legs[1].RoutingPointArray.empty());
}
