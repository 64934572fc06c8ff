/*
 * Splits the system's proxy text into entries once, at construction, and answers later questions
 * from that copy. The entries stay as text, and ParseProxyEntry takes one apart each time it is
 * asked for. GetSystemProxySetting builds a fresh object per call, so it sees a change of the
 * system's settings, while an object that is kept does not.
 */
#include "IEProxyInfo.h"

#include "SystemProxy.h"

#include <array>
#include <stdexcept>

namespace {

// Same order as TProxySettingProtocol, whose values index this array; ppUnknown (5) lies past its
// end.
constexpr std::array<const char *, 5> kProtocolWords = {"http", "https", "ftp", "gopher", "socks"};

// Blanks and commas both separate entries.
QStringList SplitEntries(const QString &AText)
{
    // For "a:1, b:2" the blank becomes a second comma, and the empty part between the two is
    // skipped, leaving two entries.
    QString text = AText;
    text.replace(QLatin1Char(' '), QLatin1Char(','));
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString HostAndPortOf(const QString &AEntry)
{
    const qsizetype equals = AEntry.indexOf(QLatin1Char('='));
    return equals < 0 ? AEntry : AEntry.mid(equals + 1);
}

} // namespace

TProxySettingInfo::TProxySettingInfo()
{
    const plat::SystemProxySettings settings = plat::SystemProxy::Query();
    FProxyList = SplitEntries(settings.Proxy);
    FProxyBypassList = SplitEntries(settings.ProxyBypass);
    FEnabled = settings.NamedProxy;
    // The proxies themselves are never bypassed.
    for (const QString &entry : FProxyList)
        FProxyBypassList.removeAll(HostAndPortOf(entry));
}

int TProxySettingInfo::GetProxyCount() const
{
    return static_cast<int>(FProxyList.size());
}

TProxySetting TProxySettingInfo::GetProxies(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FProxyList.size())
        throw std::out_of_range("proxy index out of range");
    return ParseProxyEntry(FProxyList.at(AIndex));
}

TProxySetting TProxySettingInfo::GetProxyByProtocol(TProxySettingProtocol AProtocol) const
{
    // Entries are tried in order, so an entry without a protocol wins over a later one that names
    // it: for "a:1 https=b:2" and ppHTTPS the answer is a:1.
    for (const QString &entry : FProxyList) {
        TProxySetting setting = ParseProxyEntry(entry);
        if (setting.Protocol == AProtocol)
            return setting;
        if (setting.Protocol == ppUnknown) {
            setting.Protocol = AProtocol;
            return setting;
        }
    }
    return TProxySetting();
}

TProxySetting TProxySettingInfo::ParseProxyEntry(const QString &AEntry)
{
    TProxySetting setting;
    QString address = AEntry;
    const qsizetype equals = AEntry.indexOf(QLatin1Char('='));
    if (equals >= 0) {
        const QString word = AEntry.left(equals).toLower();
        for (std::size_t i = 0; i < kProtocolWords.size(); ++i) {
            if (word == QLatin1String(kProtocolWords[i]))
                setting.Protocol = static_cast<TProxySettingProtocol>(i);
        }
        address = AEntry.mid(equals + 1);
    }
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        setting.Host = address.left(colon);
        setting.Port = address.mid(colon + 1);
    }
    return setting;
}

QString TProxySettingInfo::ProxySettingToString(const TProxySetting &AProxySetting)
{
    const QString address = AProxySetting.Host + QLatin1Char(':') + AProxySetting.Port;
    // Tested first, because ppUnknown has no word in the array.
    if (AProxySetting.Protocol == ppUnknown)
        return address;
    return QLatin1String(kProtocolWords[AProxySetting.Protocol]) + QLatin1Char('=') + address;
}

bool GetSystemProxySetting(TProxySettingProtocol AProtocol, TProxySetting &AProxySetting)
{
    const TProxySettingInfo info;
    // The setting is overwritten in either case. True can come with an empty setting, when the
    // proxy is on but no entry serves the protocol.
    AProxySetting = info.Enabled() ? info.GetProxyByProtocol(AProtocol) : TProxySetting();
    return info.Enabled();
}
