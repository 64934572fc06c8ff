#pragma once

// The per-map buffers that projections and clipping write device points into.
// A map keeps its own pair so that two maps never read each other's results;
// a buffer grows when a chain is longer than it, so long coastlines are drawn
// whole instead of being cut at a fixed size. Back-projection stores a
// longitude and latitude in globe units in the two integers of an entry.

#include <QPoint>

#include <algorithm>
#include <cstddef>
#include <vector>

class TDevicePointBuffer
{
public:
    // The size of the original's fixed arrays; every chain that fits there
    // behaves the same here.
    static constexpr std::size_t kInitialCapacity = 131073;

    TDevicePointBuffer() : FPoints(kInitialCapacity) {}

    // Doubling keeps writing a long chain linear; one spare entry stays for
    // the closing point that clipping appends.
    void Reserve(std::size_t ACount)
    {
        if (ACount + 1 > FPoints.size())
            FPoints.resize(std::max(FPoints.size() * 2, ACount + 1));
    }

    void Set(std::size_t AIndex, const QPoint &APoint)
    {
        Reserve(AIndex + 1);
        FPoints[AIndex] = APoint;
    }

    const QPoint &operator[](std::size_t AIndex) const { return FPoints[AIndex]; }
    QPoint &operator[](std::size_t AIndex) { return FPoints[AIndex]; }
    QPoint *Data() { return FPoints.data(); }
    const QPoint *Data() const { return FPoints.data(); }
    std::size_t Capacity() const { return FPoints.size(); }

private:
    std::vector<QPoint> FPoints;
};
