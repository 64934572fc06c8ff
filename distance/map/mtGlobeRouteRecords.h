#pragma once

// The records that chain the objects of drawn routes (a leg knows its two way
// points, a way point its two legs), owned by the map control that drew them.
//
// The map objects only borrow their record as user object, and objects go
// away by more roads than the route's own clearing (a layer emptied whole,
// the map closed). So every road that frees a route object tells the records
// first: the object's own record goes, and the records of its neighbours stop
// pointing at it. So no record refers to a freed object, and no record is
// freed while an object still carries it.

#include "mtTypesForGEO.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class TAtlasObject;
struct TLineData; // mtGlobe.h

class TmtGlobeRouteRecords
{
public:
    TmtGlobeRouteRecords();
    ~TmtGlobeRouteRecords();
    TmtGlobeRouteRecords(const TmtGlobeRouteRecords &) = delete;
    TmtGlobeRouteRecords &operator=(const TmtGlobeRouteRecords &) = delete;

    // A new record for the object, set as its user object.
    TLineData &AddLine(TAtlasObject &ALeg);
    TPointData &AddPoint(TAtlasObject &AWayPoint);
    // The record this keeps for the object; nil for any other object.
    TLineData *Line(const TAtlasObject *ALeg) const;
    TPointData *Point(const TAtlasObject *AWayPoint) const;
    // Before the object is freed: its record goes (its user object is
    // cleared) and its neighbours' records let go of it.
    void Forget(TAtlasObject &AObject);
    std::size_t Count() const { return FLines.size() + FPoints.size(); }

private:
    std::unordered_map<const TAtlasObject *, std::unique_ptr<TLineData>> FLines;
    std::unordered_map<const TAtlasObject *, std::unique_ptr<TPointData>> FPoints;
};
