#pragma once

// The program's image: a picture stretched to the control, transparent,
// which can blink to draw the eye.

#include <QLabel>
#include <QTimer>

class TmtcxImage;

class TmtcxImageFlickerOptions
{
public:
    explicit TmtcxImageFlickerOptions(TmtcxImage &AImage);

    int Interval() const { return FInterval; }
    void SetInterval(int AValue);
    bool EnableFlickering() const { return FEnableFlickering; }
    // On: the interval applies and the timer starts; off: the timer stops
    // and the picture shows.
    void SetEnableFlickering(bool AValue);
    void Tick();
    const QTimer &Timer() const { return FTimer; }

private:
    TmtcxImage &FImage;
    int FInterval = 500;
    bool FEnableFlickering = false;
    QTimer FTimer;
};

class TmtcxImage : public QLabel
{
    Q_OBJECT
public:
    explicit TmtcxImage(QWidget *AParent = nullptr);

    TmtcxImageFlickerOptions &FlickerOption() { return FFlickerOption; }
    void SetPicture(const QPixmap &APicture) { setPixmap(APicture); }

private:
    TmtcxImageFlickerOptions FFlickerOption;
};
