/*
 * Checks the installed port data itself, so a change to the data can fail these tests with no
 * change to the code. SetUp loads the file into a TmtPTDFile, and the tests query it by name, ID,
 * way point and country. Two tests also decode the same bytes into plain records, map entries and
 * turn pairs, which shows whether the lookups drop or merge anything. The first test goes one step
 * further and compares the decoded content with the readable sources, and the last one sets the
 * port positions against the emission control areas.
 */
#include "PortsTestSupport.h"

#include "mtPGNFile.h"
#include "mtPTDFile.h"
#include "mtPortSource.h"

#include <QFile>

#include <cmath>
#include <cstring>
#include <map>

// "ports.ptd" as the build writes it beside the program from data/ports,
// read as the program reads it.

namespace {

// A file that does not open is reported but does not end the caller, because a fatal assertion
// needs a function returning void. The result is then an empty array.
QByteArray InstalledBytes()
{
    QFile file(InstalledFile(QStringLiteral("ports.ptd")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Even-odd ray casting, independent of the program's own point tests.
bool Inside(const TGeoPolygon &APolygon, double ALongitude, double ALatitude)
{
    // The ray runs east from the point, and each edge it crosses flips the result. For a square
    // from 0 to 10 degrees both ways and a point at 5, 5, only the edge at longitude 10 lies
    // ahead: one flip, inside. From longitude 15 no edge lies ahead, so the point is outside.
    bool inside = false;
    // Starting j at the last vertex includes the closing edge. An empty polygon never enters the
    // loop and gives false.
    for (std::size_t i = 0, j = APolygon.size() - 1; i < APolygon.size(); j = i++) {
        const TGeoPoint &a = APolygon[i];
        const TGeoPoint &b = APolygon[j];
        // An edge counts only when its ends lie on different sides of the point's latitude. This
        // keeps the division below from having a zero divisor, and a vertex exactly on the ray is
        // not counted twice where the outline passes through it.
        if ((a.Latitude > ALatitude) != (b.Latitude > ALatitude)
            && ALongitude
                   < a.Longitude + (ALatitude - a.Latitude) * (b.Longitude - a.Longitude) / (b.Latitude - a.Latitude))
            inside = !inside;
    }
    return inside;
}

class PortsSampleData : public PortsTest
{
protected:
    // A failed load is fatal here, so GoogleTest skips the test body and no test queries an empty
    // list.
    void SetUp() override
    {
        PortsTest::SetUp();
        ASSERT_TRUE(FPorts.LoadFromFile(InstalledFile(QStringLiteral("ports.ptd")), false));
    }

    TmtPTDFile FPorts;
};

TEST_F(PortsSampleData, HoldsRealPortsRoutingPointsAndAlternativeNamesInPriorityOrder)
{
    const ptdfile::TmtPTDContent content =
        ptdfile::DecodeFile(InstalledFile(QStringLiteral("ports.ptd")), InstalledBytes(), false);
    std::map<char, int> byType;
    for (std::size_t i = 0; i < content.Ports.size(); ++i) {
        const _PTD_PORT &record = content.Ports[i];
        ++byType[record.NameType];
        // Equal priorities may follow each other; only a rise from one record to the next fails.
        if (i > 0) {
            EXPECT_GE(+content.Ports[i - 1].Priority, +record.Priority) << PTDText(record.Name).toStdString();
        }
        // An alternative name carries the ID of its port, and GetPortByID answers with the port's
        // main record, so both must agree on way point and position. The unary plus hands the
        // macro a value instead of a reference to the record's field.
        if (record.NameType == kPTDNameTypeAlternative) {
            const PPTD_PORT port = FPorts.GetPortByID(record.ID);
            ASSERT_NE(port, nullptr) << PTDText(record.Name).toStdString();
            EXPECT_EQ(+port->WPID, +record.WPID);
            EXPECT_EQ(+port->Latitude, +record.Latitude);
            EXPECT_EQ(+port->Longitude, +record.Longitude);
        }
    }
    EXPECT_GE(byType['P'], 300);
    EXPECT_GT(byType['A'], 0);
    EXPECT_GT(byType['R'], 0);
    // The three lookups above insert a missing key with count 0, so the map has at least three
    // entries by now. Exactly three means that no record has a type other than P, A or R.
    EXPECT_EQ(byType.size(), 3u);
    // The name list drops a second record whose name differs at most in letter case, so equal
    // counts rule out such duplicates.
    EXPECT_EQ(FPorts.PortCount(), static_cast<int>(content.Ports.size())) << "every name is listed once";
    EXPECT_FALSE(content.RPMap.empty());
    EXPECT_FALSE(content.TurnPairs.empty());

    // What the build wrote is what the sources say.
    const ptdfile::TmtPTDContent source = ReadPortSource(PortSourceFolder());
    // The sizes must match before the memcmp, which reads as many records from the source as the
    // file holds. It compares raw bytes, so even unused bytes within a record have to be the same.
    ASSERT_EQ(source.Ports.size(), content.Ports.size());
    EXPECT_EQ(std::memcmp(source.Ports.data(), content.Ports.data(), content.Ports.size() * sizeof(_PTD_PORT)), 0);
    EXPECT_EQ(source.RPMap, content.RPMap);
    EXPECT_EQ(source.TurnPairs, content.TurnPairs);
    EXPECT_EQ(source.JsonTail, content.JsonTail);
}

TEST_F(PortsSampleData, KnownPortsLieWhereTheyAre)
{
    struct Place
    {
        const char *Name;
        double Latitude;
        double Longitude;
        const char *Code;
    };
    const Place places[] = {
        {"Rotterdam", 51.92, 4.20, "NL"},  {"Hamburg", 53.54, 9.97, "DE"},    {"Singapore", 1.27, 103.82, "SG"},
        {"Shanghai", 31.30, 121.55, "CN"}, {"Busan", 35.10, 129.05, "KR"},    {"Yokohama", 35.45, 139.65, "JP"},
        {"Jebel Ali", 25.01, 55.06, "AE"}, {"Durban", -29.87, 31.03, "ZA"},   {"Cape Town", -33.91, 18.43, "ZA"},
        {"Santos", -23.96, -46.31, "BR"},  {"Sydney", -33.90, 151.20, "AU"},  {"Los Angeles", 33.73, -118.26, "US"},
        {"Houston", 29.73, -95.20, "US"},  {"Felixstowe", 51.95, 1.32, "GB"},
    };
    for (const Place &place : places) {
        SCOPED_TRACE(place.Name);
        const PPTD_PORT port = FPorts.GetPort(QString::fromUtf8(place.Name));
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->NameType, kPTDNameTypePort);
        // The tolerance of 0.2 degrees is about 22 km from north to south: Rotterdam may lie
        // between 51.72 and 52.12.
        EXPECT_NEAR(+port->Latitude, place.Latitude, 0.2);
        EXPECT_NEAR(+port->Longitude, place.Longitude, 0.2);
        EXPECT_EQ(PTDText(port->CountryCode2), QString::fromUtf8(place.Code));
        // The UN code has to start with the same two letters as the country code.
        EXPECT_EQ(PTDText(port->UNCODE).left(2), QString::fromUtf8(place.Code));
    }
    EXPECT_EQ(FPorts.GetPort(QStringLiteral("Lübeck"))->NameType, kPTDNameTypePort) << "ANSI letters read back";
}

TEST_F(PortsSampleData, RoutingPointsCoverTheCanalsStraitsAndCapes)
{
    // Routing points have no real country; they are grouped under this name, which makes the whole
    // set reachable with one lookup.
    const PPTD_COUNTRY routingPoints = FPorts.GetCountry(QStringLiteral("Routing Points"));
    ASSERT_NE(routingPoints, nullptr);
    QStringList names;
    for (const PPTD_PORT point : routingPoints->Ports) {
        EXPECT_EQ(point->NameType, kPTDNameTypeRoutingPoint);
        EXPECT_EQ(+point->ID, 0);
        names.append(PTDText(point->Name));
        EXPECT_TRUE(names.back().endsWith(QLatin1String(" (RP)"))) << names.back().toStdString();
        EXPECT_TRUE(FPorts.IsRoutingPoint(point->WPID));
    }
    // Each word needs to be only a part of some routing point's name.
    for (const char *passage : {"Suez", "Panama", "Kiel", "Gibraltar", "Dover", "Malacca", "Good Hope", "Horn",
                                "Bosporus", "Hormuz", "Bab"}) {
        SCOPED_TRACE(passage);
        EXPECT_FALSE(names.filter(QString::fromUtf8(passage), Qt::CaseInsensitive).isEmpty());
    }

    // GetTurnRoutingPoints leaves out a place the file lacks, so one unresolved way point makes
    // the sum smaller than the number of pairs.
    int turnPlaces = 0;
    for (const PPTD_PORT point : routingPoints->Ports)
        turnPlaces += static_cast<int>(FPorts.GetTurnRoutingPoints(PTDText(point->Name)).size());
    const ptdfile::TmtPTDContent content =
        ptdfile::DecodeFile(InstalledFile(QStringLiteral("ports.ptd")), InstalledBytes(), false);
    EXPECT_EQ(turnPlaces, static_cast<int>(content.TurnPairs.size())) << "every turn pair names a place of the file";
    // A mapped way point must lead to the same record as the routing point it is mapped to.
    for (const TmtPTDPair &pair : content.RPMap)
        EXPECT_EQ(FPorts.GetRoutingPoint(pair.Second), FPorts.GetRoutingPoint(pair.First)) << pair.Second;
}

TEST_F(PortsSampleData, EveryAliasCountryHasPorts)
{
    // Several spellings stand for one country, and each must find an entry with at least one port.
    for (const char *country :
         {"Canada", "U.S.A", "USA", "United States", "Australia", "British", "UK", "United Kingdom", "Korea", "FYROM",
          "F.Y.R.O.M.", "Macedonia", "UAE", "United Arab Emirates"}) {
        SCOPED_TRACE(country);
        const PPTD_COUNTRY found = FPorts.GetCountry(QString::fromUtf8(country));
        ASSERT_NE(found, nullptr);
        EXPECT_GT(found->PortCount, 0);
        EXPECT_EQ(found->Code2.size(), 2);
    }
    EXPECT_EQ(FPorts.GetCountry(QStringLiteral("USA"))->PortCount,
              FPorts.GetCountry(QStringLiteral("U.S.A"))->PortCount);
}

TEST_F(PortsSampleData, TheEuEtsListNamesPortsOfTheFile)
{
    // Without this check an empty list would pass the loop below unnoticed.
    ASSERT_FALSE(FPorts.EUETSPortNameList().isEmpty());
    for (const QString &name : FPorts.EUETSPortNameList())
        EXPECT_NE(FPorts.GetPort(name), nullptr) << name.toStdString();
    for (const char *name : {"Rotterdam", "Hamburg", "Piraeus", "Gdansk"})
        EXPECT_TRUE(FPorts.IsEUETSPort(QString::fromUtf8(name))) << name;
    for (const char *name : {"Felixstowe", "Singapore", "Istanbul", "Suez Canal (RP)"})
        EXPECT_FALSE(FPorts.IsEUETSPort(QString::fromUtf8(name))) << name;
}

TEST_F(PortsSampleData, EveryEmissionControlAreaHoldsPorts)
{
    // The one area without a sample port: the Xijiang inland river
    // (localeca.pgn, second area); the sample's Pearl River ports, Guangzhou
    // at Nansha, Shenzhen and Hong Kong, lie east of it.
    const auto withoutPorts = [](const QString &AFile, int AArea) {
        // Areas count from 0, so index 1 is the second area.
        return AFile == QLatin1String("localeca.pgn") && AArea == 1;
    };
    for (const char *file : {"seca2.pgn", "localeca.pgn", "localeca2.pgn"}) {
        TmtPGNFile areas;
        areas.LoadFromFile(InstalledFile(QString::fromUtf8(file)), false);
        // A file without areas would skip the loop and pass, so it is fatal here.
        ASSERT_GT(areas.PolyDataCount(), 0) << file;
        for (int a = 0; a < areas.PolyDataCount(); ++a) {
            if (withoutPorts(QString::fromUtf8(file), a))
                continue;
            const TPolyData area = areas.GetPolyData(a);
            int inside = 0;
            for (int i = 0; i < FPorts.PortCount(); ++i) {
                const PPTD_PORT port = FPorts.GetPort(i);
                // Only main port records count: a routing point or an alternative name inside the
                // area does not satisfy the test.
                if (port->NameType == kPTDNameTypePort && Inside(area.Polygon, port->Longitude, port->Latitude))
                    ++inside;
            }
            EXPECT_GT(inside, 0) << file << " area " << a;
        }
    }
}

} // namespace
