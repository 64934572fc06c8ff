// The sign-in module against the live stand-in, and what the main window
// shows of it: the outcomes of a sign-in, the automatic sign-in, the caption,
// light and timers, sign-out's steps and a session handed over by a sibling.

#include "MainwindowTestSupport.h"

#include "DMSession.h"
#include "InstallationTestSupport.h"
#include "mtCommunicator.h"
#include "DMNetwork.h"
#include "vyCustomPortService.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The system picks a free port for the listening server, and the server goes out of scope on
// return. The number handed back is therefore one where nothing listens any more, so a connection
// to it is refused at once instead of waiting for a timeout.
int ClosedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

// One started program runs through all the outcomes in turn, so each round has to undo what the
// one before left behind: the service address, the event handlers and the connected state. The
// order matters too, because the refused password follows the accepted one and so also shows that
// a former success does not linger.
TEST_F(MainwindowTest, DoSignInOutcomes)
{
    StartProgram();
    struct TCase
    {
        const char *Name;
        QString UserID;
        QString Password;
        // True points the round at a port without a listener, so the sign-in fails before any
        // password is judged.
        bool ClosedService;
        bool SignedIn;
        // Blank input is turned down before the sign-in begins, so neither event is raised. Every
        // later outcome, failed or not, raises the start and the end exactly once.
        bool EventsRaised;
        // An empty text means that the round makes no claim about the message boxes, not that none
        // may open.
        QString Message;
    };
    const std::vector<TCase> cases = {
        {"blank id", QStringLiteral("   "), QStringLiteral("harbour"), false, false, false,
         QStringLiteral("Please input your ID.")},
        {"blank password", QStringLiteral("captain"), QStringLiteral(" "), false, false, false,
         QStringLiteral("Please input Passsword.")},
        {"connection test failed", QStringLiteral("captain"), QStringLiteral("harbour"), true, false, true, QString()},
        {"code 100", QStringLiteral("captain"), QStringLiteral("harbour"), false, true, true, QString()},
        {"refused password", QStringLiteral("captain"), QStringLiteral("anchor"), false, false, true, QString()},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The address is set afresh in each round, since the closed port of the third case would
        // otherwise still be in force for the two after it.
        PointAtService(c.ClosedService ? QStringLiteral("http://127.0.0.1:%1").arg(ClosedPort()) : Standin().BaseUrl());
        TvyDMNetwork::Instance()->SetConnectorSettings();
        int started = 0;
        int ended = 0;
        // The handlers hold references to this round's counters, so they are replaced in each
        // round before the sign-in starts.
        Session().OnStartSignIn = [&started](QObject *) { ++started; };
        Session().OnEndSignIn = [&ended](QObject *) { ++ended; };
        Session().mtSignIn().SetUserID(c.UserID);
        Session().mtSignIn().SetPassword(c.Password);
        // The accepted case leaves the session connected; without this the next round would start
        // signed in.
        Session().mtSignIn().SetConnected(false);
        // It has to exist before the sign-in, because a message box blocks the call until
        // something closes it.
        MsgBoxAnswerer boxes;
        const bool signedIn = Session().DoSignIn();
        EXPECT_EQ(signedIn, c.SignedIn);
        EXPECT_EQ(Session().IsSignedIn(), c.SignedIn);
        EXPECT_EQ(started, c.EventsRaised ? 1 : 0);
        EXPECT_EQ(ended, c.EventsRaised ? 1 : 0);
        // The reply is kept only for a successful sign-in. In the last round this also proves that
        // the reply of the accepted case before it has been dropped.
        EXPECT_EQ(Session().SignInResponse().isEmpty(), !c.SignedIn);
        EXPECT_FALSE(TvyDMNetwork::Instance()->mtCommunicator().SilentMode()) << "silent mode is always switched off";
        if (!c.Message.isEmpty()) {
            EXPECT_EQ(boxes.Bodies, QStringList{c.Message});
        }
        if (QString(c.Name) == QLatin1String("refused password")) {
            EXPECT_FALSE(Ui().Messages().isEmpty()) << "the refusal is shown as the reply's error";
        }
    }
}

// The projection is written in capitals without the leading T and the closing Prj, so TMercatorPrj
// becomes MERCATOR. A projection or skin that is not known gives an empty value under its key, and
// the other key is still filled: skin 9 leaves MapType empty while SPHERICAL is written.
TEST(MainwindowSession, CustomValueOfSkinAndProjection)
{
    EXPECT_EQ(TvyDMSession::SignInCustomValue(msBlack, QStringLiteral("TMercatorPrj")),
              QStringLiteral("{ \"MapType\": \"Black\", \"Projection\": \"MERCATOR\" }"));
    EXPECT_EQ(TvyDMSession::SignInCustomValue(msOriginal, QStringLiteral("TSomethingPrj")),
              QStringLiteral("{ \"MapType\": \"Original\", \"Projection\": \"\" }"));
    EXPECT_EQ(TvyDMSession::SignInCustomValue(TmtMapSkin(9), QStringLiteral("TSphericalPrj")),
              QStringLiteral("{ \"MapType\": \"\", \"Projection\": \"SPHERICAL\" }"));
}

TEST_F(MainwindowTest, SignedInCaptionLightAndTimers)
{
    StartProgram();
    // The caption before the sign-in is kept, as the signed-in caption is built on it and sign-out
    // has to bring back exactly this text.
    const QString title = Form().windowTitle();
    EXPECT_FALSE(Form().StatusLightGreen());
    EXPECT_FALSE(Form().IceLineTimer().isActive());
    SignInCaptain();
    EXPECT_EQ(Form().windowTitle(), title + QStringLiteral(" - [captain] Signed In"));
    EXPECT_TRUE(Form().StatusLightGreen());
    EXPECT_TRUE(Form().IceLineTimer().isActive());
    EXPECT_TRUE(Form().TyphoonTimer().isActive());
    EXPECT_TRUE(Form().CheckUpdateTimer().isActive());
    EXPECT_EQ(Form().Action(QStringLiteral("bbtnSign"))->text(), QStringLiteral("Sign Out"));
    EXPECT_FALSE(Session().SignInResponse().isEmpty());
    std::vector<std::string> methods;
    for (const auto &entry : Standin().Requests())
        methods.push_back(entry.value("method", std::string()));
    EXPECT_NE(std::find(methods.begin(), methods.end(), "GetCustomPortList"), methods.end())
        << "the signed-in user's custom ports are fetched";

    // Sign-out: the session ends, the timers stop and the dialog opens at once.
    const int before = DialogsOpened();
    // The same action signs in or out depending on the state. The dialog that opens after the
    // sign-out has no script and cancels itself, so the checks below see a program that stays
    // signed out.
    Form().Action(QStringLiteral("bbtnSign"))->trigger();
    EXPECT_EQ(DialogsOpened(), before + 1);
    EXPECT_FALSE(Session().IsSignedIn());
    EXPECT_EQ(Form().windowTitle(), title);
    EXPECT_FALSE(Form().StatusLightGreen());
    EXPECT_FALSE(Form().IceLineTimer().isActive());
    EXPECT_FALSE(Form().CheckUpdateTimer().isActive()) << "it runs again only after a sign-in";
    EXPECT_EQ(Form().Action(QStringLiteral("bbtnSign"))->text(), QStringLiteral("Sign In"));
    EXPECT_TRUE(Form().Action(QStringLiteral("acSignOut"))->isEnabled());
    // The custom ports belong to the user, so they must not outlast the session.
    EXPECT_TRUE(TvyDMService::Instance()->CustomPortService().CustomPortArray().empty());
}

TEST_F(MainwindowTest, AutomaticSignIn)
{
    StartProgram();
    // The dialog's first use remembers the choice "Sign me in automatically".
    ScriptSignIn(TypeAndSignIn(QStringLiteral("captain"), QStringLiteral("harbour"), true));
    Form().StartSignIn(false);
    ASSERT_TRUE(Session().IsSignedIn());
    // The connection is dropped on the model and not through the sign-out action. The dialog is
    // then left without a script, so a session after the next trigger can only come from the
    // automatic attempt.
    Session().mtSignIn().SetConnected(false);
    ScriptSignIn(nullptr);
    const int opened = DialogsOpened();
    Form().Action(QStringLiteral("acSignIn"))->trigger();
    EXPECT_TRUE(Session().IsSignedIn());
    EXPECT_EQ(DialogsOpened(), opened) << "no dialog for an automatic sign-in that works";

    // A failing automatic attempt opens the dialog.
    Session().mtSignIn().SetConnected(false);
    // The automatic choice is still on, but the stored password is now one the service refuses.
    // The dialog that follows cancels itself, which leaves the program signed out.
    Session().mtSignIn().SetPassword(QStringLiteral("anchor"));
    Form().Action(QStringLiteral("acSignIn"))->trigger();
    EXPECT_FALSE(Session().IsSignedIn());
    EXPECT_EQ(DialogsOpened(), opened + 1);

    // Off: false at once, without events.
    Session().mtSignIn().SignInClicked(QStringLiteral("captain"), QStringLiteral("harbour"), true, true, false);
    // Both handlers share one counter, so zero rules out either event. They are set after the
    // click above, so that only the automatic attempt is counted.
    int events = 0;
    Session().OnStartSignIn = [&events](QObject *) { ++events; };
    Session().OnEndSignIn = [&events](QObject *) { ++events; };
    Session().mtSignIn().SetConnected(false);
    EXPECT_FALSE(Session().TryAutoSignIn());
    EXPECT_EQ(events, 0);
}

TEST_F(MainwindowTest, SessionFileFromSibling)
{
    StartProgram();
    SignInCaptain();
    // The reply of a real sign-in is kept as the content of the one file that must be accepted.
    const QString reply = Session().SignInResponse();
    Session().mtSignIn().SetConnected(false);
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("session.hxsf"));

    struct TCase
    {
        const char *Name;
        QByteArray Content;
        bool SignedIn;
    };
    // The refused files fail at different depths: XML that is cut off, a reply without a session
    // id, and one with an id but an unusable custom value. The good file comes last, because the
    // checks after the loop need the session it opens.
    const std::vector<TCase> cases = {
        {"damaged", "<Response sessionId=\"x\"", false},
        {"no session", "<Response/>", false},
        {"not a vessel limit", "<Response sessionId=\"s1\"><CustomValue>!!</CustomValue></Response>", false},
        {"saved session", reply.toUtf8(), true}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Session().mtSignIn().SetConnected(false);
        // The file is written anew for each case, since reading it deletes it. Closing it flushes
        // the content to disk before the session module opens it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.Content);
        out.close();
        const QString sessionBefore = Session().mtSignIn().SessionID();
        MsgBoxAnswerer boxes;
        EXPECT_EQ(Session().SignInByXMLFile(file), c.SignedIn);
        EXPECT_FALSE(QFile::exists(file)) << "the file is deleted once read";
        EXPECT_EQ(Session().IsSignedIn(), c.SignedIn);
        if (!c.SignedIn) {
            // Each refusal is told to the user in exactly one message box.
            EXPECT_EQ(boxes.Bodies.size(), 1);
            EXPECT_EQ(Session().mtSignIn().SessionID(), sessionBefore) << "a refused file changes nothing";
        }
    }
    EXPECT_TRUE(Form().StatusLightGreen());
    EXPECT_TRUE(Form().windowTitle().endsWith(QStringLiteral("[captain] Signed In")));
    // The last round has already deleted the file, so the same path now stands for a missing one.
    EXPECT_FALSE(Session().SignInByXMLFile(file)) << "a missing file does nothing";
}
