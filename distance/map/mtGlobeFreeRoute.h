#pragma once

// The small floating window of free-route measuring: it shows the measured
// total, lets the user choose great-circle or rhumb-line legs, pause and
// resume, reset, drag the borderless window and close it. The map control
// collects the points; the map's view options open the window and drive it.

#include "mtGlobeEvents.h"

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <functional>

class QRadioButton;

// What closing a form does, as the close handler decides.
enum class TCloseAction : std::uint8_t { caNone, caHide, caFree, caMinimize };

// A picture that reports a left click.
class TmtClickImage : public QLabel
{
public:
    explicit TmtClickImage(QWidget *AParent);
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
};

// The filled frame behind the controls; a press on it drags the window.
class TmtDragShape : public QWidget
{
public:
    explicit TmtDragShape(QWidget *AParent);

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
    // Where the press grabbed the window, for a platform that cannot move
    // it itself.
    QPoint FGrab;
    bool FDragging = false;
};

class TAtlasFreeRouteForm : public QWidget
{
public:
    // A window of its own on top of the owner's, freed with the owner.
    explicit TAtlasFreeRouteForm(QWidget *AOwner);

    bool Pause() const { return FPause; }
    void SetPause(bool AValue) { SetPauseState(AValue); }
    bool Rhumbline() const;

    TNotifyEvent OnPause;
    TNotifyEvent OnChangeCalcType;
    // Raised when the window is closed; the handler may change the action
    // (hide by default, free, or keep the window open).
    std::function<void(QObject *ASender, TCloseAction &AAction)> OnClose;

    TmtDragShape *Shape1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lblDistance = nullptr;
    TmtClickImage *Image2 = nullptr;
    QLabel *imgResume = nullptr;
    QLabel *imgPause = nullptr;
    TmtClickImage *btnPause = nullptr;
    TmtClickImage *btnReset = nullptr;
    QRadioButton *rdoCreatCircleLine = nullptr;
    QRadioButton *rdoRhumbline = nullptr;

protected:
    void closeEvent(QCloseEvent *AEvent) override;

private:
    void FormCreate();
    void Image2Click();
    void btnPauseClick();
    void SetPauseState(bool AValue);
    void rdoCreatCircleLineClick();

    bool FPause = false;
};
