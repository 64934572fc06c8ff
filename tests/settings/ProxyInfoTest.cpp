/*
 * Checks how proxy entries are parsed and written back, how proxies named in environment variables
 * are listed and picked by protocol, and how the desktop's own proxy settings program is started.
 * The tests of the system's proxy first unset the machine's variables with NoProxyEnvironment, so
 * that its real proxies cannot change the results, and then set those they need. The desktop test
 * replaces PATH as well and puts a small script in the place of the real program.
 */
#include "IEProxyInfo.h"
#include "SettingsTestSupport.h"
#include "SystemProxy.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// The parsed setting itself, not the expected one, goes on to ProxySettingToString, so each case
// covers a round trip through both directions.
TEST(SettingsProxyInfo, ParsesAnEntryAndWritesItBack)
{
    const struct
    {
        const char *Entry;
        TProxySetting Expected;
        // Differs from Entry where the trip loses something: HTTPS comes back in lower case, and
        // "telnet=t.test:23" becomes "t.test:23" because ppUnknown is written without a prefix.
        const char *Written;
    } cases[] = {
        {"http=proxy.test:8080", {ppHTTP, "proxy.test", "8080"}, "http=proxy.test:8080"},
        {"HTTPS=secure.test:443", {ppHTTPS, "secure.test", "443"}, "https=secure.test:443"},
        {"ftp=files.test:21", {ppFTP, "files.test", "21"}, "ftp=files.test:21"},
        {"gopher=g.test:70", {ppGOPHER, "g.test", "70"}, "gopher=g.test:70"},
        {"socks=s.test:1080", {ppSOCKS, "s.test", "1080"}, "socks=s.test:1080"},
        {"all.test:3128", {ppUnknown, "all.test", "3128"}, "all.test:3128"},
        {"telnet=t.test:23", {ppUnknown, "t.test", "23"}, "t.test:23"},
        {"http=host:", {ppHTTP, "host", ""}, "http=host:"},
        // A host without port gives neither, as the system's entries always carry a port.
        {"http=lonely.test", {ppHTTP, "", ""}, "http=:"},
        {"lonely.test", {ppUnknown, "", ""}, ":"},
    };
    for (const auto &c : cases) {
        const TProxySetting parsed = TProxySettingInfo::ParseProxyEntry(QLatin1String(c.Entry));
        EXPECT_EQ(parsed, c.Expected) << c.Entry;
        EXPECT_EQ(TProxySettingInfo::ProxySettingToString(parsed), QLatin1String(c.Written)) << c.Entry;
    }
}

TEST(SettingsProxyInfo, OneProxyForAllProtocolsServesEachOfThem)
{
    // Must come before the variables set below; constructed after them, it would unset http_proxy
    // again.
    const NoProxyEnvironment clean;
    const ScopedEnvironment environment(
        {{"http_proxy", "http://proxy.test:3128"}, {"no_proxy", "localhost, 127.0.0.1,proxy.test:3128 .local"}});
    const TProxySettingInfo info;
    EXPECT_TRUE(info.Enabled());
    // With http_proxy alone the entry has no "http=" prefix, which marks it as serving all
    // protocols.
    EXPECT_EQ(info.ProxyList(), QStringList{"proxy.test:3128"});
    // The proxy itself is never among the bypassed hosts.
    EXPECT_EQ(info.ProxyBypassList(), (QStringList{"localhost", "127.0.0.1", ".local"}));
    EXPECT_EQ(info.GetProxyByProtocol(ppHTTP), (TProxySetting{ppHTTP, "proxy.test", "3128"}));
    // No ftp_proxy is set, yet the shared proxy answers, carrying the protocol asked for instead
    // of ppUnknown.
    EXPECT_EQ(info.GetProxyByProtocol(ppFTP), (TProxySetting{ppFTP, "proxy.test", "3128"}));
    EXPECT_EQ(info.GetProxyCount(), 1);
    EXPECT_THROW(info.GetProxies(1), std::out_of_range);

    TProxySetting setting;
    EXPECT_TRUE(GetSystemProxySetting(ppHTTP, setting));
    EXPECT_EQ(setting, (TProxySetting{ppHTTP, "proxy.test", "3128"}));
}

TEST(SettingsProxyInfo, ProxiesOfTheirOwnProtocolAreChosenByProtocol)
{
    const NoProxyEnvironment clean;
    const ScopedEnvironment environment({{"http_proxy", "http://web.test:8080"},
                                         {"https_proxy", "http://secure.test:8443"},
                                         {"all_proxy", "socks5://socks.test:1080"}});
    const TProxySettingInfo info;
    EXPECT_TRUE(info.Enabled());
    EXPECT_TRUE(info.ProxyList().contains(QStringLiteral("http=web.test:8080")))
        << info.ProxyList().join(' ').toStdString();
    EXPECT_EQ(info.GetProxyByProtocol(ppHTTP), (TProxySetting{ppHTTP, "web.test", "8080"}));
    EXPECT_EQ(info.GetProxyByProtocol(ppHTTPS), (TProxySetting{ppHTTPS, "secure.test", "8443"}));
    EXPECT_EQ(info.GetProxyByProtocol(ppSOCKS), (TProxySetting{ppSOCKS, "socks.test", "1080"}));
    // The SOCKS proxy from all_proxy does not stand in for a protocol without its own proxy.
    EXPECT_EQ(info.GetProxyByProtocol(ppGOPHER), TProxySetting());
    EXPECT_EQ(info.GetProxies(0), (TProxySetting{ppHTTP, "web.test", "8080"}));
}

TEST(SettingsProxyInfo, WithoutASystemProxyEverythingIsEmpty)
{
    const NoProxyEnvironment clean;
    const TProxySettingInfo info;
    EXPECT_FALSE(info.Enabled());
    EXPECT_TRUE(info.ProxyList().isEmpty());
    EXPECT_EQ(info.GetProxyByProtocol(ppHTTP), TProxySetting());
    // Filled beforehand to show that a failed look-up also clears the caller's setting.
    TProxySetting setting{ppSOCKS, "stale", "1"};
    EXPECT_FALSE(GetSystemProxySetting(ppHTTP, setting));
    EXPECT_EQ(setting, TProxySetting());
}

TEST(SettingsSystemProxy, OpensTheDesktopsProxySettingsWhereItHasThem)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString record = bin.filePath(QStringLiteral("started"));
    const QString tool = bin.filePath(QStringLiteral("gnome-control-center"));
    // The script renames its finished output, so the wait below cannot find a half-written file.
    // It calls mv by its full path because PATH holds only the temporary directory.
    WriteBytes(tool,
               QStringLiteral("#!/bin/sh\necho \"$@\" > '%1.part' && /bin/mv '%1.part' '%1'\n").arg(record).toUtf8());
    QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    {
        // The program can be found here, so the refusal comes from the desktop's name alone.
        const ScopedEnvironment environment(
            {{"XDG_CURRENT_DESKTOP", "SomeOtherDesktop"}, {"PATH", QFile::encodeName(bin.path())}});
        EXPECT_FALSE(plat::SystemProxy::OpenSettings());
    }
    {
        // The variable is a colon-separated list, and GNOME must be recognised as its second name.
        const ScopedEnvironment environment(
            {{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}, {"PATH", QFile::encodeName(bin.path())}});
        EXPECT_TRUE(plat::SystemProxy::OpenSettings());
    }
    // The program may still be running when OpenSettings returns, so its record is polled for up
    // to ten seconds.
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(record) && waited.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(ReadBytes(record), QByteArray("network\n"));
    {
        // The desktop is known, but its settings program is not installed.
        const ScopedEnvironment environment({{"XDG_CURRENT_DESKTOP", "KDE"}, {"PATH", QFile::encodeName(bin.path())}});
        EXPECT_FALSE(plat::SystemProxy::OpenSettings());
    }
}
