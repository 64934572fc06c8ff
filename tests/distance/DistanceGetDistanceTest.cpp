#include "DistanceTableTest.h"

#include "mtError.h"

class DistanceGetDistance : public DistanceTableTest
{
};

TEST_F(DistanceGetDistance, ThreePortTableGetsTheStandinRouteAndItsECADistances)
{
    Fill({QStringLiteral("Houston"), QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")});
    FTable->GetDistance(false, mtbpsNon);
    EXPECT_EQ(FRecorder.Take(), (Codes{vyessGetDistanceStarted, vyessGetDistanceCommunicateDone,
                                       vyessPortTableCalculated, vyessGetDistanceSuccess}))
        << FTable->ResponseMessage().toStdString();
    EXPECT_FALSE(FTable->NeedGetDistance());
    const std::vector<_DISTANCE_DATA> legs = FTable->DistanceDataArray();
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
    EXPECT_EQ(legs[1].WayPoints.front().Seq, legs[0].WayPoints.back().Seq + 1);
    // Both legs end in the North Sea ECA and the Gulf of Mexico lies in the North American one.
    EXPECT_GT(legs[0].SecaDistance, 300.0L);
    EXPECT_GT(legs[1].SecaDistance, 100.0L);
    EXPECT_LE(legs[1].SecaDistance, legs[1].Distance);
}

TEST_F(DistanceGetDistance, RefusalsComeBeforeAnythingIsSent)
{
    Fill({QStringLiteral("Rotterdam")});
    try {
        FTable->GetDistance(false, mtbpsNon);
        ADD_FAILURE() << "one port is refused";
    } catch (const EmtException &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Input more than 2 ports."));
        EXPECT_EQ(error.Level(), mteElInfo);
    }
    EXPECT_EQ(FRecorder.Take(), (Codes{vyessPortTableCalculated}));
    EXPECT_TRUE(Standin().Requests().empty());
}

TEST_F(DistanceGetDistance, SessionEndFailsAndKeepsTheRowsAndVariant)
{
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg"), QStringLiteral("Antwerp")});
    FTable->GetDistance(false, mtbpsNon);
    const std::vector<_DISTANCE_DATA> before = FTable->DistanceDataArray();
    FRecorder.Take();

    Standin().Next({{"code", 224}, {"message", "Session ended"}});
    FTable->GetDistance(false, mtbpsShortest);
    EXPECT_EQ(FRecorder.Take(), (Codes{vyessGetDistanceStarted, vyessGetDistanceCommunicateDone,
                                       vyessGetDistanceFailed}));
    EXPECT_EQ(FTable->ResponseCode(), 224);
    EXPECT_EQ(FTable->ResponseMessage(), QStringLiteral("You did not sign in. Please sign in again."));
    EXPECT_EQ(FTable->BypassSecaOption(), mtbpsNon);
    ASSERT_EQ(FTable->DistanceDataArray().size(), before.size());
    EXPECT_EQ(FTable->DistanceDataArray()[0].WayPoints, before[0].WayPoints);
}

TEST_F(DistanceGetDistance, EveryBypassVariantAndAShortReply)
{
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")});
    for (const TmtBypassSECAType type : {mtbpsNon, mtbpsNormal, mtbpsShortest, mtbpsOptimized}) {
        FTable->GetDistance(false, type);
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
    EXPECT_EQ(FTable->ResponseCode(), 300);
}
