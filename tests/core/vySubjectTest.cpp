/*
 * Pins down how a subject passes codes to its observers, above all when the list of observers
 * changes in the middle of a pass. Recording observers write into one shared log, so its order
 * shows who was told what and when across nested passes. Each can be given a reaction that
 * attaches, detaches, notifies or throws from inside its own call. The expected strings hold the
 * numeric values of the codes, so renumbering the enumeration breaks these tests too.
 */
#include "vySubject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Log = std::vector<std::string>;

// Writes "name:code" for every code it is told, then runs its reaction once.
class RecordingObserver : public IvyObserver
{
public:
    RecordingObserver(std::string AName, Log &ALog) : FName(std::move(AName)), FLog(ALog) {}

    void ReactOnce(std::function<void()> AReaction) { FReaction = std::move(AReaction); }

    void UpdateState(TvyeSubjectState AState) override
    {
        // The entry is written before the reaction runs, so whatever a nested pass logs comes
        // after it.
        FLog.push_back(FName + ":" + std::to_string(AState));
        // The reaction is moved out before it is called. A reaction that notifies again reaches
        // this same observer, and would recurse without end if it were still set.
        if (auto reaction = std::exchange(FReaction, nullptr))
            reaction();
    }

private:
    std::string FName;
    // A reference to the log of the test, which must outlive the observer.
    Log &FLog;
    std::function<void()> FReaction;
};

struct VocabSubjectTest : ::testing::Test
{
    TvySubject Subject;
    Log Calls;
    RecordingObserver A{"A", Calls};
    RecordingObserver B{"B", Calls};
    RecordingObserver C{"C", Calls};

    void AttachABC()
    {
        Subject.Attach(A);
        Subject.Attach(B);
        Subject.Attach(C);
    }
};

} // namespace

TEST_F(VocabSubjectTest, TellsObserversInOrderOfAttachment)
{
    Subject.Notify(vyessOptionChanged);
    EXPECT_THAT(Calls, IsEmpty());

    Subject.Attach(C);
    Subject.Attach(A);
    Subject.Attach(B);
    Subject.Notify(vyessOptionChanged);
    Subject.Notify(vyessCustomPortLoaded);
    EXPECT_THAT(Calls, ElementsAre("C:10", "A:10", "B:10", "C:33", "A:33", "B:33"));
}

TEST_F(VocabSubjectTest, AnObserverAttachedTwiceIsToldTwiceUntilDetachedOnce)
{
    Subject.Attach(A);
    Subject.Attach(B);
    Subject.Attach(A);
    Subject.Notify(vyessRouteEdited);
    EXPECT_THAT(Calls, ElementsAre("A:8", "B:8", "A:8"));

    Calls.clear();
    // The list A, B, A loses its first entry and becomes B, A, so A is now told after B.
    Subject.Detach(A);
    Subject.Detach(C); // never attached
    Subject.Notify(vyessRouteEdited);
    EXPECT_THAT(Calls, ElementsAre("B:8", "A:8")) << "Detach removes the first entry only";
}

TEST_F(VocabSubjectTest, AnObserverDetachingItselfDoesNotMakeTheNextOneMissTheCode)
{
    AttachABC();
    // Removing A moves B into the place just handled. A pass that simply stepped to the next index
    // would skip B and go on to C.
    A.ReactOnce([&] { Subject.Detach(A); });
    Subject.Notify(vyessPortTableCalculated);
    EXPECT_THAT(Calls, ElementsAre("A:15", "B:15", "C:15"));

    Calls.clear();
    Subject.Notify(vyessPortTableCalculated);
    EXPECT_THAT(Calls, ElementsAre("B:15", "C:15"));
}

TEST_F(VocabSubjectTest, AnObserverDetachedDuringAPassIsNotToldAfterwards)
{
    auto doomed = std::make_unique<RecordingObserver>("D", Calls);
    AttachABC();
    Subject.Attach(*doomed);
    // B detaches an observer that precedes it and one that follows it, and
    // frees the latter: the pass must not reach it.
    B.ReactOnce([&] {
        // A stands before B, so its removal shifts the rest of the list, and C must still come
        // next. A:4 is in the log because A was told before B reacted.
        Subject.Detach(A);
        Subject.Detach(*doomed);
        // Detach takes a reference to the observer, so freeing it has to come last.
        doomed.reset();
    });
    Subject.Notify(vyessSelectedPortChanged);
    EXPECT_THAT(Calls, ElementsAre("A:4", "B:4", "C:4"));

    Calls.clear();
    Subject.Notify(vyessSelectedPortChanged);
    EXPECT_THAT(Calls, ElementsAre("B:4", "C:4"));
}

TEST_F(VocabSubjectTest, AnObserverAttachedDuringAPassIsToldInThatPass)
{
    RecordingObserver d("D", Calls);
    AttachABC();
    // The new observer joins at the end of the list, which the running pass has not reached yet.
    B.ReactOnce([&] { Subject.Attach(d); });
    Subject.Notify(vyessFillPortDone);
    EXPECT_THAT(Calls, ElementsAre("A:16", "B:16", "C:16", "D:16"));
}

TEST_F(VocabSubjectTest, ANestedNotifyRunsItsWholePassFirst)
{
    AttachABC();
    // The inner pass tells A and B code 20 while the outer one waits at A. The outer pass then
    // goes on with B, and C, detached before the inner pass, hears neither code.
    A.ReactOnce([&] {
        Subject.Detach(C);
        Subject.Notify(vyessPortTableRowChanged);
    });
    Subject.Notify(vyessPortTableCalculated);
    EXPECT_THAT(Calls, ElementsAre("A:15", "A:20", "B:20", "B:15"));

    Calls.clear();
    Subject.Notify(vyessPortTableCalculated);
    EXPECT_THAT(Calls, ElementsAre("A:15", "B:15"));
}

TEST_F(VocabSubjectTest, AnObserverThatThrowsEndsThePassAndReachesTheSender)
{
    AttachABC();
    // The list also changes before the throw, so the next pass shows both that A stays detached
    // and that the broken pass leaves no position behind: it starts at B and reaches C.
    B.ReactOnce([&] {
        Subject.Detach(A);
        throw std::runtime_error("observer failed");
    });
    EXPECT_THROW(Subject.Notify(vyessGetDistanceFailed), std::runtime_error);
    EXPECT_THAT(Calls, ElementsAre("A:2", "B:2"));

    Calls.clear();
    Subject.Notify(vyessGetDistanceFailed);
    EXPECT_THAT(Calls, ElementsAre("B:2", "C:2")) << "the subject stays usable";
}

TEST(VocabSubjectOwnership, IsFreedByItsOwnerWithoutTellingItsObservers)
{
    Log calls;
    RecordingObserver observer("A", calls);
    auto owner = std::make_unique<QObject>();
    // The parent QObject deletes the subject, so the test must not. The observer is declared
    // before the owner and is still alive when the subject goes.
    auto *subject = new TvySubject(owner.get());
    subject->Attach(observer);
    owner.reset();
    EXPECT_THAT(calls, IsEmpty());
}
