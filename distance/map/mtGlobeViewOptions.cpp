/*
 * Carries one map's view switches over to the map. Each setter here stores its value first and
 * then acts on a layer, the projection, the graticule or the colours. A skin change fetches one
 * colour set and passes it through the helpers below, which find their layers by name and skip
 * those the map lacks. The colours are written into the presenters present at that moment, so
 * presenters added later need another ApplySkinColors. RestoreMapSatus works the other way, from
 * the stored settings into the projection.
 */
#include "mtGlobeViewOptions.h"

#include "AtlasLayer.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"
#include "mtGlobe.h"
#include "mtGlobeMapSkins.h"
#include "mtRegUtils.h"

#include <functional>

namespace {

// A layer the map lacks counts as one without presenters, so callers can name optional layers
// without testing for them first.
void ForEachPresenter(TmtGlobe &AGlobe, const QString &ALayer, const std::function<void(TAtlasPresenter &)> &AAction)
{
    const TAtlasLayer *layer = AGlobe.GetLayer(ALayer);
    if (!layer)
        return;
    const TAtlasPresenterStore &presenters = layer->Presenters();
    for (std::int32_t index = 0; index < presenters.Count(); ++index)
        AAction(presenters.GetPresenter(index));
}

void ForEachPoly(TmtGlobe &AGlobe, const QString &ALayer, const std::function<void(TPolyPresenter &)> &AAction)
{
    ForEachPresenter(AGlobe, ALayer, [&AAction](TAtlasPresenter &APresenter) {
        // Presenters of other kinds in the same layer are passed over, and AAction does not see
        // them.
        if (auto *poly = dynamic_cast<TPolyPresenter *>(&APresenter))
            AAction(*poly);
    });
}

void SetPolyColours(TPolyPresenter &APresenter, TColor APen, TColor ABrush)
{
    APresenter.PolyPen().SetPenColor(APen);
    APresenter.PolyBrush().SetBrushColor(ABrush);
}

void SetTitleColour(TmtGlobe &AGlobe, const QString &ALayer, TColor AColour)
{
    ForEachPresenter(AGlobe, ALayer,
                     [AColour](TAtlasPresenter &APresenter) { APresenter.TitleFont().SetFontColor(AColour); });
}

// The first presenter of a layer, when it is a poly presenter.
TPolyPresenter *FirstPoly(TmtGlobe &AGlobe, const QString &ALayer)
{
    const TAtlasLayer *layer = AGlobe.GetLayer(ALayer);
    // The count is tested before presenter 0 is fetched. Null can also mean that the first
    // presenter is of another kind, even if a poly presenter follows it, so callers must test the
    // result.
    if (!layer || layer->Presenters().Count() == 0)
        return nullptr;
    return dynamic_cast<TPolyPresenter *>(&layer->Presenters().GetPresenter(0));
}

void SetLoadLineZonesVisible(TmtGlobe &AGlobe, bool AVisible)
{
    // The zone layer decides for its text layer too, so the two are switched together or not at
    // all.
    if (!AGlobe.GetLayer(QStringLiteral("LoadLineZone")))
        return;
    AGlobe.VisibleLayer(QStringLiteral("LoadLineZone"), AVisible);
    AGlobe.VisibleLayer(QStringLiteral("LoadLineZoneText"), AVisible);
}

void ApplyCountryColours(TmtGlobe &AGlobe, const TmtMapSkinColors &ASkin)
{
    for (const QString &layer : {QStringLiteral("Country"), QStringLiteral("Country_L1")}) {
        // Starts again at 0 for each layer, so the same position gets the same colour in both.
        // Only poly presenters are counted. With a table of 5 colours, positions 5 and 6 both take
        // entry 4; the table needs at least one entry, or size() - 1 would wrap.
        std::size_t position = 0;
        ForEachPoly(AGlobe, layer, [&](TPolyPresenter &APresenter) {
            // Presenters past the table's end take its last colour.
            const TColor fill = ASkin.CountryFill[std::min(position++, ASkin.CountryFill.size() - 1)];
            SetPolyColours(APresenter, ASkin.CountryBorder, fill);
            // Titles are centred only under a skin without load line zones; a skin with them
            // leaves the alignment as it stands.
            if (!ASkin.ShowLoadLineZones)
                APresenter.SetTitleAlignment(TTitleAlignment::taCenter);
        });
    }
}

void ApplyAreaTitles(TmtGlobe &AGlobe, const QString &ALayer, TColor AColour, bool ABold)
{
    ForEachPresenter(AGlobe, ALayer, [&](TAtlasPresenter &APresenter) {
        // The style is read, changed and written back so that only bold is switched and other
        // flags, such as italic, survive.
        TFontStyles style = APresenter.TitleFont().FontStyle();
        style.setFlag(fsBold, ABold);
        APresenter.TitleFont().SetFontStyle(style);
        APresenter.TitleFont().SetFontColor(AColour);
    });
}

void ApplySurfaceAndGraticule(TmtGlobe &AGlobe, const TmtMapSkinColors &ASkin)
{
    // The graticule colour is optional: a skin without one leaves the pen's colour and style as
    // they were before.
    if (ASkin.Graticule) {
        AGlobe.GraticulePen().SetPenColor(*ASkin.Graticule);
        AGlobe.GraticulePen().SetPenStyle(TPenStyle::psDot);
    }
    SetLoadLineZonesVisible(AGlobe, ASkin.ShowLoadLineZones);
    AGlobe.SetSurfaceColor(ASkin.Surface);
}

void ApplyWaterColours(TmtGlobe &AGlobe, const TmtMapSkinColors &ASkin)
{
    // Only the layer's first presenter is coloured, for rivers and lakes alike.
    if (TPolyPresenter *rivers = FirstPoly(AGlobe, QStringLiteral("Rivers")))
        SetPolyColours(*rivers, ASkin.RiverLine, ASkin.RiverFill);
    if (TPolyPresenter *lakes = FirstPoly(AGlobe, QStringLiteral("Lakes")))
        SetPolyColours(*lakes, ASkin.LakeLine, ASkin.LakeFill);
}

void ApplyIceColours(TmtGlobe &AGlobe, const TmtMapSkinColors &ASkin)
{
    ForEachPoly(AGlobe, QStringLiteral("IceLine"), [&ASkin](TPolyPresenter &APresenter) {
        // Pen and brush get the same colour, so the outline does not stand out from the fill.
        // Presenters with other names keep their colours.
        if (APresenter.Name().compare(QStringLiteral("IceLine_CL18"), Qt::CaseInsensitive) == 0)
            SetPolyColours(APresenter, ASkin.IceUnder80, ASkin.IceUnder80);
        else if (APresenter.Name().compare(QStringLiteral("IceLine_CL81"), Qt::CaseInsensitive) == 0)
            SetPolyColours(APresenter, ASkin.IceOver80, ASkin.IceOver80);
    });
}

void ApplyLabelColours(TmtGlobe &AGlobe, const TmtMapSkinColors &ASkin)
{
    // The layer names are built from the level, "CountryNameText1" to "CountryNameText10"; a level
    // the map lacks is skipped.
    for (int level = 1; level <= 10; ++level)
        SetTitleColour(AGlobe, QStringLiteral("CountryNameText%1").arg(level), ASkin.CountryNameTitle);
    for (int level = 1; level <= 5; ++level)
        SetTitleColour(AGlobe, QStringLiteral("TheSeasText%1").arg(level), ASkin.SeaNameTitle);
    for (const QString &layer :
         {QStringLiteral("Ports"), QStringLiteral("SelectedPorts"), QStringLiteral("RoutingPoints")})
        SetTitleColour(AGlobe, layer, ASkin.PortTitle);
    ApplyAreaTitles(AGlobe, QStringLiteral("SECAAreaText"), ASkin.ECATitle, ASkin.AreaTitlesBold);
    ApplyAreaTitles(AGlobe, QStringLiteral("PiracyAreaText"), ASkin.PiracyTitle, ASkin.AreaTitlesBold);
}

} // namespace

TmtGlobeViewOptions::TmtGlobeViewOptions(TmtGlobe &AOwner)
    : FGlobeModel(AOwner), FGlobeChangeRoutingPointForm(std::make_unique<TAtlasChangeRoutingPointForm>(&AOwner))
{}

void TmtGlobeViewOptions::SetScale(bool AValue)
{
    // Stored before the redraw, so that drawing code asking Scale() already gets the new value.
    FScale = AValue;
    FGlobeModel.RedrawLayers();
}

void TmtGlobeViewOptions::SetNightShadow(bool AValue)
{
    FNightShadow = AValue;
    FGlobeModel.RedrawLayers();
}

void TmtGlobeViewOptions::SetMapType(const QString &AValue)
{
    // An empty name is stored as well, so MapType() can return an empty string while the former
    // projection is still in use.
    FMapType = AValue;
    if (!AValue.isEmpty())
        FGlobeModel.Projection().SetProjectionClass(AValue);
}

void TmtGlobeViewOptions::SetMapSkin(TmtMapSkin AValue)
{
    // Kept even when the map has no "Country" layer and the colouring returns early, so MapSkin()
    // can be applied once the layer exists. No redraw is requested here.
    FMapSkin = AValue;
    ApplySkinColors(AValue);
}

void TmtGlobeViewOptions::SetShowRoutingPoints(bool AValue)
{
    FShowRoutingPoints = AValue;
    FGlobeModel.VisibleLayer(QStringLiteral("RoutingPoints"), AValue);
    FGlobeModel.RedrawLayers();
}

void TmtGlobeViewOptions::SetShowRoutingPointName(bool AValue)
{
    FShowRoutingPointName = AValue;
    // One switch serves both routing-point layers, whichever of them are present, and does not
    // change whether they are visible.
    for (const QString &name : {QStringLiteral("RoutingPoints"), QStringLiteral("AllRoutingPoints")})
        if (TAtlasLayer *layer = FGlobeModel.GetLayer(name))
            layer->SetShowTitles(AValue);
    FGlobeModel.RedrawLayers();
}

void TmtGlobeViewOptions::SetShowAllRoutingPoints(bool AValue)
{
    FShowAllRoutingPoints = AValue;
    FGlobeModel.VisibleLayer(QStringLiteral("AllRoutingPoints"), AValue);
    FGlobeModel.RedrawLayers();
}

void TmtGlobeViewOptions::SetShowGraticule(bool AValue)
{
    FShowGraticule = AValue;
    FGlobeModel.SetGraticuleDrawMode(AValue ? TGraticuleDraw::gdBehind : TGraticuleDraw::gdNone);
    FGlobeModel.RedrawLayers();
}

void TmtGlobeViewOptions::SetShowWaypoints(bool AValue)
{
    FShowWaypoints = AValue;
    FGlobeModel.VisibleLayer(QStringLiteral("WayPoints"), AValue);
    FGlobeModel.RedrawLayers();
}

void TmtGlobeViewOptions::ApplySkinColors(TmtMapSkin ASkin)
{
    // This test comes before any change, so without the layer even the surface and the graticule
    // keep their colours.
    if (!FGlobeModel.GetLayer(QStringLiteral("Country")))
        return;
    const TmtMapSkinColors &skin = MapSkinColors(ASkin);
    ApplySurfaceAndGraticule(FGlobeModel, skin);
    ApplyCountryColours(FGlobeModel, skin);
    for (const QString &layer : {QStringLiteral("Antarctica"), QStringLiteral("Antarctica_L1")})
        ForEachPoly(FGlobeModel, layer, [&skin](TPolyPresenter &APresenter) {
            SetPolyColours(APresenter, skin.Antarctica, skin.Antarctica);
        });
    ApplyIceColours(FGlobeModel, skin);
    ApplyWaterColours(FGlobeModel, skin);
    // Routes have only their pen recoloured; the brush stays as it was.
    ForEachPoly(FGlobeModel, QStringLiteral("Route"),
                [&skin](TPolyPresenter &APresenter) { APresenter.PolyPen().SetPenColor(skin.RouteLine); });
    ForEachPoly(FGlobeModel, QStringLiteral("SHWRoute"),
                [&skin](TPolyPresenter &APresenter) { APresenter.PolyPen().SetPenColor(skin.MonitoredRouteLine); });
    ApplyLabelColours(FGlobeModel, skin);
    if (TPolyPresenter *ocean = FirstPoly(FGlobeModel, QStringLiteral("OceanDepth")))
        ocean->PolyPen().SetPenColor(skin.OceanDepthLine);
}

void TmtGlobeViewOptions::RestoreMapSatus()
{
    // A blank key means there is no place to read from, and the view stays untouched.
    const QString key = FGlobeModel.Properties().REG_KEY_Product().trimmed();
    if (key.isEmpty())
        return;
    TAtlasProjection &projection = FGlobeModel.Projection();
    // Each value is looked for before it is read. Without that test, a missing one would come back
    // as the default 0 and move the view there instead of leaving the projection as it is.
    if (RegValueExists(key, QStringLiteral("Altitude"), HKEY_CURRENT_USER))
        projection.SetAltitude(RegReadInteger(key, QStringLiteral("Altitude"), 0, HKEY_CURRENT_USER));
    if (RegValueExists(key, QStringLiteral("CenterLatitude"), HKEY_CURRENT_USER))
        projection.SetCenterLatitude(RegReadFloat(key, QStringLiteral("CenterLatitude"), 0.0, HKEY_CURRENT_USER));
    if (RegValueExists(key, QStringLiteral("CenterLongitude"), HKEY_CURRENT_USER))
        projection.SetCenterLongitude(RegReadFloat(key, QStringLiteral("CenterLongitude"), 0.0, HKEY_CURRENT_USER));
    // Runs once, after all three values are in place, and also when none was stored.
    FGlobeModel.ZoomedEvent();
}
