#include "CalcTestSupport.h"

// The simple voyage estimation and the figures of a route variant for the
// bypass-ECA comparison.

namespace {

class CalcEstimation : public CalcTest
{};

TEST_F(CalcEstimation, ThreePortVoyageWorkedByHand)
{
    const std::shared_ptr<IvySimpleEstimationData> inputs = VoyageInputs();
    FCalculator.SetSEData(inputs);
    FRows = ThreePortVoyage();
    Calculate(false, Date(2025, 3, 1));

    const std::shared_ptr<IvySimpleEstimationData> result = FCalculator.SEData();
    ASSERT_NE(result, inputs);
    const IvySimpleEstimationData &e = *result;
    EXPECT_EQ(e.GetDailyHire(), 10000.0);
    EXPECT_EQ(e.GetAddComm(), 3.75);
    EXPECT_EQ(e.GetOthers(), 2000.0);
    EXPECT_TRUE(e.GetUnitSeaBunkerCons().IsEqual(inputs->GetUnitSeaBunkerCons()));
    EXPECT_TRUE(e.GetUnitPortBunkerCons().IsEqual(inputs->GetUnitPortBunkerCons()));
    EXPECT_TRUE(e.GetUnitBunkerPrice().IsEqual(inputs->GetUnitBunkerPrice()));
    EXPECT_EQ(e.GetBunkerTypes().ECAMain, mtebtULSFO);

    // Outside ECA 216 NM to Dakar and 600 NM to Santos, inside 72 NM.
    EXPECT_DOUBLE_EQ(e.GetTotalDistance().NonSeca, 816.0);
    EXPECT_DOUBLE_EQ(e.GetTotalDistance().Seca, 72.0);
    // 216 / 12 / 24 = 0.75 and 3.125 days outside, 72 / 12 / 24 = 0.25 inside.
    EXPECT_DOUBLE_EQ(e.GetTotalSeaDays().NonSeca, 3.875);
    EXPECT_DOUBLE_EQ(e.GetTotalSeaDays().Seca, 0.25);
    // Rotterdam lies in an ECA, Dakar and Santos do not.
    EXPECT_DOUBLE_EQ(e.GetTotalPortDays().NonSeca, 2.5);
    EXPECT_DOUBLE_EQ(e.GetTotalPortDays().Seca, 1.0);
    EXPECT_DOUBLE_EQ(e.GetTotalDays(), 7.625);
    EXPECT_DOUBLE_EQ(e.GetPortCharge(), 1500.0);
    // 888 NM in 4.125 x 24 = 99 hours.
    EXPECT_DOUBLE_EQ(e.GetAvrSpeed(), 888.0 / 99.0);

    // Main outside: 30 x 3.875 + 5 x 2.5 = 128.75 t; sub outside: 2 x 3.875 +
    // 1 x 2.5 = 10.25 t; main inside: 28 x 0.25 + 4 x 1 = 11 t; sub inside:
    // 3 x 0.25 + 1.5 x 1 = 2.25 t.
    const TvyrBunkerSet consumption = e.GetTotalBunkerCons();
    EXPECT_DOUBLE_EQ(consumption.NormalMain, 128.75);
    EXPECT_DOUBLE_EQ(consumption.NormalSub, 10.25);
    EXPECT_DOUBLE_EQ(consumption.ECAMain, 11.0);
    EXPECT_DOUBLE_EQ(consumption.ECASub, 2.25);
    EXPECT_DOUBLE_EQ(e.GetTotalBunkerConsByType(mtebtMGO), 10.25 + 2.25);
    // 64375 + 7175 + 7150 + 1800.
    const TvyrBunkerSet cost = e.GetTotalBunkerCost();
    EXPECT_DOUBLE_EQ(cost.NormalMain, 64375.0);
    EXPECT_DOUBLE_EQ(cost.NormalSub, 7175.0);
    EXPECT_DOUBLE_EQ(cost.ECAMain, 7150.0);
    EXPECT_DOUBLE_EQ(cost.ECASub, 1800.0);
    EXPECT_DOUBLE_EQ(cost.Total(), 80500.0);

    // 10000 x 7.625 x 0.9625; the expenses are bunkers, port charges and others.
    EXPECT_DOUBLE_EQ(e.GetTotalHire(), 73390.625);
    EXPECT_DOUBLE_EQ(e.GetTotalExpense(), 73390.625 + 84000.0);
    EXPECT_DOUBLE_EQ(e.GetDailyCost(), 84000.0 / 7.625);

    // The next calculation starts from the inputs of this one.
    FRows[1]->SetSpeed(24.0);
    Calculate(false, Date(2025, 3, 1));
    EXPECT_EQ(FCalculator.SEData()->GetDailyHire(), 10000.0);
    EXPECT_DOUBLE_EQ(FCalculator.SEData()->GetTotalSeaDays().Seca, 0.125);
}

TEST_F(CalcEstimation, HireIsLessTheAddressCommission)
{
    auto inputs = std::make_shared<TvySimpleEstimationData>();
    inputs->SetDailyHire(20000.0);
    inputs->SetAddComm(3.75);
    FCalculator.SetSEData(inputs);
    FRows = MakeRows({{.Entry = Port("Dakar"), .PortDays = 4.0}});
    Calculate(false, 0.0);
    EXPECT_DOUBLE_EQ(FCalculator.SEData()->GetTotalHire(), 20000.0 * 4.0 * 0.9625);
    EXPECT_EQ(FCalculator.SEData()->GetDailyCost(), 0.0);
}

class CalcBypass : public CalcTest
{};

TEST_F(CalcBypass, VariantFiguresFromItsMeasuredLegsAndSeaDaysAlone)
{
    FCalculator.SetSEData(VoyageInputs());
    // Measured as the variant's route: Rotterdam through the Channel to
    // Dakar (inside the North Sea area as far as 5 W), then to Santos; the
    // user chose ECA fuel for the whole leg to Santos, which the comparison
    // does not follow.
    FRows = MakeRows({
        {.Entry = Port("Rotterdam"), .PortDays = 1.0, .PortCharge = 1000.0, .Option = vyesoSeca},
        {.Entry = Port("Dakar"),
         .Distance = 1.0,
         .WayPoints = Route({{4.14, 51.95}, {2.0, 51.1}, {-1.5, 50.2}, {-6.5, 49.0}, {-17.42, 14.68}}),
         .Speed = 12.0,
         .PortDays = 0.5},
        {.Entry = Port("Santos"),
         .Distance = 1.0,
         .WayPoints = Route({{-17.42, 14.68}, {-34.8, -7.0}, {-46.31, -23.96}}),
         .Speed = 10.0,
         .WeatherFactor = 20,
         .PortDays = 2.0,
         .PortCharge = 500.0,
         .Option = vyesoSecaInComingRoute},
    });
    const std::shared_ptr<IvySimpleEstimationData> before = FCalculator.SEData();
    const std::shared_ptr<IvyBypassSecaItem> variant = FCalculator.CalculateBypassSecaItem(FRows);

    const double dakar = LegDistance(*FRows[1]);
    const double dakarInside = LegSecaDistance(*FRows[1]);
    const double santos = LegDistance(*FRows[2]);
    ASSERT_GT(dakarInside, 250.0);
    ASSERT_GT(santos, 2000.0);
    EXPECT_EQ(LegSecaDistance(*FRows[2]), 0.0);

    EXPECT_DOUBLE_EQ(variant->GetDistance(), dakar + santos);
    EXPECT_DOUBLE_EQ(variant->GetSeca(), dakarInside);
    // Sea days: at 12 kn outside and inside to Dakar, at 8 kn to Santos.
    const double outside = (dakar - dakarInside) / 12.0 / 24.0 + santos / 8.0 / 24.0;
    const double inside = dakarInside / 12.0 / 24.0;
    // Per day at sea 30 t at 500 and 2 t at 700 outside, 28 t at 650 and 3 t at 800 inside.
    const double bunkers = (30.0 * 500.0 + 2.0 * 700.0) * outside + (28.0 * 650.0 + 3.0 * 800.0) * inside;
    EXPECT_NEAR(variant->GetBunkerCost(), bunkers, 1e-6);
    EXPECT_NEAR(variant->GetHirage(), 10000.0 * (outside + inside), 1e-6);
    EXPECT_DOUBLE_EQ(variant->GetTotalExpense(), variant->GetHirage() + variant->GetBunkerCost());

    EXPECT_EQ(FCalculator.SEData(), before);
    EXPECT_EQ(before->GetTotalDays(), 0.0);
}

TEST_F(CalcBypass, VariantUsesThePolygonSetOfTheLastCalculation)
{
    const std::vector<_WAYPOINT> route = Route({{114.2, 22.3}, {114.4, 22.2}, {115.5, 21.5}});
    FRows = MakeRows({{.Entry = Position(114.2, 22.3)}, {.Entry = Position(115.5, 21.5), .WayPoints = route}});
    FOptions.SetSECARegulatedByEachCountry(true);
    Calculate(true, 0.0);
    FOptions.SetSECARegulatedByEachCountry(false);
    const std::shared_ptr<IvyBypassSecaItem> variant = FCalculator.CalculateBypassSecaItem(FRows);
    EXPECT_GT(variant->GetSeca(), 5.0);
    EXPECT_EQ(SampleAreas().SECAType(), TmtPGNFile::kIMOAndLocalECA);
}

} // namespace
