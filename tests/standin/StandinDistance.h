#pragma once

// The stand-in's answer to GETDIST: one "Section" per pair of consecutive
// "RoutingPoint" elements of the request, its way points as a "WPList" or as
// an enciphered "WPData" block, in one result set per bypass kind that the
// request asks for (kind 3 asks for the three bypass kinds 1, 2 and 3).

#include "StandinRoutes.h"
#include "StandinSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace standin {

struct DistanceReplyForm
{
    bool WayPointData = false; // "WPData" blocks in place of "WPList"
    std::optional<std::vector<int>> ResultSets; // the kinds to answer with, in place of the asked ones
};

// A whole reply document; an unknown place gets code 210 naming it.
std::string AnswerGetDistance(const pugi::xml_node &ARequest, const Routes &ARoutes, const WayPointKey &AKey,
                              const DistanceReplyForm &AForm);

// The 20-byte records of the way points (id, longitude, latitude, little-endian),
// enciphered with RC4 under the key and written in Base64.
std::string WayPointData(const std::vector<Place> &APoints, const WayPointKey &AKey);

} // namespace standin
