/*
 * Builds a presenter around a copy of a picture, hands it to a layer and returns a reference to
 * it.
 */
#include "mtGlobePicturePresenter.h"

#include "AtlasColors.h"
#include "AtlasLayer.h"
#include "AtlasPresenters.h"
#include "mtGlobe.h"

#include <memory>

TPointPresenter &AddPicturePresenter(TmtGlobe &AGlobe, TAtlasLayer &ALayer, const QString &APresenterName,
                                     const QImage &APicture)
{
    auto presenter = std::make_unique<TPointPresenter>(&AGlobe, 0);
    // Taken before the move below empties the pointer; the presenter itself stays in place, so the
    // reference holds until the layer frees it.
    TPointPresenter &kept = *presenter;
    kept.SetName(APresenterName);
    kept.SetPointType(TPointPresenterType::ppImage);
    // A picture 24 wide and 32 high gives point size 24.
    kept.SetImage(APicture.isNull() ? nullptr : new QImage(TransparentPictureCopy(APicture)));
    kept.SetPointSize(APicture.isNull() ? 0 : APicture.width());
    kept.SetTitleAlignment(TTitleAlignment::taTop);
    TAtlasFont &font = kept.TitleFont();
    font.SetFontName(QStringLiteral("Roboto"));
    font.SetFontSize(10);
    font.SetFontColor(clWindowText);
    font.SetFontStyle({});
    ALayer.Presenters().Add(std::move(presenter));
    return kept;
}
