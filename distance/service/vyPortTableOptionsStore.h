#pragma once

// Where a port table's options are kept: values under "Software\Halvex\Distance"
// of the current user, named as for table 0 ("DefaultKnots") and followed by
// the table's number from table 1 on ("DefaultKnots1"), with the built-in
// options for values that are missing.

#include "SettingsTable.h"
#include "vyTypes.h"

#include <QString>

#include <cstdint>
#include <span>

class TvyPortTableOptionsStore
{
public:
    // The smallest veer-point interval, also the built-in one.
    static constexpr std::int32_t kMinVeerPointInterval = 100;

    void SetServiceIndex(int AServiceIndex) { FServiceIndex = AServiceIndex; }
    QString GetRegValueName(const QString &AName) const;

    // Every stored value in the order of the table; the distance unit is the
    // option object's, and a name that is missing "Table" and the table's number plus one.
    void Load(TvyPortTableOptions &AOptions) const;
    // All eleven values, "DistanceUnit" last.
    void Save(const TvyPortTableOptions &AOptions) const;
    // The built-in options; the name and the two ECA flags stay.
    static void Reset(TvyPortTableOptions &AOptions);
    // The options after the name, which Load and Save take first; the
    // distance unit is the program's and only written here.
    static std::span<const TSetting<TvyPortTableOptions>> Settings();

    void WriteString(const char *AName, const QString &AValue) const;
    void WriteBoolean(const char *AName, bool AValue) const;
    void WriteInteger(const char *AName, std::int32_t AValue) const;
    void WriteFloat(const char *AName, double AValue) const;

private:
    // The settings of this table: its value names carry its number.
    TSettingsStore TableStore() const;

    int FServiceIndex = 0;
};
