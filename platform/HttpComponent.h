#pragma once

// The HTTP components of the service client on libcurl's easy interface: a
// plain GET component, a form POST component and a multipart upload
// component. Every exchange is synchronous and opens its own connection,
// which is closed when the exchange ends, so no component stays connected
// between exchanges.
//
// Server certificates and host names are always verified. The trusted
// certificates are the system's, or the file named by SSL_CERT_FILE when that
// variable is set, as OpenSSL's own tools do.
//
// A failed exchange raises EHttpError with one of the codes below after
// raising OnError with the same code and text; an HTTP status of 300 or more
// that is not followed is a failure, never a body.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace plat {

enum class HttpErrorCode {
    None = 0,
    BadAddress = 1, // not an http or https address
    ConnectionFailed = 2, // the host cannot be resolved, refuses or drops the connection
    TimedOut = 3, // the exchange did not end within the time-out
    HttpStatus = 4, // the server answered with a failure status
    TransferLimitExceeded = 5, // the body is larger than the transfer limit
    CertificateRejected = 6, // the server's certificate or host name does not verify
    ProxyFailed = 7, // the proxy or firewall cannot be reached or refuses the exchange
    BadSettings = 8, // the connection settings cannot be combined
    LocalFileFailed = 9, // the local file cannot be written
    Busy = 10, // the component is in an exchange already
    Other = 11,
    Interrupted = 12, // the interrupt check asked the exchange to end
};

class EHttpError : public std::runtime_error
{
public:
    EHttpError(HttpErrorCode ACode, const QString &AMessage, int AHttpStatus = 0);

    HttpErrorCode Code() const { return FCode; }
    QString Message() const { return QString::fromUtf8(what()); }
    // The status of an HttpStatus failure, else 0.
    int HttpStatus() const { return FHttpStatus; }

private:
    HttpErrorCode FCode;
    int FHttpStatus;
};

// The kinds of firewall, numbered as the connection settings store them.
enum class HttpFirewallType { None = 0, Tunnel = 1, SOCKS4 = 2, SOCKS5 = 3 };

// Authentication schemes, numbered as the connection settings store them.
// Proprietary and OAuth need a token that the settings never hold, and None
// sends no credentials: the three send none.
enum class HttpAuthScheme { Basic = 0, Digest = 1, Proprietary = 2, None = 3, Ntlm = 4, Negotiate = 5, OAuth = 6 };

struct HttpProxy
{
    QString Server; // empty: no proxy
    int Port = 0;
    QString User;
    QString Password;
};

struct HttpFirewall
{
    HttpFirewallType Type = HttpFirewallType::None;
    QString Host;
    int Port = 0;
    QString User;
    QString Password;
};

// What the server presented, handed to OnSSLServerAuthentication.
struct HttpServerCertificate
{
    QByteArray Encoded; // PEM
    QString Subject;
    QString Issuer;
    QString Status; // "OK" or the reason it does not verify
};

class HttpComponent : public QObject
{
    Q_OBJECT

public:
    // The direction of a transfer event: from the server to the program.
    static constexpr int kDirectionIncoming = 1;

    ~HttpComponent() override;

    QString UserAgent() const { return FUserAgent; }
    void SetUserAgent(const QString &AUserAgent) { FUserAgent = AUserAgent; }
    // Accept a server certificate whose revocation status cannot be learnt.
    // The OpenSSL backend of libcurl does not ask for revocation, so here both
    // values verify the chain and the host alike.
    bool AcceptUnknownRevocation() const { return FAcceptUnknownRevocation; }
    void SetAcceptUnknownRevocation(bool AAccept) { FAcceptUnknownRevocation = AAccept; }

    // The scheme for credentials that the address itself carries
    // ("https://user:password@host/..."); a scheme that sends none drops them.
    HttpAuthScheme AuthScheme() const { return FAuthScheme; }
    void SetAuthScheme(HttpAuthScheme AScheme) { FAuthScheme = AScheme; }
    // The scheme for the credentials of an HTTP proxy or tunnel. A SOCKS5
    // firewall has its own user name and password exchange, which takes the
    // credentials whatever this scheme is.
    HttpAuthScheme ProxyAuthScheme() const { return FProxyAuthScheme; }
    void SetProxyAuthScheme(HttpAuthScheme AScheme) { FProxyAuthScheme = AScheme; }
    const HttpProxy &Proxy() const { return FProxy; }
    void SetProxy(const HttpProxy &AProxy) { FProxy = AProxy; }
    const HttpFirewall &Firewall() const { return FFirewall; }
    void SetFirewall(const HttpFirewall &AFirewall) { FFirewall = AFirewall; }

    // Seconds for the whole exchange, connection included.
    int Timeout() const { return FTimeout; }
    void SetTimeout(int ASeconds) { FTimeout = ASeconds; }
    // The largest body accepted, in bytes; 0 accepts any.
    qint64 TransferLimit() const { return FTransferLimit; }
    void SetTransferLimit(qint64 ABytes) { FTransferLimit = ABytes; }
    // Redirects to http and https addresses are followed when true.
    bool FollowRedirects() const { return FFollowRedirects; }
    void SetFollowRedirects(bool AFollow) { FFollowRedirects = AFollow; }

    bool Busy() const { return FBusy; }

    // Asked on the exchange's own thread while an exchange runs, at least
    // about once a second even when the server sends nothing; true ends the
    // exchange at once with Interrupted, and a local file is not written.
    // The check itself may read what another thread sets.
    void SetInterruptCheck(std::function<bool()> ACheck) { FInterruptCheck = std::move(ACheck); }

    // Sender, error code (an HttpErrorCode), description.
    std::function<void(QObject *, int, const QString &)> OnError;
    // Raised once per connection with the verdict of the certificate chain in
    // AAccept; the exchange goes on only when AAccept is true afterwards.
    std::function<void(QObject *, const HttpServerCertificate &, bool &)> OnSSLServerAuthentication;
    // Sender, direction, bytes so far, percent done (-1 when the size is not
    // known), the bytes of this piece.
    std::function<void(QObject *, int, qint64, int, const QByteArray &)> OnTransfer;
    std::function<void(QObject *, int)> OnEndTransfer;

protected:
    explicit HttpComponent(QObject *AOwner);

    struct Part
    {
        QString Name;
        QByteArray Value;
        QString FileName; // set for a file part
        QString ContentType; // set for a file part
    };
    enum class Body { None, Form, Multipart };

    // One exchange; the body bytes, or into ALocalFile when it is not empty.
    QByteArray Perform(const QString &AURL, Body ABody, const QList<Part> &AParts, const QString &ALocalFile);

private:
    QString FUserAgent;
    bool FAcceptUnknownRevocation = false;
    HttpAuthScheme FAuthScheme = HttpAuthScheme::Basic;
    HttpAuthScheme FProxyAuthScheme = HttpAuthScheme::Basic;
    HttpProxy FProxy;
    HttpFirewall FFirewall;
    int FTimeout = 60;
    qint64 FTransferLimit = 0;
    bool FFollowRedirects = false;
    bool FBusy = false;
    std::function<bool()> FInterruptCheck;
};

// HTTP GET, into the returned bytes or into LocalFile.
class Http final : public HttpComponent
{
    Q_OBJECT

public:
    explicit Http(QObject *AOwner = nullptr) : HttpComponent(AOwner) {}

    // When set, Get writes the body there (replacing the file only once the
    // whole body has arrived) and returns nothing.
    QString LocalFile() const { return FLocalFile; }
    void SetLocalFile(const QString &AFileName) { FLocalFile = AFileName; }

    QByteArray Get(const QString &AURL);

private:
    QString FLocalFile;
};

// Form POST of URL-encoded variables, sent in the order they were added.
class WebForm final : public HttpComponent
{
    Q_OBJECT

public:
    explicit WebForm(QObject *AOwner = nullptr) : HttpComponent(AOwner) {}

    void AddFormVar(const QString &AName, const QString &AValue);
    // Forgets the variables of the previous exchange; the connection settings,
    // time-out, transfer limit and redirect choice stay.
    void Reset() { FVars.clear(); }
    QByteArray SubmitTo(const QString &AURL);

private:
    QList<Part> FVars;
};

// Multipart upload of variables and files, in the order they were added.
class WebUpload final : public HttpComponent
{
    Q_OBJECT

public:
    explicit WebUpload(QObject *AOwner = nullptr) : HttpComponent(AOwner) {}

    void AddFormVar(const QString &AName, const QString &AValue);
    void AddFile(const QString &AVarName, const QString &AFileName, const QString &AContentType,
                 const QByteArray &AData);
    // As WebForm::Reset, for the variables and the files.
    void Reset() { FParts.clear(); }
    QByteArray Upload(const QString &AURL);

private:
    QList<Part> FParts;
};

} // namespace plat
