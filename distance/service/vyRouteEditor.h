#pragma once

// Route editing of a port table: way points found by their running number
// and changed, the leg measured again at once; routing points replaced on
// the legs; and the table's access to the routing-point history, which
// remembers the replacements for the whole program.

#include "mtCustomPTDFile.h"
#include "vyRPHistoryManager.h"
#include "vyTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class TmtPGNFile;
class TmtPTDFile;

class TvyRouteEditor
{
public:
    using TPortItemArray = std::vector<std::shared_ptr<IvyPortTableItem>>;

    struct TWayPointPlace
    {
        int Row = -1;
        int WayPoint = -1;
    };

    explicit TvyRouteEditor(TvyRPHistoryManager &AHistory) : FHistory(AHistory) {}

    // Keeps the borrowed files and loads the history anew from the settings.
    void Initialize(const TmtPTDFile *APTDFile, TmtPGNFile *APGNFile);

    // The row holding a leg and the way point of it whose Seq is ASeq.
    static bool FindWayPoint(const TPortItemArray &ARows, std::int32_t ASeq, TWayPointPlace &APlace);
    // Gives the row's leg these way points and measures it at once; the row
    // is marked as changed, and as changed in the areas when the distance
    // inside them is no longer the same.
    void ApplyWayPoints(IvyPortTableItem &ARow, const std::vector<_WAYPOINT> &AWayPoints,
                        const TvyPortTableOptions &AOptions) const;
    // Replaces ASourceRP on the last leg that holds it by ADestRP and
    // remembers the pair; without ADestRP it is only no longer marked as
    // changed. False when no leg holds it.
    bool ChangeRoutingPoint(const TPortItemArray &ARows, PPTD_PORT ASourceRP, PPTD_PORT ADestRP) const;
    // Applies the pairs to every leg holding their source, without
    // remembering them again; whether any leg changed.
    bool ApplyRPHistory(const TPortItemArray &ARows, const TvyRPHistoryList &ARPHistoryList) const;

    // AGetAllList: every pair. Otherwise the pairs that apply to the legs,
    // none while ANeedGetDistance (the legs are not those of the places).
    std::shared_ptr<TvyRPHistoryList> GetRPHistoryList(bool AGetAllList, bool ANeedGetDistance,
                                                       const std::vector<_DISTANCE_DATA> &ALegs) const;
    void ChangeRPHistoryList(const TvyRPHistoryList &ANewList) const;
    void DeleteRPHistory(const TvyrRPHistory &ARPHistory) const;

private:
    bool ReplaceRoutingPoint(PPTD_PORT ASourceRP, PPTD_PORT ADestRP,
                             std::vector<TmtrRoutingPoint> &ARoutingPointArray) const;

    TvyRPHistoryManager &FHistory;
    const TmtPTDFile *FPTDFile = nullptr;
    TmtPGNFile *FPGNFile = nullptr;
};
