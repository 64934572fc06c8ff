/*
 * Builds a description of the desktop's proxies in Windows form, and starts the desktop's own
 * network settings. Query asks Qt for a proxy per protocol, turns each answer into an Entry, adds
 * a SOCKS entry from the environment only when Qt gave none, and lets ProxyText join the list into
 * one string. OpenSettings maps the desktop's name to candidate programs and tries them in turn.
 * Nothing is cached, so each call sees the current state.
 */
#include "SystemProxy.h"

#include "Shell.h"

#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace plat {

namespace {

// A variable that is set but empty counts as unset, so the upper-case name is then tried; when
// both are set, the lower-case one wins.
QString Environment(const char *ALowerName, const char *AUpperName)
{
    const QString lower = qEnvironmentVariable(ALowerName);
    return lower.isEmpty() ? qEnvironmentVariable(AUpperName) : lower;
}

QString HostAndPort(const QString &AHost, int APort)
{
    // An IPv6 address needs brackets, or its own colons would run into the one before the port:
    // "::1" with 3128 gives "[::1]:3128". A port of 0 or less, such as the -1 of a QUrl without a
    // port, is left out.
    const QString host = AHost.contains(QLatin1Char(':')) ? QLatin1Char('[') + AHost + QLatin1Char(']') : AHost;
    return APort > 0 ? host + QLatin1Char(':') + QString::number(APort) : host;
}

struct Entry
{
    QString Protocol;
    QString Address;
};

// The first proxy that Qt would use for the protocol; a SOCKS proxy found for
// it counts as the SOCKS entry.
Entry ProxyFor(const QString &AProtocol)
{
    const QNetworkProxyQuery query(QString(), -1, AProtocol, QNetworkProxyQuery::UrlRequest);
    for (const QNetworkProxy &proxy : QNetworkProxyFactory::systemProxyForQuery(query)) {
        // Qt reports a direct connection as a proxy without a host name, so it is passed over
        // here.
        if (proxy.hostName().isEmpty())
            continue;
        if (proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::HttpCachingProxy)
            return {AProtocol, HostAndPort(proxy.hostName(), proxy.port())};
        if (proxy.type() == QNetworkProxy::Socks5Proxy)
            return {QStringLiteral("socks"), HostAndPort(proxy.hostName(), proxy.port())};
    }
    return {};
}

Entry SocksFromEnvironment()
{
    const QUrl url(Environment("all_proxy", "ALL_PROXY"));
    if (!url.scheme().startsWith(QLatin1String("socks")) || url.host().isEmpty())
        return {};
    return {QStringLiteral("socks"), HostAndPort(url.host(), url.port())};
}

QString ProxyText(const QList<Entry> &AEntries)
{
    // The short form needs exactly these three entries in the order in which Query adds them. A
    // fourth, SOCKS, entry forces the long form even when the addresses agree, since a bare
    // address would hide it.
    const bool oneForAll =
        AEntries.size() == 3 && AEntries.at(0).Protocol == QLatin1String("http")
        && AEntries.at(1).Protocol == QLatin1String("https") && AEntries.at(2).Protocol == QLatin1String("ftp")
        && AEntries.at(1).Address == AEntries.at(0).Address && AEntries.at(2).Address == AEntries.at(0).Address;
    if (oneForAll)
        return AEntries.at(0).Address;
    QStringList parts;
    for (const Entry &entry : AEntries)
        parts << entry.Protocol + QLatin1Char('=') + entry.Address;
    return parts.join(QLatin1Char(' '));
}

struct SettingsProgram
{
    const char *Program;
    QStringList Arguments;
};

QList<SettingsProgram> SettingsProgramsOf(const QString &ADesktop)
{
    // XDG_CURRENT_DESKTOP may list several names, as in "ubuntu:GNOME", so each test looks for a
    // part of the text, in lower case; the first match decides.
    const QString desktop = ADesktop.toLower();
    if (desktop.contains(QLatin1String("kde")))
        return {{"systemsettings", {QStringLiteral("kcm_proxy")}}, {"systemsettings5", {QStringLiteral("proxy")}}};
    if (desktop.contains(QLatin1String("cinnamon")))
        return {{"cinnamon-settings", {QStringLiteral("network")}}};
    if (desktop.contains(QLatin1String("mate")))
        return {{"mate-network-properties", {}}};
    if (desktop.contains(QLatin1String("gnome")) || desktop.contains(QLatin1String("unity"))
        || desktop.contains(QLatin1String("budgie")))
        return {{"gnome-control-center", {QStringLiteral("network")}}};
    return {};
}

} // namespace

SystemProxySettings SystemProxy::Query()
{
    QList<Entry> entries;
    bool socksFound = false;
    for (const QString &protocol : {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp")}) {
        const Entry entry = ProxyFor(protocol);
        // When Qt answers SOCKS for all three protocols, only the first is kept, so the text reads
        // "socks=host:port" once.
        if (entry.Address.isEmpty() || (entry.Protocol == QLatin1String("socks") && socksFound))
            continue;
        socksFound = socksFound || entry.Protocol == QLatin1String("socks");
        entries << entry;
    }
    if (!socksFound) {
        const Entry socks = SocksFromEnvironment();
        if (!socks.Address.isEmpty())
            entries << socks;
    }

    SystemProxySettings settings;
    settings.NamedProxy = !entries.isEmpty();
    settings.Proxy = ProxyText(entries);
    settings.ProxyBypass = Environment("no_proxy", "NO_PROXY");
    return settings;
}

bool SystemProxy::OpenSettings()
{
    // The candidates are in order of preference, and the first that starts ends the search; an
    // unknown desktop gives an empty list and so false.
    for (const SettingsProgram &candidate : SettingsProgramsOf(qEnvironmentVariable("XDG_CURRENT_DESKTOP"))) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(candidate.Program));
        if (Shell::Run(path, candidate.Arguments))
            return true;
    }
    return false;
}

} // namespace plat
