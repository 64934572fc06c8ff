#pragma once

// The program's combo box: the arrow keys and Enter walk to its keyboard
// neighbours while the list is closed; with the list open only the arrows
// and Enter act.

#include "mtcxPersistentType.h"

#include <QComboBox>

class TmtcxEditorToolTip;

class TmtcxComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TmtcxComboBox(QWidget *AParent = nullptr);

    TFocusControl &FocusControl() { return FFocusControl; }
    TmtcxEditorToolTip *ForEditorToolTip = nullptr;

    void ShowToolTip(const QString &AMessage);
    void HideToolTip();

    bool IsDroppedDown() const;
    // The navigation rules; true when the key is consumed (dropped or acted on).
    bool HandleKey(int AKey);

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    bool HandleDroppedDownKey(int AKey);
    int CaretPosition() const;

    TFocusControl FFocusControl;
};
