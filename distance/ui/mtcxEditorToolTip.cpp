/*
 * Shows a message in a balloon above a control, built from three pictures and a text label on one
 * panel. The panel is a child of the given parent widget, is made at the first showing and is
 * reused and moved to other parents later. Two repeating timers act on it: one toggles its
 * visibility to make it flicker, the other hides it after the set interval. ShowControlToolTip and
 * HideControlToolTip are the entry points for controls, whose tooltip may be null.
 */
#include "mtcxEditorToolTip.h"

#include "HandlerGuard.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The built-in artwork: a pale yellow balloon with a grey outline, cut into
// a left cap, a middle that stretches and a right cap.
enum class BalloonPart { Left, Middle, Right };

// Draws the whole balloon 24 pixels wide and returns one 8-pixel slice. The corner radius of 5
// fits inside a cap, so the middle slice has only straight edges and can be stretched without
// distortion.
QPixmap BalloonPicture(BalloonPart APart)
{
    constexpr int kCap = 8;
    constexpr int kWhole = 3 * kCap;
    QPixmap whole(kWhole, TmtcxEditorToolTip::kDefaultHeight);
    // A new pixmap's content is undefined until filled.
    whole.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied.
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(162, 162, 162));
        painter.setBrush(QColor(255, 255, 225));
        painter.drawRoundedRect(QRectF(0.5, 0.5, kWhole - 1, whole.height() - 1), 5, 5);
    }
    switch (APart) {
    case BalloonPart::Left:
        return whole.copy(0, 0, kCap, whole.height());
    case BalloonPart::Middle:
        return whole.copy(kCap, 0, kCap, whole.height());
    case BalloonPart::Right:
        break;
    }
    return whole.copy(2 * kCap, 0, kCap, whole.height());
}

} // namespace

void TForEditorToolTip::SetEffectHideToolTip(bool AValue)
{
    FEffectHideToolTip = AValue;
    // The pointer is set only while the owning tooltip lives; without it just the flag is kept.
    if (FHideTimer == nullptr)
        return;
    if (AValue)
        FHideTimer->start(FEffectHideToolTipInterval);
    else
        FHideTimer->stop();
}

void TForEditorToolTip::SetEffectHideToolTipInterval(int AValue)
{
    // Anything below 5000 ms is raised to it, so 3000 becomes 5000. A countdown already running
    // keeps its old interval.
    FEffectHideToolTipInterval = AValue < 5000 ? 5000 : AValue;
}

TmtcxEditorToolTip::TmtcxEditorToolTip(QObject *AOwner) : QObject(AOwner)
{
    FForEditorToolTip.FHideTimer = &FHideTimer;
    FForEditorToolTip.LeftPicture = BalloonPicture(BalloonPart::Left);
    FForEditorToolTip.MiddlePicture = BalloonPicture(BalloonPart::Middle);
    FForEditorToolTip.RightPictuer = BalloonPicture(BalloonPart::Right);
    FFlickerTimer.setSingleShot(false);
    FHideTimer.setSingleShot(false);
    connect(&FFlickerTimer, &QTimer::timeout, this, [this] { FlickerTick(); });
    connect(&FHideTimer, &QTimer::timeout, this, [this] {
        FHideTimer.stop();
        HideToolTip();
    });
}

TmtcxEditorToolTip::~TmtcxEditorToolTip()
{
    FForEditorToolTip.FHideTimer = nullptr;
    // The parent widget may have destroyed the panel already; the guarded pointer is then null and
    // the delete does nothing.
    delete FPanel.data();
}

void TmtcxEditorToolTip::MakePanel(QWidget *AParent)
{
    // True at first use and again after a parent took the panel down with it, when panel and
    // labels are built anew.
    if (FPanel == nullptr) {
        FPanel = new QWidget(AParent);
        FPanel->setObjectName(QStringLiteral("EditorToolTipPanel"));
        FPanel->setAttribute(Qt::WA_TranslucentBackground);
        FLeftPicture = new QLabel(FPanel);
        FMiddlePicture = new QLabel(FPanel);
        FRightPicture = new QLabel(FPanel);
        FTextLabel = new QLabel(FPanel);
        FMiddlePicture->setScaledContents(true);
        QFont bold = FTextLabel->font();
        bold.setBold(true);
        FTextLabel->setFont(bold);
        for (QLabel *part : {FLeftPicture, FMiddlePicture, FRightPicture, FTextLabel}) {
            part->setAttribute(Qt::WA_TranslucentBackground);
            // The labels cover the panel, so clicks land on them and are caught in eventFilter.
            part->installEventFilter(this);
        }
    } else if (FPanel->parentWidget() != AParent) {
        FPanel->setParent(AParent);
    }
}

int TmtcxEditorToolTip::ToolTipHeight() const
{
    const QPixmap &left = FForEditorToolTip.LeftPicture;
    return left.isNull() ? kDefaultHeight : left.height();
}

QString TmtcxEditorToolTip::Text() const
{
    return FTextLabel != nullptr ? FTextLabel->text() : QString();
}

void TmtcxEditorToolTip::ShowToolTip(const QString &AMessage, int ALeft, int ATop, QWidget *APanelParent,
                                     bool AForceShow)
{
    // Nothing is shown while no window of the application is active.
    if (AMessage.isEmpty() || APanelParent == nullptr || QApplication::activeWindow() == nullptr)
        return;
    MakePanel(APanelParent);
    const TForEditorToolTip &look = FForEditorToolTip;
    const int height = ToolTipHeight();
    const int leftWidth = look.LeftPicture.width();
    const int rightWidth = look.RightPictuer.width();
    const QString text = AMessage.trimmed();
    FTextLabel->setText(text);
    const int textWidth = QFontMetrics(FTextLabel->font()).horizontalAdvance(text);
    // With caps of 8 pixels and 100 pixels of text the width is 126: the middle spans 8 to 118,
    // and the text label starts at 11 and is 104 wide, ending before the right cap.
    const int width = leftWidth + textWidth + rightWidth + 10;

    FLeftPicture->setPixmap(look.LeftPicture);
    FLeftPicture->setGeometry(0, 0, leftWidth, height);
    FRightPicture->setPixmap(look.RightPictuer);
    FRightPicture->setGeometry(width - rightWidth, 0, rightWidth, height);
    FMiddlePicture->setPixmap(look.MiddlePicture);
    FMiddlePicture->setGeometry(leftWidth, 0, width - leftWidth - rightWidth, height);
    FTextLabel->setGeometry(leftWidth + 3, 3, textWidth + 4, height - 3);

    FPanel->setGeometry(ALeft + look.LeftMargin + 20, ATop + look.TopMargin + 2, width, height);
    FFlickerTimer.setInterval(look.EffectFlickerInterval);
    if (look.EffectFlicker)
        FFlickerTimer.start();
    else
        FFlickerTimer.stop();
    FHideTimer.setInterval(look.EffectHideToolTipInterval());
    // No stop is needed in the other case, since SetEffectHideToolTip stops the timer when the
    // effect is switched off.
    if (look.EffectHideToolTip())
        FHideTimer.start();
    // Also needed for a panel already in use: reparenting or a flicker tick may have left it
    // hidden.
    FPanel->show();
    if (AForceShow)
        FPanel->raise();
}

void TmtcxEditorToolTip::ShowToolTip(const QString &AMessage, QWidget *AControl, QWidget *APanelParent, bool AForceShow)
{
    if (AControl == nullptr)
        return;
    QWidget *parent = APanelParent != nullptr ? APanelParent : AControl->parentWidget();
    if (parent == nullptr)
        return;
    // Going through global coordinates gives the control's place in any parent, not just its
    // direct one. For a control at (40, 100) and a balloon 30 high, the call below passes (40,
    // 70).
    const QPoint offset = AControl->mapToGlobal(QPoint(0, 0)) - parent->mapToGlobal(QPoint(0, 0));
    ShowToolTip(AMessage, offset.x(), offset.y() - ToolTipHeight(), parent, AForceShow);
}

void TmtcxEditorToolTip::HideToolTip()
{
    // The timer must stop before the panel is hidden for good, or the next tick would show it
    // again.
    FFlickerTimer.stop();
    FHideTimer.stop();
    if (FPanel != nullptr)
        FPanel->hide();
}

void TmtcxEditorToolTip::FlickerTick()
{
    if (FPanel != nullptr)
        FPanel->setVisible(!FPanel->isVisible());
}

bool TmtcxEditorToolTip::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // The handler gets the label that was clicked, and the event still goes on to that label.
    if (AEvent->type() == QEvent::MouseButtonRelease && OnToolTipClick)
        RunGuarded(this, [this, AWatched] { OnToolTipClick(AWatched); });
    return QObject::eventFilter(AWatched, AEvent);
}

void ShowControlToolTip(TmtcxEditorToolTip *AToolTip, const QString &AMessage, QWidget *AControl)
{
    if (AToolTip == nullptr || AMessage.trimmed().isEmpty())
        return;
    // AControl must not be null here, unlike the tooltip. A control without a parent shows
    // nothing.
    AToolTip->ShowToolTip(AMessage, AControl, AControl->parentWidget(), true);
}

void HideControlToolTip(TmtcxEditorToolTip *AToolTip)
{
    if (AToolTip != nullptr)
        AToolTip->HideToolTip();
}
