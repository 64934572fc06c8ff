/*
 * Keeps three prices as floats in one settings store that is opened on first use. Loading gives an
 * empty optional for a missing euro price or exchange rate, but 0.0 for a missing dollar price.
 * Storing goes through one registry batch.
 */
#include "vyEuEtsPriceStore.h"

#include "Registry.h"
#include "RegistryBatch.h"
#include "SettingsTable.h"
#include "vyRegUtils.h"

#include <limits>

namespace {

const QString kEURPriceValue = QStringLiteral("EUETSEURPrice");
const QString kExchangeRateValue = QStringLiteral("EUETSExchangeRate");
const QString kUSDPriceValue = QStringLiteral("EUETSUSDPrice");

const TSettingsStore &PriceStore()
{
    static const TSettingsStore store(DistanceRegistryKey());
    return store;
}

std::optional<double> StoredPrice(const QString &AName)
{
    if (!PriceStore().Exists(AName))
        return std::nullopt;
    return PriceStore().ReadFloat(AName, 0.0);
}

bool IsStored(const QString &AName, double AValue)
{
    try {
        // A missing value reads as NaN, which equals nothing, so even a price of 0.0 is written
        // the first time.
        return PriceStore().ReadFloat(AName, std::numeric_limits<double>::quiet_NaN()) == AValue;
    } catch (const plat::ERegistryException &) {
        // A value that cannot be read as a float counts as not stored.
        return false;
    }
}

void StoreFloat(const QString &AName, double AValue)
{
    if (!IsStored(AName, AValue))
        PriceStore().WriteFloat(AName, AValue);
}

void StorePrice(const QString &AName, std::optional<double> APrice)
{
    if (APrice)
        StoreFloat(AName, *APrice);
    else
        PriceStore().Delete(AName);
}

} // namespace

TvyrEuEtsPrices TvyEuEtsPriceStore::Load()
{
    return {StoredPrice(kEURPriceValue), StoredPrice(kExchangeRateValue), PriceStore().ReadFloat(kUSDPriceValue, 0.0)};
}

void TvyEuEtsPriceStore::Store(const TvyrEuEtsPrices &APrices)
{
    if (FLastStored == APrices)
        return;
    plat::RegistryBatch batch(plat::RegistryRoot::CurrentUser);
    StorePrice(kEURPriceValue, APrices.EURPrice);
    StorePrice(kExchangeRateValue, APrices.ExchangeRate);
    StoreFloat(kUSDPriceValue, APrices.USDPrice);
    batch.Commit();
    // Set only after the commit, so a store that throws is tried again on the next call.
    FLastStored = APrices;
}
