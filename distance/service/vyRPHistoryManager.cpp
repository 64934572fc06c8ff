/*
 * Keeps the ordered source and destination pairs in memory, filled from a JSON text in the
 * settings by Initialize and written back by Save, at the latest in the destructor. Every access
 * to the pairs goes through List, which raises until Initialize has run. Each edit ends in
 * Changed, which clears FKeepStoredValue; while that flag is set, Save writes nothing, so a stored
 * value that was only partly understood is not overwritten. Questions about routing points compare
 * ids through the port data file given to Initialize, not as bare numbers.
 */
#include "vyRPHistoryManager.h"

#include "DelphiNumerics.h"
#include "Registry.h"
#include "krLog.h"
#include "vyRegUtils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

const QString kLogName = QStringLiteral("TvyRPHistoryManager");
const QString kValueName = QStringLiteral("RPHistory");

// A member written as a string of decimal digits or as a JSON number.
std::optional<std::int32_t> ReadWPID(const nlohmann::json &AObject, const char *AName)
{
    const auto member = AObject.find(AName);
    if (member == AObject.end())
        return std::nullopt;
    // Tested before is_number_integer, which is also true for unsigned numbers. Read as int64, a
    // value above that type's range would wrap and could pass the check below.
    if (member->is_number_unsigned()) {
        const auto value = member->get<std::uint64_t>();
        // The range is checked before the cast, which would otherwise turn 4294967297 into id 1.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    if (member->is_number_integer()) {
        const auto value = member->get<std::int64_t>();
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    if (!member->is_string())
        return std::nullopt;
    // Text that is no number makes StrToInt raise; caught here, it costs only this element and
    // does not end the whole load.
    try {
        return delphi::StrToInt(QString::fromStdString(member->get<std::string>()));
    } catch (const delphi::EConvertError &) {
        return std::nullopt;
    }
}

std::optional<TvyrRPHistory> ReadPair(const nlohmann::json &AElement)
{
    if (!AElement.is_object())
        return std::nullopt;
    const auto source = ReadWPID(AElement, "SourceWPID");
    const auto dest = ReadWPID(AElement, "DestWPID");
    if (!source || !dest)
        return std::nullopt;
    return TvyrRPHistory{*source, *dest};
}

// A pair 12, 34 becomes [{"SourceWPID":"12","DestWPID":"34"}]. The ids are written as strings, one
// of the two forms ReadWPID takes, and ordered_json keeps the source first where plain json would
// sort the names. An empty list gives "[]", which loads again as an empty history.
QString HistoryText(const TvyRPHistoryList &AList)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const TvyrRPHistory &pair : AList) {
        nlohmann::ordered_json element;
        element["SourceWPID"] = std::to_string(pair.SourceWPID);
        element["DestWPID"] = std::to_string(pair.DestWPID);
        array.push_back(std::move(element));
    }
    return QString::fromStdString(array.dump());
}

std::unique_ptr<TvyRPHistoryManager> &Instance()
{
    static std::unique_ptr<TvyRPHistoryManager> instance;
    return instance;
}

} // namespace

TvyRPHistoryManager::TvyRPHistoryManager() = default;

TvyRPHistoryManager::~TvyRPHistoryManager()
{
    // Without a list there is nothing to save, and Save would raise from List and log an error for
    // a history that was never loaded.
    if (!FRPHistoryList)
        return;
    // An exception leaving a destructor ends the program, so it has to stop here.
    try {
        Save();
    } catch (const std::exception &AException) {
        TkrLog::Error(AException, QStringLiteral("The routing-point history could not be saved"), kLogName);
    }
}

TvyRPHistoryManager &TvyRPHistoryManager::GetInstance()
{
    std::unique_ptr<TvyRPHistoryManager> &instance = Instance();
    if (!instance)
        instance = std::make_unique<TvyRPHistoryManager>();
    return *instance;
}

void TvyRPHistoryManager::FreeInstance()
{
    Instance().reset();
}

// Starts over with a new list and does not save the former one, so edits made since the last Save
// are gone. The flag is reset before Load because Load only ever sets it. Only the pointer to the
// file is kept, so the file must outlive its use here.
void TvyRPHistoryManager::Initialize(const TmtCustomPTDFile *APTDFile)
{
    FPTDFile = APTDFile;
    FRPHistoryList = std::make_shared<TmtList<TvyrRPHistory>>();
    FKeepStoredValue = false;
    Load();
}

// Hands out a changeable list even from const methods, since the constness of the manager does not
// reach through the shared pointer.
TvyRPHistoryList &TvyRPHistoryManager::List() const
{
    if (!FRPHistoryList)
        throw std::logic_error("the routing-point history is used before Initialize");
    return *FRPHistoryList;
}

void TvyRPHistoryManager::Load()
{
    QString text;
    try {
        text = TvyRegUtils::GetString(kValueName, QString(), DistanceRegistryKey());
    } catch (const plat::ERegistryException &AException) {
        // The list is still empty here; without the flag the save at exit would replace the unread
        // value by "[]".
        FKeepStoredValue = true;
        TkrLog::Warn(AException, QStringLiteral("RPHistory cannot be read; the routing-point history starts empty"),
                     kLogName);
        return;
    }
    if (text.isEmpty())
        return;
    // With exceptions turned off, malformed text gives a discarded value, which is no array
    // either, so the next test covers both broken text and JSON of another shape.
    const nlohmann::json stored = nlohmann::json::parse(text.toStdString(), nullptr, false);
    if (!stored.is_array()) {
        FKeepStoredValue = true;
        TkrLog::Warn(QStringLiteral("RPHistory is not a JSON array; the routing-point history starts empty"), kLogName);
        return;
    }
    for (std::size_t index = 0; index < stored.size(); ++index) {
        const auto pair = ReadPair(stored[index]);
        if (pair) {
            FRPHistoryList->Add(*pair);
            continue;
        }
        // One bad element protects the whole stored text. Of three elements with a bad second, two
        // are in the list, yet Save writes nothing until an edit; the first save after an edit
        // drops the bad one for good.
        FKeepStoredValue = true;
        TkrLog::Warn(QStringLiteral("RPHistory element %d is not a pair of way-point ids; it is skipped"),
                     {static_cast<int>(index)}, kLogName);
    }
}

void TvyRPHistoryManager::Save() const
{
    if (FKeepStoredValue)
        return;
    TvyRegUtils::SetString(kValueName, HistoryText(List()), DistanceRegistryKey());
}

// Two different ids can be equal here when they resolve to records with the same WPID. Without a
// port data file nothing matches, so RemovePairsNaming removes nothing and IsExistRP is false for
// every array.
bool TvyRPHistoryManager::CompareRPByWPID(std::int32_t AWPID1, std::int32_t AWPID2) const
{
    if (!FPTDFile)
        return false;
    const PPTD_PORT first = FPTDFile->GetRoutingPoint(AWPID1);
    const PPTD_PORT second = FPTDFile->GetRoutingPoint(AWPID2);
    if (!first || !second)
        return false;
    const qint32 firstWPID = first->WPID;
    const qint32 secondWPID = second->WPID;
    return firstWPID == secondWPID;
}

bool TvyRPHistoryManager::IsExistRP(std::int32_t AWPID, const std::vector<TmtrRoutingPoint> &ARoutingPointArray) const
{
    return std::any_of(ARoutingPointArray.begin(), ARoutingPointArray.end(),
                       [&](const TmtrRoutingPoint &APoint) { return CompareRPByWPID(AWPID, APoint.WayPoint.ID); });
}

void TvyRPHistoryManager::RemovePairsNaming(std::int32_t AWPID)
{
    TvyRPHistoryList &list = List();
    // Runs backwards because a deletion moves the later pairs down by one; those were already
    // visited, so none is skipped.
    for (int index = list.Count() - 1; index >= 0; --index) {
        const TvyrRPHistory pair = list.Items(index);
        if (CompareRPByWPID(pair.SourceWPID, AWPID) || CompareRPByWPID(pair.DestWPID, AWPID))
            list.Delete(index);
    }
}

// Both removals come before the append, or they would take out the new pair as well. With 10, 20
// in the history, adding 20, 30 drops the old pair because it names 20 and leaves only 20, 30,
// provided the file resolves 20.
void TvyRPHistoryManager::AddRPHistory(std::int32_t ASourceWPID, std::int32_t ADestWPID)
{
    RemovePairsNaming(ASourceWPID);
    RemovePairsNaming(ADestWPID);
    List().Add(TvyrRPHistory{ASourceWPID, ADestWPID});
    Changed();
}

// When no pair matches, Changed is not called, so a protected stored value stays protected.
void TvyRPHistoryManager::DeleteRPHistory(const TvyrRPHistory &ARPHistory)
{
    TvyRPHistoryList &list = List();
    for (int index = 0; index < list.Count(); ++index) {
        if (list.Items(index).IsSame(ARPHistory)) {
            list.Delete(index);
            Changed();
            return;
        }
    }
}

void TvyRPHistoryManager::DeleteRPHistory(int AIndex)
{
    // An index outside the list raises here, before Changed, and leaves both the list and the flag
    // as they were.
    List().Delete(AIndex);
    Changed();
}

std::shared_ptr<TvyRPHistoryList> TvyRPHistoryManager::RPHistoryList() const
{
    return List().Clone();
}

// Counts as an edit even when the pairs given equal the present ones, so the next Save overwrites
// the stored value.
void TvyRPHistoryManager::SetRPHistoryList(const TvyRPHistoryList &AValue)
{
    // Copied first: the list given may be this history's own.
    const std::vector<TvyrRPHistory> pairs = AValue.ToArray();
    TvyRPHistoryList &list = List();
    list.Clear();
    list.AddRange(pairs);
    Changed();
}

std::shared_ptr<TvyRPHistoryList>
TvyRPHistoryManager::GetExistRPHistoryList(const std::vector<_DISTANCE_DATA> &ADistanceDataArray) const
{
    auto result = std::make_shared<TmtList<TvyrRPHistory>>();
    for (const TvyrRPHistory &pair : List()) {
        // Both conditions must hold on the same leg. For the pair 10, 20 a leg with both points
        // does not count, but a second leg with 10 alone makes the pair apply.
        const bool applies =
            std::any_of(ADistanceDataArray.begin(), ADistanceDataArray.end(), [&](const _DISTANCE_DATA &ALeg) {
                return IsExistRP(pair.SourceWPID, ALeg.RoutingPointArray)
                       && !IsExistRP(pair.DestWPID, ALeg.RoutingPointArray);
            });
        if (applies)
            result->Add(pair);
    }
    return result;
}
