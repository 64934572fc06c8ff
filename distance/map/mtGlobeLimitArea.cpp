/*
 * Gives the limit overlays their common look, click text and family switching. The constructor
 * turns a name and class number into a full style; later a click goes through ShowLimit and
 * Description to the subclass's ListedDescription.
 */
#include "mtGlobeLimitArea.h"

#include "mtGlobe.h"

namespace {

constexpr TColor LimitColor = 0xB46D7A;
constexpr TColor LabelColor = 0x404062;

// The names are derived from AName: "INLArea" with class 5 gives the text layer "INLAreaText" and
// the presenter "INLArea5".
TmtAreaLayerStyle LimitStyle(const QString &AName, qint32 AClassNo, std::vector<TmtAreaLabel> ALabels)
{
    TmtAreaLayerStyle style;
    style.AreaLayer = AName;
    style.TextLayer = AName + QStringLiteral("Text");
    style.PresenterName = AName + QString::number(AClassNo);
    style.PresenterPrefix = AName;
    style.AreaColor = LimitColor;
    style.LabelColor = LabelColor;
    style.LabelBold = true;
    style.Labels = std::move(ALabels);
    style.LabelClassNo = AClassNo;
    return style;
}

} // namespace

TmtGlobeLimitArea::TmtGlobeLimitArea(TmtGlobe &AGlobeModel, const QString &AName, qint32 AClassNo,
                                     std::vector<TmtAreaLabel> ALabels)
    : TmtGlobeStyledArea(AGlobeModel, false, LimitStyle(AName, AClassNo, std::move(ALabels)))
{}

QString TmtGlobeLimitArea::Description(int ADesNo) const
{
    return AreaDescriptionWithNumber(ListedDescription(ADesNo), ADesNo, GlobeModel().Properties().AdminMode(),
                                     QStringLiteral("\r\n"));
}

void TmtGlobeLimitArea::ShowLimit(TAtlasObject *AGlobeObject) const
{
    ShowDescription(AGlobeObject, [this](int ADesNo) { return Description(ADesNo); });
}

void TmtGlobeLimitArea::SetFamilyVisible(bool AValue, const QString &AUSAAreaLayer)
{
    FVisible = AValue;
    MoveLayerAbove(Style().TextLayer, QStringLiteral("Lakes"));
    ShowLayers(FVisible);
    GlobeModel().VisibleLayer(AUSAAreaLayer, FVisible);
    // The suffix must match the one in LimitStyle, since the US overlay's layers are reached by
    // name here and not through its object.
    GlobeModel().VisibleLayer(AUSAAreaLayer + QStringLiteral("Text"), FVisible);
}
