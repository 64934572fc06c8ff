/*
 * Checks the time of a passage twice: first the formula alone, over cases worked by hand, then
 * through a whole table calculation. The formula gives zero days when the speed left after weather
 * is zero, negative, not a number or too small for a finite result. The table test shows what
 * follows from such legs: only port days move the clock, the miles still count, and costs and
 * emissions stay finite.
 */
#include "CalcTestSupport.h"

#include "vyVoyageFormulas.h"

#include <cmath>
#include <limits>

// The time a passage takes, and what the table does with speeds that leave
// nothing to sail with.

namespace {

struct SeaDaysCase
{
    std::int32_t WeatherFactor;
    double Speed;
    double Distance;
    double Expected;
};

TEST(CalcSeaDays, DistanceOverSpeedLessWeatherLoss)
{
    const SeaDaysCase cases[] = {
        {0, 12.0, 288.0, 1.0},
        {20, 12.0, 288.0, 1.25}, // 288 / (12 x 0.8) / 24
        {-10, 10.0, 264.0, 1.0}, // a following current: 264 / 11 / 24
        {0, 12.0, 0.0, 0.0},
        {0, 0.0, 288.0, 0.0}, // no speed: no passage to time
        {50, 12.0, 144.0, 1.0},
        {100, 12.0, 288.0, 0.0}, // the weather takes all the speed
        {150, 12.0, 288.0, 0.0}, // or more than all of it
        {0, -12.0, 288.0, 0.0},
        {0, std::numeric_limits<double>::denorm_min(), 288.0, 0.0}, // would take longer than a double holds
        {0, std::numeric_limits<double>::quiet_NaN(), 288.0, 0.0},
    };
    // The inputs are streamed into the message because the cases share one assertion, whose line
    // alone would not tell which of them failed.
    for (const SeaDaysCase &c : cases)
        EXPECT_DOUBLE_EQ(SeaDays(c.WeatherFactor, c.Speed, c.Distance), c.Expected)
            << c.WeatherFactor << " % at " << c.Speed << " kn over " << c.Distance << " NM";
}

class CalcSeaDaysInTable : public CalcTest
{};

TEST_F(CalcSeaDaysInTable, SpeedsThatLeaveNothingToSailWithGiveNoEndlessPassage)
{
    FCalculator.SetSEData(VoyageInputs());
    // Each leg loses its speed in another way: Hamburg keeps 12 x 0 = 0 kn, Dakar is left with 12
    // x -0.2 = -2.4 kn, and Santos has no speed to begin with.
    FRows = MakeRows({
        {.Entry = Port("Rotterdam"), .PortDays = 1.0},
        {.Entry = Port("Hamburg"),
         .Distance = 288.0,
         .Seca = 288.0,
         .Speed = 12.0,
         .WeatherFactor = 100,
         .PortDays = 1.0},
        {.Entry = Port("Dakar"),
         .Distance = 2500.0,
         .Seca = 500.0,
         .Speed = 12.0,
         .WeatherFactor = 120,
         .PortDays = 1.0},
        {.Entry = Port("Santos"), .Distance = 3000.0, .Speed = 0.0, .PortDays = 1.0},
    });
    const delphi::TDateTime t = Date(2025, 3, 1);
    const TvyrPortTableData table = Calculate(false, t);

    for (const auto &row : FRows) {
        EXPECT_EQ(row->GetSeaDays(), 0.0);
        EXPECT_TRUE(std::isfinite(row->GetArrival()));
    }
    // Rotterdam's stay ends at t, so three stays of one day follow it, while the total below
    // counts all four.
    EXPECT_DOUBLE_EQ(FRows[3]->GetDeparture(), t + 3.0);
    EXPECT_DOUBLE_EQ(table.Total->GetTotalDays(), 4.0);

    const IvySimpleEstimationData &estimation = *FCalculator.SEData();
    EXPECT_EQ(estimation.GetTotalSeaDays().Total(), 0.0);
    EXPECT_EQ(estimation.GetAvrSpeed(), 0.0);
    // 288 + 2500 + 3000 NM: a leg that takes no time still adds its distance.
    EXPECT_DOUBLE_EQ(estimation.GetTotalDistance().Total(), 5788.0);
    EXPECT_TRUE(std::isfinite(estimation.GetTotalExpense()));
    EXPECT_TRUE(std::isfinite(estimation.GetDailyCost()));

    const IvyEuEtsCalculationData &euEts = *FCalculator.EuEtsCalculationData();
    for (const auto &item : euEts.GetItems()) {
        EXPECT_EQ(item->GetSeaEmission(), 0.0);
        EXPECT_TRUE(std::isfinite(item->GetSeaTonnes()));
    }
    EXPECT_TRUE(std::isfinite(euEts.GetTotalTonnes()));
}

} // namespace
