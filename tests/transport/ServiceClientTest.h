#pragma once

#include "InstallationTestSupport.h"

// The fixture of the service-client suites: one stand-in service per suite,
// per-user folders in a temporary home, a recording user interface, and
// clients stamped as the program stamps them, with a direct connection.

#include "StandinProcess.h"
#include "TemporaryHome.h"

#include "Ui.h"
#include "mtCommunicator.h"
#include "mtTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class ServiceClientTest : public ::testing::Test
{
public:
    static void SetUpTestSuite() { StartStandin(StandinProcess::ServiceArguments()); }
    static void TearDownTestSuite()
    {
        TheProxy().reset();
        TheStandin().reset();
    }

protected:
    static void StartStandin(const QStringList &AArguments)
    {
        TheStandin() = std::make_unique<StandinProcess>(AArguments);
    }
    static StandinProcess &Standin() { return *TheStandin(); }
    // A second stand-in for the suite, a plain HTTP proxy in front of the
    // service that lets pilot:s3cret through and journals what passed.
    static void StartProxy();
    static StandinProcess &Proxy() { return *TheProxy(); }

    void SetUp() override;
    void TearDown() override;

    // Points every client at the listener of this service host.
    void PointAtService(const QString &ABaseUrl);
    // Replaces these [Addresses] of the installation settings (MainServer,
    // AlterServer...) until the test ends.
    void PointAtAddresses(const std::map<QString, QString> &AAddresses);

    std::unique_ptr<TmtCommunicator> NewCommunicator(bool AForTest = true);
    const plat::RecordingUi &Ui() const { return *FUi; }

    TmtProxyInfo FProxyInfo;
    TmtCommunicateInfo FCommunicateInfo;

private:
    static std::unique_ptr<StandinProcess> &TheStandin()
    {
        static std::unique_ptr<StandinProcess> standin;
        return standin;
    }
    static std::unique_ptr<StandinProcess> &TheProxy()
    {
        static std::unique_ptr<StandinProcess> proxy;
        return proxy;
    }

    TemporaryHome FHome;
    std::optional<AddressSettings> FAddresses;
    plat::RecordingUi *FUi = nullptr;
};
