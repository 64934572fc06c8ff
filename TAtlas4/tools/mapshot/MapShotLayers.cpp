/*
 * Turns one map file into one drawn layer. The file's extension selects a reader, which is named
 * and activated before anything is added to the map; a polygon presenter then carries the colours
 * chosen by position. The new layer ties the two together: it owns the presenter, and the reader's
 * objects refer to that presenter by ID.
 */
#include "MapShotLayers.h"

#include "Atlas4.h"
#include "AtlasColors.h"
#include "AtlasLYRMapper.h"
#include "AtlasLayer.h"
#include "AtlasMIFMapper.h"
#include "AtlasPresenters.h"
#include "AtlasSHPMapper.h"

#include <QFileInfo>

#include <array>
#include <memory>

namespace {

struct TLayerColors
{
    TColor Fill;
    TColor Line;
};

// Land first, then water and overlays, so that "--layer world.shp --layer
// rivers.shp --layer Lakes.shp" reads like a map.
constexpr std::array<TLayerColors, 6> Palette{{
    {0xB4FCFF, 0x808080},
    {0xCFB191, 0xCFB191},
    {0xF8DB8D, 0x808080},
    {0x9AE8E8, 0x2556D5},
    {0xBCE5A1, 0x000080},
    {0xDDD0D2, 0x555455},
}};

std::unique_ptr<TAtlasFileReader> ReaderFor(TAtlas4 &AMap, const QString &AFileName)
{
    // Lower-casing lets "Lakes.SHP" and "lakes.shp" reach the same reader; only the text after the
    // last dot counts.
    const QString extension = QFileInfo(AFileName).suffix().toLower();
    if (extension == QLatin1String("shp")) {
        auto reader = std::make_unique<TAtlasSHPReader>(&AMap);
        reader->SetTitleColumn(0);
        return reader;
    }
    if (extension == QLatin1String("lyr"))
        return std::make_unique<TAtlasLYRReader>(&AMap);
    if (extension == QLatin1String("mif"))
        return std::make_unique<TAtlasMIFReader>(&AMap);
    throw EAtlasException(QStringLiteral("%1: no reader takes files ending in \".%2\"").arg(AFileName, extension));
}

} // namespace

void AddFileLayer(TAtlas4 &AMap, const QString &AFileName, int APosition)
{
    if (!QFileInfo(AFileName).isFile())
        throw EAtlasException(QStringLiteral("%1: no such file").arg(AFileName));
    std::unique_ptr<TAtlasFileReader> reader = ReaderFor(AMap, AFileName);
    reader->SetFileName(AFileName);
    reader->SetActive(true);

    // Positions beyond the palette wrap round: position 7 gives 7 % 6 = 1, the second pair.
    const TLayerColors &colors = Palette[static_cast<std::size_t>(APosition) % Palette.size()];
    auto presenter = std::make_unique<TPolygonPresenter>(&AMap, 0);
    presenter->PolyBrush().SetBrushColor(colors.Fill);
    presenter->PolyPen().SetPenColor(colors.Line);
    presenter->SetTitleAlignment(TTitleAlignment::taNone);

    auto *layer = new TAtlasLayer(&AMap);
    layer->SetName(QFileInfo(AFileName).completeBaseName());
    // The move leaves the local pointer empty, so the returned ID is the handle for linking
    // objects below. That loop must run before release(), which empties reader.
    const std::int32_t presenterID = layer->Presenters().Add(std::move(presenter));
    for (std::int32_t index = 0; index < reader->Count(); ++index)
        reader->SetPresenterID(index, presenterID);
    // The map frees the sources it lists when it goes.
    layer->SetObjects(reader.release());
}
