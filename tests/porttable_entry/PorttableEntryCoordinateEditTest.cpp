// The coordinate control on its three pages and the Coordinates dialog: the
// round trips, the typed-key rules, the page remembered per user and the
// time zone that follows the longitude.

#include "TemporaryHome.h"

#include "SetCoordinatesForm.h"
#include "mtCoordinateEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives a test its own coordinate control, shown and active, because the tests check which field
// has the keyboard focus and that settles only in an active window.
class PorttableEntryCoordinateEdit : public ::testing::Test
{
protected:
    // The checks here are EXPECT and not ASSERT, since a fatal googletest assertion returns from
    // its function and cannot be used in a constructor. A failed wait is therefore reported while
    // the test body still runs.
    PorttableEntryCoordinateEdit()
    {
        FEdit = std::make_unique<TmtCoordinateEdit>();
        FEdit->show();
        FEdit->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(FEdit.get()));
    }

    TCoordinateEditFrame &Frame() { return FEdit->Frame(); }
    // Asks the application and not the control, so a focus that went to a widget outside the
    // control, or to none (null), also fails a comparison.
    QWidget *Focused() const { return QApplication::focusWidget(); }

    // Declared before FEdit, so the temporary home is in place before the control is built and is
    // removed after the control is gone.
    const TemporaryHome FHome;
    std::unique_ptr<TmtCoordinateEdit> FEdit;
};

} // namespace

// In the arrays of the pages, index 0 is the latitude row and index 1 the longitude row. The sign
// of a value goes to the hemisphere box, and the number fields hold the amount without it.
TEST_F(PorttableEntryCoordinateEdit, APositionShowsAlikeOnAllThreePagesAndReadsBack)
{
    FEdit->SetLatitude(37.5);
    FEdit->SetLongitude(-122.4194);
    // 37.5 splits into 37 degrees and 0.5 * 60 = 30 minutes with nothing left over. The empty rest
    // is written as "00", both as seconds and as decimals of a minute.
    const auto &dms = Frame().DMS[0];
    EXPECT_EQ(QStringList({dms.Deg->text(), dms.Min->text(), dms.Sec->text()}), (QStringList{"37", "30", "00"}));
    const auto &dm = Frame().DM[0];
    EXPECT_EQ(QStringList({dm.Deg->text(), dm.Min->text(), dm.MinDec->text()}), (QStringList{"37", "30", "00"}));
    EXPECT_EQ(Frame().Decimal[0].Value->text(), QStringLiteral("37.5"));
    for (QComboBox *box : {Frame().DMS[1].Dir, Frame().DM[1].Dir, Frame().Decimal[1].Dir})
        EXPECT_EQ(box->currentText(), QStringLiteral("W"));
    // -122.4194 is 122 degrees, 25 minutes and 9.84 seconds. A page that rounds to whole seconds
    // could not give it back within 1e-9 from its own text, so changing the page without typing
    // has to keep the full value.
    for (const TmtCoordinateEditorType page : {etDMS, etDM, etDecimal}) {
        FEdit->SetEditorType(page);
        EXPECT_DOUBLE_EQ(FEdit->Latitude(), 37.5) << page;
        EXPECT_NEAR(FEdit->Longitude(), -122.4194, 1e-9) << page;
    }
    // Turning a northern latitude into a southern one has to switch the boxes of the hidden pages
    // too, not just the box in view.
    FEdit->SetLatitude(-33.8568);
    for (QComboBox *box : {Frame().DMS[0].Dir, Frame().DM[0].Dir, Frame().Decimal[0].Dir})
        EXPECT_EQ(box->currentText(), QStringLiteral("S"));
}

// 10.25 is 10 degrees 15 minutes. Putting 45 into the minutes gives 10 + 45 / 60 = 10.75, which
// then has to win over the 10.25 held before and reach the decimal field.
TEST_F(PorttableEntryCoordinateEdit, ThePageTypedOnDecidesWhenItDiffersFromTheDecimal)
{
    FEdit->SetLatitude(10.25);
    FEdit->SetEditorType(etDMS);
    Frame().DMS[0].Min->setText(QStringLiteral("45"));
    EXPECT_NEAR(FEdit->Latitude(), 10.75, 1e-9);
    EXPECT_EQ(Frame().Decimal[0].Value->text(), QStringLiteral("10.75"));
    FEdit->SetEditorType(etDM);
    // Index 1 of the latitude box is S. The result of -10.75 also shows that the page just opened
    // took over the edited value and not the first one.
    Frame().DM[0].Dir->setCurrentIndex(1);
    EXPECT_NEAR(FEdit->Latitude(), -10.75, 1e-9);
}

// A row types into one field and names the text that stays and the widget that then has the focus.
// Latitude degrees are complete after two digits. Longitude degrees move on after "25", because a
// third digit would pass 180, but wait after "18". Typing "180" empties the field, so 179 is the
// highest whole degree kept.
TEST_F(PorttableEntryCoordinateEdit, FullFieldsMoveOnAndOutOfRangeDegreesAreEmptied)
{
    FEdit->SetEditorType(etDMS);
    const struct
    {
        QLineEdit *Field;
        const char *Typed;
        const char *Kept;
        QWidget *FocusAfter;
    } cases[] = {
        {Frame().DMS[0].Deg, "12", "12", Frame().DMS[0].Min},   {Frame().DMS[0].Deg, "95", "", Frame().DMS[0].Deg},
        {Frame().DMS[0].Min, "61", "", Frame().DMS[0].Min},     {Frame().DMS[1].Deg, "25", "25", Frame().DMS[1].Min},
        {Frame().DMS[1].Deg, "179", "179", Frame().DMS[1].Min}, {Frame().DMS[1].Deg, "18", "18", Frame().DMS[1].Deg},
        {Frame().DMS[1].Deg, "180", "", Frame().DMS[1].Deg}};
    for (const auto &c : cases) {
        // Several rows use the same field and an earlier one may have moved the focus away, so
        // both text and focus are set up afresh.
        c.Field->clear();
        c.Field->setFocus();
        QTest::keyClicks(c.Field, QString::fromLatin1(c.Typed));
        EXPECT_EQ(c.Field->text(), QString::fromLatin1(c.Kept)) << c.Typed;
        EXPECT_EQ(Focused(), c.FocusAfter) << c.Typed;
    }
    Frame().DMS[0].Sec->clear();
    Frame().DMS[0].Sec->setFocus();
    // The two refused keys leave no trace and do not block the digit after them.
    QTest::keyClicks(Frame().DMS[0].Sec, QStringLiteral("-x7"));
    EXPECT_EQ(Frame().DMS[0].Sec->text(), QStringLiteral("7")) << "signs and letters are never typed";
}

// The first separator is refused because no digit stands before it, the second is taken after
// "35", the third is refused as a repeat, and the letter is dropped. The separator comes from the
// locale, so the test also holds where it is a comma.
TEST_F(PorttableEntryCoordinateEdit, TheDecimalFieldsTakeOneSeparatorAfterADigit)
{
    FEdit->SetEditorType(etDecimal);
    QLineEdit *field = Frame().Decimal[0].Value;
    field->clear();
    field->setFocus();
    const QString separator = QLocale().decimalPoint();
    QTest::keyClicks(field, separator + QStringLiteral("35") + separator + QStringLiteral("5") + separator
                                + QStringLiteral("a"));
    EXPECT_EQ(field->text(), QStringLiteral("35") + separator + QStringLiteral("5"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(Focused(), Frame().Decimal[0].Dir) << "Enter moves on as Tab";
}

TEST_F(PorttableEntryCoordinateEdit, ThePageIsRememberedAndAFirstDigitIsHandedIn)
{
    FEdit->SetLatitude(51.95);
    FEdit->SetEditorType(etDecimal);
    EXPECT_EQ(Frame().Decimal[0].Value->text(), QStringLiteral("51.95"));
    // Built while the first control still exists, so the page must be stored when it is chosen and
    // not when the control is destroyed.
    TmtCoordinateEdit next;
    EXPECT_EQ(next.EditorType(), etDecimal);
    EXPECT_EQ(next.Frame().pcCoordinate->currentIndex(), 2);
    // With false as its second argument the control ignores the remembered page and starts on
    // degrees, minutes and seconds.
    TmtCoordinateEdit unsaved(nullptr, false);
    EXPECT_EQ(unsaved.EditorType(), etDMS);

    // The digit is handed in before the control is shown, so it has to be kept until the field of
    // the remembered page can take it.
    next.SetChar(QLatin1Char('3'));
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    next.activateWindow();
    // The focus arrives through the event loop some time after the window is activated, so it is
    // polled for up to two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), next.Frame().Decimal[0].Value, 2000);
    // The result "35" requires the caret to stand behind the "3" with nothing selected; a selected
    // digit would be replaced and leave "5".
    QTest::keyClicks(next.Frame().Decimal[0].Value, QStringLiteral("5"));
    EXPECT_EQ(next.Frame().Decimal[0].Value->text(), QStringLiteral("35")) << "the user types on after the digit";
}

TEST(PorttableEntryCoordinatesDialog, TheZoneFollowsTheLongitudeUntilTheUserTouchesIt)
{
    const TemporaryHome home;
    TSetCoordinatesForm form;
    EXPECT_EQ(form.TimeZoneBox().currentText(), QStringLiteral(" GMT"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    TmtCoordinateEdit &edit = form.CoordinateEdit();
    edit.SetEditorType(etDMS);
    QLineEdit *longitude = edit.Frame().DMS[1].Deg;
    longitude->setFocus();
    // The third digit completes the degrees. 139 / 15 is about 9.3, which gives the zone nine
    // hours ahead.
    QTest::keyClicks(longitude, QStringLiteral("139"));
    EXPECT_EQ(form.TimeZoneBox().currentText(), QStringLiteral(" GMT+09:00"));

    // A real click stands for the user touching the box. The popup is closed again by code, as an
    // open popup would keep the keyboard and mouse to itself.
    QTest::mouseClick(&form.TimeZoneBox(), Qt::LeftButton);
    form.TimeZoneBox().hidePopup();
    form.TimeZoneBox().setCurrentIndex(0);
    longitude->clear();
    longitude->setFocus();
    QTest::keyClicks(longitude, QStringLiteral("10"));
    // "10" could still grow to a three-digit longitude, so Tab ends the entry. Even a finished
    // longitude must not move the zone any more.
    QTest::keyClick(longitude, Qt::Key_Tab);
    EXPECT_EQ(form.TimeZoneBox().currentIndex(), 0) << "the user's zone stays";

    form.SetTimeZone(-12);
    EXPECT_EQ(form.TimeZoneBox().currentIndex(), 0);
    // The digits behind the point are minutes and not a fraction of an hour: 5.45 means 5 hours 45
    // minutes.
    form.SetTimeZone(5.45);
    EXPECT_EQ(form.TimeZoneBox().currentText(), QStringLiteral(" GMT+05:45"));
}

// Left and Right leave a text field only when the caret is at that end of the text, while Up and
// Down change rows wherever the caret is. The hemisphere box ends the latitude row, and Right goes
// on from there to the first longitude field.
TEST_F(PorttableEntryCoordinateEdit, TheArrowKeysWalkToTheNeighbouringFields)
{
    const auto &lat = Frame().DMS[0];
    const auto &lon = Frame().DMS[1];
    struct TCase
    {
        const char *Name;
        QWidget *From;
        QString Text;
        int Caret;
        Qt::Key Key;
        QWidget *To;
    };
    const std::vector<TCase> cases = {
        {"right at the end", lat.Deg, QStringLiteral("35"), 2, Qt::Key_Right, lat.Min},
        {"right inside the text stays", lat.Deg, QStringLiteral("35"), 1, Qt::Key_Right, lat.Deg},
        {"left at the start", lat.Sec, QStringLiteral("12"), 0, Qt::Key_Left, lat.Min},
        {"left inside the text stays", lat.Sec, QStringLiteral("12"), 1, Qt::Key_Left, lat.Sec},
        {"down a column", lat.Min, QStringLiteral("30"), 1, Qt::Key_Down, lon.Min},
        {"up a column", lon.Deg, QStringLiteral("139"), 3, Qt::Key_Up, lat.Deg},
        {"on to the hemisphere", lat.Sec, QString(), 0, Qt::Key_Right, lat.Dir},
        {"from the end of the latitude row to the longitude", lat.Dir, QString(), 0, Qt::Key_Right, lon.Deg},
        {"back from the longitude to the latitude row", lon.Deg, QString(), 0, Qt::Key_Left, lat.Dir},
        {"between the hemisphere boxes", lat.Dir, QString(), 0, Qt::Key_Down, lon.Dir},
        {"no neighbour above the first row", lat.Deg, QString(), 0, Qt::Key_Up, lat.Deg},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The hemisphere boxes have no caret, so Text and Caret of their rows are unused.
        if (auto *edit = qobject_cast<QLineEdit *>(c.From)) {
            edit->setText(c.Text);
            edit->setCursorPosition(c.Caret);
        }
        // The focus is set after the text, so a move caused by filling the field cannot disturb
        // the start. The ASSERT below keeps a row that expects no movement from being judged from
        // the wrong widget.
        c.From->setFocus();
        ASSERT_EQ(Focused(), c.From);
        QTest::keyClick(c.From, c.Key);
        EXPECT_EQ(Focused(), c.To);
    }
    // A combo box normally changes its choice on Up and Down, so the control has to take these
    // keys before the box does.
    EXPECT_EQ(lat.Dir->currentText(), QStringLiteral("N")) << "the arrows move the focus, not the hemisphere";

    FEdit->SetEditorType(etDecimal);
    Frame().Decimal[0].Value->setFocus();
    QTest::keyClick(Frame().Decimal[0].Value, Qt::Key_Down);
    EXPECT_EQ(Focused(), Frame().Decimal[1].Value) << "the decimal page walks the same way";
}
