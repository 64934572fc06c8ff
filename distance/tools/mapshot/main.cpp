// distance-mapshot: mapshot with the program's map control, so that it can
// show what the program draws: the installation's ports on the port layer
// with their ECA marks, and the legs of a route file with their stretches
// inside ECAs, over land areas from shapefiles. Every option of mapshot
// works as there.

#include "DistanceMapScene.h"
#include "MapShotOptions.h"
#include "MapShotView.h"
#include "krGlobe.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct TDistanceOptions
{
    bool Ports = false;
    QString Route;
    QStringList Layers;
    QString Installation;
};

QString Usage()
{
    return MapShotUsage() + QStringLiteral(
                                "usage: distance-mapshot [mapshot options] [--installation DIR] [--layer FILE.shp]...\n"
                                "                        [--ports] [--route FILE.rdml]\n"
                                "  --installation  the folder of installation.ini and the data files (default: ../bin\n"
                                "                  beside this tool, where the build puts them)\n"
                                "  --layer         a shapefile of land areas, drawn under everything else\n"
                                "  --ports         every port and routing point of ports.ptd, ECA ports marked\n"
                                "  --route         the legs of a route file, with their stretches inside ECAs\n");
}

// Takes the program's options out of the arguments and leaves mapshot's.
bool TakeDistanceOptions(QStringList &AArguments, TDistanceOptions &AOptions, QString &AError)
{
    QStringList rest;
    for (qsizetype i = 0; i < AArguments.size(); ++i) {
        const QString &name = AArguments[i];
        if (name == QLatin1String("--ports")) {
            AOptions.Ports = true;
            continue;
        }
        const bool takesValue = name == QLatin1String("--route") || name == QLatin1String("--layer") ||
                                name == QLatin1String("--installation");
        if (!takesValue) {
            rest << name;
            continue;
        }
        if (i + 1 >= AArguments.size()) {
            AError = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        const QString value = AArguments[++i];
        if (name == QLatin1String("--route"))
            AOptions.Route = value;
        else if (name == QLatin1String("--layer"))
            AOptions.Layers << value;
        else
            AOptions.Installation = value;
    }
    AArguments = rest;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The SECA port index keeps a cache in the per-user folders: a tool
    // run must not touch the user's own.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    TDistanceOptions distance;
    TMapShotOptions options;
    QString error;
    if (!TakeDistanceOptions(arguments, distance, error) || !ParseMapShotOptions(arguments, options, error)) {
        std::fprintf(stderr, "distance-mapshot: %s\n%s", qPrintable(error), qPrintable(Usage()));
        return 2;
    }
    if (distance.Installation.isEmpty())
        distance.Installation = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin"));
    try {
        TkrGlobe map;
        PlaceMapShotView(map, options);
        ShadeMapShotNight(map, options);
        TDistanceMapScene scene(map, distance.Installation);
        for (const QString &layer : distance.Layers)
            scene.AddLandLayer(layer);
        scene.ActivateWorkingLayers();
        if (distance.Ports)
            scene.ShowPorts();
        if (!distance.Route.isEmpty())
            scene.DrawRouteFile(distance.Route);
        if (!WriteMapShot(map, options))
            return 1;
        if (!options.Locate.isEmpty() && !LocateOnMapShot(map, options.Locate))
            return 1;
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "distance-mapshot: %s\n", failure.what());
        return 1;
    }
    return 0;
}
