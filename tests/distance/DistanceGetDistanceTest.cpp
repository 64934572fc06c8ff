/*
 * Sends the port table through whole distance requests against a scripted service and checks what
 * the table keeps, which codes it reports and in what order. A test fills the table with places,
 * may queue a reply with Standin().Next, calls GetDistance, then reads the codes from FRecorder
 * and the legs and outcome from FTable. Take empties the recorder, so a call between two steps
 * keeps the codes of one request apart from the next. A queued reply serves one request; without
 * one the service answers with a route of its own. The last tests switch and compare variants from
 * sets already stored.
 */
#include "DistanceTableTest.h"

#include "mtConnectionTest.h"
#include "DelphiNumerics.h"
#include "mtError.h"

class DistanceGetDistance : public DistanceTableTest
{};

TEST_F(DistanceGetDistance, ThreePortTableGetsTheStandinRouteAndItsECADistances)
{
    Fill({QStringLiteral("Houston"), QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")});
    FTable->GetDistance(false, mtbpsNon);
    // The communication ends before the table is calculated, and success is reported last. The
    // response message is printed on a mismatch because it tells why a request failed.
    EXPECT_EQ(FRecorder.Take(), (Codes{vyessGetDistanceStarted, vyessGetDistanceCommunicateDone,
                                       vyessPortTableCalculated, vyessGetDistanceSuccess}))
        << FTable->ResponseMessage().toStdString();
    EXPECT_FALSE(FTable->NeedGetDistance());
    const std::vector<_DISTANCE_DATA> legs = FTable->DistanceDataArray();
    // Three places make two legs. The check is an ASSERT because the lines below index both legs
    // and must not run on a shorter array.
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(legs[0].FromPort, QStringLiteral("Houston"));
    EXPECT_EQ(legs[0].ToPort, QStringLiteral("Rotterdam"));
    // The routing points of the scripted route lie on the leg, in route order.
    QStringList points;
    for (const TmtrRoutingPoint &point : legs[0].RoutingPointArray)
        points << point.Name;
    EXPECT_EQ(points, (QStringList{QStringLiteral("Florida Strait (RP)"), QStringLiteral("Cape Hatteras (RP)"),
                                   QStringLiteral("Ushant (RP)"), QStringLiteral("Dover Strait (RP)")}));
    // Way points are numbered along the whole route.
    EXPECT_EQ(legs[0].WayPoints.front().Seq, 0);
    // The count runs on across the border of the legs: were the last way point of the first leg
    // number 9, the second leg would start at 10, not at 0 again.
    EXPECT_EQ(legs[1].WayPoints.front().Seq, legs[0].WayPoints.back().Seq + 1);
    // Both legs end in the North Sea ECA and the Gulf of Mexico lies in the North American one.
    EXPECT_GT(legs[0].SecaDistance, 300.0L);
    EXPECT_GT(legs[1].SecaDistance, 100.0L);
    EXPECT_LE(legs[1].SecaDistance, legs[1].Distance);
}

TEST_F(DistanceGetDistance, RefusalsComeBeforeAnythingIsSent)
{
    Fill({QStringLiteral("Rotterdam")});
    // A try block instead of EXPECT_THROW, because the message and the level of the exception are
    // checked too. ADD_FAILURE is reached only when GetDistance returns normally.
    try {
        FTable->GetDistance(false, mtbpsNon);
        ADD_FAILURE() << "one port is refused";
    } catch (const EmtException &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Input more than 2 ports."));
        EXPECT_EQ(error.Level(), mteElInfo);
    }
    // Neither the started nor the done code appears: the refusal comes before the exchange opens,
    // so there is no communication to end.
    EXPECT_EQ(FRecorder.Take(), (Codes{vyessPortTableCalculated}));
    EXPECT_TRUE(Standin().Requests().empty());
}

TEST_F(DistanceGetDistance, SessionEndFailsAndKeepsTheRowsAndVariant)
{
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg"), QStringLiteral("Antwerp")});
    FTable->GetDistance(false, mtbpsNon);
    const std::vector<_DISTANCE_DATA> before = FTable->DistanceDataArray();
    // Drops the codes of the successful request, so that the next Take shows those of the failing
    // one alone.
    FRecorder.Take();

    // The reply is well formed but carries a code other than success. This ends in the failed code
    // and a message, not in an exception.
    Standin().Next({{"code", 224}, {"message", "Session ended"}});
    FTable->GetDistance(false, mtbpsShortest);
    EXPECT_EQ(FRecorder.Take(),
              (Codes{vyessGetDistanceStarted, vyessGetDistanceCommunicateDone, vyessGetDistanceFailed}));
    EXPECT_EQ(FTable->ResponseCode(), 224);
    // The table puts its own advice in place of the text "Session ended" that came with the reply.
    EXPECT_EQ(FTable->ResponseMessage(), QStringLiteral("You did not sign in. Please sign in again."));
    // The request asked for mtbpsShortest, but the option follows the rows: it changes only when a
    // route for the new variant has arrived.
    EXPECT_EQ(FTable->BypassSecaOption(), mtbpsNon);
    ASSERT_EQ(FTable->DistanceDataArray().size(), before.size());
    EXPECT_EQ(FTable->DistanceDataArray()[0].WayPoints, before[0].WayPoints);
}

TEST_F(DistanceGetDistance, AnExchangeThatRaisesStillEndsTheCommunication)
{
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")});
    // Both replies are readable XML and fail at different depths: the first when its code is
    // converted, the second only after code 100 has announced a result.
    const struct
    {
        const char *Name;
        const char *ReplyText;
    } cases[] = {
        {"a reply code that is not a number", R"(<Response code="abc" message=""/>)"},
        {"a success without result sets", R"(<Response code="100" message=""/>)"},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.Name);
        Standin().Next({{"replyText", testCase.ReplyText}});
        // The kind of exception is left open, since the cases fail in different places. What
        // counts is that it reaches the caller and that the done code is still sent on the way
        // out.
        EXPECT_ANY_THROW(FTable->GetDistance(false, mtbpsNon));
        // The main window takes input again on CommunicateDone.
        EXPECT_EQ(FRecorder.Take(), (Codes{vyessGetDistanceStarted, vyessGetDistanceCommunicateDone}));
    }
    // Nothing is queued here, so an ordinary route comes back. It would not if a raised exception
    // left the table believing that a request was still running.
    FTable->GetDistance(false, mtbpsNon);
    EXPECT_EQ(FRecorder.Take().back(), vyessGetDistanceSuccess) << "the next request goes ahead";
}

// The limit counts places and changed routing points together: 3 places and 38 points make 41
// names and are refused, 3 and 37 make 40 and are sent.
TEST_F(DistanceGetDistance, FortyNamesAtMostRoutingPointsIncluded)
{
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg"), QStringLiteral("Antwerp")});
    FTable->GetDistance(false, mtbpsNon);
    ASSERT_FALSE(FTable->NeedGetDistance()) << FTable->ResponseMessage().toStdString();
    // Changed routing points on the first leg, which a re-request names before Hamburg.
    const auto changeRoutingPoints = [&](int ACount) {
        // A leg is held by the row it arrives at, so row 1, Hamburg, carries the leg from
        // Rotterdam.
        const std::shared_ptr<IvyPortTableItem> row = FTable->PortItemArray()[1];
        _DISTANCE_DATA leg = row->GetDistanceData();
        leg.RoutingPointArray.clear();
        for (int i = 0; i < ACount; ++i) {
            TmtrRoutingPoint point;
            point.Name = i % 2 == 0 ? QStringLiteral("Dover Strait (RP)") : QStringLiteral("Ushant (RP)");
            point.Changed = true;
            leg.RoutingPointArray.push_back(point);
        }
        // The leg edited above is a local copy; without this call the row would keep its old
        // routing points.
        row->SetDistanceData(leg);
    };
    changeRoutingPoints(38);
    // Forgets the request sent above. Otherwise the check for no requests would count it and fail
    // even though the refusal worked.
    Standin().Reset();
    FRecorder.Take();
    try {
        FTable->GetDistance(true, mtbpsNon);
        ADD_FAILURE() << "41 names are refused";
    } catch (const EmtException &error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Maximum ports are 40 including Routing Point.\r\nPlease check the number of ports."));
        EXPECT_EQ(error.Level(), mteElInfo);
    }
    EXPECT_TRUE(FRecorder.Take().empty());
    EXPECT_TRUE(Standin().Requests().empty());

    changeRoutingPoints(37);
    FTable->GetDistance(true, mtbpsNon);
    ASSERT_EQ(Standin().Requests().size(), 1u);
    const auto request = LastRequest();
    const auto points = request->document_element().child("RoutingPoints").children("RoutingPoint");
    // The request names the 3 places and the 37 changed points in one flat list, which gives the
    // 40 elements.
    EXPECT_EQ(std::distance(points.begin(), points.end()), 40);
}

TEST_F(DistanceGetDistance, RoutingPointHistoryAppliesOnlyToTheLegsOfThePlaces)
{
    constexpr TvyrRPHistory kSuezToGoodHope{50001, 50056};
    constexpr TvyrRPHistory kPanamaToCapeHorn{50002, 50059};
    // The manager is a single shared instance, so pairs added here are seen by the table without
    // being handed to it.
    TvyRPHistoryManager &history = TvyRPHistoryManager::GetInstance();
    history.AddRPHistory(kSuezToGoodHope.SourceWPID, kSuezToGoodHope.DestWPID);
    history.AddRPHistory(kPanamaToCapeHorn.SourceWPID, kPanamaToCapeHorn.DestWPID);
    using Pairs = std::vector<TvyrRPHistory>;
    // With false the list holds only pairs whose source way point lies on a leg of the present
    // places; with true it holds all stored pairs, in the order they were added.
    const auto pairs = [&](bool AGetAllList) { return FTable->GetRPHistoryList(AGetAllList)->ToArray(); };

    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Singapore")});
    FTable->GetDistance(false, mtbpsNon);
    ASSERT_FALSE(FTable->NeedGetDistance()) << FTable->ResponseMessage().toStdString();
    // The route passes Suez, not Panama.
    EXPECT_EQ(pairs(false), Pairs{kSuezToGoodHope});
    EXPECT_EQ(pairs(true), (Pairs{kSuezToGoodHope, kPanamaToCapeHorn}));

    // Another place: the leg through Suez stays, but no longer belongs to the places.
    FTable->SetPort(2, std::make_shared<TvyPortData>(InstalledPorts().GetPort(QStringLiteral("Hamburg"))));
    ASSERT_TRUE(FTable->DistanceDataArray().size() == 1u);
    EXPECT_TRUE(pairs(false).empty());
    EXPECT_EQ(pairs(true).size(), 2u);

    FTable->DeleteRPHistory(kPanamaToCapeHorn);
    EXPECT_EQ(pairs(true), Pairs{kSuezToGoodHope});
    TmtList<TvyrRPHistory> replacement;
    replacement.Add({50004, 50001});
    FTable->ChangeRPHistoryList(replacement);
    EXPECT_EQ(pairs(true), (Pairs{{50004, 50001}}));
    // The table edits the shared history, not a copy: the replacement made through FTable shows up
    // in the manager as well.
    EXPECT_EQ(history.RPHistoryList()->ToArray(), (Pairs{{50004, 50001}}));
}

TEST_F(DistanceGetDistance, EveryBypassVariantAndAShortReply)
{
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")});
    for (const TmtBypassSECAType type : {mtbpsNon, mtbpsNormal, mtbpsShortest, mtbpsOptimized}) {
        FTable->GetDistance(false, type);
        // Only the last code is compared, as it alone tells how the request ended.
        EXPECT_EQ(FRecorder.Take().back(), vyessGetDistanceSuccess) << int(type);
        EXPECT_EQ(FTable->BypassSecaOption(), type);
    }
    // An optimized request answered with one set only is a failure, not a route.
    Standin().Next({{"resultSets", {1}}});
    FTable->GetDistance(false, mtbpsOptimized);
    EXPECT_EQ(FRecorder.Take().back(), vyessGetDistanceFailed);
    EXPECT_FALSE(FTable->ResponseMessage().isEmpty());

    Standin().Next({{"emptyBody", true}});
    FTable->GetDistance(false, mtbpsNon);
    // An empty body holds no code to read, so this one is assigned on the receiving side, together
    // with the firewall advice.
    EXPECT_EQ(FTable->ResponseCode(), 300);
    EXPECT_EQ(FTable->ResponseMessage(), TmtConnectionTest::FirewallAdvice());
}

// A reply whose way point lies outside the range of a position is refused
// as it is read: the table keeps the route it had and measures it again.
TEST_F(DistanceGetDistance, AReplyWithAWayPointOutOfRangeLeavesTheTableAsItWas)
{
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")});
    FTable->GetDistance(false, mtbpsNon);
    ASSERT_EQ(FRecorder.Take().back(), vyessGetDistanceSuccess);
    const std::vector<_DISTANCE_DATA> before = FTable->DistanceDataArray();
    ASSERT_EQ(before.size(), 1u);

    // Only the middle way point is bad, with a longitude far beyond 180. A good point has been
    // read before it, so the test also shows that a half-read route is not stored.
    const std::string reply =
        R"(<Response code="100" message=""><Result pcode="DT" crossSECA="false">)"
        R"(<Set bypassSECAOption="0" totalDistance="300"><Section><FromPort>ROTTERDAM</FromPort>)"
        R"(<ToPort>HAMBURG</ToPort><Distance>300</Distance><SecaDistance>0</SecaDistance><WPList>)"
        R"(<WayPoint wpid="1" name="a" lon="4.1" lat="51.9"/>)"
        R"(<WayPoint wpid="2" name="b" lon="1e200" lat="53"/>)"
        R"(<WayPoint wpid="3" name="c" lon="9.9" lat="53.5"/>)"
        R"(</WPList></Section></Set></Result></Response>)";
    Standin().Next({{"replyText", reply}});
    EXPECT_THROW(FTable->GetDistance(false, mtbpsNon), delphi::EConvertError);
    ASSERT_EQ(FTable->DistanceDataArray().size(), 1u);
    EXPECT_EQ(FTable->DistanceDataArray()[0].WayPoints, before[0].WayPoints);
    EXPECT_EQ(FTable->DistanceDataArray()[0].Distance, before[0].Distance);
    const std::int32_t interval = FTable->PortTableOptions().VeerPointInterval();
    // Changing the formula measures the stored way points again. A bad position among them would
    // raise here, long after the reply; going there and back must also restore the very same
    // distance.
    EXPECT_NO_THROW(FTable->ChangeNavigationFormula(true, interval));
    EXPECT_NO_THROW(FTable->ChangeNavigationFormula(false, interval));
    EXPECT_EQ(FTable->DistanceDataArray()[0].Distance, before[0].Distance);
}

namespace {

// Adds up the full leg distances, without the separate SECA share. No legs give 0.
long double RouteDistance(const std::vector<_DISTANCE_DATA> &ALegs)
{
    long double total = 0;
    for (const _DISTANCE_DATA &leg : ALegs)
        total += leg.Distance;
    return total;
}

} // namespace

TEST_F(DistanceGetDistance, BypassVariantSwitchesTheRowsOnlyToAnotherStoredSet)
{
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")});
    // One optimized request stores the sets for mtbpsNormal, mtbpsShortest and mtbpsOptimized,
    // which is why the switches below need no further request. mtbpsNon is not among them.
    FTable->GetDistance(false, mtbpsOptimized);
    FRecorder.Take();
    const long double optimized = RouteDistance(FTable->DistanceDataArray());

    // The variant in use and one the service has not answered change nothing.
    for (const TmtBypassSECAType unchanged : {mtbpsOptimized, mtbpsNon}) {
        FTable->SetBypassSecaOption(unchanged);
        EXPECT_TRUE(FRecorder.Take().empty()) << int(unchanged);
        EXPECT_EQ(FTable->BypassSecaOption(), mtbpsOptimized);
    }

    FTable->SetBypassSecaOption(mtbpsShortest);
    EXPECT_EQ(FRecorder.Take(), (Codes{vyessPortTableCalculated, vyessDistanceDataChanged}));
    EXPECT_EQ(FTable->BypassSecaOption(), mtbpsShortest);
    // Measured over the whole route, mtbpsShortest is the longest of the three and mtbpsNormal the
    // shortest, with mtbpsOptimized between them.
    EXPECT_GT(RouteDistance(FTable->DistanceDataArray()), optimized);

    FTable->SetBypassSecaOption(mtbpsNormal);
    EXPECT_LT(RouteDistance(FTable->DistanceDataArray()), optimized);
}

TEST_F(DistanceGetDistance, BypassComparisonCoversEveryStoredVariantAndKeepsTheRows)
{
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")});
    FTable->GetDistance(false, mtbpsNon);
    // The second request adds its sets to the one from the first, so all four variants are stored
    // and can be compared.
    FTable->GetDistance(false, mtbpsOptimized);
    const std::vector<_DISTANCE_DATA> rowsBefore = FTable->DistanceDataArray();
    FRecorder.Take();

    FTable->CalculateBypassSeca();
    EXPECT_EQ(FRecorder.Take(), (Codes{vyessBypassSecaCalculated}));
    EXPECT_FALSE(FTable->NeedAnalyzeBypassSeca());
    const std::shared_ptr<IvyBypassSecaData> comparison = FTable->BypassSecaData();
    ASSERT_TRUE(comparison);
    const auto distance = [&](TmtBypassSECAType AVariant) { return comparison->GetItems(AVariant)->GetDistance(); };
    EXPECT_GT(distance(mtbpsNormal), 0.0);
    // A plain request and the normal variant describe the same route, so their distances agree
    // although they come from two separate replies.
    EXPECT_DOUBLE_EQ(distance(mtbpsNon), distance(mtbpsNormal));
    EXPECT_LT(distance(mtbpsNormal), distance(mtbpsOptimized));
    EXPECT_LT(distance(mtbpsOptimized), distance(mtbpsShortest));
    const std::vector<_DISTANCE_DATA> rowsAfter = FTable->DistanceDataArray();
    ASSERT_EQ(rowsAfter.size(), rowsBefore.size());
    EXPECT_EQ(rowsAfter[0].WayPoints, rowsBefore[0].WayPoints);
}

TEST_F(DistanceGetDistance, BypassComparisonOfOneStoredSetAsksForANewAnalysis)
{
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")});
    FTable->GetDistance(false, mtbpsNon);
    FRecorder.Take();

    FTable->CalculateBypassSeca();
    EXPECT_EQ(FRecorder.Take(), (Codes{vyessBypassSecaCalculated}));
    EXPECT_TRUE(FTable->NeedAnalyzeBypassSeca());
    for (const TmtBypassSECAType missing : {mtbpsNormal, mtbpsShortest, mtbpsOptimized}) {
        // A variant without a stored set still gives an item, not a null pointer. Its distance and
        // expense are zero, which is why NeedAnalyzeBypassSeca must be asked before the figures
        // are used.
        const std::shared_ptr<IvyBypassSecaItem> item = FTable->BypassSecaData()->GetItems(missing);
        EXPECT_EQ(item->GetDistance(), 0.0) << int(missing);
        EXPECT_EQ(item->GetTotalExpense(), 0.0) << int(missing);
    }
    EXPECT_GT(FTable->BypassSecaData()->GetItems(mtbpsNon)->GetDistance(), 0.0);
}
