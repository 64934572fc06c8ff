#pragma once

// Where a vessel stands on a leg after sailing for a while.

#include "mtTypes.h"

#include <cstdint>

class TmtSHWUtils
{
public:
    TmtSHWUtils() = delete;

    // The route still ahead after APassSec seconds at ASpeed knots from the
    // start of the leg: the cut point, named by its position, then the way
    // points after it. Below one second, or a leg of fewer than two way
    // points, gives the leg itself; a leg sailed through gives an empty
    // route. Distance is the great-circle length of what is left, even for
    // a rhumb-line leg.
    static _DISTANCE_DATA GetRemainRouteForDistance(const _DISTANCE_DATA &ADistanceData, std::int32_t APassSec,
                                                    std::int32_t VeerPointInterval, bool Rhumbline, double ASpeed);

private:
    static long double SegmentLength(const _WAYPOINT &AFrom, const _WAYPOINT &ATo, std::int32_t AVeerPointInterval,
                                     bool ARhumbline);
    static _WAYPOINT CutPoint(const _WAYPOINT &AFrom, const _WAYPOINT &ATo, long double AShare,
                              std::int32_t AVeerPointInterval, bool ARhumbline);
};
