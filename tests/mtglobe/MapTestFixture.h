#pragma once

// What the route and port-layer suites share: the working layers they draw
// on, and a port data file of the suite's own records.

#include "AtlasLayer.h"
#include "AtlasPresenters.h"
#include "mtCustomPTDFile.h"
#include "mtGlobe.h"

#include <QImage>

#include <cstring>
#include <memory>
#include <vector>

namespace maptest {

inline QImage Picture(int ASize, Qt::GlobalColor AColor)
{
    QImage picture(ASize, ASize, QImage::Format_ARGB32);
    picture.fill(AColor);
    return picture;
}

// The working layers switched on, with pictures for their point presenters
// (the views give them from their form resources).
inline void AddWorkingLayers(TmtGlobe &AGlobe)
{
    TmtGlobeForDistancePointImage &images = AGlobe.Properties().ForDistanceLayer().PointImages();
    images.SetPort(Picture(6, Qt::blue));
    images.SetSECAPort(Picture(6, Qt::green));
    images.SetSelectedPort(Picture(10, Qt::red));
    images.SetWaypoint(Picture(4, Qt::white));
    images.SetRoutingPoint(Picture(8, Qt::yellow));
    images.SetSelectedRoutingPoint(Picture(10, Qt::yellow));
    AGlobe.Properties().ForDistanceLayer().SetActive(true);
}

inline _PTD_PORT Record(qint32 AID, qint32 AWPID, const char *AName, qint32 APriority, char ANameType, double ALon,
                        double ALat)
{
    _PTD_PORT port;
    std::memset(&port, 0, sizeof port);
    port.ID = AID;
    port.WPID = AWPID;
    std::strncpy(port.Name, AName, sizeof port.Name);
    port.Priority = APriority;
    port.NameType = ANameType;
    port.Longitude = ALon;
    port.Latitude = ALat;
    return port;
}

// A port data file of the given records, listed as a load lists them.
class TTestPortFile : public TmtCustomPTDFile
{
public:
    explicit TTestPortFile(const std::vector<_PTD_PORT> &ARecords)
    {
        AdoptRecords(TmtPTDRecords(ARecords));
        for (_PTD_PORT &record : Records())
            ListRecord(&record);
        FinishNameList();
    }
    bool CreateFile(const QString &, const QString &, bool) override { return false; }
    bool LoadFromFile(const QString &, bool) override { return false; }
};

} // namespace maptest
