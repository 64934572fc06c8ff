// The port table frame as a user drives it: the focus moves, the values
// typed and their limits, the cell clicks, the row commands, dragging rows,
// the time display choice, and what a refresh shows.

#include "PorttableViewFixture.h"

#include "ModalAnswer.h"
#include "mtMsgBox.h"

#include "ApplicationEvents.h"
#include "mtCustomUtils.h"
#include "mtcxComboBox.h"
#include "mtcxCurrencyEdit.h"
#include "mtcxLabel.h"
#include "mtcxSpinEdit.h"
#include "vyPortTableFrame.h"
#include "vyPortTableGrid.h"
#include "vyViewUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Every event the frame raises, one line each.
struct EventLog
{
    QStringList Lines;

    void Attach(TvyPortTableFrame &AFrame)
    {
        // The handlers hold copies of this lambda, which points back at the log, so the log must
        // stay at one address while the frame can raise events.
        const auto add = [this](const QString &ALine) { Lines << ALine; };
        // Four fixed decimals, since the default format keeps six significant digits and would
        // lose the hundredths of a date such as 46084.25.
        AFrame.SetOnChangedDeparture(
            [add](IvyPortTableView *, double AValue) { add(QStringLiteral("departure %1").arg(AValue, 0, 'f', 4)); });
        AFrame.SetOnChangedDisplayTimeType(
            [add](IvyPortTableView *, TvyeDisplayTimeType AValue) { add(QStringLiteral("display %1").arg(AValue)); });
        AFrame.SetOnChangedPortCharge([add](IvyPortTableView *, int ARow, double AValue) {
            // Fixed notation again: by default 9999999 would be written as 1e+07.
            add(QStringLiteral("charge %1 %2").arg(ARow).arg(QString::number(AValue, 'f', 2)));
        });
        AFrame.SetOnChangedPortDays([add](IvyPortTableView *, int ARow, double AValue) {
            add(QStringLiteral("days %1 %2").arg(ARow).arg(AValue));
        });
        AFrame.SetOnChangedSpeed([add](IvyPortTableView *, int ARow, double AValue) {
            add(QStringLiteral("speed %1 %2").arg(ARow).arg(AValue));
        });
        AFrame.SetOnChangedWeatherFactor(
            [add](IvyPortTableView *, int ARow, int AValue) { add(QStringLiteral("wf %1 %2").arg(ARow).arg(AValue)); });
        AFrame.SetOnClear([add](IvyPortTableView *) { add(QStringLiteral("clear")); });
        AFrame.SetOnInsert([add](IvyPortTableView *, int ARow) { add(QStringLiteral("insert %1").arg(ARow)); });
        AFrame.SetOnRemove([add](IvyPortTableView *, int ARow) { add(QStringLiteral("remove %1").arg(ARow)); });
        AFrame.SetOnPortInfoClick([add](IvyPortTableView *, int ARow) { add(QStringLiteral("info %1").arg(ARow)); });
        AFrame.SetOnChangedTimeType(
            [add](IvyPortTableView *, TvyeTimeType AValue) { add(QStringLiteral("time type %1").arg(AValue)); });
        AFrame.SetOnChangedDefaultSpeed(
            [add](IvyPortTableView *, double AValue) { add(QStringLiteral("default speed %1").arg(AValue)); });
        AFrame.SetOnChangedDefaultWeatherFactor(
            [add](IvyPortTableView *, double AValue) { add(QStringLiteral("default wf %1").arg(AValue)); });
        AFrame.SetOnChangedSecaOption([add](IvyPortTableView *, int ARow, TvyeSECAOption AValue) {
            add(QStringLiteral("seca %1 %2").arg(ARow).arg(AValue));
        });
        AFrame.SetOnFocusedPortItemChanged(
            [add](IvyPortTableView *, int ARow) { add(QStringLiteral("focused %1").arg(ARow)); });
        AFrame.SetOnMoveRow(
            [add](IvyPortTableView *, int AFrom, int ATo) { add(QStringLiteral("move %1 %2").arg(AFrom).arg(ATo)); });
        AFrame.SetOnCustomPortClick([add](IvyPortTableView *) { add(QStringLiteral("custom port")); });
    }

    // Returns the lines gathered so far and leaves the log empty, so a check covers just the
    // events since the previous call. Tests also call it without using the result, to drop the
    // events of their own set-up.
    QStringList Take()
    {
        QStringList taken;
        taken.swap(Lines);
        return taken;
    }
};

// Shows a complete frame in a real window, with recorded dialogs and an attached event log. The
// test framework builds a new object for each test, so focus, rows and log do not carry over.
class PorttableViewFrame : public ::testing::Test
{
protected:
    PorttableViewFrame()
    {
        InstalledRecordingUi().Clear();
        auto *layout = new QVBoxLayout(&FWindow);
        layout->setContentsMargins(0, 0, 0, 0);
        // The window is the parent and deletes the frame; FFrame is just a way to reach it.
        FFrame = new TvyPortTableFrame(&FWindow);
        layout->addWidget(FFrame);
        layout->addStretch(1);
        FWindow.resize(1000, 260);
        FFrame->SetDialogs(&FDialogs);
        // These entries follow the port local choice in the zone box, so Tokyo is index 1 there.
        // The numbers are gaps to UTC in hours.
        FFrame->SetTimeZoneEntries(
            {{QStringLiteral(" GMT+09:00 Tokyo"), 9.0}, {QStringLiteral(" GMT-05:00 New York"), -5.0}});
        FWindow.show();
        FWindow.activateWindow();
        // Clicks and cell rectangles depend on a laid-out window, so wait until it is on screen.
        // ASSERT cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
        Refresh(vyettDays);
        // Attached after the first refresh, so the log starts empty whatever the set-up does.
        FEvents.Attach(*FFrame);
    }

    // Builds a new fixture each time, so changes a test made to the rows are lost. A test that
    // wants to keep them calls the frame's own Refresh with FFixture.
    void Refresh(TvyeTimeType ATimeType)
    {
        FFixture = MakePortTableFixture(ATimeType);
        FFrame->Refresh(FFixture.Rows, FFixture.Total, FFixture.Options, false, false);
    }

    TvyPortTableGrid &Grid() { return FFrame->Grid(); }
    QModelIndex Current() { return Grid().currentIndex(); }
    QString Text(int ARow, int AColumn) { return Grid().model()->index(ARow, AColumn).data().toString(); }
    QPoint CellCentre(int ARow, int AColumn)
    {
        // In viewport coordinates, which is why Click sends the mouse event to the viewport and
        // not to the grid itself.
        return Grid().visualRect(Grid().model()->index(ARow, AColumn)).center();
    }
    void Click(int ARow, int AColumn)
    {
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(ARow, AColumn));
    }
    // Types into the cell: the first character opens its editor, which takes the rest.
    void TypeIntoCell(int ARow, int AColumn, const QString &AText)
    {
        // Needs a text of at least one character. "150" becomes '1' to the grid, then "50" and
        // Enter to the editor; Enter posts the value and moves the focus down a row.
        Grid().FocusCell(ARow, AColumn);
        QTest::keyClick(&Grid(), AText.front().toLatin1());
        auto *editor = qobject_cast<QLineEdit *>(Grid().indexWidget(Grid().model()->index(ARow, AColumn)));
        // Ends this helper alone if the cell refuses the key; the calling test goes on with its
        // own checks.
        ASSERT_NE(editor, nullptr) << "no editor opened";
        QTest::keyClicks(editor, AText.mid(1));
        QTest::keyClick(editor, Qt::Key_Enter);
    }

    QWidget FWindow;
    TvyPortTableFrame *FFrame = nullptr;
    RecordingDialogs FDialogs;
    PortTableFixture FFixture;
    EventLog FEvents;
};

} // namespace

TEST_F(PorttableViewFrame, ARefreshShowsTheRowsAndTotalsAndRaisesNothing)
{
    EXPECT_EQ(Grid().model()->rowCount(), 5);
    // Distances are shown without decimals, 120.4 as 120, and the zero distance of the first row
    // as an empty cell.
    EXPECT_EQ(Text(1, cxgcDistance), QStringLiteral("120"));
    EXPECT_EQ(Text(0, cxgcDistance), QString());
    // 1605.5 rounds up to 1,606 and 410.8 to 411; the second label brings its own leading blanks
    // and brackets.
    EXPECT_EQ(FFrame->Label(QStringLiteral("lbTotalDistanceTop")).text(), QStringLiteral("1,606"));
    EXPECT_EQ(FFrame->Label(QStringLiteral("lbTotalSECADistanceTop")).text(), QStringLiteral("   (411)"));
    EXPECT_EQ(FFrame->Label(QStringLiteral("lbTotalDuration")).text(), QStringLiteral("8.77"));
    EXPECT_EQ(FFrame->DurationUnitBox().currentText(), QStringLiteral("Days"));
    EXPECT_DOUBLE_EQ(FFrame->DefaultSpeedEdit().value(), 14.0);
    EXPECT_DOUBLE_EQ(FFrame->DefaultWeatherFactorEdit().Value(), 5.0);
    EXPECT_TRUE(FFrame->PortLocalButton().isChecked());
    EXPECT_FALSE(FFrame->PCTimeButton().isChecked());
    // While port local time is chosen there is no single gap, so the frame answers with this
    // constant.
    EXPECT_EQ(FFrame->GetTimeZoneGap(), TvyPortTableFrame::kPortLocalGap);

    Refresh(vyettHours);
    // 0.36 days times 24 is 8.64. The total of 4.77 days is 114.48 hours and loses its decimals,
    // unlike the row.
    EXPECT_EQ(Text(1, cxgcSeaDuration), QStringLiteral("8.64"));
    EXPECT_EQ(FFrame->DurationUnitBox().currentText(), QStringLiteral("Hours"));
    EXPECT_EQ(FFrame->Label(QStringLiteral("lbTotalSeaDuration")).text(), QStringLiteral("114"));
    // Covers the refresh to hours; the one in days ran before the log was attached.
    EXPECT_EQ(FEvents.Take(), QStringList()) << "a refresh raises no event";
}

TEST_F(PorttableViewFrame, TheGridBoxFitsItsRows)
{
    const int header = 20;
    // Five rows of 19 pixels and the header make 115, to which the footer and 4 more pixels are
    // added.
    EXPECT_EQ(FFrame->GridBox().height(), 5 * 19 + header + TvyPortTableFrame::kFooterHeight + 4);
    // The frame follows the height of its grid box, with a constant 53 pixels on top of it.
    EXPECT_EQ(FFrame->height(), FFrame->GridBox().height() + 30 + 23);
    // With no rows the box shrinks to header and footer; no blank row is kept in their place.
    FFrame->Refresh({}, FFixture.Total, FFixture.Options, false, false);
    EXPECT_EQ(Grid().model()->rowCount(), 0);
    EXPECT_EQ(FFrame->GridBox().height(), header + TvyPortTableFrame::kFooterHeight + 4);
}

TEST_F(PorttableViewFrame, TabAndTheArrowsFollowTheTablesOwnOrder)
{
    // A start cell, the key pressed there, and the cell that must hold the focus afterwards.
    struct Case
    {
        int Row;
        int Column;
        Qt::Key Key;
        int ToRow;
        int ToColumn;
    };
    // The way back is not the mirror of the way forward: Tab from the first row's port charge
    // stops at Departure, while Backtab from the second row's port name passes over it to the port
    // charge.
    const Case cases[] = {
        {0, cxgcPortName, Qt::Key_Tab, 0, cxgcPortDuration}, // the first row skips W.F and Speed
        {0, cxgcPortDuration, Qt::Key_Backtab, 0, cxgcPortName},
        {0, cxgcPortCharge, Qt::Key_Tab, 0, cxgcDeparture}, // only the first departure takes the focus
        {0, cxgcDeparture, Qt::Key_Tab, 1, cxgcPortName},
        {2, cxgcPortName, Qt::Key_Tab, 2, cxgcWeather}, // the leg's figures are skipped
        {2, cxgcWeather, Qt::Key_Right, 2, cxgcSpeed},
        {2, cxgcPortCharge, Qt::Key_Tab, 3, cxgcPortName}, // a middle row goes on to the next
        {1, cxgcPortName, Qt::Key_Backtab, 0, cxgcPortCharge},
        {3, cxgcPortName, Qt::Key_Left, 2, cxgcPortCharge},
        {4, cxgcPortCharge, Qt::Key_Tab, 0, cxgcPortName}, // the last row: the grid wraps
        {1, cxgcWeather, Qt::Key_Up, 0, cxgcPortDuration}, // into the first row on W.F: to Port
        {0, cxgcDeparture, Qt::Key_Down, 1, cxgcPortName}, // out of the first row on Departure
        {2, cxgcSpeed, Qt::Key_Down, 3, cxgcSpeed},
    };
    for (const Case &c : cases) {
        // Sets the start cell afresh, so a case does not depend on where the one before it ended.
        Grid().FocusCell(c.Row, c.Column);
        // A keyboard sends Backtab together with Shift, so the test does the same.
        QTest::keyClick(&Grid(), c.Key, c.Key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(Current().row(), c.ToRow) << "from " << c.Row << "," << c.Column << " key " << c.Key;
        EXPECT_EQ(Current().column(), c.ToColumn) << "from " << c.Row << "," << c.Column << " key " << c.Key;
    }
}

TEST_F(PorttableViewFrame, FocusNeverRestsOnACellThatTakesNone)
{
    Grid().FocusCell(2, cxgcSpeed);
    // Departure takes the focus in the first row alone. A refused click within the same row leaves
    // the focus where it was.
    Click(2, cxgcDeparture);
    EXPECT_EQ(Current(), Grid().model()->index(2, cxgcSpeed)) << "the move to Departure is undone";
    // When the refused click also changes the row, the new row is kept and the focus goes to its
    // port name.
    Click(3, cxgcDeparture);
    EXPECT_EQ(Current(), Grid().model()->index(3, cxgcPortName));
    // The distance is a calculated figure and refuses the focus in the same way.
    Click(1, cxgcDistance);
    EXPECT_EQ(Current().column(), cxgcPortName);
    EXPECT_EQ(FDialogs.CalendarCalls, 0) << "a departure below the first opens nothing";
    // A direct request is redirected too: the first row has no usable weather factor, so the next
    // cell that takes the focus is used.
    Grid().FocusCell(0, cxgcWeather);
    EXPECT_EQ(Current(), Grid().model()->index(0, cxgcPortDuration));
}

TEST_F(PorttableViewFrame, MovingToARowWithAPortAnnouncesIt)
{
    // Row 4 holds no port, so neither entering it nor moving between its columns adds a line;
    // going on to row 3 does.
    Grid().FocusCell(2, cxgcPortName);
    Grid().FocusCell(4, cxgcPortName);
    Grid().FocusCell(4, cxgcPortCharge);
    Grid().FocusCell(3, cxgcPortCharge);
    EXPECT_EQ(FEvents.Take(), (QStringList{"focused 2", "focused 3"}));
}

TEST_F(PorttableViewFrame, TypedValuesAreLimitedAndPostedForTheRow)
{
    // Each text is beyond what its column accepts, except the last: 150 and 120 are cut to 99, and
    // 12345678 to 9999999.
    TypeIntoCell(1, cxgcSpeed, QStringLiteral("150"));
    TypeIntoCell(2, cxgcWeather, QStringLiteral("120"));
    TypeIntoCell(3, cxgcPortCharge, QStringLiteral("12345678"));
    TypeIntoCell(3, cxgcPortDuration, QStringLiteral("2.5"));
    // A value is posted before the focus moves, so "speed 1 99" comes ahead of "focused 2". Enter
    // after the charge goes from row 3 to the silent row 4, and returning to row 3 for the port
    // days announces it a second time.
    EXPECT_EQ(FEvents.Take(), (QStringList{"focused 1", "speed 1 99", "focused 2", "wf 2 99", "focused 3",
                                           "charge 3 9999999.00", "focused 3", "days 3 2.5"}));
    EXPECT_EQ(Current().row(), 4) << "Enter goes on to the next row (which holds no port)";
}

TEST_F(PorttableViewFrame, PortDaysTypedInHoursReachThePresenterInDays)
{
    // The unit affects typing as well as display: 48 typed as hours is divided by 24 and raised as
    // 2 days.
    Refresh(vyettHours);
    TypeIntoCell(4, cxgcPortDuration, QStringLiteral("48"));
    // The row without a port accepts the value but announces no focus, and Enter on this last row
    // announces no other row.
    EXPECT_EQ(FEvents.Take(), (QStringList{"days 4 2"}));
}

TEST_F(PorttableViewFrame, NeitherAMinusSignNorPastedTextReachesANumberCell)
{
    Grid().FocusCell(1, cxgcSpeed);
    // Drops the "focused 1" of the line above, so the final check sees the typing alone.
    FEvents.Take();
    QTest::keyClick(&Grid(), '-');
    EXPECT_EQ(Grid().indexWidget(Grid().model()->index(1, cxgcSpeed)), nullptr) << "no editor opened for '-'";
    // A digit does open the editor, which shows that the minus sign was refused as a character and
    // not because the cell is read-only.
    QTest::keyClick(&Grid(), '7');
    auto *editor = qobject_cast<QLineEdit *>(Grid().indexWidget(Grid().model()->index(1, cxgcSpeed)));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, '-');
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("7"));
    // Closing by Delete throws away the 7 typed so far, where Enter would have posted it.
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(Grid().indexWidget(Grid().model()->index(1, cxgcSpeed)), nullptr) << "Delete closes the editor";
    EXPECT_EQ(FEvents.Take(), QStringList()) << "and posts nothing";
}

TEST_F(PorttableViewFrame, TheDepartureOfTheFirstRowOpensTheCalendar)
{
    // One day after the fixture's departure, so the event can be told apart from the time passed
    // in.
    FDialogs.CalendarAnswer = kFixtureDeparture + 1.0;
    Click(0, cxgcDeparture);
    // The recorded arguments mean nothing unless the dialog was opened, hence ASSERT.
    ASSERT_EQ(FDialogs.CalendarCalls, 1);
    EXPECT_EQ(FDialogs.CalendarTitle, QStringLiteral("Departure"));
    EXPECT_DOUBLE_EQ(FDialogs.CalendarTime, kFixtureDeparture);
    // The gap comes from the port of the row, not from the zone chosen in the frame.
    EXPECT_DOUBLE_EQ(FDialogs.CalendarGap, FFixture.Rows[0]->GetPortData()->GetTimeGap());
    // Left of the cell; the five rows are less tall than the dialog, so it
    // ends at the top of the footer.
    const QRect cell = Grid().visualRect(Grid().model()->index(0, cxgcDeparture));
    // Header and five rows put the footer 115 pixels below the top of the box. The dialog is 225
    // high, so it starts 110 pixels above the box.
    const QPoint footerTop = FFrame->GridBox().mapToGlobal(QPoint(cell.left(), 20 + 5 * 19));
    EXPECT_EQ(FDialogs.CalendarAt, footerTop - QPoint(192, 225));
    EXPECT_EQ(FEvents.Take(), QStringList{QStringLiteral("departure %1").arg(kFixtureDeparture + 1.0, 0, 'f', 4)});

    // An empty answer stands for Cancel. The keyboard route must open the dialog too, yet raise no
    // event.
    FDialogs.CalendarAnswer.reset();
    Grid().FocusCell(0, cxgcDeparture);
    QTest::keyClick(&Grid(), Qt::Key_Return);
    EXPECT_EQ(FDialogs.CalendarCalls, 2);
    EXPECT_EQ(FEvents.Take(), QStringList()) << "cancelled";
}

TEST_F(PorttableViewFrame, AnEmptyFirstRowAsksForAPortInsteadOfOpeningTheCalendar)
{
    FFixture.Rows[0] = std::make_shared<TvyPortTableItem>();
    // Calls the frame directly, because the Refresh helper would rebuild the rows and put the port
    // back.
    FFrame->Refresh(FFixture.Rows, FFixture.Total, FFixture.Options, false, false);
    QString shown;
    // Has to be set up before the click, since the message box holds up the click until it is
    // answered. The text is read first, while the box is still open.
    AnswerNextModal<TmtMsgBoxForm>([&shown](TmtMsgBoxForm &ABox) {
        shown = ABox.BodyText();
        MsgBoxButton(ABox, 1).click();
    });
    Click(0, cxgcDeparture);
    EXPECT_EQ(FDialogs.CalendarCalls, 0);
    EXPECT_EQ(shown, QStringLiteral("Input port name or coordinates first."));
}

TEST_F(PorttableViewFrame, TheEcaCellOpensTheOptionsForItsRow)
{
    // The dialog and the view use different enum types for this option. The row's value is
    // converted on the way in, and the answer is converted back before the event is raised.
    FDialogs.SecaAnswer = mtesoInSECAonComingRoute;
    Click(1, cxgcSecaOption);
    ASSERT_EQ(FDialogs.SecaCalls, 1);
    EXPECT_EQ(FDialogs.SecaShown, mtesoSECARagulation);
    EXPECT_EQ(FDialogs.SecaPortName, Text(1, cxgcPortName));
    const QRect cell = Grid().visualRect(Grid().model()->index(1, cxgcSecaOption));
    // The dialog opens at the lower right corner of the cell, in screen coordinates.
    EXPECT_EQ(FDialogs.SecaAt, Grid().viewport()->mapToGlobal(cell.bottomRight()));
    EXPECT_EQ(FEvents.Take(), (QStringList{"focused 1", QStringLiteral("seca 1 %1").arg(vyesoSecaInComingRoute)}));
    Click(4, cxgcSecaOption);
    EXPECT_EQ(FDialogs.SecaCalls, 1) << "a row without a port has no ECA option";
}

TEST_F(PorttableViewFrame, ThePassingPointCellListsTheChangedRoutingPoints)
{
    Click(1, cxgcPassingPoint);
    // The first line names where the leg starts, the row above, and the second where it ends. A
    // position has no name and is shown by its coordinates.
    EXPECT_EQ(FDialogs.PassingPointTitle,
              FFixture.Rows[0]->GetPortData()->GetName() + QStringLiteral("\r\n")
                  + TvyViewUtils::GetDisplayCoordinatesName(TvyrCoordinates{1.5, 51.5, 1.0}));
    // Row 2 is an area, so the first line stays empty but its line break remains.
    EXPECT_EQ(FFrame->PassingPointTitle(3), QStringLiteral("\r\nBerth 5")) << "an area names nothing";
}

TEST_F(PorttableViewFrame, ThePortNameButtonsFollowTheRowsEntry)
{
    TvyPortTableModel &model = Grid().PortModel();
    // Installed port: information. Position, area and the empty row below a port: pencil. Custom
    // port: no button.
    EXPECT_EQ(model.PortNameButton(0), TvyPortTableModel::cbInfo);
    EXPECT_EQ(model.PortNameButton(1), TvyPortTableModel::cbPencil);
    EXPECT_EQ(model.PortNameButton(2), TvyPortTableModel::cbPencil);
    EXPECT_EQ(model.PortNameButton(3), TvyPortTableModel::cbNone);
    EXPECT_EQ(model.PortNameButton(4), TvyPortTableModel::cbPencil) << "below a port";
    const QRect name = Grid().visualRect(Grid().model()->index(0, cxgcPortName));
    // The button sits at the right end of the cell, so the click lands 4 pixels inside that edge.
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(name.right() - 4, name.center().y()));
    EXPECT_EQ(FEvents.Take(), (QStringList{"info 0"}));
}

TEST_F(PorttableViewFrame, TheRowCommandsRaiseTheirEventsAndMoveTheFocus)
{
    Grid().FocusCell(2, cxgcPortName);
    FEvents.Take();
    // No presenter is attached, so the rows themselves stay put; what is checked is the event and
    // the focus that follows it.
    FFrame->MoveUpClick();
    EXPECT_EQ(Current().row(), 1);
    FFrame->MoveDownClick();
    EXPECT_EQ(Current().row(), 2);
    // Insert and Remove name the focused row and leave the focus on it, which is why no focus line
    // follows them.
    FFrame->InsertRowClick();
    FFrame->RemoveRowClick();
    FFrame->ClearClick();
    EXPECT_EQ(Current().row(), 0);
    EXPECT_EQ(FEvents.Take(), (QStringList{"move 2 1", "focused 1", "move 1 2", "focused 2", "insert 2", "remove 2",
                                           "clear", "focused 0"}));
    Grid().FocusCell(0, cxgcPortName);
    FFrame->MoveUpClick();
    EXPECT_EQ(Current().row(), 0) << "the first row stays; the service refuses the move";
    // The view still raises the move with -1 as its target; handlers have to expect that number.
    EXPECT_EQ(FEvents.Take(), (QStringList{"move 0 -1"}));
}

TEST_F(PorttableViewFrame, DroppingARowOnItselfRaisesNothing)
{
    Grid().FocusCell(2, cxgcPortName);
    FEvents.Take();
    // The drag starts from the focused row, and passing over rows moves the focus. Start and drop
    // are both row 2 here, so there is nothing to raise.
    Grid().BeginRowDrag();
    Grid().DragOverRow(2);
    Grid().DropOnFocusedRow();
    EXPECT_EQ(FEvents.Take(), QStringList());

    Grid().BeginRowDrag();
    // A drag gives one move, from the row it started at to the row it ended on. Row 4 is passed
    // without a focus line because it holds no port.
    Grid().DragOverRow(4);
    Grid().DragOverRow(3);
    Grid().DropOnFocusedRow();
    EXPECT_EQ(FEvents.Take(), (QStringList{"focused 3", "move 2 3"}));
}

TEST_F(PorttableViewFrame, TheTimeDisplayChoiceIsRaisedAndShownAfterTheRefresh)
{
    FFrame->PCTimeButton().click();
    EXPECT_EQ(FEvents.Take(), QStringList{QStringLiteral("display %1").arg(vyedttPCTime)});
    // The click merely raises the choice; the cells and their colour are checked after a refresh.
    Refresh(vyettDays);
    // Taken from the machine the test runs on, so the expected text holds in whatever zone that
    // is.
    const double pcGap = TmtCustomUtils::LocalTimeGap();
    EXPECT_EQ(Text(3, cxgcArrival), TvyViewUtils::GetDisplayTimeString(kFixtureDeparture + 5.27, pcGap, false));
    EXPECT_EQ(Grid().model()->index(3, cxgcArrival).data(Qt::BackgroundRole).value<QColor>(), vycolor::Blue);
    EXPECT_TRUE(FFrame->PCTimeButton().isChecked());
    EXPECT_FALSE(FFrame->PortLocalButton().isChecked());

    QComboBox &zones = FFrame->TimeZoneBox();
    zones.setCurrentIndex(1);
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the test emits it
    // itself.
    emit zones.activated(1);
    zones.setCurrentIndex(0);
    emit zones.activated(0);
    EXPECT_EQ(FEvents.Take(), (QStringList{QStringLiteral("display %1").arg(vyedttUTC),
                                           QStringLiteral("display %1").arg(vyedttPortLocal)}));
    // Index 1 is Tokyo. Its choice is raised as UTC display, and the 9 hours are kept by the frame
    // and applied at the refresh.
    zones.setCurrentIndex(1);
    emit zones.activated(1);
    Refresh(vyettDays);
    EXPECT_EQ(FFrame->GetTimeZoneGap(), 9.0);
    EXPECT_EQ(Text(3, cxgcArrival), TvyViewUtils::GetDisplayTimeString(kFixtureDeparture + 5.27, 9.0, false));
    EXPECT_EQ(Grid().model()->index(3, cxgcArrival).data(Qt::BackgroundRole).value<QColor>(), vycolor::Yellow);
}

TEST_F(PorttableViewFrame, EveryClickIntoTheDefaultWeatherFactorSelectsItWhole)
{
    TmtcxCurrencyEdit &factor = FFrame->DefaultWeatherFactorEdit();
    // The second round matters: a click into a field that already has the focus would normally
    // place the cursor and drop the selection.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(&factor, Qt::LeftButton, Qt::NoModifier, QPoint(4, factor.height() / 2));
        EXPECT_EQ(factor.selectedText(), factor.text()) << "click " << click;
    }
}

TEST_F(PorttableViewFrame, TheHeaderInputsRaiseTheTableDefaults)
{
    // Index 1 is Hours.
    FFrame->DurationUnitBox().setCurrentIndex(1);
    FFrame->DefaultSpeedEdit().setValue(12.5);
    TmtcxCurrencyEdit &factor = FFrame->DefaultWeatherFactorEdit();
    factor.setText(QStringLiteral("150"));
    // Setting the text raises nothing by itself. Posting it cuts 150 to 99 and raises the one
    // event with the limited value.
    factor.PostEditValue();
    EXPECT_DOUBLE_EQ(factor.Value(), 99.0);
    EXPECT_EQ(FEvents.Take(),
              (QStringList{QStringLiteral("time type %1").arg(vyettHours), "default speed 12.5", "default wf 99"}));
}

TEST_F(PorttableViewFrame, APresenterThatRefreshesWhileAValueIsPostedLosesNothing)
{
    int refreshes = 0;
    // Takes the place of the log's speed handler and plays a presenter that refreshes while the
    // editor is still posting. It reuses FFixture, so the stored speed survives the refresh.
    FFrame->SetOnChangedSpeed([this, &refreshes](IvyPortTableView *, int ARow, double AValue) {
        FFixture.Rows.at(static_cast<std::size_t>(ARow))->SetSpeed(AValue);
        FFrame->Refresh(FFixture.Rows, FFixture.Total, FFixture.Options, false, false);
        ++refreshes;
    });
    TypeIntoCell(2, cxgcSpeed, QStringLiteral("12.5"));
    // A second call would mean that the refresh made the editor post again.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Text(2, cxgcSpeed), QStringLiteral("12.50"));
    EXPECT_EQ(Current().row(), 3);

    Grid().FocusCell(3, cxgcSpeed);
    QTest::keyClick(&Grid(), '9');
    auto *editor = qobject_cast<QLineEdit *>(Grid().indexWidget(Grid().model()->index(3, cxgcSpeed)));
    ASSERT_NE(editor, nullptr);
    // Tab posts as Enter does, but goes on to the next column, and must do so from the right row
    // although the table was refreshed in between.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(Text(3, cxgcSpeed), QStringLiteral("9.00"));
    EXPECT_EQ(Current(), Grid().model()->index(3, cxgcPortDuration)) << "Tab moved on after the refresh";
}

TEST_F(PorttableViewFrame, AFailingHandlerIsReportedAndTheViewGoesOn)
{
    std::vector<std::string> reported;
    // This hook is static and outlives the test, and the lambda refers to a local vector. It is
    // therefore taken out again before the vector goes.
    plat::ApplicationEvents::SetOnException(
        [&reported](QObject *, const std::exception &AException) { reported.emplace_back(AException.what()); });
    FFrame->SetOnChangedDisplayTimeType(
        [](IvyPortTableView *, TvyeDisplayTimeType) { throw std::runtime_error("Cannot change the time display."); });
    // The exception is thrown inside the button's click. It has to be caught on the way and passed
    // to the hook, or the lines below would not be reached.
    FFrame->PCTimeButton().click();
    plat::ApplicationEvents::SetOnException({});
    EXPECT_EQ(reported, std::vector<std::string>{"Cannot change the time display."});
}
