// The message box: its layout rules, results, countdown, copied text and
// what one showing leaves for the next.

#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "mtMsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Shows real message boxes modally and checks their layout, results, countdown, clipboard text and
// what stays set for another showing. ShowModal blocks, so a test first registers a callback with
// WhenMsgBoxShows, which then works on the open form. The callback normally closes the box as
// well; only a box with a running countdown may be left to end by itself. Layout is copied into a
// plain record while the form is open and compared afterwards. Closing clears the texts, so a test
// that needs them sets them again before each showing.
struct TSeen
{
    QRect Client;
    QRect Picture;
    QRect Title;
    bool TitleVisible = false;
    QRect Body;
    // Holds visible buttons only, so index 0 is the first one shown.
    QList<QRect> Buttons;
    // Left empty when the countdown label is hidden, whatever text that label holds.
    QString Countdown;
    bool CheckBoxVisible = false;
    QRect CheckBox;
    QString WindowTitle;
};

// The number runs from 1 to 5 and becomes part of the object name, so 2 looks up "btn02". The
// result is dereferenced at once, so the button must exist in the form.
QPushButton &Button(TmtMsgBoxForm &AForm, int ANumber)
{
    return *AForm.findChild<QPushButton *>(QStringLiteral("btn0%1").arg(ANumber));
}

// Shows the box, notes its layout and closes it with Escape.
TSeen ShowAndMeasure(TmtMsgBox &ABox)
{
    TSeen seen;
    WhenMsgBoxShows([&seen](TmtMsgBoxForm &AForm) {
        seen.Client = AForm.rect();
        seen.Picture = AForm.findChild<QLabel *>(QStringLiteral("imgInfoType"))->geometry();
        const QLabel *title = AForm.findChild<QLabel *>(QStringLiteral("lblBodyTitleStr"));
        seen.Title = title->geometry();
        seen.TitleVisible = title->isVisible();
        seen.Body = AForm.findChild<QLabel *>(QStringLiteral("lblBodyStr"))->geometry();
        for (int i = 1; i <= 5; ++i) {
            // Visibility has a meaning only while the form is on the screen, which is why all of
            // this is read inside the callback.
            if (Button(AForm, i).isVisible())
                seen.Buttons << Button(AForm, i).geometry();
        }
        const QLabel *hide = AForm.findChild<QLabel *>(QStringLiteral("lblHide"));
        seen.Countdown = hide->isVisible() ? hide->text() : QString();
        const QCheckBox *check = AForm.findChild<QCheckBox *>(QStringLiteral("chbDoNotShow"));
        seen.CheckBoxVisible = check->isVisible();
        seen.CheckBox = check->geometry();
        seen.WindowTitle = AForm.windowTitle();
        // Comes last, because the key ends the showing: sendEvent delivers it at once, and
        // ShowModal returns with the cancel result.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&AForm, &escape);
    });
    ABox.ShowModal();
    return seen;
}

// Gives both buttons a result of their own, since a button without one ends the box with mrNone.
void YesNo(TmtMsgBox &ABox)
{
    ABox.ButtonOption().SetButtonCnt(2);
    ABox.ButtonOption().SetCaption(1, QStringLiteral("Yes"));
    ABox.ButtonOption().SetModalResult(1, mrYes);
    ABox.ButtonOption().SetCaption(2, QStringLiteral("No"));
    ABox.ButtonOption().SetModalResult(2, mrNo);
}

} // namespace

TEST(ShellMsgBox, TitleAndBodyPlaces)
{
    TmtMsgBox box;
    box.SetImgType(itWarning);
    box.MessageStr().BodyTitleStr = QStringLiteral("Port data");
    box.MessageStr().BodyStr = {QStringLiteral("First line"), QStringLiteral("Second line")};
    const TSeen titled = ShowAndMeasure(box);
    EXPECT_EQ(titled.Picture, QRect(10, 10, 64, 64));
    EXPECT_TRUE(titled.TitleVisible);
    // The left margin, the picture and the gap make 10 + 64 + 10 = 84, where both texts begin.
    EXPECT_EQ(titled.Title.topLeft(), QPoint(84, 25));
    EXPECT_EQ(titled.Body.topLeft(), QPoint(84, 25 + titled.Title.height()));
    EXPECT_EQ(titled.WindowTitle, QStringLiteral("Halvex"));

    // The title is not set again, yet it must not appear: the first closing cleared it. The
    // picture type does stay, as the left edge of 84 shows.
    box.MessageStr().BodyStr = {QStringLiteral("Only a body")};
    const TSeen untitled = ShowAndMeasure(box);
    EXPECT_FALSE(untitled.TitleVisible);
    EXPECT_EQ(untitled.Body.topLeft(), QPoint(84, 25));

    // No picture: a strip five pixels wide before the texts.
    TmtMsgBox plain;
    plain.MessageStr().BodyStr = {QStringLiteral("Plain")};
    EXPECT_EQ(ShowAndMeasure(plain).Body.left(), 10 + 5 + 10);
}

TEST(ShellMsgBox, ButtonRules)
{
    TmtMsgBox box;
    box.MessageStr().BodyStr = {QStringLiteral("Save the table?")};
    YesNo(box);
    const TSeen yesNo = ShowAndMeasure(box);
    ASSERT_EQ(yesNo.Buttons.size(), 2);
    EXPECT_EQ(yesNo.Buttons[0].width(), 75);
    EXPECT_EQ(yesNo.Buttons[1].width(), 75);
    // QRect::right() is the last pixel inside, one less than the true edge. The added 1 corrects
    // that, and 5 is the gap between the buttons.
    EXPECT_EQ(yesNo.Buttons[1].left(), yesNo.Buttons[0].right() + 1 + 5);
    const int row = yesNo.Buttons[1].right() + 1 - yesNo.Buttons[0].left();
    // Two buttons and the gap between them: 75 + 5 + 75.
    EXPECT_EQ(row, 155);
    // The row is centred. One pixel of difference is allowed, because halving an odd remainder
    // rounds.
    EXPECT_LE(std::abs(yesNo.Buttons[0].left() - (yesNo.Client.width() - row) / 2), 1);
    EXPECT_GE(yesNo.Client.width(), row + 30);
    EXPECT_EQ(yesNo.Buttons[0].top(), 90) << "a short body still leaves the buttons at 90";
    EXPECT_EQ(yesNo.Client.height(), yesNo.Buttons[0].bottom() + 1 + 10);

    // A button without a caption keeps its design width of 75, shown as 100.
    TmtMsgBox blank;
    blank.MessageStr().BodyStr = {QStringLiteral("x")};
    EXPECT_EQ(ShowAndMeasure(blank).Buttons.value(0).width(), 100);

    // A long caption sets its own width; a long body pushes the buttons down.
    TmtMsgBox tall;
    // Eight times "line;" splits into nine entries, the last one empty, which is enough to reach
    // below the usual button row.
    tall.MessageStr().BodyStr = QString(QStringLiteral("line;")).repeated(8).split(QLatin1Char(';'));
    tall.ButtonOption().SetCaption(1, QStringLiteral("Open the options dialog now"));
    const TSeen seen = ShowAndMeasure(tall);
    EXPECT_EQ(seen.Buttons.value(0).top(), seen.Body.bottom() + 1 + 5);
    // The width is that of the caption in the font of the box plus 25, so the expected value
    // follows the fonts of the machine.
    EXPECT_EQ(seen.Buttons.value(0).width(), QFontMetrics(QFont(QStringLiteral("Tahoma"), 8))
                                                     .horizontalAdvance(QStringLiteral("Open the options dialog now"))
                                                 + 25);
}

TEST(ShellMsgBox, Results)
{
    // The usual "Ok" box: a click gives none, Escape cancel.
    TmtMsgBox ok;
    ok.ButtonOption().SetCaption(1, QStringLiteral("Ok"));
    ok.MessageStr().BodyStr = {QStringLiteral("Done")};
    WhenMsgBoxShows([](TmtMsgBoxForm &AForm) { Button(AForm, 1).click(); });
    EXPECT_EQ(ok.ShowModal(), mrNone);
    // The click closed the box and cleared its text, so it is set again.
    ok.MessageStr().BodyStr = {QStringLiteral("Done")};
    EXPECT_EQ(ShowAndMeasure(ok).Buttons.size(), 1);
    // The helper drops the return value of ShowModal, so the result is read from the box, which
    // keeps it after closing.
    EXPECT_EQ(ok.ModalResult(), mrCancel);

    TmtMsgBox question;
    YesNo(question);
    int clicked = 0;
    question.OnBtnClick = [&clicked](TmtMsgBox &, int AButton) { clicked = AButton; };
    question.SetFocusType(ftNo);
    bool noHadFocus = false;
    WhenMsgBoxShows([&noHadFocus](TmtMsgBoxForm &AForm) {
        // The focus is noted before the click, since the click closes the form.
        noHadFocus = AForm.focusWidget() == &Button(AForm, 2);
        Button(AForm, 1).click();
    });
    EXPECT_EQ(question.ShowModal(), mrYes);
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(noHadFocus);

    // The close box cancels.
    WhenMsgBoxShows([](TmtMsgBoxForm &AForm) { AForm.close(); });
    EXPECT_EQ(question.ShowModal(), mrCancel);
}

TEST(ShellMsgBox, CountdownClosesWithCancel)
{
    TmtMsgBox box;
    box.MessageStr().BodyStr = {QStringLiteral("Saved.")};
    // The button position without a countdown, compared with 90 further down.
    const int withoutCountdown = ShowAndMeasure(box).Buttons.value(0).top();

    box.MessageStr().BodyStr = {QStringLiteral("Saved.")};
    box.HideOption().HideForm = true;
    box.HideOption().HideInterval = 2000;
    // Escape closes the box before the first tick, so the text still shows the full time: 2000 ms
    // make 2 seconds.
    const TSeen seen = ShowAndMeasure(box);
    EXPECT_EQ(seen.Countdown, QStringLiteral("This window will be closed after 2 seconds."));

    // Six body lines reach below 90: there the countdown lowers the buttons by 25.
    TmtMsgBox counted;
    counted.MessageStr().BodyStr = QStringLiteral("a;b;c;d;e;f").split(QLatin1Char(';'));
    const int plainTop = ShowAndMeasure(counted).Buttons.value(0).top();
    // The same six lines again, so that the countdown is the only difference between the two
    // positions.
    counted.MessageStr().BodyStr = QStringLiteral("a;b;c;d;e;f").split(QLatin1Char(';'));
    counted.HideOption().HideForm = true;
    const TSeen countedSeen = ShowAndMeasure(counted);
    // Makes sure that the body really reaches past 90; otherwise the comparison below would test
    // the short-body rule instead.
    ASSERT_GT(plainTop, 90);
    EXPECT_EQ(countedSeen.Buttons.value(0).top(), plainTop + 25);
    EXPECT_EQ(withoutCountdown, 90);

    // Left alone, the box closes itself after its two ticks.
    box.MessageStr().BodyStr = {QStringLiteral("Saved.")};
    QString afterOneTick;
    WhenMsgBoxShows([&afterOneTick](TmtMsgBoxForm &AForm) {
        // 1300 ms lies between the ticks at 1000 and 2000 ms, so exactly one second has been
        // counted down. The callback only reads and never closes the box, and the countdown
        // options are still those set above.
        QTimer::singleShot(1300, &AForm, [&afterOneTick, &AForm] {
            afterOneTick = AForm.findChild<QLabel *>(QStringLiteral("lblHide"))->text();
        });
    });
    EXPECT_EQ(box.ShowModal(), mrCancel);
    EXPECT_EQ(afterOneTick, QStringLiteral("This window will be closed after 1 seconds."));
}

TEST(ShellMsgBox, CtrlCCopiesTheText)
{
    const auto copied = [](const QString &ATitle, Qt::KeyboardModifiers AModifiers) {
        // A known text goes in first, so that a key press that copies nothing can be told from one
        // that copies.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        TmtMsgBox box;
        box.MessageStr().BodyTitleStr = ATitle;
        box.MessageStr().BodyStr = {QStringLiteral("Line one"), QStringLiteral("Line two")};
        WhenMsgBoxShows([AModifiers](TmtMsgBoxForm &AForm) {
            QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, AModifiers);
            // Handled before sendEvent returns, so the text is taken while the box still has it;
            // closing would clear it.
            QApplication::sendEvent(&AForm, &copy);
            AForm.close();
        });
        box.ShowModal();
        return QGuiApplication::clipboard()->text();
    };
    EXPECT_EQ(copied(QString(), Qt::ControlModifier), QStringLiteral("[MsgBox Content]\r\nLine one\r\nLine two\r\n"));
    // Each line ends with a carriage return and line feed, and a title is followed by an empty
    // line before the body.
    EXPECT_EQ(copied(QStringLiteral("Notice"), Qt::ControlModifier),
              QStringLiteral("[MsgBox Content]\r\nNotice\r\n\r\nLine one\r\nLine two\r\n"));
    // With Shift held as well the key is not the copy command, so the clipboard keeps its earlier
    // text.
    EXPECT_EQ(copied(QString(), Qt::ControlModifier | Qt::ShiftModifier), QStringLiteral("before"));
}

TEST(ShellMsgBox, OneShowingLeavesOnlyTheOptions)
{
    TmtMsgBox box;
    // A caption of spaces only counts as none and gives way to the default.
    box.SetCaption(QStringLiteral("   "));
    EXPECT_EQ(box.Caption(), QStringLiteral("Halvex"));
    box.DoNotShowAgainOption().SetEnabled(true);
    box.MessageStr().BodyStr = {QStringLiteral("Shown once")};
    WhenMsgBoxShows([](TmtMsgBoxForm &AForm) {
        // Ticked on the form only; the option of the box must have taken it over once ShowModal
        // returns.
        AForm.findChild<QCheckBox *>(QStringLiteral("chbDoNotShow"))->setChecked(true);
        AForm.close();
    });
    box.ShowModal();
    EXPECT_TRUE(box.DoNotShowAgainOption().Checked());
    EXPECT_TRUE(box.MessageStr().BodyStr.isEmpty()) << "closing clears the texts";

    // Both variables start with the opposite of what is expected, so the checks below fail if the
    // callback never runs.
    QString bodyShown = QStringLiteral("unset");
    bool checkedAtStart = true;
    TSeen seen;
    WhenMsgBoxShows([&](TmtMsgBoxForm &AForm) {
        bodyShown = AForm.findChild<QLabel *>(QStringLiteral("lblBodyStr"))->text();
        checkedAtStart = AForm.findChild<QCheckBox *>(QStringLiteral("chbDoNotShow"))->isChecked();
        seen.CheckBox = AForm.findChild<QCheckBox *>(QStringLiteral("chbDoNotShow"))->geometry();
        seen.Buttons << Button(AForm, 1).geometry();
        seen.Client = AForm.rect();
        AForm.close();
    });
    // Shown without new texts or options: the check box is still offered, so being enabled lasts,
    // while its tick does not.
    box.ShowModal();
    EXPECT_TRUE(bodyShown.isEmpty());
    EXPECT_FALSE(checkedAtStart);
    EXPECT_FALSE(box.DoNotShowAgainOption().Checked());
    EXPECT_EQ(seen.CheckBox.topLeft(), QPoint(20, seen.Buttons[0].bottom() + 1 + 5));
    // Below the button come a gap of 5, the check box and a margin of 10. The check box therefore
    // adds its height and 5 to the usual height.
    EXPECT_EQ(seen.Client.height(), seen.Buttons[0].bottom() + 1 + 10 + seen.CheckBox.height() + 5);
}

TEST(ShellMsgBox, PicturesOfTheFourKinds)
{
    const std::vector<std::pair<TInfoType, QString>> kinds = {{itInformation, QStringLiteral("information")},
                                                              {itConfirmation, QStringLiteral("confirmation")},
                                                              {itWarning, QStringLiteral("warning")},
                                                              {itError, QStringLiteral("error")}};
    for (const auto &[kind, name] : kinds) {
        TmtMsgBox box;
        box.SetImgType(kind);
        box.MessageStr().BodyTitleStr = QStringLiteral("Halvex Distance");
        box.MessageStr().BodyStr = {QStringLiteral("This is the %1 box.").arg(name),
                                    QStringLiteral("Its picture shows the kind of message.")};
        if (kind == itConfirmation)
            YesNo(box);
        else
            box.ButtonOption().SetCaption(1, QStringLiteral("Ok"));
        const QImage picture = TmtMsgBoxForm::KindPicture(kind).toImage();
        EXPECT_EQ(picture.size(), QSize(64, 64));
        // One pixel near the middle must not be fully transparent, so an empty picture of the
        // right size would fail.
        EXPECT_GT(qAlpha(picture.pixel(32, 40)), 0) << name.toStdString();
        // C++17 does not let a lambda capture a structured binding directly, so the name is copied
        // into a capture of its own.
        WhenMsgBoxShows([name = name](TmtMsgBoxForm &AForm) {
            SaveScreenshot(AForm, QStringLiteral("msgbox-") + name);
            AForm.close();
        });
        box.ShowModal();
    }
}
