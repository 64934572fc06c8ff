#pragma once

#include "WidgetTestSupport.h"

// What the session suites share: the widget application for the whole run,
// a fixture with a signed-in-ready client and sign-in model on the settings
// of a real network options model, a recorder of the addresses the desktop is
// asked to open, a port on 127.0.0.1 where nothing listens, and a stand-in
// "xdg-email" first on PATH that records every call.

#include "ServiceClientTest.h"

#include "RecordingObserver.h"
#include "ScopedEnvironment.h"

#include "mtNetworkOptionsModel.h"
#include "mtSignIn.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <vector>

inline const QString kProductKey = QStringLiteral("Software\\Halvex\\Distance");

// A port of 127.0.0.1 that was free a moment ago: a connection to it is refused.
int ClosedPort();

// A script named "xdg-email" in a folder put first on PATH for the life of
// the object. Each call writes its arguments to a file of its own and ends
// with the exit code given, after sleeping that many seconds when a delay is given.
class StandinXdgEmail
{
public:
    explicit StandinXdgEmail(int AExitCode = 0, int ADelaySeconds = 0);

    // The arguments of every finished call, in no particular order.
    std::vector<QStringList> Calls() const;
    // Waits up to a few seconds for a call started without waiting.
    std::vector<QStringList> WaitForCalls(std::size_t ACount) const;

private:
    QTemporaryDir FFolder;
    ScopedEnvironment FPath;
};

// A client and a sign-in model as the program stamps them, on the record of
// a network options model loaded from the temporary home (automatic server
// choice), with the internet check set to pass.
class SessionTest : public ServiceClientTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the client: the model's record, the sign-in model, test timing.
    void MakeClient();
    // Signs captain in through the client; fails the test when it cannot.
    void SignInCaptain();
    // The documents the stand-in received, oldest first, with their method.
    std::vector<std::string> SentMethods() const;

    std::unique_ptr<TmtNetworkOptionsModel> FNetworkModel;
    std::unique_ptr<TmtSignIn> FSignIn;
    std::unique_ptr<TmtCommunicator> FClient;
};
