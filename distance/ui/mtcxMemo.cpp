/*
 * Lets the arrow keys leave the memo only at the ends of its text. HandleKey() may move the focus,
 * and its result tells keyPressEvent() whether the base class still gets the key.
 */
#include "mtcxMemo.h"

#include "mtcxEditorToolTip.h"

#include <QKeyEvent>
#include <QTextCursor>

TmtcxMemo::TmtcxMemo(QWidget *AParent) : QPlainTextEdit(AParent)
{
    setTabChangesFocus(true);
}

void TmtcxMemo::ShowToolTip(const QString &AMessage)
{
    ShowControlToolTip(ForEditorToolTip, AMessage, this);
}

void TmtcxMemo::HideToolTip()
{
    HideControlToolTip(ForEditorToolTip);
}

bool TmtcxMemo::HandleKey(int AKey)
{
    const int caret = textCursor().position();
    const bool atStart = caret == 0;
    const bool atEnd = caret == toPlainText().size();
    switch (AKey) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        MoveFocusOnEnter(FFocusControl);
        return false;
    case Qt::Key_Left:
        if (atStart)
            MoveFocusTo(FFocusControl.mtLeft);
        return false;
    case Qt::Key_Up:
        // The test is on the caret, not the line: in "abc" with the caret at 1, Up stays with the
        // memo. At 0 it is consumed only if the focus moved.
        return atStart && MoveFocusTo(FFocusControl.mtUp);
    case Qt::Key_Right:
        if (atEnd)
            MoveFocusTo(FFocusControl.mtRight);
        return false;
    case Qt::Key_Down:
        return atEnd && MoveFocusTo(FFocusControl.mtDown);
    default:
        return false;
    }
}

void TmtcxMemo::keyPressEvent(QKeyEvent *AEvent)
{
    if (HandleKey(AEvent->key())) {
        AEvent->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(AEvent);
}
