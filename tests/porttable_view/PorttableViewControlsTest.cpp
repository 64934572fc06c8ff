// The program's own controls: typed characters and keys of the editors and
// the combo box, the select-all click, the editor tooltip's placement and
// timers, flickering, and the hourglass click.

#include "WidgetTestSupport.h"

#include "mtcxButton.h"
#include "mtcxComboBox.h"
#include "mtcxCurrencyEdit.h"
#include "mtcxEditorToolTip.h"
#include "mtcxImage.h"
#include "mtcxLabel.h"
#include "mtcxMemo.h"
#include "mtcxSpinEdit.h"
#include "mtcxTextEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A shown, active window for controls whose keys move the focus.
class PorttableViewControls : public ::testing::Test
{
protected:
    // Keyboard focus is only really given inside an active window, so the fixture waits for
    // activation before a test sends keys. EXPECT is used because the ASSERT macros return from
    // the function, which a constructor does not allow.
    PorttableViewControls()
    {
        FWindow.resize(400, 200);
        FWindow.show();
        FWindow.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&FWindow));
    }

    // The window owns the new control and deletes it, so tests keep plain pointers. The explicit
    // show() is needed because a child added to a window that is already visible stays hidden, and
    // a hidden control cannot take the focus.
    template <typename T>
    T *Add(int ALeft, int ATop)
    {
        auto *control = new T(&FWindow);
        control->move(ALeft, ATop);
        control->show();
        return control;
    }

    // Gives the window's child that last received the focus, or null if there was none. Tests
    // compare it with the control they expect a key to have led to.
    QWidget *Focused() { return FWindow.focusWidget(); }

    QWidget FWindow;
};

} // namespace

TEST_F(PorttableViewControls, SpinEditRefusesCharactersByItsRules)
{
    // One typed character against one state of the editor: Text is already in the field, Caret is
    // where Typed would go, and Accepted is the expected answer.
    struct Case
    {
        const char *Text;
        int Caret;
        int Decimals;
        bool PlusOnly;
        char Typed;
        bool Accepted;
    };
    // Digits and the point follow different rules. With one decimal place, "1.5" still takes a 7
    // at its end although the decimals are full, but refuses an x. With two places, "15" takes a
    // point, while "1.5" refuses a second one even with the caret before the first.
    const Case cases[] = {
        {"5", 1, 0, false, '-', false}, // a minus sign only opens an empty field
        {"", 0, 0, false, '-', true},
        {"", 0, 0, true, '-', false}, // positive only
        {"1.5", 3, 1, false, '7', true}, // digits always may follow
        {"1.5", 3, 1, false, 'x', false}, // the decimals are full
        {"1.", 2, 0, false, '5', true},
        {"1.", 2, 0, false, ',', false}, // with no decimals only digits after the point
        {"1.5", 1, 2, false, '.', false}, // one point only
        {"15", 2, 2, false, '.', true},
        {"15", 2, 2, false, 'e', false}, // no exponent
        {"15", 2, 2, false, 'E', false},
    };
    for (const Case &c : cases) {
        // A new edit for each case, so that decimal places or PlusOnly from one row cannot leak
        // into the next.
        TmtcxSpinEdit edit;
        edit.SetDecimalPlace(c.Decimals);
        edit.PlusOnly = c.PlusOnly;
        edit.Editor()->setText(QString::fromLatin1(c.Text));
        // The caret has to be placed after setText, which moves it to the end of the new text.
        edit.Editor()->setCursorPosition(c.Caret);
        // The rule is asked directly, without a key event, so the text stays as the case set it.
        // The message names character, text and caret, since all rows share this one line.
        EXPECT_EQ(edit.AcceptsCharacter(QLatin1Char(c.Typed)), c.Accepted)
            << "'" << c.Typed << "' into \"" << c.Text << "\" at " << c.Caret;
    }
}

TEST_F(PorttableViewControls, CurrencyEditRefusesASecondOrAnyMinusAndTurnsInvalidInputIntoZero)
{
    auto *edit = Add<TmtcxCurrencyEdit>(10, 10);
    // What counts here is whether a minus is already in the text: "-5" refuses another one, "5"
    // accepts it. The spin edit above is stricter and refuses a minus at the end of "5". PlusOnly
    // then refuses it for the same "5".
    edit->setText(QStringLiteral("-5"));
    EXPECT_FALSE(edit->AcceptsCharacter(QLatin1Char('-')));
    edit->setText(QStringLiteral("5"));
    EXPECT_TRUE(edit->AcceptsCharacter(QLatin1Char('-')));
    edit->PlusOnly = true;
    EXPECT_FALSE(edit->AcceptsCharacter(QLatin1Char('-')));

    edit->setText(QStringLiteral("12x"));
    // PostEditValue turns the typed text into the value and rewrites the text. "12x" is not a
    // number, so the value becomes 0 and the field shows it with two decimals.
    edit->PostEditValue();
    EXPECT_EQ(edit->Value(), 0.0);
    EXPECT_EQ(edit->text(), QStringLiteral("0.00")) << "no message, just 0";
    // The meaning of a comma depends on the rest of the text. In "1,234.5" it separates thousands
    // and is dropped, giving 1234.5; in "2,5" further down, with no point present, it is the
    // decimal sign and gives 2.5.
    edit->setText(QStringLiteral("1,234.5"));
    edit->PostEditValue();
    EXPECT_DOUBLE_EQ(edit->Value(), 1234.5);
    edit->setText(QStringLiteral("2,5"));
    edit->PostEditValue();
    EXPECT_DOUBLE_EQ(edit->Value(), 2.5) << "a comma is a decimal point too";
}

TEST_F(PorttableViewControls, UpAndDownNeverStepASpinEdit)
{
    auto *above = Add<TmtcxTextEdit>(10, 10);
    auto *spin = Add<TmtcxSpinEdit>(10, 50);
    spin->setValue(5);
    spin->setFocus();
    // No neighbours are set yet, so the keys have nowhere to lead and must leave the value at 5.
    QTest::keyClick(spin, Qt::Key_Up);
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(spin->value(), 5.0);
    // With a neighbour set, the same Up key becomes a focus move, and the value still stays at 5.
    spin->FocusControl().mtUp = above;
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(Focused(), above);
    EXPECT_EQ(spin->value(), 5.0);
}

TEST_F(PorttableViewControls, ArrowsAndEnterWalkToTheNeighboursOfATextEdit)
{
    auto *edit = Add<TmtcxTextEdit>(10, 10);
    auto *left = Add<TmtcxTextEdit>(10, 40);
    auto *right = Add<TmtcxTextEdit>(10, 70);
    auto *next = Add<TmtcxTextEdit>(10, 100);
    // A reference to the edit's own settings, so neighbours and Enter options changed later in the
    // test take effect at once.
    TFocusControl &focus = edit->FocusControl();
    focus.mtLeft = left;
    focus.mtRight = right;
    edit->setText(QStringLiteral("abc"));

    struct Case
    {
        int Caret;
        Qt::Key Key;
        QWidget *Target;
    };
    // For "abc" the caret runs from 0 to 3. Left at 1 and Right at 2 still have text to cross and
    // stay in the edit; only Left at 0 and Right at 3 leave it.
    const Case cases[] = {
        {1, Qt::Key_Left, edit},   {0, Qt::Key_Left, left},   {2, Qt::Key_Right, edit},
        {3, Qt::Key_Right, right}, {1, Qt::Key_Return, edit}, // Enter moves on only when asked to
    };
    for (const Case &c : cases) {
        // The focus is put back for each case, because an earlier one may have moved it to a
        // neighbour.
        edit->setFocus();
        edit->setCursorPosition(c.Caret);
        QTest::keyClick(edit, c.Key);
        EXPECT_EQ(Focused(), c.Target) << "caret " << c.Caret << " key " << c.Key;
    }
    // FocusControlOnEnter is an optional, so it must hold a value before it is used through the
    // arrow. The text edit and the spin edit have one from the start; the button does not.
    focus.FocusControlOnEnter->GoToNextEditOnEnter = true;
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Focused(), right) << "without a next editor, to the right";
    focus.FocusControlOnEnter->mtNextEditor = next;
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Focused(), next);
    // An unusable next editor is not treated like a missing one. With none set, Enter went to the
    // right neighbour; with a disabled one the focus stays put, although the right neighbour is
    // still there.
    next->setEnabled(false);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Focused(), edit) << "a next editor that cannot take the focus stops the move";
}

// The reverse of the text edit's rule: without a next editor Enter stays in the spin edit, and
// with a disabled one it goes to the right neighbour. Code shared between the two controls has to
// keep this difference.
TEST_F(PorttableViewControls, TheSpinEditOnlyFallsBackToTheRightWhenItsNextEditorIsUnable)
{
    auto *spin = Add<TmtcxSpinEdit>(10, 10);
    auto *right = Add<TmtcxTextEdit>(10, 40);
    auto *next = Add<TmtcxTextEdit>(10, 70);
    TFocusControl &focus = spin->FocusControl();
    focus.mtRight = right;
    focus.FocusControlOnEnter->GoToNextEditOnEnter = true;
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(Focused(), spin) << "no next editor: nowhere";
    focus.FocusControlOnEnter->mtNextEditor = next;
    next->setEnabled(false);
    // The focus is still in the spin edit from the step before, so it need not be set again.
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(Focused(), right);
}

TEST_F(PorttableViewControls, ATextEditTakesAtMostOneHundredCharacters)
{
    auto *edit = Add<TmtcxTextEdit>(10, 10);
    edit->setFocus();
    // Sends 120 single key presses, so the limit is met through typing; the last 20 are dropped.
    QTest::keyClicks(edit, QString(120, QLatin1Char('x')));
    EXPECT_EQ(edit->text().size(), 100);
}

TEST_F(PorttableViewControls, TheFirstClickSelectsTheWholeTextAndLaterClicksPlaceTheCaret)
{
    auto *other = Add<TmtcxTextEdit>(10, 60);
    auto *edit = Add<TmtcxTextEdit>(10, 10);
    edit->setText(QStringLiteral("Rotterdam"));
    // The focus has to be elsewhere first, because only the click that brings the focus into the
    // edit selects everything. The second click finds the edit already focused, places the caret
    // and so clears the selection.
    other->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, edit->height() / 2));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Rotterdam"));
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, edit->height() / 2));
    EXPECT_EQ(edit->selectedText(), QString());
    other->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, edit->height() / 2));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Rotterdam")) << "after leaving, the first click selects again";
}

TEST_F(PorttableViewControls, AMemoKeepsTheArrowsUntilTheCaretIsAtAnEnd)
{
    auto *memo = Add<TmtcxMemo>(10, 10);
    auto *down = Add<TmtcxTextEdit>(10, 120);
    auto *up = Add<TmtcxTextEdit>(200, 10);
    memo->FocusControl().mtDown = down;
    memo->FocusControl().mtUp = up;
    memo->setPlainText(QStringLiteral("one\ntwo"));
    memo->setFocus();
    // textCursor() returns a copy, so each new position has no effect until setTextCursor hands it
    // back.
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(1);
    memo->setTextCursor(cursor);
    QTest::keyClick(memo, Qt::Key_Down);
    EXPECT_EQ(Focused(), memo);
    // "one\ntwo" has seven characters with the line break, so 7 is the very end, where Down may
    // leave. At position 1 there was still a line below and the memo kept the key. Up leaves from
    // position 0 in the same way.
    cursor.setPosition(7);
    memo->setTextCursor(cursor);
    QTest::keyClick(memo, Qt::Key_Down);
    EXPECT_EQ(Focused(), down);
    memo->setFocus();
    cursor.setPosition(0);
    memo->setTextCursor(cursor);
    QTest::keyClick(memo, Qt::Key_Up);
    EXPECT_EQ(Focused(), up);
}

TEST_F(PorttableViewControls, TheComboBoxWalksWithTheListClosedAndSelectsWithItOpen)
{
    auto *combo = Add<TmtcxComboBox>(10, 10);
    auto *up = Add<TmtcxTextEdit>(200, 10);
    auto *down = Add<TmtcxTextEdit>(200, 60);
    // The first item added to an empty combo box becomes the current one, which is why index 0 is
    // expected after the Down key below.
    combo->addItems({QStringLiteral("Days"), QStringLiteral("Hours"), QStringLiteral("Weeks")});
    combo->FocusControl().mtUp = up;
    combo->FocusControl().mtDown = down;
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(Focused(), down);
    EXPECT_EQ(combo->currentIndex(), 0) << "the key was consumed by the move";

    combo->setFocus();
    // Starting from the middle of the three items leaves room to step both ways.
    combo->setCurrentIndex(1);
    combo->showPopup();
    ASSERT_TRUE(combo->IsDroppedDown());
    QAbstractItemView *list = combo->view();
    // While the list is open the keys go to its view, not to the combo box, so they are sent
    // there. Down moves the index from 1 to 2, and a second Down has no item left and stays at 2.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 2);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 2) << "Down on the last item keeps it";
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(combo->currentIndex(), 1);
    QTest::keyClick(list, Qt::Key_A);
    EXPECT_EQ(combo->currentIndex(), 1) << "other keys are dropped while the list is open";
    combo->hidePopup();

    // Emptying the optional takes away the Enter target. HandleKey is then called directly,
    // because its return value shows that the key counts as handled even though no focus move
    // follows.
    combo->FocusControl().FocusControlOnEnter.reset();
    EXPECT_TRUE(combo->HandleKey(Qt::Key_Return)) << "Enter without an Enter target is dropped";
}

TEST_F(PorttableViewControls, AButtonsArrowsGoToItsNeighbours)
{
    auto *button = Add<TmtcxButton>(10, 10);
    auto *right = Add<TmtcxTextEdit>(200, 10);
    button->setFocusPolicy(Qt::StrongFocus);
    button->FocusControl().mtRight = right;
    // A button starts without Enter options, so code that reaches for them has to test the
    // optional first.
    EXPECT_FALSE(button->FocusControl().FocusControlOnEnter.has_value());
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Right);
    EXPECT_EQ(Focused(), right);
}

TEST_F(PorttableViewControls, TheEditorToolTipSitsJustAboveItsControl)
{
    auto *edit = Add<TmtcxTextEdit>(40, 120);
    TmtcxEditorToolTip toolTip;
    edit->ForEditorToolTip = &toolTip;
    edit->ShowToolTip(QStringLiteral("  Input a speed.  "));
    ASSERT_NE(toolTip.Panel(), nullptr);
    const QRect panel = toolTip.Panel()->geometry();
    EXPECT_EQ(toolTip.Text(), QStringLiteral("Input a speed."));
    // The panel starts 20 pixels to the right of the edit's left side. Its top is the edit's top
    // less the panel height plus 2, so it reaches 2 pixels into the edit.
    EXPECT_EQ(panel.left(), 40 + 20);
    EXPECT_EQ(panel.top(), 120 - toolTip.ToolTipHeight() + 2);
    EXPECT_TRUE(toolTip.Panel()->isVisible());

    toolTip.ForEditorToolTip().LeftMargin = 5;
    toolTip.ForEditorToolTip().TopMargin = -4;
    toolTip.ShowToolTip(QStringLiteral("At a point"), 300, 10, &FWindow, true);
    // Shown at a point, the margins are added to the fixed offsets: 300 + 5 + 20 gives 325 and 10
    // - 4 + 2 gives 8. The panel height is not subtracted here, unlike above a control.
    EXPECT_EQ(toolTip.Panel()->pos(), QPoint(300 + 5 + 20, 10 - 4 + 2));
    toolTip.HideToolTip();
    EXPECT_FALSE(toolTip.Panel()->isVisible());

    // The panel was hidden just before, so this shows that a message of blanks, empty once
    // trimmed, does not bring it back.
    edit->ShowToolTip(QStringLiteral("   "));
    EXPECT_FALSE(toolTip.Panel()->isVisible()) << "a blank message shows nothing";
}

TEST_F(PorttableViewControls, TimerSettingsKeepTheirFloors)
{
    TmtcxEditorToolTip toolTip;
    // 1000 lies under the floor and is raised to 5000, while 7000 is kept as given. The flicker
    // interval below likewise turns -1 into 500.
    toolTip.ForEditorToolTip().SetEffectHideToolTipInterval(1000);
    EXPECT_EQ(toolTip.ForEditorToolTip().EffectHideToolTipInterval(), 5000);
    toolTip.ForEditorToolTip().SetEffectHideToolTipInterval(7000);
    EXPECT_EQ(toolTip.ForEditorToolTip().EffectHideToolTipInterval(), 7000);

    TmtcxLabel label;
    TForFlicker &flicker = label.PropertiesForMT().ForFlicker;
    flicker.SetInterval(-1);
    EXPECT_EQ(flicker.Interval(), 500);
    flicker.SetDefaultTextColor(Qt::black);
    flicker.SetEnable(true);
    EXPECT_TRUE(flicker.Timer().isActive());
    // Tick is called by hand, so the test does not wait for the timer. Ticks alternate between red
    // and the default text colour.
    flicker.Tick();
    EXPECT_EQ(label.TextColor(), QColor(Qt::red));
    flicker.Tick();
    EXPECT_EQ(label.TextColor(), QColor(Qt::black));
    // This third tick leaves the label red again, so switching off really has a colour to restore.
    flicker.Tick();
    flicker.SetEnable(false);
    EXPECT_FALSE(flicker.Timer().isActive());
    EXPECT_EQ(label.TextColor(), QColor(Qt::black)) << "switching off restores the default colour";

    TmtcxImage image;
    image.show();
    image.FlickerOption().SetEnableFlickering(true);
    // The image flickers by hiding and showing itself. One tick leaves it hidden, and switching
    // off must make it visible again whatever phase it was in.
    image.FlickerOption().Tick();
    EXPECT_FALSE(image.isVisible());
    image.FlickerOption().SetEnableFlickering(false);
    EXPECT_TRUE(image.isVisible());
}

TEST_F(PorttableViewControls, TheHourglassClickGivesTheControlBackEvenWhenItFails)
{
    auto *label = Add<TmtcxLabel>(10, 10);
    label->setText(QStringLiteral("Get Distance (F9)"));
    // Sizes the label to its text, so that the click at (3, 3) falls inside it.
    label->adjustSize();
    label->PropertiesForMT().AutoHourGlassCursor = true;
    // Both variables start with the opposite of what is expected, so the test also fails if the
    // handler never runs.
    bool enabledDuring = true;
    Qt::CursorShape cursorDuring = Qt::ArrowCursor;
    label->OnClick = [&](QObject *) {
        enabledDuring = label->isEnabled();
        cursorDuring = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        // The exception must not get out of the click: the checks below are reached only if it is
        // caught on the way, after the control has been enabled and the cursor given back.
        throw std::runtime_error("refused");
    };
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_FALSE(enabledDuring);
    EXPECT_EQ(cursorDuring, Qt::WaitCursor);
    EXPECT_TRUE(label->isEnabled());
    // Qt keeps override cursors on a stack, and null means it is empty: the hourglass was taken
    // off as often as it was put on.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
