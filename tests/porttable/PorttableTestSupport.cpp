#include "PorttableTestSupport.h"

#include "krLog.h"

#include <QApplication>

namespace {

// The editor tests need the application object; it is made before the first
// test and freed after the last, while Qt's own state still stands.
class ApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { FApplication = std::make_unique<QApplication>(FArgc, FArgv); }
    void TearDown() override { FApplication.reset(); }

private:
    int FArgc = 1;
    char FName[16] = "porttable_tests";
    char *FArgv[2] = {FName, nullptr};
    std::unique_ptr<QApplication> FApplication;
};

[[maybe_unused]] ::testing::Environment *const kApplication =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

plat::RecordingUi &TestUi()
{
    static plat::RecordingUi *installed = [] {
        auto ui = std::make_unique<plat::RecordingUi>();
        plat::RecordingUi *raw = ui.get();
        plat::Ui::Install(std::move(ui));
        return raw;
    }();
    return *installed;
}

TmtPTDFile &InstalledPorts()
{
    static auto *const ports = [] {
        auto *file = new TmtPTDFile;
        if (!file->LoadFromFile(InstalledFile(QStringLiteral("ports.ptd")), false))
            ADD_FAILURE() << "the installed port data file does not load";
        return file;
    }();
    return *ports;
}

PPTD_PORT InstalledPort(const QString &AName)
{
    const PPTD_PORT port = InstalledPorts().GetPort(AName);
    EXPECT_NE(port, nullptr) << AName.toStdString();
    return port;
}

PorttableTest::PorttableTest()
    : FLog(std::make_shared<RecordingPrinter>())
{
    TestUi().Clear();
    TkrLog::Start(FLog);
}

PorttableTest::~PorttableTest()
{
    TkrLog::Stop();
}
