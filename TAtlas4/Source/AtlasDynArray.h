#pragma once

// The engine's counted array: one heap block holding a small header and the
// items. The holder of the pointer owns the block; RefCount lets one holder
// lend the block to another (a point store lends its 3D cache to the
// projection), and a holder that frees a lent block only gives its use back.

#include <cstddef>
#include <cstdint>

struct alignas(std::max_align_t) TDynArrayRecord
{
    std::int32_t Count = 0;
    std::int32_t Itemsize = 0;
    std::int32_t RefCount = 0;
    // Items the block has room for: growing one item at a time reallocates
    // only now and then.
    std::int32_t Capacity = 0;
    // The items follow the header, aligned for any item type.
};

// Items of this size hold object references.
inline constexpr std::int32_t kDynArrayPointerSize = static_cast<std::int32_t>(sizeof(void *));

// Items are not cleared. Raises EAtlasException for a negative size or count.
TDynArrayRecord *DynArrayCreate(std::int32_t AItemsize, std::int32_t ACount);
TDynArrayRecord *DynArrayClone(const TDynArrayRecord *AArray);
// Frees the block, or, while it is lent, gives one use back; the holder's
// pointer is cleared either way.
void DynArrayFree(TDynArrayRecord *&AArray);
// New items are zeroed; raises EAtlasException for a nil array.
void DynArraySetLength(TDynArrayRecord *&AArray, std::int32_t ACount);
// Opens slot AIndex; the caller then writes it.
void DynArrayInsert(TDynArrayRecord *&AArray, std::int32_t AIndex);
// Does nothing for an index outside the array; the block is not shrunk.
void DynArrayDelete(TDynArrayRecord *&AArray, std::int32_t AIndex);
void DynArrayMove(TDynArrayRecord *&AArray, std::int32_t AFrom, std::int32_t ATo);
// -1 when absent or when the array does not hold references.
std::int32_t DynArrayIndexOf(const TDynArrayRecord *AArray, const void *APointer);

// The item accessors do not check indexes: callers keep them in 0..Count-1.
std::int32_t DynArrayCount(const TDynArrayRecord *AArray);
void *DynArrayItem(TDynArrayRecord *AArray, std::int32_t AIndex);
const void *DynArrayItem(const TDynArrayRecord *AArray, std::int32_t AIndex);
void *DynArrayGetPtr(const TDynArrayRecord *AArray, std::int32_t AIndex);
void *DynArraySetPtr(TDynArrayRecord *AArray, std::int32_t AIndex, void *APointer);
std::int32_t DynArrayGetInt(const TDynArrayRecord *AArray, std::int32_t AIndex);
std::int32_t DynArraySetInt(TDynArrayRecord *AArray, std::int32_t AIndex, std::int32_t AValue);
void DynArrayAddRef(TDynArrayRecord *AArray);
void DynArrayRelease(TDynArrayRecord *AArray);
