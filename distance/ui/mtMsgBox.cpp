/*
 * Builds a modal message dialog from the options held in a TmtMsgBox and brings the answer back to
 * it. ShowModal creates the form, has it laid out once and runs it; the form keeps a reference to
 * the box and writes the result and the tick straight into it, so both outlive the form. Buttons,
 * Escape, the close box and the countdown each store a result in the box before the dialog ends
 * through done. There the message text is emptied, so a box shown again needs a new message, while
 * its other options stay.
 */
#include "mtMsgBox.h"

#include "mtUtilsForUI.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kPictureLeft = 10;
constexpr int kPictureTop = 10;
constexpr int kPictureSize = 64;
constexpr int kNoPictureWidth = 5;
constexpr int kTitleOffset = 15;
constexpr int kButtonGap = 5;
constexpr int kCountdownGap = 30;
constexpr int kLowestButtonTop = 90;
// Also the least width of a button; LayOut compares against it to choose the final width.
constexpr int kButtonDesignWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kWidenedDesignWidth = 100;

// Halves go away from zero: 2.5 becomes 3 and 44.5 becomes 45.
int RoundHalf(double AValue)
{
    return int(std::lround(AValue));
}

QString CountdownText(int ASeconds)
{
    return QStringLiteral("This window will be closed after %1 seconds.").arg(ASeconds);
}

// The switch has no default, so that a compiler can warn when a new kind is added without a
// colour.
QColor KindColour(TInfoType AType)
{
    switch (AType) {
    case itInformation:
        return QColor(33, 111, 196);
    case itConfirmation:
        return QColor(46, 139, 87);
    case itWarning:
        return QColor(232, 170, 20);
    case itError:
        return QColor(200, 40, 40);
    case itNone:
        break;
    }
    return Qt::transparent;
}

QString KindSign(TInfoType AType)
{
    switch (AType) {
    case itInformation:
        return QStringLiteral("i");
    case itConfirmation:
        return QStringLiteral("?");
    case itWarning:
        return QStringLiteral("!");
    case itError:
        return QStringLiteral("\u00D7");
    case itNone:
        break;
    }
    return QString();
}

} // namespace

TmtMsgBox::TmtMsgBox(QWidget *AOwner) : FOwner(AOwner)
{}

void TmtMsgBox::SetCaption(const QString &AValue)
{
    FCaption = AValue.trimmed().isEmpty() ? DefaultCaption() : AValue;
}

// The result starts as cancel, so an ending that stores nothing counts as one. The return value of
// exec is ignored, because the base class ends a rejected dialog with 0, which would read as
// mrNone here. FForm points to a local object and must be cleared before the function returns.
TModalResult TmtMsgBox::ShowModal()
{
    FModalResult = mrCancel;
    FDoNotShowAgainOption.SetChecked(false);
    TmtMsgBoxForm form(*this, FOwner);
    FForm = &form;
    form.LayOut();
    form.exec();
    FForm = nullptr;
    return FModalResult;
}

// Members are initialised in the order of their declaration, so FPanBody has to stay declared
// before the widgets that take it as parent. The interval in milliseconds becomes whole seconds:
// 2500 gives a countdown of 3. Buttons, check box and countdown line start hidden, and LayOut
// shows those the options ask for.
TmtMsgBoxForm::TmtMsgBoxForm(TmtMsgBox &ABox, QWidget *AParent)
    : QDialog(AParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint),
      FBox(ABox),
      FPanBody(new QWidget(this)),
      FImgInfoType(new QLabel(FPanBody)),
      FLblBodyTitleStr(new QLabel(FPanBody)),
      FLblBodyStr(new QLabel(FPanBody)),
      FLblHide(new QLabel(FPanBody)),
      FChbDoNotShow(new QCheckBox(TDoNotShowAgainOption::DefaultCaption(), FPanBody)),
      FHideTimer(new QTimer(this)),
      FCountdown(RoundHalf(ABox.HideOption().HideInterval / 1000.0))
{
    setObjectName(QStringLiteral("TmtMsgBoxForm"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    FPanBody->setObjectName(QStringLiteral("panBody"));
    FPanBody->setAutoFillBackground(true);
    QPalette palette = FPanBody->palette();
    palette.setColor(QPalette::Window, QColor(240, 241, 242));
    FPanBody->setPalette(palette);

    FImgInfoType->setObjectName(QStringLiteral("imgInfoType"));
    FLblBodyTitleStr->setObjectName(QStringLiteral("lblBodyTitleStr"));
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(12);
    titleFont.setBold(true);
    FLblBodyTitleStr->setFont(titleFont);
    QPalette titlePalette = FLblBodyTitleStr->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    FLblBodyTitleStr->setPalette(titlePalette);
    FLblBodyStr->setObjectName(QStringLiteral("lblBodyStr"));
    // Plain text keeps characters such as < in a message from being taken as markup.
    FLblBodyStr->setTextFormat(Qt::PlainText);
    FLblHide->setObjectName(QStringLiteral("lblHide"));
    FLblHide->hide();

    for (int i = 0; i < TButtonOption::kMaxButtons; ++i) {
        auto *button = new QPushButton(FPanBody);
        button->setObjectName(QStringLiteral("btn0%1").arg(i + 1));
        button->resize(kButtonDesignWidth, kButtonHeight);
        // Otherwise the dialog would treat its buttons as candidates for the Enter key.
        button->setAutoDefault(false);
        button->hide();
        // The index is captured by value and raised by one, since the box numbers its buttons from
        // 1.
        QObject::connect(button, &QPushButton::clicked, this, [this, i] { ButtonClicked(i + 1); });
        FButtons.at(i) = button;
    }

    FChbDoNotShow->setObjectName(QStringLiteral("chbDoNotShow"));
    FChbDoNotShow->setFocusPolicy(Qt::NoFocus);
    FChbDoNotShow->hide();
    QObject::connect(FChbDoNotShow, &QCheckBox::toggled, this,
                     [this](bool AChecked) { FBox.DoNotShowAgainOption().SetChecked(AChecked); });

    FHideTimer->setInterval(1000);
    QObject::connect(FHideTimer, &QTimer::timeout, this, [this] { CountDown(); });
}

// Draws a disc, or a triangle for a warning, with the sign on top. It is static and uses no form,
// so the artwork can be had without showing a message.
QPixmap TmtMsgBoxForm::KindPicture(TInfoType AType)
{
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::transparent);
    if (AType == itNone)
        return picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KindColour(AType));
    const QRectF area(6, 6, 52, 52);
    if (AType == itWarning) {
        QPainterPath triangle;
        triangle.moveTo(32, 4);
        triangle.lineTo(60, 56);
        triangle.lineTo(4, 56);
        triangle.closeSubpath();
        painter.drawPath(triangle);
    } else {
        painter.drawEllipse(area);
    }
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(AType == itWarning ? 34 : 38);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(AType == itWarning ? QColor(40, 40, 40) : QColor(Qt::white));
    // The triangle is widest at its base, so its sign is centred in a lower area, around y = 36
    // instead of 32.
    painter.drawText(AType == itWarning ? QRectF(4, 16, 56, 40) : area, Qt::AlignCenter, KindSign(AType));
    return picture;
}

// Must run before the dialog is shown, and its steps build on each other: picture, texts, buttons,
// countdown line, then the window size from all of them. The buttons get their height and width
// first and their final x only once the window width is known.
void TmtMsgBoxForm::LayOut()
{
    // The picture of the kind, or an empty strip five pixels wide.
    const TInfoType type = FBox.ImgType();
    FImgInfoType->move(kPictureLeft, kPictureTop);
    if (type == itNone) {
        FImgInfoType->resize(kNoPictureWidth, kPictureSize);
    } else {
        const QPixmap picture = KindPicture(type);
        FImgInfoType->setPixmap(picture);
        FImgInfoType->resize(picture.size());
        setWindowIcon(QIcon(picture));
    }
    const int pictureRight = FImgInfoType->x() + FImgInfoType->width();

    // Title and body.
    const QString title = FBox.MessageStr().BodyTitleStr;
    // Kept apart from the label's text, which uses bare line feeds, so that the clipboard gets CR
    // LF.
    FBodyText = FBox.MessageStr().BodyStr.join(QStringLiteral("\r\n"));
    FLblBodyTitleStr->setText(title);
    FLblBodyStr->setText(FBox.MessageStr().BodyStr.join(QLatin1Char('\n')));
    FLblBodyTitleStr->adjustSize();
    FLblBodyStr->adjustSize();
    const bool hasTitle = !title.trimmed().isEmpty();
    const int titleTop = hasTitle ? FImgInfoType->y() + kTitleOffset : FImgInfoType->y();
    FLblBodyTitleStr->move(pictureRight + 10, titleTop);
    FLblBodyTitleStr->setVisible(hasTitle);
    // The first line of text starts at y = 25 either way: with a title it is the title at 10 + 15,
    // without one the body takes that place.
    const int bodyTop = hasTitle ? titleTop + FLblBodyTitleStr->height() : titleTop + kTitleOffset;
    FLblBodyStr->move(FLblBodyTitleStr->x(), bodyTop);

    // Buttons.
    const THideOption &hide = FBox.HideOption();
    const TButtonOption &buttons = FBox.ButtonOption();
    const QFontMetrics metrics(font());
    int totalWidth = 0;
    // The minimum of 90 keeps the buttons below the picture, which ends at 74. A body of height
    // 100 starting at 25 puts them at 130, or at 155 when the countdown line needs room.
    const int buttonTop =
        std::max(kLowestButtonTop, bodyTop + FLblBodyStr->height() + (hide.HideForm ? kCountdownGap : 5));
    for (int i = 1; i <= buttons.ButtonCnt(); ++i) {
        QPushButton *button = FButtons.at(i - 1);
        button->move(button->x(), buttonTop);
        button->show();
        int width = button->width();
        const QString caption = buttons.Caption(i);
        if (!caption.trimmed().isEmpty()) {
            button->setText(caption);
            width = metrics.horizontalAdvance(caption) + 25;
        }
        // A text 40 wide gives 65 and is raised to 75; one 60 wide gives 85 and stays. A width of
        // exactly 75, which is also what a blank caption leaves, becomes 100.
        if (width < kButtonDesignWidth)
            width = kButtonDesignWidth;
        else if (width == kButtonDesignWidth)
            width = kWidenedDesignWidth;
        button->resize(width, kButtonHeight);
        totalWidth += width;
    }
    totalWidth += kButtonGap * (buttons.ButtonCnt() - 1);

    // The countdown line under the body.
    if (hide.HideForm) {
        FLblHide->move(FLblBodyStr->x(), bodyTop + FLblBodyStr->height());
        // Has to come before the window width is worked out, which measures the text set here.
        ShowCountdown();
        FLblHide->show();
        FHideTimer->start();
    }

    // Size.
    const int hideWidth =
        hide.HideForm ? QFontMetrics(FLblHide->font()).horizontalAdvance(FLblHide->text().trimmed()) : 0;
    // With a picture and a body 200 wide this is 200 + 64 + 60 = 324. Three buttons of 75 with two
    // gaps take 235 and ask for 265, so the text decides.
    int clientWidth = std::max({std::max(FLblBodyTitleStr->width(), 0), FLblBodyStr->width(), hideWidth})
                      + FImgInfoType->width() + 60;
    if (clientWidth < totalWidth + 30)
        clientWidth = totalWidth + 30;
    // The button count is at least 1, so the first button has been placed and its position is
    // valid for the height.
    const QPushButton *first = FButtons.front();
    int clientHeight = first->y() + first->height() + 10;

    const TDoNotShowAgainOption &doNotShow = FBox.DoNotShowAgainOption();
    if (doNotShow.Enabled()) {
        FChbDoNotShow->setText(doNotShow.Caption());
        FChbDoNotShow->adjustSize();
        FChbDoNotShow->move(FImgInfoType->x() + 10, first->y() + first->height() + 5);
        FChbDoNotShow->show();
        clientHeight += FChbDoNotShow->height() + 5;
    }

    // The row of buttons, centred.
    int left = RoundHalf((clientWidth - totalWidth) / 2.0);
    for (int i = 1; i <= buttons.ButtonCnt(); ++i) {
        QPushButton *button = FButtons.at(i - 1);
        button->move(left, button->y());
        left += button->width() + kButtonGap;
    }

    setFixedSize(clientWidth, clientHeight);
    FPanBody->setGeometry(0, 0, clientWidth, clientHeight);
    CenterFormOnOwner(*this, FBox.Owner());
    setWindowTitle(FBox.Caption());
}

// The focus is set here and not in LayOut, because isVisible is false for the buttons until the
// dialog is shown. The first button with the wanted result decides, even if it cannot take the
// focus; with no such button the focus is left to Qt.
void TmtMsgBoxForm::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    const TModalResult wanted = FBox.FocusType() == ftNo ? mrNo : FBox.FocusType() == ftCancel ? mrCancel : mrYes;
    for (int i = 1; i <= FBox.ButtonOption().ButtonCnt(); ++i) {
        if (FBox.ButtonOption().ModalResult(i) != wanted)
            continue;
        if (FButtons.at(i - 1)->isVisible() && FButtons.at(i - 1)->isEnabled())
            FButtons.at(i - 1)->setFocus();
        break;
    }
    CenterFormOnOwner(*this, FBox.Owner());
}

// The result is stored before the handler runs, so the handler can read it, along with the message
// that done has yet to empty. The dialog then closes whatever the result is, mrNone included.
void TmtMsgBoxForm::ButtonClicked(int AButton)
{
    FBox.FModalResult = FBox.ButtonOption().ModalResult(AButton);
    if (FBox.OnBtnClick)
        FBox.OnBtnClick(FBox, AButton);
    done(FBox.FModalResult);
}

void TmtMsgBoxForm::done(int AResult)
{
    // Escape and the close box end the dialog with cancel; a button ends it
    // with its own result.
    if (!FClosing) {
        FClosing = true;
        // Emptied once per showing. The form's own copies in the labels and FBodyText are not
        // affected.
        FBox.FMessageStr = TBodyString();
    }
    // Stopped first, so that no further tick can end a dialog that is already closing.
    FHideTimer->stop();
    QDialog::done(AResult);
}

// The base class goes on through reject to done with 0, so cancel has to be stored in the box
// beforehand.
void TmtMsgBoxForm::closeEvent(QCloseEvent *AEvent)
{
    FBox.FModalResult = mrCancel;
    QDialog::closeEvent(AEvent);
}

void TmtMsgBoxForm::keyPressEvent(QKeyEvent *AEvent)
{
    // The modifiers must be Ctrl alone; Ctrl+Shift+C goes on to the base class.
    if (AEvent->key() == Qt::Key_C && AEvent->modifiers() == Qt::ControlModifier) {
        CopyToClipboard();
        return;
    }
    if (AEvent->key() == Qt::Key_Escape) {
        FBox.FModalResult = mrCancel;
        done(mrCancel);
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

// Writes a heading line, the title followed by an empty line if there is a title, and the body,
// with CR LF after each line.
void TmtMsgBoxForm::CopyToClipboard() const
{
    QStringList lines{QStringLiteral("[MsgBox Content]")};
    const QString title = FLblBodyTitleStr->text();
    if (!title.trimmed().isEmpty())
        lines << title << QString();
    lines << FBodyText;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void TmtMsgBoxForm::ShowCountdown()
{
    FLblHide->setText(CountdownText(FCountdown));
    FLblHide->adjustSize();
}

// Runs once a second. An interval of 3000 shows 3 at first, then 2 and 1, and the third tick
// reaches 0 and closes the dialog as a cancel.
void TmtMsgBoxForm::CountDown()
{
    --FCountdown;
    ShowCountdown();
    if (FCountdown > 0)
        return;
    FBox.FModalResult = mrCancel;
    done(mrCancel);
}
