#pragma once

// The pictures of the working layers' point marks. The views give them (the
// custom-port dialog only Port, SECAPort and RoutingPoint); switching the
// working layers on copies each into its presenter, whose point size, and so
// whose hit box, is the picture's width. A setter copies the picture; an
// empty one empties the kept one.

#include <QImage>

class TmtGlobe;

class TmtGlobeForDistancePointImage
{
public:
    explicit TmtGlobeForDistancePointImage(TmtGlobe &AGlobeModel) : FGlobeModel(AGlobeModel) {}

    TmtGlobe &GlobeModel() const { return FGlobeModel; }
    const QImage &Port() const { return FPort; }
    const QImage &SECAPort() const { return FSECAPort; }
    const QImage &Waypoint() const { return FWaypoint; }
    const QImage &SelectedPort() const { return FSelectedPort; }
    const QImage &FreeRoute() const { return FFreeRoute; }
    const QImage &RoutingPoint() const { return FRoutingPoint; }
    const QImage &SelectedRoutingPoint() const { return FSelectedRoutingPoint; }
    void SetPort(const QImage &AValue) { FPort = AValue; }
    void SetSECAPort(const QImage &AValue) { FSECAPort = AValue; }
    void SetWaypoint(const QImage &AValue) { FWaypoint = AValue; }
    void SetSelectedPort(const QImage &AValue) { FSelectedPort = AValue; }
    void SetFreeRoute(const QImage &AValue) { FFreeRoute = AValue; }
    void SetRoutingPoint(const QImage &AValue) { FRoutingPoint = AValue; }
    void SetSelectedRoutingPoint(const QImage &AValue) { FSelectedRoutingPoint = AValue; }

private:
    TmtGlobe &FGlobeModel;
    QImage FPort, FFreeRoute, FRoutingPoint, FSelectedPort, FWaypoint, FSelectedRoutingPoint, FSECAPort;
};

// The picture as a presenter takes it: a copy whose background is see-through.
// A picture with an alpha channel is copied as it is; in one without, the
// colour of the bottom-left pixel becomes transparent, as the class library
// does for a transparent bitmap. An empty picture gives an empty copy.
QImage TransparentPictureCopy(const QImage &APicture);
