// The main window: the first-show placement, the recently selected ports
// file, the notifications it reacts to, the commands that decide something
// themselves, and pictures of the window and its menus.

#include "MainwindowTestSupport.h"

#include "DMService.h"
#include "DMSession.h"
#include "OptionForm.h"
#include "TemporaryHome.h"
#include "mtMsgBox.h"
#include "mtNetworkOptions.h"
#include "vyDistanceService.h"
#include "vyOption.h"
#include "mtUtils.h"
#include "mtcxButton.h"
#include "mtcxLabel.h"
#include "vyPortListBox.h"
#include "vyPortTableFrame.h"
#include "vyPortTableGrid.h"
#include "vyPortTableTabs.h"
#include "vyRegUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString Key()
{
    return DistanceRegistryKey();
}

// The file is closed when the function returns, so its content can be read back at once. A failed
// ASSERT leaves only this helper.
void WriteFile(const QString &APath, const QByteArray &AContent)
{
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AContent);
}

// The window's picture with the menu drawn where it opened.
void SaveWithMenu(TvyMainForm &AForm, QMenu &AMenu, const QString &AName)
{
    AForm.menuBar();
    // popup returns at once, unlike exec, and the events processed next let the menu be laid out
    // before it is pictured.
    AMenu.popup(AForm.mapToGlobal(QPoint(4 + 60 * 0, AForm.menuWidget()->height())));
    QCoreApplication::processEvents();
    QImage picture = AForm.grab().toImage();
    {
        // A menu is a window of its own and missing from the form's picture, so it is painted in
        // at its position relative to the form. The inner block ends the painter before the image
        // is saved.
        QPainter painter(&picture);
        painter.drawPixmap(AForm.mapFromGlobal(AMenu.pos()), AMenu.grab());
    }
    const QDir folder(QStringLiteral(SHELL_SCREENSHOT_DIR));
    QDir().mkpath(folder.path());
    EXPECT_TRUE(picture.save(folder.filePath(AName + QStringLiteral(".png")), "PNG"));
    // Closes the menu so that it is not still open when the next picture is taken.
    AMenu.hide();
}

} // namespace

TEST(MainwindowPlacement, FirstShowGeometry)
{
    const TemporaryHome home;
    // The second monitor continues to the right at x = 1920. The centred position expected below
    // is (1920 - 1000) / 2 = 460 and (1080 - 730) / 2 = 175.
    const TmtMonitorList monitors = {{QRect(0, 0, 1920, 1080), true}, {QRect(1920, 0, 1280, 1024), false}};
    // An empty registry: 1000 x 730 centred on the primary monitor.
    EXPECT_EQ(TvyMainForm::FirstShowGeometry(monitors), QRect(460, 175, 1000, 730));

    // Rounding halves up would give 2101 and 41 instead of the expected 2100 and 40. At x = 2100
    // the window lies wholly on the second monitor.
    TvyRegUtils::SetFloat(QStringLiteral("Left"), 2100.5, Key());
    TvyRegUtils::SetFloat(QStringLiteral("Top"), 40.5, Key());
    TvyRegUtils::SetInteger(QStringLiteral("Width"), 900, Key());
    TvyRegUtils::SetInteger(QStringLiteral("Height"), 600, Key());
    EXPECT_EQ(TvyMainForm::FirstShowGeometry(monitors), QRect(2100, 40, 900, 600)) << "halves round to even";

    // The second monitor is gone: the window comes back onto the primary one.
    const QRect back = TvyMainForm::FirstShowGeometry({{QRect(0, 0, 1920, 1080), true}});
    // The stored position is still 2100, 40. Only the top left corner is required to be on the
    // primary monitor, while the stored size must be kept.
    EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(back.topLeft())) << back.x() << "," << back.y();
    EXPECT_EQ(back.size(), QSize(900, 600));
}

TEST(MainwindowRecentPorts, FileRoundTrip)
{
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("RecentlySelectedPorts.hxrsp"));
    ASSERT_TRUE(TvyMainForm::WriteRecentlySelectedPorts(file, {12, 7, 9, -3}));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // One id per line in the given order, not sorted, with a line end after the last one too.
    EXPECT_EQ(in.readAll(), QByteArray("12\r\n7\r\n9\r\n-3\r\n"));
    EXPECT_EQ(TvyMainForm::ReadRecentlySelectedPorts(file), (QList<int>{12, 7, 9, -3}));

    // An empty list still counts as a successful write and has to replace the four ids written
    // before.
    ASSERT_TRUE(TvyMainForm::WriteRecentlySelectedPorts(file, {}));
    EXPECT_TRUE(TvyMainForm::ReadRecentlySelectedPorts(file).isEmpty());
    WriteFile(file, "4\r\n5\r\nharbour\r\n6\r\n");
    EXPECT_EQ(TvyMainForm::ReadRecentlySelectedPorts(file), (QList<int>{4, 5})) << "the ids before a bad line stay";
    // A file that does not exist reads as an empty list and raises nothing.
    EXPECT_TRUE(TvyMainForm::ReadRecentlySelectedPorts(folder.filePath(QStringLiteral("none"))).isEmpty());
}

TEST(MainwindowCoordinates, FileTable)
{
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("points.csv"));
    struct TCase
    {
        const char *Name;
        QByteArray Content;
        bool Valid;
        int Count;
    };
    // The valid row mixes three notations: a comma, a blank, and quoted numbers. An empty line is
    // an error even between two good ones.
    const std::vector<TCase> cases = {{"commas and blanks", "35.5,139.75\n-33.9 151.2\n\"1.5\", \"103.8\"\n", true, 3},
                                      {"empty line", "35.5,139.75\n\n1.0,2.0\n", false, 0},
                                      {"single value", "35.5\n", false, 0},
                                      {"not a number", "north,east\n", false, 0},
                                      {"outside the double range", "1e999,2\n", false, 0}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(file, c.Content);
        if (!c.Valid) {
            // One bad line rejects the whole file, unlike the list of recent ports, which keeps
            // the ids before it.
            EXPECT_ANY_THROW(TvyMainForm::ReadCoordinatesFile(file));
            continue;
        }
        const QList<TvyrCoordinates> points = TvyMainForm::ReadCoordinatesFile(file);
        ASSERT_EQ(points.size(), c.Count);
        // The fixed indexes fit the one valid row of the table; another valid row would need at
        // least three points and the same second line.
        EXPECT_NEAR(points[1].Latitude, -33.9, 1e-9);
        EXPECT_NEAR(points[1].Longitude, 151.2, 1e-9);
        // The third line has only two numbers, so its time gap must come out as zero.
        EXPECT_EQ(points[2].TimeGap, 0.0);
    }
}

TEST_F(MainwindowTest, StartUpAndShutDown)
{
    const QList<int> recent = {12, 7, 9};
    StartProgram();
    EXPECT_FALSE(Form().isVisible());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xe6, 0xe8, 0xeb)) << "the silver skin";
    EXPECT_TRUE(Form().Action(QStringLiteral("acAlignRight"))->isChecked()) << "the side panel starts on the right";
    EXPECT_EQ(Map().PortFontSize, 10);
    EXPECT_EQ(Form().StatusPanel(1).text(), QStringLiteral("Coordinates"));
    EXPECT_FALSE(Form().Action(QStringLiteral("acVesselManager"))->isEnabled()) << "its window comes later";
    // Read with the default true, so only a value really stored as false passes.
    EXPECT_FALSE(TvyRegUtils::GetBoolean(QStringLiteral("ShowWeather"), true, Key()));
    Form().CursorPointChanged(QStringLiteral("35-30.00N"), QStringLiteral("139-45.00E"), 1500000);
    EXPECT_EQ(Form().StatusPanel(1).text(), QStringLiteral("35-30.00N 139-45.00E"));
    EXPECT_TRUE(Form().StatusPanel(4).text().isEmpty()) << "altitude only in admin mode";

    // Set on the map just before closing, so the checks below show that closing stores the map's
    // values of that moment. Their defaults differ from the expected values and would give a
    // missing one away.
    Map().Latitude = 35.5;
    Map().AltitudeValue = 1234567;
    Form().close();
    EXPECT_EQ(TvyRegUtils::GetInteger(QStringLiteral("Altitude"), 0, Key()), 1234567);
    EXPECT_NEAR(TvyRegUtils::GetFloat(QStringLiteral("CenterLatitude"), 0, Key()), 35.5, 1e-9);
    EXPECT_FALSE(TvyRegUtils::GetBoolean(QStringLiteral("Maximized"), true, Key()));
}

TEST_F(MainwindowTest, PortFontSizeSnaps)
{
    StartProgram();
    // The pairs fit a choice of the largest of 10, 13 and 15 that does not exceed the given size:
    // 14 falls to 13, while 9 lies below the smallest and rises to 10. Map and registry may
    // therefore differ, 13 against 14.
    const std::vector<std::pair<int, int>> sizes = {{12, 10}, {13, 13}, {14, 13}, {15, 15}, {9, 10}};
    for (const auto &[given, snapped] : sizes) {
        Form().ApplyPortFontSize(given);
        EXPECT_EQ(Map().PortFontSize, snapped) << given;
        EXPECT_EQ(TvyRegUtils::GetInteger(QStringLiteral("PortFontSize"), 0, Key()), given) << "the given size is kept";
    }
}

TEST_F(MainwindowTest, WeatherClearBeforeZoom)
{
    StartProgram();
    // Cancel with "Do not show again." ticked: no zoom, and the choice is still stored.
    Map().Weather = true;
    {
        // The callback only ticks the box; it presses no button itself. The block ends this
        // answerer before the next one is created.
        MsgBoxAnswerer boxes([](TmtMsgBoxForm &AForm) { AForm.findChild<QCheckBox *>()->setChecked(true); });
        Form().ZoomExecute(true);
        ASSERT_EQ(boxes.Bodies.size(), 1);
        EXPECT_EQ(
            boxes.Bodies[0],
            QStringLiteral("Once select \"Zoom in / Out\",  weather will be cleared.\r\nDo you wish to continue?"));
    }
    // Neither clearing nor zooming may reach the map after a cancel, although the tick is stored
    // as true and silences the question from then on.
    EXPECT_TRUE(Map().Calls.isEmpty());
    EXPECT_TRUE(TvyRegUtils::GetBoolean(QStringLiteral("ConfirmZoomForWeather"), false, Key()));
    // Stored True: cleared without a question.
    {
        MsgBoxAnswerer boxes;
        Form().ZoomExecute(false);
        EXPECT_TRUE(boxes.Bodies.isEmpty());
    }
    // The order matters: the weather has to be cleared before the map zooms.
    EXPECT_EQ(Map().Calls, (QStringList{QStringLiteral("ClearWeather"), QStringLiteral("ZoomOut")}));
    // The wheel zooms only while no modal window is open.
    EXPECT_TRUE(Form().HandleWheel(-120));
    EXPECT_EQ(Map().Calls.last(), QStringLiteral("ZoomOut"));
}

TEST_F(MainwindowTest, RequestDistanceOutcomes)
{
    StartProgram();
    // Not signed in: the dialog opens, and without a session nothing is sent.
    int opened = DialogsOpened();
    // The action opens exactly one dialog, and the server must not have seen any request
    // afterwards.
    Form().Action(QStringLiteral("acGetDistance"))->trigger();
    EXPECT_EQ(DialogsOpened(), opened + 1);
    EXPECT_EQ(Standin().Requests().size(), 0u);

    SignInCaptain();
    // Fewer than two ports: no message.
    MsgBoxAnswerer boxes;
    // Counted after signing in, so that messages from the sign-in itself do not matter. The action
    // then runs with too few ports and must end silently.
    const qsizetype before = Ui().Messages().size();
    Form().Action(QStringLiteral("acGetDistance"))->trigger();
    EXPECT_TRUE(boxes.Bodies.isEmpty());
    EXPECT_EQ(Ui().Messages().size(), before);
    EXPECT_FALSE(TvyOption::GetInstance().IsShipNet());
}

TEST_F(MainwindowTest, NotificationsAndTableOptions)
{
    StartProgram();
    // The form is disabled while a distance request runs and must be usable again once the
    // communication is done, or the user would stay locked out.
    Form().UpdateState(vyessGetDistanceStarted);
    EXPECT_FALSE(Form().isEnabled());
    Form().UpdateState(vyessGetDistanceCommunicateDone);
    EXPECT_TRUE(Form().isEnabled());

    TvyDistanceService &table = TvyDMService::Instance()->ActiveDistanceService();
    // The table is changed first and the notification sent by hand after it, because the status
    // panel is expected to show the new type once the form has reacted.
    table.ChangeAntiPiracyType(5);
    Form().UpdateState(vyessPortTableOptionChanged);
    EXPECT_EQ(Form().StatusPanel(3).text(), mtUtils::GetAntiPiracyRouteTypeStr(5, true));
    EXPECT_FALSE(Form().StatusPanel(2).text().isEmpty());

    // Removing the "Local ECA" mark removes China territorial waters too and disables its entry.
    TvyOption::GetInstance().ApplyShowLocalECAArea(true);
    // Both marks start switched on, so the single trigger below has to clear the two of them.
    TvyOption::GetInstance().ApplyShowChinaLocalECA(true);
    QAction *localEca = Form().ViewMenu().findChild<QAction *>(QStringLiteral("bbtnLocalECA"));
    ASSERT_NE(localEca, nullptr);
    localEca->trigger();
    EXPECT_FALSE(TvyOption::GetInstance().ShowLocalECAArea());
    EXPECT_FALSE(TvyOption::GetInstance().ShowChinaLocalECA());
    QAction *china = Form().ViewMenu().findChild<QAction *>(QStringLiteral("bbtnChinaLocalECA"));
    ASSERT_NE(china, nullptr);
    EXPECT_FALSE(china->isEnabled());
}

TEST_F(MainwindowTest, Screenshots)
{
    StartProgram();
    Form().show();
    // The step after the first show opens the sign-in dialog, which the empty script cancels.
    const int opened = DialogsOpened();
    // The dialog comes from a later event, not from show() itself. Events are therefore processed
    // until the count rises, for at most five seconds, so that a missing dialog fails the test and
    // does not hang it.
    QElapsedTimer clock;
    clock.start();
    while (DialogsOpened() == opened && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(DialogsOpened(), opened + 1);
    SaveScreenshot(Form(), QStringLiteral("mainwindow-signed-out"));
    SignInCaptain();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form().StatusLightGreen());
    // The light is drawn as part of the panel's text, so its colour is looked for as a code in
    // that text.
    EXPECT_TRUE(Form().StatusPanel(0).text().contains(QStringLiteral("#1a9a1a")))
        << Form().StatusPanel(0).text().toStdString();
    SaveScreenshot(Form(), QStringLiteral("mainwindow-signed-in"));
    SaveWithMenu(Form(), Form().FileMenu(), QStringLiteral("mainwindow-menu-file"));
    SaveWithMenu(Form(), Form().ViewMenu(), QStringLiteral("mainwindow-menu-view"));
    SaveWithMenu(Form(), Form().ToolsMenu(), QStringLiteral("mainwindow-menu-tools"));
    // Hidden rather than closed, because closing also stores settings in the registry.
    Form().hide();
}

TEST_F(MainwindowTest, ThePortPanelReadsAsLaidOut)
{
    StartProgram();
    Form().show();
    QCoreApplication::processEvents();
    TvyPortTableFrame &frame = Form().PortTableFrame();
    // The extra 27 pixels are the tab strip above the table, which the button checked further down
    // must fit into.
    EXPECT_EQ(Form().pnPortTable().height(), frame.height() + 27) << "the panel follows the frame";
    // The widgets have different parents, so their positions can be compared only after mapping
    // them into the coordinates of the panel.
    const auto inPanel = [this](const QWidget &AWidget) {
        return QRect(AWidget.mapTo(&Form().pnPortTable(), QPoint(0, 0)), AWidget.size());
    };
    // "Get Distance (F9)" at the left end of the footer strip, clear of the totals row above it
    // and of the strip's own commands beside it.
    const QRect getDistance = inPanel(Form().PortPanelControls().GetDistanceLabel());
    const QRect footer = inPanel(frame.BottomStrip());
    EXPECT_TRUE(footer.contains(getDistance)) << getDistance.y() << " in " << footer.y() << ".." << footer.bottom();
    // QRect::right() is the last pixel inside the rectangle, so even equality would mean the two
    // share a column at most.
    EXPECT_LE(getDistance.right(), inPanel(frame.Label(QStringLiteral("lbClear"))).left());
    const QRect totals = inPanel(frame.Label(QStringLiteral("lbTotalDistanceBottom")));
    EXPECT_FALSE(getDistance.intersects(totals));
    const QRect lastCommand = inPanel(frame.Label(QStringLiteral("lbRemoveRow")));
    EXPECT_LT(lastCommand.right(), inPanel(frame.PortLocalButton()).left()) << "the footer's commands do not overlap";
    EXPECT_LE(inPanel(frame.TimeZoneBox()).right(), footer.right()) << "the time-zone box is not cut off";
    // "Simple Estimation" at the right end of the tab strip, 120 wide.
    const QWidget &estimation = Form().PortPanelControls().SimpleEstimationButton();
    EXPECT_EQ(estimation.width(), 120);
    EXPECT_LE(inPanel(estimation).bottom(), 27);
    // Past the middle is enough here; the exact distance from the right edge is left open.
    EXPECT_GT(inPanel(estimation).left(), Form().pnPortTable().width() / 2);
    // The port names can be read at the narrowest table.
    TvyPortTableGrid &grid = frame.Grid();
    EXPECT_GE(grid.columnWidth(cxgcPortName), grid.MinimumPortNameWidth());
    // Sums the real widths over the whole table. Qt reports 0 for a hidden column, so hidden ones
    // do not count against the grid's width.
    int columns = 0;
    for (int column = 0; column < kPortTableColumnCount; ++column)
        columns += grid.columnWidth(column);
    EXPECT_LE(columns, grid.width()) << "no column is cut off at the right";
    SaveScreenshot(Form(), QStringLiteral("mainwindow-port-panel"));
    Form().hide();
}

TEST_F(MainwindowTest, TheRecentPortsReachThePortEntry)
{
    // Sharjah chosen last: it leads the list although it sorts after Shanghai and Shantou.
    const QList<int> recent = {10411, 10312};
    // The list has to be on disk before the program starts, since the port table is expected to
    // hold it right after the start.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(TvyMainForm::RecentlySelectedPortsFile()).path()));
    ASSERT_TRUE(TvyMainForm::WriteRecentlySelectedPorts(TvyMainForm::RecentlySelectedPortsFile(), recent));
    StartWholeProgram();
    TvyPortTableFrame &frame = Form().PortTableFrame();
    EXPECT_EQ(frame.RecentlySelectedPortIDList(), recent);
    Form().show();
    // The list opens only while a window of the program is active.
    Form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    TvyPortTableGrid &grid = frame.Grid();
    grid.setFocus();
    grid.FocusCell(0, cxgcPortName);
    // The first letter typed on the cell opens its editor. Only then can the editor be found and
    // given the rest, which makes the search text "SHA".
    QTest::keyClick(&grid, 'S');
    auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(grid.model()->index(0, cxgcPortName)));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("HA"));
    auto *list = Form().findChild<TvyPortListBox *>();
    ASSERT_TRUE(list != nullptr && list->isVisible());
    // At least one match besides the two recent ports is needed, so that their place at the top
    // means something.
    ASSERT_GE(list->count(), 3);
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("Sharjah"))) << list->item(0)->text().toStdString();
    EXPECT_TRUE(list->item(1)->text().startsWith(QStringLiteral("Shanghai"))) << list->item(1)->text().toStdString();
    // Sharjah, 10312, is already last in the stored order, so choosing it would change nothing.
    // One step down reaches Shanghai, 10411, whose move to the end can be seen.
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(frame.RecentlySelectedPortIDList(), (QList<int>{10312, 10411})) << "the chosen port moves to the end";
    Form().hide();
}

TEST_F(MainwindowTest, AnOptionFormThatGoesTakesItsNetworkPageFromTheOptionObject)
{
    StartProgram();
    {
        TvyOptionForm another;
        // From here on the option object uses a page that belongs to the local form, which is
        // destroyed at the end of this block.
        TvyOption::GetInstance().Initialize(&another.NetworkOptions());
    }
    // The pointer must be null rather than left dangling, and no earlier page is put back.
    // AdminMode has to cope with the missing page and answer false.
    EXPECT_EQ(TvyOption::GetInstance().NetworkOptions(), nullptr);
    EXPECT_FALSE(TvyOption::GetInstance().AdminMode());
}
