/*
 * Builds the legs that distance replies are made of. The constructor fills a table of places from
 * three CSV files and a table of scripted routes; Find turns a name or a written position into a
 * place. Leg joins two places through given points, a script or nothing, and fills the gaps along
 * great circles. Offshore derives a shifted variant from a finished leg. After construction the
 * tables are only read.
 */
#include "StandinRoutes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <regex>
#include <stdexcept>

namespace standin {

namespace {

// Multiplying a central angle in radians by this gives a length in nautical miles; one degree
// comes to about 60.04.
constexpr double kEarthRadiusNm = 3440.065;
constexpr double kLongestStepNm = 250.0;
constexpr double kPi = 3.14159265358979323846;

// Place names are stored and looked up in this form, which makes the search independent of case.
// The lambda takes an unsigned char because toupper is undefined for negative values.
std::string Upper(std::string AText)
{
    std::transform(AText.begin(), AText.end(), AText.begin(), [](unsigned char c) { return std::toupper(c); });
    return AText;
}

// The fields of one CSV line; a quoted field may hold commas and doubled quotes.
std::vector<std::string> CsvFields(const std::string &ALine)
{
    // Starts with one field, so a line without commas still gives one. The line "A ""B"", C",7
    // gives the two fields A "B", C and 7. A carriage return outside quotes is dropped, which lets
    // files with CR LF endings read the same.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < ALine.size(); ++i) {
        const char c = ALine[i];
        if (quoted) {
            if (c == '"' && i + 1 < ALine.size() && ALine[i + 1] == '"') {
                fields.back().push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back().push_back(c);
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c != '\r') {
            fields.back().push_back(c);
        }
    }
    return fields;
}

// The rows of a CSV file as column name to value.
std::vector<std::map<std::string, std::string>> CsvRows(const std::string &APath)
{
    std::ifstream file(APath);
    if (!file)
        throw std::runtime_error(APath + ": the file cannot be read");
    std::string line;
    if (!std::getline(file, line))
        throw std::runtime_error(APath + ": the file has no header line");
    const std::vector<std::string> header = CsvFields(line);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(file, line)) {
        if (line.empty() || line == "\r")
            continue;
        const std::vector<std::string> fields = CsvFields(line);
        std::map<std::string, std::string> row;
        // A short row simply lacks its last columns, and fields beyond the header are ignored.
        // PlaceOf reads with at(), so a missing column that it needs throws there.
        for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i)
            row[header[i]] = fields[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

// A missing column throws std::out_of_range and text that is no number std::invalid_argument, so a
// bad row stops the loading.
Place PlaceOf(const std::map<std::string, std::string> &ARow)
{
    return Place{ARow.at("name"), std::stoi(ARow.at("wpid")), std::stod(ARow.at("latitude")),
                 std::stod(ARow.at("longitude"))};
}

double Radians(double ADegrees)
{
    return ADegrees * kPi / 180.0;
}
double Degrees(double ARadians)
{
    return ARadians * 180.0 / kPi;
}

// Central angle between two places on the sphere.
double Angle(const Place &AFrom, const Place &ATo)
{
    const double lat1 = Radians(AFrom.Latitude), lat2 = Radians(ATo.Latitude);
    // The longitudes need no wrapping at 180 degrees: from 179 E to 179 W the difference is -358,
    // and the squared sine of its half equals that of 1 degree.
    const double dLat = lat2 - lat1, dLon = Radians(ATo.Longitude - AFrom.Longitude);
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
                     + std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root slightly above 1 for opposite points, where asin would give NaN.
    return 2 * std::asin(std::min(1.0, std::sqrt(h)));
}

// The point at fraction AF of the great circle between two places.
Place Between(const Place &AFrom, const Place &ATo, double AAngle, double AF)
{
    // Weighs the two end points as vectors on the unit sphere. From 0 N 0 E to 0 N 90 E at 0.5
    // both weights are 0.7071, which gives 0 N 45 E. The angle must be neither 0 nor 180 degrees,
    // as its sine is the divisor.
    const double lat1 = Radians(AFrom.Latitude), lon1 = Radians(AFrom.Longitude);
    const double lat2 = Radians(ATo.Latitude), lon2 = Radians(ATo.Longitude);
    const double a = std::sin((1 - AF) * AAngle) / std::sin(AAngle);
    const double b = std::sin(AF * AAngle) / std::sin(AAngle);
    const double x = a * std::cos(lat1) * std::cos(lon1) + b * std::cos(lat2) * std::cos(lon2);
    const double y = a * std::cos(lat1) * std::sin(lon1) + b * std::cos(lat2) * std::sin(lon2);
    const double z = a * std::sin(lat1) + b * std::sin(lat2);
    // The point keeps an empty name and the ID 0, by which Offshore tells it from a numbered
    // place.
    Place point;
    point.Latitude = std::round(Degrees(std::atan2(z, std::sqrt(x * x + y * y))) * 1e4) / 1e4;
    point.Longitude = std::round(Degrees(std::atan2(y, x)) * 1e4) / 1e4;
    return point;
}

} // namespace

Routes::Routes(const std::string &APortsFolder)
{
    std::map<std::string, Place> byID;
    for (const auto &row : CsvRows(APortsFolder + "/ports.csv")) {
        const Place place = PlaceOf(row);
        // emplace keeps the first entry of a name, so a port wins over an alias, and both win over
        // a routing point of the same name.
        FPlaces.emplace(Upper(place.Name), place);
        byID.emplace(row.at("id"), place);
    }
    for (const auto &row : CsvRows(APortsFolder + "/aliases.csv")) {
        const auto port = byID.find(row.at("port_id"));
        // An alias of an unknown port is skipped. The alias leads to the port's own Place with its
        // main name, so scripted routes are found under an alias as well.
        if (port != byID.end())
            FPlaces.emplace(Upper(row.at("name")), port->second);
    }
    for (const auto &row : CsvRows(APortsFolder + "/routing_points.csv")) {
        const Place place = PlaceOf(row);
        FPlaces.emplace(Upper(place.Name), place);
    }
    // Routes as ships sail them, through the routing points of the sample data.
    FScripts[{"ROTTERDAM", "SINGAPORE"}] = {
        {"Dover Strait (RP)", "Ushant (RP)", "Cape Finisterre (RP)", "Strait of Gibraltar (RP)",
         "Strait of Sicily (RP)", "Suez Canal (RP)", "Gubal Strait (RP)", "Bab el-Mandeb (RP)", "Dondra Head (RP)",
         "Malacca Strait (RP)", "Singapore Strait (RP)"},
        {"Dover Strait (RP)", "Ushant (RP)", "Cape Finisterre (RP)", "Cape Verde (RP)", "Cape of Good Hope (RP)",
         "Cape Agulhas (RP)", "Sunda Strait (RP)", "Singapore Strait (RP)"}};
    FScripts[{"HOUSTON", "ROTTERDAM"}] = {
        {"Florida Strait (RP)", "Cape Hatteras (RP)", "Ushant (RP)", "Dover Strait (RP)"}};
    FScripts[{"SHANGHAI", "LONG BEACH"}] = {{"Osumi Strait (RP)", "Point Conception (RP)"}};
    FScripts[{"LONG BEACH", "NEW YORK"}] = {
        {"Cabo San Lucas (RP)", "Panama Canal (RP)", "Windward Passage (RP)", "Cape Hatteras (RP)"},
        {"Cabo San Lucas (RP)", "Cape Horn (RP)", "Le Maire Strait (RP)", "Cabo Frio (RP)", "Cape Sao Roque (RP)",
         "Cape Hatteras (RP)"}};
}

std::optional<Place> Routes::Find(const std::string &AName) const
{
    // Names come first; only text that is no known name is tried as a position.
    const auto found = FPlaces.find(Upper(AName));
    if (found != FPlaces.end())
        return found->second;
    static const std::regex position(R"(^\s*([0-9.]+)([NS])\s+([0-9.]+)([EW])\s*$)");
    std::smatch match;
    if (!std::regex_match(AName, match, position))
        return std::nullopt;
    Place place;
    place.Name = AName;
    // South and west turn negative: "35.5S 139.75E" gives -35.5 and 139.75. The place keeps the
    // text as its name and has no way point ID.
    place.Latitude = std::stod(match[1]) * (match[2] == "N" ? 1 : -1);
    place.Longitude = std::stod(match[3]) * (match[4] == "E" ? 1 : -1);
    if (std::abs(place.Latitude) > 90 || std::abs(place.Longitude) > 180)
        return std::nullopt;
    return place;
}

std::vector<Place> Routes::Scripted(const Place &AFrom, const Place &ATo, const ClosedCanals &AClosed) const
{
    const auto forward = FScripts.find({Upper(AFrom.Name), Upper(ATo.Name)});
    const auto backward = FScripts.find({Upper(ATo.Name), Upper(AFrom.Name)});
    // A script written for the other direction serves too, but a forward one wins when both exist.
    const bool reversed = forward == FScripts.end();
    const auto found = reversed ? backward : forward;
    if (found == FScripts.end())
        return {};
    const auto passesClosedCanal = [&](const Script &AScript) {
        const auto passes = [&](const char *ACanal) {
            return std::find(AScript.begin(), AScript.end(), ACanal) != AScript.end();
        };
        return (AClosed.Suez && passes("Suez Canal (RP)")) || (AClosed.Panama && passes("Panama Canal (RP)"))
               || (AClosed.Kiel && passes("Kiel Canal (RP)"));
    };
    // Scripts are tried in their stored order. From LONG BEACH to NEW YORK with Panama closed, the
    // first passes the canal and the second, round Cape Horn, is taken. When none is open the
    // result is empty and Leg falls back to the great circle.
    const auto open = std::find_if_not(found->second.begin(), found->second.end(), passesClosedCanal);
    if (open == found->second.end())
        return {};
    std::vector<Place> points;
    for (const std::string &name : *open)
        points.push_back(*Find(name));
    if (reversed)
        std::reverse(points.begin(), points.end());
    return points;
}

RouteLeg Routes::Leg(const std::string &AFromName, const Place &AFrom, const std::string &AToName, const Place &ATo,
                     const std::vector<Place> &AVia, const ClosedCanals &AClosed) const
{
    std::vector<Place> corners{AFrom};
    // Given points replace the script altogether, and the closed canals then play no part.
    const std::vector<Place> through = AVia.empty() ? Scripted(AFrom, ATo, AClosed) : AVia;
    corners.insert(corners.end(), through.begin(), through.end());
    corners.push_back(ATo);

    RouteLeg leg{AFromName, AToName, {}, 0.0};
    // The start is added once here and each round adds the corner it ends at, so no corner appears
    // twice.
    leg.WayPoints.push_back(AFrom);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const double angle = Angle(corners[i - 1], corners[i]);
        const double length = angle * kEarthRadiusNm;
        // A stretch of 600 miles gives ceil(2.4) = 3 steps, so two points are put in between, 200
        // miles apart. A stretch of 250 miles or less has one step and no added point, so Between
        // is not called for a zero angle here.
        const int steps = std::max(1, static_cast<int>(std::ceil(length / kLongestStepNm)));
        for (int step = 1; step < steps; ++step)
            leg.WayPoints.push_back(Between(corners[i - 1], corners[i], angle, static_cast<double>(step) / steps));
        leg.WayPoints.push_back(corners[i]);
        // Measured from corner to corner, so the rounding of the points in between does not add
        // up; the sum is rounded once, to two decimals.
        leg.Distance += length;
    }
    leg.Distance = std::round(leg.Distance * 100) / 100;
    return leg;
}

RouteLeg Routes::Offshore(const RouteLeg &ALeg, double ADegrees)
{
    RouteLeg shifted = ALeg;
    // A leg of two points has nothing between its ends to move, so it gets a middle point first.
    // Between is worked out before the insertion moves the elements that both references name.
    if (shifted.WayPoints.size() == 2) {
        const Place &from = shifted.WayPoints[0];
        const Place &to = shifted.WayPoints[1];
        shifted.WayPoints.insert(shifted.WayPoints.begin() + 1, Between(from, to, Angle(from, to), 0.5));
    }
    // Needs at least two way points, which Leg always delivers.
    const std::size_t last = shifted.WayPoints.size() - 1;
    for (std::size_t i = 1; i < last; ++i) {
        Place &point = shifted.WayPoints[i];
        // The sine is 0 at both ends and 1 in the middle: with 5 points and a shift of 2 degrees
        // the inner ones move by about 1.41, 2 and 1.41. The latitude stops at the pole.
        if (point.WayPointID == 0)
            point.Latitude = std::min(90.0, point.Latitude + ADegrees * std::sin(kPi * static_cast<double>(i) / last));
    }
    // The old distance no longer fits the moved points, so it is summed anew over all of them.
    shifted.Distance = 0.0;
    for (std::size_t i = 1; i <= last; ++i)
        shifted.Distance += Angle(shifted.WayPoints[i - 1], shifted.WayPoints[i]) * kEarthRadiusNm;
    shifted.Distance = std::round(shifted.Distance * 100) / 100;
    return shifted;
}

} // namespace standin
