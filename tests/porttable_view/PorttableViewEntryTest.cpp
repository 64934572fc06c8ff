// What the frame hands to the port field controller: the keys first, the
// typed and posted names, the closing of the suggestion list on every focus
// move, and the pencil button's dialogs and menu.

#include "PorttableViewFixture.h"

#include "vyPortTableFrame.h"
#include "vyPortTableGrid.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Stands in for the port field controller and writes each call as a line of text into one list, so
// a test can compare calls, arguments and order at once. List closings are only counted, because
// every focus move causes one and they would clutter those comparisons.
class RecordingEntry : public IvyPortFieldEntry
{
public:
    bool KeyDown(QKeyEvent &AKey, int ARow, bool AEditorOpen) override
    {
        Calls << QStringLiteral("key %1 row %2%3").arg(AKey.key()).arg(ARow).arg(AEditorOpen ? " editor" : "");
        // Returning true tells the grid that the key is taken. TakenKey starts at -1, which
        // matches no key, so by default each key goes on to the grid.
        return AKey.key() == TakenKey;
    }
    void EditorTextChanged(int ARow, const QString &AText) override
    {
        Calls << QStringLiteral("typed %1 %2").arg(ARow).arg(AText);
    }
    void PortNamePosted(int ARow, const QString &AText) override
    {
        Calls << QStringLiteral("posted %1 %2").arg(ARow).arg(AText);
    }
    void HideList() override { ++HiddenLists; }
    void FindPort(int ARow) override { Calls << QStringLiteral("find %1").arg(ARow); }
    void EditCoordinates(int ARow, const TvyrCoordinates &ACoordinates) override
    {
        // Numbers are written in their short form, so a latitude of 51.5 appears as "51.5" and
        // zero as "0".
        Calls << QStringLiteral("coordinates %1 %2 %3 %4")
                     .arg(ARow)
                     .arg(ACoordinates.Latitude)
                     .arg(ACoordinates.Longitude)
                     .arg(ACoordinates.TimeGap);
    }
    void SetPTD(TmtPTDFile *APTD) override { PTD = APTD; }
    void SetCustomPorts(const TvyCustomPortArray &ACustomPorts) override { CustomPorts = ACustomPorts; }
    void SetParentForListBox(QWidget *AParent) override { ListParent = AParent; }
    // Fixed IDs, not in ascending order, so a test can see that the frame passes the list on
    // unchanged.
    QList<int> RecentlySelectedPortIDList() const override { return {42, 7}; }
    void SetRecentlySelectedPortIDList(const QList<int> &) override {}

    int TakenKey = -1;
    QStringList Calls;
    int HiddenLists = 0;
    TmtPTDFile *PTD = nullptr;
    TvyCustomPortArray CustomPorts;
    QWidget *ListParent = nullptr;
};

class PorttableViewEntry : public ::testing::Test
{
protected:
    PorttableViewEntry()
    {
        auto *layout = new QVBoxLayout(&FWindow);
        FFrame = new TvyPortTableFrame(&FWindow);
        layout->addWidget(FFrame);
        FWindow.resize(1000, 260);
        // The entry is connected before the list parent and the port files are set; the first test
        // expects both to have reached it through the frame.
        FFrame->SetPortFieldEntry(&FEntry);
        FFrame->SetParentForListBox(&FWindow);
        FFrame->SetPTD(&InstalledPorts());
        FWindow.show();
        FWindow.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
        const PortTableFixture fixture = MakePortTableFixture();
        FFrame->Refresh(fixture.Rows, fixture.Total, fixture.Options, false, false);
        // Drops whatever the setup recorded, so tests can compare the whole list with their own
        // calls. HiddenLists is not reset, so tests have to compare it with an earlier count.
        FEntry.Calls.clear();
        // The custom port event is raised by the view and not by the entry, but is written to the
        // same list so that its place among the other calls can be checked.
        FFrame->SetOnCustomPortClick([this](IvyPortTableView *) { FEntry.Calls << QStringLiteral("custom port"); });
    }

    TvyPortTableGrid &Grid() { return FFrame->Grid(); }
    // Clicks 4 pixels inside the right edge of the name cell, at half its height, where the button
    // lies. visualRect gives viewport coordinates, so the click has to go to the viewport and not
    // to the grid.
    void ClickPortNameButton(int ARow)
    {
        const QRect name = Grid().visualRect(Grid().model()->index(ARow, cxgcPortName));
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(name.right() - 4, name.center().y()));
    }

    QWidget FWindow;
    // Owned by FWindow as its child and deleted with it.
    TvyPortTableFrame *FFrame = nullptr;
    RecordingEntry FEntry;
};

} // namespace

TEST_F(PorttableViewEntry, TheControllerGetsTheFilesTheListsPlaceAndTheCustomPorts)
{
    EXPECT_EQ(FEntry.PTD, &InstalledPorts());
    EXPECT_EQ(FEntry.ListParent, &FWindow);
    FFrame->ChangeCustomPortArray({TvyrCustomPort{}});
    EXPECT_EQ(FEntry.CustomPorts.size(), 1u);
    EXPECT_EQ(FFrame->RecentlySelectedPortIDList(), (QList<int>{42, 7}));
}

TEST_F(PorttableViewEntry, EveryFocusMoveClosesTheSuggestionList)
{
    // The setup may already have closed the list, so only the difference counts. The second move
    // stays in row 2 and changes just the column, yet it closes the list as well.
    const int before = FEntry.HiddenLists;
    Grid().FocusCell(2, cxgcPortName);
    Grid().FocusCell(2, cxgcWeather);
    EXPECT_EQ(FEntry.HiddenLists, before + 2);
}

TEST_F(PorttableViewEntry, TheControllerSeesKeysFirstAndMayTakeThem)
{
    Grid().FocusCell(2, cxgcPortName);
    // Makes the entry claim Tab, so the grid must leave the focused cell where it is.
    FEntry.TakenKey = Qt::Key_Tab;
    QTest::keyClick(&Grid(), Qt::Key_Tab);
    EXPECT_EQ(Grid().currentIndex().column(), cxgcPortName) << "the controller took Tab";
    // The list holds this one line only: moving the focus with FocusCell reports no call of its
    // own, and no editor was open.
    EXPECT_EQ(FEntry.Calls, QStringList{QStringLiteral("key %1 row 2").arg(Qt::Key_Tab)});
}

TEST_F(PorttableViewEntry, ANameTypedInTheCellGoesToTheController)
{
    Grid().FocusCell(4, cxgcPortName);
    // The first character is sent to the grid, which opens an editor in the cell and puts the
    // character into it. The rest is typed into that editor, which makes "Rot".
    QTest::keyClick(&Grid(), 'R');
    auto *editor = qobject_cast<QLineEdit *>(Grid().indexWidget(Grid().model()->index(4, cxgcPortName)));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("ot"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The list also holds the key presses, so single lines are looked for and not the whole list.
    // The order of typing, posting and Return is therefore not checked.
    EXPECT_TRUE(FEntry.Calls.contains(QStringLiteral("typed 4 Rot")));
    EXPECT_TRUE(FEntry.Calls.contains(QStringLiteral("posted 4 Rot")));
    EXPECT_TRUE(FEntry.Calls.contains(QStringLiteral("key %1 row 4 editor").arg(Qt::Key_Return)));
}

TEST_F(PorttableViewEntry, ThePencilOfAPositionOpensItsCoordinates)
{
    // Row 1 holds a position, so its button goes straight to the coordinates with the row's own
    // values: latitude 51.5, longitude 1.5 and time gap 1.
    ClickPortNameButton(1);
    EXPECT_EQ(FEntry.Calls, QStringList{QStringLiteral("coordinates 1 51.5 1.5 1")});
}

TEST_F(PorttableViewEntry, ThePencilOfAnEmptyRowOpensTheMenuOfEntries)
{
    ClickPortNameButton(4);
    QMenu &menu = FFrame->PortPopup();
    // The menu is still open after the click has returned, so it has to be shown without blocking;
    // a menu that waited for a choice would hold up the test.
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    const QList<QAction *> entries = menu.actions();
    // Has to stop the test on failure, because the entries are reached by index below.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("&Find Port"));
    entries[0]->trigger();
    entries[1]->trigger();
    entries[2]->trigger();
    // The entries still act on row 4 after the menu has been hidden, so the row of the click has
    // to be remembered until then. An empty row hands over zeros as its coordinates, and the
    // custom port entry carries no row.
    EXPECT_EQ(FEntry.Calls, (QStringList{"find 4", "coordinates 4 0 0 0", "custom port"}));
}
