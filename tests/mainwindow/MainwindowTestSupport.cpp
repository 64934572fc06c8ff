/*
 * Builds the program for a test, takes it down again and stands in for the person who would answer
 * its modal windows. Both ways of starting go through CreateProgram: one with a recording map and
 * a scripted sign-in dialog, the other with the presenter factory set and the sign-in dialog left
 * as it is. A program must be started before a sign-in is scripted, as the script is installed on
 * its session. Message boxes are answered separately, by a timer that runs while they are open.
 */
#include "MainwindowTestSupport.h"

#include "DMApplication.h"
#include "DMLibrary.h"
#include "DMNetwork.h"
#include "DMService.h"
#include "DMSession.h"
#include "MainFormPresenters.h"
#include "OptionForm.h"
#include "mtNetworkOptionsModel.h"
#include "mtPTDFileUpdate.h"
#include "mtRegUtils.h"
#include "mtUtilsForUI.h"

#include <QApplication>
#include <QDialog>

// No window opens: the script acts on the model straight away, and the result is Cancel unless the
// script brings about another. A dialog still open after the script, or one without a script, is
// cancelled, so the call cannot hang.
int ScriptedSignInDialog::ShowModal()
{
    ++FOpened;
    FVisible = true;
    FResult = TmtSignIn::mrCancel;
    if (FScript)
        FScript(FModel);
    if (FVisible)
        FModel.CancelClicked();
    FVisible = false;
    return FResult;
}

void MainwindowTest::SetUp()
{
    ServiceClientTest::SetUp();
    // The machine's own network state plays no part in these tests.
    RegWriteBool(kNetworkSharedKey, kIgnoreInternetConnectedValue, true, RegCurrentUser);
}

// The form goes first and the application object last, so the modules outlive the window that uses
// them. The presenter factory and the installed folder are static settings and would otherwise
// carry over into the next test.
void MainwindowTest::TearDown()
{
    FForm.reset();
    TvyMainForm::SetPortTablePresenterFactory(nullptr);
    TmtPTDFileUpdate::UseInstalledFolder(QString());
    FOptionForm.reset();
    FService.reset();
    FSession.reset();
    FLibrary.reset();
    FNetwork.reset();
    FApplication.reset();
    ServiceClientTest::TearDown();
}

void MainwindowTest::StartProgram()
{
    auto map = std::make_unique<RecordingMap>();
    // The pointer is taken before the move empties the owner; the test only looks at the map and
    // does not own it.
    FMap = map.get();
    CreateProgram(std::move(map));
    ScriptSignIn(nullptr);
}

void MainwindowTest::StartWholeProgram()
{
    // The port data file lies beside the program, not beside the tests.
    TmtPTDFileUpdate::UseInstalledFolder(QStringLiteral(DISTANCE_INSTALLATION_DIR));
    // The factory has to be in place before the form is created.
    TvyMainForm::SetPortTablePresenterFactory(MakeMainFormPortTablePresenter);
    CreateProgram(nullptr);
}

void MainwindowTest::CreateProgram(std::unique_ptr<IvyMainFormMap> AMap)
{
    FApplication = std::make_unique<TvyDMApplication>();
    ASSERT_EQ(FApplication->DataModuleCreate({QStringLiteral("distance")}), TvyDMApplication::TStart::FirstInstance);
    FNetwork = std::make_unique<TvyDMNetwork>();
    FLibrary = std::make_unique<TvyDMLibrary>();
    FSession = std::make_unique<TvyDMSession>();
    FService = std::make_unique<TvyDMService>();
    FForm = std::make_unique<TvyMainForm>(nullptr, std::move(AMap));
    SetApplicationMainForm(FForm.get());
    FOptionForm = std::make_unique<TvyOptionForm>();
    // This comes last, when all the modules and the option form exist.
    FForm->InitializeMainWindow(*FApplication);
}

// The script stays in force for every later dialog until another call replaces it.
void MainwindowTest::ScriptSignIn(ScriptedSignInDialog::TScript AScript)
{
    FSession->mtSignIn().SetDialogFactory([this, AScript](TmtSignIn &AModel, QWidget *) {
        return std::make_unique<ScriptedSignInDialog>(AModel, AScript, FDialogsOpened);
    });
}

ScriptedSignInDialog::TScript MainwindowTest::TypeAndSignIn(const QString &AUserID, const QString &APassword,
                                                            bool ASignInAuto)
{
    return [AUserID, APassword, ASignInAuto](TmtSignIn &AModel) {
        AModel.SignInClicked(AUserID, APassword, true, true, ASignInAuto);
    };
}

void MainwindowTest::SignInCaptain()
{
    ScriptSignIn(TypeAndSignIn(QStringLiteral("captain"), QStringLiteral("harbour")));
    Form().StartSignIn(false);
    ASSERT_TRUE(Session().IsSignedIn()) << "captain could not sign in";
    // From here on a dialog cancels itself again and cannot sign captain back in.
    ScriptSignIn(nullptr);
}

MsgBoxAnswerer::MsgBoxAnswerer(std::function<void(TmtMsgBoxForm &)> AAction) : FAction(std::move(AAction))
{
    // A modal box runs its own event loop, which still delivers this timer while the test's call
    // is blocked.
    auto *timer = new QTimer(this);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, this, [this] {
        TmtMsgBoxForm *form = OpenMsgBoxForm();
        if (form == nullptr) {
            // Any other modal dialog (the options on their network page) is cancelled.
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                dialog && dialog->isVisible()) {
                Dialogs << dialog->objectName();
                dialog->reject();
            }
            return;
        }
        // The text is noted first, since the action may close the box; one left open is rejected.
        Bodies << form->BodyText();
        if (FAction)
            FAction(*form);
        if (form->isVisible())
            form->reject();
    });
    timer->start();
}
