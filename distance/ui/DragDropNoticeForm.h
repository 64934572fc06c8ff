#pragma once

// The one-time notice of the port table that rows can be moved by dragging
// them with the mouse. The drop picture blinks once a second while the
// notice is open; the presenter shows it before the first row move and then
// remembers that it was seen.

#include <QDialog>

class QLabel;
class QTimer;

class TvyDragDropNoticeForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kFlickerInterval = 1000;
    // The result of a notice closed with Escape.
    static constexpr int kModalResultClose = 8;

    explicit TvyDragDropNoticeForm(QWidget *AOwner = nullptr);

    // Shows the notice modally with the drop picture blinking.
    int ShowModal();

    QLabel &imgDrag() const { return *FDrag; }
    QLabel &imgDrop() const { return *FDrop; }
    QTimer &ImageFlickerTimer() const { return *FFlicker; }

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    QLabel *FDrag;
    QLabel *FDrop;
    QTimer *FFlicker;
};
