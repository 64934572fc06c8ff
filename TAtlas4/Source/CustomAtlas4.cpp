/*
 * Creates the objects that every map has and passes the creation and release of layers on to the
 * layer store and the map's notifications. The canvas, projection and store receive the map while
 * it is still being constructed.
 */
#include "CustomAtlas4.h"

#include "AtlasAttributes.h"
#include "AtlasCanvas.h"
#include "AtlasLayer.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"
#include "AtlasProjections.h"
#include "AtlasTexture.h"

TCustomAtlas4::TCustomAtlas4()
{
    // The comma expression runs both registrations once per process, when the first map is
    // created.
    static const bool modelsRegistered = (RegisterProjectionModels(), RegisterAtlasPresenterClasses(), true);
    (void)modelsRegistered;
    FGlobeCanvas = std::make_unique<TAtlasCanvas>(*this);
    FSelectedPen = std::make_unique<TAtlasPen>();
    FSelectedPen->Define(clRed, TPenStyle::psSolid, 0, TAtlasUnitTypes::Pixel);
    FSelectedBrush = std::make_unique<TAtlasBrush>();
    FSelectedBrush->Define(clYellow, TAtlasBrushStyle::bsSolid);
    FTransparentPen = std::make_unique<TAtlasPen>();
    FTransparentPen->Define(clGray, TPenStyle::psSolid, 0, TAtlasUnitTypes::Pixel);
    FTransparentBrush = std::make_unique<TAtlasBrush>();
    FTransparentBrush->Define(clSilver, TAtlasBrushStyle::bsSolid);
    FBackgroundTextureMap = std::make_unique<TTextureData>();
    FProjection = std::make_unique<TAtlasProjection>(*this);
    FLayerStore = std::make_unique<TAtlasLayerStore>(*this);
}

TCustomAtlas4::~TCustomAtlas4()
{
    DestroyLayerStore();
}

void TCustomAtlas4::DestroyLayerStore()
{
    // Moving the store out first makes FLayerStore null, so LayerFreed calls made while the layers
    // are destroyed return at once instead of changing a list being emptied. A second call does
    // nothing.
    std::unique_ptr<TAtlasLayerStore> store = std::move(FLayerStore);
    store.reset();
}

void TCustomAtlas4::LayerCreated(TAtlasLayer *ALayer)
{
    if (!FLayerStore)
        return;
    FLayerStore->Add(ALayer);
    Notify(TAtlasNotification::gnLayerCreate, ALayer);
}

void TCustomAtlas4::LayerFreed(TAtlasLayer *ALayer)
{
    if (!FLayerStore)
        return;
    Notify(TAtlasNotification::gnLayerFree, ALayer);
    FLayerStore->Remove(ALayer);
}
