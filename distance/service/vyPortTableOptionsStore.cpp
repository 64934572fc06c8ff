#include "vyPortTableOptionsStore.h"

#include "EnumOrdinals.h"
#include "RegistryBatch.h"
#include "vyOption.h"
#include "vyRegUtils.h"

namespace {

constexpr bool kDefaultPassSuez = true;
constexpr bool kDefaultPassPanama = true;
constexpr bool kDefaultPassKiel = false;
constexpr std::uint8_t kDefaultAntiPiracyType = 9;
constexpr bool kDefaultRhumbline = false;
constexpr double kDefaultWeatherFactor = 0;
constexpr double kDefaultSpeed = 13;

} // namespace

QString TvyPortTableOptionsStore::GetRegValueName(const QString &AName) const
{
    return FServiceIndex == 0 ? AName : AName + QString::number(FServiceIndex);
}

void TvyPortTableOptionsStore::WriteString(const char *AName, const QString &AValue) const
{
    TvyRegUtils::SetString(GetRegValueName(QLatin1String(AName)), AValue, DistanceRegistryKey());
}

void TvyPortTableOptionsStore::WriteBoolean(const char *AName, bool AValue) const
{
    TvyRegUtils::SetBoolean(GetRegValueName(QLatin1String(AName)), AValue, DistanceRegistryKey());
}

void TvyPortTableOptionsStore::WriteInteger(const char *AName, std::int32_t AValue) const
{
    TvyRegUtils::SetInteger(GetRegValueName(QLatin1String(AName)), AValue, DistanceRegistryKey());
}

void TvyPortTableOptionsStore::WriteFloat(const char *AName, double AValue) const
{
    TvyRegUtils::SetFloat(GetRegValueName(QLatin1String(AName)), AValue, DistanceRegistryKey());
}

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

void TvyPortTableOptionsStore::Load(TvyPortTableOptions &AOptions) const
{
    const QString key = DistanceRegistryKey();
    const auto name = [this](const char *AName) { return GetRegValueName(QLatin1String(AName)); };
    AOptions.SetName(TvyRegUtils::GetString(name("Name"), QStringLiteral("Table%1").arg(FServiceIndex + 1), key));
    AOptions.SetIsPassingSuezCanal(TvyRegUtils::GetBoolean(name("CanalPassSUEZ"), kDefaultPassSuez, key));
    AOptions.SetIsPassingPanamaCanal(TvyRegUtils::GetBoolean(name("CanalPassPANAMA"), kDefaultPassPanama, key));
    AOptions.SetIsPassingKielCanal(TvyRegUtils::GetBoolean(name("CanalPassKIEL"), kDefaultPassKiel, key));
    AOptions.FAntiPiracyType =
        static_cast<std::uint8_t>(TvyRegUtils::GetInteger(name("AntiPiracyRouteType1"), kDefaultAntiPiracyType, key));
    AOptions.SetUseRhumbline(TvyRegUtils::GetBoolean(name("Rhumbline"), kDefaultRhumbline, key));
    AOptions.SetVeerPointInterval(TvyRegUtils::GetInteger(name("VeerPointInterval"), kMinVeerPointInterval, key));
    AOptions.SetWeatherFactor(TvyRegUtils::GetFloat(name("WeatherFactor"), kDefaultWeatherFactor, key));
    AOptions.SetDefaultSpeed(TvyRegUtils::GetFloat(name("DefaultKnots"), kDefaultSpeed, key));
    AOptions.SetTimeType(
        OrdinalOrDefault(TvyRegUtils::GetInteger(name("TimeType"), vyettDays, key), vyettHours, vyettDays));
    AOptions.SetDistanceUnit(TvyOption::GetInstance().DistanceUnit());
}

void TvyPortTableOptionsStore::Save(const TvyPortTableOptions &AOptions) const
{
    // One write of the settings file for all of them.
    plat::RegistryBatch batch(plat::RegistryRoot::CurrentUser);
    WriteString("Name", AOptions.Name());
    WriteBoolean("CanalPassSUEZ", AOptions.IsPassingSuezCanal());
    WriteBoolean("CanalPassPANAMA", AOptions.IsPassingPanamaCanal());
    WriteBoolean("CanalPassKIEL", AOptions.IsPassingKielCanal());
    WriteInteger("AntiPiracyRouteType1", AOptions.FAntiPiracyType);
    WriteBoolean("Rhumbline", AOptions.UseRhumbline());
    WriteInteger("VeerPointInterval", AOptions.VeerPointInterval());
    WriteFloat("WeatherFactor", static_cast<double>(AOptions.WeatherFactor()));
    WriteFloat("DefaultKnots", static_cast<double>(AOptions.DefaultSpeed()));
    WriteInteger("TimeType", AOptions.TimeType());
    WriteInteger("DistanceUnit", AOptions.DistanceUnit());
    batch.Commit();
}
