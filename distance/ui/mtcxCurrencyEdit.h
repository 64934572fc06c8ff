#pragma once

// The program's currency edit: a number with a fixed count of decimals,
// shown with thousands separators; invalid input becomes 0 without a
// message, and a minus sign is refused when the edit is positive only or
// already holds one.

#include "mtcxPersistentType.h"
#include "vyNumberText.h"

#include <QLineEdit>

#include <functional>

class QAction;
class TmtcxEditorToolTip;

class TmtcxCurrencyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TmtcxCurrencyEdit(QWidget *AParent = nullptr);

    TmtAutoSelect &AutoSelect() { return FAutoSelect; }
    TFocusControl &FocusControl() { return FFocusControl; }
    TmtcxEditorToolTip *ForEditorToolTip = nullptr;
    bool PlusOnly = false;

    // Decimals shown and a text behind the number (" %").
    void SetDisplayFormat(int ADecimals, const QString &ASuffix);
    double Value() const { return FValue; }
    void SetValue(double AValue);
    // The typed text taken over as the value: invalid text gives 0.
    void PostEditValue();

    // The edit's own buttons, numbered from 0 in the order added.
    int AddButton(const QIcon &AIcon, const QString &AHint);
    std::function<void(QObject *ASender, int AButtonIndex)> OnButtonClick;
    // Raised when a value is posted (Enter or leaving the edit).
    std::function<void(QObject *ASender)> OnValuePosted;

    void ShowToolTip(const QString &AMessage);
    void HideToolTip();

    // Whether the typed character may reach the text.
    bool AcceptsCharacter(QChar ACharacter) const;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
    void ShowValue();

    TmtAutoSelect FAutoSelect;
    TFocusControl FFocusControl;
    double FValue = 0.0;
    int FDecimals = 2;
    QString FSuffix;
    int FButtonCount = 0;
};
