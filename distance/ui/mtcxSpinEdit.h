#pragma once

// The program's spin edit: a number whose typed characters are checked
// (decimals, one minus sign only at the start of an empty field, one point,
// no exponent); Up and Down walk to the neighbours and never step the value.

#include "mtcxPersistentType.h"

#include <QDoubleSpinBox>

#include <functional>

class TmtcxEditorToolTip;

class TmtcxSpinEdit : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit TmtcxSpinEdit(QWidget *AParent = nullptr);

    TmtAutoSelect &AutoSelect() { return FAutoSelect; }
    TFocusControl &FocusControl() { return FFocusControl; }
    // The edit's own tooltip unless the form names another.
    TmtcxEditorToolTip *ForEditorToolTip;
    bool PlusOnly = false;
    int DecimalPlace() const { return decimals(); }
    void SetDecimalPlace(int AValue) { setDecimals(AValue); }

    void ShowToolTip(const QString &AMessage);
    void HideToolTip();

    // Whether the typed character may reach the text (backspace always may).
    bool AcceptsCharacter(QChar ACharacter) const;
    QLineEdit *Editor() const { return lineEdit(); }

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    QValidator::State validate(QString &AText, int &APosition) const override;
    double valueFromText(const QString &AText) const override;

private:
    TmtAutoSelect FAutoSelect;
    TFocusControl FFocusControl;
    TmtcxEditorToolTip *FOwnToolTip;
};
