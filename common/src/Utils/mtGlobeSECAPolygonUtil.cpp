#include "mtGlobeSECAPolygonUtil.h"

#include "mtGlobeCalcUtil.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The far end of the inside test's ray.
constexpr TGeoPoint kRayEnd{-80.3412, -80.3412};
// Great-circle points are truncated to whole globe units; the pieces between
// them may lie this much outside the arc's own bounds.
constexpr double kPathMargin = 1e-6;

// The at-berth rule: the member states of the European Union in the order of
// its protocol, then Turkey, the United Kingdom, Iceland and Norway; and the
// ports of other countries that keep the rule, by port ID.
constexpr std::array<const char *, 31> kAtBerthCountries = {
    "BE", "BG", "CZ", "DK", "DE", "EE", "IE", "GR", "ES", "FR", "HR", "IT", "CY", "LV", "LT", "LU",
    "HU", "MT", "NL", "AT", "PL", "PT", "RO", "SI", "SK", "FI", "SE", "TR", "GB", "IS", "NO"};
constexpr std::array<std::int32_t, 17> kAtBerthPorts = {37614, 42560, 41294, 40337, 37622, 37629,
                                                       37616, 42330, 40342, 40338, 37608, 41379,
                                                       41279, 37628, 42422, 40341, 41655};

// The longitude step from AFrom to ATo the short way round; half a turn goes west.
double LongitudeStep(double AFrom, double ATo)
{
    const double step = std::fmod(ATo - AFrom, 360.0);
    const double east = step < 0.0 ? step + 360.0 : step;
    return east < 180.0 ? east : east - 360.0;
}

double NormalLongitude(double ALongitude)
{
    if (ALongitude > 180.0)
        return ALongitude - 360.0;
    if (ALongitude < -180.0)
        return ALongitude + 360.0;
    return ALongitude;
}

// Twice the signed area of (A, B, C): positive when C lies left of A -> B.
// Every test below decides with it alone, and a vertex's side of a line is
// worked out by the same operations each time, so the two edges that share a
// vertex always agree on it.
double Orientation(const TGeoPoint &A, const TGeoPoint &B, const TGeoPoint &C)
{
    return (B.Longitude - A.Longitude) * (C.Latitude - A.Latitude)
         - (B.Latitude - A.Latitude) * (C.Longitude - A.Longitude);
}

TGeoPoint Shifted(const TGeoPoint &APoint, double AShift)
{
    return {APoint.Longitude + AShift, APoint.Latitude};
}

struct TBounds
{
    double West, East, South, North;

    bool Meets(const TBounds &AOther) const
    {
        return AOther.West <= East && West <= AOther.East && AOther.South <= North && South <= AOther.North;
    }
};

TBounds BoundsOf(const TGeoPoint &A, const TGeoPoint &B)
{
    return {std::min(A.Longitude, B.Longitude), std::max(A.Longitude, B.Longitude),
            std::min(A.Latitude, B.Latitude), std::max(A.Latitude, B.Latitude)};
}

// The turns by which the ring must be moved so that its longitudes reach
// [AWest, AEast]: k from the first to the last, the ring moved by 360 k.
struct TTurns
{
    int First, Last;
};

TTurns TurnsReaching(const TSecaPolygonSet::TRing &ARing, double AWest, double AEast)
{
    return {static_cast<int>(std::ceil((AWest - ARing.East) / 360.0)),
            static_cast<int>(std::floor((AEast - ARing.West) / 360.0))};
}

template <typename TVisit>
void ForEachEdge(const TSecaPolygonSet::TRing &ARing, TVisit AVisit)
{
    const std::vector<TGeoPoint> &v = ARing.Vertices;
    const std::size_t count = v.size();
    if (count < 2)
        return;
    for (std::size_t k = 0; k + 1 < count; ++k)
        AVisit(v[k], v[k + 1]);
    if (ARing.ClosingEdge)
        AVisit(v[count - 1], v[0]);
}

// The ray from APoint to its far end, both in the ring's frame.
bool RingHolds(const TSecaPolygonSet::TRing &ARing, const TGeoPoint &APoint, const TGeoPoint &ARayEnd)
{
    const TBounds ray = BoundsOf(APoint, ARayEnd);
    int count = 0;
    ForEachEdge(ARing, [&](const TGeoPoint &A, const TGeoPoint &B) {
        if (!ray.Meets(BoundsOf(A, B)))
            return;
        if ((Orientation(APoint, ARayEnd, A) > 0.0) == (Orientation(APoint, ARayEnd, B) > 0.0))
            return;
        const double atPoint = Orientation(A, B, APoint);
        const double atEnd = Orientation(A, B, ARayEnd);
        if ((atPoint <= 0.0 && atEnd >= 0.0) || (atPoint >= 0.0 && atEnd <= 0.0))
            ++count;
    });
    return count % 2 == 1;
}

bool RingContains(const TSecaPolygonSet::TRing &ARing, double ALon, double ALat)
{
    if (ALat < ARing.South || ALat > ARing.North)
        return false;
    const TTurns turns = TurnsReaching(ARing, ALon, ALon);
    for (int k = turns.First; k <= turns.Last; ++k) {
        const double shift = -360.0 * k;
        if (RingHolds(ARing, {ALon + shift, ALat}, Shifted(kRayEnd, shift)))
            return true;
    }
    return false;
}

// The meetings of the piece A -> B (in the ring's frame) with the ring. The
// piece holds its start, and its end only when AHoldsEnd.
void AppendPieceCrossings(const TSecaPolygonSet::TRing &ARing, const TGeoPoint &A, const TGeoPoint &B,
                          bool AHoldsEnd, double APieceIndex, double AShift,
                          std::vector<TSecaPolygonSet::TCrossing> &ACrossings)
{
    const TBounds piece = BoundsOf(A, B);
    ForEachEdge(ARing, [&](const TGeoPoint &C, const TGeoPoint &D) {
        if (!piece.Meets(BoundsOf(C, D)))
            return;
        if ((Orientation(A, B, C) > 0.0) == (Orientation(A, B, D) > 0.0))
            return;
        const double atStart = Orientation(C, D, A);
        const double atEnd = Orientation(C, D, B);
        const bool meets = (atStart < 0.0 && atEnd > 0.0) || (atStart > 0.0 && atEnd < 0.0) || atStart == 0.0
                        || (atEnd == 0.0 && AHoldsEnd);
        if (!meets)
            return;
        const double fraction = atStart / (atStart - atEnd);
        const TGeoPoint point{NormalLongitude(A.Longitude + fraction * (B.Longitude - A.Longitude) - AShift),
                              A.Latitude + fraction * (B.Latitude - A.Latitude)};
        ACrossings.push_back({APieceIndex + fraction, point});
    });
}

TGeoPoint DegreesOf(const TPointLL &APoint)
{
    return {static_cast<double>(GlobeUnitsToDD(APoint.iLongX)), static_cast<double>(GlobeUnitsToDD(APoint.iLatY))};
}

// Each longitude within 180 of the one before, so that every piece runs the
// short way round.
std::vector<TGeoPoint> Continuous(std::vector<TGeoPoint> APoints)
{
    for (std::size_t i = 1; i < APoints.size(); ++i)
        APoints[i].Longitude = APoints[i - 1].Longitude + LongitudeStep(APoints[i - 1].Longitude, APoints[i].Longitude);
    return APoints;
}

// The fractions of the great circle at which its pieces begin and end: in
// pieces of AInterval Units when AInterval > 0, else of at most 50 Units.
std::vector<long double> PieceEnds(long double ALength, int AInterval)
{
    std::vector<long double> fractions;
    if (AInterval > 0 && ALength > 0.0L) {
        const long double step = AInterval / ALength;
        const long double last = std::floor(ALength / AInterval);
        for (long double k = 0.0L; k <= last; k += 1.0L)
            fractions.push_back(k * step);
        fractions.push_back(std::min((last + 1.0L) * step, 1.0L));
        return fractions;
    }
    const long double pieces = std::floor(ALength / TmtGlobeCalcUtil::kGreatCircleSplitLength) + 1.0L;
    for (long double k = 0.0L; k <= pieces; k += 1.0L)
        fractions.push_back(k / pieces);
    return fractions;
}

// The path along which the leg is tested against the borders.
std::vector<TGeoPoint> LegPath(const TPointLL &AFromLL, const TPointLL &AToLL, TAtlasUnitTypes AUnits, int AInterval,
                               bool AStraightLine)
{
    if (AStraightLine && AInterval <= 0)
        return Continuous({DegreesOf(AFromLL), DegreesOf(AToLL)});
    const TGeoPoint from = DegreesOf(AFromLL);
    const TGeoPoint to = DegreesOf(AToLL);
    const long double length =
        TmtGlobeCalcUtil::GetGreatCircleDistance(from.Longitude, from.Latitude, to.Longitude, to.Latitude, AUnits);
    std::vector<TGeoPoint> path;
    for (const long double fraction : PieceEnds(length, AStraightLine ? AInterval : 0))
        path.push_back(DegreesOf(TmtGlobeCalcUtil::GreatCirclePoint(AFromLL, AToLL, fraction)));
    return Continuous(std::move(path));
}

TGeoPoint PathPoint(const std::vector<TGeoPoint> &APath, double APosition)
{
    const std::size_t pieces = APath.size() - 1;
    const std::size_t index = std::min(static_cast<std::size_t>(APosition), pieces - 1);
    const double fraction = APosition - static_cast<double>(index);
    const TGeoPoint &a = APath[index];
    const TGeoPoint &b = APath[index + 1];
    return {a.Longitude + fraction * (b.Longitude - a.Longitude), a.Latitude + fraction * (b.Latitude - a.Latitude)};
}

bool EqualPlace(const TGeoPoint &A, const TGeoPoint &B)
{
    return A.Longitude == B.Longitude && A.Latitude == B.Latitude;
}

// Delphi's string lists compare case-insensitively, and the remark is
// searched in any letter case; both texts are ASCII.
bool KeepsAtBerthRule(const TSecaPortFacts &APort)
{
    if (APort.Remark.toLower().contains("exception at berth"))
        return false;
    const QByteArray country = APort.CountryCode2.toUpper();
    const bool countryListed = std::any_of(kAtBerthCountries.begin(), kAtBerthCountries.end(),
                                           [&](const char *ACode) { return country == ACode; });
    return countryListed || std::find(kAtBerthPorts.begin(), kAtBerthPorts.end(), APort.ID) != kAtBerthPorts.end();
}

} // namespace

TSecaPolygonSet::TSecaPolygonSet(const TmtPolygonList &APolygons)
{
    FRings.reserve(APolygons.size());
    for (const TmtPolygonListItem &item : APolygons) {
        if (item.Polygon)
            Add(*item.Polygon);
    }
}

TSecaPolygonSet::TSecaPolygonSet(const TGeoPolygon &APolygon)
{
    Add(APolygon);
}

void TSecaPolygonSet::Add(const TGeoPolygon &APolygon)
{
    if (APolygon.empty())
        return;
    TRing ring;
    ring.Vertices = Continuous(APolygon);
    const TGeoPoint &first = ring.Vertices.front();
    const TGeoPoint &last = ring.Vertices.back();
    ring.ClosingEdge = std::fabs(last.Longitude + LongitudeStep(last.Longitude, first.Longitude) - first.Longitude) < 1e-9;

    const auto [west, east] = std::minmax_element(ring.Vertices.begin(), ring.Vertices.end(),
        [](const TGeoPoint &A, const TGeoPoint &B) { return A.Longitude < B.Longitude; });
    const auto [south, north] = std::minmax_element(ring.Vertices.begin(), ring.Vertices.end(),
        [](const TGeoPoint &A, const TGeoPoint &B) { return A.Latitude < B.Latitude; });
    ring.West = west->Longitude;
    ring.East = east->Longitude;
    ring.South = south->Latitude;
    ring.North = north->Latitude;
    FRings.push_back(std::move(ring));
}

bool TSecaPolygonSet::Contains(double ALon, double ALat) const
{
    return std::any_of(FRings.begin(), FRings.end(), [&](const TRing &ARing) { return RingContains(ARing, ALon, ALat); });
}

bool TSecaPolygonSet::MayMeet(const TGeoPoint &AFrom, const TGeoPoint &ATo) const
{
    const double step = LongitudeStep(AFrom.Longitude, ATo.Longitude);
    // A great-circle arc runs through the longitudes between its ends, the
    // short way round, and strays from the latitudes of its ends by no more
    // than half its length, which is at most the sum of the two differences.
    const double bulge = (std::fabs(step) + std::fabs(ATo.Latitude - AFrom.Latitude)) / 2.0 + kPathMargin;
    const double south = std::min(AFrom.Latitude, ATo.Latitude) - bulge;
    const double north = std::max(AFrom.Latitude, ATo.Latitude) + bulge;
    const bool overPole = north >= 90.0 || south <= -90.0 || std::fabs(step) >= 180.0;
    const double west = std::min(AFrom.Longitude, AFrom.Longitude + step) - kPathMargin;
    const double east = std::max(AFrom.Longitude, AFrom.Longitude + step) + kPathMargin;
    return std::any_of(FRings.begin(), FRings.end(), [&](const TRing &ARing) {
        if (south > ARing.North || north < ARing.South)
            return false;
        if (overPole)
            return true;
        const TTurns turns = TurnsReaching(ARing, west, east);
        return turns.First <= turns.Last;
    });
}

void TSecaPolygonSet::AppendCrossings(const std::vector<TGeoPoint> &APath, std::vector<TCrossing> &ACrossings) const
{
    if (APath.size() < 2)
        return;
    const std::size_t pieces = APath.size() - 1;
    for (const TRing &ring : FRings) {
        for (std::size_t index = 0; index < pieces; ++index) {
            const TGeoPoint &a = APath[index];
            const TGeoPoint &b = APath[index + 1];
            const TBounds bounds = BoundsOf(a, b);
            if (bounds.South > ring.North || bounds.North < ring.South)
                continue;
            const TTurns turns = TurnsReaching(ring, bounds.West, bounds.East);
            for (int k = turns.First; k <= turns.Last; ++k) {
                const double shift = -360.0 * k;
                AppendPieceCrossings(ring, Shifted(a, shift), Shifted(b, shift), index + 1 == pieces,
                                     static_cast<double>(index), shift, ACrossings);
            }
        }
    }
}

bool IsPointInSecaPolygons(const TmtPolygonList &Polygons, long double Lon, long double Lat)
{
    return TSecaPolygonSet(Polygons).Contains(static_cast<double>(Lon), static_cast<double>(Lat));
}

bool IsPointInPolygon(const TGeoPoint &Point, const TGeoPolygon &Polygon)
{
    return TSecaPolygonSet(Polygon).Contains(Point.Longitude, Point.Latitude);
}

bool IsPortInSeca(const TmtPolygonList &Polygons, const TSecaPortFacts &Port, bool AtBerthRule, long double Lon,
                  long double Lat)
{
    if (IsPointInSecaPolygons(Polygons, Lon, Lat))
        return true;
    return AtBerthRule && !Polygons.empty() && KeepsAtBerthRule(Port);
}

bool GetSecaPointsOfLeg(const TPointLL &FromLL, const TPointLL &ToLL, TGeoPointsForSeca &Points,
                        TAtlasUnitTypes Units, int Interval, bool StraightLine, const TmtPolygonList &Polygons)
{
    return GetSecaPointsOfLeg(FromLL, ToLL, Points, Units, Interval, StraightLine, TSecaPolygonSet(Polygons));
}

bool GetSecaPointsOfLeg(const TPointLL &FromLL, const TPointLL &ToLL, TGeoPointsForSeca &Points,
                        TAtlasUnitTypes Units, int Interval, bool StraightLine, const TSecaPolygonSet &Polygons)
{
    const std::vector<TGeoPoint> path = LegPath(FromLL, ToLL, Units, Interval, StraightLine);
    std::vector<TSecaPolygonSet::TCrossing> crossings;
    Polygons.AppendCrossings(path, crossings);
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const TSecaPolygonSet::TCrossing &A, const TSecaPolygonSet::TCrossing &B) {
                         return A.Position < B.Position;
                     });

    const TGeoPoint from = DegreesOf(FromLL);
    const TGeoPoint to = DegreesOf(ToLL);
    const double end = static_cast<double>(path.size() - 1);
    std::vector<TSecaPolygonSet::TCrossing> stops{{0.0, from}};
    for (const TSecaPolygonSet::TCrossing &crossing : crossings) {
        if (!EqualPlace(crossing.Point, stops.back().Point) && !EqualPlace(crossing.Point, to))
            stops.push_back(crossing);
    }
    stops.push_back({end, to});

    // A stretch between two stops meets no border, so its middle tells where
    // the whole of it lies, whatever the stops themselves lie on.
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const TGeoPoint middle = PathPoint(path, (stops[i].Position + stops[i + 1].Position) / 2.0);
        Points.push_back({stops[i].Point.Longitude, stops[i].Point.Latitude,
                          Polygons.Contains(middle.Longitude, middle.Latitude)});
    }
    Points.push_back({to.Longitude, to.Latitude, Points.back().Seca});
    return true;
}
