/*
 * Declares the view state and the routes by which it changes. Named setters for origins,
 * rotations, parallels and limits funnel into two virtual indexed setters, so an override of those
 * sees these changes. Scale has its own path, because it also moves the origin and sets the
 * altitude. Conversions are const here but write to the map's shared point buffer, so they must
 * not overlap on one map.
 */
#pragma once

// The view of one map: scale, device origin, rotations, zoom and area limits,
// and the model that does the arithmetic. Every conversion between globe
// units and device pixels goes through here; results pass through the map's
// point buffer, where callers read them right after the call.

#include "AtlasDevicePoints.h"
#include "AtlasSysUtils.h"

#include <QString>

#include <cstdint>
#include <memory>

class TCustomAtlas4;
class TCustomProjectionModel;

// Indexes of the numeric properties; the model hears of every change by index.
enum TProjectionProperty : std::uint8_t {
    ppXRotation,
    ppYRotation,
    ppZRotation,
    // Handled apart from the other extended properties: it is read from its own field and written
    // through SetScaleFactor.
    ppScaleFactor,
    // The two origins are integers, served by SetIntegerProperty.
    ppXOrigin,
    ppYOrigin,
    ppCentralMeridian,
    ppCentralParallel,
    ppFirstParallel,
    ppSecondParallel,
    ppSpheroid,
    ppXAxisChanges,
    ppYAxisChanges,
    ppMaxLatitude,
    ppMinLatitude,
    ppMaxLongitude,
    ppMinLongitude,
    ppMaxZoom,
    ppMinZoom
};
// Must stay one above the last index, now ppMinZoom at 18. SetProjectionModel loops up to it, so a
// property beyond the count would not be replayed to a new model.
inline constexpr int kProjectionPropertyCount = 19;

// What a change of the X or Y rotation moves on the flat models.
enum class TXAxisChanges : std::uint8_t { xaYOrigin, xaCentralParallel, xaNoAction };
// The default is yaCentralMeridian; switching on area limits changes it to yaXOrigin.
enum class TYAxisChanges : std::uint8_t { yaXOrigin, yaCentralMeridian, yaNoAction };

// Values are single bits combined in a TProjectionFlagSet, which has room for eight.
enum TProjectionFlags : std::uint8_t {
    // The surface has no edge: closed chains never need splitting at the map edge.
    pfContinuous = 0x1,
    pfTextureMap = 0x2,
};
using TProjectionFlagSet = std::uint8_t;

// tan(50 degrees) ties the altitude to the scale factor.
long double AltitudeTangent();

// Owns its model but only refers to the map, which must outlive it.
class TAtlasProjection
{
public:
    explicit TAtlasProjection(TCustomAtlas4 &AParentGlobe);
    // Defined in the source file, where the model type is complete; the unique_ptr member could
    // not destroy a forward-declared class here.
    virtual ~TAtlasProjection();
    // Plain copying is barred because a model is tied to its projection; Assign and Clone make a
    // new model for the target instead.
    TAtlasProjection(const TAtlasProjection &) = delete;
    TAtlasProjection &operator=(const TAtlasProjection &) = delete;

    void Assign(const TAtlasProjection &ASource);
    std::unique_ptr<TAtlasProjection> Clone() const;

    TCustomAtlas4 &Globe() const { return FGlobe; }
    // The reference ends with the next model change or Assign, so it should not be kept.
    TCustomProjectionModel &ProjectionModel() const { return *FProjectionModel; }
    // A null model installs a new sphere model.
    virtual void SetProjectionModel(std::unique_ptr<TCustomProjectionModel> AModel);
    QString ProjectionClass() const;
    // Names are matched without regard to case; one without a model factory throws
    // EAtlasException.
    void SetProjectionClass(const QString &AClassName);

    // Integer properties by index (XOrigin and YOrigin) and extended ones.
    virtual void SetIntegerProperty(TProjectionProperty AIndex, std::int32_t AValue);
    virtual void SetExtendedProperty(TProjectionProperty AIndex, long double AValue);
    // Gives 0 for indexes without an extended value, such as ppXOrigin.
    long double ExtendedProperty(TProjectionProperty AIndex) const;

    std::int32_t XOrigin() const { return FiXOrigin; }
    std::int32_t YOrigin() const { return FiYOrigin; }
    void SetXOrigin(std::int32_t AValue) { SetIntegerProperty(ppXOrigin, AValue); }
    void SetYOrigin(std::int32_t AValue) { SetIntegerProperty(ppYOrigin, AValue); }
    QPoint CenterXY() const { return QPoint(FiXOrigin, FiYOrigin); }
    // Unlike SetXOrigin and SetYOrigin, this also updates the scroll bars and can raise OnPanned.
    void SetCenterXY(const QPoint &APoint);

    long double XRotation() const { return FXRotation; }
    long double YRotation() const { return FYRotation; }
    long double ZRotation() const { return FZRotation; }
    void SetXRotation(long double AValue) { SetExtendedProperty(ppXRotation, AValue); }
    // The angle passes through WrapDegrees, so YRotation may read back differently from what was
    // set.
    void SetYRotation(long double AValue) { SetExtendedProperty(ppYRotation, AValue); }
    void SetZRotation(long double AValue) { SetExtendedProperty(ppZRotation, AValue); }
    long double CentralMeridian() const { return FCentralMeridian; }
    long double CentralParallel() const { return FCentralParallel; }
    long double FirstParallel() const { return FFirstParallel; }
    long double SecondParallel() const { return FSecondParallel; }
    void SetCentralMeridian(long double AValue) { SetExtendedProperty(ppCentralMeridian, AValue); }
    void SetCentralParallel(long double AValue) { SetExtendedProperty(ppCentralParallel, AValue); }
    void SetFirstParallel(long double AValue) { SetExtendedProperty(ppFirstParallel, AValue); }
    void SetSecondParallel(long double AValue) { SetExtendedProperty(ppSecondParallel, AValue); }
    long double MaxLatitude() const { return FMaxLatitude; }
    long double MinLatitude() const { return FMinLatitude; }
    long double MaxLongitude() const { return FMaxLongitude; }
    long double MinLongitude() const { return FMinLongitude; }
    long double MaxZoom() const { return FMaxZoom; }
    long double MinZoom() const { return FMinZoom; }
    void SetMaxLatitude(long double AValue) { SetExtendedProperty(ppMaxLatitude, AValue); }
    void SetMinLatitude(long double AValue) { SetExtendedProperty(ppMinLatitude, AValue); }
    void SetMaxLongitude(long double AValue) { SetExtendedProperty(ppMaxLongitude, AValue); }
    void SetMinLongitude(long double AValue) { SetExtendedProperty(ppMinLongitude, AValue); }
    // New zoom limits do not touch the current scale; they apply from the next SetScaleFactor on.
    void SetMaxZoom(long double AValue) { SetExtendedProperty(ppMaxZoom, AValue); }
    void SetMinZoom(long double AValue) { SetExtendedProperty(ppMinZoom, AValue); }

    long double ScaleFactor() const { return FScaleFactor; }
    // Expects pixels per globe unit. 0 fits the whole world, negative values are ignored, and 3 is
    // the upper bound whatever the zoom limits say.
    virtual void SetScaleFactor(long double AValue);
    std::int32_t Altitude() const { return FiAltitude; }
    // 0 fits the whole world, as with the scale; doubling the altitude halves the scale.
    virtual void SetAltitude(std::int32_t AValue);
    std::int32_t UnitsPerInch() const;
    void SetUnitsPerInch(std::int32_t AValue);
    // In degrees, or 2147483647 when the canvas centre is off the map, which callers must test
    // for.
    long double CenterLatitude() const;
    long double CenterLongitude() const;
    // Centres the Y origin and then changes the X rotation; the longitude counterpart uses the X
    // origin and Y rotation.
    void SetCenterLatitude(long double AValue);
    void SetCenterLongitude(long double AValue);

    TSpheroid Spheroid() const { return FSpheroid; }
    // Only stores the value: the model is not notified and no redraw follows.
    void SetSpheroid(TSpheroid AValue) { FSpheroid = AValue; }
    TXAxisChanges XAxisChanges() const { return FXAxisChanges; }
    TYAxisChanges YAxisChanges() const { return FYAxisChanges; }
    virtual void SetXAxisChanges(TXAxisChanges AValue);
    virtual void SetYAxisChanges(TYAxisChanges AValue);
    bool UseMinMaxLimits() const { return FUseMinMaxLimits; }
    // Switching on also installs the Cartesian model and sets the central meridian and parallel to
    // 0.
    virtual void SetUseMinMaxLimits(bool AValue);

    std::int32_t GraticuleLongSteps() const { return FiGraticuleLongSteps; }
    std::int32_t GraticuleLatSteps() const { return FiGraticuleLatSteps; }
    // The step counts, flags and back-face setting are plain stores, so the caller requests any
    // redraw.
    void SetGraticuleLongSteps(std::int32_t AValue) { FiGraticuleLongSteps = AValue; }
    void SetGraticuleLatSteps(std::int32_t AValue) { FiGraticuleLatSteps = AValue; }
    TProjectionFlagSet Flags() const { return FFlags; }
    void SetFlags(TProjectionFlagSet AFlags) { FFlags = AFlags; }
    bool RenderBackFace() const { return FRenderBackFace; }
    void SetRenderBackFace(bool AValue) { FRenderBackFace = AValue; }

    // Conversions; a pixel off the map gives false and the point
    // (180 degrees east, latitude 180 degrees).
    bool DeviceXYToLL(std::int32_t AX, std::int32_t AY, TPointLL &APointLL) const;
    // APointXY is written whatever the result, so the return value decides whether the point is
    // visible.
    bool LLToDeviceXY(std::int32_t ALong, std::int32_t ALat, QPoint &APointXY) const;
    bool PointLLToXY(const TPointLL &APointLL, QPoint &APointXY) const;
    TRect ExtentsLL() const;

    // Stored directly by the canvas when it adapts the view to a new size.
    void StoreScaleAndAltitude(long double AScaleFactor, std::int32_t AAltitude);

private:
    long double *ExtendedField(TProjectionProperty AIndex);
    long double AdjustedExtended(TProjectionProperty AIndex, long double AValue) const;
    long double FitWorldScale() const;
    void ApplyScaleFactor(long double AValue);

    TCustomAtlas4 &FGlobe;
    std::int32_t FiXOrigin = 0;
    std::int32_t FiYOrigin = 0;
    // Derived from FScaleFactor whenever a scale is applied; 0 until then.
    std::int32_t FiAltitude = 0;
    long double FXRotation = 0.0L;
    long double FYRotation = 0.0L;
    long double FZRotation = 0.0L;
    // Area limits in degrees; the constructor opens them to the whole globe.
    long double FMaxLatitude = 0.0L;
    long double FMinLatitude = 0.0L;
    long double FMaxLongitude = 0.0L;
    long double FMinLongitude = 0.0L;
    // Equal zoom bounds, as here at the start, switch the zoom limits off.
    long double FMaxZoom = 0.0L;
    long double FMinZoom = 0.0L;
    // Used as a divisor, so it must stay above zero.
    long double FScaleFactor = 0.0L;
    long double FCentralMeridian = 0.0L;
    long double FCentralParallel = 0.0L;
    long double FFirstParallel = 0.0L;
    long double FSecondParallel = 0.0L;
    TSpheroid FSpheroid = TSpheroid::WGS84;
    TXAxisChanges FXAxisChanges = TXAxisChanges::xaYOrigin;
    TYAxisChanges FYAxisChanges = TYAxisChanges::yaCentralMeridian;
    // Not null between calls: the constructor installs a sphere and SetProjectionModel replaces a
    // null argument with one.
    std::unique_ptr<TCustomProjectionModel> FProjectionModel;
    std::int32_t FiGraticuleLongSteps = 0;
    std::int32_t FiGraticuleLatSteps = 0;
    TProjectionFlagSet FFlags = 0;
    bool FRenderBackFace = false;
    bool FUseMinMaxLimits = false;
};
