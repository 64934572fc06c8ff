/*
 * Loads the rivers through the shared named-layer loader and switches that layer by the same name.
 */
#include "mtGlobeRiver.h"

#include "mtGlobe.h"
#include "mtGlobeBaseMapFile.h"

namespace {

const QString LayerName = QStringLiteral("Rivers");

} // namespace

void TmtGlobeRiver::SetFilePath(const QString &AValue)
{
    FFilePath = AValue;
    TmtNamedBaseMapLayer layer;
    layer.Style = PolyStyle(0xCFB191, 0xCFB191, TTitleAlignment::taNone, LayerName);
    // A switch made before loading holds: the layer starts from the flag.
    layer.Visible = FVisible;
    layer.FallbackName = QStringLiteral("rivers.shp");
    LoadNamedBaseMapLayer(FGlobeModel, AValue, layer);
}

void TmtGlobeRiver::SetVisible(bool AValue)
{
    FVisible = AValue;
    FGlobeModel.VisibleLayer(LayerName, AValue);
}
