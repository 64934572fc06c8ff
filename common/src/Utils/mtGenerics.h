#pragma once

// The program's generic containers: a list, a set and a dictionary, each used
// only through its interface and held by std::shared_ptr, so that a container
// handed from one part to another lives as long as anyone holds it.
//
// A container is used by one thread at a time.

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// An index or count outside a container's bounds.
class EArgumentOutOfRangeException : public std::out_of_range
{
public:
    EArgumentOutOfRangeException();
};

// A key that must be absent or present was not, or an operation the
// elements do not support.
class EListError : public std::logic_error
{
public:
    explicit EListError(const char *AMsg);

    static EListError DuplicatesNotAllowed();
    static EListError ItemNotFound();
    static EListError NoOrder();
};

enum class TDirection : std::uint8_t {
    FromBeginning,
    FromEnd,
};

enum TCollectionNotification : std::uint8_t {
    cnAdded,
    cnRemoved,
    cnExtracted,
};

// Ordering of two elements: negative, zero or positive. Zero also means equal.
template <typename T>
using TmtComparison = std::function<int(const T &, const T &)>;

// Equality and hash of keys; both must agree.
template <typename K>
struct TmtEqualityComparer
{
    std::function<bool(const K &, const K &)> Equals = std::equal_to<K>{};
    std::function<std::size_t(const K &)> GetHashCode = std::hash<K>{};
};

namespace mtGenericsDetail {

// Strings (by UTF-16 code unit), numbers and enumerations have an order of
// their own; objects, interfaces and records are only equal or not, and
// sorting them needs a given comparer.
template <typename T>
constexpr bool HasDefaultOrder = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, QString>;

template <typename T>
int DefaultCompare(const T &ALeft, const T &ARight)
{
    if (ALeft < ARight)
        return -1;
    return ARight < ALeft ? 1 : 0;
}

template <typename T, typename R>
std::vector<T> ToVector(const R &AValues)
{
    std::vector<T> values;
    for (const auto &value : AValues)
        values.push_back(value);
    return values;
}

// A live view of one member of a table's pairs (the keys or the values).
// std::views::keys and std::views::values would do, but clang 14 cannot
// instantiate them over libstdc++ 12's ranges, and the tree builds with both.
template <typename TableIterator, auto Member>
class MemberView
{
public:
    class iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_cvref_t<decltype((*std::declval<TableIterator>()).*Member)>;
        using difference_type = std::ptrdiff_t;
        using reference = const value_type &;
        using pointer = const value_type *;

        iterator() = default;
        explicit iterator(TableIterator APosition) : FPosition(APosition) {}

        reference operator*() const { return (*FPosition).*Member; }
        pointer operator->() const { return &**this; }
        iterator &operator++()
        {
            ++FPosition;
            return *this;
        }
        iterator operator++(int)
        {
            const iterator old = *this;
            ++FPosition;
            return old;
        }
        friend bool operator==(const iterator &, const iterator &) = default;

    private:
        TableIterator FPosition{};
    };

    MemberView(TableIterator ABegin, TableIterator AEnd) : FBegin(ABegin), FEnd(AEnd) {}

    iterator begin() const { return iterator(FBegin); }
    iterator end() const { return iterator(FEnd); }

private:
    TableIterator FBegin;
    TableIterator FEnd;
};

} // namespace mtGenericsDetail

// The view holds only the table's iterators, so its iterators outlive it.
template <typename TableIterator, auto Member>
inline constexpr bool std::ranges::enable_borrowed_range<mtGenericsDetail::MemberView<TableIterator, Member>> = true;

// A list of elements in order, indexed from 0.
template <typename T>
class ImtList
{
public:
    // Called after each element added, removed or extracted.
    using TNotifyEvent =
        std::function<void(const ImtList<T> &ASender, const T &AItem, TCollectionNotification AAction)>;
    // Tells whether an element (first argument) counts as empty; the second is the default element.
    using TIsEmpty = std::function<bool(const T &AItem, const T &ADefault)>;

    class TEnd
    {};
    // Reads by position and re-reads the count at every step, so a list
    // changed during the walk ends the walk instead of breaking it.
    class TEnumerator
    {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        TEnumerator() = default;
        explicit TEnumerator(const ImtList<T> &AList) : FList(&AList) {}
        T operator*() const { return FList->Items(FIndex); }
        TEnumerator &operator++()
        {
            ++FIndex;
            return *this;
        }
        void operator++(int) { ++FIndex; }
        friend bool operator==(const TEnumerator &AEnumerator, TEnd)
        {
            return AEnumerator.FIndex >= AEnumerator.FList->Count();
        }

    private:
        const ImtList<T> *FList = nullptr;
        int FIndex = 0;
    };

    virtual ~ImtList() = default;

    virtual int Capacity() const = 0;
    virtual void SetCapacity(int AValue) = 0;
    virtual int Count() const = 0;
    virtual void SetCount(int AValue) = 0;
    virtual T Items(int AIndex) const = 0;
    virtual void SetItems(int AIndex, const T &AValue) = 0;
    virtual TNotifyEvent OnNotify() const = 0;
    virtual void SetOnNotify(TNotifyEvent AValue) = 0;

    virtual int Add(const T &AValue) = 0;
    // Any range of elements, another list included (the list itself too: its
    // elements are taken as they are before the first one is added).
    template <std::ranges::input_range R>
    void AddRange(const R &AValues)
    {
        InsertRange(Count(), AValues);
    }
    void AddRange(std::initializer_list<T> AValues) { InsertRange(Count(), AValues); }
    virtual void Insert(int AIndex, const T &AValue) = 0;
    template <std::ranges::input_range R>
    void InsertRange(int AIndex, const R &AValues)
    {
        DoInsertRange(AIndex, mtGenericsDetail::ToVector<T>(AValues));
    }
    void InsertRange(int AIndex, std::initializer_list<T> AValues) { DoInsertRange(AIndex, std::vector<T>(AValues)); }

    // Removes, without notifications, every element equal to the default element.
    virtual void Pack() = 0;
    virtual void Pack(const TIsEmpty &AIsEmpty) = 0;
    // The former index of the element removed, or -1.
    virtual int Remove(const T &AValue) = 0;
    virtual int RemoveItem(const T &AValue, TDirection ADirection) = 0;
    virtual void Delete(int AIndex) = 0;
    virtual void DeleteRange(int AIndex, int ACount) = 0;
    // The element taken out, or the default element when there is none.
    virtual T ExtractItem(const T &AValue, TDirection ADirection) = 0;
    virtual T Extract(const T &AValue) = 0;
    virtual void Exchange(int AIndex1, int AIndex2) = 0;
    virtual void Move(int ACurIndex, int ANewIndex) = 0;
    virtual T First() const = 0;
    virtual T Last() const = 0;
    // Removes every element and releases the storage.
    virtual void Clear() = 0;
    // Grows the storage when it is full.
    virtual ImtList<T> &Expand() = 0;

    virtual bool Contains(const T &AValue) const = 0;
    virtual int IndexOf(const T &AValue) const = 0;
    virtual int IndexOfItem(const T &AValue, TDirection ADirection) const = 0;
    virtual int LastIndexOf(const T &AValue) const = 0;

    virtual void Reverse() = 0;
    // Equal elements may change places.
    virtual void Sort() = 0;
    virtual void Sort(const TmtComparison<T> &AComparer) = 0;
    // On a sorted list: true when an equal element exists, AIndex then being
    // the first such element, else the position where AItem would go.
    virtual bool BinarySearch(const T &AItem, int &AIndex) const = 0;
    virtual bool BinarySearch(const T &AItem, int &AIndex, const TmtComparison<T> &AComparer) const = 0;
    virtual void TrimExcess() = 0;

    virtual std::vector<T> ToArray() const = 0;
    // A new list with the same elements; objects and interfaces are shared.
    virtual std::shared_ptr<ImtList<T>> Clone() const = 0;

    TEnumerator begin() const { return TEnumerator(*this); }
    TEnd end() const { return {}; }

protected:
    ImtList() = default;
    ImtList(const ImtList &) = default;
    ImtList &operator=(const ImtList &) = default;

    virtual void DoInsertRange(int AIndex, std::vector<T> AValues) = 0;
};

template <typename T>
class TmtList final : public ImtList<T>
{
public:
    using typename ImtList<T>::TNotifyEvent;
    using typename ImtList<T>::TIsEmpty;

    TmtList() = default;
    // AComparer orders the elements and decides their equality.
    explicit TmtList(TmtComparison<T> AComparer) : FComparer(std::move(AComparer)) {}
    template <std::ranges::input_range R>
    explicit TmtList(const R &AValues)
    {
        DoInsertRange(0, mtGenericsDetail::ToVector<T>(AValues));
    }
    TmtList(std::initializer_list<T> AValues) { DoInsertRange(0, std::vector<T>(AValues)); }

    TmtList(const TmtList &) = delete;
    TmtList &operator=(const TmtList &) = delete;

    int Capacity() const override { return FCapacity; }
    void SetCapacity(int AValue) override
    {
        if (AValue < Count())
            throw EArgumentOutOfRangeException();
        Reallocate(AValue);
    }
    int Count() const override { return static_cast<int>(FItems.size()); }
    void SetCount(int AValue) override
    {
        if (AValue < 0)
            throw EArgumentOutOfRangeException();
        if (AValue < Count()) {
            DeleteRange(AValue, Count() - AValue);
            return;
        }
        MakeRoom(AValue - Count());
        FItems.resize(static_cast<std::size_t>(AValue));
    }
    T Items(int AIndex) const override
    {
        CheckIndex(AIndex);
        return FItems[static_cast<std::size_t>(AIndex)];
    }
    void SetItems(int AIndex, const T &AValue) override
    {
        CheckIndex(AIndex);
        T old = std::exchange(FItems[static_cast<std::size_t>(AIndex)], AValue);
        Notify(old, cnRemoved);
        Notify(AValue, cnAdded);
    }
    TNotifyEvent OnNotify() const override { return FOnNotify; }
    void SetOnNotify(TNotifyEvent AValue) override { FOnNotify = std::move(AValue); }

    int Add(const T &AValue) override
    {
        const int index = Count();
        Insert(index, AValue);
        return index;
    }
    void Insert(int AIndex, const T &AValue) override { DoInsertRange(AIndex, std::vector<T>{AValue}); }

    void Pack() override
    {
        Pack([this](const T &AItem, const T &ADefault) { return ItemsEqual(AItem, ADefault); });
    }
    void Pack(const TIsEmpty &AIsEmpty) override
    {
        const T empty{};
        std::erase_if(FItems, [&](const T &AItem) { return AIsEmpty(AItem, empty); });
    }
    int Remove(const T &AValue) override { return RemoveItem(AValue, TDirection::FromBeginning); }
    int RemoveItem(const T &AValue, TDirection ADirection) override
    {
        const int index = IndexOfItem(AValue, ADirection);
        if (index >= 0)
            Delete(index);
        return index;
    }
    void Delete(int AIndex) override { DeleteRange(AIndex, 1); }
    void DeleteRange(int AIndex, int ACount) override
    {
        if (AIndex < 0 || ACount < 0 || static_cast<std::int64_t>(AIndex) + ACount > Count())
            throw EArgumentOutOfRangeException();
        if (ACount == 0)
            return;
        const auto first = FItems.begin() + AIndex;
        const auto last = first + ACount;
        // Taken out first, so that a handler sees the list already without them.
        std::vector<T> removed(std::make_move_iterator(first), std::make_move_iterator(last));
        FItems.erase(first, last);
        for (const T &item : removed)
            Notify(item, cnRemoved);
    }
    T ExtractItem(const T &AValue, TDirection ADirection) override
    {
        const int index = IndexOfItem(AValue, ADirection);
        if (index < 0)
            return T{};
        T item = std::move(FItems[static_cast<std::size_t>(index)]);
        FItems.erase(FItems.begin() + index);
        Notify(item, cnExtracted);
        return item;
    }
    T Extract(const T &AValue) override { return ExtractItem(AValue, TDirection::FromBeginning); }
    void Exchange(int AIndex1, int AIndex2) override
    {
        CheckIndex(AIndex1);
        CheckIndex(AIndex2);
        std::swap(FItems[static_cast<std::size_t>(AIndex1)], FItems[static_cast<std::size_t>(AIndex2)]);
    }
    void Move(int ACurIndex, int ANewIndex) override
    {
        if (ACurIndex == ANewIndex)
            return;
        CheckIndex(ACurIndex);
        CheckIndex(ANewIndex);
        const auto current = FItems.begin() + ACurIndex;
        const auto target = FItems.begin() + ANewIndex;
        if (ACurIndex < ANewIndex)
            std::rotate(current, current + 1, target + 1);
        else
            std::rotate(target, current, current + 1);
    }
    T First() const override { return Items(0); }
    T Last() const override { return Items(Count() - 1); }
    void Clear() override
    {
        DeleteRange(0, Count());
        Reallocate(0);
    }
    ImtList<T> &Expand() override
    {
        if (Count() == FCapacity)
            MakeRoom(1);
        return *this;
    }

    bool Contains(const T &AValue) const override { return IndexOf(AValue) >= 0; }
    int IndexOf(const T &AValue) const override { return IndexOfItem(AValue, TDirection::FromBeginning); }
    int IndexOfItem(const T &AValue, TDirection ADirection) const override
    {
        if (ADirection == TDirection::FromBeginning) {
            for (int i = 0; i < Count(); ++i)
                if (ItemsEqual(FItems[static_cast<std::size_t>(i)], AValue))
                    return i;
        } else {
            for (int i = Count() - 1; i >= 0; --i)
                if (ItemsEqual(FItems[static_cast<std::size_t>(i)], AValue))
                    return i;
        }
        return -1;
    }
    int LastIndexOf(const T &AValue) const override { return IndexOfItem(AValue, TDirection::FromEnd); }

    void Reverse() override { std::reverse(FItems.begin(), FItems.end()); }
    void Sort() override { Sort(Order()); }
    void Sort(const TmtComparison<T> &AComparer) override
    {
        std::sort(FItems.begin(), FItems.end(),
                  [&](const T &ALeft, const T &ARight) { return AComparer(ALeft, ARight) < 0; });
    }
    bool BinarySearch(const T &AItem, int &AIndex) const override { return BinarySearch(AItem, AIndex, Order()); }
    bool BinarySearch(const T &AItem, int &AIndex, const TmtComparison<T> &AComparer) const override
    {
        const auto position =
            std::lower_bound(FItems.begin(), FItems.end(), AItem,
                             [&](const T &AElement, const T &AValue) { return AComparer(AElement, AValue) < 0; });
        AIndex = static_cast<int>(position - FItems.begin());
        return position != FItems.end() && AComparer(*position, AItem) == 0;
    }
    void TrimExcess() override { Reallocate(Count()); }

    std::vector<T> ToArray() const override { return FItems; }
    std::shared_ptr<ImtList<T>> Clone() const override
    {
        auto clone = FComparer ? std::make_shared<TmtList<T>>(FComparer) : std::make_shared<TmtList<T>>();
        clone->DoInsertRange(0, FItems);
        return clone;
    }

protected:
    void DoInsertRange(int AIndex, std::vector<T> AValues) override
    {
        if (AIndex < 0 || AIndex > Count())
            throw EArgumentOutOfRangeException();
        if (AValues.empty())
            return;
        MakeRoom(AValues.size());
        FItems.insert(FItems.begin() + AIndex, AValues.begin(), AValues.end());
        for (const T &item : AValues)
            Notify(item, cnAdded);
    }

private:
    void CheckIndex(int AIndex) const
    {
        if (AIndex < 0 || AIndex >= Count())
            throw EArgumentOutOfRangeException();
    }

    // An empty storage gets exactly the slots needed; a used one doubles until
    // the new elements fit.
    void MakeRoom(std::size_t AAdded)
    {
        const std::int64_t needed = static_cast<std::int64_t>(FItems.size()) + static_cast<std::int64_t>(AAdded);
        if (needed > std::numeric_limits<int>::max())
            throw EArgumentOutOfRangeException();
        if (needed <= FCapacity)
            return;
        std::int64_t capacity = FCapacity == 0 ? needed : FCapacity;
        while (capacity < needed)
            capacity *= 2;
        Reallocate(static_cast<int>(std::min<std::int64_t>(capacity, std::numeric_limits<int>::max())));
    }

    void Reallocate(int ACapacity)
    {
        const auto capacity = static_cast<std::size_t>(ACapacity);
        if (capacity > FItems.capacity()) {
            FItems.reserve(capacity);
        } else if (capacity < FItems.capacity()) {
            std::vector<T> items;
            items.reserve(capacity);
            std::move(FItems.begin(), FItems.end(), std::back_inserter(items));
            FItems.swap(items);
        }
        FCapacity = ACapacity;
    }

    bool ItemsEqual(const T &ALeft, const T &ARight) const
    {
        if (FComparer)
            return FComparer(ALeft, ARight) == 0;
        return ALeft == ARight;
    }

    TmtComparison<T> Order() const
    {
        if (FComparer)
            return FComparer;
        if constexpr (mtGenericsDetail::HasDefaultOrder<T>)
            return mtGenericsDetail::DefaultCompare<T>;
        else
            throw EListError::NoOrder();
    }

    void Notify(const T &AItem, TCollectionNotification AAction) const
    {
        // A copy, so that a handler may replace the event while it runs.
        if (const TNotifyEvent handler = FOnNotify)
            handler(*this, AItem, AAction);
    }

    std::vector<T> FItems;
    int FCapacity = 0;
    TmtComparison<T> FComparer;
    TNotifyEvent FOnNotify;
};

// A set of distinct members, compared by the element type's own equality.
template <typename T>
class ImtHashSet
{
public:
    virtual ~ImtHashSet() = default;

    virtual int Count() const = 0;
    virtual bool IsEmpty() const = 0;
    // Nothing happens for a member already present.
    virtual void Add(const T &AValue) = 0;
    template <std::ranges::input_range R>
    void AddRange(const R &AValues)
    {
        for (const auto &value : AValues)
            Add(value);
    }
    void AddRange(std::initializer_list<T> AValues) { AddRange<std::initializer_list<T>>(AValues); }
    // Nothing happens for a value that is not a member.
    virtual void Delete(const T &AValue) = 0;
    virtual void Clear() = 0;
    virtual bool Contains(const T &AValue) const = 0;
    // The members in the table's own order, which is unspecified.
    virtual std::vector<T> GetValues() const = 0;

protected:
    ImtHashSet() = default;
    ImtHashSet(const ImtHashSet &) = default;
    ImtHashSet &operator=(const ImtHashSet &) = default;
};

template <typename T>
class TmtHashSet final : public ImtHashSet<T>
{
public:
    TmtHashSet() = default;
    template <std::ranges::input_range R>
    explicit TmtHashSet(const R &AValues)
    {
        this->AddRange(AValues);
    }
    TmtHashSet(std::initializer_list<T> AValues) { this->AddRange(AValues); }

    TmtHashSet(const TmtHashSet &) = delete;
    TmtHashSet &operator=(const TmtHashSet &) = delete;

    int Count() const override { return static_cast<int>(FMembers.size()); }
    bool IsEmpty() const override { return FMembers.empty(); }
    void Add(const T &AValue) override { FMembers.insert(AValue); }
    void Delete(const T &AValue) override { FMembers.erase(AValue); }
    void Clear() override { FMembers.clear(); }
    bool Contains(const T &AValue) const override { return FMembers.contains(AValue); }
    std::vector<T> GetValues() const override { return {FMembers.begin(), FMembers.end()}; }

private:
    std::unordered_set<T> FMembers;
};

template <typename K, typename V>
struct TmtPair
{
    K Key{};
    V Value{};

    friend bool operator==(const TmtPair &, const TmtPair &) = default;
};

// Pairs of distinct keys and their values.
template <typename K, typename V>
class ImtDictionary
{
public:
    using TPair = TmtPair<K, V>;

    virtual ~ImtDictionary() = default;

    // The value of a key; raises "Item not found" when the key is absent.
    virtual V Items(const K &AKey) const = 0;
    // Replaces the value of a key; raises "Item not found" when the key is absent.
    virtual void SetItems(const K &AKey, const V &AValue) = 0;
    virtual int Count() const = 0;
    // Live views of the keys and of the values, in the table's own order.
    auto Keys() const
    {
        using View = mtGenericsDetail::MemberView<typename TTable::const_iterator, &TTable::value_type::first>;
        return View(Table().begin(), Table().end());
    }
    auto Values() const
    {
        using View = mtGenericsDetail::MemberView<typename TTable::const_iterator, &TTable::value_type::second>;
        return View(Table().begin(), Table().end());
    }
    // New lists of the keys and of the values, in the table's own order.
    virtual std::shared_ptr<ImtList<K>> KeyList() const = 0;
    virtual std::shared_ptr<ImtList<V>> ValueList() const = 0;
    // Raises "Duplicates not allowed" when the key is present.
    virtual void Add(const K &AKey, const V &AValue) = 0;
    // Nothing happens for an absent key.
    virtual void Remove(const K &AKey) = 0;
    // The pair taken out, or the key with the default value when it is absent.
    virtual TPair ExtractPair(const K &AKey) = 0;
    virtual void Clear() = 0;
    virtual void TrimExcess() = 0;
    virtual bool TryGetValue(const K &AKey, V &AValue) const = 0;
    virtual void AddOrSetValue(const K &AKey, const V &AValue) = 0;
    virtual bool ContainsKey(const K &AKey) const = 0;
    virtual bool ContainsValue(const V &AValue) const = 0;
    virtual std::vector<TPair> ToArray() const = 0;

protected:
    using TTable =
        std::unordered_map<K, V, std::function<std::size_t(const K &)>, std::function<bool(const K &, const K &)>>;

    ImtDictionary() = default;
    ImtDictionary(const ImtDictionary &) = default;
    ImtDictionary &operator=(const ImtDictionary &) = default;

    virtual const TTable &Table() const = 0;
};

template <typename K, typename V>
class TmtDictionary final : public ImtDictionary<K, V>
{
    using typename ImtDictionary<K, V>::TTable;

public:
    using typename ImtDictionary<K, V>::TPair;

    explicit TmtDictionary(int ACapacity = 0) : TmtDictionary(ACapacity, TmtEqualityComparer<K>{}) {}
    explicit TmtDictionary(TmtEqualityComparer<K> AComparer) : TmtDictionary(0, std::move(AComparer)) {}
    TmtDictionary(int ACapacity, TmtEqualityComparer<K> AComparer)
        : FTable(0, std::move(AComparer.GetHashCode), std::move(AComparer.Equals))
    {
        if (ACapacity < 0)
            throw EArgumentOutOfRangeException();
        FTable.reserve(static_cast<std::size_t>(ACapacity));
    }
    // A copy of another dictionary, under the default equality of the keys.
    explicit TmtDictionary(const ImtDictionary<K, V> &ADictionary) : TmtDictionary(ADictionary.ToArray()) {}
    // Later pairs replace earlier ones of the same key.
    template <std::ranges::input_range R>
    explicit TmtDictionary(const R &APairs, TmtEqualityComparer<K> AComparer = {})
        : TmtDictionary(0, std::move(AComparer))
    {
        for (const auto &pair : APairs)
            AddOrSetValue(pair.Key, pair.Value);
    }

    TmtDictionary(const TmtDictionary &ADictionary)
        : TmtDictionary(static_cast<const ImtDictionary<K, V> &>(ADictionary))
    {}
    TmtDictionary &operator=(const TmtDictionary &) = delete;

    V Items(const K &AKey) const override
    {
        const auto pair = FTable.find(AKey);
        if (pair == FTable.end())
            throw EListError::ItemNotFound();
        return pair->second;
    }
    void SetItems(const K &AKey, const V &AValue) override
    {
        const auto pair = FTable.find(AKey);
        if (pair == FTable.end())
            throw EListError::ItemNotFound();
        pair->second = AValue;
    }
    int Count() const override { return static_cast<int>(FTable.size()); }
    std::shared_ptr<ImtList<K>> KeyList() const override { return std::make_shared<TmtList<K>>(this->Keys()); }
    std::shared_ptr<ImtList<V>> ValueList() const override { return std::make_shared<TmtList<V>>(this->Values()); }
    void Add(const K &AKey, const V &AValue) override
    {
        if (!FTable.try_emplace(AKey, AValue).second)
            throw EListError::DuplicatesNotAllowed();
    }
    void Remove(const K &AKey) override { FTable.erase(AKey); }
    TPair ExtractPair(const K &AKey) override
    {
        auto node = FTable.extract(AKey);
        if (node.empty())
            return {AKey, V{}};
        return {std::move(node.key()), std::move(node.mapped())};
    }
    void Clear() override { FTable.clear(); }
    void TrimExcess() override { FTable.rehash(0); }
    bool TryGetValue(const K &AKey, V &AValue) const override
    {
        const auto pair = FTable.find(AKey);
        if (pair == FTable.end()) {
            AValue = V{};
            return false;
        }
        AValue = pair->second;
        return true;
    }
    void AddOrSetValue(const K &AKey, const V &AValue) override { FTable.insert_or_assign(AKey, AValue); }
    bool ContainsKey(const K &AKey) const override { return FTable.contains(AKey); }
    bool ContainsValue(const V &AValue) const override
    {
        return std::ranges::find(this->Values(), AValue) != this->Values().end();
    }
    std::vector<TPair> ToArray() const override
    {
        std::vector<TPair> pairs;
        pairs.reserve(FTable.size());
        for (const auto &[key, value] : FTable)
            pairs.push_back({key, value});
        return pairs;
    }

protected:
    const TTable &Table() const override { return FTable; }

private:
    TTable FTable;
};
