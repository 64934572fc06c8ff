/*
 * Three areas differ only in the style they hand to a shared base: name, colour, fill alpha and
 * label positions. RiskStyle derives the layer and presenter names from the area's name, and
 * SetVisible later reaches the area layer through that same style.
 */
#include "mtGlobeRiskAreas.h"

#include "mtGlobe.h"

namespace {

constexpr TColor LabelColor = 0x404062;

// ALabels may repeat a text: the WOA passes three entries, all reading "WOA", at different
// positions.
TmtAreaLayerStyle RiskStyle(const QString &AName, TColor AColor, std::uint8_t ABrushAlpha,
                            std::vector<TmtAreaLabel> ALabels)
{
    TmtAreaLayerStyle style;
    // "HRA" gives "HRAArea", which the presenter name and prefix reuse, and "HRAAreaText" for the
    // labels.
    style.AreaLayer = AName + QStringLiteral("Area");
    style.TextLayer = AName + QStringLiteral("AreaText");
    style.PresenterName = style.AreaLayer;
    style.PresenterPrefix = style.AreaLayer;
    style.PresenterByClass = false;
    style.AreaColor = AColor;
    style.BrushAlpha = ABrushAlpha;
    style.LabelColor = LabelColor;
    style.LabelBold = true;
    style.Labels = std::move(ALabels);
    return style;
}

} // namespace

TmtGlobeRiskArea::TmtGlobeRiskArea(TmtGlobe &AGlobeModel, TmtAreaLayerStyle AStyle)
    : TmtGlobeStyledArea(AGlobeModel, false, std::move(AStyle))
{}

void TmtGlobeRiskArea::SetVisible(bool AValue)
{
    FVisible = AValue;
    // Done on hiding as well as on showing, so the icon's place does not depend on the switch.
    MoveLayerAbove(QStringLiteral("PiracyIcon"), Style().AreaLayer);
    ShowLayers(FVisible);
    // Comes after ShowLayers, so that the altitude rules are applied to the labels in their new
    // state.
    GlobeModel().SetGlbeViewForAltitude();
}

TmtGlobeHRA::TmtGlobeHRA(TmtGlobe &AGlobeModel)
    : TmtGlobeRiskArea(AGlobeModel, RiskStyle(QStringLiteral("HRA"), 0xB65466, kAreaBrushAlpha,
                                              {{QStringLiteral("HRA"), 44.3987253703704, 34.8001325925926}}))
{}

TmtGlobeERZ::TmtGlobeERZ(TmtGlobe &AGlobeModel)
    : TmtGlobeRiskArea(AGlobeModel, RiskStyle(QStringLiteral("ERZ"), 0xBB7B87, kAreaBrushAlpha,
                                              {{QStringLiteral("ERZ"), 1.20798388888889, 6.27939648148148}}))
{}

// The WOA keeps the brush's default alpha, so it is filled about four times
// as strongly as the other areas.
TmtGlobeWOA::TmtGlobeWOA(TmtGlobe &AGlobeModel)
    : TmtGlobeRiskArea(AGlobeModel, RiskStyle(QStringLiteral("WOA"), 0x761829, kDefaultBrushAlpha,
                                              {{QStringLiteral("WOA"), 13.8433098148148, 47.8660340740741},
                                               {QStringLiteral("WOA"), 46.0176525925926, 36.5741757407407},
                                               {QStringLiteral("WOA"), 45.8146840740741, 31.315847037037}}))
{}
