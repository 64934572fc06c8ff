/*
 * Paints a small panel with a title, a ring of turning dots and an optional sub-title, and lays it
 * over an owner window as a child widget. Show sizes the panel to its title, centres it, then
 * starts the dots and makes it visible; Hide stops them. ShowSubTitle takes its room from the
 * frame's current width, so it belongs after Show. A sub-title stays until a blank text is passed,
 * as neither Show nor Hide removes it.
 */
#include "mtWaitingView.h"

#include "mtcxLabel.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {

QFont Tahoma(int APixelSize)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(APixelSize);
    font.setBold(true);
    return font;
}

constexpr int kDots = 8;

} // namespace

TdxActivityIndicator::TdxActivityIndicator(QWidget *AParent) : QWidget(AParent)
{
    FTimer.setInterval(100);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        FStep = (FStep + 1) % kDots;
        update();
    });
}

void TdxActivityIndicator::paintEvent(QPaintEvent *AEvent)
{
    Q_UNUSED(AEvent);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double radius = std::min(width(), height()) / 2.0 - 5.0;
    for (int i = 0; i < kDots; ++i) {
        const double angle = 2.0 * M_PI * i / kDots;
        // Age counts the steps since dot i was the brightest. With FStep 2, dot 2 has age 0 and
        // alpha 255, dot 1 has age 1 and alpha 227, and dot 3 has age 7 and alpha 59. Adding kDots
        // keeps the remainder from going negative.
        const int age = (FStep - i + kDots) % kDots;
        painter.setBrush(QColor(60, 110, 190, 255 - age * 28));
        painter.drawEllipse(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)), 4.0, 4.0);
    }
}

TWaitingViewFrame::TWaitingViewFrame(QWidget *AParent)
    : QWidget(AParent),
      lblTitle(new TmtcxLabel(QStringLiteral("Please wait..."), this)),
      dxActivityIndicator(new TdxActivityIndicator(this)),
      lblSubTitle(new TmtcxLabel(this))
{
    lblTitle->setFont(Tahoma(19));
    lblTitle->move(76, 27);
    lblTitle->adjustSize();
    dxActivityIndicator->setGeometry(21, 16, 45, 45);
    lblSubTitle->setFont(Tahoma(11));
    lblSubTitle->SetTextColor(QColor(67, 61, 61));
    lblSubTitle->setGeometry(76, 55, 100, 17);
    lblSubTitle->hide();
}

void TWaitingViewFrame::paintEvent(QPaintEvent *AEvent)
{
    Q_UNUSED(AEvent);
    QPainter painter(this);
    QLinearGradient body(0, 0, 0, height());
    body.setColorAt(0, QColor(252, 252, 252));
    body.setColorAt(1, QColor(228, 232, 238));
    painter.fillRect(rect(), body);
    // panLeft, panRight, panTop, panBottom: the 2-pixel frame.
    const QColor frame(160, 160, 160);
    painter.fillRect(0, 0, width(), 2, frame);
    painter.fillRect(0, height() - 2, width(), 2, frame);
    painter.fillRect(0, 0, 2, height(), frame);
    painter.fillRect(width() - 2, 0, 2, height(), frame);
}

TmtWaitingView::TmtWaitingView(QWidget *AOwnerControl)
    : QWidget(AOwnerControl), FOwnerControl(AOwnerControl), FFrame(new TWaitingViewFrame(this))
{
    resize(250, 80);
    FFrame->setGeometry(rect());
    hide();
}

void TmtWaitingView::Show(const QString &ATitle, QWidget *AOwner)
{
    FActive = true;
    TmtcxLabel &title = *FFrame->lblTitle;
    title.setText(ATitle);
    title.adjustSize();
    // The title's left offset of 76 and 30 pixels on the right are added to the text: 200 pixels
    // of text give 306, while 100 give 206 and are raised to 250. The new size must be set before
    // MoveToCenter, which reads it.
    const int width = std::max(QFontMetrics(title.font()).horizontalAdvance(ATitle) + title.x() + 30, 250);
    resize(width, height());
    FFrame->setGeometry(rect());
    repaint();
    MoveToCenter(AOwner);
    FFrame->dxActivityIndicator->Start();
    setVisible(true);
    raise();
    FFrame->raise();
}

void TmtWaitingView::ShowSubTitle(const QString &AText)
{
    TmtcxLabel &subTitle = *FFrame->lblSubTitle;
    const QString text = AText.trimmed();
    if (text.isEmpty()) {
        subTitle.hide();
        subTitle.clear();
        return;
    }
    // At the least width this is 250 - 45 - 35 = 170, so the label, starting at 76, ends at 246,
    // just inside the right frame line.
    const int width = FFrame->width() - FFrame->dxActivityIndicator->width() - 35;
    subTitle.resize(width, 17);
    subTitle.setText(QFontMetrics(subTitle.font()).elidedText(text, Qt::ElideRight, width));
    subTitle.show();
    subTitle.repaint();
}

void TmtWaitingView::Hide()
{
    FActive = false;
    FFrame->dxActivityIndicator->Stop();
    hide();
}

void TmtWaitingView::MoveToCenter(QWidget *AOwner)
{
    QWidget *owner = AOwner != nullptr ? AOwner : FOwnerControl.data();
    if (owner == nullptr)
        return;
    // Reparenting hides the widget and puts it at (0, 0), so the move follows here and Show makes
    // it visible afterwards. The new owner then also destroys the view with itself.
    if (parentWidget() != owner)
        setParent(owner);
    move(static_cast<int>(std::lround((owner->width() - width()) / 2.0)),
         static_cast<int>(std::lround((owner->height() - height()) / 2.0)) - 20);
}
