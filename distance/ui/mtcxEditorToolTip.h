#pragma once

// A balloon-like message shown just above a control, to point at a wrong or
// notable input. It can blink and hide itself after a while.

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QLabel;
class QWidget;

// The look and timing of an editor tooltip.
class TForEditorToolTip
{
public:
    bool EffectFlicker = false;
    int EffectFlickerInterval = 1000;
    int LeftMargin = 0;
    int TopMargin = 0;
    QPixmap LeftPicture;
    QPixmap MiddlePicture;
    QPixmap RightPictuer;

    bool EffectHideToolTip() const { return FEffectHideToolTip; }
    // Also switches a running hide timer on or off.
    void SetEffectHideToolTip(bool AValue);
    int EffectHideToolTipInterval() const { return FEffectHideToolTipInterval; }
    // A message stays at least 5 seconds: shorter values become 5000.
    void SetEffectHideToolTipInterval(int AValue);

private:
    friend class TmtcxEditorToolTip;
    bool FEffectHideToolTip = false;
    int FEffectHideToolTipInterval = 5000;
    QTimer *FHideTimer = nullptr;
};

class TmtcxEditorToolTip : public QObject
{
    Q_OBJECT
public:
    // The height of a tooltip without a left picture.
    static constexpr int kDefaultHeight = 22;

    explicit TmtcxEditorToolTip(QObject *AOwner = nullptr);
    ~TmtcxEditorToolTip() override;

    TForEditorToolTip &ForEditorToolTip() { return FForEditorToolTip; }
    // Sender: the picture or text label clicked.
    std::function<void(QObject *ASender)> OnToolTipClick;

    // Just above the control, in APanelParent (the control's parent when null).
    void ShowToolTip(const QString &AMessage, QWidget *AControl, QWidget *APanelParent, bool AForceShow);
    // At the point of APanelParent; nothing without a message, a parent or an active window.
    void ShowToolTip(const QString &AMessage, int ALeft, int ATop, QWidget *APanelParent, bool AForceShow);
    void HideToolTip();

    // The panel once shown, else null; for placement checks.
    QWidget *Panel() const { return FPanel; }
    QString Text() const;
    // The height the tooltip has: the left picture's, or kDefaultHeight.
    int ToolTipHeight() const;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void MakePanel(QWidget *AParent);
    void FlickerTick();

    TForEditorToolTip FForEditorToolTip;
    QPointer<QWidget> FPanel;
    QLabel *FLeftPicture = nullptr;
    QLabel *FMiddlePicture = nullptr;
    QLabel *FRightPicture = nullptr;
    QLabel *FTextLabel = nullptr;
    QTimer FFlickerTimer;
    QTimer FHideTimer;
};

// Forwards a non-blank message to the control's editor tooltip (when set),
// pointed at the control, forced, in the control's parent.
void ShowControlToolTip(TmtcxEditorToolTip *AToolTip, const QString &AMessage, QWidget *AControl);
void HideControlToolTip(TmtcxEditorToolTip *AToolTip);
