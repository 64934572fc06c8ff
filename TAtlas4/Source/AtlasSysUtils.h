#pragma once

// The map engine's coordinate system and the geometry every other engine unit
// passes around: globe units, map points, rectangles that know the date line,
// the unit and spheroid tables, and the vector, quaternion and matrix
// arithmetic of the 3D globe and of the application's geodesy.

#include <QFlags>
#include <QPoint>
#include <QString>

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <optional>
#include <stdexcept>

// Globe units: 5,400,000 to one degree, 90,000 to one arc-minute (one nautical
// mile), 1,500 to one arc-second.
inline constexpr std::int32_t kGlobeUnitsPerDegree = 5400000;
inline constexpr std::int32_t kGlobeUnitsPerMinute = 90000;
inline constexpr std::int32_t kGlobeUnitsPerSecond = 1500;
inline constexpr std::int32_t kHalfTurn = 972000000;
inline constexpr std::int32_t kFullTurn = 1944000000;
inline constexpr std::int32_t kQuarterTurn = 486000000;
// Longitudes beyond this bound are brought back by one turn; the bound itself
// and 180 degrees plus one unit stay as they are.
inline constexpr std::int32_t kLongitudeWrapBound = 972000001;

// Radius of the engine's sphere, used wherever a point is placed on it.
inline constexpr long double kSphereRadius = 309397230.0L;
// 972,000,000 / pi, used wherever an angle in radians becomes globe units. It
// differs from the sphere radius by about 21 units; both are used as stated.
inline constexpr long double kGlobeUnitsPerRadian = 309397209.37064453267L;
inline constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Map point in globe units; 12 bytes, little-endian in files.
struct TPointLL
{
    std::int32_t iLongX = 0;
    std::int32_t iLatY = 0;
    std::int32_t iHeightZ = 0;

    friend constexpr bool operator==(const TPointLL &, const TPointLL &) = default;
};
static_assert(sizeof(TPointLL) == 12);

// Map point in decimal degrees; the height is converted like an angle.
struct TPointDD
{
    long double LongX = 0.0L;
    long double LatY = 0.0L;
    long double HeightZ = 0.0L;
};

// A point in the globe's Cartesian frame, in globe units: X toward 90 degrees
// east on the equator, Y toward the north pole, Z toward longitude 0.
struct TPoint3D
{
    std::int32_t iWorldX = 0;
    std::int32_t iWorldY = 0;
    std::int32_t iWorldZ = 0;

    friend constexpr bool operator==(const TPoint3D &, const TPoint3D &) = default;
};

// Minimum enclosing rectangle: west longitude, south latitude, width eastwards,
// height northwards. The east edge may pass 972,000,000 when the rectangle
// crosses the date line.
struct TMER
{
    std::int32_t iLongX = 0;
    std::int32_t iLatY = 0;
    std::int32_t iWidthX = 0;
    std::int32_t iHeightY = 0;

    friend constexpr bool operator==(const TMER &, const TMER &) = default;
};

// A rectangle of integer screen points or of any four integers stored as one.
struct TRect
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    friend constexpr bool operator==(const TRect &, const TRect &) = default;
};

// A saved view position of the map control: scale factor, centre in device
// pixels and the three rotation angles in globe units.
struct TAtlasPOZ
{
    long double eSF = 0.0L;
    QPoint CenterXY;
    std::int32_t iRotX = 0;
    std::int32_t iRotY = 0;
    std::int32_t iRotZ = 0;
};

struct TV3D
{
    long double X = 0.0L;
    long double Y = 0.0L;
    long double Z = 0.0L;
};

// Rotation quaternion: (X, Y, Z) the vector part, W the scalar part.
struct TQuat
{
    long double X = 0.0L;
    long double Y = 0.0L;
    long double Z = 0.0L;
    long double W = 0.0L;
};

// 3x3 matrix stored row by row: elements 0..2 are the first row.
using TMatrix = std::array<long double, 9>;

// Ordinals index the unit table and are stored in files and settings.
enum class TAtlasUnitTypes : std::uint8_t {
    Degree,
    Minute,
    NauticalMile,
    Kilometer,
    Mile,
    Second,
    Third,
    Hundreth,
    Thousanth,
    Meter,
    CentiMeter,
    Fathom,
    Yard,
    Foot,
    Inch,
    GlobeUnit,
    Pixel
};
static_assert(static_cast<int>(TAtlasUnitTypes::Kilometer) == 3);
static_assert(static_cast<int>(TAtlasUnitTypes::Meter) == 9);
static_assert(static_cast<int>(TAtlasUnitTypes::Pixel) == 16);

inline constexpr int kAtlasUnitCount = 17;

enum class TSpheroid : std::uint8_t {
    Airy1830,
    Australian1965,
    Bessel1841,
    Clarke1866,
    Clarke1880,
    Everest1830,
    GRS1967,
    GRS1980,
    Helmert1906,
    Hough,
    International1920,
    Krassovsky1940,
    SouthAmerican1969,
    WGS60,
    WGS66,
    WGS72,
    WGS84
};
static_assert(static_cast<int>(TSpheroid::WGS84) == 16);

inline constexpr int kSpheroidCount = 17;

struct TSpheroidParameters
{
    std::int64_t SemiMajorAxis; // whole globe units
    double Flattening;
};

// Kinds of progress messages passed to the map control's progress event.
enum class TProgressMessage : std::uint8_t { pmMessage, pmStart, pmEnd, pmPercent, pmError };

// State bits of a map object; the bit numbers are those of the 16-bit set.
enum TAtlasObjectState : std::uint16_t {
    osNew = 1u << 0,
    osClosed = 1u << 1,
    osHidden = 1u << 2,
    osDiscardable = 1u << 3,
    osBackFace = 1u << 4,
    osFace = 1u << 5,
    osSelected = 1u << 6,
    osValidMER = 1u << 7,
    osRedraw = 1u << 8,
    osDeleted = 1u << 9,
    osClipLeft = 1u << 10,
    osClipTop = 1u << 11,
    osClipRight = 1u << 12,
    osClipBottom = 1u << 13,
    osTiny = 1u << 14,
    osVisible = 1u << 15,
};
Q_DECLARE_FLAGS(TAtlasObjectStateSet, TAtlasObjectState)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAtlasObjectStateSet)

// Encoding hints of a point store: a point count stored as 32 bits, points
// stored as 16-bit arc-minutes, points stored as differences; psHeight
// decides whether the store holds a height per point.
enum TPointStoreFlag : std::uint8_t {
    psLongCount = 1u << 0,
    ps16Bit = 1u << 1,
    psCompressed = 1u << 2,
    psHeight = 1u << 3,
};
Q_DECLARE_FLAGS(TPointStoreFlags, TPointStoreFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPointStoreFlags)

// The engine's exception: every error message of the map engine is raised as one.
class EAtlasException : public std::runtime_error
{
public:
    explicit EAtlasException(const QString &AMessage);
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

// An arithmetic failure (invalid operation, division by zero, a result out of
// range). The original arithmetic raised on these instead of producing inf,
// NaN or a wrapped integer; callers that must not fail catch it.
class EMathError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Unit and spheroid tables.
long double GlobeUnitsPerUnit(TAtlasUnitTypes AUnit);
QString UnitsToStr(TAtlasUnitTypes AUnit);
// The first unit in table order whose abbreviation equals the text, ignoring
// case; raises EAtlasException for any other text.
TAtlasUnitTypes StrToUnits(const QString &AText);
TSpheroidParameters SpheroidParameters(TSpheroid ASpheroid);

// Parses a number with "." as the decimal separator and nothing around it;
// raises EAtlasException for any other text.
long double StrToExtended(const QString &AText);
// An angle in globe units through a pattern of %D (degrees), %M (minutes),
// %S (seconds), %T (sixths of a second), %U (the rest in globe units),
// %I (thousandths of a minute), %N and %E (hemisphere letters).
QString GlobeUnitsToStr(std::int32_t AValue, const QString &APattern);
bool IsDirectory(const QString &APath);

// Construction, wrapping and conversion. The conversions that loops over
// the way points of a route take once or twice a point are inline.
inline std::int32_t WrapLongitude(std::int32_t ALongitude)
{
    if (ALongitude > kLongitudeWrapBound)
        return ALongitude - kFullTurn;
    if (ALongitude < -kLongitudeWrapBound)
        return ALongitude + kFullTurn;
    return ALongitude;
}
long double WrapDegrees(long double ADegrees);
TPointLL PointLL(std::int32_t ALong, std::int32_t ALat);
TPointLL PointLLH(std::int32_t ALong, std::int32_t ALat, std::int32_t AHeight);
TPointDD PointDD(long double ALong, long double ALat, long double AHeight);
TMER MER(std::int32_t ALong, std::int32_t ALat, std::int32_t AWidth, std::int32_t AHeight);
// Nothing for a value that is not finite or whose whole degrees do not fit
// 64 bits; loops over many points take these forms, so that a bad point
// costs no exception.
std::optional<std::int32_t> TryDDToGlobeUnits(long double ADegrees);
// The same for a double, without its passage through the extended type.
std::optional<std::int32_t> TryDDToGlobeUnits(double ADegrees);
std::optional<TPointLL> TryDDToPointLL(long double ALong, long double ALat);
// The raising forms: EMathError where the forms above give nothing.
std::int32_t DDToGlobeUnits(long double ADegrees);
TPointLL DDToPointLL(long double ALong, long double ALat);

// The conversion of a double below a full turn, as one product rounded to
// the nearest unit, where that is sure to give the exact conversion's unit:
// the product's rounding (half a unit in the last place, below 2.5e-7 of a
// unit under a full turn) and the exact conversion's steps in the extended
// type (below 1e-12 of a unit) both lie far inside the margin kept from a
// half unit. False, and AUnits unchanged, nearer a half unit and for larger
// or unusual values.
inline bool GlobeUnitsOfProduct(double ADegrees, std::int32_t &AUnits)
{
    constexpr double kMarginFromHalf = 1e-6;
    if (!(std::fabs(ADegrees) < 360.0))
        return false;
    const double product = ADegrees * kGlobeUnitsPerDegree;
    const auto nearest = static_cast<std::int32_t>(product < 0.0 ? product - 0.5 : product + 0.5);
    if (!(std::fabs(product - static_cast<double>(nearest)) < 0.5 - kMarginFromHalf))
        return false;
    AUnits = nearest;
    return true;
}

inline std::int32_t DDToGlobeUnits(double ADegrees)
{
    std::int32_t nearest = 0;
    if (GlobeUnitsOfProduct(ADegrees, nearest))
        return nearest;
    if (const std::optional<std::int32_t> units = TryDDToGlobeUnits(ADegrees))
        return *units;
    return DDToGlobeUnits(static_cast<long double>(ADegrees));
}

inline long double GlobeUnitsToDD(std::int32_t AValue)
{
    return AValue / static_cast<long double>(kGlobeUnitsPerDegree);
}
// The Pixel entry is 0: such a value comes back unchanged.
long double GlobeUnitsToUnits(long double AValue, TAtlasUnitTypes AUnit);
// Raises EMathError when the result does not fit 32 bits.
std::int32_t UnitsToGlobeUnits(long double AValue, TAtlasUnitTypes AUnit);
// Distance between two longitudes the short way round; 1 for equal ones.
std::int32_t LongitudeDistance(std::int32_t A, std::int32_t B);

// Rectangles.
bool MERIsEmpty(const TMER &AMER);
bool LLInMER(const TPointLL &APoint, const TMER &AMER);
TMER MERUnion(const TMER &A, const TMER &B);
// Left, top, right and bottom extremes of at least one screen point.
TRect PointArrayRect(std::span<const QPoint> APoints);

// Numeric functions.
// Half to even; raises EMathError when the result does not fit 32 bits.
std::int32_t RoundToInt(long double AValue);
// (A x B) / C over a 64-bit product, halves away from zero; -1 for a zero
// divisor or a quotient beyond 32 bits, as the system's MulDiv answers.
std::int32_t MulDiv(std::int64_t A, std::int64_t B, std::int64_t C);
// Numeric functions, in a namespace of their own: their names are common
// words that other libraries and the program use as well.
namespace atlas {

std::int32_t IntMin(std::int32_t A, std::int32_t B);
std::int32_t IntMax(std::int32_t A, std::int32_t B);
long double ExtMin(long double A, long double B);
long double ExtMax(long double A, long double B);
long double Clamp(long double AValue, long double AMin, long double AMax);
int Sign(long double AValue);
long double Tan(long double AAngle);
void SinCos(long double AAngle, long double &ASin, long double &ACos);
long double Hypot(long double AX, long double AY);
long double ArcTan2(long double AY, long double AX);
long double ArcSin(long double AX);
long double ArcCos(long double AX);
// IntPower and Power raise EMathError where the result is not finite
// (0 to a negative power, overflow, the logarithm of a negative base).
long double IntPower(long double ABase, std::int32_t AExponent);
long double Power(long double ABase, long double AExponent);

} // namespace atlas

// Vectors, quaternions and matrices.
// Raises EMathError for a coordinate that is not finite or does not fit 32 bits.
TPoint3D Point3D(double ALong, double ALat, double AHeight);
TV3D V3D(long double AX, long double AY, long double AZ);
void V3DNormalize(TV3D &AVec);
TV3D PointLLToV3D(const TPointLL &APoint);
TPointLL V3DtoPointLL(const TV3D &AVec);
long double V3DDot(const TV3D &A, const TV3D &B);
TV3D V3DCross(const TV3D &A, const TV3D &B);
TV3D V3DMatrixMul(const TMatrix &AMatrix, const TV3D &AVec);
TQuat AxisAngleToQuat(const TV3D &AAxis, long double AAngle);
TQuat EulerToQuat(long double A, long double B, long double C);
TMatrix QuatToMatrix(const TQuat &AQuat);
void MatrixScale(TMatrix &AMatrix, long double AFactor);
TMatrix MatrixTranspose(const TMatrix &AMatrix);
