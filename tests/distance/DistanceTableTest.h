#pragma once

// A port table on the sample ports and areas that asks a live stand-in for
// its routes, with a recorder of the codes it sends.

#include "DistanceStandinTest.h"

#include "mtPGNFile.h"
#include "mtPTDFile.h"
#include "RecordingObserver.h"
#include "vyDistanceService.h"
#include "vyTypes.h"

#include <memory>
#include <utility>
#include <vector>

using Codes = std::vector<TvyeSubjectState>;

inline TmtPTDFile &Ports()
{
    static auto *const ports = [] {
        auto *file = new TmtPTDFile;
        EXPECT_TRUE(file->LoadFromFile(InstalledFile(QStringLiteral("ports.ptd")), false));
        return file;
    }();
    return *ports;
}

class DistanceTableTest : public DistanceStandinTest
{
protected:
    void SetUp() override
    {
        DistanceStandinTest::SetUp();
        FAreas.LoadFromFile(InstalledFile(QStringLiteral("seca2.pgn")), TmtPGNFile::kIMOECA, false);
        FCommunicator = NewCommunicator();
        FTable = std::make_unique<TvyDistanceService>();
        FTable->Initialize(0, &Ports(), &FAreas);
        FTable->SetCommunicator(FCommunicator.get());
        FTable->Clear();
        FTable->Attach(FRecorder);
    }
    void TearDown() override
    {
        FTable->Detach(FRecorder);
        FTable.reset();
        DistanceStandinTest::TearDown();
    }
    void Fill(const QStringList &ANames)
    {
        for (int row = 0; row < ANames.size(); ++row)
            FTable->SetPort(row, std::make_shared<TvyPortData>(Ports().GetPort(ANames[row])));
        FRecorder.Take();
    }

    TmtPGNFile FAreas;
    std::unique_ptr<TmtCommunicator> FCommunicator;
    std::unique_ptr<TvyDistanceService> FTable;
    RecordingObserver FRecorder;
};

