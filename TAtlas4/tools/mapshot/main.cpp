// mapshot: renders the map without a display into a PNG and says where
// given positions fall on it.

#include "Atlas4.h"
#include "MapShotLayers.h"
#include "MapShotOptions.h"
#include "MapShotView.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Must precede the QApplication, whose constructor chooses the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TMapShotOptions options;
    QString error;
    // The first argument is the program name and is dropped. Bad arguments exit with 2, later
    // failures with 1.
    if (!ParseMapShotOptions(application.arguments().mid(1), options, error)) {
        std::fprintf(stderr, "mapshot: %s\n%s", qPrintable(error), qPrintable(MapShotUsage()));
        return 2;
    }
    // The map lives inside the try block, so it is destroyed before the application object, also
    // when an exception is thrown.
    try {
        TAtlas4 map;
        PlaceMapShotView(map, options);
        // Layers are added in command-line order, bottom first, and the index picks each one's
        // colour.
        for (int position = 0; position < options.Layers.size(); ++position)
            AddFileLayer(map, options.Layers[position], position);
        ShadeMapShotNight(map, options);
        if (!WriteMapShot(map, options))
            return 1;
        if (!options.Locate.isEmpty() && !LocateOnMapShot(map, options.Locate))
            return 1;
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "mapshot: %s\n", failure.what());
        return 1;
    }
    return 0;
}
