#pragma once

// The sorted lists of the port data file: text keys compared without regard
// to letter case, one entry per key, each key with its object. Of entries
// whose keys differ only in case, the first one that arrived stays; the
// others are dropped. A list is filled whole (Append, then Sort) after every
// load, so that building it stays a single sort however many ports there are;
// a key is found through a hash of its folded form.
//
// Keys compare by their upper-case forms, character by character (as the
// system's upper-casing of ANSI text does: no letter becomes two), code unit
// by code unit, whatever the locale: the order is the same on every machine.

#include <QHash>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

// The upper-case form of AKey written into AFolded, whose storage is reused.
inline void PTDFoldKeyInto(QString &AFolded, QStringView AKey)
{
    AFolded.resize(AKey.size());
    QChar *out = AFolded.data();
    for (const QChar c : AKey) {
        const char16_t unit = c.unicode();
        if (unit < 0x80)
            *out++ = QChar(unit >= u'a' && unit <= u'z' ? char16_t(unit - (u'a' - u'A')) : unit);
        else
            *out++ = c.toUpper();
    }
}

// The form in which two keys are compared.
inline QString PTDFoldKey(QStringView AKey)
{
    QString folded;
    PTDFoldKeyInto(folded, AKey);
    return folded;
}

inline bool PTDSameText(QStringView ALeft, QStringView ARight)
{
    return ALeft.size() == ARight.size() && PTDFoldKey(ALeft) == PTDFoldKey(ARight);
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
        FIndex.clear();
        FOrder.clear();
        FPosition.clear();
    }

    void Reserve(std::size_t ACount)
    {
        FItems.reserve(ACount);
        FIndex.reserve(static_cast<qsizetype>(ACount));
    }

    // Entries appended after the last Sort take their places at the next one;
    // an entry whose key is listed or appended already is dropped.
    void Append(const QString &AKey, T AObject)
    {
        Add(
            AKey, [&AKey] { return AKey; }, [&AObject] { return std::move(AObject); });
    }
    // Appends the key in its upper-case form, which is then its text too.
    void AppendUpperCased(QStringView AKey, T AObject)
    {
        Add(
            AKey, [this] { return FScratch; }, [&AObject] { return std::move(AObject); });
    }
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
        // Code unit order, as QString compares; the views keep the sort in one array.
        std::vector<std::pair<std::u16string_view, int>> keys;
        keys.reserve(FItems.size());
        for (std::size_t i = 0; i < FItems.size(); ++i) {
            const QString &folded = FItems[i].Folded;
            keys.emplace_back(std::u16string_view(QStringView(folded).utf16(), static_cast<std::size_t>(folded.size())),
                              static_cast<int>(i));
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
        QString Folded;
        T Object;
    };

    template <typename K, typename F>
    void Add(QStringView AKey, K &&AMakeKey, F &&AMakeObject)
    {
        PTDFoldKeyInto(FScratch, AKey);
        if (FIndex.contains(FScratch))
            return;
        // The list shares the folded text; the scratch text gets storage of
        // its own at its next use.
        FItems.push_back({AMakeKey(), FScratch, AMakeObject()});
        FIndex.insert(FScratch, FItems.size());
    }

    // The arrival index of a sorted entry; Count() or more when there is none.
    std::size_t Arrival(QStringView AKey) const { return FIndex.value(PTDFoldKey(AKey), 0) - 1; }

    const TItem &At(int AIndex) const
    {
        return FItems[static_cast<std::size_t>(FOrder.at(static_cast<std::size_t>(AIndex)))];
    }

    // In the order of arrival.
    std::vector<TItem> FItems;
    // Arrival index + 1 by folded key.
    QHash<QString, std::size_t> FIndex;
    // Arrival indexes in key order, and the position in key order of each arrival.
    std::vector<int> FOrder;
    std::vector<int> FPosition;
    QString FScratch;
};
