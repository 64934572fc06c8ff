/*
 * Signs the user in, either by a request to the service or by taking over a session file, and
 * keeps the reply text. The dialog's buttons come back through callbacks set in the constructor;
 * the sign-in button and automatic sign-in both end in DoSignIn(), which checks the input and
 * wraps SignInGuarded() in start and end events. SignInByXMLFile() skips the request and applies
 * the file's session directly. The connected state lives in the sign-in model, and the network
 * module must exist before DoSignIn() reaches its request.
 */
#include "DMSession.h"

#include "CopyDataCodes.h"
#include "DMApplication.h"
#include "DMNetwork.h"
#include "InternetAccess.h"
#include "OptionForm.h"
#include "krLog.h"
#include "mtCommunicator.h"
#include "mtConnectionTest.h"
#include "mtNetworkOptions.h"
#include "mtNetworkOptionsModel.h"
#include "mtResponseMessage.h"
#include "mtSignIn.h"
#include "mtSignInForm.h"
#include "mtUtils.h"
#include "mtUtilsForUI.h"
#include "vyOption.h"
#include "vyRegUtils.h"

#include "SingleInstance.h"

#include <QFile>

#include <pugixml.hpp>

namespace {

const QString kShipwatchProcess = QStringLiteral("shw.exe");
// The window class under which the fleet-tracking sibling listens.
const QString kShipwatchFormClass = QStringLiteral("TShipwatchMainForm");
const QString kLogName = QStringLiteral("DMSession");
// A saved session is a few kilobytes; anything far larger is no session.
constexpr qint64 kMaxSessionFileSize = 1024 * 1024;

TvyDMSession *&Module()
{
    static TvyDMSession *module = nullptr;
    return module;
}

QString MapTypeText(TmtMapSkin ASkin)
{
    switch (ASkin) {
    case msOriginal:
        return QStringLiteral("Original");
    case msSkyBlue:
        return QStringLiteral("SkyBlue");
    case msSkyBlue2:
        return QStringLiteral("SkyBlue2");
    case msKhaki:
        return QStringLiteral("Khaki");
    case msBlack:
        return QStringLiteral("Black");
    case msLoadLineZone:
        return QStringLiteral("LoadLineZone");
    }
    // Reached for a value that matches no case; the JSON then holds an empty MapType.
    return QString();
}

// Matches the class name exactly, including case; any other name gives an empty text.
QString ProjectionText(const QString &AProjectionClass)
{
    if (AProjectionClass == QLatin1String("TCartesianPrj"))
        return QStringLiteral("CARTESIAN");
    if (AProjectionClass == QLatin1String("TMercatorPrj"))
        return QStringLiteral("MERCATOR");
    if (AProjectionClass == QLatin1String("TSphericalPrj"))
        return QStringLiteral("SPHERICAL");
    return QString();
}

// Reads a sibling's session file whole; empty with AError set when it cannot.
QByteArray ReadSessionFile(const QString &AFileName, QString &AError)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        AError = file.errorString();
        return {};
    }
    // Checked before reading, so an oversized file is never loaded. Exactly 1,048,576 bytes still
    // passes, one byte more does not.
    if (file.size() > kMaxSessionFileSize) {
        AError = QStringLiteral("the file is too large");
        return {};
    }
    // An empty file sets no error here; the caller's XML check refuses it.
    return file.readAll();
}

} // namespace

TvyDMSession::TvyDMSession(QObject *AOwner) : QObject(AOwner), FSignIn(new TmtSignIn(this))
{
    setObjectName(QStringLiteral("vyDMSession"));
    Module() = this;
    // The callbacks capture this module, which is also the owner handed to the model.
    FSignIn->OnSignIn = [this](QObject *ASender) { mtSignInButtonClick(ASender); };
    FSignIn->OnSignOut = [this](QObject *ASender) { mtSignInCancelClick(ASender); };
    FSignIn->OnNetworkSettingsChanged = [this](QObject *ASender) { mtSignInNetworkSettingsChanged(ASender); };
}

TvyDMSession::~TvyDMSession()
{
    if (Module() == this)
        Module() = nullptr;
}

TvyDMSession *TvyDMSession::Instance()
{
    return Module();
}

void TvyDMSession::Initialize()
{
    FSignIn->SetREG_KEY_Product(DistanceRegistryKey());
    FSignIn->SetProductCode(QStringLiteral("DT"));
    FSignIn->SetPRODUCT_BUILD(TvyDMApplication::ProgramInfo().FileVersion);
    FSignIn->SetDialogFactory(TSignInForm::Factory());
    // Activated only after the registry key, product code, build and dialog factory are set; keep
    // that order.
    FSignIn->SetActive(true);
    if (ImtNetworkOptions *options = TvyOption::GetInstance().NetworkOptions())
        FSignIn->SetNetworkOptionsModel(&options->Model());
}

bool TvyDMSession::IsSignedIn() const
{
    return FSignIn->Connected();
}

bool TvyDMSession::UseAutoSignIn() const
{
    return FSignIn->SignInAuto();
}

QString TvyDMSession::UserID() const
{
    return FSignIn->UserID();
}

QString TvyDMSession::SignInCustomValue(TmtMapSkin ASkin, const QString &AProjectionClass)
{
    // Both places are filled in one pass, so inserted text is not expanded again. For example,
    // msBlack with "TMercatorPrj" gives { "MapType": "Black", "Projection": "MERCATOR" }.
    return QStringLiteral("{ \"MapType\": \"%1\", \"Projection\": \"%2\" }")
        .arg(MapTypeText(ASkin), ProjectionText(AProjectionClass));
}

void TvyDMSession::ShowSignInModal()
{
    CloseShipwatchProgram();
    FSignIn->Connect(true, nullptr);
}

bool TvyDMSession::TryAutoSignIn()
{
    if (!UseAutoSignIn())
        return false;
    return DoSignIn();
}

bool TvyDMSession::SignInByXMLFile(const QString &AFileName)
{
    if (!QFile::exists(AFileName))
        return false;
    QString error;
    const QByteArray content = ReadSessionFile(AFileName, error);
    // The file has done its job once read, whatever it holds.
    QFile::remove(AFileName);
    pugi::xml_document document;
    // The first problem found fills the error text, and each later stage runs only while that text
    // is empty. A missing sessionId attribute reads as empty in pugixml, so it is refused like a
    // blank one.
    if (error.isEmpty()) {
        const pugi::xml_parse_result parsed = document.load_buffer(content.constData(), std::size_t(content.size()));
        if (!parsed || !document.document_element())
            error = QStringLiteral("it is not an XML document");
        else if (QString::fromUtf8(document.document_element().attribute("sessionId").value()).trimmed().isEmpty())
            error = QStringLiteral("it holds no session");
    }
    if (error.isEmpty()) {
        // A copy takes the session first, so a reply it refuses changes nothing.
        TmtSignIn trial;
        trial.AssignFrom(FSignIn);
        try {
            trial.SetREG_KEY_Product(FSignIn->REG_KEY_Product());
            // An exception from here becomes the reason shown to the user, while the real model is
            // still untouched.
            trial.ApplySession(document);
        } catch (const std::exception &failure) {
            error = QString::fromUtf8(failure.what());
        }
    }
    if (!error.isEmpty()) {
        TkrLog::Warn(QStringLiteral("A saved session was refused: %1").arg(error), kLogName);
        ShowMessageBox(QStringLiteral("The saved session cannot be used: %1").arg(error), 0);
        return false;
    }
    // The same document again, now on the real model, because the copy accepted it.
    FSignIn->ApplySession(document);
    FSignIn->SetConnected(true);
    if (FSignIn->isVisible())
        FSignIn->SignInFormClose();
    // Kept as text like a reply from the service, so SignInResponse() serves both ways of signing
    // in. Only the end event follows, as no request was started.
    FSignInResponse = QString::fromUtf8(content);
    if (OnEndSignIn)
        OnEndSignIn(this);
    return true;
}

bool TvyDMSession::DoSignIn()
{
    // Cleared before the checks, so an attempt that stops early does not leave an older reply
    // behind.
    FSignInResponse.clear();
    // Both input checks return before the start event, so listeners get neither a start nor an end
    // event for them.
    if (FSignIn->UserID().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("Please input your ID."), 3);
        return false;
    }
    if (FSignIn->Password().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("Please input Passsword."), 3);
        return false;
    }
    if (OnStartSignIn)
        OnStartSignIn(this);
    TmtCommunicator &communicator = TvyDMNetwork::Instance()->mtCommunicator();
    communicator.SetSilentMode(true);
    // The closing steps run however the attempt ends, an exception included.
    struct TClosingSteps
    {
        TvyDMSession &Session;
        TmtCommunicator &Communicator;
        // Runs as DoSignIn() returns, after SetConnected() below, so on a normal return the end
        // event's listeners see the new connected state. Silent mode is switched off before they
        // are called.
        ~TClosingSteps()
        {
            Communicator.SetSilentMode(false);
            if (Session.OnEndSignIn)
                Session.OnEndSignIn(&Session);
        }
    } closing{*this, communicator};
    const bool connected = SignInGuarded();
    FSignIn->SetConnected(connected);
    return connected;
}

bool TvyDMSession::SignInGuarded()
{
    // Each stage returns false on failure and so spares the later ones; DoSignIn() does the
    // cleanup in every case.
    if (!CheckInternetConnected(true))
        return false;
    TvyDMNetwork &network = *TvyDMNetwork::Instance();
    if (const ImtNetworkOptions *options = TvyOption::GetInstance().NetworkOptions()) {
        const TmtNetworkOptionsModel &model = options->Model();
        // This extra proxy check runs only with UseATCPConn on and AuthSchemes equal to 0. Its
        // result is not read; the connection test below decides whether to go on.
        if (model.UseATCPConn() && model.AuthSchemes() == 0)
            network.mtConnectionTest().ConnectTestForProxyCheckWebPage();
    }
    QString errorText;
    if (!network.mtConnectionTest().ConnectionTest(errorText)) {
        if (!errorText.trimmed().isEmpty())
            ShowMessageBox(errorText, 0);
        // The options open after a failed test, but this attempt still ends as failed; the user
        // has to sign in again.
        OpenNetworkOptions();
        return false;
    }
    const TvyOption &option = TvyOption::GetInstance();
    TmtCommunicator &communicator = network.mtCommunicator();
    communicator.SignIn(SignInCustomValue(option.MapSkin(), option.ProjectionClass()));
    // Called for every response code, before the code is judged below.
    ShowResponseMessage(communicator.ResponseCode(), communicator.ErrMsg());
    // Only code 100 counts as signed in. For any other code the stored reply stays empty, as
    // DoSignIn() cleared it.
    const bool connected = communicator.ResponseCode() == 100;
    if (connected)
        FSignInResponse = communicator.FullResponseString();
    return connected;
}

void TvyDMSession::mtSignInButtonClick(QObject *)
{
    // On failure the dialog is left open for another try.
    if (DoSignIn())
        FSignIn->SignInFormClose();
}

void TvyDMSession::mtSignInCancelClick(QObject *)
{
    // Drops the connected state, the session id and the stored reply together, so none of them
    // outlives the sign-out. The user ID and password are not touched here.
    FSignIn->SetConnected(false);
    FSignIn->SetSessionID(QString());
    FSignInResponse.clear();
}

void TvyDMSession::mtSignInNetworkSettingsChanged(QObject *)
{
    OpenNetworkOptions();
}

void TvyDMSession::OpenNetworkOptions()
{
    if (TvyOptionForm *form = TvyOptionForm::Instance())
        form->ShowNetworkPage();
}

void TvyDMSession::CloseShipwatchProgram()
{
    if (!mtUtils::IsProcessRunningInMySession(kShipwatchProcess))
        return;
    // The stored number is only tested for being non-zero; the message itself is addressed by
    // window class. With 0 stored, no request is sent and the process is ended below.
    const std::int32_t window = TvyRegUtils::GetInteger(QStringLiteral("hProgSHW"), 0, DistanceRegistryKey());
    // A delivered request is enough: the function returns without waiting for the other program to
    // close.
    if (window != 0 && plat::SendInstanceMessage(kShipwatchFormClass, MessageCloseRequest))
        return;
    mtUtils::KillProcessInMySession(kShipwatchProcess);
}
