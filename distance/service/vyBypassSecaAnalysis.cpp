/*
 * Works out what sailing inside the emission control areas costs against sailing outside them, and
 * compares the route variants by measuring them. The two functions are independent and keep no
 * state of their own. The comparison works through the caller's callbacks, and the order of the
 * measuring calls matters because each one changes the caller's rows.
 */
#include "vyBypassSecaAnalysis.h"

long double TvyBypassSecaAnalysis::GetBypassSECARatio(const IvySimpleEstimationData *AData)
{
    if (!AData)
        return 0.0L;
    const TvyrBunkerSet price = AData->GetUnitBunkerPrice();
    const TvyrBunkerSet consumption = AData->GetUnitSeaBunkerCons();
    const double ecaMain = consumption.ECAMain * price.ECAMain;
    const double ecaSub = consumption.ECASub * price.ECASub;
    const double normalMain = consumption.NormalMain * price.NormalMain;
    const double normalSub = consumption.NormalSub * price.NormalSub;
    const double ecaCost = AData->GetDailyHire() + ecaMain + ecaSub;
    const double normalCost = AData->GetDailyHire() + normalMain + normalSub;
    // With a daily hire of 10000 and fuel costs of 6000 inside and 5000 outside, the result is
    // 16000 / 15000, about 1.067.
    return normalCost == 0.0 ? 0.0L : static_cast<long double>(ecaCost / normalCost);
}

std::shared_ptr<IvyBypassSecaData>
TvyBypassSecaAnalysis::Compare(TmtBypassSECAType AInUse, const std::function<bool(TmtBypassSECAType)> &AIsStored,
                               const std::function<std::shared_ptr<IvyBypassSecaItem>(TmtBypassSECAType)> &AMeasure,
                               bool &ANeedAnalyze)
{
    auto comparison = std::make_shared<TvyBypassSecaData>();
    ANeedAnalyze = false;
    for (const TmtBypassSECAType variant : {mtbpsNon, mtbpsNormal, mtbpsShortest, mtbpsOptimized}) {
        if (variant == AInUse)
            continue;
        if (AIsStored(variant)) {
            comparison->SetItems(variant, AMeasure(variant));
        } else {
            comparison->SetItems(variant, std::make_shared<TvyBypassSecaItem>());
            ANeedAnalyze = true;
        }
    }
    // Measured without asking AIsStored, so the variant in use never sets ANeedAnalyze.
    comparison->SetItems(AInUse, AMeasure(AInUse));
    return comparison;
}
