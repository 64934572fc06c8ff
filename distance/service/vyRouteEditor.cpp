/*
 * Changes the legs held by the rows of a port table. Each edit takes a copy of a row's leg, alters
 * it and gives it back with SetDistanceData, so a row keeps its old leg until the edit has
 * succeeded. New way points are measured at once, while a replaced routing point alters only the
 * routing-point array and leaves the measured values alone. Initialize has to run first, because
 * the files and the history are used without a check.
 */
#include "vyRouteEditor.h"

#include "mtPGNFile.h"
#include "mtPTDFile.h"
#include "vyVoyageFormulas.h"

#include <algorithm>

namespace {

// The rows that hold a leg, in table order.
std::vector<int> LegRows(const TvyRouteEditor::TPortItemArray &ARows)
{
    // The results are indexes into ARows, not running numbers of legs: with legs in the first and
    // third rows only, they are 0 and 2. Every entry of ARows must be non-null.
    std::vector<int> rows;
    for (std::size_t i = 0; i < ARows.size(); ++i)
        if (ARows[i]->IsExistDistanceData())
            rows.push_back(static_cast<int>(i));
    return rows;
}

} // namespace

void TvyRouteEditor::Initialize(const TmtPTDFile *APTDFile, TmtPGNFile *APGNFile)
{
    FPTDFile = APTDFile;
    FPGNFile = APGNFile;
    FHistory.Initialize(APTDFile);
}

bool TvyRouteEditor::FindWayPoint(const TPortItemArray &ARows, std::int32_t ASeq, TWayPointPlace &APlace)
{
    for (const int rowIndex : LegRows(ARows)) {
        // One copy serves the search and the index computed from it, since iterators can only be
        // compared and subtracted within the same vector.
        const std::vector<_WAYPOINT> wayPoints = ARows[static_cast<std::size_t>(rowIndex)]->GetDistanceData().WayPoints;
        const auto found = std::find_if(wayPoints.begin(), wayPoints.end(),
                                        [ASeq](const _WAYPOINT &APoint) { return APoint.Seq == ASeq; });
        if (found != wayPoints.end()) {
            APlace = {rowIndex, static_cast<int>(found - wayPoints.begin())};
            return true;
        }
    }
    // APlace is left untouched here, so it may be read only after a true result.
    return false;
}

void TvyRouteEditor::ApplyWayPoints(IvyPortTableItem &ARow, const std::vector<_WAYPOINT> &AWayPoints,
                                    const TvyPortTableOptions &AOptions) const
{
    _DISTANCE_DATA leg = ARow.GetDistanceData();
    // Taken before MeasureLeg works on the same leg, so that the old distance is still there to
    // compare with.
    const double keptSecaDistance = static_cast<double>(leg.SecaDistance);
    leg.WayPoints = AWayPoints;
    MeasureLeg(leg, FPGNFile->GetSECAArrayList(), AOptions.UseRhumbline(), AOptions.VeerPointInterval());
    ARow.SetDistanceData(leg);
    ARow.SetRouteChanged(true);
    // Compared exactly, without a tolerance. The mark is only ever set here; a later edit that
    // leaves the distance alone does not clear it.
    if (static_cast<double>(leg.SecaDistance) != keptSecaDistance)
        ARow.SetIsSecaModified(true);
}

// Handles the first matching entry only. ASourceRP must not be null, which both callers check
// beforehand. The entry is replaced as a whole, so fields not filled in below take their defaults
// and nothing of the old point remains. Without ADestRP the point stays and only its mark goes,
// which also counts as success.
bool TvyRouteEditor::ReplaceRoutingPoint(PPTD_PORT ASourceRP, PPTD_PORT ADestRP,
                                         std::vector<TmtrRoutingPoint> &ARoutingPointArray) const
{
    for (TmtrRoutingPoint &entry : ARoutingPointArray) {
        if (!FHistory.CompareRPByWPID(entry.WayPoint.ID, ASourceRP->WPID))
            continue;
        if (ADestRP) {
            TmtrRoutingPoint replacement;
            replacement.WayPoint.ID = ADestRP->WPID;
            replacement.WayPoint.Name = PTDText(ADestRP->Name);
            replacement.Name = replacement.WayPoint.Name;
            replacement.WayPoint.Longitude = ADestRP->Longitude;
            replacement.WayPoint.Latitude = ADestRP->Latitude;
            replacement.Changed = true;
            entry = replacement;
        } else {
            entry.Changed = false;
        }
        return true;
    }
    return false;
}

bool TvyRouteEditor::ChangeRoutingPoint(const TPortItemArray &ARows, PPTD_PORT ASourceRP, PPTD_PORT ADestRP) const
{
    if (!ASourceRP)
        return false;
    const std::vector<int> rows = LegRows(ARows);
    // Goes from the last leg to the first and stops at the first hit: if the legs in rows 0 and 2
    // hold the point, only row 2 changes.
    for (auto rowIndex = rows.rbegin(); rowIndex != rows.rend(); ++rowIndex) {
        const std::shared_ptr<IvyPortTableItem> &row = ARows[static_cast<std::size_t>(*rowIndex)];
        _DISTANCE_DATA leg = row->GetDistanceData();
        if (!ReplaceRoutingPoint(ASourceRP, ADestRP, leg.RoutingPointArray))
            continue;
        row->SetDistanceData(leg);
        // Remembered only once the row has its new leg. Without a destination the history stays as
        // it is, and an earlier pair for this source is not removed.
        if (ADestRP)
            FHistory.AddRPHistory(ASourceRP->WPID, ADestRP->WPID);
        return true;
    }
    return false;
}

bool TvyRouteEditor::ApplyRPHistory(const TPortItemArray &ARows, const TvyRPHistoryList &ARPHistoryList) const
{
    bool replaced = false;
    // The legs are read again for each pair, so a pair sees what the earlier ones did: with 10, 20
    // followed by 20, 30, a leg holding 10 ends with 30.
    for (int i = 0; i < ARPHistoryList.Count(); ++i) {
        const TvyrRPHistory pair = ARPHistoryList.Items(i);
        for (const int rowIndex : LegRows(ARows)) {
            const std::shared_ptr<IvyPortTableItem> &row = ARows[static_cast<std::size_t>(rowIndex)];
            _DISTANCE_DATA leg = row->GetDistanceData();
            if (!FHistory.IsExistRP(pair.SourceWPID, leg.RoutingPointArray))
                continue;
            const PPTD_PORT source = FPTDFile->GetRoutingPoint(pair.SourceWPID);
            // The source is tested first because ReplaceRoutingPoint reads its WPID. A destination
            // the file does not resolve arrives as null, so the entry only loses its mark.
            if (!source
                || !ReplaceRoutingPoint(source, FPTDFile->GetRoutingPoint(pair.DestWPID), leg.RoutingPointArray))
                continue;
            row->SetDistanceData(leg);
            replaced = true;
        }
    }
    return replaced;
}

std::shared_ptr<TvyRPHistoryList> TvyRouteEditor::GetRPHistoryList(bool AGetAllList, bool ANeedGetDistance,
                                                                   const std::vector<_DISTANCE_DATA> &ALegs) const
{
    // Tested first, so a request for all pairs is answered even while ANeedGetDistance is set.
    if (AGetAllList)
        return FHistory.RPHistoryList();
    if (ANeedGetDistance)
        return std::make_shared<TmtList<TvyrRPHistory>>();
    return FHistory.GetExistRPHistoryList(ALegs);
}

// Changes the history only; replacements already made on the legs stay.
void TvyRouteEditor::ChangeRPHistoryList(const TvyRPHistoryList &ANewList) const
{
    FHistory.SetRPHistoryList(ANewList);
}

void TvyRouteEditor::DeleteRPHistory(const TvyrRPHistory &ARPHistory) const
{
    FHistory.DeleteRPHistory(ARPHistory);
}
