#pragma once

// The record that the map control hangs on each way-point object of a drawn
// route, so that a way point knows the legs that end and start at it. The map
// objects do not own it; the map control that made it frees it.

#include <QString>

#include <cstdint>

class TAtlasObject;
struct TmtVoyageData2;

struct TPointData
{
    TAtlasObject *FromLine = nullptr; // the leg that ends here; none at the first way point
    TAtlasObject *ToLine = nullptr;   // the leg that starts here; none at the last
    QString Name;
    std::int32_t ID = 0;
    std::int32_t Seq = 0;
    TmtVoyageData2 *Voyage = nullptr; // none for the routes of a port table
    bool IsSHW = false;
    std::int32_t PortIdx = -1;
};
