/*
 * Moves the keyboard focus between neighbouring editors and keeps the select-all state of a single
 * editor. Focus moves pass through MoveFocusTo(), which leaves the focus where it is when the
 * target can't take it. For selection, focus changes and button presses set flags that the release
 * then reads, so the press must be reported before the release.
 */
#include "mtcxPersistentType.h"

bool CanTakeFocus(const QWidget *AControl)
{
    return AControl != nullptr && AControl->isEnabled() && AControl->isVisible()
           && AControl->focusPolicy() != Qt::NoFocus;
}

bool MoveFocusTo(QWidget *AControl)
{
    if (!CanTakeFocus(AControl))
        return false;
    AControl->setFocus(Qt::OtherFocusReason);
    return true;
}

void MoveFocusOnEnter(const TFocusControl &AFocusControl)
{
    if (!AFocusControl.FocusControlOnEnter || !AFocusControl.FocusControlOnEnter->GoToNextEditOnEnter)
        return;
    // A next editor that is set but can't take the focus ends the walk; the right neighbour serves
    // only when none is set.
    if (AFocusControl.FocusControlOnEnter->mtNextEditor) {
        MoveFocusTo(AFocusControl.FocusControlOnEnter->mtNextEditor);
        return;
    }
    MoveFocusTo(AFocusControl.mtRight);
}

void TmtToolTipsLink::MouseMoved() const
{
    if (ToolTips != nullptr && !ToolTipsText.isEmpty())
        ToolTips->ShowToolTips(ToolTipsText, Qt::black);
}

void TmtToolTipsLink::MouseLeft() const
{
    if (ToolTips != nullptr)
        ToolTips->HideToolTips();
}

#include <QLineEdit>
#include <QMouseEvent>

void TmtAutoSelect::FocusEntered(Qt::FocusReason AReason)
{
    const bool first = !FEnteredBefore;
    FEnteredBefore = true;
    // Only a first entry by other means, such as the form opening, is marked. LeftButtonPressed()
    // later clears both flags, so the release of that same click selects the text.
    if (!first || AReason == Qt::MouseFocusReason || AReason == Qt::TabFocusReason || AReason == Qt::BacktabFocusReason)
        return;
    AlreadySelected = true;
    IniSetAutoSelect = true;
}

void TmtAutoSelect::LeftButtonPressed()
{
    if (!IniSetAutoSelect)
        return;
    IniSetAutoSelect = false;
    AlreadySelected = false;
}

void TmtAutoSelect::Clicked(QLineEdit &AEdit)
{
    if (!AutoSelectAll || AlreadySelected)
        return;
    AEdit.selectAll();
    AlreadySelected = true;
}

void TmtAutoSelect::MousePressed(const QMouseEvent &AEvent)
{
    if (AEvent.button() == Qt::LeftButton)
        LeftButtonPressed();
}

void TmtAutoSelect::MouseReleased(const QMouseEvent &AEvent, QLineEdit &AEdit)
{
    if (AEvent.button() == Qt::LeftButton)
        Clicked(AEdit);
}

namespace {

void MoveFocusOnSpinEnter(const TFocusControl &AFocusControl)
{
    // The caller has checked that FocusControlOnEnter holds a value. Unlike in MoveFocusOnEnter(),
    // a next editor that is set but unable falls back to the right neighbour, and no next editor
    // means no move.
    QWidget *next = AFocusControl.FocusControlOnEnter->mtNextEditor;
    if (next == nullptr)
        return;
    if (!MoveFocusTo(next))
        MoveFocusTo(AFocusControl.mtRight);
}

} // namespace

bool HandleEditorNavigationKey(const QLineEdit &AEdit, const TFocusControl &AFocusControl, int AKey, bool ASpinEdit)
{
    switch (AKey) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (!AFocusControl.FocusControlOnEnter)
            return true;
        if (!AFocusControl.FocusControlOnEnter->GoToNextEditOnEnter)
            return false;
        if (ASpinEdit)
            MoveFocusOnSpinEnter(AFocusControl);
        else
            MoveFocusOnEnter(AFocusControl);
        return false;
    case Qt::Key_Left:
        if (AEdit.cursorPosition() == 0)
            MoveFocusTo(AFocusControl.mtLeft);
        return false;
    case Qt::Key_Right:
        if (AEdit.cursorPosition() == AEdit.text().size())
            MoveFocusTo(AFocusControl.mtRight);
        return false;
    case Qt::Key_Up:
        MoveFocusTo(AFocusControl.mtUp);
        // Consumed even without a neighbour, or the spin box would step its value.
        return ASpinEdit;
    case Qt::Key_Down:
        MoveFocusTo(AFocusControl.mtDown);
        return ASpinEdit;
    default:
        return false;
    }
}
