/*
 * Each test writes a small "ports.ptd" through Load, reads it back into FPorts and then asks for
 * countries by name or by index. One port can stand under several countries: the one its record
 * names and the aliases that a rule ties to that name. PortsOf turns a country into its list of
 * port names, so the tests compare both membership and order. Load has to run before PortsOf,
 * since FPorts starts without data.
 */
#include "PortsTestSupport.h"

#include "mtPTDFile.h"

#include <cstring>
#include <vector>

// Countries with their ports: the fourteen alias countries, the rules that
// file ports under them, and the one country of all routing points.

namespace {

// Holds the loaded file object for one test; the fixture is built anew for each test, so no
// countries carry over.
class PortsCountries : public PortsTest
{
protected:
    void Load(const std::vector<_PTD_PORT> &APorts)
    {
        ptdfile::TmtPTDContent content;
        content.Ports = APorts;
        WriteContent(File(QStringLiteral("ports.ptd")), content);
        ASSERT_TRUE(FPorts.LoadFromFile(File(QStringLiteral("ports.ptd")), false));
    }

    // The names of a country's ports in stored order. An unknown country and a country without
    // ports both give an empty list, so a test that must tell them apart asks GetCountry itself.
    std::vector<QString> PortsOf(const QString &ACountry) const
    {
        std::vector<QString> names;
        const PPTD_COUNTRY country = FPorts.GetCountry(ACountry);
        if (!country)
            return names;
        // PortCount is kept beside the list, so each lookup also checks that the two agree.
        EXPECT_EQ(country->PortCount, static_cast<qint32>(country->Ports.size()));
        for (const PPTD_PORT port : country->Ports)
            names.push_back(PTDText(port->Name));
        return names;
    }

    TmtPTDFile FPorts;
};

TEST_F(PortsCountries, AliasCountriesExistBeforeAnyRecord)
{
    // With no records in the file, what is listed comes from the loader itself.
    Load({});
    std::vector<QString> names;
    for (int i = 0; i < FPorts.CountryCount(); ++i) {
        names.push_back(FPorts.GetCountryByIndex(i)->Name);
        EXPECT_EQ(FPorts.GetCountryByIndex(i)->PortCount, 0);
    }
    // The order is that of the upper-cased names: "USA" stands after "United States" because N
    // sorts before S, while a case-sensitive order would put it before "United Arab Emirates".
    EXPECT_EQ(names, (std::vector<QString>{"Australia", "British", "Canada", "F.Y.R.O.M.", "FYROM", "Korea",
                                           "Macedonia", "U.S.A", "UAE", "UK", "United Arab Emirates", "United Kingdom",
                                           "United States", "USA"}));
    // The index equal to the count is the first one out of range.
    EXPECT_THROW(FPorts.GetCountryByIndex(FPorts.CountryCount()), std::out_of_range);
}

TEST_F(PortsCountries, TheAliasRulesFilePortsUnderTheirCountries)
{
    // The spellings probe the rules: "u.s.a - hawaii" must match without regard to case, and
    // "U.K." must reach "UK", "British" and "United Kingdom" while staying a country of its own.
    // Ports keep the order of these records inside a country.
    Load({
        PortRecord(1, 101, QStringLiteral("New York"), QStringLiteral("U.S.A - East Coast"), QStringLiteral("US")),
        PortRecord(2, 102, QStringLiteral("Halifax"), QStringLiteral("Canada"), QStringLiteral("CA")),
        PortRecord(3, 103, QStringLiteral("Thunder Bay"), QStringLiteral("Canada - Great Lakes"), QStringLiteral("CA")),
        PortRecord(4, 104, QStringLiteral("Felixstowe"), QStringLiteral("U.K."), QStringLiteral("GB")),
        PortRecord(5, 105, QStringLiteral("Sydney"), QStringLiteral("Australia - New South Wales"),
                   QStringLiteral("AU")),
        PortRecord(6, 106, QStringLiteral("Darwin"), QStringLiteral("Australia"), QStringLiteral("AU")),
        PortRecord(7, 107, QStringLiteral("Busan"), QStringLiteral("South Korea"), QStringLiteral("KR")),
        PortRecord(8, 108, QStringLiteral("Jebel Ali"), QStringLiteral("U.A.E"), QStringLiteral("AE")),
        PortRecord(9, 109, QStringLiteral("Skopje"), QStringLiteral("F.Y.R.O.M. (Macedonia)"), QStringLiteral("MK")),
        PortRecord(10, 110, QStringLiteral("Nakhodka"), QStringLiteral("Russia"), QStringLiteral("RU")),
        PortRecord(11, 111, QStringLiteral("Honolulu"), QStringLiteral("u.s.a - hawaii"), QStringLiteral("US")),
    });
    struct Case
    {
        const char *Country;
        std::vector<QString> Ports;
    };
    const Case cases[] = {
        {"U.S.A", {"New York", "Honolulu"}},
        {"USA", {"New York", "Honolulu"}},
        {"United States", {"New York", "Honolulu"}},
        {"U.S.A - East Coast", {"New York"}},
        {"Canada", {"Halifax", "Halifax", "Thunder Bay"}}, // by the rule and by its own name
        {"Canada - Great Lakes", {"Thunder Bay"}},
        {"UK", {"Felixstowe"}},
        {"British", {"Felixstowe"}},
        {"United Kingdom", {"Felixstowe"}},
        {"U.K.", {"Felixstowe"}},
        {"Australia", {"Sydney", "Darwin"}}, // Darwin by its own name: the rule needs the blank
        {"Korea", {"Busan"}},
        {"South Korea", {"Busan"}},
        {"UAE", {"Jebel Ali"}},
        {"United Arab Emirates", {"Jebel Ali"}},
        {"FYROM", {"Skopje"}},
        {"F.Y.R.O.M.", {"Skopje"}},
        {"Macedonia", {"Skopje"}},
        {"russia", {"Nakhodka"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Country);
        // The whole list is compared, so a port filed twice or out of order fails as well as a
        // missing one.
        EXPECT_EQ(PortsOf(QString::fromUtf8(c.Country)), c.Ports);
    }
    // An alias country, too, answers with the two-letter code of the ports filed under it.
    EXPECT_EQ(FPorts.GetCountry(QStringLiteral("USA"))->Code2, QStringLiteral("US"));
    EXPECT_EQ(FPorts.GetCountry(QStringLiteral("Russia"))->Name, QStringLiteral("Russia"));
    EXPECT_EQ(FPorts.GetCountry(QStringLiteral("Russia"))->Code2, QStringLiteral("RU"));
    EXPECT_EQ(FPorts.GetCountry(QStringLiteral("Atlantis")), nullptr);
}

TEST_F(PortsCountries, RoutingPointsFormOneCountryWhateverTheFileSays)
{
    _PTD_PORT kiel = RoutingPointRecord(502, QStringLiteral("Kiel Canal (RP)"));
    ASSERT_TRUE(PTDSetText(kiel.CountryName, QStringLiteral("Germany")));
    _PTD_PORT full = RoutingPointRecord(503, QStringLiteral("Cape Horn (RP)"));
    // Fills the field to its last byte, leaving no closing zero, so the loader must replace the
    // text without relying on one.
    std::memset(full.CountryName, 'X', sizeof(full.CountryName));
    Load({RoutingPointRecord(501, QStringLiteral("Suez Canal (RP)")), kiel, full});

    for (int i = 0; i < FPorts.PortCount(); ++i)
        EXPECT_EQ(PTDText(FPorts.GetPort(i)->CountryName), QStringLiteral("Routing Points"));
    EXPECT_EQ(PortsOf(QStringLiteral("Routing Points")),
              (std::vector<QString>{"Suez Canal (RP)", "Kiel Canal (RP)", "Cape Horn (RP)"}));
    // The country written in the Kiel record must not come into being either.
    EXPECT_EQ(FPorts.GetCountry(QStringLiteral("Germany")), nullptr);
}

TEST_F(PortsCountries, CountriesRunInUpperCasedNameOrder)
{
    Load({
        PortRecord(1, 101, QStringLiteral("Bremen"), QStringLiteral("germany"), QStringLiteral("DE")),
        PortRecord(2, 102, QStringLiteral("Hamburg"), QStringLiteral("Germany"), QStringLiteral("DE")),
        PortRecord(3, 103, QStringLiteral("Aarhus"), QStringLiteral("Denmark"), QStringLiteral("DK")),
    });
    std::vector<QString> names;
    for (int i = 0; i < FPorts.CountryCount(); ++i)
        names.push_back(FPorts.GetCountryByIndex(i)->Name);
    // Fourteen aliases plus Denmark and one Germany make 16; the two spellings count once.
    // Upper-cased, DENMARK follows CANADA at index 3, and GERMANY follows F.Y.R.O.M. and FYROM at
    // index 6. A case-sensitive order would put "germany" last.
    EXPECT_EQ(names.size(), 16u);
    EXPECT_EQ(names[3], QStringLiteral("Denmark"));
    EXPECT_EQ(names[6], QStringLiteral("germany")) << "the first spelling names the country";
    EXPECT_EQ(PortsOf(QStringLiteral("GERMANY")), (std::vector<QString>{"Bremen", "Hamburg"}));
}

} // namespace
