#pragma once

// The map colours a country by its record number: six fixed lists of record
// numbers name colour groups 1 to 6, every other number is group 7. This unit
// chooses the order of the countries so that no two countries that share a
// border get the same colour.

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

struct TCountryOrder
{
    // Country names in record order (record 1 first).
    std::vector<std::string> Names;
    // Colour group (1..7) of each country by name.
    std::map<std::string, int> Groups;
};

// The colour group of record number ARecord (from 1).
int ColourGroupOfRecord(int ARecord);

// Orders the countries of a TopoJSON topology (object "countries"; features
// identified by their "name" property) without the features whose "id" is
// AExcludedId. Countries named in APreferred keep that group where the
// borders allow it. Throws std::runtime_error when no colouring is found.
TCountryOrder OrderCountries(const nlohmann::json &ATopology, const std::string &AExcludedId,
                             const std::map<std::string, int> &APreferred);
