/*
 * Guards a dictionary of port answers with one mutex, held for each access to it, and hands out
 * copies rather than references. The mutex is not recursive, so a method that holds it must not
 * call another one of the table.
 */
#include "mtCustomPTDSECAIndex.h"

TPTDSECAIndex TPTDSECAIndexTable::Find(std::int32_t AWPID) const
{
    const std::lock_guard lock(FLock);
    TPTDSECAIndex entry;
    FEntries.TryGetValue(AWPID, entry);
    return entry;
}

int TPTDSECAIndexTable::Count() const
{
    const std::lock_guard lock(FLock);
    return FEntries.Count();
}

void TPTDSECAIndexTable::Clear()
{
    const std::lock_guard lock(FLock);
    FEntries.Clear();
}

void TPTDSECAIndexTable::AddOrSet(const TPTDSECAIndex &AEntry)
{
    const std::int32_t wpid = AEntry.WPID; // the packed field is not aligned
    const std::lock_guard lock(FLock);
    FEntries.AddOrSetValue(wpid, AEntry);
}

bool TPTDSECAIndexTable::Merge(const TPTDSECAIndex &AEntry)
{
    const std::int32_t wpid = AEntry.WPID; // the packed field is not aligned
    const std::lock_guard lock(FLock);
    TPTDSECAIndex present;
    if (!FEntries.TryGetValue(wpid, present)) {
        FEntries.Add(wpid, AEntry);
        return true;
    }
    // Only the flags are taken over; the stored ID stays. Flags 1, 0, 0 met by 1, 0, 1 become 1,
    // 0, 1 and give true, while an entry that differs in ID alone changes nothing.
    if (present.SameFlags(AEntry))
        return false;
    present.SECA = AEntry.SECA;
    present.LocalECA = AEntry.LocalECA;
    present.ChinaLocal = AEntry.ChinaLocal;
    FEntries.SetItems(wpid, present);
    return true;
}

bool TPTDSECAIndexTable::Remove(std::int32_t AWPID)
{
    const std::lock_guard lock(FLock);
    if (!FEntries.ContainsKey(AWPID))
        return false;
    FEntries.Remove(AWPID);
    return true;
}

std::vector<std::int32_t> TPTDSECAIndexTable::WPIDs() const
{
    const std::lock_guard lock(FLock);
    // Copied under the lock, so the caller can walk the result while the worker changes the table.
    const auto keys = FEntries.Keys();
    return {keys.begin(), keys.end()};
}

std::vector<TPTDSECAIndex> TPTDSECAIndexTable::Entries() const
{
    const std::lock_guard lock(FLock);
    const auto values = FEntries.Values();
    return {values.begin(), values.end()};
}
