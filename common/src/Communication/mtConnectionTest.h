#pragma once

// The connection test before sign-in and from the options dialog: the test
// page of the service host must answer "OK" and the service must answer
// "CheckNetwork" with code 100. With the automatic server choice a failed
// test falls back to the other servers, and the one that answers is kept as
// the automatic alternative for seven days. A proxy whose authentication is
// detected automatically is probed scheme by scheme.
//
// Everything runs on the user-interface thread, under the busy cursor, and
// blocks it: each exchange is bounded by the test client's time-out.

#include "mtTypes.h"

#include <QString>

class TmtCommunicator;
class TmtNetworkOptionsModel;

class TmtConnectionTest
{
public:
    TmtConnectionTest();

    // The client the test sends through (the test client; borrowed) and the
    // connection settings model (borrowed). Both must be set before a test;
    // a test without them is a programming error (std::logic_error).
    TmtCommunicator *CommunicatorforTest() const { return FCommunicatorforTest; }
    void SetCommunicatorforTest(TmtCommunicator *AValue) { FCommunicatorforTest = AValue; }
    TmtNetworkOptionsModel *NetworkOptionsModel() const { return FNetworkOptionsModel; }
    void SetNetworkOptionsModel(TmtNetworkOptionsModel *AValue) { FNetworkOptionsModel = AValue; }

    // Tests the live settings (three attempts per server). With the automatic
    // choice, the other servers are tried in turn; the shared settings record
    // keeps the server that answered (or the last one tried), and one that
    // answered becomes the model's automatic alternative. AErrorStr is the
    // firewall advice when nothing answers, and empty when the internet check
    // fails (it has told the user itself).
    bool ConnectionTest(QString &AErrorStr);
    // Tests a settings record that is not saved (one attempt per server);
    // the test client uses it for the duration. A record with the automatic
    // choice is tried on servers 1, 2 and 3, its choice set to each in turn.
    bool NetworkTest(PmtCommunicateInfo ACommunicateInfoForTest);
    // NetworkTest, then "Success." as information or the advice as a warning.
    bool NetworkTestforOptions(PmtCommunicateInfo ACommunicateInfoForTest);
    // Finds the proxy authentication scheme that passes the test page: the
    // model's scheme in use, then Basic to OAuth in turn; the first that
    // passes becomes the scheme in use, Basic when none does.
    void ConnectTestForProxyCheckWebPage();

    // The advice of a failed test: twenty lines joined by CR LF, each line
    // that is not empty padded with blanks to 81 characters (the last to 82),
    // naming the hosts and the address of the installation settings.
    static QString FirewallAdvice();

private:
    void Require(bool ARecord) const;
    QString ConnectionTestPage() const;
    bool TryServer(int AAttempts);
    bool TryConnectToServer();
    bool PageAnswersOK(const QString &AURL, int AScheme);
    bool TryServersInTurn(TmtCommunicateInfo &ARecord, TmtConnectionServerType ASkipped, int AAttempts);

    TmtCommunicator *FCommunicatorforTest = nullptr;
    TmtNetworkOptionsModel *FNetworkOptionsModel = nullptr;
};
