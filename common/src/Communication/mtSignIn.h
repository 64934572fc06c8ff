#pragma once

// The one signed-in session of the program, shared by every service client:
// who is signed in, whether the session is live, and the account facts of
// the last sign-in reply. The model sends nothing itself: its owner answers
// OnSignIn by sending the sign-in request and hands the reply to
// ApplySession. The sign-in dialog is the user interface's: the model runs
// the one that its dialog factory makes, at most one at a time.
//
// The remembered user id and password are kept under the product's key as
// binary values protected for the current user (plat::UserDataProtection),
// never in the clear. The older key of the maker's earlier programs, whose
// values are enciphered with RC4 under the installation's sign-in keys, is
// only read, as a fallback.

#include "Ui.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class TmtNetworkOptionsModel;
class TmtSignIn;

namespace pugi {
class xml_document;
}

// The sign-in dialog as the model drives it.
class ImtSignInDialog
{
public:
    virtual ~ImtSignInDialog() = default;

    // Runs the dialog until it closes; its modal result.
    virtual int ShowModal() = 0;
    virtual bool IsVisible() const = 0;
    virtual void BringToFront() = 0;
    virtual bool SignInButtonEnabled() const = 0;
    virtual void SetSignInButtonEnabled(bool AEnabled) = 0;
    // Hides the dialog and ends its modal run with the result.
    virtual void Close(int AModalResult) = 0;
};

using TmtSignInDialogFactory = std::function<std::unique_ptr<ImtSignInDialog>(TmtSignIn &AModel, QWidget *AOwner)>;

class TmtSignIn : public QObject
{
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TmtSignIn(QObject *AOwner = nullptr);
    ~TmtSignIn() override;

    QString UserID() const { return FUserID; }
    void SetUserID(const QString &AValue) { FUserID = AValue; }
    QString Password() const { return FPassword; }
    void SetPassword(const QString &AValue) { FPassword = AValue; }
    QString SessionID() const { return FSessionID; }
    void SetSessionID(const QString &AValue) { FSessionID = AValue; }
    QString UserFullName() const { return FUserFullName; }
    bool SignInAuto() const { return FSignInAuto; }
    bool RememberID() const { return FRememberID; }
    bool RememberPassword() const { return FRememberPassword; }

    bool Connected() const { return FConnected; }
    void SetConnected(bool AValue) { FConnected = AValue; }
    bool Active() const { return FActive; }
    // True also loads the remembered values.
    void SetActive(bool AValue);
    int ModalResult() const { return FModalResult; }
    bool CancelButtonClicked() const { return FCancelButtonClicked; }

    QString ProductCode() const { return FProductCode; }
    void SetProductCode(const QString &AValue) { FProductCode = AValue; }
    QString PRODUCT_BUILD() const { return FProductBuild; }
    void SetPRODUCT_BUILD(const QString &AValue) { FProductBuild = AValue; }
    QString REG_KEY_Product() const { return FRegKeyProduct; }
    void SetREG_KEY_Product(const QString &AValue) { FRegKeyProduct = AValue; }
    // Borrowed; its connection settings go into the query of the web links.
    TmtNetworkOptionsModel *NetworkOptionsModel() const { return FNetworkOptionsModel; }
    void SetNetworkOptionsModel(TmtNetworkOptionsModel *AValue) { FNetworkOptionsModel = AValue; }

    bool AISOn() const { return FAISOn; }
    bool Hottofix() const { return FHottofix; }
    bool CEIPOn() const { return FCEIPOn; }
    std::int32_t CountPerDay() const { return FCountPerDay; }
    std::int32_t VesselLimit() const { return FVesselLimit; }
    std::int32_t IceLineID() const { return FIceLineID; }
    QString IceLineFile() const { return FIceLineFile; }
    QString IceLineDayString() const { return FIceLineDayString; }

    // False while no dialog is open.
    bool SignInButtonEnabled() const;
    void SetSignInButtonEnabled(bool AEnabled);
    bool isVisible() const;

    // Takes the facts of a sign-in reply and stores its session in the
    // session store; Connected is the owner's to set. A "CustomValue" that is
    // not Base64 of a JSON object with an integer "maxVesselCount" raises EmtError.
    bool ApplySession(const pugi::xml_document &AReply);
    // An open dialog gets its Sign In button back; otherwise AShow opens one.
    bool Connect(bool AShow, QWidget *AOwner);
    bool Disconnect();
    // Runs a dialog from the factory; without a factory it is a programming
    // error (std::logic_error).
    int ShowModal(QWidget *AOwner);
    void ShowFront();
    // Ends the open dialog's run with ModalResult.
    void SignInFormClose();

    void SetMessageWhenSignIn(const QString &AMessage, plat::MessageKind AKind);
    // The dialog calls this once after it shows: a pending message is shown
    // once, then forgotten.
    void ShowMessageWhenSignIn();

    // The remembered choices, user id and password; both do nothing and
    // report false while not Active. Load reads a missing value, one that
    // does not open for this user and one of another kind as empty. Save
    // deletes a value whose text is blank and raises (EmtError,
    // plat::ERegistryException) when a value cannot be protected or written.
    bool LoadRememberedValues();
    bool SaveRememberedValues();

    // Opens one of the maker's pages (GetRegisterURL and the others) with the
    // signed-out query of this product; false without an address or a
    // network options model, or when the page does not open.
    bool OpenWebLink(const QString &APageURL) const;

    void ForceSetUserIDSessionID(const QString &AUserID, const QString &ASessionID);
    void AssignFrom(const TmtSignIn *ASource);

    // The dialog's Sign In: the typed values (trimmed) and choices are taken
    // and remembered, OnSignIn raised; true when the owner's handler
    // connected the session. Values that cannot be remembered are reported
    // as a warning and the sign-in goes on.
    bool SignInClicked(const QString &AUserID, const QString &APassword, bool ARememberID, bool ARememberPassword,
                       bool ASignInAuto);
    // The dialog's Cancel and close picture.
    void CancelClicked();

    void SetDialogFactory(TmtSignInDialogFactory AFactory) { FDialogFactory = std::move(AFactory); }

    std::function<void(QObject *)> OnSignIn;
    std::function<void(QObject *)> OnSignOut;
    std::function<void(QObject *)> OnNetworkSettingsChanged;

private:
    void ClearSessionFacts();

    QString FUserID;
    QString FPassword;
    QString FSessionID;
    QString FUserFullName;
    bool FSignInAuto = false;
    bool FRememberID = false;
    bool FRememberPassword = false;
    bool FConnected = false;
    bool FActive = false;
    int FModalResult = mrCancel;
    bool FCancelButtonClicked = false;
    QString FProductCode;
    QString FProductBuild;
    QString FRegKeyProduct;
    TmtNetworkOptionsModel *FNetworkOptionsModel = nullptr;
    bool FAISOn = false;
    bool FHottofix = false;
    bool FCEIPOn = false;
    std::int32_t FCountPerDay = 0;
    std::int32_t FVesselLimit = 0;
    std::int32_t FIceLineID = 0;
    QString FIceLineFile;
    QString FIceLineDayString;
    QString FMessageWhenSignIn;
    plat::MessageKind FMessageKindWhenSignIn = plat::MessageKind::Information;

    TmtSignInDialogFactory FDialogFactory;
    std::unique_ptr<ImtSignInDialog> FDialog;
};
