#pragma once

// The sorted lists of the port data file: text keys compared without regard
// to letter case, one entry per key, each key with its object. Of entries
// whose keys differ only in case, the first one that arrived stays; the
// others are dropped. A list is filled whole (Append, then Sort) after every
// load, so that building it stays a single sort however many ports there are.
//
// Keys compare by their upper-case forms, code unit by code unit, whatever
// the locale: the order is the same on every machine.

#include <QString>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// The form in which two keys are compared.
inline QString PTDFoldKey(const QString &AKey)
{
    return AKey.toUpper();
}

inline bool PTDSameText(const QString &ALeft, const QString &ARight)
{
    return PTDFoldKey(ALeft) == PTDFoldKey(ARight);
}

template <typename T>
class TmtPTDSortedList
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }

    // Raise std::out_of_range outside 0 .. Count() - 1.
    const QString &Strings(int AIndex) const { return At(AIndex).Key; }
    const T &Objects(int AIndex) const { return At(AIndex).Object; }

    // The position of the key, or -1 when it is not listed.
    int IndexOf(const QString &AKey) const
    {
        const QString folded = PTDFoldKey(AKey);
        const auto found = LowerBound(folded);
        if (found == FItems.end() || found->Folded != folded)
            return -1;
        return static_cast<int>(found - FItems.begin());
    }

    // The object listed under the key, or AMissing.
    T Find(const QString &AKey, T AMissing = T()) const
    {
        const int index = IndexOf(AKey);
        return index < 0 ? AMissing : FItems[static_cast<std::size_t>(index)].Object;
    }

    void Clear() { FItems.clear(); }
    void Reserve(std::size_t ACount) { FItems.reserve(ACount); }

    // Entries appended after the last Sort take their places at the next one.
    void Append(const QString &AKey, T AObject)
    {
        FItems.push_back({AKey, PTDFoldKey(AKey), std::move(AObject)});
    }

    void Sort()
    {
        std::stable_sort(FItems.begin(), FItems.end(),
                         [](const TItem &ALeft, const TItem &ARight) { return ALeft.Folded < ARight.Folded; });
        const auto duplicates = std::unique(FItems.begin(), FItems.end(), [](const TItem &ALeft, const TItem &ARight) {
            return ALeft.Folded == ARight.Folded;
        });
        FItems.erase(duplicates, FItems.end());
    }

private:
    struct TItem
    {
        QString Key;
        QString Folded;
        T Object;
    };

    const TItem &At(int AIndex) const { return FItems.at(static_cast<std::size_t>(AIndex)); }

    typename std::vector<TItem>::const_iterator LowerBound(const QString &AFolded) const
    {
        return std::lower_bound(FItems.begin(), FItems.end(), AFolded,
                                [](const TItem &AItem, const QString &AValue) { return AItem.Folded < AValue; });
    }

    std::vector<TItem> FItems;
};
