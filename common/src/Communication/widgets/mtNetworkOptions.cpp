/*
 * Ties the widgets of the network settings frame to a model that loads the settings.
 * SetActive(true) loads the model and fills the frame; until then the model's getters here answer
 * with defaults, its setters drop their value, and edits do not count as changes. SaveSettings
 * carries the widgets' values into the model and rebuilds its connection record.
 * CommunicateInfoforTest fills a second record straight from the widgets, so that input can be
 * tried before it is saved.
 */
#include "mtNetworkOptions.h"

#include "FormSupport.h"
#include "Shell.h"
#include "SystemProxy.h"
#include "Ui.h"
#include "mtNetworkOptionsFrame.h"
#include "mtRegUtils.h"
#include "mtURL.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

TmtNetworkOptions::TmtNetworkOptions(QWidget *AOwner)
    : QWidget(AOwner),
      FModel(std::make_unique<TmtNetworkOptionsModel>()),
      FFrame(new TNetworkOptionsFrame(this)),
      FTestProxyInfo(std::make_unique<TmtProxyInfo>()),
      FTestCommunicateInfo(std::make_unique<TmtCommunicateInfo>())
{
    // The test record only points at the proxy part, which FTestProxyInfo owns. Both live as long
    // as this widget, so they are linked once here.
    FTestCommunicateInfo->ProxyInfo = FTestProxyInfo.get();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FFrame);
    resize(353, 390);
    ConnectInputs();
}

TmtNetworkOptions::~TmtNetworkOptions() = default;

// To be set before SetActive(true), which loads the model and fills the frame; a later key does
// not refill the frame here.
void TmtNetworkOptions::SetREG_KEY_Product(const QString &AValue)
{
    FREG_KEY_Product = AValue;
    FModel->SetREG_KEY(AValue);
}

// Changes only the visibility: SaveSettings and the test record read the hidden box all the same.
void TmtNetworkOptions::SetShowAuthSchemesOnAdmin(bool AValue)
{
    FShowAuthSchemesOnAdmin = AValue;
    FFrame->cxbAuthSchemesReal->setVisible(AValue);
}

// False is ignored, so an active widget stays active.
void TmtNetworkOptions::SetActive(bool AValue)
{
    if (!AValue)
        return;
    FillFrame();
    // Set only after the frame is filled. The widgets signal while they are being filled, and with
    // FActive already true the first filling would count as a change by the user and could start a
    // network test. If loading throws, the widget stays inactive.
    FActive = true;
}

void TmtNetworkOptions::FillFrame()
{
    FModel->Load();
    TNetworkOptionsFrame &frame = *FFrame;
    frame.rdoUseATCPConn->setChecked(FModel->UseATCPConn());
    frame.rdoIE->setChecked(!FModel->UseATCPConn());
    frame.edtIEAddr->setText(FModel->IEAddr());
    frame.edtIEPort->setText(FModel->IEPort());
    frame.edtIEUser->setText(FModel->IEUser());
    frame.edtIEPass->setText(FModel->IEPass());
    frame.SetTCPProtocolCaption(FModel->TCPProtocol());
    frame.edtTCPAddr->setText(FModel->TCPAddr());
    frame.edtTCPPort->setText(FModel->TCPPort());
    frame.edtTCPUser->setText(FModel->TCPUser());
    frame.edtTCPPass->setText(FModel->TCPPass());
    // The order of these two lines matters. When the frame is filled again while active, a change
    // of cxbAuthSchemes makes AuthSchemeChanged overwrite cxbAuthSchemesReal, and the next line
    // puts the loaded value back.
    frame.cxbAuthSchemes->setCurrentIndex(FModel->AuthSchemes());
    frame.cxbAuthSchemesReal->setCurrentIndex(FModel->AuthSchemesReal());
    frame.chkSSL->setChecked(FModel->SSLUse());
    // The mode follows the radio buttons, so they must have been set before this point.
    if (frame.rdoIE->isChecked()) {
        frame.EnterWindowsMode();
        frame.ShowSystemProxy();
    } else {
        frame.EnterTCPMode();
    }
    frame.cbConnectionServerType->setCurrentIndex(FModel->ConnectionServerType());
    frame.cbkAutodownloadProduct->setChecked(FModel->AutoDownloadProduct());
    // This setting bypasses the model: it is read here from the shared key of the current user,
    // and SaveSettings writes it back to the same place.
    frame.cbSkipNetworkCheck->setChecked(
        RegReadBool(kNetworkSharedKey, kIgnoreInternetConnectedValue, false, RegCurrentUser));
}

void TmtNetworkOptions::ConnectInputs()
{
    TNetworkOptionsFrame &frame = *FFrame;
    for (QLineEdit *edit : {frame.edtIEAddr, frame.edtIEPort, frame.edtIEUser, frame.edtIEPass, frame.edtTCPAddr,
                            frame.edtTCPPort, frame.edtTCPUser, frame.edtTCPPass})
        connect(edit, &QLineEdit::textChanged, this, [this] { MarkChanged(); });
    for (QCheckBox *check : {frame.chkSSL, frame.cbkAutodownloadProduct, frame.cbSkipNetworkCheck})
        connect(check, &QCheckBox::toggled, this, [this] { MarkChanged(); });
    for (QRadioButton *radio : {frame.rdoIE, frame.rdoUseATCPConn}) {
        // Switching between the two buttons raises toggled twice, once for the button going off
        // and once for the one going on; only the latter counts.
        connect(radio, &QRadioButton::toggled, this, [this](bool AChecked) {
            if (AChecked)
                MarkChanged();
        });
    }
    for (QComboBox *combo : {frame.cbConnectionServerType, frame.cbxTCPProtocol, frame.cxbAuthSchemesReal})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { MarkChanged(); });
    // Kept out of the loop above because a new choice here also moves cxbAuthSchemesReal and may
    // start a network test.
    connect(frame.cxbAuthSchemes, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        MarkChanged();
        AuthSchemeChanged(AIndex);
    });
    connect(frame.btnChangeProxySetting, &QPushButton::clicked, this, [this] { OpenSystemProxySettings(); });
    connect(frame.imgHelp, &QToolButton::clicked, this, [this] { OpenSupportPage(); });
}

void TmtNetworkOptions::MarkChanged()
{
    if (FActive)
        FChanged = true;
}

// Keeps the two scheme boxes in step. The first entry of cxbAuthSchemes stands for automatic
// detection, so its other entries lie one above their place in cxbAuthSchemesReal: index 3 selects
// 2 there. Index 0, or -1 for no selection, puts the real box back to 0 and then runs
// OnNetworkTest if one is set.
void TmtNetworkOptions::AuthSchemeChanged(int AIndex)
{
    if (!FActive)
        return;
    const bool autoDetect = AIndex <= 0;
    FFrame->cxbAuthSchemesReal->setCurrentIndex(autoDetect ? 0 : AIndex - 1);
    if (!autoDetect || !OnNetworkTest)
        return;
    try {
        OnNetworkTest(*FFrame);
    } catch (const std::exception &error) {
        ShowFailure(error, this);
    }
}

void TmtNetworkOptions::OpenSystemProxySettings()
{
    if (plat::SystemProxy::OpenSettings())
        return;
    plat::Ui::Instance().ShowMessageBox(
        QStringLiteral("The proxy settings of this desktop cannot be opened from here. Set the proxy in the "
                       "desktop's network settings, or in the environment variables http_proxy, https_proxy "
                       "and no_proxy."),
        plat::MessageKind::Information, this);
}

// While inactive the address is built without a record. While active the model's record is used as
// it was last built; it is not rebuilt here, so unsaved edits in the frame do not show in the
// address.
QString TmtNetworkOptions::SupportPageURL() const
{
    const TmtCommunicateInfo *record = FActive ? FModel->CommunicateInfo() : nullptr;
    return TmtURL::GetHalvexUrl(GetSupportURL(), QString(), QString(), QString(), QString(),
                                record && record->AlternativeServer(), record)
           + QStringLiteral("&vy=11");
}

void TmtNetworkOptions::OpenSupportPage()
{
    try {
        // Built inside the try block, so that a failure to form the address is shown as well.
        const QString address = SupportPageURL();
        if (!plat::Shell::Open(QUrl(address)))
            plat::Ui::Instance().ShowMessageBox(QStringLiteral("The page %1 cannot be opened.").arg(address),
                                                plat::MessageKind::Warning, this);
    } catch (const std::exception &error) {
        ShowFailure(error, this);
    }
}

// Does nothing while inactive, since the widgets would then hold their initial state rather than
// loaded settings.
void TmtNetworkOptions::SaveSettings()
{
    if (!FActive)
        return;
    const TNetworkOptionsFrame &frame = *FFrame;
    FModel->SetUseATCPConn(frame.rdoUseATCPConn->isChecked());
    FModel->SetIEAddr(frame.edtIEAddr->text());
    FModel->SetIEPort(frame.edtIEPort->text());
    FModel->SetIEUser(frame.edtIEUser->text());
    FModel->SetIEPass(frame.edtIEPass->text());
    FModel->SetTCPProtocol(frame.TCPProtocolCaption());
    FModel->SetTCPAddr(frame.edtTCPAddr->text());
    FModel->SetTCPPort(frame.edtTCPPort->text());
    FModel->SetTCPUser(frame.edtTCPUser->text());
    FModel->SetTCPPass(frame.edtTCPPass->text());
    FModel->SetSSLUse(frame.chkSSL->isChecked());
    FModel->SetAuthSchemes(frame.cxbAuthSchemes->currentIndex());
    FModel->SetAuthSchemesReal(frame.cxbAuthSchemesReal->currentIndex());
    // The index is cast as it is, so the entries of the box must stand in the order of the values
    // of TmtConnectionServerType.
    FModel->SetConnectionServerType(static_cast<TmtConnectionServerType>(frame.cbConnectionServerType->currentIndex()));
    FModel->SetAutoDownloadProduct(frame.cbkAutodownloadProduct->isChecked());
    RegWriteBool(kNetworkSharedKey, kIgnoreInternetConnectedValue, frame.cbSkipNetworkCheck->isChecked(),
                 RegCurrentUser);
    // Comes last, so that the record takes in all the values set above.
    FModel->BuildCommunicateInfo();
}

// Like the accessors below, this asks the model only when active, and otherwise answers with a
// neutral default.
bool TmtNetworkOptions::AdminMode() const
{
    return FActive && FModel->AdminMode();
}

TmtNetworkType TmtNetworkOptions::ServiceServer() const
{
    return FActive ? FModel->ServiceServer() : mtNetTypeServiceServer;
}

// No widget of the frame is read for this value, so SaveSettings leaves it alone.
void TmtNetworkOptions::SetServiceServer(TmtNetworkType AValue)
{
    if (FActive)
        FModel->SetServiceServer(AValue);
}

TmtConnectionServerType TmtNetworkOptions::ConnectionServerType() const
{
    return FActive ? FModel->ConnectionServerType() : mtcstAuto;
}

// Changes the model but not the box in the frame. A later SaveSettings takes the box's choice,
// which replaces this value; the same holds for the other setters here whose value has a widget,
// except SetAuthSchemesReal.
void TmtNetworkOptions::SetConnectionServerType(TmtConnectionServerType AValue)
{
    if (FActive)
        FModel->SetConnectionServerType(AValue);
}

bool TmtNetworkOptions::UseATCPConn() const
{
    return FActive && FModel->UseATCPConn();
}

void TmtNetworkOptions::SetUseATCPConn(bool AValue)
{
    if (FActive)
        FModel->SetUseATCPConn(AValue);
}

bool TmtNetworkOptions::SSLUse() const
{
    return FActive && FModel->SSLUse();
}

void TmtNetworkOptions::SetSSLUse(bool AValue)
{
    if (FActive)
        FModel->SetSSLUse(AValue);
}

QString TmtNetworkOptions::IEUser() const
{
    return FActive ? FModel->IEUser() : QString();
}

void TmtNetworkOptions::SetIEUser(const QString &AValue)
{
    if (FActive)
        FModel->SetIEUser(AValue);
}

QString TmtNetworkOptions::IEPass() const
{
    return FActive ? FModel->IEPass() : QString();
}

void TmtNetworkOptions::SetIEPass(const QString &AValue)
{
    if (FActive)
        FModel->SetIEPass(AValue);
}

QString TmtNetworkOptions::TCPUser() const
{
    return FActive ? FModel->TCPUser() : QString();
}

void TmtNetworkOptions::SetTCPUser(const QString &AValue)
{
    if (FActive)
        FModel->SetTCPUser(AValue);
}

QString TmtNetworkOptions::TCPPass() const
{
    return FActive ? FModel->TCPPass() : QString();
}

void TmtNetworkOptions::SetTCPPass(const QString &AValue)
{
    if (FActive)
        FModel->SetTCPPass(AValue);
}

QString TmtNetworkOptions::UserDefineIP() const
{
    return FActive ? FModel->UserDefineIP() : QString();
}

// Has no widget either; CommunicateInfoforTest takes it from the model's record.
void TmtNetworkOptions::SetUserDefineIP(const QString &AValue)
{
    if (FActive)
        FModel->SetUserDefineIP(AValue);
}

std::int32_t TmtNetworkOptions::AuthSchemes() const
{
    return FActive ? FModel->AuthSchemes() : 0;
}

void TmtNetworkOptions::SetAuthSchemes(std::int32_t AValue)
{
    if (FActive)
        FModel->SetAuthSchemes(AValue);
}

std::int32_t TmtNetworkOptions::AuthSchemesReal() const
{
    return FActive ? FModel->AuthSchemesReal() : 0;
}

void TmtNetworkOptions::SetAuthSchemesReal(std::int32_t AValue)
{
    if (!FActive)
        return;
    FModel->SetAuthSchemesReal(AValue);
    // The box follows the model, so that SaveSettings reads the same value back and the test
    // record sees it when detection is automatic.
    FFrame->cxbAuthSchemesReal->setCurrentIndex(AValue);
}

bool TmtNetworkOptions::AutoDownloadProduct() const
{
    return FActive && FModel->AutoDownloadProduct();
}

void TmtNetworkOptions::SetAutoDownloadProduct(bool AValue)
{
    if (FActive)
        FModel->SetAutoDownloadProduct(AValue);
}

// Rebuilds the record first, so that values given to the setters since the last build are
// included. Edits in the frame are not, until SaveSettings has run. Callers must expect null while
// inactive.
PmtCommunicateInfo TmtNetworkOptions::CommunicateInfo()
{
    if (!FActive)
        return nullptr;
    FModel->BuildCommunicateInfo();
    return FModel->CommunicateInfo();
}

// Mixes two sources: the server choice made outside the frame comes from the model's last built
// record, the rest from the widgets as they stand. Neither the model nor the stored settings
// change. Each call refills and returns the same record, so a pointer from an earlier call sees
// the new values.
PmtCommunicateInfo TmtNetworkOptions::CommunicateInfoforTest()
{
    if (!FActive)
        return nullptr;
    const TmtCommunicateInfo &built = *FModel->CommunicateInfo();
    TmtCommunicateInfo &info = *FTestCommunicateInfo;
    info.IPFirst = built.IPFirst;
    info.AdminMode = built.AdminMode;
    info.ServiceServer = built.ServiceServer;
    info.UserDefineIP = built.UserDefineIP;
    // The record is reused, so a temporary server left in it by an earlier use has to be removed.
    info.TempServerConnection = false;
    info.TempServerIPOrDomain.clear();
    // The choice as it stands, "Auto" not resolved to the automatic alternative.
    info.ConnectionServerType = static_cast<TmtConnectionServerType>(FFrame->cbConnectionServerType->currentIndex());

    TmtProxyInfo &proxy = *FTestProxyInfo;
    proxy.UseATCPConn = UseATCPConnForTest();
    proxy.SSLUse = SSLUseForTest();
    proxy.IEAddr = IEAddrForTest();
    proxy.IEPort = IEPortForTest();
    proxy.IEUser = IEUserForTest();
    proxy.IEPass = IEPassForTest();
    proxy.TCPProtocol = TCPProtocolForTest();
    proxy.TCPAddr = TCPAddrForTest();
    proxy.TCPPort = TCPPortForTest();
    proxy.TCPUser = TCPUserForTest();
    proxy.TCPPass = TCPPassForTest();
    const std::int32_t scheme = AuthSchemesForTest();
    // The same shift by one as in AuthSchemeChanged: choice 3 gives scheme 2. With automatic
    // detection, choice 0, the index of the real box is taken, for example 1 if that is selected
    // there.
    proxy.AuthSchemes = scheme > 0 ? scheme - 1 : AuthSchemesRealForTest();
    return FTestCommunicateInfo.get();
}

// This and the readers below take the widget's present value without asking FActive, so before
// activation they return whatever the frame initially holds.
bool TmtNetworkOptions::UseATCPConnForTest() const
{
    return FFrame->rdoUseATCPConn->isChecked();
}
bool TmtNetworkOptions::SSLUseForTest() const
{
    return FFrame->chkSSL->isChecked();
}
QString TmtNetworkOptions::IEAddrForTest() const
{
    return FFrame->edtIEAddr->text();
}
QString TmtNetworkOptions::IEPortForTest() const
{
    return FFrame->edtIEPort->text();
}
QString TmtNetworkOptions::IEUserForTest() const
{
    return FFrame->edtIEUser->text();
}
QString TmtNetworkOptions::IEPassForTest() const
{
    return FFrame->edtIEPass->text();
}
// Read through the same frame method as in SaveSettings, so a test and a save see the same
// protocol text.
QString TmtNetworkOptions::TCPProtocolForTest() const
{
    return FFrame->TCPProtocolCaption();
}
QString TmtNetworkOptions::TCPAddrForTest() const
{
    return FFrame->edtTCPAddr->text();
}
QString TmtNetworkOptions::TCPPortForTest() const
{
    return FFrame->edtTCPPort->text();
}
QString TmtNetworkOptions::TCPUserForTest() const
{
    return FFrame->edtTCPUser->text();
}
QString TmtNetworkOptions::TCPPassForTest() const
{
    return FFrame->edtTCPPass->text();
}
// Counts the automatic entry as 0, so it is not yet a scheme index; CommunicateInfoforTest
// converts it.
std::int32_t TmtNetworkOptions::AuthSchemesForTest() const
{
    return FFrame->cxbAuthSchemes->currentIndex();
}
std::int32_t TmtNetworkOptions::AuthSchemesRealForTest() const
{
    return FFrame->cxbAuthSchemesReal->currentIndex();
}
