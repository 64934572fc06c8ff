/*
 * Runs the voyage calculation over two shared members filled per call: the rows in FPortItemList
 * and, under the same index, their leg figures in FLegs. Calculate marks the ECA rows and loads
 * the legs, derives sea days, then times, then totals, and ends with the estimation and the EU ETS
 * figures, which read what the earlier steps wrote. CalculateBypassSecaItem replaces the same rows
 * and legs but builds its estimation in a local object, so FSEData keeps its place. LegSplit
 * divides a leg into its parts outside and inside ECA for both the estimation and the EU ETS step,
 * so the two agree on the user's ECA choices.
 */
#include "vyPortTableCalculator.h"

#include "mtCustomUtils.h"
#include "mtError.h"
#include "mtGlobeSECAPolygonUtil.h"
#include "mtPGNFile.h"
#include "mtPTDFile.h"
#include "vyVoyageFormulas.h"

namespace {

// Tons of CO2 per ton of fuel.
constexpr double kHsfoEmissionFactor = 3.1144;
constexpr double kVlsfoEmissionFactor = 3.15104;
constexpr double kUlsfoEmissionFactor = 3.15104;
constexpr double kMgoEmissionFactor = 3.206;
constexpr double kLngEmissionFactor = 2.75;

// Consumption per slot: the daily amounts at sea over the sea days and, when
// given, the daily amounts in port over the port days, outside ECA for the
// normal slots and inside for the ECA slots.
TvyrBunkerSet Consumption(const TvyrBunkerSet &ASea, const TvyrSecaNonSecaSet &ASeaDays, const TvyrBunkerSet *APort,
                          const TvyrSecaNonSecaSet &APortDays)
{
    // With 30 t a day in NormalMain and 28 t in ECAMain, 4 sea days outside and 1 inside give 120
    // t and 28 t.
    TvyrBunkerSet consumption{ASea.NormalMain * ASeaDays.NonSeca, ASea.NormalSub * ASeaDays.NonSeca,
                              ASea.ECAMain * ASeaDays.Seca, ASea.ECASub * ASeaDays.Seca};
    // A null APort leaves the consumption at sea alone; the bypass comparison asks for this.
    if (APort) {
        consumption.NormalMain += APort->NormalMain * APortDays.NonSeca;
        consumption.NormalSub += APort->NormalSub * APortDays.NonSeca;
        consumption.ECAMain += APort->ECAMain * APortDays.Seca;
        consumption.ECASub += APort->ECASub * APortDays.Seca;
    }
    return consumption;
}

// Multiplies slot by slot without mixing, so the same fuel may carry one price in a normal slot
// and another in an ECA slot. Callers take Total() of the result when they need one sum.
TvyrBunkerSet Cost(const TvyrBunkerSet &AConsumption, const TvyrBunkerSet &APrice)
{
    return {AConsumption.NormalMain * APrice.NormalMain, AConsumption.NormalSub * APrice.NormalSub,
            AConsumption.ECAMain * APrice.ECAMain, AConsumption.ECASub * APrice.ECASub};
}

// Reads the factors held by the calculation data, not the constants above, which only fill a newly
// made data object. A factor changed in that object therefore counts in the next calculation.
double EmissionFactor(const IvyEuEtsCalculationFactor &AFactor, TmteBunkerType AFuel)
{
    switch (AFuel) {
    case mtebtHSFO:
        return AFactor.GetHsfoEmissionFactor();
    case mtebtVLSFO:
        return AFactor.GetVlsfoEmissionFactor();
    case mtebtULSFO:
        return AFactor.GetUlsfoEmissionFactor();
    case mtebtMGO:
        return AFactor.GetMgoEmissionFactor();
    case mtebtLNG:
        return AFactor.GetLngEmissionFactor();
    // A slot without fuel gets factor 0, so its tons add nothing to the emission even when a
    // consumption is entered for it.
    case mtebtEmpty:
        break;
    }
    return 0.0;
}

} // namespace

// The estimation object exists from the start because EstimateSimply copies its inputs out of
// FSEData without testing for null. An object given to SetSEData must be non-null for the same
// reason.
TvyPortTableCalculator::TvyPortTableCalculator() : FSEData(std::make_shared<TvySimpleEstimationData>())
{}

TvyPortTableCalculator::~TvyPortTableCalculator() = default;

// The pointers are stored unchecked; a null among them raises only when a calculation starts.
void TvyPortTableCalculator::Initialize(TmtPTDFile *APTDFile, TmtPGNFile *APGNFile,
                                        TvyPortTableOptions *APortTableOptions)
{
    FPTDFile = APTDFile;
    FPGNFile = APGNFile;
    FPortTableOptions = APortTableOptions;
}

// Both calculations call this before they replace FPortItemList, so a refused call leaves the rows
// and results of the previous one in place.
void TvyPortTableCalculator::RequireInitialized() const
{
    if (!FPTDFile || !FPGNFile || !FPortTableOptions)
        throw EmtError(QStringLiteral("The port table calculator has no port data, area or option object."));
}

TvyrPortTableData TvyPortTableCalculator::Calculate(bool ACalculateDistance,
                                                    const TvyPortTableItemArray &APortItemArray,
                                                    delphi::TDateTime AFirstDepartureTime)
{
    RequireInitialized();
    // Copies the pointers, not the rows: the results are written into the caller's objects.
    FPortItemList = APortItemArray;
    // Comes before the areas are fetched, so that the marking and the measuring below work with
    // the polygon set the options ask for.
    UsePolygonSetOfOptions();
    const TmtPolygonList &areas = FPGNFile->GetSECAArrayList();
    MarkSecaRows(areas);
    // The ECA distance stored in a leg belongs to the areas it was measured over. After a change
    // of polygon set it is out of date, so the legs are measured even if the caller did not ask.
    LoadLegs(areas, ACalculateDistance || FPgnSecaTypeChanged);
    // Sea days come before times because each arrival adds them to the departure before it; the
    // totals read both.
    CalculateSeaDays();
    CalculateTimes(AFirstDepartureTime);

    TvyrPortTableData result;
    result.ItemArray = FPortItemList;
    result.Total = CalculateTotal();

    // EstimateSimply reads its inputs from the old FSEData while it builds the new object, and the
    // assignment replaces the old one afterwards. A caller still holding the old object keeps its
    // figures unchanged.
    FSEData = EstimateSimply(TEstimationMode::Normal);
    CalculateEuEts();
    return result;
}

std::shared_ptr<IvyBypassSecaItem>
TvyPortTableCalculator::CalculateBypassSecaItem(const TvyPortTableItemArray &APortItemArray)
{
    RequireInitialized();
    auto item = std::make_shared<TvyBypassSecaItem>();
    FPortItemList = APortItemArray;
    // A variant is measured every time, whatever its legs held before. Sea days and times of the
    // rows are not written here; the estimation works out its own days from the legs.
    LoadLegs(FPGNFile->GetSECAArrayList(), true);

    // A variant is compared by what its passage costs: port stays, port
    // charges and other expenses are the same whichever way the ship goes.
    const std::shared_ptr<IvySimpleEstimationData> estimation = EstimateSimply(TEstimationMode::Bypass);
    const TvyrBunkerSet seaConsumption =
        Consumption(estimation->GetUnitSeaBunkerCons(), estimation->GetTotalSeaDays(), nullptr, {});
    const TvyrBunkerSet seaCost = Cost(seaConsumption, estimation->GetUnitBunkerPrice());

    item->SetDistance(estimation->GetTotalDistance().Total());
    item->SetSeca(estimation->GetTotalDistance().Seca);
    item->SetBunkerCost(seaCost.Total());
    // Hire here covers the sea days alone and takes no account of AddComm, unlike the total hire
    // in EstimateSimply: 10000 a day over 5 sea days gives 50000.
    item->SetHirage(estimation->GetDailyHire() * estimation->GetTotalSeaDays().Total());
    // Reads back the two values just set, so it has to follow both setters.
    item->SetTotalExpense(item->GetHirage() + item->GetBunkerCost());
    return item;
}

void TvyPortTableCalculator::UsePolygonSetOfOptions()
{
    const quint8 secaType =
        FPortTableOptions->SECARegulatedByEachCountry() ? TmtPGNFile::kIMOAndLocalECA : TmtPGNFile::kIMOECA;
    const bool useChinaLocalECA = FPortTableOptions->UseChinaLocalECA();
    // Must compare before the setters below run, since afterwards the file would hold the wanted
    // values and no change would show. The flag is renewed by each Calculate and is left alone by
    // the bypass calculation.
    FPgnSecaTypeChanged = FPGNFile->SECAType() != secaType || FPGNFile->UseChinaLocalECA() != useChinaLocalECA;
    FPGNFile->SetSECAType(secaType);
    FPGNFile->SetUseChinaLocalECA(useChinaLocalECA);
}

void TvyPortTableCalculator::MarkSecaRows(const TmtPolygonList &AAreas)
{
    // Made once for all the rows.
    const TSecaPolygonSet areas(AAreas);
    const bool anyArea = !AAreas.empty();
    for (const std::shared_ptr<IvyPortTableItem> &item : FPortItemList) {
        const std::shared_ptr<IvyPortData> entry = item->GetPortData();
        // Only the two values that this method itself writes are worked out again. A row marked
        // vyesoSeca earlier thus falls back to vyesoNone when the new areas no longer cover it.
        const TvyeSECAOption option = item->GetSECAOption();
        // The user's own choice of ECA consumption stands.
        if (!entry || (option != vyesoNone && option != vyesoSeca))
            continue;
        item->SetSECAOption(IsEntryInSeca(*entry, areas, anyArea) ? vyesoSeca : vyesoNone);
    }
}

// A port is judged by its own facts together with its position and the country rule of the
// options; coordinates and custom ports are judged by position alone. An area entry has no single
// place to test and counts as outside.
bool TvyPortTableCalculator::IsEntryInSeca(const IvyPortData &AEntry, const TSecaPolygonSet &AAreas,
                                           bool AAnyArea) const
{
    // The ignored local areas are tested first and win: a position inside one counts as outside
    // ECA even when a polygon contains it.
    const auto isPositionInSeca = [&AAreas](double ALongitude, double ALatitude) {
        return !TmtCustomUtils::IsInIgnoredLocalECA(ALongitude, ALatitude) && AAreas.Contains(ALongitude, ALatitude);
    };
    switch (AEntry.GetPortType()) {
    case vyeptPort: {
        // An entry of type port may come without a port record; the null test below then makes it
        // count as outside.
        const PPTD_PORT port = AEntry.GetPort();
        return port
               && IsPortInSeca(AAreas, AAnyArea, SecaPortFactsOf(port), FPortTableOptions->SECARegulatedByEachCountry(),
                               +port->Longitude, +port->Latitude);
    }
    case vyeptCoordinates:
    case vyeptCustomPort: {
        const TGeoPoint position = PlaceOf(AEntry);
        return isPositionInSeca(position.Longitude, position.Latitude);
    }
    case vyeptArea:
        break;
    }
    return false;
}

void TvyPortTableCalculator::LoadLegs(const TmtPolygonList &AAreas, bool AMeasure)
{
    const bool rhumbline = FPortTableOptions->UseRhumbline();
    const int veerPointInterval = FPortTableOptions->VeerPointInterval();
    // Starts from one zero entry per row. This drops the figures of the previous table and lets a
    // row without distance data add nothing to the sums, while the index still matches
    // FPortItemList.
    FLegs.assign(FPortItemList.size(), TLegFigures{});
    for (std::size_t row = 0; row < FPortItemList.size(); ++row) {
        IvyPortTableItem &item = *FPortItemList[row];
        if (!item.IsExistDistanceData())
            continue;
        if (AMeasure) {
            // MeasureLeg changes this local copy, so the leg has to be handed back to the row or
            // the new distances would be lost.
            _DISTANCE_DATA leg = item.GetDistanceData();
            MeasureLeg(leg, AAreas, rhumbline, veerPointInterval);
            item.SetDistanceData(leg);
        }
        // Read after the possible store, so measured and unmeasured legs take the same path into
        // FLegs.
        const _DISTANCE_DATA &leg = item.GetDistanceData();
        FLegs[row] = {static_cast<double>(leg.Distance), static_cast<double>(leg.SecaDistance)};
    }
}

void TvyPortTableCalculator::CalculateSeaDays()
{
    for (std::size_t row = 0; row < FPortItemList.size(); ++row) {
        IvyPortTableItem &item = *FPortItemList[row];
        // The first row is where the voyage starts; no leg leads to it.
        item.SetSeaDays(row == 0 ? 0.0 : SeaDays(item.GetWeatherFactor(), item.GetSpeed(), FLegs[row].Distance));
    }
}

void TvyPortTableCalculator::CalculateTimes(delphi::TDateTime AFirstDepartureTime)
{
    // The given time is the departure from the first row, whose port days lie before it. With a
    // departure at 100.0 and 2 port days the first arrival is 98.0; a second row with 3 sea days
    // and 1 port day arrives at 103.0 and departs at 104.0.
    delphi::TDateTime departure = AFirstDepartureTime;
    for (std::size_t row = 0; row < FPortItemList.size(); ++row) {
        IvyPortTableItem &item = *FPortItemList[row];
        // Without a start time the unset value is written to each row, so times of an earlier
        // calculation do not linger.
        if (AFirstDepartureTime == delphi::kUnsetDateTime) {
            item.SetArrival(delphi::kUnsetDateTime);
            item.SetDeparture(delphi::kUnsetDateTime);
            continue;
        }
        const delphi::TDateTime arrival =
            row == 0 ? AFirstDepartureTime - item.GetPortDays() : departure + item.GetSeaDays();
        // The first row keeps the given departure exactly instead of regaining it by subtracting
        // and adding the port days.
        if (row > 0)
            departure = arrival + item.GetPortDays();
        item.SetArrival(arrival);
        item.SetDeparture(departure);
    }
}

std::shared_ptr<IvyPortTableTotal> TvyPortTableCalculator::CalculateTotal()
{
    auto total = std::make_shared<TvyPortTableTotal>();
    double distance = 0.0;
    double seca = 0.0;
    double seaDays = 0.0;
    double portDays = 0.0;
    double portCharge = 0.0;
    // One changed row is enough to hold the origin distance. FOriginDistance is a member so that
    // the value from the last unchanged calculation survives into later ones.
    bool changed = false;
    for (std::size_t row = 0; row < FPortItemList.size(); ++row) {
        const IvyPortTableItem &item = *FPortItemList[row];
        const TLegFigures &leg = FLegs[row];
        distance += leg.Distance;
        // When the user declares the incoming route to be ECA, the whole leg counts: a leg of 300
        // with 120 inside adds 300 here, otherwise 120.
        seca += item.GetSECAOption() == vyesoSecaInComingRoute ? leg.Distance : leg.SecaDistance;
        seaDays += item.GetSeaDays();
        portDays += item.GetPortDays();
        portCharge += item.GetPortCharge();
        changed = changed || item.GetRPChanged() || item.GetRouteChanged();
    }
    total->SetDistanceValue(distance);
    total->SetSECAValue(seca);
    total->SetSeaDays(seaDays);
    total->SetPortDays(portDays);
    total->SetPortCharge(portCharge);
    // front() and back() need at least one row; for an empty table the two times are not set.
    if (!FPortItemList.empty()) {
        total->SetArrival(FPortItemList.front()->GetArrival());
        total->SetDeparture(FPortItemList.back()->GetDeparture());
    }
    total->SetTotalDays(portDays + seaDays);
    // While the user replaces routing points or edits way points, the table
    // keeps showing the distance of the route as the service gave it.
    if (changed)
        total->SetOriginDistance(FOriginDistance);
    else
        FOriginDistance = distance;
    return total;
}

// Needs FLegs loaded for the current rows. A leg of 300 with 120 inside gives 180 outside and 120
// inside; with vyesoSecaInComingRoute in normal mode it gives 0 and 300. Bypass mode ignores that
// choice and uses the measured split.
TvyrSecaNonSecaSet TvyPortTableCalculator::LegSplit(std::size_t ARow, TEstimationMode AMode) const
{
    const TLegFigures &leg = FLegs[ARow];
    if (AMode == TEstimationMode::Normal && FPortItemList[ARow]->GetSECAOption() == vyesoSecaInComingRoute)
        return {0.0, leg.Distance};
    return {leg.Distance - leg.SecaDistance, leg.SecaDistance};
}

std::shared_ptr<IvySimpleEstimationData> TvyPortTableCalculator::EstimateSimply(TEstimationMode AMode) const
{
    auto estimation = std::make_shared<TvySimpleEstimationData>();
    // The inputs are carried over one by one, so an input added to the estimation data must be
    // copied here too or it is lost at the next calculation.
    estimation->SetDailyHire(FSEData->GetDailyHire());
    estimation->SetAddComm(FSEData->GetAddComm());
    estimation->SetOthers(FSEData->GetOthers());
    estimation->SetUnitSeaBunkerCons(FSEData->GetUnitSeaBunkerCons());
    estimation->SetUnitPortBunkerCons(FSEData->GetUnitPortBunkerCons());
    estimation->SetUnitBunkerPrice(FSEData->GetUnitBunkerPrice());
    estimation->SetBunkerTypes(FSEData->GetBunkerTypes());

    TvyrSecaNonSecaSet distance;
    TvyrSecaNonSecaSet seaDays;
    TvyrSecaNonSecaSet portDays;
    double portCharge = 0.0;
    for (std::size_t row = 0; row < FPortItemList.size(); ++row) {
        const IvyPortTableItem &item = *FPortItemList[row];
        const TvyrSecaNonSecaSet split = LegSplit(row, AMode);
        distance.NonSeca += split.NonSeca;
        distance.Seca += split.Seca;
        // Days are worked out for each part of the leg because the two parts use different
        // consumption slots and prices.
        seaDays.NonSeca += SeaDays(item.GetWeatherFactor(), item.GetSpeed(), split.NonSeca);
        seaDays.Seca += SeaDays(item.GetWeatherFactor(), item.GetSpeed(), split.Seca);
        // A bypass variant leaves the ECA price at a port to the ports that
        // lie in an ECA; the user's own ECA choices are the normal route's.
        const TvyeSECAOption option = item.GetSECAOption();
        // In normal mode a choice other than vyesoNone puts the port days under ECA. In bypass
        // mode a row with a choice other than vyesoNone or vyesoSeca adds to neither sum, which
        // leaves the variant's result unaffected because that is built from sea days only.
        if (option == vyesoNone)
            portDays.NonSeca += item.GetPortDays();
        else if (AMode == TEstimationMode::Normal || option == vyesoSeca)
            portDays.Seca += item.GetPortDays();
        portCharge += item.GetPortCharge();
    }
    estimation->SetPortCharge(portCharge);
    estimation->SetTotalDays(portDays.Total() + seaDays.Total());
    estimation->SetTotalSeaDays(seaDays);
    estimation->SetTotalPortDays(portDays);
    estimation->SetTotalDistance(distance);
    // Sea days times 24 gives hours, so 3120 over 10 days is an average of 13. The last argument
    // is the result for a voyage without sea days.
    estimation->SetAvrSpeed(static_cast<double>(delphi::DivideOr(distance.Total(), seaDays.Total() * 24.0, 0.0L)));

    // Held in a local because Consumption takes the port amounts by pointer.
    const TvyrBunkerSet portConsumption = estimation->GetUnitPortBunkerCons();
    const TvyrBunkerSet consumption =
        Consumption(estimation->GetUnitSeaBunkerCons(), seaDays, &portConsumption, portDays);
    const TvyrBunkerSet cost = Cost(consumption, estimation->GetUnitBunkerPrice());
    estimation->SetTotalBunkerCons(consumption);
    estimation->SetTotalBunkerCost(cost);

    const double totalDays = estimation->GetTotalDays();
    // AddComm is a percentage taken off the hire: 10000 a day for 20 days at 2.5 gives 200000 *
    // 0.975 = 195000.
    const double hire = estimation->GetDailyHire() * totalDays * (1.0 - estimation->GetAddComm() / 100.0);
    const double expenses = (cost.Total() + portCharge) + estimation->GetOthers();
    estimation->SetTotalHire(hire);
    estimation->SetTotalExpense(hire + expenses);
    // Hire is paid whatever the voyage costs, so it stays out of the daily cost.
    estimation->SetDailyCost(static_cast<double>(delphi::DivideOr(expenses, totalDays, 0.0L)));
    return estimation;
}

std::shared_ptr<IvyEuEtsCalculationData> TvyPortTableCalculator::NewEuEtsCalculationData() const
{
    auto data = std::make_shared<TvyEuEtsCalculationData>();
    const std::shared_ptr<IvyEuEtsCalculationFactor> factor = data->GetCalculationFactor();
    // The stored prices and the standard factors reach only data created here; data handed in
    // through SetEuEtsCalculationData keeps its own.
    factor->SetEURPrice(FStoredEuEtsPrices.EURPrice);
    factor->SetExchangeRate(FStoredEuEtsPrices.ExchangeRate);
    factor->SetUSDPrice(FStoredEuEtsPrices.USDPrice);
    factor->SetHsfoEmissionFactor(kHsfoEmissionFactor);
    factor->SetVlsfoEmissionFactor(kVlsfoEmissionFactor);
    factor->SetUlsfoEmissionFactor(kUlsfoEmissionFactor);
    factor->SetMgoEmissionFactor(kMgoEmissionFactor);
    factor->SetLngEmissionFactor(kLngEmissionFactor);
    return data;
}

// A treatment chosen by the user is returned as it is. Only vyeeptKeepRegulation asks the port
// data, by name, and an entry without port data then counts as outside the scheme.
TvyeEuEtsPortType TvyPortTableCalculator::Treatment(const IvyEuEtsCalculationItem &AItem) const
{
    const TvyeEuEtsPortType portType = AItem.GetPortType();
    if (portType != vyeeptKeepRegulation)
        return portType;
    const std::shared_ptr<IvyPortData> entry = AItem.GetPortData();
    return entry && FPTDFile->IsEUETSPort(entry->GetName()) ? vyeeptEuEts : vyeeptNonEuEts;
}

void TvyPortTableCalculator::CalculateEuEts()
{
    // Created once and then kept, so prices, year, discount and treatments set in it last from one
    // calculation to the next.
    if (!FEuEtsCalculationData)
        FEuEtsCalculationData = NewEuEtsCalculationData();
    IvyEuEtsCalculationData &data = *FEuEtsCalculationData;
    IvyEuEtsCalculationFactor &factor = *data.GetCalculationFactor();
    // When both values are given, the dollar price is derived and overwrites the one held: 70 at a
    // rate of 1.1 becomes 77. If either is absent, the dollar price stands as entered.
    if (factor.GetEURPrice() && factor.GetExchangeRate())
        factor.SetUSDPrice(*factor.GetEURPrice() * *factor.GetExchangeRate());

    // Maps each EU ETS item to its table row. Rows without a port get no item, so item p and row p
    // may differ, and table data must be reached through rows[p].
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < FPortItemList.size(); ++row) {
        if (FPortItemList[row]->IsExistPort())
            rows.push_back(row);
    }

    // The user's treatment of each row is kept while the table calls at the
    // same entries in the same order; any other change starts afresh.
    const TvyEuEtsCalculationItems previous = data.GetItems();
    // Entries are compared as shared pointers, so a different object for the same port also starts
    // the items afresh.
    bool reuse = !rows.empty() && previous.size() == rows.size();
    for (std::size_t p = 0; reuse && p < rows.size(); ++p)
        reuse = previous[p]->GetPortData() == FPortItemList[rows[p]]->GetPortData();
    TvyEuEtsCalculationItems items;
    if (reuse) {
        items = previous;
    } else {
        for (const std::size_t row : rows) {
            auto item = std::make_shared<TvyEuEtsCalculationItem>();
            item->SetPortData(FPortItemList[row]->GetPortData());
            items.push_back(item);
        }
    }

    // Worked out for all items beforehand, because the rates of one item need the treatments on
    // both sides of it.
    std::vector<TvyeEuEtsPortType> treatments;
    treatments.reserve(items.size());
    for (const std::shared_ptr<IvyEuEtsCalculationItem> &item : items)
        treatments.push_back(Treatment(*item));
    // The nearest row on that side where the ship calls.
    const auto calling = [&items, &treatments](std::size_t AFrom, int AStep) {
        // The index is signed so that stepping back from the first item gives -1 and ends the
        // loop. Items marked as not calling are passed over, and when none is left on that side
        // the neighbour counts as non-EU.
        for (std::ptrdiff_t p = static_cast<std::ptrdiff_t>(AFrom) + AStep;
             p >= 0 && p < static_cast<std::ptrdiff_t>(items.size()); p += AStep) {
            if (items[static_cast<std::size_t>(p)]->GetPortType() != vyeeptNoCalling)
                return treatments[static_cast<std::size_t>(p)];
        }
        return vyeeptNonEuEts;
    };

    const TvyrBunkerSet sea = FSEData->GetUnitSeaBunkerCons();
    const TvyrBunkerSet port = FSEData->GetUnitPortBunkerCons();
    const TvyrBunkerTypeSet fuels = FSEData->GetBunkerTypes();
    const auto F = [&factor](TmteBunkerType AFuel) { return EmissionFactor(factor, AFuel); };
    const TvyeEuEtsYear year = data.GetCalculationYear();
    // The discount is a fraction, not a percentage: 0.2 leaves a multiplier of 0.8.
    const double undiscounted = 1.0 - factor.GetApplicableDiscount();
    // Read after the conversion above, so a dollar price derived from euros is the one applied.
    const double usdPrice = factor.GetUSDPrice();

    double totalEmission = 0.0;
    double totalTonnes = 0.0;
    double totalAmount = 0.0;
    for (std::size_t p = 0; p < items.size(); ++p) {
        IvyEuEtsCalculationItem &item = *items[p];
        const IvyPortTableItem &row = *FPortItemList[rows[p]];
        const TvyrSecaNonSecaSet split = LegSplit(rows[p], TEstimationMode::Normal);
        const double seaDaysOutside = SeaDays(row.GetWeatherFactor(), row.GetSpeed(), split.NonSeca);
        const double seaDaysInside = SeaDays(row.GetWeatherFactor(), row.GetSpeed(), split.Seca);
        // Tons burned times the factor of the slot's fuel: 30 t a day for 2 days outside at
        // 3.15104 gives about 189.06 t of CO2. The split follows the user's ECA choices, as in the
        // normal estimation.
        item.SetSeaEmission(((sea.NormalMain * seaDaysOutside * F(fuels.NormalMain)
                              + sea.NormalSub * seaDaysOutside * F(fuels.NormalSub))
                             + sea.ECAMain * seaDaysInside * F(fuels.ECAMain))
                            + sea.ECASub * seaDaysInside * F(fuels.ECASub));
        const double portDays = row.GetPortDays();
        // As in the normal estimation, a choice other than vyesoNone burns the ECA slots in port.
        if (row.GetSECAOption() != vyesoNone)
            item.SetPortEmission(portDays * port.ECAMain * F(fuels.ECAMain) + portDays * port.ECASub * F(fuels.ECASub));
        else
            item.SetPortEmission(portDays * port.NormalMain * F(fuels.NormalMain)
                                 + portDays * port.NormalSub * F(fuels.NormalSub));

        const TvyrEuEtsRates rates = EuEtsRates(treatments[p], calling(p, -1), calling(p, +1));
        item.SetSeaRate(rates.SeaRate);
        item.SetPortRate(rates.PortRate);

        const double seaDays = row.GetSeaDays();
        // The sea passage ends at the arrival and the port stay at the departure, so each call
        // gets an end time and a length. A phase without days is given 0 and needs no such period.
        const double seaPhase = seaDays > 0.0 ? EuEtsPhaseIn(year, row.GetArrival(), seaDays) : 0.0;
        const double portPhase = portDays > 0.0 ? EuEtsPhaseIn(year, row.GetDeparture(), portDays) : 0.0;
        // An emission of 1000 t at rate 0.5, phase 0.7 and no discount gives 350 t to pay for, and
        // at a price of 77 an amount of 26950.
        item.SetSeaTonnes(item.GetSeaEmission() * item.GetSeaRate() * seaPhase * undiscounted);
        item.SetPortTonnes(item.GetPortEmission() * item.GetPortRate() * portPhase * undiscounted);
        item.SetSeaAmount(item.GetSeaTonnes() * usdPrice);
        item.SetPortAmount(item.GetPortTonnes() * usdPrice);

        // Sums the full emission before rate, phase and discount; the reductions show only in the
        // tonnes and amounts.
        totalEmission += item.GetSeaEmission();
        totalEmission += item.GetPortEmission();
        totalTonnes += item.GetSeaTonnes();
        totalTonnes += item.GetPortTonnes();
        totalAmount += item.GetSeaAmount();
        totalAmount += item.GetPortAmount();
    }
    data.SetItems(items);
    data.SetTotalEmission(totalEmission);
    data.SetTotalTonnes(totalTonnes);
    data.SetTotalAmount(totalAmount);

    // Records the dollar price actually applied beside its euro inputs, which may be absent.
    FEuEtsPrices = {factor.GetEURPrice(), factor.GetExchangeRate(), usdPrice};
}
