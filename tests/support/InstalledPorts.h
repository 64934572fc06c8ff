#pragma once

// The sample port file that the build installs beside the program, loaded
// once for the whole run.

#include "InstallationTestSupport.h"
#include "mtPTDFile.h"

#include <gtest/gtest.h>

inline TmtPTDFile &InstalledPorts()
{
    static auto *const ports = [] {
        auto *file = new TmtPTDFile;
        EXPECT_TRUE(file->LoadFromFile(InstalledFile(QStringLiteral("ports.ptd")), false))
            << "the installed port data file does not load";
        return file;
    }();
    return *ports;
}
