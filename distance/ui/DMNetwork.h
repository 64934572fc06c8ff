#pragma once

// The data module that owns the clients of the online service and the
// connection test, and stamps every client alike with the connection
// settings, the session, the machine's identifiers and the product.

#include <QObject>
#include <QString>

#include <array>
#include <memory>

class TmtCommunicator;
class TmtConnectionTest;

class TvyDMNetwork : public QObject
{
public:
    static constexpr int kCommunicatorCount = 8;

    explicit TvyDMNetwork(QObject *AOwner = nullptr);
    ~TvyDMNetwork() override;

    static TvyDMNetwork *Instance();

    // Gives the connection test the network options model of the option
    // object and its client, then stamps the clients.
    void Initialize();
    // Fetches the machine identifier anew and stamps every client with it.
    void SetConnectorSettings();
    void ApplyConnectorSettings(TmtCommunicator &ACommunicator, const QString &ACUID) const;
    // Shows a non-blank error as a warning, then opens the options dialog on
    // its network page; confirming it stamps the clients again.
    void ProcessConnectionFailed(const QString &AErrorText);
    // A fresh single-sign-on id from the service.
    QString SSID() const;

    // The clients in component order.
    const std::array<TmtCommunicator *, kCommunicatorCount> &Communicators() const { return FCommunicators; }

    TmtCommunicator &mtCommunicatorforSSID() const { return *FCommunicators[0]; }
    TmtCommunicator &mtCommunicator() const { return *FCommunicators[1]; }
    TmtCommunicator &mtCommunicatorforTest() const { return *FCommunicators[2]; }
    TmtCommunicator &mtCommunicatorforAIS() const { return *FCommunicators[3]; }
    TmtCommunicator &mtCommunicatorforCheckSSID() const { return *FCommunicators[4]; }
    TmtCommunicator &mtCommunicatorforIceLine() const { return *FCommunicators[5]; }
    TmtCommunicator &mtConnectionEULA() const { return *FCommunicators[6]; }
    TmtCommunicator &mtCommunicatorforPort() const { return *FCommunicators[7]; }
    TmtConnectionTest &mtConnectionTest() const { return *FConnectionTest; }

    // The machine identifier of the last stamping.
    const QString &CUID() const { return FCUID; }

    // The machine identifier: at most 255 characters.
    static QString GetCUID();

private:
    std::array<TmtCommunicator *, kCommunicatorCount> FCommunicators{};
    std::unique_ptr<TmtConnectionTest> FConnectionTest;
    QString FCUID;
};
