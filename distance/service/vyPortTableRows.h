#pragma once

// The rows of a port table, in table order, and what is read from them or
// done to all of them at once: the selected places, the legs, the names a
// re-request sends, and the legs of the service's route handed out to the
// rows they end at. Row i holds the leg from the place of the row before it.
// The rows send no codes; the distance service does, in its own order.

#include "mtGenerics.h"
#include "vyTypes.h"

#include <QStringList>

#include <memory>
#include <vector>

class TvyGetDistanceManager;

class TvyPortTableRows
{
public:
    using TPortItemArray = std::vector<std::shared_ptr<IvyPortTableItem>>;
    using TPortDataArray = std::vector<std::shared_ptr<IvyPortData>>;

    int Count() const { return FPortItemList.Count(); }
    std::shared_ptr<IvyPortTableItem> Row(int AIndex) const { return FPortItemList.Items(AIndex); }
    TPortItemArray Items() const { return FPortItemList.ToArray(); }
    auto begin() const { return FPortItemList.begin(); }
    auto end() const { return FPortItemList.end(); }

    void Add() { FPortItemList.Add(std::make_shared<TvyPortTableItem>()); }
    void Insert(int AIndex) { FPortItemList.Insert(AIndex, std::make_shared<TvyPortTableItem>()); }
    void Delete(int AIndex) { FPortItemList.Delete(AIndex); }
    void Move(int AIndex, int ANewIndex) { FPortItemList.Move(AIndex, ANewIndex); }
    void Clear() { FPortItemList.Clear(); }
    // The rows become these, in this order.
    void Assign(const TPortItemArray &ARows);

    // The row loses its leg, which no longer starts where it did; false
    // when the index lies outside the table or the row held none.
    bool ClearRowDistanceData(int AIndex);
    // Rows with an entry first, in their order, with their legs; empty rows after them.
    void Compact();
    // A row with an entry takes the table's default speed and weather factor.
    static void ApplyDefaults(IvyPortTableItem &ARow, const TvyPortTableOptions &AOptions);

    // The entries of the rows that have one, in row order.
    TPortDataArray SelectedPortArray() const;
    QStringList SelectedPortNameList() const;
    bool IsExistArea() const;
    // Row 0 has an entry and a departure time.
    bool ExistDeparture() const;
    // The legs of the rows that hold one, in row order.
    std::vector<_DISTANCE_DATA> DistanceDataArray() const;
    // The names a re-request sends: per row, the changed routing points of
    // its leg, then its entry's name.
    QStringList GetPortNameListWithRP() const;

    // Hands the manager's legs to the rows from row 1 on, up to the first
    // row without an entry: legs that end short of a row's place are joined
    // with the next ones, so a changed routing point between them stays on
    // the leg. Then the way points are numbered along the whole route.
    void AssignDistanceData(const TvyGetDistanceManager &AManager);
    // Seq 0, 1, 2... over the way points of every leg in row order.
    void RenumberWayPoints();

private:
    TmtList<std::shared_ptr<IvyPortTableItem>> FPortItemList;
};
