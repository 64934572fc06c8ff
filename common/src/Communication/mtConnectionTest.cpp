/*
 * Finds out whether the online service can be reached, and through which server and proxy
 * authentication scheme. A server passes when its test page answers "OK" and a "CheckNetwork"
 * request then returns code 100. ConnectionTest works on the settings record the test client
 * already holds, while NetworkTest lends the client the caller's record for the length of the
 * test. Both try other servers by writing into that record, from which the page address is built.
 * A failed exchange is logged and counts as no answer; a missing client, model or record raises
 * std::logic_error.
 */
#include "mtConnectionTest.h"

#include "InstallationSettings.h"
#include "InternetAccess.h"
#include "Ui.h"
#include "krLog.h"
#include "mtCommunicator.h"
#include "mtNetworkOptionsModel.h"
#include "mtResponseMessage.h"
#include "mtURL.h"
#include "mtUtils.h"

#include <pugixml.hpp>

#include <stdexcept>

namespace {

const QString kLogName = QStringLiteral("TmtConnectionTest");
// Rounds per server: with one of three servers in the record, a failing automatic ConnectionTest
// makes 3 + 2 * 3 = 9 rounds.
constexpr int kLiveAttempts = 3;
constexpr int kOptionsAttempts = 1;
constexpr int kLastScheme = 6; // OAuth
// The order of preference, since the first server that answers wins. mtcstAuto is not listed, so
// passing it as the one to skip skips none.
constexpr TmtConnectionServerType kServers[] = {mtcstMainServer, mtcstAlterServer1, mtcstAlterServer2};

// Puts the test client's settings record back when the test ends.
class RecordRestore
{
public:
    // Must be built before the client gets the other record, because the earlier pointer is read
    // here. The record itself is neither copied nor owned.
    explicit RecordRestore(TmtCommunicator &AClient) : FClient(AClient), FEarlier(AClient.CommunicateInfo()) {}
    ~RecordRestore() { FClient.SetCommunicateInfo(FEarlier); }
    RecordRestore(const RecordRestore &) = delete;
    RecordRestore &operator=(const RecordRestore &) = delete;

private:
    TmtCommunicator &FClient;
    PmtCommunicateInfo FEarlier;
};

} // namespace

TmtConnectionTest::TmtConnectionTest() = default;

// ARecord is false where the caller brings its own record and the client may still have none.
void TmtConnectionTest::Require(bool ARecord) const
{
    if (!FCommunicatorforTest || !FNetworkOptionsModel)
        throw std::logic_error("the connection test has no test client or no network options model");
    if (ARecord && !FCommunicatorforTest->CommunicateInfo())
        throw std::logic_error("the test client has no connection settings");
}

QString TmtConnectionTest::ConnectionTestPage() const
{
    // The record in the test client's hands: the live one, or the one under test.
    const TmtCommunicateInfo &record = *FCommunicatorforTest->CommunicateInfo();
    return TmtURL::GetServiceHost(record, record.ConnectionServerType)
           + QStringLiteral("/HXSystem/connection_test.jsp");
}

bool TmtConnectionTest::PageAnswersOK(const QString &AURL, int AScheme)
{
    const QString body = FCommunicatorforTest->Get(AURL, AScheme);
    // A reply such as " ok\r\n" passes; a proxy's login page delivered in place of the test page
    // does not.
    return body.trimmed().compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0;
}

bool TmtConnectionTest::TryConnectToServer()
{
    const std::shared_ptr<pugi::xml_document> request = mtUtils::CreateXMLDocument();
    FCommunicatorforTest->SetDefaultRequestAttribute(QStringLiteral("CheckNetwork"), request->append_child("Request"),
                                                     false);
    std::shared_ptr<pugi::xml_document> reply;
    try {
        // With Ignore, a session the service has ended (224) leaves the sign-in model alone and
        // simply counts as a code other than 100.
        reply = FCommunicatorforTest->SendRequest(*request, TmteSessionEndReaction::Ignore);
    } catch (const std::exception &error) {
        TkrLog::Warn(error, QStringLiteral("Fail to TryConnectToServer"), kLogName);
        return false;
    }
    if (!reply)
        return false;
    ShowResponseMessage(FCommunicatorforTest->ResponseCode(), FCommunicatorforTest->ErrMsg());
    return FCommunicatorforTest->ResponseCode() == TmtCommunicator::kResponseOK;
}

bool TmtConnectionTest::TryServer(int AAttempts)
{
    const plat::BusyCursor busy;
    QString page;
    try {
        // Built once, as the server stays the same for all attempts; an address that cannot be
        // built ends the test at once.
        page = ConnectionTestPage();
    } catch (const std::exception &error) {
        TkrLog::Warn(error, QStringLiteral("Fail to TryConnectToWebPage"), kLogName);
        return false;
    }
    for (int attempt = 0; attempt < AAttempts; ++attempt) {
        bool pageAnswered = false;
        try {
            // -1 keeps the authentication schemes of the client's settings.
            pageAnswered = PageAnswersOK(page, -1);
        } catch (const std::exception &error) {
            TkrLog::Warn(error, QStringLiteral("Fail to TryConnectToWebPage[%s]"), {page}, kLogName);
        }
        // The request is sent only after the page has answered, and a failure of either uses up
        // the attempt.
        if (pageAnswered && TryConnectToServer())
            return true;
    }
    return false;
}

// ARecord must be the record the client holds. On true it names the server that answered, on false
// the last one tried.
bool TmtConnectionTest::TryServersInTurn(TmtCommunicateInfo &ARecord, TmtConnectionServerType ASkipped, int AAttempts)
{
    for (const TmtConnectionServerType server : kServers) {
        if (server == ASkipped)
            continue;
        ARecord.ConnectionServerType = server;
        if (TryServer(AAttempts))
            return true;
    }
    return false;
}

bool TmtConnectionTest::ConnectionTest(QString &AErrorStr)
{
    Require(true);
    AErrorStr.clear();
    // AErrorStr stays empty on this path; the firewall advice is given only when the servers were
    // tried and failed.
    if (!CheckInternetConnected(true))
        return false;
    TmtCommunicateInfo &record = *FCommunicatorforTest->CommunicateInfo();
    bool ok = TryServer(kLiveAttempts);
    // The model's choice decides here, not the record's, so a server the user fixed is not
    // replaced.
    if (!ok && FNetworkOptionsModel->ConnectionServerType() == mtcstAuto) {
        // The server to skip is passed by value, so it stays the one that just failed while the
        // loop overwrites the same field.
        ok = TryServersInTurn(record, record.ConnectionServerType, kLiveAttempts);
        if (ok) {
            try {
                FNetworkOptionsModel->SetAutoAlterServerType(record.ConnectionServerType);
            } catch (const std::exception &error) {
                // The record already holds the server for this run.
                TkrLog::Warn(error, QStringLiteral("The server that answered could not be kept"), kLogName);
            }
        }
    }
    if (!ok)
        AErrorStr = FirewallAdvice();
    return ok;
}

bool TmtConnectionTest::NetworkTest(PmtCommunicateInfo ACommunicateInfoForTest)
{
    if (!ACommunicateInfoForTest)
        throw std::logic_error("the network test has no settings record");
    Require(false);
    // Restores the client's earlier record on every way out, exceptions included.
    const RecordRestore restore(*FCommunicatorforTest);
    FCommunicatorforTest->SetCommunicateInfo(ACommunicateInfoForTest);
    const TmtProxyInfo *proxy = ACommunicateInfoForTest->ProxyInfo;
    // Scheme 0 on a proxy in use starts the search for a working scheme. It has to follow
    // SetCommunicateInfo, because it reads and updates the client's current record.
    if (proxy && proxy->UseATCPConn && proxy->AuthSchemes == 0)
        ConnectTestForProxyCheckWebPage();
    if (ACommunicateInfoForTest->ConnectionServerType != mtcstAuto)
        return TryServer(kOptionsAttempts);
    // On success the caller's record holds the server that answered instead of mtcstAuto.
    return TryServersInTurn(*ACommunicateInfoForTest, mtcstAuto, kOptionsAttempts);
}

bool TmtConnectionTest::NetworkTestforOptions(PmtCommunicateInfo ACommunicateInfoForTest)
{
    const bool ok = NetworkTest(ACommunicateInfoForTest);
    if (ok)
        plat::Ui::Instance().ShowMessageBox(QStringLiteral("Success."), plat::MessageKind::Information, nullptr);
    else
        plat::Ui::Instance().ShowMessageBox(FirewallAdvice(), plat::MessageKind::Warning, nullptr);
    return ok;
}

void TmtConnectionTest::ConnectTestForProxyCheckWebPage()
{
    Require(true);
    const plat::BusyCursor busy;
    QString page;
    try {
        page = ConnectionTestPage();
    } catch (const std::exception &error) {
        TkrLog::Warn(error, QStringLiteral("Fail to ConnectTestForProxyCheckWebPage"), kLogName);
        return;
    }
    const auto passes = [&](int AScheme, const QString &AFailure) {
        try {
            return PageAnswersOK(page, AScheme);
        } catch (const std::exception &error) {
            TkrLog::Warn(error, AFailure, {AScheme}, kLogName);
            return false;
        }
    };
    // The model's scheme goes first, so one GET is enough while it still works.
    if (passes(FNetworkOptionsModel->AuthSchemesReal(),
               QStringLiteral("Fail to ConnectTestForProxyCheckWebPage By Default AuthScheme[%d]")))
        return;
    // Stays 0 when no scheme passes, and is stored all the same. If 0 to 2 fail and 3 passes, 3 is
    // stored and 4 to 6 are not tried.
    int found = 0;
    for (int scheme = 0; scheme <= kLastScheme; ++scheme) {
        if (passes(scheme, QStringLiteral("Fail to ConnectTestForProxyCheckWebPage AuthScheme[%d]"))) {
            found = scheme;
            break;
        }
    }
    FNetworkOptionsModel->SetAuthSchemesReal(found);
    // The exchanges that follow in this run use the scheme found, not the
    // one the record was built with.
    if (TmtProxyInfo *proxy = FCommunicatorforTest->CommunicateInfo()->ProxyInfo)
        proxy->AuthSchemes = found;
}

QString TmtConnectionTest::FirewallAdvice()
{
    const FirewallAdviceNames names = InstallationSettings::FirewallAdvice();
    const QStringList lines = {
        QStringLiteral("If you have a company firewall, ask your IT manager to open proper domain or IP. "),
        QString(),
        QStringLiteral("1. Please open following domains from your Firewall and try again. 443 / 80"),
        QStringLiteral("*.") + names.Domain,
        QStringLiteral("Port : 443 / 80"),
        QStringLiteral("OR"),
        names.Domain,
        names.WebPageHost,
        names.ServiceHost,
        names.PortalHost,
        names.MapServiceHost,
        names.FileHost,
        names.AlterHost,
        names.CompanyDomain,
        QStringLiteral("Port : 443 /  80"),
        QString(),
        QStringLiteral("2. If your firewall does not support opening domain, please follow as below."),
        QStringLiteral(" 1) Open alternative IP from your firewall : ") + names.AlterIP
            + QStringLiteral(" Port 443 / 80"),
        QStringLiteral(" 2) Download and install the latest version."),
        QStringLiteral("Halvex Download : ") + names.DownloadPage,
    };
    QStringList padded;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString &line = lines.at(index);
        // Pads without cutting: "OR" gets 79 spaces to reach 81, longer lines stay whole, and
        // blank lines stay empty.
        const int width = index + 1 == lines.size() ? 82 : 81;
        padded << (line.isEmpty() ? line : line.leftJustified(width, QLatin1Char(' ')));
    }
    return padded.join(QStringLiteral("\r\n"));
}
