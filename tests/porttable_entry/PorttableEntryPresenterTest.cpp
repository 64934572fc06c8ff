// The port-table presenter between a recording view and the real distance
// services of the service module: every view event reaches the table that is
// active at that moment, and the codes of the tables, the custom-port service
// and the option object reach the view.

#include "InstalledAreas.h"
#include "InstalledPorts.h"
#include "RecordingPortTableView.h"
#include "TemporaryHome.h"

#include "DMService.h"
#include "mtPGNFile.h"
#include "vyCustomPortService.h"
#include "vyDistanceService.h"
#include "vyOption.h"
#include "vyPanel.h"
#include "vyPortTablePresenter.h"
#include "vyRegUtils.h"
#include "mtError.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the presenter from both sides. An event raised on the recording view must change the
// distance table that is active at that moment, and a code sent by a table, the custom-port
// service or the option object must appear as a recorded call on the view or a changed panel
// style. The fixture prepares the tables, the view and the panels before it builds the presenter
// on them, and counts the presenter's two callbacks. The option object is a single shared
// instance, so the fixture sets two of its switches to a known state first.
std::shared_ptr<IvyPortData> Port(const char *AName)
{
    PPTD_PORT port = InstalledPorts().GetPort(QString::fromLatin1(AName));
    EXPECT_NE(port, nullptr) << AName;
    return std::make_shared<TvyPortData>(port);
}

QString EntryName(const TvyDistanceService &AService, int ARow)
{
    const auto rows = AService.PortItemArray();
    const auto &row = rows.at(std::size_t(ARow));
    // A row without a port gives an empty string, so the tests can compare cleared and filled rows
    // in the same way. A row index outside the table makes at() throw.
    return row->IsExistPort() ? row->GetPortData()->GetName() : QString();
}

class PorttableEntryPresenter : public ::testing::Test
{
protected:
    PorttableEntryPresenter()
    {
        LoadInstalledAreas(FAreas);
        // The tables get the ports and areas and are emptied before the presenter exists, so none
        // of this setup reaches it as an event.
        for (int i = 0; i < TvyDMService::kServiceCount; ++i) {
            TvyDistanceService &service = Table(i);
            service.Initialize(i, &InstalledPorts(), &FAreas);
            service.Clear();
        }
        TvyOption &option = TvyOption::GetInstance();
        // Both switches start as off, so a test that turns one on makes a real change, whatever an
        // earlier test left behind.
        option.SetShowPortTimeZone(false);
        option.SetShowFullCountryName(false);
        FPresenter = std::make_unique<TvyPortTablePresenter>(nullptr, FView, &FBackground, &FTablePanel,
                                                             &InstalledPorts(), FServices);
        FPresenter->OnCustomPortAction = [this] { ++FCustomPortActions; };
        FPresenter->OnShowDragDropNotice = [this] { ++FNotices; };
    }

    TvyDistanceService &Table(int AIndex) const { return *FServices.DistanceServiceList()[std::size_t(AIndex)]; }
    TvyDistanceService &Active() const { return FServices.ActiveDistanceService(); }
    void FillRows(std::initializer_list<const char *> ANames)
    {
        int row = 0;
        // The rows are filled through the view's own event, so this setup takes the same path
        // through the presenter as a user's entry.
        for (const char *name : ANames)
            FView.OnChangedPort(&FView, row++, Port(name));
    }

    // Members are built in this order and destroyed in reverse. The home comes first so that it
    // surrounds the life of all the others, and the presenter comes after the services, the view
    // and the panels so that it goes away before the objects it was given.
    const TemporaryHome FHome;
    TmtPGNFile FAreas;
    TvyDMService FServices;
    RecordingPortTableView FView;
    TvyPanel FBackground;
    TvyPanel FTablePanel;
    std::unique_ptr<TvyPortTablePresenter> FPresenter;
    int FCustomPortActions = 0;
    int FNotices = 0;
};

} // namespace

TEST_F(PorttableEntryPresenter, ConstructionHandsTheViewThePortsAndTheDisplayChoice)
{
    EXPECT_EQ(FView.GetPTD(), &InstalledPorts());
    EXPECT_EQ(FView.GetDisplayTimeType(), TvyOption::GetInstance().DisplayTimeType());
}

TEST_F(PorttableEntryPresenter, EveryViewEventIsOneCallOnTheActiveTable)
{
    // The cases share one table and build on each other, so their order matters. After the first
    // case rows 0 to 2 hold Rotterdam, Antwerp and Hamburg. The insert leaves row 1 empty and
    // moves Antwerp to row 2, the remove brings it back to row 1, and the clear row case then
    // empties Hamburg's row 2.
    FillRows({"Rotterdam", "Antwerp"});
    struct TCase
    {
        const char *Event;
        std::function<void(RecordingPortTableView &)> Raise;
        std::function<bool(const TvyDistanceService &)> Done;
    };
    auto row = [](const TvyDistanceService &AService, int AIndex) {
        return AService.PortItemArray().at(std::size_t(AIndex));
    };
    // The remove case has to follow the insert case, because a table that is down to six rows
    // refuses a removal. The fractional values used here, such as 12.5 and 14.5, are exact in
    // binary, so comparing them with == is sound, even against a long double.
    const std::vector<TCase> cases = {
        {"port", [](auto &v) { v.OnChangedPort(&v, 2, Port("Hamburg")); },
         [](const auto &s) { return EntryName(s, 2) == QStringLiteral("Hamburg"); }},
        {"weather factor", [](auto &v) { v.OnChangedWeatherFactor(&v, 1, 7); },
         [row](const auto &s) { return row(s, 1)->GetWeatherFactor() == 7; }},
        {"speed", [](auto &v) { v.OnChangedSpeed(&v, 1, 12.5); },
         [row](const auto &s) { return row(s, 1)->GetSpeed() == 12.5; }},
        {"port days", [](auto &v) { v.OnChangedPortDays(&v, 1, 2.5); },
         [row](const auto &s) { return row(s, 1)->GetPortDays() == 2.5; }},
        {"port charge", [](auto &v) { v.OnChangedPortCharge(&v, 1, 3000); },
         [row](const auto &s) { return row(s, 1)->GetPortCharge() == 3000; }},
        {"ECA option", [](auto &v) { v.OnChangedSecaOption(&v, 1, vyesoSecaInPort); },
         [row](const auto &s) { return row(s, 1)->GetSECAOption() == vyesoSecaInPort; }},
        {"insert", [](auto &v) { v.OnInsert(&v, 1); },
         [](const auto &s) { return EntryName(s, 1).isEmpty() && EntryName(s, 2) == QStringLiteral("Antwerp"); }},
        {"remove", [](auto &v) { v.OnRemove(&v, 1); },
         [](const auto &s) { return EntryName(s, 1) == QStringLiteral("Antwerp"); }},
        {"clear row", [](auto &v) { v.OnClearPortItem(&v, 2); },
         [](const auto &s) { return EntryName(s, 2).isEmpty(); }},
        {"focused row", [](auto &v) { v.OnFocusedPortItemChanged(&v, 1); },
         [row](const auto &s) { return s.FocusedPortTableItem() == row(s, 1); }},
        {"list focus",
         [](auto &v) { v.OnPortListFocusChanged(&v, InstalledPorts().GetPort(QStringLiteral("Hamburg")), false); },
         [](const auto &s) { return s.FocusedPort() == InstalledPorts().GetPort(QStringLiteral("Hamburg")); }},
        {"list closed", [](auto &v) { v.OnPortListFocusChanged(&v, nullptr, false); },
         [](const auto &s) { return s.FocusedPort() == nullptr; }},
        {"distance unit", [](auto &v) { v.OnChangedDistanceUnit(&v, vyeduKM); },
         [](const auto &s) { return s.PortTableOptions().DistanceUnit() == vyeduKM; }},
        {"time type", [](auto &v) { v.OnChangedTimeType(&v, vyettHours); },
         [](const auto &s) { return s.PortTableOptions().TimeType() == vyettHours; }},
        {"default speed", [](auto &v) { v.OnChangedDefaultSpeed(&v, 14.5); },
         [](const auto &s) { return s.PortTableOptions().DefaultSpeed() == 14.5L; }},
        {"departure", [](auto &v) { v.OnChangedDeparture(&v, 45000.25); },
         [](const auto &s) { return s.ExistDeparture(); }},
        {"clear", [](auto &v) { v.OnClear(&v); },
         [](const auto &s) { return EntryName(s, 0).isEmpty() && s.PortItemArray().size() == 6; }},
    };
    for (const TCase &c : cases) {
        c.Raise(FView);
        EXPECT_TRUE(c.Done(Active())) << c.Event;
    }
    // Row 0 of this table was never filled. A name here would mean that an event had gone to more
    // than the active table.
    EXPECT_EQ(EntryName(Table(1), 0), QString()) << "the other tables stay as they were";
}

TEST_F(PorttableEntryPresenter, EventsGoToTheTableActiveAtTheMomentOfTheEvent)
{
    // The switch happens after the presenter was built, so a table remembered at construction
    // would receive the port instead of table 3.
    FServices.ChangeActiveDistanceService(3);
    FView.OnChangedPort(&FView, 0, Port("Rotterdam"));
    EXPECT_EQ(EntryName(Table(3), 0), QStringLiteral("Rotterdam"));
    EXPECT_EQ(EntryName(Table(0), 0), QString());
    // The custom-port click goes to the callback set by the fixture, which counts it once.
    FView.OnCustomPortClick(&FView);
    EXPECT_EQ(FCustomPortActions, 1);
}

TEST_F(PorttableEntryPresenter, ACalculatedTableRefreshesTheViewWithItsRowsTotalsAndOptions)
{
    // Calls recorded so far are dropped, so that the refresh found below can only come from the
    // port change.
    FView.Refreshes.clear();
    FView.OnChangedPort(&FView, 0, Port("Rotterdam"));
    ASSERT_FALSE(FView.Refreshes.isEmpty());
    const RecordingPortTableView::RefreshCall &last = FView.Refreshes.back();
    ASSERT_EQ(last.Rows.size(), Active().PortItemArray().size());
    EXPECT_EQ(last.Rows.front()->GetPortData()->GetName(), QStringLiteral("Rotterdam"));
    EXPECT_EQ(last.Total, Active().Total());
    EXPECT_EQ(last.Options.DefaultSpeed(), Active().PortTableOptions().DefaultSpeed());

    // Codes of a table that is not active never reach the view.
    FView.Refreshes.clear();
    // The code is sent by hand from table 2 while another table is active. The same kind of call
    // on the active table below does give a refresh, which shows that the sender decides.
    Table(2).Notify(vyessPortTableCalculated);
    EXPECT_TRUE(FView.Refreshes.isEmpty());
    Active().Notify(vyessPortTableOptionChanged);
    EXPECT_EQ(FView.Refreshes.size(), 1);
}

TEST_F(PorttableEntryPresenter, OnlyTheTwoTableOptionsOfTheOptionObjectRefreshTheView)
{
    TvyOption &option = TvyOption::GetInstance();
    FView.Refreshes.clear();
    option.ApplyShowCountryNames(!option.ShowCountryNames());
    EXPECT_TRUE(FView.Refreshes.isEmpty()) << "a map option";
    // This direct call is the first recorded refresh, so the time zone switch makes two and the
    // country name switch makes three.
    FPresenter->Refresh();
    option.ApplyShowPortTimeZone(true);
    ASSERT_EQ(FView.Refreshes.size(), 2);
    EXPECT_TRUE(FView.Refreshes.back().ShowPortTimeGap);
    option.ApplyShowFullCountryName(true);
    ASSERT_EQ(FView.Refreshes.size(), 3);
    EXPECT_TRUE(FView.Refreshes.back().ShowFullCountryName);
    // The option object outlives this test, so both switches are turned off again.
    option.ApplyShowPortTimeZone(false);
    option.ApplyShowFullCountryName(false);
}

TEST_F(PorttableEntryPresenter, AFillFromTheMapFocusesTheRowAfterIt)
{
    FillRows({"Rotterdam", "Antwerp", "Hamburg"});
    // Filling the three rows may have moved the focus already, so those entries are removed before
    // the fill under test.
    FView.FocusedRecordIndexes.clear();
    // No row is named: the port goes to the first free row, index 3 behind the three filled ones,
    // and the view is asked to focus index 4.
    Active().FillPort(Port("Le Havre"));
    EXPECT_EQ(EntryName(Active(), 3), QStringLiteral("Le Havre"));
    EXPECT_EQ(FView.FocusedRecordIndexes, QList<int>{4});
}

TEST_F(PorttableEntryPresenter, TheCustomPortsReachTheViewWhenLoaded)
{
    // The code is raised by hand, so this checks the handover of the service's array to the view,
    // not the loading itself.
    FServices.CustomPortService().Notify(vyessCustomPortLoaded);
    EXPECT_EQ(FView.CustomPorts, FServices.CustomPortService().CustomPortArray());
}

// One panel at a time carries the composited style while the other falls back to the plain one.
// The start of a distance calculation gives it to the background, and an edited route gives it to
// the table panel.
TEST_F(PorttableEntryPresenter, ThePanelBeingRedrawnMostIsTheCompositedOne)
{
    Active().Notify(vyessGetDistanceStarted);
    EXPECT_EQ(FBackground.ExStyle(), TvyPortTablePresenter::kCompositedStyle);
    EXPECT_EQ(FTablePanel.ExStyle(), TvyPortTablePresenter::kControlParentStyle);
    Active().Notify(vyessRouteEdited);
    EXPECT_EQ(FBackground.ExStyle(), TvyPortTablePresenter::kControlParentStyle);
    EXPECT_EQ(FTablePanel.ExStyle(), TvyPortTablePresenter::kCompositedStyle);

    // An appended row keeps the table composited until the next refresh has painted it.
    Active().Notify(vyessAppendPortTableRow);
    // The first refresh after the append still leaves the table composited, and the second one
    // ends it. Dropping the style in the first would lose it before the new row is painted.
    FPresenter->Refresh();
    EXPECT_EQ(FTablePanel.ExStyle(), TvyPortTablePresenter::kCompositedStyle);
    FPresenter->Refresh();
    EXPECT_EQ(FTablePanel.ExStyle(), TvyPortTablePresenter::kControlParentStyle);
}

TEST_F(PorttableEntryPresenter, TheTimeDisplayChoiceIsStoredAsPortLocalOrAPCTimeWithItsGap)
{
    TvyOption &option = TvyOption::GetInstance();
    struct TCase
    {
        TvyeDisplayTimeType Chosen;
        double BoxGap;
        TvyeDisplayTimeType Stored;
        double StoredGap;
    };
    // The gap is kept in the shared option object, so the old value is saved here and put back at
    // the end.
    const double before = option.TimeZoneGMT();
    // Choosing UTC with 9.0 in the box is stored as PC time with a gap of 9.0. Port local time
    // ignores the box: its 100.0 is not stored, and the gap is still the -5.3 of the case before,
    // so the cases must run in this order.
    const std::vector<TCase> cases = {{vyedttUTC, 9.0, vyedttPCTime, 9.0},
                                      {vyedttPCTime, -5.3, vyedttPCTime, -5.3},
                                      {vyedttPortLocal, 100.0, vyedttPortLocal, -5.3}};
    for (const TCase &c : cases) {
        FView.TimeZoneGap = c.BoxGap;
        // The count is taken just before the event, so each choice must cause exactly one refresh.
        const int refreshes = int(FView.Refreshes.size());
        FView.OnChangedDisplayTimeType(&FView, c.Chosen);
        EXPECT_EQ(FView.Refreshes.size(), refreshes + 1) << "the view shows the new type at once";
        EXPECT_EQ(option.DisplayTimeType(), c.Stored);
        EXPECT_DOUBLE_EQ(option.TimeZoneGMT(), c.StoredGap);
    }
    option.SetTimeZoneGMT(before);
}

TEST_F(PorttableEntryPresenter, TheFirstRowMoveShowsTheNoticeOnceAndAFailedMoveSaysNothing)
{
    FillRows({"Rotterdam", "Antwerp", "Hamburg"});
    FView.OnMoveRow(&FView, 0, 2);
    EXPECT_EQ(EntryName(Active(), 2), QStringLiteral("Rotterdam"));
    // The second move takes Rotterdam back to row 0 and must not raise the notice again, so the
    // counter stays at 1.
    FView.OnMoveRow(&FView, 2, 0);
    EXPECT_EQ(EntryName(Active(), 0), QStringLiteral("Rotterdam"));
    EXPECT_EQ(FNotices, 1);
    // The default passed here is true, so reading false proves that the setting was really
    // written.
    EXPECT_FALSE(TvyRegUtils::GetBoolean(QStringLiteral("ShowDragDropNotice"), true, DistanceRegistryKey()));

    const int last = int(Active().PortItemArray().size()) - 1;
    // The names are taken before the failing move, so that each row can be compared afterwards.
    const QStringList before = [this] {
        QStringList names;
        for (int i = 0; i < int(Active().PortItemArray().size()); ++i)
            names << EntryName(Active(), i);
        return names;
    }();
    // The target lies one past the last row. Unlike a refused removal, a refused move does not
    // throw to the caller, and it leaves all names where they were.
    EXPECT_NO_THROW(FView.OnMoveRow(&FView, last, last + 1));
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(EntryName(Active(), i), before[i]);
}

TEST_F(PorttableEntryPresenter, InsertAndRemoveRefusalsReachTheCaller)
{
    // The fixture's cleared table has just the minimum of six rows, so the removal is refused and
    // the exception passes through the presenter to whoever raised the event.
    EXPECT_THROW(FView.OnRemove(&FView, 0), EmtException) << "six rows are the fewest";
}
