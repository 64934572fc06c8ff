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
    if (const auto own = FRPList.find(AWPID); own != FRPList.end())
        return own->second;
    const auto mapped = FRPMapList.find(AWPID);
    if (mapped == FRPMapList.end())
        return nullptr;
    const auto routingPoint = FRPList.find(mapped->second);
    return routingPoint == FRPList.end() ? nullptr : routingPoint->second;
}

bool TmtCustomPTDFile::IsRoutingPoint(qint32 AWPID) const
{
    if (const auto mapped = FRPMapList.find(AWPID); mapped != FRPMapList.end())
        return FRPList.contains(mapped->second);
    return FRPList.contains(AWPID);
}

std::vector<PPTD_PORT> TmtCustomPTDFile::GetTurnRoutingPoints(const QString &ARoutingPointName) const
{
    std::vector<PPTD_PORT> result;
    const PPTD_PORT routingPoint = FindName(ARoutingPointName);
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
    FPortList.clear();
    FPortNameList.Clear();
    FRPList.clear();
    FRPMapList.clear();
    FRPTurnList.clear();
    FRecords.clear();
    FRecords.shrink_to_fit();
}

void TmtCustomPTDFile::AdoptRecords(std::vector<_PTD_PORT> &&ARecords)
{
    FRecords = std::move(ARecords);
    FPortList.reserve(FRecords.size());
    FPortNameList.Reserve(FRecords.size());
}

void TmtCustomPTDFile::ListRecord(PPTD_PORT APort)
{
    // A copy: the packed record's fields are not aligned for references.
    const qint32 wpid = APort->WPID;
    if (APort->NameType == kPTDNameTypeRoutingPoint)
        FRPList.emplace(wpid, APort);
    FPortList.emplace(wpid, APort);
    FPortNameList.Append(PTDText(APort->Name).toUpper(), APort);
}

void TmtCustomPTDFile::FinishNameList()
{
    FPortNameList.Sort();
}

bool TmtCustomPTDFile::ListRPMapPair(const TmtPTDPair &APair)
{
    return FRPMapList.emplace(APair.Second, APair.First).second;
}

void TmtCustomPTDFile::ListTurnPair(const TmtPTDPair &APair)
{
    FRPTurnList.push_back(APair);
}

PPTD_PORT TmtCustomPTDFile::FindWPID(qint32 AWPID) const
{
    const auto found = FPortList.find(AWPID);
    return found == FPortList.end() ? nullptr : found->second;
}
