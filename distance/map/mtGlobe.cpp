#include "mtGlobe.h"

#include "AtlasColors.h"
#include "AtlasLayer.h"
#include "AtlasObjectSource.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"
#include "mtGlobePort.h"
#include "mtRegUtils.h"

namespace {

constexpr TColor GraticuleColor = 0xA1872D;
constexpr TColor SurfaceColorOfMap = 0xF8DB8D;
const QString TempPresenterName = QStringLiteral("Temp");
const QString CountryLayerName = QStringLiteral("Country");

} // namespace

TmtGlobeProperties::TmtGlobeProperties(TmtGlobe &AOwner)
    : FOwner(AOwner), FDistanceOptions(std::make_unique<TmtGlobeDistanceOptions>(AOwner)),
      FNavigationOptions(std::make_unique<TmtGlobeNavigationOptions>(AOwner)),
      FTyphoonOptions(std::make_unique<TmtGlobeTyphoonOptions>(AOwner)),
      FSHWOptions(std::make_unique<TmtGlobeSHWOptions>(AOwner)),
      FPort(std::make_unique<TmtGlobePort>(AOwner))
{
}

TmtGlobeProperties::~TmtGlobeProperties()
{
    FDistanceOptions.reset();
    FNavigationOptions.reset();
    FTyphoonOptions.reset();
    FSHWOptions.reset();
    FPort.reset();
}

TmtGlobe::TmtGlobe(QWidget *AParent) : TAtlas4(AParent), FProperties(std::make_unique<TmtGlobeProperties>(*this))
{
    SetGlobeOptions(goCache3DPoints | goDoubleBuffered | goFixedCenterXYOnResize);
    GraticulePen().SetPenColor(GraticuleColor);
    SetSaveMetaDataLocation(TSaveMetaDataLocation::smdDiscard);
    SetSurfaceColor(SurfaceColorOfMap);
    GraticulePen().SetPenStyle(TPenStyle::psDot);
}

TmtGlobe::~TmtGlobe()
{
    WriteViewState();
    FProperties.reset();
}

void TmtGlobe::WriteViewState() const
{
    if (!FProperties)
        return;
    const QString key = FProperties->REG_KEY_Product();
    if (key.isEmpty())
        return;
    const TAtlasProjection &projection = Projection();
    RegWriteInteger(key, QStringLiteral("Altitude"), projection.Altitude(), HKEY_CURRENT_USER);
    RegWriteFloat(key, QStringLiteral("CenterLatitude"), static_cast<double>(projection.CenterLatitude()),
                  HKEY_CURRENT_USER);
    RegWriteFloat(key, QStringLiteral("CenterLongitude"), static_cast<double>(projection.CenterLongitude()),
                  HKEY_CURRENT_USER);
}

void TmtGlobe::AddGlobeLayer(const QString &ALayerName, bool AVisibleLayer, bool AVisibleShowTitle)
{
    if (GetLayer(ALayerName))
        return;
    auto *layer = new TAtlasLayer(this);
    layer->SetName(ALayerName);
    layer->SetVisible(AVisibleLayer);
    layer->SetShowTitles(AVisibleShowTitle);
}

TAtlasLayer *TmtGlobe::GetLayer(const QString &ALayerName) const { return Layers().LayerByName(ALayerName); }

void TmtGlobe::VisibleLayer(const QString &ALayerName, bool AVisible)
{
    if (TAtlasLayer *layer = GetLayer(ALayerName))
        layer->SetVisible(AVisible);
}

TAtlasPresenter *TmtGlobe::GetPresenter(const QString &APresenterName) const
{
    const TAtlasLayerStore &layers = Layers();
    for (std::int32_t layerIndex = layers.Count() - 1; layerIndex >= 0; --layerIndex) {
        const TAtlasPresenterStore &presenters = layers.GetLayer(layerIndex).Presenters();
        for (std::int32_t index = 0; index < presenters.Count(); ++index) {
            TAtlasPresenter &presenter = presenters.GetPresenter(index);
            if (presenter.Name() == APresenterName)
                return &presenter;
        }
    }
    return nullptr;
}

// A point presenter does not own a picture it was given: the layer code that
// gave it hands it over to be freed here with the presenter. A picture the
// presenter loaded by name is its own and goes with it.
void TmtGlobe::ClearLayer(const QString &ALayerName)
{
    TAtlasLayer *layer = GetLayer(ALayerName);
    if (!layer)
        return;
    TAtlasPresenterStore &presenters = layer->Presenters();
    for (std::int32_t index = presenters.Count() - 1; index >= 0; --index) {
        std::unique_ptr<TAtlasPresenter> presenter = presenters.Delete(&presenters.GetPresenter(index));
        if (presenter->ClassName() != QStringLiteral("TPointPresenter"))
            continue;
        auto &point = static_cast<TPointPresenter &>(*presenter);
        std::unique_ptr<const QImage> image(point.ImageName().isEmpty() ? point.Image() : nullptr);
        std::unique_ptr<const QImage> imageSECA(point.ImageSECAName().isEmpty() ? point.ImageSECA() : nullptr);
        presenter.reset();
    }
    TAtlasObjectSource *objects = layer->ObjectsIfAny();
    if (!objects)
        return;
    for (std::int32_t index = objects->Count() - 1; index >= 0; --index)
        FreeMapObject(objects->GetObject(index));
}

void TmtGlobe::CreateTempPresenter()
{
    if (GetPresenter(TempPresenterName))
        return;
    TAtlasLayer *country = GetLayer(CountryLayerName);
    if (!country)
        throw EAtlasException(QStringLiteral("The layer %1 is needed first").arg(CountryLayerName));
    auto presenter = std::make_unique<TPolygonPresenter>(this, 0);
    presenter->SetName(TempPresenterName);
    presenter->PolyPen().SetPenColor(clBlue);
    presenter->PolyPen().SetPenWidth(2);
    presenter->PolyBrush().SetBrushColor(clGreen);
    presenter->SetTitleAlignment(TTitleAlignment::taNone);
    presenter->TitleFont().SetFontName(QStringLiteral("Roboto"));
    presenter->TitleFont().SetFontSize(10);
    presenter->TitleFont().SetFontColor(clBlack);
    country->Presenters().Add(std::move(presenter));
}

TGeoPointEx TmtGlobe::GetCenterPoint() const
{
    TGeoPointEx point;
    point.Longitude = Projection().CenterLongitude();
    point.Latitude = Projection().CenterLatitude();
    return point;
}

TAtlasUnitTypes TmtGlobe::GetDistanceGlobeUnitTypes() const
{
    switch (FProperties->DistanceUnit()) {
    case TdtDistanceUnit::MI:
        return TAtlasUnitTypes::Mile;
    case TdtDistanceUnit::KM:
        return TAtlasUnitTypes::Kilometer;
    case TdtDistanceUnit::NM:
        break;
    }
    return TAtlasUnitTypes::NauticalMile;
}

std::uint32_t TmtGlobe::GetAltitude() const { return static_cast<std::uint32_t>(Projection().Altitude()); }
