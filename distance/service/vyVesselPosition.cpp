/*
 * Finds the vessel by testing the moment against the table in a fixed order: no usable voyage, not
 * yet departed, lying in a port between two legs, and last the leg being sailed. A row carries the
 * leg that arrives at it, so the leg from row i to row i + 1 is read from row i + 1. Under way,
 * the seconds since departure and the speed after weather loss go to GetRemainRouteForDistance,
 * whose first remaining way point becomes the position.
 */
#include "vyVesselPosition.h"

#include "mtSHWUtils.h"

#include <cstdint>

namespace {

constexpr delphi::TDateTime kUnixEpoch = 25569.0;
constexpr double kSecondsPerDay = 86400.0;

std::int64_t UnixTime(delphi::TDateTime AValue)
{
    return delphi::Round(static_cast<long double>(AValue - kUnixEpoch) * kSecondsPerDay);
}

TGeoPoint PositionOf(const _WAYPOINT &APoint)
{
    TGeoPoint where;
    where.Longitude = APoint.Longitude;
    where.Latitude = APoint.Latitude;
    return where;
}

TGeoPoint RowPlace(const IvyPortTableItem &ARow)
{
    const std::shared_ptr<IvyPortData> entry = ARow.GetPortData();
    return entry ? PlaceOf(*entry) : TGeoPoint{};
}

bool ExistDeparture(const std::vector<std::shared_ptr<IvyPortTableItem>> &ARows)
{
    return !ARows.empty() && ARows.front()->IsExistPort() && ARows.front()->GetDeparture() > 0;
}

} // namespace

TvyrVesselPoint TvyVesselPosition::Calc(const std::vector<std::shared_ptr<IvyPortTableItem>> &ARows,
                                        delphi::TDateTime AFirstDepartureTime, bool ANeedGetDistance,
                                        const TvyPortTableOptions &AOptions, delphi::TDateTime ADateTime,
                                        TvyeVesselPointType AVesselType)
{
    const int count = static_cast<int>(ARows.size());
    const auto rowAt = [&ARows](int AIndex) { return ARows[static_cast<std::size_t>(AIndex)]; };
    TvyrVesselPoint point;
    point.Time = ADateTime;
    point.PointType = AVesselType;
    if (ANeedGetDistance || !ExistDeparture(ARows) || count < 2)
        return point;
    // The moment of departure itself still counts as lying at anchor. Row 1 holds the first leg
    // and exists, as fewer than two rows returned above.
    if (!(ADateTime > AFirstDepartureTime)) {
        const _DISTANCE_DATA first = rowAt(1)->GetDistanceData();
        if (!first.WayPoints.empty())
            point.Position = PositionOf(first.WayPoints.front());
        point.IsAnchor = true;
        return point;
    }
    // A stay in a port between two legs belongs to no passage: the vessel
    // lies in that port rather than at the start of some other leg.
    for (int i = 1; i + 1 < count; ++i) {
        const std::shared_ptr<IvyPortTableItem> row = rowAt(i);
        const std::shared_ptr<IvyPortTableItem> next = rowAt(i + 1);
        if (!row->IsExistDistanceData() || !next->IsExistDistanceData())
            continue;
        // Open at arrival, closed at departure: for a stay from 10.0 to 12.0, the moment 10.0
        // still belongs to the passage before and 12.0 to the port.
        if (!(row->GetArrival() < ADateTime) || !(ADateTime <= row->GetDeparture()))
            continue;
        const _DISTANCE_DATA leg = row->GetDistanceData();
        if (!leg.WayPoints.empty())
            point.Position = PositionOf(leg.WayPoints.back());
        point.IsAnchor = true;
        return point;
    }

    int from = -1;
    for (int i = 0; i + 1 < count; ++i)
        if (rowAt(i)->GetDeparture() < ADateTime && !(rowAt(i + 1)->GetArrival() < ADateTime)) {
            from = i;
            break;
        }
    // No passage spans the moment, as after the last arrival: take the last leg that has distance
    // data.
    if (from < 0)
        for (int i = count - 1; i > 0; --i)
            if (rowAt(i)->IsExistDistanceData()) {
                from = i - 1;
                break;
            }
    if (from < 0)
        return point;

    const std::shared_ptr<IvyPortTableItem> start = rowAt(from);
    const std::shared_ptr<IvyPortTableItem> arriving = rowAt(from + 1);
    // 12 knots with a weather factor of 25 leave 12 x 0.75 = 9 knots.
    const double speed = arriving->GetSpeed() * (1.0 - arriving->GetWeatherFactor() / 100.0);
    const auto passed = static_cast<std::int32_t>(UnixTime(ADateTime) - UnixTime(start->GetDeparture()));
    const _DISTANCE_DATA leg = arriving->GetDistanceData();
    const _DISTANCE_DATA remain = TmtSHWUtils::GetRemainRouteForDistance(leg, passed, AOptions.VeerPointInterval(),
                                                                         AOptions.UseRhumbline(), speed);
    if (!remain.WayPoints.empty()) {
        point.Position = PositionOf(remain.WayPoints.front());
        // With one point left the vessel heads for the arriving row's port, or a default point
        // when that row has no port data.
        point.ToPoint = remain.WayPoints.size() >= 2 ? PositionOf(remain.WayPoints[1]) : RowPlace(*arriving);
        point.IsAnchor = false;
    } else {
        if (!leg.WayPoints.empty())
            point.Position = PositionOf(leg.WayPoints.back());
        point.IsAnchor = true;
    }
    return point;
}
