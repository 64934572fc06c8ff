/*
 * Prepares a globe map from an installation folder and draws ports, route legs, area overlays and
 * base layers on it. The constructor does the waiting: it loads the port and polygon files, has
 * the index computed over both, and returns once that has finished. The drawing methods can then
 * hand the map pointers to this data, or file paths, without loading ports or polygons again. The
 * ports, polygons and index belong to the scene, while the map is a reference and must outlive it.
 */
#include "DistanceMapScene.h"

#include "InstallationSettings.h"
#include "krGlobe.h"
#include "mtGlobeAreaFiles.h"
#include "mtGlobeCountry.h"
#include "mtGlobeCountryName.h"
#include "mtGlobeLake.h"
#include "mtGlobeOceanDepth.h"
#include "mtGlobePointPictures.h"
#include "mtGlobePort.h"
#include "mtGlobeRiver.h"
#include "mtGlobeTheSeas.h"
#include "vyTypes.h"
#include "vyRDMLUtil.h"

#include <QDir>
#include <QThread>

namespace {

// TColor keeps red in its lowest byte, so this is a dark red and not a blue.
constexpr TColor RouteColor = 0x0000C0;

// The way the view sets up the polygon file it lends the map: the IMO areas,
// then the local ones, then China's.
void LoadECAPolygons(TmtPGNFile &AAreas, const QDir &AInstallation)
{
    AAreas.LoadFromFile(AInstallation.filePath(QStringLiteral("localeca2.pgn")), TmtPGNFile::kLocalECA, true);
    AAreas.LoadFromFile(AInstallation.filePath(QStringLiteral("localeca.pgn")), TmtPGNFile::kLocalECA, false);
    AAreas.LoadFromFile(AInstallation.filePath(QStringLiteral("seca2.pgn")), TmtPGNFile::kIMOECA, false);
    AAreas.SetSECAType(TmtPGNFile::kIMOECA);
}

} // namespace

TDistanceMapScene::TDistanceMapScene(TkrGlobe &AMap, const QString &AInstallationDir)
    : FMap(AMap), FInstallation(AInstallationDir)
{
    const QDir installation(AInstallationDir);
    InstallationSettings::UseFile(installation.filePath(QString::fromLatin1(InstallationSettings::kFileName)));
    FPorts.LoadFromFile(installation.filePath(QStringLiteral("ports.ptd")), false);
    LoadECAPolygons(FAreas, installation);
    FIndex.SetPTDFile(&FPorts);
    FIndex.SetPGNFile(&FAreas);
    FIndex.ExecuteSECAIndexing();
    // Indexing goes on after ExecuteSECAIndexing returns, so the constructor polls every 5 ms
    // until it has ended. Without the wait ShowPorts could hand over a half-computed index.
    while (FIndex.Indexing())
        QThread::msleep(5);
    FIndex.Stop();
    FMap.SetECAPolygonFile(&FAreas);
}

TDistanceMapScene::~TDistanceMapScene()
{
    // FPorts is destroyed with the scene while the map lives on, so the port layer must let go of
    // its pointer first.
    FMap.Properties().Port().SetPTDFile(nullptr);
}

void TDistanceMapScene::ActivateWorkingLayers()
{
    TmtGlobeForDistanceLayer &working = FMap.Properties().ForDistanceLayer();
    mtGlobePointPictures::GiveAll(working.PointImages());
    working.SetActive(true);
}

void TDistanceMapScene::ShowPorts()
{
    TmtGlobePort &port = FMap.Properties().Port();
    port.SetPTDSECAIndex(&FIndex);
    port.SetPTDFile(&FPorts);
    // Comes last, when the layer has both the index and the ports to mark.
    port.RedrawSECAPort();
}

void TDistanceMapScene::DrawRouteFile(const QString &AFileName)
{
    std::vector<_DISTANCE_DATA> legs =
        TvyRDMLUtil::GetDistanceArrayFromRDML(AFileName, FPorts, FAreas, TvyPortTableOptions());
    for (_DISTANCE_DATA &leg : legs) {
        FMap.DrawLines(leg.WayPoints, RouteColor, 2, false, true);
        for (const QString &name : {leg.FromPort, leg.ToPort}) {
            _PTD_PORT *port = FPorts.GetPort(name);
            // A name that the port file does not hold gives null, and that end of the leg stays
            // unmarked while its line is still drawn.
            if (port)
                FMap.AddSelectedPort(port, PTDText(port->Name), port->Latitude, port->Longitude, false, false);
        }
    }
}

void TDistanceMapScene::DrawRoute(const std::vector<_WAYPOINT> &AWayPoints, int ALegCount)
{
    if (AWayPoints.size() < 2 || ALegCount < 1)
        return;
    // Whole stretches per leg, rounded down; the last leg takes the remainder. 11 points in 3 legs
    // give 10 / 3 = 3, so the legs run over points 0 to 3, 3 to 6 and 6 to 10. Neighbouring legs
    // share a point, which leaves no gap in the line.
    const std::size_t perLeg = (AWayPoints.size() - 1) / static_cast<std::size_t>(ALegCount);
    for (int leg = 0; leg < ALegCount; ++leg) {
        const std::size_t first = static_cast<std::size_t>(leg) * perLeg;
        const std::size_t last = leg + 1 == ALegCount ? AWayPoints.size() - 1 : first + perLeg;
        // The end iterator is exclusive, hence the + 1 that keeps point "last" in the leg.
        std::vector<_WAYPOINT> points(AWayPoints.begin() + static_cast<std::ptrdiff_t>(first),
                                      AWayPoints.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        FMap.DrawLines(points, RouteColor, 2, false, true);
    }
}

// Set after the scene has made the installation's settings, which the area
// files need, known.
void TDistanceMapScene::ShowAreaLayers()
{
    SetAreaFilePaths(FMap.Properties(), FInstallation, nullptr);
    ShowEveryAreaLayer(FMap.Properties());
}

void TDistanceMapScene::ShowInstalledBaseMap()
{
    const QDir layers(QDir(FInstallation).filePath(QStringLiteral("layers")));
    TmtGlobeProperties &properties = FMap.Properties();
    properties.OceanDepth().SetFilePath(layers.filePath(QStringLiteral("ocean.shp")));
    properties.Country().SetFilePath(layers.filePath(QStringLiteral("world.shp")));
    properties.Country().SetFilePathForAntarctica(layers.filePath(QStringLiteral("antarctica.shp")));
    properties.River().SetFilePath(layers.filePath(QStringLiteral("rivers.shp")));
    properties.Lake().SetFilePath(layers.filePath(QStringLiteral("Lakes.shp")));
    properties.CountryName().SetTableFile(layers.filePath(QStringLiteral("CountryNames.txt")));
    properties.CountryName().SetVisible(true);
    properties.TheSeas().SetVisible(true);
}
