/*
 * Fills three map layers from one polygon file: the areas, an icon and a text layer. The file is
 * read twice, first to make one named presenter for each polygon and then to add the polygons
 * themselves, which find their presenters by the same index. AddLayers must therefore come before
 * AddPresenters, and that before LoadAreas. Clicks on the loaded objects come back here, to set a
 * hint text or to be passed on to the map's icon handler.
 */
#include "mtGlobePiracy.h"

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "AtlasSysUtils.h"
#include "mtGlobe.h"
#include "mtPGNFile.h"

namespace {

const QString AreaLayer = QStringLiteral("PiracyArea");
const QString IconLayer = QStringLiteral("PiracyIcon");
const QString TextLayer = QStringLiteral("PiracyAreaText");
constexpr double IconLatitude = 4.7312305556;
constexpr double IconLongitude = 51.6125666667;

} // namespace

TmtGlobePiracy::TmtGlobePiracy(TmtGlobe &AGlobeModel) : TmtGlobeAreaLayer(AGlobeModel, true)
{}

TmtGlobePiracy::~TmtGlobePiracy()
{
    GlobeModel().ClearLayer(AreaLayer);
    GlobeModel().ClearLayer(IconLayer);
    GlobeModel().ClearLayer(TextLayer);
}

void TmtGlobePiracy::AddLayers()
{
    // FVisible is read here, so a SetVisible call made before the layers exist still decides how
    // they start.
    GlobeModel().AddGlobeLayer(AreaLayer, FVisible, true);
    GlobeModel().AddGlobeLayer(IconLayer, FVisible, true);
    GlobeModel().AddGlobeLayer(TextLayer, FVisible, true);
}

// One presenter per polygon, so that every piracy polygon is drawn whatever
// its class number; the file is read once here only to count them.
void TmtGlobePiracy::AddPresenters()
{
    TAtlasLayer *area = GlobeModel().GetLayer(AreaLayer);
    if (!area || !FileGiven(FFilePath))
        return;
    // Must read the same file with the same kind and flag as LoadAreas, since the two passes are
    // matched by index: three polygons give the names PiracyArea0, PiracyArea1 and PiracyArea2.
    if (!LoadPolygonFile(PGNFileModel(), FFilePath, TmtPGNFile::kIMOECA, false))
        return;
    for (int i = 0; i < PGNFileModel().PolyDataCount(); ++i)
        AddAreaPresenter(*area, AreaLayer + QString::number(i), clRed);
    if (TAtlasLayer *text = GlobeModel().GetLayer(TextLayer))
        AddLabelPresenter(*text, clMaroon, false);
}

void TmtGlobePiracy::LoadAreas()
{
    TAtlasLayer *area = GlobeModel().GetLayer(AreaLayer);
    TmtPGNFile &file = PGNFileModel();
    if (!area || !LoadPolygonFile(file, FFilePath, TmtPGNFile::kIMOECA, false))
        return;
    for (int i = 0; i < file.PolyDataCount(); ++i) {
        const TPolyData polygon = file.GetPolyData(i);
        // Looked up by position in the file, not by class number, so two polygons of one class
        // each find their own presenter. A polygon without one is reported and skipped, and the
        // rest are still added.
        const TAtlasPresenter *presenter = GlobeModel().GetPresenter(AreaLayer + QString::number(i));
        if (!presenter) {
            DebugNoPresenter(QStringLiteral("no presenter: PiracyArea") + QString::number(polygon.ClassNo));
            continue;
        }
        AddArea(*area, *presenter, QString::number(polygon.ClassNo), polygon.Polygon);
    }
    // Reached only after the polygon file has loaded, so a file that fails leaves the map without
    // the icon as well.
    AddIcon();
}

// The presenter gets a picture of its own, which the map frees with the
// presenter when the layer is emptied.
void TmtGlobePiracy::AddIcon() const
{
    TAtlasLayer *icons = GlobeModel().GetLayer(IconLayer);
    if (FPiracyImg.isNull() || !icons)
        return;
    auto presenter = std::make_unique<TPointPresenter>(&GlobeModel(), 0);
    presenter->SetPointType(TPointPresenterType::ppImage);
    // The copy shares its pixels with FPiracyImg through Qt's implicit sharing but is an object of
    // its own, so freeing it leaves the member intact for the next load.
    presenter->SetImage(new QImage(FPiracyImg));
    presenter->SetPointSize(FPiracyImg.width());
    presenter->PointBrush().SetBrushColor(clSilver);
    presenter->TitleFont().SetFontName(QStringLiteral("Roboto"));
    presenter->TitleFont().SetFontSize(10);
    presenter->TitleFont().SetFontStyle(TFontStyles(fsBold));
    presenter->TitleFont().SetFontColor(clMaroon);
    presenter->SetTitleAlignment(TTitleAlignment::taBottom);
    // The reference is taken before the move empties the pointer. The id is read only after Add,
    // because the presenter is made with id 0 and numbered by the store.
    const TPointPresenter &kept = *presenter;
    icons->Presenters().Add(std::move(presenter));
    auto *icon = new TGeoDataObject(&icons->Objects());
    icon->SetPresenterID(kept.PresenterID());
    // The longitude goes first: about 51.61 east, then 4.73 north.
    icon->SetCentroid(DDToPointLL(IconLongitude, IconLatitude));
}

void TmtGlobePiracy::SetVisible(bool AValue)
{
    FVisible = AValue;
    GlobeModel().VisibleLayer(AreaLayer, FVisible);
    GlobeModel().VisibleLayer(IconLayer, FVisible);
    GlobeModel().VisibleLayer(TextLayer, FVisible);
}

void TmtGlobePiracy::ObjectClickForPiracyArea(TAtlasObject *AGlobeObject) const
{
    if (!AGlobeObject)
        return;
    SetHint(AGlobeObject->Title().isEmpty() ? AGlobeObject->Title().trimmed() : PiracyText());
}

void TmtGlobePiracy::ObjectClickForPiracyIcon(TAtlasObject *AGlobeObject) const
{
    // The handler may be unset, and calling an empty one would fail.
    if (AGlobeObject && GlobeModel().OnPiracyIconClick)
        GlobeModel().OnPiracyIconClick(&GlobeModel(), AGlobeObject);
}

QString TmtGlobePiracy::PiracyText()
{
    // Each comma ends a line and each empty piece gives a blank one. Literals that follow one
    // another without a comma are joined by the language into a single line, so a comma added
    // there would break the sentence in two.
    return JoinLines({u"Hull War, Piracy, Terrorism and Related Perils by JWC", u"",
                      u"Indian Ocean, Gulf of Aden and Southern Red Sea",
                      u"The waters enclosed by the following boundaries:",
                      u"a) On the north-west, by the Red Sea, south of Latitude 18° N",
                      u"b) on the northeast, from the Yemen border at 16°38.5’N, 53°6.5’E to high seas point 14°55’N, "
                      u"53°50’E",
                      u"c) on the east, by a line from high seas point 14°55’N, 53°50’E to high seas point 10°48’N, "
                      u"60°15’E, thence to high seas point 6°45’S, 48°45’E",
                      u"d) and on the southwest, by the Somalia border at 1°40’S, 41°34’E, to high seas point 6°45’S, "
                      u"48°45’E",
                      u"excepting coastal waters of adjoining territories up to 12 nautical miles offshore unless "
                      u"otherwise provided.",
                      u"Eritrea, but only South of 15° N, Somalia, Yemen", u"",
                      u"Contact JWC or your insurance company for details. Halvex doesn’t have any responsibility for "
                      u"this area information."});
}
