#pragma once

// The sorted lists of the port data file: text keys compared without regard
// to letter case, one entry per key, each key with its object. Of entries
// whose keys differ only in case, the first one that arrived stays; the
// others are dropped. A list is filled whole (Append, then Sort) after every
// load, so that building it stays a single sort however many ports there are;
// a key is found through a hash of its folded form, which is worked out as the
// key is read and never stored.
//
// Keys compare by their upper-case forms, character by character (as the
// system's upper-casing of ANSI text does: no letter becomes two), code unit
// by code unit, whatever the locale: the order is the same on every machine.

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One code unit in its upper-case form.
inline char16_t PTDFoldUnit(char16_t AUnit)
{
    if (AUnit < 0x80)
        return AUnit >= u'a' && AUnit <= u'z' ? char16_t(AUnit - (u'a' - u'A')) : AUnit;
    return QChar(AUnit).toUpper().unicode();
}

// The upper-case form of AKey written into AFolded, whose storage is reused.
inline void PTDFoldKeyInto(QString &AFolded, QStringView AKey)
{
    AFolded.resize(AKey.size());
    QChar *out = AFolded.data();
    for (const QChar c : AKey)
        *out++ = QChar(PTDFoldUnit(c.unicode()));
}

// The form in which two keys are compared.
inline QString PTDFoldKey(QStringView AKey)
{
    QString folded;
    PTDFoldKeyInto(folded, AKey);
    return folded;
}

// A hash of the folded form of AKey, folded as it is read.
inline std::size_t PTDFoldedHash(QStringView AKey)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const QChar c : AKey)
        hash = (hash ^ PTDFoldUnit(c.unicode())) * 1099511628211ULL;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

// Whether two keys have the same folded form, folded as they are read.
inline bool PTDSameText(QStringView ALeft, QStringView ARight)
{
    if (ALeft.size() != ARight.size())
        return false;
    for (qsizetype i = 0; i < ALeft.size(); ++i) {
        if (PTDFoldUnit(ALeft[i].unicode()) != PTDFoldUnit(ARight[i].unicode()))
            return false;
    }
    return true;
}

template <typename T>
class TmtPTDSortedList
{
public:
    int Count() const { return static_cast<int>(FOrder.size()); }
    bool IsEmpty() const { return FOrder.empty(); }

    // Raise std::out_of_range outside 0 .. Count() - 1.
    const QString &Strings(int AIndex) const { return At(AIndex).Key; }
    const T &Objects(int AIndex) const { return At(AIndex).Object; }

    // The position of the key, or -1 when it is not listed. Look-ups change
    // nothing, so that other threads may look up while nobody fills the list.
    int IndexOf(QStringView AKey) const
    {
        const std::size_t arrival = Arrival(AKey);
        return arrival < FPosition.size() ? FPosition[arrival] : -1;
    }

    // The object listed under the key, or AMissing.
    T Find(QStringView AKey, T AMissing = T()) const
    {
        const std::size_t arrival = Arrival(AKey);
        return arrival < FPosition.size() ? FItems[arrival].Object : AMissing;
    }

    void Clear()
    {
        FItems.clear();
        FSlots.clear();
        FOrder.clear();
        FPosition.clear();
        FKeysFolded = true;
    }

    void Reserve(std::size_t ACount)
    {
        FItems.reserve(ACount);
        if (SlotCountFor(ACount) > FSlots.size())
            Rehash(SlotCountFor(ACount));
    }

    // Entries appended after the last Sort take their places at the next one;
    // an entry whose key is listed or appended already is dropped.
    void Append(const QString &AKey, T AObject)
    {
        Add(
            AKey, [&AKey] { return AKey; }, [&AObject] { return std::move(AObject); });
    }
    // Appends the key in its upper-case form, which is then its text too; a
    // key handed over is folded in its own storage.
    void AppendUpperCased(QString &&AKey, T AObject)
    {
        for (QChar &c : AKey)
            c = QChar(PTDFoldUnit(c.unicode()));
        const bool folded = FKeysFolded;
        Add(
            AKey, [&AKey] { return std::move(AKey); }, [&AObject] { return std::move(AObject); });
        FKeysFolded = folded;
    }
    void AppendUpperCased(QStringView AKey, T AObject) { AppendUpperCased(AKey.toString(), std::move(AObject)); }
    // The same for a key that is part of a longer text; AMakeObject is called
    // only for a key that is new, so that most repeated words cost no copy.
    template <typename F>
    void AppendPart(QStringView AKey, F &&AMakeObject)
    {
        Add(
            AKey, [AKey] { return AKey.toString(); }, AMakeObject);
    }

    void Sort()
    {
        // Code unit order of the folded keys, as QString compares them. Keys
        // that are not their own folded forms are folded once into one
        // buffer for the sort and dropped after it, so that the list keeps
        // each key once.
        std::u16string folded;
        if (!FKeysFolded) {
            std::size_t length = 0;
            for (const TItem &item : FItems)
                length += static_cast<std::size_t>(item.Key.size());
            folded.resize(length);
        }
        std::vector<std::pair<std::u16string_view, int>> keys;
        keys.reserve(FItems.size());
        std::size_t at = 0;
        for (std::size_t i = 0; i < FItems.size(); ++i) {
            const QString &key = FItems[i].Key;
            const auto size = static_cast<std::size_t>(key.size());
            const char16_t *text = QStringView(key).utf16();
            if (!FKeysFolded) {
                for (std::size_t k = 0; k < size; ++k)
                    folded[at + k] = PTDFoldUnit(text[k]);
                text = folded.data() + at;
                at += size;
            }
            keys.emplace_back(std::u16string_view(text, size), static_cast<int>(i));
        }
        std::sort(keys.begin(), keys.end());
        FOrder.resize(keys.size());
        FPosition.resize(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            FOrder[i] = keys[i].second;
            FPosition[static_cast<std::size_t>(keys[i].second)] = static_cast<int>(i);
        }
    }

private:
    struct TItem
    {
        QString Key;
        T Object;
    };

    // At most half the slots are taken, so that probes stay short.
    static std::size_t SlotCountFor(std::size_t AItems)
    {
        std::size_t count = 16;
        while (count < 2 * AItems)
            count *= 2;
        return count;
    }

    template <typename K, typename F>
    void Add(QStringView AKey, K &&AMakeKey, F &&AMakeObject)
    {
        if (FSlots.empty())
            Rehash(SlotCountFor(0));
        std::size_t slot = SlotOf(AKey);
        if (FSlots[slot] != 0)
            return;
        FItems.push_back({AMakeKey(), AMakeObject()});
        FKeysFolded = false;
        if (SlotCountFor(FItems.size()) > FSlots.size()) {
            Rehash(SlotCountFor(FItems.size()));
            slot = SlotOf(AKey);
        }
        FSlots[slot] = static_cast<std::uint32_t>(FItems.size());
    }

    // The slot that holds the key, or the empty one where it would go; the
    // slots must exist.
    std::size_t SlotOf(QStringView AKey) const
    {
        const std::size_t mask = FSlots.size() - 1;
        std::size_t slot = PTDFoldedHash(AKey) & mask;
        while (FSlots[slot] != 0 && !PTDSameText(FItems[FSlots[slot] - 1].Key, AKey))
            slot = (slot + 1) & mask;
        return slot;
    }

    void Rehash(std::size_t ASlots)
    {
        FSlots.assign(ASlots, 0);
        const std::size_t mask = ASlots - 1;
        for (std::size_t i = 0; i < FItems.size(); ++i) {
            std::size_t slot = PTDFoldedHash(FItems[i].Key) & mask;
            while (FSlots[slot] != 0)
                slot = (slot + 1) & mask;
            FSlots[slot] = static_cast<std::uint32_t>(i + 1);
        }
    }

    // The arrival index of a sorted entry; Count() or more when there is none.
    std::size_t Arrival(QStringView AKey) const
    {
        if (FSlots.empty())
            return FItems.size();
        const std::uint32_t taken = FSlots[SlotOf(AKey)];
        return taken == 0 ? FItems.size() : taken - 1;
    }

    const TItem &At(int AIndex) const
    {
        return FItems[static_cast<std::size_t>(FOrder.at(static_cast<std::size_t>(AIndex)))];
    }

    // In the order of arrival.
    std::vector<TItem> FItems;
    // Open addressing by the hash of the folded key: arrival index + 1, or 0
    // for an empty slot. Nothing of a key is kept twice.
    std::vector<std::uint32_t> FSlots;
    // Arrival indexes in key order, and the position in key order of each arrival.
    std::vector<int> FOrder;
    std::vector<int> FPosition;
    // Whether every key is its own folded form (all came upper-cased).
    bool FKeysFolded = true;
};
