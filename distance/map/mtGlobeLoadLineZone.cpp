/*
 * Draws the load line zones with one presenter per zone class and answers clicks with the seasonal
 * periods of that class. The class number ties the steps together: AddPresenters puts it in the
 * presenter's name, LoadAreas finds the presenter by it and writes it as the area's title, and a
 * click reads it back from the title to choose the text. The layers must exist before the
 * presenters, and the presenters before the areas, because a later step looks up what an earlier
 * one made and skips what it can't find.
 */
#include "mtGlobeLoadLineZone.h"

#include "AtlasLayer.h"
#include "AtlasObject.h"
#include "AtlasPresenters.h"
#include "mtGlobe.h"
#include "mtLLZFile.h"

namespace {

// This name is also the prefix of the presenter names, as in "LoadLineZone7" for class 7, so
// AddPresenters and LoadAreas must both build on it.
const QString ZoneLayer = QStringLiteral("LoadLineZone");
const QString TextLayer = QStringLiteral("LoadLineZoneText");
const QString IceLineLayer = QStringLiteral("IceLine");
constexpr TColor ZonePenColor = 0xB99287;

// The positions are latitude first, then longitude: the East Sea label stands at 41.55 north,
// 133.61 east. Labels are not tied to zone classes, so a wide zone can carry several; "Summer
// Zone" appears five times. A zone moved in the data file needs its label moved here by hand.
const std::vector<TmtAreaLabel> &ZoneLabels()
{
    static const std::vector<TmtAreaLabel> labels{
        {QStringLiteral("Summer Zone"), -24.19, 74.55},
        {QStringLiteral("Summer Zone"), -28.92, -19.19},
        {QStringLiteral("Summer Zone"), 29.99, 178.69},
        {QStringLiteral("Summer Zone"), 28.61, -49.07},
        {QStringLiteral("EAST SEA WINTER SEASONAL AREA"), 41.55, 133.61},
        {QStringLiteral("Summer Zone"), -27.37, -146.57},
        {QStringLiteral("EAST UNITED STATES WINTER SEASONAL AREA"), 36.97, -74.19},
        {QStringLiteral("MEDITERRANEAN SEA WINTER SEASONAL AREA"), 41.77, 5.91},
        {QStringLiteral("BALTIC SEA WINTER SEASONAL AREA"), 58.72, 20.49},
        {QStringLiteral("Southern Winter Seasonal Zone"), -53.5, 32.89},
        {QStringLiteral("SOUTHERN WINTER SEASONAL ZONE"), -53.5, -124.75},
        {QStringLiteral("Tropical Zone"), 0.35, 71.19},
        {QStringLiteral("Tropical Zone"), -4.59, -15.34},
        {QStringLiteral("NORTH PACIFIC SEASONAL TROPICAL AREA B"), 22.65, -108.75},
        {QStringLiteral("NORTH PACIFIC SEASONAL TROPICAL AREA A"), 19.51, -165.54},
        {QStringLiteral("SOUTH INDIAN OCEAN SEASONAL TROPICAL AREA A"), -12.47, 50.71},
        {QStringLiteral("SOUTH INDIAN OCEAN SEASONAL TROPICAL AREA B"), -12.85, 86.69},
        {QStringLiteral("SOUTH PACIFIC SEASONAL TROPICAL AREA A"), -13.79, 138.89},
        {QStringLiteral("SOUTH PACIFIC SEASONAL TROPICAL AREA B"), -15.72, -172.85},
        {QStringLiteral("CHINA SEA SEASONAL TROPICAL AREA"), 15.89, 113.76},
        {QStringLiteral("NORTH ATLANTIC SEASONAL TROPICAL AREA"), 15.54, -50.14},
        {QStringLiteral("NORTH ATLANTIC WINTER SEASONAL AREA"), 44.79, -65.22},
        {QStringLiteral("ARABIAN SEA SEASONAL TROPICAL AREA"), 17.26, 61.56},
        {QStringLiteral("BAY OF BENGAL SEASONAL TROPICAL AREA"), 14.48, 89.18},
        {QStringLiteral("North Atlantic Winter Seasonal Zone II"), 40.77, -37.04},
        {QStringLiteral("NORTH ATLANTC WINTER SEASONAL ZONE I"), 55.65, -33.42},
        {QStringLiteral("NORTH PACIFIC WINTER SEASONAL ZONE"), 44.86, 177.92},
        {QStringLiteral("BLACK SEA WINTER SEASONAL AREA"), 45.2881948148148, 31.2874551851852}};
    return labels;
}

// The case numbers are the zone classes of the data file. A class without a case, such as 1, gives
// an empty string. When a period is edited, its counterpart must change too, since the periods of
// a class together cover the whole year without a gap or overlap.
QString ListedDescription(int AClassNo)
{
    switch (AClassNo) {
    case 2:
        // This is a southern zone, so its winter falls in the middle of the year, opposite to the
        // northern winter zones in classes 20 to 22.
        return JoinLines({u"Southern Winter Seasonal Zone", u"Seasonal periods :", u"WINTER: 16 April to 15 October.",
                          u"SUMMER: 16 October to 15 April."});
    case 3:
        return QString::fromUtf16(u"Summer Zone");
    case 4:
        // Areas A and B of the South Pacific share this class and its periods, whereas those of
        // the South Indian Ocean and the North Pacific have a class each because their dates
        // differ.
        return JoinLines({u"South Pacific Seasonal Tropical Area A/B", u"Seasonal periods:",
                          u"TROPICAL: 1 April to 30 November", u"SUMMER: 1 December to 31 March."});
    case 5:
        return JoinLines({u"South Indian Ocean Seasonal Tropical Area B", u"Seasonal periods:",
                          u"TROPICAL: 1 May to 30 November", u"SUMMER: 1 December to 30 April"});
    case 6:
        return JoinLines({u"South Indian Ocean Seasonal Tropical Area A", u"Seasonal periods:",
                          u"TROPICAL: 1 April to 30 November", u"SUMMER: 1 December to 31 March"});
    case 7:
        return QString::fromUtf16(u"Tropical Zone");
    case 8:
        return JoinLines({u"North Pacific Seasonal Tropical Area A",
                          u"Seasonal periods:TROPICAL: 1 April to 31 October", u"SUMMER: 1 November to 31 March"});
    case 9:
        // The tropical season comes in two parts here, so the summer season does as well: 15 June
        // is tropical, 15 October is summer and 15 November is tropical again.
        return JoinLines({u"North Pacific Seasonal Tropical Area B", u"Seasonal periods:",
                          u"TROPICAL: 1 March to 30 June and 1 November to 30 November",
                          u"SUMMER: 1 July to 31 October and 1 December to 28/ 29 February"});
    case 10:
        // The tropical period runs across the turn of the year: 10 January lies within it, and 20
        // July does not.
        return JoinLines({u"North Atlantic Seasonal Tropical Area", u"Seasonal periods:",
                          u"TROPICAL: 1 November to 15 July", u"SUMMER: 16 July to 31 October"});
    case 11:
        return JoinLines({u"Arabian Sea Seasonal Tropical Area", u"Seasonal periods:",
                          u"TROPICAL: 1 September to 31 May", u"SUMMER: 1 June to 31 August"});
    case 12:
        return JoinLines({u"Bay of Bengal Seasonal Tropical Area", u"Seasonal periods:",
                          u"TROPICAL: 1 December to 30 April", u"SUMMER: 1 May to 30 November"});
    case 13:
        return JoinLines({u"China Sea Seasonal Tropical Area", u"Seasonal periods:",
                          u"TROPICAL: 21 January to 30 April", u"SUMMER: 1 May to 20 January"});
    case 14:
        // For this class and for 16, 17 and 18 the ship's length decides first: a ship of 120 m
        // stays in the Summer Zone all year, and the periods below apply to one of 100 m or less.
        return JoinLines({u"East United States ", u"Summer Zone for ships of over 100 m in length.",
                          u"Winter Seasonal Area for ships of 100 m and under in length", u"Seasonal periods;",
                          u"WINTER: 1 November to 31 March", u"SUMMER: 1 April to 31 October"});
    case 15:
        // Here both length groups have a winter, but of different extent: on 1 December a ship of
        // 90 m is in winter and one of 150 m is still in summer.
        return JoinLines({u"North Atlantic Winter Seasonal Area", u"Seasonal periods:",
                          u"For ships over 100 m in length.", u"WINTER: 16 December to 15 February",
                          u"SUMMER: 16 February to 15 December", u"For ships of 100 m and under in length:",
                          u"WINTER: 1 November to 31 March", u"SUMMER: 1 April to 31 October"});
    case 16:
        return JoinLines({u"Mediterranean Sea Winter Seasonal Area", u"Summer Zone for ships of over 100 m in length.",
                          u"Winter Seasonal Area for ships of 100 m and under in length", u"Seasonal periods:",
                          u"WINTER: 16 December to 15 March", u"SUMMER: 16 March to 15 December"});
    case 17:
        return JoinLines({u"Black Sea Winter Seasonal Area", u"Summer Zone for ships of over 100 m in length.",
                          u"Winter Seasonal Area for ships of 100 m and under in length", u"Seasonal periods:",
                          u"WINTER: 1 December to 28/29 February", u"SUMMER: 1 March to 30 November"});
    case 18:
        return JoinLines({u"Baltic Sea Winter Seasonal Area", u"Summer Zone for ships of over 100 m in length.",
                          u"Winter Seasonal Area for ships of 100 m and under in length", u"Seasonal periods:",
                          u"WINTER: 1 November to 31 March", u"SUMMER: 1 April to 31 October"});
    case 19:
        return JoinLines({u"East Sea Winter Seasonal Area for ships of 100 meters and under in length",
                          u"Seasonal periods:", u"WINTER: 1 December to 28/29 February",
                          u"SUMMER: 1 March to 30 November"});
    case 20:
        return JoinLines({u"North Pacific Winter Seasonal Zone", u"Seasonal periods:",
                          u"WINTER: 16 October to 15 April", u"SUMMER: 16 April to 15 October"});
    case 21:
        return JoinLines({u"North Atlantic Winter Seasonal Zone I", u"Seasonal periods:",
                          u"WINTER: 16 October to 15 April", u"SUMMER: 16 April to 15 October"});
    case 22:
        return JoinLines({u"North Atlantic Winter Seasonal Zone II", u"Seasonal periods:",
                          u"WINTER: 1 November to 31 March", u"SUMMER: 1 April to 31 October"});
    default:
        break;
    }
    return {};
}

} // namespace

TmtGlobeLoadLineZone::TmtGlobeLoadLineZone(TmtGlobe &AGlobeModel) : TmtGlobeAreaLayer(AGlobeModel, false, false)
{}

// Classes with a colour of their own are listed, and the two winter zones 20 and 21 share one. The
// rest, among them the seasonal tropical areas 4 to 6 and 8 to 13, fall through to the common
// colour at the end, as does a number outside the known classes.
TColor TmtGlobeLoadLineZone::ZoneColor(int AClassNo)
{
    switch (AClassNo) {
    case 2:
        return 0xFFF5EF;
    case 3:
        return 0xFFE4CA;
    case 7:
        return 0xFFF2C3;
    case 14:
        return 0xEDF4FC;
    case 20:
    case 21:
        return 0xFFDABA;
    case 22:
        return 0xFCF5EA;
    default:
        break;
    }
    return 0xFCFFEA;
}

void TmtGlobeLoadLineZone::AddLayers()
{
    GlobeModel().AddGlobeLayer(ZoneLayer, FVisible, true);
    GlobeModel().AddGlobeLayer(TextLayer, FVisible, true);
    // The ice line layer starts visible whatever FVisible says, and SetVisible below does not name
    // it, so hiding the zones leaves it as it is.
    GlobeModel().AddGlobeLayer(IceLineLayer, true, true);
}

// Solid fills drawn without alpha: the zones are opaque.
void TmtGlobeLoadLineZone::AddPresenters()
{
    TAtlasLayer *zones = GlobeModel().GetLayer(ZoneLayer);
    if (!zones)
        return;
    // Classes count from 1 and the last one is included, so the names run from "LoadLineZone1" to
    // "LoadLineZone22". A new class in the data file needs kZoneClasses raised, or LoadAreas will
    // find no presenter for it.
    for (int classNo = 1; classNo <= kZoneClasses; ++classNo) {
        auto presenter = std::make_unique<TPolygonPresenter>(&GlobeModel(), 0);
        presenter->SetName(ZoneLayer + QString::number(classNo));
        presenter->PolyPen().SetPenColor(ZonePenColor);
        presenter->PolyPen().SetPenWidth(1);
        // The title of an area is its bare class number, kept for the click, so it must not be
        // drawn on the map.
        presenter->SetTitleAlignment(TTitleAlignment::taNone);
        // The reference is taken before the move because the unique_ptr is empty afterwards. The
        // presenter itself stays at its address, so the brush can still be set through the
        // reference.
        TPolygonPresenter &kept = *presenter;
        zones->Presenters().Add(std::move(presenter));
        kept.PolyBrush().SetBrushColor(ZoneColor(classNo));
    }
    if (TAtlasLayer *text = GlobeModel().GetLayer(TextLayer))
        AddLabelPresenter(*text, clMaroon, false);
}

void TmtGlobeLoadLineZone::LoadAreas()
{
    TAtlasLayer *zones = GlobeModel().GetLayer(ZoneLayer);
    // Without a file name or without the zone layer nothing is loaded, and the labels are left out
    // as well.
    if (!FileGiven(FFilePath) || !zones)
        return;
    TmtLLZFile file;
    const bool loaded = LoadWithRetry({FFilePath}, [&file](const QString &AName) {
        // Unloading first makes each attempt start from an empty file object, so zones read by a
        // failed attempt can't be mixed with those of the next.
        file.UnLoad();
        file.LoadFromFile(AName, false);
    });
    if (!loaded)
        return;
    for (int i = 0; i < file.LLZoneCount(); ++i) {
        const TLLZone zone = file.GetLLZone(i);
        const TAtlasPresenter *presenter = GlobeModel().GetPresenter(ZoneLayer + QString::number(zone.ClassNo));
        // A class outside 1 to 22 has no presenter. Its zone is reported and skipped, and the
        // other zones are still drawn.
        if (!presenter) {
            DebugNoPresenter(QStringLiteral("no presenter: LoadLineZone") + QString::number(zone.ClassNo));
            continue;
        }
        // The title must stay a plain number, because ObjectClickForLoadLineZone converts it back
        // to the class.
        AddArea(*zones, *presenter, QString::number(zone.ClassNo), zone.Polygon);
    }
    AddAreaLabels(TextLayer, ZoneLabels());
}

void TmtGlobeLoadLineZone::SetVisible(bool AValue)
{
    // The flag is stored as well as applied, because AddLayers reads it when it creates the
    // layers.
    FVisible = AValue;
    GlobeModel().VisibleLayer(ZoneLayer, FVisible);
    GlobeModel().VisibleLayer(TextLayer, FVisible);
}

QString TmtGlobeLoadLineZone::GetLLZDescription(int AClassNo) const
{
    return AreaDescriptionWithNumber(ListedDescription(AClassNo), AClassNo, GlobeModel().Properties().AdminMode(),
                                     QStringLiteral("\r\n"));
}

void TmtGlobeLoadLineZone::ObjectClickForLoadLineZone(TAtlasObject *AGlobeObject) const
{
    // A click on no object leaves the present hint alone. A title that is not a number converts to
    // 0, which has no listed text.
    if (AGlobeObject)
        SetHint(GetLLZDescription(AGlobeObject->Title().toInt()));
}
