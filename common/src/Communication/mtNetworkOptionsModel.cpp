#include "mtNetworkOptionsModel.h"

#include "EnumOrdinals.h"

#include "DelphiNumerics.h"
#include "ProtectedRegistryText.h"
#include "mtRegUtils.h"

#include <QDateTime>

namespace {

constexpr double kAlternativeServerDays = 7.0;

const QString kAdminMode = QStringLiteral("AdminMode");
const QString kServiceServer = QStringLiteral("ServiceServer");
const QString kConnectionServerType = QStringLiteral("ConnectionServerType");
const QString kAutoDownloadProduct = QStringLiteral("AutoDownloadProduct");
const QString kIPFirst = QStringLiteral("IP First");
const QString kAutoAlterServerType = QStringLiteral("AutoAlterServerType");
const QString kAlternativeServerExpiredDate = QStringLiteral("Alternative Server Expired Date");
const QString kUseATCPConn = QStringLiteral("UseATCPConn");
const QString kIEAddr = QStringLiteral("IEAddr");
const QString kIEPort = QStringLiteral("IEPort");
const QString kIEUser = QStringLiteral("IEUser");
const QString kIEPass = QStringLiteral("IEPass");
const QString kTCPProtocol = QStringLiteral("TCPProtocol");
const QString kTCPAddr = QStringLiteral("TCPAddr");
const QString kTCPPort = QStringLiteral("TCPPort");
const QString kTCPUser = QStringLiteral("TCPUser");
const QString kTCPPass = QStringLiteral("TCPPass");
const QString kSSLUse = QStringLiteral("SSLUse");
const QString kAuthSchemes = QStringLiteral("AuthSchemes");
const QString kAuthSchemesReal = QStringLiteral("AuthSchemesReal");
const QString kUserDefineIP = QStringLiteral("UserDefineIP");

delphi::TDateTime Now()
{
    return delphi::FromQDateTime(QDateTime::currentDateTime());
}

QString ReadShared(const QString &AName)
{
    QString value;
    RegReadString(kNetworkSharedKey, AName, QString(), value, HKEY_CURRENT_USER);
    return value;
}

// Enumerations are stored by their ordinal; ALast is the last member.
template <typename TEnum>
TEnum ReadOrdinal(const QString &AKey, const QString &AName, TEnum ADefault, TEnum ALast)
{
    return OrdinalOrDefault(RegReadInteger(AKey, AName, ADefault, HKEY_CURRENT_USER), ALast, ADefault);
}

} // namespace

TmtNetworkOptionsModel::TmtNetworkOptionsModel(QObject *AOwner)
    : QObject(AOwner)
    , FProxyInfo(std::make_unique<TmtProxyInfo>())
    , FCommunicateInfo(std::make_unique<TmtCommunicateInfo>())
{
    FCommunicateInfo->ProxyInfo = FProxyInfo.get();
}

TmtNetworkOptionsModel::~TmtNetworkOptionsModel() = default;

void TmtNetworkOptionsModel::Load()
{
    FAdminMode = RegReadBool(FREG_KEY, kAdminMode, false, HKEY_CURRENT_USER);
    FServiceServer = ReadOrdinal(FREG_KEY, kServiceServer, mtNetTypeServiceServer, mtNetTypeTestServer4);
    FConnectionServerType = ReadOrdinal(FREG_KEY, kConnectionServerType, mtcstAuto, mtcstAlterServer2);
    FAutoDownloadProduct = RegReadBool(FREG_KEY, kAutoDownloadProduct, true, HKEY_CURRENT_USER);
    FUseATCPConn = RegReadBool(kNetworkSharedKey, kUseATCPConn, false, HKEY_CURRENT_USER);
    FIEAddr = ReadShared(kIEAddr);
    FIEPort = ReadShared(kIEPort);
    FIEUser = ReadShared(kIEUser);
    FIEPass = ReadProtectedText(kNetworkSharedKey, kIEPass, HKEY_CURRENT_USER);
    FTCPProtocol = ReadShared(kTCPProtocol);
    FTCPAddr = ReadShared(kTCPAddr);
    FTCPPort = ReadShared(kTCPPort);
    FTCPUser = ReadShared(kTCPUser);
    FTCPPass = ReadProtectedText(kNetworkSharedKey, kTCPPass, HKEY_CURRENT_USER);
    FSSLUse = RegReadBool(kNetworkSharedKey, kSSLUse, false, HKEY_CURRENT_USER);
    FAuthSchemes = RegReadInteger(kNetworkSharedKey, kAuthSchemes, 0, HKEY_CURRENT_USER);
    FAuthSchemesReal = RegReadInteger(kNetworkSharedKey, kAuthSchemesReal, 0, HKEY_CURRENT_USER);
    FUserDefineIP = ReadShared(kUserDefineIP);
    LoadAutoAlterServerType();
    BuildCommunicateInfo();
}

// The alternative server that the connection test chose holds for seven days;
// after that the main server is tried again.
void TmtNetworkOptionsModel::LoadAutoAlterServerType()
{
    FAutoAlterServerType = mtcstMainServer;
    if (!RegValueExists(FREG_KEY, kAlternativeServerExpiredDate, HKEY_CURRENT_USER))
        return;
    if (Now() > RegReadFloat(FREG_KEY, kAlternativeServerExpiredDate, 0.0, HKEY_CURRENT_USER)) {
        RegDeleteValue(FREG_KEY, kAlternativeServerExpiredDate, HKEY_CURRENT_USER);
        RegDeleteValue(FREG_KEY, kAutoAlterServerType, HKEY_CURRENT_USER);
        return;
    }
    FAutoAlterServerType = ReadOrdinal(FREG_KEY, kAutoAlterServerType, mtcstAlterServer1, mtcstAlterServer2);
}

void TmtNetworkOptionsModel::BuildCommunicateInfo()
{
    TmtCommunicateInfo &info = *FCommunicateInfo;
    info.IPFirst = RegReadBool(FREG_KEY, kIPFirst, false, HKEY_CURRENT_USER);
    info.AdminMode = FAdminMode;
    info.ServiceServer = FServiceServer;
    info.UserDefineIP = FUserDefineIP;
    info.TempServerConnection = false;
    info.TempServerIPOrDomain.clear();
    info.ConnectionServerType = FConnectionServerType != mtcstAuto ? FConnectionServerType : FAutoAlterServerType;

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
    if (!DiffersFrom(ANetworkOptionData))
        return;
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
    if (OnChanged)
        OnChanged(*this);
}

void TmtNetworkOptionsModel::SetServiceServer(TmtNetworkType AValue)
{
    RegWriteInteger(FREG_KEY, kServiceServer, AValue, HKEY_CURRENT_USER);
    FServiceServer = AValue;
}

void TmtNetworkOptionsModel::SetConnectionServerType(TmtConnectionServerType AValue)
{
    RegWriteInteger(FREG_KEY, kConnectionServerType, AValue, HKEY_CURRENT_USER);
    FConnectionServerType = AValue;
}

void TmtNetworkOptionsModel::SetAutoDownloadProduct(bool AValue)
{
    RegWriteBool(FREG_KEY, kAutoDownloadProduct, AValue, HKEY_CURRENT_USER);
    FAutoDownloadProduct = AValue;
}

void TmtNetworkOptionsModel::SetAutoAlterServerType(TmtConnectionServerType AValue)
{
    RegWriteInteger(FREG_KEY, kAutoAlterServerType, AValue, HKEY_CURRENT_USER);
    RegWriteFloat(FREG_KEY, kAlternativeServerExpiredDate, Now() + kAlternativeServerDays, HKEY_CURRENT_USER);
    FAutoAlterServerType = AValue;
}

void TmtNetworkOptionsModel::SetUseATCPConn(bool AValue)
{
    RegWriteBool(kNetworkSharedKey, kUseATCPConn, AValue, HKEY_CURRENT_USER);
    FUseATCPConn = AValue;
}

void TmtNetworkOptionsModel::SetIEAddr(const QString &AValue)
{
    RegWriteString(kNetworkSharedKey, kIEAddr, AValue, HKEY_CURRENT_USER);
    FIEAddr = AValue;
}

void TmtNetworkOptionsModel::SetIEPort(const QString &AValue)
{
    RegWriteString(kNetworkSharedKey, kIEPort, AValue, HKEY_CURRENT_USER);
    FIEPort = AValue;
}

void TmtNetworkOptionsModel::SetIEUser(const QString &AValue)
{
    RegWriteString(kNetworkSharedKey, kIEUser, AValue, HKEY_CURRENT_USER);
    FIEUser = AValue;
}

void TmtNetworkOptionsModel::SetIEPass(const QString &AValue)
{
    WriteProtectedText(kNetworkSharedKey, kIEPass, AValue, HKEY_CURRENT_USER);
    FIEPass = AValue;
}

void TmtNetworkOptionsModel::SetTCPProtocol(const QString &AValue)
{
    RegWriteString(kNetworkSharedKey, kTCPProtocol, AValue, HKEY_CURRENT_USER);
    FTCPProtocol = AValue;
}

void TmtNetworkOptionsModel::SetTCPAddr(const QString &AValue)
{
    RegWriteString(kNetworkSharedKey, kTCPAddr, AValue, HKEY_CURRENT_USER);
    FTCPAddr = AValue;
}

void TmtNetworkOptionsModel::SetTCPPort(const QString &AValue)
{
    RegWriteString(kNetworkSharedKey, kTCPPort, AValue, HKEY_CURRENT_USER);
    FTCPPort = AValue;
}

void TmtNetworkOptionsModel::SetTCPUser(const QString &AValue)
{
    RegWriteString(kNetworkSharedKey, kTCPUser, AValue, HKEY_CURRENT_USER);
    FTCPUser = AValue;
}

void TmtNetworkOptionsModel::SetTCPPass(const QString &AValue)
{
    WriteProtectedText(kNetworkSharedKey, kTCPPass, AValue, HKEY_CURRENT_USER);
    FTCPPass = AValue;
}

void TmtNetworkOptionsModel::SetSSLUse(bool AValue)
{
    RegWriteBool(kNetworkSharedKey, kSSLUse, AValue, HKEY_CURRENT_USER);
    FSSLUse = AValue;
}

void TmtNetworkOptionsModel::SetAuthSchemes(std::int32_t AValue)
{
    RegWriteInteger(kNetworkSharedKey, kAuthSchemes, AValue, HKEY_CURRENT_USER);
    FAuthSchemes = AValue;
}

void TmtNetworkOptionsModel::SetAuthSchemesReal(std::int32_t AValue)
{
    RegWriteInteger(kNetworkSharedKey, kAuthSchemesReal, AValue, HKEY_CURRENT_USER);
    FAuthSchemesReal = AValue;
}

void TmtNetworkOptionsModel::SetUserDefineIP(const QString &AValue)
{
    RegWriteString(kNetworkSharedKey, kUserDefineIP, AValue, HKEY_CURRENT_USER);
    FUserDefineIP = AValue;
}
