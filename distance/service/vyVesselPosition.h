#pragma once

// Where the vessel of a port table's voyage is at a given moment, from the
// legs and times of the table's rows: at anchor on the first way point
// before the first departure and in a port between arrival and departure,
// under way on a leg at sea, at anchor at the end when the voyage is over.

#include "DelphiNumerics.h"
#include "vyTypes.h"

#include <memory>
#include <vector>

class TvyVesselPosition
{
public:
    TvyVesselPosition() = delete;

    // ANeedGetDistance: the legs do not belong to the places of the rows.
    // Without a route or a first departure only Time and PointType are set.
    static TvyrVesselPoint Calc(const std::vector<std::shared_ptr<IvyPortTableItem>> &ARows,
                                delphi::TDateTime AFirstDepartureTime, bool ANeedGetDistance,
                                const TvyPortTableOptions &AOptions, delphi::TDateTime ADateTime,
                                TvyeVesselPointType AVesselType);
};
