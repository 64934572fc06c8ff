#pragma once

// A port table on the installed port data and area files, with an observer
// that keeps every code it hears together with what the table looked like
// at that moment.

#include "PorttableTestSupport.h"

#include "InstalledAreas.h"

#include "mtPGNFile.h"
#include "vyDistanceService.h"
#include "vyObserver.h"

#include <QStringList>

#include <memory>
#include <vector>

using Codes = std::vector<TvyeSubjectState>;

// What an observer saw of the table.
struct TableView
{
    int Rows = 0;
    QStringList Entries; // one name per row, empty for a row without entry
    double Distance = -1; // the totals' distance, -1 without totals

    friend bool operator==(const TableView &, const TableView &) = default;
};

TableView ViewOf(const TvyDistanceService &AService);
void PrintTo(const TableView &AView, std::ostream *AStream);

class TableRecorder : public IvyObserver
{
public:
    explicit TableRecorder(const TvyDistanceService &AService) : FService(AService) {}

    void UpdateState(TvyeSubjectState AState) override
    {
        FCodes.push_back(AState);
        FViews.push_back(ViewOf(FService));
    }
    // The codes heard so far, and forgets them.
    Codes Take();
    const std::vector<TableView> &Views() const { return FViews; }

private:
    const TvyDistanceService &FService;
    Codes FCodes;
    std::vector<TableView> FViews;
};

class PorttableServiceTest : public PorttableTest
{
protected:
    PorttableServiceTest();
    ~PorttableServiceTest() override;

    // A table of the given number, initialised and cleared.
    std::unique_ptr<TvyDistanceService> NewTable(int AIndex = 0);
    static std::shared_ptr<IvyPortData> Port(const QString &AName);
    // Ports in rows 0 to 4 and a leg of 288 nautical miles on rows 1 to 4;
    // row 5 stays empty.
    void FillRoute(TvyDistanceService &AService);

    TmtPGNFile FAreas;
};
