#pragma once

// A small borderless window with a picture that names the kind of work
// (getting distances, getting weather, or the caller's own title) above a
// thin gauge; shown while a long request blocks the user-interface thread.

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class QProgressBar;
class TmtcxLabel;

enum TProgressBarType {
    GettingDistance,
    GettingWeather,
    GettingUserDefine,
};

class TProgressbarForm : public QWidget
{
    Q_OBJECT
public:
    explicit TProgressbarForm(QWidget *AParent = nullptr);

    QLabel *imgGetData;
    QProgressBar *ProgressBar;
    TmtcxLabel *ProgressTitle;
    // icGettingDistance, icGettingWeather, icUserDefine, in that order.
    std::array<QPixmap, 3> cxImgGetData;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
};

class TmtProgressBar : public QObject
{
    Q_OBJECT
public:
    explicit TmtProgressBar(QObject *AOwner = nullptr);
    ~TmtProgressBar() override;

    TProgressBarType ProgressBarType = GettingUserDefine;
    QString Title;
    int Min = 0;
    int Max = 100;
    bool StayOnTop = true;

    int Position() const;
    // A negative position shows as an empty gauge.
    void SetPosition(int AValue);
    bool Visible() const;

    // Centred over the owner (the active window when null); it does not take the input away.
    void Show(QWidget *AOwner);
    void Hide();

    TProgressbarForm &Form() { return *FForm; }

private:
    void PlaceUserTitle();

    QPointer<TProgressbarForm> FForm;
};
