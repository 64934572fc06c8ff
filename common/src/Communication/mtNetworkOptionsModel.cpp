/*
 * Keeps the connection settings in three places: the settings stores, the fields of the model, and
 * the communicate record with its proxy part, which the connections read. Load fills the fields
 * from the product's store and the shared store, settles the alternative server and then builds
 * the record from the fields. The setters write the store and the field but not the record, which
 * keeps its former values until BuildCommunicateInfo runs again. SaveSettings applies a whole set
 * of options through the setters and reports the change once.
 */
#include "mtNetworkOptionsModel.h"

#include "DelphiNumerics.h"
#include "ProtectedRegistryText.h"
#include "SettingsTable.h"
#include "mtRegUtils.h"

#include <QDateTime>

namespace {

// A TDateTime counts in days, so this is added to it directly.
constexpr double kAlternativeServerDays = 7.0;

// The names under which the values are stored. Loading and saving share them; a changed name would
// leave the values already saved unread.
constexpr char kAdminMode[] = "AdminMode";
constexpr char kServiceServer[] = "ServiceServer";
constexpr char kConnectionServerType[] = "ConnectionServerType";
constexpr char kAutoDownloadProduct[] = "AutoDownloadProduct";
constexpr char kIPFirst[] = "IP First";
constexpr char kAutoAlterServerType[] = "AutoAlterServerType";
constexpr char kAlternativeServerExpiredDate[] = "Alternative Server Expired Date";
constexpr char kUseATCPConn[] = "UseATCPConn";
constexpr char kIEAddr[] = "IEAddr";
constexpr char kIEPort[] = "IEPort";
constexpr char kIEUser[] = "IEUser";
constexpr char kIEPass[] = "IEPass";
constexpr char kTCPProtocol[] = "TCPProtocol";
constexpr char kTCPAddr[] = "TCPAddr";
constexpr char kTCPPort[] = "TCPPort";
constexpr char kTCPUser[] = "TCPUser";
constexpr char kTCPPass[] = "TCPPass";
constexpr char kSSLUse[] = "SSLUse";
constexpr char kAuthSchemes[] = "AuthSchemes";
constexpr char kAuthSchemesReal[] = "AuthSchemesReal";
constexpr char kUserDefineIP[] = "UserDefineIP";

delphi::TDateTime Now()
{
    return delphi::FromQDateTime(QDateTime::currentDateTime());
}

const TSettingsStore &SharedStore()
{
    // Built on first use and then shared by all calls, since the key is fixed.
    static const TSettingsStore store(kNetworkSharedKey);
    return store;
}

// The proxy passwords: protected for the current user (ProtectedRegistryText.h).
template <QString TmtNetworkOptionsModel::*AMember>
TSetting<TmtNetworkOptionsModel> ProtectedText(const char *AName)
{
    // Written out by hand because the value must be read through ReadProtectedText instead of the
    // plain read. The member is a template argument, so the functions need no capture. SetIEPass
    // and SetTCPPass write the same names with WriteProtectedText, and the two sides must stay
    // paired.
    return {AName,
            AName,
            QString(),
            [](TmtNetworkOptionsModel &AModel, const TSettingsStore &AStore,
               const TSetting<TmtNetworkOptionsModel> &ASetting) {
                AModel.*AMember = ReadProtectedText(AStore.Key(), QLatin1String(ASetting.Name));
            },
            nullptr,
            [](const TmtNetworkOptionsModel &AModel) { return QVariant(AModel.*AMember); }};
}

} // namespace

TmtNetworkOptionsModel::TmtNetworkOptionsModel()
    : FProxyInfo(std::make_unique<TmtProxyInfo>()), FCommunicateInfo(std::make_unique<TmtCommunicateInfo>())
{
    // The record only points to the proxy data, which the model owns. Whoever holds the record
    // must not use it after the model is gone.
    FCommunicateInfo->ProxyInfo = FProxyInfo.get();
}

TmtNetworkOptionsModel::~TmtNetworkOptionsModel() = default;

// Settings kept per product, each with its default. "IP First" and the alternative server are not
// listed, as BuildCommunicateInfo and LoadAutoAlterServerType read them by themselves. The table
// is static so that the returned span stays valid.
std::span<const TSetting<TmtNetworkOptionsModel>> TmtNetworkOptionsModel::ProductSettings()
{
    static const TSetting<TmtNetworkOptionsModel> table[] = {
        Setting<&TmtNetworkOptionsModel::FAdminMode>(kAdminMode, false),
        Setting<&TmtNetworkOptionsModel::FServiceServer>(kServiceServer, mtNetTypeServiceServer),
        Setting<&TmtNetworkOptionsModel::FConnectionServerType>(kConnectionServerType, mtcstAuto),
        Setting<&TmtNetworkOptionsModel::FAutoDownloadProduct>(kAutoDownloadProduct, true),
    };
    return table;
}

// Settings kept under the shared network key. A setting listed here must also be written through
// SharedStore() by its setter, or the next Load will not find it.
std::span<const TSetting<TmtNetworkOptionsModel>> TmtNetworkOptionsModel::SharedSettings()
{
    static const TSetting<TmtNetworkOptionsModel> table[] = {
        Setting<&TmtNetworkOptionsModel::FUseATCPConn>(kUseATCPConn, false),
        Setting<&TmtNetworkOptionsModel::FIEAddr>(kIEAddr, QString()),
        Setting<&TmtNetworkOptionsModel::FIEPort>(kIEPort, QString()),
        Setting<&TmtNetworkOptionsModel::FIEUser>(kIEUser, QString()),
        ProtectedText<&TmtNetworkOptionsModel::FIEPass>(kIEPass),
        Setting<&TmtNetworkOptionsModel::FTCPProtocol>(kTCPProtocol, QString()),
        Setting<&TmtNetworkOptionsModel::FTCPAddr>(kTCPAddr, QString()),
        Setting<&TmtNetworkOptionsModel::FTCPPort>(kTCPPort, QString()),
        Setting<&TmtNetworkOptionsModel::FTCPUser>(kTCPUser, QString()),
        ProtectedText<&TmtNetworkOptionsModel::FTCPPass>(kTCPPass),
        Setting<&TmtNetworkOptionsModel::FSSLUse>(kSSLUse, false),
        Setting<&TmtNetworkOptionsModel::FAuthSchemes>(kAuthSchemes, 0),
        Setting<&TmtNetworkOptionsModel::FAuthSchemesReal>(kAuthSchemesReal, 0),
        Setting<&TmtNetworkOptionsModel::FUserDefineIP>(kUserDefineIP, QString()),
    };
    return table;
}

// The order matters: the record is built last, because it copies the fields and needs the
// alternative server to resolve the automatic choice.
void TmtNetworkOptionsModel::Load()
{
    LoadSettings(*this, ProductStore(), ProductSettings());
    LoadSettings(*this, SharedStore(), SharedSettings());
    LoadAutoAlterServerType();
    BuildCommunicateInfo();
}

// The alternative server that the connection test chose holds for seven days;
// after that the main server is tried again.
void TmtNetworkOptionsModel::LoadAutoAlterServerType()
{
    // Set first, so that both early returns below leave the main server chosen.
    FAutoAlterServerType = mtcstMainServer;
    const TSettingsStore store = ProductStore();
    // The expiry date marks whether an alternative exists; without it a stored server type is not
    // even read.
    if (!store.Exists(QLatin1String(kAlternativeServerExpiredDate)))
        return;
    // An alternative set at 45000.5 is kept up to and including 45007.5; a load at 45007.6 removes
    // it.
    if (Now() > store.ReadFloat(QLatin1String(kAlternativeServerExpiredDate), 0.0)) {
        // Both values go together, so the next load ends at the test above.
        store.Delete(QLatin1String(kAlternativeServerExpiredDate));
        store.Delete(QLatin1String(kAutoAlterServerType));
        return;
    }
    FAutoAlterServerType = store.ReadOrdinal(QLatin1String(kAutoAlterServerType), mtcstAlterServer1, mtcstAlterServer2);
}

void TmtNetworkOptionsModel::BuildCommunicateInfo()
{
    TmtCommunicateInfo &info = *FCommunicateInfo;
    // Read from the store at each build, since no field of the model holds it.
    info.IPFirst = ProductStore().ReadBool(QLatin1String(kIPFirst), false);
    info.AdminMode = FAdminMode;
    info.ServiceServer = FServiceServer;
    info.UserDefineIP = FUserDefineIP;
    // A rebuild also drops any temporary server that was put into the record.
    info.TempServerConnection = false;
    info.TempServerIPOrDomain.clear();
    // The automatic choice is replaced by a concrete server here. With mtcstAuto and no valid
    // alternative the record gets mtcstMainServer after a load; a fixed choice is copied and the
    // alternative ignored.
    info.ConnectionServerType = FConnectionServerType != mtcstAuto ? FConnectionServerType : FAutoAlterServerType;

    // The proxy data is overwritten in place, so pointers to it, such as the one in the record,
    // stay good.
    TmtProxyInfo &proxy = *FProxyInfo;
    proxy.UseATCPConn = FUseATCPConn;
    proxy.SSLUse = FSSLUse;
    proxy.IEAddr = FIEAddr;
    proxy.IEPort = FIEPort;
    proxy.IEUser = FIEUser;
    proxy.IEPass = FIEPass;
    proxy.TCPProtocol = FTCPProtocol;
    proxy.TCPAddr = FTCPAddr;
    proxy.TCPPort = FTCPPort;
    proxy.TCPUser = FTCPUser;
    proxy.TCPPass = FTCPPass;
    // The scheme actually in use, never the index of the list with "Auto Detect".
    proxy.AuthSchemes = FAuthSchemesReal;
}

// Compares the fields that SaveSettings writes. A new option has to be added in both places: if it
// is missing here, changing it alone saves nothing. The service server and the user-defined IP are
// not part of the comparison.
bool TmtNetworkOptionsModel::DiffersFrom(const TmtrNetworkOption &AData) const
{
    return AData.UseATCPConn != FUseATCPConn || AData.IEAddr != FIEAddr || AData.IEPort != FIEPort
           || AData.IEUser != FIEUser || AData.IEPass != FIEPass || AData.TCPProtocol != FTCPProtocol
           || AData.TCPAddr != FTCPAddr || AData.TCPPort != FTCPPort || AData.TCPUser != FTCPUser
           || AData.TCPPass != FTCPPass || AData.SSLUse != FSSLUse || AData.AuthSchemes != FAuthSchemes
           || AData.AuthSchemesReal != FAuthSchemesReal || AData.ConnectionServerType != FConnectionServerType
           || AData.AutoDownloadProduct != FAutoDownloadProduct;
}

void TmtNetworkOptionsModel::SaveSettings(const TmtrNetworkOption &ANetworkOptionData)
{
    // Unchanged options cause neither a write nor a call of OnChanged.
    if (!DiffersFrom(ANetworkOptionData))
        return;
    // One difference is enough to write all options again, not just the one that changed.
    SetUseATCPConn(ANetworkOptionData.UseATCPConn);
    SetIEAddr(ANetworkOptionData.IEAddr);
    SetIEPort(ANetworkOptionData.IEPort);
    SetIEUser(ANetworkOptionData.IEUser);
    SetIEPass(ANetworkOptionData.IEPass);
    SetTCPProtocol(ANetworkOptionData.TCPProtocol);
    SetTCPAddr(ANetworkOptionData.TCPAddr);
    SetTCPPort(ANetworkOptionData.TCPPort);
    SetTCPUser(ANetworkOptionData.TCPUser);
    SetTCPPass(ANetworkOptionData.TCPPass);
    SetSSLUse(ANetworkOptionData.SSLUse);
    SetAuthSchemes(ANetworkOptionData.AuthSchemes);
    SetAuthSchemesReal(ANetworkOptionData.AuthSchemesReal);
    SetConnectionServerType(ANetworkOptionData.ConnectionServerType);
    SetAutoDownloadProduct(ANetworkOptionData.AutoDownloadProduct);
    // Called after the last setter, so the handler sees the complete new set. The record is not
    // rebuilt here, so a handler that needs it up to date cannot count on this method.
    if (OnChanged)
        OnChanged(*this);
}

// Like the other setters, this writes the store first and the field second, so a write that raises
// leaves the field at its old value. Called directly, a setter does not trigger OnChanged.
void TmtNetworkOptionsModel::SetServiceServer(TmtNetworkType AValue)
{
    ProductStore().WriteInteger(QLatin1String(kServiceServer), AValue);
    FServiceServer = AValue;
}

// The choice is stored as made, mtcstAuto included; it becomes a concrete server only in
// BuildCommunicateInfo.
void TmtNetworkOptionsModel::SetConnectionServerType(TmtConnectionServerType AValue)
{
    ProductStore().WriteInteger(QLatin1String(kConnectionServerType), AValue);
    FConnectionServerType = AValue;
}

void TmtNetworkOptionsModel::SetAutoDownloadProduct(bool AValue)
{
    ProductStore().WriteBool(QLatin1String(kAutoDownloadProduct), AValue);
    FAutoDownloadProduct = AValue;
}

// Stores the server together with its expiry, because LoadAutoAlterServerType ignores one without
// the other. Each call starts the seven days anew, even for the same server.
void TmtNetworkOptionsModel::SetAutoAlterServerType(TmtConnectionServerType AValue)
{
    ProductStore().WriteInteger(QLatin1String(kAutoAlterServerType), AValue);
    ProductStore().WriteFloat(QLatin1String(kAlternativeServerExpiredDate), Now() + kAlternativeServerDays);
    FAutoAlterServerType = AValue;
}

void TmtNetworkOptionsModel::SetUseATCPConn(bool AValue)
{
    SharedStore().WriteBool(QLatin1String(kUseATCPConn), AValue);
    FUseATCPConn = AValue;
}

void TmtNetworkOptionsModel::SetIEAddr(const QString &AValue)
{
    SharedStore().WriteString(QLatin1String(kIEAddr), AValue);
    FIEAddr = AValue;
}

void TmtNetworkOptionsModel::SetIEPort(const QString &AValue)
{
    SharedStore().WriteString(QLatin1String(kIEPort), AValue);
    FIEPort = AValue;
}

void TmtNetworkOptionsModel::SetIEUser(const QString &AValue)
{
    SharedStore().WriteString(QLatin1String(kIEUser), AValue);
    FIEUser = AValue;
}

void TmtNetworkOptionsModel::SetIEPass(const QString &AValue)
{
    // Not a plain WriteString: the entry in SharedSettings reads this value back with
    // ReadProtectedText.
    WriteProtectedText(kNetworkSharedKey, QLatin1String(kIEPass), AValue);
    FIEPass = AValue;
}

void TmtNetworkOptionsModel::SetTCPProtocol(const QString &AValue)
{
    SharedStore().WriteString(QLatin1String(kTCPProtocol), AValue);
    FTCPProtocol = AValue;
}

void TmtNetworkOptionsModel::SetTCPAddr(const QString &AValue)
{
    SharedStore().WriteString(QLatin1String(kTCPAddr), AValue);
    FTCPAddr = AValue;
}

void TmtNetworkOptionsModel::SetTCPPort(const QString &AValue)
{
    SharedStore().WriteString(QLatin1String(kTCPPort), AValue);
    FTCPPort = AValue;
}

void TmtNetworkOptionsModel::SetTCPUser(const QString &AValue)
{
    SharedStore().WriteString(QLatin1String(kTCPUser), AValue);
    FTCPUser = AValue;
}

void TmtNetworkOptionsModel::SetTCPPass(const QString &AValue)
{
    // Protected in the same way as the other password, and under the same shared key.
    WriteProtectedText(kNetworkSharedKey, QLatin1String(kTCPPass), AValue);
    FTCPPass = AValue;
}

void TmtNetworkOptionsModel::SetSSLUse(bool AValue)
{
    SharedStore().WriteBool(QLatin1String(kSSLUse), AValue);
    FSSLUse = AValue;
}

// Holds the entry picked in the list, which may be "Auto Detect". This value does not reach the
// proxy data.
void TmtNetworkOptionsModel::SetAuthSchemes(std::int32_t AValue)
{
    SharedStore().WriteInteger(QLatin1String(kAuthSchemes), AValue);
    FAuthSchemes = AValue;
}

// The scheme that BuildCommunicateInfo copies into the proxy data. It is kept apart from the
// picked entry, so that a detected scheme does not overwrite the user's choice.
void TmtNetworkOptionsModel::SetAuthSchemesReal(std::int32_t AValue)
{
    SharedStore().WriteInteger(QLatin1String(kAuthSchemesReal), AValue);
    FAuthSchemesReal = AValue;
}

// SaveSettings does not cover this value, so it changes only through this setter or a load.
void TmtNetworkOptionsModel::SetUserDefineIP(const QString &AValue)
{
    SharedStore().WriteString(QLatin1String(kUserDefineIP), AValue);
    FUserDefineIP = AValue;
}
