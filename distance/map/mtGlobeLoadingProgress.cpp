/*
 * Shows the progress of a map load as a title picture above a thin gauge. The outer widget takes
 * the range and position from its caller, keeps its own copies and passes them to the gauge inside
 * TAtlasLoadingProgressFrame. Sizes flow the same way: a resize of the outer widget stretches the
 * frame, whose LayOut places the edges and body and then centres the contents through
 * panBodyResize.
 */
#include "mtGlobeLoadingProgress.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>

namespace {

constexpr QSize kInitialSize(434, 70);
constexpr QSize kTitleSize(189, 32);
constexpr QSize kGaugeSize(397, 9);
const QColor kEdgeColour(0x98, 0x98, 0x98);

// The title artwork: a small globe and the words, in the greys of the edge.
QPixmap LoadingTitlePicture()
{
    QPixmap picture(kTitleSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x5a, 0x6e, 0x82), 1.5));
    const QRectF globe(4, 4, 24, 24);
    painter.drawEllipse(globe);
    // Taking 7 off both sides narrows the 24 pixel circle to an ellipse 10 wide, which reads as a
    // meridian; the line below is the equator.
    painter.drawEllipse(globe.adjusted(7, 0, -7, 0));
    painter.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
    QFont font(QStringLiteral("Tahoma"));
    // The size is in pixels, not points, so the words keep to the fixed 32 pixel height of the
    // picture at any screen resolution setting.
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x5a, 0x6e, 0x82));
    painter.drawText(QRect(36, 0, kTitleSize.width() - 36, kTitleSize.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Loading map..."));
    return picture;
}

QFrame *EdgePanel(QWidget &AParent)
{
    auto *panel = new QFrame(&AParent);
    // A child widget doesn't paint its own background by default; without this the edge colour in
    // the palette would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, kEdgeColour);
    panel->setPalette(palette);
    return panel;
}

} // namespace

// The title and the gauge are children of FpanBody, so that member must be initialised before
// them, and initialisation follows the declaration order in the class. Qt's parent ownership
// deletes all these widgets with the frame.
TAtlasLoadingProgressFrame::TAtlasLoadingProgressFrame(TmtGlobeLoadingProgress &AOwner)
    : QWidget(&AOwner),
      FmtGlobeLoadingProgress(AOwner),
      FpanBody(new QFrame(this)),
      FpnlGlobeEmptyLeft(EdgePanel(*this)),
      FpnlGlobeEmptyRight(EdgePanel(*this)),
      FpnlGlobeEmptyTop(EdgePanel(*this)),
      FimgLoadingTitle(new QLabel(FpanBody)),
      FMapLoadGauge(new QProgressBar(FpanBody))
{
    setObjectName(QStringLiteral("AtlasLoadingProgressFrame"));
    FpanBody->setObjectName(QStringLiteral("panBody"));
    FpanBody->setFrameShape(QFrame::NoFrame);
    FpanBody->setAutoFillBackground(true);
    FpnlGlobeEmptyLeft->setObjectName(QStringLiteral("pnlGlobeEmptyLeft"));
    FpnlGlobeEmptyRight->setObjectName(QStringLiteral("pnlGlobeEmptyRight"));
    FpnlGlobeEmptyTop->setObjectName(QStringLiteral("pnlGlobeEmptyTop"));
    FimgLoadingTitle->setObjectName(QStringLiteral("imgLoadingTitle"));
    FimgLoadingTitle->setFixedSize(kTitleSize);
    FimgLoadingTitle->setPixmap(LoadingTitlePicture());
    // Artwork only: it takes no clicks (a disabled label would grey it).
    FimgLoadingTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    FMapLoadGauge->setObjectName(QStringLiteral("MapLoadGauge"));
    FMapLoadGauge->setFixedSize(kGaugeSize);
    FMapLoadGauge->setTextVisible(false);
    resize(kInitialSize);
    // Qt holds back the resize event of a hidden widget until it is shown, so the first layout is
    // done directly.
    LayOut();
}

void TAtlasLoadingProgressFrame::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    LayOut();
}

void TAtlasLoadingProgressFrame::LayOut()
{
    // The edges take their pixel first, the top across the whole width; the
    // body fills what is left, so the frame stays open at the bottom.
    const int w = width();
    const int h = height();
    FpnlGlobeEmptyTop->setGeometry(0, 0, w, 1);
    FpnlGlobeEmptyLeft->setGeometry(0, 1, 1, h - 1);
    FpnlGlobeEmptyRight->setGeometry(w - 1, 1, 1, h - 1);
    FpanBody->setGeometry(1, 1, w - 2, h - 1);
    panBodyResize();
}

// Both parts are centred across the body and set off from its middle, the title 5 up and the gauge
// 17 down. At the initial 434 by 70 the body is 432 by 69 and half is 34: the title lands at 121,
// 13 and ends at 45, and the gauge lands at 17, 47, just below it.
void TAtlasLoadingProgressFrame::panBodyResize()
{
    const int width = FpanBody->width();
    const int half = FpanBody->height() / 2;
    FimgLoadingTitle->move((width - FimgLoadingTitle->width()) / 2, half - FimgLoadingTitle->height() / 2 - 5);
    FMapLoadGauge->move((width - FMapLoadGauge->width()) / 2, half - FMapLoadGauge->height() / 2 + 17);
    FMapLoadGauge->setValue(0);
}

TmtGlobeLoadingProgress::TmtGlobeLoadingProgress(QWidget *AOwner)
    : QWidget(AOwner), FGlobeLoadingProgressFrame(new TAtlasLoadingProgressFrame(*this))
{
    setObjectName(QStringLiteral("mtGlobeLoadingProgress"));
    resize(kInitialSize);
    FGlobeLoadingProgressFrame->setGeometry(rect());
    FGlobeLoadingProgressFrame->show();
    // The bar's own range until a load sets another.
    SetMax(100);
}

void TmtGlobeLoadingProgress::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    FGlobeLoadingProgressFrame->setGeometry(rect());
}

// Qt keeps the range ordered, so a maximum below the gauge's minimum pulls that minimum down with
// it. With both at 0 the gauge turns into a busy indicator.
void TmtGlobeLoadingProgress::SetMax(std::int32_t AValue)
{
    FMax = AValue;
    FGlobeLoadingProgressFrame->MapLoadGauge().setMaximum(AValue);
}

void TmtGlobeLoadingProgress::SetMin(std::int32_t AValue)
{
    FMin = AValue;
    FGlobeLoadingProgressFrame->MapLoadGauge().setMinimum(AValue);
}

void TmtGlobeLoadingProgress::SetPosition(std::int32_t AValue)
{
    FPosition = AValue;
    QProgressBar &gauge = FGlobeLoadingProgressFrame->MapLoadGauge();
    gauge.setValue(AValue);
    // Painting at once, not through the event loop, lets the bar advance while a load keeps the
    // thread busy.
    gauge.repaint();
}
