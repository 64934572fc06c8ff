#include "CalcTestSupport.h"

#include "mtCustomUtils.h"
#include "mtError.h"

#include <cmath>

// Sea days, arrival and departure times and totals of whole tables.

namespace {

class CalcPortTable : public CalcTest
{};

QString LocalTime(delphi::TDateTime AUtc, double ATimeGap)
{
    return TmtCustomUtils::GetTimeStr(QStringLiteral("yyyy-mm-dd hh:nn"), AUtc, ATimeGap, true);
}

TEST_F(CalcPortTable, ThreePortVoyageWorkedByHand)
{
    FRows = ThreePortVoyage();
    const delphi::TDateTime t = Date(2025, 3, 1);
    const TvyrPortTableData table = Calculate(false, t);

    EXPECT_EQ(table.ItemArray, FRows);
    // No leg leads to the first row; 288 NM at 12 kn is 288 / 12 / 24 = 1 day;
    // 600 NM at 10 kn less 20 % is 600 / 8 / 24 = 3.125 days.
    EXPECT_EQ(FRows[0]->GetSeaDays(), 0.0);
    EXPECT_DOUBLE_EQ(FRows[1]->GetSeaDays(), 1.0);
    EXPECT_DOUBLE_EQ(FRows[2]->GetSeaDays(), 3.125);
    // Rotterdam: arrives one port day before the departure.
    EXPECT_DOUBLE_EQ(FRows[0]->GetArrival(), t - 1.0);
    EXPECT_DOUBLE_EQ(FRows[0]->GetDeparture(), t);
    EXPECT_DOUBLE_EQ(FRows[1]->GetArrival(), t + 1.0);
    EXPECT_DOUBLE_EQ(FRows[1]->GetDeparture(), t + 1.5);
    EXPECT_DOUBLE_EQ(FRows[2]->GetArrival(), t + 4.625);
    EXPECT_DOUBLE_EQ(FRows[2]->GetDeparture(), t + 6.625);
    // The legs stand as they were given.
    EXPECT_EQ(LegDistance(*FRows[1]), 288.0);
    EXPECT_EQ(LegSecaDistance(*FRows[1]), 72.0);

    const IvyPortTableTotal &total = *table.Total;
    EXPECT_DOUBLE_EQ(total.GetDistanceValue(), 888.0);
    EXPECT_DOUBLE_EQ(total.GetSECAValue(), 72.0);
    EXPECT_DOUBLE_EQ(total.GetSeaDays(), 4.125);
    EXPECT_DOUBLE_EQ(total.GetPortDays(), 3.5);
    EXPECT_DOUBLE_EQ(total.GetTotalDays(), 7.625);
    EXPECT_DOUBLE_EQ(total.GetPortCharge(), 1500.0);
    EXPECT_DOUBLE_EQ(total.GetArrival(), t - 1.0);
    EXPECT_DOUBLE_EQ(total.GetDeparture(), t + 6.625);
    EXPECT_EQ(total.GetOriginDistance(), 0.0);
}

TEST_F(CalcPortTable, WithoutFirstDepartureEveryTimeIsUnset)
{
    FRows = ThreePortVoyage();
    for (const auto &row : FRows) {
        row->SetArrival(Date(2024, 1, 1));
        row->SetDeparture(Date(2024, 1, 2));
    }
    const TvyrPortTableData table = Calculate(false, delphi::kUnsetDateTime);
    for (const auto &row : FRows) {
        EXPECT_EQ(row->GetArrival(), 0.0);
        EXPECT_EQ(row->GetDeparture(), 0.0);
    }
    EXPECT_EQ(table.Total->GetArrival(), 0.0);
    EXPECT_EQ(table.Total->GetDeparture(), 0.0);
    // Sea days do not depend on times.
    EXPECT_DOUBLE_EQ(table.Total->GetSeaDays(), 4.125);
}

TEST_F(CalcPortTable, TimesAreUtcWhateverTheTimeGapsOfThePorts)
{
    // Tokyo lies 9 hours ahead of UTC, New York 5 hours behind: the table
    // counts in UTC and the gaps only change what each port's clock shows.
    // 9600 NM at 16 kn is 25 days.
    FRows = MakeRows({
        {.Entry = Port("Tokyo"), .PortDays = 0.5},
        {.Entry = Port("New York"), .Distance = 9600.0, .Speed = 16.0, .PortDays = 1.25},
    });
    const delphi::TDateTime departure = Date(2025, 3, 1, 22.0);
    Calculate(false, departure);
    EXPECT_DOUBLE_EQ(FRows[1]->GetArrival(), Date(2025, 3, 26, 22.0));
    EXPECT_DOUBLE_EQ(FRows[1]->GetDeparture(), Date(2025, 3, 28, 4.0));

    const double tokyo = FRows[0]->GetPortData()->GetTimeGap();
    const double newYork = FRows[1]->GetPortData()->GetTimeGap();
    EXPECT_EQ(tokyo, 9.0);
    EXPECT_EQ(newYork, -5.0);
    EXPECT_EQ(LocalTime(FRows[0]->GetArrival(), tokyo), "2025-03-01 19:00 (GMT+09:00)");
    EXPECT_EQ(LocalTime(FRows[0]->GetDeparture(), tokyo), "2025-03-02 07:00 (GMT+09:00)");
    EXPECT_EQ(LocalTime(FRows[1]->GetArrival(), newYork), "2025-03-26 17:00 (GMT-05:00)");
    EXPECT_EQ(LocalTime(FRows[1]->GetDeparture(), newYork), "2025-03-27 23:00 (GMT-05:00)");

    // The same voyage between positions at UTC runs on the same clock.
    const TvyPortTableItemArray tokyoVoyage = FRows;
    FRows = MakeRows({
        {.Entry = Position(139.78, 35.62), .PortDays = 0.5},
        {.Entry = Position(-74.15, 40.68), .Distance = 9600.0, .Speed = 16.0, .PortDays = 1.25},
    });
    Calculate(false, departure);
    for (std::size_t row = 0; row < FRows.size(); ++row) {
        EXPECT_EQ(FRows[row]->GetArrival(), tokyoVoyage[row]->GetArrival());
        EXPECT_EQ(FRows[row]->GetDeparture(), tokyoVoyage[row]->GetDeparture());
    }
}

TEST_F(CalcPortTable, OriginDistanceIsTheRouteAsGivenWhileRoutingPointsOrWayPointsAreChanged)
{
    FRows = ThreePortVoyage();
    EXPECT_EQ(Calculate(false, 0.0).Total->GetOriginDistance(), 0.0);

    // The user replaces a routing point on the second leg: the leg grows by
    // 100 NM and the table still shows the 888 NM of the route as given.
    _DISTANCE_DATA leg = FRows[2]->GetDistanceData();
    leg.Distance = 700.0;
    FRows[2]->SetDistanceData(leg);
    FRows[2]->SetRPChanged(true);
    TvyrPortTableData table = Calculate(false, 0.0);
    EXPECT_DOUBLE_EQ(table.Total->GetDistanceValue(), 988.0);
    EXPECT_DOUBLE_EQ(table.Total->GetOriginDistance(), 888.0);

    // An edited route keeps it too, and a second change does not replace it.
    FRows[2]->SetRPChanged(false);
    FRows[1]->SetRouteChanged(true);
    leg = FRows[1]->GetDistanceData();
    leg.Distance = 300.0;
    FRows[1]->SetDistanceData(leg);
    table = Calculate(false, 0.0);
    EXPECT_DOUBLE_EQ(table.Total->GetOriginDistance(), 888.0);

    // Once no row is marked, the current route is the one as given.
    FRows[1]->SetRouteChanged(false);
    EXPECT_EQ(Calculate(false, 0.0).Total->GetOriginDistance(), 0.0);
    FRows[1]->SetRouteChanged(true);
    EXPECT_DOUBLE_EQ(Calculate(false, 0.0).Total->GetOriginDistance(), 1000.0);
}

TEST_F(CalcPortTable, EmptyTablesGiveZerosThroughout)
{
    FCalculator.SetSEData(VoyageInputs());
    const std::vector<TvyPortTableItemArray> tables{
        {},
        MakeRows({{}, {}, {}, {}, {}, {}}),
    };
    for (const TvyPortTableItemArray &rows : tables) {
        FRows = rows;
        const TvyrPortTableData table = Calculate(true, Date(2025, 3, 1));
        const IvyPortTableTotal &total = *table.Total;
        EXPECT_EQ(total.GetDistanceValue(), 0.0);
        EXPECT_EQ(total.GetSECAValue(), 0.0);
        EXPECT_EQ(total.GetTotalDays(), 0.0);
        EXPECT_EQ(total.GetArrival(), rows.empty() ? 0.0 : Date(2025, 3, 1));
        EXPECT_EQ(total.GetDeparture(), rows.empty() ? 0.0 : Date(2025, 3, 1));

        const IvySimpleEstimationData &estimation = *FCalculator.SEData();
        EXPECT_EQ(estimation.GetDailyHire(), 10000.0);
        EXPECT_EQ(estimation.GetTotalDays(), 0.0);
        EXPECT_EQ(estimation.GetAvrSpeed(), 0.0);
        EXPECT_EQ(estimation.GetTotalHire(), 0.0);
        EXPECT_EQ(estimation.GetTotalExpense(), 2000.0);
        EXPECT_EQ(estimation.GetDailyCost(), 0.0);

        const IvyEuEtsCalculationData &euEts = *FCalculator.EuEtsCalculationData();
        EXPECT_TRUE(euEts.GetItems().empty());
        EXPECT_EQ(euEts.GetTotalEmission(), 0.0);
        EXPECT_EQ(euEts.GetTotalAmount(), 0.0);
    }
}

TEST_F(CalcPortTable, OnePortTable)
{
    FCalculator.SetSEData(VoyageInputs());
    FRows = MakeRows({{.Entry = Port("Rotterdam"), .PortDays = 2.0, .PortCharge = 1000.0}, {}, {}, {}, {}, {}});
    const delphi::TDateTime t = Date(2025, 3, 1);
    const TvyrPortTableData table = Calculate(true, t);

    EXPECT_DOUBLE_EQ(FRows[0]->GetArrival(), t - 2.0);
    EXPECT_DOUBLE_EQ(table.Total->GetArrival(), t - 2.0);
    // The empty rows after it neither sail nor stay.
    EXPECT_DOUBLE_EQ(table.Total->GetDeparture(), t);
    EXPECT_DOUBLE_EQ(table.Total->GetTotalDays(), 2.0);
    EXPECT_EQ(FRows[0]->GetSECAOption(), vyesoSeca);

    // Two days in an ECA port: 4 x 2 = 8 t ULSFO at 650 and 1.5 x 2 = 3 t
    // MGO at 800, 7600 in all; hire 10000 x 2 x 0.9625 = 19250.
    const IvySimpleEstimationData &estimation = *FCalculator.SEData();
    EXPECT_DOUBLE_EQ(estimation.GetTotalPortDays().Seca, 2.0);
    EXPECT_DOUBLE_EQ(estimation.GetTotalBunkerCost().Total(), 7600.0);
    EXPECT_DOUBLE_EQ(estimation.GetTotalHire(), 19250.0);
    EXPECT_DOUBLE_EQ(estimation.GetTotalExpense(), 19250.0 + 7600.0 + 1000.0 + 2000.0);
    EXPECT_DOUBLE_EQ(estimation.GetDailyCost(), (7600.0 + 1000.0 + 2000.0) / 2.0);
    EXPECT_EQ(estimation.GetAvrSpeed(), 0.0);

    // One EU port without a previous port: half its passage (there is none)
    // and all of its stay: 2 x 4 x 3.15104 + 2 x 1.5 x 3.206 = 34.82632 t of
    // CO2, 70 % of it in 2025.
    const TvyEuEtsCalculationItems items = FCalculator.EuEtsCalculationData()->GetItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->GetSeaRate(), 0.5);
    EXPECT_EQ(items[0]->GetPortRate(), 1.0);
    EXPECT_EQ(items[0]->GetSeaEmission(), 0.0);
    EXPECT_DOUBLE_EQ(items[0]->GetPortEmission(), 34.82632);
    EXPECT_DOUBLE_EQ(items[0]->GetPortTonnes(), 34.82632 * 0.7);
}

TEST_F(CalcPortTable, RefusesToRunWithoutItsFiles)
{
    TvyPortTableCalculator calculator;
    EXPECT_THROW(calculator.Calculate(false, ThreePortVoyage(), 0.0), EmtError);
    EXPECT_THROW(calculator.CalculateBypassSecaItem(ThreePortVoyage()), EmtError);
}

} // namespace
