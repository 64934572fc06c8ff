#pragma once

// Every address the program uses on the maker's side: the service for the
// current server choice and its listeners, the API host, the maker's web
// pages and the query by which a page learns who is asking. The addresses
// themselves are settings of the installation (InstallationSettings); the
// web-page host starts as the host of the "WebPages" address and a sign-in
// reply may replace it for the rest of the run.

#include "mtTypes.h"

#include <QString>

class TmtNetworkOptionsModel;

class TmtURL
{
public:
    TmtURL() = delete;

    // The service's base address for the record's ServiceServer. On the
    // regular service the server type is the argument, or the record's when
    // the argument is mtcstAuto. Raises EmtError "Unknown ServerURL Type [n]"
    // for server type 0 and "Unknown network type(n)" for an unknown
    // ServiceServer (n is shown only in admin mode, else 0).
    static QString GetServiceHost(const TmtCommunicateInfo &ACommunicateInfo,
                                  TmtConnectionServerType AServerTypeOnServiceServer);
    static QString GetServiceHost(const TmtNetworkOptionsModel &ANetworkOption,
                                  TmtConnectionServerType AServerTypeOnServiceServer);
    // The service host, "/HXSystem/" and the listener: "ByteListener" or "Listener".
    static QString GetServiceHXSystemListener(const TmtCommunicateInfo &ACommunicateInfo, bool AUseByteListener);
    static QString GetServiceHXSystemListener(const TmtCommunicateInfo &ACommunicateInfo, const QString &AListener);
    // The API host: the company domain's for server type 3, the other for 1 and 2.
    static QString GetAPIServiceDomain(const TmtCommunicateInfo &ACommunicateInfo,
                                       TmtConnectionServerType AServerTypeOnServiceServer);

    // The scheme, "://" and host of the address, or the host alone; port,
    // user, path and query are dropped. An address that cannot be split
    // (one without a scheme or host) gives an empty scheme and host.
    static QString ParseHost(const QString &AURL, bool AIncludeScheme);
    // Every character but letters, digits and "-._~" percent-encoded as UTF-8.
    static QString EncodeUrl(const QString &AURL);
    // The page address for systems too old for the maker's current pages;
    // the systems this program runs on are never among them.
    static QString GetSupportWindowsXPURL(const QString &AURL);

    // The page address with the query of the signed-in user: "pc=", "build=",
    // "userid=", "sid=" and "alter=". With a record whose service is not the
    // main server, the main web address in the page address is replaced by
    // the service in use, so that the page comes from that server.
    static QString GetHalvexUrl(const QString &AURL, const QString &AProductCode, const QString &ABuild,
                                const QString &AUserID, const QString &ASID,
                                const TmtCommunicateInfo &ACommunicateInfo);
    static QString GetHalvexUrl(const QString &AURL, const QString &AProductCode, const QString &ABuild,
                                const QString &AUserID, const QString &ASID, bool AAlter,
                                const TmtCommunicateInfo *ACommunicateInfo);

    static QString GetWebPageHost();
    static void SetWebPageHost(const QString &AHost);
    // The host of the installation's "WebPages" address, where every run begins.
    static QString DefaultWebPageHost();
};

// The maker's web pages: the web pages' scheme, "://", the current web-page
// host and the page's path.
QString GetShipwatchProductURL();
QString GetReckonerProductURL();
QString GetNoticePopupURL();
QString GetSideInfoURL();
QString GetTyphoonInfoURL();
QString GetQuickHelpURL();
QString GetFAQURL();
QString GetSupportURL();
QString GetBunkerPriceURL();
QString GetReportToOfficeURL();
QString GetLinkVoyageURL();
QString GetMyAccountURL();
QString GetDistancePortFileURL();
QString GetBunkerPriceAverageURL();
QString GetUpdateCheckURL();
QString GetRegisterURL();
QString GetFindUserIdURL();
QString GetFindUserPasswordURL();
QString GetHomePageURL();
QString GetAboutUsURL();
QString GetDownloadPageURL();
QString GetEtsUnitAllowancePriceURL();
QString GetExchangeRatesURL();
QString GetEuEtsHelpURL();
QString GetSecaListURL();
QString GetPortInfoURL();
QString GetReckonerPageURL();
QString GetAISHelpURL();
QString GetWebPageRootURL();
// The full installer on the maker's file host.
QString GetFullVersionSetupURL();
