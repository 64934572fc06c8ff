#include "mtGlobeSECAPolygonUtil.h"

#include "GlobeUtils.h"
#include "mtGlobeCalcUtil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

// The far end of the inside test's ray.
constexpr TGeoPoint kRayEnd{-80.3412, -80.3412};
// Great-circle points are truncated to whole globe units; the pieces between
// them may lie this much outside the arc's own bounds.
constexpr double kPathMargin = 1e-6;

// The at-berth rule: the member states of the European Union in the order of
// its protocol, then Turkey, the United Kingdom, Iceland and Norway; and the
// ports of other countries that keep the rule, by port ID.
constexpr std::array<std::string_view, 31> kAtBerthCountries = {
    "BE", "BG", "CZ", "DK", "DE", "EE", "IE", "GR", "ES", "FR", "HR", "IT", "CY", "LV", "LT", "LU",
    "HU", "MT", "NL", "AT", "PL", "PT", "RO", "SI", "SK", "FI", "SE", "TR", "GB", "IS", "NO"};
constexpr std::array<std::int32_t, 17> kAtBerthPorts = {37614, 42560, 41294, 40337, 37622, 37629, 37616, 42330, 40342,
                                                        40338, 37608, 41379, 41279, 37628, 42422, 40341, 41655};

// The longitude step from AFrom to ATo the short way round; half a turn goes west.
double LongitudeStep(double AFrom, double ATo)
{
    // fmod gives back any difference below a full turn as it is.
    const double difference = ATo - AFrom;
    const double step = std::fabs(difference) < 360.0 ? difference : std::fmod(difference, 360.0);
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
// Every test below decides with it alone.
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
};

TBounds BoundsOf(const TGeoPoint &A, const TGeoPoint &B)
{
    return {std::min(A.Longitude, B.Longitude), std::max(A.Longitude, B.Longitude), std::min(A.Latitude, B.Latitude),
            std::max(A.Latitude, B.Latitude)};
}

// The turns by which the ring must be moved so that its longitudes reach
// [AWest, AEast]: k from the first to the last, the ring moved by 360 k.
struct TTurns
{
    int First, Last;
};

// A difference below half a turn and not so small that its quotient by a
// full turn could vanish: its quotient then lies in (-1/2, 1/2) with the
// difference's sign, so its ceiling and floor follow from the sign alone.
bool WithinHalfATurn(double ADifference)
{
    const double magnitude = std::fabs(ADifference);
    return magnitude < 180.0 && (magnitude == 0.0 || magnitude > 1e-300);
}

TTurns TurnsReaching(const TSecaPolygonSet::TRing &ARing, double AWest, double AEast)
{
    const double low = AWest - ARing.East;
    const double high = AEast - ARing.West;
    if (WithinHalfATurn(low) && WithinHalfATurn(high))
        return {low > 0.0 ? 1 : 0, high < 0.0 ? -1 : 0};
    return {static_cast<int>(std::ceil(low / 360.0)), static_cast<int>(std::floor(high / 360.0))};
}

// Vertices in runs of this many, and runs in blocks of this many; a line
// passes most runs by, and a short piece most blocks.
constexpr std::size_t kRunLength = 8;
constexpr std::size_t kRunsPerBlock = 8;
// Coordinates and differences below this keep every product of the side test
// finite, where its monotony holds.
constexpr double kBoundedRange = 1e100;

bool WithinBoundedRange(double AValue)
{
    return std::fabs(AValue) < kBoundedRange;
}

// Which side of the line through A and B a point lies on: Orientation with
// the line's differences taken once.
class TSideTest
{
public:
    TSideTest(const TGeoPoint &A, const TGeoPoint &B)
        : FA(A),
          FDx(B.Longitude - A.Longitude),
          FDy(B.Latitude - A.Latitude),
          FBounded(WithinBoundedRange(A.Longitude) && WithinBoundedRange(A.Latitude) && WithinBoundedRange(FDx)
                   && WithinBoundedRange(FDy))
    {}

    double At(const TGeoPoint &C) const
    {
        return FDx * (C.Latitude - FA.Latitude) - FDy * (C.Longitude - FA.Longitude);
    }
    bool Left(const TGeoPoint &C) const { return At(C) > 0.0; }

    // The side of every vertex of the run when all of them share it. Every
    // rounded step of At is monotonic in the latitude and in the longitude
    // of the point, so At of any point within the run's bounds lies between
    // At of two corners, rounding and all: when both corners give the same
    // side, each vertex gives it too, exactly as testing it would.
    std::optional<bool> SideOfAll(const TSecaPolygonSet::TRun &ARun) const
    {
        if (!FBounded || !ARun.Bounded)
            return std::nullopt;
        const TGeoPoint lowest{FDy >= 0.0 ? ARun.East : ARun.West, FDx >= 0.0 ? ARun.South : ARun.North};
        if (Left(lowest))
            return true;
        const TGeoPoint highest{FDy >= 0.0 ? ARun.West : ARun.East, FDx >= 0.0 ? ARun.North : ARun.South};
        if (!Left(highest))
            return false;
        return std::nullopt;
    }

private:
    TGeoPoint FA;
    double FDx;
    double FDy;
    bool FBounded;
};

// A run's bounds and a piece's bounds (widened by a margin far above the
// rounding of any meeting point) that share no point: no edge of the run can
// meet the piece.
bool Apart(const TSecaPolygonSet::TRun &ARun, const TBounds &APiece)
{
    constexpr double kMargin = 1e-9;
    return ARun.Bounded
           && (ARun.West > APiece.East + kMargin || ARun.East < APiece.West - kMargin
               || ARun.South > APiece.North + kMargin || ARun.North < APiece.South - kMargin);
}

// Visits every edge of the ring whose ends lie on opposite sides of the line
// through A and B, a vertex on the line counting as right of it, in the
// order of the ring. Each vertex's side is worked out once, so the two edges
// that share a vertex always agree on it: a border that passes through the
// line at a vertex is visited once, one that only touches it there twice or
// not at all. With APiece, the bounds of the piece A -> B, the edges inside a
// run or block of runs that lies apart from the piece are passed by
// unvisited: only an edge that may meet the piece matters then.
template <typename TVisit>
void ForEachEdgeAcross(const TSecaPolygonSet::TRing &ARing, const TGeoPoint &A, const TGeoPoint &B,
                       const TBounds *APiece, TVisit AVisit)
{
    const std::vector<TGeoPoint> &v = ARing.Vertices;
    if (v.size() < 2)
        return;
    const TSideTest line(A, B);
    bool firstLeft = false;
    bool previousLeft = false;
    const auto step = [&](std::size_t k, bool ALeft) {
        if (k == 0)
            firstLeft = ALeft;
        else if (ALeft != previousLeft)
            AVisit(v[k - 1], v[k]);
        previousLeft = ALeft;
    };
    // The edges inside a run or block apart from the piece are passed by; the
    // edges into and out of it still count.
    const auto passBy = [&](const TSecaPolygonSet::TRun &ARun) {
        step(ARun.Begin, line.Left(v[ARun.Begin]));
        previousLeft = line.Left(v[ARun.End - 1]);
    };
    const auto walk = [&](const TSecaPolygonSet::TRun &ARun) {
        // The line runs on past the piece: a run it cuts far from the piece
        // needs no vertex by vertex walk either.
        if (APiece && Apart(ARun, *APiece)) {
            passBy(ARun);
            return;
        }
        // A run wholly on one side is crossed at most by the edge into it.
        if (const std::optional<bool> side = line.SideOfAll(ARun)) {
            step(ARun.Begin, *side);
            return;
        }
        for (std::size_t k = ARun.Begin; k < ARun.End; ++k)
            step(k, line.Left(v[k]));
    };
    for (const TSecaPolygonSet::TRun &block : ARing.Blocks) {
        if (APiece && Apart(block, *APiece)) {
            passBy(block);
            continue;
        }
        if (const std::optional<bool> side = line.SideOfAll(block)) {
            step(block.Begin, *side);
            continue;
        }
        const std::size_t firstRun = block.Begin / kRunLength;
        const std::size_t lastRun = (block.End + kRunLength - 1) / kRunLength;
        for (std::size_t r = firstRun; r < lastRun; ++r)
            walk(ARing.Runs[r]);
    }
    if (ARing.ClosingEdge && previousLeft != firstLeft)
        AVisit(v.back(), v.front());
}

bool EqualPlace(const TGeoPoint &A, const TGeoPoint &B)
{
    return A.Longitude == B.Longitude && A.Latitude == B.Latitude;
}

// Only the runs whose bounds hold the point can hold it as a vertex.
bool IsVertex(const TSecaPolygonSet::TRing &ARing, const TGeoPoint &APoint)
{
    return std::any_of(ARing.Runs.begin(), ARing.Runs.end(), [&](const TSecaPolygonSet::TRun &ARun) {
        if (ARun.Bounded
            && !(APoint.Longitude >= ARun.West && APoint.Longitude <= ARun.East && APoint.Latitude >= ARun.South
                 && APoint.Latitude <= ARun.North))
            return false;
        return std::any_of(ARing.Vertices.begin() + static_cast<std::ptrdiff_t>(ARun.Begin),
                           ARing.Vertices.begin() + static_cast<std::ptrdiff_t>(ARun.End),
                           [&](const TGeoPoint &AVertex) { return EqualPlace(AVertex, APoint); });
    });
}

// The ray from APoint to its far end, both in the ring's frame. The edge
// under the point counts as met; a point on a vertex lies on the edge that
// ends there, not on the one that starts there.
bool RingHolds(const TSecaPolygonSet::TRing &ARing, const TGeoPoint &APoint, const TGeoPoint &ARayEnd)
{
    const bool onVertex = IsVertex(ARing, APoint);
    int count = onVertex ? 1 : 0;
    ForEachEdgeAcross(ARing, APoint, ARayEnd, nullptr, [&](const TGeoPoint &C, const TGeoPoint &D) {
        if (onVertex && (EqualPlace(C, APoint) || EqualPlace(D, APoint)))
            return;
        const double atPoint = Orientation(C, D, APoint);
        const double atEnd = Orientation(C, D, ARayEnd);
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
void AppendPieceCrossings(const TSecaPolygonSet::TRing &ARing, const TGeoPoint &A, const TGeoPoint &B, bool AHoldsEnd,
                          double APieceIndex, double AShift, std::vector<TSecaPolygonSet::TCrossing> &ACrossings)
{
    const TBounds piece = BoundsOf(A, B);
    ForEachEdgeAcross(ARing, A, B, &piece, [&](const TGeoPoint &C, const TGeoPoint &D) {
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

TSecaPolygonSet::TRun RunOf(const std::vector<TGeoPoint> &AVertices, std::size_t ABegin, std::size_t AEnd)
{
    TSecaPolygonSet::TRun run;
    run.Begin = ABegin;
    run.End = AEnd;
    run.Bounded = std::all_of(AVertices.begin() + static_cast<std::ptrdiff_t>(ABegin),
                              AVertices.begin() + static_cast<std::ptrdiff_t>(AEnd), [](const TGeoPoint &AVertex) {
                                  return WithinBoundedRange(AVertex.Longitude) && WithinBoundedRange(AVertex.Latitude);
                              });
    if (!run.Bounded)
        return run;
    run.West = run.East = AVertices[ABegin].Longitude;
    run.South = run.North = AVertices[ABegin].Latitude;
    for (std::size_t k = ABegin + 1; k < AEnd; ++k) {
        run.West = std::min(run.West, AVertices[k].Longitude);
        run.East = std::max(run.East, AVertices[k].Longitude);
        run.South = std::min(run.South, AVertices[k].Latitude);
        run.North = std::max(run.North, AVertices[k].Latitude);
    }
    return run;
}

// A ring's grid is made after this many walks along it, when the cost of
// marking its edges, a few walks' worth, is sure to be repaid.
constexpr std::uint32_t kWalksBeforeGrid = 32;
// Cells of at least this many degrees, and no more cells than this per ring.
constexpr double kFinestCell = 1.0 / 8.0;
constexpr double kMostCells = 262144.0;
// Rings wider or higher than this have no grid.
constexpr double kWidestGrid = 720.0;
// Edges are widened by this before they mark cells: far above the rounding
// of any meeting point and above the margin by which a run apart from a
// piece is passed by, far below a cell.
constexpr double kCellMargin = 1e-6;
// A piece whose bounds reach more cells than this is walked without asking
// the grid: a long piece would cost more to look up than to walk.
constexpr std::size_t kMostCellsLookedUp = 64;

using TGrid = TSecaEdgeCells::TGrid;

// The cells that reach [ALow, AHigh] along one axis, clamped to the grid.
struct TCellRange
{
    std::size_t First, Last;
};

// Clamped first, the cell's place is whole by truncation, as by the floor.
std::size_t CellOf(double AValue, double AOrigin, double ACellsPerDegree, std::size_t ACount)
{
    const double place = (AValue - AOrigin) * ACellsPerDegree;
    const double last = static_cast<double>(ACount - 1);
    return place > 0.0 ? static_cast<std::size_t>(std::min(place, last)) : 0;
}

TCellRange CellsReaching(double ALow, double AHigh, double AOrigin, double ACellsPerDegree, std::size_t ACount)
{
    return {CellOf(ALow, AOrigin, ACellsPerDegree, ACount), CellOf(AHigh, AOrigin, ACellsPerDegree, ACount)};
}

void MarkBounds(TGrid &AGrid, const TGeoPoint &A, const TGeoPoint &B)
{
    const TBounds bounds = BoundsOf(A, B);
    const TCellRange columns = CellsReaching(bounds.West - kCellMargin, bounds.East + kCellMargin, AGrid.West,
                                             AGrid.CellsPerDegree, AGrid.Columns);
    const TCellRange rows = CellsReaching(bounds.South - kCellMargin, bounds.North + kCellMargin, AGrid.South,
                                          AGrid.CellsPerDegree, AGrid.Rows);
    for (std::size_t row = rows.First; row <= rows.Last; ++row) {
        for (std::size_t column = columns.First; column <= columns.Last; ++column) {
            const std::size_t bit = row * AGrid.Columns + column;
            AGrid.Marked[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
}

// The edge in pieces of at most one cell along either axis, each marking
// the cells its bounds reach, so that a long slanting edge marks only the
// cells along it.
void MarkEdge(TGrid &AGrid, const TGeoPoint &C, const TGeoPoint &D)
{
    const double span = std::max(std::fabs(D.Longitude - C.Longitude), std::fabs(D.Latitude - C.Latitude));
    const std::size_t pieces = static_cast<std::size_t>(span * AGrid.CellsPerDegree) + 1;
    TGeoPoint start = C;
    for (std::size_t i = 1; i <= pieces; ++i) {
        const double f = static_cast<double>(i) / static_cast<double>(pieces);
        const TGeoPoint end = i == pieces ? D
                                          : TGeoPoint{C.Longitude + f * (D.Longitude - C.Longitude),
                                                      C.Latitude + f * (D.Latitude - C.Latitude)};
        MarkBounds(AGrid, start, end);
        start = end;
    }
}

// Cells over the bounds, widened by twice the margin, with no cell marked yet.
void FrameGrid(TGrid &AGrid, const TBounds &ABounds, double AMostCells)
{
    const double width = ABounds.East - ABounds.West + 4.0 * kCellMargin;
    const double height = ABounds.North - ABounds.South + 4.0 * kCellMargin;
    const double cell = std::max(kFinestCell, std::sqrt(width * height / AMostCells));
    AGrid.West = ABounds.West - 2.0 * kCellMargin;
    AGrid.South = ABounds.South - 2.0 * kCellMargin;
    AGrid.CellsPerDegree = 1.0 / cell;
    AGrid.Columns = static_cast<std::size_t>(width / cell) + 1;
    AGrid.Rows = static_cast<std::size_t>(height / cell) + 1;
    AGrid.East = AGrid.West + static_cast<double>(AGrid.Columns) * cell;
    AGrid.North = AGrid.South + static_cast<double>(AGrid.Rows) * cell;
    AGrid.Marked.assign((AGrid.Columns * AGrid.Rows + 63) / 64, 0);
}

bool EveryRunBounded(const TSecaPolygonSet::TRing &ARing)
{
    return std::all_of(ARing.Runs.begin(), ARing.Runs.end(),
                       [](const TSecaPolygonSet::TRun &ARun) { return ARun.Bounded; });
}

// Every edge of the ring moved east by AShift degrees.
void MarkRing(TGrid &AGrid, const TSecaPolygonSet::TRing &ARing, double AShift)
{
    const std::vector<TGeoPoint> &v = ARing.Vertices;
    for (std::size_t k = 1; k < v.size(); ++k)
        MarkEdge(AGrid, Shifted(v[k - 1], AShift), Shifted(v[k], AShift));
    if (ARing.ClosingEdge)
        MarkEdge(AGrid, Shifted(v.back(), AShift), Shifted(v.front(), AShift));
}

void MakeGrid(const TSecaPolygonSet::TRing &ARing, TGrid &AGrid)
{
    AGrid.State = TGrid::TState::Unsuited;
    const double width = ARing.East - ARing.West + 4.0 * kCellMargin;
    const double height = ARing.North - ARing.South + 4.0 * kCellMargin;
    if (ARing.Vertices.size() < 2 || !EveryRunBounded(ARing) || !(width <= kWidestGrid && height <= kWidestGrid))
        return;
    FrameGrid(AGrid, {ARing.West, ARing.East, ARing.South, ARing.North}, kMostCells);
    MarkRing(AGrid, ARing, 0.0);
    AGrid.State = TGrid::TState::Made;
}

// The normal longitudes and latitudes, widened by twice the margin: an edge
// just outside them may still meet a piece inside them within a rounding.
constexpr TBounds kNormalFrame{-180.0 - 2.0 * kCellMargin, 180.0 + 2.0 * kCellMargin, -90.0 - 2.0 * kCellMargin,
                               90.0 + 2.0 * kCellMargin};
// The grid of every ring holds this many cells at most: it covers them all.
constexpr double kMostCellsOfEveryRing = 1048576.0;

// Each ring at each whole turn that brings a part of it into the normal
// frame, with the part's bounds there. A ring wider than the grids' widest
// or not bounded leaves no grid at all (AVisit is not called for any ring).
template <typename TVisit>
bool ForEachRingInFrame(const TSecaPolygonSet &APolygons, TVisit AVisit)
{
    for (const TSecaPolygonSet::TRing &ring : APolygons.Rings()) {
        if (!EveryRunBounded(ring) || !(ring.East - ring.West <= kWidestGrid && ring.North - ring.South <= kWidestGrid))
            return false;
    }
    for (const TSecaPolygonSet::TRing &ring : APolygons.Rings()) {
        // A ring of fewer than two vertices has no edge to meet.
        if (ring.Vertices.size() < 2)
            continue;
        const TTurns turns =
            TurnsReaching(ring, kNormalFrame.West - 2.0 * kCellMargin, kNormalFrame.East + 2.0 * kCellMargin);
        for (int k = turns.First; k <= turns.Last; ++k) {
            const double shift = 360.0 * k;
            const TBounds part{std::max(ring.West + shift, kNormalFrame.West),
                               std::min(ring.East + shift, kNormalFrame.East), std::max(ring.South, kNormalFrame.South),
                               std::min(ring.North, kNormalFrame.North)};
            if (part.West <= part.East && part.South <= part.North)
                AVisit(ring, shift, part);
        }
    }
    return true;
}

void MakeEveryRingGrid(const TSecaPolygonSet &APolygons, TGrid &AGrid)
{
    AGrid.State = TGrid::TState::Unsuited;
    std::optional<TBounds> all;
    const auto widen = [&](const TSecaPolygonSet::TRing &, double, const TBounds &APart) {
        if (!all)
            all = APart;
        all = TBounds{std::min(all->West, APart.West), std::max(all->East, APart.East),
                      std::min(all->South, APart.South), std::max(all->North, APart.North)};
    };
    if (!ForEachRingInFrame(APolygons, widen))
        return;
    if (all) {
        FrameGrid(AGrid, *all, kMostCellsOfEveryRing);
        ForEachRingInFrame(APolygons, [&](const TSecaPolygonSet::TRing &ARing, double AShift, const TBounds &) {
            MarkRing(AGrid, ARing, AShift);
        });
    }
    AGrid.State = TGrid::TState::Made;
}

// Whether the bounds reach a marked cell; bounds that reach too many cells
// count as reaching one.
bool ReachesMarkedCell(const TGrid &AGrid, const TCellRange &AColumns, const TCellRange &ARows)
{
    if ((AColumns.Last - AColumns.First + 1) * (ARows.Last - ARows.First + 1) > kMostCellsLookedUp)
        return true;
    for (std::size_t row = ARows.First; row <= ARows.Last; ++row) {
        for (std::size_t column = AColumns.First; column <= AColumns.Last; ++column) {
            const std::size_t bit = row * AGrid.Columns + column;
            if ((AGrid.Marked[bit / 64] >> (bit % 64)) & 1U)
                return true;
        }
    }
    return false;
}

bool ReachesMarkedCell(const TGrid &AGrid, double AWest, double AEast, double ASouth, double ANorth)
{
    return ReachesMarkedCell(AGrid, CellsReaching(AWest, AEast, AGrid.West, AGrid.CellsPerDegree, AGrid.Columns),
                             CellsReaching(ASouth, ANorth, AGrid.South, AGrid.CellsPerDegree, AGrid.Rows));
}

TGeoPoint DegreesOf(const TPointLL &APoint)
{
    return {static_cast<double>(GlobeUnitsToDD(APoint.iLongX)), static_cast<double>(GlobeUnitsToDD(APoint.iLatY))};
}

// Each longitude within 180 of the one before, so that every piece runs the
// short way round.
void MakeContinuous(std::vector<TGeoPoint> &APoints)
{
    for (std::size_t i = 1; i < APoints.size(); ++i)
        APoints[i].Longitude = APoints[i - 1].Longitude + LongitudeStep(APoints[i - 1].Longitude, APoints[i].Longitude);
}

std::vector<TGeoPoint> Continuous(std::vector<TGeoPoint> APoints)
{
    MakeContinuous(APoints);
    return APoints;
}

// The fractions of the great circle at which its pieces begin and end: in
// pieces of AInterval Units when AInterval > 0, else of at most 50 Units.
void PieceEnds(long double ALength, int AInterval, std::vector<long double> &AFractions)
{
    AFractions.clear();
    if (AInterval > 0 && ALength > 0.0L) {
        const long double step = AInterval / ALength;
        const long double last = std::floor(ALength / AInterval);
        for (long double k = 0.0L; k <= last; k += 1.0L)
            AFractions.push_back(k * step);
        AFractions.push_back(std::min((last + 1.0L) * step, 1.0L));
        return;
    }
    const long double pieces = std::floor(ALength / TmtGlobeCalcUtil::kGreatCircleSplitLength) + 1.0L;
    for (long double k = 0.0L; k <= pieces; k += 1.0L)
        AFractions.push_back(k / pieces);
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

// Delphi's string lists compare case-insensitively, and the remark is
// searched in any letter case; both texts are ASCII.
char AsciiUpper(char AByte)
{
    return AByte >= 'a' && AByte <= 'z' ? static_cast<char>(AByte - 'a' + 'A') : AByte;
}

// The texts to find are upper-case ASCII; no copies are made, as the SECA
// index tests every port of a file.
bool SameIgnoringCase(std::string_view AText, std::string_view AUpper)
{
    return AText.size() == AUpper.size()
           && std::equal(AText.begin(), AText.end(), AUpper.begin(),
                         [](char AByte, char AUpperByte) { return AsciiUpper(AByte) == AUpperByte; });
}

bool ContainsIgnoringCase(std::string_view AText, std::string_view AUpper)
{
    return std::search(AText.begin(), AText.end(), AUpper.begin(), AUpper.end(),
                       [](char AByte, char AUpperByte) { return AsciiUpper(AByte) == AUpperByte; })
           != AText.end();
}

std::string_view ViewOf(const QByteArray &ABytes)
{
    return {ABytes.constData(), static_cast<std::size_t>(ABytes.size())};
}

bool ListedForAtBerthRule(const TSecaPortFacts &APort)
{
    if (ContainsIgnoringCase(ViewOf(APort.Remark), "EXCEPTION AT BERTH"))
        return false;
    const std::string_view code = ViewOf(APort.CountryCode2);
    const bool countryListed =
        std::any_of(kAtBerthCountries.begin(), kAtBerthCountries.end(),
                    [code](std::string_view AListed) { return SameIgnoringCase(code, AListed); });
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
    ring.ClosingEdge =
        std::fabs(last.Longitude + LongitudeStep(last.Longitude, first.Longitude) - first.Longitude) < 1e-9;

    const auto [west, east] =
        std::minmax_element(ring.Vertices.begin(), ring.Vertices.end(),
                            [](const TGeoPoint &A, const TGeoPoint &B) { return A.Longitude < B.Longitude; });
    const auto [south, north] =
        std::minmax_element(ring.Vertices.begin(), ring.Vertices.end(),
                            [](const TGeoPoint &A, const TGeoPoint &B) { return A.Latitude < B.Latitude; });
    ring.West = west->Longitude;
    ring.East = east->Longitude;
    ring.South = south->Latitude;
    ring.North = north->Latitude;
    for (std::size_t begin = 0; begin < ring.Vertices.size(); begin += kRunLength)
        ring.Runs.push_back(RunOf(ring.Vertices, begin, std::min(begin + kRunLength, ring.Vertices.size())));
    constexpr std::size_t kBlockLength = kRunLength * kRunsPerBlock;
    for (std::size_t begin = 0; begin < ring.Vertices.size(); begin += kBlockLength)
        ring.Blocks.push_back(RunOf(ring.Vertices, begin, std::min(begin + kBlockLength, ring.Vertices.size())));
    FRings.push_back(std::move(ring));
}

bool TSecaPolygonSet::Contains(double ALon, double ALat) const
{
    return std::any_of(FRings.begin(), FRings.end(),
                       [&](const TRing &ARing) { return RingContains(ARing, ALon, ALat); });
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

void TSecaPolygonSet::AppendCrossings(const std::vector<TGeoPoint> &APath, std::vector<TCrossing> &ACrossings,
                                      TSecaEdgeCells *ACells) const
{
    if (APath.size() < 2)
        return;
    const std::size_t pieces = APath.size() - 1;
    if (ACells) {
        bool mayMeet = false;
        for (std::size_t index = 0; index < pieces && !mayMeet; ++index) {
            const TBounds bounds = BoundsOf(APath[index], APath[index + 1]);
            mayMeet = ACells->MayMeetAnyEdge(bounds.West, bounds.East, bounds.South, bounds.North);
        }
        if (!mayMeet)
            return;
    }
    for (std::size_t r = 0; r < FRings.size(); ++r) {
        const TRing &ring = FRings[r];
        for (std::size_t index = 0; index < pieces; ++index) {
            const TGeoPoint &a = APath[index];
            const TGeoPoint &b = APath[index + 1];
            const TBounds bounds = BoundsOf(a, b);
            if (bounds.South > ring.North || bounds.North < ring.South)
                continue;
            const TTurns turns = TurnsReaching(ring, bounds.West, bounds.East);
            for (int k = turns.First; k <= turns.Last; ++k) {
                const double shift = -360.0 * k;
                if (ACells
                    && !ACells->MayMeetEdge(r, bounds.West + shift, bounds.East + shift, bounds.South, bounds.North))
                    continue;
                AppendPieceCrossings(ring, Shifted(a, shift), Shifted(b, shift), index + 1 == pieces,
                                     static_cast<double>(index), shift, ACrossings);
            }
        }
    }
}

TSecaEdgeCells::TSecaEdgeCells(const TSecaPolygonSet &APolygons)
    : FPolygons(APolygons), FGrids(APolygons.Rings().size())
{}

bool TSecaEdgeCells::MayMeetEdge(std::size_t ARing, double AWest, double AEast, double ASouth, double ANorth)
{
    TGrid &grid = FGrids[ARing];
    if (grid.State == TGrid::TState::NotMade) {
        if (++grid.Walks < kWalksBeforeGrid)
            return true;
        MakeGrid(FPolygons.Rings()[ARing], grid);
    }
    // Bounds that are not numbers reach every cell.
    if (grid.State != TGrid::TState::Made || !(AWest <= AEast && ASouth <= ANorth))
        return true;
    return ReachesMarkedCell(grid, AWest, AEast, ASouth, ANorth);
}

bool TSecaEdgeCells::MayMeetAnyEdge(double AWest, double AEast, double ASouth, double ANorth)
{
    TGrid &grid = FEveryRing;
    if (grid.State == TGrid::TState::NotMade) {
        if (++grid.Walks < kWalksBeforeGrid)
            return true;
        MakeEveryRingGrid(FPolygons, grid);
    }
    // Bounds outside the normal frame are left to the rings' own frames;
    // bounds that are not numbers fail the comparisons.
    if (grid.State != TGrid::TState::Made
        || !(AWest >= -180.0 && AEast <= 180.0 && ASouth >= -90.0 && ANorth <= 90.0 && AWest <= AEast
             && ASouth <= ANorth))
        return true;
    // Past the grid's bounds there is no edge at all.
    if (grid.Columns == 0 || AEast < grid.West || AWest > grid.East || ANorth < grid.South || ASouth > grid.North)
        return false;
    return ReachesMarkedCell(grid, AWest, AEast, ASouth, ANorth);
}

std::optional<TSecaEdgeCells::TCell> TSecaEdgeCells::CellHolding(const TGeoPoint &APoint, double ANear) const
{
    // The places of two points ANear apart differ from ANear in cells by far
    // less than this: a few roundings of places below a few million.
    constexpr double kPlaceRounding = 1e-6;
    const TGrid &grid = FEveryRing;
    if (grid.State != TGrid::TState::Made || grid.Columns == 0)
        return std::nullopt;
    // Every point held lies in the normal frame, as MayMeetAnyEdge asks of bounds.
    if (!(APoint.Longitude - ANear >= -180.0 && APoint.Longitude + ANear <= 180.0 && APoint.Latitude - ANear >= -90.0
          && APoint.Latitude + ANear <= 90.0))
        return std::nullopt;
    const double x = (APoint.Longitude - grid.West) * grid.CellsPerDegree;
    const double y = (APoint.Latitude - grid.South) * grid.CellsPerDegree;
    const double margin = ANear * grid.CellsPerDegree + kPlaceRounding;
    if (!(x >= margin && y >= margin && x < static_cast<double>(grid.Columns) && y < static_cast<double>(grid.Rows)))
        return std::nullopt;
    const auto column = static_cast<std::size_t>(static_cast<std::int64_t>(x));
    const auto row = static_cast<std::size_t>(static_cast<std::int64_t>(y));
    const double fromWest = x - static_cast<double>(column);
    const double fromSouth = y - static_cast<double>(row);
    if (!(fromWest >= margin && fromWest <= 1.0 - margin && fromSouth >= margin && fromSouth <= 1.0 - margin))
        return std::nullopt;
    return TCell{column, row};
}

bool TSecaEdgeCells::MayMeetAnyEdge(const TCell &A, const TCell &B) const
{
    const auto [west, east] = std::minmax(A.Column, B.Column);
    const auto [south, north] = std::minmax(A.Row, B.Row);
    return ReachesMarkedCell(FEveryRing, {west, east}, {south, north});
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
    return IsPortInSeca(TSecaPolygonSet(Polygons), !Polygons.empty(), Port, AtBerthRule, Lon, Lat);
}

bool IsPortInSeca(const TSecaPolygonSet &Polygons, bool AAnyPolygon, const TSecaPortFacts &Port, bool AtBerthRule,
                  long double Lon, long double Lat)
{
    if (Polygons.Contains(static_cast<double>(Lon), static_cast<double>(Lat)))
        return true;
    return AtBerthRule && AAnyPolygon && ListedForAtBerthRule(Port);
}

bool GetSecaPointsOfLeg(const TPointLL &FromLL, const TPointLL &ToLL, TGeoPointsForSeca &Points, TAtlasUnitTypes Units,
                        int Interval, bool StraightLine, const TmtPolygonList &Polygons)
{
    return GetSecaPointsOfLeg(FromLL, ToLL, Points, Units, Interval, StraightLine, TSecaPolygonSet(Polygons));
}

bool GetSecaPointsOfLeg(const TPointLL &FromLL, const TPointLL &ToLL, TGeoPointsForSeca &Points, TAtlasUnitTypes Units,
                        int Interval, bool StraightLine, const TSecaPolygonSet &Polygons)
{
    return TSecaLegSplitter(Polygons).Split(FromLL, ToLL, Points, Units, Interval, StraightLine);
}

// The path along which the leg is tested against the borders.
void TSecaLegSplitter::MakePath(const TPointLL &AFromLL, const TPointLL &AToLL, const TGeoPoint &AFrom,
                                const TGeoPoint &ATo, TAtlasUnitTypes AUnits, int AInterval, bool AStraightLine)
{
    FPath.clear();
    if (AStraightLine && AInterval <= 0) {
        FPath.push_back(AFrom);
        FPath.push_back(ATo);
    } else {
        const long double length = TmtGlobeCalcUtil::GetDistanceLLToLL(AFromLL, AToLL, false, AUnits, 0);
        PieceEnds(length, AStraightLine ? AInterval : 0, FFractions);
        const TGreatCircle circle(AFromLL, AToLL);
        for (const long double fraction : FFractions)
            FPath.push_back(DegreesOf(circle.Point(fraction)));
    }
    MakeContinuous(FPath);
}

bool TSecaLegSplitter::FollowsBorderFreeLeg(const TPointLL &APoint) const
{
    return FLastEndInside && FLastEnd.iLongX == APoint.iLongX && FLastEnd.iLatY == APoint.iLatY;
}

bool TSecaLegSplitter::Split(const TPointLL &FromLL, const TPointLL &ToLL, TGeoPointsForSeca &Points,
                             TAtlasUnitTypes Units, int Interval, bool StraightLine)
{
    return Split(TSecaLegEnd(FromLL), TSecaLegEnd(ToLL), Points, Units, Interval, StraightLine);
}

std::optional<bool> TSecaLegSplitter::SideOfBorderFreeLeg(const TSecaLegEnd &AFrom, const TSecaLegEnd &ATo)
{
    // A leg across the 180th meridian has bounds outside the normal frame,
    // which no look-up answers. Short of a quarter turn, the difference of
    // the longitudes is the step the short way round, to a rounding.
    constexpr double kShortStep = 90.0;
    if (!FollowsBorderFreeLeg(AFrom.Point))
        return std::nullopt;
    const TGeoPoint &from = AFrom.NearDegrees;
    const TGeoPoint &to = ATo.NearDegrees;
    if (!(std::fabs(to.Longitude - from.Longitude) < kShortStep))
        return std::nullopt;
    // The bounds of the leg from the exact degrees lie within these, and
    // within the cells that hold the near degrees of its ends.
    constexpr double kNear = TSecaLegEnd::kNearDegrees;
    const std::optional<TSecaEdgeCells::TCell> fromCell = FLastEndCell ? FLastEndCell : FCells.CellHolding(from, kNear);
    const std::optional<TSecaEdgeCells::TCell> toCell = FCells.CellHolding(to, kNear);
    if (fromCell && toCell) {
        if (FCells.MayMeetAnyEdge(*fromCell, *toCell))
            return std::nullopt;
    } else {
        const TBounds bounds = BoundsOf(from, to);
        if (FCells.MayMeetAnyEdge(bounds.West - kNear, bounds.East + kNear, bounds.South - kNear, bounds.North + kNear))
            return std::nullopt;
    }
    FLastEnd = ATo.Point;
    FLastEndCell = toCell;
    return FLastEndInside;
}

bool TSecaLegSplitter::Split(const TSecaLegEnd &AFrom, const TSecaLegEnd &ATo, TGeoPointsForSeca &APoints,
                             TAtlasUnitTypes AUnits, int AInterval, bool AStraightLine)
{
    if (AStraightLine && AInterval <= 0) {
        if (const std::optional<bool> inside = SideOfBorderFreeLeg(AFrom, ATo)) {
            const TGeoPoint from = DegreesOf(AFrom.Point);
            const TGeoPoint to = DegreesOf(ATo.Point);
            APoints.push_back({from.Longitude, from.Latitude, *inside});
            APoints.push_back({to.Longitude, to.Latitude, *inside});
            return true;
        }
    }
    Walk(AFrom, ATo, APoints, AUnits, AInterval, AStraightLine);
    return true;
}

void TSecaLegSplitter::Walk(const TSecaLegEnd &AFrom, const TSecaLegEnd &ATo, TGeoPointsForSeca &APoints,
                            TAtlasUnitTypes AUnits, int AInterval, bool AStraightLine)
{
    const TGeoPoint from = DegreesOf(AFrom.Point);
    const TGeoPoint to = DegreesOf(ATo.Point);
    MakePath(AFrom.Point, ATo.Point, from, to, AUnits, AInterval, AStraightLine);
    FCrossings.clear();
    FPolygons.AppendCrossings(FPath, FCrossings, &FCells);
    // Most legs meet no border or one; the sort would still take its buffer.
    if (FCrossings.size() > 1)
        std::stable_sort(FCrossings.begin(), FCrossings.end(),
                         [](const TSecaPolygonSet::TCrossing &A, const TSecaPolygonSet::TCrossing &B) {
                             return A.Position < B.Position;
                         });

    const double end = static_cast<double>(FPath.size() - 1);
    FStops.clear();
    FStops.push_back({0.0, from});
    for (const TSecaPolygonSet::TCrossing &crossing : FCrossings) {
        if (!EqualPlace(crossing.Point, FStops.back().Point) && !EqualPlace(crossing.Point, to))
            FStops.push_back(crossing);
    }
    FStops.push_back({end, to});

    // A leg that meets no border, from the end of a leg that met none
    // either, lies on the side that whole leg lay on.
    const bool sideKnown = FCrossings.empty() && FollowsBorderFreeLeg(AFrom.Point);
    // A stretch between two stops meets no border, so its middle tells where
    // the whole of it lies, whatever the stops themselves lie on.
    for (std::size_t i = 0; i + 1 < FStops.size(); ++i) {
        const TGeoPoint middle = PathPoint(FPath, (FStops[i].Position + FStops[i + 1].Position) / 2.0);
        APoints.push_back({FStops[i].Point.Longitude, FStops[i].Point.Latitude,
                           sideKnown ? *FLastEndInside : FPolygons.Contains(middle.Longitude, middle.Latitude)});
    }
    APoints.push_back({to.Longitude, to.Latitude, APoints.back().Seca});
    FLastEnd = ATo.Point;
    FLastEndCell.reset();
    // A leg that met a border hands on nothing: a meeting a rounding short of
    // its end leaves a last stretch too short for its middle to tell the side.
    FLastEndInside = FCrossings.empty() ? std::optional<bool>(APoints.back().Seca) : std::nullopt;
}
