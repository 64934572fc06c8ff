#pragma once

// Leg and route measurement in the three navigation formulas: the great circle
// on the WGS84 ellipsoid, the plain rhumb line (constant course) on a sphere,
// and the rhumb line between veer points, where the ship follows the great
// circle but changes course only every so many nautical miles. The same
// formulas give the point at a fraction of a leg and the part of a route that
// lies inside emission control areas.
//
// Everything is worked out in nautical miles and converted at the end. The
// two formulas convert miles differently: the great circle through the map
// engine's unit table, whose mile is 33/38 nautical mile, the rhumb line to
// statute miles (kilometres / 1.609344).

#include "AtlasSysUtils.h"
#include "mtPolygonList.h"
#include "mtTypes.h"
#include "mtTypesForGlobe.h"

#include <QString>

#include <vector>

class TmtGlobeCalcUtil
{
public:
    TmtGlobeCalcUtil() = delete;

    // Radius of the rhumb line's sphere in nautical miles.
    static constexpr long double kRhumbLineRadius = 3443.9L;
    // Legs at least this long are split at area borders along the great
    // circle; shorter ones along the straight line.
    static constexpr long double kGreatCircleSplitLength = 50.0L;

    // The WGS84 distance rounded to 10 decimals; 0 on any failure.
    static long double GetGreatCircleDistance(long double Lon1, long double Lat1, long double Lon2, long double Lat2,
                                              TAtlasUnitTypes Units);
    // The constant-course distance, the short way round; 0 on any failure
    // (a pole where the course is not defined, a coordinate that is not finite).
    static long double GetRhumbLineDistance(long double Lon1, long double Lat1, long double Lon2, long double Lat2,
                                            TAtlasUnitTypes Units);
    // The sum of the rhumb lines between veer points every Interval nautical
    // miles along the great circle; 0 for identical ends or an Interval below 1.
    static long double GetRhumbLineDistanceWithInterval(long double Lon1, long double Lat1, long double Lon2,
                                                        long double Lat2, TAtlasUnitTypes Units, int Interval);

    // The rhumb line through veer points when Rhumbline and an interval is
    // given, the plain rhumb line when Rhumbline without one, else the great circle.
    static long double GetDistanceLLToLL(const TPointLL &FromPoint, const TPointLL &ToPoint, bool Rhumbline,
                                         TAtlasUnitTypes Units, int VeerPointInterval);
    static long double GetDistanceLLToLL(long double FromLon, long double FromLat, long double ToLon, long double ToLat,
                                         bool Rhumbline, TAtlasUnitTypes Units, int VeerPointInterval);

    // The route length rounded to 4 decimals. A way point on longitude 90 or
    // -90 exactly is moved 1e-7 degrees off that meridian in WayPoints itself
    // and stays there.
    static long double GetDistanceByWaypoints(std::vector<_WAYPOINT> &WayPoints, bool Rhumbline, int VeerPointInterval,
                                              TAtlasUnitTypes Units);

    // The route length inside the polygons, rounded to 4 decimals: the veer
    // points are walked when Rhumbline and VeerPointInterval > 0, else the
    // way points. Each stretch inside is measured as GetDistanceByWaypoints
    // measures a leg, so a route wholly inside has the same length.
    static long double GetSecaDistanceByWaypoints(const std::vector<_WAYPOINT> &WayPoints,
                                                  const TmtPolygonList &SECAArrayList,
                                                  const std::vector<TGeoPoint> &RhumVeerWayPoints, bool Rhumbline,
                                                  int VeerPointInterval, TAtlasUnitTypes Units);
    // The same, the veer points computed from the way points.
    static long double GetSecaDistanceByWaypoints(const std::vector<_WAYPOINT> &AWayPoints,
                                                  const TmtPolygonList &ASECAArrayList, bool ARhumbline,
                                                  int AVeerPointInterval, TAtlasUnitTypes AUnits);

    static TPointLL GreatCirclePoint(const TPointLL &FromLL, const TPointLL &ToLL, long double alpha);

    // The point at fraction alpha of the rhumb line's length: the start at or
    // below 0, the end at or above 1, else found by bisection to 1e-4
    // nautical miles within 100 halvings.
    static TPointLL GetRhumblinePoint(const TPointLL &FromLL, const TPointLL &ToLL, long double alpha);
    static TPointLL GetRhumblinePoint(long double FromLonValue, long double FromLatValue, long double ToLonValue,
                                      long double ToLatValue, long double alpha);
    // Linear interpolation in degrees, the short way across the date line.
    static TPointLL GetRhumbLinePointByRatio(const TPointLL &FromLL, const TPointLL &ToLL, long double alpha);
    // The bisection on (p1, p2) for the point Dist nautical miles of rhumb
    // line from p1. Its depth is counted per search, so searches on several
    // threads do not disturb each other.
    static TPointLL GetRhumbLinePointRecur(const TPointLL &p1, const TPointLL &p2, long double Dist);
    // True when the values differ by at most 1e-4.
    static bool Approximated(long double A, long double B);
    // The point at fraction alpha of the rhumb line through veer points every
    // Interval nautical miles; the plain rhumb line for an Interval below 1.
    static TPointLL GetRhumblinePointWithVeerPoint(long double FromLonValue, long double FromLatValue,
                                                   long double ToLonValue, long double ToLatValue, long double alpha,
                                                   int Interval);

    // Appends the start and end of every veer-point piece of one leg (two
    // points per piece, so each inner veer point twice).
    static void GetEachWayPointsForVeerPoint(const TPointLL &FromLL, const TPointLL &ToLL, int VeerPointInterval,
                                             std::vector<TGeoPoint> &RhumVeerWayPoints);
    // Appends the veer points of every leg, then leaves one point of each run
    // of equal consecutive points.
    static void GetEachWayPointsForVeerPoints(const std::vector<_WAYPOINT> &WayPoints, int VeerPointInterval,
                                              std::vector<TGeoPoint> &RhumVeerWayPoints);

    // Nautical miles into kilometres or statute miles; any other unit unchanged.
    static long double GetReCalcForUnitType(long double DisValue, TAtlasUnitTypes Units);
    // " NM", " KM" or " MI"; empty for any other unit.
    static QString GetUnitTypeStr(TAtlasUnitTypes UnitType);
};
