#pragma once

// The bypass-ECA analysis of a port table: what a day at sea costs inside
// the emission control areas against outside them, which the service weighs
// the optimized route variant by, and the comparison of what each stored
// route variant would cost.

#include "mtTypes.h"
#include "vyTypes.h"

#include <functional>
#include <memory>

class TvyBypassSecaAnalysis
{
public:
    TvyBypassSecaAnalysis() = delete;

    // (daily hire + ECA fuel cost) / (daily hire + normal fuel cost) of the
    // simple estimation's consumption and prices, each sum rounded to a
    // double; 0 without data or when the normal cost is 0.
    static long double GetBypassSECARatio(const IvySimpleEstimationData *AData);

    // One item per route variant. AMeasure puts the variant's legs into the
    // rows and measures them; it is called for every stored variant but the
    // one in use, then for the one in use, so the rows end with its legs. A
    // variant without a stored set (AIsStored) gets an all-zero item and
    // sets ANeedAnalyze, which starts false.
    static std::shared_ptr<IvyBypassSecaData>
    Compare(TmtBypassSECAType AInUse, const std::function<bool(TmtBypassSECAType)> &AIsStored,
            const std::function<std::shared_ptr<IvyBypassSecaItem>(TmtBypassSECAType)> &AMeasure, bool &ANeedAnalyze);
};
