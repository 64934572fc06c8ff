// The distance map frame against a recording map control: how the control's
// events become view events, the skip-once rule of a Ctrl+click, MoveTo by
// entry kind, the option table, edit-route mode, the port font size and the
// start-up set-up.

#include "InstalledPorts.h"
#include "ModalAnswer.h"
#include "RecordingMapControl.h"
#include "TemporaryHome.h"

#include "mtMsgBox.h"
#include "mtPGNFile.h"
#include "mtPTDFileUpdate.h"
#include "mtPTDSECAIndex.h"
#include "vyDistanceMapFrame.h"
#include "vyOption.h"
#include "vyPanel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

class DistanceMapFrame : public ::testing::Test
{
protected:
    DistanceMapFrame()
    {
        auto control = std::make_unique<RecordingMapControl>();
        FControl = control.get();
        FFrame = std::make_unique<TvyDistanceMapFrame>(nullptr, std::move(control));
        FFrame->SetOnPortSelect([this](IvyDistanceMapView *ASender, const std::shared_ptr<IvyPortData> &APort) {
            EXPECT_EQ(ASender, FFrame.get());
            FSelected.push_back(APort);
        });
    }
    ~DistanceMapFrame() override
    {
        FFrame.reset();
        TvyOption::GetInstance().SetViewINLIWL(vyeiitNone);
    }

    static PPTD_PORT Port(const char *AName) { return InstalledPorts().GetPort(QString::fromLatin1(AName)); }

    const TemporaryHome FHome;
    RecordingMapControl *FControl = nullptr;
    std::unique_ptr<TvyDistanceMapFrame> FFrame;
    std::vector<std::shared_ptr<IvyPortData>> FSelected;
};

TEST_F(DistanceMapFrame, MapEventsBecomeTheViewEventsWithTheirArguments)
{
    const PPTD_PORT rotterdam = Port("Rotterdam");
    ASSERT_NE(rotterdam, nullptr);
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
    ASSERT_TRUE(FControl->OnWayPointMoved) << "the way-point event is the control's own";
    FControl->OnWayPointMoved(moved);
    FControl->OnCoordinates(QStringLiteral("51 55.0N"), QStringLiteral("004 29.0E"), 12000);
    // A press makes the frame's panel a control parent.
    TvyPanel panel;
    FFrame->setParent(&panel);
    panel.SetExStyle(TvyPanel::kCompositedStyle);
    FControl->OnMouseDown();
    EXPECT_EQ(panel.ExStyle(), 0x00010000u);
    FFrame->setParent(nullptr);
    EXPECT_EQ(
        raised,
        (QStringList{QStringLiteral("RoutingPointClick %1").arg(id), QStringLiteral("PortInfo %1").arg(id),
                     QStringLiteral("AntiPiracy"), QStringLiteral("AddWayPoint"), QStringLiteral("DeleteWayPoint 4"),
                     QStringLiteral("WayPointMoved 9"), QStringLiteral("Cursor 51 55.0N 004 29.0E 12000")}));
    EXPECT_TRUE(FFrame->GetOnWayPointMoved());
    FFrame->SetOnWayPointMoved(nullptr);
    EXPECT_FALSE(FControl->OnWayPointMoved) << "clearing the view's event clears the control's";

    FControl->OnSelectPortClick(rotterdam);
    FControl->OnCtrlClick(4.25, 52.5);
    ASSERT_EQ(FSelected.size(), 2u);
    EXPECT_EQ(FSelected[0]->GetPortType(), vyeptPort);
    EXPECT_EQ(FSelected[0]->GetPort(), rotterdam);
    EXPECT_EQ(FSelected[1]->GetPortType(), vyeptCoordinates);
    EXPECT_EQ(FSelected[1]->GetCoordinates(), (TvyrCoordinates{4.25, 52.5, 0.0}));
}

TEST_F(DistanceMapFrame, CtrlClickSkipsTheNextMoveOnceAndAnAreaLeavesTheRuleAlone)
{
    const auto coordinates = std::make_shared<TvyPortData>(TvyrCoordinates{4.25, 52.5, 0.0});
    const auto area = std::make_shared<TvyPortData>(QStringLiteral("North Sea"));
    FControl->OnCtrlClick(4.25, 52.5);
    EXPECT_FALSE(FFrame->AllowLocatePoint());
    FControl->Take();

    FFrame->MoveTo(area);
    EXPECT_FALSE(FFrame->AllowLocatePoint()) << "an area changes nothing";
    FFrame->MoveTo(std::shared_ptr<IvyPortData>());
    EXPECT_FALSE(FFrame->AllowLocatePoint()) << "nor does no entry";
    FFrame->MoveTo(coordinates);
    EXPECT_TRUE(FControl->Take().isEmpty()) << "the position added by Ctrl+click is not centred";
    EXPECT_TRUE(FFrame->AllowLocatePoint());
    FFrame->MoveTo(coordinates);
    EXPECT_EQ(FControl->Take(), QStringList{QStringLiteral("MoveTo 52.5 4.25")});

    // The position overload obeys the same rule, and a port click lifts it.
    FControl->OnCtrlClick(1.0, 2.0);
    FFrame->MoveTo(TGeoPoint{10.0, 20.0});
    FControl->OnCtrlClick(1.0, 2.0);
    FControl->OnSelectPortClick(Port("Rotterdam"));
    FFrame->MoveTo(TGeoPoint{10.0, 20.0});
    EXPECT_EQ(FControl->Take(), QStringList{QStringLiteral("MoveTo 20 10")});
}

TEST_F(DistanceMapFrame, MoveToTakesThePositionOfEachKind)
{
    const PPTD_PORT singapore = Port("Singapore");
    ASSERT_NE(singapore, nullptr);
    TvyrCustomPort custom;
    custom.ID = 5;
    custom.PortName = QStringLiteral("Berth 5");
    custom.Position = TGeoPoint{103.5, 1.25};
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
        EXPECT_EQ(FControl->Take(), testCase.Calls);
    }
}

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
    option.SetShowIceLine(true);
    FFrame->RefreshMapOption(table);
    EXPECT_TRUE(FControl->Switches[TvyMapSwitch::ChinaLocalECA]);
    EXPECT_TRUE(FControl->Take().isEmpty());
    option.SetShowLocalECAArea(false);
    FFrame->RefreshMapOption(table);
    EXPECT_FALSE(FControl->Switches[TvyMapSwitch::ChinaLocalECA]);
}

TEST_F(DistanceMapFrame, ViewINLIWLShowsOneOrNeitherAndAnyOtherValueLeavesBoth)
{
    TvyOption &option = TvyOption::GetInstance();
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
        option.SetViewINLIWL(TvyeINLIWLType(testCase.Value));
        FFrame->RefreshMapOption(TvyPortTableOptions());
        EXPECT_EQ(FControl->Switches[TvyMapSwitch::INL], testCase.INL);
        EXPECT_EQ(FControl->Switches[TvyMapSwitch::IWL], testCase.IWL);
    }
}

TEST_F(DistanceMapFrame, EditRouteModeHidesTheECAStretchesAndItsEndIsRaised)
{
    int ended = 0;
    FFrame->SetOnEndEditRoute([&](IvyDistanceMapView *) { ++ended; });
    FFrame->SetEditRouteMode(true);
    EXPECT_TRUE(FFrame->EditRouteMode());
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
        if (testCase.Message)
            AnswerNextModal<TmtMsgBoxForm>([&](TmtMsgBoxForm &ABox) {
                shown = ABox.BodyText();
                ABox.reject();
            });
        FFrame->SetPortFontSize(testCase.Value);
        EXPECT_EQ(FFrame->PortFontSize(), testCase.Stored);
        if (testCase.Message) {
            EXPECT_EQ(shown, QString::fromLatin1(testCase.Message));
            EXPECT_TRUE(FControl->Take().isEmpty());
        } else {
            EXPECT_EQ(FControl->Take(), QStringList{QStringLiteral("PortFontSize %1").arg(testCase.Value)});
        }
    }
    // A port layer that fails keeps the frame going; the failure is only logged.
    FControl->FailPortFontSize = true;
    EXPECT_NO_THROW(FFrame->SetPortFontSize(13));
    EXPECT_EQ(FFrame->PortFontSize(), 13);
}

TEST_F(DistanceMapFrame, GlobeStateReportsTheCornersForTheMapType)
{
    FFrame->resize(640, 480);
    FControl->AltitudeValue = 3000000;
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
        EXPECT_EQ(double(state.Center.Latitude), 52.0);
        EXPECT_EQ(double(state.LeftTop.Longitude), -10.0);
        EXPECT_EQ(double(state.RightBottom.Latitude), 40.0);
        const QString text = QString::fromLatin1(testCase.Text);
        EXPECT_EQ(FControl->Take(),
                  (QStringList{QStringLiteral("LeftTop ") + text, QStringLiteral("RightBottom ") + text}));
    }
}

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
    _DISTANCE_DATA leg;
    leg.WayPoints.resize(3);
    TmtrRoutingPoint dover;
    dover.Name = QStringLiteral("Dover Strait (RP)");
    leg.RoutingPointArray = {dover};
    FFrame->DrawDistanceData({leg, leg});
    EXPECT_EQ(FControl->Take(),
              (QStringList{QStringLiteral("ClearRouteLine"), QStringLiteral("ClearLayer RoutingPoints"),
                           QStringLiteral("DrawLines 3 #d55625 2 0 1"),
                           QStringLiteral("DrawRoutingPoints 1 RoutingPoints Dover Strait (RP)"),
                           QStringLiteral("DrawLines 3 #d55625 2 0 1"),
                           QStringLiteral("DrawRoutingPoints 1 RoutingPoints Dover Strait (RP)")}));

    const PPTD_PORT rotterdam = Port("Rotterdam");
    const TvyPortDataArray ports = {std::make_shared<TvyPortData>(rotterdam),
                                    std::make_shared<TvyPortData>(QStringLiteral("Baltic Sea")),
                                    std::make_shared<TvyPortData>(TvyrCoordinates{4.25, 52.5, 0.0})};
    FFrame->SetSelectedPorts(ports);
    const QStringList first = FControl->Take();
    ASSERT_EQ(first.size(), 2) << "an area has no mark";
    EXPECT_TRUE(first[0].startsWith(QStringLiteral("AddSelectedPort ROTTERDAM"), Qt::CaseInsensitive))
        << first[0].toStdString();
    FFrame->SetSelectedPorts({});
    EXPECT_EQ(FControl->Take(),
              (QStringList{QStringLiteral("DeleteSelectedPort 1"), QStringLiteral("DeleteSelectedPort 2")}));
}

TEST_F(DistanceMapFrame, InitGlobeSetsEveryFileInItsOrderThenStartsTheECAIndex)
{
    TmtPGNFile areas;
    TmtPTDSECAIndex index;
    FFrame->InitGlobe(&areas, &InstalledPorts(), &index);
    const QDir folder = QFileInfo(TmtPTDFileUpdate::InstalledFilePath()).absoluteDir();
    QStringList expected{QStringLiteral("ProductKey Software\\Halvex\\Distance"), QStringLiteral("SECAPolygons"),
                         QStringLiteral("PTDSECAIndex")};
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
    EXPECT_EQ(FControl->Take(), expected);
    EXPECT_EQ(index.PTDFile(), &InstalledPorts());
    EXPECT_EQ(index.PGNFile(), &areas);
    ASSERT_TRUE(index.OnIndexingComplete) << "the index redraws the port marks when done";
    index.OnIndexingComplete(&index);
    EXPECT_EQ(FControl->Take(), QStringList{QStringLiteral("RedrawSECAPort")});
    // The frame lets go of the index before the index goes.
    FFrame.reset();
    EXPECT_FALSE(index.OnIndexingComplete);
}
