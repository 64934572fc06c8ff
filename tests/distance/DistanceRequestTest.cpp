/*
 * Checks the two ends of a distance request: the XML that the communicator sends for a list of
 * places, and how a reply becomes legs and way points. The DistanceRequest tests go through a
 * scripted service, reading the request back with LastRequest and the answer from the returned
 * sets, ResponseCode and ErrMsg. The DistanceReply tests need no service: they feed hand-written
 * XML to TDistanceData and enciphered blocks to DecodeWayPointData. Small helpers build the
 * parameters, the replies and the blocks, and a separate distance formula checks the measured
 * routes independently.
 */
#include "DistanceStandinTest.h"

#include "Base64.h"
#include "InstallationSettings.h"
#include "RC4.h"
#include "mtDistanceService.h"
#include "mtError.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cstring>
#include <limits>

namespace {

constexpr double kEarthRadiusNm = 3440.065;

// Haversine distance on a sphere, taking degrees and giving nautical miles. One degree along the
// equator gives about 60.04. A step over the date line needs no special case: 179 to -179 differs
// by -358, and the squared sine of half of that equals the one for 2 degrees.
double SphereNm(const _WAYPOINT &A, const _WAYPOINT &B)
{
    const double r = M_PI / 180.0;
    const double h = std::pow(std::sin((B.Latitude - A.Latitude) * r / 2), 2)
                     + std::cos(A.Latitude * r) * std::cos(B.Latitude * r)
                           * std::pow(std::sin((B.Longitude - A.Longitude) * r / 2), 2);
    return 2 * std::asin(std::sqrt(h)) * kEarthRadiusNm;
}

// Starts from a request with no canal closed. Whatever is not set here keeps the default of
// TmtGetDistanceParams, so a test changes only the fields it is about.
TmtGetDistanceParams Params(const QStringList &APorts, TmtBypassSECAType AType = mtbpsNon)
{
    TmtGetDistanceParams params;
    params.PortList = APorts;
    params.CanalPassOpton = QStringLiteral("NONE");
    params.BypassSECAType = AType;
    return params;
}

} // namespace

class DistanceRequest : public DistanceStandinTest
{};

TEST_F(DistanceRequest, PointListBecomesRoutingPointsWithViaAndOptions)
{
    auto communicator = SignedInCommunicator();
    // Four entries make three routing points: the DEC entry becomes a named position, and the VIA
    // entry gets no point of its own but hangs as a child on the point before it.
    TmtGetDistanceParams params = Params({QStringLiteral("Busan"), QStringLiteral("DEC:1.5 103.8"),
                                          QStringLiteral("VIA:Singapore Strait (RP)"), QStringLiteral("Rotterdam")});
    params.AntiPiracyRouteType = 2;
    params.CanalKielOption = true;
    params.UseDoverTSS = true;
    params.Type_ = QStringLiteral("T");
    const auto sets = communicator->GetDistanceResponse(params);

    const auto request = LastRequest();
    const pugi::xml_node root = request->document_element();
    EXPECT_STREQ(root.attribute("method").value(), "GETDIST");
    EXPECT_STREQ(root.attribute("reqCoord").value(), "DEC");
    EXPECT_STREQ(root.attribute("type").value(), "T");
    EXPECT_STREQ(root.attribute("piracy").value(), "2");
    // The Via point is not counted here; the number stays 0 although one is sent.
    EXPECT_STREQ(root.attribute("rpCount").value(), "0");
    const pugi::xml_node points = root.child("RoutingPoints");
    EXPECT_STREQ(points.attribute("canalBlock").value(), "NONE");
    EXPECT_STREQ(points.attribute("kielAllowed").value(), "true");
    EXPECT_STREQ(points.attribute("englishChannel").value(), "true");
    std::vector<std::string> names;
    for (const pugi::xml_node point : points.children("RoutingPoint"))
        names.push_back(point.attribute("name").value());
    EXPECT_EQ(names, (std::vector<std::string>{"Busan", "1.5N 103.8E", "Rotterdam"}));
    const pugi::xml_node second = *std::next(points.children("RoutingPoint").begin());
    EXPECT_STREQ(second.child("Via").attribute("name").value(), "Singapore Strait (RP)");

    ASSERT_EQ(communicator->ResponseCode(), 100) << communicator->ErrMsg().toStdString();
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(sets[0]->Count(), 2);
    // Three points give two legs. The first ends at the position, under the name built from the
    // DEC entry and not under the entry as typed.
    const _DISTANCE_DATA toPosition = sets[0]->Items(0);
    EXPECT_EQ(toPosition.FromPort, QStringLiteral("Busan"));
    EXPECT_EQ(toPosition.ToPort, QStringLiteral("1.5N 103.8E"));
    EXPECT_EQ(toPosition.WayPoints.front().Name, QStringLiteral("Busan"));
    EXPECT_EQ(toPosition.WayPoints.back().Name, QStringLiteral("1.5N 103.8E"));
    const _DISTANCE_DATA viaStrait = sets[0]->Items(1);
    const auto strait = std::find_if(viaStrait.WayPoints.begin(), viaStrait.WayPoints.end(),
                                     [](const _WAYPOINT &APoint) { return APoint.ID == 50036; });
    EXPECT_NE(strait, viaStrait.WayPoints.end()) << "the Via point lies on the leg after its point";
    // The total is a number of its own in the reply, so it is compared with the sum of the legs
    // within a small tolerance, not for equality.
    EXPECT_NEAR(sets[0]->TotalDistance(), static_cast<double>(toPosition.Distance + viaStrait.Distance), 0.02);
}

TEST_F(DistanceRequest, CoordinateEntriesAreNamedByHemisphere)
{
    // Latitude comes first, then longitude. The sign turns into a letter, and zero falls on the S
    // and W side because only values above zero count as N or E. A decimal comma is accepted and
    // written as a point, so "12,25" becomes 12.25.
    const struct
    {
        const char *Entry;
        const char *Name;
    } cases[] = {
        {"DEC:-35.5 139.75", "35.5S 139.75E"},
        {"DEC:0 0", "0S 0W"},
        {"DEC:12,25 -45,5", "12.25N 45.5W"},
        {"DEC:51.95 4.14", "51.95N 4.14E"},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(TmtCommunicator::CoordinateEntryName(QString::fromLatin1(testCase.Entry)),
                  QString::fromLatin1(testCase.Name))
            << testCase.Entry;
}

TEST_F(DistanceRequest, ScriptedRouteRunsThroughTheStraitsAndCanals)
{
    auto communicator = SignedInCommunicator();
    const auto sets =
        communicator->GetDistanceResponse(Params({QStringLiteral("Rotterdam"), QStringLiteral("Singapore")}));
    ASSERT_EQ(sets.size(), 1u) << communicator->ErrMsg().toStdString();
    const _DISTANCE_DATA leg = sets[0]->Items(0);
    std::vector<int> routingPoints;
    // Way points numbered from 50000 to 59999 are the routing points; ports, such as 20001 and
    // 20360 at the ends, and the points in between fall outside this range.
    for (const _WAYPOINT &point : leg.WayPoints)
        if (point.ID >= 50000 && point.ID < 60000)
            routingPoints.push_back(point.ID);
    // Dover, Ushant, Finisterre, Gibraltar, Sicily, Suez, Gubal, Bab el-Mandeb, Dondra Head, Malacca, Singapore Strait.
    EXPECT_EQ(routingPoints,
              (std::vector<int>{50005, 50007, 50008, 50004, 50016, 50001, 50025, 50027, 50034, 50035, 50036}));
    EXPECT_EQ(leg.WayPoints.front().ID, 20001);
    EXPECT_EQ(leg.WayPoints.back().ID, 20360);
    EXPECT_GT(leg.Distance, 8000.0L);
    EXPECT_LT(leg.Distance, 8800.0L);
    double sum = 0.0;
    // The loop adds up the route from its way points. The limit on a single step shows that no
    // stretch is left without points, and the sum shows that the reported distance belongs to this
    // very line.
    for (std::size_t i = 1; i < leg.WayPoints.size(); ++i) {
        const double step = SphereNm(leg.WayPoints[i - 1], leg.WayPoints[i]);
        EXPECT_LE(step, 251.0) << "between way points " << i - 1 << " and " << i;
        sum += step;
    }
    EXPECT_NEAR(sum, static_cast<double>(leg.Distance), 1.0);
}

TEST_F(DistanceRequest, WayPointDataBlocksCarryTheSameRouteAsTheList)
{
    auto communicator = SignedInCommunicator();
    const TmtGetDistanceParams params =
        Params({QStringLiteral("Houston"), QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")});
    const auto listed = communicator->GetDistanceResponse(params);
    // Only the next reply carries its way points as enciphered blocks. The request before it got
    // the plain list, so the same parameters give both forms to compare.
    Standin().Next({{"wayPointData", true}});
    const auto enciphered = communicator->GetDistanceResponse(params);
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_EQ(enciphered.size(), 1u);
    ASSERT_EQ(enciphered[0]->Count(), 2);
    // Makes sure there are points between the ends; with two or fewer the check for missing names
    // further down would pass without looking at anything.
    ASSERT_GT(enciphered[0]->Items(0).WayPoints.size(), 2u);
    for (int leg = 0; leg < 2; ++leg) {
        const auto a = listed[0]->Items(leg).WayPoints;
        const auto b = enciphered[0]->Items(leg).WayPoints;
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].ID, b[i].ID);
            // The list carries coordinates as text and the block as raw doubles. Both must come
            // out as the same number, so the text may not be cut to a few digits.
            EXPECT_DOUBLE_EQ(a[i].Longitude, b[i].Longitude);
            EXPECT_DOUBLE_EQ(a[i].Latitude, b[i].Latitude);
        }
        // Only the ends of a block are named, after the leg's end points.
        EXPECT_EQ(b.front().Name, enciphered[0]->Items(leg).FromPort);
        EXPECT_EQ(b.back().Name, enciphered[0]->Items(leg).ToPort);
        for (std::size_t i = 1; i + 1 < b.size(); ++i)
            EXPECT_TRUE(b[i].Name.isEmpty());
    }
}

TEST_F(DistanceRequest, ResultSetsComeInTheOrderOfTheirKind)
{
    auto communicator = SignedInCommunicator();
    const QStringList ports{QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")};
    const auto optimized = communicator->GetDistanceResponse(Params(ports, mtbpsOptimized));
    ASSERT_EQ(optimized.size(), 3u);
    EXPECT_EQ(optimized[0]->ProductCode(), QStringLiteral("DT"));

    // Kinds 2 and 0 are sent, without kind 1. Two sets come back, so a missing kind leaves no
    // empty entry and a position in the result is not the kind itself.
    Standin().Next({{"resultSets", {2, 0}}});
    const auto partial = communicator->GetDistanceResponse(Params(ports));
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_EQ(partial[0]->Count(), 1);
    EXPECT_EQ(partial[1]->Count(), 1);
}

TEST_F(DistanceRequest, SessionEndAndRefusalsGiveNoResultSets)
{
    auto communicator = SignedInCommunicator();
    Standin().Next({{"code", 224}, {"message", "Session ended"}});
    // A refusal by the service raises nothing: the caller gets an empty result and has to read
    // ResponseCode and ErrMsg. At this level the text is passed on just as it was sent.
    EXPECT_TRUE(
        communicator->GetDistanceResponse(Params({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")})).empty());
    EXPECT_EQ(communicator->ResponseCode(), 224);
    EXPECT_EQ(communicator->ErrMsg(), QStringLiteral("Session ended"));

    // Nothing is queued here; the service itself refuses the unknown place and answers with 210.
    EXPECT_TRUE(
        communicator->GetDistanceResponse(Params({QStringLiteral("Rotterdam"), QStringLiteral("Atlantis")})).empty());
    EXPECT_EQ(communicator->ResponseCode(), 210);

    Standin().Next({{"emptyBody", true}});
    EXPECT_TRUE(
        communicator->GetDistanceResponse(Params({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")})).empty());
    EXPECT_TRUE(communicator->FullResponseString().isEmpty());
}

TEST_F(DistanceRequest, OnlyALiveSessionOrTheShipNetTokenGetsRoutes)
{
    const TmtGetDistanceParams params = Params({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")});
    const auto anonymous = NewCommunicator();
    EXPECT_TRUE(anonymous->GetDistanceResponse(params).empty());
    EXPECT_EQ(anonymous->ResponseCode(), 224);

    // A changed copy, because the unchanged parameters are needed again below for the signed-in
    // communicator.
    TmtGetDistanceParams shipNet = params;
    shipNet.isShipNet = true;
    // The same communicator was refused a moment ago and has not signed in since, so the flag
    // alone makes the difference.
    EXPECT_EQ(anonymous->GetDistanceResponse(shipNet).size(), 1u) << anonymous->ErrMsg().toStdString();
    EXPECT_EQ(anonymous->ResponseCode(), 100);

    const auto signedIn = SignedInCommunicator();
    EXPECT_EQ(signedIn->GetDistanceResponse(params).size(), 1u) << signedIn->ErrMsg().toStdString();
    // The session ends on the side of the service while the communicator is left as it was. It
    // learns of this only from the code of its next reply.
    Standin().EndSessions();
    EXPECT_TRUE(signedIn->GetDistanceResponse(params).empty());
    EXPECT_EQ(signedIn->ResponseCode(), 224);
}

namespace {

// Collects the routing points in the order in which the route passes them, leaving out ports and
// intermediate points.
std::vector<std::int32_t> RoutingPointIDs(const _DISTANCE_DATA &ALeg)
{
    std::vector<std::int32_t> ids;
    for (const _WAYPOINT &point : ALeg.WayPoints)
        if (point.ID >= 50000 && point.ID < 60000)
            ids.push_back(point.ID);
    return ids;
}

bool Passes(const std::vector<std::int32_t> &AIDs, std::int32_t AID)
{
    return std::find(AIDs.begin(), AIDs.end(), AID) != AIDs.end();
}

} // namespace

// Closed tells whether the canal on this row's route is shut, which depends on the route too:
// PANAMA changes nothing between Rotterdam and Singapore, and SUEZ nothing between New York and
// Long Beach.
TEST_F(DistanceRequest, ClosedCanalsSendTheRouteRoundTheCapes)
{
    constexpr std::int32_t kSuez = 50001, kPanama = 50002, kGoodHope = 50056, kCapeHorn = 50059;
    const struct
    {
        const char *From;
        const char *To;
        const char *CanalBlock;
        std::int32_t Canal;
        std::int32_t Cape;
        bool Closed;
    } cases[] = {
        {"Rotterdam", "Singapore", "NONE", kSuez, kGoodHope, false},
        {"Rotterdam", "Singapore", "PANAMA", kSuez, kGoodHope, false},
        {"Rotterdam", "Singapore", "SUEZ", kSuez, kGoodHope, true},
        {"Singapore", "Rotterdam", "BOTH", kSuez, kGoodHope, true},
        {"Long Beach", "New York", "NONE", kPanama, kCapeHorn, false},
        {"New York", "Long Beach", "SUEZ", kPanama, kCapeHorn, false},
        {"Long Beach", "New York", "PANAMA", kPanama, kCapeHorn, true},
    };
    auto communicator = SignedInCommunicator();
    std::map<std::pair<std::string, bool>, double> distances;
    for (const auto &testCase : cases) {
        SCOPED_TRACE(std::string(testCase.From) + " " + testCase.CanalBlock);
        TmtGetDistanceParams params = Params({QString::fromLatin1(testCase.From), QString::fromLatin1(testCase.To)});
        params.CanalPassOpton = QString::fromLatin1(testCase.CanalBlock);
        const auto sets = communicator->GetDistanceResponse(params);
        ASSERT_EQ(sets.size(), 1u) << communicator->ErrMsg().toStdString();
        const _DISTANCE_DATA leg = sets[0]->Items(0);
        const std::vector<std::int32_t> ids = RoutingPointIDs(leg);
        // Canal and cape exclude each other: an open canal must be used and its cape avoided, a
        // closed one the other way round. Checking only one of them would let a route through both
        // pass.
        EXPECT_EQ(Passes(ids, testCase.Canal), !testCase.Closed);
        EXPECT_EQ(Passes(ids, testCase.Cape), testCase.Closed);
        // The key takes the name that sorts first, so both directions share an entry: Singapore to
        // Rotterdam with BOTH is compared with Rotterdam to Singapore with SUEZ, under "Rotterdam"
        // and true.
        const std::pair<std::string, bool> key{std::min(std::string(testCase.From), std::string(testCase.To)),
                                               testCase.Closed};
        if (distances.count(key)) {
            EXPECT_NEAR(distances[key], static_cast<double>(leg.Distance), 0.01) << "either way the same route";
        }
        distances[key] = static_cast<double>(leg.Distance);
    }
    // Round the Cape of Good Hope some 3,000 miles further; round Cape Horn some 8,000.
    const auto distance = [&](const char *AFrom, bool AClosed) { return distances[{AFrom, AClosed}]; };
    EXPECT_GT(distance("Rotterdam", true), distance("Rotterdam", false) + 2500.0);
    EXPECT_GT(distance("Long Beach", true), distance("Long Beach", false) + 6000.0);
}

namespace {

// The parser works on its own copy of the text, so AText need not outlive the call.
pugi::xml_document Reply(const char *AText)
{
    pugi::xml_document document;
    document.load_string(AText);
    return document;
}

// Builds one record of 20 bytes: number, longitude, latitude, in the byte order of the machine.
// The fields are appended one by one because a struct of the same members would usually be padded
// to 24 bytes.
QByteArray WayPointRecord(std::int32_t AID, double ALongitude, double ALatitude)
{
    QByteArray record;
    record.append(reinterpret_cast<const char *>(&AID), 4);
    record.append(reinterpret_cast<const char *>(&ALongitude), 8);
    record.append(reinterpret_cast<const char *>(&ALatitude), 8);
    return record;
}

// Enciphers first and encodes after, since the cipher gives arbitrary bytes that could not stand
// in XML. RC4 undoes itself with the same key, so the one function serves for both directions.
QString Sealed(const QByteArray &APlain)
{
    return QString::fromLatin1(Base64Encode(Rc4CryptBuffer(InstallationSettings::WayPointKey(), APlain)));
}

// Record i gets number 700 + i, longitude 10 + i and latitude -20 - i, so a value read from the
// wrong place is noticed. AExtraBytes adds a tail too short to be a record when below 20.
QString WayPointBlock(int ARecords, int AExtraBytes)
{
    QByteArray plain;
    for (int i = 0; i < ARecords; ++i)
        plain.append(WayPointRecord(700 + i, 10.0 + i, -20.0 - i));
    plain.append(QByteArray(AExtraBytes, '\x01'));
    return Sealed(plain);
}

} // namespace

class DistanceReply : public ::testing::Test
{};

TEST_F(DistanceReply, WayPointBlockGivesWholeRecordsOnly)
{
    // With 7 extra bytes the plain block is 67 bytes long: three records take 60, and the rest is
    // dropped without an error. The last record must still read as 702, 12 and -22.
    for (const int extra : {0, 7}) {
        const std::vector<_WAYPOINT> points = DecodeWayPointData(WayPointBlock(3, extra));
        ASSERT_EQ(points.size(), 3u);
        EXPECT_EQ(points[2].ID, 702);
        EXPECT_DOUBLE_EQ(points[2].Longitude, 12.0);
        EXPECT_DOUBLE_EQ(points[2].Latitude, -22.0);
        EXPECT_TRUE(points[1].Name.isEmpty());
    }
}

TEST_F(DistanceReply, SectionsAreReadByNameInAnyCase)
{
    // The tags differ in case, numbers use a decimal comma, SecaDistance is empty, one wpid is not
    // a number and an unknown element follows the section. None of this stops the reading: the
    // empty distance and the bad wpid become 0.
    const pugi::xml_document reply = Reply(R"(<Response code="100"><Result pcode="DT" crossSECA="1">
        <Set bypassSECAOption="x"/>
        <Set bypassSECAOption="1" totalDistance="12,5">
          <Section><fromport>A</fromport><TOPORT>B</TOPORT><Distance>12,5</Distance><SecaDistance></SecaDistance>
            <WPList><WayPoint wpid="q" name="a" lon="1.5" lat="2"/><WayPoint wpid="9" name="b" lon="3" lat="4"/></WPList>
          </Section>
          <Other/>
        </Set></Result></Response>)");
    TDistanceData data;
    // No set of this kind is present, which gives false and no exception. The option "x" must not
    // pass for 0, or the first set would be taken for mtbpsNon.
    EXPECT_FALSE(data.ImportResponseXML(reply, mtbpsNon));
    ASSERT_TRUE(data.ImportResponseXML(reply, mtbpsNormal));
    EXPECT_TRUE(data.CrossSECA());
    EXPECT_EQ(data.TotalDistance(), 12.5L);
    ASSERT_EQ(data.Count(), 1);
    const _DISTANCE_DATA leg = data.Items(0);
    EXPECT_EQ(leg.FromPort, QStringLiteral("A"));
    EXPECT_EQ(leg.ToPort, QStringLiteral("B"));
    EXPECT_EQ(leg.SecaDistance, 0.0L);
    ASSERT_EQ(leg.WayPoints.size(), 2u);
    EXPECT_EQ(leg.WayPoints[0].ID, 0);
    EXPECT_EQ(leg.WayPoints[1].ID, 9);
    EXPECT_DOUBLE_EQ(leg.WayPoints[0].Longitude, 1.5);
}

// Two kinds of exception: EmtError when the Result or all of its sets are missing, EConvertError
// when a number cannot be read. A reply that merely lacks the wanted kind is no error.
TEST_F(DistanceReply, MalformedRepliesRaise)
{
    TDistanceData data;
    EXPECT_THROW(data.ImportResponseXML(Reply(R"(<Response code="100"/>)"), mtbpsNon), EmtError);
    EXPECT_THROW(data.ImportResponseXML(Reply(R"(<Response code="100"><Result/></Response>)"), mtbpsNon), EmtError);
    EXPECT_THROW(
        data.ImportResponseXML(
            Reply(
                R"(<Response code="100"><Result><Set bypassSECAOption="0" totalDistance="abc"/></Result></Response>)"),
            mtbpsNon),
        delphi::EConvertError);
}

// The measurement takes no other position: a longitude of 1e200 or NaN
// would escape later, from every measure of the table.
TEST_F(DistanceReply, WayPointsOutsideTheRangeOfAPositionAreRefused)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Each row breaks one bound and keeps the other coordinate valid. The NaN rows matter because
    // every ordered comparison with NaN is false, so a test for "greater than 180" alone would let
    // it through.
    const struct
    {
        double Longitude, Latitude;
    } outside[] = {
        {1e200, 0}, {180.0000001, 0}, {-181, 10}, {0, 90.5}, {0, -91}, {kNaN, 0}, {0, kNaN},
    };
    const auto replyOf = [](const QString &AWayPoints) {
        return (QStringLiteral(
                    R"(<Response code="100"><Result><Set bypassSECAOption="0" totalDistance="1">)"
                    "<Section><FromPort>A</FromPort><ToPort>B</ToPort>%1</Section></Set></Result></Response>")
                    .arg(AWayPoints))
            .toStdString();
    };
    for (const auto &c : outside) {
        SCOPED_TRACE(testing::Message() << c.Longitude << ", " << c.Latitude);
        // The first record is valid, so the refusal must come from the second and a check of the
        // first point alone would not do.
        const QString block = Sealed(WayPointRecord(1, 4, 52) + WayPointRecord(2, c.Longitude, c.Latitude));
        EXPECT_THROW(DecodeWayPointData(block), delphi::EConvertError);
        // Seventeen digits carry a double over unchanged. With the default of six, 180.0000001
        // would be written as 180, a valid longitude, and the row would test nothing.
        const QString list = QStringLiteral(R"(<WPList><WayPoint wpid="1" lon="4" lat="52"/>)"
                                            R"(<WayPoint wpid="2" lon="%1" lat="%2"/></WPList>)")
                                 .arg(c.Longitude, 0, 'g', 17)
                                 .arg(c.Latitude, 0, 'g', 17);
        for (const QString &wayPoints : {QStringLiteral("<WPData>%1</WPData>").arg(block), list}) {
            TDistanceData data;
            EXPECT_THROW(data.ImportResponseXML(Reply(replyOf(wayPoints).c_str()), mtbpsNon), delphi::EConvertError)
                << wayPoints.toStdString();
            // Also after the exception the object holds no leg, so a caller that catches it does
            // not find half a route.
            EXPECT_EQ(data.Count(), 0);
        }
    }
    // The edges of the range are positions.
    const QString edges = Sealed(WayPointRecord(1, 180, 90) + WayPointRecord(2, -180, -90));
    ASSERT_EQ(DecodeWayPointData(edges).size(), 2u);
    TDistanceData data;
    ASSERT_TRUE(
        data.ImportResponseXML(Reply(replyOf(QStringLiteral("<WPData>%1</WPData>").arg(edges)).c_str()), mtbpsNon));
    EXPECT_EQ(data.Items(0).WayPoints.size(), 2u);
}

TEST_F(DistanceReply, CrossingFlagReadsTextsAndNumbers)
{
    // The word true counts in any case, and so does a number other than 0. Text that is neither,
    // such as "yes", reads as false and raises nothing.
    const struct
    {
        const char *Text;
        bool Crosses;
    } cases[] = {{"TRUE", true}, {"false", false}, {"2", true}, {"0", false}, {"yes", false}};
    for (const auto &testCase : cases) {
        const std::string text = std::string(R"(<Response code="100"><Result crossSECA=")") + testCase.Text
                                 + R"("><Set bypassSECAOption="0" totalDistance="1"/></Result></Response>)";
        TDistanceData data;
        ASSERT_TRUE(data.ImportResponseXML(Reply(text.c_str()), mtbpsNon));
        EXPECT_EQ(data.CrossSECA(), testCase.Crosses) << testCase.Text;
    }
}
