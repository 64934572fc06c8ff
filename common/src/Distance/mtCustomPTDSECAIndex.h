#pragma once

// The per-port answer of the SECA port index: whether a port lies in the IMO
// emission control areas, in the local ECAs of single countries, and in the
// local ECAs including China's; and the table of those answers by way-point
// ID, which a worker fills while the user-interface thread reads it.

#include "mtGenerics.h"

#include <cstdint>
#include <mutex>
#include <vector>

#pragma pack(push, 1)
// The same layout is the record of the cache file.
struct TPTDSECAIndex
{
    std::int32_t ID = 0;
    std::int32_t WPID = 0;
    std::uint8_t SECA = 0;
    std::uint8_t LocalECA = 0;
    std::uint8_t ChinaLocal = 0;

    bool SameFlags(const TPTDSECAIndex &AOther) const
    {
        return SECA == AOther.SECA && LocalECA == AOther.LocalECA && ChinaLocal == AOther.ChinaLocal;
    }

    friend bool operator==(const TPTDSECAIndex &, const TPTDSECAIndex &) = default;
};
#pragma pack(pop)
static_assert(sizeof(TPTDSECAIndex) == 11);

// The table by way-point ID. Every access takes the one lock of the table,
// so that the worker may add, update and remove while others read.
class TPTDSECAIndexTable
{
public:
    // The entry of that way point, or one of zeros (all flags false).
    TPTDSECAIndex Find(std::int32_t AWPID) const;
    int Count() const;
    void Clear();
    // Adds the entry, or replaces the one of its way point.
    void AddOrSet(const TPTDSECAIndex &AEntry);
    // Adds the entry, or takes over its flags into the one of its way point;
    // true when the table changed.
    bool Merge(const TPTDSECAIndex &AEntry);
    // True when the entry was there.
    bool Remove(std::int32_t AWPID);
    std::vector<std::int32_t> WPIDs() const;
    // A copy of every entry, in the table's order.
    std::vector<TPTDSECAIndex> Entries() const;

private:
    mutable std::mutex FLock;
    TmtDictionary<std::int32_t, TPTDSECAIndex> FEntries;
};

class TmtCustomPTDSECAIndex
{
public:
    TmtCustomPTDSECAIndex() = default;
    virtual ~TmtCustomPTDSECAIndex() = default;

    TmtCustomPTDSECAIndex(const TmtCustomPTDSECAIndex &) = delete;
    TmtCustomPTDSECAIndex &operator=(const TmtCustomPTDSECAIndex &) = delete;

    // May be called on any thread.
    TPTDSECAIndex GetSECAIndexDatas(std::int32_t WPID) const { return FSECAIndexDatas.Find(WPID); }
    const TPTDSECAIndexTable &SECAIndexDatas() const { return FSECAIndexDatas; }

protected:
    TPTDSECAIndexTable FSECAIndexDatas;
};
