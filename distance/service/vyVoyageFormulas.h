#pragma once

// The arithmetic of a voyage that depends on one row or one date alone: the
// length of a leg, the time a passage takes at a given speed and weather
// loss, and the EU ETS phase-in by year and the share of a passage or stay
// that falls under the trading system.

#include "DelphiNumerics.h"
#include "mtPolygonList.h"
#include "vyTypes.h"

#include <cstdint>

// Sets the leg's Distance and SecaDistance (inside AAreas), in nautical miles,
// measured along its way points by the table's navigation formula: rhumb
// lines (through veer points every AVeerPointInterval miles) or great circles.
void MeasureLeg(_DISTANCE_DATA &ALeg, const TmtPolygonList &AAreas, bool ARhumbline, int AVeerPointInterval);

// Days at sea for ADistance nautical miles at ASpeed knots less AWeatherFactor
// percent: d / (v x (1 - w / 100)) / 24. A speed that leaves nothing to sail
// with (0, negative, or a weather loss of 100 percent or more) gives 0, as a
// row without a speed does, so that no table ever holds an endless or
// backward passage.
double SeaDays(std::int32_t AWeatherFactor, double ASpeed, double ADistance);

// The share of the emissions of a calendar year that falls under the trading
// system: 0 before 2024, 0.4 in 2024, 0.7 in 2025, all of it from 2026.
double EuEtsPhaseInRate(int AYear);

// The phase-in of a passage or stay of ADays days that ends on ADate: the
// fixed year's rate, or with vyeeeyDefault the rate of the year of ADate,
// shared with the year before when the passage began before 1 January.
// ADays must be above 0.
double EuEtsPhaseIn(TvyeEuEtsYear ACalculationYear, delphi::TDateTime ADate, double ADays);

struct TvyrEuEtsRates
{
    double SeaRate = 0.0;
    double PortRate = 0.0;

    friend bool operator==(const TvyrEuEtsRates &, const TvyrEuEtsRates &) = default;
};

// The shares of a row's sea and port emissions under the trading system, from
// the treatment of the row and of the calling rows before and after it (each
// vyeeptNonEuEts, vyeeptEuEts or, for the row alone, vyeeptNoCalling).
TvyrEuEtsRates EuEtsRates(TvyeEuEtsPortType ACurrent, TvyeEuEtsPortType APrevious, TvyeEuEtsPortType ANext);
