/*
 * Draws and drives a small notice window with a picture and a gauge. Show sets up the form from
 * the public settings, picks one of the pictures prepared in the constructor and centres the
 * window; SetPosition then moves the gauge and Hide takes the window away. One form is made with
 * the component and reused, so changes to Title, Min or Max reach the screen only at the next
 * Show.
 */
#include "mtProgressbar.h"

#include "mtcxLabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

#include <cmath>

namespace {

// The pictures of the three kinds of work: a white caption on the dark bar.
QPixmap WorkPicture(const QString &ACaption, int AWidth)
{
    QPixmap picture(AWidth, 32);
    // A new pixmap holds undefined pixels; clearing it lets the bar's grey show around the
    // drawing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!ACaption.isEmpty()) {
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(15);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, ACaption);
        return picture;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QPointF(8 + i * 10, 16), 3.5, 3.5);
    return picture;
}

int Round(double AValue)
{
    return static_cast<int>(std::lround(AValue));
}

} // namespace

TProgressbarForm::TProgressbarForm(QWidget *AParent)
    : QWidget(AParent, Qt::Tool | Qt::FramelessWindowHint),
      imgGetData(new QLabel(this)),
      ProgressBar(new QProgressBar(this)),
      ProgressTitle(new TmtcxLabel(this)),
      cxImgGetData{WorkPicture(QStringLiteral("Getting Distance..."), 216),
                   WorkPicture(QStringLiteral("Getting Weather..."), 216), WorkPicture(QString(), 36)}
{
    setFixedSize(429, 96);
    setAttribute(Qt::WA_ShowWithoutActivating);
    imgGetData->setGeometry(104, 25, 216, 32);
    ProgressBar->setGeometry(20, 69, 393, 3);
    ProgressBar->setTextVisible(false);
    ProgressBar->setStyleSheet(QStringLiteral("QProgressBar { background: black; border: none; }"
                                              "QProgressBar::chunk { background: rgb(75, 75, 75); }"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(15);
    font.setBold(true);
    ProgressTitle->setFont(font);
    ProgressTitle->SetTextColor(Qt::white);
    ProgressTitle->move(144, 21);
}

void TProgressbarForm::paintEvent(QPaintEvent *AEvent)
{
    Q_UNUSED(AEvent);
    QPainter painter(this);
    painter.setPen(QPen(QColor(128, 128, 128), 2));
    painter.setBrush(QColor(110, 110, 110));
    // The 2-pixel pen straddles the outline, so the rectangle sits one pixel inside the edge;
    // otherwise half the border would be clipped.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

TmtProgressBar::TmtProgressBar(QObject *AOwner) : QObject(AOwner), FForm(new TProgressbarForm)
{}

TmtProgressBar::~TmtProgressBar()
{
    // The form has no parent widget to free it. If it is already gone, the QPointer is null and
    // the delete does nothing.
    delete FForm.data();
}

int TmtProgressBar::Position() const
{
    return FForm->ProgressBar->value();
}

void TmtProgressBar::SetPosition(int AValue)
{
    // QProgressBar ignores a value below its range, so without the clamp a negative position would
    // leave the old reading.
    FForm->ProgressBar->setValue(std::max(AValue, FForm->ProgressBar->minimum()));
}

bool TmtProgressBar::Visible() const
{
    return FForm->isVisible();
}

// Centres picture and title as one group: the title goes 20 right of the middle and the picture 40
// left of the title. A title 200 wide lands at 215 + 20 - 100 = 135, the picture at 95. A longer
// one is capped at 393 - 40 = 353, which puts the picture at 18, left of the gauge's 20, and so
// the text is cut.
void TmtProgressBar::PlaceUserTitle()
{
    TProgressbarForm &form = *FForm;
    TmtcxLabel &title = *form.ProgressTitle;
    const int maxWidth = form.ProgressBar->width() - 40;
    const QFontMetrics metrics(title.font());
    title.setText(Title);
    title.setVisible(true);
    title.setMaximumWidth(maxWidth);
    auto place = [&] {
        const int width = std::min(metrics.horizontalAdvance(title.text()), maxWidth);
        title.resize(width, metrics.height());
        title.move(Round(form.width() / 2.0) + 20 - Round(width / 2.0), title.y());
        form.imgGetData->move(title.x() - 40, form.imgGetData->y());
    };
    place();
    if (form.imgGetData->x() >= form.ProgressBar->x())
        return;
    QString cut = Title;
    // Stops below 343 pixels to leave room for the dots; place() then measures the shortened text
    // again.
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut) >= maxWidth - 10)
        cut.chop(1);
    title.setText(cut + QStringLiteral("..."));
    place();
}

void TmtProgressBar::Show(QWidget *AOwner)
{
    TProgressbarForm &form = *FForm;
    form.setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTop);
    // The index must follow the order in which the constructor fills cxImgGetData.
    const int picture = ProgressBarType == GettingDistance ? 0 : ProgressBarType == GettingWeather ? 1 : 2;
    form.imgGetData->setPixmap(form.cxImgGetData.at(static_cast<std::size_t>(picture)));
    form.imgGetData->resize(form.cxImgGetData.at(static_cast<std::size_t>(picture)).size());
    form.ProgressBar->setRange(Min, Max);
    form.ProgressBar->setValue(Min);
    form.ProgressTitle->setVisible(false);
    form.imgGetData->move(Round(form.width() / 2.0) - Round(form.imgGetData->width() / 2.0), form.imgGetData->y());
    if (ProgressBarType == GettingUserDefine)
        PlaceUserTitle();
    else
        form.ProgressTitle->setText(QString());

    // With neither an owner nor an active window the form stays where it last was.
    QWidget *owner = AOwner != nullptr ? AOwner : QApplication::activeWindow();
    if (owner != nullptr) {
        const QRect area(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        form.move(area.left() + Round(area.width() / 2.0) - Round(form.width() / 2.0),
                  area.top() + Round(area.height() / 2.0) - Round(form.height() / 2.0));
    }
    form.repaint();
    form.show();
    // repaint draws at once, without waiting for the event loop.
    form.repaint();
}

void TmtProgressBar::Hide()
{
    FForm->hide();
}
