#pragma once

// Turns the rows of one port table into voyage figures: which entries lie in
// emission control areas, the legs measured again from their way points, sea
// days, arrival and departure times and the table's totals, then the simple
// voyage estimation and the EU ETS calculation; and the figures of one route
// variant for the bypass-ECA comparison.
//
// Each distance service owns one calculator and lends it the port data file,
// the area polygon file and the table options, which must outlive it. Used on
// the user-interface thread only.

#include "DelphiNumerics.h"
#include "mtPolygonList.h"
#include "vyTypes.h"

#include <memory>
#include <optional>
#include <vector>

class TmtPGNFile;
class TSecaPolygonSet;
class TmtPTDFile;

using TvyPortTableItemArray = std::vector<std::shared_ptr<IvyPortTableItem>>;

// The allowance prices of the EU ETS calculation: the euro price and the
// exchange rate when given, and the dollar price.
struct TvyrEuEtsPrices
{
    std::optional<double> EURPrice;
    std::optional<double> ExchangeRate;
    double USDPrice = 0.0;
    friend bool operator==(const TvyrEuEtsPrices &, const TvyrEuEtsPrices &) = default;
};

// The result of one calculation: the rows (the caller's objects) and the totals.
struct TvyrPortTableData
{
    TvyPortTableItemArray ItemArray;
    std::shared_ptr<IvyPortTableTotal> Total;
};

class TvyPortTableCalculator
{
public:
    TvyPortTableCalculator();
    ~TvyPortTableCalculator();

    // Keeps the three borrowed references; Calculate and
    // CalculateBypassSecaItem refuse to run before.
    void Initialize(TmtPTDFile *APTDFile, TmtPGNFile *APGNFile, TvyPortTableOptions *APortTableOptions);

    // Calculates the rows in place. With ACalculateDistance, or when the
    // table options chose another polygon set than the area file held, every
    // leg is measured again from its way points. AFirstDepartureTime 0 leaves
    // every time unset. Raises EmtError before Initialize.
    TvyrPortTableData Calculate(bool ACalculateDistance, const TvyPortTableItemArray &APortItemArray,
                                delphi::TDateTime AFirstDepartureTime);
    // Measures the legs of one route variant (changing the rows' legs) over
    // the polygon set the area file holds, and gives the variant's distance,
    // ECA distance, sea bunker cost and hire; SEData stays as it was.
    // Raises EmtError before Initialize.
    std::shared_ptr<IvyBypassSecaItem> CalculateBypassSecaItem(const TvyPortTableItemArray &APortItemArray);

    // The inputs are set from outside; each calculation replaces the object
    // by a new one with the same inputs and its own results. Never null.
    std::shared_ptr<IvySimpleEstimationData> SEData() const { return FSEData; }
    void SetSEData(const std::shared_ptr<IvySimpleEstimationData> &AValue) { FSEData = AValue; }
    // Empty until the first calculation creates it or one is handed in.
    std::shared_ptr<IvyEuEtsCalculationData> EuEtsCalculationData() const { return FEuEtsCalculationData; }
    void SetEuEtsCalculationData(const std::shared_ptr<IvyEuEtsCalculationData> &AValue)
    {
        FEuEtsCalculationData = AValue;
    }
    bool PgnSecaTypeChanged() const { return FPgnSecaTypeChanged; }
    // The prices an EU ETS calculation data made afresh starts from: those
    // the owner kept (vyEuEtsPriceStore.h); none until set.
    void SetStoredEuEtsPrices(const TvyrEuEtsPrices &AValue) { FStoredEuEtsPrices = AValue; }
    // The prices of the last EU ETS calculation, for the owner to keep.
    const TvyrEuEtsPrices &EuEtsPrices() const { return FEuEtsPrices; }

private:
    enum class TEstimationMode { Normal, Bypass };

    void RequireInitialized() const;
    void UsePolygonSetOfOptions();
    void MarkSecaRows(const TmtPolygonList &AAreas);
    bool IsEntryInSeca(const IvyPortData &AEntry, const TSecaPolygonSet &AAreas, bool AAnyArea) const;
    // Reads every row's leg figures; with AMeasure the legs are measured
    // again from their way points over the areas first and stored back.
    void LoadLegs(const TmtPolygonList &AAreas, bool AMeasure);
    void CalculateSeaDays();
    void CalculateTimes(delphi::TDateTime AFirstDepartureTime);
    std::shared_ptr<IvyPortTableTotal> CalculateTotal();
    std::shared_ptr<IvySimpleEstimationData> EstimateSimply(TEstimationMode AMode) const;
    void CalculateEuEts();
    std::shared_ptr<IvyEuEtsCalculationData> NewEuEtsCalculationData() const;
    TvyeEuEtsPortType Treatment(const IvyEuEtsCalculationItem &AItem) const;

    // What the steps read of a row's leg, taken once per calculation since
    // the row hands its leg out only as a copy.
    struct TLegFigures
    {
        double Distance = 0.0;
        double SecaDistance = 0.0;
    };
    TvyrSecaNonSecaSet LegSplit(std::size_t ARow, TEstimationMode AMode) const;

    TvyPortTableItemArray FPortItemList;
    std::vector<TLegFigures> FLegs;
    TvyPortTableOptions *FPortTableOptions = nullptr;
    TmtPTDFile *FPTDFile = nullptr;
    TmtPGNFile *FPGNFile = nullptr;
    double FOriginDistance = 0.0;
    std::shared_ptr<IvySimpleEstimationData> FSEData;
    bool FPgnSecaTypeChanged = false;
    std::shared_ptr<IvyEuEtsCalculationData> FEuEtsCalculationData;
    TvyrEuEtsPrices FStoredEuEtsPrices;
    TvyrEuEtsPrices FEuEtsPrices;
};
