#include "mtDownloaderUtils.h"

#include "mtUtilsForCommunicator.h"

QString TmtDownloaderUtils::ExtractURLFileName(const QString &AURL)
{
    return AURL.section(QLatin1Char('/'), -1);
}

void TmtDownloaderUtils::HTTPSNetworkSetting(plat::HttpComponent &AHttp, const TmtCommunicateInfo *ACommunicateInfo)
{
    if (ACommunicateInfo == nullptr)
        return;
    AHttp.SetUserAgent(QStringLiteral("Halvex Updater"));
    AHttp.SetProxyAuthScheme(plat::HttpAuthScheme::Basic);
    AHttp.SetFirewall({});
    AHttp.SetProxy({});
    const TmtProxyInfo *proxy = ACommunicateInfo->ProxyInfo;
    if (proxy == nullptr)
        return;
    const bool manual = proxy->UseATCPConn;
    if (manual && (!proxy->TCPProtocol.contains(QLatin1String("HTTP"), Qt::CaseInsensitive) || proxy->SSLUse)) {
        AHttp.SetProxyAuthScheme(static_cast<plat::HttpAuthScheme>(proxy->AuthSchemes));
        plat::HttpFirewall firewall;
        firewall.Type = TmtUtilsForCommunicator::GetFirewallTypes(proxy->TCPProtocol);
        firewall.Host = proxy->TCPAddr.trimmed();
        firewall.Port = proxy->TCPPort.trimmed().toInt();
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
        system.Port = proxy->IEPort.trimmed().toInt();
        system.User = (manual ? proxy->TCPUser : proxy->IEUser).trimmed();
        system.Password = (manual ? proxy->TCPPass : proxy->IEPass).trimmed();
        AHttp.SetProxy(system);
    }
}
