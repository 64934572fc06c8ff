#pragma once

// An area polygon file (".pgn": emission control areas, local and China local
// ECAs, piracy, war-risk and navigating-limit areas) read whole into memory,
// with the three ECA polygon lists that the distance calculation and the SECA
// port index read.

#include "mtAreaFile.h"
#include "mtDataFile.h"
#include "mtPolygonList.h"

#include <array>
#include <vector>

using TPolyData = TmtAreaRecord;

class TmtPGNFile : public TmtDataFile
{
public:
    // Load types and ECA types.
    static constexpr quint8 kIMOECA = 2;
    static constexpr quint8 kLocalECA = 3;
    static constexpr quint8 kIMOAndLocalECA = 4;

    static constexpr std::size_t kSECASlots = 15;
    static constexpr std::size_t kLocalECASlots = 9;
    static constexpr std::size_t kChinaLocalECASlots = 6;

    TmtPGNFile();
    ~TmtPGNFile() override;

    // Builds a .pgn file from its source; with DataClass set, only the areas
    // of that class go into the file.
    bool CreateFile(const QString &ASourcePath, const QString &AFileName, bool AOverwrite) override;

    // Reads the file, then the load type fills one ECA list: 2 the IMO list
    // from the first 15 polygons; 3 the local list from the first 9, or with
    // AUseChinaLocalECA the China local list from the first 6; other types
    // fill none. A load refills its list from empty, so a second load of the
    // same kind replaces the first.
    // A missing file raises "Cannot open file "<name>". " and changes nothing;
    // a file that does not decode raises and leaves no polygons loaded, with
    // the ECA lists as they were.
    bool LoadFromFile(const QString &AFileName, quint8 ALoadType, bool AUseChinaLocalECA);
    // The base operation: reads the polygons and fills no ECA list. The RC4
    // container is read whatever AAES256Encrypt says.
    bool LoadFromFile(const QString &AFileName, bool AAES256Encrypt) override;
    // A load type given without the China flag would quietly become the flag above.
    bool LoadFromFile(const QString &AFileName, int ALoadType) = delete;
    // Empties the polygons; the ECA lists stay.
    void UnLoad() override;

    const std::vector<TPolyData> &PolyDatas() const { return FPolyDatas; }
    int PolyDataCount() const { return static_cast<int>(FPolyDatas.size()); }
    // Raises std::out_of_range outside 0 .. PolyDataCount() - 1.
    TPolyData GetPolyData(int AIndex) const;

    // The lists that SECAType names: 2 IMO, 3 local, 4 IMO then local; after
    // the local list the China local list when UseChinaLocalECA is set; any
    // other type gives an empty list. The list is the component's own.
    const TmtPolygonList &GetSECAArrayList();
    // The same combination by AType into the caller's list, emptied first.
    void GetSECAArrayListByType(quint8 AType, TmtPolygonList &AList, bool AUseChinaLocalECA) const;

    quint8 SECAType() const { return FSECAType; }
    void SetSECAType(quint8 AValue) { FSECAType = AValue; }
    bool UseChinaLocalECA() const { return FUseChinaLocalECA; }
    void SetUseChinaLocalECA(bool AValue) { FUseChinaLocalECA = AValue; }
    int DataClass() const { return FDataClass; }
    void SetDataClass(int AValue) { FDataClass = AValue; }

private:
    template <std::size_t N>
    void FillList(std::array<TGeoPolygon, N> &ASlots, TmtPolygonList &AList);

    std::vector<TPolyData> FPolyDatas;
    // The lists refer to these slots, which live as long as the component.
    std::array<TGeoPolygon, kSECASlots> FSECASlots;
    std::array<TGeoPolygon, kLocalECASlots> FLocalECASlots;
    std::array<TGeoPolygon, kChinaLocalECASlots> FChinaLocalECASlots;
    TmtPolygonList FSECAArrayList;
    TmtPolygonList FLocalECAArrayList;
    TmtPolygonList FChinaLocalECAArrayList;
    TmtPolygonList FResultSECAArrayList;
    quint8 FSECAType = 0;
    bool FUseChinaLocalECA = false;
    int FDataClass = 0;
};
