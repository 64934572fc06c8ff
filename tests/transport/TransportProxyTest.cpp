// Proxy settings honoured: a second stand-in acts as a plain HTTP proxy in
// front of the service and journals what passed through it.

#include "ServiceClientTest.h"

#include "ScopedEnvironment.h"
#include "Socks5Relay.h"

#include <QUrl>

class TransportProxy : public ServiceClientTest
{
public:
    // gtest calls the function of this name in the most derived class, so this one hides the base
    // version and must call it to get the service started. The inherited TearDownTestSuite() frees
    // both processes.
    static void SetUpTestSuite()
    {
        ServiceClientTest::SetUpTestSuite();
        StartProxy();
    }

protected:
    static QString ProxyPort() { return QString::number(Proxy().Port()); }
};

TEST_F(TransportProxy, ProxyOfEitherSettingCarriesTheRequest)
{
    struct Case
    {
        const char *Name;
        TmtProxyInfo Info;
    };
    // The user's own settings take effect through UseATCPConn and the TCP fields; the system proxy
    // below leaves that switch alone and fills the IE fields.
    TmtProxyInfo tcp;
    tcp.UseATCPConn = true;
    tcp.TCPProtocol = QStringLiteral("HTTP Proxy");
    tcp.TCPAddr = QStringLiteral("127.0.0.1");
    tcp.TCPPort = ProxyPort();
    // The stray spaces here and in the password must be trimmed, since the proxy is expected to
    // receive exactly pilot:s3cret.
    tcp.TCPUser = QStringLiteral(" pilot ");
    tcp.TCPPass = QStringLiteral("s3cret ");
    TmtProxyInfo system;
    system.IEAddr = QStringLiteral("127.0.0.1");
    system.IEPort = ProxyPort();
    system.IEUser = QStringLiteral("pilot");
    system.IEPass = QStringLiteral("s3cret");

    for (const Case &entry : {Case{"proxy of the user's settings", tcp}, Case{"system proxy", system}}) {
        SCOPED_TRACE(entry.Name);
        Standin().Reset();
        Proxy().Reset();
        FProxyInfo = entry.Info;
        const auto communicator = NewCommunicator();
        ASSERT_TRUE(communicator->CheckNetwork()) << communicator->ErrMsg().toStdString();

        const nlohmann::json passed = Proxy().Requests();
        ASSERT_EQ(passed.size(), 1u);
        EXPECT_EQ(passed[0]["method"], "POST");
        // A plain HTTP proxy is sent the full address as request target, where a server contacted
        // directly would see only the path.
        EXPECT_EQ(QString::fromStdString(passed[0]["target"].get<std::string>()),
                  Standin().BaseUrl() + QStringLiteral("/HXSystem/Listener"));
        EXPECT_EQ(passed[0]["proxyAuthorization"], "Basic " + QByteArray("pilot:s3cret").toBase64().toStdString());
        ASSERT_EQ(Standin().Requests().size(), 1u);
        EXPECT_EQ(Standin().Requests()[0]["method"], "CheckNetwork");
    }
}

TEST_F(TransportProxy, RefusedCredentialsAreTheProxysFailure)
{
    FProxyInfo.UseATCPConn = true;
    // Written in lower case, unlike in the test above: the protocol name must be matched without
    // regard to case.
    FProxyInfo.TCPProtocol = QStringLiteral("http proxy");
    FProxyInfo.TCPAddr = QStringLiteral("127.0.0.1");
    FProxyInfo.TCPPort = ProxyPort();
    FProxyInfo.TCPUser = QStringLiteral("pilot");
    FProxyInfo.TCPPass = QStringLiteral("wrong");
    const auto communicator = NewCommunicator();

    EXPECT_FALSE(communicator->CheckNetwork());
    EXPECT_EQ(communicator->ResponseCode(), mtteProxyFailed) << communicator->ErrMsg().toStdString();
    // One entry at the proxy and none at the service: the request was refused on the way and not
    // tried again, either through the proxy or around it.
    EXPECT_EQ(Proxy().Requests().size(), 1u);
    EXPECT_TRUE(Standin().Requests().empty());
}

TEST_F(TransportProxy, DirectConnectionIgnoresProxyVariables)
{
    // Common HTTP libraries pick up http_proxy by themselves. With no proxy in FProxyInfo, the
    // client must override that and connect directly.
    const ScopedEnvironment variable({{"http_proxy", (QStringLiteral("http://127.0.0.1:") + ProxyPort()).toLatin1()}});
    const auto communicator = NewCommunicator();

    ASSERT_TRUE(communicator->CheckNetwork()) << communicator->ErrMsg().toStdString();
    EXPECT_TRUE(Proxy().Requests().empty());
    EXPECT_EQ(Standin().Requests().size(), 1u);
}

TEST_F(TransportProxy, Socks5FirewallGetsItsCredentialsUnderEveryScheme)
{
    const Socks5Relay relay("pilot", "s3cret");
    FProxyInfo.UseATCPConn = true;
    FProxyInfo.TCPProtocol = QStringLiteral("SOCKS5");
    FProxyInfo.TCPAddr = QStringLiteral("127.0.0.1");
    FProxyInfo.TCPPort = QString::number(relay.Port());
    FProxyInfo.TCPUser = QStringLiteral(" pilot ");
    FProxyInfo.TCPPass = QStringLiteral("s3cret");
    // Basic, None, Ntlm, OAuth: the HTTP schemes say nothing of the SOCKS exchange.
    const std::vector<int> schemes = {0, 3, 4, 6};
    for (const int scheme : schemes) {
        FProxyInfo.AuthSchemes = scheme;
        // A new client for each scheme has to open its own connection, and so offers its
        // credentials to the relay again.
        const auto communicator = NewCommunicator();
        EXPECT_TRUE(communicator->CheckNetwork())
            << "scheme " << scheme << ": " << communicator->ErrMsg().toStdString();
    }
    // Four schemes give four equal entries, with the spaces around the user name trimmed. The
    // journal of the service is not reset in the loop, so it counts four as well.
    EXPECT_EQ(relay.OfferedCredentials(), std::vector<std::string>(schemes.size(), "pilot:s3cret"));
    EXPECT_EQ(Standin().Requests().size(), schemes.size());
}

TEST_F(TransportProxy, ServerSchemeDecidesOnTheAddressCredentials)
{
    QUrl address(Standin().BaseUrl() + QStringLiteral("/HXSystem/connection_test.jsp"));
    // The credentials become part of the address itself, in front of the host; no proxy is
    // involved in this test.
    address.setUserInfo(QStringLiteral("pilot:s3cret"));
    const struct
    {
        int Scheme;
        std::string Authorization;
    } cases[] = {
        {0, "Basic " + QByteArray("pilot:s3cret").toBase64().toStdString()}, {3, ""}, // None sends no credentials
    };
    for (const auto &testCase : cases) {
        Standin().Reset();
        const auto communicator = NewCommunicator();
        EXPECT_EQ(communicator->Get(address.toString(), testCase.Scheme), QStringLiteral("OK"));
        const nlohmann::json requests = Standin().Requests();
        ASSERT_EQ(requests.size(), 1u);
        // A request without the header reads as an empty string here, which is what the row for
        // scheme 3 expects.
        EXPECT_EQ(requests[0].value("authorization", std::string()), testCase.Authorization) << testCase.Scheme;
    }
}
