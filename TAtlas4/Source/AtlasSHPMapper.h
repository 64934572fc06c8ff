#pragma once

// The object source of an ESRI shapefile. Activation maps the .SHP into
// memory and indexes it once (file offset and attribute record per shape),
// or takes the index from the source's metadata cache; objects are then
// built from the mapped file whenever a layer needs them, titled from the
// .DBF table of the same name.
//
// Only points (1), polylines (3), polygons (5) and multipoints (8) are read.
// A record of any other type (null shapes, the Z and M types) is stepped over
// and counted. Every count, offset and length the file announces is checked
// against the file before it is used: a damaged file raises EAtlasException
// naming the file and the fault, and the source stays inactive and empty.

#include "AtlasDBFReader.h"
#include "AtlasMMStream.h"
#include "AtlasObjectSource.h"
#include "AtlasObjects.h"

#include <memory>
#include <vector>

// One shape of the index: where its record starts in the .SHP and its record
// number in the .DBF (0 without a .DBF).
struct TSHPDataItem
{
    std::int32_t FileOffset = 0;
    std::int32_t DBFRecord = 0;
};

class TAtlasSHPReader : public TAtlasFileReader
{
public:
    explicit TAtlasSHPReader(TCustomAtlas4 *AParentGlobe);
    ~TAtlasSHPReader() override;

    QString ClassName() const override { return QStringLiteral("TAtlasSHPReader"); }

    // Backslashes are read as folder separators, and a name whose case does
    // not match the file on disk still finds it.
    void SetFileName(const QString &AFileName) override;

    double LongXDivisor() const { return FLongXDivisor; }
    // A divisor must be a finite number other than 0: EAtlasException otherwise.
    void SetLongXDivisor(double AValue);
    double LatYDivisor() const { return FLatYDivisor; }
    void SetLatYDivisor(double AValue);
    double LongXShift() const { return FLongXShift; }
    void SetLongXShift(double AValue) { FLongXShift = AValue; }
    double LatYShift() const { return FLatYShift; }
    void SetLatYShift(double AValue) { FLatYShift = AValue; }
    std::int32_t TitleColumn() const { return FTitleColumn; }
    // A change unloads every loaded object so that it loads with its new title.
    void SetTitleColumn(std::int32_t AValue);

    // Records of unsupported shape types stepped over by the last indexing.
    std::int32_t SkippedRecords() const { return FSkippedRecords; }
    const TAtlasDBFReader *DBF() const { return FDBF.get(); }

    void SaveMetaData() override;
    void LoadMetaData() override;

protected:
    bool InternalOpen() override;
    bool InternalClose() override;
    bool ReadHeader(QIODevice &AStream) override;
    bool MapNextObject(QIODevice &AStream, std::int32_t AIndex) override;
    std::unique_ptr<TAtlasObject> LoadObject(std::int32_t AIndex, bool ANewObject) override;

private:
    [[noreturn]] void Damaged(const QString &AWhat) const;
    bool ReadMetaDataCache();
    bool IndexMatchesFiles() const;
    void ReleaseFiles();
    void ReadPoints(class TSHPRecordCursor &ACursor, TGeoDataObject &AObject, bool AParts) const;
    void ReadChain(const std::uint8_t *APoints, std::int32_t ACount, TPointStore &AChain) const;
    TPointLL ToPointLL(double AX, double AY) const;

    double FLongXDivisor = 1.0;
    double FLatYDivisor = 1.0;
    double FLongXShift = 0.0;
    double FLatYShift = 0.0;
    std::int32_t FTitleColumn = -1;
    std::vector<TSHPDataItem> FDataItems;
    std::unique_ptr<TAtlasDBFReader> FDBF;
    std::unique_ptr<TMemoryMapStream> SHPStream;
    std::int32_t FSkippedRecords = 0;
    // Records passed by the indexing so far, skipped ones included: the .DBF
    // holds one row per record, whatever its shape type.
    std::int32_t FRecordsSeen = 0;
};

// Enters the shapefile reader in the class registry as an object source made
// for a map.
void RegisterAtlasSHPReader();
