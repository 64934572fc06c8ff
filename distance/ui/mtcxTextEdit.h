#pragma once

// The program's text edit: the first click selects the whole text, the
// arrows and Enter walk to its neighbours, at most 100 characters, and a
// text wider than the edit shows whole as a hint under the pointer.

#include "mtcxPersistentType.h"

#include <QLineEdit>

class TmtcxEditorToolTip;

class TmtcxTextEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TmtcxTextEdit(QWidget *AParent = nullptr);

    TmtAutoSelect &AutoSelect() { return FAutoSelect; }
    TFocusControl &FocusControl() { return FFocusControl; }
    TmtcxEditorToolTip *ForEditorToolTip = nullptr;

    void ShowToolTip(const QString &AMessage);
    void HideToolTip();
    // Whether the text is too wide for the edit, so that hovering shows it whole.
    bool NeedsFullTextHint() const;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void enterEvent(QEnterEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;

private:
    TmtAutoSelect FAutoSelect;
    TFocusControl FFocusControl;
};
