#pragma once

// A port table on the sample ports and areas that asks a live stand-in for
// its routes, with a recorder of the codes it sends.

#include "DistanceStandinTest.h"

#include "InstalledPorts.h"
#include "RecordingObserver.h"
#include "mtPGNFile.h"
#include "vyDistanceService.h"
#include "vyRPHistoryManager.h"
#include "vyTypes.h"

#include <memory>
#include <utility>
#include <vector>

using Codes = std::vector<TvyeSubjectState>;

class DistanceTableTest : public DistanceStandinTest
{
protected:
    void SetUp() override
    {
        DistanceStandinTest::SetUp();
        FAreas.LoadFromFile(InstalledFile(QStringLiteral("seca2.pgn")), TmtPGNFile::kIMOECA, false);
        FCommunicator = SignedInCommunicator();
        FTable = std::make_unique<TvyDistanceService>();
        FTable->Initialize(0, &InstalledPorts(), &FAreas);
        FTable->SetCommunicator(FCommunicator.get());
        FTable->Clear();
        FTable->Attach(FRecorder);
    }
    void TearDown() override
    {
        FTable->Detach(FRecorder);
        FTable.reset();
        // The history of one test is not the next one's.
        TvyRPHistoryManager::FreeInstance();
        DistanceStandinTest::TearDown();
    }
    void Fill(const QStringList &ANames)
    {
        for (int row = 0; row < ANames.size(); ++row)
            FTable->SetPort(row, std::make_shared<TvyPortData>(InstalledPorts().GetPort(ANames[row])));
        FRecorder.Take();
    }

    TmtPGNFile FAreas;
    std::unique_ptr<TmtCommunicator> FCommunicator;
    std::unique_ptr<TvyDistanceService> FTable;
    RecordingObserver FRecorder;
};
