/*
 * Converts route legs and the cards of a card file into the ordered places of a port table, and
 * names the files a route is written to. Places are found by a shared principle: a port known to
 * the port data file wins, and otherwise the position or the area name stands in for it. Nothing
 * is kept between calls; the one lasting effect is that ReadQXMD deletes the card file it has
 * read.
 */
#include "vyRouteFiles.h"

#include "mtError.h"
#include "mtPTDFile.h"
#include "mtQBXType.h"
#include "mtSystemInfo.h"
#include "vyArrayUtils.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The place at one end of a route file's leg: the port of that name, else
// the position of the leg's first or last way point.
std::shared_ptr<IvyPortData> LegEnd(const TmtPTDFile &APTDFile, const QString &APortName,
                                    const std::vector<_WAYPOINT> &AWayPoints, bool AAtEnd)
{
    // The name is put in upper case for the lookup. A port found by name wins even when the way
    // points begin or end elsewhere.
    if (const PPTD_PORT port = APTDFile.GetPort(APortName.toUpper()))
        return std::make_shared<TvyPortData>(port);
    TvyrCoordinates where;
    // Stays at its default value when the leg has neither a known port nor way points, so every
    // leg end still yields a place.
    if (!AWayPoints.empty()) {
        const _WAYPOINT &point = AAtEnd ? AWayPoints.back() : AWayPoints.front();
        where.Longitude = point.Longitude;
        where.Latitude = point.Latitude;
    }
    return std::make_shared<TvyPortData>(where);
}

// A tonnage base card leads its matches; a cargo or time-charter base card
// follows them.
TmtQBXCardArray OrderedCards(const TmtQBXMatchingData &AData)
{
    const TmtQBXCardArray matched = AData.GetMatchedArray();
    // With base card B and matches M1 and M2, type 0 gives B, M1, M2 and any other type M1, M2, B.
    // The base card must exist, which ReadQXMD checks first.
    if (AData.GetBaseData()->GetCardType() == 0)
        return TvyArrayUtils::Insert(matched, 0, AData.GetBaseData());
    return TvyArrayUtils::Append(matched, AData.GetBaseData());
}

TmtQBXAreaArray CardAreas(const ImtQBXCard &ACard)
{
    if (const auto *tonnage = dynamic_cast<const TmtQBXTonnage *>(&ACard))
        return tonnage->GetOpenArea();
    if (const auto *cargo = dynamic_cast<const TmtQBXCargo *>(&ACard))
        return TvyArrayUtils::Concat(cargo->GetLoading(), cargo->GetDischarging());
    // A cast to a reference, so a card of any further type raises std::bad_cast here instead of
    // yielding a null pointer.
    const auto &charter = dynamic_cast<const TmtQBXTC &>(ACard);
    return TvyArrayUtils::Concat(charter.GetDelivery(), charter.GetRedelivery());
}

std::shared_ptr<IvyPortData> AreaEntry(const TmtPTDFile &APTDFile, const TmtrQBXArea &AArea)
{
    // A port area whose id the file does not know falls through to the area's name, so no area is
    // lost.
    if (AArea.AreaType == mteatPort)
        if (const PPTD_PORT port = APTDFile.GetPortByID(AArea.AreaID))
            return std::make_shared<TvyPortData>(port);
    return std::make_shared<TvyPortData>(AArea.AreaName);
}

// Marked as never returning, which lets callers go on as if the refused case could not occur.
[[noreturn]] void RefuseQBXData()
{
    throw EmtException(QStringLiteral("Cannot load QBX data.\r\nPlease try again."), mteElWarn);
}

// The ship-network file goes beside the route file it came from, with "E"
// before its ending; only the file's own name is changed, never a folder's.
QString ShipNetRDMLPath(const QString &ALoadedRDMLFile)
{
    static const QString kEnding = QStringLiteral(".rdml");
    // The search starts where the file name does, so a folder with the same ending is passed over:
    // in "C:/a.rdml/trip.rdml" the name starts at 10, the ending is found at 14, and the result is
    // "C:/a.rdml/tripE.rdml".
    const qsizetype nameStart = ALoadedRDMLFile.size() - QFileInfo(ALoadedRDMLFile).fileName().size();
    const qsizetype ending = ALoadedRDMLFile.indexOf(kEnding, nameStart, Qt::CaseInsensitive);
    // A name without the ending, an empty one included, comes back unchanged.
    if (ending < 0)
        return ALoadedRDMLFile;
    // Works on a copy, since replace changes its string in place. The new ending is in lower case
    // whatever the old one was, so "trip.RDML" gives "tripE.rdml".
    return QString(ALoadedRDMLFile).replace(ending, kEnding.size(), QStringLiteral("E.rdml"));
}

} // namespace

// Two legs A to B and B to C give A, B, C. The ToPort of a leg before the last is not looked at;
// the next leg's start stands for it. No legs give no places.
TvyRouteFiles::TPortDataArray TvyRouteFiles::PlacesOfLegs(const TmtPTDFile &APTDFile,
                                                          const std::vector<_DISTANCE_DATA> &ALegs)
{
    TPortDataArray places;
    for (const _DISTANCE_DATA &leg : ALegs)
        places.push_back(LegEnd(APTDFile, leg.FromPort, leg.WayPoints, false));
    if (!ALegs.empty())
        places.push_back(LegEnd(APTDFile, ALegs.back().ToPort, ALegs.back().WayPoints, true));
    return places;
}

std::optional<TvyRouteFiles::TPortDataArray> TvyRouteFiles::ReadQXMD(const QString &AFileName,
                                                                     const TmtPTDFile &APTDFile, std::size_t AMaxPlaces)
{
    TmtQBXMatchingData data;
    try {
        data.LoadFromFile(AFileName);
    } catch (const std::exception &) {
        // The file stays, so that the card can be opened again.
        RefuseQBXData();
    }
    // Deleted before the contents are judged, so a file without matches or with too many places is
    // gone as well; only a failed load leaves it in place.
    QFile::remove(AFileName);
    // Distinct from an empty result: matched cards that carry no areas give an empty array, not
    // nullopt.
    if (!data.GetBaseData() || data.GetMatchedArray().empty())
        return std::nullopt;
    TmtQBXAreaArray areas;
    for (const std::shared_ptr<ImtQBXCard> &card : OrderedCards(data))
        areas = TvyArrayUtils::Concat(areas, CardAreas(*card));
    // Exactly AMaxPlaces areas are still accepted; with a limit of 10, the eleventh refuses the
    // whole file and no shortened list is returned.
    if (areas.size() > AMaxPlaces)
        RefuseQBXData();
    TPortDataArray places;
    for (const TmtrQBXArea &area : areas)
        places.push_back(AreaEntry(APTDFile, area));
    return places;
}

QString TvyRouteFiles::RDMLPath(TvyeRDMLType ARDMLType, const QString &ALoadedRDMLFile)
{
    // The name is appended without a separator, so the folder text has to end with one.
    const auto temporary = [](const char *AName) { return TmtSystemInfo::GetUserTempDir() + QLatin1String(AName); };
    switch (ARDMLType) {
    case vyertNormal:
        return ShipNetRDMLPath(ALoadedRDMLFile);
    case vyertReckoner:
        return temporary("RDMLForRec3.rdmlerk");
    case vyertFixturedesk:
        return temporary("RDMLForFixturedesk.rdmlfxd");
    case vyertFixturedeskBusiness:
        return temporary("RDMLForFixturedeskBusiness.rdmlfxbd");
    // Gives an empty path; this file's name comes from ShipwatchRDMLPath.
    case vyertShipwatch:
        return {};
    }
    // Reached only by a value that none of the cases names.
    return {};
}

QString TvyRouteFiles::ShipwatchRDMLPath()
{
    return TmtSystemInfo::GetUserTempDir() + QStringLiteral("RDMLForShipwatch.rdmlswd");
}
