/*
 * Routes the keys of the combo box and of its drop-down list through one set of rules, HandleKey.
 * Its result says whether the key ends there: true stops it, false lets the box or the list handle
 * it as usual. With the list open the arrows change the selection; with it closed they move the
 * focus.
 */
#include "mtcxComboBox.h"

#include "mtcxEditorToolTip.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

TmtcxComboBox::TmtcxComboBox(QWidget *AParent) : QComboBox(AParent)
{
    // The open list receives the keys itself, so they reach HandleKey only through this filter.
    view()->installEventFilter(this);
}

void TmtcxComboBox::ShowToolTip(const QString &AMessage)
{
    ShowControlToolTip(ForEditorToolTip, AMessage, this);
}

void TmtcxComboBox::HideToolTip()
{
    HideControlToolTip(ForEditorToolTip);
}

bool TmtcxComboBox::IsDroppedDown() const
{
    return view()->isVisible();
}

int TmtcxComboBox::CaretPosition() const
{
    return lineEdit() != nullptr ? lineEdit()->cursorPosition() : 0;
}

bool TmtcxComboBox::HandleDroppedDownKey(int AKey)
{
    switch (AKey) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        return false;
    case Qt::Key_Up:
        if (currentIndex() > 0)
            setCurrentIndex(currentIndex() - 1);
        break;
    case Qt::Key_Down:
        if (currentIndex() + 1 < count())
            setCurrentIndex(currentIndex() + 1);
        break;
    default:
        break;
    }
    // Brings the list's highlight to the box's current item. At the first or last item the index
    // stays put, without wrapping round.
    view()->setCurrentIndex(model()->index(currentIndex(), modelColumn(), rootModelIndex()));
    return true;
}

bool TmtcxComboBox::HandleKey(int AKey)
{
    if (IsDroppedDown())
        return HandleDroppedDownKey(AKey);
    switch (AKey) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // Without an Enter target the key is swallowed here.
        if (!FFocusControl.FocusControlOnEnter)
            return true;
        MoveFocusOnEnter(FFocusControl);
        return false;
    case Qt::Key_Left:
        // A box without a line edit reports caret 0, so Left then moves on at once.
        if (CaretPosition() == 0)
            MoveFocusTo(FFocusControl.mtLeft);
        return false;
    case Qt::Key_Right:
        MoveFocusTo(FFocusControl.mtRight);
        return false;
    case Qt::Key_Up:
        return MoveFocusTo(FFocusControl.mtUp);
    case Qt::Key_Down:
        return MoveFocusTo(FFocusControl.mtDown);
    default:
        return false;
    }
}

void TmtcxComboBox::keyPressEvent(QKeyEvent *AEvent)
{
    if (HandleKey(AEvent->key())) {
        AEvent->accept();
        return;
    }
    // The focus may have moved on: the key is not for this box any more.
    if (window()->focusWidget() != this && AEvent->key() != Qt::Key_Enter && AEvent->key() != Qt::Key_Return)
        return;
    QComboBox::keyPressEvent(AEvent);
}

bool TmtcxComboBox::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == view() && AEvent->type() == QEvent::KeyPress)
        return HandleKey(static_cast<QKeyEvent *>(AEvent)->key());
    return QComboBox::eventFilter(AWatched, AEvent);
}
