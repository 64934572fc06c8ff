#pragma once

// The splash window shown while a program of the maker starts. The component
// keeps the texts and the progress range; Show makes the window and paints it
// at once, Hide frees it. The picture is chosen by the product code.

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class TmtSplash;

class TSplashForm : public QWidget
{
public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 222;

    // The collection's pictures, by name; the default splash for any other.
    enum class TPicture { Default, Distance, Reckoner, QBX, AIS };
    static QPixmap SplashPicture(TPicture APicture);

    TSplashForm(TmtSplash &ASplash, QWidget *AOwner);

    QLabel &SplashImage() const { return *FSplashImg; }
    QLabel &Initializing() const { return *FLblInitializing; }
    QLabel &Title() const { return *FLblTitle; }
    QProgressBar &ProgressBar() const { return *FProgressBar; }
    TPicture Picture() const { return FPicture; }
    void SetPicture(TPicture APicture);

private:
    TmtSplash &FmtSplash;
    QLabel *FSplashImg;
    QLabel *FLblInitializing;
    QLabel *FLblTitle;
    QProgressBar *FProgressBar;
    TPicture FPicture = TPicture::Default;
};

class TmtSplash : public QObject
{
public:
    explicit TmtSplash(QObject *AOwner = nullptr);
    ~TmtSplash() override;

    const QString &ProductCode() const { return FProductCode; }
    void SetProductCode(const QString &AValue) { FProductCode = AValue; }
    const QString &ProgressTitle() const { return FProgressTitle; }
    void SetProgressTitle(const QString &AValue);
    const QString &ProgressStatus() const { return FProgressStatus; }
    void SetProgressStatus(const QString &AValue);
    int ProcessMinValue() const { return FProcessMinValue; }
    void SetProcessMinValue(int AValue);
    int ProcessMaxValue() const { return FProcessMaxValue; }
    void SetProcessMaxValue(int AValue);
    int ProcessPosition() const { return FProcessPosition; }
    void SetProcessPosition(int AValue);

    // Makes the window when there is none (owned by the main window when one
    // exists), shows it and lets it paint before start-up goes on.
    void Show();
    void Hide();

    // The window while shown, else null.
    TSplashForm *SplashForm() const { return FSplashForm; }

private:
    void ShowStatus();

    QString FProductCode;
    QString FProgressTitle;
    QString FProgressStatus = QStringLiteral("Initializing ...");
    int FProcessMinValue = 0;
    int FProcessMaxValue = 100;
    int FProcessPosition = 0;
    QPointer<TSplashForm> FSplashForm;
};
