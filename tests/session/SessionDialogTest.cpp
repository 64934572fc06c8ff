// The sign-in dialog, offscreen: what it shows, the remembered values, the
// keys, Sign In against the live stand-in, Cancel and the links.

#include "SessionTestSupport.h"

#include "mtConnectionTest.h"
#include "mtResponseMessage.h"
#include "mtSignInForm.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDeadlineTimer>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// sendEvent delivers at once, so the handlers have run when this returns and the caller can check
// the focus or a result on the next line. It also allows both events to live on the stack.
void PressKey(QWidget *AWidget, int AKey)
{
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, AKey, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &release);
}

// Null both when no modal window is open and when the open one is of another type, so callers test
// the result before use.
TSignInForm *OpenForm()
{
    return dynamic_cast<TSignInForm *>(QApplication::activeModalWidget());
}

// Only visible windows count: a closed form can stay among the top-level widgets until it is
// destroyed.
int OpenForms()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("SignInForm") && widget->isVisible())
            ++count;
    return count;
}

} // namespace

// Joins the sign-in model, the real dialog and the client. The tests act through RunDialog; the
// buttons lead to the OnSignIn and OnSignOut steps set here, and these change the model. Unlike
// other session fixtures it does not sign in first, so a test can require that no request was
// sent.
class SessionDialog : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        FConnectionTest.SetCommunicatorforTest(FClient.get());
        FConnectionTest.SetNetworkOptionsModel(FNetworkModel.get());
        // ShowModal gets its dialog through this factory; without it the model would have no form
        // for the scripts to work on.
        FSignIn->SetDialogFactory(TSignInForm::Factory());
        // The owner's sign-in step, as the session module runs it.
        FSignIn->OnSignIn = [this](QObject *) {
            // Counted before the connection test, so the number is of attempts, successful or not.
            ++SignIns;
            QString advice;
            // The connection is tried before the user's ID and password are sent. On failure the
            // advice is shown and the dialog stays open, as nothing closes it on this path.
            if (!FConnectionTest.ConnectionTest(advice)) {
                plat::Ui::Instance().ShowMessageBox(advice, plat::MessageKind::Warning, nullptr);
                return;
            }
            // Silent only for the sign-in itself, whose result is shown once by
            // ShowResponseMessage below. It has to be switched off again, as the same client
            // serves later requests.
            FClient->SetSilentMode(true);
            FClient->SignIn(QString());
            FClient->SetSilentMode(false);
            ShowResponseMessage(FClient->ResponseCode(), FClient->ErrMsg());
            FSignIn->SetConnected(FClient->ResponseCode() == TmtCommunicator::kResponseOK);
            // The form closes only after a success. A refused sign-in leaves it open for another
            // try, which the wrong password test relies on.
            if (FSignIn->Connected())
                FSignIn->SignInFormClose();
        };
        FSignIn->OnSignOut = [this](QObject *) {
            // Signing out changes the model only: the flag and the session ID. No request is sent.
            ++SignOuts;
            FSignIn->SetConnected(false);
            FSignIn->SetSessionID(QString());
        };
    }

    // Runs the dialog; the script acts on it once it shows, after the delay.
    int RunDialog(const std::function<void(TSignInForm &)> &AScript, int ADelayMs = 50)
    {
        // Set inside the script's timer and checked at the end, so a test whose script never ran
        // cannot pass with no checks made.
        bool ran = false;
        // A script that stops early (a failed assertion) leaves the dialog open:
        // the watchdog closes it so that the suite fails instead of hanging.
        QTimer watchdog;
        // A local object, so it is destroyed when this method returns and cannot fire into a later
        // test.
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (QWidget *open = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "the sign-in dialog was still open after its script";
                open->close();
            }
        });
        // Counts from the same moment as the script's delay: with the usual 50 ms it fires after
        // 15050 ms, leaving the script 15 seconds.
        watchdog.start(ADelayMs + 15000);
        // Has to be set before ShowModal, which blocks until the dialog closes. The timer then
        // fires within the dialog's own event loop.
        QTimer::singleShot(ADelayMs, [&] {
            TSignInForm *form = OpenForm();
            if (!form) {
                ADD_FAILURE() << "no sign-in dialog is open";
                QApplication::activeModalWidget()->close();
                return;
            }
            ran = true;
            AScript(*form);
        });
        const int result = FSignIn->ShowModal(nullptr);
        EXPECT_TRUE(ran);
        return result;
    }

    void Remember(const QString &AUserID, const QString &APassword)
    {
        // A separate model writes the values, as an earlier run of the program would have, and
        // FSignIn has to find them by itself. Key and active state come first because an inactive
        // model saves nothing. The flags are remember ID, remember password and sign in
        // automatically.
        TmtSignIn model;
        model.SetREG_KEY_Product(kProductKey);
        model.SetActive(true);
        model.SignInClicked(AUserID, APassword, true, true, false);
    }

    TmtConnectionTest FConnectionTest;
    int SignIns = 0;
    int SignOuts = 0;
};

TEST_F(SessionDialog, ShowsTheRememberedSignInAndSignsIn)
{
    Remember(QStringLiteral("captain"), QStringLiteral("harbour"));
    // Set before the dialog exists; the model keeps it until the form is open.
    FSignIn->SetMessageWhenSignIn(QStringLiteral("Your session has ended."), plat::MessageKind::Warning);

    const int result = RunDialog([&](TSignInForm &AForm) {
        EXPECT_EQ(AForm.size(), QSize(TSignInForm::kWidth, TSignInForm::kHeight));
        EXPECT_TRUE(AForm.windowFlags() & Qt::FramelessWindowHint);
        // Picture 2 belongs to product code DT; the last test in this group lists the others.
        EXPECT_EQ(AForm.BackgroundPicture(), 2);
        EXPECT_EQ(AForm.edtUserID->text(), QStringLiteral("captain"));
        EXPECT_EQ(AForm.edtPassword->text(), QStringLiteral("harbour"));
        EXPECT_EQ(AForm.edtPassword->echoMode(), QLineEdit::Password);
        EXPECT_EQ(AForm.edtUserID->maxLength(), 100);
        EXPECT_TRUE(AForm.chkRememberID->isChecked());
        EXPECT_TRUE(AForm.chkRememberPassword->isChecked());
        EXPECT_FALSE(AForm.chkSignInAuto->isChecked());
        // Both boxes are filled from the remembered values, and the focus starts on the button,
        // not in a box.
        EXPECT_EQ(AForm.focusWidget(), AForm.btnSignIn);
        EXPECT_EQ(AForm.imgClose->toolTip(), QStringLiteral("Close"));
        EXPECT_TRUE(AForm.lblNotice->wordWrap());
        EXPECT_TRUE(AForm.lblNotice->text().startsWith(QStringLiteral("Notice: You can sign in with your ID")));
        // The pending message is shown once the dialog has opened.
        QDeadlineTimer shown(5000);
        // The message comes through the event loop, which this script is holding up, so it is
        // turned by hand in rounds of up to 50 ms. The deadline of five seconds ends the wait if
        // nothing comes.
        while (Ui().Messages().isEmpty() && !shown.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(Ui().Messages().size(), 1);
        // The check above does not stop the script, so element 0 is read only if there is one.
        if (!Ui().Messages().isEmpty()) {
            EXPECT_EQ(Ui().Messages()[0].Text, QStringLiteral("Your session has ended."));
        }
        EXPECT_TRUE(AForm.grab().save(QStringLiteral("/tmp/session-signin.png")));

        // The click runs OnSignIn before it returns, so the requests have been answered by the
        // time the script ends.
        AForm.btnSignIn->click();
    });

    EXPECT_EQ(result, TmtSignIn::mrOk);
    EXPECT_EQ(FSignIn->ModalResult(), TmtSignIn::mrOk);
    EXPECT_TRUE(FSignIn->Connected());
    EXPECT_EQ(SignIns, 1);
    EXPECT_EQ(FSignIn->UserFullName(), QStringLiteral("User captain"));
    EXPECT_FALSE(FSignIn->isVisible());
    // The first two requests come from the connection test, and the sign-in follows only after it.
    // Remembering the values sent none.
    EXPECT_EQ(SentMethods(), (std::vector<std::string>{"GET /HXSystem/connection_test.jsp", "CheckNetwork", "LOGIN"}));
}

TEST_F(SessionDialog, TypedSignInAfterAWrongPassword)
{
    // Remember-id off: the box stays empty although the model holds an id.
    FSignIn->SetUserID(QStringLiteral("somebody"));
    const int result = RunDialog([&](TSignInForm &AForm) {
        EXPECT_TRUE(AForm.edtUserID->text().isEmpty());
        EXPECT_TRUE(AForm.edtPassword->text().isEmpty());
        EXPECT_FALSE(AForm.chkRememberID->isChecked());

        AForm.edtUserID->setFocus();
        // The spaces are there on purpose: the model ends up with the bare ID, and the password
        // typed below loses its trailing spaces too.
        AForm.edtUserID->setText(QStringLiteral(" captain "));
        // Return in the ID box moves on to the password and does not sign in; the count of 1 after
        // the next Return confirms it.
        PressKey(AForm.edtUserID, Qt::Key_Return);
        EXPECT_EQ(AForm.focusWidget(), AForm.edtPassword);
        // Up and Down move between the two boxes, once in each direction.
        PressKey(AForm.edtPassword, Qt::Key_Up);
        EXPECT_EQ(AForm.focusWidget(), AForm.edtUserID);
        PressKey(AForm.edtUserID, Qt::Key_Down);
        EXPECT_EQ(AForm.focusWidget(), AForm.edtPassword);

        AForm.edtPassword->setText(QStringLiteral("reef"));
        PressKey(AForm.edtPassword, Qt::Key_Return);
        EXPECT_EQ(SignIns, 1);
        // The form stays open with its button enabled, so the user can correct the password and
        // try again.
        EXPECT_TRUE(AForm.isVisible());
        EXPECT_TRUE(AForm.btnSignIn->isEnabled());
        // Within the script this ends the script only, not the test. The dialog is then still
        // open, and the watchdog in RunDialog closes it.
        ASSERT_FALSE(Ui().Messages().isEmpty());
        EXPECT_EQ(Ui().Messages().back().Text, QStringLiteral("Your ID or password is not valid. Please try again."));

        // Enter while Sign In is disabled does nothing.
        AForm.SetSignInButtonEnabled(false);
        // The count after this key must still be 1, so the key follows the button's state and does
        // not go round it.
        PressKey(AForm.edtPassword, Qt::Key_Return);
        EXPECT_EQ(SignIns, 1);
        AForm.SetSignInButtonEnabled(true);

        AForm.edtPassword->setText(QStringLiteral("harbour  "));
        AForm.chkRememberID->setChecked(true);
        // Key_Enter is the key on the number pad and Key_Return the main one; both have to sign
        // in.
        PressKey(AForm.edtPassword, Qt::Key_Enter);
    });

    EXPECT_EQ(result, TmtSignIn::mrOk);
    // One attempt with the wrong password and one with the right one.
    EXPECT_EQ(SignIns, 2);
    EXPECT_TRUE(FSignIn->Connected());
    EXPECT_EQ(FSignIn->UserID(), QStringLiteral("captain"));
    EXPECT_EQ(FSignIn->Password(), QStringLiteral("harbour"));
    // The id is remembered, the password is not.
    TmtSignIn next;
    next.SetREG_KEY_Product(kProductKey);
    // Becoming active makes the model read the stored values, so the key has to be set before this
    // line.
    next.SetActive(true);
    EXPECT_EQ(next.UserID(), QStringLiteral("captain"));
    EXPECT_TRUE(next.Password().isEmpty());
}

TEST_F(SessionDialog, CancelCloseAndEscape)
{
    // Each way out is a small script for RunDialog, and the same checks follow for all three.
    const std::vector<std::pair<const char *, std::function<void(TSignInForm &)>>> ways = {
        {"Cancel", [](TSignInForm &AForm) { AForm.btnCancel->click(); }},
        {"close picture", [](TSignInForm &AForm) { AForm.imgClose->click(); }},
        {"Escape", [](TSignInForm &AForm) { PressKey(&AForm, Qt::Key_Escape); }},
    };
    int expectedSignOuts = 0;
    for (const auto &[name, way] : ways) {
        SCOPED_TRACE(name);
        // Set again in each round. Otherwise the flag would still be false from the round before,
        // and the check for it below would prove nothing.
        FSignIn->SetConnected(true);
        EXPECT_EQ(RunDialog(way), TmtSignIn::mrCancel);
        // Raised before the comparison, so the rounds expect 1, 2 and 3: one sign-out for each
        // way, never two.
        EXPECT_EQ(SignOuts, ++expectedSignOuts);
        // The close picture and Escape count as Cancel too, so code that asks the model sees no
        // difference.
        EXPECT_TRUE(FSignIn->CancelButtonClicked());
        EXPECT_FALSE(FSignIn->Connected());
        EXPECT_EQ(Ui().TerminateRequests(), 0);
    }
    EXPECT_EQ(SignIns, 0);
    // Leaving the dialog needs no connection at all, not even for the sign-out.
    EXPECT_TRUE(Standin().Requests().empty());
}

TEST_F(SessionDialog, LinksOpenTheMakersPages)
{
    // Collects the https addresses that the program opens, in order. It has to exist before the
    // dialog runs and until the list is compared.
    const OpenedUrls pages(QStringLiteral("https"));
    int networkSettings = 0;
    QObject *networkSender = nullptr;
    FSignIn->OnNetworkSettingsChanged = [&](QObject *ASender) {
        ++networkSettings;
        networkSender = ASender;
    };
    // Kept for comparing addresses only. The form may be gone once RunDialog returns, so it must
    // not be used through this pointer then.
    TSignInForm *shown = nullptr;
    RunDialog([&](TSignInForm &AForm) {
        shown = &AForm;
        AForm.btnSignUp->click();
        // The signal is raised directly with "#", so the address that opens comes from the handler
        // and not from the label's text.
        emit AForm.lblForgotID->linkActivated(QStringLiteral("#"));
        emit AForm.lblForgotPassword->linkActivated(QStringLiteral("#"));
        emit AForm.lblHomepage->linkActivated(QStringLiteral("#"));
        emit AForm.lblContactUs->linkActivated(QStringLiteral("#"));
        emit AForm.lblNetworkSettings->linkActivated(QStringLiteral("#"));
        // Without the network options model no page opens.
        FSignIn->SetNetworkOptionsModel(nullptr);
        // The same button opened a page a moment ago. Now it opens none, which is why the expected
        // list has five entries for six attempts.
        AForm.btnSignUp->click();
        AForm.btnCancel->click();
    });

    // The same query follows each address. The user and session fields are empty because nobody
    // has signed in during this test.
    const QString query = QStringLiteral("?pc=DT&build=4000&userid=&sid=&alter=false");
    const QStringList expected = {
        QStringLiteral("https://www.halvex.example/register.php") + query,
        QStringLiteral("https://www.halvex.example/users/findUserId") + query,
        QStringLiteral("https://www.halvex.example/users/findUserPassword") + query,
        QStringLiteral("https://www.halvex.example/") + query,
        QStringLiteral("https://www.halvex.example/pages/aboutUs") + query,
    };
    QStringList opened;
    for (const QUrl &url : pages.Urls)
        opened << url.toString();
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(networkSettings, 1);
    // The handler receives the form itself as its sender, so a settings window can be placed over
    // it.
    EXPECT_EQ(networkSender, shown);
}

TEST_F(SessionDialog, SessionEndedWhileTheDialogIsOpen)
{
    SignInCaptain();
    // The client still holds its session ID while the service no longer knows it, so its next
    // request is refused.
    Standin().EndSessions();
    const int result = RunDialog([&](TSignInForm &AForm) {
        // Puts the button into a state from which only a reaction to the ended session can bring
        // it back.
        AForm.SetSignInButtonEnabled(false);
        // Another client's request meets the ended session.
        EXPECT_TRUE(FClient->GetSSID().isEmpty());
        EXPECT_TRUE(AForm.btnSignIn->isEnabled());
        // The form that is already open is used again; a second one on top of it would make this
        // 2.
        EXPECT_EQ(OpenForms(), 1);
        AForm.btnCancel->click();
    });
    EXPECT_EQ(result, TmtSignIn::mrCancel);
    EXPECT_FALSE(FSignIn->Connected());
}

// Needs no fixture, as the choice depends on the code alone. A code without a picture and an empty
// code both give 0.
TEST(SessionDialogPicture, ChosenByTheProductCode)
{
    EXPECT_EQ(TSignInForm::BackgroundPictureIndex(QStringLiteral("RK")), 1);
    EXPECT_EQ(TSignInForm::BackgroundPictureIndex(QStringLiteral("DT")), 2);
    EXPECT_EQ(TSignInForm::BackgroundPictureIndex(QStringLiteral("QB")), 3);
    EXPECT_EQ(TSignInForm::BackgroundPictureIndex(QStringLiteral("HY")), 4);
    EXPECT_EQ(TSignInForm::BackgroundPictureIndex(QStringLiteral("SW")), 0);
    EXPECT_EQ(TSignInForm::BackgroundPictureIndex(QString()), 0);
}
