#pragma once

// Keeps the allowance prices of the last EU ETS calculation between sessions,
// under the program's key as floats: "EUETSEURPrice" (euro), "EUETSExchangeRate"
// (US dollars per euro) and "EUETSUSDPrice" (US dollars). A price that is not
// given has no value. The distance service stores what its calculator
// returns and hands the stored prices to a calculation that starts afresh.

#include "vyPortTableCalculator.h"

#include <optional>

class TvyEuEtsPriceStore
{
public:
    static TvyrEuEtsPrices Load();
    // A value that already holds the price is not written again, since each
    // write replaces the whole settings file on disk; a value of another
    // kind is replaced. Prices equal to the ones this store last stored do
    // not touch the settings at all, as after every edit of a table.
    void Store(const TvyrEuEtsPrices &APrices);

private:
    std::optional<TvyrEuEtsPrices> FLastStored;
};
