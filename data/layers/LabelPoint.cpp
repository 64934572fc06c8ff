/*
 * Picks a country's largest polygon and searches it for the point farthest from its edges. Both
 * steps first scale longitudes onto a plane, so that areas and distances are not stretched east to
 * west. The search covers the bounding box with square cells, takes the most promising from a
 * priority queue and splits it until no cell can improve the best point by more than the
 * precision. The result is scaled back to degrees.
 */
#include "LabelPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <queue>
#include <stdexcept>

namespace labelpoint {

namespace {

// A polygon on a plane where a degree of longitude is as long as one of
// latitude at the polygon's middle latitude.
struct TPlane
{
    double Scale;
    std::vector<std::vector<TPoint>> Rings;
};

// The outer ring alone sets the scale, so holes stay aligned with it; the polygon must have that
// ring. Latitudes from 50 to 70 have their middle at 60, so Scale is 0.5 and 10 degrees of
// longitude become 5.
TPlane ToPlane(const TPolygon &APolygon)
{
    double south = 90.0, north = -90.0;
    for (const TPoint &point : APolygon.front()) {
        south = std::min(south, point[1]);
        north = std::max(north, point[1]);
    }
    TPlane plane{std::cos((south + north) / 2.0 * std::numbers::pi / 180.0), {}};
    for (const TRing &ring : APolygon) {
        std::vector<TPoint> scaled;
        scaled.reserve(ring.size());
        for (const TPoint &point : ring)
            scaled.push_back({point[0] * plane.Scale, point[1]});
        plane.Rings.push_back(std::move(scaled));
    }
    return plane;
}

// Shoelace formula; the absolute value makes the ring's direction irrelevant. Starting j at the
// last point closes the ring, and a repeated closing point adds nothing.
double RingArea(const std::vector<TPoint> &ARing)
{
    double twice = 0.0;
    for (std::size_t i = 0, j = ARing.size() - 1; i < ARing.size(); j = i++)
        twice += ARing[j][0] * ARing[i][1] - ARing[i][0] * ARing[j][1];
    return std::abs(twice) / 2.0;
}

double SegmentDistanceSquared(const TPoint &P, const TPoint &A, const TPoint &B)
{
    double x = A[0], y = A[1];
    double dx = B[0] - x, dy = B[1] - y;
    if (dx != 0.0 || dy != 0.0) {
        // Position of P's projection along the segment, limited to its ends. From (0,0) to (4,0),
        // P at (6,0) gives t = 1.5, so B is nearest and the result is 4. A segment of zero length
        // skips this division.
        const double t = ((P[0] - x) * dx + (P[1] - y) * dy) / (dx * dx + dy * dy);
        if (t > 1.0) {
            x = B[0];
            y = B[1];
        } else if (t > 0.0) {
            x += dx * t;
            y += dy * t;
        }
    }
    dx = P[0] - x;
    dy = P[1] - y;
    return dx * dx + dy * dy;
}

// Distance to the nearest edge, negative outside the polygon.
double SignedDistance(const TPlane &APlane, const TPoint &P)
{
    bool inside = false;
    double nearest = std::numeric_limits<double>::infinity();
    for (const std::vector<TPoint> &ring : APlane.Rings)
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const TPoint &a = ring[i];
            const TPoint &b = ring[j];
            // Each edge crossed to the right of P flips inside, so holes count as outside. The
            // first test also excludes horizontal edges, whose height would be a zero divisor.
            if ((a[1] > P[1]) != (b[1] > P[1]) && P[0] < (b[0] - a[0]) * (P[1] - a[1]) / (b[1] - a[1]) + a[0])
                inside = !inside;
            nearest = std::min(nearest, SegmentDistanceSquared(P, a, b));
        }
    return (inside ? 1.0 : -1.0) * std::sqrt(nearest);
}

struct TCell
{
    TPoint Centre;
    double Half;
    double Distance;
    // The most that a point of the cell can be from the coast.
    double Potential;
};

TCell MakeCell(const TPlane &APlane, double AX, double AY, double AHalf)
{
    const double distance = SignedDistance(APlane, {AX, AY});
    // Half times the square root of 2 reaches from centre to corner, and the distance to the coast
    // cannot grow faster than the distance moved.
    return {{AX, AY}, AHalf, distance, distance + AHalf * std::numbers::sqrt2};
}

} // namespace

const TPolygon &LargestPart(const std::vector<TPolygon> &AParts)
{
    if (AParts.empty())
        throw std::invalid_argument("a country without polygons");
    const TPolygon *largest = &AParts.front();
    // Starts below zero so that a part with zero area can still be chosen. If no part has three
    // outer points, the first is returned and PoleOfInaccessibility rejects it. The result refers
    // into AParts, which must outlive it.
    double largestArea = -1.0;
    for (const TPolygon &part : AParts) {
        if (part.empty() || part.front().size() < 3)
            continue;
        const TPlane plane = ToPlane(part);
        double area = RingArea(plane.Rings.front());
        for (std::size_t hole = 1; hole < plane.Rings.size(); ++hole)
            area -= RingArea(plane.Rings[hole]);
        if (area > largestArea) {
            largestArea = area;
            largest = &part;
        }
    }
    return *largest;
}

TPoint PoleOfInaccessibility(const TPolygon &APolygon)
{
    if (APolygon.empty() || APolygon.front().size() < 3)
        throw std::invalid_argument("a polygon without an outer ring");
    const TPlane plane = ToPlane(APolygon);
    double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    for (const TPoint &point : plane.Rings.front()) {
        minX = std::min(minX, point[0]);
        minY = std::min(minY, point[1]);
        maxX = std::max(maxX, point[0]);
        maxY = std::max(maxY, point[1]);
    }
    // Cells are as wide as the shorter side: a box of 10 by 4 gets three cells of size 4 and a
    // precision of 0.1.
    const double size = std::min(maxX - minX, maxY - minY);
    const double precision = std::max(std::max(maxX - minX, maxY - minY) / 100.0, 1e-5);
    TPoint middle{(minX + maxX) / 2.0, (minY + maxY) / 2.0};
    // A flat box has no interior, and a step of zero would keep the loops below from ending.
    if (size <= 0.0)
        return {middle[0] / plane.Scale, middle[1]};

    const auto lessPromising = [](const TCell &A, const TCell &B) { return A.Potential < B.Potential; };
    std::priority_queue<TCell, std::vector<TCell>, decltype(lessPromising)> cells(lessPromising);
    const double half = size / 2.0;
    for (double x = minX; x < maxX; x += size)
        for (double y = minY; y < maxY; y += size)
            cells.push(MakeCell(plane, x + half, y + half, half));
    TCell best = MakeCell(plane, middle[0], middle[1], 0.0);
    while (!cells.empty()) {
        const TCell cell = cells.top();
        cells.pop();
        if (cell.Distance > best.Distance)
            best = cell;
        // With a best of 2.0 and a precision of 0.1, a potential of 2.08 is dropped and one of 2.2
        // is split into four.
        if (cell.Potential - best.Distance <= precision)
            continue;
        const double quarter = cell.Half / 2.0;
        for (const double dx : {-quarter, quarter})
            for (const double dy : {-quarter, quarter})
                cells.push(MakeCell(plane, cell.Centre[0] + dx, cell.Centre[1] + dy, quarter));
    }
    return {best.Centre[0] / plane.Scale, best.Centre[1]};
}

} // namespace labelpoint
