/*
 * Keeps a map centre, an altitude and a free-route mode, and paints the first two as text on a
 * plain blue field. Setters store the value, limited where needed, and call update(), so several
 * changes in a row can share one repaint.
 */
#include "vyMainFormMap.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TvyMapArea::TvyMapArea(QWidget *AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("vyDistanceMapFrame"));
    setMinimumSize(200, 120);
}

void TvyMapArea::SetCenter(double ALatitude, double ALongitude)
{
    FLatitude = std::clamp(ALatitude, -90.0, 90.0);
    FLongitude = ALongitude;
    update();
}

void TvyMapArea::SetAltitude(int AValue)
{
    FAltitude = std::clamp(AValue, 1, kFullExtentAltitude);
    update();
}

void TvyMapArea::ZoomIn()
{
    // A step divides by 1.2, so 1200 becomes 1000; SetAltitude then applies the limits.
    SetAltitude(int(std::lround(FAltitude / 1.2)));
}

void TvyMapArea::ZoomOut()
{
    SetAltitude(int(std::lround(FAltitude * 1.2)));
}

void TvyMapArea::ZoomOutToFullExtend()
{
    SetCenter(20.0, 0.0);
    SetAltitude(kFullExtentAltitude);
}

void TvyMapArea::SetFreeRouteMode(bool AValue)
{
    // Only a change from true to false reports the end, and the new mode is stored before the
    // callback runs.
    const bool ended = FFreeRouteMode && !AValue;
    FFreeRouteMode = AValue;
    if (ended && OnFreeRouteEnd)
        OnFreeRouteEnd();
}

void TvyMapArea::DrawFreeRoutePoints(const QList<TvyrCoordinates> &APoints)
{
    FFreeRoutePoints = APoints;
    update();
}

void TvyMapArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xB9, 0xD3, 0xEE));
    painter.setPen(QColor(0x40, 0x60, 0x80));
    painter.drawText(rect(), Qt::AlignCenter,
                     QStringLiteral("Map centre %1, %2  altitude %3 m")
                         .arg(FLatitude, 0, 'f', 2)
                         .arg(FLongitude, 0, 'f', 2)
                         .arg(FAltitude));
}
