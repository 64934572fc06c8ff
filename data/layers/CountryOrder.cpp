/*
 * Turns the borders in a TopoJSON topology into a graph and colours it with seven groups whose
 * sizes are fixed in advance by the record numbers. ReadCountries links countries that share an
 * arc, and Colour fills group 7 first and the other groups greedily, reporting failure when it
 * gets stuck. OrderCountries repeats this with fresh random tie-breaks, checks the result, and
 * deals each group's record numbers to its members. Countries are referred to by their index in
 * the vector from ReadCountries, so that vector must keep its order throughout.
 */
#include "CountryOrder.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>

namespace {

constexpr int kGroups = 7;

// Record numbers of colour groups 1 to 6, as the map control assigns them.
const std::array<std::vector<int>, kGroups - 1> kGroupRecords = {{
    {3,   10,  27,  33,  34,  38,  48,  57,  73,  74,  95,  97,  103, 124, 135,
     154, 157, 158, 160, 177, 180, 184, 186, 191, 197, 198, 214, 238, 247, 249},
    {11, 13, 25, 54, 94, 104, 109, 118, 163, 192, 194, 204, 218, 233, 248, 239, 243, 246},
    {8,   21,  23,  36,  43,  45,  47,  49,  55,  59,  72,  80,  100, 107, 120,
     126, 134, 137, 152, 162, 176, 185, 199, 200, 216, 217, 227, 231, 244},
    {14, 19, 37, 44, 66, 69, 71, 86, 92, 132, 133, 143, 149, 155, 178, 182, 187, 189, 190, 210, 232, 236},
    {15,  22,  26,  28,  39,  40,  42,  52,  53,  60,  63,  64,  65,  70,  82,  85,  111, 115, 121,
     122, 123, 144, 161, 172, 173, 193, 196, 203, 211, 213, 215, 219, 224, 225, 230, 235, 237},
    {56, 62, 78, 102, 145, 150},
}};

// Arcs holds arc numbers without direction; Neighbours holds indices into the vector of countries,
// not record numbers.
struct TCountry
{
    std::string Name;
    std::set<int> Arcs;
    std::set<std::size_t> Neighbours;
};

// Polygons and multipolygons nest their arc lists to different depths, so the recursion descends
// until it meets integers and gathers them in one flat set.
void CollectArcs(const nlohmann::json &AArcs, std::set<int> &AInto)
{
    if (AArcs.is_number_integer()) {
        // For example, -3 becomes 2, so a border that two countries run in opposite directions
        // still counts as one shared arc.
        const int arc = AArcs.get<int>();
        // A negative index names arc ~i run backwards.
        AInto.insert(arc < 0 ? ~arc : arc);
        return;
    }
    for (const nlohmann::json &item : AArcs)
        CollectArcs(item, AInto);
}

std::vector<TCountry> ReadCountries(const nlohmann::json &ATopology, const std::string &AExcludedId)
{
    std::vector<TCountry> countries;
    std::set<std::string> names;
    for (const nlohmann::json &geometry : ATopology.at("objects").at("countries").at("geometries")) {
        if (geometry.contains("id") && geometry["id"].is_string() && geometry["id"].get<std::string>() == AExcludedId)
            continue;
        TCountry country;
        country.Name = geometry.at("properties").at("name").get<std::string>();
        // Names are the keys of the preferred and resulting groups, so a duplicate would make two
        // countries share one entry.
        if (!names.insert(country.Name).second)
            throw std::runtime_error("two countries are named " + country.Name);
        if (geometry.contains("arcs"))
            CollectArcs(geometry["arcs"], country.Arcs);
        countries.push_back(std::move(country));
    }
    // Maps each arc to the countries that use it. As Arcs is a set, a country appears once per
    // arc. Countries that meet only at a point share no arc and do not become neighbours.
    std::map<int, std::vector<std::size_t>> owners;
    for (std::size_t i = 0; i < countries.size(); ++i) {
        for (const int arc : countries[i].Arcs)
            owners[arc].push_back(i);
    }
    for (const auto &[arc, sharing] : owners) {
        for (const std::size_t a : sharing) {
            for (const std::size_t b : sharing) {
                if (a != b)
                    countries[a].Neighbours.insert(b);
            }
        }
    }
    return countries;
}

// Counts how many of the records 1 to ACount fall in each group. For 12 countries, records 3 and
// 10 are group 1, 11 is group 2, 8 is group 3 and the other eight are group 7, giving {2, 1, 1, 0,
// 0, 0, 8}. The counts add up to ACount, so a complete colouring must fill every group exactly.
std::array<int, kGroups> Capacities(int ACount)
{
    std::array<int, kGroups> capacity{};
    for (int record = 1; record <= ACount; ++record)
        ++capacity[static_cast<std::size_t>(ColourGroupOfRecord(record) - 1)];
    return capacity;
}

// Group 7 holds most record numbers, so it takes a large set of countries
// that share no border: those that keep group 7 from the other level first,
// then the ones with fewest neighbours, islands last (they fit anywhere).
void ChooseLargestGroup(const std::vector<TCountry> &ACountries, const std::map<std::string, int> &APreferred,
                        const std::vector<double> &ATieBreak, int ACapacity, std::vector<int> &AGroups)
{
    std::vector<std::size_t> order(ACountries.size());
    std::iota(order.begin(), order.end(), 0);
    // Smaller tuples sort first. Without a preference for group 7, a country with two neighbours
    // starts (1, 0, 2) and precedes an island, which starts (1, 1, 0). The tie-break is a stored
    // number because std::sort needs the same answer each time it compares a pair.
    const auto rank = [&](std::size_t AIndex) {
        const auto preferred = APreferred.find(ACountries[AIndex].Name);
        const bool keeps = preferred != APreferred.end() && preferred->second == kGroups;
        const std::size_t degree = ACountries[AIndex].Neighbours.size();
        return std::make_tuple(keeps ? 0 : 1, degree == 0 ? 1 : 0, degree, ATieBreak[AIndex]);
    };
    std::sort(order.begin(), order.end(), [&](std::size_t A, std::size_t B) { return rank(A) < rank(B); });
    for (const std::size_t i : order) {
        if (ACapacity == 0)
            return;
        // Only group 7 has been handed out at this stage, so no other group needs checking.
        const bool free = std::none_of(ACountries[i].Neighbours.begin(), ACountries[i].Neighbours.end(),
                                       [&](std::size_t n) { return AGroups[n] == kGroups; });
        if (free) {
            AGroups[i] = kGroups;
            --ACapacity;
        }
    }
}

// Saturation-first greedy colouring of the other countries with groups 1 to
// 6 within their places; the generator breaks ties, so that a failed attempt
// can be retried differently.
bool Colour(const std::vector<TCountry> &ACountries, const std::map<std::string, int> &APreferred,
            std::mt19937 &ARandom, std::vector<int> &AGroups)
{
    std::array<int, kGroups> left = Capacities(static_cast<int>(ACountries.size()));
    // Clears what a failed attempt left behind; 0 marks a country that has no group yet.
    AGroups.assign(ACountries.size(), 0);
    std::vector<double> tieBreak(ACountries.size());
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (double &value : tieBreak)
        value = uniform(ARandom);
    ChooseLargestGroup(ACountries, APreferred, tieBreak, left[kGroups - 1], AGroups);
    // Closes group 7 to the loop below. If it was not filled, the other groups have too few places
    // for the remaining countries and the attempt must fail.
    left[kGroups - 1] = 0;
    while (true) {
        std::size_t best = ACountries.size();
        std::tuple<std::size_t, std::size_t, double> bestKey{};
        for (std::size_t i = 0; i < ACountries.size(); ++i) {
            if (AGroups[i] != 0)
                continue;
            std::set<int> used;
            for (const std::size_t n : ACountries[i].Neighbours)
                if (AGroups[n] != 0)
                    used.insert(AGroups[n]);
            // The country with the most distinct groups around it goes first, since it has the
            // fewest choices left; neighbours in groups 2, 2 and 7 count as two. More neighbours,
            // then the random number, decide ties.
            const std::tuple<std::size_t, std::size_t, double> key{used.size(), ACountries[i].Neighbours.size(),
                                                                   tieBreak[i]};
            if (best == ACountries.size() || key > bestKey) {
                best = i;
                bestKey = key;
            }
        }
        // No uncoloured country was found, so the colouring is complete.
        if (best == ACountries.size())
            return true;
        std::array<bool, kGroups> allowed{};
        allowed.fill(true);
        for (const std::size_t n : ACountries[best].Neighbours)
            if (AGroups[n] != 0)
                allowed[static_cast<std::size_t>(AGroups[n] - 1)] = false;
        int chosen = 0;
        const auto preferred = APreferred.find(ACountries[best].Name);
        if (preferred != APreferred.end()) {
            // Preferred groups must lie in 1 to 7, as they index the arrays here. A preference for
            // 7 finds no place left and falls through to the general choice.
            const auto g = static_cast<std::size_t>(preferred->second - 1);
            if (allowed[g] && left[g] > 0)
                chosen = preferred->second;
        }
        // Otherwise the group with the most places left, which keeps the
        // scarce groups for the countries that need them.
        const bool kept = chosen != 0;
        // The strict comparison keeps the lowest group on a tie: with places {2, 2, 1, 0, 0, 0}
        // and all groups allowed, group 1 is chosen.
        for (std::size_t g = 0; g < kGroups - 1 && !kept; ++g) {
            if (allowed[g] && left[g] > 0 && (chosen == 0 || left[g] > left[static_cast<std::size_t>(chosen - 1)]))
                chosen = static_cast<int>(g) + 1;
        }
        // Earlier choices are not undone; the caller starts again with new tie-breaks.
        if (chosen == 0)
            return false;
        AGroups[best] = chosen;
        --left[static_cast<std::size_t>(chosen - 1)];
    }
}

} // namespace

int ColourGroupOfRecord(int ARecord)
{
    for (std::size_t g = 0; g < kGroupRecords.size(); ++g) {
        if (std::find(kGroupRecords[g].begin(), kGroupRecords[g].end(), ARecord) != kGroupRecords[g].end())
            return static_cast<int>(g) + 1;
    }
    return kGroups;
}

TCountryOrder OrderCountries(const nlohmann::json &ATopology, const std::string &AExcludedId,
                             const std::map<std::string, int> &APreferred)
{
    const std::vector<TCountry> countries = ReadCountries(ATopology, AExcludedId);
    // The fixed seed lets the same build repeat its result for the same input. The generator is
    // shared by the attempts, so each one draws different tie-breaks.
    std::mt19937 random(20260101u);
    std::vector<int> groups;
    bool coloured = false;
    // The first 100 attempts try to honour the preferences; the next 100 drop them, as a valid
    // colouring matters more than a kept colour.
    for (int attempt = 0; attempt < 200 && !coloured; ++attempt)
        coloured = Colour(countries, attempt < 100 ? APreferred : std::map<std::string, int>{}, random, groups);
    if (!coloured)
        throw std::runtime_error("no order gives neighbouring countries different colour groups");
    // Checks the finished colouring against the borders independently of how it was found.
    for (std::size_t i = 0; i < countries.size(); ++i) {
        for (const std::size_t n : countries[i].Neighbours) {
            if (groups[i] == groups[n])
                throw std::runtime_error(countries[i].Name + " and " + countries[n].Name + " share a colour group");
        }
    }

    // Each group's countries take that group's record numbers in their source order.
    std::array<std::vector<std::size_t>, kGroups> members;
    for (std::size_t i = 0; i < countries.size(); ++i)
        members[static_cast<std::size_t>(groups[i] - 1)].push_back(i);
    // Position of the next unused member in each group. Records 1, 2 and 3 belong to groups 7, 7
    // and 1, so they take the first and second members of group 7 and then the first of group 1.
    // Each group has as many members as record numbers, so at() stays in range.
    std::array<std::size_t, kGroups> next{};
    TCountryOrder order;
    for (int record = 1; record <= static_cast<int>(countries.size()); ++record) {
        const auto g = static_cast<std::size_t>(ColourGroupOfRecord(record) - 1);
        const TCountry &country = countries[members[g].at(next[g]++)];
        order.Names.push_back(country.Name);
        order.Groups[country.Name] = static_cast<int>(g) + 1;
    }
    return order;
}
