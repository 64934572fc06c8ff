#pragma once

// Small questions about the program's surroundings and data: the installed
// version of the sibling AIS monitor, a program file's version as one number,
// routing-point names and the rules a custom port must meet.

#include "FileVersionInfo.h"
#include "mtCustomPTDFile.h"
#include "mtTypesForGlobe.h"

#include <QString>

#include <cstdint>

// Where the sibling AIS monitor keeps its install folder.
inline constexpr char kShipwatchAISRegistryKey[] = "Software\\Halvex\\Halvex Shipwatch AIS";

// The AIS monitor's install folder; empty when it is not installed.
QString ShipwatchInstallDir();

class TvyUtils
{
public:
    TvyUtils() = delete;

    // Major, minor, release and build written one after another ("%d%d%d%d":
    // 2.3.10.5 gives 23105) and read as one number; 0 without version
    // information or when the digits do not fit. The number does not order
    // versions (1.10.0.0 gives 11000, 2.0.0.0 gives 2000): compare
    // plat::FileVersion values for that.
    static std::int32_t GetFileVersion(const QString &AFilePath);
    // True when the AIS monitor is installed in at least AMinVersion, compared
    // number by number; otherwise tells the user what to install and returns false.
    static bool CheckShipwatchVersion(const plat::FileVersion &AMinVersion);
    // The record's name; with ARemoveRP without a " (RP)" ending (exact case).
    static QString GetRPName(PPTD_PORT ARoutingPoint, bool ARemoveRP);
    // Not blank, 3 to 50 characters, the first a letter A to Z or a to z.
    static bool IsValidCustomPortName(const QString &APortName);
    // Only the lower bounds are checked: latitude from -90, longitude from -180.
    static bool IsValidCustomPortPosition(const TGeoPoint &APosition);
};
