// The sign-in model: the replies it applies, the dialog it runs, and what a
// session that the service ended does to it.

#include "ServiceClientTest.h"

#include "mtError.h"
#include "mtSignIn.h"
#include "mtUtils.h"

#include <pugixml.hpp>

#include <optional>

namespace {

// A dialog that runs a script in place of a user.
class ScriptedDialog final : public ImtSignInDialog
{
public:
    // The script receives the dialog itself, so it can press, disable or close it as a user would.
    // An empty function is allowed and stands for a user who cancels at once.
    explicit ScriptedDialog(std::function<int(ScriptedDialog &)> AScript) : FScript(std::move(AScript)) {}

    // The script runs inside this call, with the dialog visible for just that time. A result given
    // to Close wins over the script's own: a script that returns mrOk after Close(mrCancel) yields
    // mrCancel.
    int ShowModal() override
    {
        FVisible = true;
        const int result = FScript ? FScript(*this) : TmtSignIn::mrCancel;
        FVisible = false;
        return FClosedWith.value_or(result);
    }
    bool IsVisible() const override { return FVisible; }
    void BringToFront() override {}
    bool SignInButtonEnabled() const override { return FEnabled; }
    void SetSignInButtonEnabled(bool AEnabled) override { FEnabled = AEnabled; }
    // Hides the dialog and notes the result but does not stop the script, which runs on to its
    // return before ShowModal hands the result out.
    void Close(int AModalResult) override
    {
        FClosedWith = AModalResult;
        FVisible = false;
    }

private:
    std::function<int(ScriptedDialog &)> FScript;
    bool FVisible = false;
    bool FEnabled = true;
    // Empty until Close is called, so that no result value has to be reserved for "not closed".
    std::optional<int> FClosedWith;
};

// Shared by a test and the dialog factory. Opened adds up over all dialogs of the test, and Script
// is what the next dialog will run.
struct DialogLog
{
    int Opened = 0;
    std::function<int(ScriptedDialog &)> Script;
};

// The factory holds ALog by reference, so the log must live as long as the model can open dialogs.
// The script is copied when a dialog is made, which lets a test replace it between two dialogs.
void InstallDialog(TmtSignIn &AModel, DialogLog &ALog)
{
    AModel.SetDialogFactory([&ALog](TmtSignIn &, QWidget *) {
        ++ALog.Opened;
        return std::make_unique<ScriptedDialog>(ALog.Script);
    });
}

// Held by pointer because a pugixml document cannot be copied. The parse result is not checked, so
// a typing error in AText shows up only in the test's expectations.
std::unique_ptr<pugi::xml_document> Document(const char *AText)
{
    auto document = std::make_unique<pugi::xml_document>();
    document->load_string(AText);
    return document;
}

} // namespace

class TransportSignIn : public ServiceClientTest
{
protected:
    // Builds a LOGIN request whose user is fixed and whose password varies, so that a refused and
    // an accepted sign-in differ in nothing else.
    std::shared_ptr<pugi::xml_document> SignInRequest(TmtCommunicator &ACommunicator, const char *APassword)
    {
        const auto request = mtUtils::CreateXMLDocument();
        pugi::xml_node root = request->append_child("Request");
        ACommunicator.SetDefaultRequestAttribute(QStringLiteral("LOGIN"), root, true);
        // This changes an existing attribute, so SetDefaultRequestAttribute must have run first.
        // On a missing attribute pugixml's set_value does nothing and reports no error here.
        root.attribute("userId").set_value("captain");
        root.append_attribute("passwd") = APassword;
        return request;
    }
};

TEST_F(TransportSignIn, LiveSignInReplyIsApplied)
{
    TmtSignIn model;
    model.SetProductCode(QStringLiteral("DT"));
    const auto communicator = NewCommunicator();
    communicator->SetSignInModel(&model);

    const auto refused =
        communicator->SendRequest(*SignInRequest(*communicator, "wrong"), TmteSessionEndReaction::Ignore);
    // A refused sign-in still yields a reply. The refusal is in the response code, so callers must
    // look at both.
    ASSERT_TRUE(refused);
    EXPECT_EQ(communicator->ResponseCode(), 220);

    const auto reply =
        communicator->SendRequest(*SignInRequest(*communicator, "harbour"), TmteSessionEndReaction::Ignore);
    ASSERT_TRUE(reply);
    ASSERT_EQ(communicator->ResponseCode(), 100);
    // The test applies the reply to the model itself. After that the session is found in two
    // places, the model and the session store under the user's ID.
    EXPECT_TRUE(model.ApplySession(*reply));
    EXPECT_TRUE(model.SessionID().startsWith(QStringLiteral("SID")));
    EXPECT_EQ(model.UserID(), QStringLiteral("captain"));
    EXPECT_EQ(model.UserFullName(), QStringLiteral("User captain"));
    EXPECT_TRUE(mtUtils::GetSessionsJson(QStringLiteral("captain")).contains(model.SessionID()));

    // The next request carries the new session.
    ASSERT_TRUE(communicator->CheckNetwork());
    pugi::xml_document sent;
    sent.load_string(Standin().Requests().back()["document"].get<std::string>().c_str());
    // The last recorded request is the one CheckNetwork just made. Its session ID must come from
    // the attached model, since the test passes none.
    EXPECT_EQ(QString::fromUtf8(sent.document_element().attribute("sessionId").value()), model.SessionID());
}

TEST_F(TransportSignIn, SessionEndedByTheService)
{
    struct Case
    {
        const char *Name;
        TmteSessionEndReaction Reaction;
        bool Silent;
        bool Connected;
        int DialogsOpened;
    };
    // The reaction decides what code 224 does to the model: Ignore leaves it connected, Disconnect
    // drops the connection, and SignInAgain drops it and opens the dialog. Silent mode suppresses
    // just the dialog.
    const std::vector<Case> cases = {
        {"read only", TmteSessionEndReaction::Ignore, false, true, 0},
        {"disconnect", TmteSessionEndReaction::Disconnect, false, false, 0},
        {"sign in again", TmteSessionEndReaction::SignInAgain, false, false, 1},
        {"sign in again, silent", TmteSessionEndReaction::SignInAgain, true, false, 0},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.Name);
        TmtSignIn model;
        DialogLog dialogs;
        // The log has no script, so a dialog that opens cancels at once and the model stays
        // disconnected.
        InstallDialog(model, dialogs);
        // Set beforehand so that a false value afterwards proves a change and not the starting
        // state.
        model.SetConnected(true);
        const auto communicator = NewCommunicator();
        communicator->SetSignInModel(&model);
        communicator->SetSilentMode(entry.Silent);
        const auto request = mtUtils::CreateXMLDocument();
        communicator->SetDefaultRequestAttribute(QStringLiteral("GETSSOID"), request->append_child("Request"), false);

        // Makes the coming reply carry code 224, so it has to stand before the SendRequest it is
        // meant for.
        Standin().Next({{"code", 224}});
        ASSERT_TRUE(communicator->SendRequest(*request, entry.Reaction));
        EXPECT_EQ(communicator->ResponseCode(), 224);
        EXPECT_EQ(model.Connected(), entry.Connected);
        EXPECT_EQ(dialogs.Opened, entry.DialogsOpened);
    }
}

TEST_F(TransportSignIn, SessionEndedWhileTheDialogIsOpen)
{
    TmtSignIn model;
    DialogLog dialogs;
    InstallDialog(model, dialogs);
    const auto communicator = NewCommunicator();
    communicator->SetSignInModel(&model);
    bool enabledAfter = false;
    // Runs inside ShowModal, so the session ends while the model already has a visible dialog.
    dialogs.Script = [&](ScriptedDialog &ADialog) {
        // Switched off first, as otherwise the check for an enabled button would pass without the
        // model doing anything.
        ADialog.SetSignInButtonEnabled(false);
        const auto request = mtUtils::CreateXMLDocument();
        communicator->SetDefaultRequestAttribute(QStringLiteral("GETSSOID"), request->append_child("Request"), false);
        Standin().Next({{"code", 224}});
        // SignInAgain would normally open a dialog. With one already open it must reuse that one,
        // which the count of 1 below confirms.
        communicator->SendRequest(*request, TmteSessionEndReaction::SignInAgain);
        // Read while the script still has the dialog; the reference is of no use after ShowModal
        // has returned.
        enabledAfter = ADialog.SignInButtonEnabled();
        return TmtSignIn::mrCancel;
    };

    model.ShowModal(nullptr);

    EXPECT_EQ(dialogs.Opened, 1);
    EXPECT_TRUE(enabledAfter);
    EXPECT_FALSE(model.isVisible());
}

// Tests the model without a service: replies are XML texts and messages go to a recorder.
// ServiceClientTest is not needed, so these tests start no communicator.
class TransportSignInModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto ui = std::make_unique<plat::RecordingUi>();
        // Does not own the recorder. It is kept because ui is null after the move, and it may be
        // used until TearDown takes the recorder out.
        FUi = ui.get();
        plat::Ui::Install(std::move(ui));
    }
    void TearDown() override { plat::Ui::Install(nullptr); }

    // As a member it is built before SetUp and destroyed after TearDown, so each test gets its
    // own.
    TemporaryHome FHome;
    plat::RecordingUi *FUi = nullptr;
};

TEST_F(TransportSignInModel, RepliesApplied)
{
    TmtSignIn model;
    model.SetProductCode(QStringLiteral("DT"));
    // A user ID different from the reply's, to show that the "ada" of the reply replaces what was
    // entered.
    model.SetUserID(QStringLiteral("typed"));
    // CustomValue travels as JSON in Base64, and its maxVesselCount of 25 becomes the vessel
    // limit.
    const QByteArray custom = QByteArray(R"({"maxVesselCount": 25})").toBase64();
    // The three switches are written as "true", "1" and "TRUE", and each of them must read as on.
    const std::string full = "<Response code=\"100\" sessionId=\"S1\">"
                             "<userinfo><USERNAME>Ada Lovelace</USERNAME><UserId>ada</UserId></userinfo>"
                             "<CustomValue>"
                             + custom.toStdString()
                             + "</CustomValue>"
                               "<AISCharts aisOn=\"true\"/><Hottofix hottofixOn=\"1\"/>"
                               "<CEIPs ceipOn=\"TRUE\" countPerDay=\"7\"/>"
                               "<IceLine id=\"3\" file=\"ice.zip\" dayString=\"20261219\"/></Response>";
    EXPECT_TRUE(model.ApplySession(*Document(full.c_str())));
    EXPECT_EQ(model.SessionID(), QStringLiteral("S1"));
    EXPECT_EQ(model.UserID(), QStringLiteral("ada"));
    EXPECT_EQ(model.UserFullName(), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(model.VesselLimit(), 25);
    EXPECT_TRUE(model.AISOn());
    EXPECT_TRUE(model.Hottofix());
    EXPECT_TRUE(model.CEIPOn());
    EXPECT_EQ(model.CountPerDay(), 7);
    EXPECT_EQ(model.IceLineID(), 3);
    EXPECT_EQ(model.IceLineFile(), QStringLiteral("ice.zip"));
    EXPECT_EQ(model.IceLineDayString(), QStringLiteral("20261219"));
    EXPECT_TRUE(mtUtils::GetSessionsJson(QStringLiteral("ada")).contains(QStringLiteral("\"S1\"")));

    // A lean reply clears the session facts and keeps the rest.
    EXPECT_TRUE(model.ApplySession(
        *Document("<Response code=\"100\" sessionId=\"S2\"><AISCharts aisOn=\"maybe\"/></Response>")));
    EXPECT_EQ(model.SessionID(), QStringLiteral("S2"));
    EXPECT_EQ(model.UserID(), QStringLiteral("ada"));
    EXPECT_TRUE(model.UserFullName().isEmpty());
    // Facts the lean reply does not mention are treated in two ways: the vessel limit and the ice
    // line survive, while the full name and the CEIP values are reset.
    EXPECT_EQ(model.VesselLimit(), 25);
    // "maybe" is none of the accepted spellings and therefore reads as off, without an error.
    EXPECT_FALSE(model.AISOn());
    EXPECT_FALSE(model.CEIPOn());
    EXPECT_EQ(model.CountPerDay(), 0);
    EXPECT_EQ(model.IceLineID(), 3);

    // A document without any element is accepted too, and it clears the session ID that "S2" had
    // set.
    EXPECT_TRUE(model.ApplySession(pugi::xml_document()));
    EXPECT_TRUE(model.SessionID().isEmpty());

    // Valid Base64 around a text that is not JSON, so the error has to come from reading the
    // content and not from the decoding.
    const QByteArray notJson = QByteArray("vessels: 25").toBase64();
    const std::string bad = "<Response><CustomValue>" + notJson.toStdString() + "</CustomValue></Response>";
    EXPECT_THROW(model.ApplySession(*Document(bad.c_str())), EmtError);
}

TEST_F(TransportSignInModel, DialogAndItsButtons)
{
    TmtSignIn model;
    // A dialog factory must be set before the first ShowModal; without one the call throws.
    EXPECT_THROW(model.ShowModal(nullptr), std::logic_error);
    DialogLog dialogs;
    InstallDialog(model, dialogs);
    int signIns = 0;
    int signOuts = 0;
    // The handler decides the outcome through SetConnected, and SignInClicked returns accordingly:
    // false for "wrong", true for "harbour".
    model.OnSignIn = [&](QObject *) {
        ++signIns;
        model.SetConnected(model.Password() == QStringLiteral("harbour"));
    };
    model.OnSignOut = [&](QObject *) { ++signOuts; };

    // Without the show flag and without a dialog nothing opens.
    EXPECT_TRUE(model.Connect(false, nullptr));
    EXPECT_EQ(dialogs.Opened, 0);
    // With no dialog open the model reports the button as disabled.
    EXPECT_FALSE(model.SignInButtonEnabled());

    dialogs.Script = [&](ScriptedDialog &) {
        EXPECT_TRUE(model.isVisible());
        // After the texts come the choices for remembering the ID, remembering the password and
        // signing in automatically. Both texts are trimmed, and the choices of the second click
        // replace these.
        EXPECT_FALSE(model.SignInClicked(QStringLiteral(" captain "), QStringLiteral(" wrong "), true, false, true));
        EXPECT_FALSE(model.SignInButtonEnabled());
        EXPECT_EQ(model.Password(), QStringLiteral("wrong"));
        EXPECT_TRUE(model.SignInClicked(QStringLiteral("captain"), QStringLiteral("harbour "), true, true, false));
        // Closes the dialog with a result of the model's own, so the mrOk that the script returns
        // next has no effect.
        model.SignInFormClose();
        return TmtSignIn::mrOk;
    };
    model.Connect(true, nullptr);
    EXPECT_EQ(dialogs.Opened, 1);
    EXPECT_EQ(signIns, 2);
    EXPECT_EQ(model.UserID(), QStringLiteral("captain"));
    EXPECT_TRUE(model.RememberID());
    EXPECT_TRUE(model.RememberPassword());
    EXPECT_FALSE(model.SignInAuto());
    EXPECT_TRUE(model.Active());
    EXPECT_FALSE(model.isVisible());
    // Closed by the model, the dialog ends with the model's result.
    EXPECT_EQ(model.ModalResult(), TmtSignIn::mrCancel);

    // Replaces the script for the next dialog; the one already shown had its own copy.
    dialogs.Script = [&](ScriptedDialog &) {
        model.CancelClicked();
        return TmtSignIn::mrCancel;
    };
    EXPECT_EQ(model.ShowModal(nullptr), TmtSignIn::mrCancel);
    EXPECT_TRUE(model.CancelButtonClicked());
    EXPECT_EQ(signOuts, 1);
    // For product DT a cancel signs the user out but does not ask the program to end.
    EXPECT_EQ(FUi->TerminateRequests(), 0);

    // Early builds of the estimation program end when the user cancels.
    model.SetProductCode(QStringLiteral("RK"));
    model.SetPRODUCT_BUILD(QStringLiteral("3099"));
    model.CancelClicked();
    EXPECT_EQ(FUi->TerminateRequests(), 1);
    // 3099 ends the program and 3100 does not, so the limit lies between them. The recorder's
    // count adds up, and staying at 1 means that this cancel asked for nothing.
    model.SetPRODUCT_BUILD(QStringLiteral("3100"));
    model.CancelClicked();
    EXPECT_EQ(FUi->TerminateRequests(), 1);
}

TEST_F(TransportSignInModel, MessageWhenSignInShownOnce)
{
    TmtSignIn model;
    model.SetMessageWhenSignIn(QStringLiteral("Your session has ended."), plat::MessageKind::Warning);
    model.ShowMessageWhenSignIn();
    // The first call uses the message up, so this one finds nothing to show.
    model.ShowMessageWhenSignIn();
    ASSERT_EQ(FUi->Messages().size(), 1);
    EXPECT_EQ(FUi->Messages()[0].Text, QStringLiteral("Your session has ended."));
    EXPECT_EQ(FUi->Messages()[0].Kind, plat::MessageKind::Warning);
}

TEST_F(TransportSignInModel, AssignFromCopiesTheSession)
{
    TmtSignIn source;
    source.ForceSetUserIDSessionID(QStringLiteral("captain"), QStringLiteral("SID7"));
    source.SetREG_KEY_Product(QStringLiteral("Software\\Halvex\\Distance"));
    source.SetProductCode(QStringLiteral("DT"));
    source.SetPRODUCT_BUILD(QStringLiteral("4.0.0.0"));
    // Set in the source only to show that it is not copied: the copy's password must stay empty.
    source.SetPassword(QStringLiteral("harbour"));
    TmtSignIn copy;
    copy.AssignFrom(&source);
    // A null source is ignored and must not clear what the call before has copied.
    copy.AssignFrom(nullptr);
    EXPECT_EQ(copy.UserID(), QStringLiteral("captain"));
    EXPECT_EQ(copy.SessionID(), QStringLiteral("SID7"));
    EXPECT_EQ(copy.REG_KEY_Product(), QStringLiteral("Software\\Halvex\\Distance"));
    EXPECT_EQ(copy.ProductCode(), QStringLiteral("DT"));
    EXPECT_EQ(copy.PRODUCT_BUILD(), QStringLiteral("4.0.0.0"));
    EXPECT_TRUE(copy.Password().isEmpty());
}
