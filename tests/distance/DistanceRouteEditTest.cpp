#include "CompilerFalsePositives.h"
#include "DistanceTableTest.h"

#include "mtGenerics.h"
#include "mtGlobeCalcUtil.h"
#include "vyArrayUtils.h"
#include "vyRPHistoryManager.h"

#include <QString>

#include <string>
#include <vector>

namespace {

constexpr std::int32_t kUshant = 50007;
constexpr std::int32_t kCapeFinisterre = 50008;

// Joins the numbers of all legs in leg order. Numbering runs on from one leg to the next, so a
// whole route can be compared with 0, 1, 2 and so on.
std::vector<std::int32_t> Seqs(const std::vector<_DISTANCE_DATA> &ALegs)
{
    std::vector<std::int32_t> seqs;
    for (const _DISTANCE_DATA &leg : ALegs)
        for (const _WAYPOINT &point : leg.WayPoints)
            seqs.push_back(point.Seq);
    return seqs;
}

std::vector<std::int32_t> RoutingPointIDs(const _DISTANCE_DATA &ALeg)
{
    std::vector<std::int32_t> ids;
    for (const TmtrRoutingPoint &point : ALeg.RoutingPointArray)
        ids.push_back(point.WayPoint.ID);
    return ids;
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
std::size_t Occurrences(const std::string &AText, const std::string &APart)
{
    std::size_t count = 0;
    for (std::size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1))
        ++count;
    return count;
}

} // namespace

class DistanceRouteEdit : public DistanceTableTest
{
protected:
    void SetUp() override
    {
        DistanceTableTest::SetUp();
        // The tests compare the count of this list with 0 and 1, so nothing may be left in it from
        // earlier.
        TvyRPHistoryManager::GetInstance().SetRPHistoryList(TmtList<TvyrRPHistory>());
    }
    void Route(const QStringList &ANames)
    {
        Fill(ANames);
        FTable->GetDistance(false, mtbpsNon);
        // Success has to be the last code. Take also empties the recorder, and without that the
        // codes of the calculation would mix with those of the edit under test.
        ASSERT_EQ(FRecorder.Take().back(), vyessGetDistanceSuccess) << FTable->ResponseMessage().toStdString();
    }
    // Row 0 is the starting port and has no leg of its own. Row n belongs to leg n - 1, so Row(2)
    // goes with DistanceDataArray()[1].
    std::shared_ptr<IvyPortTableItem> Row(int AIndex) const { return FTable->PortItemArray()[AIndex]; }
    // Needs at least one received request, since back() has nothing to return on an empty list.
    std::string LastDocument() const { return Standin().Requests().back().value("document", std::string()); }
};

TEST(DistanceArrayUtils, ReturnNewArraysWithinTheListRange)
{
    const std::vector<int> values{1, 2, 3};
    EXPECT_EQ(TvyArrayUtils::Insert(values, 0, 9), (std::vector<int>{9, 1, 2, 3}));
    EXPECT_EQ(TvyArrayUtils::Insert(values, 1, 9), (std::vector<int>{1, 9, 2, 3}));
    // An index equal to the size is allowed and appends. For three values the range is 0 to 3, so
    // 4 and -1 throw below, whereas Delete already throws at 3.
    EXPECT_EQ(TvyArrayUtils::Insert(values, 3, 9), (std::vector<int>{1, 2, 3, 9}));
    EXPECT_EQ(TvyArrayUtils::Delete(values, 1), (std::vector<int>{1, 3}));
    EXPECT_EQ(TvyArrayUtils::Delete(std::vector<int>{7}, 0), std::vector<int>{});
    EXPECT_EQ(TvyArrayUtils::Append(values, 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(TvyArrayUtils::Concat(values, std::vector<int>{4, 5}), (std::vector<int>{1, 2, 3, 4, 5}));
    // The helpers work on copies: after all the calls above the source still holds its three
    // values.
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
    EXPECT_THROW(TvyArrayUtils::Insert(values, 4, 9), EArgumentOutOfRangeException);
    EXPECT_THROW(TvyArrayUtils::Insert(values, -1, 9), EArgumentOutOfRangeException);
    DISTANCE_GCC12_VECTOR_ERASE_FALSE_POSITIVE_BEGIN
    EXPECT_THROW(TvyArrayUtils::Delete(values, 3), EArgumentOutOfRangeException);
    DISTANCE_GCC12_FALSE_POSITIVE_END
}

TEST_F(DistanceRouteEdit, DeletingAWayPointRenumbersTheRouteAndMeasuresTheLeg)
{
    Route({QStringLiteral("Houston"), QStringLiteral("Rotterdam"), QStringLiteral("Houston")});
    const std::vector<_DISTANCE_DATA> before = FTable->DistanceDataArray();
    // With three points or more, point 1 lies between the two ends, and the leg keeps both ends
    // when it goes.
    ASSERT_GE(before[1].WayPoints.size(), 3u);
    // The point is taken from the second leg, so its number counts on from the first leg's points
    // and is not its index within the leg.
    const std::int32_t victim = before[1].WayPoints[1].Seq;
    const int total = static_cast<int>(Seqs(before).size());

    FTable->DeleteWayPoint(victim);
    EXPECT_EQ(FRecorder.Take(), (Codes{vyessPortTableCalculated, vyessRouteEdited}));
    const std::vector<_DISTANCE_DATA> after = FTable->DistanceDataArray();
    // One number fewer, without a gap: if the route had 10 points, 0 to 8 must remain.
    std::vector<std::int32_t> expected(static_cast<std::size_t>(total - 1));
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] = static_cast<std::int32_t>(i);
    EXPECT_EQ(Seqs(after), expected);
    // The first leg lies before the deleted point, so even its numbers stay as they were.
    EXPECT_EQ(after[0].WayPoints, before[0].WayPoints);
    EXPECT_EQ(after[1].WayPoints.size(), before[1].WayPoints.size() - 1);
    std::vector<_WAYPOINT> points = after[1].WayPoints;
    // The exact comparison holds because the table measures with the same function, interval and
    // unit. A distance kept from the service's answer would not have to match.
    EXPECT_EQ(after[1].Distance,
              TmtGlobeCalcUtil::GetDistanceByWaypoints(points, false, FTable->PortTableOptions().VeerPointInterval(),
                                                       TAtlasUnitTypes::NauticalMile));
    // The deleted point was on leg 1, which is row 2. Row 1 must not be marked as changed.
    EXPECT_TRUE(Row(2)->GetRouteChanged());
    EXPECT_FALSE(Row(1)->GetRouteChanged());

    // A number no way point has changes nothing and sends nothing.
    for (const std::int32_t unknown : {-1, total + 5}) {
        // One number lies below the first point and the other beyond the last. Deleting, adding
        // and modifying all look the point up by its number, so all three must leave the route
        // alone.
        FTable->DeleteWayPoint(unknown);
        _WAYPOINT point;
        point.Seq = unknown;
        FTable->AddWayPoint(point);
        FTable->ModifyWayPoint(point);
    }
    EXPECT_TRUE(FRecorder.Take().empty());
    EXPECT_EQ(Seqs(FTable->DistanceDataArray()), expected);
}

TEST_F(DistanceRouteEdit, MovingAWayPointOutOfTheAreaMarksOnlyItsRow)
{
    Route({QStringLiteral("Houston"), QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")});
    const std::vector<_DISTANCE_DATA> before = FTable->DistanceDataArray();
    // Index of the last point before the arrival port, as the port itself is the final point of
    // the leg.
    const std::size_t dover = before[0].WayPoints.size() - 2;
    _WAYPOINT moved = before[0].WayPoints[dover];
    const _WAYPOINT original = moved;
    moved.Latitude = 40.0;
    moved.Longitude = -30.0;
    // A new ID and name are passed as well, to show that a move takes over the position and keeps
    // the identity of the point.
    moved.ID = 12345;
    moved.Name = QStringLiteral("elsewhere");

    FTable->ModifyWayPoint(moved);
    EXPECT_EQ(FRecorder.Take(), (Codes{vyessPortTableCalculated, vyessRouteEdited}));
    const std::vector<_DISTANCE_DATA> after = FTable->DistanceDataArray();
    const _WAYPOINT &now = after[0].WayPoints[dover];
    EXPECT_EQ(now.Latitude, 40.0);
    EXPECT_EQ(now.Longitude, -30.0);
    EXPECT_EQ(now.ID, original.ID);
    EXPECT_EQ(now.Name, original.Name);
    EXPECT_EQ(now.Seq, original.Seq);
    // The detour into the Atlantic is long enough that a distance left unmeasured cannot pass.
    EXPECT_GT(after[0].Distance, before[0].Distance + 1000.0L);
    EXPECT_NE(after[0].SecaDistance, before[0].SecaDistance);
    EXPECT_TRUE(Row(1)->GetIsSecaModified());
    EXPECT_TRUE(Row(1)->GetRouteChanged());
    EXPECT_FALSE(Row(2)->GetIsSecaModified());
    EXPECT_FALSE(Row(2)->GetRouteChanged());
    // Moving a point leaves the number of points as it was, so the next leg keeps its numbers too.
    EXPECT_EQ(after[1].WayPoints, before[1].WayPoints);
    EXPECT_EQ(after[1].SecaDistance, before[1].SecaDistance);
}

TEST_F(DistanceRouteEdit, InsertingAWayPointKeepsTheEndsAndRoutingPoints)
{
    // Switches the table to rhumb lines with an interval of 100 before the route is made. Codes
    // this may send are dropped by the Take in Fill.
    FTable->ChangeNavigationFormula(true, 100);
    Route({QStringLiteral("Houston"), QStringLiteral("Rotterdam")});
    const _DISTANCE_DATA before = FTable->DistanceDataArray()[0];
    _WAYPOINT added;
    // The number names the point in front of which the new one goes. The new point becomes number
    // 2 and the old number 2 becomes 3.
    added.Seq = before.WayPoints[2].Seq;
    added.Latitude = 30.0;
    added.Longitude = -60.0;

    FTable->AddWayPoint(added);
    EXPECT_EQ(FRecorder.Take(), (Codes{vyessPortTableCalculated, vyessRouteEdited}));
    const _DISTANCE_DATA after = FTable->DistanceDataArray()[0];
    ASSERT_EQ(after.WayPoints.size(), before.WayPoints.size() + 1);
    EXPECT_EQ(after.WayPoints[2].Latitude, 30.0);
    EXPECT_EQ(after.WayPoints[3].Latitude, before.WayPoints[2].Latitude);
    EXPECT_EQ(after.WayPoints[3].Seq, 3);
    // With n points numbered 0 to n - 1, one more makes the last number n.
    EXPECT_EQ(after.WayPoints.back().Seq, static_cast<std::int32_t>(before.WayPoints.size()));
    EXPECT_EQ(after.FromPort, before.FromPort);
    EXPECT_EQ(after.ToPort, before.ToPort);
    EXPECT_EQ(after.FromPortSECA, before.FromPortSECA);
    EXPECT_EQ(after.RoutingPointArray, before.RoutingPointArray);
    // Measured along rhumb lines, as the table asks.
    std::vector<_WAYPOINT> points = after.WayPoints;
    EXPECT_EQ(after.Distance,
              TmtGlobeCalcUtil::GetDistanceByWaypoints(points, true, 100, TAtlasUnitTypes::NauticalMile));
    // The other formula has to give a different result, otherwise the check above could not tell
    // which one the table used.
    EXPECT_NE(after.Distance,
              TmtGlobeCalcUtil::GetDistanceByWaypoints(points, false, 100, TAtlasUnitTypes::NauticalMile));
}

TEST_F(DistanceRouteEdit, ReplacingARoutingPointOnTwoLegsChangesTheLastAndAsksAgain)
{
    Route({QStringLiteral("Houston"), QStringLiteral("Rotterdam"), QStringLiteral("Houston")});
    PPTD_PORT ushant = InstalledPorts().GetRoutingPoint(kUshant);
    PPTD_PORT finisterre = InstalledPorts().GetRoutingPoint(kCapeFinisterre);
    ASSERT_TRUE(ushant && finisterre);

    // Both legs go through the source, but this overload replaces it on the last leg that holds
    // it. The way out keeps the old point.
    FTable->ChangeRoutingPoint(ushant, finisterre);
    // The new request runs to its end first, and the code for the changed routing point comes
    // last.
    EXPECT_EQ(FRecorder.Take(), (Codes{vyessGetDistanceStarted, vyessGetDistanceCommunicateDone,
                                       vyessPortTableCalculated, vyessGetDistanceSuccess, vyessRoutingPointChanged}));
    // Only the leg home goes through the new point; the request named it once.
    EXPECT_EQ(Occurrences(LastDocument(), "Cape Finisterre (RP)"), 1u);
    const std::vector<_DISTANCE_DATA> legs = FTable->DistanceDataArray();
    ASSERT_EQ(legs.size(), 2u);
    const std::vector<std::int32_t> out = RoutingPointIDs(legs[0]);
    const std::vector<std::int32_t> home = RoutingPointIDs(legs[1]);
    EXPECT_NE(std::find(out.begin(), out.end(), kUshant), out.end());
    EXPECT_NE(std::find(home.begin(), home.end(), kCapeFinisterre), home.end());

    // A replacement of a single point is recorded as a pair of source and destination.
    const auto history = TvyRPHistoryManager::GetInstance().RPHistoryList();
    ASSERT_EQ(history->Count(), 1);
    EXPECT_EQ(history->Items(0).SourceWPID, kUshant);
    EXPECT_EQ(history->Items(0).DestWPID, kCapeFinisterre);
}

TEST_F(DistanceRouteEdit, NoDestinationOnlyUnmarksAndAnAbsentSourceDoesNothing)
{
    Route({QStringLiteral("Houston"), QStringLiteral("Rotterdam")});
    // A null destination takes the source out of the request without putting another point in its
    // place, and so leaves no pair to record.
    FTable->ChangeRoutingPoint(InstalledPorts().GetRoutingPoint(kUshant), nullptr);
    EXPECT_EQ(FRecorder.Take().back(), vyessRoutingPointChanged);
    EXPECT_EQ(Occurrences(LastDocument(), "Ushant (RP)"), 0u);
    EXPECT_EQ(TvyRPHistoryManager::GetInstance().RPHistoryList()->Count(), 0);

    // Counted before the call, so that equality afterwards proves that nothing was sent for a
    // source the route does not hold.
    const std::size_t requests = Standin().Requests().size();
    FTable->ChangeRoutingPoint(InstalledPorts().GetRoutingPoint(50001),
                               InstalledPorts().GetRoutingPoint(kCapeFinisterre));
    EXPECT_TRUE(FRecorder.Take().empty());
    EXPECT_EQ(Standin().Requests().size(), requests);
    EXPECT_EQ(TvyRPHistoryManager::GetInstance().RPHistoryList()->Count(), 0);
}

TEST_F(DistanceRouteEdit, HistoryPairsApplyToEveryLegWithoutBeingRecorded)
{
    Route({QStringLiteral("Houston"), QStringLiteral("Rotterdam"), QStringLiteral("Houston")});
    TmtList<TvyrRPHistory> pairs;
    pairs.Add(TvyrRPHistory{kUshant, kCapeFinisterre});

    // Given a list of pairs, the table replaces the source on both legs, hence two occurrences in
    // the request where the single replacement gave one. The pairs are not written back to the
    // history.
    FTable->ChangeRoutingPoint(pairs);
    EXPECT_EQ(FRecorder.Take().back(), vyessRoutingPointChanged);
    EXPECT_EQ(Occurrences(LastDocument(), "Cape Finisterre (RP)"), 2u);
    EXPECT_EQ(TvyRPHistoryManager::GetInstance().RPHistoryList()->Count(), 0);

    // No leg holds the source any more: no new request.
    const std::size_t requests = Standin().Requests().size();
    TmtList<TvyrRPHistory> absent;
    absent.Add(TvyrRPHistory{50001, kCapeFinisterre});
    FTable->ChangeRoutingPoint(absent);
    EXPECT_TRUE(FRecorder.Take().empty());
    EXPECT_EQ(Standin().Requests().size(), requests);
}
