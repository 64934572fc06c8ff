// Free-route measuring on the program's map control: the measured points
// and the legs between them, their total, and the rubber band from the last
// point to the pointer that every paint draws while the form measures.

#include "AtlasAttributes.h"
#include "AtlasCanvas.h"
#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasObjectSource.h"
#include "AtlasPresenter.h"
#include "mtGlobe.h"
#include "mtGlobeCalcUtil.h"
#include "mtGlobeFreeRoute.h"
#include "mtGlobeViewOptions.h"

#include <QLocale>
#include <QPainter>

#include <cmath>
#include <functional>

namespace {

const QString FreeRoutePointLayer = QStringLiteral("FreeRoutePoint");
const QString FreeRouteLineLayer = QStringLiteral("FreeRouteLine");
constexpr TColor FreeRouteBandColor = 0x34546E;
// The rhumb-line band has one segment per this many distance units.
constexpr long double BandStep = 10.0L;

} // namespace

void TmtGlobe::AddFreeRoutePoint(const TPointLL &ACurrPointLL)
{
    TAtlasLayer *pointLayer = GetLayer(FreeRoutePointLayer);
    TAtlasLayer *lineLayer = GetLayer(FreeRouteLineLayer);
    if (!pointLayer || !lineLayer)
        return;
    TAtlasFreeRouteForm *form = FProperties->ViewOptions().GlobeFreeRouteForm();
    TAtlasObjectSource &points = pointLayer->Objects();
    if (form && points.Count() == 0)
        form->SetPause(false);
    if ((form && form->Pause()) || IsOffMapMarker(ACurrPointLL))
        return;
    auto *point = new TGeoDataObject(&points);
    point->SetCentroid(ACurrPointLL);
    point->SetPresenterID(GetPresenterID(FreeRoutePointLayer));
    TAtlasObject *leg = nullptr;
    if (points.Count() > 1) {
        TAtlasObject &previous = points.GetObject(points.Count() - 2);
        auto *line = new TGeoDataObject(&lineLayer->Objects());
        if (form && form->Rhumbline())
            DrawFreeRouteRhumbLine(line, previous.GetCentroid(), point->GetCentroid());
        else
            DrawGreatCircleLine(line, previous.GetCentroid(), point->GetCentroid());
        line->SetPresenterID(GetPresenterID(FreeRouteLineLayer));
        TLineData &record = FRouteRecords.AddLine(*line);
        record.FromPoint = &previous;
        record.ToPoint = point;
        record.PortIdx = 0;
        if (TPointData *before = FRouteRecords.Point(&previous))
            before->ToLine = line;
        leg = line;
    }
    TPointData &record = FRouteRecords.AddPoint(*point);
    record.FromLine = leg;
    record.Seq = -1;
    RedrawLayers();
}

void TmtGlobe::AddFreeRoutePointAtMouse()
{
    TPointLL point;
    GetMousePointLL(point);
    AddFreeRoutePoint(point);
}

long double TmtGlobe::GetFreeRouteLength() const
{
    return FProperties->ViewOptions().GetFreeRouteDistance();
}

// Grouped with "," and rounded half away from zero, whatever the user's
// locale: the program writes every number so.
QString TmtGlobe::FreeRouteDistanceCaption(long double ATotal) const
{
    const double rounded = std::round(static_cast<double>(ATotal));
    return QStringLiteral("Distance:   ") + QLocale(QLocale::English).toString(rounded, 'f', 0) + QLatin1Char(' ')
           + UnitsToStr(GetDistanceGlobeUnitTypes());
}

void TmtGlobe::paintEvent(QPaintEvent *AEvent)
{
    TAtlas4::paintEvent(AEvent);
    PaintFreeRouteBand();
    PaintPolygonMakerBand();
}

// On the window, over the copied map picture and never into the kept one,
// so that a band follows the pointer without a new render.
void TmtGlobe::PaintBand(TColor AColor, const std::function<void()> &ADraw)
{
    QPainter painter(this);
    TAtlasCanvas &canvas = GlobeCanvas();
    canvas.ReleaseBMP(&painter);
    TAtlasPen pen;
    pen.Define(AColor, TPenStyle::psSolid, 2, TAtlasUnitTypes::Pixel);
    pen.RenderAttribute(canvas, false);
    ADraw();
    canvas.ReleaseBMP(nullptr);
}

// A rhumb line goes in one straight segment per BandStep units, none for a
// zero length; a great circle the shortest way round.
long double TmtGlobe::RenderBandLeg(const TPointLL &AFrom, const TPointLL &ATo, bool ARhumbline)
{
    const long double distance = GetDistanceLL(AFrom, ATo, GetDistanceGlobeUnitTypes(), ARhumbline);
    if (!ARhumbline) {
        RenderGreatCircleLine(AFrom, ATo, TGreatCircle::gcShortest, true);
        return distance;
    }
    const auto segments = static_cast<std::int64_t>(std::ceil(distance / BandStep));
    for (std::int64_t k = 0; k < segments; ++k) {
        const long double from = static_cast<long double>(k) / static_cast<long double>(segments);
        const long double to = static_cast<long double>(k + 1) / static_cast<long double>(segments);
        RenderLine(TmtGlobeCalcUtil::GetRhumblinePoint(AFrom, ATo, from),
                   TmtGlobeCalcUtil::GetRhumblinePoint(AFrom, ATo, to), 1, true);
    }
    return distance;
}

// The read-out is written also while the pointer is off the map.
void TmtGlobe::PaintFreeRouteBand()
{
    TAtlasFreeRouteForm *form = FProperties->ViewOptions().GlobeFreeRouteForm();
    TAtlasLayer *layer = form && !form->Pause() ? GetLayer(FreeRoutePointLayer) : nullptr;
    TAtlasObjectSource *points = layer ? layer->ObjectsIfAny() : nullptr;
    if (!points || points->Count() < 1)
        return;
    const TPointLL start = points->GetObject(points->Count() - 1).GetCentroid();
    long double total = GetFreeRouteLength();
    if (!IsOffMapMarker(FCurrentPointLL))
        PaintBand(FreeRouteBandColor, [&] { total += RenderBandLeg(start, FCurrentPointLL, form->Rhumbline()); });
    form->lblDistance->setText(FreeRouteDistanceCaption(total));
}
