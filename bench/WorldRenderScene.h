#pragma once

// The fourth part of the render benchmark: the program's map control at
// 1920 x 1080 with the whole installed map, as "distance-mapshot --areas
// --skin 0 --ports" sets it up - countries in two levels, Antarctica,
// rivers, lakes, sea and country names, every area overlay and every port -
// at full extent on one projection model. The rules by altitude decide what
// is drawn, as in the program. A full render marks the kept image stale and
// paints; a pan step moves the centre by 1% of the width and paints.

#include "AtlasCanvas.h"
#include "AtlasProjection.h"
#include "DistanceMapScene.h"
#include "MapPainting.h"
#include "krGlobe.h"
#include "mtGlobeViewOptions.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace worldrender {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The process's resident memory in MiB, from the kernel's own count.
inline double ResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0.0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0.0;
}

class TWorldRenderScene
{
public:
    explicit TWorldRenderScene(const QString &AModelClass)
    {
        // The SECA port index keeps its cache in the per-user folders: a
        // benchmark run leaves the user's own alone.
        static const QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        FMap.resize(kWidth, kHeight);
        FMap.GlobeCanvas().SizeBMP(kWidth, kHeight, FMap.GlobeCanvas().ScreenPixelsPerInch());
        TAtlasProjection &projection = FMap.Projection();
        projection.SetProjectionClass(AModelClass);
        projection.SetCenterXY(QPoint(kWidth / 2, kHeight / 2));
        projection.SetScaleFactor(0.0L);
        FScene = std::make_unique<TDistanceMapScene>(FMap, QStringLiteral(DISTANCE_INSTALLATION_DIR));
        FScene->ShowAreaLayers();
        FScene->ShowInstalledBaseMap();
        FScene->ActivateWorkingLayers();
        FScene->ShowPorts();
        FMap.Properties().ViewOptions().SetMapSkin(msOriginal);
        FMap.ZoomOutToFullExtend();
        FullRender();
    }

    void FullRender() { mappainting::FullRender(FMap, FImage); }

    void PanStep() { mappainting::PanStep(FMap, FImage, FPanSign); }

private:
    TkrGlobe FMap;
    std::unique_ptr<TDistanceMapScene> FScene;
    QImage FImage{kWidth, kHeight, QImage::Format_RGB32};
    int FPanSign = 1;
};

} // namespace worldrender
