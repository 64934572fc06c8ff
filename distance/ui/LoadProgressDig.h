#pragma once

// A borderless stay-on-top window with a title and a progress bar, shown
// while the vessel-list model loads and arranges its files.

#include <QWidget>

class QProgressBar;
class TmtcxImage;
class TmtcxLabel;

class TLoadProgressForm : public QWidget
{
    Q_OBJECT
public:
    explicit TLoadProgressForm(QWidget *AMainWindow = nullptr);

    QString ProcessTitle() const;
    // Sets the title and repaints it at once.
    void SetProcessTitle(const QString &AValue);
    int ProcessMinValue() const;
    void SetProcessMinValue(int AValue);
    int ProcessMaxValue() const;
    void SetProcessMaxValue(int AValue);
    int ProcessPosition() const;
    // Repaints at once on every multiple of the repaint step and at the maximum.
    void SetProcessPosition(int AValue);
    bool ProcessLoading() const { return FProcessLoading; }
    // On: the bar runs without an end; off: the percentage shows.
    void SetProcessLoading(bool AValue);

    // Maximum / 150, rounded: a long load repaints about 150 times.
    int RepaintStep() const;
    // How many times the bar was repainted at once.
    int ImmediateRepaints() const { return FImmediateRepaints; }

    // Centred on the main window given at creation.
    void ShowCentred();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;

private:
    void RepaintBar();

    QWidget *FMainWindow;
    TmtcxImage *FLoadingImage;
    QProgressBar *FProgressBar;
    TmtcxImage *FCloseImage;
    TmtcxLabel *FTitle;
    bool FProcessLoading = false;
    int FImmediateRepaints = 0;
    QPoint FDragStart;
};
