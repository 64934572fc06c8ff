/*
 * Finds installed ports by name and gives each test an empty message list and a running log,
 * stopped when the test ends.
 */
#include "PorttableTestSupport.h"

#include "krLog.h"

PPTD_PORT InstalledPort(const QString &AName)
{
    const PPTD_PORT port = InstalledPorts().GetPort(AName);
    // Records the failure but does not stop, so the null pointer still reaches the caller.
    EXPECT_NE(port, nullptr) << AName.toStdString();
    return port;
}

PorttableTest::PorttableTest() : FLog(std::make_shared<RecordingPrinter>())
{
    InstalledRecordingUi().Clear();
    TkrLog::Start(FLog);
}

PorttableTest::~PorttableTest()
{
    TkrLog::Stop();
}
