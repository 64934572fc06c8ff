#include "AtlasSHPMapper.h"

#include "AtlasFileNames.h"
#include "AtlasObjects.h"
#include "SaveFile.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <immintrin.h>
#include <limits>
#include <vector>

namespace {

constexpr std::int32_t kFileCode = 9994;
constexpr std::int32_t kVersion = 1000;
constexpr std::int64_t kMainHeaderSize = 100;
constexpr std::int64_t kRecordHeaderSize = 8;
constexpr std::int64_t kBoxSize = 32;
constexpr std::int64_t kPointSize = 16;
constexpr std::uint16_t kMetaDataMagic = 259;
constexpr std::int64_t kMetaDataItemSize = 8;

enum TShapeType : std::int32_t { stPoint = 1, stPolyLine = 3, stPolygon = 5, stMultiPoint = 8 };

bool IsSupportedShapeType(std::int32_t AType)
{
    return AType == stPoint || AType == stPolyLine || AType == stPolygon || AType == stMultiPoint;
}

// DDToGlobeUnits rounds the exact product of the degrees and the units per
// degree. A plain double product is off by far less than 1e-6 units here, so
// wherever its fraction is not that close to one half it rounds the same way;
// only those rare near-ties take the exact (and much slower) path. Shapefiles
// hold hundreds of thousands of points, and this is most of their cost.
bool IsNearTie(double AFraction)
{
    return !(std::fabs(std::fabs(AFraction) - 0.5) > 1.0e-6);
}

std::int32_t ShapeGlobeUnits(double ADegrees)
{
    // Truncation and the fraction it leaves, rather than floor, which the
    // processors this is built for have no instruction for.
    const double units = ADegrees * kGlobeUnitsPerDegree;
    const auto whole = static_cast<std::int32_t>(units);
    const double fraction = units - whole;
    if (!IsNearTie(fraction))
        return whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0);
    return DDToGlobeUnits(ADegrees);
}

// A point is a position when its latitude lies within 90 degrees and its
// longitude within 360; NaN and infinities fail both comparisons.
bool IsShapePosition(double ALongitude, double ALatitude)
{
    return std::fabs(ALatitude) <= 90.0 && std::fabs(ALongitude) <= 360.0;
}

// The record's coordinates scaled into degrees: the file's value over the
// divisor, plus the shift.
struct TShapeScaling
{
    double DivisorX = 1.0;
    double DivisorY = 1.0;
    double ShiftX = 0.0;
    double ShiftY = 0.0;
};

double ReadLittleEndianDouble(const std::uint8_t *AAt)
{
    return qFromLittleEndian<double>(AAt);
}

// The conversion takes a point's coordinates side by side in vector
// registers, with no branch and no call. It rounds to nearest in the default
// rounding mode, which nothing in the program changes: away from ties that is
// the rounding of ShapeGlobeUnits. A batch is refused when it holds a value as
// close to a tie as ShapeGlobeUnits looks at, or a value outside the
// conversion's range (NaN and infinities fail the comparison; they convert to
// the processor's indefinite integer): the caller then converts it another way.
//
// The plain conversion (TWrap false) takes longitudes within 180 degrees,
// which need no wrap, and so spends the fewest instructions on the points of
// most files. The wrapping one takes every position (longitude within 360
// degrees) and wraps it; the latitude takes the longitude's wrap, which never
// changes a value within 90 degrees.
template <bool TWrap>
constexpr double kShapeLongitudeRange = TWrap ? 360.0 : 180.0;
constexpr double kShapeTieDistance = 0.5 - 1.0e-6;

// A batch's divisors and shifts, x in the low lane.
struct TShapeLanes
{
    __m128d Divisor;
    __m128d Shift;

    explicit TShapeLanes(const TShapeScaling &AScaling)
        : Divisor(_mm_set_pd(AScaling.DivisorY, AScaling.DivisorX)), Shift(_mm_set_pd(AScaling.ShiftY, AScaling.ShiftX))
    {}
};

__m128d ShapeMagnitude()
{
    return _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
}

template <bool TWrap>
__m128i WrappedShapeUnits(__m128i AUnits)
{
    if constexpr (!TWrap)
        return AUnits;
    const __m128i fullTurn = _mm_set1_epi32(kFullTurn);
    AUnits =
        _mm_sub_epi32(AUnits, _mm_and_si128(_mm_cmpgt_epi32(AUnits, _mm_set1_epi32(kLongitudeWrapBound)), fullTurn));
    return _mm_add_epi32(AUnits,
                         _mm_and_si128(_mm_cmplt_epi32(AUnits, _mm_set1_epi32(-kLongitudeWrapBound)), fullTurn));
}

// One point (x then y, a little-endian double each) into AItem's two values;
// all-ones lanes of ARefused where it is refused.
template <bool TDivide, bool TWrap>
void ConvertShapePoint(const std::uint8_t *APoint, const TShapeLanes &ALanes, __m128d &ARefused, std::int32_t *AItem)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the record's doubles are loaded as they lie");
    __m128d degrees = _mm_loadu_pd(reinterpret_cast<const double *>(APoint));
    if constexpr (TDivide)
        degrees = _mm_div_pd(degrees, ALanes.Divisor);
    degrees = _mm_add_pd(degrees, ALanes.Shift);
    const __m128d bounds = _mm_set_pd(90.0, kShapeLongitudeRange<TWrap>);
    const __m128d outside = _mm_cmpnle_pd(_mm_and_pd(degrees, ShapeMagnitude()), bounds);
    const __m128d units = _mm_mul_pd(degrees, _mm_set1_pd(kGlobeUnitsPerDegree));
    const __m128i rounded = _mm_cvtpd_epi32(units);
    const __m128d rest = _mm_and_pd(_mm_sub_pd(units, _mm_cvtepi32_pd(rounded)), ShapeMagnitude());
    ARefused = _mm_or_pd(ARefused, _mm_or_pd(outside, _mm_cmpge_pd(rest, _mm_set1_pd(kShapeTieDistance))));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(AItem), WrappedShapeUnits<TWrap>(rounded));
}

// The batch's lanes on the 256-bit registers of processors with AVX.
struct TShapeWideLanes
{
    __m256d Divisor;
    __m256d Shift;
};

// Two points, the steps of ConvertShapePoint.
template <bool TDivide, bool TWrap>
__attribute__((target("avx"), always_inline)) inline void
ConvertShapePair(const std::uint8_t *APair, const TShapeWideLanes &ALanes, __m256d &ARefused, std::int32_t *AItems)
{
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    __m256d degrees = _mm256_loadu_pd(reinterpret_cast<const double *>(APair));
    if constexpr (TDivide)
        degrees = _mm256_div_pd(degrees, ALanes.Divisor);
    degrees = _mm256_add_pd(degrees, ALanes.Shift);
    const __m256d bounds = _mm256_set_pd(90.0, kShapeLongitudeRange<TWrap>, 90.0, kShapeLongitudeRange<TWrap>);
    const __m256d outside = _mm256_cmp_pd(_mm256_and_pd(degrees, magnitude), bounds, _CMP_NLE_UQ);
    const __m256d units = _mm256_mul_pd(degrees, _mm256_set1_pd(kGlobeUnitsPerDegree));
    const __m128i rounded = _mm256_cvtpd_epi32(units);
    const __m256d rest = _mm256_and_pd(_mm256_sub_pd(units, _mm256_cvtepi32_pd(rounded)), magnitude);
    const __m256d nearTie = _mm256_cmp_pd(rest, _mm256_set1_pd(kShapeTieDistance), _CMP_GE_OQ);
    ARefused = _mm256_or_pd(ARefused, _mm256_or_pd(outside, nearTie));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(AItems), WrappedShapeUnits<TWrap>(rounded));
}

// How far ahead of the points being converted the file is fetched.
constexpr std::int64_t kShapePrefetchDistance = 1024;

// Pairs of points, four points a turn; an odd last point is left to
// ConvertShapePoint. Returns the points converted.
template <bool TDivide, bool TWrap>
__attribute__((target("avx"))) std::int32_t ConvertShapePairs(const std::uint8_t *APoints, std::int32_t ACount,
                                                              const TShapeLanes &ALanes, __m128d &ARefused,
                                                              std::int32_t *AItems)
{
    const TShapeWideLanes lanes{_mm256_broadcast_pd(&ALanes.Divisor), _mm256_broadcast_pd(&ALanes.Shift)};
    __m256d refused = _mm256_setzero_pd();
    std::int32_t i = 0;
    for (; i + 3 < ACount; i += 4) {
        const std::uint8_t *points = APoints + kPointSize * i;
        // One cache line a turn: the loop waits on the mapped file, and the
        // processor's own prefetch stops at each page.
        _mm_prefetch(reinterpret_cast<const char *>(points + kShapePrefetchDistance), _MM_HINT_T0);
        std::int32_t *items = AItems + 2 * static_cast<std::ptrdiff_t>(i);
        ConvertShapePair<TDivide, TWrap>(points, lanes, refused, items);
        ConvertShapePair<TDivide, TWrap>(points + 2 * kPointSize, lanes, refused, items + 4);
    }
    if (i + 1 < ACount) {
        ConvertShapePair<TDivide, TWrap>(APoints + kPointSize * i, lanes, refused,
                                         AItems + 2 * static_cast<std::ptrdiff_t>(i));
        i += 2;
    }
    ARefused = _mm_or_pd(ARefused, _mm_or_pd(_mm256_castpd256_pd128(refused), _mm256_extractf128_pd(refused, 1)));
    return i;
}

bool HasAVX()
{
    static const bool available = __builtin_cpu_supports("avx");
    return available;
}

// Converts ACount points into the packed items of a point store, as
// ShapeGlobeUnits and PointLL convert each one; false when the batch is
// refused (its items are then written but not all of them right).
template <bool TDivide, bool TWrap>
bool ConvertShapeBatch(const std::uint8_t *APoints, std::int32_t ACount, const TShapeScaling &AScaling,
                       std::int32_t *AItems, std::int32_t AStride)
{
    const TShapeLanes lanes(AScaling);
    __m128d refused = _mm_setzero_pd();
    std::int32_t i =
        AStride == 2 && HasAVX() ? ConvertShapePairs<TDivide, TWrap>(APoints, ACount, lanes, refused, AItems) : 0;
    for (; i < ACount; ++i) {
        std::int32_t *item = AItems + static_cast<std::ptrdiff_t>(AStride) * i;
        ConvertShapePoint<TDivide, TWrap>(APoints + kPointSize * i, lanes, refused, item);
        if (AStride == 3)
            item[2] = 0;
    }
    return _mm_movemask_pd(refused) == 0;
}

template <bool TWrap>
bool ConvertShapePoints(const std::uint8_t *APoints, std::int32_t ACount, const TShapeScaling &AScaling,
                        std::int32_t *AItems, std::int32_t AStride)
{
    // Most files are in degrees: no division then.
    if (AScaling.DivisorX == 1.0 && AScaling.DivisorY == 1.0)
        return ConvertShapeBatch<false, TWrap>(APoints, ACount, AScaling, AItems, AStride);
    return ConvertShapeBatch<true, TWrap>(APoints, ACount, AScaling, AItems, AStride);
}

[[maybe_unused]] const bool gRegistered = (RegisterAtlasSHPReader(), true);

} // namespace

// Reads one record of the mapped file, never past the record's end: every
// read is checked first, and a read that does not fit names the record.
class TSHPRecordCursor
{
public:
    TSHPRecordCursor(const std::uint8_t *AMemory, std::int64_t AStart, std::int64_t AEnd,
                     const TAtlasSHPReader &AReader)
        : FMemory(AMemory), FPosition(AStart), FStart(AStart), FEnd(AEnd), FReader(AReader)
    {}

    std::int64_t Left() const { return FEnd - FPosition; }
    // AWhat names the read: a literal, made into text only when the read
    // fails, since this runs several times for every record.
    void Require(std::int64_t ABytes, const char *AWhat) const
    {
        if (ABytes < 0 || ABytes > Left())
            TooShort(QString::fromLatin1(AWhat));
    }
    [[noreturn]] void TooShort(const QString &AWhat) const
    {
        throw EAtlasException(QStringLiteral("Invalid SHP file %1: the record at offset %2 is too short for %3")
                                  .arg(FReader.FileName(), QString::number(FStart), AWhat));
    }
    void Skip(std::int64_t ABytes, const char *AWhat)
    {
        Require(ABytes, AWhat);
        FPosition += ABytes;
    }
    std::int32_t Integer(const char *AWhat)
    {
        Require(4, AWhat);
        const std::int32_t value = qFromLittleEndian<std::int32_t>(FMemory + FPosition);
        FPosition += 4;
        return value;
    }
    // The next ABytes of the record, stepped over.
    const std::uint8_t *Take(std::int64_t ABytes, const char *AWhat)
    {
        Require(ABytes, AWhat);
        const std::uint8_t *at = FMemory + FPosition;
        FPosition += ABytes;
        return at;
    }
    // Unchecked: callers Require the points first.
    double Double()
    {
        const double value = qFromLittleEndian<double>(FMemory + FPosition);
        FPosition += 8;
        return value;
    }
    std::int64_t Start() const { return FStart; }

private:
    const std::uint8_t *FMemory;
    std::int64_t FPosition;
    std::int64_t FStart;
    std::int64_t FEnd;
    const TAtlasSHPReader &FReader;
};

void RegisterAtlasSHPReader()
{
    RegisterGlobeClass<TAtlasSHPReader, TAtlasObjectSource, TCustomAtlas4 *>(QStringLiteral("TAtlasSHPReader"));
}

TAtlasSHPReader::TAtlasSHPReader(TCustomAtlas4 *AParentGlobe) : TAtlasFileReader(AParentGlobe)
{}

TAtlasSHPReader::~TAtlasSHPReader()
{
    // Closing here, while this class still exists, releases the files.
    SetActive(false);
}

void TAtlasSHPReader::SetFileName(const QString &AFileName)
{
    const QString local = LocalPathOf(AFileName);
    TAtlasFileReader::SetFileName(local);
    if (!FileName().isEmpty() || local.trimmed().isEmpty())
        return;
    const QString found = FindFileIgnoringCase(local);
    if (!found.isEmpty())
        TAtlasFileReader::SetFileName(found);
}

void TAtlasSHPReader::SetLongXDivisor(double AValue)
{
    if (AValue == 0.0 || !std::isfinite(AValue))
        throw EAtlasException(QStringLiteral("TAtlasSHPReader: invalid LongXDivisor %1").arg(AValue));
    FLongXDivisor = AValue;
}

void TAtlasSHPReader::SetLatYDivisor(double AValue)
{
    if (AValue == 0.0 || !std::isfinite(AValue))
        throw EAtlasException(QStringLiteral("TAtlasSHPReader: invalid LatYDivisor %1").arg(AValue));
    FLatYDivisor = AValue;
}

void TAtlasSHPReader::SetTitleColumn(std::int32_t AValue)
{
    if (AValue == FTitleColumn)
        return;
    FTitleColumn = AValue;
    UnloadObjects();
}

void TAtlasSHPReader::Damaged(const QString &AWhat) const
{
    throw EAtlasException(QStringLiteral("Invalid SHP file %1: %2").arg(FileName(), AWhat));
}

bool TAtlasSHPReader::InternalOpen()
{
    const QString file = FileName();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    SetName(QFileInfo(file).fileName());
    try {
        bool indexed = ReadMetaDataCache();
        SHPStream = std::make_unique<TMemoryMapStream>(file);
        const QString dbf = FindCompanionFile(file, QStringLiteral("dbf"));
        if (!dbf.isEmpty())
            FDBF = std::make_unique<TAtlasDBFReader>(dbf);
        if (indexed && !IndexMatchesFiles()) {
            // A cache that does not fit the files it describes is stale.
            SetCount(0);
            FDataItems.clear();
            QFile::remove(MetaDataFilename(file));
            indexed = false;
        }
        if (!indexed) {
            MapDataFile(*SHPStream);
            SaveMetaData();
        }
    } catch (...) {
        ReleaseFiles();
        throw;
    }
    return TAtlasFileReader::InternalOpen();
}

bool TAtlasSHPReader::InternalClose()
{
    ReleaseFiles();
    return TAtlasFileReader::InternalClose();
}

void TAtlasSHPReader::ReleaseFiles()
{
    SetCount(0);
    FDataItems.clear();
    FDBF.reset();
    SHPStream.reset();
}

bool TAtlasSHPReader::ReadHeader(QIODevice &AStream)
{
    FDataItems.clear();
    FSkippedRecords = 0;
    FRecordsSeen = 0;
    if (SHPStream->Size() < kMainHeaderSize)
        Damaged(QStringLiteral("the file of %1 bytes is shorter than its 100-byte header").arg(SHPStream->Size()));
    const std::uint8_t *memory = SHPStream->Memory();
    if (qFromBigEndian<std::int32_t>(memory) != kFileCode)
        throw EAtlasException(QStringLiteral("Invalid SHP file ") + FileName());
    if (qFromLittleEndian<std::int32_t>(memory + 28) != kVersion)
        throw EAtlasException(QStringLiteral("Invalid SHP file version ") + FileName());
    AStream.seek(kMainHeaderSize);
    return true;
}

bool TAtlasSHPReader::MapNextObject(QIODevice &AStream, std::int32_t AIndex)
{
    const std::uint8_t *memory = SHPStream->Memory();
    const std::int64_t size = SHPStream->Size();
    std::int64_t position = AStream.pos();
    while (position < size) {
        if (size - position < kRecordHeaderSize + 4)
            Damaged(QStringLiteral("%1 bytes after the last record at offset %2").arg(size - position).arg(position));
        // The content length counts 16-bit words after the record header.
        const std::int64_t words = qFromBigEndian<std::int32_t>(memory + position + 4);
        const std::int64_t end = position + kRecordHeaderSize + 2 * words;
        if (words < 2 || end > size)
            Damaged(QStringLiteral("the record at offset %1 announces %2 bytes, the file ends after %3")
                        .arg(position)
                        .arg(2 * words)
                        .arg(size - position - kRecordHeaderSize));
        if (end > std::numeric_limits<std::int32_t>::max())
            Damaged(QStringLiteral("the record at offset %1 lies beyond 2 GB").arg(position));
        ++FRecordsSeen;
        const std::int32_t type = qFromLittleEndian<std::int32_t>(memory + position + kRecordHeaderSize);
        if (!IsSupportedShapeType(type)) {
            ++FSkippedRecords;
            position = end;
            continue;
        }
        if (static_cast<std::size_t>(AIndex) >= FDataItems.size())
            FDataItems.resize(static_cast<std::size_t>(AIndex) + 1);
        FDataItems[static_cast<std::size_t>(AIndex)] = {static_cast<std::int32_t>(position), FDBF ? FRecordsSeen : 0};
        AStream.seek(end);
        return true;
    }
    AStream.seek(size);
    return false;
}

TPointLL TAtlasSHPReader::ToPointLL(double AX, double AY) const
{
    // Most files are in degrees: no division then.
    const double longitude = (FLongXDivisor == 1.0 ? AX : AX / FLongXDivisor) + FLongXShift;
    const double latitude = (FLatYDivisor == 1.0 ? AY : AY / FLatYDivisor) + FLatYShift;
    if (!IsShapePosition(longitude, latitude))
        Damaged(QStringLiteral("the point (%1, %2) is no position").arg(AX).arg(AY));
    // PointLL wraps the longitude as DDToPointLL does.
    return PointLL(ShapeGlobeUnits(longitude), ShapeGlobeUnits(latitude));
}

void TAtlasSHPReader::ReadChain(const std::uint8_t *APoints, std::int32_t ACount, TPointStore &AChain) const
{
    std::int32_t *items = AChain.AllocatePoints(ACount);
    const TShapeScaling scaling{FLongXDivisor, FLatYDivisor, FLongXShift, FLatYShift};
    const std::int32_t stride = AChain.Stride();
    // A part with a longitude beyond 180 degrees is converted again with the
    // wrap; the rare parts that both refuse go point by point: the first
    // point that is no position is named, and near-ties take the exact
    // rounding.
    if (ConvertShapePoints<false>(APoints, ACount, scaling, items, stride)
        || ConvertShapePoints<true>(APoints, ACount, scaling, items, stride))
        return;
    for (std::int32_t i = 0; i < ACount; ++i) {
        const std::uint8_t *point = APoints + kPointSize * i;
        const TPointLL converted = ToPointLL(ReadLittleEndianDouble(point), ReadLittleEndianDouble(point + 8));
        std::int32_t *item = items + static_cast<std::ptrdiff_t>(stride) * i;
        item[0] = converted.iLongX;
        item[1] = converted.iLatY;
    }
}

void TAtlasSHPReader::ReadPoints(TSHPRecordCursor &ACursor, TGeoDataObject &AObject, bool AParts) const
{
    ACursor.Skip(kBoxSize, "its bounding box");
    const std::int32_t parts = AParts ? ACursor.Integer("its part count") : 1;
    const std::int32_t points = ACursor.Integer("its point count");
    if (parts < 0 || points < 0 || (parts == 0 && points > 0))
        Damaged(QStringLiteral("the record at offset %1 has %2 parts and %3 points")
                    .arg(ACursor.Start())
                    .arg(parts)
                    .arg(points));
    const std::int64_t startBytes = AParts ? 4 * static_cast<std::int64_t>(parts) : 0;
    const std::int64_t pointBytes = kPointSize * points;
    if (startBytes + pointBytes > ACursor.Left())
        ACursor.TooShort(QStringLiteral("%1 parts and %2 points").arg(parts).arg(points));
    const std::uint8_t *starts = AParts ? ACursor.Take(startBytes, "its part starts") : nullptr;
    const auto partStart = [&](std::int32_t APart) {
        if (APart >= parts)
            return points;
        return AParts ? qFromLittleEndian<std::int32_t>(starts + 4 * static_cast<std::ptrdiff_t>(APart)) : 0;
    };
    for (std::int32_t k = 0; k < parts; ++k) {
        const std::int32_t start = partStart(k);
        const std::int32_t previous = k == 0 ? 0 : partStart(k - 1);
        if ((k == 0 && start != 0) || start < previous || start > points)
            Damaged(QStringLiteral("part %1 of the record at offset %2 starts at point %3 of %4")
                        .arg(k)
                        .arg(ACursor.Start())
                        .arg(start)
                        .arg(points));
    }
    const std::uint8_t *coordinates = ACursor.Take(pointBytes, "its points");
    TChainStore &chains = AObject.Chains();
    chains.SetCount(parts);
    for (std::int32_t k = 0; k < parts; ++k) {
        const std::int32_t first = partStart(k);
        ReadChain(coordinates + kPointSize * first, partStart(k + 1) - first, chains.GetChain(k));
    }
}

std::unique_ptr<TAtlasObject> TAtlasSHPReader::LoadObject(std::int32_t AIndex, bool)
{
    if (SHPStream == nullptr || AIndex < 0 || static_cast<std::size_t>(AIndex) >= FDataItems.size())
        return nullptr;
    const TSHPDataItem &item = FDataItems[static_cast<std::size_t>(AIndex)];
    const std::uint8_t *memory = SHPStream->Memory();
    const std::int64_t size = SHPStream->Size();
    const std::int64_t start = item.FileOffset;
    if (start < kMainHeaderSize || size - start < kRecordHeaderSize + 4)
        Damaged(QStringLiteral("no record at offset %1").arg(start));
    const std::int64_t end =
        start + kRecordHeaderSize + 2 * std::int64_t{qFromBigEndian<std::int32_t>(memory + start + 4)};
    if (end > size || end < start + kRecordHeaderSize + 4)
        Damaged(QStringLiteral("the record at offset %1 does not fit the file").arg(start));
    if (FDBF)
        FDBF->SetRecordID(item.DBFRecord);

    TSHPRecordCursor cursor(memory, start + kRecordHeaderSize, end, *this);
    const std::int32_t type = cursor.Integer("its shape type");
    auto object = std::make_unique<TGeoDataObject>(this);
    switch (type) {
    case stPoint: {
        cursor.Require(kPointSize, "a point");
        const double x = cursor.Double();
        const double y = cursor.Double();
        object->SetCentroid(ToPointLL(x, y));
        break;
    }
    case stPolyLine:
    case stPolygon:
        ReadPoints(cursor, *object, true);
        object->SetClosed(type == stPolygon);
        break;
    case stMultiPoint:
        ReadPoints(cursor, *object, false);
        break;
    default:
        return nullptr;
    }
    if (FDBF) {
        object->SetTitle(FTitleColumn == -1 ? QStringLiteral("New Object") : FDBF->GetString(FTitleColumn));
        object->SetID(item.DBFRecord);
    }
    return object;
}

void TAtlasSHPReader::SaveMetaData()
{
    const QString name = MetaDataFilename(FileName());
    if (name.isEmpty() || QFileInfo::exists(name))
        return;
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    QBuffer &bytes = *buffer;
    TAtlasStreamWriter writer(std::move(buffer));
    writer.WriteWord(kMetaDataMagic);
    WriteMetaData(writer);
    writer.WriteDouble(FLongXDivisor);
    writer.WriteDouble(FLatYDivisor);
    writer.WriteDouble(FLongXShift);
    writer.WriteDouble(FLatYShift);
    writer.WriteInteger(FTitleColumn);
    writer.WriteInteger(Count());
    for (std::int32_t i = 0; i < Count(); ++i) {
        writer.WriteInteger(FDataItems[static_cast<std::size_t>(i)].FileOffset);
        writer.WriteInteger(FDataItems[static_cast<std::size_t>(i)].DBFRecord);
    }
    CommitMetaDataCache(name, bytes.data());
}

void TAtlasSHPReader::LoadMetaData()
{
    ReadMetaDataCache();
}

bool TAtlasSHPReader::ReadMetaDataCache()
{
    const QString name = MetaDataFilename(FileName());
    if (name.isEmpty() || !QFileInfo(name).isFile())
        return false;
    const QDateTime cacheTime = QFileInfo(name).lastModified();
    const QDateTime fileTime = QFileInfo(FileName()).lastModified();
    if (cacheTime.isValid() && fileTime.isValid() && cacheTime < fileTime)
        return false;
    const std::optional<QByteArray> contents = plat::ReadWhole(name);
    if (!contents)
        return false;
    QBuffer buffer;
    buffer.setData(*contents);
    buffer.open(QIODevice::ReadOnly);
    TAtlasStreamReader reader(buffer);
    try {
        if (reader.ReadWord() != kMetaDataMagic) {
            QFile::remove(name);
            return false;
        }
        ReadMetaData(reader);
        const double divisorX = static_cast<double>(reader.ReadDouble());
        const double divisorY = static_cast<double>(reader.ReadDouble());
        const double shiftX = static_cast<double>(reader.ReadDouble());
        const double shiftY = static_cast<double>(reader.ReadDouble());
        const std::int32_t titleColumn = reader.ReadInteger();
        const std::int32_t items = reader.ReadInteger();
        if (items != Count())
            throw EAtlasException(QStringLiteral("the index does not match the objects"));
        reader.RequireAvailable(items, kMetaDataItemSize, "index items");
        std::vector<TSHPDataItem> index(static_cast<std::size_t>(items));
        for (TSHPDataItem &item : index) {
            item.FileOffset = reader.ReadInteger();
            item.DBFRecord = reader.ReadInteger();
        }
        SetLongXDivisor(divisorX);
        SetLatYDivisor(divisorY);
        FLongXShift = shiftX;
        FLatYShift = shiftY;
        if (FTitleColumn == -1)
            FTitleColumn = titleColumn;
        FDataItems = std::move(index);
        FSkippedRecords = 0;
    } catch (const EAtlasException &) {
        // A damaged cache is rebuilt from the shapefile.
        SetCount(0);
        FDataItems.clear();
        QFile::remove(name);
        return false;
    }
    return true;
}

bool TAtlasSHPReader::IndexMatchesFiles() const
{
    const std::int64_t size = SHPStream->Size();
    const std::int32_t records = FDBF ? FDBF->RecordCount() : 0;
    for (const TSHPDataItem &item : FDataItems) {
        if (item.FileOffset < kMainHeaderSize || item.FileOffset > size - kRecordHeaderSize - 4)
            return false;
        if (FDBF ? (item.DBFRecord < 1 || item.DBFRecord > records) : item.DBFRecord != 0)
            return false;
    }
    return true;
}
