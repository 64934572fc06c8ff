// Prepares the public map sources for ogr2ogr, which writes the shapefiles of
// the installation's "layers" folder (see CMakeLists.txt beside this file):
//
//   distance_layer_sources countries <countries-10m.json> <countries-110m.json> <world.sql> <world_l1.sql>
//       the record order of the two country files, as SQL for ogr2ogr's SQLite dialect
//   distance_layer_sources polygons <collection.geo.json> <features.geojson>
//       one feature per polygon of a GeoJSON geometry collection, so that the
//       map loads and clips each on its own
//   distance_layer_sources usareas <areas.json> <features.geojson>
//       the United States emission control areas of an area source
//   distance_layer_sources countrynames <CountryNames.txt> <countries.geojson> <CountryNames.txt of the layers>
//       the map's country name labels, each placed well inside its country's
//       largest part unless the table gives the place

#include "CountryOrder.h"
#include "LabelPoint.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <vector>
#include <stdexcept>
#include <string>

namespace {

// Antarctica has files of its own.
const std::string kAntarcticaId = "010";

int Usage()
{
    std::fputs("usage: distance_layer_sources countries <countries-10m.json> <countries-110m.json> <world.sql> "
               "<world_l1.sql>\n"
               "       distance_layer_sources polygons <collection.geo.json> <features.geojson>\n"
               "       distance_layer_sources usareas <areas.json> <features.geojson>\n"
               "       distance_layer_sources countrynames <table> <countries.geojson> <labels>\n",
               stderr);
    return 2;
}

nlohmann::json ReadJson(const std::string &APath)
{
    std::ifstream file(APath, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot open " + APath);
    return nlohmann::json::parse(file);
}

// Written whole to a temporary name and renamed, so that a failed run leaves
// no half file for the next build step to take.
void WriteText(const std::string &APath, const std::string &AText)
{
    const std::string temporary = APath + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << AText;
        file.flush();
        if (!file)
            throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), APath.c_str()) != 0)
        throw std::runtime_error("cannot rename " + temporary + " to " + APath);
}

std::string SqlText(const std::string &AText)
{
    std::string quoted = "'";
    for (const char c : AText) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

// The name comes first: it is the attribute field 0 that gives titles.
std::string OrderSql(const TCountryOrder &AOrder)
{
    std::string sql = "SELECT name, id, geometry FROM countries WHERE coalesce(id, '') <> " + SqlText(kAntarcticaId)
                      + "\nORDER BY CASE name";
    for (std::size_t i = 0; i < AOrder.Names.size(); ++i)
        sql += "\n  WHEN " + SqlText(AOrder.Names[i]) + " THEN " + std::to_string(i + 1);
    return sql + "\nEND\n";
}

int Countries(const std::string &ADetailed, const std::string &ASimple, const std::string &ADetailedSql,
              const std::string &ASimpleSql)
{
    const TCountryOrder detailed = OrderCountries(ReadJson(ADetailed), kAntarcticaId, {});
    // The simplified level keeps each country's colour where its borders allow,
    // so that zooming out does not repaint the map.
    const TCountryOrder simple = OrderCountries(ReadJson(ASimple), kAntarcticaId, detailed.Groups);
    int kept = 0;
    for (const auto &[name, group] : simple.Groups) {
        const auto found = detailed.Groups.find(name);
        kept += found != detailed.Groups.end() && found->second == group ? 1 : 0;
    }
    WriteText(ADetailedSql, OrderSql(detailed));
    WriteText(ASimpleSql, OrderSql(simple));
    std::printf("countries: %zu and %zu records; %d of the simplified keep their detailed colour\n",
                detailed.Names.size(), simple.Names.size(), kept);
    return 0;
}

nlohmann::json Feature(const std::string &AName, nlohmann::json AGeometry)
{
    return {{"type", "Feature"}, {"properties", {{"name", AName}}}, {"geometry", std::move(AGeometry)}};
}

void AddPolygons(const nlohmann::json &AGeometry, nlohmann::json &AFeatures)
{
    const std::string type = AGeometry.at("type").get<std::string>();
    if (type == "GeometryCollection") {
        for (const nlohmann::json &member : AGeometry.at("geometries"))
            AddPolygons(member, AFeatures);
    } else if (type == "MultiPolygon") {
        for (const nlohmann::json &polygon : AGeometry.at("coordinates"))
            AFeatures.push_back(Feature("", {{"type", "Polygon"}, {"coordinates", polygon}}));
    } else if (type == "Polygon") {
        AFeatures.push_back(Feature("", AGeometry));
    } else {
        throw std::runtime_error("a " + type + " where polygons were expected");
    }
}

int Polygons(const std::string &ASource, const std::string &AOutput)
{
    nlohmann::json features = nlohmann::json::array();
    AddPolygons(ReadJson(ASource), features);
    WriteText(AOutput, nlohmann::json{{"type", "FeatureCollection"}, {"features", features}}.dump());
    std::printf("%s: %zu polygons\n", AOutput.c_str(), features.size());
    return 0;
}

bool IsUnitedStatesArea(const std::string &AName)
{
    return AName.rfind("North American area", 0) == 0 || AName.rfind("United States", 0) == 0;
}

int UnitedStatesAreas(const std::string &ASource, const std::string &AOutput)
{
    const nlohmann::json source = ReadJson(ASource);
    nlohmann::json features = nlohmann::json::array();
    for (const nlohmann::json &area : source.at("areas")) {
        const std::string name = area.at("name").get<std::string>();
        if (!IsUnitedStatesArea(name))
            continue;
        nlohmann::json ring = area.at("points");
        if (ring.empty())
            throw std::runtime_error(name + " has no points");
        if (ring.front() != ring.back())
            ring.push_back(ring.front());
        features.push_back(Feature(name, {{"type", "Polygon"}, {"coordinates", {ring}}}));
    }
    if (features.empty())
        throw std::runtime_error(ASource + " holds no United States area");
    WriteText(AOutput, nlohmann::json{{"type", "FeatureCollection"}, {"features", features}}.dump(1));
    std::printf("%s: %zu areas\n", AOutput.c_str(), features.size());
    return 0;
}

// Rings that cross the date line jump from +180 to -180; each point is
// taken on the side of the longitude before it, so that the ring is whole
// (its longitudes may then pass 180).
labelpoint::TPolygon PolygonOf(const nlohmann::json &ARings)
{
    labelpoint::TPolygon polygon;
    for (const nlohmann::json &ring : ARings) {
        labelpoint::TRing points;
        for (const nlohmann::json &point : ring) {
            double longitude = point.at(0).get<double>();
            const double previous = !points.empty()    ? points.back()[0]
                                    : !polygon.empty() ? polygon.front().front()[0]
                                                       : longitude;
            while (longitude - previous > 180.0)
                longitude -= 360.0;
            while (previous - longitude > 180.0)
                longitude += 360.0;
            points.push_back({longitude, point.at(1).get<double>()});
        }
        polygon.push_back(std::move(points));
    }
    return polygon;
}

// The polygons of each country of a GeoJSON feature collection, by name.
std::map<std::string, std::vector<labelpoint::TPolygon>> CountryParts(const nlohmann::json &AFeatures)
{
    std::map<std::string, std::vector<labelpoint::TPolygon>> parts;
    for (const nlohmann::json &feature : AFeatures.at("features")) {
        const nlohmann::json &geometry = feature.at("geometry");
        if (geometry.is_null())
            continue;
        std::vector<labelpoint::TPolygon> &country = parts[feature.at("properties").at("name").get<std::string>()];
        const std::string type = geometry.at("type").get<std::string>();
        if (type == "Polygon")
            country.push_back(PolygonOf(geometry.at("coordinates")));
        else if (type == "MultiPolygon")
            for (const nlohmann::json &polygon : geometry.at("coordinates"))
                country.push_back(PolygonOf(polygon));
    }
    return parts;
}

std::vector<std::string> SplitFields(const std::string &ALine)
{
    std::vector<std::string> fields(1);
    for (const char c : ALine) {
        if (c == '|')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

std::string LabelLine(const std::string &ALevel, const std::string &AName, double ALatitude, double ALongitude)
{
    char position[64];
    std::snprintf(position, sizeof position, "%.6f\t%.6f", ALatitude, ALongitude);
    return ALevel + "\t" + AName + "\t" + position + "\n";
}

// Each row "level|name|where": where is empty (Natural Earth's country of
// that name), another Natural Earth name, or "@LATITUDE,LONGITUDE".
int CountryNames(const std::string &ATable, const std::string &ACountries, const std::string &AOut)
{
    const auto parts = CountryParts(ReadJson(ACountries));
    std::ifstream table(ATable, std::ios::binary);
    if (!table)
        throw std::runtime_error("cannot open " + ATable);
    std::string labels;
    std::string line;
    for (int number = 1; std::getline(table, line); ++number) {
        if (line.empty() || line.front() == '#')
            continue;
        const std::vector<std::string> fields = SplitFields(line);
        const std::string where = ATable + " line " + std::to_string(number);
        if (fields.size() != 3 || fields[0].empty() || fields[1].empty())
            throw std::runtime_error(where + ": expected level|name|where");
        if (!fields[2].empty() && fields[2].front() == '@') {
            double latitude = 0.0, longitude = 0.0;
            if (std::sscanf(fields[2].c_str() + 1, "%lf,%lf", &latitude, &longitude) != 2)
                throw std::runtime_error(where + ": expected @LATITUDE,LONGITUDE");
            labels += LabelLine(fields[0], fields[1], latitude, longitude);
            continue;
        }
        const std::string country = fields[2].empty() ? fields[1] : fields[2];
        const auto found = parts.find(country);
        if (found == parts.end() || found->second.empty())
            throw std::runtime_error(where + ": no country \"" + country + "\" in " + ACountries);
        labelpoint::TPoint place{};
        try {
            place = labelpoint::PoleOfInaccessibility(labelpoint::LargestPart(found->second));
        } catch (const std::invalid_argument &error) {
            throw std::runtime_error(where + ": \"" + country + "\": " + error.what()
                                     + "; give the place as @LATITUDE,LONGITUDE");
        }
        const double longitude = place[0] > 180.0 ? place[0] - 360.0 : place[0] < -180.0 ? place[0] + 360.0 : place[0];
        labels += LabelLine(fields[0], fields[1], place[1], longitude);
    }
    WriteText(AOut, labels);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        if (arguments.size() == 5 && arguments[0] == "countries")
            return Countries(arguments[1], arguments[2], arguments[3], arguments[4]);
        if (arguments.size() == 3 && arguments[0] == "polygons")
            return Polygons(arguments[1], arguments[2]);
        if (arguments.size() == 3 && arguments[0] == "usareas")
            return UnitedStatesAreas(arguments[1], arguments[2]);
        if (arguments.size() == 4 && arguments[0] == "countrynames")
            return CountryNames(arguments[1], arguments[2], arguments[3]);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "distance_layer_sources: %s\n", error.what());
        return 1;
    }
    return Usage();
}
