/*
 * Turns globe coordinates into device pixels and decides which objects can be seen, for models
 * that supply PointLLToXY. Projected points land in the globe's one point buffer, so a later call
 * at the same index overwrites an earlier result. VisibleMER splits a rectangle that crosses the
 * half turn, and VisibleRectangle projects samples of a piece from slot 0 on and lets
 * XYListVisible compare their bounding box with the canvas. What was tested stays in FTestedMER
 * for derived models. The graticule instead goes to the globe's RenderLine as pairs of end points.
 */
#include "AtlasProjectionModel.h"

#include "AtlasCanvas.h"
#include "AtlasPointStore.h"
#include "CustomAtlas4.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int32_t kTenDegrees = 54000000;
constexpr std::int32_t kEightyNineDegrees = 480600000;
constexpr std::int32_t kEightyFiveDegrees = 459000000;
// One unit short of the half turn, so that this longitude and its negative stay distinct ends of a
// parallel.
constexpr std::int32_t kGraticuleEastEnd = 971999999;

std::uint8_t YCode(std::int32_t AY, std::int32_t AHeight)
{
    return AY < 0 ? 4 : (AY > AHeight ? 8 : 0);
}

std::uint8_t XCode(std::int32_t AX, std::int32_t AWidth)
{
    return AX < 0 ? 1 : (AX > AWidth ? 2 : 0);
}

} // namespace

void TCustomProjectionModel::Assign(const TCustomProjectionModel &)
{}

bool TCustomProjectionModel::DeviceRectWindow(const QRect &, TMERWindow &) const
{
    return false;
}

// False means "not known to be outside", so a caller that skips objects on true keeps this one.
bool TCustomProjectionModel::MEROutsideWindow(const TMER &, const TMERWindow &) const
{
    return false;
}

std::optional<QRect> TCustomProjectionModel::TestedMERBounds() const
{
    return std::nullopt;
}

TDevicePointBuffer &TCustomProjectionModel::Buffer() const
{
    return FProjection.Globe().PointBuffer();
}

TProjectionModel::TProjectionModel(TAtlasProjection &AParent) : TCustomProjectionModel(AParent)
{
    // Derived constructors run after this one and may replace both step counts.
    AParent.SetGraticuleLongSteps(72);
    AParent.SetGraticuleLatSteps(144);
}

bool TProjectionModel::LLToXY(std::int32_t ALong, std::int32_t ALat, std::int32_t AIndex)
{
    return PointLLToXY(PointLL(ALong, ALat), AIndex);
}

TRect TProjectionModel::ExtentsLL() const
{
    return {-kHalfTurn, -kQuarterTurn, kHalfTurn, kQuarterTurn};
}

bool TProjectionModel::XYListVisible(std::int32_t ACount, std::uint8_t &AClipCode)
{
    // A single point never counts as visible, and AClipCode is then left as the caller set it.
    if (ACount <= 1)
        return false;
    const TDevicePointBuffer &points = Buffer();
    std::int32_t minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (std::int32_t i = 1; i < ACount; ++i) {
        minX = std::min(minX, points[i].x());
        maxX = std::max(maxX, points[i].x());
        minY = std::min(minY, points[i].y());
        maxY = std::max(maxY, points[i].y());
    }
    const TAtlasCanvas &canvas = Projection().Globe().GlobeCanvas();
    const std::int32_t width = canvas.CanvasWidth();
    const std::int32_t height = canvas.CanvasHeight();
    const std::uint8_t c1 = YCode(minY, height) | XCode(minX, width);
    const std::uint8_t c2 = YCode(maxY, height) | XCode(maxX, width);
    // The high four bits describe the top left corner of the box, the low four the bottom right
    // one. A box that overlaps the canvas on all sides has c1 = 4 + 1 = 5 and c2 = 8 + 2 = 10,
    // giving 90.
    AClipCode = static_cast<std::uint8_t>(c1 * 16 + c2);
    // A bit common to both corners means that the whole box lies beyond that one edge.
    if ((c1 & c2) == 0)
        return true;
    return !(YCode(minY, height) == 8 || XCode(minX, width) == 2 || YCode(maxY, height) == 4
             || XCode(maxX, width) == 1);
}

void TProjectionModel::PaintFlatOutline()
{
    TAtlasProjection &projection = Projection();
    const long double meridian = projection.CentralMeridian();
    // With the meridian at 0 the left and right extents project to the two sides of the map. The
    // old value can return before drawing because the points are already pixels by then.
    projection.SetCentralMeridian(0.0L);
    const TRect extents = ExtentsLL();
    // Top holds the smallest latitude. The four runs of 36, 18, 36 and 18 points go round the map
    // in one direction, each ending one step before the corner where the next begins.
    for (std::int32_t i = 0; i < 36; ++i)
        LLToXY(extents.Left + i * kTenDegrees, extents.Top, i);
    for (std::int32_t i = 0; i < 18; ++i)
        LLToXY(extents.Right - 1, extents.Top + i * kTenDegrees, 36 + i);
    for (std::int32_t i = 0; i < 36; ++i)
        LLToXY(extents.Right - i * kTenDegrees - 1, extents.Bottom, 54 + i);
    for (std::int32_t i = 0; i < 18; ++i)
        LLToXY(extents.Left, extents.Bottom - i * kTenDegrees, 90 + i);
    projection.SetCentralMeridian(meridian);
    projection.Globe().GlobeCanvas().DrawClippedPoly(108, kClipEdges | osClosed, 1);
}

void TProjectionModel::PaintGraticule()
{
    TCustomAtlas4 &globe = Projection().Globe();
    const std::int32_t longitudeStep = globe.GraticuleLongitudeStep();
    const std::int32_t latitudeStep = globe.GraticuleLatitudeStep();
    if (longitudeStep > 0) {
        const std::int32_t steps = atlas::IntMax(2, Projection().GraticuleLongSteps());
        // The counter has 64 bits because adding a large step near the half turn could pass the
        // 32-bit range. A step of 30 degrees gives 12 meridians, from -180 to 150.
        for (std::int64_t lon = -kHalfTurn; lon < kHalfTurn;
             lon += std::int64_t{longitudeStep} * kGlobeUnitsPerDegree) {
            const auto meridian = static_cast<std::int32_t>(lon);
            globe.RenderLine(PointLL(meridian, kEightyNineDegrees), PointLL(meridian, -kEightyNineDegrees), steps,
                             false);
        }
    }
    if (latitudeStep > 0) {
        const std::int32_t steps = atlas::IntMax(2, Projection().GraticuleLatSteps());
        for (std::int64_t lat = 0; lat < kEightyFiveDegrees; lat += std::int64_t{latitudeStep} * kGlobeUnitsPerDegree) {
            // Each parallel is drawn as two halves that meet at longitude 0, each just under a
            // half turn long.
            for (const std::int32_t parallel : {static_cast<std::int32_t>(lat), static_cast<std::int32_t>(-lat)}) {
                globe.RenderLine(PointLL(kGraticuleEastEnd, parallel), PointLL(0, parallel), steps, false);
                globe.RenderLine(PointLL(0, parallel), PointLL(-kGraticuleEastEnd, parallel), steps, false);
            }
        }
    }
}

std::int32_t TProjectionModel::PointStoreToXY(TPointStore &APoints, std::int32_t AStart, bool)
{
    std::int32_t index = AStart;
    // Starts farther away than a pixel on the map is expected to be, so the first visible point is
    // kept.
    QPoint last(kFullTurn, kFullTurn);
    TDevicePointBuffer &points = Buffer();
    const std::int32_t count = APoints.Count();
    points.Reserve(static_cast<std::size_t>(AStart) + static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        if (!PointLLToXY(APoints.GetLL(i), index))
            continue;
        const QPoint current = points[static_cast<std::size_t>(index)];
        // The index moves on only for a kept point, so the next one overwrites a dropped one.
        // After (100, 100) is kept, (101, 101) is dropped and (102, 100) is kept, since the
        // distance is measured from the last kept point.
        if (std::abs(std::int64_t{current.x()} - last.x()) > 1 || std::abs(std::int64_t{current.y()} - last.y()) > 1) {
            ++index;
            last = current;
        }
    }
    return index;
}

bool TProjectionModel::VisibleMER(const TMER &AMER, TAtlasObjectStateSet &AState)
{
    AState &= ~(osClipTop | osClipRight | osClipBottom | osClipLeft | osFace | osBackFace);
    // Reset before the early return, so a MER of full width leaves no samples of an earlier object
    // behind.
    FTestedMER = {AMER, false, 0, 0};
    if (AMER.iWidthX >= kFullTurn)
        return true;
    const std::int32_t west = AMER.iLongX;
    const std::int64_t east = std::int64_t{west} + AMER.iWidthX;
    const std::int32_t south = AMER.iLatY;
    const auto north = static_cast<std::int32_t>(std::int64_t{south} + AMER.iHeightY);
    // A MER from 170 degrees with a width of 30 ends at 200, so it is tested as 170 to 180 and,
    // only if that part is not visible, as -180 to -160.
    if (east < kHalfTurn + 1) {
        FTestedMER.OneRectangle = true;
        return VisibleRectangle(west, south, static_cast<std::int32_t>(east), north, AState);
    }
    if (VisibleRectangle(west, south, kHalfTurn, north, AState))
        return true;
    return VisibleRectangle(-kHalfTurn, south, static_cast<std::int32_t>(east - kFullTurn), north, AState);
}

// Samples the rectangle's corners and every 15 degrees of its edges.
bool TProjectionModel::VisibleRectangle(std::int32_t AWest, std::int32_t ASouth, std::int32_t AEast,
                                        std::int32_t ANorth, TAtlasObjectStateSet &AState)
{
    constexpr std::int32_t step = 15 * kGlobeUnitsPerDegree;
    std::int32_t samples = 0;
    std::int32_t visible = 0;
    auto sample = [&](std::int32_t ALong, std::int32_t ALat) {
        if (LLToXY(ALong, ALat, samples))
            ++visible;
        // The slot advances for hidden samples too, so the bounding box covers both. A rectangle
        // of 40 by 20 degrees takes 4 corners, 4 points at 15 and 30 degrees and 2 at 15 degrees
        // up, 10 in all.
        ++samples;
    };
    sample(AWest, ASouth);
    sample(AWest, ANorth);
    sample(AEast, ANorth);
    sample(AEast, ASouth);
    for (std::int64_t x = std::int64_t{AWest} + step; x < AEast; x += step) {
        sample(static_cast<std::int32_t>(x), ASouth);
        sample(static_cast<std::int32_t>(x), ANorth);
    }
    for (std::int64_t y = std::int64_t{ASouth} + step; y < ANorth; y += step) {
        sample(AWest, static_cast<std::int32_t>(y));
        sample(AEast, static_cast<std::int32_t>(y));
    }
    FTestedMER.Samples = samples;
    FTestedMER.Visible = visible;
    if (visible == 0)
        return false;
    std::uint8_t clipCode = 0;
    if (!XYListVisible(samples, clipCode))
        return false;
    // Above 63 the top left corner has a vertical bit. Masks 3 and 12 read the bottom right
    // corner, and 48 the horizontal bits of the top left one.
    AState.setFlag(osClipTop, clipCode > 63);
    AState.setFlag(osClipRight, (clipCode & 3) != 0);
    AState.setFlag(osClipBottom, (clipCode & 12) != 0);
    AState.setFlag(osClipLeft, (clipCode & 48) != 0);
    const bool someHidden = visible < samples;
    const bool backFace = Projection().RenderBackFace();
    // The face being rendered is always marked, the opposite one only when some samples were
    // hidden.
    AState.setFlag(osBackFace, backFace ? true : someHidden);
    AState.setFlag(osFace, backFace ? someHidden : true);
    return true;
}
