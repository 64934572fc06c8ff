/*
 * Pins down the observable behaviour of the list, hash set and dictionary templates: results,
 * error texts, storage growth and change notifications. Explicit instantiations first force the
 * templates to compile for chosen element types, and the tests then drive small containers, often
 * through their interface pointers. List contents are copied into plain strings for comparison,
 * refusals are turned into short texts, and notifications are collected in a log. The tests share
 * no container, but the steps inside one test build on each other, so inserting or reordering a
 * call changes the expected values after it.
 */
#include "CompilerFalsePositives.h"
#include "mtGenerics.h"
#include "mtTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Every operation must compile for the element types the program keeps.
template class TmtList<QString>;
// An explicit instantiation compiles the class's ordinary member functions even if no test calls
// them, so an operation that does not compile for an element type stops the build here.
template class TmtList<int>;
template class TmtList<TmteBunkerType>;
template class TmtList<TmtrAISVessel>;
template class TmtList<std::shared_ptr<ImtList<int>>>;
template class TmtHashSet<QString>;
template class TmtDictionary<int, TmtrAISVessel>;

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

using StringList = std::shared_ptr<ImtList<QString>>;

// Fills the list before any handler can be attached, so a log set up afterwards starts with the
// test's own changes.
StringList Strings(std::initializer_list<const char *> ATexts)
{
    auto list = std::make_shared<TmtList<QString>>();
    for (const char *text : ATexts)
        list->Add(QString::fromUtf8(text));
    return list;
}

// Copies the items out in list order through the list's own iteration, as std::string so that they
// compare directly with plain literals.
std::vector<std::string> Texts(const ImtList<QString> &AList)
{
    std::vector<std::string> texts;
    for (const QString &text : AList)
        texts.push_back(text.toStdString());
    return texts;
}

// Turns the outcome of an action into text whose prefix names the caught exception type, so one
// comparison checks both type and message. An exception of another type is not caught here and
// fails the test.
template <typename F>
std::string ErrorOf(F AAction)
{
    try {
        AAction();
    } catch (const EArgumentOutOfRangeException &e) {
        return std::string("range: ") + e.what();
    } catch (const EListError &e) {
        return std::string("list: ") + e.what();
    }
    return "none";
}

const std::string kOutOfRange = "range: Argument out of range";

// Records what a list announces, as "+a", "-a" and "^a".
struct NotifyLog
{
    std::vector<std::string> Entries;

    // The handler keeps a pointer to this log, so the log must stay in place for as long as the
    // list may still call it. Setting another handler on the list replaces this one unless the new
    // one calls it.
    void Watch(ImtList<QString> &AList)
    {
        AList.SetOnNotify([this](const ImtList<QString> &, const QString &AItem, TCollectionNotification AAction) {
            // Whatever is neither an addition nor a removal is logged as "^"; in these tests that
            // is an extracted item.
            const char *sign = AAction == cnAdded ? "+" : AAction == cnRemoved ? "-" : "^";
            DISTANCE_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN
            Entries.push_back(sign + AItem.toStdString());
            DISTANCE_GCC12_FALSE_POSITIVE_END
        });
    }
};

} // namespace

TEST(VocabContainers, ListSearchesFromEitherEnd)
{
    const StringList list = Strings({"a", "b", "a"});
    EXPECT_EQ(list->IndexOf(QStringLiteral("a")), 0);
    EXPECT_EQ(list->LastIndexOf(QStringLiteral("a")), 2);
    EXPECT_EQ(list->IndexOfItem(QStringLiteral("a"), TDirection::FromEnd), 2);
    EXPECT_EQ(list->IndexOf(QStringLiteral("A")), -1);
    EXPECT_TRUE(list->Contains(QStringLiteral("b")));
    EXPECT_FALSE(list->Contains(QStringLiteral("c")));

    // Remove returns the index the item had and takes out only the first match, so the second "a"
    // stays; an absent item gives -1 and no exception.
    EXPECT_EQ(list->Remove(QStringLiteral("a")), 0);
    EXPECT_THAT(Texts(*list), ElementsAre("b", "a"));
    EXPECT_EQ(list->Remove(QStringLiteral("z")), -1);

    const StringList fromEnd = Strings({"a", "b", "a"});
    // Searching from the end removes the "a" at index 2, and the returned index still counts from
    // the front.
    EXPECT_EQ(fromEnd->RemoveItem(QStringLiteral("a"), TDirection::FromEnd), 2);
    EXPECT_THAT(Texts(*fromEnd), ElementsAre("a", "b"));
}

TEST(VocabContainers, ListRejectsIndexesOutsideItsBounds)
{
    const StringList list = Strings({"a", "b"});
    const StringList empty = Strings({});
    // The cases share one two-item list, which works only because a refused call leaves it as it
    // was; a case that succeeded would shift the bounds for the ones after it.
    const struct
    {
        const char *name;
        std::function<void()> action;
    } cases[] = {
        {"Items -1", [&] { list->Items(-1); }},
        {"Items Count", [&] { list->Items(2); }},
        {"SetItems Count", [&] { list->SetItems(2, QStringLiteral("x")); }},
        {"Insert Count+1", [&] { list->Insert(3, QStringLiteral("x")); }},
        {"Insert -1", [&] { list->Insert(-1, QStringLiteral("x")); }},
        {"InsertRange Count+1", [&] { list->InsertRange(3, {QStringLiteral("x")}); }},
        {"Delete Count", [&] { list->Delete(2); }},
        {"DeleteRange past end", [&] { list->DeleteRange(1, 2); }},
        {"DeleteRange negative count", [&] { list->DeleteRange(0, -1); }},
        {"DeleteRange negative index", [&] { list->DeleteRange(-1, 1); }},
        {"DeleteRange empty but past end", [&] { list->DeleteRange(3, 0); }},
        {"Exchange", [&] { list->Exchange(0, 2); }},
        {"Move to Count", [&] { list->Move(0, 2); }},
        {"Move from Count", [&] { list->Move(2, 0); }},
        {"First of empty", [&] { empty->First(); }},
        {"Last of empty", [&] { empty->Last(); }},
        {"Count negative", [&] { list->SetCount(-1); }},
        {"Capacity below Count", [&] { list->SetCapacity(1); }},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorOf(c.action), kOutOfRange) << c.name;
    EXPECT_THAT(Texts(*list), ElementsAre("a", "b")) << "a refused call changes nothing";
    // An empty range may start at Count, here 2, but not beyond it: the table above has index 3
    // with count 0 refused.
    EXPECT_EQ(ErrorOf([&] { list->DeleteRange(2, 0); }), "none");
}

TEST(VocabContainers, ListInsertsMovesAndExchanges)
{
    const StringList list = Strings({"b", "d"});
    // Index 2 equals Count here, so inserting there appends; it is the highest index Insert
    // accepts.
    list->Insert(2, QStringLiteral("e"));
    list->Insert(0, QStringLiteral("a"));
    list->InsertRange(2, {QStringLiteral("c1"), QStringLiteral("c2")});
    EXPECT_THAT(Texts(*list), ElementsAre("a", "b", "c1", "c2", "d", "e"));

    // The target is the item's final index, counted after it has been taken out: "a" goes from 0
    // to 3 and "b", "c1" and "c2" each slide down one place.
    list->Move(0, 3);
    EXPECT_THAT(Texts(*list), ElementsAre("b", "c1", "c2", "a", "d", "e"));
    list->Move(5, 1);
    EXPECT_THAT(Texts(*list), ElementsAre("b", "e", "c1", "c2", "a", "d"));
    // Moving an item onto its own index changes nothing, so the next expectation shows the effect
    // of Exchange alone.
    list->Move(2, 2);
    list->Exchange(0, 5);
    EXPECT_THAT(Texts(*list), ElementsAre("d", "e", "c1", "c2", "a", "b"));
    list->DeleteRange(1, 3);
    EXPECT_THAT(Texts(*list), ElementsAre("d", "a", "b"));
    list->Reverse();
    EXPECT_THAT(Texts(*list), ElementsAre("b", "a", "d"));
    EXPECT_EQ(list->First(), QStringLiteral("b"));
    EXPECT_EQ(list->Last(), QStringLiteral("d"));
}

TEST(VocabContainers, ListAddsRangesIncludingItself)
{
    const StringList list = Strings({"a", "b"});
    // The source grows while it is being read, so the list must add just the two items it held at
    // the start and must not lose them if its storage is reallocated.
    list->AddRange(*list);
    EXPECT_THAT(Texts(*list), ElementsAre("a", "b", "a", "b"));
    list->AddRange(QStringList{QStringLiteral("c")});
    list->AddRange(std::vector<QString>{});
    EXPECT_THAT(Texts(*list), ElementsAre("a", "b", "a", "b", "c"));

    const auto fromArray = std::make_shared<TmtList<int>>(std::vector<int>{3, 1, 2});
    EXPECT_THAT(fromArray->ToArray(), ElementsAre(3, 1, 2));
}

TEST(VocabContainers, ListCountPadsWithDefaultsAndTrims)
{
    const StringList list = Strings({"a", "b"});
    list->SetCount(4);
    EXPECT_THAT(Texts(*list), ElementsAre("a", "b", "", ""));
    // Watching starts after the padding, so the log holds only what trimming from 4 to 1 drops:
    // "b" and the two empty strings, announced from front to back.
    NotifyLog log;
    log.Watch(*list);
    list->SetCount(1);
    EXPECT_THAT(Texts(*list), ElementsAre("a"));
    EXPECT_THAT(log.Entries, ElementsAre("-b", "-", "-"));

    const auto numbers = std::make_shared<TmtList<int>>(std::vector<int>{0, 5, 0, 7, 0});
    // Without a predicate, Pack drops the items equal to the element type's default, which is 0
    // for int, and keeps the order of the rest.
    numbers->Pack();
    EXPECT_THAT(numbers->ToArray(), ElementsAre(5, 7));
    // The predicate picks the items to drop, not those to keep: 7 is above 6 and goes, 5 stays.
    numbers->Pack([](int AItem, int) { return AItem > 6; });
    EXPECT_THAT(numbers->ToArray(), ElementsAre(5));
}

TEST(VocabContainers, ListGrowsItsStorageByDoubling)
{
    const auto list = std::make_shared<TmtList<int>>();
    EXPECT_EQ(list->Capacity(), 0);
    list->AddRange({1, 2, 3});
    EXPECT_EQ(list->Capacity(), 3) << "an empty storage gets exactly what is needed";
    // The storage of 3 is full, so the fourth item doubles it to 6.
    list->Add(4);
    EXPECT_EQ(list->Capacity(), 6);
    // Thirteen items are needed and there is room for 6, so the capacity goes 6, 12, 24 instead of
    // straight to 13.
    list->AddRange({5, 6, 7, 8, 9, 10, 11, 12, 13});
    EXPECT_EQ(list->Capacity(), 24) << "doubles as often as needed";
    list->TrimExcess();
    EXPECT_EQ(list->Capacity(), 13);
    // After trimming, Count and Capacity are both 13, so Expand doubles to 26; the second call
    // finds 13 of 26 places used and does nothing.
    list->Expand();
    EXPECT_EQ(list->Capacity(), 26);
    list->Expand();
    EXPECT_EQ(list->Capacity(), 26) << "a storage with room is not grown";
    list->SetCapacity(40);
    EXPECT_EQ(list->Capacity(), 40);
    EXPECT_EQ(list->Count(), 13);
    // Clear also gives up the storage, unlike SetCapacity, which leaves the items alone.
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->Capacity(), 0);
}

TEST(VocabContainers, ListAnnouncesEveryChangeAfterMakingIt)
{
    const StringList list = Strings({});
    NotifyLog log;
    log.Watch(*list);
    std::vector<int> countsSeen;
    // Keeps its own copy of the log's handler, so it can still be called once the list has been
    // given the wrapper below.
    const auto record = list->OnNotify();
    list->SetOnNotify([&](const ImtList<QString> &ASender, const QString &AItem, TCollectionNotification AAction) {
        countsSeen.push_back(ASender.Count());
        record(ASender, AItem, AAction);
    });

    list->Add(QStringLiteral("a"));
    // Both items are stored before the first is announced, which is why "+b" and "+c" each see a
    // count of 3.
    list->AddRange({QStringLiteral("b"), QStringLiteral("c")});
    // Replacing an item announces the old one as removed and then the new one as added, both with
    // the count unchanged at 3.
    list->SetItems(0, QStringLiteral("A"));
    EXPECT_EQ(list->Extract(QStringLiteral("b")), QStringLiteral("b"));
    EXPECT_EQ(list->Extract(QStringLiteral("zz")), QString()) << "nothing to extract gives the default";
    list->Delete(0);
    list->Add(QStringLiteral("d"));
    // Exchange and Sort only reorder, so they announce nothing. They turn "c", "d" into "d", "c"
    // and back, which gives Clear its order of "-c", "-d".
    list->Exchange(0, 1);
    list->Sort();
    list->Clear();

    EXPECT_THAT(log.Entries, ElementsAre("+a", "+b", "+c", "-a", "+A", "^b", "-A", "+d", "-c", "-d"));
    // The last two zeros show that Clear empties the list before it announces the first removed
    // item.
    EXPECT_THAT(countsSeen, ElementsAre(1, 3, 3, 3, 3, 2, 1, 2, 0, 0));
}

TEST(VocabContainers, ListSortsStringsByCodeUnit)
{
    const StringList list = Strings({"a", "B", "b", "A"});
    list->Sort();
    EXPECT_THAT(Texts(*list), ElementsAre("A", "B", "a", "b"));

    // U+FFFF is one code unit above the surrogate pair of U+10000.
    const StringList wide = std::make_shared<TmtList<QString>>(
        std::vector<QString>{QString(QChar(0xFFFF)), QString::fromUcs4(U"\U00010000")});
    // The pair for U+10000 starts with the unit 0xD800, which is below 0xFFFF, so it sorts first
    // although its code point is the higher one.
    wide->Sort();
    EXPECT_EQ(wide->First(), QString::fromUcs4(U"\U00010000"));

    // The comparer returns a negative, zero or positive number. "a" and "A" tie under it, so the
    // checks fold case and do not depend on which of them comes first.
    list->Sort([](const QString &ALeft, const QString &ARight) { return ALeft.compare(ARight, Qt::CaseInsensitive); });
    EXPECT_EQ(list->First().toLower(), QStringLiteral("a"));
    EXPECT_EQ(list->Last().toLower(), QStringLiteral("b"));
}

TEST(VocabContainers, ListBinarySearchFindsTheFirstEqualOrTheInsertionPoint)
{
    // The items must already be in order for a binary search. The two equal "b" entries at 1 and 2
    // check that the first one is reported.
    const StringList list = Strings({"a", "b", "b", "c"});
    const struct
    {
        const char *item;
        bool found;
        int index;
    } cases[] = {{"b", true, 1}, {"bb", false, 3}, {"a", true, 0}, {"c", true, 3}, {"0", false, 0}, {"d", false, 4}};
    for (const auto &c : cases) {
        int index = -1;
        // The index is written on a miss too: "bb" belongs before "c" at 3, and "d" goes at 4,
        // which is Count.
        EXPECT_EQ(list->BinarySearch(QString::fromUtf8(c.item), index), c.found) << c.item;
        EXPECT_EQ(index, c.index) << c.item;
    }
    int index = -1;
    EXPECT_FALSE(Strings({})->BinarySearch(QStringLiteral("a"), index));
    EXPECT_EQ(index, 0);
}

TEST(VocabContainers, ListCloneIsIndependentAndSharesObjects)
{
    const StringList list = Strings({"a"});
    const StringList clone = list->Clone();
    clone->Add(QStringLiteral("b"));
    EXPECT_THAT(Texts(*list), ElementsAre("a"));
    EXPECT_THAT(Texts(*clone), ElementsAre("a", "b"));

    const auto shared = std::make_shared<int>(7);
    const auto pointers = std::make_shared<TmtList<std::shared_ptr<int>>>();
    pointers->Add(shared);
    const auto pointerClone = pointers->Clone();
    EXPECT_EQ(pointerClone->First(), shared);
    pointers->Clear();
    // The two owners left are the local pointer and the clone; the cleared list has let go of its
    // share.
    EXPECT_EQ(shared.use_count(), 2) << "the clone still holds the object";
}

TEST(VocabContainers, ListComparesObjectsByIdentityAndRecordsByFields)
{
    const auto first = std::make_shared<int>(1);
    const auto twin = std::make_shared<int>(1);
    const auto objects = std::make_shared<TmtList<std::shared_ptr<int>>>();
    objects->Add(first);
    EXPECT_TRUE(objects->Contains(first));
    EXPECT_FALSE(objects->Contains(twin));
    // Only the prefix is compared, so the wording of the message stays free. The list holds a
    // single object, so sorting is refused even where there is nothing to put in order.
    EXPECT_EQ(ErrorOf([&] { objects->Sort(); }).rfind("list: ", 0), 0u) << "objects have no order of their own";

    const auto routingPoints = std::make_shared<TmtList<TmtrRoutingPoint>>();
    TmtrRoutingPoint point;
    point.WayPoint.ID = 12;
    point.Name = QStringLiteral("Gibraltar");
    routingPoints->Add(point);
    TmtrRoutingPoint same = point;
    EXPECT_EQ(routingPoints->IndexOf(same), 0);
    // One differing field is enough to make two records unequal, even with the same ID and name.
    same.Changed = true;
    EXPECT_EQ(routingPoints->IndexOf(same), -1);

    // A list made with a comparer uses it for equality and order.
    const auto byID =
        std::make_shared<TmtList<TmtrRoutingPoint>>([](const TmtrRoutingPoint &ALeft, const TmtrRoutingPoint &ARight) {
            return ALeft.WayPoint.ID - ARight.WayPoint.ID;
        });
    // Both records have ID 12 and differ only in Changed, so under this comparer they are equal:
    // searching for the second finds the first, at index 0. Sorting keeps both.
    byID->AddRange(std::vector<TmtrRoutingPoint>{same, point});
    EXPECT_EQ(byID->IndexOf(point), 0);
    byID->Sort();
    EXPECT_EQ(byID->Count(), 2);
}

TEST(VocabContainers, HashSetKeepsDistinctMembers)
{
    const std::shared_ptr<ImtHashSet<QString>> set = std::make_shared<TmtHashSet<QString>>();
    EXPECT_TRUE(set->IsEmpty());
    set->Add(QStringLiteral("x"));
    // Adding a member again is ignored without an error, while "X" differs from "x" and counts as
    // a second member.
    set->Add(QStringLiteral("x"));
    set->Add(QStringLiteral("X"));
    EXPECT_EQ(set->Count(), 2);
    EXPECT_TRUE(set->Contains(QStringLiteral("X")));
    set->Delete(QStringLiteral("absent"));
    EXPECT_EQ(set->Count(), 2);
    set->Delete(QStringLiteral("x"));
    EXPECT_FALSE(set->Contains(QStringLiteral("x")));
    set->AddRange(QStringList{QStringLiteral("y"), QStringLiteral("X")});
    // A hash set promises no order, so the values are sorted before they are compared in sequence.
    std::vector<QString> values = set->GetValues();
    std::sort(values.begin(), values.end());
    EXPECT_THAT(values, ElementsAre(QStringLiteral("X"), QStringLiteral("y")));
    set->Clear();
    EXPECT_TRUE(set->IsEmpty());

    const TmtHashSet<int> numbers(std::vector<int>{1, 2, 2, 3});
    EXPECT_EQ(numbers.Count(), 3);
}

TEST(VocabContainers, DictionaryRefusesDuplicateAndMissingKeys)
{
    const std::shared_ptr<ImtDictionary<int, QString>> dictionary = std::make_shared<TmtDictionary<int, QString>>();
    dictionary->Add(1, QStringLiteral("one"));
    EXPECT_EQ(ErrorOf([&] { dictionary->Add(1, QStringLiteral("uno")); }), "list: Duplicates not allowed");
    EXPECT_EQ(dictionary->Items(1), QStringLiteral("one")) << "a refused Add keeps the first value";
    EXPECT_EQ(ErrorOf([&] { dictionary->Items(2); }), "list: Item not found");
    EXPECT_EQ(ErrorOf([&] { dictionary->SetItems(2, QStringLiteral("two")); }), "list: Item not found");
    EXPECT_FALSE(dictionary->ContainsKey(2)) << "writing an absent key adds nothing";

    // Starts with a leftover value to show that a failed lookup resets the output to the default
    // and does not leave it untouched.
    QString value = QStringLiteral("stale");
    EXPECT_FALSE(dictionary->TryGetValue(2, value));
    EXPECT_EQ(value, QString());
    EXPECT_TRUE(dictionary->TryGetValue(1, value));
    EXPECT_EQ(value, QStringLiteral("one"));

    // SetItems overwrites only a key that exists, whereas AddOrSetValue takes either case: it
    // replaces the value of key 1 and creates key 2.
    dictionary->SetItems(1, QStringLiteral("One"));
    dictionary->AddOrSetValue(1, QStringLiteral("ONE"));
    dictionary->AddOrSetValue(2, QStringLiteral("TWO"));
    EXPECT_EQ(dictionary->Items(1), QStringLiteral("ONE"));
    EXPECT_EQ(dictionary->Count(), 2);
    EXPECT_TRUE(dictionary->ContainsValue(QStringLiteral("TWO")));
    EXPECT_FALSE(dictionary->ContainsValue(QStringLiteral("two")));
    EXPECT_EQ(ErrorOf([] { TmtDictionary<int, int> negative(-1); }), kOutOfRange);
}

TEST(VocabContainers, DictionaryExtractsListsAndCopies)
{
    const auto dictionary = std::make_shared<TmtDictionary<int, QString>>();
    dictionary->Add(1, QStringLiteral("one"));
    dictionary->Add(2, QStringLiteral("two"));
    dictionary->Add(3, QStringLiteral("three"));

    const auto pair = dictionary->ExtractPair(2);
    EXPECT_EQ(pair.Key, 2);
    EXPECT_EQ(pair.Value, QStringLiteral("two"));
    // Extracting an absent key raises no error; the pair carries the requested key and a default
    // value, so the pair alone cannot tell a miss from a stored empty string.
    const auto absent = dictionary->ExtractPair(9);
    EXPECT_EQ(absent.Key, 9);
    EXPECT_EQ(absent.Value, QString());
    dictionary->Remove(9);
    EXPECT_EQ(dictionary->Count(), 2);

    // The iterators come from two separate Keys calls, so both calls must refer to the same key
    // range. The order is unspecified, hence the unordered match.
    EXPECT_THAT(std::vector<int>(dictionary->Keys().begin(), dictionary->Keys().end()), UnorderedElementsAre(1, 3));
    const auto keys = dictionary->KeyList();
    keys->Sort();
    EXPECT_THAT(keys->ToArray(), ElementsAre(1, 3));
    const auto values = dictionary->ValueList();
    values->Add(QStringLiteral("mine"));
    EXPECT_EQ(dictionary->Count(), 2) << "the value list is a new list";
    EXPECT_THAT(dictionary->ToArray(), UnorderedElementsAre(TmtPair<int, QString>{1, QStringLiteral("one")},
                                                            TmtPair<int, QString>{3, QStringLiteral("three")}));

    // Copied before the original is cleared, so the checks below show that the copy owns its
    // entries.
    const TmtDictionary<int, QString> copy(*dictionary);
    dictionary->Clear();
    dictionary->TrimExcess();
    EXPECT_EQ(dictionary->Count(), 0);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Items(3), QStringLiteral("three"));

    // Unlike Add, building from pairs accepts a repeated key: 1 ends up with 11, and three pairs
    // give two entries.
    const std::vector<TmtPair<int, int>> pairs{{1, 10}, {1, 11}, {2, 20}};
    const TmtDictionary<int, int> fromPairs(pairs);
    EXPECT_EQ(fromPairs.Count(), 2);
    EXPECT_EQ(fromPairs.Items(1), 11) << "a later pair replaces an earlier one";
}

TEST(VocabContainers, DictionaryUsesTheGivenKeyEquality)
{
    TmtEqualityComparer<QString> caseless;
    caseless.Equals = [](const QString &ALeft, const QString &ARight) {
        return ALeft.compare(ARight, Qt::CaseInsensitive) == 0;
    };
    // Keys that compare equal must also hash equal, or a lookup could search the wrong bucket. The
    // hash therefore folds case just as Equals ignores it.
    caseless.GetHashCode = [](const QString &AKey) { return std::hash<QString>{}(AKey.toLower()); };
    TmtDictionary<QString, int> dictionary(4, caseless);
    dictionary.Add(QStringLiteral("Rotterdam"), 1);
    EXPECT_EQ(ErrorOf([&] { dictionary.Add(QStringLiteral("ROTTERDAM"), 2); }), "list: Duplicates not allowed");
    EXPECT_EQ(dictionary.Items(QStringLiteral("rotterdam")), 1);

    // The source is a temporary that is gone after this statement, so the new dictionary may not
    // depend on it afterwards.
    const TmtDictionary<QString, int> plain(*std::make_shared<TmtDictionary<QString, int>>(caseless));
    EXPECT_THAT(plain.ToArray(), IsEmpty());
}
