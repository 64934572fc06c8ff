#pragma once

// The program's label: a transparent text that can show the form's hover
// hint and an editor tooltip, make its text flicker, and show the hourglass
// while its click runs.

#include "mtcxPersistentType.h"

#include <QColor>
#include <QLabel>
#include <QTimer>

#include <functional>

class TmtcxEditorToolTip;
class TmtcxLabel;

// Flickering of a label's text between two colours.
class TForFlicker
{
public:
    explicit TForFlicker(TmtcxLabel &ALabel);

    bool Enable() const { return FEnable; }
    // Switching it off stops the timer and restores the default colour.
    void SetEnable(bool AValue);
    int Interval() const { return FInterval; }
    // A negative interval becomes 500 ms.
    void SetInterval(int AValue);
    QColor DefaultTextColor() const { return FDefaultTextColor; }
    // Recolours the label at once.
    void SetDefaultTextColor(const QColor &AValue);
    QColor FlickerColor() const { return FFlickerColor; }
    void SetFlickerColor(const QColor &AValue) { FFlickerColor = AValue; }

    void Tick();
    const QTimer &Timer() const { return FTimer; }

private:
    TmtcxLabel &FLabel;
    bool FEnable = false;
    int FInterval = 500;
    QColor FDefaultTextColor;
    QColor FFlickerColor = Qt::red;
    QTimer FTimer;
};

struct TmtPropertiesmtcxLable
{
    explicit TmtPropertiesmtcxLable(TmtcxLabel &ALabel) : ForFlicker(ALabel) {}

    TmtToolTipsLink ToolTip;
    TForFlicker ForFlicker;
    TmtcxEditorToolTip *ForEditorToolTip = nullptr;
    bool AutoHourGlassCursor = false;
};

class TmtcxLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TmtcxLabel(QWidget *AParent = nullptr);
    TmtcxLabel(const QString &ACaption, QWidget *AParent);

    TmtPropertiesmtcxLable &PropertiesForMT() { return FPropertiesForMT; }
    std::function<void(QObject *ASender)> OnClick;

    QColor TextColor() const;
    void SetTextColor(const QColor &AColor);

    void ShowToolTip(const QString &AMessage);
    void HideToolTip();

protected:
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
    TmtPropertiesmtcxLable FPropertiesForMT;
};

// Runs a click: with AAutoHourGlass the control is disabled and the screen
// shows the hourglass for the time of the click, also when it throws.
void RunClick(QWidget *AControl, bool AAutoHourGlass, const std::function<void()> &AClick);
