/*
 * Does the arithmetic of the map engine: it converts degrees, units and text to and from whole
 * globe units, joins and tests longitude/latitude rectangles, and computes with vectors,
 * quaternions and matrices on the sphere. A degree has 5,400,000 globe units, so a full turn just
 * fits a signed 32-bit integer; sums and products are therefore formed in wider types and narrowed
 * last. Degrees try fast exact methods before plain long double arithmetic, and the methods must
 * agree to the unit. Points become unit vectors through Point3D and V3D and return through
 * V3DtoPointLL.
 */
#include "AtlasSysUtils.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace {

struct TAtlasUnit
{
    // A factor of 0 marks a unit that can't be converted; GlobeUnitsToUnits tests for it before
    // dividing.
    long double GlobeUnits;
    const char *Abbreviation;
};

// Globe units per unit, in the order of TAtlasUnitTypes. The statute mile is
// about 5,280/6,080 of a nautical mile; Pixel has no fixed factor.
constexpr std::array<TAtlasUnit, kAtlasUnitCount> kUnitTable{{
    {5400000.0L, "D"},
    {90000.0L, "MN"},
    {90000.0L, "NM"},
    {48596.11231101512L, "KM"},
    {78157.89483968144L, "MI"},
    {1500.0L, "S"},
    {250.0L, "T"},
    {15.0L, "H"},
    {1.0L, "T"},
    {48.59611231101512L, "M"},
    {0.48596112311015116L, "CM"},
    {88.8157895905471L, "F"},
    {44.40789479527355L, "YD"},
    {14.802631598424515L, "FT"},
    {1.233552633202043L, "IN"},
    {1.0L, "GU"},
    {0.0L, "PI"},
}};

// The published ellipsoids, semi-major axis in whole globe units (metres
// times 48.596112311, rounded), in the order of TSpheroid.
constexpr std::array<TSpheroidParameters, kSpheroidCount> kSpheroidTable{{
    {309924787, 1.0 / 299.3249646},
    {309953780, 1.0 / 298.25},
    {309916708, 1.0 / 299.1528128},
    {309956035, 1.0 / 294.9786982},
    {309958112, 1.0 / 293.465},
    {309910838, 1.0 / 300.8017},
    {309953780, 1.0 / 298.247167427},
    {309952662, 1.0 / 298.257222101},
    {309955724, 1.0 / 298.3},
    {309959125, 1.0 / 297.0},
    {309964860, 1.0 / 297.0},
    {309957910, 1.0 / 298.3},
    {309953780, 1.0 / 298.25},
    {309954023, 1.0 / 298.3},
    {309953051, 1.0 / 298.25},
    {309952565, 1.0 / 298.26},
    {309952662, 1.0 / 298.257223563},
}};

// Half a turn is 180 * 5,400,000 = 972,000,000 globe units.
constexpr long double kRadiansPerGlobeUnit = kPi / 972000000.0L;

// Half to even, independent of the floating-point environment's rounding mode.
long double RoundHalfEven(long double AValue)
{
    // Rounding down, not towards 0, keeps the rest between 0 and 1 for negative values too: -2.5
    // gives -3 and 0.5.
    const long double floorValue = std::floor(AValue);
    const long double rest = AValue - floorValue;
    if (rest > 0.5L)
        return floorValue + 1.0L;
    if (rest < 0.5L)
        return floorValue;
    // Exactly half way, the even neighbour wins: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. A NaN
    // also ends up here and stays a NaN for the caller to catch.
    return std::fmod(floorValue, 2.0L) == 0.0L ? floorValue : floorValue + 1.0L;
}

std::int32_t RoundToInt32(long double AValue, const char *AWhere)
{
    const long double rounded = RoundHalfEven(AValue);
    // The range is tested after the rounding, as 2,147,483,647.5 only leaves it by being rounded
    // up. The test is written as a negation so that a NaN, for which both comparisons are false,
    // raises as well.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
        throw EMathError(std::string(AWhere) + ": value out of the 32-bit range");
    return static_cast<std::int32_t>(rounded);
}

long double CheckFinite(long double AValue, const char *AWhere)
{
    if (!std::isfinite(AValue))
        throw EMathError(std::string(AWhere) + ": invalid floating-point operation");
    return AValue;
}

} // namespace

EAtlasException::EAtlasException(const QString &AMessage)
    : std::runtime_error(AMessage.toStdString()), FMessage(AMessage)
{}

long double GlobeUnitsPerUnit(TAtlasUnitTypes AUnit)
{
    // The enumeration value is the row number, so the table and TAtlasUnitTypes must keep the same
    // order; at() raises std::out_of_range for a value beyond the last row.
    return kUnitTable.at(static_cast<std::size_t>(AUnit)).GlobeUnits;
}

QString UnitsToStr(TAtlasUnitTypes AUnit)
{
    return QString::fromLatin1(kUnitTable.at(static_cast<std::size_t>(AUnit)).Abbreviation);
}

TAtlasUnitTypes StrToUnits(const QString &AText)
{
    // The first matching row wins: "T" gives the row of 250 globe units, not the later row of 1.
    for (std::size_t i = 0; i < kUnitTable.size(); ++i) {
        if (AText.compare(QLatin1String(kUnitTable[i].Abbreviation), Qt::CaseInsensitive) == 0)
            return static_cast<TAtlasUnitTypes>(i);
    }
    throw EAtlasException(QStringLiteral("StrToUnits: Unknown Unit %1").arg(AText));
}

TSpheroidParameters SpheroidParameters(TSpheroid ASpheroid)
{
    return kSpheroidTable.at(static_cast<std::size_t>(ASpheroid));
}

long double StrToExtended(const QString &AText)
{
    // The pattern comes first because strtold alone would also take leading blanks, hexadecimal
    // numbers, "inf" and "nan".
    static const QRegularExpression kNumber(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (kNumber.match(AText).hasMatch()) {
        const std::string text = AText.toStdString();
        char *end = nullptr;
        const long double value = std::strtold(text.c_str(), &end);
        // strtold follows the decimal point of the C locale; where that is a comma it stops early,
        // and the end test then raises instead of returning the digits before the point. The
        // finite test rejects numbers too large for the type, such as 1e5000.
        if (end == text.c_str() + text.size() && std::isfinite(value))
            return value;
    }
    throw EAtlasException(QStringLiteral("StrToExtended: Conversion failed for %1").arg(AText));
}

namespace {

QString GlobeUnitsField(QChar AField, std::int64_t AValue)
{
    const std::int64_t a = AValue < 0 ? -AValue : AValue;
    const std::int64_t g = a % kGlobeUnitsPerDegree;
    const std::int64_t h = g % kGlobeUnitsPerMinute;
    const auto digits = [](std::int64_t ANumber, int AWidth) {
        return QStringLiteral("%1").arg(ANumber, AWidth, 10, QLatin1Char('0'));
    };
    switch (AField.toUpper().unicode()) {
    case 'D':
        return QString::number(a / kGlobeUnitsPerDegree);
    case 'M':
        return digits(g / kGlobeUnitsPerMinute, 2);
    case 'S':
        return digits(h / kGlobeUnitsPerSecond, 2);
    case 'T':
        return digits((h % kGlobeUnitsPerSecond) / 250, 2);
    case 'U':
        return digits((h % kGlobeUnitsPerSecond) % 250, 2);
    case 'I':
        // A minute divided by 90 globe units gives thousandths of a minute, 0 to 999. This field
        // replaces seconds and their fractions rather than adding to them.
        return digits(h / 90, 3);
    case 'N':
        return AValue < 0 ? QStringLiteral("S") : QStringLiteral("N");
    case 'E':
        return AValue < 0 ? QStringLiteral("W") : QStringLiteral("E");
    default:
        // An unknown letter stands for itself, so "%%" writes a single percent sign.
        return AField;
    }
}

} // namespace

QString GlobeUnitsToStr(std::int32_t AValue, const QString &APattern)
{
    // A negative value needs a minus only if the pattern has no hemisphere letter to show the
    // sign. It is put before the first field, not before the text: "Lat %D" gives "Lat -1".
    bool minusPending = AValue < 0 && !APattern.contains(QLatin1String("%N"), Qt::CaseInsensitive)
                        && !APattern.contains(QLatin1String("%E"), Qt::CaseInsensitive);
    QString result;
    for (qsizetype i = 0; i < APattern.size(); ++i) {
        // A percent sign at the very end has no field letter after it and is copied as it is.
        if (APattern[i] != QLatin1Char('%') || i + 1 == APattern.size()) {
            result += APattern[i];
            continue;
        }
        if (minusPending) {
            result += QLatin1Char('-');
            minusPending = false;
        }
        result += GlobeUnitsField(APattern[++i], AValue);
    }
    return result;
}

bool IsDirectory(const QString &APath)
{
    return QFileInfo(APath).isDir();
}

long double WrapDegrees(long double ADegrees)
{
    // Takes off a single turn, so the result is in range only for inputs from -540 to 540. 190
    // gives -170; 180 and -180 both stay as they are.
    if (ADegrees > 180.0L)
        return ADegrees - 360.0L;
    if (ADegrees < -180.0L)
        return ADegrees + 360.0L;
    return ADegrees;
}

TPointLL PointLL(std::int32_t ALong, std::int32_t ALat)
{
    // Only the longitude is wrapped; a latitude beyond a pole is kept as given.
    return {WrapLongitude(ALong), ALat, 0};
}

TPointLL PointLLH(std::int32_t ALong, std::int32_t ALat, std::int32_t AHeight)
{
    return {WrapLongitude(ALong), ALat, AHeight};
}

TPointDD PointDD(long double ALong, long double ALat, long double AHeight)
{
    return {ALong, ALat, AHeight};
}

TMER MER(std::int32_t ALong, std::int32_t ALat, std::int32_t AWidth, std::int32_t AHeight)
{
    return {ALong, ALat, AWidth, AHeight};
}

namespace {

using TWide = unsigned __int128;

// A product rounded to the extended type's 64 significant bits, to nearest
// and halves to even, as the extended type rounds it.
TWide RoundToSignificand(TWide AProduct)
{
    const auto high = static_cast<std::uint64_t>(AProduct >> 64);
    // A product within 64 bits is already exact.
    if (high == 0)
        return AProduct;
    // The number of bits above the 64 that can be kept; a 65-bit product has high = 1 and drops 1.
    const int drop = 64 - __builtin_clzll(high);
    const TWide half = TWide{1} << (drop - 1);
    const TWide rest = AProduct & ((half << 1) - 1);
    TWide kept = AProduct >> drop;
    // Rounding up may carry into a 65th bit. The wide type holds it, and the shift back still
    // gives the right value.
    if (rest > half || (rest == half && (kept & 1U) != 0))
        ++kept;
    return kept << drop;
}

// The degree conversion below worked out exactly on the value's bits: the
// value is N / 2^s, so every fraction of it is an integer over 2^s and every
// product that the extended type rounds is that integer rounded to 64
// significant bits. The same results as the extended type's arithmetic,
// without its slow truncations. Empty where the value's lowest bit lies below
// 2^-63 (doubles below about 2^-11, extended values of full precision below
// 1) and from 2^63 on.
std::optional<std::int64_t> GlobeUnitsOfBits(std::uint64_t ASignificand, int AShift, bool ANegative)
{
    // The significand must not be 0, for which the count of trailing zeros is undefined; both
    // callers guarantee a set top bit. Taking the zeros off gives the smallest shift: 10.5 becomes
    // n = 21 and shift = 1, that is 21 / 2.
    const int zeros = __builtin_ctzll(ASignificand);
    const std::uint64_t n = ASignificand >> zeros;
    const int shift = AShift - zeros;

    std::int64_t units = 0;
    if (shift <= 0) {
        // A whole number of degrees. The first test keeps the shift count of the second from going
        // negative, and the second turns away values from 2^63 on before the shift below would
        // lose their top bits.
        if (shift < -63 || (n >> (63 + shift)) != 0)
            return std::nullopt;
        units = static_cast<std::int64_t>((n << -shift) % 360) * kGlobeUnitsPerDegree;
    } else if (shift <= 63) {
        // The mask cuts out the fraction, in units of 1/2^shift. For 10.5, whole is 10 and the
        // fraction 1; 1 * 60 = 60, and 60 >> 1 gives 30 minutes with nothing left over. The result
        // is 54,000,000 + 2,700,000 = 56,700,000.
        const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
        const std::uint64_t whole = n >> shift;
        const TWide minutesFull = RoundToSignificand(TWide{n & mask} * 60U);
        // Masking after each step leaves the fraction of a minute, then of a second. The low 64
        // bits are enough for it, as shift is at most 63.
        const TWide secondsFull = RoundToSignificand(TWide{static_cast<std::uint64_t>(minutesFull) & mask} * 60U);
        const TWide restFull =
            RoundToSignificand(TWide{static_cast<std::uint64_t>(secondsFull) & mask} * kGlobeUnitsPerSecond);
        const auto restWhole = static_cast<std::int64_t>(restFull >> shift);
        const std::uint64_t restFraction = static_cast<std::uint64_t>(restFull) & mask;
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        // The last part is rounded half to even, as RoundHalfEven does on the plain path. A rest
        // that rounds up to a whole second needs no carry, since the parts are added as globe
        // units.
        const bool up = restFraction > half || (restFraction == half && (restWhole & 1) != 0);
        // Whole turns are dropped before multiplying, so the sum is at most one full turn and the
        // callers can narrow it to 32 bits.
        units = static_cast<std::int64_t>(whole < 360 ? whole : whole % 360) * kGlobeUnitsPerDegree
                + static_cast<std::int64_t>(minutesFull >> shift) * kGlobeUnitsPerMinute
                + static_cast<std::int64_t>(secondsFull >> shift) * kGlobeUnitsPerSecond + restWhole + (up ? 1 : 0);
    } else {
        return std::nullopt;
    }
    return ANegative ? -units : units;
}

// Zero, subnormal and non-finite values are left to the plain arithmetic.
std::optional<std::int64_t> GlobeUnitsOfExtended(long double ADegrees)
{
    static_assert(std::numeric_limits<long double>::digits == 64, "the x87 extended format");
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &ADegrees, sizeof significand);
    // In this format the sign and the 15-bit exponent follow the 8 bytes of the significand.
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char *>(&ADegrees) + sizeof significand,
                sizeof signAndExponent);
    const int exponent = signAndExponent & 0x7FFF;
    // Unlike a double, this format stores its leading bit, so a normal value must have bit 63 set.
    if (exponent == 0 || exponent == 0x7FFF || (significand >> 63) == 0)
        return std::nullopt;
    // The value is significand * 2^(exponent - 16383 - 63); the shift is that power with its sign
    // turned. For 1.0 it is 63, with a significand of 2^63.
    return GlobeUnitsOfBits(significand, 16383 + 63 - exponent, (signAndExponent & 0x8000) != 0);
}

std::optional<std::int64_t> GlobeUnitsOfDouble(double ADegrees)
{
    static_assert(std::numeric_limits<double>::digits == 53, "the IEEE double format");
    std::uint64_t bits = 0;
    std::memcpy(&bits, &ADegrees, sizeof bits);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    if (exponent == 0 || exponent == 0x7FF)
        return std::nullopt;
    // Adds the leading 1 that a normal double implies but does not store, which also keeps the
    // significand from being 0.
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    return GlobeUnitsOfBits(significand, 1023 + 52 - exponent, (bits >> 63) != 0);
}

} // namespace

std::optional<std::int32_t> TryDDToGlobeUnits(double ADegrees)
{
    // A plain integer, not an optional, from the common case: the optional's
    // parts stored one by one and read as one would stall the processor.
    std::int32_t nearest = 0;
    if (GlobeUnitsOfProduct(ADegrees, nearest))
        return nearest;
    if (const std::optional<std::int64_t> units = GlobeUnitsOfDouble(ADegrees))
        return static_cast<std::int32_t>(*units);
    // The cast chooses the long double overload; without it the function would call itself for
    // ever. The widening is exact.
    return TryDDToGlobeUnits(static_cast<long double>(ADegrees));
}

std::optional<std::int32_t> TryDDToGlobeUnits(long double ADegrees)
{
    if (const std::optional<std::int64_t> units = GlobeUnitsOfExtended(ADegrees))
        return static_cast<std::int32_t>(*units);

    // Every part carries the sign of the value; the final rounding absorbs the
    // binary representation error of the decimal fraction (10.1 gives exactly
    // 54,540,000).
    if (!std::isfinite(ADegrees))
        return std::nullopt;
    const long double whole = std::trunc(ADegrees);
    // The conversion to a 64-bit integer below is undefined from 2^63 on.
    if (std::fabs(whole) >= 9223372036854775808.0L)
        return std::nullopt;
    // The remainder keeps the sign, as the other parts do: -370 gives -10.
    const std::int64_t degrees = static_cast<std::int64_t>(whole) % 360;

    // If the fraction of 10.1 comes out a hair below 0.1, minutes are 5, seconds 59 and the rest
    // rounds to 1,500: 450,000 + 88,500 + 1,500 is again 540,000.
    const long double minutesFull = (ADegrees - whole) * 60.0L;
    const long double minutes = std::trunc(minutesFull);
    const long double secondsFull = (minutesFull - minutes) * 60.0L;
    const long double seconds = std::trunc(secondsFull);
    const long double rest = RoundHalfEven((secondsFull - seconds) * kGlobeUnitsPerSecond);

    const std::int64_t result =
        degrees * kGlobeUnitsPerDegree + static_cast<std::int64_t>(minutes) * kGlobeUnitsPerMinute
        + static_cast<std::int64_t>(seconds) * kGlobeUnitsPerSecond + static_cast<std::int64_t>(rest);
    return static_cast<std::int32_t>(result);
}

std::int32_t DDToGlobeUnits(long double ADegrees)
{
    if (const std::optional<std::int32_t> units = TryDDToGlobeUnits(ADegrees))
        return *units;
    // An empty result has two causes. This call raises for infinities and NaN, so that the line
    // after it is left with finite values that are too large.
    CheckFinite(ADegrees, "DDToGlobeUnits");
    throw EMathError("DDToGlobeUnits: degrees out of the 64-bit range");
}

std::optional<TPointLL> TryDDToPointLL(long double ALong, long double ALat)
{
    const std::optional<std::int32_t> longitude = TryDDToGlobeUnits(ALong);
    const std::optional<std::int32_t> latitude = TryDDToGlobeUnits(ALat);
    // Gives a point only if both coordinates convert; DDToPointLL raises in the same case.
    if (!longitude || !latitude)
        return std::nullopt;
    return PointLL(*longitude, *latitude);
}

TPointLL DDToPointLL(long double ALong, long double ALat)
{
    return PointLL(DDToGlobeUnits(ALong), DDToGlobeUnits(ALat));
}

long double GlobeUnitsToUnits(long double AValue, TAtlasUnitTypes AUnit)
{
    const long double factor = GlobeUnitsPerUnit(AUnit);
    if (factor == 0.0L)
        return AValue;
    return AValue / factor;
}

std::int32_t UnitsToGlobeUnits(long double AValue, TAtlasUnitTypes AUnit)
{
    // Doesn't wrap as the degree conversions do: 398 degrees would be 2,149,200,000 globe units
    // and raises EMathError.
    return RoundToInt32(AValue * GlobeUnitsPerUnit(AUnit), "UnitsToGlobeUnits");
}

std::int32_t LongitudeDistance(std::int32_t A, std::int32_t B)
{
    // Two 32-bit longitudes can lie further apart than 32 bits hold.
    std::int64_t d = static_cast<std::int64_t>(B) - A;
    if (d < 0)
        d = -d;
    // From half a turn on, the way round the other side is taken. Between -175 and 175 degrees,
    // 1,890,000,000 becomes 54,000,000, which is 10 degrees.
    if (d > 971999999)
        d = kFullTurn - d;
    // Equal longitudes count as 1 apart, so longitudes in range never give a distance of 0.
    if (d == 0)
        return 1;
    return static_cast<std::int32_t>(d);
}

bool MERIsEmpty(const TMER &AMER)
{
    // A rectangle with only one side of 0 is a line and does not count as empty.
    return AMER.iWidthX == 0 && AMER.iHeightY == 0;
}

bool LLInMER(const TPointLL &APoint, const TMER &AMER)
{
    const std::int64_t south = AMER.iLatY;
    const std::int64_t north = south + AMER.iHeightY;
    // The edges lie outside, here and for the longitude, so a rectangle without width or height
    // contains no point.
    if (!(south < APoint.iLatY && APoint.iLatY < north))
        return false;
    const std::int64_t west = AMER.iLongX;
    const std::int64_t east = west + AMER.iWidthX;
    const auto inside = [&](std::int64_t ALong) { return west < ALong && ALong < east; };
    if (inside(APoint.iLongX))
        return true;
    // A rectangle across the date line has an east edge beyond half a turn, while the points there
    // have negative longitudes. From 170 degrees with a width of 20, the point at -175 is found as
    // 185.
    return east > kHalfTurn && inside(static_cast<std::int64_t>(APoint.iLongX) + kFullTurn);
}

TMER MERUnion(const TMER &A, const TMER &B)
{
    // An empty rectangle adds nothing; its position would otherwise stretch the union towards it.
    if (MERIsEmpty(A))
        return B;
    if (MERIsEmpty(B))
        return A;

    // Sorted by west edge only, so that the cases below needn't be written for both orders.
    const TMER &east = A.iLongX >= B.iLongX ? A : B;
    const TMER &west = A.iLongX >= B.iLongX ? B : A;
    const std::int64_t hi = east.iLongX, hw = east.iWidthX;
    const std::int64_t lo = west.iLongX, lw = west.iWidthX;

    std::int64_t resultWest = 0;
    std::int64_t resultWidth = 0;
    if (lo >= 0 || hi <= 0) {
        // Both west edges lie on the same side of longitude 0, so the way over the date line
        // needn't be considered.
        resultWest = lo;
        resultWidth = std::max(hi - lo + hw, lw);
    } else if (lo + lw >= hi + hw) {
        // The western rectangle already reaches past the eastern one.
        resultWest = lo;
        resultWidth = lw;
    } else if (lo + kFullTurn - hi <= hw - lw) {
        // The eastern rectangle crosses the date line and holds the western one: the distance from
        // hi on to lo, one turn later, is within the difference of the widths.
        resultWest = hi;
        resultWidth = hw;
    } else {
        // Eastwards across the date line, or directly; a width that overflows
        // the 32-bit range counts as the largest one.
        const std::int64_t across = lo + kFullTurn - hi + lw;
        std::int64_t direct = hi - lo + hw;
        if (direct < 0 || direct > std::numeric_limits<std::int32_t>::max())
            direct = std::numeric_limits<std::int32_t>::max();
        // The narrower way wins. With west edges at -170 and 170 degrees and widths of 10, direct
        // is 350 and across 30, so the union starts at 170.
        if (direct < across) {
            resultWest = lo;
            resultWidth = direct;
        } else {
            resultWest = hi;
            resultWidth = across;
        }
        resultWidth = std::min<std::int64_t>(resultWidth, kFullTurn);
    }

    // Latitudes don't wrap, so the outer edges are enough.
    const std::int64_t south = std::min(A.iLatY, B.iLatY);
    const std::int64_t north =
        std::max(static_cast<std::int64_t>(A.iLatY) + A.iHeightY, static_cast<std::int64_t>(B.iLatY) + B.iHeightY);
    return {static_cast<std::int32_t>(resultWest), static_cast<std::int32_t>(south),
            static_cast<std::int32_t>(resultWidth), static_cast<std::int32_t>(north - south)};
}

TRect PointArrayRect(std::span<const QPoint> APoints)
{
    if (APoints.empty())
        return {};
    // Right and Bottom are the largest coordinates themselves, not one past them; a single point
    // gives a rectangle without extent.
    TRect rect{APoints[0].x(), APoints[0].y(), APoints[0].x(), APoints[0].y()};
    for (const QPoint &point : APoints.subspan(1)) {
        rect.Left = std::min(rect.Left, point.x());
        rect.Top = std::min(rect.Top, point.y());
        rect.Right = std::max(rect.Right, point.x());
        rect.Bottom = std::max(rect.Bottom, point.y());
    }
    return rect;
}

std::int32_t RoundToInt(long double AValue)
{
    return RoundToInt32(AValue, "Round");
}

std::int32_t MulDiv(std::int64_t A, std::int64_t B, std::int64_t C)
{
    // The result -1 stands for a divisor of 0 and for a quotient outside 32 bits, as in the
    // Windows function of this name. It can also be a true quotient, which callers can't tell
    // apart.
    if (C == 0)
        return -1;
    const __int128 product = static_cast<__int128>(A) * B;
    __int128 quotient = product / C;
    const __int128 rest = product % C;
    const __int128 absRest = rest < 0 ? -rest : rest;
    const __int128 absDivisor = C < 0 ? -static_cast<__int128>(C) : C;
    // Rounds halves away from 0: 5 / 2 gives 3 and -5 / 2 gives -3. The direction comes from the
    // signs of the operands, because the cut quotient may be 0, as for -1 / 2.
    if (2 * absRest >= absDivisor)
        quotient += (product < 0) == (C < 0) ? 1 : -1;
    if (quotient < std::numeric_limits<std::int32_t>::min() || quotient > std::numeric_limits<std::int32_t>::max())
        return -1;
    return static_cast<std::int32_t>(quotient);
}
namespace atlas {

std::int32_t IntMin(std::int32_t A, std::int32_t B)
{
    return A < B ? A : B;
}

std::int32_t IntMax(std::int32_t A, std::int32_t B)
{
    return A > B ? A : B;
}

long double ExtMin(long double A, long double B)
{
    return A < B ? A : B;
}

long double ExtMax(long double A, long double B)
{
    return A > B ? A : B;
}

long double Clamp(long double AValue, long double AMin, long double AMax)
{
    // A NaN fails both comparisons and is returned unchanged.
    if (AValue < AMin)
        return AMin;
    if (AValue > AMax)
        return AMax;
    return AValue;
}

int Sign(long double AValue)
{
    // 0 counts as positive; the result is never 0.
    return AValue >= 0.0L ? 1 : -1;
}

long double Tan(long double AAngle)
{
    return std::tan(AAngle);
}

// The library's long double sine and cosine reduce every angle beyond an
// eighth of a turn by their general method for huge angles, many times
// slower than the functions themselves. Map angles are at most a few turns:
// they are reduced here by the nearest multiple q of pi/2, taken in parts of
// 33 bits so that q times each part is exact (Cody and Waite), to within an
// eighth of a turn of 0, and the quadrant is turned back by q mod 4.
void SinCos(long double AAngle, long double &ASin, long double &ACos)
{
    constexpr long double kLargestReduced = 1.0e6L;
    // Up to this limit q stays below 2^20, so its product with a 33-bit part fits the 64-bit
    // significand. The negated test also sends a NaN to the library.
    if (!(std::fabs(AAngle) <= kLargestReduced)) {
        ASin = std::sin(AAngle);
        ACos = std::cos(AAngle);
        return;
    }
    // Double literals: each part is exactly its 33-bit double.
    constexpr long double kQuarterPart1 = 1.57079632673412561417e+00;
    constexpr long double kQuarterPart2 = 6.07710050630396597660e-11;
    constexpr long double kQuarterPart3 = 2.02226624871116645580e-21;
    constexpr long double kQuarterPart4 = 8.47842766036889956997e-32;
    // Any whole q near the quotient will do; the library's rounding is slow.
    const long double quotient = AAngle * (2.0L / kPi);
    const auto q = static_cast<long double>(static_cast<std::int64_t>(quotient + (quotient < 0 ? -0.5L : 0.5L)));
    // The largest part goes first: it cancels most of the angle exactly, and the smaller parts
    // then correct the remainder.
    const long double reduced =
        (((AAngle - q * kQuarterPart1) - q * kQuarterPart2) - q * kQuarterPart3) - q * kQuarterPart4;
    const long double sine = std::sin(reduced);
    const long double cosine = std::cos(reduced);
    // The mask also works for negative q: -1 & 3 is 3. For an angle of 2, q is 1 and reduced about
    // 0.429, so the sine is cos(0.429) = 0.909 and the cosine -sin(0.429) = -0.416.
    switch (static_cast<std::int64_t>(q) & 3) {
    case 0:
        ASin = sine;
        ACos = cosine;
        break;
    case 1:
        ASin = cosine;
        ACos = -sine;
        break;
    case 2:
        ASin = -sine;
        ACos = -cosine;
        break;
    default:
        ASin = -cosine;
        ACos = sine;
        break;
    }
}

long double Hypot(long double AX, long double AY)
{
    const long double x = std::fabs(AX);
    const long double y = std::fabs(AY);
    const long double larger = x > y ? x : y;
    const long double smaller = x > y ? y : x;
    // Also covers two zeros, for which the ratio would be 0 / 0.
    if (smaller == 0.0L)
        return larger;
    // Squaring the ratio, at most 1, instead of the sides avoids an overflow. For 3 and 4 it is
    // 0.75, the root 1.25 and the result 5.
    const long double ratio = smaller / larger;
    return larger * std::sqrt(ratio * ratio + 1.0L);
}

long double ArcTan2(long double AY, long double AX)
{
    return std::atan2(AY, AX);
}

long double ArcSin(long double AX)
{
    // From 1 on the root would be 0 or invalid, so a sine rounded past +-1 gives a quarter turn.
    if (std::fabs(AX) < 1.0L)
        return ArcTan2(AX, std::sqrt(1.0L - AX * AX));
    return Sign(AX) * kPi / 2.0L;
}

long double ArcCos(long double AX)
{
    // A cosine that rounds past +-1 gives 0 or pi instead of an invalid operation.
    const long double rest = 1.0L - AX * AX;
    if (rest > 0.0L)
        return ArcTan2(std::sqrt(rest), AX);
    return AX >= 0.0L ? 0.0L : kPi;
}

long double IntPower(long double ABase, std::int32_t AExponent)
{
    // Widened before the sign is turned, as the lowest 32-bit exponent has no positive
    // counterpart.
    std::uint64_t bits = AExponent < 0 ? -static_cast<std::int64_t>(AExponent) : AExponent;
    long double result = 1.0L;
    long double square = ABase;
    while (bits != 0) {
        // Multiplies in the squares whose bit is set: exponent 13 is binary 1101 and takes the
        // powers 1, 4 and 8.
        if (bits & 1U)
            result *= square;
        square *= square;
        bits >>= 1U;
    }
    // Inverted at the end; a base of 0 gives infinity here, and CheckFinite raises.
    if (AExponent < 0)
        result = 1.0L / result;
    return CheckFinite(result, "IntPower");
}

long double Power(long double ABase, long double AExponent)
{
    // Tested first, so 0 to the power 0 is 1.
    if (AExponent == 0.0L)
        return 1.0L;
    if (ABase == 0.0L && AExponent > 0.0L)
        return 0.0L;
    // Whole exponents avoid the logarithm, which has no value for a negative base. With a
    // fractional exponent such a base gives a NaN, and CheckFinite raises.
    if (std::trunc(AExponent) == AExponent && std::fabs(AExponent) <= 2147483647.0L)
        return IntPower(ABase, static_cast<std::int32_t>(AExponent));
    return CheckFinite(std::exp(AExponent * std::log(ABase)), "Power");
}

} // namespace atlas

TPoint3D Point3D(double ALong, double ALat, double AHeight)
{
    const long double r = AHeight + kSphereRadius;
    const long double longitude = ALong * kRadiansPerGlobeUnit;
    const long double latitude = ALat * kRadiansPerGlobeUnit;
    long double sinLong = 0, cosLong = 0, sinLat = 0, cosLat = 0;
    atlas::SinCos(longitude, sinLong, cosLong);
    atlas::SinCos(latitude, sinLat, cosLat);
    // X points to 90 degrees east, Y to the north pole and Z to longitude 0 on the equator;
    // V3DtoPointLL relies on these axes. The height lengthens the radius.
    return {RoundToInt32(sinLong * cosLat * r, "Point3D"), RoundToInt32(sinLat * r, "Point3D"),
            RoundToInt32(cosLong * cosLat * r, "Point3D")};
}

TV3D V3D(long double AX, long double AY, long double AZ)
{
    TV3D vec{AX, AY, AZ};
    V3DNormalize(vec);
    return vec;
}

void V3DNormalize(TV3D &AVec)
{
    const long double squared = AVec.X * AVec.X + AVec.Y * AVec.Y + AVec.Z * AVec.Z;
    // A vector shorter than about 0.00001 is left as it is rather than divided by a length near 0,
    // so a result of V3D is not of unit length in that case.
    if (squared < 1e-10L)
        return;
    const long double length = std::sqrt(squared);
    AVec.X /= length;
    AVec.Y /= length;
    AVec.Z /= length;
}

TV3D PointLLToV3D(const TPointLL &APoint)
{
    // The direction comes from coordinates rounded to whole globe units, and the height is lost
    // when the vector is normalized.
    const TPoint3D p = Point3D(APoint.iLongX, APoint.iLatY, APoint.iHeightZ);
    return V3D(p.iWorldX, p.iWorldY, p.iWorldZ);
}

TPointLL V3DtoPointLL(const TV3D &AVec)
{
    // On the meridians 90 degrees east and west (Z exactly 0) the arc tangent
    // still gives the right longitude; only at a pole, where every longitude
    // is the same point, is it set to 0.
    TPointLL result;
    if (AVec.X != 0.0L || AVec.Z != 0.0L)
        result.iLongX = static_cast<std::int32_t>(std::trunc(atlas::ArcTan2(AVec.X, AVec.Z) * kGlobeUnitsPerRadian));
    // Takes the latitude from Y alone, so the vector has to be of unit length. Both angles are cut
    // towards 0, not rounded.
    result.iLatY = static_cast<std::int32_t>(std::trunc(atlas::ArcSin(AVec.Y) * kGlobeUnitsPerRadian));
    return result;
}

long double V3DDot(const TV3D &A, const TV3D &B)
{
    return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

TV3D V3DCross(const TV3D &A, const TV3D &B)
{
    // V3D normalizes the product, so its length no longer tells the sine of the angle between A
    // and B.
    return V3D(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X);
}

TV3D V3DMatrixMul(const TMatrix &AMatrix, const TV3D &AVec)
{
    const TMatrix &m = AMatrix;
    // The matrix is stored row by row. As the result is normalized, a positive factor from
    // MatrixScale normally has no effect on it.
    return V3D(m[0] * AVec.X + m[1] * AVec.Y + m[2] * AVec.Z, m[3] * AVec.X + m[4] * AVec.Y + m[5] * AVec.Z,
               m[6] * AVec.X + m[7] * AVec.Y + m[8] * AVec.Z);
}

TQuat AxisAngleToQuat(const TV3D &AAxis, long double AAngle)
{
    const long double s = std::sin(AAngle / 2.0L);
    // The angle is in radians, and the axis must be of unit length for the quaternion to be one
    // too.
    return {s * AAxis.X, s * AAxis.Y, s * AAxis.Z, std::cos(AAngle / 2.0L)};
}

TQuat EulerToQuat(long double A, long double B, long double C)
{
    const long double degree = kPi / 180.0L;
    long double sx, cx, sy, cy, sz, cz;
    // The angles are in degrees, and A enters as its supplement: A = 180 with B = C = 0 gives no
    // turn, while three zeros give half a turn about X.
    atlas::SinCos((kPi - A * degree) / 2.0L, sx, cx);
    atlas::SinCos(B * degree / 2.0L, sy, cy);
    atlas::SinCos(C * degree / 2.0L, sz, cz);
    return {cy * sx * cz - sy * cx * sz, cy * sx * sz + sy * cx * cz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

TMatrix QuatToMatrix(const TQuat &AQuat)
{
    const long double x = AQuat.X, y = AQuat.Y, z = AQuat.Z, w = AQuat.W;
    // Holds for a unit quaternion. V3DMatrixMul with this matrix turns against the quaternion's
    // own sense: a positive quarter turn about Z takes the X axis to minus Y. MatrixTranspose
    // gives the opposite turn.
    return {1.0L - 2.0L * (y * y + z * z), 2.0L * (x * y + z * w),        2.0L * (x * z - y * w),
            2.0L * (x * y - z * w),        1.0L - 2.0L * (x * x + z * z), 2.0L * (y * z + x * w),
            2.0L * (x * z + y * w),        2.0L * (y * z - x * w),        1.0L - 2.0L * (x * x + y * y)};
}

void MatrixScale(TMatrix &AMatrix, long double AFactor)
{
    for (long double &element : AMatrix)
        element *= AFactor;
}

TMatrix MatrixTranspose(const TMatrix &AMatrix)
{
    // Built in a new matrix, since writing in place would overwrite elements still to be read. For
    // a pure rotation the transpose is also the inverse; after MatrixScale it generally isn't.
    TMatrix result{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            result[row * 3 + column] = AMatrix[column * 3 + row];
    }
    return result;
}
