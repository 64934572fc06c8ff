#pragma once

// Two small pieces the program's windows share: the style that shows hints
// after a given pause (the menus and toolbars show theirs at once), and the
// drag object of a port-table row with its text picture.

#include <QCursor>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QString>

#include <optional>

class QWidget;

// Hints show after the pause, in milliseconds; how long they stay is the
// base style's.
class THintPauseStyle : public QProxyStyle
{
public:
    explicit THintPauseStyle(int APauseMs) : FPauseMs(APauseMs) {}

    int GetShowHintTime() const { return FPauseMs; }
    int styleHint(StyleHint AHint, const QStyleOption *AOption, const QWidget *AWidget,
                  QStyleHintReturn *AReturnData) const override;

private:
    int FPauseMs;
};

// The hints of menus and toolbars, which show without a pause.
class TvyHintNoPause : public THintPauseStyle
{
public:
    TvyHintNoPause() : THintPauseStyle(0) {}
};

class TvyDragObject
{
public:
    TvyDragObject(QWidget &AControl, const QString &ADragText);

    // The arrow over a target that takes the drop, else the "no" cursor.
    static QCursor GetDragCursor(bool AAccepted);
    // The text in the control's bold font inside three rectangles; made on
    // the first call; a null picture for an empty text. The hot spot is the
    // picture's top left corner.
    const QPixmap &GetDragImages();

    const QString &DragText() const { return FDragText; }

private:
    QPointer<QWidget> FControl;
    QString FDragText;
    std::optional<QPixmap> FDragImages;
};
