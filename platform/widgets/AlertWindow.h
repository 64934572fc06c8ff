#pragma once

// A notice in the corner of the screen, of the kind desktop programs show
// beside their work: a picture, a caption and a text, with a close button.
// It takes no focus, stays above other windows and hides itself once its
// display time has passed; a new notice replaces the one shown.

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace plat {

class AlertWindow final : public QWidget
{
public:
    static constexpr int kDisplayTime = 5000; // ms

    AlertWindow();

    // Shows the notice in the lower right corner of the primary screen and
    // starts its display time again. "\r\n" in AText breaks the line.
    void ShowAlert(const QString &ACaption, const QString &AText, const QImage &APicture);

    QString Caption() const;
    QString Text() const;
    QToolButton *CloseButton() const { return FClose; }

private:
    void PlaceInCorner();

    QLabel *FPicture;
    QLabel *FCaption;
    QLabel *FText;
    QToolButton *FClose;
    QTimer FHideTimer;
};

} // namespace plat
