/*
 * Answers a Qt style's tool-tip delay query with a fixed pause, and paints a drag picture from a
 * text on the first request, then hands out the stored one.
 */
#include "vyCustomComponent.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

int THintPauseStyle::styleHint(StyleHint AHint, const QStyleOption *AOption, const QWidget *AWidget,
                               QStyleHintReturn *AReturnData) const
{
    if (AHint == QStyle::SH_ToolTip_WakeUpDelay)
        return FPauseMs;
    return QProxyStyle::styleHint(AHint, AOption, AWidget, AReturnData);
}

TvyDragObject::TvyDragObject(QWidget &AControl, const QString &ADragText) : FControl(&AControl), FDragText(ADragText)
{}

QCursor TvyDragObject::GetDragCursor(bool AAccepted)
{
    return QCursor(AAccepted ? Qt::ArrowCursor : Qt::ForbiddenCursor);
}

const QPixmap &TvyDragObject::GetDragImages()
{
    if (FDragImages)
        return *FDragImages;
    // An empty text, or a control already destroyed (the QPointer is then null), stores a null
    // picture, which later calls return as well.
    if (FDragText.isEmpty() || !FControl) {
        FDragImages = QPixmap();
        return *FDragImages;
    }
    QFont font = FControl->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    QPixmap picture(metrics.horizontalAdvance(FDragText) + 20, metrics.height() + 16);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, 8 + metrics.ascent(), FDragText);
    QPen dotted(Qt::black, 1, Qt::DotLine);
    painter.setPen(dotted);
    // A one-pixel pen draws one pixel beyond a rectangle's size, hence the extra -1: at width 100,
    // inset 0 covers pixels 0 to 99.
    for (int inset = 0; inset < 3; ++inset)
        painter.drawRect(picture.rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    painter.end();
    FDragImages = picture;
    return *FDragImages;
}
