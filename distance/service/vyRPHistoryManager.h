#pragma once

// The user's routing-point substitutions: which routing point of a route the
// user replaced by which other one. One history serves the five port tables
// for the whole run; it is read from "RPHistory" of the program's key when
// the tables start and written back when it is freed at exit.
//
// Way-point ids are compared through the port data file: two ids name the
// same routing point when the file resolves both (directly or through its
// routing-point map) to records of one way point. An id the file does not
// resolve names no routing point, not even its own.

#include "mtCustomPTDFile.h"
#include "mtGenerics.h"
#include "mtTypes.h"
#include "vyTypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

using TvyRPHistoryList = ImtList<TvyrRPHistory>;

class TvyRPHistoryManager
{
public:
    TvyRPHistoryManager();
    // Saves the history when one was loaded; a failure is logged, never raised.
    ~TvyRPHistoryManager();

    TvyRPHistoryManager(const TvyRPHistoryManager &) = delete;
    TvyRPHistoryManager &operator=(const TvyRPHistoryManager &) = delete;

    // The program's one history, made on first use.
    static TvyRPHistoryManager &GetInstance();
    // Frees the program's history, which saves it; the next GetInstance makes a new one.
    static void FreeInstance();

    // Keeps the file and loads the history anew from the settings. A stored
    // value that cannot be read is logged; the pairs that can be read are kept.
    void Initialize(const TmtCustomPTDFile *APTDFile);

    // Drops every pair that names either routing point, then appends the new one.
    void AddRPHistory(std::int32_t ASourceWPID, std::int32_t ADestWPID);
    // The first pair equal to ARPHistory; none, nothing.
    void DeleteRPHistory(const TvyrRPHistory &ARPHistory);
    // Raises EArgumentOutOfRangeException outside the list.
    void DeleteRPHistory(int AIndex);

    // A new list with copies of all pairs, in order.
    std::shared_ptr<TvyRPHistoryList> RPHistoryList() const;
    // Replaces all pairs by copies of the given ones.
    void SetRPHistoryList(const TvyRPHistoryList &AValue);

    // The pairs, in history order, whose source lies on some leg of the route
    // that does not also hold their destination.
    std::shared_ptr<TvyRPHistoryList>
    GetExistRPHistoryList(const std::vector<_DISTANCE_DATA> &ADistanceDataArray) const;
    bool IsExistRP(std::int32_t AWPID, const std::vector<TmtrRoutingPoint> &ARoutingPointArray) const;
    bool CompareRPByWPID(std::int32_t AWPID1, std::int32_t AWPID2) const;

    // Writes the whole history into "RPHistory". A stored value that could
    // not be read whole is left as it was while the history is unchanged.
    void Save() const;

private:
    TvyRPHistoryList &List() const;
    void Load();
    void RemovePairsNaming(std::int32_t AWPID);
    void Changed() { FKeepStoredValue = false; }

    const TmtCustomPTDFile *FPTDFile = nullptr;
    std::shared_ptr<TvyRPHistoryList> FRPHistoryList;
    // The stored value held something the load skipped and the history has
    // not changed since, so saving would only lose that part.
    bool FKeepStoredValue = false;
};
