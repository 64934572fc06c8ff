// The distance map frame against a recording map control: how the control's
// events become view events, the skip-once rule of a Ctrl+click, MoveTo by
// entry kind, the option table, edit-route mode, the port font size, the
// start-up set-up and the weather view's vessel; and the weather vessel on
// the program's own map control, saved as a picture.

#include "InstalledPorts.h"
#include "ModalAnswer.h"
#include "RecordingMapControl.h"
#include "TemporaryHome.h"

#include "AtlasLayer.h"
#include "AtlasObjectSource.h"
#include "AtlasPresenters.h"
#include "ShellTestSupport.h"
#include "krGlobe.h"
#include "mtGlobePointPictures.h"
#include "mtMsgBox.h"
#include "mtPGNFile.h"
#include "mtPTDFileUpdate.h"
#include "mtPTDSECAIndex.h"
#include "vyDistanceMapFrame.h"
#include "vyGlobeMapControl.h"
#include "vyOption.h"
#include "vyPanel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The frame owns the recording control, and the fixture keeps a plain pointer to it, so a test can
// fire the control's events and read back the calls that reached it. Port picks arrive in
// FSelected, in the order in which they were raised.
class DistanceMapFrame : public ::testing::Test
{
protected:
    DistanceMapFrame()
    {
        auto control = std::make_unique<RecordingMapControl>();
        // The pointer has to be taken before the move, which leaves the local variable empty. It
        // is valid only as long as FFrame holds the frame.
        FControl = control.get();
        FFrame = std::make_unique<TvyDistanceMapFrame>(nullptr, std::move(control));
        // The handler is set for the whole fixture, so a port click in any test adds an entry,
        // even where the test does not look at the list.
        FFrame->SetOnPortSelect([this](IvyDistanceMapView *ASender, const std::shared_ptr<IvyPortData> &APort) {
            EXPECT_EQ(ASender, FFrame.get());
            FSelected.push_back(APort);
        });
    }
    ~DistanceMapFrame() override
    {
        // The frame is destroyed here, while the temporary home and the other members still exist.
        // A test that has already reset it loses nothing, as resetting an empty pointer does
        // nothing.
        FFrame.reset();
        // TvyOption is one object for the whole process, so a view type stored by one test would
        // reach the next. RefreshMapOption expects both INL and IWL off without setting them, and
        // relies on this.
        TvyOption::GetInstance().SetViewINLIWL(vyeiitNone);
    }

    // Looks the port up by name in the installed port file. Tests that read the port's fields
    // assert first that the result is not null.
    static PPTD_PORT Port(const char *AName) { return InstalledPorts().GetPort(QString::fromLatin1(AName)); }

    // Declared first, so it is constructed before the frame and destroyed after it.
    const TemporaryHome FHome;
    RecordingMapControl *FControl = nullptr;
    std::unique_ptr<TvyDistanceMapFrame> FFrame;
    std::vector<std::shared_ptr<IvyPortData>> FSelected;
};

// The control's callbacks are called directly, as the map would call them. Each view event adds
// one text to a list, so a single comparison at the end covers order and arguments and also shows
// an event that was lost or raised twice.
TEST_F(DistanceMapFrame, MapEventsBecomeTheViewEventsWithTheirArguments)
{
    const PPTD_PORT rotterdam = Port("Rotterdam");
    ASSERT_NE(rotterdam, nullptr);
    // The handlers below hold references to this local list, while the frame lives until the
    // fixture goes. No map event may therefore be fired after the test body has returned.
    QStringList raised;
    FFrame->SetOnRoutingPointClick([&](IvyDistanceMapView *, PPTD_PORT APort) {
        raised << QStringLiteral("RoutingPointClick ") + QString::number(APort->ID);
    });
    FFrame->SetOnPortInfoRequest([&](IvyDistanceMapView *, PPTD_PORT APort) {
        raised << QStringLiteral("PortInfo ") + QString::number(APort->ID);
    });
    FFrame->SetOnAntiPiracyClick([&](IvyDistanceMapView *ASender) {
        EXPECT_EQ(ASender, FFrame.get());
        raised << QStringLiteral("AntiPiracy");
    });
    FFrame->SetOnAddWayPointClick([&](IvyDistanceMapView *, const _WAYPOINT &AWayPoint) {
        // The expected way point starts from the default values and gets three fields. Comparing
        // the whole structure makes the test fail if the frame fills in another field as well.
        _WAYPOINT expected;
        expected.Longitude = 3.5;
        expected.Latitude = 51.25;
        expected.Seq = 7;
        EXPECT_EQ(AWayPoint, expected) << "only position and sequence are set";
        raised << QStringLiteral("AddWayPoint");
    });
    FFrame->SetOnDeleteWayPointClick(
        [&](IvyDistanceMapView *, std::int32_t ASeq) { raised << QStringLiteral("DeleteWayPoint %1").arg(ASeq); });
    FFrame->SetOnWayPointMoved([&](IvyDistanceMapView *, const _WAYPOINT &AWayPoint) {
        raised << QStringLiteral("WayPointMoved %1").arg(AWayPoint.Seq);
    });
    FFrame->OnCursorPointChanged = [&](const QString &ALatitude, const QString &ALongitude, int AAltitude) {
        raised << QStringLiteral("Cursor %1 %2 %3").arg(ALatitude, ALongitude).arg(AAltitude);
    };
    const int id = rotterdam->ID;

    FControl->OnRoutingPointClick(rotterdam);
    FControl->OnPortDetailClick(rotterdam);
    FControl->OnPiracyIconClick();
    FControl->OnAddWaypoint(3.5, 51.25, 7);
    FControl->OnDeleteWaypoint(4);
    _WAYPOINT moved;
    moved.Seq = 9;
    // Asserted rather than expected, because the next line calls the handler and needs it to be
    // set.
    ASSERT_TRUE(FControl->OnWayPointMoved) << "the way-point event is the control's own";
    FControl->OnWayPointMoved(moved);
    FControl->OnCoordinates(QStringLiteral("51 55.0N"), QStringLiteral("004 29.0E"), 12000);
    // A press makes the frame's panel a control parent.
    TvyPanel panel;
    FFrame->setParent(&panel);
    // The panel is given another style first, so the press has a value to replace. The check
    // compares the whole style and not one bit of it.
    panel.SetExStyle(TvyPanel::kCompositedStyle);
    FControl->OnMouseDown();
    EXPECT_EQ(panel.ExStyle(), 0x00010000u);
    // The panel is a local object and a Qt parent deletes its children. Without this line the
    // frame would be deleted by the panel and then a second time by FFrame.
    FFrame->setParent(nullptr);
    EXPECT_EQ(
        raised,
        (QStringList{QStringLiteral("RoutingPointClick %1").arg(id), QStringLiteral("PortInfo %1").arg(id),
                     QStringLiteral("AntiPiracy"), QStringLiteral("AddWayPoint"), QStringLiteral("DeleteWayPoint 4"),
                     QStringLiteral("WayPointMoved 9"), QStringLiteral("Cursor 51 55.0N 004 29.0E 12000")}));
    // The view's getter reports the handler although the control holds it, and setting null
    // through the view must empty the same slot.
    EXPECT_TRUE(FFrame->GetOnWayPointMoved());
    FFrame->SetOnWayPointMoved(nullptr);
    EXPECT_FALSE(FControl->OnWayPointMoved) << "clearing the view's event clears the control's";

    // A click on a port yields an entry that carries the same port pointer, while a Ctrl+click
    // yields a coordinates entry with longitude 4.25, latitude 52.5 and a third value of 0.
    FControl->OnSelectPortClick(rotterdam);
    FControl->OnCtrlClick(4.25, 52.5);
    ASSERT_EQ(FSelected.size(), 2u);
    EXPECT_EQ(FSelected[0]->GetPortType(), vyeptPort);
    EXPECT_EQ(FSelected[0]->GetPort(), rotterdam);
    EXPECT_EQ(FSelected[1]->GetPortType(), vyeptCoordinates);
    EXPECT_EQ(FSelected[1]->GetCoordinates(), (TvyrCoordinates{4.25, 52.5, 0.0}));
}

// AllowLocatePoint is the flag behind the rule. A Ctrl+click clears it, and the next MoveTo with a
// position is swallowed and sets it again, so only the move after that reaches the control.
TEST_F(DistanceMapFrame, CtrlClickSkipsTheNextMoveOnceAndAnAreaLeavesTheRuleAlone)
{
    const auto coordinates = std::make_shared<TvyPortData>(TvyrCoordinates{4.25, 52.5, 0.0});
    const auto area = std::make_shared<TvyPortData>(QStringLiteral("North Sea"));
    FControl->OnCtrlClick(4.25, 52.5);
    EXPECT_FALSE(FFrame->AllowLocatePoint());
    // Take returns the calls recorded so far and empties the record. Dropping them here means that
    // the later check sees only what MoveTo causes.
    FControl->Take();

    FFrame->MoveTo(area);
    EXPECT_FALSE(FFrame->AllowLocatePoint()) << "an area changes nothing";
    // A null entry has to be accepted without a crash, and it must not use up the skip.
    FFrame->MoveTo(std::shared_ptr<IvyPortData>());
    EXPECT_FALSE(FFrame->AllowLocatePoint()) << "nor does no entry";
    FFrame->MoveTo(coordinates);
    EXPECT_TRUE(FControl->Take().isEmpty()) << "the position added by Ctrl+click is not centred";
    EXPECT_TRUE(FFrame->AllowLocatePoint());
    FFrame->MoveTo(coordinates);
    EXPECT_EQ(FControl->Take(), QStringList{QStringLiteral("MoveTo 52.5 4.25")});

    // The position overload obeys the same rule, and a port click lifts it.
    FControl->OnCtrlClick(1.0, 2.0);
    // This move is the one skipped after the Ctrl+click, so it leaves no call in the record.
    FFrame->MoveTo(TGeoPoint{10.0, 20.0});
    FControl->OnCtrlClick(1.0, 2.0);
    // The port click sets the flag again after the second Ctrl+click, so the move below goes
    // through. Two moves to the same place therefore leave one record, "MoveTo 20 10", with the
    // latitude first although TGeoPoint takes the longitude first.
    FControl->OnSelectPortClick(Port("Rotterdam"));
    FFrame->MoveTo(TGeoPoint{10.0, 20.0});
    EXPECT_EQ(FControl->Take(), QStringList{QStringLiteral("MoveTo 20 10")});
}

TEST_F(DistanceMapFrame, MoveToTakesThePositionOfEachKind)
{
    const PPTD_PORT singapore = Port("Singapore");
    // The port's own latitude and longitude build the expected text below, so a missing port has
    // to end the test here.
    ASSERT_NE(singapore, nullptr);
    TvyrCustomPort custom;
    custom.ID = 5;
    custom.PortName = QStringLiteral("Berth 5");
    custom.Position = TGeoPoint{103.5, 1.25};
    // Each kind keeps its position in a different place, but all of them end in the same control
    // call with latitude before longitude: the coordinates {-70.5, -33.0} become "MoveTo -33
    // -70.5". An area has no position and must cause no call.
    const struct
    {
        const char *Name;
        std::shared_ptr<IvyPortData> Entry;
        QStringList Calls;
    } cases[] = {
        {"port",
         std::make_shared<TvyPortData>(singapore),
         {QStringLiteral("MoveTo %1 %2").arg(singapore->Latitude).arg(singapore->Longitude)}},
        {"coordinates",
         std::make_shared<TvyPortData>(TvyrCoordinates{-70.5, -33.0, 0.0}),
         {QStringLiteral("MoveTo -33 -70.5")}},
        {"custom port", std::make_shared<TvyPortData>(custom), {QStringLiteral("MoveTo 1.25 103.5")}},
        {"area", std::make_shared<TvyPortData>(QStringLiteral("Baltic Sea")), {}},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.Name);
        FFrame->MoveTo(testCase.Entry);
        // Taking the record in every pass keeps one case's call out of the next case's comparison.
        EXPECT_EQ(FControl->Take(), testCase.Calls);
    }
}

// The values are a mixture of on and off, often different for related options such as ports and
// port names, so that many mix-ups between two switches would show. The first refresh is compared
// in full, and the later ones look only at the rules for China's local ECA and the sea-ice line.
TEST_F(DistanceMapFrame, RefreshMapOptionAppliesTheOptionsAndTableOptions)
{
    TvyOption &option = TvyOption::GetInstance();
    option.SetShowCountryNames(true);
    option.SetShowOceanDepth(false);
    option.SetShowTheSeas(true);
    option.SetShowIceLine(false);
    option.SetProjectionClass(QStringLiteral("TMercatorPrj"));
    option.SetShowGraticule(true);
    option.SetShowNightShadow(true);
    option.SetShowRoutingPoints(false);
    option.SetShowRoutingPointName(true);
    // Set to true on purpose: the switch is still expected to be off below, because administrator
    // mode is off.
    option.SetShowAllRoutingPoints(true);
    option.SetShowPorts(true);
    option.SetShowPortNames(false);
    option.SetShowSelectedPortNames(true);
    option.SetShowJWCArea(true);
    option.SetShowHRAArea(false);
    option.SetShowERZArea(true);
    option.SetShowWOAArea(false);
    option.SetShowPolarCode(true);
    option.SetShowSECAArea(true);
    option.SetShowLocalECAArea(true);
    option.SetShowChinaLocalECA(false);
    // These values come with the distance table, not from the shared options. The distance unit,
    // rhumb line, veer point interval, SECA regulation by country and use of China's local ECA are
    // taken from here, and the rest from TvyOption.
    TvyPortTableOptions table;
    table.SetDistanceUnit(vyeduKM);
    table.SetUseRhumbline(true);
    table.SetVeerPointInterval(120);
    table.SetSECARegulatedByEachCountry(true);
    table.SetUseChinaLocalECA(false);

    FFrame->RefreshMapOption(table);
    EXPECT_EQ(FControl->DistanceUnit, TdtDistanceUnit::KM);
    EXPECT_EQ(FControl->VeerPointInterval, 120);
    EXPECT_EQ(FControl->MapTypeValue, QStringLiteral("TMercatorPrj"));
    EXPECT_EQ(FControl->Take(), QStringList{QStringLiteral("ClearIceLine")}) << "the sea-ice line goes with its option";
    // The complete map is compared, so a switch that the refresh forgets fails the test just as an
    // additional one does. Piracy is expected on although no option for it is set here, and JWC
    // and JWCSAFE are both expected on with the single JWC option.
    const std::map<TvyMapSwitch, bool> expected = {
        {TvyMapSwitch::AdminMode, false},
        {TvyMapSwitch::CountryName, true},
        {TvyMapSwitch::OceanDepth, false},
        {TvyMapSwitch::TheSeas, true},
        {TvyMapSwitch::Rhumbline, true},
        {TvyMapSwitch::ShowGraticule, true},
        {TvyMapSwitch::NightShadow, true},
        {TvyMapSwitch::ShowRoutingPoints, false},
        {TvyMapSwitch::ShowRoutingPointName, true},
        // All routing points are for the administrator only.
        {TvyMapSwitch::ShowAllRoutingPoints, false},
        {TvyMapSwitch::SECARegulatedByEachCountry, true},
        {TvyMapSwitch::UseChinaLocalECA, false},
        {TvyMapSwitch::ShowPorts, true},
        {TvyMapSwitch::ShowPortName, false},
        {TvyMapSwitch::ShowSelectedPortName, true},
        {TvyMapSwitch::Piracy, true},
        {TvyMapSwitch::JWC, true},
        {TvyMapSwitch::JWCSAFE, true},
        {TvyMapSwitch::HRA, false},
        {TvyMapSwitch::ERZ, true},
        {TvyMapSwitch::WOA, false},
        {TvyMapSwitch::PolarCode, true},
        {TvyMapSwitch::INL, false},
        {TvyMapSwitch::IWL, false},
        {TvyMapSwitch::SECA, true},
        {TvyMapSwitch::LocalECA, true},
        {TvyMapSwitch::ChinaLocalECA, false},
    };
    EXPECT_EQ(FControl->Switches, expected);

    // China's local ECA needs both options; the sea-ice line stays with its option on.
    option.SetShowChinaLocalECA(true);
    // With the option on, the refresh must not send ClearIceLine, which is why the record is
    // expected to be empty after it.
    option.SetShowIceLine(true);
    FFrame->RefreshMapOption(table);
    // ShowLocalECAArea is still true from above and ShowChinaLocalECA has just been turned on. The
    // table's own UseChinaLocalECA is still false, so it has no say in whether this area shows.
    EXPECT_TRUE(FControl->Switches[TvyMapSwitch::ChinaLocalECA]);
    EXPECT_TRUE(FControl->Take().isEmpty());
    // Turning off the general local ECA option is enough to hide China's area, even though its own
    // option stays on.
    option.SetShowLocalECAArea(false);
    FFrame->RefreshMapOption(table);
    EXPECT_FALSE(FControl->Switches[TvyMapSwitch::ChinaLocalECA]);
}

TEST_F(DistanceMapFrame, ViewINLIWLShowsOneOrNeitherAndAnyOtherValueLeavesBoth)
{
    TvyOption &option = TvyOption::GetInstance();
    // For 0, 1 and 2 each switch starts opposite to its expected value, so the refresh has to
    // write both. For 3 the expected values equal the starting ones, and two opposite starting
    // pairs show that neither switch is touched.
    const struct
    {
        int Value;
        bool INLBefore, IWLBefore;
        bool INL, IWL;
    } cases[] = {
        {0, true, true, false, false}, {1, false, true, true, false}, {2, true, false, false, true},
        {3, true, false, true, false}, {3, false, true, false, true},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.Value);
        FControl->Switches[TvyMapSwitch::INL] = testCase.INLBefore;
        FControl->Switches[TvyMapSwitch::IWL] = testCase.IWLBefore;
        // The cast lets a number that the first three cases do not cover be stored as the option,
        // which is how 3 gets to the refresh.
        option.SetViewINLIWL(TvyeINLIWLType(testCase.Value));
        FFrame->RefreshMapOption(TvyPortTableOptions());
        EXPECT_EQ(FControl->Switches[TvyMapSwitch::INL], testCase.INL);
        EXPECT_EQ(FControl->Switches[TvyMapSwitch::IWL], testCase.IWL);
    }
}

TEST_F(DistanceMapFrame, EditRouteModeHidesTheECAStretchesAndItsEndIsRaised)
{
    // Counts the end events. Entering the mode must leave it at 0, and leaving the mode must raise
    // it to exactly 1.
    int ended = 0;
    FFrame->SetOnEndEditRoute([&](IvyDistanceMapView *) { ++ended; });
    FFrame->SetEditRouteMode(true);
    EXPECT_TRUE(FFrame->EditRouteMode());
    // The two switches move in opposite directions: way points show only while the route is
    // edited, and the SECA stretches of the route only while it is not.
    EXPECT_TRUE(FControl->Switches[TvyMapSwitch::ShowWaypoints]);
    EXPECT_FALSE(FControl->Switches[TvyMapSwitch::SECARouteVisible]);
    EXPECT_EQ(ended, 0);
    FFrame->SetEditRouteMode(false);
    EXPECT_FALSE(FFrame->EditRouteMode());
    EXPECT_FALSE(FControl->Switches[TvyMapSwitch::ShowWaypoints]);
    EXPECT_TRUE(FControl->Switches[TvyMapSwitch::SECARouteVisible]);
    EXPECT_EQ(ended, 1);
}

TEST_F(DistanceMapFrame, PortFontSizeOutsideTenToFifteenIsRefusedWithItsMessage)
{
    // The order matters because the frame keeps its size from case to case. The refused sizes run
    // first and leave 10 stored; 16 is not pulled down to the upper limit of 15. Both limits are
    // then accepted as valid sizes.
    const struct
    {
        int Value;
        const char *Message;
        int Stored;
    } cases[] = {
        {16, "Cannot increase port font size anymore", 10},
        {9, "Cannot decrease port font size anymore", 10},
        {15, nullptr, 15},
        {10, nullptr, 10},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.Value);
        QString shown;
        // The answer has to be arranged before the size is set, because a modal box holds up the
        // call until it is closed. The lambda reads the text while the box still exists and then
        // rejects it. Accepted sizes arrange no answer, as no box is expected.
        if (testCase.Message)
            AnswerNextModal<TmtMsgBoxForm>([&](TmtMsgBoxForm &ABox) {
                shown = ABox.BodyText();
                ABox.reject();
            });
        FFrame->SetPortFontSize(testCase.Value);
        EXPECT_EQ(FFrame->PortFontSize(), testCase.Stored);
        if (testCase.Message) {
            EXPECT_EQ(shown, QString::fromLatin1(testCase.Message));
            // A refused size must not get as far as the control's port layer.
            EXPECT_TRUE(FControl->Take().isEmpty());
        } else {
            EXPECT_EQ(FControl->Take(), QStringList{QStringLiteral("PortFontSize %1").arg(testCase.Value)});
        }
    }
    // A port layer that fails keeps the frame going; the failure is only logged.
    FControl->FailPortFontSize = true;
    // 13 lies within the limits, so no message box opens and no answer is arranged.
    EXPECT_NO_THROW(FFrame->SetPortFontSize(13));
    // The new size is kept even though the layer did not take it.
    EXPECT_EQ(FFrame->PortFontSize(), 13);
}

TEST_F(DistanceMapFrame, GlobeStateReportsTheCornersForTheMapType)
{
    // The reported width and height are those of the frame widget, so they are fixed here.
    FFrame->resize(640, 480);
    FControl->AltitudeValue = 3000000;
    // Only the Mercator projection asks for its corners with "me". The Cartesian and the spherical
    // one both use "ca".
    const struct
    {
        const char *MapType;
        const char *Text;
    } cases[] = {{"TMercatorPrj", "me"}, {"TCartesianPrj", "ca"}, {"TSphericalPrj", "ca"}};
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.MapType);
        FControl->MapTypeValue = QString::fromLatin1(testCase.MapType);
        const TvyrGlobeState state = FFrame->GetGlobeState();
        EXPECT_EQ(state.Width, 640);
        EXPECT_EQ(state.Height, 480);
        EXPECT_EQ(state.Altitude, 3000000);
        // The test sets no corners or centre itself; these numbers are the recording control's
        // answers, which the frame has to pass on in the right fields.
        EXPECT_EQ(double(state.Center.Latitude), 52.0);
        EXPECT_EQ(double(state.LeftTop.Longitude), -10.0);
        EXPECT_EQ(double(state.RightBottom.Latitude), 40.0);
        const QString text = QString::fromLatin1(testCase.Text);
        // Each corner is asked for once per state, the left top before the right bottom.
        EXPECT_EQ(FControl->Take(),
                  (QStringList{QStringLiteral("LeftTop ") + text, QStringLiteral("RightBottom ") + text}));
    }
}

// Calls the frame's plain view operations one after another and compares the whole record, so an
// operation that sent an extra call would be noticed.
TEST_F(DistanceMapFrame, ViewOperationsGoToTheControl)
{
    TvyrCustomPort custom;
    custom.Position = TGeoPoint{103.5, 1.25};
    FFrame->ZoomToAllRoutes();
    FFrame->ZoomToSelectedPorts();
    FFrame->FocusWayPoint(custom);
    FFrame->FocusPoint(TGeoPoint{7.0, 8.0});
    FFrame->ClearRPSelection();
    FFrame->SetAltitude(450000);
    FFrame->DrawFreeRoutePoints({TvyrCoordinates{1.0, 2.0, 0.0}, TvyrCoordinates{3.0, 4.0, 0.0}});
    // Zooming to the routes passes an empty layer name, and zooming to the ports passes
    // "SelectedPorts". FocusWayPoint and FocusPoint both end in the control's FocusWayPoint with
    // number 0, and here the longitude comes first, unlike in MoveTo. The free route is handed
    // over point by point.
    EXPECT_EQ(FControl->Take(),
              (QStringList{QStringLiteral("ZoomToRoutes "), QStringLiteral("ZoomToRoutes SelectedPorts"),
                           QStringLiteral("FocusWayPoint 0 103.5 1.25"), QStringLiteral("FocusWayPoint 0 7 8"),
                           QStringLiteral("ClearSelectRoutingPoints"), QStringLiteral("SetGlbeViewForAltitude"),
                           QStringLiteral("AddFreeRoutePoint 1 2"), QStringLiteral("AddFreeRoutePoint 3 4")}));
    EXPECT_EQ(FControl->AltitudeValue, 450000);
    EXPECT_TRUE(FFrame->FreeRouteMode()) << "a fresh measuring route is open";
}

TEST_F(DistanceMapFrame, DrawnRouteAndSelectedPortsReplaceTheLastOnes)
{
    // One leg with three way points and one routing point. These are the counts 3 and 1 that
    // appear in the recorded drawing calls.
    _DISTANCE_DATA leg;
    leg.WayPoints.resize(3);
    TmtrRoutingPoint dover;
    dover.Name = QStringLiteral("Dover Strait (RP)");
    leg.RoutingPointArray = {dover};
    // The same leg is passed twice to show that the old line and routing points are cleared once,
    // before the first leg. Clearing before each leg would wipe out the leg just drawn.
    FFrame->DrawDistanceData({leg, leg});
    EXPECT_EQ(FControl->Take(),
              (QStringList{QStringLiteral("ClearRouteLine"), QStringLiteral("ClearLayer RoutingPoints"),
                           QStringLiteral("DrawLines 3 #d55625 2 0 1"),
                           QStringLiteral("DrawRoutingPoints 1 RoutingPoints Dover Strait (RP)"),
                           QStringLiteral("DrawLines 3 #d55625 2 0 1"),
                           QStringLiteral("DrawRoutingPoints 1 RoutingPoints Dover Strait (RP)")}));

    const PPTD_PORT rotterdam = Port("Rotterdam");
    // The area stands between two entries that have a position, so the test also shows that it is
    // skipped without stopping the entries after it.
    const TvyPortDataArray ports = {std::make_shared<TvyPortData>(rotterdam),
                                    std::make_shared<TvyPortData>(QStringLiteral("Baltic Sea")),
                                    std::make_shared<TvyPortData>(TvyrCoordinates{4.25, 52.5, 0.0})};
    FFrame->SetSelectedPorts(ports);
    const QStringList first = FControl->Take();
    ASSERT_EQ(first.size(), 2) << "an area has no mark";
    // Only the start of the text is compared, and without regard to case, so the test does not
    // depend on how the installed file spells the port name.
    EXPECT_TRUE(first[0].startsWith(QStringLiteral("AddSelectedPort ROTTERDAM"), Qt::CaseInsensitive))
        << first[0].toStdString();
    // An empty selection still has to remove the marks of the previous one. The frame must have
    // kept their numbers, 1 and 2, to delete them.
    FFrame->SetSelectedPorts({});
    EXPECT_EQ(FControl->Take(),
              (QStringList{QStringLiteral("DeleteSelectedPort 1"), QStringLiteral("DeleteSelectedPort 2")}));
}

TEST_F(DistanceMapFrame, InitGlobeSetsEveryFileInItsOrderThenStartsTheECAIndex)
{
    // Both objects are local and end before the fixture's members do, so the frame, which holds on
    // to the index, has to be reset inside the test.
    TmtPGNFile areas;
    TmtPTDSECAIndex index;
    FFrame->InitGlobe(&areas, &InstalledPorts(), &index);
    // The map files are expected in the folder of the installed port file, so the paths are built
    // from there and not from the working directory.
    const QDir folder = QFileInfo(TmtPTDFileUpdate::InstalledFilePath()).absoluteDir();
    QStringList expected{QStringLiteral("ProductKey Software\\Halvex\\Distance"), QStringLiteral("SECAPolygons"),
                         QStringLiteral("PTDSECAIndex")};
    // The position in this array is the number that the record gives to the file: llz.dat is 0 and
    // polar.pgn is 20. Moving an entry changes the expected numbers of those after it.
    const char *files[] = {"llz.dat",           "piracy.pgn",       "seca2.pgn",
                           "localeca.pgn",      "localeca2.pgn",    "jwc.pgn",
                           "erz.pgn",           "hra.pgn",          "woa.pgn",
                           "layers/ocean.shp",  "iwl.pgn",          "inl.pgn",
                           "jwcsafe.pgn",       "layers/world.shp", "layers/antarctica.shp",
                           "layers/rivers.shp", "layers/Lakes.shp", "layers/secainusa.shp",
                           "inlinusa.pgn",      "iwlinusa.pgn",     "polar.pgn"};
    int number = 0;
    for (const char *file : files)
        expected << QStringLiteral("File %1 %2").arg(number++).arg(folder.filePath(QString::fromLatin1(file)));
    expected << QStringLiteral("ActivateDistanceLayers") << QStringLiteral("PTDFile");
    // The comparison also fixes the order around the files: product key, SECA polygons and index
    // come before them, the activation of the layers and the port file after them.
    EXPECT_EQ(FControl->Take(), expected);
    EXPECT_EQ(index.PTDFile(), &InstalledPorts());
    EXPECT_EQ(index.PGNFile(), &areas);
    ASSERT_TRUE(index.OnIndexingComplete) << "the index redraws the port marks when done";
    // The handler is called by hand, so the redraw is checked without waiting for an indexing run
    // to finish.
    index.OnIndexingComplete(&index);
    EXPECT_EQ(FControl->Take(), QStringList{QStringLiteral("RedrawSECAPort")});
    // The frame lets go of the index before the index goes.
    FFrame.reset();
    // A handler left behind would lead the index into a frame that no longer exists.
    EXPECT_FALSE(index.OnIndexingComplete);
}

namespace {

// 5 January 2027, 03:30 UTC.
delphi::TDateTime WeatherTime()
{
    // The time is given in UTC, so the expected texts do not depend on the time zone of the
    // machine. The tests derive theirs from 03:30 by adding the option's offset.
    return delphi::FromQDateTime(QDateTime(QDate(2027, 1, 5), QTime(3, 30), Qt::UTC));
}

// Builds a vessel point with a fixed position and a fixed next point, longitude first in both. The
// tests vary what decides the drawing: the kind of point, whether it lies at anchor, and the time.
TvyrVesselPoint VesselPoint(TvyeVesselPointType AType, bool AIsAnchor, delphi::TDateTime ATime)
{
    TvyrVesselPoint point;
    point.Position = TGeoPoint{72.5, 10.25};
    point.ToPoint = TGeoPoint{79.75, 6.5};
    point.Time = ATime;
    point.IsAnchor = AIsAnchor;
    point.PointType = AType;
    return point;
}

// The user's locale and the option's time zone for the test's times, as they were afterwards.
class WeatherClock
{
public:
    // Replaces two settings of the whole process. The old values are already stored when this body
    // runs, because members are initialised before it.
    WeatherClock(const QLocale &ALocale, double ATimeZoneGMT)
    {
        QLocale::setDefault(ALocale);
        TvyOption::GetInstance().SetTimeZoneGMT(ATimeZoneGMT);
    }
    // Runs also when a failed assertion leaves the test early, so later tests do not inherit the
    // locale or the time zone.
    ~WeatherClock()
    {
        QLocale::setDefault(FLocale);
        TvyOption::GetInstance().SetTimeZoneGMT(FTimeZoneGMT);
    }
    // A copy would restore the settings a second time, possibly while the original is still meant
    // to be in force.
    WeatherClock(const WeatherClock &) = delete;
    WeatherClock &operator=(const WeatherClock &) = delete;

private:
    // A default-constructed QLocale takes the current default locale, so this stores the one in
    // force before the constructor changes it.
    const QLocale FLocale;
    const double FTimeZoneGMT = TvyOption::GetInstance().TimeZoneGMT();
};

} // namespace

// Compares the complete call sequence for each kind of vessel. The first four cases must draw and
// report true; the last two have no usable time and must report false without touching the map.
TEST_F(DistanceMapFrame, WeatherVesselIsTheTurnedGlyphPairUnderWayAndAnAnchorInPort)
{
    const WeatherClock clock(QLocale(QLocale::English, QLocale::UnitedKingdom), 9.0);
    // The recording control gives this as the direction angle. Outline and body must both carry
    // it, since a body turned differently would not fit its outline.
    FControl->Angle = -450;
    const QString at = QStringLiteral("VesselForWeahter 72.5 10.25");
    // 03:30 UTC plus nine hours is 12:30 on the same day, written day first for the United
    // Kingdom. The record shows the line break at the start of the label as escaped characters.
    const QString label = QStringLiteral("[\\r\\n05/01/2027 12:30:00 (GMT+09:00)]");
    const QString labelFont = QStringLiteral("Roboto 10 1 px #800000 0");
    const QString angle = QStringLiteral("DirectionAngle 72.5 10.25 79.75 6.5");
    // The outline: black, larger, its label not placed; the body in the
    // vessel's colour with the label below.
    const auto glyphs = [&](int AGlyph, const char *AColor) {
        return QStringList{
            angle,
            QStringLiteral("DrawSymbolPoint %1 hxsSymbol 20 0 px #000000 -450 %2 glyph %3 align %4 label %5")
                .arg(at, label)
                .arg(AGlyph)
                .arg(int(TTitleAlignment::taNone))
                .arg(labelFont),
            QStringLiteral("DrawSymbolPoint %1 hxsSymbol 16 0 px %2 -450 %3 glyph %4 align %5 label %6")
                .arg(at, QLatin1String(AColor), label)
                .arg(AGlyph)
                .arg(int(TTitleAlignment::taBottom))
                .arg(labelFont),
            QStringLiteral("RedrawLayers")};
    };
    // An anchor is a single picture with the same label and font. No direction angle is asked for,
    // because a vessel in port is not turned.
    const auto anchor = [&](const char *APicture) {
        return QStringList{
            QStringLiteral("DrawPicturePoint %1 %2 %3 %4").arg(at, QLatin1String(APicture), label, labelFont),
            QStringLiteral("RedrawLayers")};
    };
    const delphi::TDateTime time = WeatherTime();
    const struct
    {
        const char *Name;
        TvyrVesselPoint Point;
        bool Drawn;
        QStringList Calls;
    } cases[] = {
        {"current, under way", VesselPoint(vyevptCurrent, false, time), true, glyphs(97, "#7abc03")},
        {"forecast, under way", VesselPoint(vyevptForecast, false, time), true, glyphs(98, "#47b6cd")},
        // The current position in port takes the forecast anchor, and the forecast the plain one.
        {"current, in port", VesselPoint(vyevptCurrent, true, time), true, anchor("ForecastAnchor")},
        {"forecast, in port", VesselPoint(vyevptForecast, true, time), true, anchor("Anchor")},
        {"no time", VesselPoint(vyevptCurrent, false, 0.0), false, {}},
        {"a time before 1899", VesselPoint(vyevptForecast, true, -1.0), false, {}},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.Name);
        // The return value is checked together with the calls, because the caller learns from it
        // whether a vessel is on the map.
        EXPECT_EQ(FFrame->DrawWeatherVessel(testCase.Point), testCase.Drawn);
        EXPECT_EQ(FControl->Take(), testCase.Calls);
    }

    FFrame->DeleteWeatherVessel();
    EXPECT_EQ(FControl->Take(), QStringList{QStringLiteral("DeleteVesselForWeatherOnDistance")});
}

// Makes every point fail on the control and checks that the frame stops at the first failure,
// reports false and does not redraw.
TEST_F(DistanceMapFrame, WeatherVesselTheMapCouldNotDrawIsNotReportedAsDrawn)
{
    FControl->FailPoints = true;
    for (const bool anchored : {false, true}) {
        SCOPED_TRACE(anchored);
        EXPECT_FALSE(FFrame->DrawWeatherVessel(VesselPoint(vyevptCurrent, anchored, WeatherTime())));
        const QStringList calls = FControl->Take();
        EXPECT_FALSE(calls.contains(QStringLiteral("RedrawLayers")));
        // Under way, the outline is tried once and its failure ends the drawing before the body.
        // At anchor no symbol is tried at all, as that vessel is a picture.
        EXPECT_EQ(calls.filter(QStringLiteral("DrawSymbolPoint")).size(), anchored ? 0 : 1)
            << "no body over an outline that is not there";
    }
}

// A locale whose short date names the month (the C locale's does) is written
// by the locale itself: the program's date-time patterns refuse month names.
TEST_F(DistanceMapFrame, WeatherTimesAreInTheUsersDateFormatAndTheOptionsTimeZone)
{
    // The offsets move the same moment to different times and days: 03:30 less eleven hours is
    // 16:30 on 4 January, and 03:30 plus five and a half hours is 09:00. The option writes hours
    // and minutes as a decimal number, so 5.30 means 5 hours 30 minutes.
    const struct
    {
        const char *Name;
        QLocale Locale;
        double TimeZoneGMT;
        const char *Text;
    } cases[] = {
        {"C", QLocale::c(), 0.0, "5 Jan 2027 03:30:00 (GMT)"},
        {"United States, 11 hours behind", QLocale(QLocale::English, QLocale::UnitedStates), -11.0,
         "1/4/27 16:30:00 (GMT-11:00)"},
        {"Japan, half an hour off the hour", QLocale(QLocale::Japanese, QLocale::Japan), 5.30,
         "2027/01/05 09:00:00 (GMT+05:30)"},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.Name);
        // Created inside the loop, so the earlier locale and time zone are back before the next
        // case begins.
        const WeatherClock clock(testCase.Locale, testCase.TimeZoneGMT);
        const QString text = QString::fromUtf8(testCase.Text);
        // The position and the small picture are only fillers; this case reads nothing but the
        // forecast label.
        FFrame->ShowWeather(TGeoPointEx{}, QImage(4, 4, QImage::Format_ARGB32), WeatherTime());
        EXPECT_EQ(FFrame->WeatherForecastLabel().text(), QStringLiteral("Forecast : ") + text);
        EXPECT_TRUE(FFrame->DrawWeatherVessel(VesselPoint(vyevptCurrent, true, WeatherTime())));
        // The filter leaves out the calls made by ShowWeather and the redraw. An anchored vessel
        // is used because it has one labelled call, where a vessel under way has two.
        const QStringList calls = FControl->Take().filter(QStringLiteral("DrawPicturePoint"));
        ASSERT_EQ(calls.size(), 1);
        EXPECT_TRUE(calls[0].contains(QStringLiteral("[\\r\\n") + text + QLatin1Char(']'))) << calls[0].toStdString();
    }
}

// The weather vessel on the program's own map control: the glyph pairs and
// anchors of both kinds land on "VesselForWeahter" as points of the
// control, show on the map, and go with DeleteWeatherVessel.
class DistanceMapFrameOnTheMap : public ::testing::Test
{
protected:
    const TemporaryHome FHome;
};

// Follows four vessels from the layer's objects and presenters to the pixels of the grabbed
// window, and then checks that deleting them empties each place where they were kept.
TEST_F(DistanceMapFrameOnTheMap, WeatherVesselsShowOnTheMapAndGoWithTheirLayer)
{
    const WeatherClock clock(QLocale(QLocale::English, QLocale::UnitedKingdom), 5.30);
    TvyDistanceMapFrame frame;
    // The frame is created without a control and makes its own. The cast to a reference throws if
    // that is not a TvyGlobeMapControl, which ends the test at once.
    auto &control = dynamic_cast<TvyGlobeMapControl &>(frame.Globe());
    TkrGlobe &globe = control.Globe();
    // Only the country shapes are loaded, and the file is set before the layers are activated, in
    // the same order as InitGlobe uses.
    control.SetLayerFile(TvyMapFile::Country, InstalledFile(QStringLiteral("layers/world.shp")));
    control.ActivateDistanceLayers();
    frame.resize(760, 460);
    // SetCenter takes the latitude first, whereas the TGeoPoint values below take the longitude
    // first.
    frame.SetCenter(8.0, 76.0);
    frame.SetAltitude(600000);
    frame.show();
    // The window must really be on the screen before positions are turned into pixels and the
    // picture is taken.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    // Under way off the Malabar coast towards Sri Lanka; in port at Colombo
    // and at Kochi.
    TvyrVesselPoint current = VesselPoint(vyevptCurrent, false, WeatherTime());
    // Times count in days, so 1.5 is a day and a half later.
    TvyrVesselPoint forecast = VesselPoint(vyevptForecast, false, WeatherTime() + 1.5);
    forecast.Position = TGeoPoint{78.0, 5.5};
    forecast.ToPoint = TGeoPoint{81.0, 6.0};
    TvyrVesselPoint colombo = VesselPoint(vyevptForecast, true, WeatherTime() + 2.0);
    colombo.Position = TGeoPoint{79.85, 6.95};
    TvyrVesselPoint kochi = VesselPoint(vyevptCurrent, true, WeatherTime());
    kochi.Position = TGeoPoint{76.25, 9.97};
    // The drawing order fixes the object numbers used below: 0 and 1 are outline and body of the
    // current vessel, 2 and 3 those of the forecast, 4 is the anchor at Colombo and 5 the one at
    // Kochi.
    for (const TvyrVesselPoint &point : {current, forecast, colombo, kochi})
        EXPECT_TRUE(frame.DrawWeatherVessel(point));

    TAtlasLayer *layer = globe.GetLayer(QStringLiteral("VesselForWeahter"));
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->Objects().Count(), 6) << "two glyphs for each vessel under way, one anchor for each in port";
    int points = 0;
    // The dictionary holds the points of the whole globe, so only those on this layer are counted.
    for (const auto &[id, point] : globe.PointDictionary())
        points += point.LayerName == QStringLiteral("VesselForWeahter") ? 1 : 0;
    EXPECT_EQ(points, 6);
    std::vector<const TPointPresenter *> presenters;
    for (std::int32_t index = 0; index < layer->Objects().Count(); ++index) {
        // The presenter is found through the ID its object carries, and the list keeps the object
        // order. The cast gives null for any other kind of presenter, which the assertion below
        // catches.
        presenters.push_back(dynamic_cast<const TPointPresenter *>(
            layer->Presenters().ByID(layer->Objects().GetObject(index).PresenterID(), false)));
        ASSERT_NE(presenters.back(), nullptr) << index;
    }
    // The current vessel's body points from its position towards its next point.
    const TPointPresenter &body = *presenters[1];
    EXPECT_EQ(body.SymbolIndex(), mtGlobePointPictures::SymbolVessel);
    // TColor keeps red in its lowest byte, so 0x03BC7A is the same green as #7abc03: red 7A, green
    // BC, blue 03.
    EXPECT_EQ(body.PointFont().FontColor(), TColor(0x03BC7A));
    // The angle has to equal what the globe works out for the same two points in the current view,
    // so the centre and altitude set above influence it.
    EXPECT_EQ(body.PointFont().FontAngle(), globe.GetCPVoyageAngle(72.5, 10.25, 79.75, 6.5));
    EXPECT_LT(body.PointFont().FontAngle(), -900) << "turned right and down the screen";
    EXPECT_EQ(layer->Objects().GetObject(1).Title(), QStringLiteral("\r\n05/01/2027 09:00:00 (GMT+05:30)"));
    EXPECT_EQ(presenters[3]->SymbolIndex(), mtGlobePointPictures::SymbolForecastPosition);
    for (const std::size_t anchor : {4u, 5u}) {
        ASSERT_NE(presenters[anchor]->Image(), nullptr);
        EXPECT_EQ(presenters[anchor]->Image()->size(), mtGlobePointPictures::AnchorSize);
    }
    EXPECT_EQ(*presenters[4]->Image(), mtGlobePointPictures::Anchor()) << "the forecast in port";
    EXPECT_EQ(*presenters[5]->Image(), mtGlobePointPictures::ForecastAnchor()) << "the current position in port";

    // Lets pending paint and layout events run before the window is grabbed.
    QCoreApplication::processEvents();
    const QImage picture = frame.grab().toImage();
    SaveScreenshot(frame, QStringLiteral("distance-map-weather-vessel"));
    // The current vessel's green shows around its position.
    const QPoint centre = globe.mapTo(&frame, globe.PointToXY(current.Position));
    int green = 0;
    // Searches a square of 17 by 17 pixels around the position. Each colour part may differ by up
    // to 23, because smoothed edges mix the green with its surroundings, and more than ten hits
    // are needed so that a stray pixel does not count as a vessel.
    for (int y = centre.y() - 8; y <= centre.y() + 8; ++y)
        for (int x = centre.x() - 8; x <= centre.x() + 8; ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            green += std::abs(pixel.red() - 0x7A) < 24 && std::abs(pixel.green() - 0xBC) < 24
                             && std::abs(pixel.blue() - 0x03) < 24
                         ? 1
                         : 0;
        }
    EXPECT_GT(green, 10) << "the vessel is drawn at its position";

    // The frame's map carries the marks of its working layers, as the view gives them.
    for (const char *name : {"PortClass1", "SelectedPorts", "RoutingPoints", "WayPoints"}) {
        const auto *marks = dynamic_cast<const TPointPresenter *>(globe.GetPresenter(QString::fromLatin1(name)));
        ASSERT_NE(marks, nullptr) << name;
        EXPECT_NE(marks->Image(), nullptr) << name;
    }

    frame.DeleteWeatherVessel();
    // The layer pointer is still used after the deletion, so DeleteWeatherVessel must empty the
    // layer and not remove it.
    EXPECT_EQ(layer->Objects().Count(), 0);
    EXPECT_EQ(layer->Presenters().Count(), 0);
    // The points must leave the control's own dictionary as well, or it would keep entries for
    // objects that are gone.
    for (const auto &[id, point] : globe.PointDictionary())
        EXPECT_NE(point.LayerName, QStringLiteral("VesselForWeahter")) << id;
    frame.hide();
}
