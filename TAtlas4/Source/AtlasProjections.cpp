/*
 * Implements a sphere and three flat maps, each converting between longitude and latitude in globe
 * units and device pixels around the projection's origin. PropertyChanged prepares what the
 * conversions need: scaled rotation matrices for the sphere, a moved origin or central meridian
 * for the flat maps, and a sine and cosine for the turned one. Forward results and the longitudes
 * and latitudes of XYToLL share the same point buffer. The Mercator and turned maps build on the
 * plain flat map and replace its formulas. RegisterProjectionModels makes the four classes
 * available by name.
 */
#include "AtlasProjections.h"

#include "AtlasDeviceArithmetic.h"
#include "AtlasCanvas.h"
#include "AtlasDynArray.h"
#include "AtlasPointStore.h"
#include "AtlasTexture.h"
#include "CustomAtlas4.h"

#include <algorithm>
#include <cmath>

namespace {

// Half a turn is 972000000 globe units, or pi radians.
constexpr long double kRadiansPerGlobeUnit = kPi / 972000000.0L;
constexpr long double kDiscStep = 0.0698131700797731831L; // 4 degrees
// 90 steps of 4 degrees make the full circle, so the first point is not repeated at the end.
constexpr std::int32_t kDiscPoints = 90;

std::int32_t CentralMeridianUnits(const TAtlasProjection &AProjection)
{
    // Converts degrees to globe units: a meridian of 10 degrees becomes 54000000.
    return RoundDevice(AProjection.CentralMeridian() * kGlobeUnitsPerDegree);
}

} // namespace

// --- sphere -----------------------------------------------------------------

TSphericalPrj::TSphericalPrj(TAtlasProjection &AParent) : TProjectionModel(AParent)
{
    AParent.SetFlags(pfContinuous | pfTextureMap);
    // Replaces the 72 and 144 steps that the base constructor has just set.
    AParent.SetGraticuleLongSteps(36);
    AParent.SetGraticuleLatSteps(72);
}

void TSphericalPrj::Assign(const TCustomProjectionModel &ASource)
{
    // A source of another class is ignored, which leaves this model's matrices and radius as they
    // were.
    if (const auto *sphere = dynamic_cast<const TSphericalPrj *>(&ASource)) {
        FTransform = sphere->FTransform;
        FInvTransform = sphere->FInvTransform;
        FGlobeRadius = sphere->FGlobeRadius;
        FGlobeRadiusSquared = sphere->FGlobeRadiusSquared;
    }
}

std::unique_ptr<TCustomProjectionModel> TSphericalPrj::Clone(TAtlasProjection &AParent) const
{
    auto copy = std::make_unique<TSphericalPrj>(AParent);
    // The constructor has already set the flags and graticule steps of AParent. Assign adds the
    // matrices and radius, so the copy can project without waiting for a property change.
    copy->Assign(*this);
    return copy;
}

TRect TSphericalPrj::ExtentsLL() const
{
    constexpr std::int32_t radius = 309397230;
    return {-radius, -radius, radius, radius};
}

void TSphericalPrj::PropertyChanged(TProjectionProperty AProperty)
{
    TAtlasProjection &projection = Projection();
    switch (AProperty) {
    case ppXRotation:
        // The tilt stops at the poles, while the other two rotations wrap round.
        projection.SetXRotation(atlas::ExtMin(90.0L, atlas::ExtMax(-90.0L, projection.XRotation())));
        break;
    case ppYRotation:
        projection.SetYRotation(WrapDegrees(projection.YRotation()));
        break;
    case ppZRotation:
        projection.SetZRotation(WrapDegrees(projection.ZRotation()));
        break;
    case ppScaleFactor:
        // The radius is refreshed only here, so the scale factor must have been announced once, or
        // copied by Assign, before points are projected or tested against the disc.
        FGlobeRadius = projection.ScaleFactor() * kSphereRadius;
        FGlobeRadiusSquared = FGlobeRadius * FGlobeRadius;
        break;
    default:
        // Other properties do not enter the matrices, so nothing is rebuilt for them.
        return;
    }
    FTransform = QuatToMatrix(EulerToQuat(projection.XRotation(), projection.YRotation(), projection.ZRotation()));
    // The transpose of a pure rotation is its inverse, so it has to be taken before either matrix
    // is scaled. The inverse then gets the reciprocal scale, which turns pixels back into world
    // units.
    FInvTransform = MatrixTranspose(FTransform);
    MatrixScale(FTransform, projection.ScaleFactor());
    MatrixScale(FInvTransform, 1.0L / projection.ScaleFactor());
}

// Gives pixel offsets from the globe's centre, without the origin, and a depth in the same scale.
// A depth of zero or less is the side towards the viewer.
void TSphericalPrj::Transform(const TPoint3D &APoint, long double &ASX, long double &ASY, long double &AD) const
{
    const long double x = APoint.iWorldX, y = APoint.iWorldY, z = APoint.iWorldZ;
    const TMatrix &t = FTransform;
    ASX = t[0] * x + t[1] * y + t[2] * z;
    ASY = t[3] * x + t[4] * y + t[5] * z;
    AD = t[6] * x + t[7] * y + t[8] * z;
}

bool TSphericalPrj::PointLLToXY(const TPointLL &APointLL, std::int32_t AIndex)
{
    long double sx = 0, sy = 0, d = 0;
    Transform(Point3D(APointLL.iLongX, APointLL.iLatY, APointLL.iHeightZ), sx, sy, d);
    bool facing = d <= 0.0L;
    // A raised point beyond the horizon is still in sight when it stands out past the rim of the
    // disc.
    if (!facing && APointLL.iHeightZ > 0)
        facing = atlas::Hypot(sx, sy) > FGlobeRadius;
    const TAtlasProjection &projection = Projection();
    // Written whether or not the point is in sight, since VisibleRectangle measures hidden samples
    // as well.
    Buffer().Set(static_cast<std::size_t>(AIndex),
                 {RoundDevice(sx) + projection.XOrigin(), RoundDevice(sy) + projection.YOrigin()});
    // When the back face is rendered the answer is inverted, so "visible" means on the face being
    // drawn.
    return facing != projection.RenderBackFace();
}

std::int32_t TSphericalPrj::PointStoreToXY(TPointStore &APoints, std::int32_t AStart, bool AClosed)
{
    const TAtlasProjection &projection = Projection();
    const bool cache = (projection.Globe().GlobeOptions() & goCache3DPoints) != 0;
    TDynArrayRecord *positions = APoints.Point3DArray(cache);
    const std::int32_t count = DynArrayCount(positions);
    TDevicePointBuffer &points = Buffer();
    // Room for the case in which no point is dropped.
    points.Reserve(static_cast<std::size_t>(AStart) + static_cast<std::size_t>(count));
    const bool backFace = projection.RenderBackFace();
    long double lastX = 2147483647.0L, lastY = 2147483647.0L;
    std::int32_t index = AStart;
    for (std::int32_t i = 0; i < count; ++i) {
        long double sx = 0, sy = 0, d = 0;
        Transform(*static_cast<const TPoint3D *>(DynArrayItem(positions, i)), sx, sy, d);
        // True for a point on the face that is not being drawn.
        if ((d <= 0.0L) == backFace) {
            if (!AClosed)
                continue;
            // A closed shape keeps its hidden points by pushing them out to the rim, so its
            // outline follows the edge of the disc instead of cutting across it. With a radius of
            // 100, an offset of (30, 40) has length 50 and becomes (60, 80). An open line just
            // loses such points.
            const long double toRim = FGlobeRadius / atlas::Hypot(sy, sx);
            sx *= toRim;
            sy *= toRim;
        }
        // Compared before rounding and against the last kept point. The huge starting values let
        // the first point through. Hidden points that gather at one spot on the rim collapse here
        // too.
        if (std::abs(sx - lastX) <= 1.0L && std::abs(sy - lastY) <= 1.0L)
            continue;
        lastX = sx;
        lastY = sy;
        points[static_cast<std::size_t>(index++)] =
            QPoint(RoundDevice(sx) + projection.XOrigin(), RoundDevice(sy) + projection.YOrigin());
    }
    // The positions are read until the loop ends, so the array is released only now, whether or
    // not caching was asked for.
    DynArrayFree(positions);
    return index;
}

bool TSphericalPrj::DeviceRectWindow(const QRect &ARect, TMERWindow &AWindow) const
{
    // The geographic bounds stay 0 and say nothing about the rectangle; only Device carries
    // information.
    AWindow = TMERWindow{};
    AWindow.Device = ARect;
    return true;
}

std::optional<QRect> TSphericalPrj::TestedMERBounds() const
{
    // A pixel either way for rounding; every drawn point lies on the disc or
    // is moved onto its rim.
    const int radius = static_cast<int>(std::ceil(FGlobeRadius)) + 2;
    const QRect disc(QPoint(-radius, -radius), QPoint(radius, radius));
    const TTestedMER &tested = TestedMER();
    // A transparent globe can show either face, and a MER that was split or spans the full turn
    // has no complete set of samples in the buffer, so only the whole disc is certain.
    if ((Projection().Globe().GlobeOptions() & goTransparentGlobe) != 0 || !tested.OneRectangle)
        return disc;
    if (tested.Visible == 0)
        return QRect();
    // With some samples hidden, points may be moved to anywhere on the rim, which the visible
    // samples do not bound.
    if (tested.Visible < tested.Samples || tested.MER.iWidthX >= kHalfTurn)
        return disc;
    // Samples lie at most 15 degrees apart along each edge: between two of
    // them an edge leaves their chord by at most R (1 - cos 7.5 degrees).
    constexpr long double kBowPerRadius = 0.0085551386261896L;
    // With a radius of 1000 pixels the bow is 8.56, rounded up to 9, plus 2 for rounding, so the
    // box grows by 11 pixels each way.
    const int bow = static_cast<int>(std::ceil(FGlobeRadius * kBowPerRadius)) + 2;
    // Reads the samples VisibleMER left from slot 0 on, so this must run before anything else
    // writes to the buffer.
    const TDevicePointBuffer &samples = Buffer();
    QPoint low = samples[0], high = samples[0];
    for (std::size_t i = 1; i < static_cast<std::size_t>(tested.Samples); ++i) {
        low = QPoint(std::min(low.x(), samples[i].x()), std::min(low.y(), samples[i].y()));
        high = QPoint(std::max(high.x(), samples[i].x()), std::max(high.y(), samples[i].y()));
    }
    const QPoint origin = Projection().CenterXY();
    // Taking the origin off makes the result hold while only the origin moves. The disc then cuts
    // away what the margin added beyond the globe.
    return QRect(low - origin, high - origin).adjusted(-bow, -bow, bow, bow) & disc;
}

bool TSphericalPrj::XYToLL(std::int32_t AX, std::int32_t AY, std::int32_t AIndex)
{
    const TAtlasProjection &projection = Projection();
    const long double dx = static_cast<long double>(AX) - projection.XOrigin();
    const long double dy = static_cast<long double>(AY) - projection.YOrigin();
    // What is left of the squared radius is the squared depth. With a radius of 100, an offset of
    // (60, 0) leaves 6400, a depth of 80; a negative remainder means the pixel is off the globe.
    const long double r = FGlobeRadiusSquared - dx * dx - dy * dy;
    if (r < 0.0L)
        return false;
    // The negative root picks the point on the side towards the viewer, matching the sign used in
    // PointLLToXY.
    const long double dz = -std::sqrt(r);
    const TMatrix &m = FInvTransform;
    const long double a = m[0] * dx + m[1] * dy + m[2] * dz;
    const long double b = m[3] * dx + m[4] * dy + m[5] * dz;
    const long double c = m[6] * dx + m[7] * dy + m[8] * dz;
    try {
        const std::int32_t longitude = RoundDevice(atlas::ArcTan2(a, c) * kGlobeUnitsPerRadian);
        // The inverse matrix has brought the point back to world size, so b over the sphere's
        // radius is the sine of the latitude.
        const std::int32_t latitude = RoundDevice(atlas::ArcSin(b / kSphereRadius) * kGlobeUnitsPerRadian);
        Buffer().Set(static_cast<std::size_t>(AIndex), QPoint(longitude, latitude));
    } catch (const EMathError &) {
        // A rim pixel can give an arcsine argument a hair beyond 1.
        return false;
    }
    return true;
}

// The eight faces of the octahedron on the unit axes, subdivided; faces with
// no corner in sight are dropped before they are subdivided further.
void TSphericalPrj::CoverWithTexture(const TV3D &A, const TV3D &B, const TV3D &C, int ADepth)
{
    TAtlasCanvas &canvas = Projection().Globe().GlobeCanvas();
    const TTextureData &texture = Projection().Globe().BackgroundTextureMap();
    const TPointLL a = V3DtoPointLL(A), b = V3DtoPointLL(B), c = V3DtoPointLL(C);
    // The smallest triangles are drawn without a test of their own; the one they were cut from had
    // a corner in sight.
    if (ADepth == 0) {
        canvas.RenderTextureTriangle({a, b, c}, texture);
        return;
    }
    // Slot 0 serves only as scratch space here, as just the returned visibility matters.
    if (!PointLLToXY(a, 0) && !PointLLToXY(b, 0) && !PointLLToXY(c, 0))
        return;
    // The sum of two vectors of equal length points halfway between them, so the direction is
    // right without dividing by two.
    auto middle = [](const TV3D &P, const TV3D &Q) { return V3D(P.X + Q.X, P.Y + Q.Y, P.Z + Q.Z); };
    const TV3D ab = middle(A, B), bc = middle(B, C), ca = middle(C, A);
    // Three corner triangles and the one in the middle, each with its corners in the parent's
    // order.
    CoverWithTexture(A, ab, ca, ADepth - 1);
    CoverWithTexture(ab, B, bc, ADepth - 1);
    CoverWithTexture(ca, bc, C, ADepth - 1);
    CoverWithTexture(ab, bc, ca, ADepth - 1);
}

void TSphericalPrj::PaintSurface()
{
    const TAtlasProjection &projection = Projection();
    if (projection.Globe().BackgroundTextureMap().IsValid() && (projection.Flags() & pfTextureMap)) {
        const long double scale = projection.ScaleFactor();
        // Each level multiplies the triangles by 4, so depth 5 gives at most 8 * 1024 = 8192 for
        // the globe and depth 3 at most 512. A larger globe needs the finer mesh to look round.
        const int depth = scale > 2e-6L ? 5 : (scale > 2e-7L ? 4 : 3);
        // The eight sign combinations select one octant each.
        for (const int x : {-1, 1})
            for (const int y : {-1, 1})
                for (const int z : {-1, 1})
                    CoverWithTexture(TV3D{static_cast<long double>(x), 0, 0}, TV3D{0, static_cast<long double>(y), 0},
                                     TV3D{0, 0, static_cast<long double>(z)}, depth);
        return;
    }
    long double sine = 0, cosine = 0;
    atlas::SinCos(kDiscStep, sine, cosine);
    long double x = FGlobeRadius, y = 0.0L;
    for (std::int32_t i = 0; i < kDiscPoints; ++i) {
        Buffer().Set(static_cast<std::size_t>(i),
                     {RoundDevice(x) + projection.XOrigin(), RoundDevice(y) + projection.YOrigin()});
        // Turns the vector by one step using a single sine and cosine. The new x is held back
        // because y still needs the old one.
        const long double nextX = x * cosine - y * sine;
        y = x * sine + y * cosine;
        x = nextX;
    }
    projection.Globe().GlobeCanvas().DrawClippedPoly(kDiscPoints, kClipEdges | osClosed, 1);
}

// --- flat longitude/latitude map --------------------------------------------

TCartesianPrj::TCartesianPrj(TAtlasProjection &AParent) : TProjectionModel(AParent)
{
    // The graticule steps of the base constructor stay in force for the flat maps.
    AParent.SetFlags(pfTextureMap);
}

std::unique_ptr<TCustomProjectionModel> TCartesianPrj::Clone(TAtlasProjection &AParent) const
{
    auto copy = std::make_unique<TCartesianPrj>(AParent);
    copy->Assign(*this);
    return copy;
}

bool TCartesianPrj::InsideExtents(std::int64_t ALong, std::int64_t ALat) const
{
    const TRect extents = ExtentsLL();
    // All four limits are inclusive, and Top is the lower latitude limit.
    return ALong >= extents.Left && ALong <= extents.Right && ALat >= extents.Top && ALat <= extents.Bottom;
}

// Because the last rotations start at 0, installing a flat model, which replays
// every property, applies the whole current rotation once.
void TCartesianPrj::PropertyChanged(TProjectionProperty AProperty)
{
    TAtlasProjection &projection = Projection();
    if (AProperty == ppXRotation) {
        switch (projection.XAxisChanges()) {
        case TXAxisChanges::xaYOrigin: {
            // Only the change since the last call is applied, since the origin already contains
            // the earlier ones.
            const std::int32_t a = RoundDevice((projection.XRotation() - LastXrotation) * kGlobeUnitsPerDegree);
            const std::int32_t b = RoundDevice(projection.YRotation() * kGlobeUnitsPerDegree);
            // Projects the latitude opposite to the change and takes its y as the new origin, so
            // the shift follows the formula of the model in use. On the plain flat map, 10 degrees
            // at a scale of 1e-6 move the origin 54 pixels down. The result of the call is not
            // needed, as the point is written even outside the extents.
            LLToXY(b, -a, 0);
            projection.SetYOrigin(Buffer()[0].y());
            break;
        }
        case TXAxisChanges::xaCentralParallel:
            projection.SetCentralParallel(
                WrapDegrees(projection.XRotation() - LastXrotation + projection.CentralParallel()));
            break;
        case TXAxisChanges::xaNoAction:
            break;
        }
        // Remembered even when no action is chosen, so a later change of mode does not apply
        // rotation that was passed over.
        LastXrotation = projection.XRotation();
    } else if (AProperty == ppYRotation) {
        switch (projection.YAxisChanges()) {
        case TYAxisChanges::yaXOrigin: {
            const std::int32_t a = RoundDevice(projection.XRotation() * kGlobeUnitsPerDegree);
            const std::int32_t b = RoundDevice((projection.YRotation() - LastYrotation) * kGlobeUnitsPerDegree);
            LLToXY(-b, -a, 0);
            // With the central meridian at 0, a turn of 10 degrees at a scale of 1e-6 moves the
            // origin 54 pixels to the left.
            projection.SetXOrigin(Buffer()[0].x());
            break;
        }
        case TYAxisChanges::yaCentralMeridian:
            projection.SetCentralMeridian(
                WrapDegrees(projection.YRotation() - LastYrotation + projection.CentralMeridian()));
            break;
        case TYAxisChanges::yaNoAction:
            break;
        }
        LastYrotation = projection.YRotation();
    }
}

bool TCartesianPrj::PointLLToXY(const TPointLL &APointLL, std::int32_t AIndex)
{
    const TAtlasProjection &projection = Projection();
    const long double scale = projection.ScaleFactor();
    // Longitude is measured from the central meridian, so 20 degrees with the meridian at 10 and a
    // scale of 1e-6 lies 54 pixels right of the origin. Latitude is subtracted because device y
    // grows downwards.
    const std::int32_t dx = WrapLongitudeDifference(APointLL.iLongX, CentralMeridianUnits(projection));
    Buffer().Set(static_cast<std::size_t>(AIndex), {RoundDevice(dx * scale) + projection.XOrigin(),
                                                    projection.YOrigin() - RoundDevice(APointLL.iLatY * scale)});
    return InsideExtents(APointLL.iLongX, APointLL.iLatY);
}

// A pixel of slack either way covers the rounding of projected points.
bool TCartesianPrj::DeviceRectWindow(const QRect &ARect, TMERWindow &AWindow) const
{
    const TAtlasProjection &projection = Projection();
    const long double scale = projection.ScaleFactor();
    // Written so that a scale that is not a number fails too, before anything is divided by it.
    if (!(scale > 0.0L))
        return false;
    const auto units = [](long double AValue) {
        // Values beyond the 64-bit range cannot be converted, so they are held at limits that fit.
        return static_cast<std::int64_t>(std::clamp(AValue, -4.0e18L, 4.0e18L));
    };
    // Lower bounds round down and upper bounds round up, so rounding can only widen the window.
    // QRect's right and bottom name the last pixel inside, hence the 2 there against the 1 at left
    // and top.
    AWindow.West = units(std::floor((ARect.left() - 1 - projection.XOrigin()) / scale));
    AWindow.East = units(std::ceil((ARect.right() + 2 - projection.XOrigin()) / scale));
    // The top of the rectangle gives the north. LatitudeAtY is replaced by the Mercator map, which
    // lets this method serve both.
    AWindow.North = units(std::ceil(LatitudeAtY(ARect.top() - 1)));
    AWindow.South = units(std::floor(LatitudeAtY(ARect.bottom() + 2)));
    return true;
}

bool TCartesianPrj::MEROutsideWindow(const TMER &AMER, const TMERWindow &AWindow) const
{
    // Brings the MER into the window's frame, which counts longitudes from the central meridian;
    // the meridian must therefore be the one the window was made with.
    const std::int64_t west = WrapLongitudeDifference(AMER.iLongX, CentralMeridianUnits(Projection()));
    const std::int64_t east = west + AMER.iWidthX;
    // Past the half turn the object's points wrap to the far side.
    if (east > kHalfTurn)
        return false;
    const std::int64_t north = std::int64_t{AMER.iLatY} + AMER.iHeightY;
    // Strict comparisons keep an object that merely touches the window.
    return east < AWindow.West || west > AWindow.East || north < AWindow.South || AMER.iLatY > AWindow.North;
}

long double TCartesianPrj::LatitudeAtY(long double AY) const
{
    const TAtlasProjection &projection = Projection();
    // Undoes the y formula of PointLLToXY without rounding, leaving the caller to choose the
    // direction. The scale must not be 0.
    return (projection.YOrigin() - AY) / projection.ScaleFactor();
}

bool TCartesianPrj::XYToLL(std::int32_t AX, std::int32_t AY, std::int32_t AIndex)
{
    const TAtlasProjection &projection = Projection();
    try {
        const long double s = 1.0L / projection.ScaleFactor();
        const std::int32_t longitude =
            WrapLongitude(RoundDevice((static_cast<long double>(AX) - projection.XOrigin()) * s
                                      + projection.CentralMeridian() * kGlobeUnitsPerDegree));
        const std::int32_t latitude = -RoundDevice((static_cast<long double>(AY) - projection.YOrigin()) * s);
        // The buffer is written only after this check, so a failed call leaves the slot as it was.
        if (!InsideExtents(longitude, latitude))
            return false;
        Buffer().Set(static_cast<std::size_t>(AIndex), QPoint(longitude, latitude));
        return true;
    } catch (const EMathError &) {
        return false;
    }
}

void TCartesianPrj::PaintSurface()
{
    TCustomAtlas4 &globe = Projection().Globe();
    if (globe.BackgroundTextureMap().IsValid() && (Projection().Flags() & pfTextureMap))
        globe.GlobeCanvas().RenderTextureMap(globe.BackgroundTextureMap());
    else
        PaintFlatOutline();
}

// --- Mercator ---------------------------------------------------------------

std::unique_ptr<TCustomProjectionModel> TMercatorPrj::Clone(TAtlasProjection &AParent) const
{
    auto copy = std::make_unique<TMercatorPrj>(AParent);
    copy->Assign(*this);
    return copy;
}

bool TMercatorPrj::PointLLToXY(const TPointLL &APointLL, std::int32_t AIndex)
{
    const TAtlasProjection &projection = Projection();
    const long double scale = projection.ScaleFactor();
    // At the poles the logarithm below has no finite value, so the latitude stops one unit short
    // of them. The extents check at the end still uses the latitude as given.
    const std::int32_t latitude = std::clamp(APointLL.iLatY, -kQuarterTurn + 1, kQuarterTurn - 1);
    const long double angle = kPi / 4 + latitude * kRadiansPerGlobeUnit / 2;
    long double sine = 0, cosine = 0;
    atlas::SinCos(angle, sine, cosine);
    // The height is the logarithm of the tangent of 45 degrees plus half the latitude. For 45
    // degrees that is ln 2.414 = 0.881 radians, about 273 pixels at a scale of 1e-6, where the
    // plain flat map gives 243.
    const long double y = std::log(sine / cosine) * kGlobeUnitsPerRadian;
    const std::int32_t dx = WrapLongitudeDifference(APointLL.iLongX, CentralMeridianUnits(projection));
    Buffer().Set(static_cast<std::size_t>(AIndex),
                 {RoundDevice(dx * scale) + projection.XOrigin(), projection.YOrigin() - RoundDevice(y * scale)});
    return InsideExtents(APointLL.iLongX, APointLL.iLatY);
}

long double TMercatorPrj::LatitudeAtY(long double AY) const
{
    const TAtlasProjection &projection = Projection();
    const long double t = (AY - projection.YOrigin()) / projection.ScaleFactor();
    // The inverse of the logarithm in PointLLToXY; t is negated because device y grows downwards.
    // The arctangent keeps the result between the poles.
    return (2 * std::atan(std::exp(-t * kRadiansPerGlobeUnit)) - kPi / 2) * kGlobeUnitsPerRadian;
}

bool TMercatorPrj::XYToLL(std::int32_t AX, std::int32_t AY, std::int32_t AIndex)
{
    const TAtlasProjection &projection = Projection();
    try {
        const long double scale = projection.ScaleFactor();
        const std::int32_t longitude =
            WrapLongitude(RoundDevice((static_cast<long double>(AX) - projection.XOrigin()) / scale
                                      + projection.CentralMeridian() * kGlobeUnitsPerDegree));
        const long double t = (static_cast<long double>(AY) - projection.YOrigin()) / scale;
        // The same formula as LatitudeAtY, rounded to whole units. The two have to stay in step
        // with PointLLToXY, or picked positions and render windows would disagree with what is
        // drawn.
        const std::int32_t latitude =
            RoundDevice((2 * std::atan(std::exp(-t * kRadiansPerGlobeUnit)) - kPi / 2) * kGlobeUnitsPerRadian);
        if (!InsideExtents(longitude, latitude))
            return false;
        Buffer().Set(static_cast<std::size_t>(AIndex), QPoint(longitude, latitude));
        return true;
    } catch (const EMathError &) {
        return false;
    }
}

// --- flat map turned by the Z rotation --------------------------------------

std::unique_ptr<TCustomProjectionModel> TTestCartesianPrj::Clone(TAtlasProjection &AParent) const
{
    auto copy = std::make_unique<TTestCartesianPrj>(AParent);
    copy->Assign(*this);
    return copy;
}

void TTestCartesianPrj::PropertyChanged(TProjectionProperty AProperty)
{
    // The base may project a point through this class's PointLLToXY to move the origin, and that
    // uses the sine and cosine from the previous call.
    TCartesianPrj::PropertyChanged(AProperty);
    atlas::SinCos(Projection().ZRotation() * kPi / 180.0L, ZSin, ZCos);
}

bool TTestCartesianPrj::PointLLToXY(const TPointLL &APointLL, std::int32_t AIndex)
{
    const TAtlasProjection &projection = Projection();
    const long double scale = projection.ScaleFactor();
    const long double dx = WrapLongitudeDifference(APointLL.iLongX, CentralMeridianUnits(projection));
    const long double dy = APointLL.iLatY;
    Buffer().Set(static_cast<std::size_t>(AIndex),
                 {projection.XOrigin() + RoundDevice((ZCos * dx - ZSin * dy) * scale),
                  projection.YOrigin() - RoundDevice((ZSin * dx + ZCos * dy) * scale)});
    // Tested on the unturned coordinates, so the rotation does not affect what counts as inside.
    return InsideExtents(APointLL.iLongX, APointLL.iLatY);
}

bool TTestCartesianPrj::XYToLL(std::int32_t AX, std::int32_t AY, std::int32_t AIndex)
{
    const TAtlasProjection &projection = Projection();
    try {
        const long double s = 1.0L / projection.ScaleFactor();
        const long double bx = (static_cast<long double>(AX) - projection.XOrigin()) * s;
        // Negated so that north is positive before the turn is undone.
        const long double by = -(static_cast<long double>(AY) - projection.YOrigin()) * s;
        const std::int32_t longitude =
            WrapLongitude(RoundDevice(ZCos * bx + ZSin * by + projection.CentralMeridian() * kGlobeUnitsPerDegree));
        const std::int32_t latitude = RoundDevice(-ZSin * bx + ZCos * by);
        if (!InsideExtents(longitude, latitude))
            return false;
        Buffer().Set(static_cast<std::size_t>(AIndex), QPoint(longitude, latitude));
        return true;
    } catch (const EMathError &) {
        return false;
    }
}

void RegisterProjectionModels()
{
    // The names are separate text, so renaming a class does not change the name it is registered
    // under.
    RegisterGlobeClass<TSphericalPrj, TCustomProjectionModel, TAtlasProjection &>(QStringLiteral("TSphericalPrj"));
    RegisterGlobeClass<TCartesianPrj, TCustomProjectionModel, TAtlasProjection &>(QStringLiteral("TCartesianPrj"));
    RegisterGlobeClass<TMercatorPrj, TCustomProjectionModel, TAtlasProjection &>(QStringLiteral("TMercatorPrj"));
    RegisterGlobeClass<TTestCartesianPrj, TCustomProjectionModel, TAtlasProjection &>(
        QStringLiteral("TTestCartesianPrj"));
}
