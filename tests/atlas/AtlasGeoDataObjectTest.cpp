/*
 * Checks how geo data objects hold a centroid or chains of points, answer hit tests and survive
 * being written and read back. Record and ReadRecord take an object through its binary form in
 * memory, and the round-trip tests compare the result with the object that was written. Objects
 * constructed with a source as parent belong to that source, so the tests never delete them; those
 * with a null parent live on the stack or in a unique_ptr.
 */
#include "AtlasObjectSource.h"
#include "AtlasObjects.h"
#include "AtlasTestGlobe.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kDegree = kGlobeUnitsPerDegree;
constexpr std::int32_t kMinute = kGlobeUnitsPerMinute;

QByteArray Record(TAtlasObject &AObject)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    // The writer takes over the buffer, so this pointer is the way back to the bytes. It is valid
    // only while the writer lives, which is until the return value has been made.
    QBuffer *raw = buffer.get();
    TAtlasStreamWriter writer(std::move(buffer));
    AObject.WriteProperties(writer);
    return raw->data();
}

void ReadRecord(TAtlasObject &AObject, QByteArray ABytes)
{
    // ABytes is passed by value because QBuffer needs a modifiable array to point at.
    QBuffer in(&ABytes);
    in.open(QIODevice::ReadOnly);
    TAtlasStreamReader reader(in);
    AObject.ReadProperties(reader);
    // Leftover bytes mean that reader and writer disagree on the record's length, which comparing
    // fields alone could miss.
    if (!in.atEnd())
        throw EAtlasException(QStringLiteral("record not read to its end"));
}

void AddPoints(TPointStore &AStore, std::initializer_list<TPointLL> APoints)
{
    for (const TPointLL &point : APoints)
        AStore.Add(point);
}

TEST(AtlasObjectsGeoData, AnObjectWithoutChainsIsAPointAtItsCentroid)
{
    TTestGlobe globe;
    TAtlasObjectSource source(&globe);
    auto *mark = new TGeoDataObject(&source);
    mark->SetCentroid(PointLL(3 * kDegree, 4 * kDegree));
    EXPECT_EQ(mark->GetObjectMER(), MER(3 * kDegree, 4 * kDegree, 0, 0));
    // The third argument is a tolerance: offsets of 50 lie within 100, an offset of 150 does not.
    EXPECT_TRUE(mark->LLInObject(PointLL(3 * kDegree + 50, 4 * kDegree - 50), 100));
    EXPECT_FALSE(mark->LLInObject(PointLL(3 * kDegree + 150, 4 * kDegree), 100));
    EXPECT_EQ(mark->PrintableClassName(), QStringLiteral("TGeoDataObject"));
}

TEST(AtlasObjectsGeoData, SettingTheCentroidMovesTheGeometry)
{
    TTestGlobe globe;
    TAtlasObjectSource source(&globe);
    auto *square = new TGeoDataObject(&source);
    AddPoints(square->Chains().GetChain(0),
              {PointLL(0, 0), PointLL(2 * kDegree, 0), PointLL(2 * kDegree, 2 * kDegree), PointLL(0, 2 * kDegree)});
    const TPointLL centroid = square->GetCentroid();
    EXPECT_NEAR(centroid.iLongX, kDegree, 1);
    EXPECT_NEAR(centroid.iLatY, kDegree, 1);
    EXPECT_EQ(square->GetObjectMER(), MER(0, 0, 2 * kDegree, 2 * kDegree));
    // The whole chain shifts by the change in centroid: 10 degrees east and 5 south take corner 2
    // from (2, 2) to (12, -3) and the rectangle's origin from (0, 0) to (10, -5), its size
    // unchanged.
    square->SetCentroid(PointLL(centroid.iLongX + 10 * kDegree, centroid.iLatY - 5 * kDegree));
    EXPECT_EQ(square->Chains().GetChain(0).GetLL(2), PointLL(12 * kDegree, -3 * kDegree));
    EXPECT_EQ(square->GetCentroid(), PointLL(centroid.iLongX + 10 * kDegree, centroid.iLatY - 5 * kDegree));
    EXPECT_EQ(square->GetObjectMER(), MER(10 * kDegree, -5 * kDegree, 2 * kDegree, 2 * kDegree));
}

TEST(AtlasObjectsGeoData, HitTestsPolygonsInsideAndPolylinesAlong)
{
    TTestGlobe globe;
    TAtlasObjectSource source(&globe);
    auto *area = new TGeoDataObject(&source);
    AddPoints(area->Chains().GetChain(0),
              {PointLL(0, 0), PointLL(kDegree, 0), PointLL(kDegree, kDegree), PointLL(0, kDegree)});
    // An open chain is only its line, and the centre is half a degree away from it; closing the
    // object makes the interior count. The point 10 units above the bottom edge is within 100 of
    // the line, so it hits either way.
    EXPECT_FALSE(area->LLInObject(PointLL(kDegree / 2, kDegree / 2), 0));
    area->SetClosed(true);
    EXPECT_TRUE(area->LLInObject(PointLL(kDegree / 2, kDegree / 2), 0));
    EXPECT_TRUE(area->LLInObject(PointLL(kDegree / 2, 10), 100));
    area->SetClosed(false);
    EXPECT_TRUE(area->LLInObject(PointLL(kDegree / 2, 10), 100));
}

TEST(AtlasObjectsGeoData, RecordsRoundTripEveryGeometry)
{
    TTestGlobe globe;
    TAtlasObjectSource source(&globe);
    TGeoDataObject original(nullptr);
    original.SetTitle(QStringLiteral("Strait"));
    original.SetID(77);
    original.SetGUID(QStringLiteral("{A}"));
    original.SetZoomMin(10);
    original.SetZoomMax(20);
    original.SetPresenterID(-3);
    original.SetClosed(true);
    AddPoints(original.Chains().GetChain(0),
              {PointLL(kMinute, kMinute), PointLL(2 * kMinute, 3 * kMinute), PointLL(3 * kMinute, 3 * kMinute)});
    // GetChain creates the chain it is asked for, so chain 1 is written empty and must come back
    // empty rather than be dropped.
    original.Chains().GetChain(1);
    AddPoints(original.Chains().GetChain(2), {PointLL(5, 6), PointLL(7000000, 8), PointLL(7000001, 9)});
    original.Chains().GetChain(3).SetStoreHeight(true);
    AddPoints(original.Chains().GetChain(3), {PointLLH(1, 2, 3), PointLLH(4, 5, 6)});
    const QByteArray bytes = Record(original);
    // Compared after writing and without the kChainFlags bits. Both zoom limits share one flag,
    // and having several chains adds ofMultiRing.
    EXPECT_EQ(original.ObjectFlags & ~kChainFlags,
              TAtlasObjectFlags(ofTitle) | ofID | ofGUID | ofZoomMinMax | ofClosed | ofMultiRing);

    TGeoDataObject copy(nullptr);
    ReadRecord(copy, bytes);
    EXPECT_EQ(copy.Title(), QStringLiteral("Strait"));
    EXPECT_EQ(copy.ID(), 77);
    EXPECT_EQ(copy.GUID(), QStringLiteral("{A}"));
    EXPECT_EQ(copy.ZoomMin(), 10);
    EXPECT_EQ(copy.ZoomMax(), 20);
    EXPECT_EQ(copy.PresenterID(), -3);
    EXPECT_TRUE(copy.Closed());
    ASSERT_EQ(copy.Chains().Count(), 4);
    for (std::int32_t chain = 0; chain < 4; ++chain) {
        const TPointStore &expected = original.Chains().GetChain(chain);
        const TPointStore &read = copy.Chains().GetChain(chain);
        ASSERT_EQ(read.Count(), expected.Count()) << chain;
        for (std::int32_t i = 0; i < read.Count(); ++i)
            EXPECT_EQ(read.GetLL(i), expected.GetLL(i)) << chain << ":" << i;
    }
    EXPECT_TRUE(copy.Chains().GetChain(0).Flags().testFlag(ps16Bit));
    EXPECT_TRUE(copy.Chains().GetChain(3).StoreHeight());
    EXPECT_EQ(copy.GetCentroid(), original.GetCentroid());

    // Each proper prefix, from no bytes to one short of the whole, must throw rather than pass as
    // a complete record.
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        TGeoDataObject truncated(nullptr);
        EXPECT_THROW(ReadRecord(truncated, bytes.left(size)), EAtlasException) << size;
    }
}

TEST(AtlasObjectsGeoData, APointRecordIsItsFlagsPresenterAndCentroid)
{
    TGeoDataObject mark(nullptr);
    mark.SetCentroid(PointLL(123, -456));
    mark.SetPresenterID(2);
    const QByteArray bytes = Record(mark);
    // The length is given because the literal contains zero bytes; without it the array would end
    // after the first byte.
    EXPECT_EQ(bytes, QByteArray("\x20\x00\x02\x00\x7b\x00\x00\x00\x38\xfe\xff\xff", 12));
    TGeoDataObject copy(nullptr);
    ReadRecord(copy, bytes);
    EXPECT_EQ(copy.Chains().Count(), 0);
    EXPECT_EQ(copy.GetCentroid(), PointLL(123, -456));
    EXPECT_EQ(copy.ObjectFlags, TAtlasObjectFlags(ofSingle));
}

TEST(AtlasObjectsGeoData, ClonesAndRegisteredNamesMakeGeoDataObjects)
{
    TTestGlobe globe;
    TAtlasObjectSource source(&globe);
    RegisterAtlasObjectClasses();
    std::unique_ptr<TAtlasObject> made =
        CreateGlobeObject<TAtlasObject, TAtlasObjectSource *>(QStringLiteral("TGeoDataObject"), nullptr);
    auto *geo = dynamic_cast<TGeoDataObject *>(made.get());
    ASSERT_NE(geo, nullptr);
    AddPoints(geo->Chains().GetChain(0), {PointLL(1, 1), PointLL(2, 2)});
    geo->SetTitle(QStringLiteral("line"));
    geo->SetParent(&source);
    // The source owns the object once it is the parent, so the unique_ptr must let go or both
    // would free it.
    made.release();
    // The clone joins the original's source, which then counts two, and has points of its own:
    // changing its chain leaves the original at (2, 2).
    auto *copy = dynamic_cast<TGeoDataObject *>(geo->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(source.Count(), 2);
    EXPECT_EQ(copy->Title(), QStringLiteral("line"));
    EXPECT_EQ(copy->Chains().GetChain(0).GetLL(1), PointLL(2, 2));
    copy->Chains().GetChain(0).PutLL(1, PointLL(3, 3));
    EXPECT_EQ(geo->Chains().GetChain(0).GetLL(1), PointLL(2, 2));
    EXPECT_GT(copy->ObjectInstanceSize(), static_cast<std::int64_t>(sizeof(TGeoDataObject)));
    EXPECT_TRUE(IsGlobeClassRegistered(QStringLiteral("TBitmapObject")));
}

} // namespace
