#include "CalcTestSupport.h"

#include "mtGlobeCalcUtil.h"

// Which rows lie in emission control areas and how much of each leg does.

namespace {

constexpr auto NM = TAtlasUnitTypes::NauticalMile;

class CalcEca : public CalcTest
{
protected:
    void UseAreas(bool ARegulatedByEachCountry, bool AUseChinaLocalECA)
    {
        FOptions.SetSECARegulatedByEachCountry(ARegulatedByEachCountry);
        FOptions.SetUseChinaLocalECA(AUseChinaLocalECA);
    }
};

// Rotterdam, through the Dover Strait and down the Channel to off Ushant,
// then across the Bay of Biscay to Dakar: inside the North Sea area up to its
// border at 5 W.
std::vector<_WAYPOINT> RotterdamToDakar()
{
    return Route({{4.14, 51.95}, {2.0, 51.1}, {-1.5, 50.2}, {-6.5, 49.0}, {-17.42, 14.68}});
}

// Rotterdam to the Elbe, all inside the North Sea area.
std::vector<_WAYPOINT> RotterdamToHamburg()
{
    return Route({{4.14, 51.95}, {4.0, 52.6}, {5.5, 53.6}, {8.0, 54.0}, {8.7, 53.9}, {9.93, 53.53}});
}

struct EntryCase
{
    const char *What;
    std::shared_ptr<IvyPortData> Entry;
    TvyeSECAOption Given;
    // With the IMO areas; with the local areas too; with the China local areas as well.
    TvyeSECAOption Imo, Local, ChinaLocal;
};

TEST_F(CalcEca, EachEntryIsMarkedByWhereItLies)
{
    TvyrCustomPort berth;
    berth.PortName = QStringLiteral("Berth 5");
    berth.Position = {4.0, 52.5};
    const std::vector<EntryCase> cases = {
        {"port in the North Sea area", Port("Rotterdam"), vyesoNone, vyesoSeca, vyesoSeca, vyesoSeca},
        {"port outside every area", Port("Dakar"), vyesoSeca, vyesoNone, vyesoNone, vyesoNone},
        {"EU port at berth", Port("Bilbao"), vyesoNone, vyesoNone, vyesoSeca, vyesoSeca},
        {"user's ECA price in port", Port("Dakar"), vyesoSecaInPort, vyesoSecaInPort, vyesoSecaInPort, vyesoSecaInPort},
        {"user's ECA leg", Port("Santos"), vyesoSecaInComingRoute, vyesoSecaInComingRoute, vyesoSecaInComingRoute,
         vyesoSecaInComingRoute},
        {"position in the North Sea", Position(3.0, 54.0), vyesoNone, vyesoSeca, vyesoSeca, vyesoSeca},
        {"position in mid-Atlantic", Position(-30.0, 40.0), vyesoSeca, vyesoNone, vyesoNone, vyesoNone},
        {"position in Hong Kong waters", Position(114.2, 22.3), vyesoNone, vyesoNone, vyesoSeca, vyesoSeca},
        {"position in the Bohai Sea", Position(120.0, 39.0), vyesoNone, vyesoNone, vyesoNone, vyesoSeca},
        {"custom port in the North Sea", std::make_shared<TvyPortData>(berth), vyesoNone, vyesoSeca, vyesoSeca,
         vyesoSeca},
        {"named area", std::make_shared<TvyPortData>(QStringLiteral("North Sea")), vyesoSeca, vyesoNone, vyesoNone,
         vyesoNone},
        {"empty row", nullptr, vyesoSeca, vyesoSeca, vyesoSeca, vyesoSeca},
    };
    const struct
    {
        bool Regulated, China;
        TvyeSECAOption EntryCase::*Expected;
    } settings[] = {
        {false, false, &EntryCase::Imo},
        {true, false, &EntryCase::Local},
        {true, true, &EntryCase::ChinaLocal},
        // The China local areas are local areas: without those, none.
        {false, true, &EntryCase::Imo},
    };
    for (const auto &setting : settings) {
        UseAreas(setting.Regulated, setting.China);
        FRows.clear();
        for (const EntryCase &c : cases)
            FRows.push_back(MakeRow({.Entry = c.Entry, .Option = c.Given}));
        Calculate(false, 0.0);
        for (std::size_t row = 0; row < cases.size(); ++row)
            EXPECT_EQ(FRows[row]->GetSECAOption(), cases[row].*setting.Expected)
                << cases[row].What << (setting.Regulated ? ", local areas" : "") << (setting.China ? ", China" : "");
    }
}

TEST_F(CalcEca, LegsAreMeasuredFromTheirWayPoints)
{
    FRows = MakeRows({
        {.Entry = Port("Rotterdam")},
        {.Entry = Port("Hamburg"), .Distance = 1.0, .WayPoints = RotterdamToHamburg(), .Speed = 12.0},
        {.Entry = Port("Rotterdam"), .Distance = 1.0, .WayPoints = Route({{9.93, 53.53}, {4.14, 51.95}})},
        {.Entry = Port("Dakar"), .Distance = 1.0, .Seca = 1.0, .WayPoints = RotterdamToDakar(), .Speed = 12.0},
    });
    const TvyrPortTableData table = Calculate(true, 0.0);

    // Wholly inside: the ECA distance is the leg.
    std::vector<_WAYPOINT> hamburg = RotterdamToHamburg();
    const double inside = static_cast<double>(TmtGlobeCalcUtil::GetDistanceByWaypoints(hamburg, false, 0, NM));
    EXPECT_GT(inside, 250.0);
    EXPECT_EQ(LegDistance(*FRows[1]), inside);
    EXPECT_EQ(LegSecaDistance(*FRows[1]), inside);
    // Partly inside: the Channel as far as 5 W.
    const double toDakar = LegDistance(*FRows[3]);
    const double toDakarInside = LegSecaDistance(*FRows[3]);
    EXPECT_GT(toDakarInside, 250.0);
    EXPECT_LT(toDakarInside, toDakar - 2000.0);

    const IvyPortTableTotal &total = *table.Total;
    EXPECT_DOUBLE_EQ(total.GetDistanceValue(), inside + LegDistance(*FRows[2]) + toDakar);
    EXPECT_DOUBLE_EQ(total.GetSECAValue(), inside + LegSecaDistance(*FRows[2]) + toDakarInside);
    // The rest of the leg is what the rows hold: their texts and routing points stay.
    EXPECT_EQ(FRows[1]->GetDistanceData().WayPoints, RotterdamToHamburg());

    // Without being asked, the legs stand as measured.
    _DISTANCE_DATA leg = FRows[1]->GetDistanceData();
    leg.Distance = 5.0;
    FRows[1]->SetDistanceData(leg);
    Calculate(false, 0.0);
    EXPECT_EQ(LegDistance(*FRows[1]), 5.0);
}

TEST_F(CalcEca, RhumbLineAndVeerPointsOfTheOptionsAreUsed)
{
    const std::vector<_WAYPOINT> route = RotterdamToDakar();
    FRows = MakeRows({{.Entry = Port("Rotterdam")}, {.Entry = Port("Dakar"), .WayPoints = route}});
    const TmtPolygonList imo = [] {
        TmtPolygonList list;
        SampleAreas().GetSECAArrayListByType(TmtPGNFile::kIMOECA, list, false);
        return list;
    }();
    const struct
    {
        bool Rhumbline;
        int Interval;
    } options[] = {{false, 0}, {true, 0}, {true, 100}};
    for (const auto &option : options) {
        FOptions.SetUseRhumbline(option.Rhumbline);
        FOptions.SetVeerPointInterval(option.Interval);
        Calculate(true, 0.0);
        std::vector<_WAYPOINT> points = route;
        EXPECT_EQ(LegDistance(*FRows[1]), static_cast<double>(TmtGlobeCalcUtil::GetDistanceByWaypoints(
                                              points, option.Rhumbline, option.Interval, NM)));
        EXPECT_EQ(LegSecaDistance(*FRows[1]), static_cast<double>(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(
                                                  route, imo, option.Rhumbline, option.Interval, NM)));
    }
}

TEST_F(CalcEca, AnotherPolygonSetMeasuresTheLegsAgainUnasked)
{
    // Out of Hong Kong waters to sea: outside the IMO areas, partly inside
    // the local ones.
    const std::vector<_WAYPOINT> route = Route({{114.2, 22.3}, {114.4, 22.2}, {115.5, 21.5}});
    FRows = MakeRows({
        {.Entry = Position(114.2, 22.3)},
        {.Entry = Position(115.5, 21.5), .Distance = 1.0, .WayPoints = route},
    });
    Calculate(false, 0.0);
    EXPECT_FALSE(FCalculator.PgnSecaTypeChanged());
    EXPECT_EQ(LegDistance(*FRows[1]), 1.0);

    UseAreas(true, false);
    Calculate(false, 0.0);
    EXPECT_TRUE(FCalculator.PgnSecaTypeChanged());
    EXPECT_EQ(SampleAreas().SECAType(), TmtPGNFile::kIMOAndLocalECA);
    EXPECT_GT(LegDistance(*FRows[1]), 60.0);
    EXPECT_GT(LegSecaDistance(*FRows[1]), 5.0);
    EXPECT_LT(LegSecaDistance(*FRows[1]), LegDistance(*FRows[1]));

    Calculate(false, 0.0);
    EXPECT_FALSE(FCalculator.PgnSecaTypeChanged());

    UseAreas(true, true);
    Calculate(false, 0.0);
    EXPECT_TRUE(FCalculator.PgnSecaTypeChanged());
    EXPECT_TRUE(SampleAreas().UseChinaLocalECA());

    UseAreas(false, false);
    Calculate(false, 0.0);
    EXPECT_TRUE(FCalculator.PgnSecaTypeChanged());
    EXPECT_EQ(SampleAreas().SECAType(), TmtPGNFile::kIMOECA);
    EXPECT_EQ(LegSecaDistance(*FRows[1]), 0.0);
}

TEST_F(CalcEca, ChoosingEcaForTheIncomingRouteCountsTheWholeLeg)
{
    FCalculator.SetSEData(VoyageInputs());
    FRows = ThreePortVoyage();
    FRows[2]->SetSECAOption(vyesoSecaInComingRoute);
    const TvyrPortTableData table = Calculate(false, 0.0);

    // 72 NM of the Dakar leg and all 600 NM of the Santos leg.
    EXPECT_DOUBLE_EQ(table.Total->GetSECAValue(), 672.0);
    EXPECT_EQ(LegSecaDistance(*FRows[2]), 0.0);
    const IvySimpleEstimationData &estimation = *FCalculator.SEData();
    EXPECT_DOUBLE_EQ(estimation.GetTotalDistance().NonSeca, 216.0);
    EXPECT_DOUBLE_EQ(estimation.GetTotalDistance().Seca, 672.0);
    EXPECT_DOUBLE_EQ(estimation.GetTotalSeaDays().NonSeca, 0.75);
    EXPECT_DOUBLE_EQ(estimation.GetTotalSeaDays().Seca, 0.25 + 3.125);
    // Rotterdam's day and Santos's two days are ECA port days.
    EXPECT_DOUBLE_EQ(estimation.GetTotalPortDays().NonSeca, 0.5);
    EXPECT_DOUBLE_EQ(estimation.GetTotalPortDays().Seca, 3.0);
}

} // namespace
