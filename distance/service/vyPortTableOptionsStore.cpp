/*
 * Moves the options of one distance service's port table to and from the settings, under a name
 * built from FServiceIndex so that services keep separate values. Settings() describes each option
 * once, with its name, default, reader and writer, and both Load and Save walk that table. The
 * table's name is handled apart from it, and the distance unit is written with the rest but taken
 * from the application options on loading.
 */
#include "vyPortTableOptionsStore.h"

#include "EnumOrdinals.h"
#include "RegistryBatch.h"
#include "vyOption.h"
#include "vyRegUtils.h"

namespace {

// Reset and Settings() share these defaults, so options that were reset and options loaded without
// stored values agree.
constexpr bool kDefaultPassSuez = true;
constexpr bool kDefaultPassPanama = true;
constexpr bool kDefaultPassKiel = false;
constexpr std::uint8_t kDefaultAntiPiracyType = 9;
constexpr bool kDefaultRhumbline = false;
constexpr double kDefaultWeatherFactor = 0;
constexpr double kDefaultSpeed = 13;

} // namespace

// Index 0 uses the plain name and the others append their number: with index 2, "Speed" would
// become "Speed2".
QString TvyPortTableOptionsStore::GetRegValueName(const QString &AName) const
{
    return FServiceIndex == 0 ? AName : AName + QString::number(FServiceIndex);
}

// Built anew on each call from the current service index; the empty name leaves just the index,
// such as "2", as the second argument.
TSettingsStore TvyPortTableOptionsStore::TableStore() const
{
    return TSettingsStore(DistanceRegistryKey(), GetRegValueName(QString()));
}

// The Write methods store a single value at once, each through its own store, whereas Save gathers
// the whole set in one batch.
void TvyPortTableOptionsStore::WriteString(const char *AName, const QString &AValue) const
{
    TableStore().WriteString(QLatin1String(AName), AValue);
}

void TvyPortTableOptionsStore::WriteBoolean(const char *AName, bool AValue) const
{
    TableStore().WriteBool(QLatin1String(AName), AValue);
}

void TvyPortTableOptionsStore::WriteInteger(const char *AName, std::int32_t AValue) const
{
    TableStore().WriteInteger(QLatin1String(AName), AValue);
}

void TvyPortTableOptionsStore::WriteFloat(const char *AName, double AValue) const
{
    TableStore().WriteFloat(QLatin1String(AName), AValue);
}

// Puts back the options of the table below but leaves the name as it is. The values change in the
// object only; nothing is stored until Save runs.
void TvyPortTableOptionsStore::Reset(TvyPortTableOptions &AOptions)
{
    AOptions.SetIsPassingSuezCanal(kDefaultPassSuez);
    AOptions.SetIsPassingPanamaCanal(kDefaultPassPanama);
    AOptions.SetIsPassingKielCanal(kDefaultPassKiel);
    AOptions.FAntiPiracyType = kDefaultAntiPiracyType;
    AOptions.SetUseRhumbline(kDefaultRhumbline);
    AOptions.SetVeerPointInterval(kMinVeerPointInterval);
    AOptions.SetWeatherFactor(kDefaultWeatherFactor);
    AOptions.SetDefaultSpeed(kDefaultSpeed);
    AOptions.SetTimeType(vyettDays);
    AOptions.SetDistanceUnit(vyeduNM);
}

std::span<const TSetting<TvyPortTableOptions>> TvyPortTableOptionsStore::Settings()
{
    using Options = TvyPortTableOptions;
    // Static because the returned span only points at the array, which must outlive the call.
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
             // The stored number passes through OrdinalOrDefault before it becomes a time type,
             // with vyettHours as the bound and vyettDays as the fallback.
             const std::int32_t stored = AStore.ReadInteger(QLatin1String(ASetting.Name), ASetting.Default.toInt());
             AOptions.SetTimeType(OrdinalOrDefault(stored, vyettHours, vyettDays));
         },
         [](const Options &AOptions, const TSettingsStore &AStore, const TSetting<Options> &ASetting) {
             // Writing uses WrittenName while reading uses Name, so an entry can be read under one
             // name and written under another; here both are the same.
             AStore.WriteInteger(QLatin1String(ASetting.WrittenName), AOptions.TimeType());
         },
         [](const Options &AOptions) { return QVariant(static_cast<std::int32_t>(AOptions.TimeType())); }},
        WriteOnly(Property<&Options::DistanceUnit, &Options::SetDistanceUnit>("DistanceUnit", vyeduNM)),
    };
    return table;
}

void TvyPortTableOptionsStore::Load(TvyPortTableOptions &AOptions) const
{
    const TSettingsStore store = TableStore();
    // The default name counts from one: index 0 gives "Table1".
    AOptions.SetName(store.ReadString(QStringLiteral("Name"), QStringLiteral("Table%1").arg(FServiceIndex + 1)));
    LoadSettings(AOptions, store, Settings());
    // The unit's entry in the table is write-only, so the application-wide unit is set here for
    // each service.
    AOptions.SetDistanceUnit(TvyOption::GetInstance().DistanceUnit());
}

void TvyPortTableOptionsStore::Save(const TvyPortTableOptions &AOptions) const
{
    // One write of the settings file for all of them.
    plat::RegistryBatch batch(plat::RegistryRoot::CurrentUser);
    const TSettingsStore store = TableStore();
    store.WriteString(QStringLiteral("Name"), AOptions.Name());
    SaveSettings(AOptions, store, Settings());
    // Has to follow the last write, since an exception before it leaves the batch uncommitted.
    batch.Commit();
}
