// The port-table tabs: rename with its 20-character limit, the copy menu,
// copying a table into another, and the canal boxes.

#include "ApplicationEvents.h"
#include "InstalledAreas.h"
#include "InstalledPorts.h"
#include "TemporaryHome.h"
#include "WidgetTestSupport.h"

#include "mtPGNFile.h"
#include "mtcxButton.h"
#include "mtcxCheckbox.h"
#include "vyDistanceService.h"
#include "vyOption.h"
#include "vyPortTableTabs.h"
#include "vyRPHistoryManager.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// Gives each test one cleared distance service per tab and hands the raw pointers to the tab
// control, while the fixture keeps ownership. Tab changes are recorded in FChanges and rename
// prompts in FAsked, and the prompts are answered from FAnswers in order. A test therefore sets
// its answers first, drives FTabs next and reads the records last.
class PorttableViewTabs : public ::testing::Test
{
protected:
    PorttableViewTabs()
    {
        // The recorder is reached through a free function and not owned by the fixture, so it is
        // emptied here to keep the message counts below to what the running test caused.
        InstalledRecordingUi().Clear();
        EXPECT_TRUE(LoadInstalledAreas(FAreas));
        TvyPortTableTabs::TTables tables{};
        for (int i = 0; i < TvyPortTableTabs::kTableCount; ++i) {
            FTables[static_cast<std::size_t>(i)] = std::make_unique<TvyDistanceService>();
            FTables[static_cast<std::size_t>(i)]->Initialize(i, &InstalledPorts(), &FAreas);
            FTables[static_cast<std::size_t>(i)]->Clear();
            tables[static_cast<std::size_t>(i)] = FTables[static_cast<std::size_t>(i)].get();
        }
        FTabs.SetTables(tables);
        // Set after SetTables, so FChanges starts with whatever happens from here on.
        FTabs.OnPortTabChange = [this](QObject *, int AIndex) { FChanges.push_back(AIndex); };
        // Stands in for the input box, so no dialog waits for a user. Title, prompt and offered
        // text are logged joined by '|', for example "Edit Tab Name|Name:|" followed by the
        // caption.
        FTabs.SetInputQuery([this](const QString &ATitle, const QString &APrompt, const QString &AText) {
            FAsked.push_back(ATitle + QLatin1Char('|') + APrompt + QLatin1Char('|') + AText);
            // Running out of answers counts as Cancel. A test that scripts too few answers
            // therefore ends its rename instead of being asked again and again.
            if (FAnswers.empty())
                return std::optional<QString>();
            const std::optional<QString> answer = FAnswers.front();
            FAnswers.erase(FAnswers.begin());
            return answer;
        });
    }

    // Members are destroyed after this body has run, so the tables are reset by hand to be gone
    // before the history manager's shared instance is freed.
    ~PorttableViewTabs() override
    {
        for (auto &table : FTables)
            table.reset();
        TvyRPHistoryManager::FreeInstance();
    }

    // A right-click on the middle of the tab.
    void RightClickTab(int AIndex) { FTabs.RightClickAt(FTabs.TabBar().tabRect(AIndex).center()); }

    // Declared first, so it is set up before the areas and tables are built and torn down after
    // them.
    TemporaryHome FHome;
    TmtPGNFile FAreas;
    std::array<std::unique_ptr<TvyDistanceService>, TvyPortTableTabs::kTableCount> FTables;
    TvyPortTableTabs FTabs;
    std::vector<int> FChanges;
    std::vector<QString> FAsked;
    // Taken from the front, one per prompt; std::nullopt stands for a cancelled box.
    std::vector<std::optional<QString>> FAnswers;
};

} // namespace

TEST_F(PorttableViewTabs, TheCaptionsAreTheTablesNames)
{
    for (int i = 0; i < TvyPortTableTabs::kTableCount; ++i)
        EXPECT_EQ(FTabs.TabBar().tabText(i), FTables[static_cast<std::size_t>(i)]->PortTableOptions().Name());
}

// RenameTable receives the present caption and no index, so the right click before it is what
// picks the tab. The popup is hidden at once because the command is called directly.
TEST_F(PorttableViewTabs, ANameOfTwentyCharactersIsTakenAndStored)
{
    const QString twenty = QStringLiteral("Rotterdam - Hamburg!");
    // Guards the literal itself: with 19 characters the test would still pass and no longer probe
    // the limit.
    ASSERT_EQ(twenty.size(), 20);
    RightClickTab(1);
    FTabs.PopupTab().hide();
    FAnswers = {twenty};
    FTabs.RenameTable(FTabs.TabBar().tabText(1));
    EXPECT_EQ(FTabs.TabBar().tabText(1), twenty);
    EXPECT_EQ(FTables[1]->PortTableOptions().Name(), twenty);
    EXPECT_TRUE(InstalledRecordingUi().Messages().isEmpty());
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_TRUE(FAsked[0].startsWith(QStringLiteral("Edit Tab Name|Name:|")));

    // A second service for the same index 1 has to read its name from storage, as it shares
    // nothing with FTables[1] but the index. An equal name therefore shows that the rename was
    // written and not just held in memory.
    auto reloaded = std::make_unique<TvyDistanceService>();
    reloaded->Initialize(1, &InstalledPorts(), &FAreas);
    EXPECT_EQ(reloaded->PortTableOptions().Name(), twenty) << "the name was stored";
}

TEST_F(PorttableViewTabs, TwentyOneCharactersBringTheMessageAndTheBoxAgainWithTheText)
{
    const QString twentyOne = QStringLiteral("Rotterdam - Hamburg!!");
    RightClickTab(2);
    FTabs.PopupTab().hide();
    const QString before = FTabs.TabBar().tabText(2);
    // The first answer is one character too long and leads to the message and a second prompt. The
    // second answer cancels, which ends the loop and leaves the caption alone.
    FAnswers = {twentyOne, std::nullopt};
    FTabs.RenameTable(before);
    ASSERT_EQ(InstalledRecordingUi().Messages().size(), 1);
    EXPECT_EQ(InstalledRecordingUi().Messages()[0].Text, QStringLiteral("You can input maximum 20 characters."));
    EXPECT_EQ(InstalledRecordingUi().Messages()[0].Kind, plat::MessageKind::Information);
    ASSERT_EQ(FAsked.size(), 2u);
    // The second box offers the refused text, not the old caption, so the user can shorten what
    // was typed.
    EXPECT_EQ(FAsked[1], QStringLiteral("Edit Tab Name|Name:|") + twentyOne);
    EXPECT_EQ(FTabs.TabBar().tabText(2), before) << "cancelled the second time";
}

TEST_F(PorttableViewTabs, RightClickingBesideTheTabsOpensNoMenu)
{
    const QRect last = FTabs.TabBar().tabRect(TvyPortTableTabs::kTableCount - 1);
    // The bar is widened to 200 pixels past the last tab, so the point 100 pixels past it still
    // lies on the bar but on no tab.
    FTabs.TabBar().resize(last.right() + 200, FTabs.TabBar().height());
    FTabs.RightClickAt(QPoint(last.right() + 100, last.center().y()));
    EXPECT_EQ(FTabs.PortTabIndexWithMouseRightClick(), -1);
    EXPECT_FALSE(FTabs.PopupTab().isVisible());
}

TEST_F(PorttableViewTabs, TheCopyMenuNamesTheOtherTables)
{
    // The name is changed on the table and not through the tab, before the menu is prepared, so
    // the entry has to follow the table's current name.
    FTables[3]->ChangeName(QStringLiteral("Backhaul"));
    RightClickTab(0);
    FTabs.PopupTabPopup();
    FTabs.PopupTab().hide();
    const QList<QAction *> entries = FTabs.CopyMenu().actions();
    // The source table keeps its entry, which is just hidden. An entry's index therefore stays
    // equal to the index of the table it copies to.
    ASSERT_EQ(entries.size(), 5);
    EXPECT_FALSE(entries[0]->isVisible()) << "no copy onto itself";
    EXPECT_TRUE(entries[1]->isVisible());
    EXPECT_EQ(entries[3]->text(), QStringLiteral("Backhaul"));
}

TEST_F(PorttableViewTabs, CopyingTableOneIntoThreeSwitchesToThreeWithTheSameRows)
{
    const QStringList names = {QStringLiteral("Rotterdam"), QStringLiteral("Antwerp"), QStringLiteral("Hamburg")};
    // A fresh TvyPortData is made for each row, so no two rows share one object.
    for (int row = 0; row < names.size(); ++row)
        FTables[0]->SetPort(row, std::make_shared<TvyPortData>(InstalledPorts().GetPort(names[row])));
    FTables[0]->SetPortDays(1, 1.5);
    RightClickTab(0);
    FTabs.PopupTab().hide();
    // The argument is the zero-based target, so 2 means table three. The source is the tab that
    // was right-clicked, here tab 0.
    FTabs.CopyPortListTo(2);

    EXPECT_EQ(FTabs.ActiveIndex(), 2);
    // Exactly one change is announced, with the target's index, although rows were copied as well.
    EXPECT_EQ(FChanges, std::vector<int>{2});
    const TvyDistanceService::TPortItemArray copied = FTables[2]->PortItemArray();
    for (int row = 0; row < names.size(); ++row) {
        ASSERT_TRUE(copied[static_cast<std::size_t>(row)]->IsExistPort());
        EXPECT_EQ(copied[static_cast<std::size_t>(row)]->GetPortData()->GetName(), names[row]);
        EXPECT_EQ(copied[static_cast<std::size_t>(row)]->GetDistanceData().Distance, 0.0L) << "no distances yet";
    }
    EXPECT_DOUBLE_EQ(copied[1]->GetPortDays(), 1.5);
    // The copy carries ports and port days but no distances, so the target has to report that they
    // are still to be fetched.
    EXPECT_TRUE(FTables[2]->NeedGetDistance());
}

TEST_F(PorttableViewTabs, TheCanalBoxesChangeTheActiveTablesOptions)
{
    QWidget panel;
    panel.resize(600, 240);
    TvyPortPanelControls controls(&panel);
    // The controls act on the table given here, so this call comes before any canal click.
    controls.SetActiveTable(FTables[1].get());
    controls.ShowTableOptions();
    // Setting the box and carrying its state into the table are two steps: CanalClicked is called
    // with the same index afterwards. Index 1 is Panama and index 0 is Suez.
    controls.CanalBox(1).setChecked(false);
    controls.CanalClicked(1);
    EXPECT_FALSE(FTables[1]->PortTableOptions().IsPassingPanamaCanal());
    controls.CanalBox(0).setChecked(true);
    controls.CanalClicked(0);
    EXPECT_TRUE(FTables[1]->PortTableOptions().IsPassingSuezCanal());
    EXPECT_EQ(controls.CanalBox(2).pos(), QPoint(127, 34));

    // This mode swaps the controls: the save button appears and the canal boxes go.
    controls.SetShipNetMode(true);
    EXPECT_FALSE(controls.SaveRouteButton().isHidden());
    EXPECT_TRUE(controls.CanalBox(0).isHidden());
}

TEST_F(PorttableViewTabs, SaveRouteThatTheTableRefusesKeepsTheWindowOpen)
{
    std::vector<std::string> reported;
    // The table's refusal arrives as an exception from the click, and this handler turns it into a
    // text the test can compare.
    plat::ApplicationEvents::SetOnException(
        [&reported](QObject *, const std::exception &AException) { reported.emplace_back(AException.what()); });
    QWidget window;
    window.resize(600, 260);
    TvyPortPanelControls controls(&window);
    controls.SetActiveTable(FTables[0].get());
    controls.SetShipNetMode(true);
    // A disabled QPushButton-style button ignores click(), so it is enabled by hand to reach the
    // table's own check. Table 0 was cleared by the fixture and has no ports to save.
    controls.SaveRouteButton().setEnabled(true);
    window.show();
    controls.SaveRouteButton().click();
    // The handler refers to the local vector, so it is taken off again before the test's scope
    // ends.
    plat::ApplicationEvents::SetOnException({});
    EXPECT_TRUE(window.isVisible()) << "nothing was saved, so the program does not end";
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "Input ports and click Get Distance First");
}
