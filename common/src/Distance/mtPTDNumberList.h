#pragma once

// The lists of the port data file keyed by a number (a WPID or a port ID):
// one entry per number, the first that arrives stays. They are filled once
// per load with tens of thousands of entries, so the entries live in one
// table of open addressing rather than in a node each.

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <vector>

template <typename T>
class TmtPTDNumberList
{
public:
    std::size_t Count() const { return FCount; }

    void Clear()
    {
        FSlots.clear();
        FCount = 0;
    }

    void Reserve(std::size_t ACount)
    {
        if (SlotCountFor(ACount) > FSlots.size())
            Rehash(SlotCountFor(ACount));
    }

    // False, changing nothing, when the number is listed already.
    bool Add(qint32 AKey, T AValue)
    {
        if (SlotCountFor(FCount + 1) > FSlots.size())
            Rehash(SlotCountFor(FCount + 1));
        TSlot &slot = FSlots[SlotOf(AKey)];
        if (slot.Taken)
            return false;
        slot = {AKey, true, AValue};
        ++FCount;
        return true;
    }

    // The entry of the number, or null.
    const T *Find(qint32 AKey) const
    {
        if (FSlots.empty())
            return nullptr;
        const TSlot &slot = FSlots[SlotOf(AKey)];
        return slot.Taken ? &slot.Value : nullptr;
    }

    bool Contains(qint32 AKey) const { return Find(AKey) != nullptr; }

private:
    struct TSlot
    {
        qint32 Key = 0;
        bool Taken = false;
        T Value{};
    };

    // At most three quarters of the slots are taken.
    static std::size_t SlotCountFor(std::size_t AEntries)
    {
        std::size_t count = 16;
        while (count * 3 < AEntries * 4)
            count *= 2;
        return count;
    }

    // The slot that holds the number, or the empty one where it would go.
    std::size_t SlotOf(qint32 AKey) const
    {
        const std::size_t mask = FSlots.size() - 1;
        // Fibonacci hashing spreads numbers that come in runs, as IDs do.
        std::size_t slot =
            static_cast<std::size_t>(
                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(AKey)) * 0x9E3779B97F4A7C15ULL) >> 32)
            & mask;
        while (FSlots[slot].Taken && FSlots[slot].Key != AKey)
            slot = (slot + 1) & mask;
        return slot;
    }

    void Rehash(std::size_t ASlots)
    {
        std::vector<TSlot> old = std::move(FSlots);
        FSlots.assign(ASlots, TSlot{});
        for (const TSlot &slot : old) {
            if (slot.Taken)
                FSlots[SlotOf(slot.Key)] = slot;
        }
    }

    std::vector<TSlot> FSlots;
    std::size_t FCount = 0;
};
