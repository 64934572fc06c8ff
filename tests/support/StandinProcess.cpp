#include "StandinProcess.h"

#include "InstallationTestSupport.h"

#include <httplib.h>

#include <stdexcept>

namespace {

// Limits each wait in the constructor separately, not the start as a whole.
constexpr int kStartMs = 10000;
constexpr int kStopMs = 5000;

} // namespace

QStringList StandinProcess::ServiceArguments(const QString &ACertificate, const QString &AKey)
{
    QStringList arguments{QStringLiteral("--installation"), InstalledFile(QStringLiteral("installation.ini"))};
    if (!ACertificate.isEmpty())
        arguments << QStringLiteral("--cert") << ACertificate << QStringLiteral("--key") << AKey;
    return arguments;
}

StandinProcess::StandinProcess(const QStringList &AArguments)
{
    FTls = AArguments.contains(QStringLiteral("--cert"));
    // The child's error output goes to the test's own, while standard output stays piped because
    // the port is read from it.
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With this switch, closing the child's input is the request to stop. The pipe also closes if
    // the test program dies, so no child is left running.
    FProcess.start(QStringLiteral(STANDIN_EXECUTABLE), AArguments + QStringList{QStringLiteral("--exit-on-stdin-eof")});
    if (!FProcess.waitForStarted(kStartMs))
        throw std::runtime_error("distance-standin does not start: " + FProcess.errorString().toStdString());
    // Waits for a whole line, since a port could arrive in pieces: "81" followed by "23\n" must
    // give 8123, not 81.
    while (!FProcess.canReadLine()) {
        if (!FProcess.waitForReadyRead(kStartMs))
            throw std::runtime_error("distance-standin prints no port");
    }
    bool isNumber = false;
    FPort = QString::fromLatin1(FProcess.readLine()).trimmed().toInt(&isNumber);
    if (!isNumber || FPort <= 0)
        throw std::runtime_error("distance-standin prints no port");
}

StandinProcess::~StandinProcess()
{
    // Three stages: end of input, then terminate, then kill, with up to five seconds after each.
    FProcess.closeWriteChannel();
    if (FProcess.waitForFinished(kStopMs))
        return;
    FProcess.terminate();
    if (!FProcess.waitForFinished(kStopMs))
        FProcess.kill();
    // Collects the child after the kill; it returns at once if the child has already finished.
    FProcess.waitForFinished(kStopMs);
}

QString StandinProcess::BaseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(FTls ? QStringLiteral("https") : QStringLiteral("http")).arg(FPort);
}

std::string StandinProcess::Control(const char *AMethod, const std::string &APath, const std::string &ABody) const
{
    // The tests' own channel to the stand-in, not the transport under test.
    httplib::Client client(BaseUrl().toStdString());
    // The certificate may be self-signed, which verification would reject.
    client.enable_server_certificate_verification(false);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    // Exactly "GET" sends a GET, which ignores ABody; any other method name is sent as a POST with
    // a JSON body.
    const httplib::Result result = std::string(AMethod) == "GET"
                                       ? client.Get(APath.c_str())
                                       : client.Post(APath.c_str(), ABody, "application/json");
    // An empty result means that no response came at all, so it is tested before the status is
    // read.
    if (!result || result->status != 200)
        throw std::runtime_error("the stand-in does not answer " + APath);
    return result->body;
}

nlohmann::json StandinProcess::Requests() const
{
    return nlohmann::json::parse(Control("GET", "/standin/requests", std::string()));
}

void StandinProcess::Next(const nlohmann::json &ASwitch) const
{
    Control("POST", "/standin/next", ASwitch.dump());
}

void StandinProcess::Reset() const
{
    Control("POST", "/standin/reset", "{}");
}

void StandinProcess::ForgetRequests() const
{
    Control("POST", "/standin/requests/clear", "{}");
}

void StandinProcess::Configure(const nlohmann::json &ASettings) const
{
    Control("POST", "/standin/configure", ASettings.dump());
}

void StandinProcess::EndSessions() const
{
    Control("POST", "/standin/sessions/end", "{}");
}
