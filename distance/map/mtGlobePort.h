#pragma once

// The port layer: every port of the port data file on "Ports", drawn by the
// presenter of its class, and every routing point on "AllRoutingPoints"; the
// marking of the ports inside emission control areas from the SECA port
// index; and the label settings of the ports.
//
// The port objects point into the port data file's records, which live until
// the file is unloaded: a view that unloads or reloads the file assigns it
// again (or assigns none first), which rebuilds the objects, so that no map
// object keeps a record of an earlier load.

#include <cstdint>
#include <unordered_map>

class TmtCustomPTDFile;
class TmtCustomPTDSECAIndex;
class TmtGlobe;
struct TPTDSECAIndex;
struct _PTD_PORT;

class TmtGlobePort
{
public:
    static constexpr std::int32_t PortClassCount = 35;

    explicit TmtGlobePort(TmtGlobe &AGlobeModel);
    TmtGlobePort(const TmtGlobePort &) = delete;
    TmtGlobePort &operator=(const TmtGlobePort &) = delete;

    TmtGlobe &GlobeModel() const { return FGlobeModel; }
    TmtCustomPTDFile *PTDFile() const { return FPTDFile; }
    // Rebuilds the port and routing-point objects from the file (when both
    // layers exist); no file empties the two layers.
    void SetPTDFile(TmtCustomPTDFile *AValue);
    bool ShowPorts() const { return FShowPorts; }
    void SetShowPorts(bool AValue);
    bool ShowPortName() const { return FShowPortName; }
    void SetShowPortName(bool AValue);
    bool ShowSelectedPortName() const { return FShowSelectedPortName; }
    void SetShowSelectedPortName(bool AValue);
    bool SECARegulatedByEachCountry() const { return FSECARegulatedByEachCountry; }
    void SetSECARegulatedByEachCountry(bool AValue);
    // Borrowed; read only on the user-interface thread once its run is over.
    const TmtCustomPTDSECAIndex *PTDSECAIndex() const { return FPTDSECAIndex; }
    void SetPTDSECAIndex(const TmtCustomPTDSECAIndex *AValue) { FPTDSECAIndex = AValue; }
    bool UseChinaLocalECA() const { return FUseChinaLocalECA; }
    void SetUseChinaLocalECA(bool AValue);

    // Marks every port object inside or outside an ECA from the index, then
    // redraws.
    void RedrawSECAPort();
    // The class presenters' title size; "SelectedPorts" two points larger.
    void SetPortFontSize(std::int32_t AFontSize);
    // The altitude rule of the ports: which class presenters show at the
    // altitude and which ports are named.
    void SetPortViewForAltitude(std::int32_t AAltitude);

    // Whether a port with these index flags is marked as inside an ECA.
    static bool IsMarkedInECA(const TPTDSECAIndex &AFlags, bool ASECARegulatedByEachCountry, bool AUseChinaLocalECA);
    // The class a record is placed in, after the load's adjustment of its
    // Priority: above 35 becomes 35, the hub ports become 1 or 2.
    static std::int32_t AdjustedPriority(const _PTD_PORT &APort);
    // The altitude up to which a class is shown, and the highest class named
    // at an altitude (0: the titles stay as they are).
    static std::int32_t ClassAltitudeLimit(std::int32_t APortClass);
    static std::int32_t NamedClassBand(std::int32_t AAltitude);

private:
    void LoadPortObjects();
    void RepointSelectedPorts(const std::unordered_map<std::int32_t, _PTD_PORT *> &APortsByID);

    TmtGlobe &FGlobeModel;
    TmtCustomPTDFile *FPTDFile = nullptr;
    bool FShowPorts = true;
    bool FShowPortName = true;
    bool FShowSelectedPortName = true;
    bool FSECARegulatedByEachCountry = false;
    const TmtCustomPTDSECAIndex *FPTDSECAIndex = nullptr;
    bool FUseChinaLocalECA = false;
};
