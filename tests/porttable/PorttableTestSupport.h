#pragma once

#include "WidgetTestSupport.h"

// What the port-table suites share: the widget application for the whole
// run, a recording user interface, the installed port data file, a
// temporary settings store per test and a log that keeps its entries.

#include "InstallationTestSupport.h"
#include "InstalledPorts.h"
#include "RecordingPrinter.h"
#include "TemporaryHome.h"
#include "Ui.h"
#include "mtPTDFile.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

// A record of the installed file by name; fails the test when it is missing.
PPTD_PORT InstalledPort(const QString &AName);

// A fresh settings store, an empty recording interface and a running log.
class PorttableTest : public ::testing::Test
{
protected:
    PorttableTest();
    ~PorttableTest() override;

    TemporaryHome FHome;
    std::shared_ptr<RecordingPrinter> FLog;
};
