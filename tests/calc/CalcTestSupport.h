#pragma once

// What the calculation suites share: the sample ports and emission control
// areas that the build installs beside the program, rows made by hand, and a
// calculator over them whose stored prices land in a temporary home.

#include "InstallationTestSupport.h"
#include "InstalledAreas.h"
#include "InstalledPorts.h"
#include "TemporaryHome.h"
#include "mtPGNFile.h"
#include "mtPTDFile.h"
#include "vyEuEtsPriceStore.h"
#include "vyPortTableCalculator.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

// The IMO areas, the local areas and the China local areas, as the program loads them,
// loaded on first use and kept for the whole run.
TmtPGNFile &SampleAreas();

// An entry of the sample port data; fails the test when the port is missing.
std::shared_ptr<IvyPortData> SamplePort(const char *AName);

// Midnight UTC of the date, plus hours.
delphi::TDateTime Date(int AYear, int AMonth, int ADay, double AHours = 0.0);

std::vector<_WAYPOINT> Route(std::initializer_list<std::pair<double, double>> ALonLats);

// One row as a test lays it out. A leg is made when it has a distance or way points.
struct TRow
{
    std::shared_ptr<IvyPortData> Entry = nullptr;
    double Distance = 0.0;
    double Seca = 0.0;
    std::vector<_WAYPOINT> WayPoints = {};
    double Speed = 0.0;
    std::int32_t WeatherFactor = 0;
    double PortDays = 0.0;
    double PortCharge = 0.0;
    TvyeSECAOption Option = vyesoNone;
};

std::shared_ptr<IvyPortTableItem> MakeRow(const TRow &ARow);
TvyPortTableItemArray MakeRows(std::initializer_list<TRow> ARows);

// The leg's figures as the row holds them now.
double LegDistance(const IvyPortTableItem &AItem);
double LegSecaDistance(const IvyPortTableItem &AItem);

// Rotterdam, Dakar, Santos with legs made by hand, worked out in the suites:
// row 0 Rotterdam, 1 port day, port charge 1000;
// row 1 Dakar, leg 288 NM of which 72 NM in ECA, 12 kn, no weather loss,
//       0.5 port days;
// row 2 Santos, leg 600 NM outside ECA, 10 kn less 20 %, 2 port days,
//       port charge 500.
TvyPortTableItemArray ThreePortVoyage();
// Its estimation inputs: hire 10000 a day less 3.75 % commission, other
// expenses 2000; per day at sea 30 / 2 t outside ECA and 28 / 3 t inside,
// in port 5 / 1 t outside and 4 / 1.5 t inside; prices 500, 700, 650 and
// 800 a ton; fuels VLSFO and MGO outside, ULSFO and MGO inside.
std::shared_ptr<IvySimpleEstimationData> VoyageInputs();

class CalcTest : public ::testing::Test
{
protected:
    // The area file starts on the polygon set of the default options, so that
    // a calculation without re-measuring keeps hand-made legs as they are.
    void SetUp() override;

    static std::shared_ptr<IvyPortData> Port(const char *AName) { return SamplePort(AName); }
    static std::shared_ptr<IvyPortData> Position(double ALongitude, double ALatitude, double ATimeGap = 0.0);

    TvyrPortTableData Calculate(bool ACalculateDistance, delphi::TDateTime AFirstDepartureTime);

    TemporaryHome FHome;
    TvyPortTableOptions FOptions;
    TvyPortTableCalculator FCalculator;
    TvyEuEtsPriceStore FPriceStore;
    TvyPortTableItemArray FRows;
};
