#include "PorttableTestSupport.h"

#include "krLog.h"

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
    InstalledRecordingUi().Clear();
    TkrLog::Start(FLog);
}

PorttableTest::~PorttableTest()
{
    TkrLog::Stop();
}
