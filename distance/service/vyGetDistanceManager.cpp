/*
 * Fills the leg list in one of two ways: from a request to the service or from a route file. A
 * request passes through a check of the reply code, then a check of the number of result sets, and
 * only then are the sets stored and the legs of the chosen variant built from them. A route file
 * replaces the legs directly and leaves no result sets behind. Initialize has to come first, since
 * both ways work through the objects it hands over; they are held as plain pointers and must
 * outlive their use here.
 */
#include "vyGetDistanceManager.h"

#include "mtCommunicator.h"
#include "mtConnectionTest.h"
#include "mtError.h"
#include "mtPTDFile.h"
#include "mtResponseMessage.h"
#include "mtUtils.h"
#include "vyDistanceService.h"
#include "vyOption.h"
#include "vyRDMLUtil.h"
#include "vyUtils.h"

#include <QFileInfo>

const QString TvyGetDistanceManager::kMissingResultSetsMessage =
    QStringLiteral("The reply of the service holds fewer route variants than were asked for. Please try again.");

namespace {

// Stands in for the reply code when the service returned no text at all; MessageOfCode answers it
// with the firewall advice.
constexpr int kNoReplyCode = 300;

// The number of result sets a reply to the variant must hold.
std::size_t NeededSets(TmtBypassSECAType AOption)
{
    // An optimized reply carries the normal, the shortest and the optimized route, in that order.
    return AOption == mtbpsOptimized ? 3 : 1;
}

} // namespace

void TvyGetDistanceManager::Initialize(TmtCommunicator *ACommunicator, TmtPTDFile *APTDFile, TmtPGNFile *APGNFile)
{
    FCommunicator = ACommunicator;
    FPTDFile = APTDFile;
    FPGNFile = APGNFile;
}

QString TvyGetDistanceManager::MessageOfCode(int ACode, const QString &AServiceMessage)
{
    if (ACode == kNoReplyCode)
        return TmtConnectionTest::FirewallAdvice();
    // The success text "OK" is not a message of a distance reply: success keeps the service's own.
    const QString text = ACode == 100 ? QString() : ResponseCodeText(ACode);
    // A code without a text of its own falls back to what the service said.
    return text.isEmpty() ? AServiceMessage : text;
}

bool TvyGetDistanceManager::GetDistance(const QStringList &APortNameList, bool AIsShipNet,
                                        const TvyPortTableOptions &APortTableOptions, TmtBypassSECAType ABypassOption,
                                        long double ABypassSECAOptimizedRatio)
{
    // Cleared before anything can throw, so a failed request does not show the code or message of
    // the one before it.
    FResponseCode = -1;
    FResponseMessage.clear();
    if (!FCommunicator)
        throw EmtError(QStringLiteral("The port table has no service client."));
    const TvyOption &option = TvyOption::GetInstance();
    TmtGetDistanceParams params;
    params.PortList = APortNameList;
    params.isShipNet = AIsShipNet;
    params.BypassSECAOptimizedRatio = ABypassSECAOptimizedRatio;
    params.BypassSECAType = ABypassOption;
    params.UseDoverTSS = option.UseDoverTSS();
    params.CanalPassOpton =
        mtUtils::GetCanalBlockStr(APortTableOptions.IsPassingSuezCanal(), APortTableOptions.IsPassingPanamaCanal());
    params.CanalKielOption = APortTableOptions.IsPassingKielCanal();
    params.Rhumbline = APortTableOptions.UseRhumbline();
    params.VeerInterval = APortTableOptions.VeerPointInterval();
    params.AntiPiracyRouteType = APortTableOptions.FAntiPiracyType;
    params.UseLocalECA = option.SECARegulatedByEachCountry();
    params.UseChinaLocalECA = option.UseChinaLocalECA();

    std::vector<std::unique_ptr<TDistanceData>> sets = FCommunicator->GetDistanceResponse(params);
    // An empty reply gets the no-reply code whatever code the communicator reports.
    FResponseCode = FCommunicator->FullResponseString().isEmpty() ? kNoReplyCode : FCommunicator->ResponseCode();
    FResponseMessage = MessageOfCode(FResponseCode, FCommunicator->ErrMsg());
    if (FResponseCode != TmtCommunicator::kResponseOK)
        return false;
    // When the sets are refused the response code still says success, so callers must go by the
    // return value and the message.
    if (!StoreResponses(ABypassOption, std::move(sets))) {
        FResponseMessage = kMissingResultSetsMessage;
        return false;
    }
    BuildDistanceList(APortNameList, ABypassOption);
    return true;
}

bool TvyGetDistanceManager::StoreResponses(TmtBypassSECAType ABypassOption,
                                           std::vector<std::unique_ptr<TDistanceData>> ASets)
{
    // A reply short of sets would leave the table with the route of another
    // variant under this variant's name; it is refused and the stored sets stay.
    if (ASets.size() < NeededSets(ABypassOption))
        return false;
    // The sets of an earlier request may belong to other ports. After an optimized request, one
    // for the shortest route leaves only the shortest set in place.
    for (const TmtBypassSECAType kind : {mtbpsNormal, mtbpsShortest, mtbpsOptimized})
        FDistanceResponseArray[kind].reset();
    // Variants ordered before mtbpsOptimized bring one set, which goes into the slot of its own
    // variant.
    if (ABypassOption < mtbpsOptimized) {
        FDistanceResponseArray[ABypassOption] = std::move(ASets[0]);
        return true;
    }
    FDistanceResponseArray[mtbpsNormal] = std::move(ASets[0]);
    FDistanceResponseArray[mtbpsShortest] = std::move(ASets[1]);
    FDistanceResponseArray[mtbpsOptimized] = std::move(ASets[2]);
    return true;
}

bool TvyGetDistanceManager::IsRoutingPoint(std::int32_t AID) const
{
    // Without a port data file no point counts as a routing point, which also keeps
    // BuildDistanceList from using the null pointer.
    return FPTDFile && FPTDFile->IsRoutingPoint(AID);
}

TmtrRoutingPoint TvyGetDistanceManager::GetRPData(const _WAYPOINT &AWayPoint) const
{
    TmtrRoutingPoint point;
    point.WayPoint = AWayPoint;
    point.Name = TvyUtils::GetRPName(FPTDFile ? FPTDFile->GetRoutingPoint(AWayPoint.ID) : nullptr, false);
    point.Changed = false;
    return point;
}

void TvyGetDistanceManager::BuildDistanceList(const QStringList &APortNameList, TmtBypassSECAType ABypassType)
{
    const TDistanceData *set = FDistanceResponseArray[ABypassType].get();
    if (!set)
        return;
    FDistanceList.clear();
    for (int i = 0; i < set->Count(); ++i) {
        // The leg is a copy, so the routing points are added to the list and not to the stored
        // set, and the list can be built again from the same set.
        _DISTANCE_DATA leg = set->Items(i);
        leg.RoutingPointArray.clear();
        for (const _WAYPOINT &point : leg.WayPoints) {
            if (!IsRoutingPoint(point.ID))
                continue;
            const PPTD_PORT record = FPTDFile->GetRoutingPoint(point.ID);
            const QString name = record ? TvyUtils::GetRPName(record, false) : point.Name;
            // A routing point that is itself one of the listed ports is left out. The comparison
            // ignores case, so a listed "DOVER" drops a point named "Dover".
            if (!APortNameList.contains(name, Qt::CaseInsensitive))
                leg.RoutingPointArray.push_back(GetRPData(point));
        }
        FDistanceList.push_back(std::move(leg));
    }
}

void TvyGetDistanceManager::MakeDistanceFromRDML(const QString &AFileName, TvyPortTableOptions &APortTableOptions)
{
    // Everything is read before anything is applied, so that a file that
    // fails leaves the options as they were.
    const std::optional<TvyRDMLUtil::TNavigationOptions> options =
        TvyRDMLUtil::ReadNavigationOptionByRDML(AFileName, APortTableOptions);
    // An empty file from a sibling is deleted as its options are read; it has no legs.
    std::vector<_DISTANCE_DATA> legs;
    // The legs are read with the options from the file where it has them, because the caller's
    // options have not been changed yet at this point.
    if (QFileInfo::exists(AFileName))
        legs = TvyRDMLUtil::GetDistanceArrayFromRDML(AFileName, *FPTDFile, *FPGNFile,
                                                     options ? options->PortTableOptions : APortTableOptions);
    // Each leg adds a place to the one the route starts from.
    const std::size_t places = legs.size() + 1;
    // Nine legs make ten places, so the number of legs must stay at least one below the limit.
    if (places > static_cast<std::size_t>(TvyDistanceService::kMaxRowCount))
        throw EmtException(
            QStringLiteral("Cannot load the route file.\r\nIt holds %1 ports; a port table holds at most %2.")
                .arg(places)
                .arg(TvyDistanceService::kMaxRowCount),
            mteElWarn);
    if (options)
        TvyRDMLUtil::CommitNavigationOptions(*options, APortTableOptions);
    // The stored sets belong to a service route and not to this file. With all slots empty,
    // IsExistDistanceResponse is false for every variant until the next successful request.
    for (std::unique_ptr<TDistanceData> &set : FDistanceResponseArray)
        set.reset();
    FDistanceList = std::move(legs);
}

bool TvyGetDistanceManager::IsExistDistanceResponse(TmtBypassSECAType AOption) const
{
    return FDistanceResponseArray[AOption] != nullptr;
}
