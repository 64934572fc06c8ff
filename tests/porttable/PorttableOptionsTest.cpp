/*
 * Follows the options of a port table between the shared option object, the table itself and the
 * registry, and checks which changes cause new measuring or a new analysis. A table loads its
 * stored or built-in options when it is made, and each Change call on it writes through to the
 * registry at once. Changes in the option object reach existing tables as notifications. Tests of
 * these attach a recorder just before the change and detach it before they compare the codes it
 * collected.
 */
#include "PorttableServiceSupport.h"

#include "Registry.h"
#include "mtError.h"
#include "vyOption.h"
#include "vyRegUtils.h"

namespace {

const QString kKey = DistanceRegistryKey();

class PorttableSettings : public PorttableServiceTest
{
protected:
    static bool Exists(const char *AName) { return TvyRegUtils::ExistsValue(QLatin1String(AName), kKey); }
    // The fallback of -1 differs from the plain numbers expected below, so a value that was never
    // written fails the comparison, even where 0 is expected.
    static double Float(const char *AName) { return TvyRegUtils::GetFloat(QLatin1String(AName), -1, kKey); }
    static std::int32_t Integer(const char *AName) { return TvyRegUtils::GetInteger(QLatin1String(AName), -1, kKey); }
    static bool Boolean(const char *AName) { return TvyRegUtils::GetBoolean(QLatin1String(AName), false, kKey); }
};

class PorttableOptionObject : public PorttableServiceTest
{};

class PorttableEstimation : public PorttableServiceTest
{};

} // namespace

TEST_F(PorttableSettings, FreshTablesTakeTheBuiltInOptions)
{
    // Set before the tables are made, because a new table takes its unit from the option object.
    // Miles differ from the nautical miles seen in the other tests, so the check cannot pass by a
    // fixed default.
    TvyOption::GetInstance().SetDistanceUnit(vyeduMI);
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        const auto table = NewTable(index);
        const TvyPortTableOptions &options = table->PortTableOptions();
        // The name counts from one while the service index counts from zero, so index 0 is called
        // Table1.
        EXPECT_EQ(options.Name(), QStringLiteral("Table%1").arg(index + 1));
        EXPECT_TRUE(options.IsPassingSuezCanal());
        EXPECT_TRUE(options.IsPassingPanamaCanal());
        EXPECT_FALSE(options.IsPassingKielCanal());
        EXPECT_EQ(options.FAntiPiracyType, 9);
        EXPECT_FALSE(options.UseRhumbline());
        EXPECT_EQ(options.VeerPointInterval(), 100);
        EXPECT_EQ(options.WeatherFactor(), 0);
        EXPECT_EQ(options.DefaultSpeed(), 13);
        EXPECT_EQ(options.TimeType(), vyettDays);
        EXPECT_EQ(options.DistanceUnit(), vyeduMI);
        EXPECT_TRUE(options.SECARegulatedByEachCountry());
        EXPECT_FALSE(options.UseChinaLocalECA());
        EXPECT_EQ(table->ServiceIndex(), index);
        EXPECT_TRUE(table->NeedGetDistance());
    }
    // Nothing is written by loading.
    EXPECT_FALSE(Exists("Name"));
    EXPECT_FALSE(Exists("DefaultKnots1"));
}

TEST_F(PorttableSettings, ValueNamesCarryTheNumberFromTheSecondTableOn)
{
    const auto first = NewTable(0);
    const auto second = NewTable(1);
    const auto fifth = NewTable(4);
    // The second table is changed first, and with other values, so a write under the wrong name
    // would show up in one of the checks below.
    second->ChangeDefaultSpeed(15);
    second->ChangeAntiPiracyType(4);
    first->ChangeDefaultSpeed(12);
    first->ChangeAntiPiracyType(2);
    EXPECT_EQ(Float("DefaultKnots1"), 15);
    // The name itself ends in 1 and the table's index is added after it: AntiPiracyRouteType1 at
    // index 1 becomes AntiPiracyRouteType11, while index 0 adds nothing.
    EXPECT_EQ(Integer("AntiPiracyRouteType11"), 4);
    EXPECT_EQ(Float("DefaultKnots"), 12);
    EXPECT_EQ(Integer("AntiPiracyRouteType1"), 2);
    EXPECT_EQ(fifth->GetRegValueName(QStringLiteral("Name")), QStringLiteral("Name4"));
    EXPECT_EQ(first->GetRegValueName(QStringLiteral("Name")), QStringLiteral("Name"));
    // The fifth table exists but was never changed, so it has left no value behind.
    EXPECT_FALSE(Exists("DefaultKnots4"));
}

TEST_F(PorttableSettings, EveryOptionIsWrittenAtOnceAndReadBack)
{
    {
        // Each option gets a value that differs from the built-in one, so one that is not written
        // or not read back is noticed. The block ends before the second table is made, which must
        // therefore find the values in the registry.
        const auto table = NewTable(2);
        table->ChangeName(QStringLiteral("Baltic"));
        table->ChangeCanalPassSUEZ(false);
        table->ChangeCanalPassPANAMA(false);
        table->ChangeCanalPassKIEL(true);
        table->ChangeAntiPiracyType(3);
        table->ChangeNavigationFormula(true, 250);
        table->ChangeDefaultWeatherFactor(12.5);
        table->ChangeDefaultSpeed(14.25);
        table->ChangeTimeType(vyettHours);
        table->ChangeDistanceUnit(vyeduKM);
        EXPECT_EQ(table->PortTableOptions().DistanceUnit(), vyeduKM);
    }
    EXPECT_EQ(TvyRegUtils::GetString(QStringLiteral("Name2"), QString(), kKey), QStringLiteral("Baltic"));
    EXPECT_EQ(Integer("CanalPassKIEL2"), 1);
    EXPECT_EQ(Integer("Rhumbline2"), 1);
    EXPECT_EQ(Integer("VeerPointInterval2"), 250);
    EXPECT_EQ(Integer("TimeType2"), vyettHours);
    EXPECT_EQ(Integer("DistanceUnit2"), vyeduKM);
    // Floats are kept as 8-byte binary values.
    EXPECT_EQ(TvyRegUtils::GetDataSize(QStringLiteral("DefaultKnots2"), kKey), 8);
    // A float is stored as binary data, and reading it as an integer raises an exception instead
    // of returning the fallback.
    EXPECT_THROW(TvyRegUtils::GetInteger(QStringLiteral("WeatherFactor2"), 0, kKey), plat::ERegistryException);

    const auto again = NewTable(2);
    const TvyPortTableOptions &options = again->PortTableOptions();
    EXPECT_EQ(options.Name(), QStringLiteral("Baltic"));
    EXPECT_FALSE(options.IsPassingSuezCanal());
    EXPECT_FALSE(options.IsPassingPanamaCanal());
    EXPECT_TRUE(options.IsPassingKielCanal());
    EXPECT_EQ(options.FAntiPiracyType, 3);
    EXPECT_TRUE(options.UseRhumbline());
    EXPECT_EQ(options.VeerPointInterval(), 250);
    EXPECT_EQ(options.WeatherFactor(), 12.5);
    EXPECT_EQ(options.DefaultSpeed(), 14.25);
    EXPECT_EQ(options.TimeType(), vyettHours);
    // The unit is the option object's, whatever the table stored.
    EXPECT_EQ(options.DistanceUnit(), vyeduNM);
}

TEST_F(PorttableSettings, ResetWritesEveryValue)
{
    const auto table = NewTable(3);
    // The route is filled before the default speed changes, so that the 9 reaches the rows and can
    // be told from the 13 that the reset brings back as the default.
    FillRoute(*table);
    table->ChangeName(QStringLiteral("Kept"));
    table->ChangeCanalPassKIEL(true);
    table->ChangeNavigationFormula(true, 300);
    table->ChangeDefaultSpeed(9);
    table->ChangeTimeType(vyettHours);
    table->ResetPortTableOptions();
    const TvyPortTableOptions &options = table->PortTableOptions();
    // The reset spares the name; the other options checked here return to their built-in values.
    EXPECT_EQ(options.Name(), QStringLiteral("Kept"));
    EXPECT_FALSE(options.IsPassingKielCanal());
    EXPECT_EQ(options.VeerPointInterval(), 100);
    EXPECT_EQ(options.DefaultSpeed(), 13);
    EXPECT_EQ(options.TimeType(), vyettDays);
    EXPECT_TRUE(options.SECARegulatedByEachCountry());

    EXPECT_EQ(TvyRegUtils::GetString(QStringLiteral("Name3"), QString(), kKey), QStringLiteral("Kept"));
    EXPECT_EQ(Integer("CanalPassSUEZ3"), 1);
    EXPECT_EQ(Integer("CanalPassPANAMA3"), 1);
    EXPECT_EQ(Integer("CanalPassKIEL3"), 0);
    // This is AntiPiracyRouteType1 with index 3 added. The test never changed it, so its presence
    // shows that the reset also writes options that already had their built-in value.
    EXPECT_EQ(Integer("AntiPiracyRouteType13"), 9);
    EXPECT_EQ(Integer("Rhumbline3"), 0);
    EXPECT_EQ(Integer("VeerPointInterval3"), 100);
    EXPECT_EQ(Float("WeatherFactor3"), 0);
    EXPECT_EQ(Float("DefaultKnots3"), 13);
    EXPECT_EQ(Integer("TimeType3"), vyettDays);
    EXPECT_EQ(Integer("DistanceUnit3"), vyeduNM);
    // The rows keep the speed they were given.
    EXPECT_EQ(table->PortItemArray()[1]->GetSpeed(), 9);
}

TEST_F(PorttableSettings, DefaultsReachTheFilledRows)
{
    const auto table = NewTable();
    FillRoute(*table);
    // An interval of 50 is too small and becomes 100, both in the table and in the registry, while
    // the rhumb line choice made in the same call still takes effect.
    table->ChangeNavigationFormula(true, 50);
    EXPECT_EQ(table->PortTableOptions().VeerPointInterval(), 100);
    EXPECT_EQ(Integer("VeerPointInterval"), 100);
    EXPECT_TRUE(table->PortTableOptions().UseRhumbline());

    table->ChangeDefaultSpeed(11);
    // Rows hold whole weather factors, cut towards zero and not rounded: 7.9 arrives as 7, and
    // -2.5 further down as -2.
    table->ChangeDefaultWeatherFactor(7.9);
    auto rows = table->PortItemArray();
    EXPECT_EQ(rows[4]->GetSpeed(), 11);
    EXPECT_EQ(rows[4]->GetWeatherFactor(), 7);
    // Row 5 lies behind the five filled rows, and an empty row must not pick up the defaults.
    EXPECT_EQ(rows[5]->GetSpeed(), 0);
    EXPECT_EQ(rows[5]->GetWeatherFactor(), 0);
    table->ChangeDefaultWeatherFactor(-2.5);
    EXPECT_EQ(table->PortItemArray()[0]->GetWeatherFactor(), -2);
    // The new speed counts at once: 288 nautical miles at 12 knots are one day at sea.
    table->ChangeDefaultWeatherFactor(0);
    table->ChangeDefaultSpeed(12);
    EXPECT_DOUBLE_EQ(table->PortItemArray()[1]->GetSeaDays(), 1);
}

TEST_F(PorttableSettings, StoredTimeTypeOutsideTheKindsGivesDays)
{
    // 7 is none of the known time types. Options are loaded when a table is made, so each stored
    // value is checked through a new table; the second one shows that a valid value is still
    // honoured.
    TvyRegUtils::SetInteger(QStringLiteral("TimeType"), 7, kKey);
    EXPECT_EQ(NewTable()->PortTableOptions().TimeType(), vyettDays);
    TvyRegUtils::SetInteger(QStringLiteral("TimeType"), vyettHours, kKey);
    EXPECT_EQ(NewTable()->PortTableOptions().TimeType(), vyettHours);
}

TEST_F(PorttableOptionObject, AChangedEcaChoiceResetsRowsAndMeasuresAgain)
{
    const struct
    {
        const char *Name;
        std::function<void(TvyOption &)> Change;
    } changes[] = {
        {"China local ECA", [](TvyOption &AOption) { AOption.ApplyUseChinaLocalECA(true); }},
        {"ECA of each country", [](TvyOption &AOption) { AOption.ApplySECARegulatedByEachCountry(false); }},
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.Name);
        // The option object is shared by both rounds, so the choices are put back before each one.
        // Otherwise the second round would start with the China choice left on by the first.
        TvyOption::GetInstance().SetUseChinaLocalECA(false);
        TvyOption::GetInstance().SetSECARegulatedByEachCountry(true);
        const auto table = NewTable(1);
        FillRoute(*table);
        // A speed that differs from the default of 13 marks the row, so its reset can be seen.
        table->SetSpeed(2, 9);
        TableRecorder recorder(*table);
        table->Attach(recorder);
        // The Apply calls notify the tables by themselves; no separate Notify is needed.
        change.Change(TvyOption::GetInstance());
        table->Detach(recorder);

        // The order counts: the table reports its calculation before it reports the changed
        // distances.
        EXPECT_EQ(recorder.Take(), (Codes{vyessPortTableCalculated, vyessDistanceDataChanged}));
        EXPECT_EQ(table->PortItemArray()[2]->GetSpeed(), 13);
        EXPECT_EQ(table->PortTableOptions().UseChinaLocalECA(), TvyOption::GetInstance().UseChinaLocalECA());
        EXPECT_EQ(table->PortTableOptions().SECARegulatedByEachCountry(),
                  TvyOption::GetInstance().SECARegulatedByEachCountry());
        // Each leg is one degree of latitude again, not the 288 miles it was given.
        const double distance = table->Total()->GetDistanceValue();
        // Four legs of about 60 nautical miles make about 240. The bounds of 236 and 244 leave
        // room for the shape of the earth, yet lie far below the 1152 miles of the given
        // distances.
        EXPECT_GT(distance, 4 * 59.0);
        EXPECT_LT(distance, 4 * 61.0);
        // The views taken by the recorder have to match the finished table, so no listener is
        // shown a state that is only partly updated.
        for (const TableView &view : recorder.Views())
            EXPECT_EQ(view, ViewOf(*table));
    }
}

TEST_F(PorttableOptionObject, OtherOptionChangesLeaveTheTable)
{
    const auto table = NewTable();
    FillRoute(*table);
    table->SetSpeed(2, 9);
    TableRecorder recorder(*table);
    table->Attach(recorder);
    // None of these three touches an ECA choice, so the table must send nothing and keep both the
    // row's own speed and the given distances, 4 * 288 = 1152.
    TvyOption::GetInstance().ApplyShowPorts(false);
    TvyOption::GetInstance().Notify(vyessMapTypeChanged);
    TvyOption::GetInstance().Notify(vyessShipNetChanged);
    table->Detach(recorder);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(table->PortItemArray()[2]->GetSpeed(), 9);
    EXPECT_EQ(table->Total()->GetDistanceValue(), 1152);
}

TEST_F(PorttableOptionObject, TheTableFollowsTheDistanceUnit)
{
    const auto table = NewTable(1);
    TableRecorder recorder(*table);
    table->Attach(recorder);
    TvyOption::GetInstance().SetDistanceUnit(vyeduKM);
    // Notified twice on purpose: the first call brings the new unit into the table, the second
    // finds it already there and must not cause another code.
    TvyOption::GetInstance().Notify(vyessOptionChanged);
    TvyOption::GetInstance().Notify(vyessOptionChanged);
    table->Detach(recorder);
    EXPECT_EQ(recorder.Take(), (Codes{vyessPortTableOptionChanged}));
    EXPECT_EQ(table->PortTableOptions().DistanceUnit(), vyeduKM);
    EXPECT_EQ(TvyRegUtils::GetInteger(QStringLiteral("DistanceUnit1"), -1, kKey), vyeduKM);
}

TEST_F(PorttableEstimation, NewEstimationInputsAskForANewBypassAnalysis)
{
    // Copies the table's current inputs into a separate object. A change made directly to the
    // table's own data would leave no difference between old and new for SetSEData to find.
    const auto sameInputs = [](const TvyDistanceService &ATable) {
        auto data = std::make_shared<TvySimpleEstimationData>();
        data->Assign(*ATable.SEData());
        return data;
    };
    // The port charge alone does not call for a new analysis, while the daily hire, the sea
    // consumption and the bunker prices do. Consumption is changed in its first entry and price in
    // its last, so a check of the first entry alone would not be enough.
    const struct
    {
        const char *Name;
        std::function<void(IvySimpleEstimationData &)> Change;
        bool Analyze;
    } cases[] = {
        {"the same inputs", [](IvySimpleEstimationData &) {}, false},
        {"the port charge", [](IvySimpleEstimationData &AData) { AData.SetPortCharge(5000); }, false},
        {"the daily hire", [](IvySimpleEstimationData &AData) { AData.SetDailyHire(12000); }, true},
        {"the sea consumption",
         [](IvySimpleEstimationData &AData) {
             AData.SetUnitSeaBunkerCons({30, 0, 0, 0});
         },
         true},
        {"a bunker price",
         [](IvySimpleEstimationData &AData) {
             AData.SetUnitBunkerPrice({0, 0, 0, 650});
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case needs a new table, because a flag raised by one case would still be set in the
        // next.
        const auto table = NewTable();
        FillRoute(*table);
        auto data = sameInputs(*table);
        c.Change(*data);
        table->SetSEData(data);
        EXPECT_EQ(table->NeedAnalyzeBypassSeca(), c.Analyze);
        EXPECT_EQ(table->SEData()->GetDailyHire(), data->GetDailyHire());
        // The flag stays until the analysis runs.
        table->SetSEData(sameInputs(*table));
        EXPECT_EQ(table->NeedAnalyzeBypassSeca(), c.Analyze);
    }
    // Missing estimation data is refused with an exception.
    EXPECT_THROW(NewTable()->SetSEData(nullptr), EmtError);

    const auto table = NewTable();
    const auto euEts = std::make_shared<TvyEuEtsCalculationData>();
    table->SetEuEtsCalculationData(euEts);
    // The pointers are compared, so the table has to hand back the very object it was given, not a
    // copy.
    EXPECT_EQ(table->EuEtsCalculationData(), euEts);
}
