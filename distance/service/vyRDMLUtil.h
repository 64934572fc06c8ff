#pragma once

// Route files (".rdml"): the route of a port table as an XML document with
// the root "RDML", exchanged with the ship-network system and the maker's
// sibling programs. The ship-network variant is plain UTF-8 XML; the files
// for and from the siblings are the document's ANSI text enciphered as a
// whole with RC4 under the installation's route key. A Section may carry its
// way points in an enciphered "WPData" block, which is only read.
//
// Every file is written to a temporary name and renamed, so an older file of
// the same name stays whole until the new one is. Reading fails with
// delphi::EConvertError for text that is not well-formed XML or a value that
// does not read as its type; the options of a file are applied only once all
// of them were read.
//
// User-interface thread only.

#include "mtTypes.h"
#include "vyTypes.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TmtPGNFile;
class TmtPTDFile;

class TvyRDMLUtil
{
public:
    TvyRDMLUtil() = delete;

    // The ship-network variant (AIsNormarRDML) or the sibling variant; the
    // sibling file is then opened with the program the desktop chooses for
    // its ending. A file that cannot be written raises EmtDataError; a failed
    // start of the sibling goes unreported.
    static void SaveRDML(const QString &ASavePath, const std::vector<_DISTANCE_DATA> &ADistanceDataArray,
                         const IvyPortTableTotal &ATotalInfo, const TvyPortTableOptions &APortTableOptions,
                         TmtPGNFile &APGNFile, bool AIsNormarRDML);
    // The watch-program variant; when the file was written the program named
    // by "InstallDir" under "Software\Halvex\Halvex Shipwatch AIS" is started
    // with it. A failed start goes unreported.
    static void SaveRDML(const QString &ASavePath, const std::vector<std::shared_ptr<IvyPortData>> &APortDataArray,
                         const TmtrAISVessel &AAISVessel, bool AIncludeVessel,
                         const TvyPortTableOptions &APortTableOptions);

    // A plain ".rdml" file (any letter case) whose Header's Author is "SHIPNET".
    static bool IsShipNetRDML(const QString &AFileName);
    // The navigation choices of a file's Body: the table options as the file
    // sets them and the option object's ECA and strait choices.
    struct TNavigationOptions
    {
        TvyPortTableOptions PortTableOptions;
        bool SECARegulatedByEachCountry = false;
        bool UseChinaLocalECA = false;
        bool UseDoverTSS = false;
    };
    // Reads them over APortTableOptions and the option object's current
    // choices, changing no option; a file without a Body has none. A value
    // that does not read raises.
    static std::optional<TNavigationOptions> ReadNavigationOptionByRDML(const QString &AFileName,
                                                                        const TvyPortTableOptions &APortTableOptions);
    // Sets the table options and the option object's choices; the option
    // object is then saved and notifies.
    static void CommitNavigationOptions(const TNavigationOptions &AOptions, TvyPortTableOptions &APortTableOptions);
    // Reads and commits the choices of a file.
    static void ApplyNavigationOptionByRDML(const QString &AFileName, TvyPortTableOptions &APortTableOptions);
    // One leg per Section, measured again from its way points.
    static std::vector<_DISTANCE_DATA> GetDistanceArrayFromRDML(const QString &AFileName, const TmtPTDFile &APTDFile,
                                                                TmtPGNFile &APGNFile,
                                                                const TvyPortTableOptions &APortTableOptions);

    // The whole-file cipher: the same call enciphers and deciphers.
    static QByteArray CryptWholeFile(const QByteArray &AData);
    // The way points of a "WPData" text: Base64 of 20-byte records (int32 ID,
    // double longitude, double latitude) under the way-point key; a shorter
    // rest is ignored. Invalid Base64 raises EmtDamagedDataError, a way point
    // outside the range of a position delphi::EConvertError.
    static std::vector<_WAYPOINT> DecodeWPData(const QString &AText);
};
