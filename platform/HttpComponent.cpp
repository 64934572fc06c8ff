/*
 * Runs blocking HTTP exchanges over libcurl, one at a time for each component. Get, SubmitTo and
 * Upload differ in the body and target they hand to Perform, which sets up a new handle, runs it
 * and turns the outcome into bytes or an EHttpError. During the run libcurl and OpenSSL call back
 * into an Exchange, which stores and counts the data, asks about interruption and settles the
 * certificate question. Its flags are read after the run, so that CodeOf can name a cause that
 * libcurl's own code does not tell.
 */
#include "HttpComponent.h"
#include "SaveFile.h"

#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>

namespace plat {

EHttpError::EHttpError(HttpErrorCode ACode, const QString &AMessage, int AHttpStatus)
    : std::runtime_error(AMessage.toStdString()), FCode(ACode), FHttpStatus(AHttpStatus)
{}

namespace {

void InitialiseCurlOnce()
{
    // The global set-up must be done before the first handle is made; the flag lets threads that
    // start exchanges together wait for a single call.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlHandleDeleter
{
    void operator()(CURL *AHandle) const { curl_easy_cleanup(AHandle); }
};
struct CurlListDeleter
{
    void operator()(curl_slist *AList) const { curl_slist_free_all(AList); }
};
struct CurlMimeDeleter
{
    void operator()(curl_mime *AMime) const { curl_mime_free(AMime); }
};

QString NameText(X509_NAME *AName)
{
    // The memory BIO owns the text it collects, so the result is copied out before the BIO is
    // freed on return.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio || !AName)
        return {};
    X509_NAME_print_ex(bio.get(), AName, 0, XN_FLAG_RFC2253);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QString::fromUtf8(data, static_cast<qsizetype>(size));
}

QByteArray PemOf(X509 *ACertificate)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio || !ACertificate || PEM_write_bio_X509(bio.get(), ACertificate) != 1)
        return {};
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

// Schemes that libcurl cannot carry out map to CURLAUTH_NONE. Callers take that as "send no
// credentials": AddressToSend then strips them from the address and Perform sets no authentication
// option.
long CurlAuthOf(HttpAuthScheme AScheme)
{
    switch (AScheme) {
    case HttpAuthScheme::Basic:
        return CURLAUTH_BASIC;
    case HttpAuthScheme::Digest:
        return CURLAUTH_DIGEST;
    case HttpAuthScheme::Ntlm:
        return CURLAUTH_NTLM;
    case HttpAuthScheme::Negotiate:
        return CURLAUTH_NEGOTIATE;
    case HttpAuthScheme::Proprietary:
    case HttpAuthScheme::None:
    case HttpAuthScheme::OAuth:
        return CURLAUTH_NONE;
    }
    return CURLAUTH_NONE;
}

// The state of one exchange, reached from libcurl's callbacks.
class Exchange
{
public:
    Exchange(HttpComponent &AComponent, qint64 ALimit, QSaveFile *AFile, std::function<bool()> AInterruptCheck)
        : FComponent(AComponent), FLimit(ALimit), FFile(AFile), FInterruptCheck(std::move(AInterruptCheck))
    {}

    static size_t Write(char *AData, size_t ASize, size_t ACount, void *AExchange)
    {
        // An answer smaller than the number of bytes offered makes libcurl end the transfer with a
        // write error. Take returns 0 for that and leaves a flag that tells the reason.
        return static_cast<Exchange *>(AExchange)->Take(AData, ASize * ACount);
    }

    // libcurl's progress callback; a non-zero answer ends the exchange.
    static int Progress(void *AExchange, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Exchange *>(AExchange)->AskInterrupt() ? 1 : 0;
    }

    // libcurl calls this for a new TLS context before the handshake. OpenSSL's verify callback has
    // no argument for user data, so the exchange travels in the context's extra data, where Verify
    // finds it.
    static CURLcode PrepareTls(CURL *, void *ASslContext, void *AExchange)
    {
        SSL_CTX *context = static_cast<SSL_CTX *>(ASslContext);
        SSL_CTX_set_ex_data(context, ContextIndex(), AExchange);
        SSL_CTX_set_verify(context, SSL_VERIFY_PEER, &Exchange::Verify);
        return CURLE_OK;
    }

    void SetHandle(CURL *AHandle) { FHandle = AHandle; }
    QByteArray TakeBody() { return std::move(FBody); }
    qint64 Received() const { return FReceived; }
    bool LimitExceeded() const { return FLimitExceeded; }
    bool FileFailed() const { return FFileFailed; }
    bool Interrupted() const { return FInterrupted; }
    // False also when no certificate was ever judged, as with plain HTTP or a connection that
    // failed earlier.
    bool CertificateRefused() const { return FCertificateDecided && !FCertificateAccepted; }
    QString CertificateStatus() const { return FCertificateStatus; }

private:
    static int ContextIndex()
    {
        // Each call of SSL_CTX_get_ex_new_index hands out another slot, so the index is fetched
        // once and shared by the storing and the reading side.
        static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
        return index;
    }

    // OpenSSL asks once per certificate of the chain, the leaf last. The
    // component hears the verdict once: at the first failure, or at the leaf
    // when the whole chain verifies.
    static int Verify(int APreverifyOk, X509_STORE_CTX *AStore)
    {
        SSL *ssl = static_cast<SSL *>(X509_STORE_CTX_get_ex_data(AStore, SSL_get_ex_data_X509_STORE_CTX_idx()));
        Exchange *self =
            ssl ? static_cast<Exchange *>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), ContextIndex())) : nullptr;
        // With no exchange to ask, OpenSSL's own verdict stands.
        if (!self)
            return APreverifyOk;
        return self->Decide(APreverifyOk == 1, AStore) ? 1 : 0;
    }

    bool Decide(bool AChainOk, X509_STORE_CTX *AStore)
    {
        if (!FCertificateDecided) {
            // Depth 0 is the leaf. In a good chain of three, the calls at depths 2 and 1 pass here
            // in silence, and the call at depth 0 goes on to ask the component.
            if (AChainOk && X509_STORE_CTX_get_error_depth(AStore) > 0)
                return true;
            // This is the leaf even when the failure lies higher in the chain, so the handler gets
            // the server's certificate, with the failure in Status. The pointer is borrowed and
            // must not be freed.
            X509 *leaf = X509_STORE_CTX_get0_cert(AStore);
            HttpServerCertificate certificate;
            certificate.Encoded = PemOf(leaf);
            certificate.Subject = NameText(leaf ? X509_get_subject_name(leaf) : nullptr);
            certificate.Issuer = NameText(leaf ? X509_get_issuer_name(leaf) : nullptr);
            certificate.Status =
                AChainOk ? QStringLiteral("OK")
                         : QString::fromUtf8(X509_verify_cert_error_string(X509_STORE_CTX_get_error(AStore)));
            // The chain's verdict is the default: without a handler, or with one that leaves the
            // argument alone, a failed chain is refused.
            bool accept = AChainOk;
            if (FComponent.OnSSLServerAuthentication)
                FComponent.OnSSLServerAuthentication(&FComponent, certificate, accept);
            FCertificateDecided = true;
            FCertificateAccepted = accept;
            FCertificateStatus = certificate.Status;
        }
        // libcurl reads the verify result again after the handshake. Unless the error is cleared,
        // it would refuse a certificate that the handler has accepted.
        if (FCertificateAccepted)
            X509_STORE_CTX_set_error(AStore, X509_V_OK);
        return FCertificateAccepted;
    }

    bool AskInterrupt()
    {
        // The flag stays set once the check has answered true, so a later false cannot revive the
        // exchange and CodeOf still sees the interruption.
        if (FInterruptCheck && FInterruptCheck())
            FInterrupted = true;
        return FInterrupted;
    }

    size_t Take(const char *AData, size_t ASize)
    {
        // The piece is counted before it is stored, so nothing beyond the limit is kept: with a
        // limit of 1000 and 900 bytes received, a piece of 200 makes 1100 and is refused whole. A
        // limit of 0 or less means none.
        FReceived += static_cast<qint64>(ASize);
        if (FLimit > 0 && FReceived > FLimit) {
            FLimitExceeded = true;
            return 0;
        }
        const QByteArray piece(AData, static_cast<qsizetype>(ASize));
        // With a local file the body stays empty, and Perform then returns no bytes.
        if (FFile) {
            if (FFile->write(piece) != piece.size()) {
                FFileFailed = true;
                return 0;
            }
        } else {
            FBody.append(piece);
        }
        // The handler runs once the piece is stored, and the count it gets includes that piece.
        if (FComponent.OnTransfer)
            FComponent.OnTransfer(&FComponent, HttpComponent::kDirectionIncoming, FReceived, Percent(), piece);
        return ASize;
    }

    int Percent() const
    {
        // A reply without a declared length, or with length 0, gives -1 for "unknown", which also
        // avoids a division by zero. Otherwise 2500 of 10000 bytes give 25.
        curl_off_t length = -1;
        if (curl_easy_getinfo(FHandle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length <= 0)
            return -1;
        return static_cast<int>(qMin<qint64>(100, FReceived * 100 / length));
    }

    HttpComponent &FComponent;
    qint64 FLimit;
    QSaveFile *FFile;
    CURL *FHandle = nullptr;
    QByteArray FBody;
    qint64 FReceived = 0;
    bool FLimitExceeded = false;
    bool FFileFailed = false;
    std::function<bool()> FInterruptCheck;
    bool FInterrupted = false;
    bool FCertificateDecided = false;
    bool FCertificateAccepted = false;
    QString FCertificateStatus;
};

// Sets one option; a refused option is a settings failure of its own.
template <typename T>
void SetOption(CURL *AHandle, CURLoption AOption, T AValue)
{
    // curl_easy_setopt is variadic and cannot convert its argument, so T must be exactly the type
    // that the option expects: long, curl_off_t or a pointer. This is why callers write 1L and
    // cast their numbers.
    const CURLcode code = curl_easy_setopt(AHandle, AOption, AValue);
    if (code != CURLE_OK)
        throw EHttpError(HttpErrorCode::BadSettings, QStringLiteral("The HTTP settings cannot be applied: %1.")
                                                         .arg(QString::fromUtf8(curl_easy_strerror(code))));
}

QString ProxyAddress(const char *AScheme, const QString &AHost, int APort)
{
    return QStringLiteral("%1://%2:%3").arg(QLatin1String(AScheme), AHost.trimmed()).arg(APort);
}

// The address as libcurl gets it: credentials in it are dropped when the
// server's scheme sends none.
QByteArray AddressToSend(const QString &AURL, HttpAuthScheme AScheme)
{
    // A scheme that does send credentials needs them left in the address, because Perform hands
    // them to libcurl in no other way.
    if (CurlAuthOf(AScheme) != CURLAUTH_NONE)
        return AURL.toUtf8();
    QUrl address(AURL);
    // An address that QUrl cannot parse goes on unchanged, and libcurl then judges it.
    if (!address.isValid() || address.userInfo().isEmpty())
        return AURL.toUtf8();
    address.setUserInfo(QString());
    return address.toEncoded();
}

struct Route
{
    QString Proxy; // empty: direct
    QString User;
    QString Password;
    bool Tunnel = false;
    bool Socks = false; // the credentials go by the SOCKS exchange, not an HTTP scheme
};

Route RouteOf(const HttpProxy &AProxy, const HttpFirewall &AFirewall)
{
    // A host of blanks counts as not set. A firewall needs both a type and a host; with one of
    // them missing, the exchange goes direct.
    const bool proxy = !AProxy.Server.trimmed().isEmpty();
    const bool firewall = AFirewall.Type != HttpFirewallType::None && !AFirewall.Host.trimmed().isEmpty();
    if (proxy && firewall)
        throw EHttpError(HttpErrorCode::BadSettings,
                         QStringLiteral("A proxy and a firewall cannot both be used for one exchange."));
    if (proxy)
        return {ProxyAddress("http", AProxy.Server, AProxy.Port), AProxy.User, AProxy.Password, false};
    if (!firewall)
        return {};
    switch (AFirewall.Type) {
    // A tunnel is an HTTP proxy that is asked to CONNECT for plain HTTP addresses too, whereas the
    // ordinary proxy above gets those requests themselves.
    case HttpFirewallType::Tunnel:
        return {ProxyAddress("http", AFirewall.Host, AFirewall.Port), AFirewall.User, AFirewall.Password, true};
    // SOCKS4 has no password exchange, so the firewall's credentials are left out. With the
    // "socks4" and "socks5" schemes libcurl resolves the server's name on this machine.
    case HttpFirewallType::SOCKS4:
        return {ProxyAddress("socks4", AFirewall.Host, AFirewall.Port), QString(), QString(), false};
    case HttpFirewallType::SOCKS5:
        return {ProxyAddress("socks5", AFirewall.Host, AFirewall.Port), AFirewall.User, AFirewall.Password, false,
                true};
    case HttpFirewallType::None:
        break;
    }
    return {};
}

HttpErrorCode CodeOf(CURLcode ACode, const Exchange &AExchange)
{
    // The exchange's own flags come first, because libcurl reports a stop from a callback only as
    // a general write or abort error, which would end as Other below.
    if (AExchange.Interrupted())
        return HttpErrorCode::Interrupted;
    if (AExchange.CertificateRefused())
        return HttpErrorCode::CertificateRejected;
    if (AExchange.LimitExceeded())
        return HttpErrorCode::TransferLimitExceeded;
    if (AExchange.FileFailed())
        return HttpErrorCode::LocalFileFailed;
    switch (ACode) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpErrorCode::BadAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSL_CONNECT_ERROR:
        return HttpErrorCode::ConnectionFailed;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpErrorCode::TimedOut;
    // libcurl gives this code when the declared length is already over the limit. A reply that
    // declares none is stopped by Take instead, and both lead to the same error code.
    case CURLE_FILESIZE_EXCEEDED:
        return HttpErrorCode::TransferLimitExceeded;
    // A host name that does not match the certificate also arrives here, even though the chain
    // itself was accepted.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return HttpErrorCode::CertificateRejected;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY:
        return HttpErrorCode::ProxyFailed;
    default:
        return HttpErrorCode::Other;
    }
}

// The detail goes into only some of the texts; a timeout, an exceeded limit, a failed file and an
// interruption are told from the code and the component's settings alone.
QString MessageOf(HttpErrorCode ACode, const QString &AHost, const HttpComponent &AComponent, const QString &ADetail)
{
    switch (ACode) {
    case HttpErrorCode::TimedOut:
        return QStringLiteral("The exchange with %1 did not end within %2 seconds.")
            .arg(AHost)
            .arg(AComponent.Timeout());
    case HttpErrorCode::TransferLimitExceeded:
        return QStringLiteral("The reply of %1 is larger than the limit of %2 bytes.")
            .arg(AHost)
            .arg(AComponent.TransferLimit());
    case HttpErrorCode::CertificateRejected:
        return QStringLiteral("The server certificate of %1 is not trusted: %2.").arg(AHost, ADetail);
    case HttpErrorCode::ConnectionFailed:
        return QStringLiteral("No connection with %1: %2.").arg(AHost, ADetail);
    case HttpErrorCode::ProxyFailed:
        return QStringLiteral("The proxy does not pass the exchange with %1: %2.").arg(AHost, ADetail);
    case HttpErrorCode::BadAddress:
        return QStringLiteral("The address \"%1\" cannot be used: %2.").arg(AHost, ADetail);
    case HttpErrorCode::LocalFileFailed:
        return QStringLiteral("The reply of %1 cannot be written to the local file.").arg(AHost);
    case HttpErrorCode::Interrupted:
        return QStringLiteral("The exchange with %1 was interrupted.").arg(AHost);
    default:
        return QStringLiteral("The exchange with %1 failed: %2.").arg(AHost, ADetail);
    }
}

} // namespace

HttpComponent::HttpComponent(QObject *AOwner) : QObject(AOwner)
{}

HttpComponent::~HttpComponent() = default;

// Everything that can fail goes through the local function fail, which tells OnError and returns
// the exception for the caller to throw. A handler therefore hears of an error before the caller
// catches it.
QByteArray HttpComponent::Perform(const QString &AURL, Body ABody, const QList<Part> &AParts, const QString &ALocalFile)
{
    // An address without a host part is named whole in the messages.
    const QString host = QUrl(AURL).host().isEmpty() ? AURL : QUrl(AURL).host();
    const auto fail = [&](HttpErrorCode ACode, const QString &AMessage, int AStatus = 0) -> EHttpError {
        if (OnError)
            OnError(this, static_cast<int>(ACode), AMessage);
        return EHttpError(ACode, AMessage, AStatus);
    };
    // A handler that starts another exchange on the same component during a transfer ends here.
    // The test comes before the flag is set, so this refusal leaves the running exchange's flag
    // alone.
    if (FBusy)
        throw fail(HttpErrorCode::Busy, QStringLiteral("The HTTP component is in an exchange already."));

    InitialiseCurlOnce();
    std::unique_ptr<CURL, CurlHandleDeleter> handle(curl_easy_init());
    if (!handle)
        throw fail(HttpErrorCode::Other, QStringLiteral("The HTTP library cannot start an exchange."));
    FBusy = true;
    // Clears the flag on every way out, exceptions included; otherwise one failed exchange would
    // leave the component busy for good.
    struct BusyReset
    {
        bool &Flag;
        ~BusyReset() { Flag = false; }
    } busyReset{FBusy};

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // from here on leaves an earlier file of that name untouched.
    std::unique_ptr<QSaveFile> file;
    if (!ALocalFile.isEmpty()) {
        file = std::make_unique<QSaveFile>(ALocalFile);
        if (!file->open(QIODevice::WriteOnly))
            throw fail(
                HttpErrorCode::LocalFileFailed,
                QStringLiteral("The local file \"%1\" cannot be written: %2.").arg(ALocalFile, file->errorString()));
    }
    Exchange exchange(*this, FTransferLimit, file.get(), FInterruptCheck);
    exchange.SetHandle(handle.get());
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // libcurl keeps pointers to the header list, the MIME parts and the form body instead of
    // copying them. They are declared outside the try block so that they live until
    // curl_easy_perform has ended.
    std::unique_ptr<curl_slist, CurlListDeleter> headers;
    std::unique_ptr<curl_mime, CurlMimeDeleter> mime;
    QByteArray formBody;

    CURL *h = handle.get();
    try {
        const QByteArray url = AddressToSend(AURL, FAuthScheme);
        const QByteArray agent = FUserAgent.toUtf8();
        SetOption(h, CURLOPT_URL, url.constData());
        // The second list holds for redirects, so a server cannot lead the exchange on to another
        // kind of address, such as a local file.
        SetOption(h, CURLOPT_PROTOCOLS_STR, "http,https");
        SetOption(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        SetOption(h, CURLOPT_ERRORBUFFER, errorBuffer);
        // Keeps libcurl from using signals for its timeouts, which would disturb a program with
        // several threads.
        SetOption(h, CURLOPT_NOSIGNAL, 1L);
        SetOption(h, CURLOPT_USERAGENT, agent.constData());
        // The limit in seconds covers the whole exchange, transfer included, so a large reply on a
        // slow line can exceed it while data still flows.
        SetOption(h, CURLOPT_TIMEOUT, static_cast<long>(FTimeout));
        SetOption(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(FTimeout));
        SetOption(h, CURLOPT_FOLLOWLOCATION, FFollowRedirects ? 1L : 0L);
        SetOption(h, CURLOPT_MAXREDIRS, 10L);
        SetOption(h, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 demands that the certificate names the host. libcurl makes this check apart
        // from the chain, so a handler's acceptance in Decide does not lift it.
        SetOption(h, CURLOPT_SSL_VERIFYHOST, 2L);
        SetOption(h, CURLOPT_SSL_OPTIONS, FAcceptUnknownRevocation ? static_cast<long>(CURLSSLOPT_NO_REVOKE) : 0L);
        // When set, this variable names the file of trusted authorities that replaces libcurl's
        // default one.
        const QByteArray caFile = qgetenv("SSL_CERT_FILE");
        if (!caFile.isEmpty())
            SetOption(h, CURLOPT_CAINFO, caFile.constData());
        SetOption(h, CURLOPT_SSL_CTX_FUNCTION, &Exchange::PrepareTls);
        SetOption(h, CURLOPT_SSL_CTX_DATA, static_cast<void *>(&exchange));
        if (FTransferLimit > 0)
            SetOption(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(FTransferLimit));
        SetOption(h, CURLOPT_WRITEFUNCTION, &Exchange::Write);
        SetOption(h, CURLOPT_WRITEDATA, static_cast<void *>(&exchange));
        if (FInterruptCheck) {
            // Progress calls are off by default, and without this line the interrupt check would
            // never be asked.
            SetOption(h, CURLOPT_NOPROGRESS, 0L);
            SetOption(h, CURLOPT_XFERINFOFUNCTION, &Exchange::Progress);
            SetOption(h, CURLOPT_XFERINFODATA, static_cast<void *>(&exchange));
        }

        // The connection goes where the settings say and nowhere else: proxy
        // variables of the environment are not consulted.
        const Route route = RouteOf(FProxy, FFirewall);
        const QByteArray proxy = route.Proxy.toUtf8();
        const QByteArray proxyUser = route.User.trimmed().toUtf8();
        const QByteArray proxyPassword = route.Password.toUtf8();
        // An empty text turns proxies off, whereas a null pointer would let libcurl read
        // http_proxy and its like. The empty exception list below likewise overrides NO_PROXY.
        SetOption(h, CURLOPT_PROXY, proxy.constData());
        SetOption(h, CURLOPT_NOPROXY, "");
        if (route.Tunnel)
            SetOption(h, CURLOPT_HTTPPROXYTUNNEL, 1L);
        const long proxyAuth = CurlAuthOf(FProxyAuthScheme);
        // Credentials need a proxy, a user name and a way to send them. SOCKS5 has its own login
        // exchange, so there the proxy scheme does not matter; for an HTTP proxy, a scheme that
        // maps to none holds them back.
        if (!route.Proxy.isEmpty() && !proxyUser.isEmpty() && (route.Socks || proxyAuth != CURLAUTH_NONE)) {
            if (!route.Socks)
                SetOption(h, CURLOPT_PROXYAUTH, proxyAuth);
            SetOption(h, CURLOPT_PROXYUSERNAME, proxyUser.constData());
            SetOption(h, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
        }
        const long serverAuth = CurlAuthOf(FAuthScheme);
        if (serverAuth != CURLAUTH_NONE)
            SetOption(h, CURLOPT_HTTPAUTH, serverAuth);

        // Large bodies go at once; the servers need not answer "100 Continue".
        headers.reset(curl_slist_append(nullptr, "Expect:"));
        // A header name with nothing after its colon removes the header that libcurl would add
        // itself.
        SetOption(h, CURLOPT_HTTPHEADER, headers.get());

        // Both sides are percent-encoded before joining, so the separators stay unambiguous: name
        // "a b" with value "1&2" becomes "a%20b=1%262". Without parts the body is empty and still
        // goes as a POST.
        if (ABody == Body::Form) {
            for (const Part &part : AParts) {
                if (!formBody.isEmpty())
                    formBody.append('&');
                formBody.append(QUrl::toPercentEncoding(part.Name));
                formBody.append('=');
                formBody.append(QUrl::toPercentEncoding(QString::fromUtf8(part.Value)));
            }
            SetOption(h, CURLOPT_POST, 1L);
            SetOption(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(formBody.size()));
            SetOption(h, CURLOPT_POSTFIELDS, formBody.constData());
        } else if (ABody == Body::Multipart) {
            mime.reset(curl_mime_init(h));
            for (const Part &part : AParts) {
                // The mime functions copy what they are given, so the temporary UTF-8 texts may
                // end with their statements. A part with a file name goes as a file, one without
                // as a plain field.
                curl_mimepart *mimePart = curl_mime_addpart(mime.get());
                curl_mime_name(mimePart, part.Name.toUtf8().constData());
                curl_mime_data(mimePart, part.Value.constData(), static_cast<size_t>(part.Value.size()));
                if (!part.FileName.isEmpty())
                    curl_mime_filename(mimePart, part.FileName.toUtf8().constData());
                if (!part.ContentType.isEmpty())
                    curl_mime_type(mimePart, part.ContentType.toUtf8().constData());
            }
            SetOption(h, CURLOPT_MIMEPOST, mime.get());
        }
    } catch (const EHttpError &error) {
        // SetOption and RouteOf throw without telling OnError; passing their errors through fail
        // makes up for that.
        throw fail(error.Code(), error.Message());
    }

    const CURLcode result = curl_easy_perform(h);
    if (result != CURLE_OK) {
        const HttpErrorCode code = CodeOf(result, exchange);
        // A refused chain is explained by OpenSSL's status. When that is "OK", as with a wrong
        // host name or a handler that refused a good chain, libcurl's text is used; the error
        // buffer can be empty, so the general text for the code stands in.
        const QString detail = code == HttpErrorCode::CertificateRejected && !exchange.CertificateStatus().isEmpty()
                                       && exchange.CertificateStatus() != QStringLiteral("OK")
                                   ? exchange.CertificateStatus()
                                   : QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result));
        throw fail(code, MessageOf(code, host, *this, detail));
    }

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // libcurl counts an answer with an error status as a success, so the status is tested here.
    // 407 comes first because it belongs to the proxy and would otherwise be reported as the
    // server's status.
    if (status == 407)
        throw fail(HttpErrorCode::ProxyFailed,
                   MessageOf(HttpErrorCode::ProxyFailed, host, *this,
                             QStringLiteral("the proxy asks for other credentials (HTTP 407)")),
                   static_cast<int>(status));
    // Redirects that were not followed end here too. Throwing before the commit makes QSaveFile
    // drop the error page that was written as the body.
    if (status >= 300)
        throw fail(HttpErrorCode::HttpStatus, QStringLiteral("%1 answered with HTTP status %2.").arg(host).arg(status),
                   static_cast<int>(status));
    // The local file is not in place yet when this handler runs.
    if (OnEndTransfer)
        OnEndTransfer(this, kDirectionIncoming);
    if (file && !CommitWhole(*file))
        throw fail(HttpErrorCode::LocalFileFailed,
                   QStringLiteral("The local file \"%1\" cannot be written: %2.").arg(ALocalFile, file->errorString()));
    return exchange.TakeBody();
}

QByteArray Http::Get(const QString &AURL)
{
    // With a local file set, the reply goes there and the result is empty.
    return Perform(AURL, Body::None, {}, FLocalFile);
}

void WebForm::AddFormVar(const QString &AName, const QString &AValue)
{
    // No file name and no type: Perform sends such a part as a plain field.
    FVars.append({AName, AValue.toUtf8(), QString(), QString()});
}

QByteArray WebForm::SubmitTo(const QString &AURL)
{
    // The list is not emptied, so a second call posts the same variables again, along with those
    // added since.
    return Perform(AURL, Body::Form, FVars, QString());
}

void WebUpload::AddFormVar(const QString &AName, const QString &AValue)
{
    FParts.append({AName, AValue.toUtf8(), QString(), QString()});
}

void WebUpload::AddFile(const QString &AVarName, const QString &AFileName, const QString &AContentType,
                        const QByteArray &AData)
{
    // The order follows the fields of Part: name, value, file name, content type. An empty content
    // type leaves the choice to libcurl.
    FParts.append({AVarName, AData, AFileName, AContentType});
}

QByteArray WebUpload::Upload(const QString &AURL)
{
    return Perform(AURL, Body::Multipart, FParts, QString());
}

} // namespace plat
