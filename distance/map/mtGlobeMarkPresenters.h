#pragma once

// The point presenters and objects of the map control's typhoon and
// vessel-monitor marks: a picture of the presenter's own copy, and a glyph
// of the symbol font turned by a font angle.

#include "AtlasColors.h"
#include "AtlasPresenters.h"
#include "FontStyles.h"
#include "mtTypesForGlobe.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

class TAtlasLayer;
class TAtlasObjectSource;
class TAtlasPresenter;
class TAtlasPresenterStore;
class TGeoDataObject;
class TmtGlobe;

namespace mtGlobeMarks {

inline const QString TitleFontName = QStringLiteral("Roboto");

// One more than the id of the layer's last object; 1 on an empty layer.
std::int32_t NextObjectID(TAtlasObjectSource &AObjects);

// A picture presenter with a silver brush and a "Roboto" 10 title, its point
// size the picture's width. The copy of the picture goes with the presenter;
// an empty picture is not assigned.
std::unique_ptr<TPointPresenter> PicturePresenter(TmtGlobe &AGlobe, const QImage &APicture, TColor ATitleColor,
                                                  TFontStyles ATitleStyle, TTitleAlignment AAlignment);

// A symbol-font glyph sized in pixels; AAngle in tenths of a degree, counter-clockwise.
std::unique_ptr<TPointPresenter> GlyphPresenter(TmtGlobe &AGlobe, std::int16_t ASymbol, TColor AColor,
                                                std::int32_t ASize, std::int32_t AAngle);

// An object at the point with its own id, drawn by the presenter.
TGeoDataObject &AddObject(TAtlasLayer &ALayer, std::int32_t APresenterID, const TGeoPoint &APoint,
                          const QString &ATitle, void *AUserObject);

// Takes the presenter out of its store and frees it with its own picture.
void FreePresenter(TAtlasPresenterStore &APresenters, TAtlasPresenter *APresenter);

// Every object of the layer drawn with the presenter, then the presenter with
// its picture; repaints. Nothing for an id below 1 or a missing layer.
void ClearPresenterObjects(TmtGlobe &AGlobe, const QString &ALayerName, std::int32_t APresenterID);

} // namespace mtGlobeMarks
