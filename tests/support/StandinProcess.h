#pragma once

// One running distance-standin for a test suite: started with the given
// arguments, its port read from its first line of output, stopped when the
// object goes. Every wait is bounded by a few seconds.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

class StandinProcess
{
public:
    // The service on the installation's settings, over HTTP, or over HTTPS
    // when a certificate and key are given.
    static QStringList ServiceArguments(const QString &ACertificate = QString(), const QString &AKey = QString());

    // Throws std::runtime_error when the stand-in does not start or print its port.
    explicit StandinProcess(const QStringList &AArguments);
    ~StandinProcess();
    StandinProcess(const StandinProcess &) = delete;
    StandinProcess &operator=(const StandinProcess &) = delete;

    int Port() const { return FPort; }
    // "http://127.0.0.1:<port>" (or https).
    QString BaseUrl() const;

    // What it received, oldest first.
    nlohmann::json Requests() const;
    // Queues how the next listener request is answered.
    void Next(const nlohmann::json &ASwitch) const;
    // Forgets the switches, what it received and the sessions.
    void Reset() const;
    // Forgets what it received; the sessions stay.
    void ForgetRequests() const;
    // Sets how the service behaves from now on ("alterDomain",
    // "maxCustomPortCount", "connectionTestBody").
    void Configure(const nlohmann::json &ASettings) const;
    // Ends every live session, as the service does when it drops them.
    void EndSessions() const;

private:
    std::string Control(const char *AMethod, const std::string &APath, const std::string &ABody) const;

    QProcess FProcess;
    int FPort = 0;
    bool FTls = false;
};
