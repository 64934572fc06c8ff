/*
 * Filters what reaches a number field. keyPressEvent() first offers the key to the navigation
 * rules, then drops a single printable character that AcceptsCharacter() rejects, and leaves the
 * rest to the base class. The edited text is read through ParseEditorNumber() by both validate()
 * and valueFromText(). Focus events and the inner line edit's mouse events drive the select-all
 * state.
 */
#include "mtcxSpinEdit.h"

#include "vyNumberText.h"
#include "mtcxEditorToolTip.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>

TmtcxSpinEdit::TmtcxSpinEdit(QWidget *AParent) : QDoubleSpinBox(AParent), FOwnToolTip(new TmtcxEditorToolTip(this))
{
    // The tooltip is a child of this edit, so Qt deletes it; a form may point ForEditorToolTip
    // elsewhere without freeing it.
    ForEditorToolTip = FOwnToolTip;
    setLocale(QLocale::c());
    setDecimals(0);
    setRange(-1e9, 1e9);
    // Mouse presses on the text go to the inner line edit, not to the spin box, so they are caught
    // with a filter.
    lineEdit()->installEventFilter(this);
}

void TmtcxSpinEdit::ShowToolTip(const QString &AMessage)
{
    ShowControlToolTip(ForEditorToolTip, AMessage, this);
}

void TmtcxSpinEdit::HideToolTip()
{
    HideControlToolTip(ForEditorToolTip);
}

bool TmtcxSpinEdit::AcceptsCharacter(QChar ACharacter) const
{
    const QString text = lineEdit()->text();
    const int point = text.indexOf(QLatin1Char('.'));
    const bool isDigit = ACharacter >= QLatin1Char('0') && ACharacter <= QLatin1Char('9');
    if (ACharacter == QChar(8))
        return true;
    // With 2 decimals and "1.25", point is 1 and 4 - 1 - 1 = 2 places are taken, so a non-digit
    // typed after the point is refused.
    if (point >= 0 && lineEdit()->cursorPosition() > point && text.size() - point - 1 >= decimals() && !isDigit)
        return false;
    if (ACharacter == QLatin1Char('-'))
        return !PlusOnly && !text.contains(QLatin1Char('-')) && text.isEmpty();
    if (ACharacter == QLatin1Char('.'))
        return point < 0;
    return ACharacter != QLatin1Char('e') && ACharacter != QLatin1Char('E');
}

void TmtcxSpinEdit::keyPressEvent(QKeyEvent *AEvent)
{
    if (HandleEditorNavigationKey(*lineEdit(), FFocusControl, AEvent->key(), true)) {
        AEvent->accept();
        return;
    }
    const QString typed = AEvent->text();
    if (typed.size() == 1 && typed.front().isPrint() && !AcceptsCharacter(typed.front())) {
        AEvent->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(AEvent);
}

void TmtcxSpinEdit::focusInEvent(QFocusEvent *AEvent)
{
    FAutoSelect.FocusEntered(AEvent->reason());
    QDoubleSpinBox::focusInEvent(AEvent);
}

void TmtcxSpinEdit::focusOutEvent(QFocusEvent *AEvent)
{
    FAutoSelect.FocusLeft();
    QDoubleSpinBox::focusOutEvent(AEvent);
}

bool TmtcxSpinEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == lineEdit()) {
        if (AEvent->type() == QEvent::MouseButtonPress)
            FAutoSelect.MousePressed(*static_cast<QMouseEvent *>(AEvent));
        if (AEvent->type() == QEvent::MouseButtonRelease)
            FAutoSelect.MouseReleased(*static_cast<QMouseEvent *>(AEvent), *lineEdit());
    }
    return QDoubleSpinBox::eventFilter(AWatched, AEvent);
}

QValidator::State TmtcxSpinEdit::validate(QString &AText, int &APosition) const
{
    QString number = AText;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    if (number.isEmpty() || number == QStringLiteral("-") || number == QStringLiteral("."))
        return QValidator::Intermediate;
    double value = 0.0;
    if (!ParseEditorNumber(number, value))
        return QValidator::Invalid;
    Q_UNUSED(APosition);
    // Out of range is still Intermediate so that typing can go on: with a range of 10 to 99, the 5
    // of 50 must be let in.
    return value < minimum() || value > maximum() ? QValidator::Intermediate : QValidator::Acceptable;
}

double TmtcxSpinEdit::valueFromText(const QString &AText) const
{
    double value = 0.0;
    return ParseEditorNumber(AText, value) ? value : minimum();
}
