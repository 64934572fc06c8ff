#pragma once

// What the route and port-layer suites share: the working layers they draw
// on, with presenters like the ones the working-layer object makes, and a
// port data file of the suite's own records.

#include "AtlasLayer.h"
#include "AtlasPresenters.h"
#include "mtCustomPTDFile.h"
#include "mtGlobe.h"

#include <cstring>
#include <memory>
#include <vector>

namespace maptest {

struct TLayerSpec
{
    const char *Name;
    bool Visible;
    bool Titles;
};

// Bottom to top, with the flags of the working layers.
inline constexpr TLayerSpec WorkingLayers[] = {
    {"Route", true, true},           {"SECARoute", true, true},     {"Typhoon", true, true},
    {"Ports", true, true},           {"MouseOverPort", true, true}, {"AllRoutingPoints", false, true},
    {"RoutingPoints", true, false},  {"WayPoints", false, false},   {"SelectRoutingPoints", true, false},
    {"SelectedPorts", true, true},   {"AISPoint", true, true},      {"EditableCustomPort", true, true},
};

inline TPointPresenter &AddPresenter(TmtGlobe &AGlobe, const QString &ALayer, const QString &AName)
{
    auto presenter = std::make_unique<TPointPresenter>(&AGlobe, 0);
    presenter->SetName(AName);
    presenter->SetTitleAlignment(TTitleAlignment::taTop);
    TPointPresenter &kept = *presenter;
    AGlobe.GetLayer(ALayer)->Presenters().Add(std::move(presenter));
    return kept;
}

// The class presenters go from "PortClass35" (id 1) down to "PortClass1"
// (id 35), hidden until the altitude rule shows them.
inline void AddWorkingLayers(TmtGlobe &AGlobe)
{
    for (const TLayerSpec &layer : WorkingLayers)
        AGlobe.AddGlobeLayer(QString::fromLatin1(layer.Name), layer.Visible, layer.Titles);
    for (int portClass = 35; portClass >= 1; --portClass)
        AddPresenter(AGlobe, QStringLiteral("Ports"), QStringLiteral("PortClass%1").arg(portClass)).SetHidden(true);
    for (const char *name : {"MouseOverPort", "AllRoutingPoints", "RoutingPoints", "WayPoints", "SelectRoutingPoints",
                             "SelectedPorts", "EditableCustomPort"})
        AddPresenter(AGlobe, QString::fromLatin1(name), QString::fromLatin1(name));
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
    explicit TTestPortFile(std::vector<_PTD_PORT> ARecords)
    {
        AdoptRecords(std::move(ARecords));
        for (_PTD_PORT &record : Records())
            ListRecord(&record);
        FinishNameList();
    }
    bool CreateFile(const QString &, const QString &, bool) override { return false; }
    bool LoadFromFile(const QString &, bool) override { return false; }
};

} // namespace maptest
