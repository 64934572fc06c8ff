#include "InstallationSettings.h"
#include "SettingsTestSupport.h"
#include "mtDataErrors.h"
#include "mtError.h"
#include "mtURL.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fills only the two fields that select a server; a test that needs UserDefineIP or AdminMode sets
// it afterwards.
TmtCommunicateInfo Record(TmtNetworkType AService, TmtConnectionServerType AServerType)
{
    TmtCommunicateInfo info;
    info.ServiceServer = AService;
    info.ConnectionServerType = AServerType;
    return info;
}

// Returns the message of an EmtError, or a marker text, so that a call that wrongly succeeds shows
// up as a readable mismatch. Exceptions of other types pass through and fail the test.
QString ErrorOf(const std::function<void()> &ACall)
{
    try {
        ACall();
    } catch (const EmtError &error) {
        return error.Message();
    }
    return QStringLiteral("(no error)");
}

// Addresses of a local stand-in service. The web-page host lasts for the
// run, so each test starts with the stand-in's and puts the run's back.
class SettingsURL : public ::testing::Test
{
protected:
    // The run's host is read in the initialiser list, before the body overwrites it.
    SettingsURL() : FRunHost(TmtURL::GetWebPageHost()), FAddresses(StandInAddresses())
    {
        TmtURL::SetWebPageHost(QStringLiteral("127.0.0.1:8123"));
    }
    ~SettingsURL() override { TmtURL::SetWebPageHost(FRunHost); }

    // Static, because the constructor calls it while the object is still being built. Apart from
    // MainServer and WebPages, which share the local address, each entry has a host of its own, so
    // a mix-up of two entries shows in the result.
    static std::map<QString, QString> StandInAddresses()
    {
        return {{QStringLiteral("MainServer"), QStringLiteral("http://127.0.0.1:8123")},
                {QStringLiteral("AlterServer"), QStringLiteral("https://alter.test")},
                {QStringLiteral("CompanyServer"), QStringLiteral("https://service.company.test")},
                {QStringLiteral("API"), QStringLiteral("https://api.test")},
                {QStringLiteral("CompanyAPI"), QStringLiteral("https://api.company.test")},
                {QStringLiteral("TestServer1"), QStringLiteral("http://test1.main.test:80")},
                {QStringLiteral("TestServer2"), QStringLiteral("http://test2.main.test:80")},
                {QStringLiteral("TestServer3"), QStringLiteral("http://test3.main.test:80")},
                {QStringLiteral("TestServer4"), QStringLiteral("http://test.main.test")},
                {QStringLiteral("WebPages"), QStringLiteral("http://127.0.0.1:8123")}};
    }

    // Declared before FAddresses and therefore initialised first: the host is remembered while the
    // run's own addresses are still in force.
    const QString FRunHost;
    AddressSettings FAddresses;
};

} // namespace

// The server asked for wins over the stored one unless it is mtcstAuto: stored main with asked
// mtcstAlterServer2 gives the company's server. Test servers ignore the choice, so
// mtNetTypeTestServer3 gives test3 even with mtcstAlterServer1 stored.
TEST_F(SettingsURL, TheServiceHostFollowsTheServerChoice)
{
    const struct
    {
        TmtNetworkType Service;
        TmtConnectionServerType Stored;
        // mtcstAuto leaves the decision to the stored type.
        TmtConnectionServerType Asked;
        const char *Host;
    } cases[] = {
        {mtNetTypeServiceServer, mtcstMainServer, mtcstAuto, "http://127.0.0.1:8123"},
        {mtNetTypeServiceServer, mtcstAlterServer1, mtcstAuto, "https://alter.test"},
        {mtNetTypeServiceServer, mtcstAlterServer2, mtcstAuto, "https://service.company.test"},
        {mtNetTypeServiceServer, mtcstMainServer, mtcstAlterServer2, "https://service.company.test"},
        {mtNetTypeServiceServer, mtcstAuto, mtcstAlterServer1, "https://alter.test"},
        {mtNetTypeTestServer1, mtcstMainServer, mtcstAuto, "http://test1.main.test:80"},
        {mtNetTypeTestServer2, mtcstMainServer, mtcstAuto, "http://test2.main.test:80"},
        {mtNetTypeTestServer3, mtcstAlterServer1, mtcstAuto, "http://test3.main.test:80"},
        {mtNetTypeTestServer4, mtcstMainServer, mtcstAuto, "http://test.main.test"},
    };
    for (const auto &c : cases) {
        const TmtCommunicateInfo info = Record(c.Service, c.Stored);
        EXPECT_EQ(TmtURL::GetServiceHost(info, c.Asked), QLatin1String(c.Host)) << int(c.Service) << int(c.Stored);
    }

    TmtCommunicateInfo userDefined = Record(mtNetTypeUserDefineServer, mtcstMainServer);
    // Only the scheme and the host in lower case are expected back; user, password, port, path and
    // query are dropped.
    userDefined.UserDefineIP = QStringLiteral("https://someone:pw@Mine.Example:8443/path/x?y=1");
    EXPECT_EQ(TmtURL::GetServiceHost(userDefined, mtcstAuto), QStringLiteral("https://mine.example"));
    // Without a scheme the address cannot be split, and every exchange with it fails.
    userDefined.UserDefineIP = QStringLiteral("mine.example:8443/path");
    EXPECT_EQ(TmtURL::GetServiceHost(userDefined, mtcstAuto), QStringLiteral("://"));

    const TmtCommunicateInfo alter = Record(mtNetTypeServiceServer, mtcstAlterServer1);
    EXPECT_EQ(TmtURL::GetServiceHXSystemListener(alter, false), QStringLiteral("https://alter.test/HXSystem/Listener"));
    // The flag selects the last part of the path, ByteListener instead of Listener; the overload
    // taking a text, used below, puts that text there.
    EXPECT_EQ(TmtURL::GetServiceHXSystemListener(alter, true),
              QStringLiteral("https://alter.test/HXSystem/ByteListener"));
    EXPECT_EQ(TmtURL::GetServiceHXSystemListener(alter, QStringLiteral("Other")),
              QStringLiteral("https://alter.test/HXSystem/Other"));
}

TEST_F(SettingsURL, UnknownServerChoicesAreRefusedByName)
{
    // Neither the record nor the caller names a server, so nothing is left to decide by; the 0 in
    // the message is the value of mtcstAuto.
    const TmtCommunicateInfo unresolved = Record(mtNetTypeServiceServer, mtcstAuto);
    EXPECT_EQ(ErrorOf([&] { TmtURL::GetServiceHost(unresolved, mtcstAuto); }),
              QStringLiteral("Unknown ServerURL Type [0]"));
    EXPECT_EQ(ErrorOf([&] { TmtURL::GetAPIServiceDomain(unresolved, mtcstAuto); }),
              QStringLiteral("Unknown ServerURL Type [0]"));
    // A number outside the enumeration, as an edited settings store could hold, must end in an
    // error that shows it and not in some default server.
    const TmtCommunicateInfo handEdited = Record(mtNetTypeServiceServer, static_cast<TmtConnectionServerType>(7));
    EXPECT_EQ(ErrorOf([&] { TmtURL::GetServiceHost(handEdited, mtcstAuto); }),
              QStringLiteral("Unknown ServerURL Type [7]"));

    // The real number of the network type appears only in admin mode; otherwise the message shows
    // 0, whatever the record holds.
    TmtCommunicateInfo unknown = Record(static_cast<TmtNetworkType>(9), mtcstMainServer);
    EXPECT_EQ(ErrorOf([&] { TmtURL::GetServiceHost(unknown, mtcstAuto); }), QStringLiteral("Unknown network type(0)"));
    unknown.AdminMode = true;
    EXPECT_EQ(ErrorOf([&] { TmtURL::GetServiceHost(unknown, mtcstAuto); }), QStringLiteral("Unknown network type(9)"));
}

// Only mtcstAlterServer2 leads to the company's API host, whether it is stored or asked for. The
// main and the first alternative server share the general one, although their service hosts
// differ.
TEST_F(SettingsURL, TheAPIHostOfTheCompanyDomainServesOnlyItsServer)
{
    EXPECT_EQ(TmtURL::GetAPIServiceDomain(Record(mtNetTypeServiceServer, mtcstMainServer), mtcstAuto),
              QStringLiteral("https://api.test"));
    EXPECT_EQ(TmtURL::GetAPIServiceDomain(Record(mtNetTypeServiceServer, mtcstAlterServer1), mtcstAuto),
              QStringLiteral("https://api.test"));
    EXPECT_EQ(TmtURL::GetAPIServiceDomain(Record(mtNetTypeServiceServer, mtcstAlterServer2), mtcstAuto),
              QStringLiteral("https://api.company.test"));
    EXPECT_EQ(TmtURL::GetAPIServiceDomain(Record(mtNetTypeServiceServer, mtcstMainServer), mtcstAlterServer2),
              QStringLiteral("https://api.company.test"));
}

TEST_F(SettingsURL, SplitsAddressesIntoSchemeAndHost)
{
    const struct
    {
        const char *Address;
        // An address that cannot be split still gives the separator, "://", since both scheme and
        // host are empty around it. Code that looks for failure must compare with that text, not
        // with an empty one.
        const char *WithScheme;
        // The brackets of an IPv6 address belong to the host and stay, while the port after them
        // goes.
        const char *HostOnly;
    } cases[] = {
        {"https://www.example.test/support/?a=b", "https://www.example.test", "www.example.test"},
        {"http://user:pw@10.1.2.3:8080/x", "http://10.1.2.3", "10.1.2.3"},
        {"http://[::1]:8080/", "http://[::1]", "[::1]"},
        {"ftp://files.test", "ftp://files.test", "files.test"},
        {"example.test", "://", ""},
        {"", "://", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TmtURL::ParseHost(QLatin1String(c.Address), true), QLatin1String(c.WithScheme)) << c.Address;
        EXPECT_EQ(TmtURL::ParseHost(QLatin1String(c.Address), false), QLatin1String(c.HostOnly)) << c.Address;
    }
    // A host of 305 characters is treated like an address that cannot be split.
    EXPECT_EQ(
        TmtURL::ParseHost(QStringLiteral("http://") + QString(300, QLatin1Char('a')) + QStringLiteral(".test"), true),
        QStringLiteral("://"));
    // The slash is encoded too, so this suits a single query value and not a whole address. The é
    // becomes the two bytes of its UTF-8 form, %C3%A9, while ~-._ stay as they are.
    EXPECT_EQ(TmtURL::EncodeUrl(QStringLiteral("a b&c=d/é~-._")), QStringLiteral("a%20b%26c%3Dd%2F%C3%A9~-._"));
    EXPECT_EQ(TmtURL::GetSupportWindowsXPURL(QStringLiteral("http://127.0.0.1:8123/x")),
              QStringLiteral("http://127.0.0.1:8123/x"));
}

TEST_F(SettingsURL, PageAddressesCarryTheQueryOfTheUser)
{
    const TmtCommunicateInfo main = Record(mtNetTypeServiceServer, mtcstMainServer);
    // The page has no query yet, so the values start with "?". User and session are encoded on the
    // way: "s/1 2" becomes s%2F1%202.
    EXPECT_EQ(TmtURL::GetHalvexUrl(GetFAQURL(), QStringLiteral("DT"), QStringLiteral("4.0.0.0"),
                                   QStringLiteral("captain@ship.test"), QStringLiteral("s/1 2"), main),
              QStringLiteral("http://127.0.0.1:8123/support/product_FAQ.php?pc=DT&build=4.0.0.0"
                             "&userid=captain%40ship.test&sid=s%2F1%202&alter=false"));

    // On an alternative server the pages come from that server.
    const TmtCommunicateInfo alter = Record(mtNetTypeServiceServer, mtcstAlterServer1);
    // This page address already has a "?", so the values are joined with "&". The local web page
    // host is replaced by that of the record's server, and empty user and session values keep
    // their names in the query.
    EXPECT_EQ(
        TmtURL::GetHalvexUrl(GetSecaListURL(), QStringLiteral("DT"), QStringLiteral("1"), QString(), QString(), alter),
        QStringLiteral(
            "https://alter.test/extension/common/seca_list.php?&isPopup=true&pc=DT&build=1&userid=&sid=&alter=true"));
    // Without a record the address stays as it is.
    EXPECT_EQ(TmtURL::GetHalvexUrl(GetHomePageURL(), QStringLiteral("DT"), QStringLiteral("1"), QString(), QString(),
                                   true, nullptr),
              QStringLiteral("http://127.0.0.1:8123/?pc=DT&build=1&userid=&sid=&alter=true"));

    // A sign-in reply may move the pages; the main web address is then nowhere to replace.
    TmtURL::SetWebPageHost(QStringLiteral("pages.other.test"));
    EXPECT_EQ(TmtURL::GetWebPageHost(), QStringLiteral("pages.other.test"));
    // The record names the alternative server, but the address no longer holds the host that would
    // be replaced, so only alter=true shows the choice.
    EXPECT_EQ(TmtURL::GetHalvexUrl(GetSupportURL(), QString(), QString(), QString(), QString(), alter),
              QStringLiteral("http://pages.other.test/support/?pc=&build=&userid=&sid=&alter=true"));
}

// A page function added to the product needs a row here to be covered.
TEST_F(SettingsURL, EveryPageHasItsPathOnTheWebPageHost)
{
    const struct
    {
        // Holds the function and not its result, so the address is built in the loop, from the
        // host the fixture has set.
        QString (*Page)();
        const char *Path;
    } pages[] = {
        {GetShipwatchProductURL, "/products/detail/shw"},
        {GetReckonerProductURL, "/products/detail/rk"},
        {GetNoticePopupURL, "/extension/common/notice_popup.php"},
        {GetSideInfoURL, "/extension/distance/side_info.php"},
        {GetTyphoonInfoURL, "/extension/distance/typhoon/tpinfo.php"},
        {GetQuickHelpURL, "/support/quickHelp/vy"},
        {GetFAQURL, "/support/product_FAQ.php"},
        {GetSupportURL, "/support/"},
        {GetBunkerPriceURL, "/bunker/bunkerprice.php"},
        {GetReportToOfficeURL, "/extension/common/sendreport/report_to_office.php"},
        {GetLinkVoyageURL, "/myaccount/linkvoyage"},
        {GetMyAccountURL, "/users/myAccount"},
        {GetDistancePortFileURL, "/getDistancePortFile.php"},
        {GetBunkerPriceAverageURL, "/extension/common/bunkerPriceAverage.php"},
        {GetUpdateCheckURL, "/update2/update_check.php"},
        {GetRegisterURL, "/register.php"},
        {GetFindUserIdURL, "/users/findUserId"},
        {GetFindUserPasswordURL, "/users/findUserPassword"},
        {GetHomePageURL, "/"},
        {GetAboutUsURL, "/pages/aboutUs"},
        {GetDownloadPageURL, "/download/"},
        {GetEtsUnitAllowancePriceURL, "/pageMove/external/RK/etsUnitAllowancePrice"},
        {GetExchangeRatesURL, "/pageMove/external/RK/exchangeRates"},
        {GetEuEtsHelpURL, "/support/quickHelp/vy/euEts"},
        {GetSecaListURL, "/extension/common/seca_list.php?&isPopup=true"},
        {GetPortInfoURL, "/portinfo/"},
        {GetReckonerPageURL, "/products/detail/rk"},
        {GetAISHelpURL, "/support/quickHelp/vy/ais"},
        {GetWebPageRootURL, ""},
    };
    for (const auto &page : pages)
        EXPECT_EQ(page.Page(), QStringLiteral("http://127.0.0.1:8123") + QLatin1String(page.Path)) << page.Path;
}

// Runs without the fixture and so reads the addresses the run was started with.
TEST(SettingsInstallationAddresses, TheInstalledAddressesAreOfTheMakersService)
{
    EXPECT_TRUE(InstallationSettings::MainServerAddress().startsWith(QLatin1String("https://")));
    EXPECT_TRUE(InstallationSettings::WebPagesAddress().startsWith(QLatin1String("https://")));
    EXPECT_TRUE(InstallationSettings::TestServerAddress(1).startsWith(QLatin1String("http://")));
    EXPECT_TRUE(GetFullVersionSetupURL().startsWith(QLatin1String("https://")));
    // Holds only while the web page host is the run's own, which is why SettingsURL has to put it
    // back after each of its tests.
    EXPECT_EQ(GetHomePageURL(), InstallationSettings::WebPagesAddress() + QLatin1Char('/'));
    // Test servers are numbered from 1 to 4, so 0 and 5 are the nearest numbers outside the range.
    EXPECT_THROW(InstallationSettings::TestServerAddress(0), std::out_of_range);
    EXPECT_THROW(InstallationSettings::TestServerAddress(5), std::out_of_range);
}

// Each case breaks the rule in its own way: a closing slash, no scheme, a foreign scheme, a user
// name, a query. FullVersionSetup has the opposite rule: it names a file to fetch, so a bare host
// is refused for lacking a path.
TEST(SettingsInstallationAddresses, AnAddressThatIsNotAHostIsRefusedByName)
{
    const struct
    {
        const char *Name;
        const char *Address;
        // Given without the closing full stop, which the comparison adds.
        const char *Reason;
    } cases[] = {
        {"MainServer", "https://service.test/",
         "Addresses/MainServer must be an http:// or https:// address of a host, without path or slash"},
        {"AlterServer", "service.test",
         "Addresses/AlterServer must be an http:// or https:// address of a host, without path or slash"},
        {"API", "ftp://api.test",
         "Addresses/API must be an http:// or https:// address of a host, without path or slash"},
        {"WebPages", "https://user:pw@www.test",
         "Addresses/WebPages must be an http:// or https:// address of a host, without path or slash"},
        {"TestServer2", "http://test1.main.test/?a",
         "Addresses/TestServer2 must be an http:// or https:// address of a host, without path or slash"},
        {"FullVersionSetup", "https://files.test",
         "Addresses/FullVersionSetup must be an http:// or https:// address of a host with a path"},
    };
    for (const auto &c : cases) {
        const AddressSettings settings(std::map<QString, QString>{{QLatin1String(c.Name), QLatin1String(c.Address)}});
        try {
            // The main address is asked for whichever entry is bad: one wrong address is enough to
            // refuse them all, so the error appears at the first use and not only when the bad
            // entry is needed.
            InstallationSettings::MainServerAddress();
            ADD_FAILURE() << c.Name << " was accepted";
        } catch (const EmtDataError &error) {
            // Only the end of the message is compared, which leaves open what it says before the
            // reason.
            EXPECT_TRUE(error.Message().endsWith(QLatin1String(c.Reason) + QLatin1Char('.')))
                << error.Message().toStdString();
        }
    }
}
