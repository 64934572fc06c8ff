/*
 * Two maps keyed by object address own the records; each object carries a plain pointer to its
 * own. Lookups go through the maps and never through the user object, so a foreign object yields
 * nil. Forget unlinks the neighbours before it erases the record that names them.
 */
#include "mtGlobeRouteRecords.h"

#include "AtlasObject.h"
#include "mtGlobe.h"

// Defined here because unique_ptr needs the full TLineData to delete it, and the header only
// declares that type.
TmtGlobeRouteRecords::TmtGlobeRouteRecords() = default;
TmtGlobeRouteRecords::~TmtGlobeRouteRecords() = default;

TLineData &TmtGlobeRouteRecords::AddLine(TAtlasObject &ALeg)
{
    auto &record = FLines[&ALeg];
    record = std::make_unique<TLineData>();
    ALeg.SetUserObject(record.get());
    return *record;
}

TPointData &TmtGlobeRouteRecords::AddPoint(TAtlasObject &AWayPoint)
{
    auto &record = FPoints[&AWayPoint];
    record = std::make_unique<TPointData>();
    AWayPoint.SetUserObject(record.get());
    return *record;
}

TLineData *TmtGlobeRouteRecords::Line(const TAtlasObject *ALeg) const
{
    const auto found = FLines.find(ALeg);
    return found == FLines.end() ? nullptr : found->second.get();
}

TPointData *TmtGlobeRouteRecords::Point(const TAtlasObject *AWayPoint) const
{
    const auto found = FPoints.find(AWayPoint);
    return found == FPoints.end() ? nullptr : found->second.get();
}

// The chain is symmetric (a leg's way points name the leg, and back), so the
// neighbours that may name the object are the ones its own record names.
void TmtGlobeRouteRecords::Forget(TAtlasObject &AObject)
{
    if (const auto line = FLines.find(&AObject); line != FLines.end()) {
        // A null or already forgotten neighbour has no record, and one that names another leg by
        // now keeps its link.
        if (TPointData *from = Point(line->second->FromPoint); from && from->ToLine == &AObject)
            from->ToLine = nullptr;
        if (TPointData *to = Point(line->second->ToPoint); to && to->FromLine == &AObject)
            to->FromLine = nullptr;
        FLines.erase(line);
        AObject.SetUserObject(nullptr);
    }
    // An object in neither map passes both blocks unchanged, so FreeMapObject can call this for
    // port marks too.
    if (const auto point = FPoints.find(&AObject); point != FPoints.end()) {
        if (TLineData *from = Line(point->second->FromLine); from && from->ToPoint == &AObject)
            from->ToPoint = nullptr;
        if (TLineData *to = Line(point->second->ToLine); to && to->FromPoint == &AObject)
            to->FromPoint = nullptr;
        FPoints.erase(point);
        AObject.SetUserObject(nullptr);
    }
}
