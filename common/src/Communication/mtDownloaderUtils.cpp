/*
 * Sets up the HTTP component of a download from the connection settings. The component is first
 * brought to a known state; then either a firewall or a system proxy is set, not both, and
 * settings that cannot be used raise the component's own kind of error.
 */
#include "mtDownloaderUtils.h"

#include "mtError.h"
#include "mtUtilsForCommunicator.h"

QString TmtDownloaderUtils::ExtractURLFileName(const QString &AURL)
{
    return AURL.section(QLatin1Char('/'), -1);
}

namespace {

// A port text that is not a number refuses the settings, as a failed exchange would.
int PortOf(const QString &APort, bool ABlankIsNone)
{
    // " 8080 " gives 8080. A blank text gives 0 for a firewall but raises for the system's proxy,
    // where the port is required.
    const QString text = APort.trimmed();
    if (text.isEmpty() && ABlankIsNone)
        return 0;
    bool isNumber = false;
    const int port = text.toInt(&isNumber);
    if (!isNumber)
        throw plat::EHttpError(plat::HttpErrorCode::BadSettings,
                               QStringLiteral("The proxy port \"%1\" is not a number.").arg(APort));
    return port;
}

} // namespace

void TmtDownloaderUtils::HTTPSNetworkSetting(plat::HttpComponent &AHttp, const TmtCommunicateInfo *ACommunicateInfo)
{
    if (ACommunicateInfo == nullptr)
        return;
    AHttp.SetUserAgent(QStringLiteral("Halvex Updater"));
    AHttp.SetAuthScheme(plat::HttpAuthScheme::Basic);
    AHttp.SetProxyAuthScheme(plat::HttpAuthScheme::Basic);
    // Both are cleared first, so that a component used before does not keep the route of earlier
    // settings.
    AHttp.SetFirewall({});
    AHttp.SetProxy({});
    const TmtProxyInfo *proxy = ACommunicateInfo->ProxyInfo;
    if (proxy == nullptr)
        return;
    const bool manual = proxy->UseATCPConn;
    // A manual "SOCKS5", or "HTTP" with SSL, takes this branch. Manual "HTTP" without SSL goes on
    // to the system's proxy below.
    if (manual && (!proxy->TCPProtocol.contains(QLatin1String("HTTP"), Qt::CaseInsensitive) || proxy->SSLUse)) {
        try {
            TmtUtilsForCommunicator::SetAuthSchemes(&AHttp, proxy->AuthSchemes);
        } catch (const EmtError &error) {
            // Callers then meet one exception type for bad settings.
            throw plat::EHttpError(plat::HttpErrorCode::BadSettings, error.Message());
        }
        plat::HttpFirewall firewall;
        firewall.Type = TmtUtilsForCommunicator::GetFirewallTypes(proxy->TCPProtocol);
        firewall.Host = proxy->TCPAddr.trimmed();
        firewall.Port = PortOf(proxy->TCPPort, true);
        // The other firewall types get no user or password.
        if (firewall.Type == plat::HttpFirewallType::SOCKS5 || firewall.Type == plat::HttpFirewallType::Tunnel) {
            firewall.User = proxy->TCPUser.trimmed();
            firewall.Password = proxy->TCPPass.trimmed();
        }
        AHttp.SetFirewall(firewall);
        return;
    }
    // The system's proxy, as the desktop names it in the settings.
    if (!proxy->IEAddr.trimmed().isEmpty()) {
        plat::HttpProxy system;
        system.Server = proxy->IEAddr.trimmed();
        system.Port = PortOf(proxy->IEPort, false);
        // Here a manual connection combines the system's address with the user and password
        // entered by hand.
        system.User = (manual ? proxy->TCPUser : proxy->IEUser).trimmed();
        system.Password = (manual ? proxy->TCPPass : proxy->IEPass).trimmed();
        AHttp.SetProxy(system);
    }
}
