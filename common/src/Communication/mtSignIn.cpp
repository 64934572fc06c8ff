/*
 * Holds the sign-in state of one user: the remembered ID and password, the choices about them, and
 * the session facts of the last reply. Activation loads the remembered values, and a modal dialog
 * made by the installed factory then collects the input. A click on sign-in stores the choices and
 * hands over to OnSignIn; the outcome comes back through the connected flag, not through the
 * dialog's result. ApplySession turns the service's XML reply into session fields and passes the
 * session on for saving. FDialog is non-null just while the dialog runs, and many methods test it.
 */
#include "mtSignIn.h"

#include "AnsiCodePage.h"
#include "InstallationSettings.h"
#include "InternetAccess.h"
#include "ProtectedRegistryText.h"
#include "RC4.h"
#include "krLog.h"
#include "mtError.h"
#include "mtNetworkOptionsModel.h"
#include "mtURL.h"
#include "mtUtils.h"
#include "mtXmlUtils.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <stdexcept>

namespace {

const QString kLogName = QStringLiteral("TmtSignIn");
const QString kRememberID = QStringLiteral("RememberID");
const QString kRememberPassword = QStringLiteral("RememberPassword");
const QString kSignInAuto = QStringLiteral("SignInAuto");
const QString kSignInUser = QStringLiteral("Sign in User");
const QString kSignInPassword = QStringLiteral("Sign in Password");
// The key of the maker's earlier programs, only read.
const QString kOlderKey = QStringLiteral("Software\\Halvex Service");
const QString kOlderUser = QStringLiteral("User");
const QString kOlderPassword = QStringLiteral("Password");

// A registry error is logged and read as an empty text, so that loading goes on and the caller can
// fall back to the older key.
QString ReadRemembered(const QString &AKey, const QString &AName)
{
    try {
        return ReadProtectedText(AKey, AName).trimmed();
    } catch (const plat::ERegistryException &error) {
        TkrLog::Warn(error, QStringLiteral("The remembered value \"%s\" cannot be read"), {AName}, kLogName);
        return QString();
    }
}

// A value of the older key: the ANSI text enciphered with RC4 under the key text.
QString ReadOlder(const QString &AName, const QByteArray &AKeyText)
{
    if (!RegValueExists(kOlderKey, AName, RegCurrentUser))
        return QString();
    try {
        const QByteArray bytes = RegReadBytes(kOlderKey, AName, RegCurrentUser);
        if (bytes.isEmpty())
            return QString();
        // RC4 is symmetric, so the same call that enciphers also deciphers; the ANSI conversion
        // has to come after it.
        return FromAnsi(Rc4CryptBuffer(AKeyText, bytes)).trimmed();
    } catch (const plat::ERegistryException &error) {
        TkrLog::Warn(error, QStringLiteral("The older remembered value \"%s\" cannot be read"), {AName}, kLogName);
        return QString();
    }
}

// An empty text deletes the value, which is how SaveRememberedValues forgets an ID or a password.
void WriteRemembered(const QString &AKey, const QString &AName, const QString &AText)
{
    const QString text = AText.trimmed();
    if (text.isEmpty())
        RegDeleteValue(AKey, AName, RegCurrentUser);
    else
        WriteProtectedText(AKey, AName, text);
}

// XML names are case-sensitive, so the reply's elements are compared here instead of being looked
// up by exact name.
bool NameIs(const pugi::xml_node &ANode, const char *AName)
{
    return QString::fromUtf8(ANode.name()).compare(QLatin1String(AName), Qt::CaseInsensitive) == 0;
}

// "true" and "false" in any case, or a number (0 is false); anything else,
// and a missing attribute, is false.
bool BoolAttribute(const pugi::xml_node &ANode, const char *AName)
{
    // " 2 " gives true; "yes" gives false because it is no number, and so does the empty text of a
    // missing attribute.
    const QString text = QString::fromUtf8(ANode.attribute(AName).value()).trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    return isNumber && number != 0;
}

std::int32_t VesselLimitOf(const pugi::xml_node &ACustomValue)
{
    const QByteArray json = mtUtils::Base64DecodeRaw(QString::fromUtf8(ACustomValue.text().get()));
    // Parsing runs with exceptions off: broken JSON gives a discarded value, which is no object
    // and ends in the same EmtError as a missing count.
    const nlohmann::json value =
        nlohmann::json::parse(json.constData(), json.constData() + json.size(), nullptr, false);
    // The order matters, since reading an absent key of a constant JSON object is undefined.
    // {"maxVesselCount": 5} passes, while "5" in quotes or 5.5 raises.
    if (!value.is_object() || !value.contains("maxVesselCount") || !value["maxVesselCount"].is_number_integer())
        throw EmtError(QStringLiteral("The sign-in reply carries no readable vessel limit."));
    return value["maxVesselCount"].get<std::int32_t>();
}

} // namespace

TmtSignIn::TmtSignIn(QObject *AOwner) : QObject(AOwner)
{}

TmtSignIn::~TmtSignIn()
{
    ClearSessionFacts();
}

// The flag is set before loading because LoadRememberedValues refuses to work while inactive.
// Activating again rereads the registry; deactivating leaves the loaded values in place.
void TmtSignIn::SetActive(bool AValue)
{
    FActive = AValue;
    if (FActive)
        LoadRememberedValues();
}

// The ID and the password are replaced only when their remember flag is set; otherwise the fields
// keep what they held. A value found under the older key moves to the product's key at the next
// save.
bool TmtSignIn::LoadRememberedValues()
{
    if (!FActive)
        return false;
    FRememberID = RegReadBool(FRegKeyProduct, kRememberID, false, RegCurrentUser);
    FRememberPassword = RegReadBool(FRegKeyProduct, kRememberPassword, false, RegCurrentUser);
    FSignInAuto = RegReadBool(FRegKeyProduct, kSignInAuto, false, RegCurrentUser);
    if (FRememberID) {
        FUserID = ReadRemembered(FRegKeyProduct, kSignInUser);
        if (FUserID.isEmpty())
            FUserID = ReadOlder(kOlderUser, InstallationSettings::SignInUserIDKey());
    }
    if (FRememberPassword) {
        FPassword = ReadRemembered(FRegKeyProduct, kSignInPassword);
        if (FPassword.isEmpty())
            FPassword = ReadOlder(kOlderPassword, InstallationSettings::SignInPasswordKey());
    }
    return true;
}

// Returns false only when inactive. A registry error is not caught here, so values written before
// it stay written.
bool TmtSignIn::SaveRememberedValues()
{
    if (!FActive)
        return false;
    RegWriteBool(FRegKeyProduct, kRememberID, FRememberID, RegCurrentUser);
    RegWriteBool(FRegKeyProduct, kRememberPassword, FRememberPassword, RegCurrentUser);
    RegWriteBool(FRegKeyProduct, kSignInAuto, FSignInAuto, RegCurrentUser);
    // With the flag off an empty text is passed, so clearing the choice also removes the stored
    // value.
    WriteRemembered(FRegKeyProduct, kSignInUser, FRememberID ? FUserID : QString());
    WriteRemembered(FRegKeyProduct, kSignInPassword, FRememberPassword ? FPassword : QString());
    return true;
}

// Needs a page and a network model, whose connection record goes into the address. The user and
// session arguments are left empty.
bool TmtSignIn::OpenWebLink(const QString &APageURL) const
{
    if (APageURL.isEmpty() || !FNetworkOptionsModel)
        return false;
    const QString address = TmtURL::GetHalvexUrl(TmtURL::GetSupportWindowsXPURL(APageURL), FProductCode, FProductBuild,
                                                 QString(), QString(), *FNetworkOptionsModel->CommunicateInfo());
    return OpenWebPage(address);
}

bool TmtSignIn::SignInButtonEnabled() const
{
    return FDialog && FDialog->SignInButtonEnabled();
}

void TmtSignIn::SetSignInButtonEnabled(bool AEnabled)
{
    if (FDialog)
        FDialog->SetSignInButtonEnabled(AEnabled);
}

bool TmtSignIn::isVisible() const
{
    return FDialog && FDialog->IsVisible();
}

// Run before each reply is read, so that an element missing from it means off or empty instead of
// the previous session's value. The user ID, vessel limit and ice line values are not reset and
// carry over.
void TmtSignIn::ClearSessionFacts()
{
    FSessionID.clear();
    FUserFullName.clear();
    FAISOn = false;
    FHottofix = false;
    FCEIPOn = false;
    FCountPerDay = 0;
}

// A reply without a root element leaves the facts cleared, saves no session and still returns
// true. An unreadable vessel limit raises before the session is saved.
bool TmtSignIn::ApplySession(const pugi::xml_document &AReply)
{
    ClearSessionFacts();
    const pugi::xml_node root = AReply.document_element();
    if (!root)
        return true;
    FSessionID = QString::fromUtf8(root.attribute("sessionId").value());
    // The ID from this reply alone: without a UserId element it stays empty while FUserID keeps
    // its value.
    QString replyUserID;
    for (const pugi::xml_node &child : root.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (NameIs(child, "CustomValue")) {
            FVesselLimit = VesselLimitOf(child);
        } else if (NameIs(child, "UserInfo")) {
            for (const pugi::xml_node &info : child.children()) {
                if (NameIs(info, "USERNAME"))
                    FUserFullName = QString::fromUtf8(info.text().get());
                else if (NameIs(info, "UserId"))
                    FUserID = replyUserID = QString::fromUtf8(info.text().get());
            }
        } else if (NameIs(child, "AISCharts")) {
            FAISOn = BoolAttribute(child, "aisOn");
        } else if (NameIs(child, "Hottofix")) {
            FHottofix = BoolAttribute(child, "hottofixOn");
        } else if (NameIs(child, "CEIPs")) {
            FCEIPOn = BoolAttribute(child, "ceipOn");
            FCountPerDay = TmtXmlUtils::GetAttibuteValue(child, QStringLiteral("countPerDay"), FCountPerDay);
        } else if (NameIs(child, "IceLine")) {
            FIceLineID = TmtXmlUtils::GetAttibuteValue(child, QStringLiteral("id"), FIceLineID);
            FIceLineFile = TmtXmlUtils::GetAttibuteValue(child, QStringLiteral("file"), FIceLineFile, false);
            FIceLineDayString =
                TmtXmlUtils::GetAttibuteValue(child, QStringLiteral("dayString"), FIceLineDayString, false);
        }
    }
    // Saved after the loop, because the user ID may stand anywhere among the root's children.
    mtUtils::SaveSession(replyUserID, FProductCode, FSessionID);
    return true;
}

// With a dialog open this only enables its button again, which SignInClicked had disabled, so the
// user can retry. The result is true however the dialog ended; FConnected tells whether the user
// is signed in.
bool TmtSignIn::Connect(bool AShow, QWidget *AOwner)
{
    if (FDialog)
        FDialog->SetSignInButtonEnabled(true);
    else if (AShow)
        ShowModal(AOwner);
    return true;
}

// Drops the connected flag only; the session ID and the other facts remain.
bool TmtSignIn::Disconnect()
{
    FConnected = false;
    return true;
}

int TmtSignIn::ShowModal(QWidget *AOwner)
{
    if (!FDialogFactory)
        throw std::logic_error("no sign-in dialog is installed");
    // A second call while the dialog runs must not nest another one, so it returns the result held
    // so far.
    if (FDialog) {
        FDialog->BringToFront();
        return FModalResult;
    }
    // Preset to cancel, so that an exception from the factory or the dialog leaves no earlier
    // result behind.
    FModalResult = mrCancel;
    // Activation comes before the factory call, so the dialog finds the remembered values already
    // loaded.
    SetActive(true);
    // Destroys the dialog on every way out, exceptions included, and leaves FDialog null. It
    // refers to the member, so it also covers the dialog assigned below.
    struct DialogRelease
    {
        std::unique_ptr<ImtSignInDialog> &Dialog;
        ~DialogRelease() { Dialog.reset(); }
    } release{FDialog};
    FDialog = FDialogFactory(*this, AOwner);
    FCancelButtonClicked = false;
    FModalResult = FDialog->ShowModal();
    return FModalResult;
}

void TmtSignIn::ShowFront()
{
    if (FDialog && FDialog->IsVisible())
        FDialog->BringToFront();
}

// Only asks the dialog to close with the current result; ShowModal releases it after its modal
// call returns.
void TmtSignIn::SignInFormClose()
{
    if (FDialog)
        FDialog->Close(FModalResult);
}

void TmtSignIn::SetMessageWhenSignIn(const QString &AMessage, plat::MessageKind AKind)
{
    FMessageWhenSignIn = AMessage;
    FMessageKindWhenSignIn = AKind;
}

// A message is shown once: text and kind are reset afterwards, also when the text was blank and
// nothing appeared.
void TmtSignIn::ShowMessageWhenSignIn()
{
    if (!FMessageWhenSignIn.trimmed().isEmpty())
        plat::Ui::Instance().ShowMessageBox(FMessageWhenSignIn, FMessageKindWhenSignIn, nullptr);
    FMessageWhenSignIn.clear();
    FMessageKindWhenSignIn = plat::MessageKind::Information;
}

// Sets the two fields only; the session is not saved and the connected flag does not change.
void TmtSignIn::ForceSetUserIDSessionID(const QString &AUserID, const QString &ASessionID)
{
    FUserID = AUserID;
    FSessionID = ASessionID;
}

// Copies identity, session ID and product data, but not the password, the remember choices, the
// connected flag or the other session facts. A null source changes nothing.
void TmtSignIn::AssignFrom(const TmtSignIn *ASource)
{
    if (!ASource)
        return;
    FUserID = ASource->FUserID;
    FSessionID = ASource->FSessionID;
    FRegKeyProduct = ASource->FRegKeyProduct;
    FProductCode = ASource->FProductCode;
    FProductBuild = ASource->FProductBuild;
}

// The fields are filled first because both the save and the OnSignIn handler read them from this
// object. The result is FConnected as the handler leaves it, and the button stays disabled until
// something such as Connect enables it.
bool TmtSignIn::SignInClicked(const QString &AUserID, const QString &APassword, bool ARememberID,
                              bool ARememberPassword, bool ASignInAuto)
{
    SetSignInButtonEnabled(false);
    FRememberID = ARememberID;
    FRememberPassword = ARememberPassword;
    FSignInAuto = ASignInAuto;
    FUserID = AUserID.trimmed();
    FPassword = APassword.trimmed();
    // Failing to remember the values is logged and shown as a warning, but the sign-in itself goes
    // on.
    try {
        SaveRememberedValues();
    } catch (const std::exception &error) {
        TkrLog::Warn(error, QStringLiteral("The sign-in choices were not remembered"), kLogName);
        plat::Ui::Instance().ShowMessageBox(
            QStringLiteral("Your ID and password could not be remembered on this computer: %1")
                .arg(QString::fromUtf8(error.what())),
            plat::MessageKind::Warning, nullptr);
    }
    if (OnSignIn)
        OnSignIn(this);
    return FConnected;
}

// The cancel flag is set before OnSignOut runs, so its handler can already see it.
void TmtSignIn::CancelClicked()
{
    FCancelButtonClicked = true;
    if (OnSignOut)
        OnSignOut(this);
    // Early builds of the estimation program cannot run signed out.
    if (FProductCode == QStringLiteral("RK")) {
        bool isNumber = false;
        const int build = FProductBuild.toInt(&isNumber);
        // For "RK", build "3099" ends the program and "3100" does not; a build that is no number
        // counts as 0 and ends it too.
        if ((isNumber ? build : 0) < 3100)
            plat::Ui::Instance().TerminateApplication();
    }
}
