/*
 * Sets up what the route file tests share: a table with two known legs, and helpers that read
 * files back or build their raw parts. RouteTable fixes the figures the golden texts are compared
 * with, so a change to its options or points changes the expected files too.
 */
#include "RoutefilesTestSupport.h"

#include "AnsiCodePage.h"
#include "Base64.h"
#include "InstallationSettings.h"
#include "RC4.h"
#include "mtGlobeCalcUtil.h"
#include "vyOption.h"
#include "vyRDMLUtil.h"

#include <cstring>

RoutefilesTest::RoutefilesTest()
{
    // TvyOption is one instance for the whole process but is given the address of a member of this
    // fixture. That address holds for one test, so the constructor sets it again for the next.
    TvyOption &option = TvyOption::GetInstance();
    option.Initialize(&FNetworkOptions);
    option.SetUseDoverTSS(false);
}

std::unique_ptr<TvyDistanceService> RoutefilesTest::RouteTable()
{
    std::unique_ptr<TvyDistanceService> table = NewTable();
    table->ChangeNavigationFormula(true, 200);
    table->ChangeCanalPassSUEZ(false);
    table->ChangeCanalPassPANAMA(true);
    table->ChangeCanalPassKIEL(true);
    table->ChangeDefaultSpeed(13.5);
    table->SetPort(0, Port(QStringLiteral("Rotterdam")));
    table->SetPort(1, Port(QStringLiteral("Hamburg")));
    table->SetPort(2, Port(QStringLiteral("Felixstowe")));

    const _WAYPOINT kiel{50003, QStringLiteral("Kiel Canal (RP)"), 9.6667, 54.3, 0, QString()};
    _DISTANCE_DATA first;
    first.FromPort = QStringLiteral("Rotterdam");
    first.ToPort = QStringLiteral("Hamburg");
    first.WayPoints = {_WAYPOINT{0, QStringLiteral("Rotterdam"), 4.0, 52.0, 0, QString()}, kiel,
                       _WAYPOINT{0, QString(), 9.8, 54.0, 0, QString()},
                       _WAYPOINT{0, QStringLiteral("Hamburg"), 9.9, 53.55, 0, QString()}};
    first.RoutingPointArray = {TmtrRoutingPoint{kiel, QStringLiteral("Kiel Canal (RP)"), false}};
    _DISTANCE_DATA second;
    second.FromPort = QStringLiteral("Hamburg");
    second.ToPort = QStringLiteral("Felixstowe");
    second.WayPoints = {_WAYPOINT{0, QStringLiteral("Hamburg"), 9.9, 53.55, 0, QString()},
                        _WAYPOINT{0, QStringLiteral("Felixstowe"), 1.35, 51.95, 0, QString()}};
    // The figures a distance reply carries for these legs.
    for (_DISTANCE_DATA *leg : {&first, &second}) {
        leg->Distance =
            TmtGlobeCalcUtil::GetDistanceByWaypoints(leg->WayPoints, true, 200, TAtlasUnitTypes::NauticalMile);
        leg->SecaDistance = TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(leg->WayPoints, FAreas.GetSECAArrayList(),
                                                                         true, 200, TAtlasUnitTypes::NauticalMile);
    }
    const TvyDistanceService::TPortItemArray rows = table->PortItemArray();
    // A leg is stored in the row where it ends, so row 0 gets none.
    rows[1]->SetDistanceData(first);
    rows[2]->SetDistanceData(second);
    table->SetDeparture(0);
    return table;
}

// Running the cipher a second time gives back the text.
QString RoutefilesTest::Deciphered(const QString &APath)
{
    return FromAnsi(TvyRDMLUtil::CryptWholeFile(ReadBytes(APath)));
}

QString RoutefilesTest::Utf8File(const QString &APath)
{
    return QString::fromUtf8(ReadBytes(APath));
}

QString RoutefilesTest::WPDataText(const QByteArray &ARecords)
{
    // Enciphered first and encoded second, since the cipher's output is binary and could not stand
    // in XML.
    QString base64 = QString::fromLatin1(Base64Encode(Rc4CryptBuffer(InstallationSettings::WayPointKey(), ARecords)));
    return base64.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QByteArray RoutefilesTest::WayPointRecord(std::int32_t AID, double ALongitude, double ALatitude)
{
    // Packed without gaps: ID at 0, longitude at 4, latitude at 12, 20 bytes in total. Copying
    // bytes avoids the padding a struct could add before the doubles.
    QByteArray record(20, '\0');
    std::memcpy(record.data(), &AID, 4);
    std::memcpy(record.data() + 4, &ALongitude, 8);
    std::memcpy(record.data() + 12, &ALatitude, 8);
    return record;
}

QString RoutefilesTest::PlainRoute(const QString &ABody)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RDML><Header><Author>x</Author></Header><Body>%1"
               "</Body></RDML>\n")
        .arg(ABody);
}
