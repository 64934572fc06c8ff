#pragma once

// The map's object cache: the loaded objects that their sources may unload
// again, least recently used first, with the bytes each held when it came
// in. Sources add an object when they load it and touch it each time they
// hand it out; an object leaves when it is unloaded, deleted or destroyed.
// Every step is constant time, so that trimming the cache costs the objects
// it unloads and nothing more.

#include <cstdint>

class TAtlasObject;

class TAtlasObjectCache
{
public:
    TAtlasObjectCache() = default;
    // Objects still listed forget the cache.
    ~TAtlasObjectCache();
    TAtlasObjectCache(const TAtlasObjectCache &) = delete;
    TAtlasObjectCache &operator=(const TAtlasObjectCache &) = delete;

    // Lists the object as the most recently used with ABytes; an object
    // already listed is only touched.
    void Add(TAtlasObject &AObject, std::int64_t ABytes);
    // Makes a listed object the most recently used.
    void Touch(TAtlasObject &AObject);
    // Takes the object off the list; returns the bytes it was counted with
    // (0 when it was not listed).
    std::int64_t Remove(TAtlasObject &AObject);
    bool Contains(const TAtlasObject &AObject) const;

    // The least recently used object, or null.
    TAtlasObject *Oldest() const { return FOldest; }
    std::int64_t UsedBytes() const { return FUsedBytes; }
    std::int32_t Count() const { return FCount; }

private:
    void Unlink(TAtlasObject &AObject);
    void LinkNewest(TAtlasObject &AObject);

    TAtlasObject *FOldest = nullptr;
    TAtlasObject *FNewest = nullptr;
    std::int64_t FUsedBytes = 0;
    std::int32_t FCount = 0;
};
