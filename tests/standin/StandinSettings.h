#pragma once

// The stand-in's reading of the installation settings: the main key and IV of
// the service envelope and the ship-net token from the [Service] section, and
// the way-point key.

#include "StandinEnvelope.h"

#include <string>

namespace standin {

using WayPointKey = std::array<std::uint8_t, 48>;

// Throws std::runtime_error naming the file and the setting that is missing or malformed.
EnvelopeKeys ReadEnvelopeKeys(const std::string &AIniPath);
// The key of the enciphered way-point blocks, [RouteFiles] WayPointKey.
WayPointKey ReadWayPointKey(const std::string &AIniPath);
// The token that ship-net routes carry in place of a session, [Service] ShipNetToken.
std::string ReadShipNetToken(const std::string &AIniPath);

} // namespace standin
