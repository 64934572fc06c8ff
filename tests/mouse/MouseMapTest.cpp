// The map control under the mouse: panning by the edge band, the pointer
// position, Ctrl+click, the click tolerance, dragging way points, the popup
// menus and the hover hints.

#include "MouseFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "mtGlobeViewOptions.h"

using namespace mousetest;

namespace {

QAction &MenuItem(const QMenu &AMenu, const char *AName)
{
    auto *action = AMenu.findChild<QAction *>(QString::fromLatin1(AName));
    EXPECT_NE(action, nullptr) << AName;
    return *action;
}

using MouseMap = MouseMapFixture;

} // namespace

TEST_F(MouseMap, EdgeBandPansByHalfAStepAndStartsNoDrag)
{
    struct Case
    {
        QPoint At;
        double East;
        double North;
    };
    const Case cases[] = {
        {{24, 180}, -7.5, 0}, {{25, 180}, 0, 0}, {{695, 180}, 0, 0}, {{696, 180}, 7.5, 0},
        {{360, 24}, 0, 7.5},  {{360, 25}, 0, 0}, {{360, 335}, 0, 0}, {{360, 336}, 0, -7.5},
    };
    TAtlasProjection &projection = FGlobe->Projection();
    for (const Case &c : cases) {
        projection.SetCenterLongitude(0);
        projection.SetCenterLatitude(0);
        Press(c.At);
        EXPECT_NEAR(static_cast<double>(projection.CenterLongitude()), c.East, 0.51) << c.At.x() << "," << c.At.y();
        EXPECT_NEAR(static_cast<double>(projection.CenterLatitude()), c.North, 0.51) << c.At.x() << "," << c.At.y();
        const bool panned = c.East != 0 || c.North != 0;
        DragTo(QPoint(360, 180));
        Release(QPoint(360, 180));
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
    FGlobe->OnCoordinates = [&](QObject *ASender, const QString &ALat, const QString &ALon, std::uint32_t) {
        sender = ASender;
        latitude = ALat;
        longitude = ALon;
    };
    Hover(Where(0, 0));
    EXPECT_EQ(sender, &FHost) << "the owner reports";
    EXPECT_TRUE(latitude.startsWith(QStringLiteral("0º 00' 00"))) << latitude.toStdString();
    EXPECT_TRUE(latitude.endsWith(QStringLiteral("\" S"))) << "0 reads as south: " << latitude.toStdString();
    EXPECT_TRUE(longitude.endsWith(QStringLiteral("\" W"))) << "0 reads as west: " << longitude.toStdString();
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
    const long double centre = FGlobe->Projection().CenterLongitude();
    // The press lies elsewhere than the last move: the move's position counts.
    Press(Where(60, 10), Qt::LeftButton, Qt::ControlModifier);
    DragTo(Where(90, 10));
    Release(Where(90, 10));
    ASSERT_EQ(ctrlClicks.size(), 1u);
    EXPECT_NEAR(ctrlClicks[0].first, -30.5, 1e-6);
    EXPECT_NEAR(ctrlClicks[0].second, 45, 1e-6);
    EXPECT_EQ(pressesSeen, 0) << "no press hook";
    EXPECT_NEAR(static_cast<double>(FGlobe->Projection().CenterLongitude() - centre), 0, 1e-6)
        << "the engine saw no press";
}

TEST_F(MouseMap, APortClickWithinTwoPixelsOpensItsMenu)
{
    _PTD_PORT port = Port(7, 123, "A&B TERMINAL", 10, 50);
    PortMark(port);
    int objectClicks = 0;
    FGlobe->OnObjectClick = [&](TAtlas4 *, TAtlasObject *) { ++objectClicks; };
    QMenu &menu = FGlobe->PortPopupMenu();
    struct Case
    {
        QPoint Off;
        bool Click;
    };
    for (const Case &c : {Case{{3, 0}, false}, Case{{0, -3}, false}, Case{{2, 2}, true}, Case{{-2, 0}, true}}) {
        menu.hide();
        objectClicks = 0;
        const QPoint at = Where(10, 50);
        Click(at, at + c.Off);
        EXPECT_EQ(menu.isVisible(), c.Click) << c.Off.x() << "," << c.Off.y();
        EXPECT_EQ(objectClicks, c.Click ? 1 : 0) << c.Off.x() << "," << c.Off.y();
    }
    EXPECT_EQ(MenuItem(menu, "pmSelectPort").text(), QStringLiteral("Select \"A&&B TERMINAL\""))
        << "the ampersand shows as itself";
    EXPECT_EQ(MenuItem(menu, "pmPortDetails").toolTip(), QStringLiteral("A&&B TERMINAL"));
    EXPECT_FALSE(MenuItem(menu, "pmWPID").isVisible());

    std::vector<PPTD_PORT> selected;
    FGlobe->OnSelectPortClick = [&](QObject *, PPTD_PORT APort) { selected.push_back(APort); };
    MenuItem(menu, "pmSelectPort").trigger();
    EXPECT_EQ(selected, std::vector<PPTD_PORT>{&port});

    menu.hide();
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
    FGlobe->Properties().ForDistanceLayer().SetEnablePopupMenu(false);
    Click(Where(10, 50), Where(10, 50));
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(MouseMap, DraggingAWayPointRedrawsItsTwoLegsAndReportsOnce)
{
    DrawRoute();
    TAtlasObject &middle = Object(QStringLiteral("WayPoints"), 1);
    auto &first = static_cast<TGeoDataObject &>(Object(QStringLiteral("Route"), 0));
    auto &second = static_cast<TGeoDataObject &>(Object(QStringLiteral("Route"), 1));
    std::vector<_WAYPOINT> moved;
    FGlobe->OnWayPointMoved = [&](QObject *, const _WAYPOINT &AWayPoint) { moved.push_back(AWayPoint); };
    int edits = 0;
    FGlobe->OnWaypointEdit = [&](QObject *) { ++edits; };
    const long double centre = FGlobe->Projection().CenterLongitude();

    Hover(Where(0, 0));
    Press(Where(0, 0));
    ASSERT_EQ(FGlobe->DragObject(), &middle);
    EXPECT_EQ(edits, 1);
    EXPECT_TRUE(first.Title().endsWith(QStringLiteral(" NM"))) << first.Title().toStdString();
    EXPECT_NEAR(first.Title().split(QLatin1Char(' ')).front().toDouble(), 2400.0, 10.0) << "40 degrees of the equator";
    DragTo(Where(0, 10));
    DragTo(Where(0, 20));
    const TPointLL dropped = DDToPointLL(0, 20);
    EXPECT_EQ(middle.GetCentroid().iLatY, dropped.iLatY);
    const TPointStore &into = first.Chains().GetChain(0);
    const TPointStore &outOf = second.Chains().GetChain(0);
    ASSERT_GT(into.Count(), 2);
    EXPECT_EQ(into.GetLL(into.Count() - 1).iLatY, dropped.iLatY) << "the leg into the point ends there";
    EXPECT_EQ(outOf.GetLL(0).iLatY, dropped.iLatY) << "the leg out of it starts there";
    for (const TGeoDataObject *leg : {&first, &second}) {
        EXPECT_TRUE(leg->Title().endsWith(QStringLiteral(" NM"))) << leg->Title().toStdString();
        EXPECT_NEAR(leg->Title().split(QLatin1Char(' ')).front().toDouble(), 2660.0, 30.0)
            << "about 44.3 degrees of great circle";
    }
    Release(Where(0, 20));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].ID, 101);
    EXPECT_EQ(moved[0].Seq, 2);
    EXPECT_NEAR(moved[0].Latitude, 20, 1e-6);
    EXPECT_EQ(FGlobe->DragObject(), nullptr);
    EXPECT_EQ(FGlobe->MouseRotateButton, TAtlasMouseButton::mzbLeft);
    EXPECT_NEAR(static_cast<double>(FGlobe->Projection().CenterLongitude() - centre), 0, 1e-6)
        << "an unnamed way point does not pan the map";
}
