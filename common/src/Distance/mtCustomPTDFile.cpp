/*
 * Keeps lookup lists over the records of one load and answers queries by name order, way point and
 * turn. Records are adopted first, then listed one by one, and the name list is sorted last; map
 * and turn pairs go to lists of their own. The lists hold plain pointers into FRecords, so they
 * are usable only while those records stay in place.
 */
#include "mtCustomPTDFile.h"

TmtCustomPTDFile::TmtCustomPTDFile() = default;

TmtCustomPTDFile::~TmtCustomPTDFile() = default;

PPTD_PORT TmtCustomPTDFile::GetPortByIndex(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FPortNameList.Count())
        return nullptr;
    return FPortNameList.Objects(AIndex);
}

PPTD_PORT TmtCustomPTDFile::GetRoutingPoint(qint32 AWPID) const
{
    if (const PPTD_PORT *own = FRPList.Find(AWPID))
        return *own;
    // The map is keyed by the way point: the pair {900, 17} is stored as 17 to 900, so a query for
    // 17 returns the routing point listed under 900.
    const qint32 *mapped = FRPMapList.Find(AWPID);
    if (mapped == nullptr)
        return nullptr;
    const PPTD_PORT *routingPoint = FRPList.Find(*mapped);
    return routingPoint == nullptr ? nullptr : *routingPoint;
}

bool TmtCustomPTDFile::IsRoutingPoint(qint32 AWPID) const
{
    if (const qint32 *mapped = FRPMapList.Find(AWPID))
        return FRPList.Contains(*mapped);
    return FRPList.Contains(AWPID);
}

std::vector<PPTD_PORT> TmtCustomPTDFile::GetTurnRoutingPoints(const QString &ARoutingPointName) const
{
    std::vector<PPTD_PORT> result;
    const PPTD_PORT routingPoint = FindName(ARoutingPointName);
    // An unknown name gives 0 and so an empty result, as does a record whose WPID is not positive.
    const qint32 wpid = routingPoint ? routingPoint->WPID : 0;
    if (wpid <= 0)
        return result;
    for (const TmtPTDPair &pair : FRPTurnList) {
        if (pair.First != wpid)
            continue;
        if (const PPTD_PORT place = FindWPID(pair.Second))
            result.push_back(place);
    }
    return result;
}

void TmtCustomPTDFile::UnLoad()
{
    // The lists are emptied before the records, since their pointers would dangle once the bytes
    // are freed.
    FPortList.Clear();
    FPortNameList.Clear();
    FRPList.Clear();
    FRPMapList.Clear();
    FRPTurnList.clear();
    FRecords = TmtPTDRecords();
}

void TmtCustomPTDFile::AdoptRecords(TmtPTDRecords &&ARecords)
{
    FRecords = std::move(ARecords);
    FPortList.Reserve(FRecords.size());
    FPortNameList.Reserve(FRecords.size());
}

void TmtCustomPTDFile::ListRecord(PPTD_PORT APort)
{
    // A copy: the packed record's fields are not aligned for references.
    const qint32 wpid = APort->WPID;
    if (APort->NameType == kPTDNameTypeRoutingPoint)
        FRPList.Add(wpid, APort);
    FPortList.Add(wpid, APort);
    FPortNameList.AppendUpperCased(PTDText(APort->Name), APort);
}

void TmtCustomPTDFile::FinishNameList()
{
    FPortNameList.Sort();
}

bool TmtCustomPTDFile::ListRPMapPair(const TmtPTDPair &APair)
{
    return FRPMapList.Add(APair.Second, APair.First);
}

void TmtCustomPTDFile::ListTurnPair(const TmtPTDPair &APair)
{
    FRPTurnList.push_back(APair);
}

PPTD_PORT TmtCustomPTDFile::FindWPID(qint32 AWPID) const
{
    const PPTD_PORT *found = FPortList.Find(AWPID);
    return found == nullptr ? nullptr : *found;
}
