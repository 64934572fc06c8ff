#pragma once

// The client of the online service: it stamps a "Request" document with the
// attributes that every request carries, seals it (zlib, AES-256, Base64),
// sends it to the service listener as a form POST or a multipart upload and
// opens the reply. It also offers plain GET and form POST for the exchanges
// that are not Request documents.
//
// Every exchange that gets no usable reply leaves its own code in
// ResponseCode (TmteTransportError) and its reason in ErrMsg, so that a
// failure never reads as the success of an earlier request.

#include "HttpComponent.h"
#include "mtDistanceService.h"
#include "mtAES256.h"
#include "mtTypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TmtSignIn;

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

// Codes of exchanges that ended without a reply of the service; the service's
// own codes lie below 900.
enum TmteTransportError : int {
    mtteSealFailed = 901, // the request could not be sealed and was not sent
    mtteBusy = 902, // the client is in an exchange already
    mtteConnectionFailed = 903, // no connection with the listener
    mtteTimedOut = 904, // no reply within the time-out
    mtteHttpError = 905, // the listener answered with an HTTP failure status
    mtteEmptyReply = 906, // the listener answered with an empty body
    mtteReplyTooLarge = 907, // the reply exceeds the transfer limit
    mtteReplyDamaged = 908, // the reply does not open under the service key
    mtteCertificateRejected = 909, // the listener's certificate is not trusted
    mtteProxyFailed = 910, // the proxy or firewall does not pass the exchange
    mtteBadSettings = 911, // no listener address, or connection settings that cannot be used
    mtteReplyUnreadable = 912, // the opened reply is no document with a numeric "code"
};

// What a request method does when the service has ended the session (224).
enum class TmteSessionEndReaction {
    Ignore, // the reply is only read
    Disconnect, // the sign-in model turns disconnected
    SignInAgain, // disconnected, and unless silent the sign-in opens again
};

class TmtCommunicator : public QObject
{
public:
    // The reply code of success and of a session the service has ended.
    static constexpr int kResponseOK = 100;
    static constexpr int kResponseSessionEnded = 224;
    // The message shown when a payload does not seal or open.
    static const QString kDamagedTransferMessage;

    explicit TmtCommunicator(QObject *AOwner = nullptr);
    ~TmtCommunicator() override;

    bool forTest() const { return FForTest; }
    // 10 seconds and 1,024,000 bytes when true, 30 seconds and 7,168,000
    // bytes when false, for the three components; redirects are followed.
    void SetforTest(bool AValue);
    bool SilentMode() const { return FSilentMode; }
    void SetSilentMode(bool AValue) { FSilentMode = AValue; }
    bool UseByteListener() const { return FUseByteListener; }
    void SetUseByteListener(bool AValue) { FUseByteListener = AValue; }
    TmtSignIn *SignInModel() const { return FSignInModel; }
    void SetSignInModel(TmtSignIn *AModel) { FSignInModel = AModel; }
    PmtCommunicateInfo CommunicateInfo() const { return FCommunicateInfo; }
    void SetCommunicateInfo(PmtCommunicateInfo AInfo) { FCommunicateInfo = AInfo; }

    QString CUID() const { return FCUID; }
    void SetCUID(const QString &AValue) { FCUID = AValue; }
    QString SUBCUID() const { return FSUBCUID; }
    void SetSUBCUID(const QString &AValue) { FSUBCUID = AValue; }
    QString PRODUCT_CODE() const { return FProductCode; }
    void SetPRODUCT_CODE(const QString &AValue) { FProductCode = AValue; }
    QString PRODUCT_BUILD() const { return FProductBuild; }
    void SetPRODUCT_BUILD(const QString &AValue) { FProductBuild = AValue; }
    QString PRODUCT_NAME() const { return FProductName; }
    void SetPRODUCT_NAME(const QString &AValue) { FProductName = AValue; }

    QString FullResponseString() const { return FFullResponseString; }
    int ResponseCode() const { return FResponseCode; }
    QString ErrMsg() const { return FErrMsg; }

    // Handed to the GET component for downloads into a file.
    std::function<void(QObject *, int, qint64, int, const QByteArray &)> OnTransfer;
    std::function<void(QObject *, int)> OnEndTransfer;
    // Every error of the three HTTP components: sender, code, description.
    std::function<void(QObject *, int, const QString &)> OnError;

    // Stamps the root of a request document (attributes in the fixed order,
    // then "SystemInfo" when asked for and "SessionsJson" with a sign-in model).
    void SetDefaultRequestAttribute(const QString &Method, pugi::xml_node ANode, bool IncludeSystemInfo,
                                    bool AisShipNet, bool Rhumbline, int VeerInterval,
                                    TmtBypassSECAType ABypassSECAType, long double ABypassSECAOptimizedRatio,
                                    bool AUseLocalECA, bool AUseChinaLocalECA);
    // The stamp of a request that has nothing to do with routes.
    void SetDefaultRequestAttribute(const QString &Method, pugi::xml_node ANode, bool IncludeSystemInfo);

    // Seals and sends one request text; the opened reply text, or the empty
    // text when the exchange failed (ResponseCode and ErrMsg then tell why).
    QString SendData(const QString &ARequestData);

    // The text of a request document as it is sent: its lines joined by CR LF,
    // beginning with the XML declaration.
    static QString RequestText(const pugi::xml_document &ADocument);
    // Sends the document and reads the reply's "code" into ResponseCode and
    // "message" into ErrMsg. Null when no reply came. A reply that is not a
    // document with a numeric "code" raises delphi::EConvertError (after
    // setting mtteReplyUnreadable). Code 224 acts as AOnSessionEnd says.
    std::shared_ptr<pugi::xml_document> SendRequest(const pugi::xml_document &ARequest,
                                                    TmteSessionEndReaction AOnSessionEnd);
    // Sends GETDIST and returns the result sets of a reply with code 100, in
    // the order of bypass kind 0 to 3 (kinds the reply lacks are skipped);
    // empty for an empty reply or another code. Code 224 is left to the caller.
    std::vector<std::unique_ptr<TDistanceData>> GetDistanceResponse(const TmtGetDistanceParams &AGetDistanceParams);
    // The name under which a "DEC:<latitude> <longitude>" entry is sent: "35.5S 139.75E".
    static QString CoordinateEntryName(const QString &AEntry);

    // Whether the service answers: "CheckNetwork" answered with code 100.
    bool CheckNetwork();

    // Signs the sign-in model's user in ("LOGIN", with the custom value when
    // it is not blank); unless silent the reply is shown. Code 100: the
    // session and the reply's facts go to the model and the web-page host
    // becomes the reply's "alterDomain" (the default host when it is blank);
    // true. Code 224: the model turns disconnected and, unless silent, the
    // sign-in opens again. False for any other code and without a sign-in
    // model. The caller sets Connected. A reply without a readable code
    // raises delphi::EConvertError.
    bool SignIn(const QString &ACustomValue);
    // A one-time single-sign-on id for the web pages ("GETSSOID"); empty when
    // the model is not connected (nothing is sent) or the request fails.
    // Nothing is shown; code 224 turns the model disconnected and, unless
    // silent, opens the sign-in again.
    QString GetSSID();

    // GET with the current settings; AuthSchemes 0 or more replaces the server
    // and the proxy scheme of the settings. Empty at once without settings; failures raise
    // plat::EHttpError or the settings' conversion error to the caller.
    QString Get(const QString &AURL, int AuthSchemes);
    // GET into the file, which is replaced only by a whole body.
    void Get(const QString &AURL, const QString &ALocalFile);
    // Submit the POST component's variables; the caller has called Reset,
    // SetNetworkEnv and AddFormVar.
    QString Post(const QString &AURL);
    QByteArray PostRawByteStr(const QString &AURL);
    void AddFormVar(const QString &VarName, const QString &VarValue);
    void Reset();
    // Applies the current settings to all three components.
    void SetNetworkEnv();

private:
    // One exchange of the sealed payload with the listener; the body, or an
    // empty array after setting the failure's code and reason.
    QByteArray PostDataToServer(const QByteArray &APayload, bool ABase64);
    void EndSession(TmteSessionEndReaction AReaction);
    void Fail(int ACode, const QString &AMessage);
    void ShowCommunicatorError(const QString &AText) const;
    void AddSystemInfo(pugi::xml_node ARoot) const;
    void BuildGetDistanceRequest(pugi::xml_node ARoot, const TmtGetDistanceParams &AParams);
    void Bind(plat::HttpComponent &AComponent);

    plat::Http *FHttp;
    plat::WebForm *FWebForm;
    plat::WebUpload *FWebUpload;
    std::unique_ptr<TmtAES256> FAES256;
    PmtCommunicateInfo FCommunicateInfo = nullptr;
    bool FForTest = false;
    QString FCUID;
    QString FSUBCUID;
    QString FProductCode;
    QString FProductBuild;
    QString FFullResponseString;
    int FResponseCode = 0;
    QString FErrMsg;
    TmtSignIn *FSignInModel = nullptr;
    QString FProductName;
    bool FUseByteListener = false;
    bool FSilentMode = false;
};
