#pragma once

// The program's button: hover hint, editor tooltip, hourglass while its
// click runs, and the arrow keys to its keyboard neighbours.

#include "mtcxPersistentType.h"

#include <QPushButton>

#include <functional>

class TmtcxEditorToolTip;

struct TmtPropertiesmtcxButton
{
    TmtToolTipsLink ToolTip;
    TmtcxEditorToolTip *ForEditorToolTip = nullptr;
};

class TmtcxButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TmtcxButton(QWidget *AParent = nullptr) : TmtcxButton(QString(), AParent) {}
    TmtcxButton(const QString &ACaption, QWidget *AParent);

    bool AutoHourGlassCursor = false;
    TmtPropertiesmtcxButton &PropertiesForMT() { return FPropertiesForMT; }
    // A button's neighbours have no Enter target.
    TFocusControl &FocusControl() { return FFocusControl; }
    std::function<void(QObject *ASender)> OnClick;

    void ShowToolTip(const QString &AMessage);
    void HideToolTip();

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;

private:
    TmtPropertiesmtcxButton FPropertiesForMT;
    TFocusControl FFocusControl;
};
