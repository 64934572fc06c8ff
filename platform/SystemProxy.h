#pragma once

// The proxy that the desktop is set to use, in the form in which the Windows
// proxy query gives it, so that callers parse one form on every system. The
// answer comes from Qt's system proxy query (the proxy environment variables
// and, through libproxy, the desktop's own settings); the SOCKS proxy and the
// hosts reached directly come from the environment variables "all_proxy" and
// "no_proxy", for which Qt's query has no answer of its own.

#include <QString>

namespace plat {

struct SystemProxySettings
{
    // True when a proxy is set; false for direct connections.
    bool NamedProxy = false;
    // "host:port" when one proxy serves every protocol, else entries such as
    // "http=host:port https=host:port socks=host:port" separated by blanks.
    QString Proxy;
    // The hosts reached without the proxy, as "no_proxy" lists them.
    QString ProxyBypass;
};

class SystemProxy
{
public:
    static SystemProxySettings Query();

    // Starts the desktop's own proxy settings (GNOME, KDE, Cinnamon, MATE).
    // False when the desktop is none of those or its settings program is not
    // installed or does not start.
    static bool OpenSettings();
};

} // namespace plat
