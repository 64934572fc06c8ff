/*
 * Builds the content of a port data file from a folder of CSV tables. Ports with their alternative
 * names are read first, then routing points; both passes fill one TPortSource, which also collects
 * the way point ids they meet. The groups are then sorted by priority and flattened into records.
 * The two pair tables are checked against the collected ids, so they can be read only after both
 * record tables. A value that fails a check throws and ends the whole read, so the caller gets no
 * partial content.
 */
#include "mtPortSource.h"

#include "CsvTable.h"
#include "DelphiNumerics.h"
#include "mtDataErrors.h"

#include <QDir>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

const QString kRoutingPointsCode = QStringLiteral("RP");

// One row of a source table, for reading its fields with messages that say where.
class TSourceRow
{
public:
    TSourceRow(const TCsvTable &ATable, int ARow) : FTable(ATable), FRow(ARow) {}

    const QString &Text(const QString &AColumn) const { return FTable.Field(FRow, AColumn); }

    // Parses as 64 bits before the range test, so 3000000000 is reported as out of range instead
    // of wrapping; an empty text fails the parse. The bounds must themselves fit a qint32, or the
    // final cast would cut the value.
    qint32 Int(const QString &AColumn, qint64 AMin, qint64 AMax) const
    {
        bool ok = false;
        const qint64 value = Text(AColumn).trimmed().toLongLong(&ok);
        if (!ok || value < AMin || value > AMax)
            Fail(AColumn, QStringLiteral("an integer from %1 to %2").arg(AMin).arg(AMax));
        return static_cast<qint32>(value);
    }

    double Float(const QString &AColumn, double AMin, double AMax) const
    {
        const std::optional<double> value = delphi::TryStrToFloat(Text(AColumn));
        if (!value || *value < AMin || *value > AMax)
            Fail(AColumn, QStringLiteral("a number from %1 to %2").arg(AMin).arg(AMax));
        return *value;
    }

    template <std::size_t N>
    void SetText(char (&AField)[N], const QString &AColumn, std::size_t AMaxBytes = N) const
    {
        SetValue(AField, Text(AColumn), AColumn, AMaxBytes);
    }

    // Writes a value that need not come from the row, such as a constant. N is the size of the
    // target array; AMaxBytes can set a lower limit, as the callers do with 2 for the country
    // code.
    template <std::size_t N>
    void SetValue(char (&AField)[N], const QString &AValue, const QString &AColumn, std::size_t AMaxBytes = N) const
    {
        if (!PTDSetText(AField, AValue, AMaxBytes))
            Fail(AColumn, QStringLiteral("a text of at most %1 bytes in the ANSI code page").arg(AMaxBytes));
    }

    [[noreturn]] void Fail(const QString &AColumn, const QString &AExpected) const
    {
        // The three texts go in with one arg call, which replaces them in a single pass, so a cell
        // that holds "%5" is printed as it stands and not filled in again.
        throw EmtDataError(QStringLiteral("%1, line %2: the %3 \"%4\" is not %5.")
                               .arg(FTable.Name())
                               .arg(FTable.LineOf(FRow))
                               .arg(AColumn, Text(AColumn), AExpected));
    }

private:
    // Held by reference, so a row must not outlive its table.
    const TCsvTable &FTable;
    int FRow;
};

// Records that stay together in the file: a port with its alternative names,
// or one routing point.
struct TRecordGroup
{
    // Sort key of the whole group, copied from its first record, so alternative names move
    // together with their port.
    qint32 Priority = 0;
    // The front record is the port or routing point itself; alternative names are copied from it
    // and appended behind it.
    std::vector<_PTD_PORT> Records;
};

TCsvTable Table(const QDir &AFolder, const char *AName, const QStringList &AColumns)
{
    return TCsvTable::Read(AFolder.filePath(QLatin1String(AName)), AColumns);
}

// Fills the fields that ports and routing points read from columns of the same name. The bounds
// are inclusive: a time_gap of 14 passes and 14.5 fails.
void SetPosition(_PTD_PORT &ARecord, const TSourceRow &ARow)
{
    ARecord.Latitude = ARow.Float(QStringLiteral("latitude"), -90.0, 90.0);
    ARecord.Longitude = ARow.Float(QStringLiteral("longitude"), -180.0, 180.0);
    ARecord.TimeZone = ARow.Float(QStringLiteral("time_gap"), -12.0, 14.0);
    ARecord.Priority = ARow.Int(QStringLiteral("class"), 0, std::numeric_limits<qint32>::max());
}

_PTD_PORT PortRecord(const TSourceRow &ARow)
{
    _PTD_PORT record{};
    record.ID = ARow.Int(QStringLiteral("id"), 1, std::numeric_limits<qint32>::max());
    record.WPID = ARow.Int(QStringLiteral("wpid"), 1, std::numeric_limits<qint32>::max());
    ARow.SetText(record.Name, QStringLiteral("name"));
    ARow.SetText(record.CountryName, QStringLiteral("country_name"));
    ARow.SetText(record.UNCODE, QStringLiteral("un_code"));
    ARow.SetText(record.HXCODE, QStringLiteral("hx_code"));
    ARow.SetText(record.CountryCode2, QStringLiteral("country_code"), 2);
    SetPosition(record, ARow);
    record.NameType = kPTDNameTypePort;
    ARow.SetText(record.Remark, QStringLiteral("remark"));
    return record;
}

_PTD_PORT RoutingPointRecord(const TSourceRow &ARow)
{
    _PTD_PORT record{};
    // The routing point table has no id column, so ID is not set here and keeps what the empty
    // braces gave it.
    record.WPID = ARow.Int(QStringLiteral("wpid"), 1, std::numeric_limits<qint32>::max());
    ARow.SetText(record.Name, QStringLiteral("name"));
    ARow.SetValue(record.CountryName, QLatin1String(kPTDRoutingPointsCountry), QStringLiteral("country_name"));
    ARow.SetText(record.HXCODE, QStringLiteral("hx_code"));
    ARow.SetValue(record.CountryCode2, kRoutingPointsCode, QStringLiteral("country_code"), 2);
    SetPosition(record, ARow);
    record.NameType = kPTDNameTypeRoutingPoint;
    ARow.SetText(record.Remark, QStringLiteral("remark"));
    return record;
}

struct TPortSource
{
    std::vector<TRecordGroup> Groups;
    QStringList EuEtsNames;
    std::unordered_set<qint32> RoutingPoints;
    // Way point ids of ports and routing points alike, so it includes RoutingPoints. Records that
    // share an id leave one entry, which is not an error.
    std::unordered_set<qint32> Places;
};

// Reads all ports before the aliases, so an alias can refer to a port in whatever row it stands.
// Group indexes stay valid throughout because Groups is only appended to here and sorted later.
void ReadPorts(const QDir &AFolder, TPortSource &ASource)
{
    const TCsvTable ports = Table(AFolder, "ports.csv",
                                  {"id", "wpid", "name", "country_name", "country_code", "un_code", "hx_code",
                                   "latitude", "longitude", "time_gap", "class", "eu_ets", "remark"});
    const TCsvTable aliases = Table(AFolder, "aliases.csv", {"name", "port_id"});

    std::unordered_map<qint32, std::size_t> groupOfPort;
    // One flag per group, at the same index as in ASource.Groups. That match needs Groups to be
    // empty on entry, so this must run before ReadRoutingPoints.
    std::vector<bool> euEts;
    for (int row = 0; row < ports.RowCount(); ++row) {
        const TSourceRow source(ports, row);
        const _PTD_PORT record = PortRecord(source);
        // The size before the push is the index the new group will get: the first port maps to 0.
        // The emplace fails on an id that is already there, which catches duplicates.
        if (!groupOfPort.emplace(qint32{record.ID}, ASource.Groups.size()).second)
            source.Fail(QStringLiteral("id"), QStringLiteral("unique"));
        ASource.Groups.push_back({record.Priority, {record}});
        ASource.Places.insert(qint32{record.WPID});
        euEts.push_back(source.Int(QStringLiteral("eu_ets"), 0, 1) == 1);
    }
    for (int row = 0; row < aliases.RowCount(); ++row) {
        const TSourceRow source(aliases, row);
        const auto group =
            groupOfPort.find(source.Int(QStringLiteral("port_id"), 1, std::numeric_limits<qint32>::max()));
        if (group == groupOfPort.end())
            source.Fail(QStringLiteral("port_id"), QStringLiteral("the id of a port in ports.csv"));
        // Starts from a copy of the port, so the alternative name shares its ids, codes, position
        // and priority; only the name and its type change.
        _PTD_PORT record = ASource.Groups[group->second].Records.front();
        source.SetText(record.Name, QStringLiteral("name"));
        record.NameType = kPTDNameTypeAlternative;
        ASource.Groups[group->second].Records.push_back(record);
    }
    // Runs after the alias pass so that marked ports bring their alternative names, and before the
    // sort by priority, so the list follows the order of ports.csv.
    for (std::size_t i = 0; i < ASource.Groups.size(); ++i) {
        if (!euEts[i])
            continue;
        for (const _PTD_PORT &record : ASource.Groups[i].Records)
            ASource.EuEtsNames.append(PTDText(record.Name));
    }
}

void ReadRoutingPoints(const QDir &AFolder, TPortSource &ASource)
{
    const TCsvTable points = Table(AFolder, "routing_points.csv",
                                   {"wpid", "name", "hx_code", "latitude", "longitude", "time_gap", "class", "remark"});
    for (int row = 0; row < points.RowCount(); ++row) {
        const _PTD_PORT record = RoutingPointRecord(TSourceRow(points, row));
        ASource.Groups.push_back({record.Priority, {record}});
        ASource.RoutingPoints.insert(qint32{record.WPID});
        ASource.Places.insert(qint32{record.WPID});
    }
}

// Keeps the pairs in row order. The first id must belong to a routing point; the second is checked
// against APlaces, or only for its range if APlaces is null.
std::vector<TmtPTDPair> ReadPairs(const QDir &AFolder, const char *AName, const QString &ASecondColumn,
                                  const std::unordered_set<qint32> &ARoutingPoints,
                                  const std::unordered_set<qint32> *APlaces)
{
    const QString first = QStringLiteral("rp_wpid");
    const TCsvTable table = Table(AFolder, AName, {first, ASecondColumn});
    std::vector<TmtPTDPair> pairs;
    for (int row = 0; row < table.RowCount(); ++row) {
        const TSourceRow source(table, row);
        const TmtPTDPair pair{source.Int(first, 1, std::numeric_limits<qint32>::max()),
                              source.Int(ASecondColumn, 1, std::numeric_limits<qint32>::max())};
        if (!ARoutingPoints.contains(pair.First))
            source.Fail(first, QStringLiteral("the wpid of a routing point"));
        if (APlaces && !APlaces->contains(pair.Second))
            source.Fail(ASecondColumn, QStringLiteral("the wpid of a port or routing point"));
        pairs.push_back(pair);
    }
    return pairs;
}

} // namespace

ptdfile::TmtPTDContent ReadPortSource(const QString &AFolder)
{
    const QDir folder(AFolder);
    TPortSource source;
    ReadPorts(folder, source);
    ReadRoutingPoints(folder, source);

    // The sort must be stable, because order within one priority comes only from the order of
    // appending: port A (1), port B (3) and point C (3) become B, C, A.
    std::stable_sort(
        source.Groups.begin(), source.Groups.end(),
        [](const TRecordGroup &ALeft, const TRecordGroup &ARight) { return ALeft.Priority > ARight.Priority; });

    ptdfile::TmtPTDContent content;
    for (const TRecordGroup &group : source.Groups)
        content.Ports.insert(content.Ports.end(), group.Records.begin(), group.Records.end());
    // No places are passed, so map_wpid may name a way point that is in neither record table,
    // while turn_wpid below must be a known one.
    content.RPMap =
        ReadPairs(folder, "routing_point_map.csv", QStringLiteral("map_wpid"), source.RoutingPoints, nullptr);
    content.TurnPairs =
        ReadPairs(folder, "turn_pairs.csv", QStringLiteral("turn_wpid"), source.RoutingPoints, &source.Places);
    content.JsonTail = ptdfile::EncodeEuEtsTail(source.EuEtsNames);
    return content;
}
