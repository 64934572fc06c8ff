#pragma once

// Single values of the current user's registry, for the program's own code.
// The arguments come as name, value or default, key - the reverse of the
// registry procedures they forward to.

#include "DelphiCurrency.h"

#include <QString>

#include <cstdint>

// The program's own key in the current user's registry.
inline constexpr char kDistanceRegistryKey[] = "Software\\Halvex\\Distance";

inline QString DistanceRegistryKey()
{
    return QString::fromLatin1(kDistanceRegistryKey);
}

class TvyRegUtils
{
public:
    TvyRegUtils() = delete;

    static void DeleteKey(const QString &AKey);
    static void DeleteValue(const QString &AName, const QString &AKey);
    static bool ExistsKey(const QString &AKey);
    static bool ExistsValue(const QString &AName, const QString &AKey);

    static std::int32_t GetBinaryData(const QString &AName, void *ABuf, std::int32_t ABufSize, const QString &AKey);
    static bool GetBoolean(const QString &AName, bool ADefault, const QString &AKey);
    static delphi::Currency GetCurrency(const QString &AName, delphi::Currency ADefault, const QString &AKey);
    static std::int32_t GetDataSize(const QString &AName, const QString &AKey);
    static double GetFloat(const QString &AName, double ADefault, const QString &AKey);
    static std::int32_t GetInteger(const QString &AName, std::int32_t ADefault, const QString &AKey);
    static QString GetString(const QString &AName, const QString &ADefault, const QString &AKey);

    static void SetBinaryData(const QString &AName, const void *ABuf, std::int32_t ABufSize, const QString &AKey);
    static void SetBoolean(const QString &AName, bool AValue, const QString &AKey);
    static void SetCurrency(const QString &AName, delphi::Currency AValue, const QString &AKey);
    static void SetFloat(const QString &AName, double AValue, const QString &AKey);
    static void SetInteger(const QString &AName, std::int32_t AValue, const QString &AKey);
    static void SetString(const QString &AName, const QString &AValue, const QString &AKey);
};
