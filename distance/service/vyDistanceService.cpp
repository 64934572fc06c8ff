/*
 * Carries every edit of a voyage's port table through the same sequence: change the rows,
 * recalculate, then tell the observers. CalculatePortTable is the centre: it gives the rows and
 * the first departure to the calculator, takes the result back into FRows and FTotal, and then
 * releases the codes that row steps deferred. FNeedGetDistance ties the rows to their legs: edits
 * that break a leg raise it, a successful request or a loaded route file lowers it, and saving,
 * the vessel position and the routing-point history read it. Initialize comes first, then
 * SetCommunicator for requests and Clear for the rows.
 */
#include "vyDistanceService.h"

#include "vyArrayUtils.h"
#include "vyBypassSecaAnalysis.h"
#include "MemData.h"
#include "mtError.h"
#include "mtCustomUtils.h"
#include "mtPGNFile.h"
#include "mtPortUtils.h"
#include "mtPTDFile.h"
#include "vyEuEtsPriceStore.h"
#include "vyGetDistanceManager.h"
#include "vyOption.h"
#include "vyPortListFile.h"
#include "vyPortTableCalculator.h"
#include "vyPortTableOptionsStore.h"
#include "vyPortTableRows.h"
#include "vyRDMLUtil.h"
#include "vyRouteFiles.h"
#include "vyRPHistoryManager.h"
#include "vyRouteEditor.h"
#include "vyVesselPosition.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

// Milliseconds, as QTimer counts them: 1000 gives one update a second.
constexpr int kVesselPositionInterval = 1000;

} // namespace

TvyDistanceService::TvyDistanceService(QObject *AOwner)
    : TvySubject(AOwner),
      FCalculator(std::make_unique<TvyPortTableCalculator>()),
      FRouteEditor(TvyRPHistoryManager::GetInstance()),
      FGetDistanceManager(std::make_unique<TvyGetDistanceManager>())
{
    // From here on the option object can call UpdateState, so the destructor has to detach the
    // service again; otherwise the option object would be left with a destroyed observer.
    TvyOption::GetInstance().Attach(*this);
}

TvyDistanceService::~TvyDistanceService()
{
    TvyOption::GetInstance().Detach(*this);
}

// SetCommunicator has to follow this call: a null communicator is passed to FGetDistanceManager
// here, and SetCommunicator in turn passes on the file pointers kept here. A second call reuses
// the timer that already runs.
void TvyDistanceService::Initialize(int AIndex, TmtPTDFile *APTDFile, TmtPGNFile *APGNFile)
{
    FServiceIndex = AIndex;
    // The names of the stored values depend on the table number, so the index is set before Load
    // reads them.
    FOptionsStore.SetServiceIndex(AIndex);
    FPTDFile = APTDFile;
    FPGNFile = APGNFile;
    FGetDistanceManager->Initialize(nullptr, APTDFile, APGNFile);
    // The calculator gets the address of FPortTableOptions, which is how later option changes can
    // reach it although Calculate takes no options.
    FCalculator->Initialize(APTDFile, APGNFile, &FPortTableOptions);
    FRouteEditor.Initialize(APTDFile, APGNFile);
    FOptionsStore.Load(FPortTableOptions);
    // Runs after Load, so that the ECA flags of the option object have the last word.
    SyncECAOptions();
    if (!FVesselPositionTimer) {
        FVesselPositionTimer = new QTimer(this);
        FVesselPositionTimer->setObjectName(QStringLiteral("VesselPositionTimer"));
        FVesselPositionTimer->setInterval(kVesselPositionInterval);
        connect(FVesselPositionTimer, &QTimer::timeout, this, [this] { OnVesselPositionTimer(); });
        FVesselPositionTimer->start();
    }
}

// RemovePortItem and MovePortItem call this before they change a row or a flag. Valid indexes run
// from 0 to Count() - 1.
void TvyDistanceService::CheckRowIndex(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FRows.Count())
        throw EArgumentOutOfRangeException();
}

// Takes the calculator's result back as the new rows and total. Callers pass true after the legs
// were replaced or the ECA options changed, so that the legs are measured again, and false for
// edits that need no new measuring.
void TvyDistanceService::CalculatePortTable(bool ACalculateDistance)
{
    // The codes of the row steps wait for the calculation, so that their
    // observers find the table calculated; a failed calculation sends none.
    const std::vector<TvyeSubjectState> deferred = std::exchange(FDeferredCodes, {});
    // Stored prices are loaded only while no EU ETS calculation data is set.
    if (!FCalculator->EuEtsCalculationData())
        FCalculator->SetStoredEuEtsPrices(TvyEuEtsPriceStore::Load());
    const TvyrPortTableData data = FCalculator->Calculate(ACalculateDistance, PortItemArray(), FFirstDepartureTime);
    FEuEtsPriceStore.Store(FCalculator->EuEtsPrices());
    FRows.Assign(data.ItemArray);
    FTotal = data.Total;
    Notify(vyessPortTableCalculated);
    // The codes go out in the order they were deferred. FDeferredCodes was emptied before the
    // first Notify, so an observer that edits the table in response does not send them a second
    // time.
    for (const TvyeSubjectState state : deferred)
        Notify(state);
}

// Replaces the row by a new empty one at the same index, so the row count stays. A pointer to the
// old item no longer belongs to the table; fetch Row(AIndex) again.
void TvyDistanceService::ResetRow(int AIndex)
{
    // Asked before the delete, because the new row cannot tell whether a leg was lost with the old
    // one.
    const bool hadDistanceData = Row(AIndex)->IsExistDistanceData();
    FRows.Delete(AIndex);
    InsertEmptyRow(AIndex, hadDistanceData);
}

// Shared by inserting and resetting a row. The caller must run CalculatePortTable afterwards, or
// the deferred codes wait in FDeferredCodes for some later calculation. ADistanceDataDropped says
// whether the caller already lost a leg with a deleted row.
void TvyDistanceService::InsertEmptyRow(int AIndex, bool ADistanceDataDropped)
{
    FRows.Insert(AIndex);
    // The leg arriving at the following row no longer starts where it did.
    const bool followingDropped = FRows.ClearRowDistanceData(AIndex + 1);
    // The first departure belongs to the place in row 0 and goes with it. Code that fills row 0
    // and knows a departure therefore has to set it afterwards, as ApplyAISVessel and CopyPortList
    // do.
    if (AIndex == 0) {
        FFirstDepartureTime = delphi::kUnsetDateTime;
        FNeedGetDistance = true;
    }
    if (ADistanceDataDropped || followingDropped) {
        FNeedGetDistance = true;
        Defer(vyessDistanceDataChanged);
    }
    Defer(vyessPortTableRowChanged);
}

// The reset comes first because the legs into and out of this row belonged to its former place.
// The port and the defaults then go into the new row item.
void TvyDistanceService::AssignRowPort(int AIndex, const std::shared_ptr<IvyPortData> &APortData)
{
    ResetRow(AIndex);
    const std::shared_ptr<IvyPortTableItem> row = Row(AIndex);
    row->SetPortData(APortData);
    TvyPortTableRows::ApplyDefaults(*row, FPortTableOptions);
}

void TvyDistanceService::SetPort(int AIndex, const std::shared_ptr<IvyPortData> &APortData)
{
    AssignRowPort(AIndex, APortData);
    // Keeps an empty row at the end while there is room: filling row 5 of a 6-row table appends
    // row 6, while filling row 20 of a 21-row table appends nothing.
    if (FRows.Count() == AIndex + 1 && FRows.Count() < kMaxRowCount) {
        FRows.Add();
        Defer(vyessAppendPortTableRow);
    }
    FNeedGetDistance = true;
    FLastSelectedPort = APortData;
    CalculatePortTable(false);
    Notify(vyessSelectedPortChanged);
    Notify(vyessPortTableRowChanged);
}

void TvyDistanceService::FillPort(const std::shared_ptr<IvyPortData> &APortData)
{
    const TPortItemArray rows = PortItemArray();
    const auto empty = std::find_if(rows.begin(), rows.end(), [](const auto &ARow) { return !ARow->IsExistPort(); });
    if (empty == rows.end())
        throw EmtException(QStringLiteral("No Empty Row"), mteElInfo);
    // The offset in the array is the row index: with rows 0 and 1 filled and row 2 empty it is 2,
    // even when row 3 has a port.
    const int index = static_cast<int>(empty - rows.begin());
    SetPort(index, APortData);
    // Set after SetPort, so FillPortIndex is right for vyessFillPortDone but still holds the
    // previous index while the codes of SetPort go out.
    FFillPortIndex = index;
    Notify(vyessFillPortDone);
    Notify(vyessPortTableRowChanged);
}

void TvyDistanceService::ClearPortItem(int AIndex)
{
    ResetRow(AIndex);
    FLastSelectedPort.reset();
    CalculatePortTable(false);
    Notify(vyessSelectedPortChanged);
    Notify(vyessPortTableRowChanged);
}

void TvyDistanceService::InsertPortItem(int AIndex)
{
    if (FRows.Count() >= kMaxRowCount)
        throw EmtException(QStringLiteral("Cannot insert row anymore."), mteElInfo);
    // An index equal to the row count is allowed here and puts the new row at the end;
    // RemovePortItem and MovePortItem refuse that index.
    if (AIndex < 0 || AIndex > FRows.Count())
        throw EArgumentOutOfRangeException();
    InsertEmptyRow(AIndex, false);
    FLastSelectedPort.reset();
    CalculatePortTable(false);
    Notify(vyessSelectedPortChanged);
    Notify(vyessPortTableRowChanged);
}

void TvyDistanceService::RemovePortItem(int AIndex)
{
    if (FRows.Count() <= kMinRowCount)
        throw EmtException(QStringLiteral("Cannot remove row anymore."), mteElInfo);
    CheckRowIndex(AIndex);
    bool distanceDataDropped = Row(AIndex)->IsExistDistanceData();
    FRows.Delete(AIndex);
    // After the delete AIndex names the row that followed, whose leg began at the removed place:
    // with A, B, C and B removed, C loses its leg from B.
    if (FRows.ClearRowDistanceData(AIndex))
        distanceDataDropped = true;
    // The next place becomes the start of the voyage and keeps the departure it had. This has to
    // precede CalculatePortTable, which starts from FFirstDepartureTime.
    if (AIndex == 0)
        FFirstDepartureTime = Row(0)->GetDeparture();
    FLastSelectedPort.reset();
    CalculatePortTable(false);
    Notify(vyessSelectedPortChanged);
    // Sent directly instead of through Defer, because here the code follows the one for the
    // selected port.
    if (distanceDataDropped) {
        FNeedGetDistance = true;
        Notify(vyessDistanceDataChanged);
    }
    Notify(vyessPortTableRowChanged);
}

void TvyDistanceService::MovePortItem(int AIndex, int ANewIndex)
{
    if (ANewIndex < 0 || ANewIndex >= FRows.Count())
        throw EmtException(QStringLiteral("Cannot move row."), mteElInfo);
    CheckRowIndex(AIndex);
    // Row 0 gets another place, so the old first departure no longer applies.
    if (AIndex == 0 || ANewIndex == 0) {
        FFirstDepartureTime = delphi::kUnsetDateTime;
        FNeedGetDistance = true;
    }
    // A move breaks up to three legs. Moving row 2 to 4 in A B C D E F drops the legs B-C and C-D
    // before the move; the order is then A B D E C F, and F in row 5 loses its leg from E.
    bool distanceDataDropped = FRows.ClearRowDistanceData(AIndex);
    // The call has to stay left of the ||; on the right it would be skipped once a leg was
    // dropped, and the stale leg would remain. The same holds after the move.
    distanceDataDropped = FRows.ClearRowDistanceData(AIndex + 1) || distanceDataDropped;
    FRows.Move(AIndex, ANewIndex);
    distanceDataDropped = FRows.ClearRowDistanceData(ANewIndex + 1) || distanceDataDropped;
    CalculatePortTable(false);
    if (distanceDataDropped) {
        FNeedGetDistance = true;
        Notify(vyessDistanceDataChanged);
    }
    Notify(vyessPortTableRowChanged);
}

// Announces changed distance data whether or not the old rows held a leg, and raises
// FNeedGetDistance, so loaders that bring their own legs must assign them after this.
void TvyDistanceService::Clear()
{
    FRows.Clear();
    for (int row = 0; row < kMinRowCount; ++row)
        FRows.Add();
    FNeedGetDistance = true;
    FLastSelectedPort.reset();
    CalculatePortTable(false);
    Notify(vyessSelectedPortChanged);
    Notify(vyessDistanceDataChanged);
}

// FFocusedPort and FFocusedCustomPort exclude each other: each overload clears the other pointer,
// so at most one of them is set.
void TvyDistanceService::FocusPort(PPTD_PORT APort)
{
    FFocusedPort = APort;
    FFocusedCustomPort = nullptr;
    Notify(vyessFocusedPortChanged);
}

void TvyDistanceService::FocusPort(PvyrCustomPort ACustomPort)
{
    FFocusedCustomPort = ACustomPort;
    FFocusedPort = nullptr;
    Notify(vyessFocusedPortChanged);
}

void TvyDistanceService::SetFocusedPortTableItem(const std::shared_ptr<IvyPortTableItem> &AValue)
{
    FFocusedPortTableItem = AValue;
    Notify(vyessFocusedPortTableItemChanged);
}

void TvyDistanceService::SetDeparture(delphi::TDateTime AValue)
{
    FFirstDepartureTime = AValue;
    CalculatePortTable(false);
}

// The common path of the one-row setters. ASet runs before this method returns, so their lambdas
// may capture the value by reference. FNeedGetDistance is not touched, as no place changes.
void TvyDistanceService::SetRowValue(int AIndex, const std::function<void(IvyPortTableItem &)> &ASet)
{
    ASet(*Row(AIndex));
    CalculatePortTable(false);
}

void TvyDistanceService::SetPortDays(int AIndex, double AValue)
{
    SetRowValue(AIndex, [&](IvyPortTableItem &ARow) { ARow.SetPortDays(AValue); });
}

void TvyDistanceService::SetSpeed(int AIndex, double AValue)
{
    SetRowValue(AIndex, [&](IvyPortTableItem &ARow) { ARow.SetSpeed(AValue); });
}

void TvyDistanceService::SetWeahterFactor(int AIndex, std::int32_t AValue)
{
    SetRowValue(AIndex, [&](IvyPortTableItem &ARow) { ARow.SetWeatherFactor(AValue); });
}

void TvyDistanceService::SetPortCharge(int AIndex, double AValue)
{
    SetRowValue(AIndex, [&](IvyPortTableItem &ARow) { ARow.SetPortCharge(AValue); });
}

void TvyDistanceService::SetSecaOption(int AIndex, TvyeSECAOption AValue)
{
    SetRowValue(AIndex, [&](IvyPortTableItem &ARow) { ARow.SetSECAOption(AValue); });
}

void TvyDistanceService::SetSEData(const std::shared_ptr<IvySimpleEstimationData> &AValue)
{
    if (!AValue)
        throw EmtError(QStringLiteral("The simple estimation needs its data"));
    // The comparison has to precede SetSEData, which replaces the current data. The first data
    // ever set counts as a change. The flag is only raised here, so equal data does not cancel an
    // analysis that is still due.
    const std::shared_ptr<IvySimpleEstimationData> current = FCalculator->SEData();
    if (!current || current->GetDailyHire() != AValue->GetDailyHire()
        || !current->GetUnitSeaBunkerCons().IsEqual(AValue->GetUnitSeaBunkerCons())
        || !current->GetUnitBunkerPrice().IsEqual(AValue->GetUnitBunkerPrice()))
        FNeedAnalyzeBypassSeca = true;
    FCalculator->SetSEData(AValue);
    CalculatePortTable(false);
}

void TvyDistanceService::SetEuEtsCalculationData(const std::shared_ptr<IvyEuEtsCalculationData> &AValue)
{
    FCalculator->SetEuEtsCalculationData(AValue);
    CalculatePortTable(false);
}

std::shared_ptr<IvySimpleEstimationData> TvyDistanceService::SEData() const
{
    return FCalculator->SEData();
}

std::shared_ptr<IvyEuEtsCalculationData> TvyDistanceService::EuEtsCalculationData() const
{
    return FCalculator->EuEtsCalculationData();
}

QString TvyDistanceService::GetRegValueName(const QString &AName) const
{
    return FOptionsStore.GetRegValueName(AName);
}

void TvyDistanceService::ChangeName(const QString &AValue)
{
    FPortTableOptions.SetName(AValue);
    FOptionsStore.WriteString("Name", AValue);
}

// This and the other plain option changes follow one pattern: change FPortTableOptions, store the
// value, send the code. They neither recalculate the table nor raise FNeedGetDistance, so the rows
// keep their legs until the next request.
void TvyDistanceService::ChangeCanalPassKIEL(bool AValue)
{
    FPortTableOptions.SetIsPassingKielCanal(AValue);
    FOptionsStore.WriteBoolean("CanalPassKIEL", AValue);
    Notify(vyessPortTableOptionChanged);
}

void TvyDistanceService::ChangeCanalPassPANAMA(bool AValue)
{
    FPortTableOptions.SetIsPassingPanamaCanal(AValue);
    FOptionsStore.WriteBoolean("CanalPassPANAMA", AValue);
    Notify(vyessPortTableOptionChanged);
}

void TvyDistanceService::ChangeCanalPassSUEZ(bool AValue)
{
    FPortTableOptions.SetIsPassingSuezCanal(AValue);
    FOptionsStore.WriteBoolean("CanalPassSUEZ", AValue);
    Notify(vyessPortTableOptionChanged);
}

void TvyDistanceService::ChangeAntiPiracyType(std::uint8_t AValue)
{
    FPortTableOptions.FAntiPiracyType = AValue;
    FOptionsStore.WriteInteger("AntiPiracyRouteType1", AValue);
    Notify(vyessPortTableOptionChanged);
}

void TvyDistanceService::ChangeTimeType(TvyeTimeType AValue)
{
    FPortTableOptions.SetTimeType(AValue);
    FOptionsStore.WriteInteger("TimeType", AValue);
    Notify(vyessPortTableOptionChanged);
}

void TvyDistanceService::ChangeDistanceUnit(TvyeDistanceUnit AValue)
{
    FPortTableOptions.SetDistanceUnit(AValue);
    FOptionsStore.WriteInteger("DistanceUnit", AValue);
    Notify(vyessPortTableOptionChanged);
}

void TvyDistanceService::ChangeNavigationFormula(bool AUseRhumbline, std::int32_t AVeerPointInterval)
{
    FPortTableOptions.SetUseRhumbline(AUseRhumbline);
    FPortTableOptions.SetVeerPointInterval(
        std::max(AVeerPointInterval, TvyPortTableOptionsStore::kMinVeerPointInterval));
    // Both values are read back from the options, so the store receives the limited interval: a
    // call with 50 writes 100.
    FOptionsStore.WriteBoolean("Rhumbline", FPortTableOptions.UseRhumbline());
    FOptionsStore.WriteInteger("VeerPointInterval", FPortTableOptions.VeerPointInterval());
    Notify(vyessPortTableOptionChanged);
}

void TvyDistanceService::ChangeDefaultSpeed(double AValue)
{
    FPortTableOptions.SetDefaultSpeed(AValue);
    FOptionsStore.WriteFloat("DefaultKnots", AValue);
    // Rows without a port are passed over; they get the default through AssignRowPort once a port
    // is set.
    for (const std::shared_ptr<IvyPortTableItem> &row : FRows)
        if (row->IsExistPort())
            row->SetSpeed(static_cast<double>(FPortTableOptions.DefaultSpeed()));
    Defer(vyessPortTableOptionChanged);
    CalculatePortTable(false);
}

void TvyDistanceService::ChangeDefaultWeatherFactor(double AValue)
{
    FPortTableOptions.SetWeatherFactor(AValue);
    FOptionsStore.WriteFloat("WeatherFactor", AValue);
    // Cuts off the fraction instead of rounding: 5.9 gives 5 for the rows, while the value written
    // above still has its fraction.
    const auto factor = static_cast<std::int32_t>(delphi::Trunc(FPortTableOptions.WeatherFactor()));
    for (const std::shared_ptr<IvyPortTableItem> &row : FRows)
        if (row->IsExistPort())
            row->SetWeatherFactor(factor);
    Defer(vyessPortTableOptionChanged);
    CalculatePortTable(false);
}

// Resets and stores the options only; the speed and weather factor already in each row are not set
// back here.
void TvyDistanceService::ResetPortTableOptions()
{
    TvyPortTableOptionsStore::Reset(FPortTableOptions);
    FOptionsStore.Save(FPortTableOptions);
    Defer(vyessPortTableOptionChanged);
    CalculatePortTable(false);
}

bool TvyDistanceService::SyncECAOptions()
{
    const TvyOption &option = TvyOption::GetInstance();
    // Has to be worked out before the setters below, after which both sides are equal. Initialize
    // ignores the result; OnOptionChanged recalculates only when it is true.
    const bool differed = FPortTableOptions.UseChinaLocalECA() != option.UseChinaLocalECA()
                          || FPortTableOptions.SECARegulatedByEachCountry() != option.SECARegulatedByEachCountry();
    FPortTableOptions.SetUseChinaLocalECA(option.UseChinaLocalECA());
    FPortTableOptions.SetSECARegulatedByEachCountry(option.SECARegulatedByEachCountry());
    return differed;
}

void TvyDistanceService::UpdateState(TvyeSubjectState AState)
{
    OnOptionChanged(AState);
}

void TvyDistanceService::OnOptionChanged(TvyeSubjectState AState)
{
    if (AState != vyessOptionChanged)
        return;
    // ApplyDefaults runs on every row, so a speed or weather factor entered for a single row is
    // replaced here.
    if (SyncECAOptions()) {
        for (const std::shared_ptr<IvyPortTableItem> &row : FRows)
            TvyPortTableRows::ApplyDefaults(*row, FPortTableOptions);
        CalculatePortTable(true);
        if (FCalculator->PgnSecaTypeChanged())
            Notify(vyessDistanceDataChanged);
    }
    // Stands outside the branch above because the unit can change without the ECA options. The
    // comparison avoids a needless write and code.
    const TvyeDistanceUnit unit = TvyOption::GetInstance().DistanceUnit();
    if (FPortTableOptions.DistanceUnit() != unit)
        ChangeDistanceUnit(unit);
}

TvyDistanceService::TPortDataArray TvyDistanceService::SelectedPortArray() const
{
    return FRows.SelectedPortArray();
}

QStringList TvyDistanceService::SelectedPortNameList() const
{
    return FRows.SelectedPortNameList();
}

bool TvyDistanceService::IsExistArea() const
{
    return FRows.IsExistArea();
}

bool TvyDistanceService::ExistDeparture() const
{
    return FRows.ExistDeparture();
}

std::vector<_DISTANCE_DATA> TvyDistanceService::DistanceDataArray() const
{
    return FRows.DistanceDataArray();
}

void TvyDistanceService::SetCommunicator(TmtCommunicator *ACommunicator)
{
    FGetDistanceManager->Initialize(ACommunicator, FPTDFile, FPGNFile);
}

int TvyDistanceService::ResponseCode() const
{
    return FGetDistanceManager->ResponseCode();
}

QString TvyDistanceService::ResponseMessage() const
{
    return FGetDistanceManager->ResponseMessage();
}

// Repeats the kind of the last request that got as far as being started, with the variant of the
// last accepted route.
void TvyDistanceService::GetDistanceAgain()
{
    GetDistance(FPrevRPChanged, FBypassSecaOption);
}

void TvyDistanceService::GetDistance(bool ARPChanged, TmtBypassSECAType ABypassType)
{
    // This refusal compacts and recalculates the rows before it throws; the two further down throw
    // without touching them.
    if (SelectedPortArray().size() < 2) {
        FRows.Compact();
        CalculatePortTable(false);
        throw EmtException(QStringLiteral("Input more than 2 ports."), mteElInfo);
    }
    if (IsExistArea())
        throw EmtException(QStringLiteral("Cannot execute \"GetDistance\" with invalid ports."), mteElInfo);
    // False while a request runs, so a call made by an observer of one of the codes sent below
    // ends here.
    if (!FCanGetDistance)
        return;
    // A request that does not follow a change of routing points sends the plain places.
    const bool plainNames = !ARPChanged || FNeedGetDistance;
    const QStringList names = plainNames ? SelectedPortNameList() : FRows.GetPortNameListWithRP();
    // The service counts the routing points a re-request names among its ports.
    if (names.size() > kMaxRequestPortCount)
        throw EmtException(
            QStringLiteral("Maximum ports are 40 including Routing Point.\r\nPlease check the number of ports."),
            mteElInfo);
    FCanGetDistance = false;
    // Frees the flag on every way out, by return or by exception. The destructor runs after the
    // last Notify, so observers of the success or failure code cannot start another request
    // either.
    struct Release
    {
        bool &Flag;
        ~Release() { Flag = true; }
    } release{FCanGetDistance};

    FPrevRPChanged = ARPChanged;
    Notify(vyessGetDistanceStarted);
    // A plain request counts the route as outdated until it succeeds. A routing-point request
    // leaves the flag alone, so when it fails, a route that was current stays current.
    if (!ARPChanged)
        FNeedGetDistance = true;
    // Only a routing-point request can use the ship network. Any other request forgets the loaded
    // route file, whose name SaveRDML would otherwise use for its path.
    const bool shipNet = ARPChanged && TvyOption::GetInstance().IsShipNet();
    if (!shipNet)
        FLoadedRDMLFile.clear();
    bool success = false;
    try {
        // SEData() can be null before any estimation data is set. The temporary shared pointer
        // lives until the whole call has returned, so the raw pointer stays valid.
        success = FGetDistanceManager->GetDistance(names, shipNet, FPortTableOptions, ABypassType,
                                                   TvyBypassSecaAnalysis::GetBypassSECARatio(SEData().get()));
    } catch (...) {
        // The main window waits for this code to take input again; the
        // caller reports the error itself.
        Notify(vyessGetDistanceCommunicateDone);
        throw;
    }
    Notify(vyessGetDistanceCommunicateDone);
    if (!success) {
        // The rows still hold the route of the variant they were built from.
        Notify(vyessGetDistanceFailed);
        return;
    }
    // The variant is taken over only now that its reply is there. The rows are compacted before
    // they receive the legs, and the legs must be in place before they are measured.
    // FNeedGetDistance falls before the success code, so its observers find the route current.
    FBypassSecaOption = ABypassType;
    FRows.Compact();
    FRows.AssignDistanceData(*FGetDistanceManager);
    CalculatePortTable(true);
    FNeedGetDistance = false;
    Notify(vyessGetDistanceSuccess);
}

void TvyDistanceService::SetBypassSecaOption(TmtBypassSECAType AValue)
{
    // A variant without a stored reply has no legs that could be put into the rows.
    if (AValue == FBypassSecaOption || !FGetDistanceManager->IsExistDistanceResponse(AValue))
        return;
    FBypassSecaOption = AValue;
    RebuildDistanceList(AValue);
    CalculatePortTable(true);
    Notify(vyessDistanceDataChanged);
}

void TvyDistanceService::CalculateBypassSeca()
{
    // The calculator costs whatever legs the rows hold, so the last callback puts each variant's
    // legs into the rows before it calculates. The rows thus change during the comparison, and no
    // code is sent until it is finished. FBypassSecaOption tells Compare which variant is in use.
    FBypassSecaData = TvyBypassSecaAnalysis::Compare(
        FBypassSecaOption,
        [this](TmtBypassSECAType AVariant) { return FGetDistanceManager->IsExistDistanceResponse(AVariant); },
        [this](TmtBypassSECAType AVariant) {
            RebuildDistanceList(AVariant);
            return FCalculator->CalculateBypassSecaItem(PortItemArray());
        },
        FNeedAnalyzeBypassSeca);
    Notify(vyessBypassSecaCalculated);
}

// Works from replies already stored, without a new request. It does not calculate the table; a
// caller that keeps the new legs has to do so, as SetBypassSecaOption does.
void TvyDistanceService::RebuildDistanceList(TmtBypassSECAType AVariant)
{
    FGetDistanceManager->BuildDistanceList(FRows.GetPortNameListWithRP(), AVariant);
    FRows.AssignDistanceData(*FGetDistanceManager);
}

void TvyDistanceService::EditRowWayPoints(int ARowIndex, const std::vector<_WAYPOINT> &AWayPoints)
{
    // ApplyWayPoints measures the edited leg itself, so the calculation need not measure the legs
    // again.
    FRouteEditor.ApplyWayPoints(*Row(ARowIndex), AWayPoints, FPortTableOptions);
    CalculatePortTable(false);
}

void TvyDistanceService::AddWayPoint(const _WAYPOINT &AWayPoint)
{
    TvyRouteEditor::TWayPointPlace place;
    if (!TvyRouteEditor::FindWayPoint(PortItemArray(), AWayPoint.Seq, place))
        return;
    // The new point arrives with the Seq of the point it goes before: added with Seq 5, it stands
    // ahead of the old 5, and the renumbering below makes the numbers distinct again.
    EditRowWayPoints(place.Row,
                     TvyArrayUtils::Insert(Row(place.Row)->GetDistanceData().WayPoints, place.WayPoint, AWayPoint));
    FRows.RenumberWayPoints();
    Notify(vyessRouteEdited);
}

void TvyDistanceService::ModifyWayPoint(const _WAYPOINT &AWayPoint)
{
    TvyRouteEditor::TWayPointPlace place;
    if (!TvyRouteEditor::FindWayPoint(PortItemArray(), AWayPoint.Seq, place))
        return;
    // Works on a copy, so the row changes only through EditRowWayPoints. Number and order of the
    // points stay the same, so no renumbering is needed.
    std::vector<_WAYPOINT> wayPoints = Row(place.Row)->GetDistanceData().WayPoints;
    wayPoints[static_cast<std::size_t>(place.WayPoint)].Longitude = AWayPoint.Longitude;
    wayPoints[static_cast<std::size_t>(place.WayPoint)].Latitude = AWayPoint.Latitude;
    EditRowWayPoints(place.Row, wayPoints);
    Notify(vyessRouteEdited);
}

void TvyDistanceService::DeleteWayPoint(std::int32_t ASeq)
{
    TvyRouteEditor::TWayPointPlace place;
    if (!TvyRouteEditor::FindWayPoint(PortItemArray(), ASeq, place))
        return;
    EditRowWayPoints(place.Row, TvyArrayUtils::Delete(Row(place.Row)->GetDistanceData().WayPoints, place.WayPoint));
    // Closes the gap left by the deleted number, so that observers of vyessRouteEdited can look
    // points up by Seq again.
    FRows.RenumberWayPoints();
    Notify(vyessRouteEdited);
}

void TvyDistanceService::ChangeRoutingPoint(PPTD_PORT ASourceRP, PPTD_PORT ADestRP)
{
    if (!FRouteEditor.ChangeRoutingPoint(PortItemArray(), ASourceRP, ADestRP))
        return;
    // The editor has already changed the routing points on the legs, and GetDistance reads the
    // names to send from there. The code below follows a failed reply too, but not an exception.
    GetDistance(true, FBypassSecaOption);
    Notify(vyessRoutingPointChanged);
}

void TvyDistanceService::ChangeRoutingPoint(const TvyRPHistoryList &ARPHistoryList)
{
    if (!FRouteEditor.ApplyRPHistory(PortItemArray(), ARPHistoryList))
        return;
    GetDistance(true, FBypassSecaOption);
    Notify(vyessRoutingPointChanged);
}

std::shared_ptr<TvyRPHistoryList> TvyDistanceService::GetRPHistoryList(bool AGetAllList) const
{
    return FRouteEditor.GetRPHistoryList(AGetAllList, FNeedGetDistance, DistanceDataArray());
}

void TvyDistanceService::ChangeRPHistoryList(const TvyRPHistoryList &ANewList)
{
    FRouteEditor.ChangeRPHistoryList(ANewList);
}

void TvyDistanceService::DeleteRPHistory(const TvyrRPHistory &ARPHistory)
{
    FRouteEditor.DeleteRPHistory(ARPHistory);
}

TvyrVesselPoint TvyDistanceService::CalcVesselPosition(delphi::TDateTime ADateTime,
                                                       TvyeVesselPointType AVesselType) const
{
    return TvyVesselPosition::Calc(PortItemArray(), FFirstDepartureTime, FNeedGetDistance, FPortTableOptions, ADateTime,
                                   AVesselType);
}

void TvyDistanceService::OnVesselPositionTimer()
{
    // While there is no current route or no departure, the cleared code goes out at each tick, not
    // just once.
    if (FNeedGetDistance || !ExistDeparture()) {
        FCurrentVesselPosition = TvyrVesselPoint{};
        Notify(vyessVesselCurrPositionCleared);
        return;
    }
    // The current time is taken as GMT, matching the UTC that CalcVesselPosition expects.
    FCurrentVesselPosition = CalcVesselPosition(TmtCustomUtils::GetGMTTime(), vyevptCurrent);
    Notify(vyessVesselCurrPositionUpdated);
}

void TvyDistanceService::ApplyAISVessel(const TmtrAISVessel &AAISVessel)
{
    if (!AAISVessel.IsValid)
        throw EmtException(QStringLiteral("Invalid Vessel"));
    Clear();
    TvyrCoordinates where;
    where.Longitude = AAISVessel.Position.Longitude;
    where.Latitude = AAISVessel.Position.Latitude;
    // The table was just cleared, so this lands in row 0 and the destination further down in row
    // 1. Filling row 0 unsets the first departure, so SetDeparture has to come after it.
    FillPort(std::make_shared<TvyPortData>(where));
    // Below 1000 days the report carries no real date.
    if (AAISVessel.ReceivedTime > 1000)
        SetDeparture(AAISVessel.ReceivedTime);
    PPTD_PORT destination = nullptr;
    // The destination text is tried only when the port ID names no port. If neither does, the
    // table keeps just the vessel's position.
    if (!TmtPortUtils::TryParsePort(AAISVessel.DestinationWPID, FPTDFile, destination)
        && !TmtPortUtils::TryParsePort(AAISVessel.Destination, FPTDFile, destination))
        return;
    FillPort(std::make_shared<TvyPortData>(destination));
    // Both limits are excluded: 12.5 is taken over, while 0 and 99 give the default speed.
    const bool plausible = AAISVessel.Speed > 0 && AAISVessel.Speed < 99;
    // Row 1 holds the leg from the vessel's position to the destination, so the speed belongs
    // there.
    SetSpeed(1,
             plausible ? static_cast<double>(AAISVessel.Speed) : static_cast<double>(FPortTableOptions.DefaultSpeed()));
}

void TvyDistanceService::LoadRDML(const QString &AFileName)
{
    if (!QFileInfo::exists(AFileName))
        return;
    // Read before the table is cleared, so that a file that does not read
    // leaves the rows as they were.
    FGetDistanceManager->MakeDistanceFromRDML(AFileName, FPortTableOptions);
    const std::vector<_DISTANCE_DATA> legs = FGetDistanceManager->DistanceDataArray();
    Clear();
    for (const std::shared_ptr<IvyPortData> &place : TvyRouteFiles::PlacesOfLegs(*FPTDFile, legs))
        FillPort(place);
    // Has to follow the loop: each FillPort resets its row and drops the legs around it, so legs
    // assigned earlier would be lost.
    FRows.AssignDistanceData(*FGetDistanceManager);
    CalculatePortTable(true);
    FBypassSecaOption = mtbpsNon;
    // Lowered last, because Clear and each FillPort raised it. The file brought the route, so
    // saving and the vessel position work without a request.
    FNeedGetDistance = false;
    FLoadedRDMLFile = AFileName;
    Notify(vyessRDMLLoaded);
}

void TvyDistanceService::LoadQXMD(const QString &AFileName)
{
    if (!QFileInfo::exists(AFileName))
        return;
    // Reading comes before Clear, so an empty result leaves the table alone. The limit keeps the
    // list within the rows that the FillPort loop can fill.
    const std::optional<TPortDataArray> places = TvyRouteFiles::ReadQXMD(AFileName, *FPTDFile, kMaxRowCount);
    if (!places)
        return;
    Clear();
    for (const std::shared_ptr<IvyPortData> &place : *places)
        FillPort(place);
}

void TvyDistanceService::LoadPortList(const QString &AFileName, plat::MemData &AMemData,
                                      const std::vector<TvyrCustomPort> &ACustomPortArray)
{
    if (!QFileInfo::exists(AFileName))
        return;
    const TPortDataArray entries =
        TvyPortListFile::Read(AFileName, AMemData, *FPTDFile, ACustomPortArray, kMaxRowCount);
    Clear();
    // Entry n goes to row n. Clear leaves six rows, and SetPort appends one whenever the last is
    // filled, so the row for the next entry exists: entry 5 creates row 6.
    for (std::size_t row = 0; row < entries.size(); ++row)
        SetPort(static_cast<int>(row), entries[row]);
}

void TvyDistanceService::SavePortList(const QString &AFileName, plat::MemData &AMemData) const
{
    TvyPortListFile::Write(AFileName, AMemData, SelectedPortArray());
}

void TvyDistanceService::SaveRDML(TvyeRDMLType ARDMLType) const
{
    const QString path = TvyRouteFiles::RDMLPath(ARDMLType, FLoadedRDMLFile);
    if (SelectedPortArray().empty())
        throw EmtException(QStringLiteral("Input ports and click Get Distance First"), mteElWarn);
    if (FNeedGetDistance)
        throw EmtException(QStringLiteral("Click Get Distance first"), mteElWarn);
    // FTotal is null until the first calculation. A table with places has been through SetPort,
    // which calculates, so the check for places above also covers this access.
    TvyRDMLUtil::SaveRDML(path, DistanceDataArray(), *FTotal, FPortTableOptions, *FPGNFile, ARDMLType == vyertNormal);
}

void TvyDistanceService::SaveShipwatchRDML(const TmtrAISVessel &AAISVessel, bool AIncludePort,
                                           bool AIncludeVessel) const
{
    TvyRDMLUtil::SaveRDML(TvyRouteFiles::ShipwatchRDMLPath(), AIncludePort ? SelectedPortArray() : TPortDataArray(),
                          AAISVessel, AIncludeVessel, FPortTableOptions);
}

void TvyDistanceService::CopyPortList(const TPortItemArray &APortItemArray)
{
    Clear();
    // The rows keep their numbers, so the table gets as many as the source.
    const auto rows = std::min<std::size_t>(APortItemArray.size(), kMaxRowCount);
    // Clear left six rows: a source of 9 rows adds three, one of 4 adds none, and one of 25 stops
    // at 21.
    while (static_cast<std::size_t>(FRows.Count()) < rows)
        FRows.Add();
    for (std::size_t i = 0; i < rows; ++i) {
        const std::shared_ptr<IvyPortTableItem> &source = APortItemArray[i];
        if (!source->IsExistPort())
            continue;
        const int index = static_cast<int>(i);
        SetPort(index, source->GetPortData());
        // Fetched after SetPort, which replaces the row item and gives it default values. The
        // values set here enter the calculation with the next SetPort or with SetDeparture at the
        // end.
        const std::shared_ptr<IvyPortTableItem> row = Row(index);
        row->SetWeatherFactor(source->GetWeatherFactor());
        row->SetSpeed(source->GetSpeed());
        row->SetPortDays(source->GetPortDays());
        row->SetPortCharge(source->GetPortCharge());
    }
    // Comes last because SetPort on row 0 unsets the first departure; it also runs the final
    // calculation over the copied values.
    if (!APortItemArray.empty())
        SetDeparture(APortItemArray.front()->GetDeparture());
}
