#pragma once

// Prepares one HTTP component of the service client for an exchange: a direct
// connection, the user agent, the system's or the user's proxy, or a SOCKS or
// tunnelling firewall from the connection settings, and the TLS flag.
//
// The methods act on the three HTTP component kinds (plat::Http, WebForm,
// WebUpload) and leave any other object untouched.

#include "HttpComponent.h"
#include "mtTypes.h"

#include <QObject>
#include <QString>

class TmtUtilsForCommunicator
{
public:
    TmtUtilsForCommunicator() = delete;

    // Back to a direct connection under the program's user agent; a form or
    // upload component also forgets the variables of its previous exchange.
    static void ClearNetComponent(QObject *HttpObj, const QString &APRODUCT_NAME, const QString &APRODUCT_BUILD);
    static void SetSSLSecurityFlag(QObject *AHttpObj, bool AIgnoreSSL);
    // ClearNetComponent, then the TLS flag and the proxy or firewall of the
    // record. A port text that is not an integer raises delphi::EConvertError
    // and a record without its proxy part raises EmtError; the component is
    // then left partly prepared.
    static void SetNetworkEnv(QObject *HttpObj, const TmtCommunicateInfo *ACommunicateInfo,
                              const QString &APRODUCT_NAME, const QString &APRODUCT_BUILD);

    // The server and the proxy authentication scheme of the component, by
    // the index the connection settings store; an index no scheme has raises EmtError.
    static void SetAuthSchemes(QObject *AHttpObj, std::int32_t AIndex);

    // "SOCKS5" and "SOCKS4" in any case, else Tunnel for any text holding
    // "HTTP" as written, else none: the type of the GET component, the form
    // component and the upload component, which share one numbering here.
    static plat::HttpFirewallType GetFirewallTypes(const QString &sValue);
    static plat::HttpFirewallType GetFirewallTypesForWebForm(const QString &sValue);
    static plat::HttpFirewallType GetFirewallTypesForWebUpload(const QString &sValue);

    // "<product> build(<build>)".
    static QString UserAgent(const QString &APRODUCT_NAME, const QString &APRODUCT_BUILD);

    // Bound to every HTTP component of the service client: the verdict of the
    // certificate check stands; a refused certificate is logged.
    static void SSLServerAuthentication(QObject *Sender, const plat::HttpServerCertificate &ACertificate, bool &Accept);
};
