/*
 * Paints a start-up window in code and keeps it in step with the component's texts and progress.
 * The setters store their value first and, apart from the product code, pass it on to a window
 * that exists; Show applies the stored texts, range and picture to a new or existing one. The
 * window is held through a QPointer, because a main window that owns it may delete it before Hide
 * does.
 */
#include "mtSplash.h"

#include "mtUtilsForUI.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>

namespace {

struct TArtwork
{
    QString Product;
    QColor Top;
    QColor Bottom;
};

TArtwork ArtworkOf(TSplashForm::TPicture APicture)
{
    switch (APicture) {
    case TSplashForm::TPicture::Distance:
        return {QStringLiteral("Distance"), QColor(12, 62, 112), QColor(28, 132, 178)};
    case TSplashForm::TPicture::Reckoner:
        return {QStringLiteral("Reckoner"), QColor(70, 40, 96), QColor(134, 84, 160)};
    case TSplashForm::TPicture::QBX:
        return {QStringLiteral("QBX"), QColor(24, 84, 54), QColor(60, 150, 96)};
    case TSplashForm::TPicture::AIS:
        return {QStringLiteral("AIS"), QColor(110, 52, 20), QColor(190, 110, 40)};
    case TSplashForm::TPicture::Default:
        break;
    }
    // The default picture has no product name and a grey gradient.
    return {QString(), QColor(60, 64, 72), QColor(120, 126, 136)};
}

// Maps a product code to a picture; RK and RV share one. An unknown code keeps ACurrent, so the
// window does not fall back to the default picture.
TSplashForm::TPicture PictureOfCode(const QString &ACode, TSplashForm::TPicture ACurrent)
{
    if (ACode == QLatin1String("DT"))
        return TSplashForm::TPicture::Distance;
    if (ACode == QLatin1String("RK") || ACode == QLatin1String("RV"))
        return TSplashForm::TPicture::Reckoner;
    if (ACode == QLatin1String("QB"))
        return TSplashForm::TPicture::QBX;
    if (ACode == QLatin1String("HY"))
        return TSplashForm::TPicture::AIS;
    return ACurrent;
}

QLabel *NewLabel(QWidget *AParent, const QString &AName, const QString &AText, const QString &AFamily, QPoint APlace)
{
    auto *label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    QFont font(AFamily);
    font.setPixelSize(11);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->move(APlace);
    // The label is in no layout, so it must be sized to its text by hand, here and after each
    // later change of text.
    label->adjustSize();
    return label;
}

} // namespace

// Draws the picture afresh on each call. The gradient covers the whole pixmap, so no clearing is
// needed beforehand.
QPixmap TSplashForm::SplashPicture(TPicture APicture)
{
    const TArtwork artwork = ArtworkOf(APicture);
    QPixmap picture(kWidth, kHeight);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, kHeight);
    gradient.setColorAt(0, artwork.Top);
    gradient.setColorAt(1, artwork.Bottom);
    painter.fillRect(picture.rect(), gradient);

    // A meridian and parallels on the left, the product's name on the right.
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
    const QRectF globe(28, 36, 150, 150);
    painter.drawEllipse(globe);
    // Taking 45 off both sides of the 150-wide circle leaves an ellipse 60 wide around the same
    // centre.
    painter.drawEllipse(globe.adjusted(45, 0, -45, 0));
    painter.drawLine(QPointF(globe.center().x(), globe.top()), QPointF(globe.center().x(), globe.bottom()));
    // The lines fall at y 73.5, 111 and 148.5 and run from x 38 to 168. That is 65 either side of
    // the centre, so the outer two end almost exactly on the circle, whose half-chord there is
    // about 64.95.
    for (const double y : {0.25, 0.5, 0.75})
        painter.drawLine(QPointF(globe.left() + 10, globe.top() + globe.height() * y),
                         QPointF(globe.right() - 10, globe.top() + globe.height() * y));

    painter.setPen(Qt::white);
    QFont name(QStringLiteral("Arial"));
    name.setPixelSize(14);
    painter.setFont(name);
    painter.drawText(QPointF(221, 34), QStringLiteral("Halvex"));
    name.setPixelSize(30);
    name.setBold(true);
    painter.setFont(name);
    painter.drawText(QPointF(219, 66), artwork.Product);
    return picture;
}

TSplashForm::TSplashForm(TmtSplash &ASplash, QWidget *AOwner)
    : QWidget(AOwner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FmtSplash(ASplash),
      FSplashImg(new QLabel(this)),
      FLblInitializing(NewLabel(this, QStringLiteral("lblInitializing"), QStringLiteral("Initializing ..."),
                                QStringLiteral("Tahoma"), {221, 76})),
      FLblTitle(
          NewLabel(this, QStringLiteral("lblTitle"), QStringLiteral("Title ..."), QStringLiteral("Arial"), {221, 136})),
      FProgressBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("TSplashForm"));
    setFixedSize(kWidth, kHeight);
    FSplashImg->setObjectName(QStringLiteral("cxiSplashImg"));
    // The picture takes no mouse input; a disabled label would draw it greyed.
    FSplashImg->setAttribute(Qt::WA_TransparentForMouseEvents);
    FSplashImg->setGeometry(rect());
    // The picture fills the whole window and must stay beneath the labels and the bar.
    FSplashImg->lower();
    SetPicture(TPicture::Default);
    // The title and the bar start hidden, so the placeholder text is not seen; a title and the
    // first position bring them up.
    FLblTitle->hide();
    FProgressBar->setObjectName(QStringLiteral("cxProgressBar"));
    FProgressBar->setGeometry(213, 155, 187, 16);
    FProgressBar->setTextVisible(false);
    FProgressBar->hide();
    // With one 1920 x 1080 monitor the window goes to 960 - 210 = 750 and 540 - 111 = 429.
    if (const TmtMonitorList monitors = ScreenMonitors(); !monitors.isEmpty())
        move(CenterOnPrimaryMonitor(QRect(pos(), size()), monitors));
}

void TSplashForm::SetPicture(TPicture APicture)
{
    FPicture = APicture;
    FSplashImg->setPixmap(SplashPicture(APicture));
}

TmtSplash::TmtSplash(QObject *AOwner) : QObject(AOwner)
{}

TmtSplash::~TmtSplash()
{
    Hide();
}

void TmtSplash::Show()
{
    if (!FSplashForm)
        FSplashForm = new TSplashForm(*this, ApplicationMainForm());
    FSplashForm->show();
    // SetProductCode only stores the code, so a change made while the window is up needs another
    // Show.
    if (!FProductCode.isEmpty())
        FSplashForm->SetPicture(PictureOfCode(FProductCode, FSplashForm->Picture()));
    FSplashForm->ProgressBar().setRange(FProcessMinValue, FProcessMaxValue);
    if (!FProgressTitle.isEmpty()) {
        FSplashForm->Title().setText(FProgressTitle);
        FSplashForm->Title().adjustSize();
        FSplashForm->Title().show();
    }
    ShowStatus();
    // Start-up code may not have reached the event loop yet, so pending events are handled here to
    // get the window painted. Other queued events run too, and one of them could remove the
    // window; nothing after this call touches it.
    QCoreApplication::processEvents();
}

void TmtSplash::Hide()
{
    // Deleting clears the QPointer, so a second Hide does nothing and the next Show builds a new
    // window.
    delete FSplashForm.data();
}

// Needs an existing window; both callers make sure of it. An empty status hides the label.
void TmtSplash::ShowStatus()
{
    QLabel &status = FSplashForm->Initializing();
    status.setText(FProgressStatus);
    status.adjustSize();
    status.setVisible(!FProgressStatus.isEmpty());
}

void TmtSplash::SetProgressTitle(const QString &AValue)
{
    FProgressTitle = AValue;
    if (!FSplashForm)
        return;
    FSplashForm->Title().setText(AValue);
    FSplashForm->Title().adjustSize();
    FSplashForm->Title().show();
}

void TmtSplash::SetProgressStatus(const QString &AValue)
{
    FProgressStatus = AValue;
    if (FSplashForm)
        ShowStatus();
}

void TmtSplash::SetProcessMinValue(int AValue)
{
    FProcessMinValue = AValue;
    // Qt raises the bar's maximum if the new minimum exceeds it, but FProcessMaxValue keeps its
    // own value until it is set.
    if (FSplashForm)
        FSplashForm->ProgressBar().setMinimum(AValue);
}

void TmtSplash::SetProcessMaxValue(int AValue)
{
    FProcessMaxValue = AValue;
    if (FSplashForm)
        FSplashForm->ProgressBar().setMaximum(AValue);
}

void TmtSplash::SetProcessPosition(int AValue)
{
    FProcessPosition = AValue;
    if (!FSplashForm)
        return;
    FSplashForm->ProgressBar().show();
    // QProgressBar ignores a value outside its range, so the range should be set before the
    // position.
    FSplashForm->ProgressBar().setValue(AValue);
}
