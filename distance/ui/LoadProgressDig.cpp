/*
 * Shows the progress of a long job in a frameless window that the job drives through the setters.
 * The job may keep the event loop from running, so the title and, at chosen steps, the bar are
 * repainted directly instead of waiting for a paint event. With no title bar, the window handles
 * mouse presses and moves itself so that it can be dragged.
 */
#include "LoadProgressDig.h"

#include "mtcxImage.h"
#include "mtcxLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>

#include <cmath>

namespace {

QPixmap LoadingBackground()
{
    QPixmap picture(448, 148);
    picture.fill(QColor(255, 251, 235));
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(160, 160, 160), 2));
    // The two-pixel pen is centred on the outline, so the inset keeps the frame inside the
    // picture.
    painter.drawRect(picture.rect().adjusted(1, 1, -1, -1));
    painter.setBrush(QColor(75, 75, 75));
    painter.setPen(Qt::NoPen);
    // The bars are 30, 22 and 14 pixels high and start at y = 40, 44 and 48, so all three are
    // centred on y = 55.
    for (int i = 0; i < 3; ++i)
        painter.drawRoundedRect(QRectF(40 + i * 14, 40 + i * 4, 12, 30 - i * 8), 2, 2);
    return picture;
}

QPixmap CloseCross()
{
    QPixmap picture(21, 19);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 2));
    painter.drawLine(6, 5, 15, 14);
    painter.drawLine(15, 5, 6, 14);
    return picture;
}

} // namespace

TLoadProgressForm::TLoadProgressForm(QWidget *AMainWindow)
    : QWidget(AMainWindow, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FMainWindow(AMainWindow),
      FLoadingImage(new TmtcxImage(this)),
      FProgressBar(new QProgressBar(this)),
      FCloseImage(new TmtcxImage(this)),
      FTitle(new TmtcxLabel(QStringLiteral("Loading Vessels"), this))
{
    setFixedSize(448, 148);
    // The background covers the whole window and is created before the other children, which
    // therefore lie above it.
    FLoadingImage->setGeometry(rect());
    FLoadingImage->SetPicture(LoadingBackground());
    FLoadingImage->setEnabled(false);
    FProgressBar->setGeometry(38, 103, 376, 18);
    FProgressBar->setRange(0, 100);
    FProgressBar->setValue(0);
    FCloseImage->setGeometry(423, 4, 21, 19);
    FCloseImage->SetPicture(CloseCross());
    FCloseImage->hide();
    FCloseImage->installEventFilter(this);
    FTitle->setGeometry(95, 43, 345, 29);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(21);
    font.setBold(true);
    FTitle->setFont(font);
}

QString TLoadProgressForm::ProcessTitle() const
{
    return FTitle->text();
}

void TLoadProgressForm::SetProcessTitle(const QString &AValue)
{
    FTitle->setText(AValue);
    // repaint() draws before it returns, while the update made by a new text would wait for the
    // event loop.
    FTitle->repaint();
}

int TLoadProgressForm::ProcessMinValue() const
{
    return FProgressBar->minimum();
}

void TLoadProgressForm::SetProcessMinValue(int AValue)
{
    FProgressBar->setMinimum(AValue);
}

int TLoadProgressForm::ProcessMaxValue() const
{
    return FProgressBar->maximum();
}

void TLoadProgressForm::SetProcessMaxValue(int AValue)
{
    FProgressBar->setMaximum(AValue);
}

int TLoadProgressForm::ProcessPosition() const
{
    return FProgressBar->value();
}

int TLoadProgressForm::RepaintStep() const
{
    // A maximum of 1000 gives 6.67, rounded to 7, and 100 gives 1. Below 75 the result is 0.
    return static_cast<int>(std::lround(ProcessMaxValue() / 150.0));
}

void TLoadProgressForm::SetProcessPosition(int AValue)
{
    FProgressBar->setValue(AValue);
    const int step = RepaintStep();
    // The test for 0 must come first, as it guards the division. With a step of 0 the bar is
    // repainted at once only at the maximum.
    if ((step != 0 && AValue % step == 0) || AValue == ProcessMaxValue())
        RepaintBar();
}

void TLoadProgressForm::SetProcessLoading(bool AValue)
{
    FProcessLoading = AValue;
    if (AValue) {
        // A range of 0 to 0 is Qt's sign for a bar without an end. It replaces the range set
        // before, which is not kept.
        FProgressBar->setRange(0, 0);
        return;
    }
    // A maximum set in the meantime is left alone, and only the endless range is replaced by 0 to
    // 100.
    if (FProgressBar->maximum() == 0)
        FProgressBar->setRange(0, 100);
    FProgressBar->setTextVisible(true);
    RepaintBar();
}

void TLoadProgressForm::RepaintBar()
{
    ++FImmediateRepaints;
    FProgressBar->repaint();
}

void TLoadProgressForm::ShowCentred()
{
    if (FMainWindow != nullptr) {
        const QRect owner = FMainWindow->frameGeometry();
        // Half of this window's size is taken off the owner's centre to get the top left corner.
        // Without a main window the position is not set here.
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    show();
}

bool TLoadProgressForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FCloseImage && AEvent->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

// The disabled background hands its presses to the window, which they drag.
void TLoadProgressForm::mousePressEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() == Qt::LeftButton)
        FDragStart = AEvent->globalPosition().toPoint() - pos();
    QWidget::mousePressEvent(AEvent);
}

void TLoadProgressForm::mouseMoveEvent(QMouseEvent *AEvent)
{
    // A move event names no single button, so the held ones are read from buttons().
    if (AEvent->buttons() & Qt::LeftButton)
        move(AEvent->globalPosition().toPoint() - FDragStart);
    QWidget::mouseMoveEvent(AEvent);
}
