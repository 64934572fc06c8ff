/*
 * Draws the land of the base map as filled polygons on two pairs of layers, one layer of each pair
 * per level of detail. Each load follows the same order: the layers are added, the presenters that
 * carry the fill colours are put on them, and then the file is read with a callback that names a
 * presenter for each object. The presenters must come before the file, because the callback works
 * with their ids. Countries get their colour from fixed tables of record numbers, while Antarctica
 * has a single presenter per layer.
 */
#include "mtGlobeCountry.h"

#include "AtlasFileNames.h"
#include "AtlasObject.h"
#include "mtGlobe.h"
#include "mtGlobeBaseMapFile.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

const QString CountryLayer = QStringLiteral("Country");
const QString CountryLayerL1 = QStringLiteral("Country_L1");
const QString AntarcticaLayer = QStringLiteral("Antarctica");
const QString AntarcticaLayerL1 = QStringLiteral("Antarctica_L1");

// Country fill by colour group 1 to 7.
constexpr std::array<TColor, 7> GroupFill{0xDDD0D2, 0xF2E3FF, 0xB4FCFF, 0xBCE5A1, 0x95BCCF, 0x65CEFF, 0x9AE8E8};
constexpr TColor CountryBorder = 0x808080;
// The same value as the third entry of GroupFill, so Antarctica looks like a country of group 3.
constexpr TColor AntarcticaColour = 0xB4FCFF;

// Record numbers of groups 1 to 6; every other record is in group 7.
constexpr std::array<std::int32_t, 30> Group1{3,   10,  27,  33,  34,  38,  48,  57,  73,  74,
                                              95,  97,  103, 124, 135, 154, 157, 158, 160, 177,
                                              180, 184, 186, 191, 197, 198, 214, 238, 247, 249};
// The numbers are not in ascending order here (248 stands before 239), so a binary search over
// these tables would miss entries; Contains searches linearly for that reason.
constexpr std::array<std::int32_t, 18> Group2{11,  13,  25,  54,  94,  104, 109, 118, 163,
                                              192, 194, 204, 218, 233, 248, 239, 243, 246};
constexpr std::array<std::int32_t, 29> Group3{8,   21,  23,  36,  43,  45,  47,  49,  55,  59,  72,  80,  100, 107, 120,
                                              126, 134, 137, 152, 162, 176, 185, 199, 200, 216, 217, 227, 231, 244};
constexpr std::array<std::int32_t, 22> Group4{14,  19,  37,  44,  66,  69,  71,  86,  92,  132, 133,
                                              143, 149, 155, 178, 182, 187, 189, 190, 210, 232, 236};
constexpr std::array<std::int32_t, 37> Group5{15,  22,  26,  28,  39,  40,  42,  52,  53,  60,  63,  64,  65,
                                              70,  82,  85,  111, 115, 121, 122, 123, 144, 161, 172, 173, 193,
                                              196, 203, 211, 213, 215, 219, 224, 225, 230, 235, 237};
constexpr std::array<std::int32_t, 6> Group6{56, 62, 78, 102, 145, 150};

bool Contains(std::span<const std::int32_t> AIDs, std::int32_t AID)
{
    return std::find(AIDs.begin(), AIDs.end(), AID) != AIDs.end();
}

// The presenters of a layer are numbered 1, 2, ... in the order they are
// added, so the group g presenter is the layer's g-th, counted from the
// first of the seven just added.
void AddGroupPresenters(TmtGlobe &AGlobe, const QString &ALayer, std::int32_t &AFirstID)
{
    AFirstID = 0;
    for (const TColor fill : GroupFill) {
        const std::int32_t id = AddBaseMapPresenter(AGlobe, ALayer, PolyStyle(fill, CountryBorder));
        if (AFirstID == 0)
            AFirstID = id;
    }
}

void LoadCountries(TmtGlobe &AGlobe, const QString &AFileName, const QString &ALayer)
{
    // AddGroupPresenters overwrites this with the id of the group 1 presenter, and the lookup
    // below counts on from it.
    std::int32_t firstID = 0;
    AddGroupPresenters(AGlobe, ALayer, firstID);
    TmtBaseMapFile file;
    file.FileName = AFileName;
    file.LayerName = ALayer;
    file.FallbackName = QStringLiteral("world.shp");
    file.ClearTitles = true;
    // With a first id of 8, record 10 is in group 1 and gets 8 + 1 - 1 = 8, while record 1 is in
    // no table, falls to group 7 and gets 14. This needs the seven ids to be consecutive and in
    // group order.
    file.PresenterOf = [firstID](const TAtlasObject &AObject) {
        return firstID + TmtGlobeCountry::ColourGroupOf(AObject.ID()) - 1;
    };
    LoadBaseMapFile(AGlobe, file);
}

void LoadAntarctica(TmtGlobe &AGlobe, const QString &AFileName, const QString &ALayer)
{
    // Fill and border share one colour, so no outline stands out as it does around the countries.
    const std::int32_t id = AddBaseMapPresenter(AGlobe, ALayer, PolyStyle(AntarcticaColour, AntarcticaColour));
    TmtBaseMapFile file;
    file.FileName = AFileName;
    file.LayerName = ALayer;
    file.ClearTitles = true;
    file.PresenterOf = [id](const TAtlasObject &) { return id; };
    LoadBaseMapFile(AGlobe, file);
}

} // namespace

TmtGlobeCountry::TmtGlobeCountry(TmtGlobe &AOwner) : FGlobeModel(AOwner)
{}

std::int32_t TmtGlobeCountry::ColourGroupOf(std::int32_t AObjectID)
{
    // The position in this array plus one is the group number, so the order must match GroupFill.
    // The first table that holds the number decides.
    const std::array<std::span<const std::int32_t>, 6> groups{Group1, Group2, Group3, Group4, Group5, Group6};
    for (std::size_t group = 0; group < groups.size(); ++group)
        if (Contains(groups[group], AObjectID))
            return static_cast<std::int32_t>(group) + 1;
    return 7;
}

void TmtGlobeCountry::SetFilePath(const QString &AValue)
{
    // The path is kept even when the check below stops the loading, so FilePath returns the last
    // assigned value and not necessarily a loaded file.
    FFilePath = AValue;
    if (AValue.trimmed().isEmpty() || FindFileIgnoringCase(AValue).isEmpty())
        return;
    // Both layers take the current switch, so a SetVisible call made before the path is assigned
    // still counts.
    FGlobeModel.AddGlobeLayer(CountryLayer, FVisible, true);
    FGlobeModel.AddGlobeLayer(CountryLayerL1, FVisible, true);
    LoadCountries(FGlobeModel, AValue, CountryLayer);
    // Only the main file was checked above; whether the level-1 file exists is left to the loader.
    LoadCountries(FGlobeModel, LevelOneFileName(AValue), CountryLayerL1);
    // Both layers go directly above "Country", so the one moved last, "LocalECAAreaText", ends up
    // nearest to it.
    MoveLayerJustAbove(FGlobeModel, QStringLiteral("LoadLineZoneText"), CountryLayer);
    MoveLayerJustAbove(FGlobeModel, QStringLiteral("LocalECAAreaText"), CountryLayer);
}

void TmtGlobeCountry::SetVisible(bool AValue)
{
    FVisible = AValue;
    FGlobeModel.VisibleLayer(CountryLayer, AValue);
}

void TmtGlobeCountry::SetFilePathForAntarctica(const QString &AValue)
{
    FFilePathForAntarctica = AValue;
    if (AValue.trimmed().isEmpty())
        return;
    // These layers start visible whatever FVisible says, since that switch belongs to the
    // countries.
    FGlobeModel.AddGlobeLayer(AntarcticaLayer, true, true);
    FGlobeModel.AddGlobeLayer(AntarcticaLayerL1, true, true);
    LoadAntarctica(FGlobeModel, AValue, AntarcticaLayer);
    LoadAntarctica(FGlobeModel, LevelOneFileName(AValue), AntarcticaLayerL1);
}
