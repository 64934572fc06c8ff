// The map control's drawing operations in map coordinates and the night
// shading.

#include "Atlas4.h"

#include "AtlasCanvas.h"
#include "AtlasPointStore.h"
#include "AtlasProjection.h"
#include "AtlasProjectionModel.h"

#include <QDate>

#include <cmath>
#include <optional>

namespace {

constexpr std::uint8_t kOperationBrushAlpha = 128;
// Past a line's points: its pen's ends and joins.
constexpr int kLineOverhang = 2;
// The year's length in days and tan(23.4333 degrees), the earth's tilt.
constexpr long double kTropicalYear = 365.24225L;
constexpr long double kTiltTangent = 0.4333823L;
// P . S for a pixel at about six degrees of solar depression: the end of
// twilight. P has the sphere's radius, S the length 2.
constexpr long double kTwilightLimit = -64800000.0L;
constexpr long double kShadeLength = 2.0L * kSphereRadius;
// Counted in shaded positions, not pixels: at a density of 3 the samples lie 48 pixels apart.
constexpr std::int32_t kSampleSpacing = 16;

// Shade leaves pixels of the first two classes as they are and colours those of the last two.
enum class TShadeClass : std::uint8_t { OffGlobe, Day, Night, Twilight };

// Day numbers as the date-time values count them: days from 30 December 1899.
const QDate kDateTimeEpoch(1899, 12, 30);

// Goes one part in ADivisor of the way to the target: from 100 towards 0, a divisor of 2 gives 50
// and a divisor of 4 gives 75.
std::uint8_t Towards(std::uint8_t AByte, std::uint8_t ATarget, std::int32_t ADivisor)
{
    return static_cast<std::uint8_t>(AByte + MulDiv(1, ATarget - AByte, ADivisor));
}

// The fixed inputs of one shading run. It holds references to the projection and the image, so it
// must not outlive the call that made it. Blend chooses between changing the image's pixels and
// drawing points through DC; the image's size bounds both.
struct TShader
{
    const TAtlasProjection &Projection;
    TV3D Sun;
    QImage &Image;
    QPainter *DC;
    QColor Night, Twilight;
    bool Blend;

    TShadeClass Classify(std::int32_t AX, std::int32_t AY) const
    {
        TPointLL point;
        // A pixel that cannot be projected back lies off the globe and has no sun height.
        if (!Projection.DeviceXYToLL(AX, AY, point))
            return TShadeClass::OffGlobe;
        // The product is positive where the sun is above the horizon and falls as it sinks.
        // Exactly zero, the day's edge, counts as twilight.
        const long double t = kShadeLength * V3DDot(PointLLToV3D(point), Sun);
        if (t > 0.0L)
            return TShadeClass::Day;
        return t >= kTwilightLimit ? TShadeClass::Twilight : TShadeClass::Night;
    }

    void Shade(std::int32_t AX, std::int32_t AY, TShadeClass AClass) const
    {
        if (AClass != TShadeClass::Night && AClass != TShadeClass::Twilight)
            return;
        // The blending below writes through a raw pointer, so a position outside the image must be
        // turned away first.
        if (AX < 0 || AY < 0 || AX >= Image.width() || AY >= Image.height())
            return;
        const bool night = AClass == TShadeClass::Night;
        const QColor &target = night ? Night : Twilight;
        if (!Blend) {
            if (DC != nullptr) {
                DC->setPen(target);
                DC->drawPoint(AX, AY);
            }
            return;
        }
        // Reads the row as 32-bit pixels, so the image must have such a format.
        auto *pixel = reinterpret_cast<QRgb *>(Image.scanLine(AY)) + AX;
        // Night goes halfway to its colour and twilight a quarter, so the map shows through: with
        // black as the target, 200 becomes 100 at night and 150 in twilight.
        const int divisor = night ? 2 : 4;
        *pixel = qRgb(Towards(qRed(*pixel), target.red(), divisor), Towards(qGreen(*pixel), target.green(), divisor),
                      Towards(qBlue(*pixel), target.blue(), divisor));
    }

    // For positions whose class cannot be taken over from a neighbouring sample.
    void ClassifyAndShade(std::int32_t AX, std::int32_t AY) const { Shade(AX, AY, Classify(AX, AY)); }
};

} // namespace

void TAtlas4::RenderPointChain(const std::vector<TPointLL> &APoints, bool AClosed)
{
    TChainStore chains;
    TPointStore &chain = chains.GetChain(0);
    for (const TPointLL &point : APoints)
        chain.Add(point);
    // Unlike RenderLine, no visibility test fills the state here, so edge clipping is asked for
    // outright. The closed flag is all that sets a polygon apart from a line.
    TAtlasObjectStateSet state = kClipEdges;
    state.setFlag(osClosed, AClosed);
    GlobeCanvas().RenderChainStore(chains, state, GlobeCanvas().Selection().Pen.width(), false, kOperationBrushAlpha);
}

void TAtlas4::RenderPolygon(const std::vector<TPointLL> &APoints)
{
    RenderPointChain(APoints, true);
}

void TAtlas4::RenderPolyLine(const std::vector<TPointLL> &APoints)
{
    RenderPointChain(APoints, false);
}

void TAtlas4::RenderLine(const TPointLL &AFromLL, const TPointLL &AToLL, std::int32_t ASteps, bool AUseGDIPlus)
{
    // Zero or negative steps would leave nothing to divide by, so they count as one.
    const std::int32_t steps = ASteps <= 0 ? 1 : ASteps;
    const std::int64_t dLat = std::int64_t{AToLL.iLatY} - AFromLL.iLatY;
    std::int64_t dLong = std::int64_t{AToLL.iLongX} - AFromLL.iLongX;
    // When the ends lie at least a quarter turn out on opposite sides of the zero meridian, the
    // line crosses the 180 degree meridian instead. From 170 to -170 degrees the plain difference
    // is -340; q is 1, so it becomes 20 and the line runs east. The reverse direction gives -20.
    const std::int32_t q = AFromLL.iLongX / kQuarterTurn;
    if (q != 0 && AToLL.iLongX / kQuarterTurn == -q)
        dLong = (kFullTurn - std::llabs(dLong)) * q;
    TChainStore chains;
    TPointStore &chain = chains.GetChain(0);
    // Adds steps + 1 points, both ends included, evenly spaced in longitude and latitude.
    // WrapLongitude brings back those that pass 180 degrees: 190 becomes -170.
    for (std::int32_t i = 0; i <= steps; ++i)
        chain.Add(
            PointLL(WrapLongitude(AFromLL.iLongX + MulDiv(dLong, i, steps)), AFromLL.iLatY + MulDiv(dLat, i, steps)));
    TAtlasObjectStateSet state;
    const TMER mer = chains.ChainStoreMER();
    // The order matters: the window test can spare the visibility test, and the last check reads
    // what VisibleMER has just left in the model, so no other MER may be tested in between.
    // VisibleMER also fills the state used for rendering.
    if (LineOutsideRenderWindow(mer) || !Projection().ProjectionModel().VisibleMER(mer, state)
        || TestedLineOutsideRenderWindow())
        return;
    GlobeCanvas().RenderChainStore(chains, state, GlobeCanvas().Selection().Pen.width(), AUseGDIPlus,
                                   kOperationBrushAlpha);
}

// The graticule, drawn again for every strip a pan uncovers, passes over its
// lines that miss the strip: by the window of the strip where the model can
// tell from the MER, else by where the tested MER's points fall.
QRect TAtlas4::LineRenderWindow() const
{
    const QRect &strip = GlobeCanvas().RenderWindow();
    // A null window means the whole canvas is being drawn, and both tests then let every line
    // pass.
    if (strip.isNull())
        return strip;
    // A stroke can reach into the strip while its points lie outside it, so the strip grows on
    // each side: by 5 pixels for a pen 3 wide.
    const int overhang = GlobeCanvas().Selection().Pen.width() + kLineOverhang;
    return strip.adjusted(-overhang, -overhang, overhang, overhang);
}

bool TAtlas4::LineOutsideRenderWindow(const TMER &AMER) const
{
    const QRect window = LineRenderWindow();
    const TCustomProjectionModel &model = Projection().ProjectionModel();
    TMERWindow globeWindow;
    // False also when the model cannot turn the strip into a globe window; the line is then left
    // to the test after VisibleMER.
    return !window.isNull() && model.DeviceRectWindow(window, globeWindow) && model.MEROutsideWindow(AMER, globeWindow);
}

bool TAtlas4::TestedLineOutsideRenderWindow() const
{
    const QRect window = LineRenderWindow();
    if (window.isNull())
        return false;
    const std::optional<QRect> bounds = Projection().ProjectionModel().TestedMERBounds();
    // The bounds are relative to the projection's centre, so they are moved to canvas pixels
    // before the comparison. Without bounds the line is drawn.
    return bounds && !bounds->translated(Projection().CenterXY()).intersects(window);
}

void TAtlas4::RenderGreatCircleLine(const TPointLL &AFromLL, const TPointLL &AToLL, TGreatCircle ACircleType,
                                    bool AUseGDIPlus)
{
    const TV3D a = PointLLToV3D(AFromLL);
    const TV3D b = PointLLToV3D(AToLL);
    // Rounding can push the product of two unit vectors just past 1 or -1, where the arc cosine
    // has no value.
    const long double between = atlas::ArcCos(std::clamp(V3DDot(a, b), -1.0L, 1.0L));
    // For points 40 degrees apart the shortest arc is 40 degrees, the longest 320 and the circle
    // 360.
    long double angle = between;
    if (ACircleType == TGreatCircle::gcLongest)
        angle = 2.0L * kPi - between;
    else if (ACircleType == TGreatCircle::gcCircle)
        angle = 2.0L * kPi;
    // One step for each whole degree; an arc of 40.5 degrees gets 40 steps of 1.0125. An arc under
    // one degree is drawn as a plain line, which also avoids a division by zero.
    const auto steps = static_cast<std::int32_t>(angle / (kPi / 180.0L));
    if (steps < 1) {
        RenderLine(AFromLL, AToLL, 1, AUseGDIPlus);
        return;
    }
    TV3D axis = V3DCross(a, b);
    V3DNormalize(axis);
    const TMatrix matrix = QuatToMatrix(AxisAngleToQuat(axis, -angle / steps));
    // The longest arc starts at b: turning on in the same sense from there passes the far side of
    // the globe and ends at a.
    GlobeCanvas().DrawVectorMatrixLine(ACircleType == TGreatCircle::gcLongest ? b : a, matrix, 0, steps, AUseGDIPlus);
}

void TAtlas4::RenderCircle(const TPointLL &APointLL, std::int32_t ARadius, std::int32_t ASteps)
{
    // Step counts outside 3 to 360 fall back to 36, one point every 10 degrees.
    const std::int32_t steps = (ASteps < 3 || ASteps > 360) ? 36 : ASteps;
    const TV3D axis = PointLLToV3D(APointLL);
    const TMatrix matrix = QuatToMatrix(AxisAngleToQuat(axis, 2.0L * kPi / steps));
    // The start lies ARadius globe units north of the centre, and turning it about the axis
    // through the centre traces the circle on the sphere.
    const TV3D start = PointLLToV3D(PointLL(APointLL.iLongX, APointLL.iLatY + ARadius));
    GlobeCanvas().DrawVectorMatrixLine(start, matrix, APointLL.iHeightZ, steps, false);
}

void TAtlas4::RenderTextOut(std::int32_t ALong, std::int32_t ALat, const QString &AText, TAtlasUnitTypes AFontUnit)
{
    QPoint at;
    if (!Projection().LLToDeviceXY(ALong, ALat, at))
        return;
    TAtlasCanvas &canvas = GlobeCanvas();
    const TAtlasFont &font = canvas.DefFont();
    // Name, colour and size come from the canvas's default font; only the unit is the caller's, so
    // the same size may follow the map's scale or stay fixed.
    FGlobeFont->Define(font.FontName(), font.FontColor(), font.FontSize(), AFontUnit, 0, {});
    FGlobeFont->RenderAttribute(canvas, false);
    // Text that would come out lower than the minimum height is left out.
    if (canvas.FontRenderHeight(font.FontSize(), AFontUnit) < MinTextHeight())
        return;
    QPainter *dc = canvas.PreparedDC();
    if (dc == nullptr)
        return;
    dc->save();
    dc->setPen(canvas.Selection().TextColor);
    // drawText places the baseline, so the ascent is added to make the projected point the top
    // left of the text.
    dc->drawText(at.x(), at.y() + QFontMetrics(dc->font()).ascent(), AText);
    dc->restore();
}

// --- night shading ----------------------------------------------------------

TPointLL TAtlas4::RenderDIBShadow(double AGMTDateTime, TColor AColorNight, TColor AColorTwilight, std::int32_t ADensity)
{
    return Shade(AGMTDateTime, AColorNight, AColorTwilight, ADensity, true);
}

TPointLL TAtlas4::RenderShadow(double AGMTDateTime, TColor AColorNight, TColor AColorTwilight, std::int32_t ADensity)
{
    return Shade(AGMTDateTime, AColorNight, AColorTwilight, ADensity, false);
}

// Only every 16th position of a row is back-projected, and the positions
// between two samples only when their classes differ.
TPointLL TAtlas4::Shade(double AGMTDateTime, TColor AColorNight, TColor AColorTwilight, std::int32_t ADensity,
                        bool ABlend)
{
    const auto day = static_cast<std::int64_t>(std::trunc(AGMTDateTime));
    const QDate date = kDateTimeEpoch.addDays(day);
    // The year is measured from 21 December of the year before, so 21 March 2021 gives d = 90.
    const std::int64_t solstice = kDateTimeEpoch.daysTo(QDate(date.year() - 1, 12, 21));
    const long double d = static_cast<long double>(day - solstice);
    // At d = 0 the cosine is 1 and the result 23.43 degrees. The sign is turned when the sun's
    // point is made, which puts the December sun in the south; half a year later it stands in the
    // north.
    const long double declination = std::atan(std::cos(d * 2.0L * kPi / kTropicalYear) * kTiltTangent) * 180.0L / kPi;
    const std::int32_t seconds = RoundToInt((AGMTDateTime - std::floor(AGMTDateTime)) * 86400.0);
    // The earth turns 21600 arc minutes in 86400 seconds, a quarter minute each second. Noon gives
    // 10800 - 10800 = 0, the zero meridian; 18:00 gives 5400, which the minus sign below turns
    // into 90 degrees west. The remainder takes a time rounded up to midnight back to the day's
    // start.
    const std::int32_t m = (RoundToInt(seconds * 0.25L) % 21600) - 10800;
    const TPointLL sun = PointLL(-m * kGlobeUnitsPerMinute, -RoundToInt(declination * kGlobeUnitsPerDegree));

    TAtlasCanvas &canvas = GlobeCanvas();
    QImage &image = canvas.BufferImage();
    const TShader shader{Projection(),          PointLLToV3D(sun),        image, canvas.DC(),
                         ToQColor(AColorNight), ToQColor(AColorTwilight), ABlend};
    // The distance in pixels between shaded positions, across and down; at least 1, or the loops
    // would not advance.
    const std::int32_t density = std::max(ADensity, 1);
    const std::int32_t width = canvas.CanvasWidth();
    const std::int32_t spacing = kSampleSpacing * density;
    std::int32_t parity = 0;
    for (std::int32_t y = 0; y < canvas.CanvasHeight(); y += density, parity ^= 1) {
        // Every second row starts half a step in, so the dots are staggered: at a density of 4 the
        // rows start at 0 and 2 by turns. At a density of 1 there is no shift.
        const std::int32_t x0 = parity * (density / 2);
        TShadeClass previous = TShadeClass::OffGlobe;
        std::int32_t last = x0;
        for (std::int32_t x = x0; x < width; x += spacing) {
            const TShadeClass current = shader.Classify(x, y);
            shader.Shade(x, y, current);
            if (x != x0) {
                // Fills the 15 positions between this sample and the one before. Both samples are
                // shaded already and must be left out, as blending a pixel twice would darken or
                // tint it too far.
                for (std::int32_t k = 1; k < kSampleSpacing; ++k) {
                    const std::int32_t between = x - k * density;
                    if (current != previous)
                        shader.ClassifyAndShade(between, y);
                    else
                        shader.Shade(between, y, current);
                }
            }
            previous = current;
            last = x;
        }
        // Positions after the last sample have no second sample to compare with, so each is
        // classified by itself: at a width of 150 and a density of 1 these are 145 to 149 in an
        // unshifted row.
        for (std::int32_t x = last + density; x < width; x += density)
            shader.ClassifyAndShade(x, y);
    }
    return sun;
}
