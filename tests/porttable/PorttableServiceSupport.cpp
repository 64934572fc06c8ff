/*
 * Builds port tables with a known route and reduces a table to a small value that tests can
 * compare. NewTable gives an empty table, FillRoute puts five ports and four legs on it, and
 * ViewOf captures rows, names and total distance. TableRecorder calls ViewOf at every code it
 * hears, so its views show the table during an operation, not just after it.
 */
#include "PorttableServiceSupport.h"

#include "vyOption.h"
#include "vyRPHistoryManager.h"

#include <ostream>

TableView ViewOf(const TvyDistanceService &AService)
{
    TableView view;
    for (const std::shared_ptr<IvyPortTableItem> &row : AService.PortItemArray())
        view.Entries << (row->IsExistPort() ? row->GetPortData()->GetName() : QString());
    view.Rows = static_cast<int>(view.Entries.size());
    if (AService.Total())
        view.Distance = AService.Total()->GetDistanceValue();
    return view;
}

void PrintTo(const TableView &AView, std::ostream *AStream)
{
    *AStream << AView.Rows << " rows [" << AView.Entries.join(QLatin1Char('|')).toStdString() << "] distance "
             << AView.Distance;
}

Codes TableRecorder::Take()
{
    Codes codes;
    // Swapping with an empty vector hands over the codes and leaves the recorder ready for the
    // next operation; the views are kept.
    codes.swap(FCodes);
    return codes;
}

PorttableServiceTest::PorttableServiceTest()
{
    // The option object lives for the whole run; each test starts from the
    // same ECA choices and unit.
    TvyOption &option = TvyOption::GetInstance();
    option.SetUseChinaLocalECA(false);
    option.SetSECARegulatedByEachCountry(true);
    option.SetDistanceUnit(vyeduNM);
    LoadInstalledAreas(FAreas);
}

PorttableServiceTest::~PorttableServiceTest()
{
    // Runs before the base class is torn down, so a history still held is freed while the test's
    // temporary settings and log exist.
    TvyRPHistoryManager::FreeInstance();
}

std::unique_ptr<TvyDistanceService> PorttableServiceTest::NewTable(int AIndex)
{
    auto service = std::make_unique<TvyDistanceService>();
    service->Initialize(AIndex, &InstalledPorts(), &FAreas);
    service->Clear();
    return service;
}

std::shared_ptr<IvyPortData> PorttableServiceTest::Port(const QString &AName)
{
    return std::make_shared<TvyPortData>(InstalledPort(AName));
}

void PorttableServiceTest::FillRoute(TvyDistanceService &AService)
{
    const QStringList names = {QStringLiteral("Rotterdam"), QStringLiteral("Antwerp"), QStringLiteral("Hamburg"),
                               QStringLiteral("Le Havre"), QStringLiteral("Felixstowe")};
    for (int row = 0; row < names.size(); ++row)
        AService.SetPort(row, Port(names[row]));
    // The array is a copy, but its pointers lead to the table's own rows. Legs come after all the
    // ports, because SetPort drops the legs touching its row.
    const TvyDistanceService::TPortItemArray rows = AService.PortItemArray();
    for (int row = 1; row < names.size(); ++row) {
        // A row carries the leg arriving at it, so row 0 gets none and the total is 4 x 288 =
        // 1152.
        _DISTANCE_DATA leg;
        leg.FromPort = names[row - 1];
        leg.ToPort = names[row];
        leg.Distance = 288;
        // Due north along the meridian, so that measuring again gives a length of its own.
        leg.WayPoints = {_WAYPOINT{0, names[row - 1], 3.0, 50.0, 0, QString()},
                         _WAYPOINT{0, names[row], 3.0, 51.0, 1, QString()}};
        rows[static_cast<std::size_t>(row)]->SetDistanceData(leg);
    }
    // The legs count in the totals from the next calculation on.
    AService.SetDeparture(0);
}
