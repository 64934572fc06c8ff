/*
 * Forwards mouse movement and leaving to the hover hint, then lets the platform check box handle
 * them.
 */
#include "mtcxCheckbox.h"

TmtcxCheckbox::TmtcxCheckbox(const QString &ACaption, QWidget *AParent) : QCheckBox(ACaption, AParent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Delivers move events with no button held.
    setMouseTracking(true);
}

void TmtcxCheckbox::mouseMoveEvent(QMouseEvent *AEvent)
{
    FPropertiesForMT.ToolTip.MouseMoved();
    QCheckBox::mouseMoveEvent(AEvent);
}

void TmtcxCheckbox::leaveEvent(QEvent *AEvent)
{
    FPropertiesForMT.ToolTip.MouseLeft();
    QCheckBox::leaveEvent(AEvent);
}
