#include "InstallationTestSupport.h"
#include "mtLLZFile.h"
#include "mtPGNFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

// The area files that the build writes beside the program, read as the map
// and the distance calculation read them.

namespace {

struct Place
{
    const char *Name;
    double Latitude;
    double Longitude;
};

// Even-odd ray casting, independent of the program's own point tests.
bool Inside(const TGeoPolygon &APolygon, double ALongitude, double ALatitude)
{
    bool inside = false;
    for (std::size_t i = 0, j = APolygon.size() - 1; i < APolygon.size(); j = i++) {
        const TGeoPoint &a = APolygon[i];
        const TGeoPoint &b = APolygon[j];
        if ((a.Latitude > ALatitude) != (b.Latitude > ALatitude)
            && ALongitude
                   < a.Longitude + (ALatitude - a.Latitude) * (b.Longitude - a.Longitude) / (b.Latitude - a.Latitude))
            inside = !inside;
    }
    return inside;
}

bool InsideAny(const std::vector<TPolyData> &AAreas, const Place &APlace, int AClassNo = 0)
{
    for (const TPolyData &area : AAreas) {
        if ((AClassNo == 0 || area.ClassNo == AClassNo) && Inside(area.Polygon, APlace.Longitude, APlace.Latitude))
            return true;
    }
    return false;
}

double Cross(const TGeoPoint &O, const TGeoPoint &A, const TGeoPoint &B)
{
    return (A.Longitude - O.Longitude) * (B.Latitude - O.Latitude)
           - (A.Latitude - O.Latitude) * (B.Longitude - O.Longitude);
}

bool ProperlyCross(const TGeoPoint &A, const TGeoPoint &B, const TGeoPoint &C, const TGeoPoint &D)
{
    const double d1 = Cross(C, D, A), d2 = Cross(C, D, B), d3 = Cross(A, B, C), d4 = Cross(A, B, D);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Simple rings that never span the date line: the planar tests of the ECA
// split and the map's rhumb-line outlines rely on both.
void ExpectWellFormed(const std::vector<TPolyData> &AAreas, const char *AFile)
{
    for (std::size_t p = 0; p < AAreas.size(); ++p) {
        const TGeoPolygon &ring = AAreas[p].Polygon;
        ASSERT_GE(ring.size(), 3u) << AFile << " " << p;
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            const TGeoPoint &a = ring[i];
            const TGeoPoint &b = ring[(i + 1) % n];
            EXPECT_LT(std::abs(a.Longitude - b.Longitude), 180.0) << AFile << " polygon " << p << " edge " << i;
            for (std::size_t j = i + 2; j < n; ++j) {
                if (i == 0 && j == n - 1)
                    continue;
                EXPECT_FALSE(ProperlyCross(a, b, ring[j], ring[(j + 1) % n]))
                    << AFile << " polygon " << p << " edges " << i << " and " << j;
            }
        }
    }
}

std::vector<TPolyData> Areas(const char *AName)
{
    TmtPGNFile file;
    file.LoadFromFile(InstalledFile(QLatin1String(AName)), false);
    return file.PolyDatas();
}

} // namespace

TEST(FilesSampleData, EveryAreaFileIsWellFormedWithTheClassesTheLayersDraw)
{
    const struct
    {
        const char *name;
        std::size_t count;
        int classNo;
        const char *title;
    } files[] = {
        {"seca2.pgn", 7, 52, "SECA"},
        {"localeca.pgn", 4, 59, "Local ECA"},
        {"localeca2.pgn", 4, 69, "China Territorial Waters"},
        {"jwc.pgn", 22, 83, "JWC Area"},
        {"iwl.pgn", 20, 55, "IWL Area1"},
        {"piracy.pgn", 1, 63, "Somalia Piracy Area"},
        {"jwcsafe.pgn", 1, 73, "JWC Safety Zone"},
        {"hra.pgn", 1, 91, "HRA"},
        {"erz.pgn", 1, 92, "ERZ"},
        {"woa.pgn", 3, 93, "WOA"},
        {"inl.pgn", 26, 57, "INL Area"},
        {"inlinusa.pgn", 3, 58, "INL Area in USA"},
        {"iwlinusa.pgn", 3, 61, "IWL Area in USA"},
    };
    for (const auto &f : files) {
        const std::vector<TPolyData> areas = Areas(f.name);
        ASSERT_EQ(areas.size(), f.count) << f.name;
        for (const TPolyData &area : areas) {
            EXPECT_EQ(area.ClassNo, f.classNo) << f.name;
            EXPECT_EQ(area.Title, QLatin1String(f.title)) << f.name;
        }
        ExpectWellFormed(areas, f.name);
    }
}

TEST(FilesSampleData, EcaFilesFillTheThreeListsOfOneComponent)
{
    // As the map's ECA layer loads them into the polygon file it is lent.
    TmtPGNFile file;
    file.LoadFromFile(InstalledFile(QStringLiteral("seca2.pgn")), TmtPGNFile::kIMOECA, false);
    file.LoadFromFile(InstalledFile(QStringLiteral("localeca.pgn")), TmtPGNFile::kLocalECA, false);
    file.LoadFromFile(InstalledFile(QStringLiteral("localeca2.pgn")), TmtPGNFile::kLocalECA, true);
    TmtPolygonList list;
    file.GetSECAArrayListByType(TmtPGNFile::kIMOECA, list, false);
    EXPECT_EQ(list.size(), 7u);
    file.GetSECAArrayListByType(TmtPGNFile::kIMOAndLocalECA, list, true);
    EXPECT_EQ(list.size(), 15u);
}

TEST(FilesSampleData, EmissionControlAreasHoldTheirPortsAndNoOthers)
{
    const std::vector<TPolyData> imo = Areas("seca2.pgn");
    const Place inside[] = {
        {"Rotterdam", 51.9, 4.3},        {"Hamburg", 53.55, 9.97},        {"Antwerp", 51.23, 4.4},
        {"Felixstowe", 51.95, 1.3},      {"Le Havre", 49.48, 0.1},        {"Bergen", 60.39, 5.32},
        {"Gdansk", 54.4, 18.65},         {"St Petersburg", 59.93, 30.3},  {"Stockholm", 59.33, 18.07},
        {"Helsinki", 60.16, 24.95},      {"Kiel", 54.33, 10.15},          {"Gothenburg", 57.7, 11.9},
        {"Los Angeles", 33.73, -118.25}, {"Oakland", 37.8, -122.3},       {"Seattle", 47.6, -122.34},
        {"Vancouver", 49.29, -123.1},    {"New York", 40.6, -74.0},       {"Houston", 29.75, -95.3},
        {"Halifax", 44.65, -63.57},      {"Miami", 25.77, -80.17},        {"Honolulu", 21.3, -157.86},
        {"San Juan", 18.47, -66.1},      {"Christiansted", 17.75, -64.7}, {"Gibraltar", 36.13, -5.35},
        {"Tanger Med", 35.88, -5.5},     {"Barcelona", 41.35, 2.17},      {"Genoa", 44.4, 8.92},
        {"Piraeus", 37.93, 23.62},       {"Port Said", 31.27, 32.3},      {"Izmit", 40.77, 29.92},
    };
    for (const Place &place : inside)
        EXPECT_TRUE(InsideAny(imo, place)) << place.Name;
    const Place outside[] = {
        {"Singapore", 1.26, 103.8},   {"Lisbon", 38.7, -9.14},    {"Cadiz", 36.53, -6.28},
        {"Constanta", 44.17, 28.65},  {"Suez", 29.97, 32.55},     {"Istanbul, north of 41 N", 41.02, 28.97},
        {"Liverpool", 53.4, -3.0},    {"Dublin", 53.35, -6.2},    {"Brest", 48.38, -4.49},
        {"Ensenada", 31.86, -116.62}, {"Bermuda", 32.3, -64.78},  {"Nassau", 25.06, -77.35},
        {"Havana", 23.14, -82.36},    {"Montreal", 45.5, -73.55}, {"Shanghai", 31.35, 121.5},
    };
    for (const Place &place : outside)
        EXPECT_FALSE(InsideAny(imo, place)) << place.Name;

    // The map's five "ECA" labels stand inside the areas.
    const Place labels[] = {{"ECA", 58.15, 3.0},
                            {"ECA", 58.15, 20.5},
                            {"ECA", 41.43443, -126.30627833},
                            {"ECA", 44.041769, -58.326307},
                            {"ECA", 18.303804, -157.45497}};
    for (const Place &label : labels)
        EXPECT_TRUE(InsideAny(imo, label)) << label.Latitude << " " << label.Longitude;

    EXPECT_TRUE(InsideAny(Areas("localeca.pgn"), {"Local ECA", 31.9432898148148, 120.810744259259}));
    const std::vector<TPolyData> china = Areas("localeca2.pgn");
    EXPECT_TRUE(InsideAny(china, {"China Territorial Waters", 30.4220864814815, 122.713147592593}));
    for (const Place &port : {Place{"Tianjin", 38.98, 117.75}, Place{"Yangshan", 30.62, 122.05},
                              Place{"Xiamen", 24.45, 118.07}, Place{"Haikou", 20.05, 110.3}})
        EXPECT_TRUE(InsideAny(china, port)) << port.Name;
    EXPECT_FALSE(InsideAny(china, {"Busan", 35.1, 129.05}));
}

TEST(FilesSampleData, AreasMatchWhatTheMapSaysOfThemByIndex)
{
    // The map describes a JWC area by its index in the file.
    const std::vector<TPolyData> jwc = Areas("jwc.pgn");
    const struct
    {
        std::size_t index;
        Place port;
    } listed[] = {
        {0, {"Latakia", 35.52, 35.78}},    {3, {"Aden", 12.8, 44.98}},       {4, {"Maracaibo", 10.65, -71.6}},
        {5, {"Karachi", 24.85, 67.0}},     {8, {"Lagos", 6.45, 3.4}},        {9, {"Bandar Abbas", 27.18, 56.28}},
        {10, {"Pemba", -12.97, 40.5}},     {12, {"Murmansk", 68.97, 33.08}}, {16, {"Vladivostok", 43.1, 131.9}},
        {21, {"Port Sudan", 19.6, 37.22}},
    };
    for (const auto &l : listed)
        EXPECT_TRUE(Inside(jwc[l.index].Polygon, l.port.Longitude, l.port.Latitude)) << l.port.Name;

    const std::vector<TPolyData> piracy = Areas("piracy.pgn");
    EXPECT_TRUE(InsideAny(piracy, {"Gulf of Aden", 12.5, 48.0}));
    EXPECT_FALSE(InsideAny(piracy, {"Hargeisa", 9.56, 44.06}));

    // The warranty-limit labels of the map stand inside the limits.
    const std::vector<TPolyData> iwl = Areas("iwl.pgn");
    const Place iwlLabels[] = {
        {"IWL1-A-1", 57.7847977777778, -86.3455459259259},  {"IWL1-C", 67.4460909259259, -32.615142037037},
        {"IWL1-D", 58.7845964814815, -149.74678},           {"IWL2-B", 60.0717038888889, 29.2991137037037},
        {"IWL3", 75.3401614814815, -0.846067777777778},     {"IWL4 ", 50.8899435185185, 148.930637037037},
        {"IWL5", -46.2834687037037, 52.6141546296296},      {"IWL5", -48.275812962963, 69.0267224074074},
        {"IWL 1-A-2", 48.5442933333333, -61.0290955555556},
    };
    for (const Place &label : iwlLabels)
        EXPECT_TRUE(InsideAny(iwl, label)) << label.Name;
}

TEST(FilesSampleData, LoadLineZonesCarryEveryClassAndHoldTheirLabels)
{
    TmtLLZFile file;
    ASSERT_TRUE(file.LoadFromFile(InstalledFile(QStringLiteral("llz.dat")), false));
    const std::vector<TLLZone> &zones = file.LLZones();
    std::set<int> classes;
    for (const TLLZone &zone : zones) {
        classes.insert(zone.ClassNo);
        EXPECT_FALSE(zone.Title.isEmpty());
    }
    std::set<int> expected;
    for (int c = 2; c <= 22; ++c)
        expected.insert(c);
    EXPECT_EQ(classes, expected);
    ExpectWellFormed(zones, "llz.dat");

    // Each of the map's zone labels lies in a zone of the class it names.
    const struct
    {
        Place label;
        int classNo;
    } labels[] = {
        {{"Summer Zone", -24.19, 74.55}, 3},
        {{"Summer Zone", -28.92, -19.19}, 3},
        {{"Summer Zone", 29.99, 178.69}, 3},
        {{"Summer Zone", 28.61, -49.07}, 3},
        {{"EAST SEA WINTER SEASONAL AREA", 41.55, 133.61}, 19},
        {{"Summer Zone", -27.37, -146.57}, 3},
        {{"EAST UNITED STATES WINTER SEASONAL AREA", 36.97, -74.19}, 14},
        {{"MEDITERRANEAN SEA WINTER SEASONAL AREA", 41.77, 5.91}, 16},
        {{"BALTIC SEA WINTER SEASONAL AREA", 58.72, 20.49}, 18},
        {{"Southern Winter Seasonal Zone", -53.5, 32.89}, 2},
        {{"SOUTHERN WINTER SEASONAL ZONE", -53.5, -124.75}, 2},
        {{"Tropical Zone", 0.35, 71.19}, 7},
        {{"Tropical Zone", -4.59, -15.34}, 7},
        {{"NORTH PACIFIC SEASONAL TROPICAL AREA B", 22.65, -108.75}, 9},
        {{"NORTH PACIFIC SEASONAL TROPICAL AREA A", 19.51, -165.54}, 8},
        {{"SOUTH INDIAN OCEAN SEASONAL TROPICAL AREA A", -12.47, 50.71}, 6},
        {{"SOUTH INDIAN OCEAN SEASONAL TROPICAL AREA B", -12.85, 86.69}, 5},
        {{"SOUTH PACIFIC SEASONAL TROPICAL AREA A", -13.79, 138.89}, 4},
        {{"SOUTH PACIFIC SEASONAL TROPICAL AREA B", -15.72, -172.85}, 4},
        {{"CHINA SEA SEASONAL TROPICAL AREA", 15.89, 113.76}, 13},
        {{"NORTH ATLANTIC SEASONAL TROPICAL AREA", 15.54, -50.14}, 10},
        {{"NORTH ATLANTIC WINTER SEASONAL AREA", 44.79, -65.22}, 15},
        {{"ARABIAN SEA SEASONAL TROPICAL AREA", 17.26, 61.56}, 11},
        {{"BAY OF BENGAL SEASONAL TROPICAL AREA", 14.48, 89.18}, 12},
        {{"North Atlantic Winter Seasonal Zone II", 40.77, -37.04}, 22},
        {{"NORTH ATLANTC WINTER SEASONAL ZONE I", 55.65, -33.42}, 21},
        {{"NORTH PACIFIC WINTER SEASONAL ZONE", 44.86, 177.92}, 20},
        {{"BLACK SEA WINTER SEASONAL AREA", 45.2881948148148, 31.2874551851852}, 17},
    };
    for (const auto &l : labels)
        EXPECT_TRUE(InsideAny(zones, l.label, l.classNo)) << l.label.Name;
}
