#pragma once

// A "Please wait..." overlay placed inside a window, with an animated
// activity indicator and an optional sub-title.

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class TmtcxLabel;

// Eight dots on a circle, the brightest one turning.
class TdxActivityIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit TdxActivityIndicator(QWidget *AParent = nullptr);

    void Start() { FTimer.start(); }
    void Stop() { FTimer.stop(); }
    bool Active() const { return FTimer.isActive(); }

protected:
    void paintEvent(QPaintEvent *AEvent) override;

private:
    QTimer FTimer;
    int FStep = 0;
};

class TWaitingViewFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TWaitingViewFrame(QWidget *AParent);

    TmtcxLabel *lblTitle;
    TdxActivityIndicator *dxActivityIndicator;
    TmtcxLabel *lblSubTitle;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
};

class TmtWaitingView : public QWidget
{
    Q_OBJECT
public:
    explicit TmtWaitingView(QWidget *AOwnerControl);

    bool Active() const { return FActive; }
    // Centred in AOwner, or in the owner control given at creation.
    void Show(const QString &ATitle, QWidget *AOwner = nullptr);
    void ShowSubTitle(const QString &AText);
    void Hide();
    void MoveToCenter(QWidget *AOwner);

    TWaitingViewFrame &Frame() { return *FFrame; }

private:
    QPointer<QWidget> FOwnerControl;
    TWaitingViewFrame *FFrame;
    bool FActive = false;
};
