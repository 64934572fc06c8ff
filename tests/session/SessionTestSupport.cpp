#include "SessionTestSupport.h"

#include "mtRegUtils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The bound only keeps a broken test from hanging on a loaded machine.
constexpr int kWaitMs = 60000;

} // namespace

// Port 0 lets the system pick a free port, which is then released. Nothing reserves it afterwards,
// so use the number soon.
int ClosedPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no port of 127.0.0.1 can be bound");
    const int port = server.serverPort();
    server.close();
    return port;
}

// FPath is built from FFolder, so FFolder must stay declared before it. The script writes to a
// ".part" file named after its process id and renames it once all arguments are in, so a reader
// never takes a half-written record. The touch makes a record for a call without arguments too,
// where the loop writes nothing.
StandinXdgEmail::StandinXdgEmail(int AExitCode, int ADelaySeconds)
    : FPath({{"PATH", QFile::encodeName(FFolder.path()) + ':' + qgetenv("PATH")}})
{
    // Each argument ends with a NUL byte, so that any text comes back whole.
    const QByteArray script =
        QByteArrayLiteral("#!/bin/sh\n") + "record=\"" + QFile::encodeName(FFolder.path())
        + "/call-$$\"\n"
          "for argument in \"$@\"; do printf '%s\\0' \"$argument\" >> \"$record.part\"; done\n"
          "touch \"$record.part\"\n"
          "mv \"$record.part\" \"$record\"\n"
        // A call left running holds none of the test's output streams.
        + (ADelaySeconds > 0 ? "exec >/dev/null 2>&1\nsleep " + QByteArray::number(ADelaySeconds) + "\n" : QByteArray())
        + "exit " + QByteArray::number(AExitCode) + "\n";
    const QString path = FFolder.filePath(QStringLiteral("xdg-email"));
    WriteBytes(path, script);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

std::vector<QStringList> StandinXdgEmail::Calls() const
{
    std::vector<QStringList> calls;
    const QStringList names = QDir(FFolder.path()).entryList({QStringLiteral("call-*")}, QDir::Files);
    for (const QString &name : names) {
        if (name.endsWith(QStringLiteral(".part")))
            continue;
        QByteArray bytes = ReadBytes(FFolder.filePath(name));
        QStringList arguments;
        // The bytes "a\0b\0" split into "a", "b" and an empty piece, which is dropped below. An
        // empty record gives just that one piece and so an empty list, while an empty argument in
        // the middle is kept.
        for (const QByteArray &argument : bytes.split('\0'))
            arguments << QString::fromUtf8(argument);
        if (!arguments.isEmpty())
            arguments.removeLast(); // after the last NUL
        calls.push_back(arguments);
    }
    return calls;
}

std::vector<QStringList> StandinXdgEmail::WaitForCalls(std::size_t ACount) const
{
    QElapsedTimer clock;
    clock.start();
    std::vector<QStringList> calls = Calls();
    // When the time runs out, the calls found so far are returned, perhaps fewer than asked for,
    // so the caller has to check the count.
    while (calls.size() < ACount && clock.elapsed() < kWaitMs) {
        QThread::msleep(20);
        calls = Calls();
    }
    return calls;
}

void SessionTest::SetUp()
{
    ServiceClientTest::SetUp();
    // The machine's own network state plays no part in these tests.
    RegWriteBool(kNetworkSharedKey, kIgnoreInternetConnectedValue, true, RegCurrentUser);
    FNetworkModel = std::make_unique<TmtNetworkOptionsModel>();
    FNetworkModel->SetREG_KEY(kProductKey);
    FNetworkModel->Load();
    FSignIn = std::make_unique<TmtSignIn>();
    FSignIn->SetREG_KEY_Product(kProductKey);
    FSignIn->SetProductCode(QStringLiteral("DT"));
    FSignIn->SetPRODUCT_BUILD(QStringLiteral("4000"));
    FSignIn->SetActive(true);
    FSignIn->SetNetworkOptionsModel(FNetworkModel.get());
    MakeClient();
}

void SessionTest::TearDown()
{
    // Released in reverse order of making: the client was handed the sign-in model and the options
    // record, and the sign-in model holds a plain pointer to the options model.
    FClient.reset();
    FSignIn.reset();
    FNetworkModel.reset();
    ServiceClientTest::TearDown();
}

// Needs both models in place. Calling it again replaces the client with a fresh one on the same
// models.
void SessionTest::MakeClient()
{
    FClient = NewCommunicator();
    FClient->SetCommunicateInfo(FNetworkModel->CommunicateInfo());
    FClient->SetSignInModel(FSignIn.get());
}

void SessionTest::SignInCaptain()
{
    FSignIn->SetUserID(QStringLiteral("captain"));
    FSignIn->SetPassword(QStringLiteral("harbour"));
    FClient->SetSilentMode(true);
    ASSERT_TRUE(FClient->SignIn(QString()));
    FClient->SetSilentMode(false);
    // SignIn leaves this to its caller, and GetSSID sends nothing until it is set.
    FSignIn->SetConnected(true);
}

std::vector<std::string> SessionTest::SentMethods() const
{
    std::vector<std::string> methods;
    // A plain page fetch is listed as "GET " and its path, any other entry by its method. An entry
    // without one still adds an empty string, so positions match the log.
    for (const auto &entry : Standin().Requests())
        methods.push_back(entry.value("kind", std::string()) == "get" ? "GET " + entry.value("path", std::string())
                                                                      : entry.value("method", std::string()));
    return methods;
}
