#pragma once

// The program's own hint window: a cream panel with a grey border, a bulb
// picture and the hint, or a hint and a value in two columns joined by
// colons. It sits inside its parent near the mouse pointer, 10 pixels right
// of and 20 below it, flipped to the left or above where it would leave the
// parent, and hides itself one second after it was first shown; a request
// while it shows moves and refills it without restarting that second. The
// map control shows its pointer hints in one; the program's forms use it for
// the hover hints of their labels and buttons.

#include <QColor>
#include <QWidget>

class QLabel;
class QTimer;

class TmtToolTips : public QWidget
{
public:
    // Hidden, 180 x 30, black text, its hide timer not running.
    explicit TmtToolTips(QWidget *AParent = nullptr);

    bool Enable() const { return FEnable; }
    // Off: every show request hides it.
    void SetEnable(bool AValue) { FEnable = AValue; }
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor &AValue);
    Qt::Alignment AlignValue() const { return FAlignValue; }
    void SetAlignValue(Qt::Alignment AValue);
    bool BulbVisible() const { return FBulbVisible; }
    void SetBulbVisible(bool AValue) { FBulbVisible = AValue; }

    // Nothing without a parent or for a blank hint.
    void ShowToolTips(const QString &AHint, const QColor &AFontColor);
    // Both texts must be non-blank; one colon per line of the longer column.
    void ShowToolTips(const QString &AHint, const QString &AValue, const QColor &AFontColor);
    void HideToolTips();
    bool HideTimerActive() const;

    // Where a tooltip of ASize goes inside a parent whose client area starts
    // at AParentOrigin on the screen, for the pointer at APointer (screen).
    static QPoint Placement(QPoint APointer, QPoint AParentOrigin, QSize AParentSize, QSize ASize);

    static constexpr int BulbSize = 16;

protected:
    void paintEvent(QPaintEvent *AEvent) override;

private:
    bool CanShow(const QString &AHint, const QString &AValue, bool ATwoColumns);
    void LayOutColumns();
    void PlaceAndShow();
    static void ShowText(QLabel &ALabel, const QString &AText, const QColor &AColor);

    bool FEnable = true;
    QColor FFontColor = Qt::black;
    Qt::Alignment FAlignValue = Qt::AlignRight;
    bool FBulbVisible = true;
    QLabel *FBulb;
    QLabel *FHint;
    QLabel *FColon;
    QLabel *FHintValue;
    QTimer *FHideTimer;
};
