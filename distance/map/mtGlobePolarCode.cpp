/*
 * Supplies the shared styled-area base with what the polar code boundary needs: a style that gives
 * layer and presenter one common name, a navy line presenter, and outlines turned into closed
 * rings.
 */
#include "mtGlobePolarCode.h"

#include "AtlasLayer.h"
#include "AtlasObject.h"
#include "AtlasPresenters.h"
#include "mtGlobe.h"

namespace {

const QString PolarCodeLayer = QStringLiteral("PolarCode");

TmtAreaLayerStyle PolarCodeStyle()
{
    TmtAreaLayerStyle style;
    style.AreaLayer = PolarCodeLayer;
    style.PresenterName = PolarCodeLayer;
    style.PresenterPrefix = PolarCodeLayer;
    style.PresenterByClass = false;
    style.AreaColor = clNavy;
    return style;
}

} // namespace

TmtGlobePolarCode::TmtGlobePolarCode(TmtGlobe &AGlobeModel) : TmtGlobeStyledArea(AGlobeModel, false, PolarCodeStyle())
{}

void TmtGlobePolarCode::AddPresenters()
{
    // The presenter belongs to the layer, so without the layer none is made.
    TAtlasLayer *layer = GlobeModel().GetLayer(PolarCodeLayer);
    if (!layer)
        return;
    auto presenter = std::make_unique<TPolylinePresenter>(&GlobeModel(), 0);
    presenter->SetName(PolarCodeLayer);
    presenter->PolyPen().SetPenColor(clNavy);
    presenter->PolyPen().SetPenWidth(2);
    presenter->PolyBrush().SetBrushColor(clNavy);
    presenter->PolyBrush().SetBrushStyle(TAtlasBrushStyle::bsFDiagonal);
    presenter->SetTitleAlignment(TTitleAlignment::taNone);
    layer->Presenters().Add(std::move(presenter));
}

std::vector<TGeoPoint> TmtGlobePolarCode::OutlinePath(int, const TPolyData &APolygon) const
{
    const std::vector<TGeoPoint> &vertices = APolygon.Polygon;
    if (vertices.empty())
        return {};
    // A polyline does not close itself. Vertices A, B, C become C, A, B, C, which draws the edge C
    // to A first; a single vertex comes out twice.
    std::vector<TGeoPoint> ring{vertices.back()};
    ring.insert(ring.end(), vertices.begin(), vertices.end());
    return ring;
}

QString TmtGlobePolarCode::NoPresenterText(qint32) const
{
    return QStringLiteral("no presenter: PolarCode");
}

void TmtGlobePolarCode::SetVisible(bool AValue)
{
    FVisible = AValue;
    // The layer is restacked on each call, when hiding as well as when showing.
    MoveLayerAbove(PolarCodeLayer, QStringLiteral("INLArea"));
    GlobeModel().VisibleLayer(PolarCodeLayer, FVisible);
}

void TmtGlobePolarCode::ObjectClickForPolarCode(TAtlasObject *AGlobeObject) const
{
    if (AGlobeObject)
        SetHint(QStringLiteral("Polar Code"));
}
