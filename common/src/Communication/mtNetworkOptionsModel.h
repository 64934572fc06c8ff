#pragma once

// The connection settings of the program: loaded from the registry, kept, saved
// value by value, and turned into the connection record that every service
// client borrows. The values live under the product's key ("AdminMode",
// "ServiceServer", the server choices, "AutoDownloadProduct", "IP First") and
// under the key that the maker's programs share (the proxy settings and
// "UserDefineIP").
//
// The proxy passwords are kept protected for the current user
// (plat::UserDataProtection) as binary values; a plain text found under their
// names is still read, and replaced by the protected form at the next write.

#include "SettingsTable.h"
#include "mtTypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

inline const QString kNetworkSharedKey = QStringLiteral("Software\\Halvex\\Halvex Network");
// Under the shared key: while true the application's internet check passes at once.
inline const QString kIgnoreInternetConnectedValue = QStringLiteral("IgnoreInternetConnected");

// One complete edit of the settings.
struct TmtrNetworkOption
{
    bool UseATCPConn = false;
    QString IEAddr;
    QString IEPort;
    QString IEUser;
    QString IEPass;
    QString TCPProtocol;
    QString TCPAddr;
    QString TCPPort;
    QString TCPUser;
    QString TCPPass;
    bool SSLUse = false;
    std::int32_t AuthSchemes = 0;
    std::int32_t AuthSchemesReal = 0;
    TmtConnectionServerType ConnectionServerType = mtcstAuto;
    bool AlternativeServer = false;
    bool AutoDownloadProduct = false;
};

class TmtNetworkOptionsModel
{
public:
    TmtNetworkOptionsModel();
    ~TmtNetworkOptionsModel();

    TmtNetworkOptionsModel(const TmtNetworkOptionsModel &) = delete;
    TmtNetworkOptionsModel &operator=(const TmtNetworkOptionsModel &) = delete;

    // The product's key in the current user's registry; set before Load.
    const QString &REG_KEY() const { return FREG_KEY; }
    void SetREG_KEY(const QString &AValue) { FREG_KEY = AValue; }

    // Reads every value, settles the automatic alternative server and builds the record.
    void Load();
    // Refills the record from the fields.
    void BuildCommunicateInfo();
    // Applies the edit through the setters and fires OnChanged, when it
    // differs from the fields in any value but AlternativeServer.
    void SaveSettings(const TmtrNetworkOption &ANetworkOptionData);

    // Owned by the model; valid while the model lives.
    PmtCommunicateInfo CommunicateInfo() const { return FCommunicateInfo.get(); }
    bool AlternativeServer() const { return FCommunicateInfo->AlternativeServer(); }

    // Each setter writes its registry value at once and only then keeps the
    // value, so that a write the store refuses (it raises) leaves the old one.
    bool AdminMode() const { return FAdminMode; }
    TmtNetworkType ServiceServer() const { return FServiceServer; }
    void SetServiceServer(TmtNetworkType AValue);
    TmtConnectionServerType ConnectionServerType() const { return FConnectionServerType; }
    void SetConnectionServerType(TmtConnectionServerType AValue);
    bool AutoDownloadProduct() const { return FAutoDownloadProduct; }
    void SetAutoDownloadProduct(bool AValue);
    // Also stores the choice's expiry: now plus seven days.
    TmtConnectionServerType AutoAlterServerType() const { return FAutoAlterServerType; }
    void SetAutoAlterServerType(TmtConnectionServerType AValue);

    bool UseATCPConn() const { return FUseATCPConn; }
    void SetUseATCPConn(bool AValue);
    const QString &IEAddr() const { return FIEAddr; }
    void SetIEAddr(const QString &AValue);
    const QString &IEPort() const { return FIEPort; }
    void SetIEPort(const QString &AValue);
    const QString &IEUser() const { return FIEUser; }
    void SetIEUser(const QString &AValue);
    const QString &IEPass() const { return FIEPass; }
    void SetIEPass(const QString &AValue);
    const QString &TCPProtocol() const { return FTCPProtocol; }
    void SetTCPProtocol(const QString &AValue);
    const QString &TCPAddr() const { return FTCPAddr; }
    void SetTCPAddr(const QString &AValue);
    const QString &TCPPort() const { return FTCPPort; }
    void SetTCPPort(const QString &AValue);
    const QString &TCPUser() const { return FTCPUser; }
    void SetTCPUser(const QString &AValue);
    const QString &TCPPass() const { return FTCPPass; }
    void SetTCPPass(const QString &AValue);
    bool SSLUse() const { return FSSLUse; }
    void SetSSLUse(bool AValue);
    // The index in the list with "Auto Detect" in front.
    std::int32_t AuthSchemes() const { return FAuthSchemes; }
    void SetAuthSchemes(std::int32_t AValue);
    // The scheme actually used: 0 Basic ... 6 OAuth.
    std::int32_t AuthSchemesReal() const { return FAuthSchemesReal; }
    void SetAuthSchemesReal(std::int32_t AValue);
    const QString &UserDefineIP() const { return FUserDefineIP; }
    void SetUserDefineIP(const QString &AValue);

    std::function<void(TmtNetworkOptionsModel &ASender)> OnChanged;

    // The settings Load reads: those under the product's key, then those
    // under the shared key.
    static std::span<const TSetting<TmtNetworkOptionsModel>> ProductSettings();
    static std::span<const TSetting<TmtNetworkOptionsModel>> SharedSettings();

private:
    TSettingsStore ProductStore() const { return TSettingsStore(FREG_KEY); }
    void LoadAutoAlterServerType();
    bool DiffersFrom(const TmtrNetworkOption &AData) const;

    QString FREG_KEY;
    std::unique_ptr<TmtProxyInfo> FProxyInfo;
    std::unique_ptr<TmtCommunicateInfo> FCommunicateInfo;

    bool FAdminMode = false;
    TmtNetworkType FServiceServer = mtNetTypeServiceServer;
    TmtConnectionServerType FConnectionServerType = mtcstAuto;
    bool FAutoDownloadProduct = false;
    TmtConnectionServerType FAutoAlterServerType = mtcstAuto;
    bool FUseATCPConn = false;
    QString FIEAddr;
    QString FIEPort;
    QString FIEUser;
    QString FIEPass;
    QString FTCPProtocol;
    QString FTCPAddr;
    QString FTCPPort;
    QString FTCPUser;
    QString FTCPPass;
    bool FSSLUse = false;
    std::int32_t FAuthSchemes = 0;
    std::int32_t FAuthSchemesReal = 0;
    QString FUserDefineIP;
};

// The network options control (the frame of inputs over this model, in the
// widgets library) as the option object and the service code hold it, so
// that they need no widget: made active it loads the settings into its
// inputs; SaveSettings stores the inputs through the model.
class ImtNetworkOptions
{
public:
    virtual ~ImtNetworkOptions() = default;

    virtual void SetActive(bool AValue) = 0;
    virtual void SetChanged(bool AValue) = 0;
    virtual void SetREG_KEY_Product(const QString &AValue) = 0;
    virtual void SetShowAuthSchemesOnAdmin(bool AValue) = 0;
    virtual void SaveSettings() = 0;

    virtual bool AdminMode() const = 0;
    virtual bool AutoDownloadProduct() const = 0;
    // While active, the model's record, rebuilt; otherwise null.
    virtual PmtCommunicateInfo CommunicateInfo() = 0;
    virtual TmtNetworkOptionsModel &Model() const = 0;
};
