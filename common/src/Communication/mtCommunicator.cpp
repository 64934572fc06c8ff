/*
 * Carries requests to the service as sealed XML and brings back the opened replies. A request
 * method builds a document, SetDefaultRequestAttribute stamps its root, and SendRequest passes it
 * through SendData, which seals it, and PostDataToServer, which sends it. Failures that Fail
 * records in FResponseCode and FErrMsg come back as an empty value, so a caller tests the reply
 * first and the code second. Both fields belong to the latest exchange. Get, Post and their kin
 * bypass the sealing and use the HTTP components directly.
 */
#include "mtCommunicator.h"

#include "AnsiCodePage.h"
#include "DelphiFormat.h"
#include "DelphiNumerics.h"
#include "InstallationSettings.h"
#include "Ui.h"
#include "krLog.h"
#include "mtError.h"
#include "mtResponseMessage.h"
#include "mtURL.h"
#include "mtSignIn.h"
#include "mtSystemInfo.h"
#include "mtUtils.h"
#include "mtUtilsForCommunicator.h"

#include <QCoreApplication>
#include <QThread>

#include <pugixml.hpp>

#include <cmath>
#include <sstream>

const QString TmtCommunicator::kDamagedTransferMessage =
    QStringLiteral("Bad internet connection. Transferred files have been damaged.");

namespace {

const QString kLogName = QStringLiteral("TmtCommunicator");

// SetforTest alone applies these: the pair of 10 and 1024000 for a test, that of 30 and 7168000
// otherwise.
constexpr int kTestTimeout = 10;
constexpr qint64 kTestTransferLimit = 1024000;
constexpr int kTimeout = 30;
constexpr qint64 kTransferLimit = 7168000;

// Sets the attribute in place when the root has it already, so that a
// request method that sets a stamped attribute again keeps its position.
void SetAttribute(pugi::xml_node ANode, const char *AName, const QString &AValue)
{
    // pugixml answers a missing attribute with an empty handle that tests false. set_value copies
    // the text, so the temporary UTF-8 bytes need not outlive the call.
    pugi::xml_attribute attribute = ANode.attribute(AName);
    if (!attribute)
        attribute = ANode.append_attribute(AName);
    attribute.set_value(AValue.toUtf8().constData());
}

void AddTextChild(pugi::xml_node AParent, const char *AName, const QString &AText)
{
    AParent.append_child(AName).text().set(AText.toUtf8().constData());
}

// Gives a transport error the response code that Fail records. The switch has no default label and
// names the remaining codes one by one, so that a compiler can warn of an enumerator left out;
// those end in mtteConnectionFailed.
int TransportCodeOf(plat::HttpErrorCode ACode)
{
    switch (ACode) {
    case plat::HttpErrorCode::TimedOut:
        return mtteTimedOut;
    case plat::HttpErrorCode::HttpStatus:
        return mtteHttpError;
    case plat::HttpErrorCode::TransferLimitExceeded:
        return mtteReplyTooLarge;
    case plat::HttpErrorCode::CertificateRejected:
        return mtteCertificateRejected;
    case plat::HttpErrorCode::ProxyFailed:
        return mtteProxyFailed;
    case plat::HttpErrorCode::BadAddress:
    case plat::HttpErrorCode::BadSettings:
        return mtteBadSettings;
    case plat::HttpErrorCode::Busy:
        return mtteBusy;
    case plat::HttpErrorCode::None:
    case plat::HttpErrorCode::ConnectionFailed:
    case plat::HttpErrorCode::LocalFileFailed:
    case plat::HttpErrorCode::Interrupted:
    case plat::HttpErrorCode::Other:
        break;
    }
    return mtteConnectionFailed;
}

// The text through the machine's ANSI code page, as the service expects it.
QString ThroughAnsi(const QString &AText)
{
    return FromAnsi(ToAnsi(AText));
}

} // namespace

TmtCommunicator::TmtCommunicator(QObject *AOwner)
    : QObject(AOwner),
      FHttp(new plat::Http(this)),
      FWebForm(new plat::WebForm(this)),
      FWebUpload(new plat::WebUpload(this)),
      FAES256(std::make_unique<TmtAES256>())
{
    Bind(*FHttp);
    Bind(*FWebForm);
    Bind(*FWebUpload);
}

TmtCommunicator::~TmtCommunicator() = default;

// The lambda looks up OnError when an error occurs, so a handler set or removed after construction
// takes effect without binding again.
void TmtCommunicator::Bind(plat::HttpComponent &AComponent)
{
    AComponent.SetFollowRedirects(true);
    AComponent.OnSSLServerAuthentication = &TmtUtilsForCommunicator::SSLServerAuthentication;
    AComponent.OnError = [this](QObject *ASender, int ACode, const QString &ADescription) {
        if (OnError)
            OnError(ASender, ACode, ADescription);
    };
}

void TmtCommunicator::SetforTest(bool AValue)
{
    FForTest = AValue;
    for (plat::HttpComponent *component :
         {static_cast<plat::HttpComponent *>(FHttp), static_cast<plat::HttpComponent *>(FWebForm),
          static_cast<plat::HttpComponent *>(FWebUpload)}) {
        component->SetFollowRedirects(true);
        component->SetTimeout(AValue ? kTestTimeout : kTimeout);
        component->SetTransferLimit(AValue ? kTestTransferLimit : kTransferLimit);
    }
}

// Stamps the root with the identity, session and route options. Existing attributes are
// overwritten in place, so a caller may set one again afterwards, as SignIn does with userId.
// System information, when wanted, and the sessions are added as children.
void TmtCommunicator::SetDefaultRequestAttribute(const QString &Method, pugi::xml_node ANode, bool IncludeSystemInfo,
                                                 bool AisShipNet, bool Rhumbline, int VeerInterval,
                                                 TmtBypassSECAType ABypassSECAType,
                                                 long double ABypassSECAOptimizedRatio, bool AUseLocalECA,
                                                 bool AUseChinaLocalECA)
{
    TkrLog::Debug(QStringLiteral("SetDefaultRequestAttribute Method [%s]"), {Method}, kLogName);
    const bool remote = mtUtils::IsRemoteSession();
    // The ShipNet token takes precedence over the session of the sign-in model; without ShipNet
    // and without a model the attribute is sent empty.
    QString sessionID;
    if (AisShipNet)
        sessionID = InstallationSettings::ShipNetToken();
    else if (FSignInModel)
        sessionID = FSignInModel->SessionID();

    SetAttribute(ANode, "method", Method);
    SetAttribute(ANode, "cuid", FCUID);
    SetAttribute(ANode, "subcuid", FSUBCUID);
    SetAttribute(ANode, "pcode", FProductCode);
    SetAttribute(ANode, "version", FProductBuild);
    SetAttribute(ANode, "userId", FSignInModel ? FSignInModel->UserID() : QString());
    SetAttribute(ANode, "winUserName", mtUtils::XmlStringEncode(TmtSystemInfo::GetWindowsUserName()));
    SetAttribute(ANode, "hostName", mtUtils::XmlStringEncode(TmtSystemInfo::GetComputerName()));
    SetAttribute(ANode, "winSessionId", TmtSystemInfo::GetWindowsSessionID());
    SetAttribute(ANode, "terminal", delphi::LowerBoolText(remote));
    SetAttribute(ANode, "citrix", delphi::LowerBoolText(remote));
    SetAttribute(ANode, "rhumbline", delphi::LowerBoolText(Rhumbline));
    SetAttribute(ANode, "veerInterval", QString::number(VeerInterval));
    SetAttribute(ANode, "bypassSECAOption", QString::number(static_cast<int>(ABypassSECAType)));
    SetAttribute(ANode, "bypassSECAOptimizedRatio", mtUtils::FloatToStrDot(ABypassSECAOptimizedRatio));
    SetAttribute(ANode, "useLocalECA", delphi::LowerBoolText(AUseLocalECA));
    SetAttribute(ANode, "useChinaLocalECA", delphi::LowerBoolText(AUseChinaLocalECA));
    SetAttribute(ANode, "sessionId", sessionID);

    if (IncludeSystemInfo)
        AddSystemInfo(ANode);
    if (FSignInModel) {
        // Base64 output is plain ASCII, so it needs no XML escaping and fromLatin1 loses nothing.
        const QByteArray sessions = mtUtils::GetSessionsJson(FSignInModel->UserID()).toUtf8().toBase64();
        AddTextChild(ANode, "SessionsJson", QString::fromLatin1(sessions));
    }
}

// For requests that carry no route: no ShipNet, no rhumb line, veer interval 0, mtbpsNon with
// ratio 0, local ECAs on and China's off.
void TmtCommunicator::SetDefaultRequestAttribute(const QString &Method, pugi::xml_node ANode, bool IncludeSystemInfo)
{
    SetDefaultRequestAttribute(Method, ANode, IncludeSystemInfo, false, false, 0, mtbpsNon, 0.0L, true, false);
}

void TmtCommunicator::AddSystemInfo(pugi::xml_node ARoot) const
{
    pugi::xml_node info = ARoot.append_child("SystemInfo");
    AddTextChild(info, "CPUInfo", TmtSystemInfo::GetCPU());
    AddTextChild(info, "RAMInfo", QString::number(TmtSystemInfo::GetRAMSizeNum()));
    AddTextChild(info, "SCRInfo", TmtSystemInfo::GetResolution());
    AddTextChild(info, "OSVersion", TmtSystemInfo::GetOS());
    AddTextChild(info, "OfficeVersion", TmtSystemInfo::GetMSOfficeVersion());
    AddTextChild(info, "DefaultMUA", TmtSystemInfo::GetDefaultMUA());
    AddTextChild(info, "IEVersion", TmtSystemInfo::GetIEVersion());
}

// Saves the document with two-blank indents and turns pugixml's line feeds into CR LF. Line breaks
// at the end are all cut off, since SendData appends one, so the sealed text ends in exactly one.
QString TmtCommunicator::RequestText(const pugi::xml_document &ADocument)
{
    std::ostringstream stream;
    ADocument.save(stream, "  ", pugi::format_default, pugi::encoding_utf8);
    QString text = QString::fromStdString(stream.str());
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    while (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text;
}

// Records and logs, but neither throws nor shows anything; the caller returns its own empty value
// afterwards.
void TmtCommunicator::Fail(int ACode, const QString &AMessage)
{
    FResponseCode = ACode;
    FErrMsg = AMessage;
    TkrLog::Warn(QStringLiteral("Exchange failed [%d] %s"), {ACode, AMessage}, kLogName);
}

// Gives the opened reply, or an empty text after Fail has recorded the cause. Sealing, sending and
// opening must agree on the form of the payload, so the one flag base64 goes to all three.
QString TmtCommunicator::SendData(const QString &ARequestData)
{
    // Cleared first, so that a code left by the previous exchange is not taken for the outcome of
    // this one.
    FResponseCode = 0;
    FErrMsg.clear();
    const bool base64 = !FUseByteListener;
    QByteArray payload;
    try {
        payload = FAES256->Encrypt_AES256(ThroughAnsi(ARequestData + QStringLiteral("\r\n")), base64);
    } catch (const std::exception &error) {
        // A request that does not seal is not sent at all.
        ShowCommunicatorError(kDamagedTransferMessage);
        Fail(mtteSealFailed, QStringLiteral("The request could not be sealed and was not sent: %1")
                                 .arg(QString::fromUtf8(error.what())));
        return {};
    }

    const QByteArray body = PostDataToServer(payload, base64);
    if (body.isEmpty())
        return {};

    QString reply;
    try {
        reply = FAES256->Decrypt_AES256(body, base64);
    } catch (const std::exception &error) {
        ShowCommunicatorError(kDamagedTransferMessage);
        Fail(mtteReplyDamaged,
             QStringLiteral("The reply of the service does not open: %1").arg(QString::fromUtf8(error.what())));
        return {};
    }
    if (reply.isEmpty()) {
        Fail(mtteEmptyReply, QStringLiteral("The reply of the service holds no text."));
        return {};
    }
    return ThroughAnsi(reply);
}

// Chooses the component by ABase64 and the listener by FUseByteListener; the two fit because
// SendData passes the negation of that member. Base64 text goes out as the form field "request",
// raw bytes as an uploaded file.
QByteArray TmtCommunicator::PostDataToServer(const QByteArray &APayload, bool ABase64)
{
    if (!FCommunicateInfo) {
        Fail(mtteBadSettings, QStringLiteral("The client has no connection settings."));
        return {};
    }
    QString address;
    try {
        address = TmtURL::GetServiceHXSystemListener(*FCommunicateInfo, FUseByteListener);
    } catch (const std::exception &AError) {
        Fail(mtteBadSettings, QStringLiteral("The address of the service listener cannot be read: %1")
                                  .arg(QString::fromUtf8(AError.what())));
        return {};
    }
    plat::HttpComponent *component =
        ABase64 ? static_cast<plat::HttpComponent *>(FWebForm) : static_cast<plat::HttpComponent *>(FWebUpload);
    // Tested before the settings and form fields are touched, as changing them would reach into
    // the exchange that is still running.
    if (component->Busy()) {
        Fail(mtteBusy, QStringLiteral("The client is in an exchange already; the request was not sent."));
        return {};
    }
    QByteArray body;
    try {
        TmtUtilsForCommunicator::SetNetworkEnv(component, FCommunicateInfo, FProductName, FProductBuild);
        if (ABase64) {
            FWebForm->AddFormVar(QStringLiteral("pcode"), FProductCode);
            FWebForm->AddFormVar(QStringLiteral("version"), FProductBuild);
            FWebForm->AddFormVar(QStringLiteral("request"), QString::fromLatin1(APayload));
            TkrLog::Debug(QStringLiteral("PostDataToServer SumbmitTo[%s]"), {address}, kLogName);
            body = FWebForm->SubmitTo(address);
        } else {
            FWebUpload->AddFormVar(QStringLiteral("pcode"), FProductCode);
            FWebUpload->AddFormVar(QStringLiteral("version"), FProductBuild);
            FWebUpload->AddFile(QStringLiteral("file"), QStringLiteral("encbytes"),
                                QStringLiteral("multipart/form-data"), APayload);
            TkrLog::Debug(QStringLiteral("PostDataToServer UploadTo[%s]"), {address}, kLogName);
            body = FWebUpload->Upload(address);
        }
    } catch (const plat::EHttpError &error) {
        // Transport errors keep their kind through TransportCodeOf; other exceptions raised while
        // setting up or sending are put down to the settings.
        Fail(TransportCodeOf(error.Code()), error.Message());
        return {};
    } catch (const std::exception &error) {
        Fail(mtteBadSettings,
             QStringLiteral("The connection settings cannot be used: %1").arg(QString::fromUtf8(error.what())));
        return {};
    }
    if (body.isEmpty())
        Fail(mtteEmptyReply, QStringLiteral("The service listener answered with an empty reply."));
    return body;
}

// Has three outcomes: null when SendData gave no text, with the cause recorded; the reply document
// with its code in FResponseCode, be it OK or not; or delphi::EConvertError when the code is not a
// number. GetSSID catches the last, while CheckNetwork, SignIn and GetDistanceResponse let it
// through.
std::shared_ptr<pugi::xml_document> TmtCommunicator::SendRequest(const pugi::xml_document &ARequest,
                                                                 TmteSessionEndReaction AOnSessionEnd)
{
    FFullResponseString = SendData(RequestText(ARequest));
    if (FFullResponseString.isEmpty())
        return nullptr;
    std::shared_ptr<pugi::xml_document> reply;
    QString code;
    try {
        reply = mtUtils::CreateXMLDocumentFromStr(FFullResponseString);
        code = QString::fromUtf8(reply->document_element().attribute("code").value());
        FResponseCode = delphi::StrToInt(code);
    } catch (const delphi::EConvertError &error) {
        Fail(mtteReplyUnreadable, QStringLiteral("The reply of the service carries no readable code: %1")
                                      .arg(QString::fromUtf8(error.what())));
        throw;
    }
    FErrMsg = QString::fromUtf8(reply->document_element().attribute("message").value());
    if (FResponseCode == kResponseSessionEnded)
        EndSession(AOnSessionEnd);
    return reply;
}

// Does nothing without a sign-in model or with Ignore. Otherwise the model is marked as
// disconnected first, and only SignInAgain on a client that is not silent goes on to Connect.
void TmtCommunicator::EndSession(TmteSessionEndReaction AReaction)
{
    if (!FSignInModel || AReaction == TmteSessionEndReaction::Ignore)
        return;
    FSignInModel->SetConnected(false);
    if (AReaction == TmteSessionEndReaction::SignInAgain && !FSilentMode)
        FSignInModel->Connect(true, nullptr);
}

// Makes a full sealed exchange: true needs a reply that opens and carries kResponseOK. The end of
// a session is ignored, so the check leaves the sign-in state alone.
bool TmtCommunicator::CheckNetwork()
{
    const std::shared_ptr<pugi::xml_document> request = mtUtils::CreateXMLDocument();
    SetDefaultRequestAttribute(QStringLiteral("CheckNetwork"), request->append_child("Request"), false);
    const std::shared_ptr<pugi::xml_document> reply = SendRequest(*request, TmteSessionEndReaction::Ignore);
    return reply && FResponseCode == kResponseOK;
}

// Expects "DEC:" in the entry, which BuildGetDistanceRequest checks, and the latitude right after
// it. For "DEC:-33.5 151.25" start is 4 and blank is 9, so the latitude text is "-33.5" and the
// rest "151.25", and the name becomes "33.5S 151.25E".
QString TmtCommunicator::CoordinateEntryName(const QString &AEntry)
{
    const qsizetype start = AEntry.indexOf(QLatin1String("DEC:")) + 4;
    const qsizetype blank = AEntry.indexOf(QLatin1Char(' '), start);
    const QString latitudeText = AEntry.mid(start, blank < 0 ? -1 : blank - start).trimmed();
    const QString longitudeText = blank < 0 ? QString() : AEntry.mid(blank + 1).trimmed();
    const double latitude = mtUtils::StrToFloatAny(latitudeText);
    const double longitude = mtUtils::StrToFloatAny(longitudeText);
    // The sign moves into the letter, hence abs(). Exactly 0 is not above 0 and takes S or W.
    return QStringLiteral("%1%2 %3%4")
        .arg(mtUtils::FloatToStrDot(std::abs(latitude)), latitude > 0 ? QStringLiteral("N") : QStringLiteral("S"),
             mtUtils::FloatToStrDot(std::abs(longitude)), longitude > 0 ? QStringLiteral("E") : QStringLiteral("W"));
}

void TmtCommunicator::BuildGetDistanceRequest(pugi::xml_node ARoot, const TmtGetDistanceParams &AParams)
{
    SetDefaultRequestAttribute(QStringLiteral("GETDIST"), ARoot, false, AParams.isShipNet, AParams.Rhumbline,
                               AParams.VeerInterval, AParams.BypassSECAType, AParams.BypassSECAOptimizedRatio,
                               AParams.UseLocalECA, AParams.UseChinaLocalECA);
    SetAttribute(ARoot, "reqCoord", QStringLiteral("DEC"));
    SetAttribute(ARoot, "type", AParams.Type_);
    SetAttribute(ARoot, "piracy", QString::number(AParams.AntiPiracyRouteType));
    SetAttribute(ARoot, "rpCount", QString::number(AParams.RPCount));

    pugi::xml_node points = ARoot.append_child("RoutingPoints");
    SetAttribute(points, "canalBlock", AParams.CanalPassOpton);
    SetAttribute(points, "kielAllowed", delphi::LowerBoolText(AParams.CanalKielOption));
    SetAttribute(points, "englishChannel", delphi::LowerBoolText(AParams.UseDoverTSS));

    // The latest routing point, which the Via entries after it belong to: "A", "VIA:B", "C" gives
    // two points, with B below A. It is empty before the first point, and pugixml drops a child
    // added to an empty node, so the loop tests it before adding a Via.
    pugi::xml_node last;
    for (const QString &entry : AParams.PortList) {
        if (last && entry.startsWith(QLatin1String("VIA:"))) {
            SetAttribute(last.append_child("Via"), "name", entry.mid(4));
            continue;
        }
        last = points.append_child("RoutingPoint");
        SetAttribute(last, "name", entry.contains(QLatin1String("DEC:")) ? CoordinateEntryName(entry) : entry);
    }
}

// Sends the request and builds one TDistanceData for each bypass kind that imports from the reply.
// An empty vector means a failed exchange, a code other than kResponseOK, or no kind imported;
// FResponseCode tells the first two from the last.
std::vector<std::unique_ptr<TDistanceData>>
TmtCommunicator::GetDistanceResponse(const TmtGetDistanceParams &AGetDistanceParams)
{
    const std::shared_ptr<pugi::xml_document> request = mtUtils::CreateXMLDocument();
    BuildGetDistanceRequest(request->append_child("Request"), AGetDistanceParams);
    const std::shared_ptr<pugi::xml_document> reply = SendRequest(*request, TmteSessionEndReaction::Ignore);
    std::vector<std::unique_ptr<TDistanceData>> sets;
    if (!reply || FResponseCode != kResponseOK)
        return sets;
    // Fixes the order of the result. Kinds that do not import are left out, so a position does not
    // tell the kind: when only mtbpsNon and mtbpsOptimized import, the latter is at index 1.
    for (const TmtBypassSECAType kind : {mtbpsNon, mtbpsNormal, mtbpsShortest, mtbpsOptimized}) {
        auto set = std::make_unique<TDistanceData>();
        if (!set->ImportResponseXML(*reply, kind))
            continue;
        set->NameLegEnds();
        sets.push_back(std::move(set));
    }
    return sets;
}

// True needs both kResponseOK and a sign-in model to take the session; without a model the request
// is still sent, but the answer is false.
bool TmtCommunicator::SignIn(const QString &ACustomValue)
{
    const std::shared_ptr<pugi::xml_document> request = mtUtils::CreateXMLDocument();
    pugi::xml_node root = request->append_child("Request");
    SetDefaultRequestAttribute(QStringLiteral("LOGIN"), root, true);
    if (FSignInModel) {
        SetAttribute(root, "userId", FSignInModel->UserID());
        SetAttribute(root, "passwd", FSignInModel->Password());
    }
    if (!ACustomValue.trimmed().isEmpty())
        AddTextChild(root, "CustomValue", ACustomValue);

    // The session-end reaction comes after the reply has been shown.
    const std::shared_ptr<pugi::xml_document> reply = SendRequest(*request, TmteSessionEndReaction::Ignore);
    if (!reply)
        return false;
    if (!FSilentMode)
        ShowResponseMessage(FResponseCode, FErrMsg);
    if (FResponseCode == kResponseSessionEnded) {
        EndSession(TmteSessionEndReaction::SignInAgain);
        return false;
    }
    if (FResponseCode != kResponseOK || !FSignInModel)
        return false;
    const pugi::xml_node replyRoot = reply->document_element();
    FSignInModel->SetSessionID(QString::fromUtf8(replyRoot.attribute("sessionId").value()));
    FSignInModel->ApplySession(*reply);
    const QString alterDomain = QString::fromUtf8(replyRoot.attribute("alterDomain").value()).trimmed();
    // An empty alterDomain sets the default host again, so one from an earlier sign-in does not
    // linger.
    TmtURL::SetWebPageHost(alterDomain.isEmpty() ? TmtURL::DefaultWebPageHost() : alterDomain);
    return true;
}

// An empty text covers each way of having no id: not connected, a failed exchange, an unreadable
// code or a refusal.
QString TmtCommunicator::GetSSID()
{
    if (!FSignInModel || !FSignInModel->Connected())
        return {};
    const std::shared_ptr<pugi::xml_document> request = mtUtils::CreateXMLDocument();
    SetDefaultRequestAttribute(QStringLiteral("GETSSOID"), request->append_child("Request"), false);
    std::shared_ptr<pugi::xml_document> reply;
    try {
        reply = SendRequest(*request, TmteSessionEndReaction::SignInAgain);
    } catch (const delphi::EConvertError &) {
        // Logged by the exchange; a page opens without the id.
        return {};
    }
    if (!reply || FResponseCode != kResponseOK)
        return {};
    return QString::fromUtf8(reply->document_element().attribute("ssoId").value());
}

// A negative AuthSchemes keeps what SetNetworkEnv has set up; other values are applied after it,
// so that the caller's choice comes last. Errors of the transfer are not caught here.
QString TmtCommunicator::Get(const QString &AURL, int AuthSchemes)
{
    if (!FCommunicateInfo)
        return {};
    TmtUtilsForCommunicator::SetNetworkEnv(FHttp, FCommunicateInfo, FProductName, FProductBuild);
    if (AuthSchemes >= 0)
        TmtUtilsForCommunicator::SetAuthSchemes(FHttp, AuthSchemes);
    TkrLog::Debug(QStringLiteral("Get [%s]"), {AURL}, kLogName);
    return QString::fromUtf8(FHttp->Get(AURL));
}

void TmtCommunicator::Get(const QString &AURL, const QString &ALocalFile)
{
    TmtUtilsForCommunicator::SetNetworkEnv(FHttp, FCommunicateInfo, FProductName, FProductBuild);
    // Undoes the three settings when the function is left, by an exception too. FHttp is shared
    // with the other Get, whose next download would otherwise still have this file and these
    // handlers set.
    struct LocalFileRelease
    {
        plat::Http &Component;
        ~LocalFileRelease()
        {
            Component.SetLocalFile(QString());
            Component.OnTransfer = nullptr;
            Component.OnEndTransfer = nullptr;
        }
    } release{*FHttp};
    FHttp->SetLocalFile(ALocalFile);
    FHttp->OnTransfer = OnTransfer;
    FHttp->OnEndTransfer = OnEndTransfer;
    TkrLog::Debug(QStringLiteral("Get [%s] LocalFile [%s]"), {AURL, ALocalFile}, kLogName);
    FHttp->Get(AURL);
}

// Submits the web form that AddFormVar fills. No network settings are applied here; SetNetworkEnv
// does that for all three components. The reply is decoded as UTF-8, so data that is not text
// belongs in PostRawByteStr.
QString TmtCommunicator::Post(const QString &AURL)
{
    TkrLog::Debug(QStringLiteral("Post [%s]"), {AURL}, kLogName);
    return QString::fromUtf8(FWebForm->SubmitTo(AURL));
}

QByteArray TmtCommunicator::PostRawByteStr(const QString &AURL)
{
    TkrLog::Debug(QStringLiteral("PostRawByteStr [%s]"), {AURL}, kLogName);
    return FWebForm->SubmitTo(AURL);
}

void TmtCommunicator::AddFormVar(const QString &VarName, const QString &VarValue)
{
    FWebForm->AddFormVar(VarName, VarValue);
}

void TmtCommunicator::Reset()
{
    FWebForm->Reset();
}

void TmtCommunicator::SetNetworkEnv()
{
    for (QObject *component :
         {static_cast<QObject *>(FHttp), static_cast<QObject *>(FWebForm), static_cast<QObject *>(FWebUpload)})
        TmtUtilsForCommunicator::SetNetworkEnv(component, FCommunicateInfo, FProductName, FProductBuild);
}

// Shows the box on the application's thread, and a worker waits until it is closed. The
// application's thread must therefore not be blocked waiting for that worker, or neither would go
// on.
void TmtCommunicator::ShowCommunicatorError(const QString &AText) const
{
    if (FSilentMode)
        return;
    const auto show = [AText] { plat::Ui::Instance().ShowMessageBox(AText, plat::MessageKind::Error, nullptr); };
    QCoreApplication *application = QCoreApplication::instance();
    // On the application's own thread the box is shown directly, because a blocking queued call to
    // the same thread would deadlock; without an application there is no thread to hand it to.
    if (!application || QThread::currentThread() == application->thread())
        show();
    else
        QMetaObject::invokeMethod(application, show, Qt::BlockingQueuedConnection);
}
