#pragma once

// The routes of the stand-in's GETDIST: the places of the sample port data
// (ports, their alternative names and the routing points, read from the CSV
// sources of data/ports at start), a few scripted routes through the straits
// and canals that real routes pass, and otherwise the great circle between
// two places. A scripted route that passes a canal the request does not
// allow gives way to the next one that passes none (round the Cape of Good
// Hope for Suez, round Cape Horn for Panama). Every leg is densified so that
// no two way points lie further apart than a few hundred miles, as the
// service's routes do.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace standin {

struct Place
{
    std::string Name;
    int WayPointID = 0;
    double Latitude = 0.0;
    double Longitude = 0.0;
};

struct RouteLeg
{
    std::string FromPort;
    std::string ToPort;
    std::vector<Place> WayPoints;
    double Distance = 0.0;
};

// The canals a request does not allow, from its "canalBlock" ("NONE",
// "SUEZ", "PANAMA", "BOTH") and "kielAllowed".
struct ClosedCanals
{
    bool Suez = false;
    bool Panama = false;
    bool Kiel = false;
};

class Routes
{
public:
    // Empty: no place is known and every request is refused.
    Routes() = default;
    // Reads ports.csv, aliases.csv and routing_points.csv of the folder;
    // throws std::runtime_error naming the file that cannot be read.
    explicit Routes(const std::string &APortsFolder);

    // A port, alternative name or routing point by its name (any case), or a
    // position written "35.5S 139.75E".
    std::optional<Place> Find(const std::string &AName) const;
    // The leg between two places through the given routing points; a leg
    // without such points follows the first scripted route between the two
    // places that passes no closed canal, when there is one, else the great circle.
    RouteLeg Leg(const std::string &AFromName, const Place &AFrom, const std::string &AToName, const Place &ATo,
                 const std::vector<Place> &AVia, const ClosedCanals &AClosed) const;
    // The leg led ADegrees of latitude further north at its middle, the shift
    // fading towards both ends; its ports and routing points stay where they are.
    static RouteLeg Offshore(const RouteLeg &ALeg, double ADegrees);

private:
    using Script = std::vector<std::string>; // routing point names in route order

    std::vector<Place> Scripted(const Place &AFrom, const Place &ATo, const ClosedCanals &AClosed) const;

    std::map<std::string, Place> FPlaces;
    // The routes between two ports, the usual one first.
    std::map<std::pair<std::string, std::string>, std::vector<Script>> FScripts;
};

} // namespace standin
