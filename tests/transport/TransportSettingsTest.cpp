// How the connection settings prepare an HTTP component.

#include "mtUtilsForCommunicator.h"

#include "DelphiNumerics.h"
#include "mtDownloaderUtils.h"
#include "mtError.h"

#include <gtest/gtest.h>

namespace {

// The result keeps a pointer to AProxy and no copy, so the record must outlive it. The non-const
// reference also keeps a temporary from being passed by mistake.
TmtCommunicateInfo InfoWith(TmtProxyInfo &AProxy)
{
    TmtCommunicateInfo info;
    info.ConnectionServerType = mtcstMainServer;
    info.ProxyInfo = &AProxy;
    return info;
}

} // namespace

TEST(TransportSettings, UserAgent)
{
    EXPECT_EQ(TmtUtilsForCommunicator::UserAgent(QStringLiteral("Halvex Distance"), QStringLiteral("1.2.3.4")),
              QStringLiteral("Halvex Distance build(1.2.3.4)"));
    // An empty product name still leaves the blank in front of "build", so the text then starts
    // with a space.
    EXPECT_EQ(TmtUtilsForCommunicator::UserAgent(QString(), QStringLiteral("1.2.3.4")),
              QStringLiteral(" build(1.2.3.4)"));
}

TEST(TransportSettings, FirewallTypes)
{
    // Case does not matter in a protocol name, but the whole name does: "HTTP Tunnel" selects the
    // tunnel while "http" alone falls back to None, as the empty text does.
    const std::vector<std::pair<QString, plat::HttpFirewallType>> cases = {
        {QStringLiteral("SOCKS5"), plat::HttpFirewallType::SOCKS5},
        {QStringLiteral("socks5"), plat::HttpFirewallType::SOCKS5},
        {QStringLiteral("Socks4"), plat::HttpFirewallType::SOCKS4},
        {QStringLiteral("HTTP Tunnel"), plat::HttpFirewallType::Tunnel},
        {QStringLiteral("http"), plat::HttpFirewallType::None},
        {QString(), plat::HttpFirewallType::None},
    };
    // The form and upload components share the GET component's map.
    for (const auto &[protocol, type] : cases) {
        EXPECT_EQ(TmtUtilsForCommunicator::GetFirewallTypes(protocol), type) << protocol.toStdString();
        EXPECT_EQ(TmtUtilsForCommunicator::GetFirewallTypesForWebForm(protocol), type) << protocol.toStdString();
        EXPECT_EQ(TmtUtilsForCommunicator::GetFirewallTypesForWebUpload(protocol), type) << protocol.toStdString();
    }
}

TEST(TransportSettings, ComponentPreparedFromTheRecord)
{
    // The defaults describe a component without proxy or firewall that uses Basic, so a case names
    // just the fields that differ and {} means "everything cleared".
    struct Expected
    {
        QString ProxyServer = QString();
        int ProxyPort = 0;
        QString ProxyUser = QString();
        QString ProxyPassword = QString();
        plat::HttpFirewallType FirewallType = plat::HttpFirewallType::None;
        QString FirewallHost = QString();
        int FirewallPort = 0;
        QString FirewallUser = QString();
        QString FirewallPassword = QString();
        plat::HttpAuthScheme Scheme = plat::HttpAuthScheme::Basic;
    };
    struct Case
    {
        const char *Name;
        TmtProxyInfo Proxy;
        Expected Result;
    };
    TmtProxyInfo noSystemProxy;
    TmtProxyInfo systemProxy;
    // UseATCPConn keeps its default here, which makes the IE fields the source. The blanks around
    // user and password must be gone in the component.
    systemProxy.IEAddr = QStringLiteral("proxy.example");
    systemProxy.IEPort = QStringLiteral("8080");
    systemProxy.IEUser = QStringLiteral(" mate ");
    systemProxy.IEPass = QStringLiteral(" word ");
    // AuthSchemes 4 selects Ntlm in the SOCKS5 case, yet Basic is expected here: with no proxy
    // address, neither the proxy nor its scheme is taken over.
    TmtProxyInfo emptyHttpProxy;
    emptyHttpProxy.UseATCPConn = true;
    emptyHttpProxy.TCPProtocol = QStringLiteral("HTTP Proxy");
    emptyHttpProxy.AuthSchemes = 4;
    // User and password are filled in although the expected firewall has neither, which shows that
    // they are dropped for SOCKS4 and not merely absent. The padded address must arrive trimmed.
    TmtProxyInfo socks4;
    socks4.UseATCPConn = true;
    socks4.TCPProtocol = QStringLiteral("SOCKS4");
    socks4.TCPAddr = QStringLiteral(" socks.example ");
    socks4.TCPPort = QStringLiteral("1080");
    socks4.TCPUser = QStringLiteral("mate");
    socks4.TCPPass = QStringLiteral("word");
    // Starts as a copy of socks4 and so keeps its padded address. The blank port must become 0
    // without an error, and the credentials must now be passed on, trimmed.
    TmtProxyInfo socks5 = socks4;
    socks5.TCPProtocol = QStringLiteral("socks5");
    socks5.TCPPort = QStringLiteral("   ");
    socks5.TCPUser = QStringLiteral(" mate ");
    socks5.TCPPass = QStringLiteral(" word ");
    socks5.AuthSchemes = 4;

    const std::vector<Case> cases = {
        {"no system proxy", noSystemProxy, {}},
        {"system proxy",
         systemProxy,
         {.ProxyServer = QStringLiteral("proxy.example"),
          .ProxyPort = 8080,
          .ProxyUser = QStringLiteral("mate"),
          .ProxyPassword = QStringLiteral("word")}},
        {"HTTP proxy without address", emptyHttpProxy, {}},
        {"SOCKS4 takes no credentials",
         socks4,
         {.FirewallType = plat::HttpFirewallType::SOCKS4,
          .FirewallHost = QStringLiteral("socks.example"),
          .FirewallPort = 1080}},
        {"SOCKS5 credentials trimmed, blank port",
         socks5,
         {.FirewallType = plat::HttpFirewallType::SOCKS5,
          .FirewallHost = QStringLiteral("socks.example"),
          .FirewallUser = QStringLiteral("mate"),
          .FirewallPassword = QStringLiteral("word"),
          .Scheme = plat::HttpAuthScheme::Ntlm}},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.Name);
        // A modifiable copy, because the entry is const and InfoWith needs a record it can point
        // to for the whole pass.
        TmtProxyInfo proxy = entry.Proxy;
        const TmtCommunicateInfo info = InfoWith(proxy);
        plat::WebForm form;
        // Left over from an earlier exchange.
        form.SetProxy({QStringLiteral("stale.example"), 1, QStringLiteral("u"), QStringLiteral("p")});
        // No case expects Digest, so a scheme that SetNetworkEnv left untouched would fail below.
        // The stale proxy does the same for the cases that expect empty proxy fields.
        form.SetProxyAuthScheme(plat::HttpAuthScheme::Digest);
        form.SetAuthScheme(plat::HttpAuthScheme::Digest);
        TmtUtilsForCommunicator::SetNetworkEnv(&form, &info, QStringLiteral("Halvex Distance"),
                                               QStringLiteral("4.0.0.0"));

        EXPECT_EQ(form.UserAgent(), QStringLiteral("Halvex Distance build(4.0.0.0)"));
        EXPECT_FALSE(form.AcceptUnknownRevocation());
        // The server is trimmed before the comparison, so blanks around it are tolerated here,
        // whereas user and password must match exactly.
        EXPECT_EQ(form.Proxy().Server.trimmed(), entry.Result.ProxyServer);
        EXPECT_EQ(form.Proxy().Port, entry.Result.ProxyPort);
        EXPECT_EQ(form.Proxy().User, entry.Result.ProxyUser);
        EXPECT_EQ(form.Proxy().Password, entry.Result.ProxyPassword);
        EXPECT_EQ(form.Firewall().Type, entry.Result.FirewallType);
        EXPECT_EQ(form.Firewall().Host, entry.Result.FirewallHost);
        EXPECT_EQ(form.Firewall().Port, entry.Result.FirewallPort);
        EXPECT_EQ(form.Firewall().User, entry.Result.FirewallUser);
        EXPECT_EQ(form.Firewall().Password, entry.Result.FirewallPassword);
        // One AuthSchemes value sets both schemes, the one towards the proxy and the one towards
        // the server.
        EXPECT_EQ(form.ProxyAuthScheme(), entry.Result.Scheme);
        EXPECT_EQ(form.AuthScheme(), entry.Result.Scheme);
    }
}

// HTTPSNetworkSetting reports a bad port as an EHttpError with BadSettings, where SetNetworkEnv
// throws EConvertError for a bad system proxy port. Code that catches one must not count on the
// other.
TEST(TransportSettings, UpdaterRefusesAPortThatIsNoNumber)
{
    TmtProxyInfo socks;
    socks.UseATCPConn = true;
    socks.TCPProtocol = QStringLiteral("SOCKS5");
    socks.TCPAddr = QStringLiteral("socks.example");
    socks.AuthSchemes = 4;
    TmtProxyInfo system;
    system.IEAddr = QStringLiteral("proxy.example");
    // Blank ports differ by source: a firewall port of two spaces gives 0, while an empty system
    // proxy port is refused. Blanks around digits are accepted, so " 1080 " gives 1080.
    const struct
    {
        const char *Name;
        TmtProxyInfo Proxy;
        QString Port;
        int Expected; // -1: refused
    } cases[] = {
        {"firewall port", socks, QStringLiteral(" 1080 "), 1080},
        {"blank firewall port", socks, QStringLiteral("  "), 0},
        {"firewall port with letters", socks, QStringLiteral("10a"), -1},
        {"system proxy port", system, QStringLiteral("3128"), 3128},
        {"blank system proxy port", system, QString(), -1},
        {"system proxy port with letters", system, QStringLiteral("x"), -1},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.Name);
        // A copy, since the port text is written into the field that UseATCPConn selects: TCPPort
        // for the firewall records, IEPort for the system ones.
        TmtProxyInfo proxy = testCase.Proxy;
        (proxy.UseATCPConn ? proxy.TCPPort : proxy.IEPort) = testCase.Port;
        const TmtCommunicateInfo info = InfoWith(proxy);
        plat::Http http;
        if (testCase.Expected < 0) {
            // Written as try and catch so that the error code can be checked as well as the type.
            // The failure line is reached only when nothing was thrown.
            try {
                TmtDownloaderUtils::HTTPSNetworkSetting(http, &info);
                ADD_FAILURE() << "refused";
            } catch (const plat::EHttpError &error) {
                EXPECT_EQ(error.Code(), plat::HttpErrorCode::BadSettings);
            }
            continue;
        }
        TmtDownloaderUtils::HTTPSNetworkSetting(http, &info);
        EXPECT_EQ(proxy.UseATCPConn ? http.Firewall().Port : http.Proxy().Port, testCase.Expected);
        // The socks record carries AuthSchemes 4, hence Ntlm; the system record leaves the field
        // at its default and gets Basic.
        const plat::HttpAuthScheme scheme =
            proxy.UseATCPConn ? plat::HttpAuthScheme::Ntlm : plat::HttpAuthScheme::Basic;
        EXPECT_EQ(http.AuthScheme(), scheme);
        EXPECT_EQ(http.ProxyAuthScheme(), scheme);
    }
}

TEST(TransportSettings, UnusableRecords)
{
    TmtProxyInfo proxy;
    proxy.IEAddr = QStringLiteral("proxy.example");
    TmtCommunicateInfo info = InfoWith(proxy);
    plat::Http http;
    // A port text that is not a number, an empty one included.
    for (const QString &port : {QString(), QStringLiteral("80a")}) {
        // The info points to this record, so the new port text takes effect without building the
        // info again.
        proxy.IEPort = port;
        EXPECT_THROW(TmtUtilsForCommunicator::SetNetworkEnv(&http, &info, QString(), QString()), delphi::EConvertError);
    }
    // A missing proxy record and a missing info both raise EmtError, unlike the conversion error
    // of a bad port.
    info.ProxyInfo = nullptr;
    EXPECT_THROW(TmtUtilsForCommunicator::SetNetworkEnv(&http, &info, QString(), QString()), EmtError);
    EXPECT_THROW(TmtUtilsForCommunicator::SetNetworkEnv(&http, nullptr, QString(), QString()), EmtError);
    // Any other object is left alone.
    QObject other;
    // The null info would raise EmtError for an HTTP component, as above. That it does not here
    // shows that the object's type is decided on first.
    EXPECT_NO_THROW(TmtUtilsForCommunicator::SetNetworkEnv(&other, nullptr, QString(), QString()));
}

TEST(TransportSettings, SecurityFlag)
{
    // Both values are set on one object, so the second call also shows that the flag can be taken
    // back. SetNetworkEnv is expected to leave it off.
    plat::WebUpload upload;
    TmtUtilsForCommunicator::SetSSLSecurityFlag(&upload, true);
    EXPECT_TRUE(upload.AcceptUnknownRevocation());
    TmtUtilsForCommunicator::SetSSLSecurityFlag(&upload, false);
    EXPECT_FALSE(upload.AcceptUnknownRevocation());
}
