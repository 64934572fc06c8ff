/*
 * Puts text-only objects on numbered map layers, one layer for each level from 1 to Levels. The
 * presenter count tells a filled layer from an unfilled one: showing adds a presenter and labels
 * just where there is none, and clearing frees them so that the next showing fills the layer
 * again. Both must be given the same Prefix and Levels, because the layer names are rebuilt from
 * them each time.
 */
#include "mtGlobeNameLabels.h"

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "mtGlobe.h"
#include "mtGlobeUtils.h"

#include <memory>
#include <set>

namespace {

std::unique_ptr<TPointPresenter> LabelPresenter(TmtGlobe &AGlobe, const TmtNameLabelLayers &ALayers)
{
    auto presenter = std::make_unique<TPointPresenter>(&AGlobe, 0);
    presenter->SetPointType(TPointPresenterType::ppNone);
    presenter->SetPointSize(0);
    presenter->SetTitleAlignment(TTitleAlignment::taCenter);
    presenter->TitleFont().SetFontName(QStringLiteral("Roboto"));
    presenter->TitleFont().SetFontSize(ALayers.FontSize);
    presenter->TitleFont().SetFontStyle(ALayers.FontStyle);
    presenter->TitleFont().SetFontColor(ALayers.FontColor);
    return presenter;
}

} // namespace

QString NameLabelLayer(const TmtNameLabelLayers &ALayers, std::int32_t ALevel)
{
    return ALayers.Prefix + QString::number(ALevel);
}

void ShowNameLabels(TmtGlobe &AGlobe, const TmtNameLabelLayers &ALayers, const std::vector<TmtNameLabel> &ALabels)
{
    // Levels whose layer got its presenter in this call. With Levels 3 and layer 2 already filled
    // it holds 1 and 3, so labels of level 2 are not added twice and a label of level 4 is
    // dropped.
    std::set<std::int32_t> filling;
    for (std::int32_t level = 1; level <= ALayers.Levels; ++level) {
        const QString name = NameLabelLayer(ALayers, level);
        AGlobe.AddGlobeLayer(name, true, true);
        TAtlasLayer *layer = AGlobe.GetLayer(name);
        if (layer->Presenters().Count() > 0)
            continue;
        layer->Presenters().Add(LabelPresenter(AGlobe, ALayers));
        filling.insert(level);
    }
    for (const TmtNameLabel &label : ALabels) {
        if (!filling.contains(label.Level))
            continue;
        TAtlasLayer *layer = AGlobe.GetLayer(NameLabelLayer(ALayers, label.Level));
        auto *object = new TGeoDataObject(&layer->Objects());
        object->SetCentroid(TmtGlobeUtils::DecimalToPointLL(label.Longitude, label.Latitude));
        object->SetTitle(label.Name);
        // The presenter was made with id 0 and is numbered by the store, so its id is read back
        // from there.
        object->SetPresenterID(layer->Presenters().GetPresenter(0).PresenterID());
    }
}

void ClearNameLabels(TmtGlobe &AGlobe, const TmtNameLabelLayers &ALayers)
{
    for (std::int32_t level = 1; level <= ALayers.Levels; ++level)
        AGlobe.ClearLayer(NameLabelLayer(ALayers, level));
}
