#pragma once

// The working layers of the distance map: the 31 named layers on which the
// map code puts ports, routing points, routes and their way points, the
// selected ports, the free route, sea ice, weather, typhoons, AIS points,
// monitored voyages and the editable custom port. Switching them on appends
// them above every layer there (their order is their drawing order) with the
// presenters that give the point layers their look; switching off empties
// them and leaves them in place. The names are how the rest of the map code
// finds these layers and presenters.

#include "mtGlobeForDistancePointImage.h"
#include "mtIceLine.h"

#include <QString>

#include <array>

class TmtGlobe;

class TmtGlobeForDistanceLayer
{
public:
    struct TWorkingLayer
    {
        const char16_t *Name;
        bool Visible;
        bool ShowTitles;
    };
    // Bottom to top.
    static const std::array<TWorkingLayer, 31> &WorkingLayers();
    // Port classes 1 to 35 have a presenter each on layer "Ports", made from
    // the highest class down, so class c has presenter id 36 - c.
    static constexpr int PortClassCount = 35;

    explicit TmtGlobeForDistanceLayer(TmtGlobe &AGlobeModel);
    // Empties the working layers whether or not they were switched on.
    ~TmtGlobeForDistanceLayer();
    TmtGlobeForDistanceLayer(const TmtGlobeForDistanceLayer &) = delete;
    TmtGlobeForDistanceLayer &operator=(const TmtGlobeForDistanceLayer &) = delete;

    TmtGlobe &GlobeModel() const { return FGlobeModel; }
    bool Active() const { return FActive; }
    // Not compared with the value before: switching on twice adds a second
    // set of presenters, which the name lookups never reach.
    void SetActive(bool AValue);
    TmtGlobeForDistancePointImage &PointImages() { return FPointImages; }
    const TmtGlobeForDistancePointImage &PointImages() const { return FPointImages; }
    // Off: a click on a port opens no port menu (the custom-port dialog).
    bool EnablePopupMenu() const { return FEnablePopupMenu; }
    void SetEnablePopupMenu(bool AValue) { FEnablePopupMenu = AValue; }
    // The sea-ice polygons on "IceLine" and the clicks on them.
    TmtIceLine &IceLine() { return FIceLine; }
    const TmtIceLine &IceLine() const { return FIceLine; }

private:
    void AddLayers();
    void AddPresenters();
    void ClearLayers();

    TmtGlobe &FGlobeModel;
    bool FActive = false;
    TmtGlobeForDistancePointImage FPointImages;
    bool FEnablePopupMenu = true;
    TmtIceLine FIceLine;
};
