// distance-mapshot: renders the program's map without a display into a PNG:
// base shapefiles drawn as land, the working layers' point marks (pictures
// and symbol glyphs) at given positions, the installation's ports on the
// port layer with their ECA marks, and the legs of a route file with their
// stretches inside ECAs, a sea-ice chart and a weather picture made for the
// view. Every option of mapshot works as there. PointImagesExample.txt
// beside this file shows every kind of mark over the English Channel:
//   distance-mapshot --out marks.png --size 900x600 --center -1,49.5 --altitude 1.1
//     --no-night --base bin/layers/world.shp --points PointImagesExample.txt

#include "AtlasCanvas.h"
#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"
#include "DistanceMapScene.h"
#include "DistanceMapTyphoon.h"
#include "MapShotLayers.h"
#include "MapShotOptions.h"
#include "MapShotView.h"
#include "OpenGlobeFileReader.h"
#include "krGlobe.h"
#include "mtGlobePointPictures.h"
#include "mtGlobeViewOptions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <optional>

namespace {

// Filled by TakeProgramOptions and read by main. An empty string means that the option was not
// given; Skin needs an optional for this, because 0 is itself a skin.
struct TProgramOptions
{
    QStringList BaseFiles;
    QString Points;
    bool Ports = false;
    bool Areas = false;
    QString Route;
    QString Installation;
    // The installation's base map with its names, in this map skin (0 to 5).
    std::optional<int> Skin;
    QString Typhoon;
    // The map control's own overlays: its scale bar, and its night shadow
    // at the --time given in place of the engine tool's shading.
    bool Scale = false;
    bool NightShadow = false;
    // The folder of a sea-ice chart and a weather picture of this view.
    QString SeaIce;
    QString Weather;
};

// The name is replaced in the shared text before the program's own options are appended, so the
// replacement cannot alter them.
QString ProgramUsage()
{
    return MapShotUsage().replace(QStringLiteral("mapshot"), QStringLiteral("distance-mapshot"))
           + QStringLiteral(
               "  --base FILE.shp  a shapefile drawn as land (repeatable, bottom first)\n"
               "  --points FILE    lines \"KIND LON LAT [TITLE]\", KIND one of port, secaport, waypoint,\n"
               "                   selectedport, freeroute, routingpoint, selectedroutingpoint,\n"
               "                   customport, vessel, forecast\n"
               "  --ports          every port and routing point of the installed ports.ptd on the port\n"
               "                   layer, the ports inside emission control areas marked\n"
               "  --areas          every area layer of the installed area files on, in the view's order\n"
               "                   (both limit families and China's waters, which the views never show together)\n"
               "  --route FILE     the legs of a route file (.rdml) as the port table draws them, their\n"
               "                   stretches inside emission control areas in green\n"
               "  --skin N         the installation's base map (countries in two levels, Antarctica,\n"
               "                   rivers, lakes) with sea and country names, in map skin N: 0 original,\n"
               "                   1 sky blue, 2 sky blue 2, 3 khaki, 4 black, 5 load line zones\n"
               "  --typhoon FILE   a typhoon track of a text file (see TyphoonExample.txt beside this tool)\n"
               "  --scale          the map control's scale bar in the bottom-right corner\n"
               "  --night-shadow   the map control's own night shadow at --time (the local clock moved\n"
               "                   by the system's time zone), in place of the tool's shading\n"
               "  --seaice DIR     the sea-ice chart in DIR (icelineCT81.shp, icelineCT18.shp) on the\n"
               "                   sea-ice layer, as the distance map shows the current chart\n"
               "  --weather FILE.png  a weather picture made for this view (its size, centre and\n"
               "                   altitude), put on the weather layer at the view's centre\n"
               "  --installation DIR  the folder of installation.ini, ports.ptd and the area files\n"
               "                   (default: ../bin beside this tool, where the build puts them)\n");
}

// Takes the program's own options out of the arguments.
bool TakeProgramOptions(QStringList &AArguments, TProgramOptions &AOptions, QString &AError)
{
    // The loop head has no increment because removing an argument moves the next one to index i.
    // With "--ports --size 900x600", "--ports" is taken out at index 0, then "--size" and its
    // value are stepped over and stay in the list for ParseMapShotOptions.
    for (qsizetype i = 0; i < AArguments.size();) {
        const QString name = AArguments[i];
        if (name == QLatin1String("--ports") || name == QLatin1String("--areas")) {
            (name == QLatin1String("--ports") ? AOptions.Ports : AOptions.Areas) = true;
            AArguments.removeAt(i);
            continue;
        }
        if (name == QLatin1String("--scale") || name == QLatin1String("--night-shadow")) {
            (name == QLatin1String("--scale") ? AOptions.Scale : AOptions.NightShadow) = true;
            AArguments.removeAt(i);
            continue;
        }
        // An option that takes a value must be named both here and in the chain below. Left out
        // here, it would be passed on as unknown; left out there, the final else would store its
        // value as the installation folder.
        if (name != QLatin1String("--base") && name != QLatin1String("--points") && name != QLatin1String("--route")
            && name != QLatin1String("--installation") && name != QLatin1String("--skin")
            && name != QLatin1String("--typhoon") && name != QLatin1String("--seaice")
            && name != QLatin1String("--weather")) {
            ++i;
            continue;
        }
        // Tested before takeAt, which needs an index inside the list.
        if (i + 1 >= AArguments.size()) {
            AError = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        // The value is taken out first, so index i still points at the option's name when that is
        // removed next. A repeated "--base" adds a file, while for the other options the last
        // value wins.
        const QString value = AArguments.takeAt(i + 1);
        AArguments.removeAt(i);
        if (name == QLatin1String("--base"))
            AOptions.BaseFiles << value;
        else if (name == QLatin1String("--points"))
            AOptions.Points = value;
        else if (name == QLatin1String("--route"))
            AOptions.Route = value;
        else if (name == QLatin1String("--typhoon"))
            AOptions.Typhoon = value;
        else if (name == QLatin1String("--seaice"))
            AOptions.SeaIce = value;
        else if (name == QLatin1String("--weather"))
            AOptions.Weather = value;
        else if (name == QLatin1String("--skin")) {
            bool ok = false;
            // toInt gives 0 for text that is not a number, and 0 is a valid skin, so the range
            // test alone would accept "--skin blue". That is why ok is tested as well.
            AOptions.Skin = value.toInt(&ok);
            if (!ok || *AOptions.Skin < msOriginal || *AOptions.Skin > msLoadLineZone) {
                AError = QStringLiteral("bad skin \"%1\" (0 to 5)").arg(value);
                return false;
            }
        } else
            AOptions.Installation = value;
    }
    return true;
}

// Puts one shapefile on a layer of its own, with one presenter shared by the objects in it. A file
// that does not open raises, which main turns into a message and exit code 1.
void AddBaseLayer(TmtGlobe &AMap, const QString &AFile)
{
    std::unique_ptr<TAtlasFileReader> reader = OpenGlobeFileReader(AFile, AMap, 0, -1);
    if (!reader)
        throw std::runtime_error(QStringLiteral("cannot open %1 as a map file").arg(AFile).toStdString());
    auto *layer = new TAtlasLayer(&AMap);
    layer->SetName(QFileInfo(AFile).completeBaseName());
    auto land = std::make_unique<TPolygonPresenter>(&AMap, 0);
    // TColor order again, blue in the highest byte: the outline is red 140, green 140, blue 110,
    // and the fill below is red 230, green 230, blue 200, a pale cream.
    land->PolyPen().Define(0x6E8C8C, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
    land->PolyBrush().Define(0xC8E6E6, TAtlasBrushStyle::bsSolid);
    // The presenter is moved into the layer, so its pen and brush are set beforehand; afterwards
    // "land" is empty and the id is the way to refer to it.
    const std::int32_t id = layer->Presenters().Add(std::move(land));
    for (std::int32_t index = 0; index < reader->Count(); ++index)
        reader->GetObject(index).SetPresenterID(id);
    // The layer takes a raw pointer and keeps using the reader, so the unique_ptr must give it up
    // here. Until this line an exception still frees the reader.
    layer->SetObjects(reader.release());
}

// The two symbols as the weather view draws them, on their working layer.
void AddSymbolPresenters(TmtGlobe &AMap)
{
    // The result is dereferenced untested, so the layer must exist by now; main calls
    // ActivateWorkingLayers first. The string is a lookup key and is spelled the same way in
    // PointKinds, so both must change together.
    TAtlasLayer &layer = *AMap.GetLayer(QStringLiteral("VesselForWeahter"));
    for (const std::int16_t index :
         {mtGlobePointPictures::SymbolVessel, mtGlobePointPictures::SymbolForecastPosition}) {
        auto symbol = std::make_unique<TPointPresenter>(&AMap, 0);
        // AddPoint finds the presenter by this name. An index of 97 gives "Symbol97", which is
        // what the "vessel" kind asks for, so a changed index needs a change in PointKinds too.
        symbol->SetName(QStringLiteral("Symbol%1").arg(index));
        symbol->SetPointType(TPointPresenterType::ppFontSymbol);
        symbol->SetSymbolIndex(index);
        symbol->PointFont().Define(mtGlobePointPictures::SymbolFontName, clNavy, 22, TAtlasUnitTypes::Pixel, 0, {});
        layer.Presenters().Add(std::move(symbol));
    }
}

// Says where a kind of mark from the points file goes: the layer that holds it and the presenter
// that draws it, both by name. The pointers refer to string literals, so there is nothing to free.
struct TPointKind
{
    const char *Layer;
    const char *Presenter;
    // The one difference between "secaport" and "port", which share layer and presenter.
    bool InSECA;
};

// The table is built on the first call and the same one is returned from then on. AddPoints relies
// on this when it compares an iterator from one call with end() from another. The keys are matched
// with case, so "Port" is not found.
const std::map<QString, TPointKind> &PointKinds()
{
    static const std::map<QString, TPointKind> kinds = {
        {QStringLiteral("port"), {"Ports", "PortClass20", false}},
        {QStringLiteral("secaport"), {"Ports", "PortClass20", true}},
        {QStringLiteral("waypoint"), {"WayPoints", "WayPoints", false}},
        {QStringLiteral("selectedport"), {"SelectedPorts", "SelectedPorts", false}},
        {QStringLiteral("freeroute"), {"FreeRoutePoint", "FreeRoutePoint", false}},
        {QStringLiteral("routingpoint"), {"RoutingPoints", "RoutingPoints", false}},
        {QStringLiteral("selectedroutingpoint"), {"SelectRoutingPoints", "SelectRoutingPoints", false}},
        {QStringLiteral("customport"), {"EditableCustomPort", "EditableCustomPort", false}},
        {QStringLiteral("vessel"), {"VesselForWeahter", "Symbol97", false}},
        {QStringLiteral("forecast"), {"VesselForWeahter", "Symbol98", false}},
    };
    return kinds;
}

// Adds one mark, looking up its layer and presenter by name. Both lookups are dereferenced
// untested, so the working layers and the symbol presenters must be in place before the first
// call.
void AddPoint(TmtGlobe &AMap, const TPointKind &AKind, double ALon, double ALat, const QString &ATitle)
{
    TAtlasLayer &layer = *AMap.GetLayer(QString::fromLatin1(AKind.Layer));
    TAtlasPresenter &presenter = *AMap.GetPresenter(QString::fromLatin1(AKind.Presenter));
    // Shown here whatever the view's rules would decide at this altitude.
    layer.SetVisible(true);
    presenter.SetHidden(false);
    // The constructor is given the layer's object list; nothing else here puts the point on the
    // layer.
    auto *point = new TGeoDataObject(&layer.Objects());
    point->SetCentroid(DDToPointLL(ALon, ALat));
    // The id ties the point to the presenter that draws it, so a wrong one would change its look
    // and not its place.
    point->SetPresenterID(presenter.PresenterID());
    point->SetisInSECA(AKind.InSECA);
    point->SetTitle(ATitle);
}

// Reads the file line by line and stops at the first bad line with a message that gives its
// number. Points from the lines before it are on the map by then, but main ends on false before a
// picture is written.
bool AddPoints(TmtGlobe &AMap, const QString &AFile)
{
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "distance-mapshot: cannot read %s: %s\n", qPrintable(AFile),
                     qPrintable(file.errorString()));
        return false;
    }
    QTextStream in(&file);
    // Blank lines are skipped but still counted, so the number in the message matches a text
    // editor's.
    for (int line = 1; !in.atEnd(); ++line) {
        const QString text = in.readLine().trimmed();
        if (text.isEmpty())
            continue;
        // Only spaces separate the parts: a line divided by tabs stays one part and is rejected.
        const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const auto kind = parts.isEmpty() ? PointKinds().end() : PointKinds().find(parts[0]);
        bool okLon = false, okLat = false;
        // With fewer than three parts nothing is parsed and the ok flags stay false, so "port 1.4"
        // ends in the error below. The limits are inclusive: longitude 180 passes and 181 does
        // not.
        const double lon = parts.size() >= 3 ? parts[1].toDouble(&okLon) : 0.0;
        const double lat = parts.size() >= 3 ? parts[2].toDouble(&okLat) : 0.0;
        if (kind == PointKinds().end() || !okLon || !okLat || std::abs(lon) > 180.0 || std::abs(lat) > 90.0) {
            std::fprintf(stderr, "distance-mapshot: %s line %d: expected \"KIND LON LAT [TITLE]\"\n", qPrintable(AFile),
                         line);
            return false;
        }
        // The rest of the line is the title, joined with single spaces, so "port 1.4 51.1 North
        // Quay" gives "North Quay". Without a title this is an empty string.
        AddPoint(AMap, kind->second, lon, lat, parts.mid(3).join(QLatin1Char(' ')));
    }
    return true;
}

void DrawSeaIce(TmtGlobe &AMap, const QString &AFolder)
{
    const QDir chart(AFolder);
    // Checked up front so that a mistyped folder ends the run with a message. The test covers the
    // folder, not the two files in it.
    if (!chart.exists())
        throw std::runtime_error(QStringLiteral("no sea-ice chart folder %1").arg(AFolder).toStdString());
    TmtIceLine &iceLine = AMap.Properties().ForDistanceLayer().IceLine();
    iceLine.SetFilePathForCT81(chart.filePath(QStringLiteral("icelineCT81.shp")));
    iceLine.SetFilePathForCT18(chart.filePath(QStringLiteral("icelineCT18.shp")));
    iceLine.DrawSeaIce();
}

void DrawWeather(TmtGlobe &AMap, const QString &AFile)
{
    const QImage picture(AFile);
    // QImage reports an unreadable or undecodable file just by being null, so this is where the
    // failure has to be caught.
    if (picture.isNull())
        throw std::runtime_error(QStringLiteral("cannot read %1 as a picture").arg(AFile).toStdString());
    // The picture is placed at the map's current centre, so the view must be set up before; main
    // does that first of all.
    if (!AMap.DrawWeather(AMap.GetCenterPoint(), picture))
        throw std::runtime_error("the weather picture could not be put on the map");
}

} // namespace

// Reads the options, builds up the map layer by layer and then writes the picture. The exit code
// is 2 for bad options, 1 when an input, a drawing step or the output fails, and 0 otherwise.
int main(int argc, char *argv[])
{
    // Qt picks its platform plugin while QApplication is constructed, so this must be set before
    // that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The SECA port index keeps a cache in the per-user folders: a tool run
    // must not touch the user's own.
    const QTemporaryDir home;
    // The temporary folder is declared before the map and the scene, so it is removed after both
    // are gone and the index can use its cache until then.
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    TProgramOptions programOptions;
    TMapShotOptions options;
    QString error;
    // The program's own options go first because they are taken out of the list that
    // ParseMapShotOptions then reads. If the first call fails the second is not made, and its
    // error text is kept.
    if (!TakeProgramOptions(arguments, programOptions, error) || !ParseMapShotOptions(arguments, options, error)) {
        std::fprintf(stderr, "distance-mapshot: %s\n%s", qPrintable(error), qPrintable(ProgramUsage()));
        return 2;
    }
    if (programOptions.Installation.isEmpty())
        programOptions.Installation = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin"));
    try {
        // Declared before the scene so that it is destroyed after it: the scene's destructor still
        // calls into the map.
        TkrGlobe map;
        PlaceMapShotView(map, options);
        if (programOptions.NightShadow) {
            // Must precede ShadeMapShotNight, which gets these options; otherwise both kinds of
            // night could be drawn.
            options.Night = false;
            map.Properties().ViewOptions().SetNightShadow(true);
            // The time is captured by value and the clock gives the same moment at each call, so
            // the shadow does not depend on when the tool runs. In a zone two hours ahead, 12:00
            // UTC becomes 14:00.
            map.NightShadowClock = [when = options.Time] { return when.toLocalTime(); };
        }
        map.Properties().ViewOptions().SetScale(programOptions.Scale);
        ShadeMapShotNight(map, options);
        for (int position = 0; position < options.Layers.size(); ++position)
            AddFileLayer(map, options.Layers[position], position);
        // Built for every run, whichever options are given, because the working layers and the
        // routes need it; its constructor blocks until the port index is ready.
        TDistanceMapScene scene(map, programOptions.Installation);
        // Under the land, as the view stacks most of them.
        if (programOptions.Areas)
            scene.ShowAreaLayers();
        for (const QString &file : programOptions.BaseFiles)
            AddBaseLayer(map, file);
        if (programOptions.Skin)
            scene.ShowInstalledBaseMap();
        scene.ActivateWorkingLayers();
        AddSymbolPresenters(map);
        if (!programOptions.SeaIce.isEmpty())
            DrawSeaIce(map, programOptions.SeaIce);
        if (!programOptions.Weather.isEmpty())
            DrawWeather(map, programOptions.Weather);
        if (programOptions.Ports)
            scene.ShowPorts();
        if (!programOptions.Route.isEmpty())
            scene.DrawRouteFile(programOptions.Route);
        if (!programOptions.Points.isEmpty() && !AddPoints(map, programOptions.Points))
            return 1;
        // Declared outside the if so that the records live until WriteMapShot has rendered them;
        // the map holds pointers to them after Draw.
        TMapShotTyphoon typhoon;
        if (!programOptions.Typhoon.isEmpty()) {
            if (!typhoon.Load(programOptions.Typhoon, error)) {
                std::fprintf(stderr, "distance-mapshot: %s\n", qPrintable(error));
                return 1;
            }
            typhoon.Draw(map);
        }
        if (programOptions.Skin) {
            // TakeProgramOptions has already limited the number to the range from msOriginal to
            // msLoadLineZone, so the cast gives an existing skin. The view's altitude rules are
            // run again after it, with the layers in place.
            map.Properties().ViewOptions().SetMapSkin(static_cast<TmtMapSkin>(*programOptions.Skin));
            map.SetGlbeViewForAltitude();
        }
        if (!WriteMapShot(map, options))
            return 1;
        // Runs after the picture is written, so a failure here gives exit code 1 although the
        // output already exists.
        if (!options.Locate.isEmpty() && !LocateOnMapShot(map, options.Locate))
            return 1;
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "distance-mapshot: %s\n", failure.what());
        return 1;
    }
    return 0;
}
