/*
 * Keeps a doubly linked list whose links, owner pointer and byte count sit in the objects
 * themselves, so listing one allocates nothing. Add and Touch put an object at the newest end and
 * Remove takes it out from wherever it stands, with the byte total and the count kept in step. An
 * object's FCache names the cache that lists it, so it is in one list at a time.
 */
#include "AtlasObjectCache.h"

#include "AtlasObject.h"

TAtlasObjectCache::~TAtlasObjectCache()
{
    while (FOldest != nullptr)
        Remove(*FOldest);
}

void TAtlasObjectCache::Add(TAtlasObject &AObject, std::int64_t ABytes)
{
    if (Contains(AObject)) {
        Touch(AObject);
        return;
    }
    if (AObject.FCache != nullptr)
        AObject.FCache->Remove(AObject);
    AObject.FCache = this;
    AObject.FCachedBytes = ABytes;
    FUsedBytes += ABytes;
    ++FCount;
    LinkNewest(AObject);
}

void TAtlasObjectCache::Touch(TAtlasObject &AObject)
{
    if (!Contains(AObject) || FNewest == &AObject)
        return;
    Unlink(AObject);
    LinkNewest(AObject);
}

std::int64_t TAtlasObjectCache::Remove(TAtlasObject &AObject)
{
    if (!Contains(AObject))
        return 0;
    Unlink(AObject);
    const std::int64_t bytes = AObject.FCachedBytes;
    FUsedBytes -= bytes;
    --FCount;
    AObject.FCache = nullptr;
    AObject.FCachedBytes = 0;
    return bytes;
}

bool TAtlasObjectCache::Contains(const TAtlasObject &AObject) const
{
    return AObject.FCache == this;
}

// A missing neighbour means the object was at an end, so FOldest or FNewest takes the link
// instead.
void TAtlasObjectCache::Unlink(TAtlasObject &AObject)
{
    (AObject.FCachePrev != nullptr ? AObject.FCachePrev->FCacheNext : FOldest) = AObject.FCacheNext;
    (AObject.FCacheNext != nullptr ? AObject.FCacheNext->FCachePrev : FNewest) = AObject.FCachePrev;
    AObject.FCachePrev = nullptr;
    AObject.FCacheNext = nullptr;
}

void TAtlasObjectCache::LinkNewest(TAtlasObject &AObject)
{
    AObject.FCachePrev = FNewest;
    AObject.FCacheNext = nullptr;
    (FNewest != nullptr ? FNewest->FCacheNext : FOldest) = &AObject;
    FNewest = &AObject;
}
