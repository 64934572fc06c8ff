#pragma once

// The fixed values of this installation: the keys, pass phrases, initialisation
// vector and masks that the data files, route files, remembered sign-in and
// service envelopes are made with, and the addresses of the maker's online
// service. They live in "installation.ini" beside the program, so that
// producers and readers of a file use the same values, and so that tests and
// the run command can point the program at the local stand-in service.
//
// The file is read once, on first use, and checked whole: a missing file or a
// value of the wrong size raises EmtDataError naming the file and the setting,
// never the value. Values are never logged.

#include "aes256.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// [FirewallAdvice] The names that the advice of a failed connection test asks
// a firewall to let through: host names (Domain and CompanyDomain are bare
// domains), the alternative server's IPv4 address and the download page.
struct FirewallAdviceNames
{
    QString Domain;
    QString WebPageHost;
    QString ServiceHost;
    QString PortalHost;
    QString MapServiceHost;
    QString FileHost;
    QString AlterHost;
    QString CompanyDomain;
    QString AlterIP;
    QString DownloadPage;
};

class InstallationSettings
{
public:
    InstallationSettings() = delete;

    static constexpr auto kFileName = "installation.ini";

    // "installation.ini" in the folder of the executable.
    static QString DefaultFilePath();
    // The file in use: the default unless UseFile named another.
    static QString FilePath();
    // Reads the values from another file from now on (tests, tools); an empty
    // path returns to the default. The file is read at the next use.
    static void UseFile(const QString &AFilePath);

    // [AreaFiles] Key: 48 bytes; the area polygon files and the load-line-zone file.
    static QByteArray AreaFileKey();
    // [PortData] Key: 48 bytes; the port data file and the SECA index cache.
    static QByteArray PortDataKey();
    // [PortData] CountMask, IDMask, WPIDMask: the 32-bit masks of the same two files.
    static quint32 PortDataCountMask();
    static quint32 PortDataIDMask();
    static quint32 PortDataWPIDMask();
    // [TextFiles] Key: a pass phrase of 19 characters; the enciphered text files.
    static QByteArray TextFileKey();
    // [Service] MainKey, FixedIV: the envelope of service requests and replies,
    // the session store key and the data-file variant.
    static TKey256 AESMainKey();
    static TAESBlock AESFixedIV();
    // [Service] RandomIVKey: the random-IV envelope of the AIS vessel service.
    static TKey256 AESRandomIVKey();
    // [Service] ShipNetToken: 50 letters and digits, accepted by the service in
    // place of a signed-in session for ship-net routes.
    static QString ShipNetToken();
    // [RouteFiles] WayPointKey: 48 bytes; the way-point blocks of replies and route files.
    static QByteArray WayPointKey();
    // [RouteFiles] RouteKey: a pass phrase of 24 characters; whole enciphered route files.
    static QByteArray RouteKey();
    // [SignIn] UserIDKey (23 characters) and PasswordKey (29 characters): the
    // remembered user id and password.
    static QByteArray SignInUserIDKey();
    static QByteArray SignInPasswordKey();
    // [Support] MailAddress: the maker's support address that user messages name.
    static QString SupportMailAddress();
    static FirewallAdviceNames FirewallAdvice();

    // [Addresses] Each an "http://" or "https://" address of a host (with a
    // port if need be), without path or trailing slash.
    // MainServer, AlterServer, CompanyServer: the service on the main server,
    // the alternative server and the maker's company domain.
    static QString MainServerAddress();
    static QString AlterServerAddress();
    static QString CompanyServerAddress();
    // API, CompanyAPI: the API host of the main and alternative servers, and
    // the one on the company domain.
    static QString APIAddress();
    static QString CompanyAPIAddress();
    // TestServer1 to TestServer4; a number outside 1..4 raises std::out_of_range.
    static QString TestServerAddress(int ANumber);
    // WebPages: the maker's web pages; its host is the default web-page host.
    static QString WebPagesAddress();
    // [Addresses] FullVersionSetup: the full installer, an address with a path.
    static QString FullVersionSetupAddress();
    // [Addresses] FileHost: the maker's file host, the second source of the
    // port data file.
    static QString FileHostAddress();

    // [Updates] PublicKey: the maker's public key (Base64 of a DER
    // SubjectPublicKeyInfo) that signs downloaded program and library files.
    static QByteArray UpdatePublicKey();
    // [Updates] Installer: the installer program, made absolute against the
    // folder of the settings file.
    static QString UpdateInstallerPath();
    // [Updates] ElevationCommand: the program that starts the installer with
    // administrator rights (a bare name or a path); empty for none.
    static QString UpdateElevationCommand();

    // [Siblings] SessionFileSenders: the program file names, separated by
    // ";", of the sibling programs that may hand this program a saved session.
    static QStringList SessionFileSenders();
    // [Siblings] ShipwatchTabAccountIds: the account ids, lower case and
    // separated by ";", whose users see the fleet-tracking sibling's tab.
    static QStringList ShipwatchTabAccountIds();
};
