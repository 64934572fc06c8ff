// The map control's weather picture and the vessel of the weather view.

#include "AtlasColors.h"
#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "mtGlobe.h"

#include <QImage>

#include <memory>

namespace {

const QString WeatherLayer = QStringLiteral("Weather");
const QString VesselForWeatherLayer = QStringLiteral("VesselForWeahter");

// The picture presenter of the weather picture; the presenter does not own
// its picture: ClearLayer frees it with the presenter.
std::unique_ptr<TPointPresenter> WeatherPresenter(TmtGlobe &AGlobe, const QImage &APngImage)
{
    auto presenter = std::make_unique<TPointPresenter>(&AGlobe, 0);
    presenter->SetPointType(TPointPresenterType::ppImage);
    // One pixel of the picture is one pixel of the map.
    presenter->SetPointSize(APngImage.width());
    presenter->PointBrush().SetBrushColor(clSilver);
    TAtlasFont &title = presenter->TitleFont();
    title.SetFontName(QStringLiteral("Roboto"));
    title.SetFontSize(10);
    title.SetFontColor(clMaroon);
    title.SetFontStyle(fsBold);
    presenter->SetTitleAlignment(TTitleAlignment::taBottom);
    return presenter;
}

} // namespace

bool TmtGlobe::DrawWeather(const TGeoPointEx &ACenterPoint, const QImage &APngImage)
{
    TAtlasLayer *layer = GetLayer(WeatherLayer);
    if (!layer)
        return false;
    ClearWeather();
    try {
        std::unique_ptr<TPointPresenter> presenter = WeatherPresenter(*this, APngImage);
        auto picture = std::make_unique<QImage>(APngImage);
        presenter->SetImage(picture.get());
        const std::int32_t presenterID = layer->Presenters().Add(std::move(presenter));
        picture.release();
        auto *object = new TGeoDataObject(&layer->Objects());
        object->SetCentroid(DDToPointLL(ACenterPoint.Longitude, ACenterPoint.Latitude));
        object->SetPresenterID(presenterID);
        return true;
    } catch (const std::exception &) {
        RedrawLayers();
        return false;
    }
}

void TmtGlobe::ClearWeather()
{
    try {
        // Not the view control's override: the weather picture is no point of
        // its dictionary.
        TmtGlobe::ClearLayer(WeatherLayer);
    } catch (...) {
        RedrawLayers();
        throw;
    }
    RedrawLayers();
}

void TmtGlobe::DeleteVesselForWeatherOnDistance()
{
    const TAtlasLayer *layer = GetLayer(VesselForWeatherLayer);
    if (!layer)
        return;
    // The view deletes the vessel at every position update, once a second:
    // a whole new picture of an unchanged map each time would keep the
    // user-interface thread busy drawing.
    const TAtlasObjectSource *objects = layer->ObjectsIfAny();
    const bool drawn = layer->Presenters().Count() > 0 || (objects && objects->Count() > 0);
    ClearLayer(VesselForWeatherLayer);
    if (drawn)
        RedrawLayers();
}
