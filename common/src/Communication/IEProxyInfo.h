#pragma once

// The proxy that the system is set to use (plat::SystemProxy), split into its
// entries. The options control shows the system's HTTP proxy from it.

#include <QString>
#include <QStringList>

#include <cstdint>

enum TProxySettingProtocol : std::uint8_t { ppHTTP, ppHTTPS, ppFTP, ppGOPHER, ppSOCKS, ppUnknown };

struct TProxySetting
{
    TProxySettingProtocol Protocol = ppUnknown;
    QString Host;
    QString Port;

    friend bool operator==(const TProxySetting &, const TProxySetting &) = default;
};

class TProxySettingInfo
{
public:
    // Reads the system's proxy settings at once.
    TProxySettingInfo();

    bool Enabled() const { return FEnabled; }
    const QStringList &ProxyList() const { return FProxyList; }
    const QStringList &ProxyBypassList() const { return FProxyBypassList; }

    int GetProxyCount() const;
    // The entry at the index, parsed; an index outside the list raises std::out_of_range.
    TProxySetting GetProxies(int AIndex) const;
    // The first entry of the protocol, or the first entry for every protocol
    // (given the protocol asked for); else an empty setting.
    TProxySetting GetProxyByProtocol(TProxySettingProtocol AProtocol) const;

    // "protocol=host:port" or "host:port". Host and port are the text up to
    // and after the first ":"; an entry without ":" has neither.
    static TProxySetting ParseProxyEntry(const QString &AEntry);
    static QString ProxySettingToString(const TProxySetting &AProxySetting);

private:
    bool FEnabled = false;
    QStringList FProxyList;
    QStringList FProxyBypassList;
};

// The system's proxy for the protocol into AProxySetting (an empty setting
// when none is set); true when the system uses a proxy.
bool GetSystemProxySetting(TProxySettingProtocol AProtocol, TProxySetting &AProxySetting);
