#pragma once

// The program's memo: the arrows leave it only from the start or the end of
// its text, and Enter can walk on to the next editor.

#include "mtcxPersistentType.h"

#include <QPlainTextEdit>

class TmtcxEditorToolTip;

class TmtcxMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TmtcxMemo(QWidget *AParent = nullptr);

    TFocusControl &FocusControl() { return FFocusControl; }
    TmtcxEditorToolTip *ForEditorToolTip = nullptr;

    void ShowToolTip(const QString &AMessage);
    void HideToolTip();

    // The memo's key rules; true when the key is consumed.
    bool HandleKey(int AKey);

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    TFocusControl FFocusControl;
};
