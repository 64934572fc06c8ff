#include "mtGlobeCalcUtil.h"

#include "GlobeUtils.h"
#include "mtGlobeSECAPolygonUtil.h"
#include "mtGlobeUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace {

constexpr int kMaxBisectionDepth = 100;
constexpr long double kApproximation = 1e-4L;
constexpr long double kKilometresPerNauticalMile = 1852.0L / 1000.0L;
constexpr long double kKilometresPerStatuteMile = 1.609344L;
// Way points on these meridians are moved this far off them before measuring.
constexpr double kMeridian90 = 90.0;
constexpr double kOffMeridian90 = 90.0000001;

constexpr double kTwoPiD = 2.0 * static_cast<double>(kPi);
constexpr double kRadiansPerDegreeD = static_cast<double>(kPi) / 180.0;

// [0, 2 pi), the modulo taken with the floor of the quotient. Within six
// radians of 0 the floor is known without the quotient, 0 above and -1
// below, wherever the quotient does not underflow to 0.
double Turns(double AAngle)
{
    constexpr double kNoZeroQuotient = 1e-300;
    if (AAngle >= kNoZeroQuotient && AAngle <= 6.0)
        return AAngle;
    if (AAngle <= -kNoZeroQuotient && AAngle >= -6.0)
        return AAngle + kTwoPiD;
    return AAngle - kTwoPiD * std::floor(AAngle / kTwoPiD);
}

// What the rhumb line takes of one of its ends, worked out once for the
// lines that start and end there: the longitude and latitude in radians and
// the sine of the latitude.
struct TRhumbEnd
{
    double Lambda;
    double Phi;
    double SinPhi;
    bool AtPole;
};

// None for a latitude beyond a pole or a coordinate that is not finite.
std::optional<TRhumbEnd> RhumbEndOf(long double ALon, long double ALat)
{
    if (!std::isfinite(ALon) || !std::isfinite(ALat) || std::fabs(ALat) > 90.0L)
        return std::nullopt;
    const double phi = static_cast<double>(ALat) * kRadiansPerDegreeD;
    return TRhumbEnd{static_cast<double>(ALon) * kRadiansPerDegreeD, phi, std::sin(phi), std::fabs(ALat) == 90.0L};
}

std::optional<TRhumbEnd> RhumbEndOf(const TPointLL &APoint)
{
    return RhumbEndOf(GlobeUnitsToDD(APoint.iLongX), GlobeUnitsToDD(APoint.iLatY));
}

// Below kSmallAngle a quotient has its inverse hyperbolic tangent from a
// short series that leaves out terms below a rounding.
double AtanhOfSmall(double AValue)
{
    const double v2 = AValue * AValue;
    return AValue * (1.0 + v2 * (1.0 / 3.0 + v2 * (1.0 / 5.0 + v2 * (1.0 / 7.0 + v2 * (1.0 / 9.0)))));
}

// The difference of the Mercator latitudes of two ends off the poles, as the
// inverse hyperbolic tangent of (sin phi2 - sin phi1) / (1 - sin phi1 sin phi2),
// the difference of the sines as a product. Where the quotient is small its
// tangent is well conditioned, and the series stand in for the library's
// sine and inverse hyperbolic tangent at a rounding's difference. Near 1
// (towards a pole) the tangent turns a rounding of the quotient into far
// more, so every other quotient is taken with the library's functions, the
// same value to the last bit however the short legs are taken.
double MercatorLatitudeDifference(const TRhumbEnd &AFrom, const TRhumbEnd &ATo, double ADeltaPhi)
{
    const double half = ADeltaPhi / 2.0;
    const double cosMiddle = std::cos((AFrom.Phi + ATo.Phi) / 2.0);
    const double sinProduct = 1.0 - AFrom.SinPhi * ATo.SinPhi;
    if (std::fabs(half) < kSmallAngle) {
        const double quotient = 2.0 * SinOfSmallAngle(half) * cosMiddle / sinProduct;
        if (std::fabs(quotient) < kSmallAngle)
            return AtanhOfSmall(quotient);
    }
    return std::atanh(2.0 * std::sin(half) * cosMiddle / sinProduct);
}

// The rhumb-line distance in nautical miles on the rhumb line's sphere.
//
// The difference of the Mercator latitudes, ln(tan(phi2/2 + pi/4) /
// tan(phi1/2 + pi/4)), is taken as the inverse hyperbolic tangent of
// (sin phi2 - sin phi1) / (1 - sin phi1 sin phi2), the difference of the
// sines as a product: the same value, but exact to the last digits however
// close the two latitudes lie, where the quotient of tangents loses them on a
// leg that runs nearly east or west. A pole is reached due north or south.
long double RhumbLineNauticalMiles(const TRhumbEnd &AFrom, const TRhumbEnd &ATo)
{
    const double deltaPhi = ATo.Phi - AFrom.Phi;
    double q = 0.0;
    if (deltaPhi == 0.0) {
        q = std::cos(AFrom.Phi);
    } else if (!AFrom.AtPole && !ATo.AtPole) {
        const double deltaPsi = MercatorLatitudeDifference(AFrom, ATo, deltaPhi);
        q = std::isfinite(deltaPsi) ? deltaPhi / deltaPsi : 0.0;
    }
    const double east = Turns(ATo.Lambda - AFrom.Lambda);
    const double west = Turns(AFrom.Lambda - ATo.Lambda);
    const double deltaLambda = east < west ? east : west;
    return std::sqrt(q * q * deltaLambda * deltaLambda + deltaPhi * deltaPhi) * TmtGlobeCalcUtil::kRhumbLineRadius;
}

long double RhumbLineNauticalMiles(const std::optional<TRhumbEnd> &AFrom, const std::optional<TRhumbEnd> &ATo)
{
    return AFrom && ATo ? RhumbLineNauticalMiles(*AFrom, *ATo) : 0.0L;
}

long double RhumbLineNauticalMiles(long double ALon1, long double ALat1, long double ALon2, long double ALat2)
{
    return RhumbLineNauticalMiles(RhumbEndOf(ALon1, ALat1), RhumbEndOf(ALon2, ALat2));
}

long double RhumbLineNauticalMiles(const TPointLL &AFrom, const TPointLL &ATo)
{
    return RhumbLineNauticalMiles(RhumbEndOf(AFrom), RhumbEndOf(ATo));
}

// A distance in globe units in AUnits, rounded to 10 decimals; 0 on any failure.
long double RoundedUnits(long double AGlobeUnits, TAtlasUnitTypes AUnits)
{
    return TmtGlobeUtils::TryDecimalPlaces(GlobeUnitsToUnits(AGlobeUnits, AUnits), 10).value_or(0.0L);
}

// The WGS84 distance of two map points rounded to 10 decimals; 0 on any failure.
long double GreatCircle(const TEllipsoidEnd &AFrom, const TEllipsoidEnd &ATo, TAtlasUnitTypes AUnits)
{
    return RoundedUnits(EllipsoidDistance(AFrom, ATo, TSpheroid::WGS84), AUnits);
}

// RoundedUnits in nautical miles for the split, which rounds most legs of a
// route: the same steps in the extended type, inline, with the whole number
// found by adding and taking off 2^63, which leaves no fraction and rounds
// as the conversion to a whole number does (to the nearest, halves to
// even). Values the sum cannot take (negative, 2^63 and more, not numbers)
// go the general way.
long double RoundedNauticalMiles(long double AGlobeUnits)
{
    constexpr long double kGlobeUnitsPerNauticalMile = kGlobeUnitsPerMinute;
    constexpr long double kScale = 1e10L;
    constexpr long double kNoFraction = 9223372036854775808.0L;
    const long double scaled = AGlobeUnits / kGlobeUnitsPerNauticalMile * kScale;
    if (!(scaled >= 0.0L && scaled < kNoFraction - 1.0L))
        return RoundedUnits(AGlobeUnits, TAtlasUnitTypes::NauticalMile);
    return (scaled + kNoFraction - kNoFraction) / kScale;
}

long double GreatCircleNauticalMiles(const TEllipsoidEnd &AFrom, const TEllipsoidEnd &ATo)
{
    return RoundedNauticalMiles(EllipsoidDistance(AFrom, ATo, TSpheroid::WGS84));
}

TEllipsoidEnd EndOf(const TPointLL &APoint)
{
    return {APoint, TSpheroid::WGS84};
}

long double GreatCircle(const TPointLL &AFromLL, const TPointLL &AToLL, TAtlasUnitTypes AUnits)
{
    return GreatCircle(EndOf(AFromLL), EndOf(AToLL), AUnits);
}

// Decimal degrees become map points the one way every formula here takes;
// a coordinate that is not finite has none.
std::optional<TPointLL> MapPoint(long double ALon, long double ALat)
{
    return TmtGlobeUtils::TryDecimalToPointLL(ALon, ALat);
}

std::optional<TPointLL> MapPoint(double ALon, double ALat)
{
    return TmtGlobeUtils::TryGeoPointToPointLL({ALon, ALat});
}

// What the veer points of a leg need of one of its ends, worked out once for
// both legs that meet there. The ellipsoid terms are worked out only for a
// leg whose length decides on its pieces.
struct TVeerEnd
{
    explicit TVeerEnd(const TPointLL &APoint) : Point(APoint), Circle(APoint) {}

    const TEllipsoidEnd &Ellipsoid() const
    {
        if (!FEllipsoid)
            FEllipsoid = EndOf(Point);
        return *FEllipsoid;
    }

    TPointLL Point;
    TGreatCircleEnd Circle;

private:
    mutable std::optional<TEllipsoidEnd> FEllipsoid;
};

// The same with the rhumb-line terms of the end's own veer point, which the
// legs on both sides share where each is one piece long.
struct TMeasuredVeerEnd : TVeerEnd
{
    explicit TMeasuredVeerEnd(const TPointLL &APoint)
        : TVeerEnd(APoint), Rhumb(Circle.AtStart() ? RhumbEndOf(*Circle.AtStart()) : std::nullopt)
    {}

    std::optional<TRhumbEnd> RhumbAt(const TPointLL &AVeerPoint) const
    {
        const std::optional<TPointLL> &own = Circle.AtStart();
        return own && *own == AVeerPoint ? Rhumb : RhumbEndOf(AVeerPoint);
    }

    std::optional<TRhumbEnd> Rhumb;
};

// A leg of one piece runs from fraction 0 to 1: its veer points are those of its ends.
void OnePiece(const TGreatCircleEnd &AFrom, const TGreatCircleEnd &ATo, std::vector<TPointLL> &APoints)
{
    const auto [start, end] = TGreatCircle::Ends(AFrom, ATo);
    APoints.assign({start, end});
}

// The veer points of a leg of ALength nautical miles, into APoints: the
// great-circle points at every AInterval nautical miles from the start and
// the end. Piece k runs from point k to point k + 1. None for identical ends
// or an interval below 1.
void VeerPoints(const TGreatCircleEnd &AFrom, const TGreatCircleEnd &ATo, long double ALength, int AInterval,
                std::vector<TPointLL> &APoints)
{
    APoints.clear();
    if (AInterval <= 0 || !(ALength > 0.0L))
        return;
    const long double pieces = std::ceil(ALength / AInterval);
    if (pieces == 1.0L && AInterval / ALength >= 1.0L) {
        OnePiece(AFrom, ATo, APoints);
        return;
    }
    const TGreatCircle circle(AFrom, ATo);
    APoints.reserve(static_cast<std::size_t>(pieces) + 1);
    for (long double k = 0.0L; k <= pieces; k += 1.0L)
        APoints.push_back(circle.Point(std::min(k * AInterval / ALength, 1.0L)));
}

std::vector<TPointLL> VeerPoints(const TPointLL &AFromLL, const TPointLL &AToLL, long double ALength, int AInterval)
{
    std::vector<TPointLL> points;
    VeerPoints(TGreatCircleEnd(AFromLL), TGreatCircleEnd(AToLL), ALength, AInterval, points);
    return points;
}

// Whether a leg is one piece for certain, its length on the ellipsoid above 0
// and no longer than AInterval nautical miles, without that length. It is no
// longer than the way along the start's meridian and then along the end's
// parallel, on which no radius of curvature exceeds the polar one, a^2 / b,
// so no longer than that radius times the two differences in radians; a
// margin covers the arithmetic of both. It is above 0 when the latitudes
// differ, by the meridian's least radius of curvature, and when only the
// longitudes differ away from the poles, by the chord along the parallel.
bool SurelyOnePiece(const TPointLL &AFrom, const TPointLL &ATo, int AInterval)
{
    static const double kNauticalMilesPerUnit = [] {
        const TSpheroidParameters wgs84 = SpheroidParameters(TSpheroid::WGS84);
        const long double polarRadius = wgs84.SemiMajorAxis / (1.0L - wgs84.Flattening);
        return static_cast<double>(GlobeUnitsToUnits(polarRadius, TAtlasUnitTypes::NauticalMile) * kPi / kHalfTurn);
    }();
    constexpr double kMargin = 1.01;
    constexpr std::int32_t kPolarCap = kQuarterTurn - kQuarterTurn / 90;
    if (std::abs(AFrom.iLatY) > kQuarterTurn || std::abs(ATo.iLatY) > kQuarterTurn)
        return false;
    const std::int64_t latitudes = std::llabs(static_cast<std::int64_t>(ATo.iLatY) - AFrom.iLatY);
    std::int64_t longitudes = std::llabs((static_cast<std::int64_t>(ATo.iLongX) - AFrom.iLongX) % kFullTurn);
    if (longitudes > kHalfTurn)
        longitudes = kFullTurn - longitudes;
    if (latitudes == 0 && (longitudes == 0 || std::abs(AFrom.iLatY) > kPolarCap))
        return false;
    return static_cast<double>(latitudes + longitudes) * kNauticalMilesPerUnit * kMargin <= AInterval;
}

// The veer points of a leg between two ends, into APoints, as VeerPoints of
// the leg's length gives them.
void VeerPoints(const TVeerEnd &AFrom, const TVeerEnd &ATo, int AInterval, std::vector<TPointLL> &APoints)
{
    // Most legs of a route are.
    if (AInterval > 0 && SurelyOnePiece(AFrom.Point, ATo.Point, AInterval)) {
        OnePiece(AFrom.Circle, ATo.Circle, APoints);
        return;
    }
    VeerPoints(AFrom.Circle, ATo.Circle,
               AInterval > 0 ? GreatCircle(AFrom.Ellipsoid(), ATo.Ellipsoid(), TAtlasUnitTypes::NauticalMile) : 0.0L,
               AInterval, APoints);
}

// The sum of the rhumb lines between the veer points, in nautical miles;
// AVeerPoints is working space. Each veer point's terms are worked out once,
// for the piece it ends and the piece it starts.
long double RhumbThroughVeerPoints(const TMeasuredVeerEnd &AFrom, const TMeasuredVeerEnd &ATo, int AInterval,
                                   std::vector<TPointLL> &AVeerPoints)
{
    // Most legs of a route are one piece, from the one end's own veer point
    // to the other's, which need no working space.
    if (AInterval > 0 && SurelyOnePiece(AFrom.Point, ATo.Point, AInterval)) {
        const auto [start, end] = TGreatCircle::Ends(AFrom.Circle, ATo.Circle);
        return RhumbLineNauticalMiles(AFrom.RhumbAt(start), ATo.RhumbAt(end));
    }
    VeerPoints(AFrom, ATo, AInterval, AVeerPoints);
    if (AVeerPoints.size() < 2)
        return 0.0L;
    long double sum = 0.0L;
    std::optional<TRhumbEnd> from = AFrom.RhumbAt(AVeerPoints.front());
    for (std::size_t k = 1; k < AVeerPoints.size(); ++k) {
        const std::optional<TRhumbEnd> to =
            k + 1 == AVeerPoints.size() ? ATo.RhumbAt(AVeerPoints[k]) : RhumbEndOf(AVeerPoints[k]);
        sum += RhumbLineNauticalMiles(from, to);
        from = to;
    }
    return sum;
}

long double RhumbThroughVeerPoints(const TPointLL &AFromLL, const TPointLL &AToLL, int AInterval)
{
    std::vector<TPointLL> veerPoints;
    return RhumbThroughVeerPoints(TMeasuredVeerEnd(AFromLL), TMeasuredVeerEnd(AToLL), AInterval, veerPoints);
}

// Appends the start and end of every veer-point piece of the leg; AVeerPoints
// is working space.
void AppendVeerPieces(const TVeerEnd &AFrom, const TVeerEnd &ATo, int AInterval, std::vector<TPointLL> &AVeerPoints,
                      std::vector<TGeoPoint> &APieces)
{
    VeerPoints(AFrom, ATo, AInterval, AVeerPoints);
    for (std::size_t k = 1; k < AVeerPoints.size(); ++k) {
        APieces.push_back(TmtGlobeUtils::PointLLToGeoPoint(AVeerPoints[k - 1]));
        APieces.push_back(TmtGlobeUtils::PointLLToGeoPoint(AVeerPoints[k]));
    }
}

template <typename TPoint>
TPointLL MapPointOf(const TPoint &APoint)
{
    return TmtGlobeUtils::GeoPointToPointLL({APoint.Longitude, APoint.Latitude});
}

bool SamePlace(const TPointLL &A, const TPointLL &B)
{
    return A.iLongX == B.iLongX && A.iLatY == B.iLatY;
}

void MoveOffMeridian90(_WAYPOINT &AWayPoint)
{
    if (AWayPoint.Longitude == kMeridian90)
        AWayPoint.Longitude = kOffMeridian90;
    else if (AWayPoint.Longitude == -kMeridian90)
        AWayPoint.Longitude = -kOffMeridian90;
}

template <typename TFrom, typename TTo>
long double Stretch(const TFrom &AFrom, const TTo &ATo, bool ARhumbline, TAtlasUnitTypes AUnits)
{
    return ARhumbline ? TmtGlobeCalcUtil::GetRhumbLineDistance(AFrom.Longitude, AFrom.Latitude, ATo.Longitude,
                                                               ATo.Latitude, AUnits)
                      : TmtGlobeCalcUtil::GetGreatCircleDistance(AFrom.Longitude, AFrom.Latitude, ATo.Longitude,
                                                                 ATo.Latitude, AUnits);
}

enum class TSplitLengthSide { Shorter, Close, Longer };

// Which side of the great-circle split length the pair lies on, from its
// distance on the sphere of the mean radius: the ellipsoid's radii of
// curvature lie within 0.6 % of that radius (the meridian's at the equator
// is the farthest), so outside a band of 1 % either way the sphere's answer
// is the ellipsoid's.
template <typename TPoint>
TSplitLengthSide SideOfSplitLength(const TPoint &AFrom, const TPoint &ATo)
{
    constexpr double kMeanRadiusNauticalMiles = 6371008.8 / 1852.0;
    constexpr double kRadians = 3.14159265358979323846 / 180.0;
    const double split = static_cast<double>(TmtGlobeCalcUtil::kGreatCircleSplitLength);
    // The formula below never exceeds 2 asin(a / 2) for a the sum of the two
    // differences in radians (each squared sine at most its angle squared,
    // each cosine at most 1), and that lies within 0.1 % of a while a stays
    // under 50 nautical miles: most pairs of a route are settled without
    // any trigonometry.
    const double bound = (std::fabs(ATo.Latitude - AFrom.Latitude) + std::fabs(ATo.Longitude - AFrom.Longitude))
                         * kRadians * kMeanRadiusNauticalMiles;
    if (bound < split * 0.99 * 0.999)
        return TSplitLengthSide::Shorter;
    const double sinHalfLat = std::sin((ATo.Latitude - AFrom.Latitude) * kRadians / 2.0);
    const double sinHalfLon = std::sin((ATo.Longitude - AFrom.Longitude) * kRadians / 2.0);
    const double h =
        sinHalfLat * sinHalfLat
        + std::cos(AFrom.Latitude * kRadians) * std::cos(ATo.Latitude * kRadians) * sinHalfLon * sinHalfLon;
    const double sphere = 2.0 * kMeanRadiusNauticalMiles * std::asin(std::sqrt(std::min(1.0, h)));
    if (sphere < split * 0.99)
        return TSplitLengthSide::Shorter;
    if (sphere > split * 1.01)
        return TSplitLengthSide::Longer;
    return TSplitLengthSide::Close;
}

// The length inside the areas along consecutive points (way points or veer
// points), each pair split at the area borders.
template <typename TPoint>
long double SecaDistanceAlong(const std::vector<TPoint> &APoints, const TSecaPolygonSet &AAreas, TSecaEdgeCells &ACells,
                              bool ARhumbline, TAtlasUnitTypes AUnits)
{
    if (APoints.size() < 2)
        return 0.0L;
    long double total = 0.0L;
    TSecaLegSplitter splitter(AAreas, ACells);
    TGeoPointsForSeca split;
    TSecaLegEnd fromLL(MapPointOf(APoints.front()));
    // The ellipsoid terms of the leg's start when the leg before needed them.
    std::optional<TEllipsoidEnd> fromEnd;
    // A leg's work is long enough that the processor reaches the next way
    // point only when it needs it: it is fetched a few legs ahead.
    constexpr std::size_t kFetchAhead = 4;
    for (std::size_t i = 1; i < APoints.size(); ++i) {
        const TPoint &from = APoints[i - 1];
        const TPoint &to = APoints[i];
        if (i + kFetchAhead < APoints.size())
            __builtin_prefetch(&APoints[i + kFetchAhead]);
        const TSecaLegEnd toLL(MapPointOf(to));
        const TSecaLegEnd legFromLL = std::exchange(fromLL, toLL);
        std::optional<TEllipsoidEnd> legFromEnd = std::exchange(fromEnd, std::nullopt);
        if (SamePlace(legFromLL.Point, toLL.Point))
            continue;

        std::optional<long double> greatCircle;
        const auto ellipsoidLength = [&] {
            if (!legFromEnd)
                legFromEnd = EndOf(legFromLL.Point);
            fromEnd = EndOf(toLL.Point);
            greatCircle = GreatCircleNauticalMiles(*legFromEnd, *fromEnd);
            return *greatCircle;
        };
        // The whole pair, measured as the route's own length measures it.
        const auto wholePair = [&] {
            if (ARhumbline || AUnits != TAtlasUnitTypes::NauticalMile)
                return Stretch(from, to, ARhumbline, AUnits);
            return greatCircle ? *greatCircle : ellipsoidLength();
        };
        // The sphere settles the side of the split length for all but the
        // pairs close to it; only those are measured on the ellipsoid.
        const TSplitLengthSide side = ARhumbline ? TSplitLengthSide::Shorter : SideOfSplitLength(from, to);
        // Far from every area the pair splits into two points outside. A
        // straight pair is left to the splitter, whose grid of every border
        // passes it by as soon; the test spares a pair near the split length
        // its length on the ellipsoid.
        if (side != TSplitLengthSide::Shorter
            && !AAreas.MayMeet({from.Longitude, from.Latitude}, {to.Longitude, to.Latitude}))
            continue;
        const bool straightLine =
            side == TSplitLengthSide::Shorter
            || (side == TSplitLengthSide::Close && ellipsoidLength() < TmtGlobeCalcUtil::kGreatCircleSplitLength);
        if (straightLine) {
            if (const std::optional<bool> inside = splitter.SideOfBorderFreeLeg(legFromLL, toLL)) {
                if (*inside)
                    total += wholePair();
                continue;
            }
        }
        split.clear();
        splitter.Walk(legFromLL, toLL, split, TAtlasUnitTypes::NauticalMile, 0, straightLine);
        if (split.size() <= 2) {
            if (split.front().Seca)
                total += wholePair();
            continue;
        }
        for (std::size_t j = 0; j + 2 < split.size(); ++j) {
            if (split[j].Seca)
                total += Stretch(split[j], split[j + 1], ARhumbline, AUnits);
        }
        if (split.back().Seca)
            total += Stretch(split[split.size() - 2], split.back(), ARhumbline, AUnits);
    }
    return TmtGlobeUtils::DecimalPlaces(total, 4);
}

// The areas of the last split on this thread, made ready for tests with
// their grids of cells: the rows of a table and the redraws of a route split
// at the same areas again and again. The list only refers to its polygons,
// so the cache keeps their vertices and is used only while every polygon
// holds the same vertices, bit for bit.
struct TPreparedAreas
{
    std::vector<std::optional<TGeoPolygon>> Source;
    std::optional<TSecaPolygonSet> Set;
    std::optional<TSecaEdgeCells> Cells;

    bool MadeFrom(const TmtPolygonList &AList) const
    {
        if (!Set || Source.size() != AList.size())
            return false;
        for (std::size_t i = 0; i < AList.size(); ++i) {
            const TGeoPolygon *const polygon = AList[i].Polygon;
            const std::optional<TGeoPolygon> &kept = Source[i];
            if (!polygon || !kept) {
                if (polygon || kept)
                    return false;
                continue;
            }
            // An empty polygon may hold no storage to compare.
            if (polygon->size() != kept->size()
                || (!polygon->empty()
                    && std::memcmp(polygon->data(), kept->data(), polygon->size() * sizeof(TGeoPoint)) != 0))
                return false;
        }
        return true;
    }

    void Make(const TmtPolygonList &AList)
    {
        Cells.reset();
        Set.reset();
        Source.clear();
        for (const TmtPolygonListItem &item : AList)
            Source.push_back(item.Polygon ? std::optional(*item.Polygon) : std::nullopt);
        Set.emplace(AList);
        Cells.emplace(*Set);
    }
};

static_assert(sizeof(TGeoPoint) == 2 * sizeof(double), "vertices compared as their bytes");

TPreparedAreas &PreparedAreas(const TmtPolygonList &AList)
{
    thread_local TPreparedAreas prepared;
    if (!prepared.MadeFrom(AList))
        prepared.Make(AList);
    return prepared;
}

} // namespace

long double TmtGlobeCalcUtil::GetGreatCircleDistance(long double Lon1, long double Lat1, long double Lon2,
                                                     long double Lat2, TAtlasUnitTypes Units)
{
    const std::optional<TPointLL> from = MapPoint(Lon1, Lat1);
    const std::optional<TPointLL> to = MapPoint(Lon2, Lat2);
    return from && to ? GreatCircle(*from, *to, Units) : 0.0L;
}

long double TmtGlobeCalcUtil::GetRhumbLineDistance(long double Lon1, long double Lat1, long double Lon2,
                                                   long double Lat2, TAtlasUnitTypes Units)
{
    return GetReCalcForUnitType(RhumbLineNauticalMiles(Lon1, Lat1, Lon2, Lat2), Units);
}

long double TmtGlobeCalcUtil::GetRhumbLineDistanceWithInterval(long double Lon1, long double Lat1, long double Lon2,
                                                               long double Lat2, TAtlasUnitTypes Units, int Interval)
{
    const std::optional<TPointLL> from = MapPoint(Lon1, Lat1);
    const std::optional<TPointLL> to = MapPoint(Lon2, Lat2);
    return from && to ? GetReCalcForUnitType(RhumbThroughVeerPoints(*from, *to, Interval), Units) : 0.0L;
}

long double TmtGlobeCalcUtil::GetDistanceLLToLL(const TPointLL &FromPoint, const TPointLL &ToPoint, bool Rhumbline,
                                                TAtlasUnitTypes Units, int VeerPointInterval)
{
    // Map points read as degrees become the same map points again, so the
    // formulas that start from map points take them as they are.
    if (!Rhumbline)
        return GreatCircle(FromPoint, ToPoint, Units);
    if (VeerPointInterval != 0)
        return GetReCalcForUnitType(RhumbThroughVeerPoints(FromPoint, ToPoint, VeerPointInterval), Units);
    return GetRhumbLineDistance(GlobeUnitsToDD(FromPoint.iLongX), GlobeUnitsToDD(FromPoint.iLatY),
                                GlobeUnitsToDD(ToPoint.iLongX), GlobeUnitsToDD(ToPoint.iLatY), Units);
}

long double TmtGlobeCalcUtil::GetDistanceLLToLL(long double FromLon, long double FromLat, long double ToLon,
                                                long double ToLat, bool Rhumbline, TAtlasUnitTypes Units,
                                                int VeerPointInterval)
{
    if (!Rhumbline)
        return GetGreatCircleDistance(FromLon, FromLat, ToLon, ToLat, Units);
    if (VeerPointInterval != 0)
        return GetRhumbLineDistanceWithInterval(FromLon, FromLat, ToLon, ToLat, Units, VeerPointInterval);
    return GetRhumbLineDistance(FromLon, FromLat, ToLon, ToLat, Units);
}

long double TmtGlobeCalcUtil::GetDistanceByWaypoints(std::vector<_WAYPOINT> &WayPoints, bool Rhumbline,
                                                     int VeerPointInterval, TAtlasUnitTypes Units)
{
    if (WayPoints.size() < 2)
        return 0.0L;
    // Each way point becomes a map point once, and its ellipsoid terms, or
    // its vector, its own veer point and that point's rhumb-line terms, too,
    // for the leg it ends and the leg it starts; a plain rhumb line takes the
    // way point's own rhumb-line terms once.
    long double sum = 0.0L;
    std::optional<TRhumbEnd> fromRhumb;
    std::optional<TPointLL> fromLL;
    std::optional<TEllipsoidEnd> fromEnd;
    // The veer ends of a leg's two way points take turns in two places, so
    // that neither is copied from one leg to the next.
    std::optional<TMeasuredVeerEnd> veerEnds[2];
    std::vector<TPointLL> veerPoints;
    for (std::size_t i = 1; i < WayPoints.size(); ++i) {
        _WAYPOINT &from = WayPoints[i - 1];
        _WAYPOINT &to = WayPoints[i];
        MoveOffMeridian90(from);
        MoveOffMeridian90(to);
        if (Rhumbline && VeerPointInterval == 0) {
            if (i == 1)
                fromRhumb = RhumbEndOf(from.Longitude, from.Latitude);
            const std::optional<TRhumbEnd> toRhumb = RhumbEndOf(to.Longitude, to.Latitude);
            sum += GetReCalcForUnitType(RhumbLineNauticalMiles(fromRhumb, toRhumb), Units);
            fromRhumb = toRhumb;
            continue;
        }
        if (i == 1)
            fromLL = MapPoint(from.Longitude, from.Latitude);
        const std::optional<TPointLL> toLL = MapPoint(to.Longitude, to.Latitude);
        if (Rhumbline) {
            const std::optional<TMeasuredVeerEnd> &fromVeerEnd = veerEnds[(i - 1) % 2];
            std::optional<TMeasuredVeerEnd> &toVeerEnd = veerEnds[i % 2];
            if (i == 1 && fromLL)
                veerEnds[0].emplace(*fromLL);
            if (toLL)
                toVeerEnd.emplace(*toLL);
            else
                toVeerEnd.reset();
            if (fromVeerEnd && toVeerEnd)
                sum += GetReCalcForUnitType(
                    RhumbThroughVeerPoints(*fromVeerEnd, *toVeerEnd, VeerPointInterval, veerPoints), Units);
        } else {
            if (i == 1 && fromLL)
                fromEnd = EndOf(*fromLL);
            const std::optional<TEllipsoidEnd> toEnd = toLL ? std::optional(EndOf(*toLL)) : std::nullopt;
            if (fromEnd && toEnd)
                sum += GreatCircle(*fromEnd, *toEnd, Units);
            fromEnd = toEnd;
        }
        fromLL = toLL;
    }
    return TmtGlobeUtils::DecimalPlaces(sum, 4);
}

long double TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(const std::vector<_WAYPOINT> &WayPoints,
                                                         const TmtPolygonList &SECAArrayList,
                                                         const std::vector<TGeoPoint> &RhumVeerWayPoints,
                                                         bool Rhumbline, int VeerPointInterval, TAtlasUnitTypes Units)
{
    TPreparedAreas &areas = PreparedAreas(SECAArrayList);
    if (Rhumbline && VeerPointInterval > 0)
        return SecaDistanceAlong(RhumVeerWayPoints, *areas.Set, *areas.Cells, Rhumbline, Units);
    return SecaDistanceAlong(WayPoints, *areas.Set, *areas.Cells, Rhumbline, Units);
}

long double TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(const std::vector<_WAYPOINT> &AWayPoints,
                                                         const TmtPolygonList &ASECAArrayList, bool ARhumbline,
                                                         int AVeerPointInterval, TAtlasUnitTypes AUnits)
{
    // Only a rhumb-line route walks its veer points.
    std::vector<TGeoPoint> veerPoints;
    if (ARhumbline && AVeerPointInterval > 0)
        veerPoints = TmtGlobeUtils::GetRhumVeerPoints(AWayPoints, AVeerPointInterval);
    return GetSecaDistanceByWaypoints(AWayPoints, ASECAArrayList, veerPoints, ARhumbline, AVeerPointInterval, AUnits);
}

TPointLL TmtGlobeCalcUtil::GreatCirclePoint(const TPointLL &FromLL, const TPointLL &ToLL, long double alpha)
{
    return ::GreatCirclePoint(FromLL, ToLL, alpha);
}

TPointLL TmtGlobeCalcUtil::GetRhumblinePoint(const TPointLL &FromLL, const TPointLL &ToLL, long double alpha)
{
    if (alpha >= 1.0L)
        return ToLL;
    if (alpha <= 0.0L)
        return FromLL;
    return GetRhumbLinePointRecur(FromLL, ToLL, alpha * RhumbLineNauticalMiles(FromLL, ToLL));
}

TPointLL TmtGlobeCalcUtil::GetRhumblinePoint(long double FromLonValue, long double FromLatValue, long double ToLonValue,
                                             long double ToLatValue, long double alpha)
{
    return GetRhumblinePoint(TmtGlobeUtils::DecimalToPointLL(FromLonValue, FromLatValue),
                             TmtGlobeUtils::DecimalToPointLL(ToLonValue, ToLatValue), alpha);
}

TPointLL TmtGlobeCalcUtil::GetRhumbLinePointByRatio(const TPointLL &FromLL, const TPointLL &ToLL, long double alpha)
{
    long double fromLon = GlobeUnitsToDD(FromLL.iLongX);
    long double toLon = GlobeUnitsToDD(ToLL.iLongX);
    if (std::fabs(fromLon - toLon) > 180.0L) {
        if (fromLon < toLon)
            fromLon += 360.0L;
        else
            toLon += 360.0L;
    }
    long double lon = fromLon + (toLon - fromLon) * alpha;
    if (lon > 180.0L)
        lon -= 360.0L;
    const long double fromLat = GlobeUnitsToDD(FromLL.iLatY);
    const long double lat = fromLat + (GlobeUnitsToDD(ToLL.iLatY) - fromLat) * alpha;
    return TmtGlobeUtils::DecimalToPointLL(lon, lat);
}

TPointLL TmtGlobeCalcUtil::GetRhumbLinePointRecur(const TPointLL &p1, const TPointLL &p2, long double Dist)
{
    TPointLL low = p1;
    TPointLL high = p2;
    long double remaining = Dist;
    for (int depth = 0; depth < kMaxBisectionDepth; ++depth) {
        const TPointLL middle = GetRhumbLinePointByRatio(low, high, 0.5L);
        const long double toMiddle = RhumbLineNauticalMiles(low, middle);
        if (Approximated(toMiddle, remaining))
            return middle;
        if (remaining >= toMiddle) {
            low = middle;
            remaining -= toMiddle;
        } else {
            high = middle;
        }
    }
    return low;
}

bool TmtGlobeCalcUtil::Approximated(long double A, long double B)
{
    return std::fabs(A - B) <= kApproximation;
}

TPointLL TmtGlobeCalcUtil::GetRhumblinePointWithVeerPoint(long double FromLonValue, long double FromLatValue,
                                                          long double ToLonValue, long double ToLatValue,
                                                          long double alpha, int Interval)
{
    const TPointLL fromLL = TmtGlobeUtils::DecimalToPointLL(FromLonValue, FromLatValue);
    const TPointLL toLL = TmtGlobeUtils::DecimalToPointLL(ToLonValue, ToLatValue);
    if (Interval <= 0)
        return GetRhumblinePoint(fromLL, toLL, alpha);
    // The whole way is the end itself, not the last piece's end by the
    // rounding of the pieces taken off one by one.
    if (alpha >= 1.0L)
        return toLL;

    const std::vector<TPointLL> veerPoints =
        VeerPoints(fromLL, toLL, GreatCircle(fromLL, toLL, TAtlasUnitTypes::NauticalMile), Interval);
    std::vector<long double> pieces;
    long double total = 0.0L;
    for (std::size_t k = 1; k < veerPoints.size(); ++k)
        total += pieces.emplace_back(RhumbLineNauticalMiles(veerPoints[k - 1], veerPoints[k]));

    long double remaining = alpha * total;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k] >= remaining)
            return GetRhumblinePoint(veerPoints[k], veerPoints[k + 1], pieces[k] > 0.0L ? remaining / pieces[k] : 0.0L);
        remaining -= pieces[k];
    }
    return toLL;
}

void TmtGlobeCalcUtil::GetEachWayPointsForVeerPoint(const TPointLL &FromLL, const TPointLL &ToLL, int VeerPointInterval,
                                                    std::vector<TGeoPoint> &RhumVeerWayPoints)
{
    std::vector<TPointLL> veerPoints;
    AppendVeerPieces(TVeerEnd(FromLL), TVeerEnd(ToLL), VeerPointInterval, veerPoints, RhumVeerWayPoints);
}

void TmtGlobeCalcUtil::GetEachWayPointsForVeerPoints(const std::vector<_WAYPOINT> &WayPoints, int VeerPointInterval,
                                                     std::vector<TGeoPoint> &RhumVeerWayPoints)
{
    // Each way point's terms are worked out once, for the leg it ends and the leg it starts.
    std::vector<TPointLL> veerPoints;
    std::optional<TVeerEnd> from;
    for (std::size_t i = 1; i < WayPoints.size(); ++i) {
        if (!from)
            from.emplace(MapPointOf(WayPoints[i - 1]));
        const TVeerEnd to(MapPointOf(WayPoints[i]));
        AppendVeerPieces(*from, to, VeerPointInterval, veerPoints, RhumVeerWayPoints);
        from = to;
    }
    RhumVeerWayPoints.erase(std::unique(RhumVeerWayPoints.begin(), RhumVeerWayPoints.end()), RhumVeerWayPoints.end());
}

long double TmtGlobeCalcUtil::GetReCalcForUnitType(long double DisValue, TAtlasUnitTypes Units)
{
    switch (Units) {
    case TAtlasUnitTypes::Kilometer:
        return DisValue * kKilometresPerNauticalMile;
    case TAtlasUnitTypes::Mile:
        return DisValue * kKilometresPerNauticalMile / kKilometresPerStatuteMile;
    default:
        return DisValue;
    }
}

QString TmtGlobeCalcUtil::GetUnitTypeStr(TAtlasUnitTypes UnitType)
{
    switch (UnitType) {
    case TAtlasUnitTypes::NauticalMile:
        return QStringLiteral(" NM");
    case TAtlasUnitTypes::Kilometer:
        return QStringLiteral(" KM");
    case TAtlasUnitTypes::Mile:
        return QStringLiteral(" MI");
    default:
        return {};
    }
}
