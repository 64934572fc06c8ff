// The map control under the mouse: panning by the edge band, the pointer
// position, Ctrl+click, the click tolerance, dragging way points, the popup
// menus and the hover hints.

#include "MouseFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "mtGlobeCalcUtil.h"
#include "mtGlobeViewOptions.h"
#include "mtTypesForGEO.h"

using namespace mousetest;

namespace {

// Finds the action by its object name rather than its shown text, since the texts change with the
// port and the mode. Hidden actions are found as well, which lets a test check that an item is not
// offered.
QAction &MenuItem(const QMenu &AMenu, const char *AName)
{
    auto *action = AMenu.findChild<QAction *>(QString::fromLatin1(AName));
    EXPECT_NE(action, nullptr) << AName;
    return *action;
}

using MouseMap = MouseMapFixture;

} // namespace

// Each case presses at one pixel, reads the map centre at once, then drags to the middle and looks
// whether the centre moved again. The pan is therefore tied to the press itself, and the drag to
// what the press started.
TEST_F(MouseMap, EdgeBandPansByHalfAStepAndStartsNoDrag)
{
    struct Case
    {
        // At is in pixels of the control; East and North are the centre expected right after the
        // press, in degrees.
        QPoint At;
        double East;
        double North;
    };
    // The cases sit on both sides of each border. On the 720 by 360 control, x of 24 and 696 pan
    // while 25 and 695 do not; for y the pairs are 24 and 25, 335 and 336. A pan of 7.5 degrees is
    // 15 pixels here.
    const Case cases[] = {
        {{24, 180}, -7.5, 0}, {{25, 180}, 0, 0}, {{695, 180}, 0, 0}, {{696, 180}, 7.5, 0},
        {{360, 24}, 0, 7.5},  {{360, 25}, 0, 0}, {{360, 335}, 0, 0}, {{360, 336}, 0, -7.5},
    };
    TAtlasProjection &projection = FGlobe->Projection();
    for (const Case &c : cases) {
        // Earlier pans and drags leave the centre displaced, so each case sets it back to 0, 0;
        // the expected values are absolute and not relative to the case before.
        projection.SetCenterLongitude(0);
        projection.SetCenterLatitude(0);
        Press(c.At);
        // One pixel is half a degree at this scale, so 0.51 allows an error of one pixel and no
        // more.
        EXPECT_NEAR(static_cast<double>(projection.CenterLongitude()), c.East, 0.51) << c.At.x() << "," << c.At.y();
        EXPECT_NEAR(static_cast<double>(projection.CenterLatitude()), c.North, 0.51) << c.At.x() << "," << c.At.y();
        const bool panned = c.East != 0 || c.North != 0;
        DragTo(QPoint(360, 180));
        Release(QPoint(360, 180));
        // Measured against the centre expected after the press, so the pan itself does not count
        // as movement. A press at (25, 180) dragged to (360, 180) covers 335 pixels, far more than
        // the one degree asked for here.
        const bool moved = std::abs(static_cast<double>(projection.CenterLongitude()) - c.East) > 1
                           || std::abs(static_cast<double>(projection.CenterLatitude()) - c.North) > 1;
        EXPECT_EQ(moved, !panned) << "a press in the band starts no drag; outside it the drag turns the map "
                                  << c.At.x() << "," << c.At.y();
    }
}

TEST_F(MouseMap, PointerPositionAsTextAndCtrlClickReportsTheLastOne)
{
    QString latitude, longitude;
    QObject *sender = nullptr;
    // The handler holds references to the locals above, so every hover overwrites the texts and
    // the checks read the latest report.
    FGlobe->OnCoordinates = [&](QObject *ASender, const QString &ALat, const QString &ALon, std::uint32_t) {
        sender = ASender;
        latitude = ALat;
        longitude = ALon;
    };
    Hover(Where(0, 0));
    EXPECT_EQ(sender, &FHost) << "the owner reports";
    // The prefix stops after the whole seconds, leaving open how their fraction is written.
    EXPECT_TRUE(latitude.startsWith(QStringLiteral("0º 00' 00"))) << latitude.toStdString();
    EXPECT_TRUE(latitude.endsWith(QStringLiteral("\" S"))) << "0 reads as south: " << latitude.toStdString();
    EXPECT_TRUE(longitude.endsWith(QStringLiteral("\" W"))) << "0 reads as west: " << longitude.toStdString();
    // At two pixels a degree this falls on the whole pixel (299, 90), 61 left of the centre and 90
    // above it. No rounding enters, so the minutes and the later check to 1e-6 can be strict.
    Hover(Where(-30.5, 45));
    EXPECT_TRUE(latitude.startsWith(QStringLiteral("45º 00' 00"))) << latitude.toStdString();
    EXPECT_TRUE(latitude.endsWith(QStringLiteral(" N")));
    EXPECT_TRUE(longitude.startsWith(QStringLiteral("30º 30' 00"))) << longitude.toStdString();
    EXPECT_TRUE(longitude.endsWith(QStringLiteral(" W")));

    std::vector<std::pair<double, double>> ctrlClicks;
    FGlobe->OnCtrlClick = [&](QObject *, long double ALon, long double ALat) {
        ctrlClicks.emplace_back(static_cast<double>(ALon), static_cast<double>(ALat));
    };
    int pressesSeen = 0;
    FGlobe->OnMouseDownOnMap = [&](QObject *, long double, long double) { ++pressesSeen; };
    // Kept so the drag below can be shown to leave the map still; those 60 pixels would be 30
    // degrees if the press had started a turn.
    const long double centre = FGlobe->Projection().CenterLongitude();
    // The press lies elsewhere than the last move: the move's position counts.
    Press(Where(60, 10), Qt::LeftButton, Qt::ControlModifier);
    DragTo(Where(90, 10));
    Release(Where(90, 10));
    ASSERT_EQ(ctrlClicks.size(), 1u);
    // These are the coordinates of the second hover, not the 60, 10 of the press.
    EXPECT_NEAR(ctrlClicks[0].first, -30.5, 1e-6);
    EXPECT_NEAR(ctrlClicks[0].second, 45, 1e-6);
    EXPECT_EQ(pressesSeen, 0) << "no press hook";
    EXPECT_NEAR(static_cast<double>(FGlobe->Projection().CenterLongitude() - centre), 0, 1e-6)
        << "the engine saw no press";
}

TEST_F(MouseMap, APortClickWithinTwoPixelsOpensItsMenu)
{
    // The mark and its presenter are set up with the address of this record, so it has to outlive
    // the clicks. The ampersand in the name is there for the menu text check.
    _PTD_PORT port = Port(7, 123, "A&B TERMINAL", 10, 50);
    PortMark(port);
    int objectClicks = 0;
    FGlobe->OnObjectClick = [&](TAtlas4 *, TAtlasObject *) { ++objectClicks; };
    QMenu &menu = FGlobe->PortPopupMenu();
    struct Case
    {
        // Off is the way from press to release in pixels; Click tells whether that pair should
        // still count as a click.
        QPoint Off;
        bool Click;
    };
    // Three pixels along one axis is too far, while {2, 2} passes although it is about 2.8 pixels
    // in a straight line. The port picture is 16 pixels wide, so each release still lies on the
    // mark and the distance alone decides.
    for (const Case &c : {Case{{3, 0}, false}, Case{{0, -3}, false}, Case{{2, 2}, true}, Case{{-2, 0}, true}}) {
        // A menu or count left from the case before would hide a wrong result, so both are reset
        // before the click.
        menu.hide();
        objectClicks = 0;
        const QPoint at = Where(10, 50);
        Click(at, at + c.Off);
        EXPECT_EQ(menu.isVisible(), c.Click) << c.Off.x() << "," << c.Off.y();
        EXPECT_EQ(objectClicks, c.Click ? 1 : 0) << c.Off.x() << "," << c.Off.y();
    }
    // Qt takes a single ampersand in a menu text as the mark of a shortcut key and draws a doubled
    // one as one character.
    EXPECT_EQ(MenuItem(menu, "pmSelectPort").text(), QStringLiteral("Select \"A&&B TERMINAL\""))
        << "the ampersand shows as itself";
    EXPECT_EQ(MenuItem(menu, "pmPortDetails").toolTip(), QStringLiteral("A&&B TERMINAL"));
    EXPECT_FALSE(MenuItem(menu, "pmWPID").isVisible());

    std::vector<PPTD_PORT> selected;
    FGlobe->OnSelectPortClick = [&](QObject *, PPTD_PORT APort) { selected.push_back(APort); };
    MenuItem(menu, "pmSelectPort").trigger();
    // Compares addresses: the event must hand back the very record given to the mark, and a copy
    // with equal fields would fail.
    EXPECT_EQ(selected, std::vector<PPTD_PORT>{&port});

    menu.hide();
    // Two settings change before the next click: admin mode, for which the WPID and position items
    // are expected, and the distance tab, which takes away the select item. The menu is checked
    // after a new click, so both are in force when it opens.
    FGlobe->Properties().SetAdminMode(true);
    FGlobe->Properties().ViewOptions().SetDistanceTabIndex(1);
    Click(Where(10, 50), Where(10, 50));
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(MenuItem(menu, "pmWPID").text(), QStringLiteral("WPID: 123"));
    EXPECT_TRUE(MenuItem(menu, "pmWPID").isVisible());
    EXPECT_TRUE(MenuItem(menu, "pmPosition").text().startsWith(QStringLiteral("Position: ")));
    EXPECT_TRUE(MenuItem(menu, "pmPortLine1").isVisible());
    EXPECT_FALSE(MenuItem(menu, "pmSelectPort").isVisible()) << "only on the first distance tab";

    menu.hide();
    // With the menu hidden first and popups turned off, the same click that opened it above must
    // leave it closed.
    FGlobe->Properties().ForDistanceLayer().SetEnablePopupMenu(false);
    Click(Where(10, 50), Where(10, 50));
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(MouseMap, DraggingAWayPointRedrawsItsTwoLegsAndReportsOnce)
{
    DrawRoute();
    TAtlasObject &middle = Object(QStringLiteral("WayPoints"), 1);
    // The route objects are taken once, before the drag, and read again after it. The test
    // therefore also requires that the legs are altered in place and not replaced by new objects.
    auto &first = static_cast<TGeoDataObject &>(Object(QStringLiteral("Route"), 0));
    auto &second = static_cast<TGeoDataObject &>(Object(QStringLiteral("Route"), 1));
    std::vector<_WAYPOINT> moved;
    FGlobe->OnWayPointMoved = [&](QObject *, const _WAYPOINT &AWayPoint) { moved.push_back(AWayPoint); };
    int edits = 0;
    FGlobe->OnWaypointEdit = [&](QObject *) { ++edits; };
    const long double centre = FGlobe->Projection().CenterLongitude();

    Hover(Where(0, 0));
    Press(Where(0, 0));
    // The press alone takes hold of the way point and reports the edit, before any move. An assert
    // is used because the rest of the test means nothing without a held object.
    ASSERT_EQ(FGlobe->DragObject(), &middle);
    EXPECT_EQ(edits, 1);
    EXPECT_TRUE(first.Title().endsWith(QStringLiteral("  NM"))) << first.Title().toStdString();
    EXPECT_NEAR(
        first.Title().split(QLatin1Char(' ')).front().toDouble(),
        static_cast<double>(TmtGlobeCalcUtil::GetGreatCircleDistance(-40, -10, 0, 0, TAtlasUnitTypes::NauticalMile)),
        0.006)
        << "the great circle in nautical miles, to two decimals";
    DragTo(Where(0, 10));
    // A second move shows that the legs follow the latest position; stopping at the first would
    // leave them at latitude 10.
    DragTo(Where(0, 20));
    const TPointLL dropped = DDToPointLL(0, 20);
    EXPECT_EQ(middle.GetCentroid().iLatY, dropped.iLatY);
    const TPointStore &into = first.Chains().GetChain(0);
    const TPointStore &outOf = second.Chains().GetChain(0);
    // More than two points means the leg is drawn as a curve with points in between, so the redraw
    // has to rebuild the chain and not just shift one end.
    ASSERT_GT(into.Count(), 2);
    EXPECT_EQ(into.GetLL(into.Count() - 1).iLatY, dropped.iLatY) << "the leg into the point ends there";
    EXPECT_EQ(outOf.GetLL(0).iLatY, dropped.iLatY) << "the leg out of it starts there";
    for (const auto &[leg, fromLon, fromLat] : {std::tuple{&first, -40.0, -10.0}, std::tuple{&second, 40.0, -10.0}}) {
        EXPECT_TRUE(leg->Title().endsWith(QStringLiteral("  NM"))) << leg->Title().toStdString();
        EXPECT_NEAR(leg->Title().split(QLatin1Char(' ')).front().toDouble(),
                    static_cast<double>(TmtGlobeCalcUtil::GetGreatCircleDistance(fromLon, fromLat, 0, 20,
                                                                                 TAtlasUnitTypes::NauticalMile)),
                    0.006)
            << "the live length of the leg to the dragged point";
    }
    Release(Where(0, 20));
    // Two moves and one release give a single report, which carries the new latitude with the ID
    // and sequence DrawRoute gave the middle point.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].ID, 101);
    EXPECT_EQ(moved[0].Seq, 2);
    EXPECT_NEAR(moved[0].Latitude, 20, 1e-6);
    EXPECT_EQ(FGlobe->DragObject(), nullptr);
    EXPECT_EQ(FGlobe->MouseRotateButton, TAtlasMouseButton::mzbLeft);
    EXPECT_NEAR(static_cast<double>(FGlobe->Projection().CenterLongitude() - centre), 0, 1e-6)
        << "an unnamed way point does not pan the map";
}

TEST_F(MouseMap, LegsOfferAddAndWayPointsDeleteWhileRoutesMayChange)
{
    DrawRoute();
    std::vector<std::tuple<double, double, int>> added;
    FGlobe->OnAddWaypoint = [&](QObject *, long double ALon, long double ALat, std::int32_t ASeq) {
        added.emplace_back(static_cast<double>(ALon), static_cast<double>(ALat), ASeq);
    };
    std::vector<int> deleted;
    FGlobe->OnDeleteWaypoint = [&](QObject *, std::int32_t ASeq) { deleted.push_back(ASeq); };
    QMenu &menu = FGlobe->WaypointPopupMenu();

    // Both passes run on the same route. The handlers only record, so the way point deleted in the
    // first pass is still there to be clicked in the second, and its sequence 2 appears twice in
    // the end.
    for (const bool canEdit : {false, true}) {
        FGlobe->Properties().DistanceOptions().CanAddDeleteWaypoint = canEdit;
        menu.hide();
        Click(OnLeg(1), OnLeg(1));
        EXPECT_EQ(menu.isVisible(), canEdit) << "a leg offers a new way point only while routes may change";
        if (canEdit) {
            EXPECT_TRUE(MenuItem(menu, "pmAddWaypoint").isVisible());
            EXPECT_FALSE(MenuItem(menu, "pmDeleteWaypoint").isVisible());
            MenuItem(menu, "pmAddWaypoint").trigger();
        }
        menu.hide();
        Click(Where(0, 0), Where(0, 0));
        ASSERT_TRUE(menu.isVisible()) << "a way point always offers its removal";
        EXPECT_FALSE(MenuItem(menu, "pmAddWaypoint").isVisible());
        EXPECT_TRUE(MenuItem(menu, "pmDeleteWaypoint").isVisible());
        MenuItem(menu, "pmDeleteWaypoint").trigger();
    }
    ASSERT_EQ(added.size(), 1u);
    const QPoint onLeg = OnLeg(1);
    TPointLL clicked;
    // The expected position is worked back from the clicked pixel, because rounding to a pixel can
    // shift it by a fraction of a degree, far more than the 1e-6 allowed.
    ASSERT_TRUE(FGlobe->Projection().DeviceXYToLL(onLeg.x(), onLeg.y(), clicked));
    EXPECT_NEAR(std::get<0>(added[0]), GlobeUnitsToDD(clicked.iLongX), 1e-6) << "where the leg was clicked";
    EXPECT_NEAR(std::get<1>(added[0]), GlobeUnitsToDD(clicked.iLatY), 1e-6);
    EXPECT_EQ(std::get<2>(added[0]), 3) << "before the way point that ends the leg";
    EXPECT_EQ(deleted, (std::vector<int>{2, 2}));
}

TEST_F(MouseMap, HoverHintsAndCursorsFollowTheLayer)
{
    _PTD_PORT named = Port(7, 70, "ROTTERDAM", -100, 40);
    // An ID of 0 stands for a port without a number: the pointer still turns into a hand, but no
    // hint is expected.
    _PTD_PORT unnumbered = Port(0, 71, "NOWHERE", -100, -40);
    PortMark(named);
    PortMark(unnumbered);
    DrawRoute();
    const TGeoPoint ais = TGeoPoint::Create(100, -40);
    // The blanks around the title are deliberate, since the hint is expected without them.
    FGlobe->DrawPoint(QStringLiteral("AISPoint"), ais, QStringLiteral("  MV NORTHERN STAR  "), FFont(),
                      TTitleAlignment::taNone, clRed, 12);
    FGlobe->Properties().DistanceOptions().CanAddDeleteWaypoint = true;

    struct Case
    {
        QPoint At;
        bool Admin;
        // An empty Hint means that no hint is visible, as HintText returns an empty string for a
        // hidden one.
        QString Hint;
        std::int32_t Cursor;
    };
    // The first two rows hover over the same port and differ in admin mode alone, which adds the
    // ID in brackets. A leg gives a hint but keeps the default cursor, so the two are checked
    // apart.
    const Case cases[] = {
        {Where(-100, 40), false, QStringLiteral("ROTTERDAM"), crGlobeHand},
        {Where(-100, 40), true, QStringLiteral("ROTTERDAM (7)"), crGlobeHand},
        {Where(-100, -40), false, QString(), crGlobeHand},
        {Where(0, 0), false, QStringLiteral("Click to move or remove the waypoint."), crGlobeHand},
        {OnLeg(1), false, QStringLiteral("Click to add a new waypoint."), crGlobeDefault},
        {Where(100, -40), false, QStringLiteral("MV NORTHERN STAR"), crGlobeHand},
        {Where(150, 60), false, QString(), crGlobeDefault},
    };
    for (const Case &c : cases) {
        // Hint and cursor are cleared before each row, so what is found afterwards comes from its
        // own hover.
        FGlobe->PortHint()->HideToolTips();
        FGlobe->setCursor(Qt::ArrowCursor);
        FGlobe->Properties().SetAdminMode(c.Admin);
        // The pointer first goes one pixel beside the target. Two rows share a position, and a
        // move to where the pointer already is might bring no event.
        Hover(c.At + QPoint(0, 1));
        Hover(c.At);
        EXPECT_EQ(HintText(), c.Hint) << c.At.x() << "," << c.At.y();
        EXPECT_TRUE(CursorIs(c.Cursor)) << c.At.x() << "," << c.At.y();
    }

    // The zoom cursor shows while the right button is held, until release.
    Press(Where(150, 60), Qt::RightButton);
    EXPECT_TRUE(CursorIs(crGlobeZoomIn));
    DragTo(Where(160, 70));
    EXPECT_TRUE(CursorIs(crGlobeZoomIn));
    Release(Where(160, 70), Qt::RightButton);
    EXPECT_TRUE(CursorIs(crGlobeDefault));

    // Leaving the control empties the hint.
    Hover(Where(-100, 40));
    ASSERT_FALSE(HintText().isEmpty());
    // Given a text first, so that finding it empty afterwards shows it was cleared.
    FGlobe->setToolTip(QStringLiteral("depth"));
    QEvent leave(QEvent::Leave);
    // The event is sent directly and handled before the call returns, so the pointer need not
    // leave and the event can live on the stack.
    QApplication::sendEvent(FGlobe, &leave);
    EXPECT_TRUE(HintText().isEmpty());
    EXPECT_TRUE(FGlobe->toolTip().isEmpty());
}

TEST_F(MouseMap, ObjectClicksReachTheirEventsByLayer)
{
    // Records of the kinds the layers carry: the render reads some of them.
    TmtrAIS aisPoint;
    TmtCaptainReport2 report;
    TmtVoyageData2 voyage;
    TmtSpot spot;
    // The order matches the first four rows of the cases below, where the index joins each record
    // to its layer.
    void *const records[4] = {&aisPoint, &report, &voyage, &spot};
    std::vector<std::pair<QString, void *>> heard;
    FGlobe->OnAISPointClick = [&](QObject *, PmtrAIS APoint, std::int32_t ALeft, std::int32_t ATop) {
        heard.emplace_back(QStringLiteral("AISPoint"), APoint);
        const QPoint at = Where(-120, 30);
        // The report is expected 30 pixels right of and 30 above the point: (120, 120) becomes 150
        // and 90.
        EXPECT_EQ(ALeft, at.x() + 30);
        EXPECT_EQ(ATop, at.y() - 30);
    };
    FGlobe->OnCaptainReportClick = [&](QObject *, PmtCaptainReport2 AReport) {
        heard.emplace_back(QStringLiteral("CaptainReports"), AReport);
    };
    FGlobe->OnSHWClick = [&](QObject *, void *AData) { heard.emplace_back(QStringLiteral("SHW"), AData); };
    FGlobe->OnTyphoonClick = [&](QObject *, void *AData, bool ACurrent) {
        EXPECT_FALSE(ACurrent);
        heard.emplace_back(QStringLiteral("Typhoon"), AData);
    };
    int refused = 0;
    FGlobe->OnCanNotChangeRoutingPoint = [&](QObject *) { ++refused; };
    struct Case
    {
        const char *Layer;
        double Lon;
        double Lat;
    };
    // The points stand 60 degrees or 120 pixels apart, so their 12 pixel marks cannot cover each
    // other and a click meets one object.
    const Case cases[] = {{"AISPoint", -120, 30},
                          {"CaptainReports", -60, 30},
                          {"SHW", 0, 30},
                          {"Typhoon", 60, 30},
                          {"RoutingPoints", 120, 30}};
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case &c = cases[index];
        const std::int32_t id = FGlobe->DrawPoint(QString::fromLatin1(c.Layer), TGeoPoint::Create(c.Lon, c.Lat),
                                                  QString(), FFont(), TTitleAlignment::taNone, clRed, 12);
        ASSERT_GT(id, 0) << c.Layer;
        TAtlasObjectSource &objects = FGlobe->GetLayer(QString::fromLatin1(c.Layer))->Objects();
        // The object just drawn is the last of its layer. The routing point, at index 4, has no
        // record and gets null.
        objects.GetObject(objects.Count() - 1).SetUserObject(index < 4 ? records[index] : nullptr);
    }
    FGlobe->repaint();
    for (const Case &c : cases)
        Click(Where(c.Lon, c.Lat), Where(c.Lon, c.Lat));
    const std::vector<std::pair<QString, void *>> expected = {{QStringLiteral("AISPoint"), records[0]},
                                                              {QStringLiteral("CaptainReports"), records[1]},
                                                              {QStringLiteral("SHW"), records[2]},
                                                              {QStringLiteral("Typhoon"), records[3]}};
    // Checks order, layer and address together, so an event sent twice or with another layer's
    // record fails.
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(refused, 1) << "routing points may not change here";
    EXPECT_FALSE(FGlobe->WaypointPopupMenu().isVisible());
    EXPECT_FALSE(FGlobe->PortPopupMenu().isVisible());
}

TEST_F(MouseMap, ShownWayPointOfAVoyageDragsAndOffersItsRemovalWithTheVoyage)
{
    TmtPortList leg;
    for (const auto &[lon, lat] : {std::pair{-40.0, 20.0}, std::pair{0.0, 20.0}, std::pair{40.0, 20.0}}) {
        _WAYPOINT point;
        // Both numbers come from the list size before the point is added, giving IDs 300 to 302
        // and sequences 1 to 3.
        point.ID = 300 + static_cast<int>(leg.DistanceData.WayPoints.size());
        point.Seq = static_cast<int>(leg.DistanceData.WayPoints.size()) + 1;
        point.Longitude = lon;
        point.Latitude = lat;
        leg.DistanceData.WayPoints.push_back(point);
    }
    TmtVoyageData2 voyage;
    voyage.ID = 7;
    // The voyage keeps the address of the leg, so the leg is declared first and lives longer.
    voyage.PortLists = {&leg};
    FGlobe->DrawSHWRoute(&voyage, clRed, 2, false);
    std::vector<std::pair<int, int>> deleted;
    FGlobe->OnDeleteWaypointForSHW = [&](QObject *, std::int32_t AVoyageID, std::int32_t ASeq) {
        deleted.emplace_back(AVoyageID, ASeq);
    };
    std::vector<TAtlasObject *> dropped;
    FGlobe->OnRouteSHWChanged = [&](QObject *, TAtlasObject *AObject) { dropped.push_back(AObject); };
    QMenu &menu = FGlobe->WaypointPopupMenu();

    // Clicked before the way points are shown, as the counterpart to the same click after it.
    Click(Where(0, 20), Where(0, 20));
    EXPECT_FALSE(menu.isVisible()) << "a hidden way point is not there to click";
    FGlobe->ShowWayPointsForSHW(&voyage);
    FGlobe->repaint();
    Click(Where(0, 20), Where(0, 20));
    ASSERT_TRUE(menu.isVisible());
    EXPECT_TRUE(MenuItem(menu, "pmDeleteWaypoint").isVisible());
    MenuItem(menu, "pmDeleteWaypoint").trigger();
    menu.hide();
    // The pair is the voyage ID and the sequence of the middle point, which together name the way
    // point to remove.
    EXPECT_EQ(deleted, (std::vector<std::pair<int, int>>{{7, 2}}));

    TAtlasObject &middle = Object(QStringLiteral("WayPointsForSHW"), 1);
    // Emptied so that reports from the clicks above do not count; the drag must add exactly one.
    dropped.clear();
    Hover(Where(0, 20));
    Press(Where(0, 20));
    DragTo(Where(0, 30));
    Release(Where(0, 30));
    EXPECT_EQ(dropped, std::vector<TAtlasObject *>{&middle});
    const TPointStore &first =
        static_cast<TGeoDataObject &>(Object(QStringLiteral("SHWRoute"), 0)).Chains().GetChain(0);
    // The first leg ends at the middle point, so its last latitude is read. One degree of
    // tolerance is two pixels.
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(first.GetLL(first.Count() - 1).iLatY)), 30, 1)
        << "the leg to the dragged way point follows it";
}
