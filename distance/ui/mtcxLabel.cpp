/*
 * Draws text whose colour lives in the widget's palette, so flickering is only a timer that swaps
 * that one palette entry. Mouse moves and leaving feed the form's hover hint, while a left release
 * inside the label goes through RunGuarded to RunClick and on to OnClick. RunClick takes its
 * control as an argument, so the hourglass handling isn't tied to labels.
 */
#include "mtcxLabel.h"

#include "HandlerGuard.h"
#include "mtcxEditorToolTip.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>

TForFlicker::TForFlicker(TmtcxLabel &ALabel)
    : FLabel(ALabel), FDefaultTextColor(QApplication::palette().color(QPalette::WindowText))
{
    FTimer.setInterval(FInterval);
    QObject::connect(&FTimer, &QTimer::timeout, &FLabel, [this] { Tick(); });
}

void TForFlicker::SetEnable(bool AValue)
{
    FEnable = AValue;
    if (AValue) {
        FTimer.start(FInterval);
        return;
    }
    FTimer.stop();
    FLabel.SetTextColor(FDefaultTextColor);
}

void TForFlicker::SetInterval(int AValue)
{
    // Zero is kept: a QTimer with interval 0 fires whenever the event loop is idle.
    FInterval = AValue < 0 ? 500 : AValue;
    FTimer.setInterval(FInterval);
}

void TForFlicker::SetDefaultTextColor(const QColor &AValue)
{
    FDefaultTextColor = AValue;
    FLabel.SetTextColor(AValue);
}

void TForFlicker::Tick()
{
    // The palette itself is the state: a label in a colour other than the flicker colour turns to
    // the flicker colour next.
    FLabel.SetTextColor(FLabel.TextColor() == FFlickerColor ? FDefaultTextColor : FFlickerColor);
}

TmtcxLabel::TmtcxLabel(QWidget *AParent) : QLabel(AParent), FPropertiesForMT(*this)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, Qt sends moves only while a button is held, and hovering wouldn't show the
    // hint.
    setMouseTracking(true);
}

TmtcxLabel::TmtcxLabel(const QString &ACaption, QWidget *AParent) : TmtcxLabel(AParent)
{
    setText(ACaption);
}

QColor TmtcxLabel::TextColor() const
{
    return palette().color(QPalette::WindowText);
}

void TmtcxLabel::SetTextColor(const QColor &AColor)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, AColor);
    setPalette(colours);
}

void TmtcxLabel::ShowToolTip(const QString &AMessage)
{
    ShowControlToolTip(FPropertiesForMT.ForEditorToolTip, AMessage, this);
}

void TmtcxLabel::HideToolTip()
{
    HideControlToolTip(FPropertiesForMT.ForEditorToolTip);
}

void TmtcxLabel::mouseMoveEvent(QMouseEvent *AEvent)
{
    FPropertiesForMT.ToolTip.MouseMoved();
    QLabel::mouseMoveEvent(AEvent);
}

void TmtcxLabel::leaveEvent(QEvent *AEvent)
{
    FPropertiesForMT.ToolTip.MouseLeft();
    QLabel::leaveEvent(AEvent);
}

void TmtcxLabel::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QLabel::mouseReleaseEvent(AEvent);
    if (AEvent->button() != Qt::LeftButton || !rect().contains(AEvent->position().toPoint()) || !OnClick)
        return;
    RunGuarded(this, [this] { RunClick(this, FPropertiesForMT.AutoHourGlassCursor, [this] { OnClick(this); }); });
}

namespace {

// Gives the control back and ends the hourglass however the click ended.
class HourGlassScope
{
public:
    // A disabled control gets no mouse input, so a click that runs an event loop can't be started
    // again from the same control.
    explicit HourGlassScope(QWidget *AControl) : FControl(AControl)
    {
        FControl->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Runs during stack unwinding too. The control must still exist here, so the click must not
    // delete it.
    ~HourGlassScope()
    {
        QApplication::restoreOverrideCursor();
        FControl->setEnabled(true);
    }
    HourGlassScope(const HourGlassScope &) = delete;
    HourGlassScope &operator=(const HourGlassScope &) = delete;

private:
    QWidget *FControl;
};

} // namespace

void RunClick(QWidget *AControl, bool AAutoHourGlass, const std::function<void()> &AClick)
{
    if (!AAutoHourGlass) {
        AClick();
        return;
    }
    const HourGlassScope scope(AControl);
    AClick();
}
