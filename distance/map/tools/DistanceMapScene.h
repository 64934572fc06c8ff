#pragma once

// The program's map as its distance map view sets it up, for the tools that
// look at it without the program: the installation's port data file with
// the SECA port index computed over its ECA polygons, the working layers,
// the port layer, the route lines of a route file, the area overlays and the
// base map.

#include "mtPGNFile.h"
#include "mtPTDFile.h"
#include "mtPTDSECAIndex.h"
#include "mtTypes.h"

#include <QString>
#include <QStringList>

#include <vector>

class TkrGlobe;

class TDistanceMapScene
{
public:
    // The installation folder holds "installation.ini", "ports.ptd" and the
    // ECA polygon files; the per-user folders must point somewhere safe
    // (the SECA index writes its cache there).
    explicit TDistanceMapScene(TkrGlobe &AMap, const QString &AInstallationDir);
    ~TDistanceMapScene();
    TDistanceMapScene(const TDistanceMapScene &) = delete;
    TDistanceMapScene &operator=(const TDistanceMapScene &) = delete;

    // The working layers the routes and ports are drawn on.
    void ActivateWorkingLayers();
    // Every port and routing point of the port data file, the ports inside
    // ECAs marked from the SECA port index.
    void ShowPorts();
    // The legs of the route file with their stretches inside ECAs, and the
    // ports at their ends marked as selected. Raises on a file that does not read.
    void DrawRouteFile(const QString &AFileName);
    // A route of the given way points split into legs, as a port table of
    // ALegCount legs draws it.
    void DrawRoute(const std::vector<_WAYPOINT> &AWayPoints, int ALegCount);

    // Every area overlay of the installation's area files, in the view's
    // order, both limit families and China's waters included.
    void ShowAreaLayers();
    // The base map as the distance map view sets it up, from the
    // installation's "layers": countries in two levels, Antarctica, rivers,
    // lakes, the ocean depth where its file exists, sea and country names.
    void ShowInstalledBaseMap();

    TmtPTDFile &Ports() { return FPorts; }

private:
    TkrGlobe &FMap;
    const QString FInstallation;
    TmtPTDFile FPorts;
    TmtPGNFile FAreas;
    TmtPTDSECAIndex FIndex;
};
