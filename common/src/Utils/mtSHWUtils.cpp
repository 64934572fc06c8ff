/*
 * Works out which part of a route is still ahead after a given sailing time.
 * GetRemainRouteForDistance turns time and speed into a distance, adds up segment lengths from
 * SegmentLength until that distance is passed, and has CutPoint place a new way point inside that
 * segment. Both helpers take the same interval and rhumb-line flag, because a share measured along
 * one kind of line would fall elsewhere on another.
 */
#include "mtSHWUtils.h"

#include "AtlasSysUtils.h"
#include "mtCustomUtils.h"
#include "mtGlobeCalcUtil.h"
#include "mtGlobeUtils.h"

#include <cstddef>

// Gives nautical miles on each path, the unit in which the sailed distance is reckoned. The
// interval matters for rhumb lines only, and zero means the plain rhumb-line distance.
long double TmtSHWUtils::SegmentLength(const _WAYPOINT &AFrom, const _WAYPOINT &ATo, std::int32_t AVeerPointInterval,
                                       bool ARhumbline)
{
    if (!ARhumbline)
        return TmtGlobeUtils::GetNauticalMiles(AFrom.Longitude, AFrom.Latitude, ATo.Longitude, ATo.Latitude);
    if (AVeerPointInterval != 0)
        return TmtGlobeCalcUtil::GetRhumbLineDistanceWithInterval(AFrom.Longitude, AFrom.Latitude, ATo.Longitude,
                                                                  ATo.Latitude, TAtlasUnitTypes::NauticalMile,
                                                                  AVeerPointInterval);
    return TmtGlobeCalcUtil::GetRhumbLineDistance(AFrom.Longitude, AFrom.Latitude, ATo.Longitude, ATo.Latitude,
                                                  TAtlasUnitTypes::NauticalMile);
}

// AShare is the fraction of the segment already sailed: 0 gives AFrom, 0.5 the middle.
_WAYPOINT TmtSHWUtils::CutPoint(const _WAYPOINT &AFrom, const _WAYPOINT &ATo, long double AShare,
                                std::int32_t AVeerPointInterval, bool ARhumbline)
{
    TPointLL point;
    if (!ARhumbline) {
        point = TmtGlobeUtils::GetGreatCirclePoint(AFrom.Longitude, AFrom.Latitude, ATo.Longitude, ATo.Latitude,
                                                   static_cast<double>(AShare));
    } else {
        // A negative interval always goes through veer points and zero never does. A positive one
        // does so only if the segment is longer than the interval: with 60, a segment of 45 miles
        // is cut as a plain rhumb line.
        const bool throughVeerPoints = (AVeerPointInterval < 1 && AVeerPointInterval != 0)
                                       || (AVeerPointInterval > 0
                                           && TmtGlobeCalcUtil::GetRhumbLineDistanceWithInterval(
                                                  AFrom.Longitude, AFrom.Latitude, ATo.Longitude, ATo.Latitude,
                                                  TAtlasUnitTypes::NauticalMile, AVeerPointInterval)
                                                  > AVeerPointInterval);
        point = throughVeerPoints ? TmtGlobeCalcUtil::GetRhumblinePointWithVeerPoint(
                    AFrom.Longitude, AFrom.Latitude, ATo.Longitude, ATo.Latitude, AShare, AVeerPointInterval)
                                  : TmtGlobeCalcUtil::GetRhumblinePoint(AFrom.Longitude, AFrom.Latitude, ATo.Longitude,
                                                                        ATo.Latitude, AShare);
    }
    _WAYPOINT cut;
    // The point comes back in globe units, while way points hold decimal degrees.
    cut.Latitude = static_cast<double>(GlobeUnitsToDD(point.iLatY));
    cut.Longitude = static_cast<double>(GlobeUnitsToDD(point.iLongX));
    // The map names a position by its degrees, minutes and seconds.
    cut.Name = TmtCustomUtils::DecimalCoordToStr(cut.Latitude, cut.Longitude, 2);
    return cut;
}

_DISTANCE_DATA TmtSHWUtils::GetRemainRouteForDistance(const _DISTANCE_DATA &ADistanceData, std::int32_t APassSec,
                                                      std::int32_t VeerPointInterval, bool Rhumbline, double ASpeed)
{
    const std::vector<_WAYPOINT> &points = ADistanceData.WayPoints;
    if (APassSec < 1 || points.size() < 2)
        return ADistanceData;
    // Seconds become hours, then miles: 14400 s at 10 knots is 40 miles. A speed of zero or less
    // counts as not having moved.
    const long double sailed = ASpeed > 0 ? static_cast<long double>(APassSec) / 3600.0L * ASpeed : 0.0L;

    long double sum = 0.0L;
    long double length = 0.0L;
    std::size_t segment = 0;
    for (; segment + 1 < points.size(); ++segment) {
        length = SegmentLength(points[segment], points[segment + 1], VeerPointInterval, Rhumbline);
        sum += length;
        // The strict comparison carries a vessel standing exactly on a way point into the next
        // segment, with share 0. It also passes over segments of zero length, so length is above
        // zero after a break and the division below is sound.
        if (sum > sailed)
            break;
    }
    _DISTANCE_DATA remain;
    if (sum <= sailed)
        return remain;

    // With segments of 30 and 50 miles and 40 sailed, sum is 80 and length 50, so the share is (50
    // - 40) / 50 = 0.2.
    const long double share = (length - (sum - sailed)) / length;
    remain.WayPoints.push_back(CutPoint(points[segment], points[segment + 1], share, VeerPointInterval, Rhumbline));
    // Starts at the end of the cut segment, so the way points already passed are dropped and at
    // least one remains after the cut.
    remain.WayPoints.insert(remain.WayPoints.end(), points.begin() + static_cast<std::ptrdiff_t>(segment + 1),
                            points.end());
    for (std::size_t i = 0; i + 1 < remain.WayPoints.size(); ++i)
        remain.Distance +=
            TmtGlobeUtils::GetNauticalMiles(remain.WayPoints[i].Longitude, remain.WayPoints[i].Latitude,
                                            remain.WayPoints[i + 1].Longitude, remain.WayPoints[i + 1].Latitude);
    remain.FromPort = remain.WayPoints.front().Name;
    remain.ToPort = ADistanceData.ToPort;
    return remain;
}
