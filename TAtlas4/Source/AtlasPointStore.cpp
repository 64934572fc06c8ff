/*
 * Stores map vertices as packed 32-bit integers, two or three per point, and works out their
 * extents, centroids and hit tests. The height flag fixes the item size, so changing it rebuilds
 * the array, while the encoding flags can change freely. Methods that alter points first drop the
 * cached 3D positions, which are rebuilt on request and shared by reference counting. A chain
 * store owns a list of point stores whose slots may be empty until first used, and it combines the
 * results of its chains. Longitudes jump at the date line, and the extent, centroid and polygon
 * routines allow for that in their own ways.
 */
#include "AtlasPointStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Half a turn of globe units is pi radians.
constexpr long double kRadiansPerGlobeUnit = kPi / kHalfTurn;

// Coordinates in a store are plain 32-bit values that the engine lets wrap
// round the integer range (a translation by more than the range left); the
// sum is taken modulo 2^32 on purpose.
std::int32_t WrappingAdd(std::int32_t A, std::int32_t B)
{
    // Unsigned arithmetic makes the wrap well defined: 2147483647 plus 1 gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(A) + static_cast<std::uint32_t>(B));
}

// MulDiv for the edge test of PointInPolygon: the operands are differences of
// 32-bit coordinates, so their product fits 64 bits, and the quotient never
// exceeds the first operand because |B| <= |C| on every edge tested.
std::int64_t EdgeMulDiv(std::int64_t A, std::int64_t B, std::int64_t C)
{
    const std::int64_t product = A * B;
    std::int64_t quotient = product / C;
    const std::int64_t rest = product % C;
    // Rounds to the nearest whole number, with halves going away from zero. For 7 * 1 / 2 the
    // quotient is 3 and the rest 1, so the result is 4; for -7 it is -4. The sign test picks the
    // direction because truncation has already moved the quotient towards zero.
    if (2 * (rest < 0 ? -rest : rest) >= (C < 0 ? -C : C))
        quotient += (product < 0) == (C < 0) ? 1 : -1;
    return quotient;
}

std::int32_t Quadrant(std::int32_t ALongitude)
{
    // Division truncates towards zero, so 0 covers the quarter turns on both sides of the zero
    // meridian. At 170 degrees the result is 1, at -170 degrees -1, and at 80 or -80 degrees 0.
    return ALongitude / kQuarterTurn;
}

} // namespace

TPointStore::~TPointStore()
{
    // Arrays handed out by Point3DArray carry a reference of their own, so what is released here
    // is the store's share.
    DynArrayFree(FPoints);
    DynArrayFree(FPoint3DArray);
}

void TPointStore::SetEncodingFlags(TPointStoreFlags AFlags)
{
    // The height bit in the argument is ignored and the present one kept. It determines how the
    // array is laid out, so changing it without converting the items would make them unreadable;
    // SetStoreHeight does both.
    FFlags = (AFlags & ~TPointStoreFlags(psHeight)) | (FFlags & psHeight);
}

std::int32_t *TPointStore::Item(std::int32_t AIndex)
{
    return static_cast<std::int32_t *>(DynArrayItem(FPoints, AIndex));
}

const std::int32_t *TPointStore::Item(std::int32_t AIndex) const
{
    return static_cast<const std::int32_t *>(DynArrayItem(FPoints, AIndex));
}

// Gives null while no array exists, so callers look at the count before they read through the
// pointer.
const std::int32_t *TPointStore::Data() const
{
    return FPoints == nullptr ? nullptr : Item(0);
}

void TPointStore::EnsureArray()
{
    // The item size, 8 bytes or 12 with height, is fixed when the array is created.
    if (FPoints == nullptr)
        FPoints = DynArrayCreate(static_cast<std::int32_t>(sizeof(std::int32_t)) * Stride(), 0);
}

void TPointStore::SetCount(std::int32_t ACount)
{
    Refresh();
    EnsureArray();
    // Growing or shrinking needs an array, hence the call before it; even a count of 0 leaves the
    // store with an allocated, empty one.
    DynArraySetLength(FPoints, ACount);
}

void TPointStore::SetStoreHeight(bool AStoreHeight)
{
    if (AStoreHeight == StoreHeight())
        return;
    Refresh();
    TDynArrayRecord *old = FPoints;
    // Taken before the flag changes, because the stride follows the flag and the old items must
    // still be read with their old size.
    const std::int32_t oldStride = Stride();
    // Clearing the pointer makes EnsureArray create a new array with the new item size, while the
    // old one stays alive for copying.
    FPoints = nullptr;
    FFlags.setFlag(psHeight, AStoreHeight);
    if (old == nullptr)
        return;
    EnsureArray();
    DynArraySetLength(FPoints, old->Count);
    for (std::int32_t i = 0; i < old->Count; ++i) {
        const auto *from = static_cast<const std::int32_t *>(DynArrayItem(old, i));
        // Point (10, 20) becomes (10, 20, 0) when heights are switched on. Switching them off
        // discards the heights, and switching back does not restore them.
        PutLL(i, {from[0], from[1], oldStride == 3 ? from[2] : 0});
    }
    DynArrayFree(old);
}

TPointLL TPointStore::GetLL(std::int32_t AIndex) const
{
    const std::int32_t *item = Item(AIndex);
    return {item[0], item[1], StoreHeight() ? item[2] : 0};
}

// Overwrites an existing item and does not grow the array. A height given to a store without
// heights is dropped, and GetLL then reports 0.
void TPointStore::PutLL(std::int32_t AIndex, const TPointLL &APoint)
{
    Refresh();
    std::int32_t *item = Item(AIndex);
    item[0] = APoint.iLongX;
    item[1] = APoint.iLatY;
    if (StoreHeight())
        item[2] = APoint.iHeightZ;
}

void TPointStore::PutLLs(std::int32_t AIndex, const TPointLL *APoints, std::int32_t ACount)
{
    Refresh();
    if (ACount <= 0)
        return;
    const std::int32_t stride = Stride();
    // The address is looked up once and stepped by the stride, which spares a lookup per point.
    // The range must already exist, as the array is not extended here.
    std::int32_t *item = Item(AIndex);
    for (std::int32_t i = 0; i < ACount; ++i, item += stride) {
        item[0] = APoints[i].iLongX;
        item[1] = APoints[i].iLatY;
        if (stride == 3)
            item[2] = APoints[i].iHeightZ;
    }
}

// Sizes the store for direct filling and returns the first integer. The caller writes Stride()
// integers per point, so 5 points with heights take 15. The pointer must not be used after the
// store is resized.
std::int32_t *TPointStore::AllocatePoints(std::int32_t ACount)
{
    Refresh();
    // A new array is created at its full length in one step instead of being made empty and then
    // extended.
    if (FPoints == nullptr && ACount >= 0)
        FPoints = DynArrayCreate(static_cast<std::int32_t>(sizeof(std::int32_t)) * Stride(), ACount);
    else
        SetCount(ACount);
    return Item(0);
}

TPointDD TPointStore::GetDD(std::int32_t AIndex) const
{
    const TPointLL point = GetLL(AIndex);
    // Height goes through the same unit conversion as the two angles, and PutDD reverses it for
    // all three.
    return {GlobeUnitsToDD(point.iLongX), GlobeUnitsToDD(point.iLatY), GlobeUnitsToDD(point.iHeightZ)};
}

void TPointStore::PutDD(std::int32_t AIndex, const TPointDD &APoint)
{
    PutLL(AIndex, PointLLH(DDToGlobeUnits(APoint.LongX), DDToGlobeUnits(APoint.LatY), DDToGlobeUnits(APoint.HeightZ)));
}

TPoint3D TPointStore::Get3D(std::int32_t AIndex) const
{
    const TPointLL point = GetLL(AIndex);
    return Point3D(point.iLongX, point.iLatY, point.iHeightZ);
}

std::int32_t TPointStore::Add(const TPointLL &APoint)
{
    // Extends the array by a single item: with 3 points the new one gets index 3, which is
    // returned. For many points, AllocatePoints or one SetCount followed by PutLLs avoids repeated
    // resizing.
    SetCount(Count() + 1);
    PutLL(Count() - 1, APoint);
    return Count() - 1;
}

void TPointStore::Insert(std::int32_t AIndex, const TPointLL &APoint)
{
    Refresh();
    // Opens a gap at the index, which PutLL fills at once so that no unset item is left behind.
    DynArrayInsert(FPoints, AIndex);
    PutLL(AIndex, APoint);
}

void TPointStore::Delete(std::int32_t AIndex)
{
    Refresh();
    DynArrayDelete(FPoints, AIndex);
}

void TPointStore::Refresh()
{
    // Point3DArray tests this pointer for null right after calling here, so it depends on the
    // release also resetting the pointer.
    DynArrayFree(FPoint3DArray);
}

void TPointStore::Translate(std::int32_t ADX, std::int32_t ADY, std::int32_t ADZ)
{
    // The cached positions would still show the old place. Results are not brought back into the
    // valid longitude range.
    Refresh();
    const std::int32_t stride = Stride();
    for (std::int32_t i = 0; i < Count(); ++i) {
        std::int32_t *item = Item(i);
        item[0] = WrappingAdd(item[0], ADX);
        item[1] = WrappingAdd(item[1], ADY);
        if (stride == 3)
            item[2] = WrappingAdd(item[2], ADZ);
    }
}

std::unique_ptr<TPointStore> TPointStore::Clone() const
{
    // The cached 3D positions are not copied; the clone builds its own when asked.
    auto copy = std::make_unique<TPointStore>();
    copy->FFlags = FFlags;
    copy->FPoints = DynArrayClone(FPoints);
    return copy;
}

std::int64_t TPointStore::ObjectInstanceSize() const
{
    // Ten points with heights count 120 bytes on top of the object, and another 120 while their 3D
    // positions are cached.
    return static_cast<std::int64_t>(sizeof(TPointStore)) + static_cast<std::int64_t>(Count()) * 4 * Stride()
           + 12LL * DynArrayCount(FPoint3DArray);
}

// Whichever path is taken, the caller receives one reference and must release it. Asking without
// caching also discards a cached array, so the positions are then built afresh.
TDynArrayRecord *TPointStore::Point3DArray(bool ACacheArray)
{
    if (!ACacheArray)
        Refresh();
    if (FPoint3DArray != nullptr) {
        DynArrayAddRef(FPoint3DArray);
        return FPoint3DArray;
    }
    TDynArrayRecord *positions = DynArrayCreate(static_cast<std::int32_t>(sizeof(TPoint3D)), Count());
    auto *out = static_cast<TPoint3D *>(DynArrayItem(positions, 0));
    const std::int32_t *in = Data();
    const std::int32_t stride = Stride();
    for (std::int32_t i = 0; i < Count(); ++i, in += stride)
        out[i] = Point3D(in[0], in[1], stride == 3 ? in[2] : 0);
    if (!ACacheArray)
        return positions;
    // The reference from creation now belongs to the store, and the added one goes to the caller.
    // Without the second, a later Refresh could free the array while the caller still uses it.
    FPoint3DArray = positions;
    DynArrayAddRef(FPoint3DArray);
    return FPoint3DArray;
}

TMER TPointStore::PointStoreMER() const
{
    const std::int32_t count = Count();
    if (count == 0)
        return MER(0, 0, 0, 0);
    const std::int32_t *p = Data();
    const std::int32_t stride = Stride();
    std::int32_t crossings = 0;
    // Starting from the last point makes the closing edge take part in the crossing count.
    std::int32_t previous = Quadrant(p[(count - 1) * stride]);
    std::int64_t minLong = std::numeric_limits<std::int64_t>::max();
    std::int64_t maxLong = std::numeric_limits<std::int64_t>::min();
    std::int64_t minLat = minLong;
    std::int64_t maxLat = maxLong;
    // These two are the edges of the gap around the zero meridian, needed when the shape lies
    // across the date line.
    std::int64_t minNonNegative = minLong;
    std::int64_t maxNegative = maxLong;
    for (std::int32_t i = 0; i < count; ++i, p += stride) {
        const std::int32_t longitude = p[0];
        const std::int32_t quadrant = Quadrant(longitude);
        // A jump between far east and far west is read as a date-line crossing. A line over the
        // zero meridian that has a point within a quarter turn of it passes through quadrant 0 and
        // is not counted.
        if ((quadrant < 0 && previous > 0) || (quadrant > 0 && previous < 0))
            ++crossings;
        previous = quadrant;
        minLong = std::min<std::int64_t>(minLong, longitude);
        maxLong = std::max<std::int64_t>(maxLong, longitude);
        minLat = std::min<std::int64_t>(minLat, p[1]);
        maxLat = std::max<std::int64_t>(maxLat, p[1]);
        if (longitude >= 0)
            minNonNegative = std::min<std::int64_t>(minNonNegative, longitude);
        else
            maxNegative = std::max<std::int64_t>(maxNegative, longitude);
    }
    // Spans of points beyond the valid range wrap round the 32-bit range.
    const auto span = [](std::int64_t AFrom, std::int64_t ATo) { return static_cast<std::int32_t>(ATo - AFrom); };
    const auto south = static_cast<std::int32_t>(minLat);
    // An odd number of crossings means the ring goes round a pole, so no gap in longitude is left.
    // The rectangle then runs from -971999999 to 971999999.
    if (crossings % 2 == 1)
        return MER(-971999999, south, 1943999998, span(minLat, maxLat));
    // With paired crossings the rectangle starts at the smallest non-negative longitude and runs
    // east over the date line. Points at 170 and -170 degrees give a start of 170 and a width of
    // 360 - 170 - 170 = 20 degrees, where plain minimum and maximum would give 340.
    if (crossings > 0) {
        return MER(static_cast<std::int32_t>(minNonNegative), south,
                   static_cast<std::int32_t>(kFullTurn - minNonNegative + maxNegative), span(minLat, maxLat));
    }
    return MER(static_cast<std::int32_t>(minLong), south, span(minLong, maxLong), span(minLat, maxLat));
}

// Computes the centre of the enclosed area and reports that area in square radians through AArea.
// Its sign follows the direction of the ring, which the chain store uses when it combines rings.
// One or two points have no area and give the point itself or the midpoint.
TPointLL TPointStore::Centroid(long double &AArea) const
{
    AArea = 0.0L;
    const std::int32_t count = Count();
    if (count == 0)
        return {};
    if (count == 1)
        return {GetLL(0).iLongX, GetLL(0).iLatY, 0};
    if (count == 2) {
        const TPointLL a = GetLL(0);
        const TPointLL b = GetLL(1);
        return {static_cast<std::int32_t>((static_cast<std::int64_t>(a.iLongX) + b.iLongX) / 2),
                static_cast<std::int32_t>((static_cast<std::int64_t>(a.iLatY) + b.iLatY) / 2), 0};
    }
    const TMER mer = PointStoreMER();
    // The extent reaches past the half turn just when the shape lies across the date line.
    // Far-western vertices are then moved one full turn east, so -170 degrees becomes 190 and
    // joins on to 170.
    const bool acrossDateLine = static_cast<std::int64_t>(mer.iLongX) + mer.iWidthX > kHalfTurn;
    const auto vertex = [&](std::int32_t AIndex, long double &AX, long double &AY) {
        const TPointLL point = GetLL(AIndex);
        AX = point.iLongX * kRadiansPerGlobeUnit;
        AY = point.iLatY * kRadiansPerGlobeUnit;
        if (acrossDateLine && point.iLongX <= -kQuarterTurn)
            AX += 2.0L * kPi;
    };
    long double a = 0.0L;
    long double cx = 0.0L;
    long double cy = 0.0L;
    long double x0 = 0.0L;
    long double y0 = 0.0L;
    // Begins with the last vertex so that the first pass handles the closing edge.
    vertex(count - 1, x0, y0);
    for (std::int32_t i = 0; i < count; ++i) {
        long double x1 = 0.0L;
        long double y1 = 0.0L;
        vertex(i, x1, y1);
        // Twice the signed area of the triangle formed by the edge and the origin. Summed round
        // the ring, the parts outside the shape cancel.
        const long double c = x0 * y1 - x1 * y0;
        a += c;
        cx += (x0 + x1) * c;
        cy += (y0 + y1) * c;
        x0 = x1;
        y0 = y1;
    }
    AArea = a / 2.0L;
    // A ring without area, such as one folded back on itself, would cause a division by zero
    // below.
    if (a == 0.0L)
        return {};
    // The sum a is twice the area, so the usual divisor of six areas becomes 3 * a. For the square
    // (0,0), (2,0), (2,2), (0,2), a is 8 and cx sums to 24, which gives 24 / 24 = 1.
    cx /= 3.0L * a;
    // Brings a centre that was shifted past the date line back into range: 190 degrees returns as
    // -170.
    if (cx >= kPi)
        cx -= 2.0L * kPi;
    cy /= 3.0L * a;
    return {RoundToInt(cx * kGlobeUnitsPerRadian), RoundToInt(cy * kGlobeUnitsPerRadian), 0};
}

namespace {

// The even-odd walk of PointInPolygon, compiled per item stride and date-line
// zone so that the loop over large coastlines carries no per-point tests of
// either. An edge counts when the latitude lies in [y, py) or [py, y), which
// is the same as the two ends lying on different sides of it.
template <std::int32_t TStride, std::int32_t TZone>
bool EvenOddWalk(const std::int32_t *APoints, std::int32_t ACount, std::int64_t ALong, std::int64_t ALat)
{
    // Zone 1 leaves out eastern vertices and zone 2 western ones; another zone value leaves out
    // none. Longitude 0 is kept in both.
    const auto skipped = [](std::int32_t ALongitude) {
        return (TZone == 1 && ALongitude > 0) || (TZone == 2 && ALongitude < 0);
    };
    const auto passedOver = [](std::int32_t ALongitude) {
        return (TZone == 1 && ALongitude >= 0) || (TZone == 2 && ALongitude <= 0);
    };
    // The walk needs a previous vertex from the zone's own side, so it searches back from the end.
    // Vertices at longitude 0 are passed over here although the walk itself keeps them. If none
    // qualifies, it falls back to the first vertex.
    std::int32_t start = ACount - 1;
    while (start >= 0 && passedOver(APoints[start * TStride]))
        --start;
    if (start < 0)
        start = 0;
    std::int64_t px = APoints[start * TStride];
    std::int64_t py = APoints[start * TStride + 1];
    bool inside = false;
    for (std::int32_t i = 0; i < ACount; ++i) {
        const std::int32_t *point = APoints + static_cast<std::ptrdiff_t>(i) * TStride;
        // The previous vertex stays unchanged, so the next kept vertex is joined directly to the
        // last kept one.
        if (skipped(point[0]))
            continue;
        const std::int64_t x = point[0];
        const std::int64_t y = point[1];
        // Counts edges that lie east of the point. The first test rejects edges of constant
        // latitude, so the divisor is not zero. For an edge from (4, 10) to (0, 0) and latitude 5
        // the crossing is at 0 + 4 * 5 / 10 = 2: longitude 1 flips the result and longitude 3 does
        // not.
        if ((y <= ALat) != (py <= ALat) && ALong < x + EdgeMulDiv(px - x, ALat - y, py - y))
            inside = !inside;
        px = x;
        py = y;
    }
    return inside;
}

template <std::int32_t TStride>
bool EvenOddWalkInZone(const std::int32_t *APoints, std::int32_t ACount, std::int64_t ALong, std::int64_t ALat,
                       std::int32_t AZone)
{
    // Turns the run-time zone into a template argument. The value 3 matches neither zone test, so
    // those tests vanish from that version of the loop.
    switch (AZone) {
    case 1:
        return EvenOddWalk<TStride, 1>(APoints, ACount, ALong, ALat);
    case 2:
        return EvenOddWalk<TStride, 2>(APoints, ACount, ALong, ALat);
    default:
        return EvenOddWalk<TStride, 3>(APoints, ACount, ALong, ALat);
    }
}

} // namespace

bool TPointStore::PointInPolygon(std::int32_t ALong, std::int32_t ALat, std::int32_t AZone) const
{
    const std::int32_t count = Count();
    if (count == 0)
        return false;
    // The item size is settled once here, so the walk can step through the raw integers with a
    // fixed stride.
    if (StoreHeight())
        return EvenOddWalkInZone<3>(Data(), count, ALong, ALat, AZone);
    return EvenOddWalkInZone<2>(Data(), count, ALong, ALat, AZone);
}

bool TPointStore::PointOnPolyline(std::int32_t ALong, std::int32_t ALat, std::int32_t ATolerance) const
{
    for (std::int32_t i = 1; i < Count(); ++i) {
        const TPointLL a = GetLL(i - 1);
        const TPointLL b = GetLL(i);
        // Differences are taken in floating point because two 32-bit coordinates can lie further
        // apart than 32 bits can hold.
        const long double dx = static_cast<long double>(b.iLongX) - a.iLongX;
        const long double dy = static_cast<long double>(b.iLatY) - a.iLatY;
        const long double len2 = dx * dx + dy * dy;
        // Repeated points form a segment without length, which would divide by zero.
        if (len2 == 0.0L)
            continue;
        const long double ax = static_cast<long double>(a.iLongX) - ALong;
        const long double ay = static_cast<long double>(a.iLatY) - ALat;
        // The place of the perpendicular foot along the segment, 0 at its start and 1 at its end.
        // Points whose foot falls outside are not measured against this segment.
        const long double t = (-ax * dx - ay * dy) / len2;
        if (t < 0.0L || t > 1.0L)
            continue;
        // The cross product divided by the length is the distance to the line. For (0,0) to (10,0)
        // and point (4,3), t is 0.4 and the distance 30 / 10 = 3, a hit with tolerance 4 but not
        // with 3, as the comparison is strict.
        if (std::fabs(dx * ay - dy * ax) / std::sqrt(len2) < ATolerance)
            return true;
    }
    return false;
}

void TChainStore::SetCount(std::int32_t ACount)
{
    // A negative count is treated as 0. Slots that are added hold null until GetChain or SetChain
    // fills them.
    const std::size_t count = static_cast<std::size_t>(std::max(ACount, 0));
    while (FChains.size() > count)
        FChains.pop_back();
    FChains.resize(count);
}

void TChainStore::SetStoreHeight(bool AStoreHeight)
{
    if (AStoreHeight == FStoreHeight)
        return;
    // Set before the loop, because GetChain gives this value to the stores it creates for empty
    // slots. Chains may also be switched one by one, so the field is a default for new chains and
    // no promise about existing ones.
    FStoreHeight = AStoreHeight;
    for (std::int32_t i = 0; i < Count(); ++i)
        GetChain(i).SetStoreHeight(AStoreHeight);
}

// Asking for a chain creates it. With 1 chain, GetChain(3) makes 4 slots and fills the last,
// leaving 1 and 2 empty. A negative index throws from at(). Stores live behind pointers, so a
// returned reference survives growth of the list but not removal of its chain.
TPointStore &TChainStore::GetChain(std::int32_t AIndex)
{
    if (AIndex >= Count())
        SetCount(AIndex + 1);
    std::unique_ptr<TPointStore> &slot = FChains.at(static_cast<std::size_t>(AIndex));
    if (slot == nullptr) {
        slot = std::make_unique<TPointStore>();
        slot->SetStoreHeight(FStoreHeight);
    }
    return *slot;
}

// Looks without creating anything; null stands both for an index out of range and for an empty
// slot.
const TPointStore *TChainStore::PeekChain(std::int32_t AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return nullptr;
    return FChains[static_cast<std::size_t>(AIndex)].get();
}

// Takes ownership and destroys the store that was in the slot. Null is accepted and empties it.
void TChainStore::SetChain(std::int32_t AIndex, std::unique_ptr<TPointStore> AStore)
{
    if (AIndex >= Count())
        SetCount(AIndex + 1);
    FChains.at(static_cast<std::size_t>(AIndex)) = std::move(AStore);
}

void TChainStore::Insert(std::int32_t AIndex, std::unique_ptr<TPointStore> AStore)
{
    // Out-of-range positions go to the nearer end: index 99 in a list of 3 appends.
    const std::size_t at = static_cast<std::size_t>(std::clamp(AIndex, 0, Count()));
    FChains.insert(FChains.begin() + static_cast<std::ptrdiff_t>(at), std::move(AStore));
}

void TChainStore::Add(std::unique_ptr<TPointStore> AStore)
{
    FChains.push_back(std::move(AStore));
}

void TChainStore::Delete(std::int32_t AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    FChains.erase(FChains.begin() + AIndex);
}

void TChainStore::Move(std::int32_t AFrom, std::int32_t ATo)
{
    if (AFrom == ATo || AFrom < 0 || ATo < 0 || AFrom >= Count() || ATo >= Count())
        return;
    // ATo is the final position, counted after the removal. Moving 0 to 2 in A B C D first leaves
    // B C D and then gives B C A D.
    std::unique_ptr<TPointStore> moved = std::move(FChains[static_cast<std::size_t>(AFrom)]);
    FChains.erase(FChains.begin() + AFrom);
    FChains.insert(FChains.begin() + ATo, std::move(moved));
}

std::unique_ptr<TChainStore> TChainStore::Clone() const
{
    auto copy = std::make_unique<TChainStore>();
    copy->FStoreHeight = FStoreHeight;
    // Empty slots are copied as empty, so chain indexes mean the same in the clone.
    for (const std::unique_ptr<TPointStore> &chain : FChains)
        copy->Add(chain == nullptr ? nullptr : chain->Clone());
    return copy;
}

TPointLL TChainStore::Centroid() const
{
    if (FChains.empty())
        return {};
    long double area = 0.0L;
    // A single chain needs no weighting, so its own centre is returned directly.
    if (FChains.size() == 1)
        return FChains[0] == nullptr ? TPointLL{} : FChains[0]->Centroid(area);
    long double sumArea = 0.0L;
    long double sumLong = 0.0L;
    long double sumLat = 0.0L;
    long double plainLong = 0.0L;
    long double plainLat = 0.0L;
    std::int32_t withPoints = 0;
    for (const std::unique_ptr<TPointStore> &chain : FChains) {
        if (chain == nullptr || chain->Count() == 0)
            continue;
        const TPointLL centroid = chain->Centroid(area);
        // Areas are signed, so a ring running the other way is subtracted, as a hole should be.
        // Area 4 centred at 10 with area -1 centred at 13 gives (40 - 13) / 3 = 9.
        sumArea += area;
        sumLong += centroid.iLongX * area;
        sumLat += centroid.iLatY * area;
        plainLong += centroid.iLongX;
        plainLat += centroid.iLatY;
        ++withPoints;
    }
    if (sumArea != 0.0L)
        return {RoundToInt(sumLong / sumArea), RoundToInt(sumLat / sumArea), 0};
    // The weighted mean divides by the summed area; chains without area (or
    // rings that cancel) take the plain mean instead of a division by zero.
    if (withPoints == 0)
        return {};
    return {RoundToInt(plainLong / withPoints), RoundToInt(plainLat / withPoints), 0};
}

TMER TChainStore::ChainStoreMER() const
{
    if (FChains.empty())
        return MER(0, 0, 0, 0);
    TMER mer = FChains[0] == nullptr ? MER(0, 0, 0, 0) : FChains[0]->PointStoreMER();
    for (std::size_t i = 1; i < FChains.size(); ++i) {
        // A chain without points reports a rectangle at 0, 0, and including it would stretch the
        // union to that place.
        if (FChains[i] != nullptr && FChains[i]->Count() > 0)
            mer = MERUnion(mer, FChains[i]->PointStoreMER());
    }
    return mer;
}

std::int64_t TChainStore::ObjectInstanceSize() const
{
    std::int64_t size = sizeof(TChainStore);
    for (const std::unique_ptr<TPointStore> &chain : FChains)
        size += chain == nullptr ? 0 : chain->ObjectInstanceSize();
    return size;
}
