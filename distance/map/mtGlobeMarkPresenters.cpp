/*
 * Builds the presenters and objects of map marks and takes them down again together. An object
 * refers to its presenter only by id, so the two have to be kept in step by the caller. Removal
 * frees the objects first and their presenter last, along with the picture copy made for it.
 */
#include "mtGlobeMarkPresenters.h"

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "mtGlobe.h"
#include "mtGlobePointPictures.h"

namespace mtGlobeMarks {

// Counts on the last object having the highest id: after ids 3 and 7 the next is 8.
std::int32_t NextObjectID(TAtlasObjectSource &AObjects)
{
    return AObjects.Count() > 0 ? AObjects.GetObject(AObjects.Count() - 1).ID() + 1 : 1;
}

std::unique_ptr<TPointPresenter> PicturePresenter(TmtGlobe &AGlobe, const QImage &APicture, TColor ATitleColor,
                                                  TFontStyles ATitleStyle, TTitleAlignment AAlignment)
{
    auto presenter = std::make_unique<TPointPresenter>(&AGlobe, 0);
    presenter->SetPointType(TPointPresenterType::ppImage);
    presenter->PointBrush().SetBrushColor(clSilver);
    presenter->TitleFont().SetFontName(TitleFontName);
    presenter->TitleFont().SetFontSize(10);
    presenter->TitleFont().SetFontColor(ATitleColor);
    presenter->TitleFont().SetFontStyle(ATitleStyle);
    presenter->SetTitleAlignment(AAlignment);
    // The presenter gets its own heap copy, which FreePresenter deletes later. A null picture
    // leaves it without an image and with point size 0.
    if (!APicture.isNull())
        presenter->SetImage(new QImage(APicture));
    presenter->SetPointSize(APicture.width());
    return presenter;
}

std::unique_ptr<TPointPresenter> GlyphPresenter(TmtGlobe &AGlobe, std::int16_t ASymbol, TColor AColor,
                                                std::int32_t ASize, std::int32_t AAngle)
{
    auto presenter = std::make_unique<TPointPresenter>(&AGlobe, 0);
    presenter->SetPointType(TPointPresenterType::ppFontSymbol);
    presenter->SetSymbolIndex(ASymbol);
    presenter->PointFont().Define(mtGlobePointPictures::SymbolFontName, AColor, ASize, TAtlasUnitTypes::Pixel, AAngle,
                                  {});
    return presenter;
}

TGeoDataObject &AddObject(TAtlasLayer &ALayer, std::int32_t APresenterID, const TGeoPoint &APoint,
                          const QString &ATitle, void *AUserObject)
{
    TAtlasObjectSource &objects = ALayer.Objects();
    // Read before the new object is built on the source, so the last object looked at cannot be
    // the new one.
    const std::int32_t id = NextObjectID(objects);
    auto *object = new TGeoDataObject(&objects);
    object->SetCentroid(DDToPointLL(APoint.Longitude, APoint.Latitude));
    object->SetTitle(ATitle);
    object->SetPresenterID(APresenterID);
    object->SetID(id);
    object->SetUserObject(AUserObject);
    return *object;
}

void FreePresenter(TAtlasPresenterStore &APresenters, TAtlasPresenter *APresenter)
{
    std::unique_ptr<TAtlasPresenter> presenter = APresenters.Delete(APresenter);
    const auto *point = dynamic_cast<const TPointPresenter *>(presenter.get());
    // An image without a name counts as the presenter's own copy and is deleted; a named one is
    // left alone. The pointer is fetched while the presenter still exists, and the picture goes
    // after it.
    std::unique_ptr<const QImage> picture(point && point->ImageName().isEmpty() ? point->Image() : nullptr);
    presenter.reset();
}

void ClearPresenterObjects(TmtGlobe &AGlobe, const QString &ALayerName, std::int32_t APresenterID)
{
    TAtlasLayer *layer = APresenterID < 1 ? nullptr : AGlobe.GetLayer(ALayerName);
    if (!layer)
        return;
    TAtlasObjectSource &objects = layer->Objects();
    // Runs backwards so that freeing an object cannot shift the ones still to be visited.
    for (std::int32_t index = objects.Count() - 1; index >= 0; --index)
        if (objects.GetPresenterID(index) == APresenterID)
            AGlobe.FreeMapObject(objects.GetObject(index));
    if (TAtlasPresenter *presenter = layer->Presenters().ByID(APresenterID, false))
        FreePresenter(layer->Presenters(), presenter);
    AGlobe.RedrawLayers();
}

} // namespace mtGlobeMarks
