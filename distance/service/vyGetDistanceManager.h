#pragma once

// Asks the online service for the route of a port table and keeps what it
// answered: the result sets by route variant, and the leg list of one of
// them, each leg with the routing points of the port data file that lie on it.

#include "mtDistanceService.h"
#include "mtTypes.h"
#include "vyTypes.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TmtCommunicator;
class TmtPGNFile;
class TmtPTDFile;

class TvyGetDistanceManager
{
public:
    // The message of a reply with fewer result sets than its route variant needs.
    static const QString kMissingResultSetsMessage;

    void Initialize(TmtCommunicator *ACommunicator, TmtPTDFile *APTDFile, TmtPGNFile *APGNFile);

    // True only for code 100 with the result sets the variant needs.
    bool GetDistance(const QStringList &APortNameList, bool AIsShipNet, const TvyPortTableOptions &APortTableOptions,
                     TmtBypassSECAType ABypassOption, long double ABypassSECAOptimizedRatio);
    // The leg list of the stored set of the variant; nothing changes without one.
    void BuildDistanceList(const QStringList &APortNameList, TmtBypassSECAType ABypassType);
    TmtrRoutingPoint GetRPData(const _WAYPOINT &AWayPoint) const;
    // The route of a route file: applies the file's navigation options to
    // the table options, drops every stored result set and makes the file's
    // Sections the leg list. A file that does not read, or holds more legs
    // than a port table has places for, raises and changes nothing.
    void MakeDistanceFromRDML(const QString &AFileName, TvyPortTableOptions &APortTableOptions);
    bool IsRoutingPoint(std::int32_t AID) const;

    bool IsExistDistanceResponse(TmtBypassSECAType AOption) const;
    int ResponseCode() const { return FResponseCode; }
    QString ResponseMessage() const { return FResponseMessage; }
    const std::vector<_DISTANCE_DATA> &DistanceDataArray() const { return FDistanceList; }

    // The message the program shows for a reply code.
    static QString MessageOfCode(int ACode, const QString &AServiceMessage);

private:
    bool StoreResponses(TmtBypassSECAType ABypassOption, std::vector<std::unique_ptr<TDistanceData>> ASets);

    TmtCommunicator *FCommunicator = nullptr;
    TmtPTDFile *FPTDFile = nullptr;
    TmtPGNFile *FPGNFile = nullptr;
    std::vector<_DISTANCE_DATA> FDistanceList;
    int FResponseCode = -1;
    QString FResponseMessage;
    std::array<std::unique_ptr<TDistanceData>, 4> FDistanceResponseArray;
};
