#pragma once

// The network options control: the frame of inputs (mtNetworkOptionsFrame.h)
// over the settings model (mtNetworkOptionsModel.h). Activating it loads the
// settings into the inputs; SaveSettings stores the inputs; the inputs can
// also be handed unsaved to the connection test (CommunicateInfoforTest).
// Until it is active the control reads as empty and ignores writes. The option
// object and the service code hold it as ImtNetworkOptions.

#include "mtNetworkOptionsModel.h"
#include "mtTypes.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class TNetworkOptionsFrame;

class TmtNetworkOptions : public QWidget, public ImtNetworkOptions
{
public:
    explicit TmtNetworkOptions(QWidget *AOwner = nullptr);
    ~TmtNetworkOptions() override;

    // Setting it true loads the settings and fills the inputs, then makes the
    // control active (so filling sets no Changed); false has no effect.
    bool Active() const { return FActive; }
    void SetActive(bool AValue) override;
    // Set by any change of an input while active; the owner clears it.
    bool Changed() const { return FChanged; }
    void SetChanged(bool AValue) override { FChanged = AValue; }
    // The product's key, handed to the model; set before Active.
    const QString &REG_KEY_Product() const { return FREG_KEY_Product; }
    void SetREG_KEY_Product(const QString &AValue) override;
    // Shows the combo of the scheme actually in use.
    bool ShowAuthSchemesOnAdmin() const { return FShowAuthSchemesOnAdmin; }
    void SetShowAuthSchemesOnAdmin(bool AValue) override;

    // Stores every input through the model (each value is written at once),
    // then "IgnoreInternetConnected" from "Skip network check", and rebuilds
    // the connection record. Nothing when not active. A write the store
    // refuses raises, and the values not yet written keep their old values.
    void SaveSettings() override;

    // The model's values while active; writing goes through the model (and so
    // to the registry). While not active they read false, 0 or empty and
    // writing does nothing.
    bool AdminMode() const override;
    TmtNetworkType ServiceServer() const;
    void SetServiceServer(TmtNetworkType AValue);
    TmtConnectionServerType ConnectionServerType() const;
    void SetConnectionServerType(TmtConnectionServerType AValue);
    bool UseATCPConn() const;
    void SetUseATCPConn(bool AValue);
    bool SSLUse() const;
    void SetSSLUse(bool AValue);
    QString IEUser() const;
    void SetIEUser(const QString &AValue);
    QString IEPass() const;
    void SetIEPass(const QString &AValue);
    QString TCPUser() const;
    void SetTCPUser(const QString &AValue);
    QString TCPPass() const;
    void SetTCPPass(const QString &AValue);
    QString UserDefineIP() const;
    void SetUserDefineIP(const QString &AValue);
    std::int32_t AuthSchemes() const;
    void SetAuthSchemes(std::int32_t AValue);
    // Writing it also moves the combo of the scheme in use.
    std::int32_t AuthSchemesReal() const;
    void SetAuthSchemesReal(std::int32_t AValue);
    bool AutoDownloadProduct() const override;
    void SetAutoDownloadProduct(bool AValue);

    // While active, the model's record, rebuilt; otherwise null.
    PmtCommunicateInfo CommunicateInfo() override;
    // While active, a record of the current inputs, nothing saved; otherwise
    // null. It lives as long as the control.
    PmtCommunicateInfo CommunicateInfoforTest();

    // The current state of each input, for the connection test.
    bool UseATCPConnForTest() const;
    bool SSLUseForTest() const;
    QString IEAddrForTest() const;
    QString IEPortForTest() const;
    QString IEUserForTest() const;
    QString IEPassForTest() const;
    QString TCPProtocolForTest() const;
    QString TCPAddrForTest() const;
    QString TCPPortForTest() const;
    QString TCPUserForTest() const;
    QString TCPPassForTest() const;
    std::int32_t AuthSchemesForTest() const;
    std::int32_t AuthSchemesRealForTest() const;

    // The support page that the help picture opens.
    QString SupportPageURL() const;

    TNetworkOptionsFrame &Frame() const { return *FFrame; }
    TmtNetworkOptionsModel &Model() const override { return *FModel; }

    // Fired when "Auto Detect" is chosen while active, so that the owner runs
    // the connection test that finds a working scheme.
    std::function<void(TNetworkOptionsFrame &ASender)> OnNetworkTest;

private:
    void FillFrame();
    void ConnectInputs();
    void MarkChanged();
    void AuthSchemeChanged(int AIndex);
    void OpenSystemProxySettings();
    void OpenSupportPage();

    std::unique_ptr<TmtNetworkOptionsModel> FModel;
    TNetworkOptionsFrame *FFrame;
    std::unique_ptr<TmtProxyInfo> FTestProxyInfo;
    std::unique_ptr<TmtCommunicateInfo> FTestCommunicateInfo;
    bool FActive = false;
    bool FChanged = false;
    QString FREG_KEY_Product;
    bool FShowAuthSchemesOnAdmin = false;
};
