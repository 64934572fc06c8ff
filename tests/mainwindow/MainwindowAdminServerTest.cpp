// Admin mode is a user setting, not a security boundary: a server address the
// user types in is held to the same certificate check as the maker's.

#include "MainwindowTestSupport.h"

#include "ScopedEnvironment.h"

#include "mtNetworkOptions.h"
#include "mtNetworkOptionsModel.h"
#include "vyOption.h"

#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

QTemporaryDir &CertificateFolder()
{
    static QTemporaryDir folder;
    return folder;
}

QString CertificateFile()
{
    return CertificateFolder().filePath(QStringLiteral("cert.pem"));
}

QString KeyFile()
{
    return CertificateFolder().filePath(QStringLiteral("key.pem"));
}

// A self-signed certificate for 127.0.0.1 alone.
void MakeCertificate()
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                   KeyFile(), QStringLiteral("-out"), CertificateFile()});
    if (!openssl.waitForFinished(10000) || openssl.exitCode() != 0)
        throw std::runtime_error("openssl makes no certificate: " + openssl.readAllStandardError().toStdString());
}

} // namespace

class MainwindowAdminServer : public MainwindowTest
{
public:
    static void SetUpTestSuite()
    {
        MakeCertificate();
        StartStandin(StandinProcess::ServiceArguments(CertificateFile(), KeyFile()));
    }
};

TEST_F(MainwindowAdminServer, TypedServerGetsTheCertificateCheck)
{
    StartProgram();
    auto *ip = Form().findChild<QLineEdit *>(QStringLiteral("beiIP"));
    ASSERT_NE(ip, nullptr);
    ip->setText(Standin().BaseUrl());
    Form().ChooseServer(1);
    ASSERT_EQ(int(TvyOption::GetInstance().NetworkOptions()->Model().ServiceServer()), 1);
    Session().mtSignIn().SetUserID(QStringLiteral("captain"));
    Session().mtSignIn().SetPassword(QStringLiteral("harbour"));
    // The stand-in's own certificate is trusted by nobody here.
    const ScopedEnvironment untrusted({{"SSL_CERT_FILE", std::nullopt}});
    MsgBoxAnswerer boxes;
    EXPECT_FALSE(Session().DoSignIn());
    EXPECT_FALSE(Session().IsSignedIn());
    EXPECT_TRUE(Standin().Requests().empty()) << "nothing reaches an unverified server";
}
