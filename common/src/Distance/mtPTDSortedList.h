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
#include <iterator>
#include <stdexcept>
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
    int Count() const { return static_cast<int>(FSorted); }
    bool IsEmpty() const { return FSorted == 0; }

    // Raise std::out_of_range outside 0 .. Count() - 1.
    const QString &Strings(int AIndex) const { return At(AIndex).Key; }
    const T &Objects(int AIndex) const { return At(AIndex).Object; }

    // The position of the key, or -1 when it is not listed. Look-ups change
    // nothing, so that other threads may look up while nobody fills the list.
    int IndexOf(QStringView AKey) const
    {
        const std::size_t at = SortedAt(AKey);
        return at < FSorted ? static_cast<int>(at) : -1;
    }

    // The object listed under the key, or AMissing.
    T Find(QStringView AKey, T AMissing = T()) const
    {
        const std::size_t at = SortedAt(AKey);
        return at < FSorted ? FItems[at].Object : AMissing;
    }

    void Clear()
    {
        FItems.clear();
        FSlots.clear();
        FSorted = 0;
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
    void Append(QString AKey, T AObject)
    {
        Add(
            AKey, [&AKey] { return std::move(AKey); }, [&AObject] { return std::move(AObject); });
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
        // each key once. Most keys differ in their first units: those are
        // packed into numbers beside each key, so that most comparisons
        // touch no key text at all.
        std::u16string folded;
        if (!FKeysFolded) {
            std::size_t length = 0;
            for (const TItem &item : FItems)
                length += static_cast<std::size_t>(item.Key.size());
            folded.resize(length);
        }
        std::vector<TSortKey> keys;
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
            keys.push_back(TSortKey::Of(std::u16string_view(text, size), static_cast<int>(i)));
        }
        SortKeys(keys);
        // The entries move into key order, so that walking the list walks
        // memory in order, and the slots follow them.
        std::vector<TItem> sorted;
        sorted.reserve(FItems.size());
        std::vector<std::uint64_t> position(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            sorted.push_back(std::move(FItems[static_cast<std::size_t>(keys[i].Arrival)]));
            position[static_cast<std::size_t>(keys[i].Arrival)] = i;
        }
        FItems = std::move(sorted);
        for (std::uint64_t &slot : FSlots) {
            if (slot != 0)
                slot = (slot & kTagMask) | (position[(slot & kIndexMask) - 1] + 1);
        }
        FSorted = FItems.size();
    }

private:
    struct TItem
    {
        QString Key;
        T Object;
    };

    // A folded key for the sort with its first eight units packed into two
    // numbers that compare as the units do; a key that ends early is padded
    // with zeros, which sorts it before every longer key of the same start.
    // Only keys whose eight first units agree compare their texts.
    struct TSortKey
    {
        std::uint64_t Head = 0;
        std::uint64_t Next = 0;
        std::u16string_view Text;
        int Arrival = 0;

        static TSortKey Of(std::u16string_view AText, int AArrival)
        {
            return {Pack(AText, 0), Pack(AText, 4), AText, AArrival};
        }

        static std::uint64_t Pack(std::u16string_view AText, std::size_t AFirst)
        {
            std::uint64_t packed = 0;
            for (std::size_t i = AFirst; i < AFirst + 4; ++i)
                packed = (packed << 16) | (i < AText.size() ? std::uint64_t(AText[i]) : 0);
            return packed;
        }

        friend bool operator<(const TSortKey &ALeft, const TSortKey &ARight)
        {
            if (ALeft.Head != ARight.Head)
                return ALeft.Head < ARight.Head;
            if (ALeft.Next != ARight.Next)
                return ALeft.Next < ARight.Next;
            return ALeft.Text < ARight.Text;
        }
    };

    // The display lists arrive in the order of the names they are made of,
    // which is almost always their own: the keys that keep ascending stay
    // in place, only the others are sorted, and the two are merged. Keys in
    // no order at all, as the names arrive, are sorted as they are.
    static void SortKeys(std::vector<TSortKey> &AKeys)
    {
        std::size_t descents = 0;
        for (std::size_t i = 1; i < AKeys.size(); ++i)
            descents += AKeys[i] < AKeys[i - 1];
        if (descents == 0)
            return;
        if (descents > AKeys.size() / 16) {
            std::sort(AKeys.begin(), AKeys.end());
            return;
        }
        std::vector<TSortKey> ascending;
        std::vector<TSortKey> others;
        ascending.reserve(AKeys.size());
        for (const TSortKey &key : AKeys) {
            if (ascending.empty() || ascending.back() < key)
                ascending.push_back(key);
            else
                others.push_back(key);
        }
        std::sort(others.begin(), others.end());
        AKeys.clear();
        std::merge(ascending.begin(), ascending.end(), others.begin(), others.end(), std::back_inserter(AKeys));
    }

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
        const std::uint64_t hash = PTDFoldedHash(AKey);
        std::size_t slot = SlotOf(AKey, hash);
        if (FSlots[slot] != 0)
            return;
        FItems.push_back({AMakeKey(), AMakeObject()});
        FKeysFolded = false;
        if (SlotCountFor(FItems.size()) > FSlots.size()) {
            Rehash(SlotCountFor(FItems.size()));
            slot = SlotOf(AKey, hash);
        }
        FSlots[slot] = (hash & kTagMask) | FItems.size();
    }

    // The slot that holds the key, or the empty one where it would go; the
    // slots must exist. A slot keeps the upper half of its key's hash beside
    // the index, so that a probe reads the text of another key only when
    // the two hashes agree.
    std::size_t SlotOf(QStringView AKey, std::uint64_t AHash) const
    {
        const std::size_t mask = FSlots.size() - 1;
        for (std::size_t slot = AHash & mask;; slot = (slot + 1) & mask) {
            const std::uint64_t taken = FSlots[slot];
            if (taken == 0)
                return slot;
            if (((taken ^ AHash) & kTagMask) == 0 && PTDSameText(FItems[(taken & kIndexMask) - 1].Key, AKey))
                return slot;
        }
    }

    void Rehash(std::size_t ASlots)
    {
        std::vector<std::uint64_t> old = std::move(FSlots);
        FSlots.assign(ASlots, 0);
        const std::size_t mask = ASlots - 1;
        for (const std::uint64_t taken : old) {
            if (taken == 0)
                continue;
            // The tag is the upper half of the hash; the lower bits that
            // choose the slot are worked out again.
            std::size_t slot = PTDFoldedHash(FItems[(taken & kIndexMask) - 1].Key) & mask;
            while (FSlots[slot] != 0)
                slot = (slot + 1) & mask;
            FSlots[slot] = taken;
        }
    }

    // The index of the entry of the key; FItems.size() when there is none.
    std::size_t SortedAt(QStringView AKey) const
    {
        if (FSlots.empty())
            return FItems.size();
        const std::uint64_t taken = FSlots[SlotOf(AKey, PTDFoldedHash(AKey))];
        return taken == 0 ? FItems.size() : (taken & kIndexMask) - 1;
    }

    const TItem &At(int AIndex) const
    {
        if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= FSorted)
            throw std::out_of_range("TmtPTDSortedList: index out of range");
        return FItems[static_cast<std::size_t>(AIndex)];
    }

    // The first FSorted in key order, then those appended since in the order of arrival.
    std::vector<TItem> FItems;
    std::size_t FSorted = 0;
    // Open addressing by the hash of the folded key: the upper half of the
    // hash and the index into FItems + 1, or 0 for an empty slot. Nothing of
    // a key is kept twice.
    static constexpr std::uint64_t kTagMask = 0xFFFFFFFF00000000ULL;
    static constexpr std::uint64_t kIndexMask = 0x00000000FFFFFFFFULL;
    std::vector<std::uint64_t> FSlots;
    // Whether every key is its own folded form (all came upper-cased).
    bool FKeysFolded = true;
};
