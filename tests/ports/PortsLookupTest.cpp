#include "PortsTestSupport.h"

#include "mtPTDFile.h"

#include <vector>

// Finding records by name, ID and way point, routing points directly and
// through the map, the places of a routing point's turn and the EU ETS names.

namespace {

class PortsLookup : public PortsTest
{
protected:
    void SetUp() override
    {
        PortsTest::SetUp();
        ptdfile::TmtPTDContent content;
        content.Ports = {
            PortRecord(1, 101, QStringLiteral("Rotterdam"), QStringLiteral("Netherlands"), QStringLiteral("NL"), 5),
            PortRecord(2, 102, QStringLiteral("Antwerp"), QStringLiteral("Belgium"), QStringLiteral("BE"), 5),
            PortRecord(2, 102, QStringLiteral("Antwerpen"), QStringLiteral("Belgium"), QStringLiteral("BE"), 5,
                       kPTDNameTypeAlternative),
            PortRecord(3, 103, QStringLiteral("ROTTERDAM"), QStringLiteral("Elsewhere"), QStringLiteral("XX"), 4),
            PortRecord(4, 104, QStringLiteral("Hamburg"), QStringLiteral("Germany"), QStringLiteral("DE"), 4),
            RoutingPointRecord(501, QStringLiteral("Suez Canal (RP)"), 2),
            RoutingPointRecord(502, QStringLiteral("Cape of Good Hope (RP)"), 2),
            RoutingPointRecord(503, QStringLiteral("Kiel Canal (RP)"), 2),
            PortRecord(5, 501, QStringLiteral("Suez"), QStringLiteral("Egypt"), QStringLiteral("EG"), 1),
        };
        // 503 is a routing point that is also mapped to a routing point the file lacks.
        content.RPMap = {{501, 601}, {501, 602}, {599, 603}, {599, 503}};
        content.TurnPairs = {{502, 501}, {501, 502}, {501, 999}, {501, 104}, {503, 501}, {503, 102}};
        content.JsonTail = ptdfile::EncodeEuEtsTail({QStringLiteral("Rotterdam"), QStringLiteral("Antwerpen")});
        WriteContent(File(QStringLiteral("ports.ptd")), content);
        ASSERT_TRUE(FPorts.LoadFromFile(File(QStringLiteral("ports.ptd")), false));
    }

    PPTD_PORT Named(const char *AName) const { return FPorts.GetPort(QString::fromUtf8(AName)); }

    TmtPTDFile FPorts;
};

TEST_F(PortsLookup, NamesIgnoreLetterCaseAndTheFirstRecordWins)
{
    ASSERT_EQ(FPorts.PortCount(), 8) << "one name list entry per name";
    const PPTD_PORT rotterdam = Named("rotterdam");
    ASSERT_NE(rotterdam, nullptr);
    EXPECT_EQ(+rotterdam->ID, 1);
    EXPECT_EQ(Named("ROTTERDAM"), rotterdam);
    EXPECT_EQ(Named("Rotterdam "), nullptr) << "whole names only";
    EXPECT_EQ(Named("Rotter"), nullptr);
    EXPECT_EQ(Named(""), nullptr);
    // The second record is still owned: it is the one its ID finds.
    ASSERT_NE(FPorts.GetPortByID(3), nullptr);
    EXPECT_EQ(PTDText(FPorts.GetPortByID(3)->CountryName), QStringLiteral("Elsewhere"));
}

TEST_F(PortsLookup, TheIndexRunsInNameOrder)
{
    std::vector<QString> names;
    for (int i = 0; i < FPorts.PortCount(); ++i)
        names.push_back(PTDText(FPorts.GetPort(i)->Name));
    EXPECT_EQ(names, (std::vector<QString>{"Antwerp", "Antwerpen", "Cape of Good Hope (RP)", "Hamburg",
                                           "Kiel Canal (RP)", "Rotterdam", "Suez", "Suez Canal (RP)"}));
    EXPECT_EQ(FPorts.GetPortByIndex(FPorts.PortCount()), nullptr);
    EXPECT_EQ(FPorts.GetPortByIndex(-1), nullptr);
    EXPECT_EQ(FPorts.PortStringList().Strings(0), QStringLiteral("ANTWERP"));
}

TEST_F(PortsLookup, IDsFindPortsOnly)
{
    EXPECT_EQ(FPorts.GetPortByID(2), Named("Antwerp")) << "not its alternative name";
    EXPECT_EQ(FPorts.GetPortByID(0), nullptr) << "routing points carry 0";
    EXPECT_EQ(FPorts.GetPortByID(42), nullptr);
}

TEST_F(PortsLookup, RoutingPointsAreFoundDirectlyOrThroughTheMap)
{
    struct Case
    {
        qint32 WPID;
        const char *RoutingPoint; // null: none
        bool IsRoutingPoint;
    };
    const Case cases[] = {
        {501, "Suez Canal (RP)", true}, // its own way point, though a port shares it
        {601, "Suez Canal (RP)", true}, // mapped
        {602, "Suez Canal (RP)", true},  {603, nullptr, false}, // mapped to a routing point the file lacks
        {503, "Kiel Canal (RP)", false}, // listed itself, but mapped to a missing one
        {101, nullptr, false}, // a port
        {700, nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.WPID);
        EXPECT_EQ(FPorts.GetRoutingPoint(c.WPID), c.RoutingPoint ? Named(c.RoutingPoint) : nullptr);
        EXPECT_EQ(FPorts.IsRoutingPoint(c.WPID), c.IsRoutingPoint);
    }
}

TEST_F(PortsLookup, ATurnListsItsPlacesInPairOrder)
{
    // 999 is no place of the file; 501 is listed under the routing point that came first.
    EXPECT_EQ(FPorts.GetTurnRoutingPoints(QStringLiteral("suez canal (rp)")),
              (std::vector<PPTD_PORT>{Named("Cape of Good Hope (RP)"), Named("Hamburg")}));
    EXPECT_EQ(FPorts.GetTurnRoutingPoints(QStringLiteral("Cape of Good Hope (RP)")),
              std::vector<PPTD_PORT>{Named("Suez Canal (RP)")});
    EXPECT_TRUE(FPorts.GetTurnRoutingPoints(QStringLiteral("Panama Canal (RP)")).empty());
    EXPECT_TRUE(FPorts.GetTurnRoutingPoints(QStringLiteral("Hamburg")).empty());
}

TEST_F(PortsLookup, AnAlternativeNameSharesItsPortsWayPoint)
{
    const PPTD_PORT alternative = Named("Antwerpen");
    ASSERT_NE(alternative, nullptr);
    EXPECT_EQ(alternative->NameType, kPTDNameTypeAlternative);
    EXPECT_EQ(+alternative->WPID, +Named("Antwerp")->WPID);
    // The way-point list keeps whichever record comes first in the file: the
    // port before its alternative name, the routing point before the port Suez.
    EXPECT_EQ(FPorts.GetTurnRoutingPoints(QStringLiteral("Kiel Canal (RP)")),
              (std::vector<PPTD_PORT>{Named("Suez Canal (RP)"), Named("Antwerp")}));
}

TEST_F(PortsLookup, EuEtsNamesCompareWholeAndIgnoreCase)
{
    EXPECT_TRUE(FPorts.IsEUETSPort(QStringLiteral("ROTTERDAM")));
    EXPECT_TRUE(FPorts.IsEUETSPort(QStringLiteral("antwerpen")));
    EXPECT_FALSE(FPorts.IsEUETSPort(QStringLiteral("Antwerp")));
    EXPECT_FALSE(FPorts.IsEUETSPort(QStringLiteral("Rotterdam Europoort")));
    EXPECT_FALSE(FPorts.IsEUETSPort(QString()));
}

} // namespace
