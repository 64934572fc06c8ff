#pragma once

// The geometry containers of the map engine. A point store holds the points
// of one chain (a polygon ring, a polyline part or a list of points) as
// globe-unit integers, with an optional height per point and a lazily built
// cache of the points' 3D positions for the globe projection. A chain store
// is the ordered list of point stores that make up one map object's shape.
//
// Both answer the engine's geometric questions of a shape: its enclosing
// rectangle with the date line in mind, its centroid, whether a point lies
// inside a ring (even-odd rule) and whether it lies on a polyline.

#include "AtlasDynArray.h"
#include "AtlasRoot.h"

#include <memory>
#include <vector>

class TPointStore : public TAtlasRoot
{
public:
    TPointStore() = default;
    ~TPointStore() override;
    TPointStore(const TPointStore &) = delete;
    TPointStore &operator=(const TPointStore &) = delete;

    QString ClassName() const override { return QStringLiteral("TPointStore"); }

    TPointStoreFlags Flags() const { return FFlags; }
    // Sets the encoding hints (psLongCount, ps16Bit, psCompressed); psHeight
    // changes only through SetStoreHeight because it decides the item size.
    void SetEncodingFlags(TPointStoreFlags AFlags);

    std::int32_t Count() const { return DynArrayCount(FPoints); }
    void SetCount(std::int32_t ACount);
    bool StoreHeight() const { return FFlags.testFlag(psHeight); }
    void SetStoreHeight(bool AStoreHeight);

    // Indexes are not checked: callers keep them within 0..Count-1.
    TPointLL GetLL(std::int32_t AIndex) const;
    // Stores the point as given, without wrapping its longitude.
    void PutLL(std::int32_t AIndex, const TPointLL &APoint);
    // Stores ACount points from AIndex on, as PutLL stores each, with the 3D
    // cache dropped once for all of them.
    void PutLLs(std::int32_t AIndex, const TPointLL *APoints, std::int32_t ACount);
    // Sizes the store to ACount points that the caller writes next, Stride()
    // values each, and returns the first item: bulk readers convert straight
    // into the store, with one allocation for a store never sized. The items
    // are not cleared.
    std::int32_t *AllocatePoints(std::int32_t ACount);
    TPointDD GetDD(std::int32_t AIndex) const;
    void PutDD(std::int32_t AIndex, const TPointDD &APoint);
    TPoint3D Get3D(std::int32_t AIndex) const;

    std::int32_t Add(const TPointLL &APoint);
    // Raises EAtlasException on a store that was never sized.
    void Insert(std::int32_t AIndex, const TPointLL &APoint);
    // An index outside the store does nothing.
    void Delete(std::int32_t AIndex);
    void Refresh();
    // No wrapping: coordinates that leave the 32-bit range wrap round it.
    void Translate(std::int32_t ADX, std::int32_t ADY, std::int32_t ADZ);
    virtual std::unique_ptr<TPointStore> Clone() const;
    std::int64_t ObjectInstanceSize() const;

    // The 3D positions of all points. With ACacheArray the block becomes the
    // store's cache and is lent: the caller gives its use back with
    // DynArrayFree. Without it any cache is dropped and the caller owns the
    // fresh block.
    TDynArrayRecord *Point3DArray(bool ACacheArray);
    bool Has3DCache() const { return FPoint3DArray != nullptr; }

    // AArea receives the signed area in square radians (positive for
    // counter-clockwise rings), 0 for fewer than three points.
    TPointLL Centroid(long double &AArea) const;
    TMER PointStoreMER() const;
    // AZone as LLInObjectMER classifies the point: 1 beyond +180 degrees of a
    // shape across the date line, 2 in its positive part, 3 no date line.
    bool PointInPolygon(std::int32_t ALong, std::int32_t ALat, std::int32_t AZone) const;
    bool PointOnPolyline(std::int32_t ALong, std::int32_t ALat, std::int32_t ATolerance) const;

    // The packed items: longitude, latitude (and height with psHeight) per
    // point, Stride() values apart; nullptr for a store never sized.
    const std::int32_t *Data() const;
    std::int32_t Stride() const { return StoreHeight() ? 3 : 2; }

private:
    std::int32_t *Item(std::int32_t AIndex);
    const std::int32_t *Item(std::int32_t AIndex) const;
    void EnsureArray();

    TDynArrayRecord *FPoints = nullptr;
    TDynArrayRecord *FPoint3DArray = nullptr;
    TPointStoreFlags FFlags;
};

class TChainStore : public TAtlasRoot
{
public:
    TChainStore() = default;
    TChainStore(const TChainStore &) = delete;
    TChainStore &operator=(const TChainStore &) = delete;

    QString ClassName() const override { return QStringLiteral("TChainStore"); }

    std::int32_t Count() const { return static_cast<std::int32_t>(FChains.size()); }
    // Shrinking frees the chains beyond the count, last first; growing adds
    // empty slots.
    void SetCount(std::int32_t ACount);
    bool StoreHeight() const { return FStoreHeight; }
    void SetStoreHeight(bool AStoreHeight);

    // Grows the list to AIndex + 1 slots when needed and fills an empty slot
    // with a new store; never null.
    TPointStore &GetChain(std::int32_t AIndex);
    // The chain in a slot without creating it: nullptr for an empty slot.
    const TPointStore *PeekChain(std::int32_t AIndex) const;
    void SetChain(std::int32_t AIndex, std::unique_ptr<TPointStore> AStore);
    void Insert(std::int32_t AIndex, std::unique_ptr<TPointStore> AStore);
    void Add(std::unique_ptr<TPointStore> AStore);
    void Delete(std::int32_t AIndex);
    // Takes the slot out at AFrom and puts it at ATo; nothing when either
    // index is outside the list.
    void Move(std::int32_t AFrom, std::int32_t ATo);

    std::unique_ptr<TChainStore> Clone() const;
    // Area-weighted over the chains; where the areas cancel to zero, the plain
    // mean of the centroids of the chains that hold points.
    TPointLL Centroid() const;
    TMER ChainStoreMER() const;
    std::int64_t ObjectInstanceSize() const;

private:
    std::vector<std::unique_ptr<TPointStore>> FChains;
    bool FStoreHeight = false;
};
