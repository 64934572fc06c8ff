/*
 * Supplies the IWL limit areas, worldwide and for the US waters, with captions, positions and
 * warranty wording. As in the INL classes, the constructors pass a layer name, a number and the
 * captions to TmtGlobeLimitArea, and the ListedDescription overrides provide a text per area
 * number. Switching the worldwide layer takes the US layer along; the US class switches only
 * itself. A limit may have its caption in one class and its text in the other, so the two halves
 * have to be maintained together.
 */
#include "mtGlobeIWL.h"

#include "mtGlobe.h"

namespace {

// The layer names are what ties each class to its areas: the US name is used twice, by its own
// class and by the worldwide SetVisible, and both uses must name the same layer.
const QString IWLLayer = QStringLiteral("IWLArea");
const QString IWLInUSALayer = QStringLiteral("IWLInUSAArea");

// Caption, latitude and longitude, south and west negative. Several points are the same as in the
// INL list, for instance IWL2-A and INL3-A at 64.99 north, 23.21 east, so showing both families at
// once puts two captions on one spot.
std::vector<TmtAreaLabel> IWLLabels()
{
    return {{QStringLiteral("IWL1-A-1"), 57.7847977777778, -86.3455459259259},
            {QStringLiteral("IWL1-A-1"), 62.40505, -58.6873238888889},
            {QStringLiteral("IWL1-C"), 67.4460909259259, -32.615142037037},
            {QStringLiteral("IWL1-D"), 58.7845964814815, -149.74678},
            {QStringLiteral("IWL1-D"), 53.6710298148148, 179.696150555556},
            {QStringLiteral("IWL2"), 57.1512777777778, 19.4273788888889},
            {QStringLiteral("IWL2-A"), 64.9955746296296, 23.2141875925926},
            {QStringLiteral("IWL2-C"), 62.0855137037037, 18.8295305555556},
            {QStringLiteral("IWL2-D"), 57.7480540740741, 23.2999637037037},
            {QStringLiteral("IWL2-B"), 60.0717038888889, 29.2991137037037},
            {QStringLiteral("IWL3"), 74.8676072222222, -167.699235},
            {QStringLiteral("IWL3"), 73.9842842592593, -64.1992577777778},
            {QStringLiteral("IWL3"), 75.3401614814815, -0.846067777777778},
            {QStringLiteral("IWL4 "), 50.8899435185185, 148.930637037037},
            {QStringLiteral("IWL5"), -63.4251833333333, -179.919426666667},
            {QStringLiteral("IWL5"), -63.4251833333333, -0.27379537037037},
            {QStringLiteral("IWL5"), -46.2834687037037, 52.6141546296296},
            {QStringLiteral("IWL5"), -48.275812962963, 69.0267224074074}};
}

// IWL 1-B is listed twice, once for each of two places about 5.4 degrees of longitude apart. The
// text for IWL 1-A-2 is number 9 of TmtGlobeIWL, not one of the US class's own.
std::vector<TmtAreaLabel> IWLInUSALabels()
{
    return {{QStringLiteral("IWL 1-A-2"), 48.5442933333333, -61.0290955555556},
            {QStringLiteral("IWL 1-B"), 43.4910377777778, -77.1908842592593},
            {QStringLiteral("IWL 1-B"), 44.9999903703704, -82.6113694444444}};
}

} // namespace

TmtGlobeIWL::TmtGlobeIWL(TmtGlobe &AGlobeModel) : TmtGlobeLimitArea(AGlobeModel, IWLLayer, 55, IWLLabels())
{}

void TmtGlobeIWL::SetVisible(bool AValue)
{
    // Passing the US layer's name makes one switch serve the whole family; without it the US areas
    // would have to be switched separately.
    SetFamilyVisible(AValue, IWLInUSALayer);
}

// Maps the numbers 0 to 19 to their wording and gives an empty string for any other. The order is
// that of the areas, not of the captions: number 0 is IWL 5, whereas the caption list begins with
// IWL1-A-1.
QString TmtGlobeIWL::ListedDescription(int ADesNo) const
{
    switch (ADesNo) {
    // Four areas share this one warranty, and the caption list likewise has four IWL5 entries.
    case 0:
    case 1:
    case 2:
    case 3:
        return JoinLines(
            {u"IWL 5 : Warranted not to proceed to Kerguelen and/or Croset Islands or south of 50º S.Lat.,",
             u"except to ports and/or places in Patagonia and/or Chile and/or Falkland Islands, but liberty is given "
             u"to enter waters south of 50º S.Lat.,",
             u"if en route to or from ports and/or place not excluded by this warranty."});
    case 4:
    case 5:
    // Number 6 is left out of this run because it is Greenland, IWL 1-C, with a text of its own
    // below.
    case 7:
    case 12:
    case 13:
        return QString::fromUtf16(u"IWL 3 : Warranted not North of 70º N. Lat. other than voyage direct to or from any "
                                  u"port or place in Norway or Kola Bay.");
    case 6:
        return QString::fromUtf16(u"IWL 1-C : Greenland Waters.");
    case 8:
        return QString::fromUtf16(u"IWL 1-A-1 : Atlantic Coast of North America, its rivers or adjacent islands, north "
                                  u"of 52° 10’ N. Lat. and west of 50° W. Long.");
    case 9:
        // Two lines, broken after "Port" in the middle of the name Port Hawkesbury; the break
        // comes from the comma between the literals, so moving that comma moves the line end.
        return JoinLines({u"IWL 1-A-2 : South of 52° 10’N. Lat. in the area bounded by lines drawn between Battle "
                          u"Harbour/Pistolet Bay; Cape Ray/Cape North; Port",
                          u"Hawkesbury/Port Mulgrave and Baie Comeau/Matane, between 21st December and 30th April both "
                          u"days inclusive."});
    case 10:
        // The US class describes the same limit as its number 2 with slightly different
        // punctuation; the dates, 1st December to 30th April, have to agree in both.
        return QString::fromUtf16(u"IWL 1-A-3 west of Baie Comeau/Matane(but not west of Montreal) between 1st "
                                  u"December and 30th April both days inclusive.");
    case 11:
        return QString::fromUtf16(u"IWL 1-D : Pacific Coast of North America its rivers or adjacent islands north of "
                                  u"54º 30’ N. Lat., or west of 130º 50’ W. Long.");
    case 14:
        // Numbers 14 to 17 are the dated parts of the Baltic, in the order A, C, B, D; the general
        // Baltic warranty, IWL 2, comes separately as number 19.
        return QString::fromUtf16(u"IWL 2-A : North of a line between Mo (63º 24’N. Lat.) and Vasa (63º 06’ N. Lat) "
                                  u"between 10th December and 25th May b.d.i.");
    case 15:
        return QString::fromUtf16(u"IWL 2-C : North of a line between Stockholm (59º 20’ N. Lat) and Tallinn (59º 24’ "
                                  u"N. Lat.) between 8th January and 5th May b.d.i.");
    case 16:
        return QString::fromUtf16(u"IWL 2-B : East of a line between Viipuri (Vyborg) (28º 47’ E. Long.) and Narva "
                                  u"(28º 12’ E. Long.) between 15th December and 15th May b.d.i.");
    case 17:
        return QString::fromUtf16(
            u"IWL 2-D : East of 22º E. Long, and south of 59º N. Lat. between 28th December and 5th May b.d.i.");
    case 18:
        return QString::fromUtf16(
            u"IWL 4 : Warranted no Behring Sea, no East Asian waters north of 46º N. Lat. and not to enter or sail "
            u"from any port or place in Siberia except Nakhodka and/or Vladivostock.");
    case 19:
        return QString::fromUtf16(u"IWL 2 : Warranted no Baltic Sea or Adjacent waters east of 15º E. Long.");
    default:
        break;
    }
    // An empty text stands for a number without a listed limit; a new area needs its own case
    // above, or it will show no wording.
    return {};
}

TmtGlobeIWLInUSA::TmtGlobeIWLInUSA(TmtGlobe &AGlobeModel)
    : TmtGlobeLimitArea(AGlobeModel, IWLInUSALayer, 61, IWLInUSALabels())
{}

void TmtGlobeIWLInUSA::SetVisible(bool AValue)
{
    // FVisible is inherited state; it is set before ShowLayers, so the stored flag and the value
    // passed on are the same.
    FVisible = AValue;
    ShowLayers(FVisible);
}

// The numbers start again at 0 for this class. 0 and 1 are two areas under one text, matching the
// two IWL 1-B captions, and 2 is IWL 1-A-3, which has no caption in either list.
QString TmtGlobeIWLInUSA::ListedDescription(int ADesNo) const
{
    switch (ADesNo) {
    case 0:
    case 1:
        return QString::fromUtf16(u"IWL 1-B : Great Lakes or St. Lawrence Seaway west of Montreal.");
    case 2:
        return QString::fromUtf16(u"IWL 1-A-3 : West of Baie Comeau/Matane(but not west of Montreal) between 1st "
                                  u"December and 30th April both days inclusive.");
    default:
        break;
    }
    return {};
}
