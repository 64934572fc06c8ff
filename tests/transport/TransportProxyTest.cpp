// Proxy settings honoured: a second stand-in acts as a plain HTTP proxy in
// front of the service and journals what passed through it.

#include "ServiceClientTest.h"

#include "ScopedEnvironment.h"

class TransportProxy : public ServiceClientTest
{
public:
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
    TmtProxyInfo tcp;
    tcp.UseATCPConn = true;
    tcp.TCPProtocol = QStringLiteral("HTTP Proxy");
    tcp.TCPAddr = QStringLiteral("127.0.0.1");
    tcp.TCPPort = ProxyPort();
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
    FProxyInfo.TCPProtocol = QStringLiteral("http proxy");
    FProxyInfo.TCPAddr = QStringLiteral("127.0.0.1");
    FProxyInfo.TCPPort = ProxyPort();
    FProxyInfo.TCPUser = QStringLiteral("pilot");
    FProxyInfo.TCPPass = QStringLiteral("wrong");
    const auto communicator = NewCommunicator();

    EXPECT_FALSE(communicator->CheckNetwork());
    EXPECT_EQ(communicator->ResponseCode(), mtteProxyFailed) << communicator->ErrMsg().toStdString();
    EXPECT_EQ(Proxy().Requests().size(), 1u);
    EXPECT_TRUE(Standin().Requests().empty());
}

TEST_F(TransportProxy, DirectConnectionIgnoresProxyVariables)
{
    const ScopedEnvironment variable({{"http_proxy", (QStringLiteral("http://127.0.0.1:") + ProxyPort()).toLatin1()}});
    const auto communicator = NewCommunicator();

    ASSERT_TRUE(communicator->CheckNetwork()) << communicator->ErrMsg().toStdString();
    EXPECT_TRUE(Proxy().Requests().empty());
    EXPECT_EQ(Standin().Requests().size(), 1u);
}
