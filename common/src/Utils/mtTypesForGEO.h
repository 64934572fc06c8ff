#pragma once

// The records the map attaches to the objects of a drawn route as their user
// object, so that a dragged way point can redraw its two legs and a routing
// point can be exchanged. The map objects do not own them; the drawing code
// that makes them frees them when it clears the route.

#include <QString>

#include <cstdint>

class TAtlasObject;
struct TmtVoyageData2;
struct _PTD_PORT;

using PmtVoyageData2 = TmtVoyageData2 *;

// On way-point, free-route-point and polygon-point objects.
struct TPointData
{
    TAtlasObject *FromLine = nullptr; // the leg object ending at this point
    TAtlasObject *ToLine = nullptr; // the leg object starting at this point
    QString Name;
    std::int32_t ID = 0;
    std::int32_t Seq = 0;
    PmtVoyageData2 Voyage = nullptr; // nil for port-table routes
    bool IsSHW = false;
    std::int32_t PortIdx = -1;
};
using PPointData = TPointData *;

// On routing-point objects of a drawn route; the port record belongs to the
// port data file.
struct TRoutingPointData
{
    _PTD_PORT *RoutingPoint = nullptr;
    bool Changed = false;
};
using PRoutingPointData = TRoutingPointData *;
