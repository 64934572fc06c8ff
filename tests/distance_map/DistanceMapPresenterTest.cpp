// The distance map presenter on the program's modules against the live
// stand-in: what the distance request's outcomes do to the view (the failure
// codes among them), the routing-point click rules and the refresh framing.

#include "MainwindowTestSupport.h"
#include "RecordingMapView.h"

#include "InstalledPorts.h"
#include "mtCustomUtils.h"
#include "mtError.h"
#include "vyDistanceMapPresenter.h"
#include "vyDistanceService.h"
#include "vyOption.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>

// Puts a presenter between a recording view and the program's real services. Tests act through the
// active distance table, the view's events or UpdateState, and then read the view calls that
// resulted.
class DistanceMapPresenter : public MainwindowTest
{
public:
    static void SetUpTestSuite()
    {
        StartStandin(StandinProcess::ServiceArguments()
                     << QStringLiteral("--ports") << QStringLiteral(DISTANCE_PORTS_SOURCES) << QStringLiteral("--user")
                     << QStringLiteral("captain:harbour"));
    }

protected:
    // Has to come first in a test: the presenter needs the service instance of the started
    // program. Signing in and filling the table follow, so that the presenter sees their
    // notifications.
    void StartPresenter()
    {
        StartProgram();
        // The services tick the vessel's position every second; on a slow run a
        // tick lands between a case's action and its check and adds its own view call.
        for (QTimer *timer : TvyDMService::Instance()->findChildren<QTimer *>(QStringLiteral("VesselPositionTimer")))
            timer->stop();
        FPresenter = std::make_unique<TvyDistanceMapPresenter>(nullptr, FView, *TvyDMService::Instance());
        // Stands for the main window's sign-in. It counts the requests and then starts the real
        // sign-in form, so a test can check both whether sign-in was asked for and what followed
        // from it.
        FPresenter->OnSignInModal = [this] {
            ++FSignInsAsked;
            Form().StartSignIn(false);
        };
    }
    void TearDown() override
    {
        // The presenter refers to the services, so it goes before the base class takes the program
        // down.
        FPresenter.reset();
        MainwindowTest::TearDown();
    }
    // Asks for the active table on every call, so after ChangeActiveDistanceService the same
    // expression means another table.
    TvyDistanceService &Table() const { return TvyDMService::Instance()->ActiveDistanceService(); }
    // Writes the named ports from row 0 on and leaves later rows as they are. Each row set makes
    // the presenter call the view, which is why tests empty the record afterwards.
    void Fill(const QStringList &ANames)
    {
        for (int row = 0; row < ANames.size(); ++row)
            Table().SetPort(row, std::make_shared<TvyPortData>(InstalledPorts().GetPort(ANames[row])));
    }

    // Declared before the presenter, which refers to it, so it is destroyed later.
    RecordingMapView FView;
    std::unique_ptr<TvyDistanceMapPresenter> FPresenter;
    int FSignInsAsked = 0;
};

TEST_F(DistanceMapPresenter, SuccessDrawsTheRouteAndZoomsToIt)
{
    StartPresenter();
    SignInCaptain();
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Singapore")});
    // Every row makes its own calls. Only the two made for the first row are compared here.
    EXPECT_EQ(FView.Take().mid(0, 2),
              (QStringList{QStringLiteral("SetSelectedPorts 1"), QStringLiteral("MoveTo Rotterdam")}))
        << "a chosen port is marked and centred";
    // Must exist before the request, so that a box opened during it would be answered and its text
    // kept.
    MsgBoxAnswerer boxes;
    Table().GetDistance(false, mtbpsNon);
    EXPECT_EQ(FView.Take(), (QStringList{QStringLiteral("ShowProgress"), QStringLiteral("SetProgressPosition 80"),
                                         QStringLiteral("DrawDistanceData 1"), QStringLiteral("ZoomToAllRoutes"),
                                         QStringLiteral("HideProgress")}))
        << Table().ResponseMessage().toStdString();
    EXPECT_TRUE(boxes.Bodies.isEmpty()) << "a blank response message shows no box";

    // A table that shows the optimized bypass asks again without the progress window.
    Table().GetDistance(false, mtbpsOptimized);
    // The first optimized request only brings the table into this state. The assertion makes sure
    // that the second request below really starts from it.
    ASSERT_EQ(Table().BypassSecaOption(), mtbpsOptimized) << Table().ResponseMessage().toStdString();
    FView.Take();
    Table().GetDistance(false, mtbpsOptimized);
    EXPECT_FALSE(FView.Take().contains(QStringLiteral("ShowProgress")));
}

TEST_F(DistanceMapPresenter, FailureCodesShowTheMessageSignInAgainOrOpenTheNetworkOptions)
{
    StartPresenter();
    SignInCaptain();
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")});
    FView.Take();
    // In the first case the view list is two runs in a row: one ends after the progress with no
    // route drawn, the other is the repeated request with its route. The remaining cases stop
    // after the first run, and the progress window is closed in each of them.
    const struct
    {
        const char *Name;
        int Code;
        bool SignInAgain;
        QStringList View;
        int SignIns;
        bool Repeated;
    } cases[] = {
        {"session ended, signed in again: the request is repeated",
         224,
         true,
         {QStringLiteral("ShowProgress"), QStringLiteral("SetProgressPosition 80"), QStringLiteral("HideProgress"),
          QStringLiteral("ShowProgress"), QStringLiteral("SetProgressPosition 80"),
          QStringLiteral("DrawDistanceData 1"), QStringLiteral("ZoomToAllRoutes"), QStringLiteral("HideProgress")},
         1,
         true},
        {"session ended, sign-in cancelled: nothing more",
         224,
         false,
         {QStringLiteral("ShowProgress"), QStringLiteral("SetProgressPosition 80"), QStringLiteral("HideProgress")},
         1,
         false},
        {"no reply: the network options",
         300,
         false,
         {QStringLiteral("ShowProgress"), QStringLiteral("SetProgressPosition 80"), QStringLiteral("HideProgress")},
         0,
         false},
        {"any other code: the message",
         201,
         false,
         {QStringLiteral("ShowProgress"), QStringLiteral("SetProgressPosition 80"), QStringLiteral("HideProgress")},
         0,
         false},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.Name);
        // A case with code 224 can leave the session ended, and the next case must start signed in
        // to get its request out.
        if (!Session().IsSignedIn())
            SignInCaptain();
        // Arranged before the request, because the sign-in form opens while the failure is
        // handled. A null script stands for the user cancelling.
        ScriptSignIn(testCase.SignInAgain ? TypeAndSignIn(QStringLiteral("captain"), QStringLiteral("harbour"))
                                          : nullptr);
        FSignInsAsked = 0;
        // The scripted refusal serves one request only, so the repeated one in the first case gets
        // a normal answer and succeeds.
        Standin().Next({{"code", testCase.Code}, {"message", "Refused by the service"}});
        // The sign-in and earlier cases have made requests too; the count below must begin at this
        // case's own.
        Standin().ForgetRequests();
        MsgBoxAnswerer boxes;
        // The warnings are kept across the cases, so a new one is recognised by the larger number.
        const qsizetype warnings = Ui().Messages().size();
        Table().GetDistance(false, mtbpsNon);
        // Gives posted events a chance to run before the results are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(FView.Take(), testCase.View);
        EXPECT_EQ(FSignInsAsked, testCase.SignIns);
        const auto distanceRequests = [] {
            int count = 0;
            for (const auto &request : Standin().Requests())
                count += request.value("method", std::string()) == "GETDIST";
            return count;
        };
        EXPECT_EQ(distanceRequests(), testCase.Repeated ? 2 : 1);
        if (testCase.Code == 300) {
            // The connection failure goes to the network module: its warning, then the options' network page.
            ASSERT_GT(Ui().Messages().size(), warnings);
            EXPECT_EQ(Ui().Messages().back().Kind, plat::MessageKind::Warning);
            EXPECT_TRUE(boxes.Bodies.isEmpty());
            EXPECT_FALSE(boxes.Dialogs.isEmpty()) << "the network options open";
        } else {
            // The error box shows the failed request's message; a repeat that succeeds adds none.
            ASSERT_EQ(boxes.Bodies.size(), 1);
            EXPECT_EQ(boxes.Bodies.front(), testCase.Code == 224
                                                ? QStringLiteral("You did not sign in. Please sign in again.")
                                                : Table().ResponseMessage());
        }
    }
}

TEST_F(DistanceMapPresenter, RoutingPointClickNeedsASessionAndARoute)
{
    StartPresenter();
    const PPTD_PORT routingPoint = InstalledPorts().GetPort(QStringLiteral("Dover Strait (RP)"));
    ASSERT_TRUE(FView.OnRoutingPointClick);
    // Signed out and not in ship-net mode: the sign-in opens and no list shows.
    FView.OnRoutingPointClick(&FView, routingPoint);
    EXPECT_EQ(FSignInsAsked, 1);
    EXPECT_TRUE(FView.Take().isEmpty());

    // From here the session exists, so the click gets past the sign-in check and meets the next
    // one, the missing route.
    SignInCaptain();
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Hamburg")});
    FView.Take();
    // The exception is caught by hand because its message and level are checked as well as its
    // type. Reaching the line after the click means that nothing was thrown.
    try {
        FView.OnRoutingPointClick(&FView, routingPoint);
        ADD_FAILURE() << "a table without its route refuses the click";
    } catch (const EmtException &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Click Get Distance first"));
        EXPECT_EQ(error.Level(), mteElInfo);
    }
    Table().GetDistance(false, mtbpsNon);
    FView.Take();
    FView.OnRoutingPointClick(&FView, routingPoint);
    EXPECT_EQ(FView.Take(), QStringList{QStringLiteral("ShowRPListDialog")});
}

TEST_F(DistanceMapPresenter, MapEventsGoToTheActiveTable)
{
    StartPresenter();
    Fill({QStringLiteral("Rotterdam")});
    FView.Take();
    FView.OnPortSelect(&FView, std::make_shared<TvyPortData>(TvyrCoordinates{4.25, 52.5, 0.0}));
    // Row 0 already holds Rotterdam, so the pick goes to the next free row. The size is asserted
    // first because the element at index 1 is read next.
    ASSERT_GE(Table().SelectedPortArray().size(), 2u);
    EXPECT_EQ(Table().SelectedPortArray()[1]->GetPortType(), vyeptCoordinates);

    // Another table takes the next pick; a full table drops it silently.
    TvyDMService::Instance()->ChangeActiveDistanceService(1);
    FView.OnPortSelect(&FView, std::make_shared<TvyPortData>(InstalledPorts().GetPort(QStringLiteral("Hamburg"))));
    // Table() now means the second table, whose only port is the one just picked.
    EXPECT_EQ(Table().SelectedPortArray().size(), 1u);
    // Fifty picks are meant to be more than the table can take. The surplus must neither raise an
    // error nor spill into the first table, which still has its two ports below.
    for (int i = 0; i < 50; ++i)
        FView.OnPortSelect(&FView, std::make_shared<TvyPortData>(TvyrCoordinates{double(i), 10.0, 0.0}));
    TvyDMService::Instance()->ChangeActiveDistanceService(0);
    EXPECT_EQ(Table().SelectedPortArray().size(), 2u);

    FView.Take();
    // Ending the route edit makes the presenter show the table again: its two ports are marked,
    // and no route is drawn because none was requested.
    FView.OnEndEditRoute(&FView);
    EXPECT_EQ(FView.Take(), (QStringList{QStringLiteral("SetSelectedPorts 2"), QStringLiteral("DrawDistanceData 0")}));
}

// The framing depends on what the table holds: nothing for an empty table, centring for one port,
// a zoom to the ports for two, and a zoom to the routes once a route exists. The marks and the
// route data are sent before it each time.
TEST_F(DistanceMapPresenter, RefreshFramesTheRouteOrThePorts)
{
    StartPresenter();
    FPresenter->Refresh();
    EXPECT_EQ(FView.Take(), (QStringList{QStringLiteral("SetSelectedPorts 0"), QStringLiteral("DrawDistanceData 0")}));
    Fill({QStringLiteral("Rotterdam")});
    FView.Take();
    FPresenter->Refresh();
    EXPECT_EQ(FView.Take(), (QStringList{QStringLiteral("SetSelectedPorts 1"), QStringLiteral("DrawDistanceData 0"),
                                         QStringLiteral("MoveTo Rotterdam")}));
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Singapore")});
    FView.Take();
    FPresenter->Refresh();
    EXPECT_EQ(FView.Take(), (QStringList{QStringLiteral("SetSelectedPorts 2"), QStringLiteral("DrawDistanceData 0"),
                                         QStringLiteral("ZoomToSelectedPorts")}));
    // The distance request needs a session, which the earlier steps of this test did not.
    SignInCaptain();
    Table().GetDistance(false, mtbpsNon);
    FView.Take();
    FPresenter->Refresh();
    EXPECT_EQ(FView.Take(), (QStringList{QStringLiteral("SetSelectedPorts 2"), QStringLiteral("DrawDistanceData 1"),
                                         QStringLiteral("ZoomToAllRoutes")}));
}

TEST_F(DistanceMapPresenter, NotificationsWithoutAMapObjectServiceTouchOnlyTheView)
{
    StartPresenter();
    // The table is empty, so these are the calls for a table without ports or route. A custom port
    // notification leaves the view alone.
    const struct
    {
        TvyeSubjectState State;
        QStringList Calls;
    } cases[] = {
        {vyessPortTableOptionChanged, {QStringLiteral("RefreshMapOption")}},
        {vyessOptionChanged, {QStringLiteral("RefreshMapOption")}},
        {vyessFocusedPortChanged, {QStringLiteral("ClearRPSelection")}},
        {vyessWeatherCleared, {QStringLiteral("ClearWeather")}},
        {vyessVesselCurrPositionCleared, {QStringLiteral("DeleteWeatherVessel")}},
        // A table that still needs its route has no vessel to show.
        {vyessWeatherDateChanged, {QStringLiteral("DeleteWeatherVessel")}},
        {vyessDistanceDataChanged, {QStringLiteral("DrawDistanceData 0")}},
        {vyessCustomPortLoaded, {}},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(int(testCase.State));
        FPresenter->UpdateState(testCase.State);
        EXPECT_EQ(FView.Take(), testCase.Calls);
    }
    // The option is set before the notification, because the presenter's reaction depends on its
    // value at that moment.
    TvyOption::GetInstance().SetShowIceLine(false);
    FPresenter->UpdateState(vyessIceLineVisibleChanged);
    EXPECT_EQ(FView.Take(), QStringList{QStringLiteral("ClearIceLine")});
}

// With its route and a departure the table has a vessel: the old one goes
// and the current position is drawn (without a map-object service there is
// no forecast to draw).
TEST_F(DistanceMapPresenter, AVoyageUnderWayRedrawsItsWeatherVessel)
{
    StartPresenter();
    SignInCaptain();
    Fill({QStringLiteral("Rotterdam"), QStringLiteral("Singapore")});
    Table().GetDistance(false, mtbpsNon);
    // A table that still needs its route has no vessel, so the checks below would say nothing
    // about the departure.
    ASSERT_FALSE(Table().NeedGetDistance());
    FView.Take();
    FPresenter->UpdateState(vyessVesselCurrPositionUpdated);
    EXPECT_EQ(FView.Take(), QStringList{QStringLiteral("DeleteWeatherVessel")}) << "no departure, no vessel";

    // Two days before the current GMT time, which puts the vessel on its way between the two
    // ports.
    Table().SetDeparture(TmtCustomUtils::GetGMTTime() - 2.0);
    // Drops the calls that the new departure itself may have caused.
    FView.Take();
    // Both notifications must lead to the same redraw. The old vessel is deleted before the new
    // one is drawn, as otherwise two would stay on the map.
    for (const TvyeSubjectState state : {vyessVesselCurrPositionUpdated, vyessWeatherDateChanged}) {
        SCOPED_TRACE(int(state));
        FPresenter->UpdateState(state);
        EXPECT_EQ(FView.Take(),
                  (QStringList{QStringLiteral("DeleteWeatherVessel"), QStringLiteral("DrawWeatherVessel")}));
    }
}
