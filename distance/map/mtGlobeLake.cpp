/*
 * Loads the lakes layer and switches it; the flag is kept here and handed over at load time, so
 * hiding the lakes before SetFilePath still holds once they are loaded.
 */
#include "mtGlobeLake.h"

#include "mtGlobe.h"
#include "mtGlobeBaseMapFile.h"

namespace {

const QString LayerName = QStringLiteral("Lakes");

} // namespace

void TmtGlobeLake::SetFilePath(const QString &AValue)
{
    FFilePath = AValue;
    TmtNamedBaseMapLayer layer;
    layer.Style = PolyStyle(0xCFB191, 0x808080, TTitleAlignment::taNone, LayerName);
    layer.Visible = FVisible;
    layer.FallbackName = QStringLiteral("Lakes.shp");
    LoadNamedBaseMapLayer(FGlobeModel, AValue, layer);
}

void TmtGlobeLake::SetVisible(bool AValue)
{
    FVisible = AValue;
    FGlobeModel.VisibleLayer(LayerName, AValue);
}
