/*
 * Manages counted arrays whose header and items share one heap block. The functions that change
 * the length do so through the caller's pointer, because growing may move the block. Count is the
 * number of items in use and Capacity the room, so shrinking and deleting only lower Count.
 * RefCount counts the uses beyond the first: DynArrayAddRef adds one, and DynArrayFree or
 * DynArrayRelease takes one away.
 */
#include "AtlasDynArray.h"

#include "AtlasSysUtils.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr std::size_t kHeaderSize = sizeof(TDynArrayRecord);

std::size_t BlockSize(std::int32_t AItemsize, std::int32_t ACount, const char *AWhere)
{
    if (AItemsize < 0 || ACount < 0)
        throw EAtlasException(QStringLiteral("%1: Invalid Parameter").arg(QLatin1String(AWhere)));
    // Both factors are widened before multiplying, so the product is not limited to 32 bits.
    const std::size_t items = static_cast<std::size_t>(AItemsize) * static_cast<std::size_t>(ACount);
    return kHeaderSize + items;
}

std::byte *Items(TDynArrayRecord *AArray)
{
    return reinterpret_cast<std::byte *>(AArray) + kHeaderSize;
}

const std::byte *Items(const TDynArrayRecord *AArray)
{
    return reinterpret_cast<const std::byte *>(AArray) + kHeaderSize;
}

std::size_t ByteOffset(const TDynArrayRecord *AArray, std::int32_t AIndex)
{
    return static_cast<std::size_t>(AArray->Itemsize) * static_cast<std::size_t>(AIndex);
}

} // namespace

TDynArrayRecord *DynArrayCreate(std::int32_t AItemsize, std::int32_t ACount)
{
    void *block = std::malloc(BlockSize(AItemsize, ACount, "DynArrayCreate"));
    if (block == nullptr)
        throw std::bad_alloc();
    // Placement new starts the header's lifetime in the raw memory; the items behind it stay
    // uninitialised.
    auto *array = new (block) TDynArrayRecord;
    array->Count = ACount;
    array->Itemsize = AItemsize;
    array->RefCount = 0;
    array->Capacity = ACount;
    return array;
}

// The clone starts with no extra uses and with room for exactly the source's items, whatever spare
// capacity the source had. A nil source gives nil.
TDynArrayRecord *DynArrayClone(const TDynArrayRecord *AArray)
{
    if (AArray == nullptr)
        return nullptr;
    TDynArrayRecord *copy = DynArrayCreate(AArray->Itemsize, AArray->Count);
    std::memcpy(Items(copy), Items(AArray), ByteOffset(AArray, AArray->Count));
    return copy;
}

void DynArrayFree(TDynArrayRecord *&AArray)
{
    if (AArray == nullptr)
        return;
    // Zero means the caller is the last holder. After one DynArrayAddRef, the first call lowers
    // RefCount from 1 to 0 and the second frees the block.
    if (AArray->RefCount != 0)
        --AArray->RefCount;
    else
        std::free(AArray);
    AArray = nullptr;
}

// Item addresses and copies of the block pointer taken before growing may be stale afterwards;
// only AArray is updated.
void DynArraySetLength(TDynArrayRecord *&AArray, std::int32_t ACount)
{
    if (AArray == nullptr || ACount < 0)
        throw EAtlasException(QStringLiteral("DynArraySetLength: Invalid Parameter"));
    if (ACount == AArray->Count)
        return;
    if (ACount > AArray->Capacity) {
        // Grows by half plus four, or to the requested count if that is more: from capacity 10,
        // asking for 11 gives 19 and asking for 50 gives 50. The 64-bit sum cannot overflow before
        // it is capped.
        const std::int64_t grown = static_cast<std::int64_t>(AArray->Capacity) + AArray->Capacity / 2 + 4;
        const auto capacity = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::max<std::int64_t>(ACount, grown), std::numeric_limits<std::int32_t>::max()));
        void *block = std::realloc(AArray, BlockSize(AArray->Itemsize, capacity, "DynArraySetLength"));
        // A failed realloc leaves the old block valid, and AArray still points to it because it is
        // assigned only afterwards.
        if (block == nullptr)
            throw std::bad_alloc();
        AArray = static_cast<TDynArrayRecord *>(block);
        AArray->Capacity = capacity;
    }
    if (ACount > AArray->Count) {
        // Needed even without a reallocation, since slots beyond Count can hold leftovers of
        // removed items.
        std::memset(Items(AArray) + ByteOffset(AArray, AArray->Count), 0, ByteOffset(AArray, ACount - AArray->Count));
    }
    AArray->Count = ACount;
}

void DynArrayInsert(TDynArrayRecord *&AArray, std::int32_t AIndex)
{
    // Checked first because Count + 1 would overflow. A nil array gets past this and is refused by
    // DynArraySetLength.
    if (AArray != nullptr && AArray->Count == std::numeric_limits<std::int32_t>::max())
        throw EAtlasException(QStringLiteral("DynArraySetLength: Invalid Parameter"));
    DynArraySetLength(AArray, AArray == nullptr ? 0 : AArray->Count + 1);
    // An index equal to the old count appends, so nothing has to shift and the new slot is already
    // zeroed.
    if (AIndex < 0 || AIndex >= AArray->Count - 1)
        return;
    std::byte *at = Items(AArray) + ByteOffset(AArray, AIndex);
    // Inserting at 1 into 4 items makes Count 5 and shifts 5 - 1 - 1 = 3 items up. The opened slot
    // still holds the bytes of its former item until the caller overwrites it.
    std::memmove(at + AArray->Itemsize, at, ByteOffset(AArray, AArray->Count - 1 - AIndex));
}

void DynArrayDelete(TDynArrayRecord *&AArray, std::int32_t AIndex)
{
    if (AArray == nullptr || AIndex < 0 || AIndex >= AArray->Count)
        return;
    std::byte *at = Items(AArray) + ByteOffset(AArray, AIndex);
    // The ranges overlap, which memmove allows and memcpy does not. Deleting index 1 of 5 items
    // shifts 3 down.
    std::memmove(at, at + AArray->Itemsize, ByteOffset(AArray, AArray->Count - 1 - AIndex));
    --AArray->Count;
}

void DynArrayMove(TDynArrayRecord *&AArray, std::int32_t AFrom, std::int32_t ATo)
{
    if (AArray == nullptr)
        throw EAtlasException(QStringLiteral("DynArrayMove: Invalid Parameter"));
    if (AFrom == ATo || AFrom < 0 || ATo < 0 || AFrom >= AArray->Count || ATo >= AArray->Count)
        return;
    const std::size_t size = static_cast<std::size_t>(AArray->Itemsize);
    std::byte *items = Items(AArray);
    // Items between the two places shift by one toward the place left free.
    std::byte *saved = static_cast<std::byte *>(std::malloc(size == 0 ? 1 : size));
    // At least one byte is requested, because malloc(0) may return null and would look like a lack
    // of memory.
    if (saved == nullptr)
        throw std::bad_alloc();
    std::memcpy(saved, items + size * AFrom, size);
    // With A B C D E, moving 1 to 3 shifts C and D down and gives A C D B E; moving 3 to 1 shifts
    // B and C up and gives A D B C E.
    if (AFrom < ATo)
        std::memmove(items + size * AFrom, items + size * (AFrom + 1), size * (ATo - AFrom));
    else
        std::memmove(items + size * (ATo + 1), items + size * ATo, size * (AFrom - ATo));
    std::memcpy(items + size * ATo, saved, size);
    std::free(saved);
}

std::int32_t DynArrayIndexOf(const TDynArrayRecord *AArray, const void *APointer)
{
    // The size test also guards the loop: DynArrayGetPtr reads a whole pointer, which would run
    // across smaller items.
    if (AArray == nullptr || AArray->Itemsize != kDynArrayPointerSize)
        return -1;
    for (std::int32_t i = 0; i < AArray->Count; ++i) {
        if (DynArrayGetPtr(AArray, i) == APointer)
            return i;
    }
    return -1;
}

std::int32_t DynArrayCount(const TDynArrayRecord *AArray)
{
    return AArray == nullptr ? 0 : AArray->Count;
}

void *DynArrayItem(TDynArrayRecord *AArray, std::int32_t AIndex)
{
    return Items(AArray) + ByteOffset(AArray, AIndex);
}

const void *DynArrayItem(const TDynArrayRecord *AArray, std::int32_t AIndex)
{
    return Items(AArray) + ByteOffset(AArray, AIndex);
}

void *DynArrayGetPtr(const TDynArrayRecord *AArray, std::int32_t AIndex)
{
    void *value = nullptr;
    // Copying bytes avoids treating the raw item storage as a typed object. The items must be at
    // least pointer-sized.
    std::memcpy(&value, DynArrayItem(AArray, AIndex), sizeof value);
    return value;
}

void *DynArraySetPtr(TDynArrayRecord *AArray, std::int32_t AIndex, void *APointer)
{
    void *previous = DynArrayGetPtr(AArray, AIndex);
    std::memcpy(DynArrayItem(AArray, AIndex), &APointer, sizeof APointer);
    // The old pointer goes back to the caller; the array itself does not dispose of what its items
    // refer to.
    return previous;
}

std::int32_t DynArrayGetInt(const TDynArrayRecord *AArray, std::int32_t AIndex)
{
    std::int32_t value = 0;
    // Reads four bytes, so the item size must be at least that.
    std::memcpy(&value, DynArrayItem(AArray, AIndex), sizeof value);
    return value;
}

std::int32_t DynArraySetInt(TDynArrayRecord *AArray, std::int32_t AIndex, std::int32_t AValue)
{
    const std::int32_t previous = DynArrayGetInt(AArray, AIndex);
    std::memcpy(DynArrayItem(AArray, AIndex), &AValue, sizeof AValue);
    return previous;
}

void DynArrayAddRef(TDynArrayRecord *AArray)
{
    ++AArray->RefCount;
}

void DynArrayRelease(TDynArrayRecord *AArray)
{
    // Gives back a use without freeing the block or clearing any pointer. It must pair with an
    // earlier DynArrayAddRef: below zero, DynArrayFree would take the block for a lent one and not
    // free it.
    --AArray->RefCount;
}
