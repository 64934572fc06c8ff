#pragma once

// Loading one base-map shapefile into one layer, shared by the country,
// river, lake and ocean-depth objects: the reader's objects are copied onto
// the layer so that the layer owns them and the file is let go at once.

#include "AtlasColors.h"
#include "AtlasPresenter.h"
#include "FontStyles.h"

#include <QString>

#include <cstdint>
#include <functional>

class TAtlasObject;
class TmtGlobe;

struct TmtBaseMapFile
{
    QString FileName;
    QString LayerName;
    // The reader divides the file's coordinates by it; 0 keeps the reader's own.
    std::int32_t Divisor = 0;
    // Name of the copy in the user's temporary folder that is read when the
    // file itself cannot be opened (its ".dbf" and ".shx" go beside it);
    // empty for a file without that fallback, whose errors pass on.
    QString FallbackName;
    bool ClearTitles = false;
    // The presenter ID that a copied object gets.
    std::function<std::int32_t(const TAtlasObject &)> PresenterOf;
};

// Nothing happens when the file or the layer is missing. Errors opening a
// file without fallback, or opening the temporary copy, pass to the caller;
// a fallback that cannot be copied loads nothing.
void LoadBaseMapFile(TmtGlobe &AGlobe, const TmtBaseMapFile &AFile);

// The level-1 file beside a level-0 file: every occurrence of the extension
// in the name becomes "_l1" and the extension (world.shp gives world_l1.shp).
QString LevelOneFileName(const QString &AFileName);

// How one base-map presenter looks.
struct TmtBaseMapPresenterStyle
{
    TColor Brush = 0;
    TColor Pen = 0;
    TTitleAlignment Alignment = TTitleAlignment::taCenter;
    QString Name;
    QString FontName;
    std::int32_t FontSize = 12;
    TFontStyles FontStyle = fsBold | fsItalic;
    TColor FontColor = 0x00008D;
};

inline TmtBaseMapPresenterStyle PolyStyle(TColor ABrush, TColor APen,
                                          TTitleAlignment AAlignment = TTitleAlignment::taCenter,
                                          const QString &AName = QString())
{
    TmtBaseMapPresenterStyle style;
    style.Brush = ABrush;
    style.Pen = APen;
    style.Alignment = AAlignment;
    style.Name = AName;
    return style;
}

// Adds a polygon presenter of that look to the layer's own store (which
// numbers it) and returns its ID; 0 when the layer is missing.
std::int32_t AddBaseMapPresenter(TmtGlobe &AGlobe, const QString &ALayerName, const TmtBaseMapPresenterStyle &AStyle);

// The layer of a one-presenter base map file (rivers, lakes, ocean depth):
// the layer and the presenter both carry the style's name; the objects keep
// the titles of the table's first field. Needs a blank-free path of an
// existing file; otherwise nothing happens.
struct TmtNamedBaseMapLayer
{
    TmtBaseMapPresenterStyle Style;
    bool Visible = true;
    bool ShowTitles = true;
    std::int32_t Divisor = 0;
    QString FallbackName;
};
void LoadNamedBaseMapLayer(TmtGlobe &AGlobe, const QString &AFileName, const TmtNamedBaseMapLayer &ALayer);

// Moves a layer to the position just above another in the layer store,
// when both exist.
void MoveLayerJustAbove(TmtGlobe &AGlobe, const QString &ALayer, const QString &AAnchor);
