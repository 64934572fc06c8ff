// The connection test against live stand-ins: the fall-back to the other
// servers, a fixed server choice, a settings record under test, the proxy
// scheme probe and the advice of a failed test.

#include "SessionTestSupport.h"

#include "InstallationSettings.h"
#include "mtConnectionTest.h"
#include "mtRegUtils.h"

#include <QDateTime>

class SessionConnectionTest : public SessionTest
{
public:
    static void SetUpTestSuite()
    {
        // This function hides the one of the base class, and GoogleTest calls only this one, so
        // the base has to be called by hand. The proxy is started once for the whole suite.
        SessionTest::SetUpTestSuite();
        StartProxy();
    }

protected:
    void SetUp() override
    {
        // The base goes first, because the client and the model handed over below must exist by
        // then.
        SessionTest::SetUp();
        FTest.SetCommunicatorforTest(FClient.get());
        FTest.SetNetworkOptionsModel(FNetworkModel.get());
    }

    // The main server does not answer; the alternative server is the stand-in.
    void MainServerDown()
    {
        // The company server gets a closed port too, so a test that passes can only have passed on
        // the alternative server.
        PointAtAddresses({{QStringLiteral("MainServer"), QStringLiteral("http://127.0.0.1:%1").arg(ClosedPort())},
                          {QStringLiteral("AlterServer"), Standin().BaseUrl()},
                          {QStringLiteral("CompanyServer"), QStringLiteral("http://127.0.0.1:%1").arg(ClosedPort())}});
    }

    // Only the password varies: the tests use one that the proxy accepts and one that it refuses.
    // The closing BuildCommunicateInfo is what brings the new proxy settings into the record.
    void UseProxy(const QString &APassword)
    {
        FNetworkModel->SetUseATCPConn(true);
        FNetworkModel->SetTCPProtocol(QStringLiteral("HTTP Proxy"));
        FNetworkModel->SetTCPAddr(QStringLiteral("127.0.0.1"));
        FNetworkModel->SetTCPPort(QString::number(Proxy().Port()));
        FNetworkModel->SetTCPUser(QStringLiteral("pilot"));
        FNetworkModel->SetTCPPass(APassword);
        FNetworkModel->BuildCommunicateInfo();
    }

    // Asks the model at each call, so a check made after a rebuild reads the record as it then
    // stands.
    TmtCommunicateInfo &Record() { return *FNetworkModel->CommunicateInfo(); }

    TmtConnectionTest FTest;
};

TEST_F(SessionConnectionTest, PassesOnTheChosenServer)
{
    // Starts with text so that the check below proves a passed test empties it.
    QString advice = QStringLiteral("left over");
    EXPECT_TRUE(FTest.ConnectionTest(advice));
    EXPECT_TRUE(advice.isEmpty());
    EXPECT_EQ(SentMethods(), (std::vector<std::string>{"GET /HXSystem/connection_test.jsp", "CheckNetwork"}));
    EXPECT_EQ(Record().ConnectionServerType, mtcstMainServer);
    // The expiry date belongs to a fall-back, so passing on the main server must not write one.
    EXPECT_FALSE(RegValueExists(kProductKey, QStringLiteral("Alternative Server Expired Date"), RegCurrentUser));
    // The hourglass was shown and put back.
    EXPECT_GT(Ui().BusyCursorsBegun(), 0);
    EXPECT_EQ(Ui().BusyCursorDepth(), 0);
}

TEST_F(SessionConnectionTest, FallsBackToTheAlternativeServer)
{
    MainServerDown();
    // Taken before the test so that the expiry can be measured against it. Both are counted in
    // days: the alternative is kept for 7 days, and the tolerance of 0.01 is a little over 14
    // minutes.
    const double before = delphi::FromQDateTime(QDateTime::currentDateTime());
    QString advice;
    EXPECT_TRUE(FTest.ConnectionTest(advice));
    EXPECT_TRUE(advice.isEmpty());

    // Every client shares the record, so all of them use the alternative now.
    EXPECT_EQ(Record().ConnectionServerType, mtcstAlterServer1);
    EXPECT_EQ(FNetworkModel->AutoAlterServerType(), mtcstAlterServer1);
    // Pins the stored number itself, since it is read back at a later start of the program.
    EXPECT_EQ(RegReadInteger(kProductKey, QStringLiteral("AutoAlterServerType"), 0, RegCurrentUser), 2);
    const double expiry =
        RegReadFloat(kProductKey, QStringLiteral("Alternative Server Expired Date"), 0.0, RegCurrentUser);
    EXPECT_NEAR(expiry - before, 7.0, 0.01);
    EXPECT_EQ(SentMethods(), (std::vector<std::string>{"GET /HXSystem/connection_test.jsp", "CheckNetwork"}));

    // A model loaded at the next start keeps the alternative.
    TmtNetworkOptionsModel next;
    // The key must be set before Load, which reads the values the test above has stored there.
    next.SetREG_KEY(kProductKey);
    next.Load();
    EXPECT_EQ(next.CommunicateInfo()->ConnectionServerType, mtcstAlterServer1);
}

TEST_F(SessionConnectionTest, FixedChoiceTriesOnlyThatServer)
{
    MainServerDown();
    FNetworkModel->SetConnectionServerType(mtcstMainServer);
    FNetworkModel->BuildCommunicateInfo();
    QString advice;
    EXPECT_FALSE(FTest.ConnectionTest(advice));
    EXPECT_EQ(advice, TmtConnectionTest::FirewallAdvice());
    EXPECT_TRUE(Standin().Requests().empty());
    EXPECT_EQ(Record().ConnectionServerType, mtcstMainServer);
    EXPECT_EQ(FNetworkModel->AutoAlterServerType(), mtcstMainServer);
    EXPECT_FALSE(RegValueExists(kProductKey, QStringLiteral("Alternative Server Expired Date"), RegCurrentUser));
    EXPECT_EQ(Ui().BusyCursorDepth(), 0);
}

TEST_F(SessionConnectionTest, PageAndCheckNetworkMustBothAnswer)
{
    // A test page that is not "OK" (compared without case) sends no CheckNetwork.
    Standin().Configure({{"connectionTestBody", "Maintenance"}});
    QString advice;
    EXPECT_FALSE(FTest.ConnectionTest(advice));
    EXPECT_FALSE(advice.isEmpty());
    // How many times the page is asked for is left open; what matters is that no CheckNetwork
    // follows it.
    for (const std::string &method : SentMethods())
        EXPECT_EQ(method, "GET /HXSystem/connection_test.jsp");

    Standin().Reset();
    Standin().Configure({{"connectionTestBody", "ok"}});
    EXPECT_TRUE(FTest.ConnectionTest(advice));

    // A refused CheckNetwork fails the attempt and is shown.
    Standin().Reset();
    // With the server fixed, the requests counted below all belong to attempts on that one server.
    FNetworkModel->SetConnectionServerType(mtcstMainServer);
    FNetworkModel->BuildCommunicateInfo();
    // One refusal is queued for each attempt, as an attempt without one could pass.
    for (int attempt = 0; attempt < 3; ++attempt)
        Standin().Next({{"code", 200}});
    EXPECT_FALSE(FTest.ConnectionTest(advice));
    // Three attempts, each with a page that answers and a CheckNetwork that is refused, make six
    // requests.
    EXPECT_EQ(SentMethods().size(), 6u);
    ASSERT_FALSE(Ui().Messages().isEmpty());
    EXPECT_EQ(Ui().Messages().back().Text,
              QStringLiteral("Halvex server has an error. Please try again after minutes."));
}

TEST_F(SessionConnectionTest, RecordUnderTestIsTriedAndGivenBack)
{
    MainServerDown();
    // The record only points to the proxy settings, so they are declared first and outlive it.
    TmtProxyInfo proxy;
    TmtCommunicateInfo underTest;
    underTest.ProxyInfo = &proxy;
    underTest.ConnectionServerType = mtcstAuto;
    // Kept to compare the pointer later: the client must end up with the very same record, not an
    // equal copy.
    PmtCommunicateInfo live = FClient->CommunicateInfo();

    EXPECT_TRUE(FTest.NetworkTestforOptions(&underTest));
    // The automatic choice in the tested record is replaced by the server that answered, so the
    // caller can see which one it was.
    EXPECT_EQ(underTest.ConnectionServerType, mtcstAlterServer1);
    EXPECT_EQ(FClient->CommunicateInfo(), live);
    // Nothing is stored in the model.
    EXPECT_EQ(FNetworkModel->AutoAlterServerType(), mtcstMainServer);
    EXPECT_EQ(Record().ConnectionServerType, mtcstMainServer);
    ASSERT_FALSE(Ui().Messages().isEmpty());
    // This form of the test shows its outcome to the user as a message, where ConnectionTest hands
    // back advice.
    EXPECT_EQ(Ui().Messages().back().Text, QStringLiteral("Success."));
    EXPECT_EQ(Ui().Messages().back().Kind, plat::MessageKind::Information);

    // A fixed choice is one attempt on that server alone.
    Standin().Reset();
    underTest.ConnectionServerType = mtcstMainServer;
    EXPECT_FALSE(FTest.NetworkTestforOptions(&underTest));
    // The alternative server answered a moment ago, yet with the main server fixed it gets no
    // request.
    EXPECT_TRUE(Standin().Requests().empty());
    EXPECT_EQ(Ui().Messages().back().Text, TmtConnectionTest::FirewallAdvice());
    EXPECT_EQ(Ui().Messages().back().Kind, plat::MessageKind::Warning);
    // The client gets its own record back after a failed test as well.
    EXPECT_EQ(FClient->CommunicateInfo(), live);
}

TEST_F(SessionConnectionTest, ProxySchemeProbe)
{
    // The scheme in use (Digest) does not pass the proxy; Basic does and is kept.
    UseProxy(QStringLiteral("s3cret"));
    // Scheme 1 is Digest and 0 is Basic, so a probe that simply kept its starting value would fail
    // the check for 0.
    FNetworkModel->SetAuthSchemesReal(1);
    FNetworkModel->BuildCommunicateInfo();
    FTest.ConnectTestForProxyCheckWebPage();
    EXPECT_EQ(FNetworkModel->AuthSchemesReal(), 0);
    EXPECT_EQ(Record().ProxyInfo->AuthSchemes, 0);
    // The Digest attempt ends at the proxy, so only the Basic one reaches the server. The probe
    // asks for the page alone and sends no CheckNetwork.
    EXPECT_EQ(SentMethods(), (std::vector<std::string>{"GET /HXSystem/connection_test.jsp"}));
    // The test that follows passes through the proxy with that scheme.
    QString advice;
    EXPECT_TRUE(FTest.ConnectionTest(advice));

    // With a password the proxy refuses, no scheme passes: Basic is set.
    Standin().Reset();
    // Both records are emptied so that the checks below count only what happens with the wrong
    // password.
    Proxy().Reset();
    UseProxy(QStringLiteral("wrong"));
    // Any start other than 0 will do, as it shows that the probe itself wrote the 0 found
    // afterwards.
    FNetworkModel->SetAuthSchemesReal(5);
    FNetworkModel->BuildCommunicateInfo();
    FTest.ConnectTestForProxyCheckWebPage();
    EXPECT_EQ(FNetworkModel->AuthSchemesReal(), 0);
    // The default of -1 tells a value that was never stored from a stored 0.
    EXPECT_EQ(RegReadInteger(kNetworkSharedKey, QStringLiteral("AuthSchemesReal"), -1, RegCurrentUser), 0);
    // Nothing got through to the server, while the proxy did see the attempts, so the probe really
    // ran and was turned away.
    EXPECT_TRUE(Standin().Requests().empty());
    EXPECT_FALSE(Proxy().Requests().empty());
    EXPECT_EQ(Ui().BusyCursorDepth(), 0);
}

TEST(SessionFirewallAdvice, TwentyPaddedLinesNamingTheInstallation)
{
    const QStringList lines = TmtConnectionTest::FirewallAdvice().split(QStringLiteral("\r\n"));
    // Must stop the test on a wrong count, because the lines are read by fixed index up to 19
    // below.
    ASSERT_EQ(lines.size(), 20);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        SCOPED_TRACE(index);
        if (index == 1 || index == 15) {
            EXPECT_TRUE(lines[index].isEmpty());
            continue;
        }
        // Padded to the width, and never past it with blanks.
        const qsizetype width = index == 19 ? 82 : 81;
        EXPECT_GE(lines[index].size(), width);
        if (lines[index].size() > width) {
            EXPECT_FALSE(lines[index].endsWith(QStringLiteral("  ")));
        }
    }
    // The names come from the installation's settings, so the test holds for whatever names are
    // set there.
    const FirewallAdviceNames names = InstallationSettings::FirewallAdvice();
    EXPECT_TRUE(lines[0].startsWith(
        QStringLiteral("If you have a company firewall, ask your IT manager to open proper domain or IP. ")));
    EXPECT_EQ(lines[3].trimmed(), QStringLiteral("*.") + names.Domain);
    EXPECT_EQ(lines[4].trimmed(), QStringLiteral("Port : 443 / 80"));
    EXPECT_EQ(lines[5].trimmed(), QStringLiteral("OR"));
    EXPECT_EQ(lines[6].trimmed(), names.Domain);
    EXPECT_EQ(lines[13].trimmed(), names.CompanyDomain);
    EXPECT_EQ(lines[14].trimmed(), QStringLiteral("Port : 443 /  80"));
    EXPECT_TRUE(lines[17].contains(names.AlterIP));
    EXPECT_EQ(lines[19].trimmed(), QStringLiteral("Halvex Download : ") + names.DownloadPage);
}
