// What the program's map control draws straight onto the map at every
// render, after the layers: the scale bar, the night shadow and the circles
// around vessels, typhoon positions and market positions; and at every
// paint, over the picture, the polygon maker's band.

#include "AtlasCanvas.h"
#include "AtlasLayer.h"
#include "AtlasProjection.h"
#include "mtGlobe.h"
#include "mtGlobeForQBXLayer.h"
#include "mtGlobeNavigationOptions.h"
#include "mtGlobePolygonMaker.h"
#include "mtGlobeSHWOptions.h"
#include "mtGlobeViewOptions.h"
#include "mtTypesForGEO.h"

#include <QPainter>

namespace {

constexpr TColor NightColor = 0x808080;
constexpr TColor TwilightColor = 0xC0C0C0;
constexpr std::int32_t CircleSteps = 36;
// Just off the meridians at +-90 degrees, where the circle's projection
// has no defined orientation.
constexpr long double QuarterMeridianNudge = 0.0000001L;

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
    if (FProperties->SHWOptions().SHWOneDayCircle)
        DrawSHWOneDayCircles();
    RenderTyphoonForecastCircles();
    RenderCurrentTyphoonCircles();
    FProperties->ForQBXLayer().DrawOneDayCircles();
    TAtlas4::DoOnRender(ASender);
}

// The probability circle of every forecast spot but the base, last spot
// first, each in a white dotted pen.
void TmtGlobe::RenderTyphoonForecastCircles()
{
    TAtlasLayer *layer = GetLayer(QStringLiteral("Typhoon"));
    TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    if (!objects)
        return;
    TAtlasPen pen;
    for (std::int32_t index = objects->Count() - 1; index >= 0; --index) {
        auto *spot = static_cast<TmtSpot *>(objects->GetUserObject(index));
        if (!spot || !spot->Circle)
            continue;
        if (spot->Lon == -90.0L || spot->Lon == 90.0L)
            spot->Lon += spot->Lon < 0 ? -QuarterMeridianNudge : QuarterMeridianNudge;
        if (spot->Base)
            continue;
        pen.Define(clWhite, TPenStyle::psDot, 1, TAtlasUnitTypes::Pixel);
        pen.RenderAttribute(GlobeCanvas(), false);
        RenderCircle(DDToPointLL(spot->Lon, spot->Lat),
                     GlobeUnitsFrom(spot->ProbabilityCircle, TAtlasUnitTypes::NauticalMile), CircleSteps);
    }
}

// The wind circle around every current typhoon's estimated position, in
// the colour of its level; a level the table does not know keeps the
// colour of the circle before it.
void TmtGlobe::RenderCurrentTyphoonCircles()
{
    TAtlasLayer *layer = GetLayer(QStringLiteral("CurrTyphoon"));
    TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    if (!objects)
        return;
    TAtlasPen pen;
    TColor colour = clWhite;
    for (std::int32_t index = objects->Count() - 1; index >= 0; --index) {
        const auto *spot = static_cast<const TmtSpot *>(objects->GetUserObject(index));
        if (!spot || !spot->Circle)
            continue;
        colour = GetTyphoonLevelColor(spot->Level, colour);
        pen.Define(colour, TPenStyle::psDot, 2, TAtlasUnitTypes::Pixel);
        pen.RenderAttribute(GlobeCanvas(), false);
        RenderCircle(DDToPointLL(spot->EstimateLon, spot->EstimateLat),
                     GlobeUnitsFrom(spot->WindRadius, TAtlasUnitTypes::NauticalMile), CircleSteps);
    }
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

// Taking points, the band runs from the last point to the pointer and, once
// the polygon has an area, on to the first point. Paused, the points stay
// and the polygon is shown closed; its closing edge becomes a line of the
// polygon there, so that moving its end points takes it along.
void TmtGlobe::PaintPolygonMakerBand()
{
    TmtGlobePolygonMaker &maker = FProperties->PolygonMaker();
    const TAtlasLayer *layer = maker.Active() ? GetLayer(TmtGlobePolygonMaker::PointLayerName) : nullptr;
    TAtlasObjectSource *points = layer ? layer->ObjectsIfAny() : nullptr;
    if (!points || points->Count() < 1 || IsOffMapMarker(FCurrentPointLL))
        return;
    const std::int32_t count = points->Count();
    if (maker.Pause() && count <= 2)
        return;
    const TPointLL first = points->GetObject(0).GetCentroid();
    const TPointLL last = points->GetObject(count - 1).GetCentroid();
    const bool rhumbline = FProperties->NavigationOptions().Rhumbline;
    const TColor colour =
        maker.PolygonUserDefineColor() ? TmtGlobePolygonMaker::UserDefineLineColor : TmtGlobePolygonMaker::LineColor;
    PaintBand(colour, [&] {
        if (maker.Pause()) {
            RenderBandLeg(last, first, rhumbline);
            return;
        }
        RenderBandLeg(last, FCurrentPointLL, rhumbline);
        if (count > 2)
            RenderBandLeg(FCurrentPointLL, first, rhumbline);
    });
    if (maker.Pause())
        maker.AddClosingLine();
}
