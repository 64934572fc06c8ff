/*
 * Shows or clears the names of seas, gulfs and bays, spread over numbered text layers. Switching
 * on draws the labels from one fixed table and then moves their layers to lie directly below the
 * ocean depth layer; switching off clears them. The layer description at the top is shared by
 * drawing, moving and clearing, so all three work on the same set of layers. Either way the
 * globe's altitude-dependent view is set again at the end.
 */
#include "mtGlobeTheSeas.h"

#include "AtlasLayer.h"
#include "mtGlobe.h"

namespace {

// The 5 is the number of levels, and with the prefix it gives the layers "TheSeasText1" to
// "TheSeasText5". A label in the table with a level above 5 would have no layer in this range, so
// raise the two together.
const TmtNameLabelLayers SeaLayers{QStringLiteral("TheSeasText"), 5, 9, fsBold, 0x987456};

// Moves "TheSeasText5" .. "TheSeasText1", one after the other, to the place
// of "OceanDepth", so that they lie directly below it in the order 5 to 1.
void PutBelowOceanDepth(TmtGlobe &AGlobe)
{
    // Counting down matters: each layer moved goes between the ones moved before it and the ocean
    // layer. Level 5 therefore ends farthest below "OceanDepth" and level 1 right beneath it.
    // Counting up would reverse the stack.
    for (std::int32_t level = SeaLayers.Levels; level >= 1; --level) {
        // Looked up afresh in every round, because each move can shift the ocean layer's own
        // index. If either layer is missing the whole loop ends, and the levels not yet reached
        // stay where they are.
        const TAtlasLayer *ocean = AGlobe.GetLayer(QStringLiteral("OceanDepth"));
        TAtlasLayer *layer = AGlobe.GetLayer(NameLabelLayer(SeaLayers, level));
        if (!ocean || !layer)
            return;
        // Taking out a layer that lies below the ocean layer lowers the ocean's index by one,
        // hence the correction. With the ocean at 8 and the layer at 12 the target is 8: the layer
        // takes that place and the ocean moves up to 9. With the ocean at 8 and the layer at 3 the
        // target is 7: the ocean slips to 7 when the layer leaves and returns to 8 when it is put
        // in. Both times the layer ends directly below. The same arithmetic keeps the order when
        // the layers are already in place and the overlay is switched on again.
        const std::int32_t target = ocean->Index() - (layer->Index() < ocean->Index() ? 1 : 0);
        layer->SetIndex(target);
    }
}

} // namespace

const std::vector<TmtNameLabel> &TmtGlobeTheSeas::Labels()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned reference. Each entry is the name, its level, then latitude before longitude in
    // degrees, with south and west negative: the Caribbean Sea stands at 14.566902 north and
    // 74.958361 west. Swapping the two would often still give a valid position, so a mistake shows
    // only on the map. Levels run from 1 to 5 and must stay within SeaLayers.Levels. Longitudes
    // stay between -180 and 180, as with the Bering Sea at 179.003326 and the Chukchi Sea at
    // -171.783834, on either side of the date line.
    static const std::vector<TmtNameLabel> labels{{QStringLiteral("MEDITERRANEAN SEA"), 1, 34.928027, 20.022324},
                                                  {QStringLiteral("CARIBBEAN SEA"), 1, 14.566902, -74.958361},
                                                  {QStringLiteral("SOUTH CHINA SEA"), 1, 18.09957463, 114.83647722},
                                                  {QStringLiteral("MEXICO GULF"), 1, 25.08846, -90.134614},
                                                  {QStringLiteral("OKHOTSK SEA"), 1, 52.873624, 149.365817},
                                                  {QStringLiteral("EAST CHINA SEA"), 1, 28.917072, 125.080046},
                                                  {QStringLiteral("HUDSON BAY"), 1, 59.687786, -85.20413},
                                                  {QStringLiteral("BLACK SEA"), 1, 43.213567, 34.5956},
                                                  {QStringLiteral("IONIAN SEA"), 1, 38.972818, 19.052079},
                                                  {QStringLiteral("LIGURIAN SEA"), 1, 43.465641, 9.01908},
                                                  {QStringLiteral("BALEARIC SEA"), 1, 40.324577, 2.25001},
                                                  {QStringLiteral("BISCAY BAY"), 1, 44.762306, -3.19071},
                                                  {QStringLiteral("BOTHNIA GULF"), 1, 62.961332, 19.935821},
                                                  {QStringLiteral("FINLAND GULF"), 1, 59.973185, 27.064517},
                                                  {QStringLiteral("RIGA GULF"), 1, 57.94527778, 23.46583333},
                                                  {QStringLiteral("CALIFORNIA GULF"), 1, 28.015994, -112.032298},
                                                  {QStringLiteral("BOHAI SEA"), 1, 38.85088, 119.779294},
                                                  {QStringLiteral("EAST SEA"), 1, 38.98203352, 132.93257333},
                                                  {QStringLiteral("PHILIPPINES SEA"), 1, 19.549544, 132.473826},
                                                  {QStringLiteral("SULU SEA"), 1, 8.938538, 120.048045},
                                                  {QStringLiteral("CELEBES SEA"), 1, 3.635068, 122.288301},
                                                  {QStringLiteral("JAVA SEA"), 1, -5.083554, 112.1666},
                                                  {QStringLiteral("WHITE SEA"), 1, 65.523, 38.177719},
                                                  {QStringLiteral("BARENTSZ SEA"), 1, 74.04796, 36.356213},
                                                  {QStringLiteral("KARA SEA"), 1, 75.949906, 80.280717},
                                                  {QStringLiteral("LAPTEV SEA"), 1, 75.8628, 126.372406},
                                                  {QStringLiteral("EAST SIBERIAN SEA"), 1, 73.757442, 166.096944},
                                                  {QStringLiteral("CHUKCHI SEA"), 1, 69.527811, -171.783834},
                                                  {QStringLiteral("LABRADOR SEA"), 1, 56.815737, -54.746245},
                                                  {QStringLiteral("ALBORAN SEA"), 1, 35.605065, -3.050365},
                                                  {QStringLiteral("BANDA SEA"), 1, -3.45894, 122.726836},
                                                  {QStringLiteral("FLORES SEA"), 1, -6.79344889, 119.56155519},
                                                  {QStringLiteral("TIMOR SEA"), 1, -10.570864, 126.047551},
                                                  {QStringLiteral("ARAFURA SEA"), 1, -9.043514, 132.998811},
                                                  {QStringLiteral("CORAL SEA"), 1, -19.391956, 155.856065},
                                                  {QStringLiteral("SOLOMON SEA"), 1, -8.126868, 155.11682},
                                                  {QStringLiteral("BISMARCK SEA"), 1, -4.05046, 147.979115},
                                                  {QStringLiteral("TASMAN SEA"), 1, -39.925824, 160.34369},
                                                  {QStringLiteral("INDIAN OCEAN"), 1, -10.224249, 70.100616},
                                                  {QStringLiteral("ARABIAN SEA"), 1, 12.250151, 64.33717},
                                                  {QStringLiteral("PERSIAN/ARABIAN GULF"), 1, 26.750534, 51.683428},
                                                  {QStringLiteral("SOUTH ATLANTIC OCEAN"), 1, -45.174246, -15.015245},
                                                  {QStringLiteral("BERING SEA"), 1, 56.637398, 179.003326},
                                                  {QStringLiteral("CASPIAN SEA"), 1, 41.934977, 50.668945},
                                                  {QStringLiteral("NORWEGIAN SEA"), 1, 68.902136, 3.112785},
                                                  {QStringLiteral("GREENLAND SEA"), 1, 74.872647, -10.135404},
                                                  {QStringLiteral("AEGEAN SEA"), 1, 37.96006, 25.57069352},
                                                  {QStringLiteral("SEA OF AZOV"), 1, 46.172084, 36.579052},
                                                  {QStringLiteral("GULF OF ALASKA"), 1, 58.477168, -145.432258},
                                                  {QStringLiteral("Rio De La Plata"), 1, -34.847453, -57.141734},
                                                  {QStringLiteral("MOZAMBIQUE CHANNEL"), 1, -18.601836, 41.25607},
                                                  {QStringLiteral("CERAM SEA"), 2, -2.491967, 127.489557},
                                                  {QStringLiteral("BALI SEA"), 2, -7.9745, 115.427761},
                                                  {QStringLiteral("SAVU SEA"), 2, -9.2359487, 122.02615111},
                                                  {QStringLiteral("ADRIATIC SEA"), 2, 42.844733, 15.285448},
                                                  {QStringLiteral("BALTIC SEA"), 2, 55.936052, 18.034901},
                                                  {QStringLiteral("RED SEA"), 2, 20.446655, 38.49723},
                                                  {QStringLiteral("ANDAMAN SEA"), 2, 11.107544, 95.31885},
                                                  {QStringLiteral("BAY OF BENGAL"), 2, 15.2858612, 88.283803},
                                                  {QStringLiteral("MOLUKKA SEA"), 2, -0.491406, 125.214847},
                                                  {QStringLiteral("LACCADIVE SEA"), 2, 7.658362, 75.094017},
                                                  {QStringLiteral("YELLOW SEA"), 2, 35.52291852, 121.97470722},
                                                  {QStringLiteral("INNER SEAS"), 3, 57.097875, -6.925351},
                                                  {QStringLiteral("MARMARA SEA"), 3, 40.623481, 28.25776},
                                                  {QStringLiteral("TYRRHENIAN SEA"), 3, 41.73015019, 10.88052593},
                                                  {QStringLiteral("GULF OF ADEN"), 3, 12.751341, 48.082795},
                                                  {QStringLiteral("GULF OF OMAN"), 3, 24.714257, 58.737363},
                                                  {QStringLiteral("ST LAWRENCE GULF"), 3, 46.947313, -61.915779},
                                                  {QStringLiteral("IRISH SEA"), 3, 53.814138, -4.906248},
                                                  {QStringLiteral("NORTH SEA"), 3, 56.542309, 3.39644},
                                                  {QStringLiteral("GULF OF THAILAND"), 4, 9.71212, 101.343106},
                                                  {QStringLiteral("FUNDY BAY"), 5, 44.950393, -66.045856}};
    return labels;
}

void TmtGlobeTheSeas::SetVisible(bool AValue)
{
    FVisible = AValue;
    if (AValue) {
        // The labels come first, because the move finds the layers by name and gives up at the
        // first one it cannot find.
        ShowNameLabels(FGlobeModel, SeaLayers, Labels());
        PutBelowOceanDepth(FGlobeModel);
    } else {
        // Takes the same description as the drawing, so the name prefix and level count match the
        // layers that were filled. Nothing is moved here, as the stacking order matters only while
        // names are shown.
        ClearNameLabels(FGlobeModel, SeaLayers);
    }
    // Runs after both branches and must stay last, so that the view is worked out from the layers
    // as they now are, not as they were before the switch.
    FGlobeModel.SetGlbeViewForAltitude();
}
