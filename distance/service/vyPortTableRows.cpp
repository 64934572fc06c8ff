/*
 * Keeps the rows of a port table and gives each row the leg that ends at its place. The names of
 * places and changed routing points are collected in row order, and the legs that come back are
 * walked once in step with the rows, several being joined where they lead to one row. The way
 * points are numbered after that, since joining drops some of them. Lists handed out share the row
 * objects, so a change to a row shows in them too.
 */
#include "vyPortTableRows.h"

#include "DelphiNumerics.h"
#include "vyGetDistanceManager.h"

#include <algorithm>
#include <cmath>

void TvyPortTableRows::Assign(const TPortItemArray &ARows)
{
    FPortItemList.Clear();
    FPortItemList.AddRange(ARows);
}

// Writes an empty leg in place of the old one and lowers the three change flags with it, because
// they describe the leg that is gone. Both early returns leave the row as it was.
bool TvyPortTableRows::ClearRowDistanceData(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        return false;
    const std::shared_ptr<IvyPortTableItem> row = Row(AIndex);
    if (!row->IsExistDistanceData())
        return false;
    row->SetDistanceData(_DISTANCE_DATA{});
    row->SetRPChanged(false);
    row->SetIsSecaModified(false);
    row->SetRouteChanged(false);
    return true;
}

TvyPortTableRows::TPortDataArray TvyPortTableRows::SelectedPortArray() const
{
    TPortDataArray entries;
    for (const std::shared_ptr<IvyPortTableItem> &row : FPortItemList)
        if (row->IsExistPort())
            entries.push_back(row->GetPortData());
    return entries;
}

QStringList TvyPortTableRows::SelectedPortNameList() const
{
    QStringList names;
    for (const std::shared_ptr<IvyPortData> &entry : SelectedPortArray())
        names << entry->GetName();
    return names;
}

bool TvyPortTableRows::IsExistArea() const
{
    const TPortDataArray entries = SelectedPortArray();
    return std::any_of(entries.begin(), entries.end(),
                       [](const auto &AEntry) { return AEntry->GetPortType() == vyeptArea; });
}

bool TvyPortTableRows::ExistDeparture() const
{
    if (Count() == 0)
        return false;
    const std::shared_ptr<IvyPortTableItem> first = Row(0);
    return first->IsExistPort() && first->GetDeparture() > 0;
}

std::vector<_DISTANCE_DATA> TvyPortTableRows::DistanceDataArray() const
{
    std::vector<_DISTANCE_DATA> legs;
    for (const std::shared_ptr<IvyPortTableItem> &row : FPortItemList)
        if (row->IsExistDistanceData())
            legs.push_back(row->GetDistanceData());
    return legs;
}

// A leg leads to its row's place, so its changed routing points come before that place: rows X and
// Y with a changed point R on Y's leg give X, R, Y.
QStringList TvyPortTableRows::GetPortNameListWithRP() const
{
    QStringList names;
    for (const std::shared_ptr<IvyPortTableItem> &row : FPortItemList) {
        if (row->IsExistDistanceData())
            for (const TmtrRoutingPoint &point : row->GetDistanceData().RoutingPointArray)
                if (point.Changed)
                    names << point.Name;
        if (row->IsExistPort())
            names << row->GetPortData()->GetName();
    }
    return names;
}

namespace {

// Latitude 12 and longitude -30 give "12N 30W"; exactly zero counts as S and W. Apart from letter
// case the text must equal a leg's ToPort, or the legs are not split at this place.
QString PositionMatchName(double ALatitude, double ALongitude)
{
    return QStringLiteral("%1%2 %3%4")
        .arg(delphi::FloatToStr(std::abs(ALatitude)), ALatitude > 0 ? QStringLiteral("N") : QStringLiteral("S"),
             delphi::FloatToStr(std::abs(ALongitude)), ALongitude > 0 ? QStringLiteral("E") : QStringLiteral("W"));
}

// The name under which the service gives back the leg that ends at the entry.
QString MatchName(const IvyPortData &AEntry)
{
    switch (AEntry.GetPortType()) {
    case vyeptCoordinates:
    case vyeptCustomPort: {
        const TGeoPoint where = PlaceOf(AEntry);
        return PositionMatchName(where.Latitude, where.Longitude);
    }
    default:
        return AEntry.GetName();
    }
}

// A and B joined where A ends and B starts; the routing point they meet at
// is kept as changed, so that the next re-request names it again.
_DISTANCE_DATA MergeLegs(const _DISTANCE_DATA &A, const _DISTANCE_DATA &B, const TvyGetDistanceManager &AManager)
{
    _DISTANCE_DATA joined;
    joined.FromPort = A.FromPort;
    joined.FromPortSECA = A.FromPortSECA;
    joined.ToPort = B.ToPort;
    joined.ToPortSECA = B.ToPortSECA;
    joined.Distance = A.Distance + B.Distance;
    joined.SecaDistance = A.SecaDistance + B.SecaDistance;
    // The meeting point ends A and starts B, so A's copy is dropped: a, b, c joined with c, d
    // gives a, b, c, d. The test for an empty A keeps end() - 1 from stepping before the start.
    joined.WayPoints.assign(A.WayPoints.begin(), A.WayPoints.empty() ? A.WayPoints.end() : A.WayPoints.end() - 1);
    joined.WayPoints.insert(joined.WayPoints.end(), B.WayPoints.begin(), B.WayPoints.end());
    joined.RoutingPointArray = A.RoutingPointArray;
    if (!A.WayPoints.empty() && !B.WayPoints.empty()) {
        const _WAYPOINT &p = A.WayPoints.back();
        const _WAYPOINT &q = B.WayPoints.front();
        const bool same = (p.ID != 0 && p.ID == q.ID) || p.Name == q.Name;
        if (same && (AManager.IsRoutingPoint(p.ID) || AManager.IsRoutingPoint(q.ID))) {
            TmtrRoutingPoint junction = AManager.GetRPData(p.ID != 0 ? p : q);
            junction.Changed = true;
            joined.RoutingPointArray.push_back(junction);
        }
    }
    joined.RoutingPointArray.insert(joined.RoutingPointArray.end(), B.RoutingPointArray.begin(),
                                    B.RoutingPointArray.end());
    return joined;
}

} // namespace

// Rows with an entry must stand first, since the loop stops at the first row without one and the
// rows after it keep their old legs and flags.
void TvyPortTableRows::AssignDistanceData(const TvyGetDistanceManager &AManager)
{
    const std::vector<_DISTANCE_DATA> &legs = AManager.DistanceDataArray();
    std::size_t next = 0;
    for (int i = 1; i < Count(); ++i) {
        const std::shared_ptr<IvyPortTableItem> row = Row(i);
        if (!row->IsExistPort())
            break;
        row->SetRPChanged(false);
        row->SetIsSecaModified(false);
        row->SetRouteChanged(false);
        const QString match = MatchName(*row->GetPortData()).toUpper();
        // With legs X-R, R-Y and Y-Z, row Y takes X-R, joins R-Y to it and stops, and row Z takes
        // Y-Z. A row whose name never turns up takes all the legs that are left, and the rows
        // after it get empty ones.
        _DISTANCE_DATA leg = next < legs.size() ? legs[next++] : _DISTANCE_DATA{};
        while (leg.ToPort.toUpper() != match && next < legs.size()) {
            const double kept = static_cast<double>(leg.SecaDistance);
            leg = MergeLegs(leg, legs[next++], AManager);
            if (static_cast<double>(leg.SecaDistance) != kept)
                row->SetIsSecaModified(true);
        }
        row->SetDistanceData(leg);
        row->SetRPChanged(std::any_of(leg.RoutingPointArray.begin(), leg.RoutingPointArray.end(),
                                      [](const TmtrRoutingPoint &APoint) { return APoint.Changed; }));
    }
    RenumberWayPoints();
}

// The count runs on from leg to leg, so legs of three and two points get 0 to 2 and 3 to 4; a
// place where two legs meet has two numbers.
void TvyPortTableRows::RenumberWayPoints()
{
    std::int32_t seq = 0;
    for (const std::shared_ptr<IvyPortTableItem> &row : FPortItemList) {
        if (!row->IsExistDistanceData())
            continue;
        _DISTANCE_DATA leg = row->GetDistanceData();
        for (_WAYPOINT &point : leg.WayPoints)
            point.Seq = seq++;
        row->SetDistanceData(leg);
    }
}

void TvyPortTableRows::Compact()
{
    TPortItemArray rows = Items();
    std::stable_partition(rows.begin(), rows.end(), [](const auto &ARow) { return ARow->IsExistPort(); });
    Assign(rows);
}

void TvyPortTableRows::ApplyDefaults(IvyPortTableItem &ARow, const TvyPortTableOptions &AOptions)
{
    if (!ARow.IsExistPort())
        return;
    ARow.SetSpeed(static_cast<double>(AOptions.DefaultSpeed()));
    // The fraction is cut off, not rounded: 5.9 becomes 5.
    ARow.SetWeatherFactor(static_cast<std::int32_t>(delphi::Trunc(AOptions.WeatherFactor())));
}
