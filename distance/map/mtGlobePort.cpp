/*
 * Turns the records of a port data file into map objects and decides, by altitude, which port
 * classes are drawn and which ports carry a name. Each object keeps a pointer to its record,
 * through which the later passes over the layer read priority, name and the key into the SECA
 * index. A load ends by moving the selected-port marks to the new records and applying the
 * altitude rule. It does not mark emission control areas: RedrawSECAPort does that and has to run
 * once both the ports and the index are in place.
 */
#include "mtGlobePort.h"

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"
#include "mtCustomPTDFile.h"
#include "mtCustomPTDSECAIndex.h"
#include "mtGlobe.h"

#include <array>
#include <vector>

namespace {

const QString PortsLayer = QStringLiteral("Ports");
const QString AllRoutingPointsLayer = QStringLiteral("AllRoutingPoints");
const QString SelectedPortsLayer = QStringLiteral("SelectedPorts");

// Class 7 gives "PortClass7". Loading, font size and altitude view all find a class's presenter by
// this name, so it must match the name the presenter was given.
QString PortClassName(std::int32_t APortClass)
{
    return QStringLiteral("PortClass%1").arg(APortClass);
}

// The name as the hub rule compares it: ASCII letters in capitals, nothing
// else changed.
QByteArray UpperName(const _PTD_PORT &APort)
{
    return PTDBytes(APort.Name).toByteArray().toUpper();
}

_PTD_PORT *PortOf(TAtlasObjectSource &AObjects, std::int32_t AIndex)
{
    return static_cast<_PTD_PORT *>(AObjects.GetUserObject(AIndex));
}

void FreeAllObjects(TmtGlobe &AGlobe, TAtlasLayer &ALayer)
{
    TAtlasObjectSource &objects = ALayer.Objects();
    // Runs backwards because each freed object leaves the list.
    for (std::int32_t index = objects.Count() - 1; index >= 0; --index)
        AGlobe.FreeMapObject(objects.GetObject(index));
}

void AddPortObject(TAtlasLayer &ALayer, _PTD_PORT &APort, std::int32_t APresenterID)
{
    auto *object = new TGeoDataObject(&ALayer.Objects());
    object->SetCentroid(DDToPointLL(APort.Longitude, APort.Latitude));
    object->SetTitle(PTDText(APort.Name));
    // The object only borrows the record, which belongs to the port data file.
    object->SetUserObject(&APort);
    object->SetPresenterID(APresenterID);
}

} // namespace

TmtGlobePort::TmtGlobePort(TmtGlobe &AGlobeModel) : FGlobeModel(AGlobeModel)
{}

std::int32_t TmtGlobePort::AdjustedPriority(const _PTD_PORT &APort)
{
    // Only the upper end is limited: 40 becomes 35, while 0 or a negative value passes through and
    // LoadPortObjects then leaves that port out. The hub rule comes after the limit and replaces
    // whatever priority the file gave, but only for records of the port name type.
    std::int32_t priority = APort.Priority;
    if (priority > PortClassCount)
        priority = PortClassCount;
    if (APort.NameType != kPTDNameTypePort)
        return priority;
    const QByteArray name = UpperName(APort);
    if (name == "SINGAPORE" || name == "ROTTERDAM")
        return 1;
    if (name == "YOKOHAMA")
        return 2;
    return priority;
}

void TmtGlobePort::SetPTDFile(TmtCustomPTDFile *AValue)
{
    // There is no shortcut for an unchanged pointer, because the same file object may hold new
    // records after a reload.
    FPTDFile = AValue;
    LoadPortObjects();
}

// The ports go in class by class from 35 down to 1, in the file's order
// within a class, so that the most important ports are drawn last (on top).
void TmtGlobePort::LoadPortObjects()
{
    TAtlasLayer *ports = FGlobeModel.GetLayer(PortsLayer);
    TAtlasLayer *routingPoints = FGlobeModel.GetLayer(AllRoutingPointsLayer);
    // With either layer missing nothing is freed or built, and the selected marks stay as they
    // are.
    if (!ports || !routingPoints)
        return;
    FreeAllObjects(FGlobeModel, *ports);
    FreeAllObjects(FGlobeModel, *routingPoints);
    std::unordered_map<std::int32_t, _PTD_PORT *> portsByID;
    if (FPTDFile) {
        // One slot more than there are classes, so that a class number is its own index; slot 0
        // stays unused.
        std::array<std::vector<_PTD_PORT *>, PortClassCount + 1> byClass;
        std::vector<_PTD_PORT *> routing;
        for (int index = 0; index < FPTDFile->PortCount(); ++index) {
            _PTD_PORT *port = FPTDFile->GetPortByIndex(index);
            // Written back into the record, because SetPortViewForAltitude later compares this
            // adjusted value with the band. Adjusting a record a second time gives the same
            // result.
            port->Priority = AdjustedPriority(*port);
            if (port->NameType == kPTDNameTypeRoutingPoint)
                routing.push_back(port);
            if (port->NameType == kPTDNameTypePort && port->Priority >= 1)
                byClass[static_cast<std::size_t>(port->Priority)].push_back(port);
        }
        // Class 1 stands for the whole set: if its presenter is missing, no class is looked up and
        // the ports get presenter ID 0.
        const bool classesExist = FGlobeModel.GetPresenter(PortClassName(1)) != nullptr;
        for (std::int32_t portClass = PortClassCount; portClass >= 1; --portClass) {
            const TAtlasPresenter *presenter =
                classesExist ? FGlobeModel.GetPresenter(PortClassName(portClass)) : nullptr;
            for (_PTD_PORT *port : byClass[static_cast<std::size_t>(portClass)]) {
                AddPortObject(*ports, *port, presenter ? presenter->PresenterID() : 0);
                const qint32 id = port->ID;
                // The first record with an ID is kept. As classes run from 35 down, a duplicate ID
                // resolves to the port with the higher class number. Routing points are not
                // entered.
                portsByID.emplace(id, port);
            }
        }
        const TAtlasPresenterStore &routingPresenters = routingPoints->Presenters();
        const std::int32_t routingPresenter =
            routingPresenters.Count() > 0 ? routingPresenters.GetPresenter(0).PresenterID() : 0;
        for (_PTD_PORT *port : routing)
            AddPortObject(*routingPoints, *port, routingPresenter);
    }
    // Done before the redraw, so that no mark is drawn from a record of the earlier load. With no
    // file the map is empty and the marks lose their records.
    RepointSelectedPorts(portsByID);
    // New objects all start with their name as title; this takes the names off the ports outside
    // the current band.
    SetPortViewForAltitude(FGlobeModel.Projection().Altitude());
    FGlobeModel.RedrawLayers();
}

// A selected-port mark shows a record of the file; after a new load it shows
// the record of the same port in the new one, or none.
void TmtGlobePort::RepointSelectedPorts(const std::unordered_map<std::int32_t, _PTD_PORT *> &APortsByID)
{
    TAtlasLayer *selected = FGlobeModel.GetLayer(SelectedPortsLayer);
    if (!selected)
        return;
    TAtlasObjectSource &marks = selected->Objects();
    for (std::int32_t index = 0; index < marks.Count(); ++index) {
        if (!marks.GetUserObject(index))
            continue;
        // The mark's value holds the port ID, which survives a reload while the record's address
        // does not. Marks without a record are passed over.
        const auto found = APortsByID.find(static_cast<std::int32_t>(marks.GetValue(index)));
        marks.SetUserObject(index, found == APortsByID.end() ? nullptr : found->second);
    }
}

void TmtGlobePort::SetShowPorts(bool AValue)
{
    FShowPorts = AValue;
    // Ports are hidden through their class presenters, not through the layer, so the altitude rule
    // has to run again to combine the switch with the class limits.
    SetPortViewForAltitude(FGlobeModel.Projection().Altitude());
    FGlobeModel.RedrawLayers();
}

void TmtGlobePort::SetShowPortName(bool AValue)
{
    FShowPortName = AValue;
    if (TAtlasLayer *ports = FGlobeModel.GetLayer(PortsLayer)) {
        const TAtlasPresenterStore &presenters = ports->Presenters();
        // Names are switched by the alignment of the presenters; the titles of the objects stay in
        // place.
        for (std::int32_t index = 0; index < presenters.Count(); ++index)
            presenters.GetPresenter(index).SetTitleAlignment(AValue ? TTitleAlignment::taTop : TTitleAlignment::taNone);
    }
    if (AValue)
        SetPortViewForAltitude(FGlobeModel.Projection().Altitude());
    FGlobeModel.RedrawLayers();
}

void TmtGlobePort::SetShowSelectedPortName(bool AValue)
{
    FShowSelectedPortName = AValue;
    if (TAtlasLayer *selected = FGlobeModel.GetLayer(SelectedPortsLayer))
        selected->SetShowTitles(AValue);
    FGlobeModel.RedrawLayers();
}

void TmtGlobePort::SetSECARegulatedByEachCountry(bool AValue)
{
    FSECARegulatedByEachCountry = AValue;
    RedrawSECAPort();
}

void TmtGlobePort::SetUseChinaLocalECA(bool AValue)
{
    FUseChinaLocalECA = AValue;
    RedrawSECAPort();
}

bool TmtGlobePort::IsMarkedInECA(const TPTDSECAIndex &AFlags, bool ASECARegulatedByEachCountry, bool AUseChinaLocalECA)
{
    if (!ASECARegulatedByEachCountry)
        return AFlags.SECA != 0;
    // The China flag needs both switches: a port with only ChinaLocal set is marked when country
    // regulation and the China setting are on, and otherwise not.
    return AFlags.SECA != 0 || AFlags.LocalECA != 0 || (AUseChinaLocalECA && AFlags.ChinaLocal != 0);
}

void TmtGlobePort::RedrawSECAPort()
{
    TAtlasLayer *ports = FGlobeModel.GetLayer(PortsLayer);
    if (!ports)
        return;
    TAtlasObjectSource &objects = ports->Objects();
    for (std::int32_t index = 0; index < objects.Count(); ++index) {
        TAtlasObject &object = objects.GetObject(index);
        const auto *port = static_cast<const _PTD_PORT *>(object.UserObject());
        // The index is keyed by the record's WPID, not by its ID. Without an index or a record,
        // default flags are used.
        const TPTDSECAIndex flags =
            FPTDSECAIndex && port ? FPTDSECAIndex->GetSECAIndexDatas(port->WPID) : TPTDSECAIndex();
        object.SetisInSECA(IsMarkedInECA(flags, FSECARegulatedByEachCountry, FUseChinaLocalECA));
    }
    FGlobeModel.RedrawLayers();
}

void TmtGlobePort::SetPortFontSize(std::int32_t AFontSize)
{
    // Only the fonts change here; unlike the Show setters this does not redraw the map.
    for (std::int32_t portClass = PortClassCount; portClass >= 1; --portClass)
        if (TAtlasPresenter *presenter = FGlobeModel.GetPresenter(PortClassName(portClass)))
            presenter->TitleFont().SetFontSize(AFontSize);
    if (TAtlasPresenter *selected = FGlobeModel.GetPresenter(SelectedPortsLayer))
        selected->TitleFont().SetFontSize(AFontSize + 2);
}

std::int32_t TmtGlobePort::ClassAltitudeLimit(std::int32_t APortClass)
{
    // Entry 0 belongs to class 1. Class 4 is shown up to 200000 and class 11 up to 9000; classes
    // 12 to 35 share the 1000 below.
    static constexpr std::array<std::int32_t, 11> Limits = {2000000, 1000000, 500000, 200000, 100000, 50000,
                                                            25000,   20000,   15000,  10000,  9000};
    if (APortClass >= 1 && APortClass <= static_cast<std::int32_t>(Limits.size()))
        return Limits[static_cast<std::size_t>(APortClass - 1)];
    return 1000;
}

std::int32_t TmtGlobePort::NamedClassBand(std::int32_t AAltitude)
{
    struct TBand
    {
        std::int32_t From;
        std::int32_t Band;
    };
    // Must stay in descending order, because the first entry not above the altitude wins. An
    // altitude of 120000 passes over 550000 and 300000 and stops at 100000, giving band 3. From
    // 500 to 1999 the band is 35, which names every class.
    static constexpr std::array<TBand, 11> Bands = {{{550000, 1},
                                                     {300000, 2},
                                                     {100000, 3},
                                                     {60000, 4},
                                                     {50000, 5},
                                                     {20000, 6},
                                                     {10000, 7},
                                                     {5000, 8},
                                                     {3000, 9},
                                                     {2000, 10},
                                                     {500, 35}}};
    for (const TBand &band : Bands)
        if (AAltitude >= band.From)
            return band.Band;
    return 0;
}

void TmtGlobePort::SetPortViewForAltitude(std::int32_t AAltitude)
{
    TAtlasLayer *ports = FGlobeModel.GetLayer(PortsLayer);
    if (!ports)
        return;
    for (std::int32_t portClass = 1; portClass <= PortClassCount; ++portClass)
        if (TAtlasPresenter *presenter = FGlobeModel.GetPresenter(PortClassName(portClass)))
            presenter->SetHidden(!FShowPorts || AAltitude > ClassAltitudeLimit(portClass));
    const std::int32_t band = NamedClassBand(AAltitude);
    // Below 500 the titles are left alone: coming down through the last band has already named all
    // ports, and freshly loaded ones start with their names.
    if (band == 0)
        return;
    TAtlasObjectSource &objects = ports->Objects();
    for (std::int32_t index = 0; index < objects.Count(); ++index) {
        TAtlasObject &object = objects.GetObject(index);
        const _PTD_PORT *port = PortOf(objects, index);
        // A port outside the band gets an empty title and keeps its symbol. The name is read from
        // the record again each time, so it returns when the altitude drops.
        object.SetTitle(port && port->Priority <= band ? PTDText(port->Name) : QString());
    }
}
