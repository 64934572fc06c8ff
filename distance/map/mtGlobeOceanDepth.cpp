/*
 * Describes the depth layer to the base map loader, and switches it on and off while keeping two
 * text layers above it.
 */
#include "mtGlobeOceanDepth.h"

#include "mtGlobe.h"
#include "mtGlobeBaseMapFile.h"

namespace {

const QString LayerName = QStringLiteral("OceanDepth");

} // namespace

void TmtGlobeOceanDepth::SetFilePath(const QString &AValue)
{
    FFilePath = AValue;
    TmtNamedBaseMapLayer layer;
    layer.Style = PolyStyle(0xD0AF92, 0xD0AF92, TTitleAlignment::taNone, LayerName);
    layer.Style.FontName = QStringLiteral("Roboto");
    layer.Style.FontSize = 9;
    layer.Style.FontStyle = {};
    layer.Style.FontColor = clBlack;
    // A visibility chosen before the file is loaded takes effect here.
    layer.Visible = FVisible;
    layer.ShowTitles = false;
    layer.Divisor = 10000;
    layer.FallbackName = QStringLiteral("ocean.shp");
    LoadNamedBaseMapLayer(FGlobeModel, AValue, layer);
}

void TmtGlobeOceanDepth::SetVisible(bool AValue)
{
    FVisible = AValue;
    FGlobeModel.VisibleLayer(LayerName, AValue);
    FGlobeModel.RedrawLayers();
    // Each call puts its text layer directly above the depth areas, so the later one, ERZAreaText,
    // ends up between them and INLAreaText; swapping the calls would swap the two.
    MoveLayerJustAbove(FGlobeModel, QStringLiteral("INLAreaText"), LayerName);
    MoveLayerJustAbove(FGlobeModel, QStringLiteral("ERZAreaText"), LayerName);
}
