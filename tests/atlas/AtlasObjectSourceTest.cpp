/*
 * Checks the object source, an indexed list of map objects with their rectangle, state and
 * presenter, and the file reader built on it, which loads objects from a stream. Objects join a
 * source by being constructed with it or through SetParent, and leave it by being deleted or
 * through Delete, which hands them back. The test layers and globe record what they are told, and
 * the tests compare those records. For the file reader, TestFile writes a file in memory, mapping
 * indexes it, and GetObject reads a record again after an unload.
 */
#include "AtlasObjectSource.h"
#include "AtlasObjects.h"
#include "AtlasTestGlobe.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr std::int32_t kDegree = kGlobeUnitsPerDegree;

// Objects that record how often a source counted them in the cache.
class TPlainObject : public TAtlasObject
{
public:
    using TAtlasObject::TAtlasObject;
};

TEST(AtlasObjectsSource, AnObjectCreatedInASourceJoinsItAndLeavesItWhenFreed)
{
    TTestGlobe globe;
    TTestLayer layer;
    // Declared after the globe and the layer so that it is destroyed before them; its destructor
    // still notifies both.
    TAtlasObjectSource source(&globe);
    source.Subscribe(&layer);
    source.Subscribe(&layer);
    EXPECT_EQ(source.SubscriberCount(), 1);
    auto *first = new TPlainObject(&source);
    auto *second = new TPlainObject(&source);
    auto *third = new TPlainObject(&source);
    EXPECT_EQ(source.Count(), 3);
    EXPECT_EQ(second->Index(), 1);
    EXPECT_EQ(second->Parent(), &source);
    EXPECT_EQ(layer.CountOf(TObjectSourceNotification::osnAdd), 3);
    EXPECT_EQ(second->MRU, 2);
    EXPECT_TRUE(source.Modified());
    EXPECT_GE(source.Capacity(), 255);

    // Deleting an object takes it out of its source and the ones behind it move down, so an index
    // holds only until an earlier object is removed.
    delete second;
    EXPECT_EQ(source.Count(), 2);
    EXPECT_EQ(third->Index(), 1);
    EXPECT_EQ(&source.GetObject(1), third);
    EXPECT_EQ(layer.CountOf(TObjectSourceNotification::osnDelete), 1);

    // Delete passes ownership to the caller, and the object loses its index and parent. Since
    // taken keeps it alive, first can be passed again below, where an object that is no longer a
    // member yields null.
    std::unique_ptr<TAtlasObject> taken = source.Delete(first);
    ASSERT_EQ(taken.get(), first);
    EXPECT_EQ(taken->Index(), -1);
    EXPECT_EQ(taken->ObjectState, TAtlasObjectStateSet(osDeleted));
    EXPECT_EQ(taken->Parent(), nullptr);
    EXPECT_EQ(source.Delete(first), nullptr);
    EXPECT_EQ(third->Index(), 0);
    // Rejoining appends at the end, behind third. The source then owns the object again, hence the
    // release.
    taken->SetParent(&source);
    EXPECT_EQ(taken.release()->Index(), 1);
    EXPECT_EQ(source.Count(), 2);
    // Adding a member again changes nothing, and adding one that belongs to another source throws.
    // Moving between sources goes through SetParent, which leaves the one and joins the other.
    source.Add(third);
    EXPECT_EQ(source.Count(), 2);
    TAtlasObjectSource other(&globe);
    EXPECT_THROW(other.Add(third), EAtlasException);
    third->SetParent(&other);
    EXPECT_EQ(source.Count(), 1);
    EXPECT_EQ(other.Count(), 1);
    EXPECT_EQ(third->Parent(), &other);
}

TEST(AtlasObjectsSource, SettersSendOnlyOnChange)
{
    TTestGlobe globe;
    TTestLayer layer;
    TAtlasObjectSource source(&globe);
    source.Subscribe(&layer);
    auto *object = new TPlainObject(&source);
    // Drops the osnAdd sent on construction, so that the empty check below sees only the setters,
    // which here repeat the default values.
    layer.Received.clear();
    object->SetClosed(false);
    object->SetSelected(false);
    object->SetHidden(false);
    object->SetPresenterID(0);
    EXPECT_TRUE(layer.Received.empty());
    object->SetClosed(true);
    EXPECT_TRUE(source.GetState(0).testFlag(osClosed));
    object->SetSelected(true);
    EXPECT_EQ(layer.CountOf(TObjectSourceNotification::osnSelectedChanged), 1);
    object->SetHidden(true);
    EXPECT_TRUE(object->ObjectState.testFlag(osRedraw));
    object->SetPresenterID(4);
    EXPECT_EQ(source.GetPresenterID(0), 4);
    // The four real changes, to closed, selected, hidden and presenter, add up to four redraws.
    EXPECT_EQ(layer.CountOf(TObjectSourceNotification::osnRedraw), 4);
}

TEST(AtlasObjectsSource, IndexesOutsideTheSourceAndANilMapAreRefused)
{
    try {
        TAtlasObjectSource source(nullptr);
        FAIL();
    } catch (const EAtlasException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TAtlasObjectSource.Create passed nil Parent"));
    }
    TTestGlobe globe;
    TAtlasObjectSource source(&globe);
    // Makes two entries without objects. Their data can be read, but GetObject has to load the
    // object, and a plain source has nothing to load it from.
    source.SetCount(2);
    try {
        source.GetObjectData(2);
        FAIL();
    } catch (const EAtlasException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("GetObjectData: Invalid Index 2"));
    }
    EXPECT_THROW(source.SetObjectData(-1, nullptr), EAtlasException);
    EXPECT_TRUE(source.GetObjectData(1).ObjectState.testFlag(osNew));
    try {
        source.GetObject(1);
        FAIL();
    } catch (const EAtlasException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TAtlasReader returned nil object"));
    }
    // The failed load left the source able to take objects again.
    new TPlainObject(&source);
    EXPECT_EQ(source.Count(), 3);
}

TEST(AtlasObjectsSource, ObjectsMERWidensTheUnionByOneUnit)
{
    TTestGlobe globe;
    TAtlasObjectSource source(&globe);
    EXPECT_EQ(source.ObjectsMER(), MER(0, 0, 1, 1));
    source.SetCount(1);
    source.SetMER(0, MER(10, 20, 30, 40));
    // Only the origin moves out by one and the size grows to match, so the far edges stay at 40
    // and 60.
    EXPECT_EQ(source.ObjectsMER(), MER(9, 19, 31, 41));
    source.SetCount(2);
    source.SetMER(1, MER(kHalfTurn - 5, -kQuarterTurn, 10, 1));
    // The second rectangle reaches 5 units past the half turn and is cut there: 9 plus kHalfTurn -
    // 9 gives kHalfTurn. Its lower edge, moved out by one, sets the origin, while the top stays at
    // 60 from the first rectangle.
    EXPECT_EQ(source.ObjectsMER(), MER(9, -kQuarterTurn - 1, kHalfTurn - 9, kQuarterTurn + 61));
}

TEST(AtlasObjectsSource, LLInObjectMERNamesTheDateLineZone)
{
    TTestGlobe globe;
    TAtlasObjectSource source(&globe);
    auto *plain = new TGeoDataObject(&source);
    plain->Chains().GetChain(0).Add(PointLL(10, 10));
    plain->Chains().GetChain(0).Add(PointLL(20, 20));
    // 3 is a hit in a rectangle clear of the date line. The lower bounds are included and the
    // upper ones are not: longitude 10 hits, while 20 misses until a tolerance of 1 lets it in. A
    // hidden object answers 0 even for a point inside.
    EXPECT_EQ(plain->LLInObjectMER(PointLL(10, 15), 0), 3);
    EXPECT_EQ(plain->LLInObjectMER(PointLL(20, 15), 0), 0);
    EXPECT_EQ(plain->LLInObjectMER(PointLL(20, 15), 1), 3);
    EXPECT_EQ(plain->LLInObjectMER(PointLL(15, 20), 0), 0);
    plain->SetHidden(true);
    EXPECT_EQ(plain->LLInObjectMER(PointLL(15, 15), 0), 0);

    // This line runs from 170 to -170 degrees the short way, over the date line. A hit at positive
    // longitudes answers 2, one at negative longitudes 1, and -165 lies beyond the end.
    auto *across = new TGeoDataObject(&source);
    for (const double longitude : {170.0, -170.0})
        across->Chains().GetChain(0).Add(PointLL(static_cast<std::int32_t>(longitude * kDegree), 0));
    across->Chains().GetChain(0).Add(PointLL(-170 * kDegree, 5 * kDegree));
    EXPECT_EQ(across->LLInObjectMER(PointLL(175 * kDegree, kDegree), 0), 2);
    EXPECT_EQ(across->LLInObjectMER(PointLL(-175 * kDegree, kDegree), 0), 1);
    EXPECT_EQ(across->LLInObjectMER(PointLL(-165 * kDegree, kDegree), 0), 0);
}

TEST(AtlasObjectsSource, MetaDataFileNamesFollowTheMapsLocation)
{
    TTestGlobe globe;
    globe.Directory = QStringLiteral("/maps/data/");
    TAtlasObjectSource source(&globe);
    const QString name = QStringLiteral(" /somewhere/coast.lyr ");
    struct Case
    {
        TSaveMetaDataLocation Location;
        QString Expected;
    };
    // The name is trimmed and gets .md added; the location decides whether its directory is kept
    // or replaced. Discarding answers an empty name, as a blank name does for each location.
    const Case cases[] = {
        {TSaveMetaDataLocation::smdInDataDirectory, QStringLiteral("/maps/data/coast.lyr.md")},
        {TSaveMetaDataLocation::smdWithDataFile, QStringLiteral("/somewhere/coast.lyr.md")},
        {TSaveMetaDataLocation::smdWithExeFile,
         QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("coast.lyr.md"))},
        {TSaveMetaDataLocation::smdDiscard, QString()},
    };
    for (const Case &c : cases) {
        globe.Location = c.Location;
        EXPECT_EQ(source.MetaDataFilename(name), c.Expected);
        EXPECT_EQ(source.MetaDataFilename(QStringLiteral("   ")), QString());
    }
}

QByteArray WrittenMetaData(TAtlasObjectSource &ASource)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    QBuffer *raw = buffer.get();
    TAtlasStreamWriter writer(std::move(buffer));
    ASource.WriteMetaData(writer);
    return raw->data();
}

TEST(AtlasObjectsSource, MetaDataBlocksRoundTripAndRefuseDamage)
{
    TTestGlobe globe;
    TAtlasObjectSource source(&globe);
    source.SetCount(2);
    source.SetMER(0, MER(1, 2, 3, 4));
    source.SetPresenterID(0, 7);
    source.SetState(0, osClosed);
    source.SetMER(1, MER(-5, -6, 7, 8));
    // Sets a version that writing has to replace, so the check below shows that WriteMetaData
    // itself selects the current one.
    SetStreamVersion(0);
    const QByteArray bytes = WrittenMetaData(source);
    EXPECT_EQ(StreamVersion(), kCurrentStreamVersion);
    // An 8-byte header and 21 bytes for each entry, 50 in all.
    EXPECT_EQ(bytes.size(), 8 + 2 * 21);

    TAtlasObjectSource copy(&globe);
    QByteArray data = bytes;
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    TAtlasStreamReader reader(in);
    copy.ReadMetaData(reader);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.GetMER(0), MER(1, 2, 3, 4));
    EXPECT_EQ(copy.GetPresenterID(0), 7);
    EXPECT_EQ(copy.GetState(0), TAtlasObjectStateSet(osValidMER) | osClosed);
    EXPECT_EQ(copy.GetState(1), TAtlasObjectStateSet(osValidMER));

    // A cut must be noticed even between whole entries: 29 bytes hold the header and one complete
    // entry, yet two were written.
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        QByteArray cut = bytes.left(size);
        QBuffer truncated(&cut);
        truncated.open(QIODevice::ReadOnly);
        TAtlasStreamReader cutReader(truncated);
        TAtlasObjectSource target(&globe);
        EXPECT_THROW(target.ReadMetaData(cutReader), EAtlasException) << size;
    }
    // A header that claims far more entries than the stream holds. The explicit length keeps the
    // leading zero bytes, where the literal alone would give an empty array.
    QByteArray overstated("\0\0\0\0\xff\xff\xff\x0f", 8);
    QBuffer big(&overstated);
    big.open(QIODevice::ReadOnly);
    TAtlasStreamReader bigReader(big);
    EXPECT_THROW(copy.ReadMetaData(bigReader), EAtlasException);
}

TEST(AtlasObjectsSource, DestroyingASourceDetachesItsLayersAndTellsTheMap)
{
    TTestGlobe globe;
    TTestLayer first;
    TTestLayer second;
    {
        TAtlasObjectSource source(&globe);
        source.Subscribe(&first);
        source.Subscribe(&second);
        source.Open();
        EXPECT_TRUE(source.Active());
        new TPlainObject(&source);
        // The answer is false while second is still subscribed. Subscribing again puts first back,
        // and over the whole test it is detached once.
        EXPECT_FALSE(source.UnSubscribe(&first));
        source.Subscribe(&first);
    }
    EXPECT_EQ(second.Detached.size(), 1u);
    EXPECT_EQ(first.Detached.size(), 1u);
    // The order is part of the check: on destruction the source announces its end before it
    // reports the change of its active state. Adding an object sends the globe nothing.
    const std::vector<TAtlasNotification> expected = {
        TAtlasNotification::gnObjectSourceCreate, TAtlasNotification::gnObjectSourceActiveChange,
        TAtlasNotification::gnObjectSourceFree, TAtlasNotification::gnObjectSourceActiveChange};
    EXPECT_EQ(globe.Notifications, expected);
}

// A file of geo data objects behind a four-byte header; each object record
// is indexed by its offset and read again when a layer needs the object.
class TTestFileReader : public TAtlasFileReader
{
public:
    // FBuffer points at FBytes, so FBytes must stay declared before it to be constructed first.
    explicit TTestFileReader(TCustomAtlas4 *AGlobe, const QByteArray &ABytes)
        : TAtlasFileReader(AGlobe), FBytes(ABytes), FBuffer(&FBytes)
    {
        FBuffer.open(QIODevice::ReadOnly);
    }
    QBuffer &Stream() { return FBuffer; }
    // Counts the calls of LoadObject, which lets a test tell a fresh load from an object already
    // in memory.
    std::int32_t Loads = 0;

protected:
    bool ReadHeader(QIODevice &AStream) override { return AStream.read(4) == "TST1"; }
    bool MapNextObject(QIODevice &AStream, std::int32_t AIndex) override
    {
        if (AStream.atEnd())
            return false;
        // The start is noted first; the record is then read into a throwaway object just to bring
        // the stream to the next one. The null parent keeps that object out of this source.
        FOffsets[AIndex] = AStream.pos();
        TAtlasStreamReader reader(AStream);
        TGeoDataObject scratch(nullptr);
        scratch.ReadProperties(reader);
        return true;
    }
    std::unique_ptr<TAtlasObject> LoadObject(std::int32_t AIndex, bool) override
    {
        ++Loads;
        // Mapping and loading share one stream, and objects are already loaded by the time mapping
        // ends. Without going back to this position, the next record would be looked for in the
        // wrong place.
        const qint64 resume = FBuffer.pos();
        FBuffer.seek(FOffsets.at(AIndex));
        auto object = std::make_unique<TGeoDataObject>(this);
        TAtlasStreamReader reader(FBuffer);
        object->ReadProperties(reader);
        FBuffer.seek(resume);
        return object;
    }

private:
    QByteArray FBytes;
    QBuffer FBuffer;
    std::map<std::int32_t, qint64> FOffsets;
};

QByteArray TestFile(std::int32_t ACount)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    QBuffer *raw = buffer.get();
    TAtlasStreamWriter writer(std::move(buffer));
    writer.WriteData("TST1", 4);
    for (std::int32_t i = 0; i < ACount; ++i) {
        TGeoDataObject object(nullptr);
        object.SetID(i + 1);
        object.SetTitle(QStringLiteral("object %1").arg(i));
        object.Chains().GetChain(0).Add(PointLL(i * kDegree, 0));
        object.Chains().GetChain(0).Add(PointLL(i * kDegree + 1000, 1000));
        object.WriteProperties(writer);
    }
    return raw->data();
}

TEST(AtlasObjectsFileReader, MappingIndexesEveryObjectWithProgress)
{
    TTestGlobe globe;
    TTestFileReader reader(&globe, TestFile(300));
    EXPECT_TRUE(reader.MapDataFile(reader.Stream()));
    ASSERT_EQ(reader.Count(), 300);
    // Start, one percentage and end. 85 percent of 300 is 255 objects, with 2 points allowed
    // either way.
    ASSERT_EQ(globe.Progress.size(), 3u);
    EXPECT_EQ(globe.Progress[0], std::make_pair(TProgressMessage::pmStart, QStringLiteral("Mapping")));
    EXPECT_EQ(globe.Progress[1].first, TProgressMessage::pmPercent);
    EXPECT_NEAR(globe.Progress[1].second.toInt(), 85, 2);
    EXPECT_EQ(globe.Progress[2], std::make_pair(TProgressMessage::pmEnd, QStringLiteral("Finished")));
    EXPECT_EQ(reader.GetObject(299).ID(), 300);
    EXPECT_GT(globe.CacheUsed, 0);

    // A refused header ends the mapping before anything is indexed.
    TTestFileReader wrong(&globe, QByteArray("NOPE"));
    EXPECT_FALSE(wrong.MapDataFile(wrong.Stream()));
    EXPECT_EQ(wrong.Count(), 0);
}

TEST(AtlasObjectsFileReader, UnloadedObjectsComeBackFromTheFileDeselected)
{
    TTestGlobe globe;
    TTestFileReader reader(&globe, TestFile(3));
    ASSERT_TRUE(reader.MapDataFile(reader.Stream()));
    const std::int32_t loadsAfterMapping = reader.Loads;
    TAtlasObject &object = reader.GetObject(1);
    // Copied by value, because the next GetObject raises the stamp of this same object without
    // loading it again.
    const std::int32_t firstStamp = object.MRU;
    EXPECT_EQ(&reader.GetObject(1), &object);
    EXPECT_GT(object.MRU, firstStamp);
    EXPECT_EQ(reader.Loads, loadsAfterMapping);
    EXPECT_TRUE(object.ObjectState.testFlag(osDiscardable));

    object.SetSelected(true);
    object.SetPresenterID(5);
    std::vector<TAtlasObject *> active;
    reader.ListActiveObjects(active);
    EXPECT_EQ(active.size(), 3u);
    const std::int64_t loadedSize = reader.ObjectInstanceSize();
    // The reference object must not be used after this. The source's entry remains, keeping the
    // presenter but dropping the selection.
    reader.UnloadObjects();
    EXPECT_FALSE(reader.IsLoaded(1));
    EXPECT_LT(reader.ObjectInstanceSize(), loadedSize);
    EXPECT_FALSE(reader.GetState(1).testFlag(osSelected));
    EXPECT_EQ(reader.GetPresenterID(1), 5);

    TAtlasObject &again = reader.GetObject(1);
    EXPECT_EQ(reader.Loads, loadsAfterMapping + 1);
    EXPECT_FALSE(again.Selected());
    // TestFile sets no presenter, so the 5 comes from the source's entry and not from the record.
    EXPECT_EQ(again.PresenterID(), 5);
    EXPECT_EQ(again.Title(), QStringLiteral("object 1"));
    EXPECT_EQ(again.Index(), 1);
}

TEST(AtlasObjectsFileReader, NoCacheObjectsAreNeitherCountedNorUnloaded)
{
    TTestGlobe globe;
    TTestFileReader reader(&globe, TestFile(2));
    // Has to come before mapping, which already loads objects: they then stay out of the cache
    // total, and UnloadObjects leaves them in memory.
    reader.SetNoCache(true);
    ASSERT_TRUE(reader.MapDataFile(reader.Stream()));
    EXPECT_EQ(globe.CacheUsed, 0);
    reader.UnloadObjects();
    EXPECT_TRUE(reader.IsLoaded(0));
    reader.SetFileName(QStringLiteral("/no/such/file.lyr"));
    EXPECT_EQ(reader.FileName(), QString());
}

} // namespace
