#pragma once

// What the main window needs of the map: its view (centre, altitude, zoom),
// its modes, the port font size, the weather picture and the points of a
// coordinate list, and the two reports it sends back (the cursor's position,
// the end of a free route). The distance map frame implements it; tests use
// a recording stand-in.

#include "vyTypes.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class IvyMainFormMap
{
public:
    using TCursorEvent = std::function<void(const QString &ALatitude, const QString &ALongitude, int AAltitude)>;
    using TNotifyEvent = std::function<void()>;

    virtual ~IvyMainFormMap() = default;

    virtual QWidget &Widget() = 0;
    virtual double CenterLatitude() const = 0;
    virtual double CenterLongitude() const = 0;
    virtual void SetCenter(double ALatitude, double ALongitude) = 0;
    virtual int Altitude() const = 0;
    // Runs the map's after-zoom handling for the new altitude.
    virtual void SetAltitude(int AValue) = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void ZoomOutToFullExtend() = 0;
    virtual void SetPortFontSize(int AValue) = 0;
    virtual void SetFreeRouteMode(bool AValue) = 0;
    virtual void SetEditRouteMode(bool AValue) = 0;
    virtual bool WeatherLoaded() const = 0;
    virtual void ClearWeather() = 0;
    virtual void DrawFreeRoutePoints(const QList<TvyrCoordinates> &APoints) = 0;

    TCursorEvent OnCursorPointChanged;
    TNotifyEvent OnFreeRouteEnd;
};
