// Custom ports on the service: the round trip through the live stand-in, the
// notifications, the refusals of the service and of the client's own check.

#include "CompilerFalsePositives.h"
#include "SessionTestSupport.h"

#include "mtConnectionTest.h"
#include "mtError.h"
#include "vyCustomPortManager.h"
#include "vyCustomPortService.h"

#include <QDateTime>

#include <pugixml.hpp>

#include <cmath>
#include <limits>

namespace {

// Builds a port in memory only. The ID keeps its default, which goes out as portID 0 in the round
// trip below; the service gives the real one. Time zone and remark are the same for each port, so
// the tests vary just name and position.
TvyrCustomPort Port(const char *AName, double ALongitude, double ALatitude)
{
    TvyrCustomPort port;
    port.PortName = QString::fromUtf8(AName);
    port.UserID = QStringLiteral("captain");
    port.Position.Longitude = ALongitude;
    port.Position.Latitude = ALatitude;
    port.TimeZone = 5.30;
    port.Remark = QStringLiteral("Anchorage, pilot on request");
    return port;
}

// The JSON text that the last request of the method carried in its "CustomValue".
std::string SentCustomValue(const StandinProcess &AStandin, const std::string &AMethod)
{
    // Each matching request overwrites the text, so the last one wins. If the method was never
    // sent the result stays empty, and the comparison in the caller fails.
    std::string json;
    for (const auto &entry : AStandin.Requests()) {
        if (entry.value("method", std::string()) != AMethod)
            continue;
        pugi::xml_document document;
        document.load_string(entry["document"].get<std::string>().c_str());
        // pugixml answers a missing child with a null node whose text is "", so a request without
        // the value decodes to an empty text instead of crashing.
        const char *value = document.document_element().child("CustomValue").text().get();
        // Checked before decoding, because fromBase64 skips characters outside the Base64 alphabet
        // by default: a line break would vanish there and the JSON would still look right.
        EXPECT_EQ(std::string(value).find_first_of("\r\n"), std::string::npos) << "Base64 in one line";
        json = QByteArray::fromBase64(value).toStdString();
    }
    return json;
}

// The exact order of notifications for one operation that works. The loaded state comes between
// start and done, after the list has been taken.
const std::vector<TvyeSubjectState> kSuccess = {vyessCustomPortCommunicateStart, vyessCustomPortLoaded,
                                                vyessCustomPortCommunicateDone};
// A failed operation still closes what it opened: start is followed by done, and the loaded state
// is left out.
const std::vector<TvyeSubjectState> kFailure = {vyessCustomPortCommunicateStart, vyessCustomPortCommunicateDone};

} // namespace

// Runs the service object against a signed-in client and records what it notifies. Because SetUp
// signs in, LOGIN is the first request in each test, and tests that count requests take the count
// after their own preparation.
class SessionCustomPorts : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        SignInCaptain();
        // The service borrows the client as a raw pointer, so the client has to outlive its use
        // here. The observer is attached after that, and its record starts empty for the test's
        // own first operation.
        FService.Initialize(FClient.get());
        FService.Attach(FObserver);
    }
    void TearDown() override
    {
        // Takes back the last step of SetUp before the base fixture is torn down.
        FService.Detach(FObserver);
        SessionTest::TearDown();
    }

    // The text of the failure that the operation raises, with its level checked.
    QString Refusal(const std::function<void()> &AOperation)
    {
        // Drops the states of earlier operations, so that the comparison with kFailure covers this
        // operation alone.
        FObserver.States.clear();
        try {
            AOperation();
        } catch (const EmtException &error) {
            // Checks in this handler do not end the test; the text is still returned for the
            // caller to compare. Another kind of exception is not caught here and fails the test
            // through GoogleTest.
            EXPECT_EQ(error.Level(), mteElError);
            EXPECT_EQ(FObserver.States, kFailure);
            return error.Message();
        }
        // Reached when the operation did not throw. The empty text returned next also differs from
        // the texts the callers expect.
        ADD_FAILURE() << "no refusal";
        return QString();
    }

    TvyCustomPortService FService;
    RecordingObserver FObserver;
};

TEST_F(SessionCustomPorts, RoundTrip)
{
    // The maximum is already 50 before a list has been requested.
    EXPECT_EQ(FService.MaxCustomPortCount(), 50);
    FService.LoadCustomPorts();
    EXPECT_TRUE(FService.CustomPortArray().empty());
    EXPECT_EQ(FObserver.States, kSuccess);

    // Whole seconds, as the stored time has no fraction. A port added at 10.9 s is stored as 10; a
    // lower bound kept in milliseconds could be above that, while a bound of 10 holds.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    FObserver.States.clear();
    FService.AddCustomPort(Port("Outer Anchorage", 103.85, 1.25));
    // One start, loaded, done for the whole operation, although adding sends two requests: the
    // change and then the list.
    EXPECT_EQ(FObserver.States, kSuccess);
    // Sent in the fixed order, without the times.
    EXPECT_EQ(SentCustomValue(Standin(), "AddCustomPort"),
              "{\"portID\":0,\"portName\":\"Outer Anchorage\",\"userID\":\"captain\",\"longitude\":103.85,"
              "\"latitude\":1.25,\"timezone\":5.3,\"remark\":\"Anchorage, pilot on request\"}");

    // An assertion that ends the test, since the next line reads element 0.
    ASSERT_EQ(FService.CustomPortArray().size(), 1u);
    // A copy, not a reference: it is edited below and sent back while the service replaces its own
    // list.
    TvyrCustomPort stored = FService.CustomPortArray()[0];
    // The 0 that was sent has been replaced by the number from the service, which the later change
    // and deletion use.
    EXPECT_GT(stored.ID, 0);
    EXPECT_EQ(stored.PortName, QStringLiteral("Outer Anchorage"));
    EXPECT_EQ(stored.UserID, QStringLiteral("captain"));
    EXPECT_DOUBLE_EQ(stored.Position.Longitude, 103.85);
    EXPECT_DOUBLE_EQ(stored.Position.Latitude, 1.25);
    EXPECT_DOUBLE_EQ(stored.TimeZone, 5.30);
    EXPECT_EQ(stored.Remark, QStringLiteral("Anchorage, pilot on request"));
    // Whole seconds, UTC.
    const qint64 created = delphi::ToQDateTimeUtc(stored.Created).toSecsSinceEpoch();
    EXPECT_GE(created, before);
    EXPECT_LE(created, QDateTime::currentSecsSinceEpoch());
    EXPECT_EQ(delphi::ToQDateTimeUtc(stored.Created).time().msec(), 0);

    stored.PortName = QStringLiteral("Inner Anchorage");
    // Latitude -90 and longitude 180 are the ends of the ranges and still count as valid; the last
    // test of this suite starts just beyond such ends, at 90.0001.
    stored.Position.Latitude = -90.0;
    stored.Position.Longitude = 180.0;
    FService.ModifyCustomPort(stored);
    // Still one port with the same ID, so the change replaced the entry and did not add a second.
    ASSERT_EQ(FService.CustomPortArray().size(), 1u);
    EXPECT_EQ(FService.CustomPortArray()[0].PortName, QStringLiteral("Inner Anchorage"));
    EXPECT_EQ(FService.CustomPortArray()[0].ID, stored.ID);
    EXPECT_DOUBLE_EQ(FService.CustomPortArray()[0].Position.Latitude, -90.0);

    // Only the ID is needed. It travels as a JSON array with one number, so ID 7 would be sent as
    // [7].
    FService.DeleteCustomPort(stored.ID);
    DISTANCE_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN
    EXPECT_EQ(SentCustomValue(Standin(), "DeleteCustomPort"), "[" + std::to_string(stored.ID) + "]");
    DISTANCE_GCC12_FALSE_POSITIVE_END
    EXPECT_TRUE(FService.CustomPortArray().empty());
    // Each change is followed by a fresh read of the list, which is why the array can be checked
    // right after the call. An additional or missing request breaks this comparison.
    EXPECT_EQ(SentMethods(), (std::vector<std::string>{"LOGIN", "GetCustomPortList", "AddCustomPort",
                                                       "GetCustomPortList", "ModifyCustomPort", "GetCustomPortList",
                                                       "DeleteCustomPort", "GetCustomPortList"}));
}

TEST_F(SessionCustomPorts, MaximumCountFollowsTheService)
{
    FService.AddCustomPort(Port("One", 1, 1));
    FService.AddCustomPort(Port("Two", 2, 2));
    EXPECT_EQ(FService.MaxCustomPortCount(), 50);
    // A smaller maximum than the list holds is taken as it is.
    Standin().Configure({{"maxCustomPortCount", 1}});
    // The client learns the new maximum from this reply; changing the setting on the service alone
    // does not reach it.
    FService.LoadCustomPorts();
    EXPECT_EQ(FService.MaxCustomPortCount(), 1);
    EXPECT_EQ(FService.CustomPortArray().size(), 2u);

    // Two ports are held against a maximum of 1, so a third is refused.
    EXPECT_EQ(Refusal([&] { FService.AddCustomPort(Port("Three", 3, 3)); }),
              QStringLiteral("The custom port count is over max count."));
    // The code is read from the manager's single instance, as the exception is checked for its
    // level and text only.
    EXPECT_EQ(TvyCustomPortManager::GetInstance().ResponseCode(), 303);
    EXPECT_EQ(FService.CustomPortArray().size(), 2u);

    // Clearing empties the list and leaves the maximum at the value last received.
    FService.ClearCustomPorts();
    EXPECT_TRUE(FService.CustomPortArray().empty());
    EXPECT_EQ(FService.MaxCustomPortCount(), 1);
}

TEST_F(SessionCustomPorts, RefusalsOfTheService)
{
    FService.AddCustomPort(Port("Outer Anchorage", 103.85, 1.25));
    // A copy of the list, compared after each refusal to show that a failed change leaves it
    // alone.
    const std::vector<TvyrCustomPort> before = FService.CustomPortArray();

    // A duplicated name: the list is not read again and keeps its content.
    const std::size_t sentBefore = Standin().Requests().size();
    // The name differs from the stored one in case only and the position is different, so the name
    // decides and case does not count.
    EXPECT_EQ(Refusal([&] { FService.AddCustomPort(Port("outer anchorage", 1, 1)); }),
              QStringLiteral("The custom port name is duplicated."));
    // One more request, the refused one. A successful add would have made it two, because the list
    // is read afterwards.
    EXPECT_EQ(Standin().Requests().size(), sentBefore + 1);
    EXPECT_EQ(FService.CustomPortArray(), before);

    // Codes with their own texts, the reply's message for the others.
    const struct
    {
        // For 200 and 300 the client has a text of its own. 250 shows the reply's message, and
        // 251, with an empty message, falls back to a sentence that names the code.
        int Code;
        const char *Message;
        QString Text;
    } codes[] = {
        {200, "", QStringLiteral("Halvex server has an error. Please try again after minutes.")},
        {300, "", TmtConnectionTest::FirewallAdvice()},
        {250, "Port service paused", QStringLiteral("Port service paused")},
        {251, "", QStringLiteral("Halvex server answered with code 251.")},
    };
    for (const auto &entry : codes) {
        SCOPED_TRACE(entry.Code);
        // Sets the answer for the following request. A refused change sends just one, so nothing
        // is left over for the next round.
        Standin().Next({{"code", entry.Code}, {"message", entry.Message}});
        // The port is sent unchanged, so the refusal comes from the prepared code and not from its
        // data.
        EXPECT_EQ(Refusal([&] { FService.ModifyCustomPort(before[0]); }), entry.Text);
        EXPECT_EQ(TvyCustomPortManager::GetInstance().ResponseCode(), entry.Code);
        EXPECT_EQ(FService.CustomPortArray(), before);
    }

    // No reply at all; a failed list leaves the list empty.
    Standin().Next({{"emptyBody", true}});
    EXPECT_EQ(Refusal([&] { FService.LoadCustomPorts(); }), QStringLiteral("Invalid reponse."));
    // The loop above left 251 here; without a reply the code goes back to 0 and the message to
    // empty, so no old result is mistaken for a new one.
    EXPECT_EQ(TvyCustomPortManager::GetInstance().ResponseCode(), 0);
    EXPECT_TRUE(TvyCustomPortManager::GetInstance().ResponseMessage().isEmpty());
    EXPECT_TRUE(FService.CustomPortArray().empty());

    // A list reply without its data.
    Standin().Next({{"code", 100}});
    EXPECT_EQ(Refusal([&] { FService.LoadCustomPorts(); }), QStringLiteral("Invalid reponse."));
    EXPECT_EQ(FService.MaxCustomPortCount(), 50);
}

TEST_F(SessionCustomPorts, SessionEndedIsReportedOnly)
{
    // Succeeds first, which shows that the failure below comes from the ended session and not from
    // the set-up.
    FService.LoadCustomPorts();
    Standin().EndSessions();
    EXPECT_EQ(Refusal([&] { FService.LoadCustomPorts(); }),
              QStringLiteral("You did not sign in. Please sign in again."));
    EXPECT_EQ(TvyCustomPortManager::GetInstance().ResponseCode(), 224);
    // The sign-in state is not this service's to change.
    EXPECT_TRUE(FSignIn->Connected());
    EXPECT_TRUE(Ui().Messages().isEmpty());
}

TEST_F(SessionCustomPorts, PositionsOutOfRangeAreNeverSent)
{
    FService.AddCustomPort(Port("Outer Anchorage", 103.85, 1.25));
    const std::vector<TvyrCustomPort> before = FService.CustomPortArray();
    const std::size_t sentBefore = Standin().Requests().size();
    // Comparisons with NaN are false, so a check that only asks whether a value is below -90 or
    // above 90 would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        // In each row one coordinate is wrong and the other valid, so the word expected in the
        // message is unambiguous.
        double Longitude;
        double Latitude;
        const char *Wrong;
    } cases[] = {
        {10.0, 90.0001, "latitude"}, {10.0, -91.0, "latitude"},
        {10.0, nan, "latitude"},     {180.5, 10.0, "longitude"},
        {-181.0, 10.0, "longitude"}, {std::numeric_limits<double>::infinity(), 0.0, "longitude"},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.Wrong);
        const TvyrCustomPort wrong = Port("Nowhere", entry.Longitude, entry.Latitude);
        EXPECT_TRUE(Refusal([&] { FService.AddCustomPort(wrong); }).contains(QLatin1String(entry.Wrong)));
        // A stored port with a valid ID, so the position is the only reason to refuse the change.
        TvyrCustomPort moved = before[0];
        moved.Position = wrong.Position;
        EXPECT_TRUE(Refusal([&] { FService.ModifyCustomPort(moved); }).contains(QLatin1String(entry.Wrong)));
    }
    // Six rows with two operations each make twelve refusals and not one request. Refusal has also
    // checked that start and done were still notified each time.
    EXPECT_EQ(Standin().Requests().size(), sentBefore);
    EXPECT_EQ(FService.CustomPortArray(), before);
}
