/*
 * Builds the addresses of the service, the API and the web pages from the installation's settings
 * and two run-time inputs: the caller's communicate record and one process-wide web-page host.
 * Service lookups go through GetServiceHost, which the listener functions and GetHalvexUrl reuse,
 * so its EmtError reaches their callers too. The page functions join scheme, current host and path
 * through PageURL, and add no user query; a caller passes their result to GetHalvexUrl for that.
 * The web-page host is the only state that changes here, and a mutex guards it.
 */
#include "mtURL.h"

#include "DelphiFormat.h"
#include "InstallationSettings.h"
#include "mtError.h"
#include "mtNetworkOptionsModel.h"

#include <QMutex>
#include <QMutexLocker>
#include <QUrl>

#include <optional>

namespace {

// The split functions of the system take at most this many characters.
constexpr qsizetype kMaxSchemeLength = 32;
constexpr qsizetype kMaxHostLength = 256;

// An empty Host means nobody has read or set it yet, which is different from a host set to an
// empty string. Access needs Mutex held.
struct WebPageHostStore
{
    QMutex Mutex;
    std::optional<QString> Host;
};

// A function-local static is built at first use, so code running during static initialisation can
// call this without depending on the order of source files.
WebPageHostStore &TheWebPageHost()
{
    static WebPageHostStore store;
    return store;
}

// Read from the settings on each call: SetWebPageHost replaces the host but leaves the scheme as
// installed.
QString WebPageScheme()
{
    return QUrl(InstallationSettings::WebPagesAddress()).scheme();
}

QString ServiceAddress(TmtConnectionServerType AServerType)
{
    switch (AServerType) {
    case mtcstMainServer:
        return InstallationSettings::MainServerAddress();
    case mtcstAlterServer1:
        return InstallationSettings::AlterServerAddress();
    case mtcstAlterServer2:
        return InstallationSettings::CompanyServerAddress();
    case mtcstAuto:
        break;
    }
    throw EmtError(QStringLiteral("Unknown ServerURL Type [%1]").arg(static_cast<int>(AServerType)));
}

// The caller's type wins unless it is mtcstAuto. The result can still be mtcstAuto when the record
// holds that too, and both users of it then throw.
TmtConnectionServerType ServerTypeOf(const TmtCommunicateInfo &ACommunicateInfo,
                                     TmtConnectionServerType AServerTypeOnServiceServer)
{
    return AServerTypeOnServiceServer != mtcstAuto ? AServerTypeOnServiceServer : ACommunicateInfo.ConnectionServerType;
}

QString PageURL(const QString &APath)
{
    return WebPageScheme() + QStringLiteral("://") + TmtURL::GetWebPageHost() + APath;
}

} // namespace

QString TmtURL::GetServiceHost(const TmtCommunicateInfo &ACommunicateInfo,
                               TmtConnectionServerType AServerTypeOnServiceServer)
{
    switch (ACommunicateInfo.ServiceServer) {
    case mtNetTypeServiceServer:
        return ServiceAddress(ServerTypeOf(ACommunicateInfo, AServerTypeOnServiceServer));
    // The server type plays no part here. The user's text must carry a scheme: a bare
    // "server:8080" is read as scheme "server" with no host, and ParseHost rejects it.
    case mtNetTypeUserDefineServer:
        return ParseHost(ACommunicateInfo.UserDefineIP, true);
    case mtNetTypeTestServer1:
    case mtNetTypeTestServer2:
    case mtNetTypeTestServer3:
    case mtNetTypeTestServer4:
        // Maps the first test server to 1 and the fourth to 4, which relies on the four
        // enumerators having consecutive values.
        return InstallationSettings::TestServerAddress(ACommunicateInfo.ServiceServer - mtNetTypeTestServer1 + 1);
    }
    const int shown = ACommunicateInfo.AdminMode ? static_cast<int>(ACommunicateInfo.ServiceServer) : 0;
    throw EmtError(QStringLiteral("Unknown network type(%1)").arg(shown));
}

QString TmtURL::GetServiceHost(const TmtNetworkOptionsModel &ANetworkOption,
                               TmtConnectionServerType AServerTypeOnServiceServer)
{
    return GetServiceHost(*ANetworkOption.CommunicateInfo(), AServerTypeOnServiceServer);
}

QString TmtURL::GetServiceHXSystemListener(const TmtCommunicateInfo &ACommunicateInfo, bool AUseByteListener)
{
    return GetServiceHXSystemListener(ACommunicateInfo,
                                      AUseByteListener ? QStringLiteral("ByteListener") : QStringLiteral("Listener"));
}

QString TmtURL::GetServiceHXSystemListener(const TmtCommunicateInfo &ACommunicateInfo, const QString &AListener)
{
    return GetServiceHost(ACommunicateInfo, mtcstAuto) + QStringLiteral("/HXSystem/") + AListener;
}

// Looks only at the server type, not at ServiceServer, so a record set to a test server still gets
// the API host of its server type.
QString TmtURL::GetAPIServiceDomain(const TmtCommunicateInfo &ACommunicateInfo,
                                    TmtConnectionServerType AServerTypeOnServiceServer)
{
    const TmtConnectionServerType serverType = ServerTypeOf(ACommunicateInfo, AServerTypeOnServiceServer);
    switch (serverType) {
    case mtcstMainServer:
    case mtcstAlterServer1:
        return InstallationSettings::APIAddress();
    case mtcstAlterServer2:
        return InstallationSettings::CompanyAPIAddress();
    case mtcstAuto:
        break;
    }
    throw EmtError(QStringLiteral("Unknown ServerURL Type [%1]").arg(static_cast<int>(serverType)));
}

QString TmtURL::ParseHost(const QString &AURL, bool AIncludeScheme)
{
    const QUrl url(AURL, QUrl::TolerantMode);
    QString scheme = url.scheme();
    QString host = url.host(QUrl::FullyDecoded);
    // Lengths of exactly 32 and 256 still pass. The host is measured before the IPv6 brackets are
    // added.
    if (!url.isValid() || scheme.isEmpty() || host.isEmpty() || scheme.size() > kMaxSchemeLength
        || host.size() > kMaxHostLength) {
        scheme.clear();
        host.clear();
    }
    // An IPv6 host keeps its brackets, so that the address stays usable.
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    // A rejected address gives "://" when the scheme is wanted and an empty string otherwise, so
    // an isEmpty test detects failure only in the second case.
    return AIncludeScheme ? scheme + QStringLiteral("://") + host : host;
}

// Meant for single query values, not whole addresses: "/" and ":" are encoded as well, and a space
// becomes "%20". The encoded bytes are plain ASCII, so fromLatin1 loses nothing.
QString TmtURL::EncodeUrl(const QString &AURL)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(AURL));
}

QString TmtURL::GetSupportWindowsXPURL(const QString &AURL)
{
    return AURL;
}

QString TmtURL::GetHalvexUrl(const QString &AURL, const QString &AProductCode, const QString &ABuild,
                             const QString &AUserID, const QString &ASID, const TmtCommunicateInfo &ACommunicateInfo)
{
    return GetHalvexUrl(AURL, AProductCode, ABuild, AUserID, ASID, ACommunicateInfo.AlternativeServer(),
                        &ACommunicateInfo);
}

QString TmtURL::GetHalvexUrl(const QString &AURL, const QString &AProductCode, const QString &ABuild,
                             const QString &AUserID, const QString &ASID, bool AAlter,
                             const TmtCommunicateInfo *ACommunicateInfo)
{
    QString address = AURL;
    // Without a record the page address stays as given. The replacement is textual, so an address
    // that does not contain the configured web address also stays unchanged.
    if (ACommunicateInfo) {
        const QString host = GetServiceHost(*ACommunicateInfo, mtcstAuto);
        if (host != InstallationSettings::MainServerAddress())
            address.replace(InstallationSettings::WebPagesAddress(), host);
    }
    // A page that already has a query is extended: the "?" in GetSecaListURL's path makes the next
    // part "&pc=", while "/register.php" gets "?pc=".
    const QChar separator = address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return address + separator + QStringLiteral("pc=") + AProductCode + QStringLiteral("&build=") + ABuild
           + QStringLiteral("&userid=") + EncodeUrl(AUserID) + QStringLiteral("&sid=") + EncodeUrl(ASID)
           + QStringLiteral("&alter=") + delphi::LowerBoolText(AAlter);
}

// Takes no lock itself, because GetWebPageHost calls it while holding the non-recursive mutex;
// reading the stored host from here would deadlock.
QString TmtURL::DefaultWebPageHost()
{
    // The settings allow no user in the address, so the authority is host and port.
    return QUrl(InstallationSettings::WebPagesAddress()).authority();
}

QString TmtURL::GetWebPageHost()
{
    WebPageHostStore &store = TheWebPageHost();
    const QMutexLocker lock(&store.Mutex);
    if (!store.Host)
        store.Host = TmtURL::DefaultWebPageHost();
    // The copy is made before the lock is released, so a later SetWebPageHost cannot change the
    // caller's string.
    return *store.Host;
}

void TmtURL::SetWebPageHost(const QString &AHost)
{
    WebPageHostStore &store = TheWebPageHost();
    const QMutexLocker lock(&store.Mutex);
    // A host set before the first read keeps the default from being loaded. An empty AHost counts
    // as set too.
    store.Host = AHost;
}

// The page addresses are built anew on each call, so a changed host shows at once; a caller that
// keeps the string keeps the old host.
QString GetShipwatchProductURL()
{
    return PageURL(QStringLiteral("/products/detail/shw"));
}
QString GetReckonerProductURL()
{
    return PageURL(QStringLiteral("/products/detail/rk"));
}
QString GetNoticePopupURL()
{
    return PageURL(QStringLiteral("/extension/common/notice_popup.php"));
}
QString GetSideInfoURL()
{
    return PageURL(QStringLiteral("/extension/distance/side_info.php"));
}
QString GetTyphoonInfoURL()
{
    return PageURL(QStringLiteral("/extension/distance/typhoon/tpinfo.php"));
}
QString GetQuickHelpURL()
{
    return PageURL(QStringLiteral("/support/quickHelp/vy"));
}
QString GetFAQURL()
{
    return PageURL(QStringLiteral("/support/product_FAQ.php"));
}
QString GetSupportURL()
{
    return PageURL(QStringLiteral("/support/"));
}
QString GetBunkerPriceURL()
{
    return PageURL(QStringLiteral("/bunker/bunkerprice.php"));
}
QString GetReportToOfficeURL()
{
    return PageURL(QStringLiteral("/extension/common/sendreport/report_to_office.php"));
}
QString GetLinkVoyageURL()
{
    return PageURL(QStringLiteral("/myaccount/linkvoyage"));
}
QString GetMyAccountURL()
{
    return PageURL(QStringLiteral("/users/myAccount"));
}
QString GetDistancePortFileURL()
{
    return PageURL(QStringLiteral("/getDistancePortFile.php"));
}
QString GetBunkerPriceAverageURL()
{
    return PageURL(QStringLiteral("/extension/common/bunkerPriceAverage.php"));
}
QString GetUpdateCheckURL()
{
    return PageURL(QStringLiteral("/update2/update_check.php"));
}
QString GetRegisterURL()
{
    return PageURL(QStringLiteral("/register.php"));
}
QString GetFindUserIdURL()
{
    return PageURL(QStringLiteral("/users/findUserId"));
}
QString GetFindUserPasswordURL()
{
    return PageURL(QStringLiteral("/users/findUserPassword"));
}
QString GetHomePageURL()
{
    return PageURL(QStringLiteral("/"));
}
QString GetAboutUsURL()
{
    return PageURL(QStringLiteral("/pages/aboutUs"));
}
QString GetDownloadPageURL()
{
    return PageURL(QStringLiteral("/download/"));
}
QString GetEtsUnitAllowancePriceURL()
{
    return PageURL(QStringLiteral("/pageMove/external/RK/etsUnitAllowancePrice"));
}
QString GetExchangeRatesURL()
{
    return PageURL(QStringLiteral("/pageMove/external/RK/exchangeRates"));
}
QString GetEuEtsHelpURL()
{
    return PageURL(QStringLiteral("/support/quickHelp/vy/euEts"));
}
QString GetSecaListURL()
{
    return PageURL(QStringLiteral("/extension/common/seca_list.php?&isPopup=true"));
}
QString GetPortInfoURL()
{
    return PageURL(QStringLiteral("/portinfo/"));
}
// Gives the same page as GetReckonerProductURL; a new path has to go into both.
QString GetReckonerPageURL()
{
    return PageURL(QStringLiteral("/products/detail/rk"));
}
QString GetAISHelpURL()
{
    return PageURL(QStringLiteral("/support/quickHelp/vy/ais"));
}
// Ends at the host without a slash, unlike GetHomePageURL, so a path can be appended directly.
QString GetWebPageRootURL()
{
    return PageURL(QString());
}

// Comes straight from the settings, so SetWebPageHost has no effect on it.
QString GetFullVersionSetupURL()
{
    return InstallationSettings::FullVersionSetupAddress();
}
