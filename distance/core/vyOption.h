#pragma once

// The program's display and routing options: one process-wide subject
// (GetInstance) whose values live under "Software\Halvex\Distance" of the
// current user's registry, named as the options unless said otherwise.
//
// Writing an option through its setter only keeps the value: the options
// dialog sets them all and ends with Save. The Apply operations of map and
// toolbar commands keep the value, write it at once and notify the
// observers; those marked as field only keep it. The setters of IsShipNet and
// ShowAllRoutingPoints notify and are never stored. Observers read the new
// values from the option object.

#include "SettingsTable.h"
#include "mtConstsCommon.h"
#include "vySubject.h"
#include "vyTypes.h"

#include <QString>

#include <cstdint>
#include <span>

class ImtNetworkOptions;

class TvyOption : public TvySubject
{
public:
    explicit TvyOption(QObject *AOwner = nullptr);
    ~TvyOption() override;

    // The one instance of the program, made on first use and freed at exit.
    static TvyOption &GetInstance();

    // Keeps the network options control and prepares it (which loads its
    // settings). Must run before Load and Save.
    void Initialize(ImtNetworkOptions *ANetworkOptions);
    // The control that owns the network options calls this as it goes, so
    // that nothing reads them after it.
    void ForgetNetworkOptions(const ImtNetworkOptions *ANetworkOptions);
    // Reads every stored option; sends nothing.
    void Load();
    // Writes every stored option but DisplayTimeType, saves the network
    // options, then sends vyessOptionChanged and vyessIceLineVisibleChanged.
    void Save();
    // The stored options, each with its value name and default, as Load and
    // Save walk them.
    static std::span<const TSetting<TvyOption>> Settings();

    ImtNetworkOptions *NetworkOptions() const { return FNetworkOptions; }
    bool AdminMode() const;

    // "TMercatorPrj", "TSphericalPrj" or "TCartesianPrj". Apply sends
    // vyessOptionChanged, then vyessMapTypeChanged when the name changed.
    const QString &ProjectionClass() const { return FProjectionClass; }
    void SetProjectionClass(const QString &AValue) { FProjectionClass = AValue; }
    void ApplyProjectionClass(const QString &AValue);
    // Stored as the ordinal's text. The load-line-zone skin is never shown on
    // the globe: applying it there switches to the Mercator projection.
    TmtMapSkin MapSkin() const { return FMapSkin; }
    void SetMapSkin(TmtMapSkin AValue) { FMapSkin = AValue; }
    void ApplyMapSkin(TmtMapSkin AValue);

    // Map display and area layers; each Apply stores, writes and sends
    // vyessOptionChanged (ApplyShowIceLine sends vyessIceLineVisibleChanged only).
    bool ShowCountryNames() const { return FShowCountryNames; }
    void SetShowCountryNames(bool AValue) { FShowCountryNames = AValue; }
    void ApplyShowCountryNames(bool AValue);
    bool ShowGraticule() const { return FShowGraticule; }
    void SetShowGraticule(bool AValue) { FShowGraticule = AValue; }
    void ApplyShowGraticule(bool AValue);
    bool ShowNightShadow() const { return FShowNightShadow; }
    void SetShowNightShadow(bool AValue) { FShowNightShadow = AValue; }
    void ApplyShowNightShadow(bool AValue);
    bool ShowOceanDepth() const { return FShowOceanDepth; }
    void SetShowOceanDepth(bool AValue) { FShowOceanDepth = AValue; }
    void ApplyShowOceanDepth(bool AValue);
    bool ShowRoutingPoints() const { return FShowRoutingPoints; }
    void SetShowRoutingPoints(bool AValue) { FShowRoutingPoints = AValue; }
    void ApplyShowRoutingPoints(bool AValue);
    bool ShowRoutingPointName() const { return FShowRoutingPointName; }
    void SetShowRoutingPointName(bool AValue) { FShowRoutingPointName = AValue; }
    void ApplyShowRoutingPointName(bool AValue);
    bool ShowTheSeas() const { return FShowTheSeas; }
    void SetShowTheSeas(bool AValue) { FShowTheSeas = AValue; }
    void ApplyShowTheSeas(bool AValue);
    bool ShowPorts() const { return FShowPorts; }
    void SetShowPorts(bool AValue) { FShowPorts = AValue; }
    void ApplyShowPorts(bool AValue);
    bool ShowPortNames() const { return FShowPortNames; }
    void SetShowPortNames(bool AValue) { FShowPortNames = AValue; }
    void ApplyShowPortNames(bool AValue);
    bool ShowSelectedPortNames() const { return FShowSelectedPortNames; }
    void SetShowSelectedPortNames(bool AValue) { FShowSelectedPortNames = AValue; }
    void ApplyShowSelectedPortNames(bool AValue);
    bool ShowWeather() const { return FShowWeather; }
    void SetShowWeather(bool AValue) { FShowWeather = AValue; }
    void ApplyShowWeather(bool AValue);
    bool ShowSECAArea() const { return FShowSECAArea; }
    void SetShowSECAArea(bool AValue) { FShowSECAArea = AValue; }
    void ApplyShowSECAArea(bool AValue);
    bool ShowLocalECAArea() const { return FShowLocalECAArea; }
    void SetShowLocalECAArea(bool AValue) { FShowLocalECAArea = AValue; }
    void ApplyShowLocalECAArea(bool AValue);
    bool ShowChinaLocalECA() const { return FShowChinaLocalECA; }
    void SetShowChinaLocalECA(bool AValue) { FShowChinaLocalECA = AValue; }
    void ApplyShowChinaLocalECA(bool AValue);
    bool ShowJWCArea() const { return FShowJWCArea; }
    void SetShowJWCArea(bool AValue) { FShowJWCArea = AValue; }
    void ApplyShowJWCArea(bool AValue);
    bool ShowHRAArea() const { return FShowHRAArea; }
    void SetShowHRAArea(bool AValue) { FShowHRAArea = AValue; }
    void ApplyShowHRAArea(bool AValue);
    bool ShowERZArea() const { return FShowERZArea; }
    void SetShowERZArea(bool AValue) { FShowERZArea = AValue; }
    void ApplyShowERZArea(bool AValue);
    bool ShowWOAArea() const { return FShowWOAArea; }
    void SetShowWOAArea(bool AValue) { FShowWOAArea = AValue; }
    void ApplyShowWOAArea(bool AValue);
    bool ShowTyphoon() const { return FShowTyphoon; }
    void SetShowTyphoon(bool AValue) { FShowTyphoon = AValue; }
    void ApplyShowTyphoon(bool AValue);
    bool ShowIceLine() const { return FShowIceLine; }
    void SetShowIceLine(bool AValue) { FShowIceLine = AValue; }
    void ApplyShowIceLine(bool AValue);
    bool ShowPolarCode() const { return FShowPolarCode; }
    void SetShowPolarCode(bool AValue) { FShowPolarCode = AValue; }
    void ApplyShowPolarCode(bool AValue);
    bool ShowPortTimeZone() const { return FShowPortTimeZone; }
    void SetShowPortTimeZone(bool AValue) { FShowPortTimeZone = AValue; }
    void ApplyShowPortTimeZone(bool AValue);
    bool ShowFullCountryName() const { return FShowFullCountryName; }
    void SetShowFullCountryName(bool AValue) { FShowFullCountryName = AValue; }
    void ApplyShowFullCountryName(bool AValue);
    bool UseDoverTSS() const { return FUseDoverTSS; }
    void SetUseDoverTSS(bool AValue) { FUseDoverTSS = AValue; }
    void ApplyUseDoverTSS(bool AValue);
    bool SECARegulatedByIMO() const { return FSECARegulatedByIMO; }
    void SetSECARegulatedByIMO(bool AValue) { FSECARegulatedByIMO = AValue; }
    void ApplySECARegulatedByIMO(bool AValue);
    bool SECARegulatedByEachCountry() const { return FSECARegulatedByEachCountry; }
    void SetSECARegulatedByEachCountry(bool AValue) { FSECARegulatedByEachCountry = AValue; }
    void ApplySECARegulatedByEachCountry(bool AValue);
    bool UseChinaLocalECA() const { return FUseChinaLocalECA; }
    void SetUseChinaLocalECA(bool AValue) { FUseChinaLocalECA = AValue; }
    void ApplyUseChinaLocalECA(bool AValue);
    bool ShowBypassSECA() const { return FShowBypassSECA; }
    void SetShowBypassSECA(bool AValue) { FShowBypassSECA = AValue; }
    void ApplyShowBypassSECA(bool AValue);

    TvyeINLIWLType ViewINLIWL() const { return FViewINLIWL; }
    void SetViewINLIWL(TvyeINLIWLType AValue) { FViewINLIWL = AValue; }
    void ApplyViewINLIWL(TvyeINLIWLType AValue);

    // Only loaded and saved; their Apply operations only keep the value.
    bool AnimateVoyage() const { return FAnimateVoyage; }
    void SetAnimateVoyage(bool AValue) { FAnimateVoyage = AValue; }
    void ApplyAnimateVoyage(bool AValue) { FAnimateVoyage = AValue; }
    bool NoonReportNotice() const { return FNoonReportNotice; }
    void SetNoonReportNotice(bool AValue) { FNoonReportNotice = AValue; }
    void ApplyNoonReportNotice(bool AValue) { FNoonReportNotice = AValue; }
    bool ShowVesselDirection() const { return FShowVesselDirection; }
    void SetShowVesselDirection(bool AValue) { FShowVesselDirection = AValue; }
    void ApplyShowVesselDirection(bool AValue) { FShowVesselDirection = AValue; }
    bool ShowCPVessel() const { return FShowCPVessel; }
    void SetShowCPVessel(bool AValue) { FShowCPVessel = AValue; }
    void ApplyShowCPVessel(bool AValue) { FShowCPVessel = AValue; }
    bool ShowLastNoonReportOnly() const { return FShowLastNoonReportOnly; }
    void SetShowLastNoonReportOnly(bool AValue) { FShowLastNoonReportOnly = AValue; }
    void ApplyShowLastNoonReportOnly(bool AValue) { FShowLastNoonReportOnly = AValue; }
    bool ShowNRDate() const { return FShowNRDate; }
    void SetShowNRDate(bool AValue) { FShowNRDate = AValue; }
    void ApplyShowNRDate(bool AValue) { FShowNRDate = AValue; }
    bool ShowHireCEVILOHC() const { return FShowHireCEVILOHC; }
    void SetShowHireCEVILOHC(bool AValue) { FShowHireCEVILOHC = AValue; }
    void ApplyShowHireCEVILOHC(bool AValue) { FShowHireCEVILOHC = AValue; }
    // Stored as "SHWAutoUpdate" (Save writes it as "SHWAUtoUpdate": value
    // names do not depend on case, so both name one value).
    bool SHWAutoUpdate() const { return FSHWAutoUpdate; }
    void SetSHWAutoUpdate(bool AValue) { FSHWAutoUpdate = AValue; }
    std::int32_t SHWAutoUpdateTerm() const { return FSHWAutoUpdateTerm; }
    void SetSHWAutoUpdateTerm(std::int32_t AValue) { FSHWAutoUpdateTerm = AValue; }

    // Written only by its Apply operation, which sends nothing.
    TvyeDisplayTimeType DisplayTimeType() const { return FDisplayTimeType; }
    void SetDisplayTimeType(TvyeDisplayTimeType AValue) { FDisplayTimeType = AValue; }
    void ApplyDisplayTimeType(TvyeDisplayTimeType AValue);
    // Apply writes it and sends nothing.
    bool ShowRPHistory() const { return FShowRPHistory; }
    void SetShowRPHistory(bool AValue) { FShowRPHistory = AValue; }
    void ApplyShowRPHistory(bool AValue);
    TvyeDistanceUnit DistanceUnit() const { return FDistanceUnit; }
    void SetDistanceUnit(TvyeDistanceUnit AValue) { FDistanceUnit = AValue; }
    // The computer's own offset from UTC, taken at each Load; never stored.
    double TimeZoneGMT() const { return FTimeZoneGMT; }
    void SetTimeZoneGMT(double AValue) { FTimeZoneGMT = AValue; }

    // Never stored; the setters send vyessShipNetChanged and vyessOptionChanged.
    bool IsShipNet() const { return FIsShipNet; }
    void SetIsShipNet(bool AValue);
    bool ShowAllRoutingPoints() const { return FShowAllRoutingPoints; }
    void SetShowAllRoutingPoints(bool AValue);

private:
    void PrepareNetworkOptions();
    ImtNetworkOptions &RequireNetworkOptions() const;
    void StoreAndNotify(bool &AField, bool AValue, const char *AName, TvyeSubjectState AState);

    ImtNetworkOptions *FNetworkOptions = nullptr;
    QString FProjectionClass;
    TmtMapSkin FMapSkin = msOriginal;
    bool FShowCountryNames = false;
    bool FShowGraticule = false;
    bool FShowNightShadow = false;
    bool FShowOceanDepth = false;
    bool FShowRoutingPoints = false;
    bool FShowRoutingPointName = false;
    bool FShowTheSeas = false;
    bool FShowPorts = false;
    bool FShowPortNames = false;
    bool FShowSelectedPortNames = false;
    bool FShowWeather = false;
    bool FShowSECAArea = false;
    bool FShowLocalECAArea = false;
    bool FShowChinaLocalECA = false;
    bool FShowJWCArea = false;
    bool FShowHRAArea = false;
    bool FShowERZArea = false;
    bool FShowWOAArea = false;
    bool FShowTyphoon = false;
    bool FShowIceLine = false;
    bool FShowPolarCode = false;
    bool FShowPortTimeZone = false;
    bool FShowFullCountryName = false;
    bool FUseDoverTSS = false;
    bool FSECARegulatedByIMO = false;
    bool FSECARegulatedByEachCountry = false;
    bool FUseChinaLocalECA = false;
    bool FShowBypassSECA = false;
    bool FAnimateVoyage = false;
    bool FNoonReportNotice = false;
    bool FShowVesselDirection = false;
    bool FSHWAutoUpdate = false;
    bool FShowCPVessel = false;
    bool FShowLastNoonReportOnly = false;
    bool FShowNRDate = false;
    bool FShowHireCEVILOHC = false;
    bool FShowRPHistory = false;
    TvyeINLIWLType FViewINLIWL = vyeiitNone;
    std::int32_t FSHWAutoUpdateTerm = 0;
    TvyeDisplayTimeType FDisplayTimeType = vyedttPortLocal;
    TvyeDistanceUnit FDistanceUnit = vyeduNM;
    double FTimeZoneGMT = 0.0;
    bool FIsShipNet = false;
    bool FShowAllRoutingPoints = false;
};
