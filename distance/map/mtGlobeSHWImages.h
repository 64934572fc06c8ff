#pragma once

// The pictures of monitored voyages: anchorages, captains' reports and the
// voyage's ports. A setter copies the picture; an empty one empties it.

#include <QImage>

class TmtGlobe;

class TmtGlobeSHWImages
{
public:
    explicit TmtGlobeSHWImages(TmtGlobe &AGlobeModel) : FGlobeModel(AGlobeModel) {}

    TmtGlobe &GlobeModel() const { return FGlobeModel; }
    const QImage &Anchor() const { return FAnchor; }
    const QImage &ForecastAnchor() const { return FForecastAnchor; }
    const QImage &CaptainReportPoint1() const { return FCaptainReportPoint1; }
    const QImage &CaptainReportPoint2() const { return FCaptainReportPoint2; }
    const QImage &SHWPort() const { return FSHWPort; }
    void SetAnchor(const QImage &AValue) { FAnchor = AValue; }
    void SetForecastAnchor(const QImage &AValue) { FForecastAnchor = AValue; }
    void SetCaptainReportPoint1(const QImage &AValue) { FCaptainReportPoint1 = AValue; }
    void SetCaptainReportPoint2(const QImage &AValue) { FCaptainReportPoint2 = AValue; }
    void SetSHWPort(const QImage &AValue) { FSHWPort = AValue; }

private:
    TmtGlobe &FGlobeModel;
    QImage FForecastAnchor, FAnchor, FCaptainReportPoint2, FCaptainReportPoint1, FSHWPort;
};
