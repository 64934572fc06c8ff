/*
 * Checks the LYR reader against streams built in memory, so each test decides the exact bytes it
 * reads. LYRStream writes a version, an extent, presenter groups and object groups; the fixture
 * stores the result in a temporary folder and opens it with a fresh reader. The tests cover both
 * ways of ending the presenter section, the order in which a layer looks up presenters, damaged
 * input and the cache beside the file. Longitudes and pen colours are derived from small numbers,
 * so a value read back tells which record it came from.
 */
#include "AtlasLYRMapper.h"
#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "AtlasTestGlobe.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One group of the object section: its count, its class and its records.
struct TGroup
{
    // Written as it stands and not derived from Longitudes, so a test can announce two records and
    // supply one.
    std::int32_t Count;
    // Goes into the stream unchecked, in whatever case or spelling the test gives; the records
    // that follow are TGeoDataObject records regardless.
    const char *ClassName;
    std::vector<std::int32_t> Longitudes;
    // Given to each object of the group; it links the objects to a presenter with the same ID.
    std::int32_t PresenterID = 0;
};

// One group of the presenter section: presenters of one class, told apart
// by their IDs and pen colours.
struct TPresenterGroup
{
    const char *ClassName;
    std::vector<std::int32_t> IDs;
};

// Gives each ID its own colour: 9 yields 0x09121B and 5 yields 0x050A0F. Up to ID 85 the three
// bytes do not carry into each other.
TColor PenColorOf(std::int32_t AID)
{
    return static_cast<TColor>(0x010203 * AID);
}

// Creates the presenter from its class name, as text, and colours whichever pen that class has.
// The caller owns the result, which is either written to a stream or handed to a layer.
std::unique_ptr<TAtlasPresenter> PresenterOf(TCustomAtlas4 &AGlobe, const QString &AClassName, std::int32_t AID)
{
    auto presenter = CreateGlobeObject<TAtlasPresenter, TCustomAtlas4 *, std::int32_t>(AClassName, &AGlobe, AID);
    if (auto *poly = dynamic_cast<TPolyPresenter *>(presenter.get()))
        poly->PolyPen().SetPenColor(PenColorOf(AID));
    if (auto *point = dynamic_cast<TPointPresenter *>(presenter.get()))
        point->PointPen().SetPenColor(PenColorOf(AID));
    return presenter;
}

// A LYR stream: version, extent, the presenter groups, an optional presenter
// section end, then the object groups.
QByteArray LYRStream(std::int16_t AVersion, bool APresenterEnd, const std::vector<TGroup> &AGroups,
                     const std::vector<TPresenterGroup> &APresenters = {})
{
    TTestGlobe globe;
    TAtlasObjectSource source(&globe);
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    // The buffer moves into the writer below; this pointer is how the finished bytes are reached
    // while the writer is still alive.
    QBuffer *raw = buffer.get();
    TAtlasStreamWriter writer(std::move(buffer));
    // Records are laid out as the file's version lays them out.
    SetStreamVersion(static_cast<std::uint16_t>(AVersion));
    writer.WriteSmallInt(AVersion);
    writer.WriteRect(TRect{0, 0, 10, 10});
    for (const TPresenterGroup &group : APresenters) {
        writer.WriteInteger(static_cast<std::int32_t>(group.IDs.size()));
        writer.WriteShortString(QString::fromLatin1(group.ClassName));
        for (const std::int32_t id : group.IDs)
            PresenterOf(globe, QString::fromLatin1(group.ClassName), id)->WriteProperties(writer);
    }
    // A group count of 0 closes the presenter section. Without it the first object group follows
    // the last presenter directly.
    if (APresenterEnd)
        writer.WriteInteger(0);
    for (const TGroup &group : AGroups) {
        writer.WriteInteger(group.Count);
        writer.WriteShortString(QString::fromLatin1(group.ClassName));
        for (const std::int32_t longitude : group.Longitudes) {
            auto *object = new TGeoDataObject(&source);
            // Whole degrees of longitude at a fixed latitude of 10, so Longitude() can divide back
            // without a remainder.
            object->SetCentroid(PointLL(longitude * kGlobeUnitsPerDegree, 10 * kGlobeUnitsPerDegree));
            object->SetTitle(QStringLiteral("Mark %1").arg(longitude));
            object->SetPresenterID(group.PresenterID);
            object->WriteProperties(writer);
        }
    }
    // The stream version is shared state outside the writer. It has to go back to the current one,
    // or whatever streams next would use the layout of this file.
    SetStreamVersion(kCurrentStreamVersion);
    return raw->data();
}

class AtlasFilesLYR : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running. Caches are discarded by default,
    // so tests may write new content under an old name; the cache test changes the setting for
    // itself.
    void SetUp() override
    {
        ASSERT_TRUE(FFolder.isValid());
        FGlobe.Directory = FFolder.path() + "/";
        FGlobe.Location = TSaveMetaDataLocation::smdDiscard;
    }

    // The file name has to be set before activation, which is what reads the file. A missing file
    // leaves the reader inactive, while a damaged one throws out of here.
    std::unique_ptr<TAtlasLYRReader> Open(const QString &AFile)
    {
        auto reader = std::make_unique<TAtlasLYRReader>(&FGlobe);
        reader->SetFileName(AFile);
        reader->SetActive(true);
        return reader;
    }

    std::int32_t Longitude(TAtlasLYRReader &AReader, std::int32_t AIndex)
    {
        return AReader.GetObject(AIndex).GetCentroid().iLongX / kGlobeUnitsPerDegree;
    }

    QTemporaryDir FFolder;
    TTestGlobe FGlobe;
};

// The same objects are read with and without the zero that ends the presenter section. The groups
// hold 2, 1 and 0 records, so three objects are expected and the last group just ends the list.
// The second group spells its class in lower case and must still count as the same class.
TEST_F(AtlasFilesLYR, ObjectSectionsEndedEitherWayMapAlike)
{
    const std::vector<TGroup> groups = {
        {2, "TGeoDataObject", {1, 2}}, {1, "tgeodataobject", {3}}, {0, "TGeoDataObject", {}}};
    for (const bool presenterEnd : {false, true}) {
        SCOPED_TRACE(presenterEnd);
        const QString file = FFolder.filePath("layer.lyr");
        WriteBytes(file, LYRStream(0x300, presenterEnd, groups));
        auto reader = Open(file);
        ASSERT_TRUE(reader->Active());
        ASSERT_EQ(reader->Count(), 3);
        // Both groups of one class share its index.
        EXPECT_EQ(reader->ObjectClasses(), QStringList({"TGeoDataObject"}));
        // With the objects dropped, each access has to read its record again from the file. Asking
        // for 2 before 0 shows that this does not depend on reading in sequence.
        reader->UnloadObjects();
        EXPECT_EQ(Longitude(*reader, 2), 3);
        EXPECT_EQ(Longitude(*reader, 0), 1);
        EXPECT_EQ(dynamic_cast<TGeoDataObject &>(reader->GetObject(1)).Title(), "Mark 2");
        EXPECT_EQ(reader->Name(), "layer.lyr");
    }
}

// Two polygon presenters and one point presenter give a count of 3. In the run without an end
// marker, the group of TGeoDataObject records comes right after them and must not be taken for
// presenters.
TEST_F(AtlasFilesLYR, PresenterGroupsBecomeTheSourcesPresentersEndedEitherWay)
{
    const std::vector<TPresenterGroup> presenters = {{"TPolygonPresenter", {4, 9}}, {"TPointPresenter", {12}}};
    const std::vector<TGroup> objects = {{2, "TGeoDataObject", {1, 2}, 9}};
    for (const bool presenterEnd : {false, true}) {
        SCOPED_TRACE(presenterEnd);
        const QString file = FFolder.filePath("styled.lyr");
        WriteBytes(file, LYRStream(0x405, presenterEnd, objects, presenters));
        auto reader = Open(file);
        ASSERT_TRUE(reader->Active());
        ASSERT_EQ(reader->Count(), 2);
        ASSERT_EQ(reader->Presenters().Count(), 3);
        const auto *polygon = dynamic_cast<TPolygonPresenter *>(reader->Presenters().ByID(9, false));
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(polygon->PolyPen().PenColor(), PenColorOf(9));
        EXPECT_NE(dynamic_cast<TPointPresenter *>(reader->Presenters().ByID(12, false)), nullptr);
        // The ID stored with the object matches the polygon presenter found above.
        EXPECT_EQ(reader->GetObject(1).PresenterID(), 9);
    }
}

TEST_F(AtlasFilesLYR, ALayerDrawsWithItsOwnThenTheGlobalThenTheSourcesPresenters)
{
    const QString file = FFolder.filePath("layered.lyr");
    WriteBytes(file, LYRStream(0x405, true, {{1, "TGeoDataObject", {1}}}, {{"TPolygonPresenter", {4, 9}}}));
    auto reader = Open(file);
    // The unique_ptr keeps owning the reader. The layer is declared after it and is therefore
    // destroyed first, while the reader it points to still exists.
    TAtlasLYRReader *source = reader.get();
    TAtlasLayer layer(&FGlobe);
    layer.SetObjects(source);
    // The layer has no presenter of its own yet, so ID 9 is found in the source.
    EXPECT_EQ(layer.FindPresenter(9), source->Presenters().ByID(9, false));
    EXPECT_EQ(layer.FindPresenter(-2), FGlobe.Layers().GlobalPresenters().ByID(-2, false));
    // Reuses ID 9 with another class. From now on the lookup must return this polyline presenter,
    // because the layer's own list comes before the source's polygon.
    layer.Presenters().Add(PresenterOf(FGlobe, "TPolylinePresenter", 9));
    EXPECT_NE(dynamic_cast<TPolylinePresenter *>(layer.FindPresenter(9)), nullptr);
    EXPECT_EQ(layer.FindPresenter(77), nullptr);
}

// A zero count ends the object section even when more groups follow: the object at longitude 6 is
// in the file but is not mapped, so the count is 1. A file without any group opens with no
// objects, while a missing file does not open at all.
TEST_F(AtlasFilesLYR, AnEmptyGroupEndsTheMappingAndEmptyFilesHoldNothing)
{
    const QString file = FFolder.filePath("empty.lyr");
    WriteBytes(file, LYRStream(0x405, true,
                               {{1, "TGeoDataObject", {5}}, {0, "TGeoDataObject", {}}, {1, "TGeoDataObject", {6}}}));
    EXPECT_EQ(Open(file)->Count(), 1);
    WriteBytes(file, LYRStream(0x405, true, {}));
    auto nothing = Open(file);
    EXPECT_TRUE(nothing->Active());
    EXPECT_EQ(nothing->Count(), 0);
    auto missing = Open(FFolder.filePath("missing.lyr"));
    EXPECT_FALSE(missing->Active());
}

// Each case must throw an error that names the file and contains the given fragment, and must
// leave the reader inactive and empty.
TEST_F(AtlasFilesLYR, DamagedFilesAreRefusedByNameAndLoadNothing)
{
    struct TCase
    {
        QByteArray Bytes;
        const char *Message;
    };
    // The offsets follow from the layout: 2 bytes of version and 16 of extent put the presenter
    // end at 18 and the first object count at 22. The bytes 40 42 0F 00 are 1000000 in
    // little-endian order, far more records than the file holds.
    QByteArray huge = LYRStream(0x300, true, {{1, "TGeoDataObject", {1}}});
    huge.replace(22, 4, QByteArray("\x40\x42\x0F\x00", 4));
    // With a presenter group present, its count comes first, at offset 18.
    QByteArray hugePresenters = LYRStream(0x405, true, {}, {{"TPointPresenter", {1}}});
    hugePresenters.replace(18, 4, QByteArray("\x40\x42\x0F\x00", 4));
    // Without the presenter end the object count itself stands at 18; four FF bytes make it -1.
    QByteArray negative = LYRStream(0x300, false, {{1, "TGeoDataObject", {1}}});
    negative.replace(18, 4, QByteArray("\xFF\xFF\xFF\xFF", 4));
    // 0x2FF is just below 0x300, which other tests read. One class name is unknown and one is
    // known but is no object class, with a message for each. The cut at 30 falls inside the class
    // name that starts after byte 26.
    const TCase cases[] = {
        {LYRStream(0x2FF, true, {{1, "TGeoDataObject", {1}}}), "Invalid File Version 2FF in "},
        {huge, "the object group's records"},
        {negative, "a group of -1 records"},
        {LYRStream(0x300, true, {{1, "TNoSuchObject", {1}}}), "Class TNoSuchObject not found"},
        {LYRStream(0x300, false, {{1, "TAtlasLYRReader", {}}}), "Class TAtlasLYRReader cannot be created here"},
        {LYRStream(0x300, true, {{2, "TGeoDataObject", {1}}}), "Invalid LYR file"},
        {LYRStream(0x300, true, {{1, "TGeoDataObject", {1}}}).left(30), "Invalid LYR file"},
        {LYRStream(0x405, true, {{1, "TGeoDataObject", {1}}}, {{"TPolygonPresenter", {4}}}).left(40), "Map stream"},
        {hugePresenters, "presenters announced"},
    };
    std::int32_t number = 0;
    for (const TCase &test : cases) {
        SCOPED_TRACE(test.Message);
        // A new name for each case, so the path looked for in the message belongs to this file
        // alone.
        const QString file = FFolder.filePath(QStringLiteral("damaged%1.lyr").arg(++number));
        WriteBytes(file, test.Bytes);
        TAtlasLYRReader reader(&FGlobe);
        reader.SetFileName(file);
        try {
            reader.SetActive(true);
            ADD_FAILURE() << "the damaged file was read";
        } catch (const EAtlasException &error) {
            const QString message = QString::fromUtf8(error.what());
            EXPECT_TRUE(message.contains(file)) << message.toStdString();
            EXPECT_TRUE(message.contains(test.Message)) << message.toStdString();
        }
        EXPECT_FALSE(reader.Active());
        EXPECT_EQ(reader.Count(), 0);
    }
}

// Follows one file through mapping, reading from its cache, replacement by new content, and
// finally a foreign file under the cache's name.
TEST_F(AtlasFilesLYR, CacheBesideTheFileSkipsTheMappingUntilTheFileChanges)
{
    FGlobe.Location = TSaveMetaDataLocation::smdWithDataFile;
    const QString file = FFolder.filePath("cached.lyr");
    const QString cache = file + ".md";
    WriteBytes(file, LYRStream(0x405, true, {{2, "TGeoDataObject", {7, 8}, 5}}, {{"TPolylinePresenter", {5}}}));
    EXPECT_EQ(Open(file)->Count(), 2);
    ASSERT_TRUE(QFile::exists(cache));
    // Mapping reports progress and reading the cache does not, so an empty list after the next
    // opening shows that no mapping pass ran. It is cleared first to drop the entries of the first
    // opening.
    FGlobe.Progress.clear();
    {
        // The block ends the reader's life before the file is overwritten below.
        auto reader = Open(file);
        EXPECT_EQ(reader->Count(), 2);
        EXPECT_TRUE(FGlobe.Progress.empty());
        EXPECT_EQ(Longitude(*reader, 1), 8);
        // The presenters come from the cache too.
        ASSERT_EQ(reader->Presenters().Count(), 1);
        const auto *polyline = dynamic_cast<TPolylinePresenter *>(reader->Presenters().ByID(5, false));
        ASSERT_NE(polyline, nullptr);
        EXPECT_EQ(polyline->PolyPen().PenColor(), PenColorOf(5));
        EXPECT_EQ(reader->GetPresenterID(0), 5);
    }
    // A newer file is mapped again and its cache rewritten.
    WriteBytes(file, LYRStream(0x405, true, {{3, "TGeoDataObject", {1, 2, 3}}}));
    QFile(file).setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    EXPECT_EQ(Open(file)->Count(), 3);
    QFile(cache).setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime);
    FGlobe.Progress.clear();
    EXPECT_EQ(Open(file)->Count(), 3);
    EXPECT_TRUE(FGlobe.Progress.empty());
    // Someone else's file under the cache's name is neither used nor removed.
    const QByteArray foreign("\x01\x02 not ours", 11);
    WriteBytes(cache, foreign);
    QFile(cache).setFileTime(QDateTime::currentDateTime().addSecs(180), QFileDevice::FileModificationTime);
    // The three objects are still found, so the unusable cache does not stop the file from
    // opening.
    EXPECT_EQ(Open(file)->Count(), 3);
    EXPECT_EQ(ReadBytes(cache), foreign);
}

} // namespace
