#pragma once

// One port table of the program: its rows, its table options and their
// stored settings, and every change the user makes to them. The program
// keeps five, numbered 0 to 4; the windows and presenters never change a row
// themselves but call this class, which recalculates the table and then
// announces the change to its observers.
//
// The work is done by parts of its own: the rows (vyPortTableRows.h), the
// table options store (vyPortTableOptionsStore.h), route and port-list files
// (vyRouteFiles.h), route editing and the routing-point history
// (vyRouteEditor.h), the bypass analysis (vyBypassSecaAnalysis.h) and the
// vessel position (vyVesselPosition.h). None of them sends a code: the order
// of the codes is this class's alone.
//
// Every operation that changes rows or values calculates the table first
// (vyessPortTableCalculated) and sends its own codes after it, so an observer
// always finds the table calculated:
//   SetPort          calculated, [distance data], row, [append], selected port, row
//   FillPort         those of SetPort, fill done, row
//   ClearPortItem,
//   InsertPortItem   calculated, [distance data], row, selected port, row
//   RemovePortItem   calculated, selected port, [distance data], row
//   MovePortItem     calculated, [distance data], row
//   Clear            calculated, selected port, distance data
//   row setters      calculated
//   ChangeDefaultSpeed, ChangeDefaultWeatherFactor, ResetPortTableOptions:
//                    calculated, table option
//   other option changes but ChangeName: table option
// Codes in brackets are sent only when a leg was dropped or a row appended.
//
// A table holds 6 to 21 rows once Clear has run. Row i holds the leg from the
// place of the row before it; row 0 never holds one. Refusals raise
// EmtException of level mteElInfo and leave the table as it was; a row index
// outside the table raises EArgumentOutOfRangeException, also before any change.
//
// User-interface thread only.

#include "DelphiNumerics.h"
#include "mtCustomPTDFile.h"
#include "vyObserver.h"
#include "vyEuEtsPriceStore.h"
#include "vyPortTableOptionsStore.h"
#include "vyPortTableRows.h"
#include "vyRPHistoryManager.h"
#include "vyRouteEditor.h"
#include "vySubject.h"
#include "vyTypes.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace plat {
class MemData;
}

class TmtCommunicator;
class TmtPGNFile;
class TvyGetDistanceManager;
class TmtPTDFile;
class TvyPortTableCalculator;

class TvyDistanceService : public TvySubject, public IvyObserver
{
public:
    using TPortItemArray = std::vector<std::shared_ptr<IvyPortTableItem>>;
    using TPortDataArray = std::vector<std::shared_ptr<IvyPortData>>;

    static constexpr int kMinRowCount = 6;
    static constexpr int kMaxRowCount = 21;
    // The most names one distance request may send, routing points included.
    static constexpr int kMaxRequestPortCount = 40;

    // Observes the option object from now until it is destroyed.
    explicit TvyDistanceService(QObject *AOwner = nullptr);
    ~TvyDistanceService() override;

    // Keeps the table's number and the two borrowed files, which must outlive
    // the service; prepares the calculator and the routing-point history,
    // then loads the table options. The table has no rows until Clear.
    void Initialize(int AIndex, TmtPTDFile *APTDFile, TmtPGNFile *APGNFile);

    // The service client that distance requests go through; borrowed.
    void SetCommunicator(TmtCommunicator *ACommunicator);

    // Asks the service for the route of the table's places: "Input more than
    // 2 ports.", "Cannot execute "GetDistance" with invalid ports." and, for
    // more than 40 names to send, "Maximum ports are 40 including Routing
    // Point." refuse before anything is sent; a call during a running
    // request does nothing. Sends Started, CommunicateDone, then Calculated
    // and Success, or Failed, which leaves the rows and the route variant as
    // they were. An error of the exchange still sends CommunicateDone before
    // it reaches the caller.
    void GetDistance(bool ARPChanged, TmtBypassSECAType ABypassType);
    void GetDistanceAgain();
    // The route variant whose legs the rows hold.
    TmtBypassSECAType BypassSecaOption() const { return FBypassSecaOption; }
    // Puts the legs of another stored route variant into the rows, measures
    // and calculates the table, then sends distance data changed. The
    // variant in use, or one the service has not answered, changes nothing.
    void SetBypassSecaOption(TmtBypassSECAType AValue);
    // Compares what each stored route variant would cost (a variant the
    // service has not answered gets an all-zero item and asks for a new
    // analysis), then gives the rows the legs of the variant in use again and
    // sends bypass ECA calculated. The table totals are not recalculated.
    void CalculateBypassSeca();
    // The last comparison; empty until the first CalculateBypassSeca.
    std::shared_ptr<IvyBypassSecaData> BypassSecaData() const { return FBypassSecaData; }

    // Route edits on the way points, found by their running number Seq; a
    // number no way point has does nothing. Each measures the edited leg at
    // once, marks its row as changed and sends calculated, then route edited.
    // AWayPoint goes in before the way point that has its Seq.
    void AddWayPoint(const _WAYPOINT &AWayPoint);
    // Only the position of AWayPoint is taken over.
    void ModifyWayPoint(const _WAYPOINT &AWayPoint);
    void DeleteWayPoint(std::int32_t ASeq);
    // Replaces the routing point ASourceRP on the last leg that holds it by
    // ADestRP and remembers the pair; with no ADestRP the service may choose
    // again. Then asks the service again and sends routing point changed
    // after the codes of GetDistance. No leg holds it: nothing.
    void ChangeRoutingPoint(PPTD_PORT ASourceRP, PPTD_PORT ADestRP);
    // Applies remembered pairs to every leg holding their source, without
    // recording them again.
    void ChangeRoutingPoint(const TvyRPHistoryList &ARPHistoryList);
    // AGetAllList: every remembered pair. Otherwise the pairs that apply to
    // the legs of the rows, none while the legs are not those of the places
    // now in the table (NeedGetDistance).
    std::shared_ptr<TvyRPHistoryList> GetRPHistoryList(bool AGetAllList) const;
    void ChangeRPHistoryList(const TvyRPHistoryList &ANewList);
    void DeleteRPHistory(const TvyrRPHistory &ARPHistory);
    int ResponseCode() const;
    QString ResponseMessage() const;

    // Where the vessel of the table's voyage is at ADateTime (UTC): at anchor
    // on the first way point before the first departure and in a port
    // between arrival and departure, under way on a leg at sea, at anchor at
    // the end when the voyage is over. Without a route or a first departure
    // only Time and PointType are set.
    TvyrVesselPoint CalcVesselPosition(delphi::TDateTime ADateTime, TvyeVesselPointType AVesselType) const;
    // The point of the once-a-second timer, which runs from Initialize on.
    TvyrVesselPoint CurrentVesselPosition() const { return FCurrentVesselPosition; }

    // Starts the table from a vessel the AIS search found: its position is
    // the first row, leaving at the time it was seen; the port its reported
    // destination names, when there is one, the second, at the vessel's
    // speed (the default speed when the report gives none that is
    // plausible). An invalid vessel raises "Invalid Vessel", which is only logged.
    void ApplyAISVessel(const TmtrAISVessel &AAISVessel);

    // Route, card and port-list files. Loading a file that does not exist
    // does nothing; a file that is refused leaves the table as it was.
    //
    // The places, legs and navigation options of a route file; sends the
    // codes of Clear and of each FillPort, then calculated and RDML loaded.
    // Afterwards the table needs no distance request and keeps the file's
    // name for saving the route back.
    void LoadRDML(const QString &AFileName);
    // The areas of a card file's cards as places: a tonnage base card's
    // before its matched cards, a cargo or time-charter base card's after
    // them; a file without matched cards leaves the table as it was. "Cannot
    // load QBX data." (level mteElWarn) refuses a file that does not read or
    // names more places than a table holds. The file is deleted once it was
    // read, and kept when it could not be.
    void LoadQXMD(const QString &AFileName);
    // A "PPL" or "PLT" port list into rows 0, 1, 2...; a file of another
    // ending clears the table. ACustomPortArray: the user's custom ports,
    // which positions of the list may name.
    void LoadPortList(const QString &AFileName, plat::MemData &AMemData,
                      const std::vector<TvyrCustomPort> &ACustomPortArray);
    // The table's places as a "PPL" port list.
    void SavePortList(const QString &AFileName, plat::MemData &AMemData) const;
    // The route as the file of ARDMLType: the ship-network file beside the
    // route file the table was loaded from, with "E" before its ending, or
    // the file for a sibling in the temporary folder, which is then opened.
    // "Input ports and click Get Distance First" and "Click Get Distance
    // first" (level mteElWarn) refuse a table without places or route.
    void SaveRDML(TvyeRDMLType ARDMLType) const;
    // The watch program's file in the temporary folder with the table's
    // places when AIncludePort and the vessel when AIncludeVessel; the
    // program is then started with it.
    void SaveShipwatchRDML(const TmtrAISVessel &AAISVessel, bool AIncludePort, bool AIncludeVessel) const;
    // The rows of another table, each on the row of the same number with its
    // speed, weather factor, port days and port charge, and the first
    // departure; rows without a place stay empty here too.
    void CopyPortList(const TPortItemArray &APortItemArray);

    // Rows.
    void SetPort(int AIndex, const std::shared_ptr<IvyPortData> &APortData);
    // Sets the first row without an entry; "No Empty Row" when there is none.
    void FillPort(const std::shared_ptr<IvyPortData> &APortData);
    void ClearPortItem(int AIndex);
    // "Cannot insert row anymore." when the table has 21 rows.
    void InsertPortItem(int AIndex);
    // "Cannot remove row anymore." when the table has six rows or fewer.
    void RemovePortItem(int AIndex);
    // "Cannot move row." when ANewIndex lies outside the table.
    void MovePortItem(int AIndex, int ANewIndex);
    // Six empty rows; the first departure time stays.
    void Clear();

    // Focus; each sends vyessFocusedPortChanged.
    void FocusPort(PPTD_PORT APort);
    void FocusPort(PvyrCustomPort ACustomPort);
    void SetFocusedPortTableItem(const std::shared_ptr<IvyPortTableItem> &AValue);

    // Setters of the first departure, of one row, and of the calculation's inputs.
    void SetDeparture(delphi::TDateTime AValue);
    void SetPortDays(int AIndex, double AValue);
    void SetSpeed(int AIndex, double AValue);
    void SetWeahterFactor(int AIndex, std::int32_t AValue);
    void SetPortCharge(int AIndex, double AValue);
    void SetSecaOption(int AIndex, TvyeSECAOption AValue);
    // Marks the bypass comparison for a new analysis when the daily hire,
    // the sea consumption or the bunker prices differ from the current ones.
    void SetSEData(const std::shared_ptr<IvySimpleEstimationData> &AValue);
    void SetEuEtsCalculationData(const std::shared_ptr<IvyEuEtsCalculationData> &AValue);

    // Table options; each writes its value at once.
    void ChangeName(const QString &AValue);
    void ChangeCanalPassKIEL(bool AValue);
    void ChangeCanalPassPANAMA(bool AValue);
    void ChangeCanalPassSUEZ(bool AValue);
    void ChangeAntiPiracyType(std::uint8_t AValue);
    void ChangeTimeType(TvyeTimeType AValue);
    void ChangeDistanceUnit(TvyeDistanceUnit AValue);
    // An interval below 100 becomes 100.
    void ChangeNavigationFormula(bool AUseRhumbline, std::int32_t AVeerPointInterval);
    // Gives every row with an entry the new speed.
    void ChangeDefaultSpeed(double AValue);
    // Gives every row with an entry the new factor, truncated to whole percent.
    void ChangeDefaultWeatherFactor(double AValue);
    // Back to the built-in options; the name and the ECA flags stay.
    void ResetPortTableOptions();
    // "Name" for table 0; from table 1 on the number follows ("DefaultKnots1").
    QString GetRegValueName(const QString &AName) const;
    // The stored table options after the name, as Load and Save walk them.
    static std::span<const TSetting<TvyPortTableOptions>> PortTableSettings();

    // Reading.
    int ServiceIndex() const { return FServiceIndex; }
    TPortItemArray PortItemArray() const { return FRows.Items(); }
    TPortDataArray SelectedPortArray() const;
    QStringList SelectedPortNameList() const;
    bool IsExistArea() const;
    // Row 0 has an entry and a departure time.
    bool ExistDeparture() const;
    std::vector<_DISTANCE_DATA> DistanceDataArray() const;
    std::shared_ptr<IvyPortTableTotal> Total() const { return FTotal; }
    std::shared_ptr<IvySimpleEstimationData> SEData() const;
    std::shared_ptr<IvyEuEtsCalculationData> EuEtsCalculationData() const;
    bool NeedGetDistance() const { return FNeedGetDistance; }
    bool NeedAnalyzeBypassSeca() const { return FNeedAnalyzeBypassSeca; }
    PPTD_PORT FocusedPort() const { return FFocusedPort; }
    PvyrCustomPort FocusedCustomPort() const { return FFocusedCustomPort; }
    int FillPortIndex() const { return FFillPortIndex; }
    std::shared_ptr<IvyPortData> LastSelectedPort() const { return FLastSelectedPort; }
    std::shared_ptr<IvyPortTableItem> FocusedPortTableItem() const { return FFocusedPortTableItem; }
    const TvyPortTableOptions &PortTableOptions() const { return FPortTableOptions; }

    // As observer of the option object: a change of the ECA options gives
    // the rows their default speed and weather factor again and measures the
    // legs anew; the table follows the option object's distance unit.
    void UpdateState(TvyeSubjectState AState) override;

private:
    std::shared_ptr<IvyPortTableItem> Row(int AIndex) const { return FRows.Row(AIndex); }
    void CheckRowIndex(int AIndex) const;

    void CalculatePortTable(bool ACalculateDistance);
    void OnVesselPositionTimer();
    // The rows take the legs of the variant's stored result set.
    void RebuildDistanceList(TmtBypassSECAType AVariant);
    // The edited leg of the row, measured; then the table is calculated.
    void EditRowWayPoints(int ARowIndex, const std::vector<_WAYPOINT> &AWayPoints);
    // Keeps a code of a row step until the table is calculated.
    void Defer(TvyeSubjectState AState) { FDeferredCodes.push_back(AState); }
    void ResetRow(int AIndex);
    void InsertEmptyRow(int AIndex, bool ADistanceDataDropped);
    void AssignRowPort(int AIndex, const std::shared_ptr<IvyPortData> &APortData);
    void SetRowValue(int AIndex, const std::function<void(IvyPortTableItem &)> &ASet);

    bool SyncECAOptions();
    void OnOptionChanged(TvyeSubjectState AState);

    int FServiceIndex = 0;
    std::unique_ptr<TvyPortTableCalculator> FCalculator;
    TvyEuEtsPriceStore FEuEtsPriceStore;
    TvyPortTableRows FRows;
    std::shared_ptr<IvyPortTableTotal> FTotal;
    delphi::TDateTime FFirstDepartureTime = delphi::kUnsetDateTime;
    PPTD_PORT FFocusedPort = nullptr;
    PvyrCustomPort FFocusedCustomPort = nullptr;
    int FFillPortIndex = 0;
    bool FNeedGetDistance = true;
    std::shared_ptr<IvyPortData> FLastSelectedPort;
    bool FNeedAnalyzeBypassSeca = false;
    std::shared_ptr<IvyPortTableItem> FFocusedPortTableItem;
    TvyPortTableOptions FPortTableOptions;
    TvyPortTableOptionsStore FOptionsStore;
    // Holds the process-wide routing-point history, borrowed.
    TvyRouteEditor FRouteEditor;
    std::vector<TvyeSubjectState> FDeferredCodes;
    TmtPTDFile *FPTDFile = nullptr;
    TmtPGNFile *FPGNFile = nullptr;
    std::unique_ptr<TvyGetDistanceManager> FGetDistanceManager;
    bool FCanGetDistance = true;
    bool FPrevRPChanged = false;
    TmtBypassSECAType FBypassSecaOption = mtbpsNon;
    std::shared_ptr<IvyBypassSecaData> FBypassSecaData;
    QString FLoadedRDMLFile;
    QTimer *FVesselPositionTimer = nullptr;
    TvyrVesselPoint FCurrentVesselPosition;
};
