#pragma once

// Emission control areas (the program's word is SECA) as polygons in decimal
// degrees, with plain planar geometry in longitude and latitude: whether a
// point or a port lies in an area, and where a leg crosses the area borders,
// so that the part of the leg inside can be measured and drawn.
//
// Inside test: a ray runs from the point to longitude -80.3412, latitude
// -80.3412 and the border edges it meets are counted; an odd count is inside.
// A vertex that lies exactly on the ray's line counts as lying to the right of
// it (seen from the point), so a border that passes through the ray at a
// vertex is counted once and a border that only touches the ray there twice or
// not at all.
//
// Points on a border: the edge under the point counts as met by the ray (a
// point on a vertex meets the edge that ends there and not the one that
// starts there, so a vertex too counts once). So a point on a border is inside
// where the ray leaves the area at that point and outside where the ray goes
// on through it: on a convex area, the borders that face the ray's far end
// (south-west) hold their points, the others do not.
//
// The 180th meridian: a polygon edge, a leg or a piece of a leg whose ends
// differ by 180 degrees of longitude or more runs the other way round, across
// the meridian, and is tested there.

#include "AtlasSysUtils.h"
#include "mtPolygonList.h"
#include "mtTypesForGlobe.h"

#include <QByteArray>

#include <concepts>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

class TSecaEdgeCells;

// A polygon list made ready for many tests: each polygon with its bounds and
// its longitudes made continuous across the 180th meridian. It refers to
// nothing of the list it was made from.
class TSecaPolygonSet
{
public:
    explicit TSecaPolygonSet(const TmtPolygonList &APolygons);
    explicit TSecaPolygonSet(const TGeoPolygon &APolygon);

    bool Contains(double ALon, double ALat) const;
    // False when the leg lies so far from every polygon that it can neither
    // meet a border nor lie inside one, along the straight line or along the
    // great circle; true otherwise.
    bool MayMeet(const TGeoPoint &AFrom, const TGeoPoint &ATo) const;

    struct TCrossing
    {
        double Position; // piece index plus the fraction of that piece
        TGeoPoint Point;
    };
    // Every meeting of the path (consecutive points, each piece the short way
    // round) with every polygon border, polygon by polygon and piece by
    // piece. Each piece holds its start and not its end; the last piece holds
    // both. With ACells (made for this set), a piece that reaches no cell of
    // a polygon's edges is not walked along that polygon.
    void AppendCrossings(const std::vector<TGeoPoint> &APath, std::vector<TCrossing> &ACrossings,
                         TSecaEdgeCells *ACells = nullptr) const;

    // Consecutive vertices [Begin, End) of a ring with their bounds, so that
    // a line that passes them by can pass all of them at once.
    struct TRun
    {
        std::size_t Begin = 0, End = 0;
        bool Bounded = false; // every vertex finite and within the range the side test may bound
        double West = 0.0, East = 0.0, South = 0.0, North = 0.0;
    };

    struct TRing
    {
        std::vector<TGeoPoint> Vertices; // each longitude within 180 of the one before
        std::vector<TRun> Runs; // the vertices in order, a few at a time
        std::vector<TRun> Blocks; // the runs in order, a few at a time
        bool ClosingEdge = true; // false for a ring that winds round a pole
        double West = 0.0, East = 0.0, South = 0.0, North = 0.0;
    };

    const std::vector<TRing> &Rings() const { return FRings; }

private:
    void Add(const TGeoPolygon &APolygon);

    std::vector<TRing> FRings;
};

// Grids over the rings of a polygon set, each made once its ring has been
// walked often enough to repay it. A cell is marked when an edge, widened by
// a margin far above any rounding, reaches it: a piece whose bounds reach no
// marked cell meets no edge of the ring, and the walk along the ring that
// would find no meeting is left out. One more grid holds the edges of every
// ring, made once as many pieces have been asked about: a piece whose bounds
// reach none of its marked cells meets no border at all.
class TSecaEdgeCells
{
public:
    explicit TSecaEdgeCells(const TSecaPolygonSet &APolygons);

    // False when no edge of ring ARing (of the set, in its order) can meet a
    // piece within the bounds, given in the ring's frame; true otherwise.
    bool MayMeetEdge(std::size_t ARing, double AWest, double AEast, double ASouth, double ANorth);
    // False when no edge of any ring, moved by any whole turns, can meet a
    // piece within the bounds, given in normal longitudes (-180 to 180); true
    // otherwise. One look-up in place of one per ring: most legs of a route
    // lie far from every border.
    bool MayMeetAnyEdge(double AWest, double AEast, double ASouth, double ANorth);

    // A cell of the grid of every ring, by column and row.
    struct TCell
    {
        std::size_t Column = 0, Row = 0;
    };
    // The cell that holds every point within ANear of APoint, once the grid
    // of every ring is made: nothing for a point outside the grid or the
    // normal frame, or nearer a side of its cell than ANear and any rounding.
    std::optional<TCell> CellHolding(const TGeoPoint &APoint, double ANear) const;
    // MayMeetAnyEdge for the bounds of any two points held by the cells A and
    // B, one look-up per cell between them.
    bool MayMeetAnyEdge(const TCell &A, const TCell &B) const;

    struct TGrid
    {
        enum class TState : std::uint8_t { NotMade, Made, Unsuited };
        TState State = TState::NotMade;
        std::uint32_t Walks = 0; // pieces walked along the ring before the grid was made
        double West = 0.0, South = 0.0;
        double East = 0.0, North = 0.0; // of the last cells' far sides
        double CellsPerDegree = 0.0;
        std::size_t Columns = 0, Rows = 0;
        std::vector<std::uint64_t> Marked; // bit row * Columns + column
    };

private:
    const TSecaPolygonSet &FPolygons;
    std::vector<TGrid> FGrids;
    TGrid FEveryRing; // the edges of every ring at every turn that brings them into normal longitudes
};

// True when the point lies inside at least one polygon of the list.
bool IsPointInSecaPolygons(const TmtPolygonList &Polygons, long double Lon, long double Lat);
bool IsPointInPolygon(const TGeoPoint &Point, const TGeoPolygon &Polygon);

// What the at-berth rule reads of a port record: its ID, its two-letter
// country code and its remark, the texts as stored (ANSI, ending at the first zero).
struct TSecaPortFacts
{
    std::int32_t ID = 0;
    QByteArray CountryCode2;
    QByteArray Remark;
};

// True when the position lies in a polygon of the list. Otherwise, with the
// at-berth rule and at least one polygon: false when the remark holds
// "Exception At Berth" in any letter case, else true for a port of the
// European Union, Turkey, the United Kingdom, Iceland or Norway and for the
// ports listed by ID. An empty list is false whatever the rule.
bool IsPortInSeca(const TmtPolygonList &Polygons, const TSecaPortFacts &Port, bool AtBerthRule, long double Lon,
                  long double Lat);
// The same over a set made once for many ports; AAnyPolygon tells whether
// the list the set was made from held a polygon.
bool IsPortInSeca(const TSecaPolygonSet &Polygons, bool AAnyPolygon, const TSecaPortFacts &Port, bool AtBerthRule,
                  long double Lon, long double Lat);

// A port record of the port data file: ID, CountryCode2 and Remark as
// fixed-width ANSI fields.
template <typename TPortRecord>
concept SecaPortRecord = requires(const TPortRecord &ARecord)
{
    {
        ARecord.ID
        } -> std::convertible_to<std::int32_t>;
    {
        std::data(ARecord.CountryCode2)
        } -> std::convertible_to<const char *>;
    {
        std::data(ARecord.Remark)
        } -> std::convertible_to<const char *>;
    std::size(ARecord.CountryCode2);
    std::size(ARecord.Remark);
};

template <typename TField>
QByteArray FixedFieldText(const TField &AField)
{
    const char *const data = std::data(AField);
    const std::size_t width = std::size(AField);
    const void *const zero = std::memchr(data, 0, width);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char *>(zero) - data) : width;
    return QByteArray(data, static_cast<qsizetype>(length));
}

// A port without a record has no country and no remark.
template <SecaPortRecord TPortRecord>
TSecaPortFacts SecaPortFactsOf(const TPortRecord *Port)
{
    TSecaPortFacts facts;
    if (Port) {
        facts.ID = Port->ID;
        facts.CountryCode2 = FixedFieldText(Port->CountryCode2);
        facts.Remark = FixedFieldText(Port->Remark);
    }
    return facts;
}

template <SecaPortRecord TPortRecord>
bool IsPortInSeca(const TmtPolygonList &Polygons, const TPortRecord *Port, bool AtBerthRule, long double Lon,
                  long double Lat)
{
    return IsPortInSeca(Polygons, SecaPortFactsOf(Port), AtBerthRule, Lon, Lat);
}

// Splits the leg at the polygon borders and appends the points to Points:
// the start, the crossings in order along the leg, the end. Each point's Seca
// flag tells whether the stretch that begins there lies inside a polygon;
// the end carries the flag of the stretch that ends there. A crossing at the
// same place as the point before it (a vertex, a border two areas share) is
// kept once.
//
// The leg is tested as one straight line in longitude and latitude when
// StraightLine and Interval is 0; in pieces of Interval Units along the great
// circle when StraightLine and Interval > 0; otherwise in pieces of at most
// 50 Units along the great circle (a leg of D Units in floor(D / 50) + 1
// equal pieces). Answers true.
bool GetSecaPointsOfLeg(const TPointLL &FromLL, const TPointLL &ToLL, TGeoPointsForSeca &Points, TAtlasUnitTypes Units,
                        int Interval, bool StraightLine, const TmtPolygonList &Polygons);
bool GetSecaPointsOfLeg(const TPointLL &FromLL, const TPointLL &ToLL, TGeoPointsForSeca &Points, TAtlasUnitTypes Units,
                        int Interval, bool StraightLine, const TSecaPolygonSet &Polygons);

// A map point with its degrees within kNearDegrees, worked out once for the
// two legs of a route that meet there: one product each, where the exact
// degrees take a division in the extended type. The product and the exact
// degrees both lie within a few roundings of the quotient, under 1e-13 of a
// degree at any longitude a map point holds. A leg's border-free test
// widens its bounds by as much; the walk along the borders takes the exact
// degrees.
struct TSecaLegEnd
{
    static constexpr double kNearDegrees = 1e-9;

    explicit TSecaLegEnd(const TPointLL &APoint)
        : Point(APoint), NearDegrees{APoint.iLongX * kDegreesPerUnit, APoint.iLatY * kDegreesPerUnit}
    {}

    TPointLL Point;
    TGeoPoint NearDegrees;

private:
    static constexpr double kDegreesPerUnit = 1.0 / kGlobeUnitsPerDegree;
};

// GetSecaPointsOfLeg for the legs of a route, one after the other: the
// working space is kept from leg to leg, so that splitting a leg allocates
// nothing once the space has grown.
class TSecaLegSplitter
{
public:
    explicit TSecaLegSplitter(const TSecaPolygonSet &APolygons)
        : FPolygons(APolygons), FOwnCells(std::in_place, APolygons), FCells(*FOwnCells)
    {}
    // With the grids of cells kept for the set beyond the splitter's life.
    TSecaLegSplitter(const TSecaPolygonSet &APolygons, TSecaEdgeCells &ACells) : FPolygons(APolygons), FCells(ACells) {}
    TSecaLegSplitter(const TSecaLegSplitter &) = delete;
    TSecaLegSplitter &operator=(const TSecaLegSplitter &) = delete;

    bool Split(const TPointLL &FromLL, const TPointLL &ToLL, TGeoPointsForSeca &Points, TAtlasUnitTypes Units,
               int Interval, bool StraightLine);
    bool Split(const TSecaLegEnd &AFrom, const TSecaLegEnd &ATo, TGeoPointsForSeca &APoints, TAtlasUnitTypes AUnits,
               int AInterval, bool AStraightLine);

    // The common leg: straight, from the end of a leg that met no border,
    // and far from every edge. It lies on that leg's side, as Split would
    // find: that side, with the leg taken as split. Nothing for any other
    // leg, which is left to Split.
    std::optional<bool> SideOfBorderFreeLeg(const TSecaLegEnd &AFrom, const TSecaLegEnd &ATo);
    // Split without asking SideOfBorderFreeLeg first, for a caller that has asked it.
    void Walk(const TSecaLegEnd &AFrom, const TSecaLegEnd &ATo, TGeoPointsForSeca &APoints, TAtlasUnitTypes AUnits,
              int AInterval, bool AStraightLine);

private:
    void MakePath(const TPointLL &AFromLL, const TPointLL &AToLL, const TGeoPoint &AFrom, const TGeoPoint &ATo,
                  TAtlasUnitTypes AUnits, int AInterval, bool AStraightLine);
    // Whether a leg from APoint starts where the last leg, which met no border, ended.
    bool FollowsBorderFreeLeg(const TPointLL &APoint) const;

    const TSecaPolygonSet &FPolygons;
    std::optional<TSecaEdgeCells> FOwnCells;
    TSecaEdgeCells &FCells;
    // Where the last leg ended, and whether it lay inside, when it met no
    // border: a leg from there that meets no border lies on the same side,
    // with no test of its own.
    TPointLL FLastEnd{};
    std::optional<bool> FLastEndInside;
    // The cell that holds the last end, when the common leg found one.
    std::optional<TSecaEdgeCells::TCell> FLastEndCell;
    std::vector<long double> FFractions;
    std::vector<TGeoPoint> FPath;
    std::vector<TSecaPolygonSet::TCrossing> FCrossings;
    std::vector<TSecaPolygonSet::TCrossing> FStops;
};
