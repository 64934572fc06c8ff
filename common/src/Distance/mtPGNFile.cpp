/*
 * Builds area polygon files from a source and loads them back, keeping the decoded areas and up to
 * three ECA lists side by side. A load decodes the whole file into FPolyDatas, then copies the
 * leading polygons into the fixed slots of the one list its load type selects. The lists hold
 * pointers to those slots, so they outlast UnLoad. Lookups join the lists filled by earlier loads
 * and never read a file themselves.
 */
#include "mtPGNFile.h"

#include "mtAreaSource.h"

#include <algorithm>
#include <stdexcept>

TmtPGNFile::TmtPGNFile() = default;

TmtPGNFile::~TmtPGNFile() = default;

bool TmtPGNFile::CreateFile(const QString &ASourcePath, const QString &AFileName, bool AOverwrite)
{
    if (KeepsExistingFile(AFileName, AOverwrite))
        return false;
    DoCreateStatus(QStringLiteral("Reading \"%1\".").arg(ASourcePath));
    std::vector<TPolyData> areas = ReadAreaSource(ASourcePath);
    if (FDataClass != 0)
        std::erase_if(areas, [this](const TPolyData &AArea) { return AArea.ClassNo != FDataClass; });
    DoCreateStatus(QStringLiteral("Writing %1 polygons to \"%2\".").arg(areas.size()).arg(AFileName));
    areafile::WriteFile(AFileName, areas);
    DoCreateFileCompleted();
    return true;
}

// kIMOAndLocalECA matches no branch, so a combined lookup needs separate loads of type 2 and type
// 3 on the same object first.
bool TmtPGNFile::LoadFromFile(const QString &AFileName, quint8 ALoadType, bool AUseChinaLocalECA)
{
    // Reading comes before UnLoad, so a file that cannot be read leaves the loaded polygons alone.
    const QByteArray bytes = ReadFileBytes(AFileName);
    UnLoad();
    SetFileName(AFileName);
    FPolyDatas = areafile::DecodeFile(AFileName, bytes);

    if (ALoadType == kIMOECA)
        FillList(FSECASlots, FSECAArrayList);
    else if (ALoadType == kLocalECA && AUseChinaLocalECA)
        FillList(FChinaLocalECASlots, FChinaLocalECAArrayList);
    else if (ALoadType == kLocalECA)
        FillList(FLocalECASlots, FLocalECAArrayList);
    DoLoaded();
    return true;
}

bool TmtPGNFile::LoadFromFile(const QString &AFileName, bool)
{
    return LoadFromFile(AFileName, quint8(0), false);
}

void TmtPGNFile::UnLoad()
{
    FPolyDatas.clear();
}

TPolyData TmtPGNFile::GetPolyData(int AIndex) const
{
    if (AIndex < 0 || AIndex >= PolyDataCount())
        throw std::out_of_range("TmtPGNFile::GetPolyData: index out of range");
    return FPolyDatas[static_cast<std::size_t>(AIndex)];
}

template <std::size_t N>
void TmtPGNFile::FillList(std::array<TGeoPolygon, N> &ASlots, TmtPolygonList &AList)
{
    AList.clear();
    // All N slots are emptied, not just those refilled. With 12 polygons and 15 slots, min(15, 12)
    // = 12 entries are listed and the last three slots stay empty instead of keeping an earlier
    // load's points.
    for (TGeoPolygon &slot : ASlots)
        slot.clear();
    const std::size_t count = std::min(N, FPolyDatas.size());
    for (std::size_t i = 0; i < count; ++i) {
        ASlots[i] = FPolyDatas[i].Polygon;
        AList.push_back({QString::number(ASlots[i].size()), &ASlots[i]});
    }
}

const TmtPolygonList &TmtPGNFile::GetSECAArrayList()
{
    // The result is rebuilt on each call, so a reference from an earlier call sees the new
    // content.
    GetSECAArrayListByType(FSECAType, FResultSECAArrayList, FUseChinaLocalECA);
    return FResultSECAArrayList;
}

void TmtPGNFile::GetSECAArrayListByType(quint8 AType, TmtPolygonList &AList, bool AUseChinaLocalECA) const
{
    AList.clear();
    const auto append = [&AList](const TmtPolygonList &AFrom) {
        AList.insert(AList.end(), AFrom.begin(), AFrom.end());
    };
    if (AType == kIMOECA || AType == kIMOAndLocalECA)
        append(FSECAArrayList);
    if (AType == kLocalECA || AType == kIMOAndLocalECA) {
        append(FLocalECAArrayList);
        if (AUseChinaLocalECA)
            append(FChinaLocalECAArrayList);
    }
}
