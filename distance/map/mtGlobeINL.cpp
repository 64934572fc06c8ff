/*
 * Supplies the INL limit areas with their captions, their positions and the wording shown for each
 * area. Both classes hand a layer name, a number and a caption list to TmtGlobeLimitArea at
 * construction, and then answer its virtual calls with the texts, plus one adjusted outline. The
 * worldwide class switches its own layer together with the US one, while the US class switches
 * only itself. Captions and texts are separate lists with different orders, so an index into one
 * must not be used for the other.
 */
#include "mtGlobeINL.h"

#include "mtGlobe.h"

#include <algorithm>

namespace {

// These names are built during static initialization, so an object of either class must not be
// constructed by another file's static initializer, which might run first.
const QString INLLayer = QStringLiteral("INLArea");
const QString INLInUSALayer = QStringLiteral("INLInUSAArea");

// Each entry is a caption, a latitude and a longitude in degrees, with south and west negative. A
// caption repeats where its area is marked in several places: INL7 stands at 63.4 south near
// longitude -180 and again near 0, on opposite sides of the globe.
std::vector<TmtAreaLabel> INLLabels()
{
    return {{QStringLiteral("INL1-A"), 74.8676072222222, -167.699235},
            {QStringLiteral("INL1-A"), 73.9842842592593, -64.1992577777778},
            {QStringLiteral("INL1-A"), 75.3401614814815, -0.846067777777778},
            {QStringLiteral("INL1-B"), 68.5019264814815, 41.5744696296296},
            {QStringLiteral("INL2-B"), 68.3606125925926, -170.440465185185},
            {QStringLiteral("INL2-A"), 66.0222801851852, 35.9883014814815},
            {QStringLiteral("INL3-A"), 64.9955746296296, 23.2141875925926},
            {QStringLiteral("INL3-D"), 62.0855137037037, 18.8295305555556},
            {QStringLiteral("INL3-E"), 57.7480540740741, 23.2999637037037},
            {QStringLiteral("INL3-B/C"), 60.0717038888889, 29.2991137037037},
            {QStringLiteral("INL4"), 67.4460909259259, -32.615142037037},
            {QStringLiteral("INL5-A"), 57.7847977777778, -86.3455459259259},
            {QStringLiteral("INL5-A"), 62.40505, -58.6873238888889},
            {QStringLiteral("INL6-A"), 57.265715, -145.778475},
            {QStringLiteral("INL6-B"), 51.5943038888889, -179.736591851852},
            {QStringLiteral("INL6-B"), 52.5236092592593, -132.437567962963},
            {QStringLiteral("INL7"), -63.4251833333333, -179.919426666667},
            {QStringLiteral("INL7"), -63.4251833333333, -0.27379537037037},
            {QStringLiteral("INL8"), -46.2834687037037, 52.6141546296296},
            {QStringLiteral("INL8"), -48.275812962963, 69.0267224074074},
            {QStringLiteral("INL9-A"), 58.0460275925926, 154.360385740741},
            {QStringLiteral("INL9-B"), 55.5040398148148, 137.992479814815},
            {QStringLiteral("INL9-C"), 47.9936109259259, 149.038329074074},
            {QStringLiteral("INL10"), 61.6239062962963, -176.660688518519},
            {QStringLiteral("INL10-EXCEPTION"), 53.6710298148148, 179.696150555556}};
}

// INL5-B has its caption in this list, but its text is number 5 of TmtGlobeINL; the US class has
// no text for it.
std::vector<TmtAreaLabel> INLInUSALabels()
{
    return {{QStringLiteral("INL5-B"), 48.5442933333333, -61.0290955555556},
            {QStringLiteral("INL5-D"), 43.4910377777778, -77.1908842592593},
            {QStringLiteral("INL5-E"), 44.9999903703704, -82.6113694444444}};
}

} // namespace

TmtGlobeINL::TmtGlobeINL(TmtGlobe &AGlobeModel) : TmtGlobeLimitArea(AGlobeModel, INLLayer, 57, INLLabels())
{}

void TmtGlobeINL::SetVisible(bool AValue)
{
    // What is passed is the name of the other layer, not the TmtGlobeINLInUSA object.
    SetFamilyVisible(AValue, INLInUSALayer);
}

std::vector<TGeoPoint> TmtGlobeINL::OutlinePath(int AIndex, const TPolyData &APolygon) const
{
    // Works on a copy, so the polygon itself keeps its vertex order.
    std::vector<TGeoPoint> path = APolygon.Polygon;
    // Vertices A, B, C, D become D, A, B, C. Drawn as an open path this gives D-A, A-B and B-C and
    // leaves out C-D; unrotated, the gap would be D-A. The test for an empty path is needed
    // because end() - 1 does not exist there.
    if (AIndex == 14 && !path.empty())
        std::rotate(path.begin(), path.end() - 1, path.end());
    return path;
}

// Turns an area's number into its wording; 0 to 25 are listed and any other number gives an empty
// string. Several numbers may share one text, as 4, 12 and 13 do for INL 1–A. The numbers do not
// follow the caption list: its first entry is INL1-A, while number 0 is INL 8.
QString TmtGlobeINL::ListedDescription(int ADesNo) const
{
    switch (ADesNo) {
    case 0:
    case 2:
        return QString::fromUtf16(u"INL 8 : Territorial waters of Kerguelen Islands and Crozet Islands. ");
    case 1:
    case 14:
        // In a JoinLines list a comma starts a new line, while neighbouring literals without one
        // merge into a single line. The space before a closing quote therefore matters where a
        // sentence continues in the next literal.
        return JoinLines({u"South of 50\uF0B0S. Lat. except within the triangular area formed by rhumb lines drawn "
                          u"between the following points ",
                          u"INL 7-A : 50º S. Lat.; 50º W. Long. ", u"INL 7-B : 57º S. Lat.; 67º 30’ W. Long. ",
                          u"INL 7-C : 50º S Lat.; 160º W. Long. "});
    case 3:
        return QString::fromUtf16(u"INL 5–A : North of 52º 10’ N. Lat. and between 50º W. Long. and 100º W. Long. ");
    case 4:
    case 12:
    case 13:
        return QString::fromUtf16(u"INL 1–A : North of 70ºN. Lat. ");
    case 5:
        // Two lines: the first ends after "(west of Belle Isle), " and the second carries on the
        // same sentence through to the dates.
        return JoinLines({u"INL 5–B : Gulf of St. Lawrence, St. Lawrence River and its tributaries (east of Les "
                          u"Escoumins), Strait of Belle Isle (west of Belle Isle), ",
                          u"Cabot Strait (west of a line between Cape Ray and Cape North) and Strait of Canso (north "
                          u"of the Canso Causeway), between 21st December and 30th April. "});
    case 6:
        return QString::fromUtf16(u"INL 4 : Greenland territorial waters. ");
    case 7:
    // Number 19 is far from 7 but belongs to the same limit, which has two captions on the map as
    // well.
    case 19:
        return QString::fromUtf16(
            u"INL 6–B : Any port or place in the Queen Charlotte Islands or the Aleutian Islands. ");
    case 8:
        return QString::fromUtf16(u"INL 3–A : Gulf of Bothnia north of a line between Umea (63º 50’ N. Lat.) and Vasa "
                                  u"(63º 06’ N. Lat.) between 10th December and 25th May. ");
    case 9:
        // One area carries two rules that depend on the ship's size: at 90,000 DWT the ban runs
        // from 15th December to 15th May, at 90,001 DWT it holds all year. Both must be shown,
        // hence the single caption INL3-B/C.
        return JoinLines({u"INL 3–B : Where the vessel is equal to or less than 90,000 DWT, Gulf of Finland east of "
                          u"28º 45’ E. Long. between 15th December and 15th May. ",
                          u"INL 3–C : Vessels greater than 90,000 DWT may not enter, navigate or remain in the Gulf of "
                          u"Finland east of 28º 45’ E. Long. at any time. "});
    case 10:
        return QString::fromUtf16(
            u"INL 3–D : Gulf of Bothnia, Gulf of Finland and adjacent waters north of 59º 24’ N. Lat. between 8th "
            u"January and 5th May, except for calls at Stockholm, Tallinn or Helsinki. ");
    case 11:
        return QString::fromUtf16(u"INL 3–E : Gulf of Riga and adjacent waters east of 22º E. Long. and south of 59º "
                                  u"N. Lat. between 28th December and 5th May. ");
    case 15:
        return QString::fromUtf16(u"INL 2–B : Chukchi Sea. ");
    case 16:
        return QString::fromUtf16(u"INL 10 : Bering Sea. ");
    case 17:
        // Eight lines: the heading, the conditions (a) to (d), and three continuation lines of
        // (c). The leading spaces are the layout, two for a condition and six for a continuation.
        return JoinLines(
            {u"INL 10-Exception ",
             u"  (a) the vessel does not enter, navigate or remain north of 54° 30’ N. Lat.; and ",
             u"  (b) the vessel enters and exits west of Buldir Island or through the Amchitka, Amukta or Unimak "
             u"Passes; and ",
             u"  (c) the vessel is equipped and properly fitted with two independent marine radar sets, a global "
             u"positioning system receiver ",
             u"      (or Loran-C radio positioning receiver), a radio transceiver and GMDSS, a weather facsimile "
             u"recorder ",
             u"      (or alternative equipment for the receipt of weather and routeing information) and ",
             u"      a gyrocompass, in each case to be fully operational and manned by qualified personnel; and ",
             u"  (d) the vessel is in possession of appropriate navigational charts corrected up to date, sailing "
             u"directions and pilot books. "});
    case 18:
        return QString::fromUtf16(u"INL 6–A : North of 54º 30’ N. Lat. and between 100º W. Long. and 170º W. Long. ");
    case 20:
        // Numbers 20 and 21 run against the letters: 20 is INL 9-B and 21 is INL 9-A. The two
        // areas meet at 140º E. but start at different latitudes, 53º and 55º N.
        return QString::fromUtf16(u"INL 9-B : Sea of Okhotsk north of 53º N. Lat. and west of 140º E. Long. between "
                                  u"1st November and 1st June. ");
    case 21:
        return QString::fromUtf16(u"INL 9-A : Sea of Okhotsk north of 55º N. Lat. and east of 140º E. Long. between "
                                  u"1st November and 1st June. ");
    case 22:
        return QString::fromUtf16(u"INL 9-C : East Asian waters north of 46ºN. Lat. and west of the Kurile Islands and "
                                  u"west of the Kamchatka Peninsula between 1st December and 1st May. ");
    case 23:
        return JoinLines(
            {u"INL 1-B : Barents Sea. ",
             u"except for calls at Kola Bay, Murmansk or any port or place in Norway, provided that the vessel does "
             u"not enter, navigate or remain north of 72º30’ N. Lat. or east of 35º E. Long. "});
    case 24:
        return QString::fromUtf16(u"INL 2–A : White Sea. ");
    case 25:
        // The US class returns this same wording for its number 2, so a change to the limit has to
        // be made in both places.
        return QString::fromUtf16(u"INL 5–C : St. Lawrence River and its tributaries (west of Les Escoumins) between "
                                  u"1st December and 30th April.");
    default:
        break;
    }
    // Reached for unlisted numbers, negative ones included, so a caller has to expect an empty
    // text.
    return {};
}

TmtGlobeINLInUSA::TmtGlobeINLInUSA(TmtGlobe &AGlobeModel)
    : TmtGlobeLimitArea(AGlobeModel, INLInUSALayer, 58, INLInUSALabels())
{}

void TmtGlobeINLInUSA::SetVisible(bool AValue)
{
    // The flag is stored and the layers are told on each call, even when the value is unchanged.
    // The worldwide layer is not touched from here.
    FVisible = AValue;
    ShowLayers(FVisible);
}

// This class has its own numbering from 0 to 2: number 0 is INL 5–D here but INL 8 in TmtGlobeINL.
// A number is meaningful only together with the class it came from.
QString TmtGlobeINLInUSA::ListedDescription(int ADesNo) const
{
    switch (ADesNo) {
    case 0:
        return QString::fromUtf16(u"INL 5–D : St. Lawrence Seaway.");
    case 1:
        return QString::fromUtf16(u"INL 5–E : Great Lakes.");
    case 2:
        return QString::fromUtf16(u"INL 5–C : St. Lawrence River and its tributaries (west of Les Escoumins) between "
                                  u"1st December and 30th April.");
    default:
        break;
    }
    return {};
}
