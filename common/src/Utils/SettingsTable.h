#pragma once

// The settings of a group declared once, as a table that Load, Save and the
// tests all walk: each entry names the value it is read from, the value it
// is written to where the stored form spells that differently, its default
// and the member it fills. TSettingsStore is the one adapter through which
// the tables, and the few values kept beside them, reach a key of the
// current user's registry.

#include "EnumOrdinals.h"

#include <QLatin1String>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <span>
#include <type_traits>

// One key of the current user's registry. Every value name gets ASuffix appended
// (the port tables store their options as "DefaultKnots1", "DefaultKnots2").
// A missing value gives the default; a value of another kind raises
// plat::ERegistryException, as the registry procedures do.
class TSettingsStore
{
public:
    explicit TSettingsStore(QString AKey, QString ASuffix = QString());

    const QString &Key() const { return FKey; }

    bool Exists(const QString &AName) const;
    bool ReadBool(const QString &AName, bool ADefault) const;
    std::int32_t ReadInteger(const QString &AName, std::int32_t ADefault) const;
    double ReadFloat(const QString &AName, double ADefault) const;
    QString ReadString(const QString &AName, const QString &ADefault) const;
    // Enumerations are stored by their ordinal; one that names no member
    // (ALast being the last) gives the default.
    template <typename TEnum>
    TEnum ReadOrdinal(const QString &AName, TEnum ADefault, TEnum ALast) const
    {
        return OrdinalOrDefault(ReadInteger(AName, static_cast<std::int32_t>(ADefault)), ALast, ADefault);
    }

    void WriteBool(const QString &AName, bool AValue) const;
    void WriteInteger(const QString &AName, std::int32_t AValue) const;
    void WriteFloat(const QString &AName, double AValue) const;
    void WriteString(const QString &AName, const QString &AValue) const;
    void Delete(const QString &AName) const;

private:
    QString FKey;
    QString FSuffix;
};

// One entry of a settings table. Load and Save are null for a setting that
// the group only reads, or only writes.
template <typename TOwner>
struct TSetting
{
    const char *Name;
    const char *WrittenName;
    // As stored: a Boolean, an integer (enumerations by ordinal), a float or a text.
    QVariant Default;
    void (*Load)(TOwner &AOwner, const TSettingsStore &AStore, const TSetting &ASetting);
    void (*Save)(const TOwner &AOwner, const TSettingsStore &AStore, const TSetting &ASetting);
    // The member's value in its stored kind, so that tests compare it with Default.
    QVariant (*Value)(const TOwner &AOwner);
};

namespace settings {

// The kind a member is stored as.
template <typename T>
using TStored =
    std::conditional_t<std::is_same_v<T, bool>, bool,
                       std::conditional_t<std::is_enum_v<T> || std::is_integral_v<T>, std::int32_t,
                                          std::conditional_t<std::is_floating_point_v<T>, double, QString>>>;

template <typename T>
T Read(const TSettingsStore &AStore, const QString &AName, const QVariant &ADefault)
{
    if constexpr (std::is_same_v<T, bool>)
        return AStore.ReadBool(AName, ADefault.toBool());
    else if constexpr (std::is_enum_v<T>)
        return AStore.ReadOrdinal(AName, static_cast<T>(ADefault.toInt()), TLastStoredMember<T>::Value);
    else if constexpr (std::is_integral_v<T>)
        return static_cast<T>(AStore.ReadInteger(AName, ADefault.toInt()));
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(AStore.ReadFloat(AName, ADefault.toDouble()));
    else
        return AStore.ReadString(AName, ADefault.toString());
}

template <typename T>
void Write(const TSettingsStore &AStore, const QString &AName, const T &AValue)
{
    if constexpr (std::is_same_v<T, bool>)
        AStore.WriteBool(AName, AValue);
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
        AStore.WriteInteger(AName, static_cast<std::int32_t>(AValue));
    else if constexpr (std::is_floating_point_v<T>)
        AStore.WriteFloat(AName, static_cast<double>(AValue));
    else
        AStore.WriteString(AName, AValue);
}

template <typename TMember>
struct TMemberOf;
template <typename TOwner, typename T>
struct TMemberOf<T TOwner::*>
{
    using Owner = TOwner;
    using Value = T;
};

template <typename TGetter>
struct TGetterOf;
template <typename TOwner, typename T>
struct TGetterOf<T (TOwner::*)() const>
{
    using Owner = TOwner;
    using Value = std::remove_cvref_t<T>;
};

} // namespace settings

// A setting kept in a field: Setting<&TOwner::FField>("Name", default).
template <auto AMember>
TSetting<typename settings::TMemberOf<decltype(AMember)>::Owner>
Setting(const char *AName, typename settings::TMemberOf<decltype(AMember)>::Value ADefault,
        const char *AWrittenName = nullptr)
{
    using Owner = typename settings::TMemberOf<decltype(AMember)>::Owner;
    using Value = typename settings::TMemberOf<decltype(AMember)>::Value;
    using Stored = settings::TStored<Value>;
    return {AName,
            AWrittenName ? AWrittenName : AName,
            QVariant::fromValue(static_cast<Stored>(ADefault)),
            [](Owner &AOwner, const TSettingsStore &AStore, const TSetting<Owner> &ASetting) {
                AOwner.*AMember = settings::Read<Value>(AStore, QLatin1String(ASetting.Name), ASetting.Default);
            },
            [](const Owner &AOwner, const TSettingsStore &AStore, const TSetting<Owner> &ASetting) {
                settings::Write(AStore, QLatin1String(ASetting.WrittenName), AOwner.*AMember);
            },
            [](const Owner &AOwner) { return QVariant::fromValue(static_cast<Stored>(AOwner.*AMember)); }};
}

// A setting kept behind a getter and a setter: Property<&TOwner::Name, &TOwner::SetName>(...).
template <auto AGetter, auto ASetter>
TSetting<typename settings::TGetterOf<decltype(AGetter)>::Owner>
Property(const char *AName, typename settings::TGetterOf<decltype(AGetter)>::Value ADefault)
{
    using Owner = typename settings::TGetterOf<decltype(AGetter)>::Owner;
    using Value = typename settings::TGetterOf<decltype(AGetter)>::Value;
    using Stored = settings::TStored<Value>;
    return {AName,
            AName,
            QVariant::fromValue(static_cast<Stored>(ADefault)),
            [](Owner &AOwner, const TSettingsStore &AStore, const TSetting<Owner> &ASetting) {
                (AOwner.*ASetter)(settings::Read<Value>(AStore, QLatin1String(ASetting.Name), ASetting.Default));
            },
            [](const Owner &AOwner, const TSettingsStore &AStore, const TSetting<Owner> &ASetting) {
                settings::Write(AStore, QLatin1String(ASetting.WrittenName), (AOwner.*AGetter)());
            },
            [](const Owner &AOwner) { return QVariant::fromValue(static_cast<Stored>((AOwner.*AGetter)())); }};
}

// The setting as one that the group reads and never writes.
template <typename TOwner>
TSetting<TOwner> ReadOnly(TSetting<TOwner> ASetting)
{
    ASetting.Save = nullptr;
    return ASetting;
}

// The setting as one that the group writes and reads from elsewhere.
template <typename TOwner>
TSetting<TOwner> WriteOnly(TSetting<TOwner> ASetting)
{
    ASetting.Load = nullptr;
    return ASetting;
}

// Reads every setting of the table that the group reads, in table order.
template <typename TOwner>
void LoadSettings(TOwner &AOwner, const TSettingsStore &AStore, std::span<const TSetting<TOwner>> ATable)
{
    for (const TSetting<TOwner> &setting : ATable)
        if (setting.Load)
            setting.Load(AOwner, AStore, setting);
}

// Writes every setting of the table that the group writes, in table order;
// a write the store refuses raises, and the settings after it stay unwritten.
template <typename TOwner>
void SaveSettings(const TOwner &AOwner, const TSettingsStore &AStore, std::span<const TSetting<TOwner>> ATable)
{
    for (const TSetting<TOwner> &setting : ATable)
        if (setting.Save)
            setting.Save(AOwner, AStore, setting);
}
