#pragma once

// The stand-in's reading of the installation settings: the main key and IV of
// the service envelope from the [Service] section.

#include "StandinEnvelope.h"

#include <string>

namespace standin {

// Throws std::runtime_error naming the file and the setting that is missing or malformed.
EnvelopeKeys ReadEnvelopeKeys(const std::string &AIniPath);

} // namespace standin
