/*
 * Shows a small hint panel beside the pointer, as a child of its parent widget, and hides it again
 * after a second. A show call first asks CanShow, then fills the labels, sizes the panel from
 * their measured widths and hands over to PlaceAndShow. The order matters: labels are fitted to
 * their text before they are measured, and the placement needs the panel's final size. One text
 * fills a single column; a hint with a value gets a column of colons between.
 */
#include "mtToolTips.h"

#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>

namespace {

const QColor PanelColor(0xFF, 0xFB, 0xE6);
const QColor BorderColor(162, 162, 162);
constexpr int HideInterval = 1000;
constexpr int HintLeft = 29;
constexpr int ColonLeft = 37;
constexpr int ValueLeft = 55;
constexpr int TextTop = 7;

QPixmap BulbPicture()
{
    QPixmap picture(TmtToolTips::BulbSize, TmtToolTips::BulbSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x8A, 0x6D, 0x00), 1.0));
    painter.setBrush(QColor(0xFF, 0xD8, 0x30));
    painter.drawEllipse(QRectF(3.5, 0.5, 9, 9));
    painter.setBrush(QColor(0x9A, 0x9A, 0x9A));
    painter.drawRect(QRectF(5.5, 10.5, 5, 4));
    return picture;
}

int LineCount(const QString &AText)
{
    return static_cast<int>(AText.count(QLatin1Char('\n'))) + 1;
}

} // namespace

TmtToolTips::TmtToolTips(QWidget *AParent)
    : QWidget(AParent),
      FBulb(new QLabel(this)),
      FHint(new QLabel(this)),
      FColon(new QLabel(this)),
      FHintValue(new QLabel(this)),
      FHideTimer(new QTimer(this))
{
    resize(180, 30);
    FBulb->setPixmap(BulbPicture());
    FBulb->setGeometry(3, 3, BulbSize, BulbSize);
    for (QLabel *label : {FHint, FColon, FHintValue}) {
        // Without this, QLabel would render a text that looks like HTML as rich text.
        label->setTextFormat(Qt::PlainText);
        label->hide();
    }
    FHintValue->setAlignment(FAlignValue);
    FHideTimer->setInterval(HideInterval);
    FHideTimer->setSingleShot(true);
    QObject::connect(FHideTimer, &QTimer::timeout, this, [this] { HideToolTips(); });
    // Mouse events pass through to the parent, so a panel under the pointer does not block it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TmtToolTips::SetFontColor(const QColor &AValue)
{
    FFontColor = AValue;
    for (QLabel *label : {FHint, FColon, FHintValue}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, AValue);
        label->setPalette(palette);
    }
}

void TmtToolTips::SetAlignValue(Qt::Alignment AValue)
{
    FAlignValue = AValue;
    FHintValue->setAlignment(AValue);
}

bool TmtToolTips::HideTimerActive() const
{
    return FHideTimer->isActive();
}

bool TmtToolTips::CanShow(const QString &AHint, const QString &AValue, bool ATwoColumns)
{
    // With hints switched off, the next request also takes down a panel still on show; a blank
    // text merely shows nothing new.
    if (!FEnable) {
        HideToolTips();
        return false;
    }
    if (parentWidget() == nullptr || AHint.trimmed().isEmpty())
        return false;
    return !ATwoColumns || !AValue.trimmed().isEmpty();
}

void TmtToolTips::ShowText(QLabel &ALabel, const QString &AText, const QColor &AColor)
{
    QPalette palette = ALabel.palette();
    palette.setColor(QPalette::WindowText, AColor);
    ALabel.setPalette(palette);
    ALabel.setText(AText);
    ALabel.adjustSize();
    ALabel.show();
}

void TmtToolTips::LayOutColumns()
{
    FBulb->setVisible(FBulbVisible);
    const int shift = FBulbVisible ? 0 : BulbSize;
    FHint->move(HintLeft - shift, TextTop);
    FColon->move(ColonLeft - shift, TextTop);
    FHintValue->move(ValueLeft - shift, TextTop);
}

void TmtToolTips::ShowToolTips(const QString &AHint, const QColor &AFontColor)
{
    if (!CanShow(AHint, QString(), false))
        return;
    LayOutColumns();
    FColon->hide();
    FHintValue->hide();
    ShowText(*FHint, AHint, AFontColor);
    resize(BulbSize + FHint->width() + 17, FHint->height() + 10);
    PlaceAndShow();
}

void TmtToolTips::ShowToolTips(const QString &AHint, const QString &AValue, const QColor &AFontColor)
{
    if (!CanShow(AHint, AValue, true))
        return;
    // Trimming removes outer line breaks too, which would otherwise add colons. A hint of three
    // lines with a value of one gets three colons.
    const QString hint = AHint.trimmed();
    const QString value = AValue.trimmed();
    const int lines = std::max(LineCount(value), LineCount(hint));
    QStringList colons;
    for (int line = 0; line < lines; ++line)
        colons << QStringLiteral(":");
    LayOutColumns();
    ShowText(*FHint, hint, AFontColor);
    ShowText(*FColon, colons.join(QLatin1Char('\n')), AFontColor);
    ShowText(*FHintValue, value, AFontColor);
    // Moves the columns up to the real text widths; LayOutColumns gave only fixed starting places.
    FColon->move(FHint->x() + FHint->width() + 3, FHint->y());
    FHintValue->move(FColon->x() + FColon->width() + 3, FHint->y());
    resize(BulbSize + FHint->width() + FColon->width() + FHintValue->width() + 22, FHintValue->height() + 10);
    PlaceAndShow();
}

void TmtToolTips::HideToolTips()
{
    FHint->hide();
    FColon->hide();
    FHintValue->hide();
    hide();
}

QPoint TmtToolTips::Placement(QPoint APointer, QPoint AParentOrigin, QSize AParentSize, QSize ASize)
{
    // Near the parent's right edge the panel goes left of the pointer. With the parent from 100 to
    // 1000, the pointer at 900 and a width of 150, 900 + 150 + 22 passes 1000, so left is 900 -
    // 100 - 150 = 650, relative to the parent.
    const bool leftOfPointer = AParentOrigin.x() + AParentSize.width() < APointer.x() + ASize.width() + 22;
    const int left =
        leftOfPointer ? APointer.x() - AParentOrigin.x() - ASize.width() : APointer.x() - AParentOrigin.x() + 10;
    const bool abovePointer = AParentOrigin.y() + AParentSize.height() - 30 < APointer.y() + ASize.height() + 30;
    const int top =
        abovePointer ? APointer.y() - AParentOrigin.y() - ASize.height() : APointer.y() - AParentOrigin.y() + 20;
    return {std::max(left, 0), top};
}

void TmtToolTips::PlaceAndShow()
{
    const QWidget &parent = *parentWidget();
    move(Placement(QCursor::pos(), parent.mapToGlobal(QPoint(0, 0)), parent.size(), size()));
    // A panel already showing is only moved and its timer runs on, so steady pointer moves do not
    // keep it up beyond the second.
    if (!isHidden())
        return;
    show();
    raise();
    FHideTimer->start();
}

void TmtToolTips::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(BorderColor);
    painter.setBrush(PanelColor);
    // The one-pixel outline reaches one pixel past the rectangle to the right and below; the
    // smaller rectangle keeps it inside the panel.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
