// The transport over HTTPS against a stand-in with a throw-away certificate:
// trusted it carries the request, untrusted or for another host it is refused.

#include "ServiceClientTest.h"

#include "HttpComponent.h"
#include "ScopedEnvironment.h"
#include "SelfSignedCertificate.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

// Trusts the given certificates (none for an empty name) for the life of the object.
class TrustedCertificates : public ScopedEnvironment
{
public:
    // An empty name yields an entry without a value, which is different from a variable set to an
    // empty text. The path is passed in the local 8-bit encoding.
    explicit TrustedCertificates(const QString &AFile)
        : ScopedEnvironment(
            {{"SSL_CERT_FILE", AFile.isEmpty() ? std::nullopt : std::optional<QByteArray>(AFile.toLocal8Bit())}})
    {}
};

} // namespace

class TransportTls : public ServiceClientTest
{
public:
    static void SetUpTestSuite()
    {
        MakeCertificate();
        StartStandin(StandinProcess::ServiceArguments(CertificateFile(), KeyFile()));
    }
};

TEST_F(TransportTls, TrustedCertificateCarriesTheRequest)
{
    // Needs a name: an unnamed object would end with this statement, before the exchange.
    const TrustedCertificates trust(CertificateFile());
    const auto communicator = NewCommunicator();
    EXPECT_TRUE(communicator->CheckNetwork()) << communicator->ErrMsg().toStdString();
    ASSERT_EQ(Standin().Requests().size(), 1u);
    EXPECT_EQ(Standin().Requests()[0]["method"], "CheckNetwork");
}

TEST_F(TransportTls, UntrustedCertificateIsRefused)
{
    // The braces matter, since with parentheses this line would declare a function and change no
    // trust at all.
    const TrustedCertificates trust{QString()};
    const auto communicator = NewCommunicator();
    EXPECT_FALSE(communicator->CheckNetwork());
    // CheckNetwork reports the refusal through its result and this code, without an exception or a
    // user message, and no request reaches the service.
    EXPECT_EQ(communicator->ResponseCode(), mtteCertificateRejected) << communicator->ErrMsg().toStdString();
    EXPECT_TRUE(Standin().Requests().empty());
    EXPECT_TRUE(Ui().Messages().isEmpty());
}

TEST_F(TransportTls, CertificateEventHearsTheVerdict)
{
    struct Case
    {
        const char *Name;
        QString Trusted;
        QString Host;
        bool Accepted;
    };
    // The event's verdict covers trust and not the host name. For "localhost" it is true, yet the
    // exchange must fail, as the certificate is made out to 127.0.0.1.
    const std::vector<Case> cases = {
        {"untrusted", QString(), QStringLiteral("127.0.0.1"), false},
        {"trusted, another host name", CertificateFile(), QStringLiteral("localhost"), true},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.Name);
        const TrustedCertificates trust(entry.Trusted);
        plat::WebForm form;
        form.SetTimeout(5);
        std::vector<plat::HttpServerCertificate> heard;
        std::vector<bool> verdicts;
        // Only records the proposed verdict and leaves AAccept as it is, so the outcome remains
        // the component's own decision.
        form.OnSSLServerAuthentication = [&](QObject *, const plat::HttpServerCertificate &ACertificate,
                                             bool &AAccept) {
            heard.push_back(ACertificate);
            verdicts.push_back(AAccept);
        };
        form.AddFormVar(QStringLiteral("pcode"), QStringLiteral("DT"));
        const QString url = QStringLiteral("https://%1:%2/HXSystem/Listener").arg(entry.Host).arg(Standin().Port());
        try {
            form.SubmitTo(url);
            ADD_FAILURE() << "the exchange was not refused";
        } catch (const plat::EHttpError &error) {
            EXPECT_EQ(error.Code(), plat::HttpErrorCode::CertificateRejected) << error.what();
        }
        // The event must come exactly once per exchange, and the lines below index its single
        // entry.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].Subject, QStringLiteral("CN=127.0.0.1"));
        EXPECT_TRUE(heard[0].Encoded.startsWith("-----BEGIN CERTIFICATE-----"));
        EXPECT_EQ(verdicts[0], entry.Accepted);
        EXPECT_EQ(heard[0].Status == QStringLiteral("OK"), entry.Accepted);
    }
    // Checked after both cases: neither the untrusted nor the misnamed exchange may have delivered
    // its form.
    EXPECT_TRUE(Standin().Requests().empty());
}
