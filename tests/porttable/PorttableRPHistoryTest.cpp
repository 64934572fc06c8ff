/*
 * Drives the routing-point history through its whole life: a manager reads pairs of ids from one
 * JSON text in the settings, tests edit or query them, and destroying the manager writes them
 * back. Tests therefore keep the manager in an inner block whenever they examine the stored text
 * afterwards. The text is compared character by character, so member order and quoting count as
 * much as the ids. The port data passed to Initialize supplies the map by which two different ids
 * can mean the same routing point.
 */
#include "PorttableTestSupport.h"

#include "mtGenerics.h"
#include "mtRegUtils.h"
#include "vyRPHistoryManager.h"
#include "vyRegUtils.h"

#include <memory>
#include <vector>

namespace {

const QString kKey = DistanceRegistryKey();
const QString kValue = QStringLiteral("RPHistory");

// Routing points of the installed port data: Suez, Panama, Kiel, Gibraltar,
// Good Hope; a way point that the routing-point map gives to Suez; an id the
// file does not know.
constexpr std::int32_t kSuez = 50001;
constexpr std::int32_t kPanama = 50002;
constexpr std::int32_t kKiel = 50003;
constexpr std::int32_t kGibraltar = 50004;
constexpr std::int32_t kGoodHope = 50056;
constexpr std::int32_t kSuezMapped = 60001;
constexpr std::int32_t kUnknown = 99999;

using Pairs = std::vector<TvyrRPHistory>;

// The fallback text lets a test tell a value that was never written from one that is empty.
QString Stored()
{
    return TvyRegUtils::GetString(kValue, QStringLiteral("<missing>"), kKey);
}

void Store(const QString &AText)
{
    TvyRegUtils::SetString(kValue, AText, kKey);
}

// Only the way point id of each point is filled in; the queries tested here need nothing else of a
// leg.
_DISTANCE_DATA Leg(std::initializer_list<std::int32_t> ARoutingPoints)
{
    _DISTANCE_DATA leg;
    for (const std::int32_t wpid : ARoutingPoints) {
        TmtrRoutingPoint point;
        point.WayPoint.ID = wpid;
        leg.RoutingPointArray.push_back(point);
    }
    return leg;
}

class PorttableRPHistory : public PorttableTest
{
protected:
    // Reads whatever the settings hold at this moment, so a test must call Store before it. The
    // caller owns the manager, and the end of that ownership is what triggers the write.
    std::unique_ptr<TvyRPHistoryManager> Loaded()
    {
        auto manager = std::make_unique<TvyRPHistoryManager>();
        manager->Initialize(&InstalledPorts());
        return manager;
    }

    static Pairs PairsOf(const TvyRPHistoryManager &AManager) { return AManager.RPHistoryList()->ToArray(); }
};

} // namespace

TEST_F(PorttableRPHistory, RoundTripThroughTheSettings)
{
    {
        auto manager = Loaded();
        EXPECT_TRUE(PairsOf(*manager).empty());
        manager->AddRPHistory(kSuez, kGoodHope);
        manager->AddRPHistory(kPanama, kKiel);
        // Nothing is written before the history is freed.
        EXPECT_EQ(Stored(), QStringLiteral("<missing>"));
    }
    EXPECT_EQ(
        Stored(),
        QStringLiteral(R"([{"SourceWPID":"50001","DestWPID":"50056"},{"SourceWPID":"50002","DestWPID":"50003"}])"));
    // A second manager has only the stored text to go by, so equality here covers both the ids and
    // their order.
    auto again = Loaded();
    EXPECT_EQ(PairsOf(*again), (Pairs{{kSuez, kGoodHope}, {kPanama, kKiel}}));
}

TEST_F(PorttableRPHistory, NumbersAreReadAndWrittenBackAsStrings)
{
    // Ids may be numbers or strings, even within one pair, and the members may come in either
    // order. Although the test edits nothing, a cleanly read history is rewritten in the one fixed
    // form.
    Store(QStringLiteral(R"([{"SourceWPID":50001,"DestWPID":"50056"},{"DestWPID":50003,"SourceWPID":50002}])"));
    {
        auto manager = Loaded();
        EXPECT_EQ(PairsOf(*manager), (Pairs{{kSuez, kGoodHope}, {kPanama, kKiel}}));
    }
    EXPECT_EQ(
        Stored(),
        QStringLiteral(R"([{"SourceWPID":"50001","DestWPID":"50056"},{"SourceWPID":"50002","DestWPID":"50003"}])"));
}

TEST_F(PorttableRPHistory, EachRoutingPointOccursInOnePairAtMost)
{
    auto manager = Loaded();
    // (A, B) replaces (C, A) and (B, D).
    manager->SetRPHistoryList(TmtList<TvyrRPHistory>{{kKiel, kSuez}, {kPanama, kGibraltar}, {kGoodHope, kKiel}});
    // Suez is the destination of the first pair and Panama the source of the second, so both go.
    // Good Hope to Kiel shares no point with the new pair and stays, with the new pair behind it.
    manager->AddRPHistory(kSuez, kPanama);
    EXPECT_EQ(PairsOf(*manager), (Pairs{{kGoodHope, kKiel}, {kSuez, kPanama}}));
    // The same pair again leaves one copy, at the end.
    manager->AddRPHistory(kGoodHope, kKiel);
    // The call before moved Good Hope to Kiel behind this pair; adding this one again moves it to
    // the end, which restores the former order.
    manager->AddRPHistory(kSuez, kPanama);
    EXPECT_EQ(PairsOf(*manager), (Pairs{{kGoodHope, kKiel}, {kSuez, kPanama}}));
    // A mapped way point is its routing point.
    manager->AddRPHistory(kSuezMapped, kGibraltar);
    // 60001 counts as Suez when older pairs are dropped, so Suez to Panama goes, but the new pair
    // keeps the id it was given.
    EXPECT_EQ(PairsOf(*manager), (Pairs{{kGoodHope, kKiel}, {kSuezMapped, kGibraltar}}));
}

TEST_F(PorttableRPHistory, UnknownIdsNameNoRoutingPoint)
{
    auto manager = Loaded();
    manager->AddRPHistory(kUnknown, kSuez);
    manager->AddRPHistory(kUnknown, kPanama);
    // An unknown id matches nothing, not even itself. The second pair therefore does not push out
    // the first, although both begin with 99999.
    EXPECT_EQ(PairsOf(*manager), (Pairs{{kUnknown, kSuez}, {kUnknown, kPanama}}));
    EXPECT_FALSE(manager->CompareRPByWPID(kUnknown, kUnknown));
    EXPECT_TRUE(manager->CompareRPByWPID(kSuezMapped, kSuez));
    EXPECT_FALSE(manager->CompareRPByWPID(kSuez, kPanama));
    EXPECT_TRUE(manager->GetExistRPHistoryList({Leg({kUnknown})})->ToArray().empty());
}

TEST_F(PorttableRPHistory, PairsThatApplyToARoute)
{
    auto manager = Loaded();
    manager->SetRPHistoryList(TmtList<TvyrRPHistory>{{kSuez, kGoodHope}, {kPanama, kKiel}, {kGibraltar, kKiel}});
    // The first leg holds Suez with its replacement; the second Suez alone, by its mapped way point.
    const std::vector<_DISTANCE_DATA> route = {Leg({kSuez, kGoodHope}), Leg({kGibraltar, kSuezMapped}), Leg({kKiel})};
    // A pair applies when some single leg holds its source without its destination. Suez qualifies
    // through the second leg, Gibraltar too, since Kiel lies only in the third leg; Panama is in
    // no leg.
    EXPECT_EQ(manager->GetExistRPHistoryList(route)->ToArray(), (Pairs{{kSuez, kGoodHope}, {kGibraltar, kKiel}}));
    EXPECT_TRUE(manager->GetExistRPHistoryList({Leg({kSuez, kGoodHope})})->ToArray().empty());
    EXPECT_TRUE(manager->GetExistRPHistoryList({})->ToArray().empty());
    EXPECT_TRUE(manager->IsExistRP(kSuez, Leg({kPanama, kSuezMapped}).RoutingPointArray));
    EXPECT_FALSE(manager->IsExistRP(kSuez, {}));
}

TEST_F(PorttableRPHistory, DeletingPairs)
{
    auto manager = Loaded();
    // Setting a whole list keeps duplicates, which AddRPHistory would not; the deletions below
    // depend on the two equal pairs.
    manager->SetRPHistoryList(TmtList<TvyrRPHistory>{{kSuez, kGoodHope}, {kPanama, kKiel}, {kSuez, kGoodHope}});
    manager->DeleteRPHistory(TvyrRPHistory{kSuez, kGoodHope});
    EXPECT_EQ(PairsOf(*manager), (Pairs{{kPanama, kKiel}, {kSuez, kGoodHope}}));
    // Direction counts: the reversed pair matches nothing, and the call passes without an
    // exception.
    manager->DeleteRPHistory(TvyrRPHistory{kKiel, kPanama});
    EXPECT_EQ(PairsOf(*manager).size(), 2U);
    // An integer argument selects the overload that deletes by index, here the remaining copy of
    // the duplicate.
    manager->DeleteRPHistory(1);
    EXPECT_EQ(PairsOf(*manager), (Pairs{{kPanama, kKiel}}));
    EXPECT_THROW(manager->DeleteRPHistory(1), EArgumentOutOfRangeException);
    // The list handed out is a copy.
    manager->RPHistoryList()->Clear();
    EXPECT_EQ(PairsOf(*manager).size(), 1U);
}

TEST_F(PorttableRPHistory, DamagedValueIsLoggedAndLosesNothingElse)
{
    // In order: no JSON at all, an object in place of the array, two good pairs around two bad
    // elements, an id above the 32-bit limit of 2147483647, and a number with a fraction. Only the
    // third case yields pairs, since a bad element is skipped by itself.
    const struct
    {
        const char *Stored;
        Pairs Kept;
    } cases[] = {
        {"not json", {}},
        {R"({"SourceWPID":"50001","DestWPID":"50056"})", {}},
        {R"([{"SourceWPID":"50001","DestWPID":"50056"},{"SourceWPID":"x1"},7,{"SourceWPID":"50002","DestWPID":50003}])",
         {{kSuez, kGoodHope}, {kPanama, kKiel}}},
        {R"([{"SourceWPID":"50001","DestWPID":3000000000}])", {}},
        {R"([{"SourceWPID":1.5,"DestWPID":"50056"}])", {}},
    };
    for (const auto &c : cases) {
        // A neighbour under the same key, to show that saving the history leaves other values
        // alone.
        TvyRegUtils::SetFloat(QStringLiteral("DefaultKnots"), 14.5, kKey);
        Store(QString::fromUtf8(c.Stored));
        // The log keeps the entries of earlier cases, so each case waits for one more than were
        // there before it loaded.
        const std::size_t logged = FLog->Items().size();
        {
            auto manager = Loaded();
            EXPECT_EQ(PairsOf(*manager), c.Kept) << c.Stored;
            // Must stop the test on failure, because the next line takes the last entry and there
            // may be none.
            ASSERT_TRUE(FLog->WaitForItems(logged + 1)) << c.Stored;
            EXPECT_EQ(FLog->Items().back().Name, QStringLiteral("TvyRPHistoryManager"));
        }
        // Unchanged, the damaged value stays as the user had it, beside the other values.
        EXPECT_EQ(Stored(), QString::fromUtf8(c.Stored));
        EXPECT_EQ(TvyRegUtils::GetFloat(QStringLiteral("DefaultKnots"), 0, kKey), 14.5);
    }

    // Once the user changes the history, the pairs read are written with the change.
    {
        auto manager = Loaded();
        // The store still holds the last damaged text, from which no pair could be read, so the
        // added pair is all that gets written.
        manager->AddRPHistory(kGibraltar, kKiel);
    }
    EXPECT_EQ(Stored(), QStringLiteral(R"([{"SourceWPID":"50004","DestWPID":"50003"}])"));
}

TEST_F(PorttableRPHistory, ValueOfAnotherKindIsLogged)
{
    TvyRegUtils::SetInteger(kValue, 5, kKey);
    {
        auto manager = Loaded();
        EXPECT_TRUE(PairsOf(*manager).empty());
        EXPECT_TRUE(FLog->WaitForItems(1));
    }
    // Neither loading nor freeing turns the integer into text or replaces it.
    EXPECT_EQ(TvyRegUtils::GetInteger(kValue, 0, kKey), 5);
}

TEST_F(PorttableRPHistory, TheProgramsHistoryIsSavedWhenFreed)
{
    TvyRPHistoryManager &history = TvyRPHistoryManager::GetInstance();
    EXPECT_EQ(&history, &TvyRPHistoryManager::GetInstance());
    history.Initialize(&InstalledPorts());
    history.AddRPHistory(kSuez, kGoodHope);
    TvyRPHistoryManager::FreeInstance();
    EXPECT_EQ(Stored(), QStringLiteral(R"([{"SourceWPID":"50001","DestWPID":"50056"}])"));

    // A history never initialised writes nothing.
    TvyRPHistoryManager::GetInstance();
    Store(QStringLiteral("[]"));
    TvyRPHistoryManager::FreeInstance();
    EXPECT_EQ(Stored(), QStringLiteral("[]"));
}
