/*
 * Turns connection settings into the state of one HTTP component. SetNetworkEnv is the full path:
 * it resets the component through ClearNetComponent, sets the TLS flag and then applies one route,
 * which is the IE fields as a proxy, the TCP fields as a proxy, or the TCP fields as a firewall.
 * The reset comes first because a route sets only its own part and relies on the rest being back
 * at its defaults.
 */
#include "mtUtilsForCommunicator.h"

#include "DelphiNumerics.h"
#include "krLog.h"
#include "mtError.h"

namespace {

const QString kLogName = QStringLiteral("TmtUtilsForCommunicator");

plat::HttpComponent *ComponentOf(QObject *AObject)
{
    return qobject_cast<plat::HttpComponent *>(AObject);
}

// A blank address leaves server and port unset, and the port text is then not parsed, so a bad one
// raises nothing. With an address the port must be an integer; a blank one raises too, unlike in
// SetUpFirewall. The user is set independently of the address.
void SetUpProxy(plat::HttpComponent &AComponent, const QString &AAddress, const QString &APort, const QString &AUser,
                const QString &APassword)
{
    plat::HttpProxy proxy;
    if (!AAddress.trimmed().isEmpty()) {
        proxy.Server = AAddress;
        proxy.Port = delphi::StrToInt(APort);
    }
    if (!AUser.trimmed().isEmpty()) {
        proxy.User = AUser.trimmed();
        proxy.Password = APassword.trimmed();
    }
    AComponent.SetProxy(proxy);
}

// Only this route applies the scheme index of the settings; the proxy routes keep the Basic scheme
// from ClearNetComponent. An index out of range raises before the firewall is set.
void SetUpFirewall(plat::HttpComponent &AComponent, const TmtProxyInfo &AProxyInfo)
{
    TmtUtilsForCommunicator::SetAuthSchemes(&AComponent, AProxyInfo.AuthSchemes);
    plat::HttpFirewall firewall;
    firewall.Type = TmtUtilsForCommunicator::GetFirewallTypes(AProxyInfo.TCPProtocol);
    firewall.Host = AProxyInfo.TCPAddr.trimmed();
    // A blank port becomes 0 instead of raising, while " 1080 " is trimmed and gives 1080.
    firewall.Port = AProxyInfo.TCPPort.trimmed().isEmpty() ? 0 : delphi::StrToInt(AProxyInfo.TCPPort.trimmed());
    // A SOCKS4 firewall knows no passwords.
    if (firewall.Type == plat::HttpFirewallType::SOCKS5 || firewall.Type == plat::HttpFirewallType::Tunnel) {
        firewall.User = AProxyInfo.TCPUser.trimmed();
        firewall.Password = AProxyInfo.TCPPass.trimmed();
    }
    AComponent.SetFirewall(firewall);
}

} // namespace

void TmtUtilsForCommunicator::ClearNetComponent(QObject *HttpObj, const QString &APRODUCT_NAME,
                                                const QString &APRODUCT_BUILD)
{
    plat::HttpComponent *component = ComponentOf(HttpObj);
    if (!component)
        return;
    // Every exchange closes its own connection, so there is none to drop here.
    if (auto *form = qobject_cast<plat::WebForm *>(HttpObj))
        form->Reset();
    if (auto *upload = qobject_cast<plat::WebUpload *>(HttpObj))
        upload->Reset();
    component->SetUserAgent(UserAgent(APRODUCT_NAME, APRODUCT_BUILD));
    // Schemes, firewall and proxy are all put back, since SetNetworkEnv later sets only some of
    // them. Without this a component last used with a SOCKS5 firewall would keep it beside a new
    // proxy.
    component->SetAuthScheme(plat::HttpAuthScheme::Basic);
    component->SetProxyAuthScheme(plat::HttpAuthScheme::Basic);
    component->SetFirewall({});
    component->SetProxy({});
}

void TmtUtilsForCommunicator::SetSSLSecurityFlag(QObject *AHttpObj, bool AIgnoreSSL)
{
    if (plat::HttpComponent *component = ComponentOf(AHttpObj))
        component->SetAcceptUnknownRevocation(AIgnoreSSL);
}

void TmtUtilsForCommunicator::SetNetworkEnv(QObject *HttpObj, const TmtCommunicateInfo *ACommunicateInfo,
                                            const QString &APRODUCT_NAME, const QString &APRODUCT_BUILD)
{
    plat::HttpComponent *component = ComponentOf(HttpObj);
    if (!component)
        return;
    // The reset precedes the check of the record, so a missing record raises with the component
    // already back on a direct connection.
    ClearNetComponent(HttpObj, APRODUCT_NAME, APRODUCT_BUILD);
    if (!ACommunicateInfo || !ACommunicateInfo->ProxyInfo)
        throw EmtError(QStringLiteral("The connection settings are not set."));
    SetSSLSecurityFlag(HttpObj, ACommunicateInfo->IgnoreSSL);
    const TmtProxyInfo &proxy = *ACommunicateInfo->ProxyInfo;
    if (!proxy.UseATCPConn) {
        SetUpProxy(*component, proxy.IEAddr, proxy.IEPort, proxy.IEUser, proxy.IEPass);
        return;
    }
    // This is tested before SetUpFirewall, whose GetFirewallTypes would find "HTTP" in "HTTP
    // Proxy" and choose a tunnel. "HTTP Tunnel" or "SOCKS5" goes on to the firewall.
    if (proxy.TCPProtocol.compare(QStringLiteral("HTTP Proxy"), Qt::CaseInsensitive) == 0)
        SetUpProxy(*component, proxy.TCPAddr, proxy.TCPPort, proxy.TCPUser, proxy.TCPPass);
    else
        SetUpFirewall(*component, proxy);
}

void TmtUtilsForCommunicator::SetAuthSchemes(QObject *AHttpObj, std::int32_t AIndex)
{
    plat::HttpComponent *component = ComponentOf(AHttpObj);
    if (!component)
        return;
    // The cast below relies on Basic being the lowest and OAuth the highest value of the
    // enumeration, with no gaps between them.
    if (AIndex < static_cast<int>(plat::HttpAuthScheme::Basic)
        || AIndex > static_cast<int>(plat::HttpAuthScheme::OAuth))
        throw EmtError(QStringLiteral("Unknown authentication scheme [%1]").arg(AIndex));
    component->SetAuthScheme(static_cast<plat::HttpAuthScheme>(AIndex));
    component->SetProxyAuthScheme(static_cast<plat::HttpAuthScheme>(AIndex));
}

plat::HttpFirewallType TmtUtilsForCommunicator::GetFirewallTypesForWebForm(const QString &sValue)
{
    return GetFirewallTypes(sValue);
}

plat::HttpFirewallType TmtUtilsForCommunicator::GetFirewallTypesForWebUpload(const QString &sValue)
{
    return GetFirewallTypes(sValue);
}

// The text is not trimmed: "socks5" gives SOCKS5, but "SOCKS5 " or "http" gives None.
plat::HttpFirewallType TmtUtilsForCommunicator::GetFirewallTypes(const QString &sValue)
{
    if (sValue.compare(QStringLiteral("SOCKS5"), Qt::CaseInsensitive) == 0)
        return plat::HttpFirewallType::SOCKS5;
    if (sValue.compare(QStringLiteral("SOCKS4"), Qt::CaseInsensitive) == 0)
        return plat::HttpFirewallType::SOCKS4;
    if (sValue.contains(QStringLiteral("HTTP"), Qt::CaseSensitive))
        return plat::HttpFirewallType::Tunnel;
    return plat::HttpFirewallType::None;
}

QString TmtUtilsForCommunicator::UserAgent(const QString &APRODUCT_NAME, const QString &APRODUCT_BUILD)
{
    return APRODUCT_NAME + QStringLiteral(" build(") + APRODUCT_BUILD + QLatin1Char(')');
}

void TmtUtilsForCommunicator::SSLServerAuthentication(QObject *Sender, const plat::HttpServerCertificate &ACertificate,
                                                      bool &Accept)
{
    Q_UNUSED(Sender);
    if (!Accept)
        TkrLog::Warn(QStringLiteral("Server certificate refused: subject [%s] issuer [%s] status [%s]"),
                     {ACertificate.Subject, ACertificate.Issuer, ACertificate.Status}, kLogName);
}
