#include "ServiceClientTest.h"

void ServiceClientTest::StartProxy()
{
    TheProxy() = std::make_unique<StandinProcess>(
        QStringList{QStringLiteral("--proxy"), QStringLiteral("--proxy-credentials"), QStringLiteral("pilot:s3cret")});
}

void ServiceClientTest::SetUp()
{
    auto ui = std::make_unique<plat::RecordingUi>();
    // Ui() reads through this raw pointer once ownership has moved to plat::Ui.
    FUi = ui.get();
    plat::Ui::Install(std::move(ui));
    FCommunicateInfo.ConnectionServerType = mtcstMainServer;
    FCommunicateInfo.ProxyInfo = &FProxyInfo;
    // Both pointers may be null: the proxy exists only in suites that called StartProxy().
    if (TheStandin()) {
        Standin().Reset();
        PointAtService(Standin().BaseUrl());
    }
    if (TheProxy())
        Proxy().Reset();
}

void ServiceClientTest::TearDown()
{
    FAddresses.reset();
    plat::Ui::Install(nullptr);
}

void ServiceClientTest::PointAtService(const QString &ABaseUrl)
{
    PointAtAddresses({{QStringLiteral("MainServer"), ABaseUrl}});
}

void ServiceClientTest::PointAtAddresses(const std::map<QString, QString> &AAddresses)
{
    FAddresses.reset();
    FAddresses.emplace(AAddresses);
}

std::unique_ptr<TmtCommunicator> ServiceClientTest::NewCommunicator(bool AForTest)
{
    auto communicator = std::make_unique<TmtCommunicator>();
    communicator->SetCUID(QStringLiteral("C0FFEE"));
    communicator->SetSUBCUID(QStringLiteral("1234ABCD"));
    communicator->SetPRODUCT_CODE(QStringLiteral("DT"));
    communicator->SetPRODUCT_BUILD(QStringLiteral("4.0.0.0"));
    communicator->SetPRODUCT_NAME(QStringLiteral("Halvex Distance"));
    communicator->SetCommunicateInfo(&FCommunicateInfo);
    communicator->SetforTest(AForTest);
    return communicator;
}
