#pragma once

// Keeps the allowance prices of the last EU ETS calculation between sessions,
// under the program's key as floats: "EUETSEURPrice" (euro), "EUETSExchangeRate"
// (US dollars per euro) and "EUETSUSDPrice" (US dollars). A price that is not
// given has no value. The distance service stores what its calculator
// returns and hands the stored prices to a calculation that starts afresh.

#include "vyPortTableCalculator.h"

class TvyEuEtsPriceStore
{
public:
    TvyEuEtsPriceStore() = delete;

    static TvyrEuEtsPrices Load();
    // A value that already holds the price is not written again, since each
    // write replaces the whole settings file on disk; a value of another
    // kind is replaced.
    static void Store(const TvyrEuEtsPrices &APrices);
};
