/*
 * Keeps each user's ports in memory and answers list, add, modify and delete requests on them.
 * Answer takes the lock and passes the request to one handler, which parses the JSON, checks its
 * shape, then the user's data, and changes ports only when every check has passed. A refused
 * request therefore leaves the ports as they were. The private handlers and the name check rely on
 * the lock that Answer already holds.
 */
#include "StandinCustomPorts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace standin {

namespace {

std::int64_t NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The text is a copy, so the stored name keeps its case. The characters go through unsigned char
// because tolower is undefined for negative values.
std::string Lower(std::string AText)
{
    std::transform(AText.begin(), AText.end(), AText.begin(),
                   [](unsigned char AChar) { return static_cast<char>(std::tolower(AChar)); });
    return AText;
}

CustomPortAnswer BadRequest()
{
    return {210, "Bad request", std::nullopt};
}

// A port object as the client sends it: every member present with its type.
bool IsPortObject(const nlohmann::json &AValue)
{
    // Each contains has to come before its lookup, because [] on a const object must not be given
    // a missing key. A portID of 5.0 is refused, as it is not an integer; the coordinates may be
    // whole or fractional.
    return AValue.is_object() && AValue.contains("portID") && AValue["portID"].is_number_integer()
           && AValue.contains("portName") && AValue["portName"].is_string() && AValue.contains("userID")
           && AValue["userID"].is_string() && AValue.contains("longitude") && AValue["longitude"].is_number()
           && AValue.contains("latitude") && AValue["latitude"].is_number() && AValue.contains("timezone")
           && AValue["timezone"].is_number() && AValue.contains("remark") && AValue["remark"].is_string();
}

} // namespace

// Callers need to ask this first: Answer treats every name it does not compare as a delete.
bool CustomPorts::Handles(const std::string &AMethod)
{
    return AMethod == "GetCustomPortList" || AMethod == "AddCustomPort" || AMethod == "ModifyCustomPort"
           || AMethod == "DeleteCustomPort";
}

// Ports already kept stay even if the new maximum is lower; only later adds are refused.
void CustomPorts::SetMaxCount(int AValue)
{
    std::lock_guard lock(FMutex);
    FMaxCount = AValue;
}

// FNextID is not set back, so an id given out before a reset is not given out again.
void CustomPorts::Reset()
{
    std::lock_guard lock(FMutex);
    FPorts.clear();
    FMaxCount = kDefaultMaxCount;
}

CustomPortAnswer CustomPorts::Answer(const std::string &AMethod, const std::string &AUser,
                                     const std::string &ARequestJson)
{
    // Held for the whole request, so that checks and change are one step. The mutex is not
    // recursive: a handler must not call SetMaxCount, Reset or Answer.
    std::lock_guard lock(FMutex);
    if (AMethod == "GetCustomPortList")
        return List(AUser);
    if (AMethod == "AddCustomPort")
        return Add(AUser, ARequestJson);
    if (AMethod == "ModifyCustomPort")
        return Modify(AUser, ARequestJson);
    return Delete(AUser, ARequestJson);
}

// AExceptID lets a port keep its own name, or change only its case, when it is modified. Add
// passes 0, which matches no port because ids start at 1001.
bool CustomPorts::NameTaken(const std::string &AUser, const std::string &AName, std::int32_t AExceptID) const
{
    const auto found = FPorts.find(AUser);
    if (found == FPorts.end())
        return false;
    const std::string name = Lower(AName);
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const Port &APort) { return APort.ID != AExceptID && Lower(APort.Name) == name; });
}

CustomPortAnswer CustomPorts::List(const std::string &AUser)
{
    // The ordered type writes members in the order they are added; plain json would sort them by
    // name.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    // The lookup creates an empty list for a new user, whose reply then has an empty items array.
    for (const Port &port : FPorts[AUser]) {
        nlohmann::ordered_json item;
        item["portID"] = port.ID;
        item["portName"] = port.Name;
        item["userID"] = port.UserID;
        item["longitude"] = port.Longitude;
        item["latitude"] = port.Latitude;
        item["timezone"] = port.TimeZone;
        item["remark"] = port.Remark;
        item["created"] = port.Created;
        item["updated"] = port.Updated;
        items.push_back(item);
    }
    nlohmann::ordered_json reply;
    reply["maxCount"] = FMaxCount;
    reply["items"] = items;
    return {100, "", reply.dump()};
}

CustomPortAnswer CustomPorts::Add(const std::string &AUser, const std::string &ARequestJson)
{
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so ends as 210.
    const nlohmann::json value = nlohmann::json::parse(ARequestJson, nullptr, false);
    if (!IsPortObject(value))
        return BadRequest();
    std::vector<Port> &ports = FPorts[AUser];
    // The name is checked before the count, so a taken name on a full list gives 302, not 303.
    if (NameTaken(AUser, value["portName"], 0))
        return {302, "", std::nullopt};
    if (static_cast<int>(ports.size()) >= FMaxCount)
        return {303, "", std::nullopt};
    Port port;
    // The id and the owner come from here; the portID and userID in the request are required but
    // not used.
    port.ID = FNextID++;
    port.Name = value["portName"];
    port.UserID = AUser;
    port.Longitude = value["longitude"];
    port.Latitude = value["latitude"];
    port.TimeZone = value["timezone"];
    port.Remark = value["remark"];
    port.Created = port.Updated = NowSeconds();
    ports.push_back(port);
    return {100, "", std::nullopt};
}

CustomPortAnswer CustomPorts::Modify(const std::string &AUser, const std::string &ARequestJson)
{
    const nlohmann::json value = nlohmann::json::parse(ARequestJson, nullptr, false);
    if (!IsPortObject(value))
        return BadRequest();
    std::vector<Port> &ports = FPorts[AUser];
    const std::int32_t id = value["portID"];
    const auto port = std::find_if(ports.begin(), ports.end(), [id](const Port &APort) { return APort.ID == id; });
    if (port == ports.end())
        return {200, "No custom port " + std::to_string(id), std::nullopt};
    // The port's own id is excepted, and the iterator stays valid because the check only reads the
    // list.
    if (NameTaken(AUser, value["portName"], id))
        return {302, "", std::nullopt};
    // ID, UserID and Created keep their values; only Updated gets a new time.
    port->Name = value["portName"];
    port->Longitude = value["longitude"];
    port->Latitude = value["latitude"];
    port->TimeZone = value["timezone"];
    port->Remark = value["remark"];
    port->Updated = NowSeconds();
    return {100, "", std::nullopt};
}

CustomPortAnswer CustomPorts::Delete(const std::string &AUser, const std::string &ARequestJson)
{
    const nlohmann::json value = nlohmann::json::parse(ARequestJson, nullptr, false);
    // An empty array passes this check and both loops below, so it answers 100 and deletes
    // nothing.
    if (!value.is_array()
        || !std::all_of(value.begin(), value.end(), [](const nlohmann::json &AID) { return AID.is_number_integer(); }))
        return BadRequest();
    std::vector<Port> &ports = FPorts[AUser];
    // All or nothing: an unknown id leaves every port in place.
    for (const nlohmann::json &id : value)
        if (std::none_of(ports.begin(), ports.end(),
                         [&](const Port &APort) { return APort.ID == id.get<std::int32_t>(); }))
            return {200, "No custom port " + id.dump(), std::nullopt};
    // An id listed twice, such as [1001, 1001], passes the check above because nothing has been
    // erased yet; its second turn here finds nothing to erase.
    for (const nlohmann::json &id : value)
        std::erase_if(ports, [&](const Port &APort) { return APort.ID == id.get<std::int32_t>(); });
    return {100, "", std::nullopt};
}

} // namespace standin
