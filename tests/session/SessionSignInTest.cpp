// LOGIN, GETSSOID and a session that the service ends, against a live stand-in.

#include "SessionTestSupport.h"

#include "InternetAccess.h"
#include "InternetConnection.h"
#include "mtError.h"
#include "mtRegUtils.h"
#include "mtURL.h"

#include <pugixml.hpp>

namespace {

// A dialog that counts its runs and closes at once.
class CountingDialog final : public ImtSignInDialog
{
public:
    // Returning mrCancel at once, without an event loop, lets a sign-in that opens this dialog
    // finish without a user.
    int ShowModal() override { return TmtSignIn::mrCancel; }
    bool IsVisible() const override { return false; }
    void BringToFront() override {}
    bool SignInButtonEnabled() const override { return true; }
    void SetSignInButtonEnabled(bool) override {}
    void Close(int) override {}
};

std::unique_ptr<pugi::xml_document> LastDocument(const StandinProcess &AStandin)
{
    auto document = std::make_unique<pugi::xml_document>();
    document->load_string(AStandin.Requests().back()["document"].get<std::string>().c_str());
    return document;
}

// Gives the names in document order, attributes or direct children, so a test can check the order
// as well as the presence. The names are copied, so the result outlives the document.
std::vector<std::string> Names(const pugi::xml_node &ANode, bool AAttributes)
{
    std::vector<std::string> names;
    if (AAttributes)
        for (const pugi::xml_attribute &attribute : ANode.attributes())
            names.emplace_back(attribute.name());
    else
        for (const pugi::xml_node &child : ANode.children())
            names.emplace_back(child.name());
    return names;
}

} // namespace

class SessionSignIn : public SessionTest
{
protected:
    // The web page host is shared by the whole process and a LOGIN reply can change it. It is put
    // back here so that later tests build their addresses from the default host.
    void TearDown() override
    {
        TmtURL::SetWebPageHost(TmtURL::DefaultWebPageHost());
        SessionTest::TearDown();
    }

    int DialogsOpened = 0;
    // Call this before the step that may open the sign-in. The factory captures the fixture, which
    // outlives FSignIn because TearDown releases the model first.
    void CountDialogs()
    {
        FSignIn->SetDialogFactory([this](TmtSignIn &, QWidget *) {
            ++DialogsOpened;
            return std::make_unique<CountingDialog>();
        });
    }
};

TEST_F(SessionSignIn, LoginAppliesTheReplyAndItsChildren)
{
    FSignIn->SetUserID(QStringLiteral("captain"));
    FSignIn->SetPassword(QStringLiteral("harbour"));
    ASSERT_TRUE(FClient->SignIn(QStringLiteral("{\"lang\":\"en\"}")));

    EXPECT_EQ(FClient->ResponseCode(), 100);
    EXPECT_TRUE(FSignIn->SessionID().startsWith(QStringLiteral("SID")));
    EXPECT_EQ(FSignIn->UserFullName(), QStringLiteral("User captain"));
    EXPECT_EQ(FSignIn->VesselLimit(), 100);
    EXPECT_TRUE(FSignIn->AISOn());
    EXPECT_FALSE(FSignIn->Hottofix());
    EXPECT_TRUE(FSignIn->CEIPOn());
    EXPECT_EQ(FSignIn->CountPerDay(), 10);
    EXPECT_EQ(FSignIn->IceLineID(), 7);
    EXPECT_EQ(FSignIn->IceLineFile(), QStringLiteral("iceline_20260105.zip"));
    // Connected is the caller's to set.
    EXPECT_FALSE(FSignIn->Connected());
    // A code-100 reply with an empty message shows nothing.
    EXPECT_TRUE(Ui().Messages().isEmpty());

    // The request: the user again in its stamped place, the password after
    // the session, the custom value after the sessions.
    const auto sent = LastDocument(Standin());
    const pugi::xml_node root = sent->document_element();
    EXPECT_STREQ(root.attribute("method").value(), "LOGIN");
    EXPECT_STREQ(root.attribute("userId").value(), "captain");
    EXPECT_STREQ(root.attribute("passwd").value(), "harbour");
    const std::vector<std::string> attributes = Names(root, true);
    // Stops the test before the index below: with fewer than two attributes, size() - 2 would wrap
    // round to a huge number.
    ASSERT_GE(attributes.size(), 2u);
    EXPECT_EQ(attributes.back(), "passwd");
    EXPECT_EQ(attributes[attributes.size() - 2], "sessionId");
    EXPECT_EQ(Names(root, false), (std::vector<std::string>{"SystemInfo", "SessionsJson", "CustomValue"}));
    EXPECT_STREQ(root.child("CustomValue").text().get(), "{\"lang\":\"en\"}");

    // A blank custom value is not sent.
    ASSERT_TRUE(FClient->SignIn(QStringLiteral("   ")));
    // The document is a temporary that lives until the end of this whole expression, long enough
    // for Names to copy what it reads.
    EXPECT_EQ(Names(LastDocument(Standin())->document_element(), false),
              (std::vector<std::string>{"SystemInfo", "SessionsJson"}));
}

TEST_F(SessionSignIn, AlterDomainSetsTheWebPageHost)
{
    FSignIn->SetUserID(QStringLiteral("captain"));
    FSignIn->SetPassword(QStringLiteral("harbour"));
    // The order matters. The first host is trimmed of its blanks and applied, the blank one must
    // then bring back the default instead of keeping www2, and the third shows that a new host is
    // still taken after that.
    const struct
    {
        const char *AlterDomain;
        QString Host;
    } cases[] = {
        {"  www2.halvex.example ", QStringLiteral("www2.halvex.example")},
        {"   ", TmtURL::DefaultWebPageHost()},
        {"pages.halvex.example", QStringLiteral("pages.halvex.example")},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.AlterDomain);
        Standin().Configure({{"alterDomain", entry.AlterDomain}});
        ASSERT_TRUE(FClient->SignIn(QString()));
        EXPECT_EQ(TmtURL::GetWebPageHost(), entry.Host);
        EXPECT_TRUE(GetHomePageURL().contains(entry.Host));
    }
}

TEST_F(SessionSignIn, WrongPasswordIsRefused)
{
    // The counting factory is there for the last check: a refused password opens no dialog, silent
    // or not.
    CountDialogs();
    FSignIn->SetUserID(QStringLiteral("captain"));
    FSignIn->SetPassword(QStringLiteral("reef"));
    EXPECT_FALSE(FClient->SignIn(QString()));
    EXPECT_EQ(FClient->ResponseCode(), 220);
    EXPECT_TRUE(FSignIn->SessionID().isEmpty());
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].Text, QStringLiteral("Your ID or password is not valid. Please try again."));
    EXPECT_EQ(Ui().Messages()[0].Kind, plat::MessageKind::Error);

    // Silent, as the sign-in step sends it, nothing is shown.
    FClient->SetSilentMode(true);
    EXPECT_FALSE(FClient->SignIn(QString()));
    // The one message is still that of the first attempt, so the silent one added none.
    EXPECT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(DialogsOpened, 0);
}

TEST_F(SessionSignIn, SingleSignOnIdsOnlyWhileConnected)
{
    // Not connected: nothing is sent.
    EXPECT_TRUE(FClient->GetSSID().isEmpty());
    // Checked before SignInCaptain, whose LOGIN would fill the log.
    EXPECT_TRUE(Standin().Requests().empty());

    SignInCaptain();
    const QString first = FClient->GetSSID();
    const QString second = FClient->GetSSID();
    EXPECT_TRUE(first.startsWith(QStringLiteral("SSO")));
    // Two calls in a row give different ids, so an id is not kept for reuse. The list below
    // agrees: one LOGIN, then one GETSSOID for each call.
    EXPECT_NE(first, second);
    EXPECT_EQ(SentMethods(), (std::vector<std::string>{"LOGIN", "GETSSOID", "GETSSOID"}));
    EXPECT_TRUE(Ui().Messages().isEmpty());
}

TEST_F(SessionSignIn, SessionEndedByTheServiceLater)
{
    CountDialogs();
    SignInCaptain();
    // Proves that the session works first, so the empty id below can only come from ending it.
    ASSERT_FALSE(FClient->GetSSID().isEmpty());

    Standin().EndSessions();
    // One refused GETSSOID does several things: it returns an empty id, leaves 224 as the response
    // code, clears Connected and opens the sign-in. The counting dialog cancels, so the model
    // stays disconnected.
    EXPECT_TRUE(FClient->GetSSID().isEmpty());
    EXPECT_EQ(FClient->ResponseCode(), 224);
    EXPECT_FALSE(FSignIn->Connected());
    // The sign-in opens again; GETSSOID itself shows nothing.
    EXPECT_EQ(DialogsOpened, 1);
    EXPECT_TRUE(Ui().Messages().isEmpty());

    // Signed in again, the new session is live.
    SignInCaptain();
    EXPECT_FALSE(FClient->GetSSID().isEmpty());
}

TEST_F(SessionSignIn, SessionEndedAnswerToLogin)
{
    CountDialogs();
    FSignIn->SetUserID(QStringLiteral("captain"));
    FSignIn->SetPassword(QStringLiteral("harbour"));
    // Set by hand, since SignIn never sets it. Without this the check for false below would pass
    // even if the 224 answer cleared nothing.
    FSignIn->SetConnected(true);
    // The credentials are the valid ones, so only the scripted code makes this sign-in fail.
    Standin().Next({{"code", 224}});
    EXPECT_FALSE(FClient->SignIn(QString()));
    EXPECT_FALSE(FSignIn->Connected());
    EXPECT_EQ(DialogsOpened, 1);
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].Text, QStringLiteral("You did not sign in. Please sign in again."));

    // Silent: only disconnected.
    FSignIn->SetConnected(true);
    FClient->SetSilentMode(true);
    Standin().Next({{"code", 224}});
    EXPECT_FALSE(FClient->SignIn(QString()));
    EXPECT_FALSE(FSignIn->Connected());
    // Still the one dialog of the first attempt: in silent mode the same code opens none.
    EXPECT_EQ(DialogsOpened, 1);
}

TEST_F(SessionSignIn, NoReplyIsNoSignIn)
{
    // The address must be changed before SignIn. The credentials are right, so the failure comes
    // from the connection alone, and the response code is the client's own mtteConnectionFailed,
    // not a code of the service.
    PointAtService(QStringLiteral("http://127.0.0.1:%1").arg(ClosedPort()));
    FSignIn->SetUserID(QStringLiteral("captain"));
    FSignIn->SetPassword(QStringLiteral("harbour"));
    EXPECT_FALSE(FClient->SignIn(QString()));
    EXPECT_EQ(FClient->ResponseCode(), mtteConnectionFailed);
    EXPECT_TRUE(FSignIn->SessionID().isEmpty());
}

TEST_F(SessionSignIn, InternetCheckFollowsTheSkipChoiceAndTheDesktop)
{
    // SetUp stored the skip choice as true, so the check passes whatever the state of the machine.
    EXPECT_TRUE(CheckInternetConnected(true));
    // With the skip choice off, the real state of the desktop decides.
    RegWriteBool(kNetworkSharedKey, kIgnoreInternetConnectedValue, false, RegCurrentUser);
    // The expected answer comes from the desktop itself, so the test holds on a machine with or
    // without a network.
    const bool connected = plat::InternetConnection::Query().Connected;
    EXPECT_EQ(CheckInternetConnected(true), connected);
    // The argument decides whether a failed check shows a message. Offline, the call with true
    // brings the count to 1 and the later call with false leaves it at 1; online it stays 0
    // throughout.
    EXPECT_EQ(Ui().Messages().size(), connected ? 0 : 1);
    EXPECT_EQ(CheckInternetConnected(false), connected);
    EXPECT_EQ(Ui().Messages().size(), connected ? 0 : 1);
}
