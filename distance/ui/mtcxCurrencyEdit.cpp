/*
 * Keeps a number in FValue and treats the edit's text as a view of it, which ShowValue rewrites.
 * Typed text becomes the value only in PostEditValue, reached by Enter or by leaving the edit
 * after typing, and OnValuePosted is then raised. Key presses go first to the navigation helper,
 * then through the minus-sign check, and only then to the platform edit.
 */
#include "mtcxCurrencyEdit.h"

#include "HandlerGuard.h"
#include "mtcxEditorToolTip.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

TmtcxCurrencyEdit::TmtcxCurrencyEdit(QWidget *AParent) : QLineEdit(AParent)
{
    setMaxLength(10);
    ShowValue();
    connect(this, &QLineEdit::returnPressed, this, [this] { PostEditValue(); });
}

void TmtcxCurrencyEdit::SetDisplayFormat(int ADecimals, const QString &ASuffix)
{
    FDecimals = ADecimals;
    FSuffix = ASuffix;
    ShowValue();
}

void TmtcxCurrencyEdit::SetValue(double AValue)
{
    FValue = AValue;
    ShowValue();
}

void TmtcxCurrencyEdit::ShowValue()
{
    const QString number = FormatGrouped(FValue, FDecimals);
    // The suffix shows only without the focus, so the user edits the bare number.
    setText(hasFocus() ? number : number + FSuffix);
}

void TmtcxCurrencyEdit::PostEditValue()
{
    QString text = this->text();
    // When posting happens without the focus, the text still carries the suffix, which must go
    // before the number is parsed.
    if (!FSuffix.isEmpty() && text.endsWith(FSuffix))
        text.chop(FSuffix.size());
    double value = 0.0;
    FValue = ParseEditorNumber(text, value) ? value : 0.0;
    ShowValue();
    if (OnValuePosted)
        RunGuarded(this, [this] { OnValuePosted(this); });
}

int TmtcxCurrencyEdit::AddButton(const QIcon &AIcon, const QString &AHint)
{
    QAction *button = addAction(AIcon, QLineEdit::TrailingPosition);
    button->setToolTip(AHint);
    // The lambda captures its own copy of the index, so later buttons do not change the number
    // reported for this one.
    const int index = FButtonCount++;
    connect(button, &QAction::triggered, this, [this, index] {
        if (OnButtonClick)
            RunGuarded(this, [this, index] { OnButtonClick(this, index); });
    });
    return index;
}

void TmtcxCurrencyEdit::ShowToolTip(const QString &AMessage)
{
    ShowControlToolTip(ForEditorToolTip, AMessage, this);
}

void TmtcxCurrencyEdit::HideToolTip()
{
    HideControlToolTip(ForEditorToolTip);
}

bool TmtcxCurrencyEdit::AcceptsCharacter(QChar ACharacter) const
{
    if (ACharacter != QLatin1Char('-'))
        return true;
    return !PlusOnly && !text().contains(QLatin1Char('-'));
}

void TmtcxCurrencyEdit::keyPressEvent(QKeyEvent *AEvent)
{
    if (HandleEditorNavigationKey(*this, FFocusControl, AEvent->key(), false)) {
        AEvent->accept();
        return;
    }
    const QString typed = AEvent->text();
    // Keys that produce no text, such as Home, skip the check.
    if (typed.size() == 1 && !AcceptsCharacter(typed.front())) {
        AEvent->accept();
        return;
    }
    QLineEdit::keyPressEvent(AEvent);
}

void TmtcxCurrencyEdit::focusInEvent(QFocusEvent *AEvent)
{
    FAutoSelect.FocusEntered(AEvent->reason());
    QLineEdit::focusInEvent(AEvent);
    // Setting the text clears the modified flag, so the flag later tells whether the user typed
    // anything.
    setText(FormatGrouped(FValue, FDecimals));
}

void TmtcxCurrencyEdit::focusOutEvent(QFocusEvent *AEvent)
{
    FAutoSelect.FocusLeft();
    // Read before any rewriting of the text, which would clear it. Enter has already posted and
    // rewritten the text, so leaving afterwards does not post the same value again.
    const bool typed = isModified();
    QLineEdit::focusOutEvent(AEvent);
    if (typed)
        PostEditValue();
    else
        ShowValue();
}

void TmtcxCurrencyEdit::mousePressEvent(QMouseEvent *AEvent)
{
    FAutoSelect.MousePressed(*AEvent);
    QLineEdit::mousePressEvent(AEvent);
}

void TmtcxCurrencyEdit::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QLineEdit::mouseReleaseEvent(AEvent);
    // Comes after the platform's handling, so that a selection made here is not undone by it.
    FAutoSelect.MouseReleased(*AEvent, *this);
}
