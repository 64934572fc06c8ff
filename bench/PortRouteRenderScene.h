#pragma once

// The third part of the render benchmark: the program's map control at
// 1920 x 1080 on the flat map, once with every port and routing point of
// the installed port data file on the port layer (ECA ports marked from the
// SECA port index), once with a route of a 21-port table: 20 legs, 5,000 way
// points in all, with their stretches inside ECAs. A full render marks the
// kept image stale and paints.

#include "AtlasCanvas.h"
#include "AtlasProjection.h"
#include "DistanceMapScene.h"
#include "MapPainting.h"
#include "krGlobe.h"

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace portroute {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRoutePorts = 21;
constexpr int kRouteWayPoints = 5000;

// A wandering track over the middle latitudes: steps of about 30 NM with a
// gently turning course, as a long ocean route looks.
inline std::vector<_WAYPOINT> WanderingRoute()
{
    std::mt19937 random(20261219);
    std::uniform_real_distribution<double> turn(-0.15, 0.15);
    std::vector<_WAYPOINT> points(kRouteWayPoints);
    double lon = -30.0, lat = 40.0, course = 1.8;
    for (int index = 0; index < kRouteWayPoints; ++index) {
        points[index].ID = index + 1;
        points[index].Seq = index;
        points[index].Longitude = lon;
        points[index].Latitude = lat;
        course += turn(random);
        if (std::abs(lat) > 55.0)
            course = lat > 0 ? 2.5 : 0.6;
        lat += 0.5 * std::cos(course);
        lon += 0.5 * std::sin(course) / std::cos(lat * 3.14159265358979 / 180.0);
        lon = lon > 180.0 ? lon - 360.0 : lon;
    }
    return points;
}

class TPortRouteScene
{
public:
    enum class TContent : std::uint8_t { Ports, Route };

    explicit TPortRouteScene(TContent AContent)
    {
        // The SECA port index keeps its cache in the per-user folders: a
        // benchmark run leaves the user's own alone.
        static const QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        FMap.resize(kWidth, kHeight);
        FMap.GlobeCanvas().SizeBMP(kWidth, kHeight, FMap.GlobeCanvas().ScreenPixelsPerInch());
        TAtlasProjection &projection = FMap.Projection();
        projection.SetProjectionClass(QStringLiteral("TCartesianPrj"));
        projection.SetCenterXY(QPoint(kWidth / 2, kHeight / 2));
        projection.SetScaleFactor(0.0L);
        FScene = std::make_unique<TDistanceMapScene>(FMap, QStringLiteral(DISTANCE_INSTALLATION_DIR));
        FScene->ActivateWorkingLayers();
        if (AContent == TContent::Ports)
            FScene->ShowPorts();
        else
            FScene->DrawRoute(WanderingRoute(), kRoutePorts - 1);
    }

    void FullRender() { mappainting::FullRender(FMap, FImage); }

private:
    TkrGlobe FMap;
    std::unique_ptr<TDistanceMapScene> FScene;
    QImage FImage{kWidth, kHeight, QImage::Format_RGB32};
};

} // namespace portroute
