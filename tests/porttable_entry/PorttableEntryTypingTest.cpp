// Typing into the port name cells of a real port table frame, with the real
// presenter and distance services behind it: the list, Enter, typed
// positions, unknown names, the deletion question, custom ports and the
// first typed digit.

#include "PorttableEntryFixture.h"

#include "FindPortForm.h"
#include "SetCoordinatesForm.h"
#include "mtCoordinateEdit.h"
#include "mtMsgBox.h"
#include "mtUtils.h"
#include "vyPortFieldController.h"
#include "vyPortTableFrame.h"
#include "vyPortTableGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

namespace {

// Sends key presses to the port name cells of a real port table and follows each entry down to the
// active distance table. Typed text opens the suggestion list, is read as a position or leads to a
// dialog, and Enter turns it into a row entry and moves the focus to the next row. Dialogs are
// modal, so a test registers its answer first and then presses the key that opens the dialog. The
// results are read from the table's rows, the grid's focus and the list of recently chosen ports.
class PorttableEntryTyping : public PorttableEntryTable
{};

} // namespace

TEST_F(PorttableEntryTyping, ThreeLettersOpenTheListAndEnterFillsTheRowAndMovesOn)
{
    // Two letters are below the minimum keyword length, so the list stays hidden until the third
    // one arrives.
    QLineEdit *editor = TypeInto(0, QStringLiteral("RO"));
    ASSERT_NE(editor, nullptr);
    TvyPortListBox &list = FController->PortListBox();
    EXPECT_FALSE(list.isVisible());
    QTest::keyClicks(editor, QStringLiteral("T"));
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.currentItem()->text(), QStringLiteral("Rotterdam (NL)"));
    EXPECT_EQ(Active().FocusedPort(), InstalledPorts().GetPort(QStringLiteral("Rotterdam")))
        << "the highlighted port is marked";
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(EntryName(0), QStringLiteral("Rotterdam"));
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(Grid().FocusedRow(), 1);
    EXPECT_EQ(FFrame->RecentlySelectedPortIDList(),
              QList<int>{int(InstalledPorts().GetPort(QStringLiteral("Rotterdam"))->ID)});

    // These rows take the same path without checking the list in between. Each Enter must move the
    // focus exactly one row down, from row 1 to 2 and from row 2 to 3.
    for (const auto &[row, typed, name] : {std::tuple{1, "ANTW", "Antwerp"}, std::tuple{2, "HAMBU", "Hamburg"}}) {
        QLineEdit *next = TypeInto(row, QString::fromLatin1(typed));
        ASSERT_NE(next, nullptr) << typed;
        QTest::keyClick(next, Qt::Key_Return);
        EXPECT_EQ(EntryName(row), QString::fromLatin1(name));
        EXPECT_EQ(Grid().FocusedRow(), row + 1);
    }
}

TEST_F(PorttableEntryTyping, TheArrowsMoveTheHighlightAndEnterTakesIt)
{
    QLineEdit *editor = TypeInto(0, QStringLiteral("POR"));
    TvyPortListBox &list = FController->PortListBox();
    ASSERT_TRUE(list.isVisible());
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_PageDown);
    // The list opens with row 0 highlighted. Down makes it row 1, and Page Down adds one visible
    // page to that.
    EXPECT_EQ(list.currentRow(), 1 + TvyPortListBox::kVisibleRowCount);
    // No custom ports were given to the frame, so the highlighted object is an installed port and
    // the cast holds.
    const auto *highlighted = static_cast<const _PTD_PORT *>(list.HighlightedObject());
    EXPECT_EQ(Active().FocusedPort(), highlighted);
    QTest::keyClick(editor, Qt::Key_Return);
    // Comparing the port pointers shows that Enter took the highlighted entry and not the first
    // match of the typed text.
    EXPECT_EQ(Active().PortItemArray().front()->GetPortData()->GetPort(), highlighted);
}

TEST_F(PorttableEntryTyping, APositionTypedAsTextBecomesACoordinatesRowWithAWholeHourGap)
{
    QLineEdit *editor = TypeInto(2, QStringLiteral("N35°30′ E139°45′"));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(FController->PortListBox().isVisible());
    QTest::keyClick(editor, Qt::Key_Return);
    const auto entry = Active().PortItemArray().at(2)->GetPortData();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetPortType(), vyeptCoordinates);
    // 35 degrees 30 minutes is 35 + 30/60 = 35.5, and 139 degrees 45 minutes is 139.75. The small
    // tolerance allows for rounding in the conversion.
    EXPECT_NEAR(entry->GetCoordinates().Latitude, 35.5, 1e-9);
    EXPECT_NEAR(entry->GetCoordinates().Longitude, 139.75, 1e-9);
    // No time zone was typed, so the gap has to follow from the longitude. The expected value
    // comes from the shared helper and not from a fixed number.
    EXPECT_DOUBLE_EQ(entry->GetTimeGap(), mtUtils::GetTimeGapByLongitude(139.75));
    EXPECT_EQ(Grid().FocusedRow(), 3);
}

TEST_F(PorttableEntryTyping, AnUnknownNameIsReportedAndTheCellKeepsItsContent)
{
    QString shown;
    // The answer must be waiting before Enter is pressed, because the message box holds up the key
    // press until a button closes it.
    AnswerNextModal<TmtMsgBoxForm>([&shown](TmtMsgBoxForm &ABox) {
        shown = ABox.BodyText();
        MsgBoxButton(ABox, 1).click();
    });
    QLineEdit *editor = TypeInto(0, QStringLiteral("Xyzzy"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(shown, QStringLiteral("Cannot find port (Xyzzy)"));
    EXPECT_EQ(EntryName(0), QString());
    EXPECT_EQ(Editor(0), nullptr) << "the typed text is dropped";
}

TEST_F(PorttableEntryTyping, DeleteInARowWithAPortAsksAndNoKeepsThePort)
{
    Active().SetPort(1, std::make_shared<TvyPortData>(InstalledPorts().GetPort(QStringLiteral("Hamburg"))));
    // The answer that keeps the port runs first. The row therefore still holds Hamburg when the
    // second round deletes it.
    for (const auto &[answer, kept] : {std::pair{2, true}, std::pair{1, false}}) {
        QString asked;
        // The init capture is needed because a structured binding cannot be captured by its plain
        // name in C++17.
        AnswerNextModal<TmtMsgBoxForm>([&asked, answer = answer](TmtMsgBoxForm &ABox) {
            asked = ABox.BodyText();
            MsgBoxButton(ABox, answer).click();
        });
        Grid().setFocus();
        Grid().FocusCell(1, cxgcPortName);
        QTest::keyClick(&Grid(), Qt::Key_Delete);
        EXPECT_EQ(asked, QStringLiteral("Are you sure that you want to delete to current row?"));
        EXPECT_EQ(EntryName(1), kept ? QStringLiteral("Hamburg") : QString()) << answer;
    }
}

TEST_F(PorttableEntryTyping, ACustomPortIsListedAndChosenAsACustomPort)
{
    TvyrCustomPort custom;
    custom.ID = 7;
    custom.PortName = QStringLiteral("Alpha Bay Terminal");
    custom.Position = TGeoPoint::Create(4.5, 51.5);
    custom.TimeZone = 1;
    FFrame->ChangeCustomPortArray({custom});
    QLineEdit *editor = TypeInto(0, QStringLiteral("Alp"));
    TvyPortListBox &list = FController->PortListBox();
    ASSERT_TRUE(list.isVisible());
    // If the entry is missing, value(0) gives a null item and row() gives -1, so the check below
    // fails cleanly instead of selecting a wrong row.
    const int at = list.row(list.findItems(QStringLiteral("Alpha Bay Terminal (Custom)"), Qt::MatchExactly).value(0));
    ASSERT_GE(at, 0);
    list.setCurrentRow(at);
    QTest::keyClick(editor, Qt::Key_Return);
    const auto entry = Active().PortItemArray().front()->GetPortData();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetPortType(), vyeptCustomPort);
    // The whole record is compared, so the ID, the position and the time zone must arrive in the
    // row along with the name.
    EXPECT_EQ(entry->GetCustomPort(), custom);
    EXPECT_TRUE(FFrame->RecentlySelectedPortIDList().isEmpty()) << "custom ports are not recorded";
}

TEST_F(PorttableEntryTyping, AFirstDigitOpensTheCoordinatesDialogWithThatDigit)
{
    QString firstField;
    AnswerNextModal<TSetCoordinatesForm>([&firstField](TSetCoordinatesForm &AForm) {
        TmtCoordinateEdit &edit = AForm.CoordinateEdit();
        // The first field is read before the page changes, because the decimal page has fields of
        // its own and the typed digit is expected on the page that opens.
        firstField = edit.FirstField()->text();
        edit.SetEditorType(etDecimal);
        edit.Frame().Decimal[0].Value->setText(QStringLiteral("35.5"));
        edit.Frame().Decimal[1].Value->setText(QStringLiteral("139.7"));
        AForm.SetTimeZone(9);
        AForm.OkButton().click();
    });
    TypeInto(3, QStringLiteral("3"));
    // The dialog may open only after the key press has returned, so the test polls for the
    // handler's result, and then for the filled row.
    QTRY_VERIFY_WITH_TIMEOUT(!firstField.isEmpty(), 3000);
    EXPECT_EQ(firstField, QStringLiteral("3"));
    QTRY_VERIFY_WITH_TIMEOUT(Active().PortItemArray().at(3)->IsExistPort(), 3000);
    const TvyrCoordinates coordinates = Active().PortItemArray().at(3)->GetPortData()->GetCoordinates();
    EXPECT_NEAR(coordinates.Latitude, 35.5, 1e-9);
    EXPECT_NEAR(coordinates.Longitude, 139.7, 1e-9);
    // The gap is the 9 set in the dialog, so the dialog's choice is what reaches the row.
    EXPECT_DOUBLE_EQ(coordinates.TimeGap, 9);
    EXPECT_EQ(Grid().FocusedRow(), 4);
}

TEST_F(PorttableEntryTyping, TheListFlipsAboveTheCellNearTheBottomOfThePanel)
{
    TypeInto(0, QStringLiteral("POR"));
    TvyPortListBox &list = FController->PortListBox();
    ASSERT_TRUE(list.isVisible());
    const QRect below = list.geometry();
    // Row 5 is the last of the six rows, where the space below the cell is too small for the list.
    QLineEdit *editor = TypeInto(5, QStringLiteral("POR"));
    ASSERT_TRUE(list.isVisible());
    // The editor is mapped into the table panel so that its rectangle can be compared directly
    // with the geometry of the list.
    const QRect editorRect(editor->mapTo(FTablePanel, QPoint(0, 0)), editor->size());
    EXPECT_GT(below.top(), 0);
    EXPECT_LE(list.geometry().bottom(), editorRect.top()) << "above the sixth row's cell";
    // The list reaches 3 pixels beyond the cell on each side: its left edge is 3 less and its
    // width 6 more.
    EXPECT_EQ(list.geometry().left(), editorRect.left() - 3);
    EXPECT_EQ(list.width(), editor->width() + 6);
}

TEST_F(PorttableEntryTyping, FindPortSearchesByNameAndItsChoiceFillsTheRow)
{
    QPoint placed;
    int rows = 0;
    AnswerNextModal<TFindPortForm>([&placed, &rows](TFindPortForm &AForm) {
        // The position is noted while the dialog is open, since the form is gone when the checks
        // at the end need it.
        placed = AForm.pos();
        AForm.PortNameEdit().setFocus();
        QTest::keyClicks(&AForm.PortNameEdit(), QStringLiteral("rotter"));
        QTRY_VERIFY_WITH_TIMEOUT(AForm.PortList().topLevelItemCount() > 0, 3000);
        rows = AForm.PortList().topLevelItemCount();
        // A result alone does not enable OK. Pressing Down in the name field selects the first
        // port, and only then can Enter accept it.
        EXPECT_FALSE(AForm.OkButton().isEnabled());
        QTest::keyClick(&AForm.PortNameEdit(), Qt::Key_Down);
        EXPECT_TRUE(AForm.OkButton().isEnabled());
        QTest::keyClick(&AForm.PortNameEdit(), Qt::Key_Return);
    });
    Grid().FocusCell(2, cxgcPortName);
    FController->FindPort(2);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(EntryName(2), QStringLiteral("Rotterdam"));
    EXPECT_EQ(Grid().FocusedRow(), 3);
    EXPECT_EQ(FFrame->RecentlySelectedPortIDList(),
              QList<int>{int(InstalledPorts().GetPort(QStringLiteral("Rotterdam"))->ID)});
    const QPoint gridTopLeft = Grid().mapToGlobal(QPoint(0, 0));
    // The column position counts from the grid's viewport, so the viewport's own offset is added
    // to reach the grid's corner. The dialog starts one pixel to the left of the column.
    EXPECT_EQ(placed.x(), gridTopLeft.x() + Grid().columnViewportPosition(cxgcPortName) + Grid().viewport()->x() - 1);
    EXPECT_LT(placed.y(), gridTopLeft.y() + Grid().horizontalHeader()->height()) << "the dialog stands above the grid";
}

TEST_F(PorttableEntryTyping, FindPortListsTheCountrysPortsAndCancelLeavesTheRow)
{
    int rows = 0;
    AnswerNextModal<TFindPortForm>([&rows](TFindPortForm &AForm) {
        AForm.CountryBox().setFocus();
        // The name field stays empty, so the country alone has to fill the list, and column 1 of
        // each result must repeat that country.
        AForm.CountryBox().setEditText(QStringLiteral("Netherlands"));
        QTRY_VERIFY_WITH_TIMEOUT(AForm.PortList().topLevelItemCount() > 0, 3000);
        rows = AForm.PortList().topLevelItemCount();
        for (int i = 0; i < rows; ++i)
            EXPECT_EQ(AForm.PortList().topLevelItem(i)->text(1), QStringLiteral("Netherlands"));
        // Ports are listed but the dialog is cancelled, so the row must stay empty.
        AForm.reject();
    });
    FController->FindPort(0);
    EXPECT_GE(rows, 3);
    EXPECT_EQ(EntryName(0), QString());
}
