/*
 * Keeps the view of a map and answers conversions by handing them to a replaceable projection
 * model. Property setters store a value, tell the model by index and mostly ask the map to redraw,
 * so a model has to be in place before they run. Altitude and units-per-inch requests become scale
 * requests: SetScaleFactor limits them, then ApplyScaleFactor moves the origin to match. The model
 * leaves a conversion's result in slot 0 of the map's point buffer, which must be copied out
 * before the next conversion.
 */
#include "AtlasProjection.h"

#include "AtlasDeviceArithmetic.h"
#include "AtlasCanvas.h"
#include "AtlasProjectionModel.h"
#include "AtlasProjections.h"
#include "AtlasRoot.h"
#include "CustomAtlas4.h"

#include <any>

#include <cmath>
#include <exception>
#include <limits>
#include <typeinfo>

namespace {

constexpr long double kAltitudeAngle = 0.8726646259971647886L; // 50 degrees
constexpr long double kMaxScaleFactor = 3.0L;
constexpr long double kMinZoomFloor = 3e-8L;
// Stands in for degrees in CenterLatitude and CenterLongitude when the canvas centre is off the
// map.
constexpr long double kOffMapCoordinate = 2147483647.0L;
constexpr std::int32_t kFailedBackProjection = 972000000;

// Altitude falls as scale grows: 0.001 gives 1 / (0.001 * 1.19175), rounded to 839. SetAltitude
// inverts this formula, so the two must change together.
std::int32_t AltitudeOf(long double AScaleFactor)
{
    return RoundToInt(1.0L / (AScaleFactor * AltitudeTangent()));
}

} // namespace

long double AltitudeTangent()
{
    return atlas::Tan(kAltitudeAngle);
}

TAtlasProjection::TAtlasProjection(TCustomAtlas4 &AParentGlobe) : FGlobe(AParentGlobe)
{
    // Must come first, because FitWorldScale below asks the model for its extents.
    FProjectionModel = std::make_unique<TSphericalPrj>(*this);
    FMinLongitude = -180.0L;
    FMinLatitude = -90.0L;
    FMaxLongitude = 180.0L;
    FMaxLatitude = 90.0L;
    FXRotation = 23.5L;
    // The lower bound keeps the starting scale above zero; ApplyScaleFactor and UnitsPerInch
    // divide by it.
    FScaleFactor = std::max(std::min(FitWorldScale(), kMaxScaleFactor), 1e-10L);
    const TAtlasCanvas &canvas = FGlobe.GlobeCanvas();
    FiXOrigin = canvas.CanvasWidth() / 2;
    FiYOrigin = canvas.CanvasHeight() / 2;
}

TAtlasProjection::~TAtlasProjection() = default;

// Pixels per globe unit at which the model's whole extents fit. The smaller ratio wins: a 1000 by
// 400 canvas and extents of 2000000 by 1000000 give 0.0005 and 0.0004, so 0.0004 is used.
long double TAtlasProjection::FitWorldScale() const
{
    const TRect extents = ExtentsLL();
    const TAtlasCanvas &canvas = FGlobe.GlobeCanvas();
    // Widening before the subtraction keeps a span across the whole globe from overflowing integer
    // arithmetic.
    const long double height = std::abs(static_cast<long double>(extents.Bottom) - extents.Top);
    const long double width = std::abs(static_cast<long double>(extents.Right) - extents.Left);
    return atlas::ExtMin(canvas.CanvasHeight() / height, canvas.CanvasWidth() / width);
}

// Writes the fields directly, so no limits are applied, no model is notified and no redraw is
// requested. FGlobe is a reference and stays with this object's own map.
void TAtlasProjection::Assign(const TAtlasProjection &ASource)
{
    FiXOrigin = ASource.FiXOrigin;
    FiYOrigin = ASource.FiYOrigin;
    FiAltitude = ASource.FiAltitude;
    FXRotation = ASource.FXRotation;
    FYRotation = ASource.FYRotation;
    FZRotation = ASource.FZRotation;
    FMaxLatitude = ASource.FMaxLatitude;
    FMinLatitude = ASource.FMinLatitude;
    FMaxLongitude = ASource.FMaxLongitude;
    FMinLongitude = ASource.FMinLongitude;
    FMaxZoom = ASource.FMaxZoom;
    FMinZoom = ASource.FMinZoom;
    FScaleFactor = ASource.FScaleFactor;
    FCentralMeridian = ASource.FCentralMeridian;
    FCentralParallel = ASource.FCentralParallel;
    FFirstParallel = ASource.FFirstParallel;
    FSecondParallel = ASource.FSecondParallel;
    FSpheroid = ASource.FSpheroid;
    FXAxisChanges = ASource.FXAxisChanges;
    FYAxisChanges = ASource.FYAxisChanges;
    FiGraticuleLongSteps = ASource.FiGraticuleLongSteps;
    FiGraticuleLatSteps = ASource.FiGraticuleLatSteps;
    FFlags = ASource.FFlags;
    FRenderBackFace = ASource.FRenderBackFace;
    // A clone made for this projection is needed, since a model works on the projection it was
    // created with.
    FProjectionModel = ASource.FProjectionModel->Clone(*this);
}

std::unique_ptr<TAtlasProjection> TAtlasProjection::Clone() const
{
    // The copy belongs to the same map, so its conversions share the point buffer with the source.
    auto copy = std::make_unique<TAtlasProjection>(FGlobe);
    copy->Assign(*this);
    return copy;
}

// Swaps the model while trying to keep the same geographic point in the middle of the client area.
void TAtlasProjection::SetProjectionModel(std::unique_ptr<TCustomProjectionModel> AModel)
{
    bool haveCentre = false;
    QPoint centre;
    bool sameModel = false;
    if (AModel) {
        const TCustomProjectionModel &next = *AModel;
        const TCustomProjectionModel &current = *FProjectionModel;
        // Compares the dynamic types. A null AModel leaves sameModel false, even when the current
        // model is already a sphere.
        sameModel = typeid(next) == typeid(current);
    }
    // The old model must do this back projection before it is destroyed. If the centre is off the
    // map, haveCentre stays false and the view is not recentred.
    if (!sameModel) {
        haveCentre = FProjectionModel->XYToLL(FGlobe.ClientWidth() / 2, FGlobe.ClientHeight() / 2, 0);
        centre = FGlobe.PointBuffer()[0];
    }
    FProjectionModel.reset();
    FProjectionModel = AModel ? std::move(AModel) : std::make_unique<TSphericalPrj>(*this);
    // A new model has heard of no earlier changes, so each property index is replayed to it once.
    for (int index = 0; index < kProjectionPropertyCount; ++index)
        FProjectionModel->PropertyChanged(static_cast<TProjectionProperty>(index));
    if (haveCentre) {
        FGlobe.SetViewRect(FGlobe.ViewRect());
        // The origin goes to the client centre first; LocateToLL then brings the remembered point
        // back, with x as longitude and y as latitude.
        SetCenterXY({FGlobe.ClientWidth() / 2, FGlobe.ClientHeight() / 2});
        FGlobe.LocateToLL(centre.x(), centre.y());
    }
    FGlobe.RedrawLayers();
}

QString TAtlasProjection::ProjectionClass() const
{
    return FProjectionModel->ClassName();
}

// The current model stays when the name is unknown or names no model.
void TAtlasProjection::SetProjectionClass(const QString &AClassName)
{
    // Choosing the current class again changes nothing, the limits flag included.
    if (AClassName.compare(ProjectionClass(), Qt::CaseInsensitive) == 0)
        return;
    using TModelFactory = TAtlasClassFactory<TCustomProjectionModel, TAtlasProjection &>;
    // The pointer form of any_cast yields null instead of throwing, so an entry holding another
    // kind of factory ends in the exception below with the current model untouched.
    const auto *factory = std::any_cast<TModelFactory>(&FindGlobeClass(AClassName));
    if (!factory)
        throw EAtlasException(QStringLiteral("Class %1 does not inherit from TProjectionModel").arg(AClassName));
    SetProjectionModel((*factory)(*this));
    // Area limits go with the Cartesian model, so a switch to another class drops them.
    if (FUseMinMaxLimits && AClassName.compare(QStringLiteral("TCartesianPrj"), Qt::CaseInsensitive) != 0)
        FUseMinMaxLimits = false;
}

void TAtlasProjection::SetIntegerProperty(TProjectionProperty AIndex, std::int32_t AValue)
{
    // Any index other than ppXOrigin selects the Y origin; callers must pass one of the two.
    std::int32_t &field = AIndex == ppXOrigin ? FiXOrigin : FiYOrigin;
    if (field == AValue)
        return;
    field = AValue;
    // Sent after the store, so a model that reads the projection back sees the new value.
    FProjectionModel->PropertyChanged(AIndex);
    FGlobe.RedrawLayers();
}

// Maps an index to its storage, or null when it has none here. The scale factor is left out on
// purpose: it has to go through SetScaleFactor for its limits and origin shift.
long double *TAtlasProjection::ExtendedField(TProjectionProperty AIndex)
{
    switch (AIndex) {
    case ppXRotation:
        return &FXRotation;
    case ppYRotation:
        return &FYRotation;
    case ppZRotation:
        return &FZRotation;
    case ppCentralMeridian:
        return &FCentralMeridian;
    case ppCentralParallel:
        return &FCentralParallel;
    case ppFirstParallel:
        return &FFirstParallel;
    case ppSecondParallel:
        return &FSecondParallel;
    case ppMaxLatitude:
        return &FMaxLatitude;
    case ppMinLatitude:
        return &FMinLatitude;
    case ppMaxLongitude:
        return &FMaxLongitude;
    case ppMinLongitude:
        return &FMinLongitude;
    case ppMaxZoom:
        return &FMaxZoom;
    case ppMinZoom:
        return &FMinZoom;
    default:
        return nullptr;
    }
}

long double TAtlasProjection::ExtendedProperty(TProjectionProperty AIndex) const
{
    if (AIndex == ppScaleFactor)
        return FScaleFactor;
    // The cast only lets the non-const lookup be reused; nothing is written through the pointer.
    const long double *field = const_cast<TAtlasProjection *>(this)->ExtendedField(AIndex);
    return field ? *field : 0.0L;
}

// Limits are bounded on their outer side: a maximum latitude of 95 becomes 90, a minimum longitude
// of -200 becomes -180. X and Z rotations pass unchanged.
long double TAtlasProjection::AdjustedExtended(TProjectionProperty AIndex, long double AValue) const
{
    switch (AIndex) {
    case ppYRotation:
        return WrapDegrees(AValue);
    case ppMaxLatitude:
        return atlas::ExtMin(90.0L, AValue);
    case ppMinLatitude:
        return atlas::ExtMax(-90.0L, AValue);
    case ppMaxLongitude:
        return atlas::ExtMin(180.0L, AValue);
    case ppMinLongitude:
        return atlas::ExtMax(-180.0L, AValue);
    case ppMaxZoom:
        return atlas::ExtMin(kMaxScaleFactor, AValue);
    case ppMinZoom:
        return atlas::ExtMax(kMinZoomFloor, AValue);
    default:
        return AValue;
    }
}

void TAtlasProjection::SetExtendedProperty(TProjectionProperty AIndex, long double AValue)
{
    if (AIndex == ppScaleFactor) {
        SetScaleFactor(AValue);
        return;
    }
    long double *field = ExtendedField(AIndex);
    // The comparison uses the value as given, before adjustment: 95 sent to a maximum latitude
    // already at 90 still notifies and redraws.
    if (!field || *field == AValue)
        return;
    *field = AdjustedExtended(AIndex, AValue);
    FProjectionModel->PropertyChanged(AIndex);
    FGlobe.UpdateScrollBars();
    FGlobe.RedrawLayers();
}

// Tells the model but requests no redraw, as the setting governs how later rotation changes act.
void TAtlasProjection::SetXAxisChanges(TXAxisChanges AValue)
{
    if (FXAxisChanges == AValue)
        return;
    FXAxisChanges = AValue;
    FProjectionModel->PropertyChanged(ppXAxisChanges);
}

void TAtlasProjection::SetYAxisChanges(TYAxisChanges AValue)
{
    if (FYAxisChanges == AValue)
        return;
    FYAxisChanges = AValue;
    FProjectionModel->PropertyChanged(ppYAxisChanges);
}

void TAtlasProjection::SetScaleFactor(long double AValue)
{
    // Negative requests and changes below 1e-10 are dropped before anything is updated.
    if (AValue < 0.0L || std::abs(AValue - FScaleFactor) < 1e-10L)
        return;
    // Zoom limits count only when the minimum is below the maximum; both start at 0, which means
    // no limits. This precedes the zero test, so an active minimum above 0 also replaces a request
    // for 0.
    if (FMinZoom < FMaxZoom) {
        if (AValue < FMinZoom)
            AValue = FMinZoom;
        else if (AValue > FMaxZoom)
            AValue = FMaxZoom;
    }
    const TAtlasCanvas &canvas = FGlobe.GlobeCanvas();
    const std::int32_t width = canvas.CanvasWidth();
    const std::int32_t height = canvas.CanvasHeight();
    // Zero asks for the whole world: the origin is centred and the scale is fitted to the canvas.
    if (AValue == 0.0L) {
        SetXOrigin(RoundToInt(width / 2.0L));
        SetYOrigin(RoundToInt(height / 2.0L));
        AValue = FitWorldScale();
    }
    if (AValue > kMaxScaleFactor)
        AValue = kMaxScaleFactor;
    // Keeps the canvas size in globe units within 32 bits, as ApplyScaleFactor stores it in
    // integers. For 1000 pixels the smallest scale is 1000 / 2147483647, about 4.66e-7.
    const long double largest = atlas::IntMax(width, height);
    if (largest / AValue > 2147483647.0L)
        AValue = largest / 2147483647.0L;
    // Limiting may have led back to the current scale; then only the scroll bars are refreshed.
    if (AValue != FScaleFactor)
        ApplyScaleFactor(AValue);
    FGlobe.UpdateScrollBars();
}

// The geographic point under the canvas centre stays in place. A failure part
// way leaves the view partly updated, as the original did; it never escapes.
void TAtlasProjection::ApplyScaleFactor(long double AValue)
{
    try {
        const TAtlasCanvas &canvas = FGlobe.GlobeCanvas();
        const long double width = canvas.CanvasWidth();
        const long double height = canvas.CanvasHeight();
        // Scales the origin's distance from the canvas centre. With width 800, origin 500 and a
        // doubled scale: 400 + 2 * 100 = 600. This needs the old FScaleFactor, so it must precede
        // the assignment below.
        SetXOrigin(RoundToInt(width / 2 + AValue * (FiXOrigin - width / 2) / FScaleFactor));
        SetYOrigin(RoundToInt(height / 2 + AValue * (FiYOrigin - height / 2) / FScaleFactor));
        FiAltitude = AltitudeOf(AValue);
        // The view size in globe units: 800 pixels at scale 0.001 span 800000.
        FGlobe.StoreViewRect({0, 0, RoundToInt(width / AValue), RoundToInt(height / AValue)});
        FScaleFactor = AValue;
        FProjectionModel->PropertyChanged(ppScaleFactor);
        FGlobe.RedrawLayers();
        if (FGlobe.OnZoomed && !FGlobe.Loading())
            FGlobe.OnZoomed(this);
    } catch (const std::exception &) {
    }
}

// Bypasses limits, model notification and redraw; the caller must pass an altitude that matches
// the scale.
void TAtlasProjection::StoreScaleAndAltitude(long double AScaleFactor, std::int32_t AAltitude)
{
    FScaleFactor = AScaleFactor;
    FiAltitude = AAltitude;
}

void TAtlasProjection::SetAltitude(std::int32_t AValue)
{
    if (AValue == 0) {
        SetScaleFactor(0.0L);
        return;
    }
    // A negative altitude gives a negative scale, which SetScaleFactor ignores. The altitude
    // finally stored is recomputed from the limited scale and may differ from AValue.
    SetScaleFactor(1.0L / (AltitudeTangent() * AValue));
}

std::int32_t TAtlasProjection::UnitsPerInch() const
{
    // At 96 pixels per inch and scale 0.001 an inch covers 96000 globe units.
    return RoundToInt(FGlobe.GlobeCanvas().CanvasPixelsPerInch() / FScaleFactor);
}

void TAtlasProjection::SetUnitsPerInch(std::int32_t AValue)
{
    SetScaleFactor(static_cast<long double>(FGlobe.GlobeCanvas().ScreenPixelsPerInch()) / AValue);
}

void TAtlasProjection::SetCenterXY(const QPoint &APoint)
{
    // OnPanned fires only for a real move and after both coordinates are set, so a handler never
    // sees half of it.
    if (APoint.x() != FiXOrigin || APoint.y() != FiYOrigin) {
        SetXOrigin(APoint.x());
        SetYOrigin(APoint.y());
        if (FGlobe.OnPanned && !FGlobe.Loading())
            FGlobe.OnPanned(this);
    }
    FGlobe.UpdateScrollBars();
    FGlobe.RedrawLayers();
}

long double TAtlasProjection::CenterLatitude() const
{
    const TAtlasCanvas &canvas = FGlobe.GlobeCanvas();
    TPointLL centre;
    if (!DeviceXYToLL(canvas.CanvasWidth() / 2, canvas.CanvasHeight() / 2, centre))
        return kOffMapCoordinate;
    return centre.iLatY / static_cast<long double>(kGlobeUnitsPerDegree);
}

long double TAtlasProjection::CenterLongitude() const
{
    const TAtlasCanvas &canvas = FGlobe.GlobeCanvas();
    TPointLL centre;
    if (!DeviceXYToLL(canvas.CanvasWidth() / 2, canvas.CanvasHeight() / 2, centre))
        return kOffMapCoordinate;
    return centre.iLongX / static_cast<long double>(kGlobeUnitsPerDegree);
}

// The models turn the rotation change into the move of the view.
void TAtlasProjection::SetCenterLatitude(long double AValue)
{
    // Done first, so that the back projection below measures the latitude at the canvas's middle
    // row.
    SetYOrigin(FGlobe.GlobeCanvas().CanvasHeight() / 2);
    TPointLL origin;
    DeviceXYToLL(FiXOrigin, FiYOrigin, origin);
    // Turns by the difference: with latitude 10 at the origin, 25 wanted and rotation 0, the
    // result is 0 - (10 - 25) = 15.
    SetXRotation(FXRotation - (origin.iLatY / static_cast<long double>(kGlobeUnitsPerDegree) - AValue));
}

void TAtlasProjection::SetCenterLongitude(long double AValue)
{
    SetXOrigin(FGlobe.GlobeCanvas().CanvasWidth() / 2);
    TPointLL origin;
    DeviceXYToLL(FiXOrigin, FiYOrigin, origin);
    SetYRotation(FYRotation - (origin.iLongX / static_cast<long double>(kGlobeUnitsPerDegree) - AValue));
}

void TAtlasProjection::SetUseMinMaxLimits(bool AValue)
{
    // Set before the class change below; SetProjectionClass keeps the flag for TCartesianPrj.
    // Switching limits off leaves the model and axis settings as they are.
    FUseMinMaxLimits = AValue;
    if (!AValue)
        return;
    // Rotations must shift the origin rather than the central meridian or parallel, which are then
    // fixed at 0.
    SetYAxisChanges(TYAxisChanges::yaXOrigin);
    SetXAxisChanges(TXAxisChanges::xaYOrigin);
    SetCentralMeridian(0.0L);
    SetCentralParallel(0.0L);
    SetProjectionClass(QStringLiteral("TCartesianPrj"));
}

bool TAtlasProjection::DeviceXYToLL(std::int32_t AX, std::int32_t AY, TPointLL &APointLL) const
{
    if (FProjectionModel->XYToLL(AX, AY, 0)) {
        const QPoint result = FGlobe.PointBuffer()[0];
        APointLL = PointLL(result.x(), result.y());
        return true;
    }
    // Both coordinates are overwritten, so no earlier value of the caller's survives a failure.
    APointLL = PointLL(kFailedBackProjection, kFailedBackProjection);
    return false;
}

bool TAtlasProjection::LLToDeviceXY(std::int32_t ALong, std::int32_t ALat, QPoint &APointXY) const
{
    // The point is copied even when the result is false, unlike the back projection, which
    // substitutes a fixed point.
    const bool visible = FProjectionModel->LLToXY(ALong, ALat, 0);
    APointXY = FGlobe.PointBuffer()[0];
    return visible;
}

bool TAtlasProjection::PointLLToXY(const TPointLL &APointLL, QPoint &APointXY) const
{
    const bool visible = FProjectionModel->PointLLToXY(APointLL, 0);
    APointXY = FGlobe.PointBuffer()[0];
    return visible;
}

TRect TAtlasProjection::ExtentsLL() const
{
    return FProjectionModel->ExtentsLL();
}
