/*
 * Blinks a picture by toggling its visibility from a timer that the options object owns; switching
 * the blinking off leaves the picture shown.
 */
#include "mtcxImage.h"

TmtcxImageFlickerOptions::TmtcxImageFlickerOptions(TmtcxImage &AImage) : FImage(AImage)
{
    FTimer.setInterval(FInterval);
    QObject::connect(&FTimer, &QTimer::timeout, &FImage, [this] { Tick(); });
}

void TmtcxImageFlickerOptions::SetInterval(int AValue)
{
    FInterval = AValue;
    if (FTimer.isActive())
        FTimer.setInterval(AValue);
}

void TmtcxImageFlickerOptions::SetEnableFlickering(bool AValue)
{
    FEnableFlickering = AValue;
    if (AValue) {
        FTimer.start(FInterval);
        return;
    }
    FTimer.stop();
    FImage.setVisible(true);
    FImage.update();
}

void TmtcxImageFlickerOptions::Tick()
{
    // While a parent is hidden isVisible() stays false, so the ticks only ask again for the image
    // to be shown.
    FImage.setVisible(!FImage.isVisible());
    FImage.update();
}

TmtcxImage::TmtcxImage(QWidget *AParent) : QLabel(AParent), FFlickerOption(*this)
{
    setScaledContents(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
}
