// What the program's map control draws straight onto the map at every
// render, after the layers: the scale bar and the night shadow.

#include "AtlasCanvas.h"
#include "AtlasProjection.h"
#include "mtGlobe.h"
#include "mtGlobeViewOptions.h"

#include <QPainter>

namespace {

constexpr TColor NightColor = 0x808080;
constexpr TColor TwilightColor = 0xC0C0C0;

// A text whose top centre is at (AX, AY).
void TextCentredAt(QPainter &ADC, std::int32_t AX, std::int32_t AY, const QString &AText)
{
    const QFontMetrics metrics(ADC.font());
    const int width = metrics.horizontalAdvance(AText) + 2;
    ADC.drawText(QRect(AX - width / 2, AY, width, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, AText);
}

} // namespace

void TmtGlobe::DoOnRender(TAtlas4 *ASender)
{
    const TmtGlobeViewOptions &view = FProperties->ViewOptions();
    if (view.Scale())
        RenderScaleBar();
    if (view.NightShadow())
        RenderNightShadow();
    TAtlas4::DoOnRender(ASender);
}

QString TmtGlobe::ScaleBarLabel() const
{
    const TAtlasUnitTypes units = GetDistanceGlobeUnitTypes();
    const auto reach = static_cast<int>(delphi::Round(GlobeUnitsTo(Projection().UnitsPerInch(), units)));
    return QString::asprintf("%d %s", reach, qPrintable(UnitsToStr(units)));
}

// One screen inch, bracketed from below, with "0" over its left end and
// the reach of the inch over its right end, in the bottom-right corner.
void TmtGlobe::RenderScaleBar()
{
    QPainter *dc = GlobeCanvas().PreparedDC();
    if (!dc)
        return;
    const std::int32_t inch = GlobeCanvas().ScreenPixelsPerInch();
    const std::int32_t x0 = width() - (inch + 40);
    const std::int32_t h = height();
    dc->save();
    dc->setFont(font());
    dc->setPen(QPen(Qt::red, 1));
    dc->setBackgroundMode(Qt::TransparentMode);
    TextCentredAt(*dc, x0, h - 35, QStringLiteral("0"));
    TextCentredAt(*dc, x0 + inch, h - 35, ScaleBarLabel());
    const QPoint bracket[] = {{x0, h - 19}, {x0, h - 15}, {x0 + inch, h - 15}, {x0 + inch, h - 20}};
    dc->drawPolyline(bracket, 4);
    dc->restore();
}

delphi::TDateTime TmtGlobe::NightShadowDateTime(const QDateTime &ANow, const QTimeZone &AZone)
{
    if (!AZone.isValid())
        return delphi::FromQDateTime(ANow.toLocalTime());
    const int biasMinutes = -AZone.offsetFromUtc(ANow) / 60;
    return delphi::FromQDateTime(ANow.toTimeZone(AZone)) + biasMinutes / 1440.0;
}

void TmtGlobe::RenderNightShadow()
{
    const QDateTime now = NightShadowClock ? NightShadowClock() : QDateTime::currentDateTime();
    RenderDIBShadow(NightShadowDateTime(now, QTimeZone::systemTimeZone()), NightColor, TwilightColor, 1);
}
