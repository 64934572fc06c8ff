/*
 * Checks the port table from two sides: which codes an observer hears, and what each operation
 * does to rows, legs and departure. The first test runs a list of operations, each on a freshly
 * filled table, and compares the codes in order together with the final row count and distance.
 * The others follow the limits on rows, the resetting of a row, departure times and the dropping
 * of legs. A leg is tied to the row it arrives at, so changing one row can cost the leg of the row
 * after it as well.
 */
#include "PorttableServiceSupport.h"

#include "mtError.h"
#include "mtGenerics.h"

#include <algorithm>
#include <functional>

namespace {

constexpr TvyeSubjectState kCalculated = vyessPortTableCalculated;
constexpr TvyeSubjectState kDistance = vyessDistanceDataChanged;
constexpr TvyeSubjectState kRow = vyessPortTableRowChanged;
constexpr TvyeSubjectState kAppend = vyessAppendPortTableRow;
constexpr TvyeSubjectState kSelected = vyessSelectedPortChanged;
constexpr TvyeSubjectState kFillDone = vyessFillPortDone;
constexpr TvyeSubjectState kOption = vyessPortTableOptionChanged;

using Step = std::function<void(TvyDistanceService &)>;

// One line of the operations list. Prepare runs before the recorder is attached, so its codes do
// not belong in Sent; Rows and Distance describe the table after Run.
struct Operation
{
    const char *Name;
    Step Prepare;
    Step Run;
    // The order counts, and a code sent twice is listed twice.
    Codes Sent;
    int Rows;
    double Distance;
};

// The two empty fixtures only sort the tests into two suites; setup and helpers are the same.
class PorttableCodes : public PorttableServiceTest
{};

class PorttableRows : public PorttableServiceTest
{};

// Checks that a refused operation raises the user-facing refusal and changes nothing.
void ExpectRefusal(TvyDistanceService &AService, const Step &AOperation, const QString &AMessage)
{
    // Taken before the operation, since a refusal has to leave names, row count and distance as
    // they were.
    const TableView before = ViewOf(AService);
    TableRecorder recorder(AService);
    AService.Attach(recorder);
    try {
        AOperation(AService);
        // Reached only when the operation returns normally. The failure is recorded without
        // leaving the function, so the checks below still run.
        ADD_FAILURE() << "no refusal: " << AMessage.toStdString();
    } catch (const EmtException &AException) {
        EXPECT_EQ(AException.Message(), AMessage);
        EXPECT_EQ(AException.Level(), mteElInfo);
    }
    // The recorder is a local object, so the table must let go of it before this function returns.
    AService.Detach(recorder);
    EXPECT_TRUE(recorder.Take().empty()) << AMessage.toStdString();
    EXPECT_EQ(ViewOf(AService), before) << AMessage.toStdString();
}

} // namespace

TEST_F(PorttableCodes, EachOperationSendsItsCodesToACalculatedTable)
{
    const std::shared_ptr<IvyPortData> singapore = Port(QStringLiteral("Singapore"));
    TvyrCustomPort berth;
    const Step nothing = [](TvyDistanceService &) {};
    // Index 6 is one past the last of six rows, so this appends an empty row. Removing needs it,
    // because six rows are the minimum, and it makes row 5 an empty row that is not the last.
    const Step sevenRows = [](TvyDistanceService &AService) { AService.InsertPortItem(6); };
    // The full route measures 1152 and each lost leg takes 288. SetPort(3) drops the legs of rows
    // 3 and 4, leaving 576; SetPort(0) drops only that of row 1, leaving 864. MovePortItem(1, 3)
    // loses three: the moved row's own, that of its old follower and that of its new one, leaving
    // 288. kDistance appears in just the entries where a leg is lost, and kAppend where the last
    // row is filled. Changing the distance unit leaves the total at 1152.
    const std::vector<Operation> operations = {
        {"SetPort on a row with a leg",
         nothing,
         [&](auto &S) { S.SetPort(3, singapore); },
         {kCalculated, kDistance, kRow, kSelected, kRow},
         6,
         576},
        {"SetPort on the last row",
         nothing,
         [&](auto &S) { S.SetPort(5, singapore); },
         {kCalculated, kRow, kAppend, kSelected, kRow},
         7,
         1152},
        {"SetPort on row 0",
         nothing,
         [&](auto &S) { S.SetPort(0, singapore); },
         {kCalculated, kDistance, kRow, kSelected, kRow},
         6,
         864},
        {"SetPort on an empty row before the last",
         sevenRows,
         [&](auto &S) { S.SetPort(5, singapore); },
         {kCalculated, kRow, kSelected, kRow},
         7,
         1152},
        {"FillPort",
         nothing,
         [&](auto &S) { S.FillPort(singapore); },
         {kCalculated, kRow, kAppend, kSelected, kRow, kFillDone, kRow},
         7,
         1152},
        {"ClearPortItem of a row with a leg",
         nothing,
         [](auto &S) { S.ClearPortItem(2); },
         {kCalculated, kDistance, kRow, kSelected, kRow},
         6,
         576},
        {"ClearPortItem of an empty row",
         nothing,
         [](auto &S) { S.ClearPortItem(5); },
         {kCalculated, kRow, kSelected, kRow},
         6,
         1152},
        {"InsertPortItem before a leg",
         nothing,
         [](auto &S) { S.InsertPortItem(2); },
         {kCalculated, kDistance, kRow, kSelected, kRow},
         7,
         864},
        {"InsertPortItem at the end",
         nothing,
         [](auto &S) { S.InsertPortItem(6); },
         {kCalculated, kRow, kSelected, kRow},
         7,
         1152},
        {"RemovePortItem of a row with legs",
         sevenRows,
         [](auto &S) { S.RemovePortItem(2); },
         {kCalculated, kSelected, kDistance, kRow},
         6,
         576},
        {"RemovePortItem of an empty row",
         sevenRows,
         [](auto &S) { S.RemovePortItem(6); },
         {kCalculated, kSelected, kRow},
         6,
         1152},
        {"MovePortItem of a row with legs",
         nothing,
         [](auto &S) { S.MovePortItem(1, 3); },
         {kCalculated, kDistance, kRow},
         6,
         288},
        {"MovePortItem of empty rows", sevenRows, [](auto &S) { S.MovePortItem(6, 5); }, {kCalculated, kRow}, 7, 1152},
        {"Clear", nothing, [](auto &S) { S.Clear(); }, {kCalculated, kSelected, kDistance}, 6, 0},
        {"SetDeparture", nothing, [](auto &S) { S.SetDeparture(45000); }, {kCalculated}, 6, 1152},
        {"SetPortDays", nothing, [](auto &S) { S.SetPortDays(2, 1.5); }, {kCalculated}, 6, 1152},
        {"SetSpeed", nothing, [](auto &S) { S.SetSpeed(2, 10); }, {kCalculated}, 6, 1152},
        {"SetWeahterFactor", nothing, [](auto &S) { S.SetWeahterFactor(2, 5); }, {kCalculated}, 6, 1152},
        {"SetPortCharge", nothing, [](auto &S) { S.SetPortCharge(2, 900); }, {kCalculated}, 6, 1152},
        {"SetSecaOption", nothing, [](auto &S) { S.SetSecaOption(2, vyesoSecaInPort); }, {kCalculated}, 6, 1152},
        {"SetSEData",
         nothing,
         [](auto &S) { S.SetSEData(std::make_shared<TvySimpleEstimationData>()); },
         {kCalculated},
         6,
         1152},
        {"SetEuEtsCalculationData",
         nothing,
         [](auto &S) { S.SetEuEtsCalculationData(std::make_shared<TvyEuEtsCalculationData>()); },
         {kCalculated},
         6,
         1152},
        {"ChangeDefaultSpeed", nothing, [](auto &S) { S.ChangeDefaultSpeed(11); }, {kCalculated, kOption}, 6, 1152},
        {"ChangeDefaultWeatherFactor",
         nothing,
         [](auto &S) { S.ChangeDefaultWeatherFactor(10); },
         {kCalculated, kOption},
         6,
         1152},
        {"ResetPortTableOptions", nothing, [](auto &S) { S.ResetPortTableOptions(); }, {kCalculated, kOption}, 6, 1152},
        {"ChangeCanalPassKIEL", nothing, [](auto &S) { S.ChangeCanalPassKIEL(true); }, {kOption}, 6, 1152},
        {"ChangeCanalPassPANAMA", nothing, [](auto &S) { S.ChangeCanalPassPANAMA(false); }, {kOption}, 6, 1152},
        {"ChangeCanalPassSUEZ", nothing, [](auto &S) { S.ChangeCanalPassSUEZ(false); }, {kOption}, 6, 1152},
        {"ChangeAntiPiracyType", nothing, [](auto &S) { S.ChangeAntiPiracyType(3); }, {kOption}, 6, 1152},
        {"ChangeTimeType", nothing, [](auto &S) { S.ChangeTimeType(vyettHours); }, {kOption}, 6, 1152},
        {"ChangeDistanceUnit", nothing, [](auto &S) { S.ChangeDistanceUnit(vyeduKM); }, {kOption}, 6, 1152},
        {"ChangeNavigationFormula", nothing, [](auto &S) { S.ChangeNavigationFormula(true, 200); }, {kOption}, 6, 1152},
        {"ChangeName", nothing, [](auto &S) { S.ChangeName(QStringLiteral("Baltic")); }, {}, 6, 1152},
        {"FocusPort",
         nothing,
         [](auto &S) { S.FocusPort(InstalledPort(QStringLiteral("Hamburg"))); },
         {vyessFocusedPortChanged},
         6,
         1152},
        {"FocusPort of a custom port",
         nothing,
         [&](auto &S) { S.FocusPort(&berth); },
         {vyessFocusedPortChanged},
         6,
         1152},
        {"SetFocusedPortTableItem",
         nothing,
         [](auto &S) { S.SetFocusedPortTableItem(S.PortItemArray()[1]); },
         {vyessFocusedPortTableItemChanged},
         6,
         1152},
    };
    for (const Operation &operation : operations) {
        SCOPED_TRACE(operation.Name);
        // A new table for each operation keeps the effects of one entry out of the next.
        const auto service = NewTable();
        FillRoute(*service);
        operation.Prepare(*service);
        // Attached only now, so that neither filling the route nor Prepare is recorded.
        TableRecorder recorder(*service);
        service->Attach(recorder);
        operation.Run(*service);
        service->Detach(recorder);

        EXPECT_EQ(recorder.Take(), operation.Sent);
        const TableView final = ViewOf(*service);
        EXPECT_EQ(final.Rows, operation.Rows);
        // Compares with a tolerance of a few units in the last place, as the total is a
        // floating-point sum.
        EXPECT_DOUBLE_EQ(final.Distance, operation.Distance);
        // Whatever code an observer hears, the table is already as it ends.
        for (const TableView &view : recorder.Views())
            EXPECT_EQ(view, final);
    }
}

TEST_F(PorttableRows, TheTableHoldsSixToTwentyOneRows)
{
    const auto service = NewTable();
    EXPECT_EQ(service->PortItemArray().size(), 6U);
    // Setting the last row appends one, up to 21.
    for (int row = 0; row < 21; ++row) {
        service->SetPort(row, Port(QStringLiteral("Hamburg")));
        // The last row sets the size: filling row 4 leaves 6 rows, filling row 5 makes 7, row 19
        // makes 21, and row 20 can add no more.
        EXPECT_EQ(service->PortItemArray().size(), static_cast<std::size_t>(std::clamp(row + 2, 6, 21)));
    }
    // At the upper limit the last row can still be replaced; it just brings no new empty row with
    // it.
    service->SetPort(20, Port(QStringLiteral("Antwerp")));
    EXPECT_EQ(service->PortItemArray().size(), 21U);
    EXPECT_TRUE(service->PortItemArray().back()->IsExistPort());

    // All 21 rows hold a port by now, so there is neither an empty row to fill nor room to insert
    // one.
    ExpectRefusal(
        *service, [&](auto &S) { S.FillPort(Port(QStringLiteral("Antwerp"))); }, QStringLiteral("No Empty Row"));
    ExpectRefusal(
        *service, [](auto &S) { S.InsertPortItem(3); }, QStringLiteral("Cannot insert row anymore."));
    // The limit applies to the present number of rows: after one removal there is room for one
    // insertion, even at the front.
    service->RemovePortItem(20);
    service->InsertPortItem(0);
    EXPECT_EQ(service->PortItemArray().size(), 21U);

    // A new table has the minimum of six rows, where removing is refused even for an empty row.
    const auto small = NewTable(1);
    ExpectRefusal(
        *small, [](auto &S) { S.RemovePortItem(0); }, QStringLiteral("Cannot remove row anymore."));
    small->InsertPortItem(6);
    small->RemovePortItem(0);
    EXPECT_EQ(small->PortItemArray().size(), 6U);
    // Rows run from 0 to 5, so 6 is just past the end. A bad target gives the user a message,
    // while a bad source row raises a range exception, as the next test shows.
    ExpectRefusal(
        *small, [](auto &S) { S.MovePortItem(2, 6); }, QStringLiteral("Cannot move row."));
    ExpectRefusal(
        *small, [](auto &S) { S.MovePortItem(2, -1); }, QStringLiteral("Cannot move row."));
}

TEST_F(PorttableRows, RowIndexesOutsideTheTableChangeNothing)
{
    const auto service = NewTable();
    FillRoute(*service);
    const TableView before = ViewOf(*service);
    TableRecorder recorder(*service);
    service->Attach(recorder);
    EXPECT_THROW(service->SetPort(6, Port(QStringLiteral("Hamburg"))), EArgumentOutOfRangeException);
    EXPECT_THROW(service->ClearPortItem(-1), EArgumentOutOfRangeException);
    // Inserting accepts one index more than the other calls, because 6 means behind the last row;
    // 7 is the first that is too large.
    EXPECT_THROW(service->InsertPortItem(7), EArgumentOutOfRangeException);
    EXPECT_THROW(service->MovePortItem(6, 1), EArgumentOutOfRangeException);
    EXPECT_THROW(service->SetSpeed(6, 10), EArgumentOutOfRangeException);
    // A seventh row keeps the six-row minimum from being the reason why the removal below fails.
    service->InsertPortItem(6);
    // Throws away the codes of the insertion, so that what is found at the end can only come from
    // the removal.
    recorder.Take();
    EXPECT_THROW(service->RemovePortItem(7), EArgumentOutOfRangeException);
    service->Detach(recorder);
    EXPECT_TRUE(recorder.Take().empty());
    // Only the distance is compared, since the inserted row has changed the row count.
    EXPECT_EQ(ViewOf(*service).Distance, before.Distance);
    EXPECT_EQ(service->DistanceDataArray().size(), 4U);
}

TEST_F(PorttableRows, SetPortStartsTheRowAfresh)
{
    const auto service = NewTable();
    FillRoute(*service);
    service->ChangeDefaultWeatherFactor(7.9);
    service->ChangeDefaultSpeed(14.5);
    // Row 3 gets values that differ from what a fresh row has, so the checks below can tell a
    // reset from values left alone.
    service->SetPortDays(3, 2);
    service->SetPortCharge(3, 1200);
    service->SetSecaOption(3, vyesoSecaInComingRoute);
    service->SetSpeed(3, 9);

    service->SetPort(3, Port(QStringLiteral("Singapore")));
    const auto rows = service->PortItemArray();
    EXPECT_EQ(rows[3]->GetPortData()->GetName(), QStringLiteral("Singapore"));
    EXPECT_EQ(rows[3]->GetPortDays(), 0);
    EXPECT_EQ(rows[3]->GetPortCharge(), 0);
    EXPECT_EQ(rows[3]->GetSECAOption(), vyesoNone);
    EXPECT_EQ(rows[3]->GetSpeed(), 14.5);
    // The default of 7.9 reaches the row as 7, its fraction cut off and not rounded, while the
    // speed keeps its 14.5. Both come from the table's defaults, not from the 9 set on the row.
    EXPECT_EQ(rows[3]->GetWeatherFactor(), 7);
    // The legs arriving at rows 3 and 4 no longer belong to their ports.
    EXPECT_FALSE(rows[3]->IsExistDistanceData());
    EXPECT_FALSE(rows[4]->IsExistDistanceData());
    EXPECT_TRUE(rows[2]->IsExistDistanceData());
    // Of the four legs, those arriving at rows 1 and 2 remain.
    EXPECT_EQ(service->DistanceDataArray().size(), 2U);
    EXPECT_TRUE(service->NeedGetDistance());
    EXPECT_EQ(service->LastSelectedPort(), rows[3]->GetPortData());
    // An empty row may stand between the entries; the selected ports skip it.
    service->ClearPortItem(1);
    EXPECT_EQ(service->SelectedPortNameList(), (QStringList{"Rotterdam", "Hamburg", "Singapore", "Felixstowe"}));
    EXPECT_EQ(service->SelectedPortArray().size(), 4U);
    // Clearing a row also clears the last selected port, even though that port, Singapore, is
    // still in row 3.
    EXPECT_EQ(service->LastSelectedPort(), nullptr);
}

TEST_F(PorttableRows, FirstDepartureTime)
{
    // A whole number of days with half a day added, which is noon; the value has an exact binary
    // form, so it can be compared for equality.
    constexpr delphi::TDateTime kDeparture = 45366.5;
    const auto service = NewTable();
    FillRoute(*service);
    service->SetDeparture(kDeparture);
    EXPECT_TRUE(service->ExistDeparture());
    EXPECT_EQ(service->PortItemArray()[0]->GetDeparture(), kDeparture);

    // Clear keeps the departure for the next route.
    service->Clear();
    EXPECT_EQ(service->PortItemArray()[0]->GetDeparture(), kDeparture);
    // The time is still in row 0, yet it does not count as a departure while the table has no
    // entries.
    EXPECT_FALSE(service->ExistDeparture());

    // Setting row 0 drops it.
    service->SetPort(0, Port(QStringLiteral("Rotterdam")));
    EXPECT_EQ(service->PortItemArray()[0]->GetDeparture(), 0);
    EXPECT_FALSE(service->ExistDeparture());

    // Removing row 0 starts from the departure of the row that follows.
    FillRoute(*service);
    // A day in port at row 1 goes into that row's calculated departure, which SetDeparture on the
    // next line brings up to date.
    service->SetPortDays(1, 1);
    service->SetDeparture(kDeparture);
    // Read before the removal, because afterwards this row is row 0 and its old value could not be
    // compared.
    const delphi::TDateTime secondDeparture = service->PortItemArray()[1]->GetDeparture();
    // FillRoute leaves six rows, and the removal would be refused without a seventh.
    service->InsertPortItem(6);
    service->RemovePortItem(0);
    EXPECT_EQ(service->PortItemArray()[0]->GetDeparture(), secondDeparture);
    EXPECT_EQ(service->PortItemArray()[0]->GetPortData()->GetName(), QStringLiteral("Antwerp"));

    // Moving row 0 drops it and asks for distances again.
    service->SetDeparture(kDeparture);
    service->MovePortItem(0, 1);
    EXPECT_EQ(service->PortItemArray()[0]->GetDeparture(), 0);
    EXPECT_TRUE(service->NeedGetDistance());
}

TEST_F(PorttableRows, FillPortFillsTheFirstEmptyRow)
{
    const auto service = NewTable();
    service->SetPort(0, Port(QStringLiteral("Rotterdam")));
    service->SetPort(2, Port(QStringLiteral("Hamburg")));
    service->FillPort(Port(QStringLiteral("Antwerp")));
    // Row 1 is the gap between the two entries. With it filled, the next free row is 3, which is
    // where the second call goes.
    EXPECT_EQ(service->FillPortIndex(), 1);
    // This entry is made from a name alone, without a port record, and the table counts it as an
    // area.
    service->FillPort(std::make_shared<TvyPortData>(QStringLiteral("North Sea")));
    EXPECT_EQ(service->FillPortIndex(), 3);
    EXPECT_TRUE(service->IsExistArea());
    EXPECT_EQ(service->SelectedPortNameList(), (QStringList{"Rotterdam", "Antwerp", "Hamburg", "North Sea"}));
    service->ClearPortItem(3);
    // The area was the entry in row 3, so clearing that row is enough to change the answer.
    EXPECT_FALSE(service->IsExistArea());
}

TEST_F(PorttableRows, MovingKeepsTheOtherLegs)
{
    const auto service = NewTable();
    FillRoute(*service);
    service->InsertPortItem(6);
    // Row 5 (empty) to the end: the leg of row 6 would drop, but it has none.
    service->MovePortItem(5, 6);
    EXPECT_EQ(service->DistanceDataArray().size(), 4U);
    // Row 4 to row 2: its own leg, the one of the row after it and the one
    // arriving at its new follower are dropped.
    service->MovePortItem(4, 2);
    EXPECT_EQ(ViewOf(*service).Entries,
              (QStringList{"Rotterdam", "Antwerp", "Felixstowe", "Hamburg", "Le Havre", "", ""}));
    // Fetched after the move, because an array taken earlier would still show the old order.
    const auto rows = service->PortItemArray();
    // Antwerp still follows Rotterdam and Le Havre still follows Hamburg, so those two legs
    // survive, the second one now in row 4.
    EXPECT_EQ((std::vector<bool>{rows[1]->IsExistDistanceData(), rows[2]->IsExistDistanceData(),
                                 rows[3]->IsExistDistanceData(), rows[4]->IsExistDistanceData()}),
              (std::vector<bool>{true, false, false, true}));
}
