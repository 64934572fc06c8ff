// Admin mode is a user setting, not a security boundary: a server address the
// user types in is held to the same certificate check as the maker's.

#include "MainwindowTestSupport.h"

#include "ScopedEnvironment.h"
#include "SelfSignedCertificate.h"

#include "mtNetworkOptions.h"
#include "mtNetworkOptionsModel.h"
#include "vyOption.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <optional>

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
