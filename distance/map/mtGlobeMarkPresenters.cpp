#include "mtGlobeMarkPresenters.h"

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "mtGlobe.h"
#include "mtGlobePointPictures.h"

namespace mtGlobeMarks {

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
    const std::int32_t id = NextObjectID(objects);
    auto *object = new TGeoDataObject(&objects);
    object->SetCentroid(DDToPointLL(APoint.Longitude, APoint.Latitude));
    object->SetTitle(ATitle);
    object->SetPresenterID(APresenterID);
    object->SetID(id);
    object->SetUserObject(AUserObject);
    return *object;
}

} // namespace mtGlobeMarks
