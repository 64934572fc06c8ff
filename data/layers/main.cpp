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

#include "CountryOrder.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <fstream>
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
               "       distance_layer_sources usareas <areas.json> <features.geojson>\n",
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
    } catch (const std::exception &error) {
        std::fprintf(stderr, "distance_layer_sources: %s\n", error.what());
        return 1;
    }
    return Usage();
}
