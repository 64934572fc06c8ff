#pragma once

// What route files, card files and port lists give a port table, and where
// the table's route files go: the places of a route file's legs, the areas
// of a card file's cards, and the file names of the route for the program's
// siblings.

#include "vyTypes.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TmtPTDFile;

class TvyRouteFiles
{
public:
    using TPortDataArray = std::vector<std::shared_ptr<IvyPortData>>;

    TvyRouteFiles() = delete;

    // The places the legs join, in order: the start of every leg, then the
    // end of the last. A place is the port of the leg end's name, else the
    // position of the leg's first or last way point.
    static TPortDataArray PlacesOfLegs(const TmtPTDFile &APTDFile, const std::vector<_DISTANCE_DATA> &ALegs);
    // The areas of a card file's cards as places: a tonnage base card's
    // before its matched cards, a cargo or time-charter base card's after
    // them; none without matched cards. "Cannot load QBX data." (level
    // mteElWarn) refuses a file that does not read, which is kept, or names
    // more than AMaxPlaces places; a file that was read is deleted.
    static std::optional<TPortDataArray> ReadQXMD(const QString &AFileName, const TmtPTDFile &APTDFile,
                                                  std::size_t AMaxPlaces);
    // The file of the route for ARDMLType: the ship-network file beside the
    // route file the table was loaded from, with "E" before its ending, or
    // the file for a sibling in the temporary folder.
    static QString RDMLPath(TvyeRDMLType ARDMLType, const QString &ALoadedRDMLFile);
    // The watch program's file in the temporary folder.
    static QString ShipwatchRDMLPath();
};
