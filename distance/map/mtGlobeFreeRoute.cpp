/*
 * Builds and runs a small borderless window that shows a measured distance. The constructor paints
 * the button faces and icons itself, places the children at fixed coordinates and wires their
 * clicks to the form's methods. A click goes from TmtClickImage through its OnClick function to
 * the form, which changes FPause or closes, and the form reports to its user through OnPause,
 * OnChangeCalcType and OnClose where these are set. The distance text and the Reset click have no
 * handling here; other code reaches them through the public child pointers.
 */
#include "mtGlobeFreeRoute.h"

#include "AtlasColors.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QWindow>

namespace {

constexpr TColor FormColor = 0x81CCFC;

// The form is laid out for Tahoma; where it is missing a font of the same
// narrow width keeps the texts inside their places.
QFont FormFont(bool ABold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSize(8);
    font.setBold(ABold);
    return font;
}

// The faces of the buttons: a rounded plate with its caption.
QPixmap ButtonFace(const QString &ACaption, const QColor &APlate)
{
    QPixmap face(50, 16);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(APlate.darker(160), 1));
    painter.setBrush(APlate);
    // A pen one unit wide reaches half a unit beyond the rectangle, so the 0.5 inset and the size
    // of 49 by 15 end the outline exactly at the edges of the 50 by 16 face.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 49, 15), 4, 4);
    painter.setPen(Qt::white);
    painter.setFont(FormFont(true));
    painter.drawText(face.rect(), Qt::AlignCenter, ACaption);
    return face;
}

QPixmap CloseMark()
{
    QPixmap mark(10, 9);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setPen(QPen(ToQColor(clMaroon), 2));
    painter.drawLine(1, 1, 8, 7);
    painter.drawLine(8, 1, 1, 7);
    return mark;
}

// A ruler beside the read-out.
QPixmap RulerPicture()
{
    QPixmap ruler(19, 19);
    ruler.fill(Qt::transparent);
    QPainter painter(&ruler);
    painter.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the middle of the 19 by 19 picture before the turn; in the other order
    // the offset itself would be turned and the ruler would leave the picture's centre.
    painter.translate(9.5, 9.5);
    painter.rotate(-45);
    painter.setPen(QPen(ToQColor(clMaroon), 1));
    painter.setBrush(QColor(0xFF, 0xF2, 0xC0));
    painter.drawRect(QRectF(-10, -3.5, 20, 7));
    // The marks fall at -8, -5, -2, 1, 4 and 7. The even ones run from -3.5 to 0, the odd ones
    // stop at -1, so long and short marks alternate.
    for (int mark = -8; mark <= 8; mark += 3)
        painter.drawLine(QPointF(mark, -3.5), QPointF(mark, mark % 2 == 0 ? 0.0 : -1.0));
    return ruler;
}

// The parent owns the label and deletes it, so callers keep a plain pointer.
QLabel *PictureLabel(QWidget *AParent, const QPixmap &APicture, const QRect &ABounds)
{
    auto *label = new QLabel(AParent);
    label->setGeometry(ABounds);
    label->setPixmap(APicture);
    return label;
}

} // namespace

TmtClickImage::TmtClickImage(QWidget *AParent) : QLabel(AParent)
{
    setCursor(Qt::PointingHandCursor);
}

void TmtClickImage::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QLabel::mouseReleaseEvent(AEvent);
    // The release counts only inside the picture, so dragging off it before letting go cancels the
    // click. An empty OnClick must be tested for, since calling an empty std::function throws.
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()) && OnClick)
        OnClick();
}

TmtDragShape::TmtDragShape(QWidget *AParent) : QWidget(AParent)
{
    setCursor(Qt::PointingHandCursor);
}

void TmtDragShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(ToQColor(FormColor));
    // Half of the 3-wide pen is the inset: at a width of 186 the rectangle runs from 1.5 to 184.5
    // and the white border covers 0 to 3 and 183 to 186, with nothing cut off.
    painter.drawRect(QRectF(1.5, 1.5, width() - 3, height() - 3));
}

// The window has no caption to take hold of: a press anywhere on the frame
// moves it, by the window system where it can, else by following the mouse.
void TmtDragShape::mousePressEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() != Qt::LeftButton)
        return;
    // The handle is null until the window has a native one. When the system takes over the move,
    // FDragging stays false and mouseMoveEvent does nothing.
    QWindow *handle = window()->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    FDragging = true;
    // The grab is the pointer's offset from the window's corner. With the window at (100, 200) and
    // a press at (130, 210) it is (30, 10); a move to (150, 240) then puts the window at (120,
    // 230).
    FGrab = AEvent->globalPosition().toPoint() - window()->pos();
}

void TmtDragShape::mouseMoveEvent(QMouseEvent *AEvent)
{
    if (FDragging)
        window()->move(AEvent->globalPosition().toPoint() - FGrab);
}

void TmtDragShape::mouseReleaseEvent(QMouseEvent *)
{
    FDragging = false;
}

TAtlasFreeRouteForm::TAtlasFreeRouteForm(QWidget *AOwner) : QWidget(AOwner, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Free Route"));
    setFixedSize(186, 117);
    setFont(FormFont(false));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(FormColor));
    setPalette(colours);

    // The frame is created first and so lies beneath the later children; created after them it
    // would cover them and take their clicks.
    Shape1 = new TmtDragShape(this);
    Shape1->setGeometry(rect());
    Label1 = new QLabel(QStringLiteral("Click the map to measure the \ndistance between selected points."), this);
    Label1->setGeometry(11, 11, 174, 26);
    Label1->setWordWrap(true);
    // Presses pass through the text to the frame below it, so the window can be dragged there too.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image1 = PictureLabel(this, RulerPicture(), QRect(11, 47, 19, 19));
    lblDistance = new QLabel(QStringLiteral("Distance:   0 NM"), this);
    lblDistance->move(39, 49);
    lblDistance->setFont(FormFont(true));
    lblDistance->setStyleSheet(QStringLiteral("color: %1").arg(ToQColor(clMaroon).name()));
    lblDistance->setMinimumWidth(140);
    Image2 = new TmtClickImage(this);
    Image2->setGeometry(170, 6, 10, 9);
    Image2->setPixmap(CloseMark());
    // This label and imgPause stay hidden: they only keep the two faces that SetPauseState copies
    // onto btnPause.
    imgResume =
        PictureLabel(this, ButtonFace(QStringLiteral("Resume"), QColor(0x2E, 0x8B, 0x57)), QRect(128, 40, 50, 16));
    imgResume->hide();
    imgPause =
        PictureLabel(this, ButtonFace(QStringLiteral("Pause"), QColor(0xB2, 0x22, 0x22)), QRect(128, 51, 50, 16));
    imgPause->hide();
    btnPause = new TmtClickImage(this);
    btnPause->setGeometry(128, 73, 50, 16);
    btnPause->setPixmap(imgPause->pixmap());
    btnReset = new TmtClickImage(this);
    btnReset->setGeometry(128, 93, 50, 16);
    btnReset->setPixmap(ButtonFace(QStringLiteral("Reset"), QColor(0x46, 0x5A, 0x8C)));
    rdoCreatCircleLine = new QRadioButton(QStringLiteral("Great Circle Line"), this);
    rdoCreatCircleLine->move(11, 74);
    // Checked before the signals are connected, so the initial choice raises no OnChangeCalcType.
    rdoCreatCircleLine->setChecked(true);
    rdoRhumbline = new QRadioButton(QStringLiteral("Rhumbline"), this);
    rdoRhumbline->move(11, 90);

    Image2->OnClick = [this] { Image2Click(); };
    btnPause->OnClick = [this] { btnPauseClick(); };
    // A choice reports when it becomes the chosen one, not when the chosen
    // one is clicked again.
    for (QRadioButton *choice : {rdoCreatCircleLine, rdoRhumbline})
        connect(choice, &QRadioButton::toggled, this, [this](bool AChecked) {
            // Switching makes both buttons emit toggled, one with false and one with true; this
            // test leaves one report per switch.
            if (AChecked)
                rdoCreatCircleLineClick();
        });
    FormCreate();
}

bool TAtlasFreeRouteForm::Rhumbline() const
{
    return rdoRhumbline->isChecked();
}

void TAtlasFreeRouteForm::FormCreate()
{
    // Changing a window flag hides a visible widget in Qt, so this belongs in construction, before
    // the form is shown.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    FPause = false;
}

void TAtlasFreeRouteForm::Image2Click()
{
    close();
}

void TAtlasFreeRouteForm::btnPauseClick()
{
    // Both SetPause and this click end in SetPauseState, so the button's face follows the state
    // whichever way it was changed.
    SetPause(!Pause());
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

// The button shows what a click will do: Resume while paused, Pause while running. OnPause is
// raised on pausing only, and again if the form was already paused; resuming is silent.
void TAtlasFreeRouteForm::SetPauseState(bool AValue)
{
    FPause = AValue;
    if (!AValue) {
        btnPause->setPixmap(imgPause->pixmap());
        return;
    }
    btnPause->setPixmap(imgResume->pixmap());
    if (OnPause)
        OnPause(this);
}

// Serves both radio buttons; the handler learns the new choice by asking Rhumbline(), which is
// already up to date.
void TAtlasFreeRouteForm::rdoCreatCircleLineClick()
{
    if (OnChangeCalcType)
        OnChangeCalcType(this);
}

void TAtlasFreeRouteForm::closeEvent(QCloseEvent *AEvent)
{
    // Without a handler the window is just hidden, keeping its state for the next showing.
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    switch (action) {
    case TCloseAction::caNone:
        // Ignoring the event keeps the window open.
        AEvent->ignore();
        return;
    case TCloseAction::caMinimize:
        AEvent->ignore();
        showMinimized();
        return;
    case TCloseAction::caFree:
        AEvent->accept();
        // Deletion waits for the event loop, because the close may have been started by Image2's
        // click, whose handlers are still running inside this form.
        deleteLater();
        return;
    case TCloseAction::caHide:
        break;
    }
    AEvent->accept();
}
