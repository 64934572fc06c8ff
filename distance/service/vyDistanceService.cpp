#include "vyDistanceService.h"

#include "vyArrayUtils.h"
#include "MemData.h"
#include "mtError.h"
#include "mtCustomUtils.h"
#include "mtSHWUtils.h"
#include "mtPGNFile.h"
#include "mtPortUtils.h"
#include "mtPTDFile.h"
#include "mtQBXType.h"
#include "mtSystemInfo.h"
#include "vyEuEtsPriceStore.h"
#include "vyGetDistanceManager.h"
#include "vyOption.h"
#include "vyPortListFile.h"
#include "vyPortTableCalculator.h"
#include "vyRDMLUtil.h"
#include "vyRPHistoryManager.h"
#include "vyRegUtils.h"
#include "vyVoyageFormulas.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr bool kDefaultPassSuez = true;
constexpr bool kDefaultPassPanama = true;
constexpr bool kDefaultPassKiel = false;
constexpr std::uint8_t kDefaultAntiPiracyType = 9;
constexpr bool kDefaultRhumbline = false;
constexpr std::int32_t kMinVeerPointInterval = 100;
constexpr double kDefaultWeatherFactor = 0;
constexpr double kDefaultSpeed = 13;
constexpr int kVesselPositionInterval = 1000;
constexpr delphi::TDateTime kUnixEpoch = 25569.0;
constexpr double kSecondsPerDay = 86400.0;

std::int64_t UnixTime(delphi::TDateTime AValue)
{
    return delphi::Round(static_cast<long double>(AValue - kUnixEpoch) * kSecondsPerDay);
}

TGeoPoint PositionOf(const _WAYPOINT &APoint)
{
    TGeoPoint where;
    where.Longitude = APoint.Longitude;
    where.Latitude = APoint.Latitude;
    return where;
}

// A stored ordinal outside the enumeration (a hand-edited value) gives the default.
template <typename TEnum>
TEnum OrdinalOrDefault(std::int32_t AStored, TEnum ALast, TEnum ADefault)
{
    return AStored >= 0 && AStored <= static_cast<std::int32_t>(ALast) ? static_cast<TEnum>(AStored) : ADefault;
}

} // namespace

TvyDistanceService::TvyDistanceService(QObject *AOwner)
    : TvySubject(AOwner),
      FRPHistoryManager(&TvyRPHistoryManager::GetInstance()),
      FCalculator(std::make_unique<TvyPortTableCalculator>()),
      FGetDistanceManager(std::make_unique<TvyGetDistanceManager>())
{
    TvyOption::GetInstance().Attach(*this);
}

TvyDistanceService::~TvyDistanceService()
{
    TvyOption::GetInstance().Detach(*this);
}

void TvyDistanceService::Initialize(int AIndex, TmtPTDFile *APTDFile, TmtPGNFile *APGNFile)
{
    FServiceIndex = AIndex;
    FPTDFile = APTDFile;
    FPGNFile = APGNFile;
    FGetDistanceManager->Initialize(nullptr, APTDFile, APGNFile);
    FCalculator->Initialize(APTDFile, APGNFile, &FPortTableOptions);
    FRPHistoryManager->Initialize(APTDFile);
    LoadPortTableOptions();
    SyncECAOptions();
    if (!FVesselPositionTimer) {
        FVesselPositionTimer = new QTimer(this);
        FVesselPositionTimer->setInterval(kVesselPositionInterval);
        connect(FVesselPositionTimer, &QTimer::timeout, this, [this] { OnVesselPositionTimer(); });
        FVesselPositionTimer->start();
    }
}

void TvyDistanceService::CheckRowIndex(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FPortItemList.Count())
        throw EArgumentOutOfRangeException();
}

void TvyDistanceService::CalculatePortTable(bool ACalculateDistance)
{
    // The codes of the row steps wait for the calculation, so that their
    // observers find the table calculated; a failed calculation sends none.
    const std::vector<TvyeSubjectState> deferred = std::exchange(FDeferredCodes, {});
    if (!FCalculator->EuEtsCalculationData())
        FCalculator->SetStoredEuEtsPrices(TvyEuEtsPriceStore::Load());
    const TvyrPortTableData data = FCalculator->Calculate(ACalculateDistance, PortItemArray(), FFirstDepartureTime);
    TvyEuEtsPriceStore::Store(FCalculator->EuEtsPrices());
    FPortItemList.Clear();
    FPortItemList.AddRange(data.ItemArray);
    FTotal = data.Total;
    Notify(vyessPortTableCalculated);
    for (const TvyeSubjectState state : deferred)
        Notify(state);
}

void TvyDistanceService::ResetRow(int AIndex)
{
    const bool hadDistanceData = Row(AIndex)->IsExistDistanceData();
    FPortItemList.Delete(AIndex);
    InsertEmptyRow(AIndex, hadDistanceData);
}

void TvyDistanceService::InsertEmptyRow(int AIndex, bool ADistanceDataDropped)
{
    FPortItemList.Insert(AIndex, std::make_shared<TvyPortTableItem>());
    // The leg arriving at the following row no longer starts where it did.
    const bool followingDropped = ClearRowDistanceData(AIndex + 1);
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

bool TvyDistanceService::ClearRowDistanceData(int AIndex)
{
    if (AIndex < 0 || AIndex >= FPortItemList.Count())
        return false;
    const std::shared_ptr<IvyPortTableItem> row = Row(AIndex);
    if (!row->IsExistDistanceData())
        return false;
    row->SetDistanceData(_DISTANCE_DATA{});
    row->SetRPChanged(false);
    row->SetIsSecaModified(false);
    row->SetRouteChanged(false);
    return true;
}

void TvyDistanceService::ApplyDefaultsToRow(IvyPortTableItem &ARow) const
{
    if (!ARow.IsExistPort())
        return;
    ARow.SetSpeed(static_cast<double>(FPortTableOptions.DefaultSpeed()));
    ARow.SetWeatherFactor(static_cast<std::int32_t>(delphi::Trunc(FPortTableOptions.WeatherFactor())));
}

void TvyDistanceService::AssignRowPort(int AIndex, const std::shared_ptr<IvyPortData> &APortData)
{
    ResetRow(AIndex);
    const std::shared_ptr<IvyPortTableItem> row = Row(AIndex);
    row->SetPortData(APortData);
    ApplyDefaultsToRow(*row);
}

void TvyDistanceService::SetPort(int AIndex, const std::shared_ptr<IvyPortData> &APortData)
{
    AssignRowPort(AIndex, APortData);
    if (FPortItemList.Count() == AIndex + 1 && FPortItemList.Count() < kMaxRowCount) {
        FPortItemList.Add(std::make_shared<TvyPortTableItem>());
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
    const int index = static_cast<int>(empty - rows.begin());
    SetPort(index, APortData);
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
    if (FPortItemList.Count() >= kMaxRowCount)
        throw EmtException(QStringLiteral("Cannot insert row anymore."), mteElInfo);
    if (AIndex < 0 || AIndex > FPortItemList.Count())
        throw EArgumentOutOfRangeException();
    InsertEmptyRow(AIndex, false);
    FLastSelectedPort.reset();
    CalculatePortTable(false);
    Notify(vyessSelectedPortChanged);
    Notify(vyessPortTableRowChanged);
}

void TvyDistanceService::RemovePortItem(int AIndex)
{
    if (FPortItemList.Count() <= kMinRowCount)
        throw EmtException(QStringLiteral("Cannot remove row anymore."), mteElInfo);
    CheckRowIndex(AIndex);
    bool distanceDataDropped = Row(AIndex)->IsExistDistanceData();
    FPortItemList.Delete(AIndex);
    if (ClearRowDistanceData(AIndex))
        distanceDataDropped = true;
    if (AIndex == 0)
        FFirstDepartureTime = Row(0)->GetDeparture();
    FLastSelectedPort.reset();
    CalculatePortTable(false);
    Notify(vyessSelectedPortChanged);
    if (distanceDataDropped) {
        FNeedGetDistance = true;
        Notify(vyessDistanceDataChanged);
    }
    Notify(vyessPortTableRowChanged);
}

void TvyDistanceService::MovePortItem(int AIndex, int ANewIndex)
{
    if (ANewIndex < 0 || ANewIndex >= FPortItemList.Count())
        throw EmtException(QStringLiteral("Cannot move row."), mteElInfo);
    CheckRowIndex(AIndex);
    if (AIndex == 0 || ANewIndex == 0) {
        FFirstDepartureTime = delphi::kUnsetDateTime;
        FNeedGetDistance = true;
    }
    bool distanceDataDropped = ClearRowDistanceData(AIndex);
    distanceDataDropped = ClearRowDistanceData(AIndex + 1) || distanceDataDropped;
    FPortItemList.Move(AIndex, ANewIndex);
    distanceDataDropped = ClearRowDistanceData(ANewIndex + 1) || distanceDataDropped;
    CalculatePortTable(false);
    if (distanceDataDropped) {
        FNeedGetDistance = true;
        Notify(vyessDistanceDataChanged);
    }
    Notify(vyessPortTableRowChanged);
}

void TvyDistanceService::Clear()
{
    FPortItemList.Clear();
    for (int row = 0; row < kMinRowCount; ++row)
        FPortItemList.Add(std::make_shared<TvyPortTableItem>());
    FNeedGetDistance = true;
    FLastSelectedPort.reset();
    CalculatePortTable(false);
    Notify(vyessSelectedPortChanged);
    Notify(vyessDistanceDataChanged);
}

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
    return FServiceIndex == 0 ? AName : AName + QString::number(FServiceIndex);
}

TSettingsStore TvyDistanceService::TableStore() const
{
    return TSettingsStore(DistanceRegistryKey(), GetRegValueName(QString()));
}

void TvyDistanceService::WriteBoolean(const char *AName, bool AValue) const
{
    TableStore().WriteBool(QLatin1String(AName), AValue);
}

void TvyDistanceService::WriteInteger(const char *AName, std::int32_t AValue) const
{
    TableStore().WriteInteger(QLatin1String(AName), AValue);
}

void TvyDistanceService::WriteFloat(const char *AName, double AValue) const
{
    TableStore().WriteFloat(QLatin1String(AName), AValue);
}

void TvyDistanceService::ChangeName(const QString &AValue)
{
    FPortTableOptions.SetName(AValue);
    TableStore().WriteString(QStringLiteral("Name"), AValue);
}

void TvyDistanceService::ChangeCanalPassKIEL(bool AValue)
{
    FPortTableOptions.SetIsPassingKielCanal(AValue);
    WriteBoolean("CanalPassKIEL", AValue);
    Notify(vyessPortTableOptionChanged);
}

void TvyDistanceService::ChangeCanalPassPANAMA(bool AValue)
{
    FPortTableOptions.SetIsPassingPanamaCanal(AValue);
    WriteBoolean("CanalPassPANAMA", AValue);
    Notify(vyessPortTableOptionChanged);
}

void TvyDistanceService::ChangeCanalPassSUEZ(bool AValue)
{
    FPortTableOptions.SetIsPassingSuezCanal(AValue);
    WriteBoolean("CanalPassSUEZ", AValue);
    Notify(vyessPortTableOptionChanged);
}

void TvyDistanceService::ChangeAntiPiracyType(std::uint8_t AValue)
{
    FPortTableOptions.FAntiPiracyType = AValue;
    WriteInteger("AntiPiracyRouteType1", AValue);
    Notify(vyessPortTableOptionChanged);
}

void TvyDistanceService::ChangeTimeType(TvyeTimeType AValue)
{
    FPortTableOptions.SetTimeType(AValue);
    WriteInteger("TimeType", AValue);
    Notify(vyessPortTableOptionChanged);
}

void TvyDistanceService::ChangeDistanceUnit(TvyeDistanceUnit AValue)
{
    FPortTableOptions.SetDistanceUnit(AValue);
    WriteInteger("DistanceUnit", AValue);
    Notify(vyessPortTableOptionChanged);
}

void TvyDistanceService::ChangeNavigationFormula(bool AUseRhumbline, std::int32_t AVeerPointInterval)
{
    FPortTableOptions.SetUseRhumbline(AUseRhumbline);
    FPortTableOptions.SetVeerPointInterval(std::max(AVeerPointInterval, kMinVeerPointInterval));
    WriteBoolean("Rhumbline", FPortTableOptions.UseRhumbline());
    WriteInteger("VeerPointInterval", FPortTableOptions.VeerPointInterval());
    Notify(vyessPortTableOptionChanged);
}

void TvyDistanceService::ChangeDefaultSpeed(double AValue)
{
    FPortTableOptions.SetDefaultSpeed(AValue);
    WriteFloat("DefaultKnots", AValue);
    for (const std::shared_ptr<IvyPortTableItem> &row : FPortItemList)
        if (row->IsExistPort())
            row->SetSpeed(static_cast<double>(FPortTableOptions.DefaultSpeed()));
    Defer(vyessPortTableOptionChanged);
    CalculatePortTable(false);
}

void TvyDistanceService::ChangeDefaultWeatherFactor(double AValue)
{
    FPortTableOptions.SetWeatherFactor(AValue);
    WriteFloat("WeatherFactor", AValue);
    const auto factor = static_cast<std::int32_t>(delphi::Trunc(FPortTableOptions.WeatherFactor()));
    for (const std::shared_ptr<IvyPortTableItem> &row : FPortItemList)
        if (row->IsExistPort())
            row->SetWeatherFactor(factor);
    Defer(vyessPortTableOptionChanged);
    CalculatePortTable(false);
}

void TvyDistanceService::ResetPortTableOptions()
{
    FPortTableOptions.SetIsPassingSuezCanal(kDefaultPassSuez);
    FPortTableOptions.SetIsPassingPanamaCanal(kDefaultPassPanama);
    FPortTableOptions.SetIsPassingKielCanal(kDefaultPassKiel);
    FPortTableOptions.FAntiPiracyType = kDefaultAntiPiracyType;
    FPortTableOptions.SetUseRhumbline(kDefaultRhumbline);
    FPortTableOptions.SetVeerPointInterval(kMinVeerPointInterval);
    FPortTableOptions.SetWeatherFactor(kDefaultWeatherFactor);
    FPortTableOptions.SetDefaultSpeed(kDefaultSpeed);
    FPortTableOptions.SetTimeType(vyettDays);
    FPortTableOptions.SetDistanceUnit(vyeduNM);
    SavePortTableOptions();
    Defer(vyessPortTableOptionChanged);
    CalculatePortTable(false);
}

// The options of a table after its name, which Load and Save take first;
// the distance unit is the program's and only written here.
std::span<const TSetting<TvyPortTableOptions>> TvyDistanceService::PortTableSettings()
{
    using Options = TvyPortTableOptions;
    static const TSetting<Options> table[] = {
        Property<&Options::IsPassingSuezCanal, &Options::SetIsPassingSuezCanal>("CanalPassSUEZ", kDefaultPassSuez),
        Property<&Options::IsPassingPanamaCanal, &Options::SetIsPassingPanamaCanal>("CanalPassPANAMA",
                                                                                     kDefaultPassPanama),
        Property<&Options::IsPassingKielCanal, &Options::SetIsPassingKielCanal>("CanalPassKIEL", kDefaultPassKiel),
        Setting<&Options::FAntiPiracyType>("AntiPiracyRouteType1", kDefaultAntiPiracyType),
        Property<&Options::UseRhumbline, &Options::SetUseRhumbline>("Rhumbline", kDefaultRhumbline),
        Property<&Options::VeerPointInterval, &Options::SetVeerPointInterval>("VeerPointInterval",
                                                                               kMinVeerPointInterval),
        Property<&Options::WeatherFactor, &Options::SetWeatherFactor>("WeatherFactor", kDefaultWeatherFactor),
        Property<&Options::DefaultSpeed, &Options::SetDefaultSpeed>("DefaultKnots", kDefaultSpeed),
        {"TimeType", "TimeType", static_cast<std::int32_t>(vyettDays),
         [](Options &AOptions, const TSettingsStore &AStore, const TSetting<Options> &ASetting) {
             const std::int32_t stored = AStore.ReadInteger(QLatin1String(ASetting.Name), ASetting.Default.toInt());
             AOptions.SetTimeType(OrdinalOrDefault(stored, vyettHours, vyettDays));
         },
         [](const Options &AOptions, const TSettingsStore &AStore, const TSetting<Options> &ASetting) {
             AStore.WriteInteger(QLatin1String(ASetting.WrittenName), AOptions.TimeType());
         },
         [](const Options &AOptions) { return QVariant(static_cast<std::int32_t>(AOptions.TimeType())); }},
        WriteOnly(Property<&Options::DistanceUnit, &Options::SetDistanceUnit>("DistanceUnit", vyeduNM)),
    };
    return table;
}

void TvyDistanceService::LoadPortTableOptions()
{
    const TSettingsStore store = TableStore();
    FPortTableOptions.SetName(store.ReadString(QStringLiteral("Name"), QStringLiteral("Table%1").arg(FServiceIndex + 1)));
    LoadSettings(FPortTableOptions, store, PortTableSettings());
    FPortTableOptions.SetDistanceUnit(TvyOption::GetInstance().DistanceUnit());
}

void TvyDistanceService::SavePortTableOptions() const
{
    const TSettingsStore store = TableStore();
    store.WriteString(QStringLiteral("Name"), FPortTableOptions.Name());
    SaveSettings(FPortTableOptions, store, PortTableSettings());
}

bool TvyDistanceService::SyncECAOptions()
{
    const TvyOption &option = TvyOption::GetInstance();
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
    if (SyncECAOptions()) {
        for (const std::shared_ptr<IvyPortTableItem> &row : FPortItemList)
            ApplyDefaultsToRow(*row);
        CalculatePortTable(true);
        if (FCalculator->PgnSecaTypeChanged())
            Notify(vyessDistanceDataChanged);
    }
    const TvyeDistanceUnit unit = TvyOption::GetInstance().DistanceUnit();
    if (FPortTableOptions.DistanceUnit() != unit)
        ChangeDistanceUnit(unit);
}

TvyDistanceService::TPortDataArray TvyDistanceService::SelectedPortArray() const
{
    TPortDataArray entries;
    for (const std::shared_ptr<IvyPortTableItem> &row : FPortItemList)
        if (row->IsExistPort())
            entries.push_back(row->GetPortData());
    return entries;
}

QStringList TvyDistanceService::SelectedPortNameList() const
{
    QStringList names;
    for (const std::shared_ptr<IvyPortData> &entry : SelectedPortArray())
        names << entry->GetName();
    return names;
}

bool TvyDistanceService::IsExistArea() const
{
    const TPortDataArray entries = SelectedPortArray();
    return std::any_of(entries.begin(), entries.end(),
                       [](const auto &AEntry) { return AEntry->GetPortType() == vyeptArea; });
}

bool TvyDistanceService::ExistDeparture() const
{
    if (FPortItemList.Count() == 0)
        return false;
    const std::shared_ptr<IvyPortTableItem> first = Row(0);
    return first->IsExistPort() && first->GetDeparture() > 0;
}

std::vector<_DISTANCE_DATA> TvyDistanceService::DistanceDataArray() const
{
    std::vector<_DISTANCE_DATA> legs;
    for (const std::shared_ptr<IvyPortTableItem> &row : FPortItemList)
        if (row->IsExistDistanceData())
            legs.push_back(row->GetDistanceData());
    return legs;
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

void TvyDistanceService::GetDistanceAgain()
{
    GetDistance(FPrevRPChanged, FBypassSecaOption);
}

void TvyDistanceService::GetDistance(bool ARPChanged, TmtBypassSECAType ABypassType)
{
    if (SelectedPortArray().size() < 2) {
        CompactPortItems();
        CalculatePortTable(false);
        throw EmtException(QStringLiteral("Input more than 2 ports."), mteElInfo);
    }
    if (IsExistArea())
        throw EmtException(QStringLiteral("Cannot execute \"GetDistance\" with invalid ports."), mteElInfo);
    if (!FCanGetDistance)
        return;
    FCanGetDistance = false;
    struct Release
    {
        bool &Flag;
        ~Release() { Flag = true; }
    } release{FCanGetDistance};

    FPrevRPChanged = ARPChanged;
    Notify(vyessGetDistanceStarted);
    if (!ARPChanged)
        FNeedGetDistance = true;
    const QStringList names = FNeedGetDistance ? SelectedPortNameList() : GetPortNameListWithRP();
    const bool shipNet = ARPChanged && TvyOption::GetInstance().IsShipNet();
    if (!shipNet)
        FLoadedRDMLFile.clear();
    const bool success = FGetDistanceManager->GetDistance(names, shipNet, FPortTableOptions, ABypassType,
                                                          GetBypassSECARatio());
    Notify(vyessGetDistanceCommunicateDone);
    if (!success) {
        // The rows still hold the route of the variant they were built from.
        Notify(vyessGetDistanceFailed);
        return;
    }
    FBypassSecaOption = ABypassType;
    CompactPortItems();
    AssignDistanceDataToRows();
    CalculatePortTable(true);
    FNeedGetDistance = false;
    Notify(vyessGetDistanceSuccess);
}

void TvyDistanceService::SetBypassSecaOption(TmtBypassSECAType AValue)
{
    if (AValue == FBypassSecaOption || !FGetDistanceManager->IsExistDistanceResponse(AValue))
        return;
    FBypassSecaOption = AValue;
    RebuildDistanceList(AValue);
    CalculatePortTable(true);
    Notify(vyessDistanceDataChanged);
}

void TvyDistanceService::CalculateBypassSeca()
{
    auto comparison = std::make_shared<TvyBypassSecaData>();
    FNeedAnalyzeBypassSeca = false;
    for (const TmtBypassSECAType variant : {mtbpsNon, mtbpsNormal, mtbpsShortest, mtbpsOptimized}) {
        if (variant == FBypassSecaOption)
            continue;
        if (FGetDistanceManager->IsExistDistanceResponse(variant)) {
            RebuildDistanceList(variant);
            comparison->SetItems(variant, FCalculator->CalculateBypassSecaItem(PortItemArray()));
        } else {
            comparison->SetItems(variant, std::make_shared<TvyBypassSecaItem>());
            FNeedAnalyzeBypassSeca = true;
        }
    }
    RebuildDistanceList(FBypassSecaOption);
    comparison->SetItems(FBypassSecaOption, FCalculator->CalculateBypassSecaItem(PortItemArray()));
    FBypassSecaData = comparison;
    Notify(vyessBypassSecaCalculated);
}

void TvyDistanceService::RebuildDistanceList(TmtBypassSECAType AVariant)
{
    FGetDistanceManager->BuildDistanceList(GetPortNameListWithRP(), AVariant);
    AssignDistanceDataToRows();
}

void TvyDistanceService::CompactPortItems()
{
    TPortItemArray rows = PortItemArray();
    std::stable_partition(rows.begin(), rows.end(), [](const auto &ARow) { return ARow->IsExistPort(); });
    FPortItemList.Clear();
    FPortItemList.AddRange(rows);
}

QStringList TvyDistanceService::GetPortNameListWithRP() const
{
    QStringList names;
    for (const std::shared_ptr<IvyPortTableItem> &row : FPortItemList) {
        if (row->IsExistDistanceData())
            for (const TmtrRoutingPoint &point : row->GetDistanceData().RoutingPointArray)
                if (point.Changed)
                    names << point.Name;
        if (row->IsExistPort())
            names << row->GetPortData()->GetName();
    }
    return names;
}

namespace {

QString PositionMatchName(double ALatitude, double ALongitude)
{
    return QStringLiteral("%1%2 %3%4")
        .arg(delphi::FloatToStr(std::abs(ALatitude)), ALatitude > 0 ? QStringLiteral("N") : QStringLiteral("S"),
             delphi::FloatToStr(std::abs(ALongitude)), ALongitude > 0 ? QStringLiteral("E") : QStringLiteral("W"));
}

// The name under which the service gives back the leg that ends at the entry.
QString MatchName(const IvyPortData &AEntry)
{
    switch (AEntry.GetPortType()) {
    case vyeptCoordinates:
    case vyeptCustomPort: {
        const TGeoPoint where = PlaceOf(AEntry);
        return PositionMatchName(where.Latitude, where.Longitude);
    }
    default: return AEntry.GetName();
    }
}

} // namespace

_DISTANCE_DATA TvyDistanceService::MergeLegs(const _DISTANCE_DATA &A, const _DISTANCE_DATA &B) const
{
    _DISTANCE_DATA joined;
    joined.FromPort = A.FromPort;
    joined.FromPortSECA = A.FromPortSECA;
    joined.ToPort = B.ToPort;
    joined.ToPortSECA = B.ToPortSECA;
    joined.Distance = A.Distance + B.Distance;
    joined.SecaDistance = A.SecaDistance + B.SecaDistance;
    joined.WayPoints.assign(A.WayPoints.begin(), A.WayPoints.empty() ? A.WayPoints.end() : A.WayPoints.end() - 1);
    joined.WayPoints.insert(joined.WayPoints.end(), B.WayPoints.begin(), B.WayPoints.end());
    joined.RoutingPointArray = A.RoutingPointArray;
    if (!A.WayPoints.empty() && !B.WayPoints.empty()) {
        const _WAYPOINT &p = A.WayPoints.back();
        const _WAYPOINT &q = B.WayPoints.front();
        const bool same = (p.ID != 0 && p.ID == q.ID) || p.Name == q.Name;
        if (same && (FGetDistanceManager->IsRoutingPoint(p.ID) || FGetDistanceManager->IsRoutingPoint(q.ID))) {
            TmtrRoutingPoint junction = FGetDistanceManager->GetRPData(p.ID != 0 ? p : q);
            junction.Changed = true;
            joined.RoutingPointArray.push_back(junction);
        }
    }
    joined.RoutingPointArray.insert(joined.RoutingPointArray.end(), B.RoutingPointArray.begin(),
                                    B.RoutingPointArray.end());
    return joined;
}

void TvyDistanceService::AssignDistanceDataToRows()
{
    const std::vector<_DISTANCE_DATA> &legs = FGetDistanceManager->DistanceDataArray();
    std::size_t next = 0;
    for (int i = 1; i < FPortItemList.Count(); ++i) {
        const std::shared_ptr<IvyPortTableItem> row = Row(i);
        if (!row->IsExistPort())
            break;
        row->SetRPChanged(false);
        row->SetIsSecaModified(false);
        row->SetRouteChanged(false);
        const QString match = MatchName(*row->GetPortData()).toUpper();
        _DISTANCE_DATA leg = next < legs.size() ? legs[next++] : _DISTANCE_DATA{};
        while (leg.ToPort.toUpper() != match && next < legs.size()) {
            const double kept = static_cast<double>(leg.SecaDistance);
            leg = MergeLegs(leg, legs[next++]);
            if (static_cast<double>(leg.SecaDistance) != kept)
                row->SetIsSecaModified(true);
        }
        row->SetDistanceData(leg);
        row->SetRPChanged(std::any_of(leg.RoutingPointArray.begin(), leg.RoutingPointArray.end(),
                                      [](const TmtrRoutingPoint &APoint) { return APoint.Changed; }));
    }
    RenumberWayPoints();
}

void TvyDistanceService::RenumberWayPoints()
{
    std::int32_t seq = 0;
    for (const std::shared_ptr<IvyPortTableItem> &row : FPortItemList) {
        if (!row->IsExistDistanceData())
            continue;
        _DISTANCE_DATA leg = row->GetDistanceData();
        for (_WAYPOINT &point : leg.WayPoints)
            point.Seq = seq++;
        row->SetDistanceData(leg);
    }
}

long double TvyDistanceService::GetBypassSECARatio() const
{
    const std::shared_ptr<IvySimpleEstimationData> data = SEData();
    if (!data)
        return 0.0L;
    const TvyrBunkerSet price = data->GetUnitBunkerPrice();
    const TvyrBunkerSet consumption = data->GetUnitSeaBunkerCons();
    const double ecaMain = consumption.ECAMain * price.ECAMain;
    const double ecaSub = consumption.ECASub * price.ECASub;
    const double normalMain = consumption.NormalMain * price.NormalMain;
    const double normalSub = consumption.NormalSub * price.NormalSub;
    const double ecaCost = data->GetDailyHire() + ecaMain + ecaSub;
    const double normalCost = data->GetDailyHire() + normalMain + normalSub;
    return normalCost == 0.0 ? 0.0L : static_cast<long double>(ecaCost / normalCost);
}

std::vector<int> TvyDistanceService::LegRowIndexes() const
{
    std::vector<int> rows;
    for (int i = 0; i < FPortItemList.Count(); ++i)
        if (Row(i)->IsExistDistanceData())
            rows.push_back(i);
    return rows;
}

bool TvyDistanceService::FindWayPointRow(std::int32_t ASeq, TWayPointPlace &APlace) const
{
    for (const int rowIndex : LegRowIndexes()) {
        const std::vector<_WAYPOINT> wayPoints = Row(rowIndex)->GetDistanceData().WayPoints;
        const auto found = std::find_if(wayPoints.begin(), wayPoints.end(),
                                        [ASeq](const _WAYPOINT &APoint) { return APoint.Seq == ASeq; });
        if (found != wayPoints.end()) {
            APlace = {rowIndex, static_cast<int>(found - wayPoints.begin())};
            return true;
        }
    }
    return false;
}

void TvyDistanceService::ApplyRowWayPoints(int ARowIndex, const std::vector<_WAYPOINT> &AWayPoints)
{
    const std::shared_ptr<IvyPortTableItem> row = Row(ARowIndex);
    _DISTANCE_DATA leg = row->GetDistanceData();
    const double keptSecaDistance = static_cast<double>(leg.SecaDistance);
    leg.WayPoints = AWayPoints;
    MeasureLeg(leg, FPGNFile->GetSECAArrayList(), FPortTableOptions.UseRhumbline(),
               FPortTableOptions.VeerPointInterval());
    row->SetDistanceData(leg);
    row->SetRouteChanged(true);
    if (static_cast<double>(leg.SecaDistance) != keptSecaDistance)
        row->SetIsSecaModified(true);
    CalculatePortTable(false);
}

void TvyDistanceService::AddWayPoint(const _WAYPOINT &AWayPoint)
{
    TWayPointPlace place;
    if (!FindWayPointRow(AWayPoint.Seq, place))
        return;
    ApplyRowWayPoints(place.Row, TvyArrayUtils::Insert(Row(place.Row)->GetDistanceData().WayPoints,
                                                       place.WayPoint, AWayPoint));
    RenumberWayPoints();
    Notify(vyessRouteEdited);
}

void TvyDistanceService::ModifyWayPoint(const _WAYPOINT &AWayPoint)
{
    TWayPointPlace place;
    if (!FindWayPointRow(AWayPoint.Seq, place))
        return;
    std::vector<_WAYPOINT> wayPoints = Row(place.Row)->GetDistanceData().WayPoints;
    wayPoints[static_cast<std::size_t>(place.WayPoint)].Longitude = AWayPoint.Longitude;
    wayPoints[static_cast<std::size_t>(place.WayPoint)].Latitude = AWayPoint.Latitude;
    ApplyRowWayPoints(place.Row, wayPoints);
    Notify(vyessRouteEdited);
}

void TvyDistanceService::DeleteWayPoint(std::int32_t ASeq)
{
    TWayPointPlace place;
    if (!FindWayPointRow(ASeq, place))
        return;
    ApplyRowWayPoints(place.Row, TvyArrayUtils::Delete(Row(place.Row)->GetDistanceData().WayPoints, place.WayPoint));
    RenumberWayPoints();
    Notify(vyessRouteEdited);
}

bool TvyDistanceService::ReplaceRoutingPoint(PPTD_PORT ASourceRP, PPTD_PORT ADestRP,
                                             std::vector<TmtrRoutingPoint> &ARoutingPointArray) const
{
    for (TmtrRoutingPoint &entry : ARoutingPointArray) {
        if (!FRPHistoryManager->CompareRPByWPID(entry.WayPoint.ID, ASourceRP->WPID))
            continue;
        if (ADestRP) {
            TmtrRoutingPoint replacement;
            replacement.WayPoint.ID = ADestRP->WPID;
            replacement.WayPoint.Name = PTDText(ADestRP->Name);
            replacement.Name = replacement.WayPoint.Name;
            replacement.WayPoint.Longitude = ADestRP->Longitude;
            replacement.WayPoint.Latitude = ADestRP->Latitude;
            replacement.Changed = true;
            entry = replacement;
        } else {
            entry.Changed = false;
        }
        return true;
    }
    return false;
}

void TvyDistanceService::ChangeRoutingPoint(PPTD_PORT ASourceRP, PPTD_PORT ADestRP)
{
    if (!ASourceRP)
        return;
    const std::vector<int> rows = LegRowIndexes();
    for (auto rowIndex = rows.rbegin(); rowIndex != rows.rend(); ++rowIndex) {
        const std::shared_ptr<IvyPortTableItem> row = Row(*rowIndex);
        _DISTANCE_DATA leg = row->GetDistanceData();
        if (!ReplaceRoutingPoint(ASourceRP, ADestRP, leg.RoutingPointArray))
            continue;
        row->SetDistanceData(leg);
        if (ADestRP)
            FRPHistoryManager->AddRPHistory(ASourceRP->WPID, ADestRP->WPID);
        GetDistance(true, FBypassSecaOption);
        Notify(vyessRoutingPointChanged);
        return;
    }
}

void TvyDistanceService::ChangeRoutingPoint(const TvyRPHistoryList &ARPHistoryList)
{
    bool replaced = false;
    for (int i = 0; i < ARPHistoryList.Count(); ++i) {
        const TvyrRPHistory pair = ARPHistoryList.Items(i);
        for (const int rowIndex : LegRowIndexes()) {
            const std::shared_ptr<IvyPortTableItem> row = Row(rowIndex);
            _DISTANCE_DATA leg = row->GetDistanceData();
            if (!FRPHistoryManager->IsExistRP(pair.SourceWPID, leg.RoutingPointArray))
                continue;
            const PPTD_PORT source = FPTDFile->GetRoutingPoint(pair.SourceWPID);
            if (!source || !ReplaceRoutingPoint(source, FPTDFile->GetRoutingPoint(pair.DestWPID), leg.RoutingPointArray))
                continue;
            row->SetDistanceData(leg);
            replaced = true;
        }
    }
    if (!replaced)
        return;
    GetDistance(true, FBypassSecaOption);
    Notify(vyessRoutingPointChanged);
}

TGeoPoint TvyDistanceService::RowPlace(const IvyPortTableItem &ARow) const
{
    const std::shared_ptr<IvyPortData> entry = ARow.GetPortData();
    return entry ? PlaceOf(*entry) : TGeoPoint{};
}

TvyrVesselPoint TvyDistanceService::CalcVesselPosition(delphi::TDateTime ADateTime,
                                                       TvyeVesselPointType AVesselType) const
{
    TvyrVesselPoint point;
    point.Time = ADateTime;
    point.PointType = AVesselType;
    if (FNeedGetDistance || !ExistDeparture() || FPortItemList.Count() < 2)
        return point;
    if (!(ADateTime > FFirstDepartureTime)) {
        const _DISTANCE_DATA first = Row(1)->GetDistanceData();
        if (!first.WayPoints.empty())
            point.Position = PositionOf(first.WayPoints.front());
        point.IsAnchor = true;
        return point;
    }
    // A stay in a port between two legs belongs to no passage: the vessel
    // lies in that port rather than at the start of some other leg.
    for (int i = 1; i + 1 < FPortItemList.Count(); ++i) {
        const std::shared_ptr<IvyPortTableItem> row = Row(i);
        const std::shared_ptr<IvyPortTableItem> next = Row(i + 1);
        if (!row->IsExistDistanceData() || !next->IsExistDistanceData())
            continue;
        if (!(row->GetArrival() < ADateTime) || !(ADateTime <= row->GetDeparture()))
            continue;
        const _DISTANCE_DATA leg = row->GetDistanceData();
        if (!leg.WayPoints.empty())
            point.Position = PositionOf(leg.WayPoints.back());
        point.IsAnchor = true;
        return point;
    }

    int from = -1;
    for (int i = 0; i + 1 < FPortItemList.Count(); ++i)
        if (Row(i)->GetDeparture() < ADateTime && !(Row(i + 1)->GetArrival() < ADateTime)) {
            from = i;
            break;
        }
    if (from < 0)
        for (int i = FPortItemList.Count() - 1; i > 0; --i)
            if (Row(i)->IsExistDistanceData()) {
                from = i - 1;
                break;
            }
    if (from < 0)
        return point;

    const std::shared_ptr<IvyPortTableItem> start = Row(from);
    const std::shared_ptr<IvyPortTableItem> arriving = Row(from + 1);
    const double speed = arriving->GetSpeed() * (1.0 - arriving->GetWeatherFactor() / 100.0);
    const auto passed = static_cast<std::int32_t>(UnixTime(ADateTime) - UnixTime(start->GetDeparture()));
    const _DISTANCE_DATA leg = arriving->GetDistanceData();
    const _DISTANCE_DATA remain = TmtSHWUtils::GetRemainRouteForDistance(
        leg, passed, FPortTableOptions.VeerPointInterval(), FPortTableOptions.UseRhumbline(), speed);
    if (!remain.WayPoints.empty()) {
        point.Position = PositionOf(remain.WayPoints.front());
        point.ToPoint = remain.WayPoints.size() >= 2 ? PositionOf(remain.WayPoints[1]) : RowPlace(*arriving);
        point.IsAnchor = false;
    } else {
        if (!leg.WayPoints.empty())
            point.Position = PositionOf(leg.WayPoints.back());
        point.IsAnchor = true;
    }
    return point;
}

void TvyDistanceService::OnVesselPositionTimer()
{
    if (FNeedGetDistance || !ExistDeparture()) {
        FCurrentVesselPosition = TvyrVesselPoint{};
        Notify(vyessVesselCurrPositionCleared);
        return;
    }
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
    FillPort(std::make_shared<TvyPortData>(where));
    // Below 1000 days the report carries no real date.
    if (AAISVessel.ReceivedTime > 1000)
        SetDeparture(AAISVessel.ReceivedTime);
    PPTD_PORT destination = nullptr;
    if (!TmtPortUtils::TryParsePort(AAISVessel.DestinationWPID, FPTDFile, destination) &&
        !TmtPortUtils::TryParsePort(AAISVessel.Destination, FPTDFile, destination))
        return;
    FillPort(std::make_shared<TvyPortData>(destination));
    const bool plausible = AAISVessel.Speed > 0 && AAISVessel.Speed < 99;
    SetSpeed(1, plausible ? static_cast<double>(AAISVessel.Speed)
                          : static_cast<double>(FPortTableOptions.DefaultSpeed()));
}

namespace {

// The place at one end of a route file's leg: the port of that name, else
// the position of the leg's first or last way point.
std::shared_ptr<IvyPortData> LegEnd(const TmtPTDFile &APTDFile, const QString &APortName,
                                    const std::vector<_WAYPOINT> &AWayPoints, bool AAtEnd)
{
    if (const PPTD_PORT port = APTDFile.GetPort(APortName.toUpper()))
        return std::make_shared<TvyPortData>(port);
    TvyrCoordinates where;
    if (!AWayPoints.empty()) {
        const _WAYPOINT &point = AAtEnd ? AWayPoints.back() : AWayPoints.front();
        where.Longitude = point.Longitude;
        where.Latitude = point.Latitude;
    }
    return std::make_shared<TvyPortData>(where);
}

// A tonnage base card leads its matches; a cargo or time-charter base card
// follows them.
TmtQBXCardArray OrderedCards(const TmtQBXMatchingData &AData)
{
    const TmtQBXCardArray matched = AData.GetMatchedArray();
    if (AData.GetBaseData()->GetCardType() == 0)
        return TvyArrayUtils::Insert(matched, 0, AData.GetBaseData());
    return TvyArrayUtils::Append(matched, AData.GetBaseData());
}

TmtQBXAreaArray CardAreas(const ImtQBXCard &ACard)
{
    if (const auto *tonnage = dynamic_cast<const TmtQBXTonnage *>(&ACard))
        return tonnage->GetOpenArea();
    if (const auto *cargo = dynamic_cast<const TmtQBXCargo *>(&ACard))
        return TvyArrayUtils::Concat(cargo->GetLoading(), cargo->GetDischarging());
    const auto &charter = dynamic_cast<const TmtQBXTC &>(ACard);
    return TvyArrayUtils::Concat(charter.GetDelivery(), charter.GetRedelivery());
}

std::shared_ptr<IvyPortData> AreaEntry(const TmtPTDFile &APTDFile, const TmtrQBXArea &AArea)
{
    if (AArea.AreaType == mteatPort)
        if (const PPTD_PORT port = APTDFile.GetPortByID(AArea.AreaID))
            return std::make_shared<TvyPortData>(port);
    return std::make_shared<TvyPortData>(AArea.AreaName);
}

[[noreturn]] void RefuseQBXData()
{
    throw EmtException(QStringLiteral("Cannot load QBX data.\r\nPlease try again."), mteElWarn);
}

// The ship-network file goes beside the route file it came from, with "E"
// before its ending; only the file's own name is changed, never a folder's.
QString ShipNetRDMLPath(const QString &ALoadedRDMLFile)
{
    static const QString kEnding = QStringLiteral(".rdml");
    const qsizetype nameStart = ALoadedRDMLFile.size() - QFileInfo(ALoadedRDMLFile).fileName().size();
    const qsizetype ending = ALoadedRDMLFile.indexOf(kEnding, nameStart, Qt::CaseInsensitive);
    if (ending < 0)
        return ALoadedRDMLFile;
    return QString(ALoadedRDMLFile).replace(ending, kEnding.size(), QStringLiteral("E.rdml"));
}

QString RDMLPath(TvyeRDMLType ARDMLType, const QString &ALoadedRDMLFile)
{
    const auto temporary = [](const char *AName) { return TmtSystemInfo::GetUserTempDir() + QLatin1String(AName); };
    switch (ARDMLType) {
    case vyertNormal: return ShipNetRDMLPath(ALoadedRDMLFile);
    case vyertReckoner: return temporary("RDMLForRec3.rdmlerk");
    case vyertFixturedesk: return temporary("RDMLForFixturedesk.rdmlfxd");
    case vyertFixturedeskBusiness: return temporary("RDMLForFixturedeskBusiness.rdmlfxbd");
    case vyertShipwatch: return {};
    }
    return {};
}

} // namespace

void TvyDistanceService::LoadRDML(const QString &AFileName)
{
    if (!QFileInfo::exists(AFileName))
        return;
    // Read before the table is cleared, so that a file that does not read
    // leaves the rows as they were.
    FGetDistanceManager->MakeDistanceFromRDML(AFileName, FPortTableOptions);
    const std::vector<_DISTANCE_DATA> legs = FGetDistanceManager->DistanceDataArray();
    Clear();
    for (const _DISTANCE_DATA &leg : legs)
        FillPort(LegEnd(*FPTDFile, leg.FromPort, leg.WayPoints, false));
    if (!legs.empty())
        FillPort(LegEnd(*FPTDFile, legs.back().ToPort, legs.back().WayPoints, true));
    AssignDistanceDataToRows();
    CalculatePortTable(true);
    FBypassSecaOption = mtbpsNon;
    FNeedGetDistance = false;
    FLoadedRDMLFile = AFileName;
    Notify(vyessRDMLLoaded);
}

void TvyDistanceService::LoadQXMD(const QString &AFileName)
{
    if (!QFileInfo::exists(AFileName))
        return;
    TmtQBXMatchingData data;
    try {
        data.LoadFromFile(AFileName);
    } catch (const std::exception &) {
        // The file stays, so that the card can be opened again.
        RefuseQBXData();
    }
    QFile::remove(AFileName);
    if (!data.GetBaseData() || data.GetMatchedArray().empty())
        return;
    TmtQBXAreaArray areas;
    for (const std::shared_ptr<ImtQBXCard> &card : OrderedCards(data))
        areas = TvyArrayUtils::Concat(areas, CardAreas(*card));
    if (areas.size() > static_cast<std::size_t>(kMaxRowCount))
        RefuseQBXData();
    Clear();
    for (const TmtrQBXArea &area : areas)
        FillPort(AreaEntry(*FPTDFile, area));
}

void TvyDistanceService::LoadPortList(const QString &AFileName, plat::MemData &AMemData,
                                      const std::vector<TvyrCustomPort> &ACustomPortArray)
{
    if (!QFileInfo::exists(AFileName))
        return;
    const TPortDataArray entries = TvyPortListFile::Read(AFileName, AMemData, *FPTDFile, ACustomPortArray, kMaxRowCount);
    Clear();
    for (std::size_t row = 0; row < entries.size(); ++row)
        SetPort(static_cast<int>(row), entries[row]);
}

void TvyDistanceService::SavePortList(const QString &AFileName, plat::MemData &AMemData) const
{
    TvyPortListFile::Write(AFileName, AMemData, SelectedPortArray());
}

void TvyDistanceService::SaveRDML(TvyeRDMLType ARDMLType) const
{
    const QString path = RDMLPath(ARDMLType, FLoadedRDMLFile);
    if (SelectedPortArray().empty())
        throw EmtException(QStringLiteral("Input ports and click Get Distance First"), mteElWarn);
    if (FNeedGetDistance)
        throw EmtException(QStringLiteral("Click Get Distance first"), mteElWarn);
    TvyRDMLUtil::SaveRDML(path, DistanceDataArray(), *FTotal, FPortTableOptions, *FPGNFile, ARDMLType == vyertNormal);
}

void TvyDistanceService::SaveShipwatchRDML(const TmtrAISVessel &AAISVessel, bool AIncludePort,
                                           bool AIncludeVessel) const
{
    const QString path = TmtSystemInfo::GetUserTempDir() + QStringLiteral("RDMLForShipwatch.rdmlswd");
    TvyRDMLUtil::SaveRDML(path, AIncludePort ? SelectedPortArray() : TPortDataArray(), AAISVessel, AIncludeVessel,
                          FPortTableOptions);
}

void TvyDistanceService::CopyPortList(const TPortItemArray &APortItemArray)
{
    Clear();
    // The rows keep their numbers, so the table gets as many as the source.
    const auto rows = std::min<std::size_t>(APortItemArray.size(), kMaxRowCount);
    while (static_cast<std::size_t>(FPortItemList.Count()) < rows)
        FPortItemList.Add(std::make_shared<TvyPortTableItem>());
    for (std::size_t i = 0; i < rows; ++i) {
        const std::shared_ptr<IvyPortTableItem> &source = APortItemArray[i];
        if (!source->IsExistPort())
            continue;
        const int index = static_cast<int>(i);
        SetPort(index, source->GetPortData());
        const std::shared_ptr<IvyPortTableItem> row = Row(index);
        row->SetWeatherFactor(source->GetWeatherFactor());
        row->SetSpeed(source->GetSpeed());
        row->SetPortDays(source->GetPortDays());
        row->SetPortCharge(source->GetPortCharge());
    }
    if (!APortItemArray.empty())
        SetDeparture(APortItemArray.front()->GetDeparture());
}
