#pragma once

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

class ServiceClientTest : public ::testing::Test
{
public:
    static void SetUpTestSuite() { StartStandin(StandinProcess::ServiceArguments()); }
    static void TearDownTestSuite() { TheStandin().reset(); }

protected:
    static void StartStandin(const QStringList &AArguments) { TheStandin() = std::make_unique<StandinProcess>(AArguments); }
    static StandinProcess &Standin() { return *TheStandin(); }

    void SetUp() override;
    void TearDown() override;

    // Points every client at the stand-in's listener.
    static void PointAtService(const QString &ABaseUrl);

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

    TemporaryHome FHome;
    plat::RecordingUi *FUi = nullptr;
};
