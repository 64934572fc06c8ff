#pragma once

// A point presenter that shows a picture, as the map's picture layers make
// theirs: its own see-through copy of the picture (freed when the layer is
// emptied), a point size, and so a hit box, of the picture's width, and the
// title above in the map's label font. An empty picture gives a presenter
// that draws no picture and has point size 0.

#include <QImage>
#include <QString>

class TAtlasLayer;
class TmtGlobe;
class TPointPresenter;

// Made with id 0, so the layer's store numbers it after its highest id.
TPointPresenter &AddPicturePresenter(TmtGlobe &AGlobe, TAtlasLayer &ALayer, const QString &APresenterName,
                                     const QImage &APicture);
