#include "vyVoyageFormulas.h"

#include "mtGlobeCalcUtil.h"

#include <QDate>

#include <cmath>

namespace {

const QDate kEpoch(1899, 12, 30);

double Share(TvyeEuEtsPortType AType)
{
    return AType == vyeeptEuEts ? 1.0 : 0.0;
}

} // namespace

void MeasureLeg(_DISTANCE_DATA &ALeg, const TmtPolygonList &AAreas, bool ARhumbline, int AVeerPointInterval)
{
    // The length first: it may move a way point off a pole meridian, and the
    // part inside the areas is measured along the same points.
    ALeg.Distance = TmtGlobeCalcUtil::GetDistanceByWaypoints(ALeg.WayPoints, ARhumbline, AVeerPointInterval,
                                                             TAtlasUnitTypes::NauticalMile);
    ALeg.SecaDistance = TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(ALeg.WayPoints, AAreas, ARhumbline,
                                                                     AVeerPointInterval, TAtlasUnitTypes::NauticalMile);
}

double SeaDays(std::int32_t AWeatherFactor, double ASpeed, double ADistance)
{
    const double effectiveSpeed = ASpeed * (1.0 - AWeatherFactor / 100.0);
    if (!(effectiveSpeed > 0.0))
        return 0.0;
    // A speed too small for the distance overflows; that passage cannot be timed either.
    const double days = ADistance / effectiveSpeed / 24.0;
    return static_cast<double>(delphi::FiniteOr(days, 0.0L));
}

double EuEtsPhaseInRate(int AYear)
{
    if (AYear < 2024)
        return 0.0;
    if (AYear == 2024)
        return 0.4;
    if (AYear == 2025)
        return 0.7;
    return 1.0;
}

double EuEtsPhaseIn(TvyeEuEtsYear ACalculationYear, delphi::TDateTime ADate, double ADays)
{
    switch (ACalculationYear) {
    case vyeey2024:
        return EuEtsPhaseInRate(2024);
    case vyeey2025:
        return EuEtsPhaseInRate(2025);
    case vyeey2026:
        return EuEtsPhaseInRate(2026);
    case vyeeeyDefault:
        break;
    }
    // The date part counts whole days toward zero, as the date-time type does.
    const int year = kEpoch.addDays(static_cast<qint64>(std::trunc(ADate))).year();
    const double newYear = static_cast<double>(kEpoch.daysTo(QDate(year, 1, 1)));
    const double sinceNewYear = ADate - newYear;
    if (sinceNewYear > ADays)
        return EuEtsPhaseInRate(year);
    return EuEtsPhaseInRate(year - 1) * ((ADays - sinceNewYear) / ADays)
           + EuEtsPhaseInRate(year) * (sinceNewYear / ADays);
}

TvyrEuEtsRates EuEtsRates(TvyeEuEtsPortType ACurrent, TvyeEuEtsPortType APrevious, TvyeEuEtsPortType ANext)
{
    const bool previousEuEts = APrevious == vyeeptEuEts;
    switch (ACurrent) {
    case vyeeptEuEts:
        return {previousEuEts ? 1.0 : 0.5, 1.0};
    case vyeeptNoCalling: {
        const double rate = (Share(APrevious) + Share(ANext)) / 2.0;
        return {rate, rate};
    }
    case vyeeptKeepRegulation:
    case vyeeptNonEuEts:
        break;
    }
    return {previousEuEts ? 0.5 : 0.0, 0.0};
}
