/*
 * Passes keys, focus changes and clicks to the shared editor helpers and to QLineEdit, in an order
 * that matters: navigation keys go first and may be consumed, and a mouse press is reported before
 * the base class handles it. The width of the text is checked when the pointer enters, and leaving
 * hides the hint.
 */
#include "mtcxTextEdit.h"

#include "mtcxEditorToolTip.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

TmtcxTextEdit::TmtcxTextEdit(QWidget *AParent) : QLineEdit(AParent)
{
    setMaxLength(100);
}

void TmtcxTextEdit::ShowToolTip(const QString &AMessage)
{
    ShowControlToolTip(ForEditorToolTip, AMessage, this);
}

void TmtcxTextEdit::HideToolTip()
{
    HideControlToolTip(ForEditorToolTip);
}

bool TmtcxTextEdit::NeedsFullTextHint() const
{
    // In an edit 100 pixels wide, a text of 90 fits and one of 91 gets the hint.
    return QFontMetrics(font()).horizontalAdvance(text()) > width() - 10;
}

void TmtcxTextEdit::keyPressEvent(QKeyEvent *AEvent)
{
    if (HandleEditorNavigationKey(*this, FFocusControl, AEvent->key(), false)) {
        AEvent->accept();
        return;
    }
    QLineEdit::keyPressEvent(AEvent);
}

void TmtcxTextEdit::focusInEvent(QFocusEvent *AEvent)
{
    FAutoSelect.FocusEntered(AEvent->reason());
    QLineEdit::focusInEvent(AEvent);
}

void TmtcxTextEdit::focusOutEvent(QFocusEvent *AEvent)
{
    FAutoSelect.FocusLeft();
    QLineEdit::focusOutEvent(AEvent);
}

void TmtcxTextEdit::mousePressEvent(QMouseEvent *AEvent)
{
    FAutoSelect.MousePressed(*AEvent);
    QLineEdit::mousePressEvent(AEvent);
}

void TmtcxTextEdit::mouseReleaseEvent(QMouseEvent *AEvent)
{
    // The base class goes first, so its own handling of the release can't undo the selection made
    // next.
    QLineEdit::mouseReleaseEvent(AEvent);
    FAutoSelect.MouseReleased(*AEvent, *this);
}

void TmtcxTextEdit::enterEvent(QEnterEvent *AEvent)
{
    if (NeedsFullTextHint())
        QToolTip::showText(AEvent->globalPosition().toPoint(), text(), this);
    QLineEdit::enterEvent(AEvent);
}

void TmtcxTextEdit::leaveEvent(QEvent *AEvent)
{
    QToolTip::hideText();
    QLineEdit::leaveEvent(AEvent);
}
