/*
 * Connects a push button to the program's click handler, hints and arrow-key navigation. A click
 * runs OnClick, when one is set, through RunGuarded and RunClick, which gets the hourglass flag as
 * it stands at that moment. An arrow key goes to the neighbour set for its direction, and falls
 * back to the platform's handling when the focus does not move.
 */
#include "mtcxButton.h"

#include "HandlerGuard.h"
#include "mtcxEditorToolTip.h"
#include "mtcxLabel.h"

#include <QKeyEvent>

TmtcxButton::TmtcxButton(const QString &ACaption, QWidget *AParent) : QPushButton(ACaption, AParent)
{
    FFocusControl.FocusControlOnEnter.reset();
    // Without tracking, move events arrive only while a mouse button is held, and hovering would
    // not reach the hint.
    setMouseTracking(true);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            RunGuarded(this, [this] { RunClick(this, AutoHourGlassCursor, [this] { OnClick(this); }); });
    });
}

void TmtcxButton::ShowToolTip(const QString &AMessage)
{
    ShowControlToolTip(FPropertiesForMT.ForEditorToolTip, AMessage, this);
}

void TmtcxButton::HideToolTip()
{
    HideControlToolTip(FPropertiesForMT.ForEditorToolTip);
}

void TmtcxButton::keyPressEvent(QKeyEvent *AEvent)
{
    QWidget *neighbour = nullptr;
    switch (AEvent->key()) {
    case Qt::Key_Left:
        neighbour = FFocusControl.mtLeft;
        break;
    case Qt::Key_Right:
        neighbour = FFocusControl.mtRight;
        break;
    case Qt::Key_Up:
        neighbour = FFocusControl.mtUp;
        break;
    case Qt::Key_Down:
        neighbour = FFocusControl.mtDown;
        break;
    default:
        break;
    }
    // The platform button would walk its own focus chain on the same key.
    if (MoveFocusTo(neighbour)) {
        AEvent->accept();
        return;
    }
    QPushButton::keyPressEvent(AEvent);
}

void TmtcxButton::mouseMoveEvent(QMouseEvent *AEvent)
{
    FPropertiesForMT.ToolTip.MouseMoved();
    QPushButton::mouseMoveEvent(AEvent);
}

void TmtcxButton::leaveEvent(QEvent *AEvent)
{
    FPropertiesForMT.ToolTip.MouseLeft();
    QPushButton::leaveEvent(AEvent);
}
