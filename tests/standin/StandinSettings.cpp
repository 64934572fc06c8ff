/*
 * Reads keys and the ship-net token from an INI file and refuses bad settings with an exception
 * naming the file and setting. ReadValues flattens the file into "section/name" entries, Value
 * fetches a required one, and Hex turns digits into a fixed-size array.
 */
#include "StandinSettings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <stdexcept>

namespace standin {

namespace {

std::string Trim(const std::string &AText)
{
    const auto first = std::find_if_not(AText.begin(), AText.end(), [](unsigned char c) { return std::isspace(c); });
    // The reverse search ends just past the last visible character: "  ab " gives positions 2 and
    // 4. For blank text first is not before last.base(), so the result is empty.
    const auto last = std::find_if_not(AText.rbegin(), AText.rend(), [](unsigned char c) { return std::isspace(c); });
    return first < last.base() ? std::string(first, last.base()) : std::string();
}

template <std::size_t N>
std::array<std::uint8_t, N> Hex(const std::string &APath, const std::string &AName, const std::string &AText)
{
    // The digits are checked first because std::stoi would also accept a sign or leading space. N
    // = 16 needs exactly 32 digits; "1f" becomes 31.
    if (AText.size() != 2 * N
        || !std::all_of(AText.begin(), AText.end(), [](unsigned char c) { return std::isxdigit(c); }))
        throw std::runtime_error(APath + ": " + AName + " is not " + std::to_string(N)
                                 + " bytes of hexadecimal digits");
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i)
        bytes[i] = static_cast<std::uint8_t>(std::stoi(AText.substr(2 * i, 2), nullptr, 16));
    return bytes;
}

std::map<std::string, std::string> ReadValues(const std::string &AIniPath)
{
    std::ifstream file(AIniPath);
    if (!file)
        throw std::runtime_error(AIniPath + ": the file cannot be read");
    std::map<std::string, std::string> values;
    std::string section;
    for (std::string line; std::getline(file, line);) {
        // Trimming also removes the carriage return of a CRLF line, which would otherwise end up
        // in the value.
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = Trim(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t equals = line.find('=');
        // Only the first '=' splits, and a repeated name keeps its last value. A ';' after a value
        // belongs to it.
        if (equals != std::string::npos)
            values[section + "/" + Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
    }
    return values;
}

std::string Value(const std::string &AIniPath, const std::map<std::string, std::string> &AValues,
                  const std::string &AName)
{
    const auto found = AValues.find(AName);
    if (found == AValues.end())
        throw std::runtime_error(AIniPath + ": " + AName + " is missing");
    return found->second;
}

} // namespace

EnvelopeKeys ReadEnvelopeKeys(const std::string &AIniPath)
{
    const std::map<std::string, std::string> values = ReadValues(AIniPath);
    const auto value = [&](const std::string &AName) { return Value(AIniPath, values, AName); };
    EnvelopeKeys keys;
    keys.MainKey = Hex<32>(AIniPath, "Service/MainKey", value("Service/MainKey"));
    keys.FixedIV = Hex<16>(AIniPath, "Service/FixedIV", value("Service/FixedIV"));
    return keys;
}

WayPointKey ReadWayPointKey(const std::string &AIniPath)
{
    return Hex<48>(AIniPath, "RouteFiles/WayPointKey", Value(AIniPath, ReadValues(AIniPath), "RouteFiles/WayPointKey"));
}

std::string ReadShipNetToken(const std::string &AIniPath)
{
    const std::string token = Value(AIniPath, ReadValues(AIniPath), "Service/ShipNetToken");
    // An empty token would equal the missing sessionId of a GETDIST request and let it pass
    // without a session.
    if (token.empty())
        throw std::runtime_error(AIniPath + ": Service/ShipNetToken is empty");
    return token;
}

} // namespace standin
