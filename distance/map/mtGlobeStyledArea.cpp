/*
 * Draws one area overlay entirely from the style it is given, so that overlays can differ by data
 * and by a few overrides rather than by drawing code. The steps depend on each other: the layers
 * must exist before the presenters are added to them, and the presenters before the polygons are
 * loaded, since each polygon looks its presenter up by name. A polygon's index in the file travels
 * as its object's title and leads a click back to its description.
 */
#include "mtGlobeStyledArea.h"

#include "AtlasLayer.h"
#include "AtlasObject.h"
#include "AtlasPresenters.h"
#include "mtGlobe.h"

TmtGlobeStyledArea::TmtGlobeStyledArea(TmtGlobe &AGlobeModel, bool AVisible, TmtAreaLayerStyle AStyle)
    : TmtGlobeAreaLayer(AGlobeModel, AVisible), FStyle(std::move(AStyle))
{}

TmtGlobeStyledArea::~TmtGlobeStyledArea() = default;

void TmtGlobeStyledArea::AddLayers()
{
    GlobeModel().AddGlobeLayer(FStyle.AreaLayer, FVisible, true);
    // An empty text layer name means an overlay without labels, so no second layer is made.
    if (!FStyle.TextLayer.isEmpty())
        GlobeModel().AddGlobeLayer(FStyle.TextLayer, FVisible, true);
}

void TmtGlobeStyledArea::AddPresenters()
{
    TAtlasLayer *area = GlobeModel().GetLayer(FStyle.AreaLayer);
    if (!area)
        return;
    AddAreaPresenter(*area, FStyle.PresenterName, FStyle.AreaColor, FStyle.BrushAlpha);
    if (TAtlasLayer *text = GlobeModel().GetLayer(FStyle.TextLayer))
        AddLabelPresenter(*text, FStyle.LabelColor, FStyle.LabelBold);
}

std::vector<TGeoPoint> TmtGlobeStyledArea::OutlinePath(int, const TPolyData &APolygon) const
{
    return APolygon.Polygon;
}

QString TmtGlobeStyledArea::NoPresenterText(qint32 AClassNo) const
{
    return QStringLiteral("no presenter: ") + FStyle.PresenterPrefix + QString::number(AClassNo);
}

void TmtGlobeStyledArea::LoadAreas()
{
    TAtlasLayer *area = GlobeModel().GetLayer(FStyle.AreaLayer);
    TmtPGNFile &file = PGNFileModel();
    if (!FileGiven(FFilePath) || !LoadPolygonFile(file, FFilePath, TmtPGNFile::kIMOECA, false) || !area)
        return;
    for (int i = 0; i < file.PolyDataCount(); ++i) {
        const TPolyData polygon = file.GetPolyData(i);
        // With prefix "Zone" and class 3 the name is "Zone3"; with PresenterByClass off every
        // polygon looks up plain "Zone".
        const QString name =
            FStyle.PresenterPrefix + (FStyle.PresenterByClass ? QString::number(polygon.ClassNo) : QString());
        const TAtlasPresenter *presenter = GlobeModel().GetPresenter(name);
        if (!presenter) {
            DebugNoPresenter(NoPresenterText(polygon.ClassNo));
            continue;
        }
        // The title must stay the file index i, even after skipped polygons, because
        // ShowDescription turns it back into a number.
        AddArea(*area, *presenter, QString::number(i), OutlinePath(i, polygon));
    }
    // The count is tested first, so an empty file never asks for polygon -1.
    const bool lastClassMatches =
        file.PolyDataCount() > 0 && file.GetPolyData(file.PolyDataCount() - 1).ClassNo == FStyle.LabelClassNo;
    // An unset class always labels; a set one, even 0, must match.
    if (!FStyle.LabelClassNo || lastClassMatches)
        AddAreaLabels(FStyle.TextLayer, FStyle.Labels);
}

void TmtGlobeStyledArea::ShowLayers(bool AVisible) const
{
    GlobeModel().VisibleLayer(FStyle.AreaLayer, AVisible);
    if (!FStyle.TextLayer.isEmpty())
        GlobeModel().VisibleLayer(FStyle.TextLayer, AVisible);
}

void TmtGlobeStyledArea::SetVisible(bool AValue)
{
    FVisible = AValue;
    ShowLayers(FVisible);
}

void TmtGlobeStyledArea::ShowDescription(TAtlasObject *AGlobeObject,
                                         const std::function<QString(int)> &ADescription) const
{
    if (!AGlobeObject)
        return;
    const QString description = ADescription(AGlobeObject->Title().toInt());
    SetHint(description.isEmpty() ? AGlobeObject->Title().trimmed() : description);
}
