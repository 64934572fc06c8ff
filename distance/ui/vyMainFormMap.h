#pragma once

// What the main window needs of the map: its view (centre, altitude, zoom),
// its modes, the port font size, the weather picture and the points of a
// coordinate list, and the two reports it sends back (the cursor's position,
// the end of a free route). The map frame implements it; tests use a
// recording stand-in.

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

// The map area until the map frame takes its place: it keeps the view's
// values as the map would (zoom steps of 1.2 within the full extent) and
// shows the sea with the centre and altitude.
class TvyMapArea : public QWidget, public IvyMainFormMap
{
public:
    static constexpr int kFullExtentAltitude = 20000000;

    explicit TvyMapArea(QWidget *AParent = nullptr);

    QWidget &Widget() override { return *this; }
    double CenterLatitude() const override { return FLatitude; }
    double CenterLongitude() const override { return FLongitude; }
    void SetCenter(double ALatitude, double ALongitude) override;
    int Altitude() const override { return FAltitude; }
    void SetAltitude(int AValue) override;
    void ZoomIn() override;
    void ZoomOut() override;
    void ZoomOutToFullExtend() override;
    void SetPortFontSize(int AValue) override { FPortFontSize = AValue; }
    void SetFreeRouteMode(bool AValue) override;
    void SetEditRouteMode(bool AValue) override { FEditRouteMode = AValue; }
    bool WeatherLoaded() const override { return false; }
    void ClearWeather() override {}
    void DrawFreeRoutePoints(const QList<TvyrCoordinates> &APoints) override;

    int PortFontSize() const { return FPortFontSize; }
    bool FreeRouteMode() const { return FFreeRouteMode; }
    bool EditRouteMode() const { return FEditRouteMode; }
    const QList<TvyrCoordinates> &FreeRoutePoints() const { return FFreeRoutePoints; }

protected:
    void paintEvent(QPaintEvent *AEvent) override;

private:
    double FLatitude = 20.0;
    double FLongitude = 0.0;
    int FAltitude = kFullExtentAltitude;
    int FPortFontSize = 10;
    bool FFreeRouteMode = false;
    bool FEditRouteMode = false;
    QList<TvyrCoordinates> FFreeRoutePoints;
};
