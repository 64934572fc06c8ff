/*
 * Holds map objects in an indexed array of slots and loads whole objects on request. Calls such as
 * GetMER work on whatever the slot holds, while GetObject swaps a light record for the object that
 * LoadObject returns and lists it in the map's cache; UnloadObjects reverses the swap. An object's
 * own index and parent must agree with its slot, so Add, Delete and Move bring them up to date.
 * The file reader fills the array in one pass over a stream and stores its file name relative to
 * the data directory.
 */
#include "AtlasObjectSource.h"

#include "AtlasPresenter.h"

#include "SaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

// Spare slots added at each growth, so that adding objects one by one does not resize the array
// each time.
constexpr std::int32_t kCapacityStep = 255;

// A metadata record: MER (16 bytes), presenter ID (4) and the closed flag (1).
constexpr std::int64_t kMetaDataRecordSize = 21;

} // namespace

TAtlasObjectSource::TAtlasObjectSource(TCustomAtlas4 *AGlobe) : FGlobe(AGlobe)
{
    // Checked before the presenter store is built on the map and before the map is told of the new
    // source.
    if (FGlobe == nullptr)
        throw EAtlasException(QStringLiteral("TAtlasObjectSource.Create passed nil Parent"));
    FPresenters = std::make_unique<TAtlasPresenterStore>(FGlobe);
    FGlobe->Notify(TAtlasNotification::gnObjectSourceCreate, this);
}

// The order matters: the map hears of the end while the objects still exist, closing sends its
// redraw while layers are still subscribed, and the layers are detached last. Virtual calls made
// here reach this class's versions, since the derived part is already gone.
TAtlasObjectSource::~TAtlasObjectSource()
{
    FGlobe->Notify(TAtlasNotification::gnObjectSourceFree, this);
    SetActive(false);
    SetCount(0);
    while (!FSubscribers.empty()) {
        TAtlasSourceSubscriber *layer = FSubscribers.back();
        // Popped before the call, so that a layer which unsubscribes in response finds itself gone
        // already and the loop still ends.
        FSubscribers.pop_back();
        layer->ObjectSourceDetached(this);
    }
}

// The limit is the count, not the capacity: a spare slot past the last object is refused as well.
void TAtlasObjectSource::CheckIndex(std::int32_t AIndex, const char *AWhere) const
{
    if (AIndex < 0 || AIndex >= FiCount)
        throw EAtlasException(QStringLiteral("%1: Invalid Index %2").arg(QLatin1String(AWhere)).arg(AIndex));
}

void TAtlasObjectSource::EmptySlot(std::int32_t AIndex)
{
    std::unique_ptr<TAtlasObjectData> &slot = FObjectArray[static_cast<std::size_t>(AIndex)];
    // A loaded object forgets its source first so that its destructor does
    // not come back to this slot.
    if (auto *object = dynamic_cast<TAtlasObject *>(slot.get()))
        object->FParent = nullptr;
    slot.reset();
}

// Restores the rule that an object's index is its slot number, from AFrom up to the count. Empty
// slots are skipped; they get their index when GetObjectData fills them.
void TAtlasObjectSource::Renumber(std::int32_t AFrom)
{
    for (std::int32_t i = AFrom; i < FiCount; ++i) {
        if (TAtlasObjectData *data = FObjectArray[static_cast<std::size_t>(i)].get())
            data->SetIndex(i);
    }
}

void TAtlasObjectSource::SetActive(bool AActive)
{
    if (AActive == FActive)
        return;
    // Both hooks return true for success, so a close that fails leaves the source active. The map
    // is notified with the resulting state in either case.
    FActive = AActive ? InternalOpen() : !InternalClose();
    FGlobe->Notify(TAtlasNotification::gnObjectSourceActiveChange, this);
}

void TAtlasObjectSource::Open()
{
    SetActive(true);
    // Cleared after activation, because objects added while opening would have set it through Add.
    // It is cleared even when the source was already active.
    FModified = false;
}

void TAtlasObjectSource::Close()
{
    SetActive(false);
}

bool TAtlasObjectSource::InternalOpen()
{
    NotifySubscribers(TObjectSourceNotification::osnRedraw, nullptr);
    return true;
}

bool TAtlasObjectSource::InternalClose()
{
    NotifySubscribers(TObjectSourceNotification::osnRedraw, nullptr);
    return true;
}

void TAtlasObjectSource::SetCount(std::int32_t ACount)
{
    const std::int32_t count = std::max(ACount, 0);
    // Shrinks from the end, one slot at a time, so the count never covers a slot that has been
    // emptied. The array itself keeps its size.
    while (count < FiCount) {
        EmptySlot(FiCount - 1);
        --FiCount;
    }
    // Grows as soon as the count reaches the capacity. With 255 slots a count of 254 changes
    // nothing, while 255 resizes the array to 510. The sum is taken in 64 bits and capped, so a
    // count near the 32-bit limit cannot overflow.
    if (count >= Capacity()) {
        const std::int64_t capacity = std::min<std::int64_t>(static_cast<std::int64_t>(count) + kCapacityStep,
                                                             std::numeric_limits<std::int32_t>::max());
        FObjectArray.resize(static_cast<std::size_t>(capacity));
    }
    FiCount = count;
}

// Unlike SetCount this can shrink the array. Slots beyond the new size are emptied first, so that
// loaded objects there lose their parent before they are destroyed, and the count is cut to fit.
void TAtlasObjectSource::SetCapacity(std::int32_t ACapacity)
{
    const std::int32_t capacity = std::max(ACapacity, 0);
    for (std::int32_t i = Capacity() - 1; i >= capacity; --i)
        EmptySlot(i);
    FObjectArray.resize(static_cast<std::size_t>(capacity));
    FiCount = std::min(FiCount, capacity);
}

// Fills an empty slot on demand, so even a plain read such as GetMER leaves a record behind. Its
// osNew mark later tells GetObject that the record has nothing to hand on to the loaded object
// except a presenter ID.
TAtlasObjectData &TAtlasObjectSource::GetObjectData(std::int32_t AIndex)
{
    CheckIndex(AIndex, "GetObjectData");
    std::unique_ptr<TAtlasObjectData> &slot = FObjectArray[static_cast<std::size_t>(AIndex)];
    if (slot == nullptr) {
        slot = std::make_unique<TAtlasObjectData>();
        slot->ObjectState = osNew;
        slot->SetIndex(AIndex);
    }
    return *slot;
}

void TAtlasObjectSource::SetObjectData(std::int32_t AIndex, std::unique_ptr<TAtlasObjectData> AData)
{
    CheckIndex(AIndex, "SetObjectData");
    // The former occupant goes through EmptySlot rather than being overwritten, so that a loaded
    // object is cut off from this source before its destructor runs. The index of AData is left as
    // it is.
    EmptySlot(AIndex);
    FObjectArray[static_cast<std::size_t>(AIndex)] = std::move(AData);
}

// Looks at the slot without filling it, and answers false for a bad index instead of raising.
bool TAtlasObjectSource::IsLoaded(std::int32_t AIndex) const
{
    if (AIndex < 0 || AIndex >= FiCount)
        return false;
    return dynamic_cast<const TAtlasObject *>(FObjectArray[static_cast<std::size_t>(AIndex)].get()) != nullptr;
}

TAtlasObject &TAtlasObjectSource::GetObject(std::int32_t AIndex)
{
    TAtlasObjectData &data = GetObjectData(AIndex);
    auto *object = dynamic_cast<TAtlasObject *>(&data);
    if (object == nullptr) {
        const bool isNew = data.ObjectState.testFlag(osNew);
        std::unique_ptr<TAtlasObject> loaded;
        // While this is set Add returns at once, so an object that adds itself during its
        // construction does not get a second slot. It must be cleared on the failure path too, or
        // later calls to Add would be ignored.
        bLoadingObject = true;
        try {
            loaded = LoadObject(AIndex, isNew);
        } catch (...) {
            bLoadingObject = false;
            throw;
        }
        bLoadingObject = false;
        if (loaded == nullptr)
            throw EAtlasException(QStringLiteral("TAtlasReader returned nil object"));
        // A known record overrides what the load produced, so that changes made to it while the
        // object was unloaded survive. A new object keeps its own values.
        if (!isNew) {
            loaded->ObjectState = data.ObjectState;
            loaded->ObjectFlags = data.ObjectFlags;
            loaded->SetObjectMER(data.GetObjectMER());
            loaded->SetUserObject(data.UserObject());
            loaded->SetValue(data.Value());
        }
        // Zero counts as no presenter in the record, so the loaded object then keeps the one it
        // came with.
        if (data.PresenterID() != 0)
            loaded->SetPresenterID(data.PresenterID());
        object = loaded.get();
        object->FParent = this;
        // Destroys the record that data refers to; everything needed from it must have been copied
        // by now.
        FObjectArray[static_cast<std::size_t>(AIndex)] = std::move(loaded);
        object->SetIndex(AIndex);
        object->FixupReferences();
        if (FGlobe->OnObjectCreate)
            FGlobe->OnObjectCreate(FGlobe, object);
        // The copied state may still carry this flag from an earlier load. It is dropped here and
        // set again only for an object that enters the cache, so UnloadObjects leaves objects
        // loaded under FNoCache in place.
        object->ObjectState &= ~TAtlasObjectStateSet(osDiscardable);
        if (!FNoCache) {
            // Counted before it is listed, so that trimming the cache for
            // its bytes cannot unload the object itself.
            const std::int64_t bytes = object->ObjectInstanceSize();
            FGlobe->CacheUsedDelta(bytes);
            FGlobe->ObjectCache().Add(*object, bytes);
            object->ObjectState |= osDiscardable;
        }
    }
    // Runs for objects that were already loaded too, which keeps the cache in order of use. Touch
    // does nothing for an object the cache does not list.
    object->MRU = FGlobe->NextMRU();
    FGlobe->ObjectCache().Touch(*object);
    return *object;
}

std::unique_ptr<TAtlasObject> TAtlasObjectSource::LoadObject(std::int32_t, bool)
{
    return nullptr;
}

TMER TAtlasObjectSource::GetMER(std::int32_t AIndex)
{
    return GetObjectData(AIndex).GetObjectMER();
}

std::int32_t TAtlasObjectSource::GetPresenterID(std::int32_t AIndex)
{
    return GetObjectData(AIndex).PresenterID();
}

TAtlasObjectStateSet TAtlasObjectSource::GetState(std::int32_t AIndex)
{
    return GetObjectData(AIndex).ObjectState;
}

void *TAtlasObjectSource::GetUserObject(std::int32_t AIndex)
{
    return GetObjectData(AIndex).UserObject();
}

double TAtlasObjectSource::GetValue(std::int32_t AIndex)
{
    return GetObjectData(AIndex).Value();
}

void TAtlasObjectSource::SetMER(std::int32_t AIndex, const TMER &AMER)
{
    GetObjectData(AIndex).SetObjectMER(AMER);
}

void TAtlasObjectSource::SetPresenterID(std::int32_t AIndex, std::int32_t AID)
{
    GetObjectData(AIndex).SetPresenterID(AID);
}

// Replaces the whole set rather than merging: passing osClosed alone also drops osValidMER.
void TAtlasObjectSource::SetState(std::int32_t AIndex, TAtlasObjectStateSet AState)
{
    GetObjectData(AIndex).ObjectState = AState;
}

void TAtlasObjectSource::SetUserObject(std::int32_t AIndex, void *AObject)
{
    GetObjectData(AIndex).SetUserObject(AObject);
}

void TAtlasObjectSource::SetValue(std::int32_t AIndex, double AValue)
{
    GetObjectData(AIndex).SetValue(AValue);
}

// Computes the box around the objects with a margin of one unit to the west and south. A single
// object at longitude 10, latitude 20, width 5 and height 4 gives edges 10, 20, 15 and 24, and so
// the result (9, 19, 6, 5).
TMER TAtlasObjectSource::ObjectsMER()
{
    if (FiCount == 0)
        return MER(0, 0, 1, 1);
    std::int64_t west = std::numeric_limits<std::int64_t>::max();
    std::int64_t south = west;
    std::int64_t east = std::numeric_limits<std::int64_t>::min();
    std::int64_t north = east;
    for (std::int32_t i = 0; i < FiCount; ++i) {
        const TMER mer = GetMER(i);
        west = std::min<std::int64_t>(west, mer.iLongX);
        south = std::min<std::int64_t>(south, mer.iLatY);
        // Widened before adding, since an origin plus its width can exceed 32 bits.
        east = std::max<std::int64_t>(east, static_cast<std::int64_t>(mer.iLongX) + mer.iWidthX);
        north = std::max<std::int64_t>(north, static_cast<std::int64_t>(mer.iLatY) + mer.iHeightY);
    }
    west = std::max<std::int64_t>(west - 1, -kHalfTurn);
    south -= 1;
    east = std::min<std::int64_t>(east, kHalfTurn);
    return MER(static_cast<std::int32_t>(west), static_cast<std::int32_t>(south),
               static_cast<std::int32_t>(east - west), static_cast<std::int32_t>(north - south));
}

void TAtlasObjectSource::Add(TAtlasObject *AObject)
{
    if (bLoadingObject || AObject == nullptr)
        return;
    if (AObject->Index() >= 0 && AObject->Index() < FiCount
        && FObjectArray[static_cast<std::size_t>(AObject->Index())].get() == AObject)
        return;
    // Raised before the slot is made, so a refused object stays with the caller and the source is
    // unchanged.
    if (AObject->FParent != nullptr && AObject->FParent != this)
        throw EAtlasException(QStringLiteral("TAtlasObjectSource.Add: the object belongs to another source"));
    // SetCount grows the array when needed and leaves the new last slot empty for the object.
    // Nothing here lists the object in the cache or marks it osDiscardable.
    SetCount(FiCount + 1);
    const std::int32_t index = FiCount - 1;
    FObjectArray[static_cast<std::size_t>(index)].reset(AObject);
    AObject->FParent = this;
    AObject->MRU = FGlobe->NextMRU();
    AObject->SetIndex(index);
    AObject->FixupReferences();
    AObject->ObjectState &= ~TAtlasObjectStateSet(osValidMER);
    NotifySubscribers(TObjectSourceNotification::osnAdd, AObject);
    FModified = true;
}

std::unique_ptr<TAtlasObject> TAtlasObjectSource::Delete(TAtlasObject *AObject)
{
    if (AObject == nullptr || AObject->Index() < 0 || AObject->Index() >= FiCount)
        return nullptr;
    const std::int32_t index = AObject->Index();
    std::unique_ptr<TAtlasObjectData> &slot = FObjectArray[static_cast<std::size_t>(index)];
    if (slot.get() != AObject)
        return nullptr;
    // Told first, while the object still has its slot, index and parent for the layers to look up.
    NotifySubscribers(TObjectSourceNotification::osnDelete, AObject);
    // Only what the cache counted comes off its total.
    FGlobe->CacheUsedDelta(-FGlobe->ObjectCache().Remove(*AObject));
    AObject->ObjectState = osDeleted;
    // Released before the erase below, which would otherwise destroy the object.
    std::unique_ptr<TAtlasObject> removed(static_cast<TAtlasObject *>(slot.release()));
    // The slot goes; the array keeps its capacity.
    FObjectArray.erase(FObjectArray.begin() + index);
    FObjectArray.emplace_back();
    --FiCount;
    // Slots before the gap keep their numbers. Deleting index 2 of 5 turns the old 3 and 4 into 2
    // and 3.
    Renumber(index);
    removed->SetIndex(-1);
    // Without a parent the object can be added to another source, which refuses one that still has
    // a different parent.
    removed->FParent = nullptr;
    FModified = true;
    return removed;
}

void TAtlasObjectSource::Move(std::int32_t AFrom, std::int32_t ATo)
{
    if (AFrom == ATo || AFrom < 0 || ATo < 0 || AFrom >= FiCount || ATo >= FiCount)
        return;
    std::unique_ptr<TAtlasObjectData> moved = std::move(FObjectArray[static_cast<std::size_t>(AFrom)]);
    FObjectArray.erase(FObjectArray.begin() + AFrom);
    // ATo is the final position, counted after the removal. Moving 1 to 3 in A B C D first leaves
    // A C D and then gives A C D B.
    FObjectArray.insert(FObjectArray.begin() + ATo, std::move(moved));
    Renumber(0);
    NotifySubscribers(TObjectSourceNotification::osnRedraw, nullptr);
    FModified = true;
}

// Frees the whole objects, so pointers and references obtained from GetObject for these slots are
// no longer valid afterwards. Count and indexes stay the same, and the next GetObject loads again.
void TAtlasObjectSource::UnloadObjects()
{
    for (std::int32_t i = 0; i < FiCount; ++i) {
        auto *object = dynamic_cast<TAtlasObject *>(FObjectArray[static_cast<std::size_t>(i)].get());
        if (object == nullptr || !object->ObjectState.testFlag(osDiscardable))
            continue;
        // Deselected while the whole object still exists and before its data is copied into the
        // record.
        if (object->Selected())
            object->SetSelected(false);
        auto record = std::make_unique<TAtlasObjectData>();
        record->Assign(*object);
        SetObjectData(i, std::move(record));
    }
}

// Appends to AList without clearing it, so the objects of several sources can be gathered in one
// list.
void TAtlasObjectSource::ListActiveObjects(std::vector<TAtlasObject *> &AList) const
{
    for (std::int32_t i = 0; i < FiCount; ++i) {
        auto *object = dynamic_cast<TAtlasObject *>(FObjectArray[static_cast<std::size_t>(i)].get());
        if (object != nullptr && object->ObjectState.testFlag(osDiscardable))
            AList.push_back(object);
    }
}

// Adds up light records and whole objects alike. Empty slots count as nothing and are not filled.
std::int64_t TAtlasObjectSource::ObjectInstanceSize() const
{
    std::int64_t size = 0;
    for (std::int32_t i = 0; i < FiCount; ++i) {
        if (const TAtlasObjectData *data = FObjectArray[static_cast<std::size_t>(i)].get())
            size += data->ObjectInstanceSize();
    }
    return size;
}

// A layer is listed once however often it subscribes, so it gets each notification once. The
// source does not own its layers.
void TAtlasObjectSource::Subscribe(TAtlasSourceSubscriber *ALayer)
{
    if (ALayer != nullptr && std::find(FSubscribers.begin(), FSubscribers.end(), ALayer) == FSubscribers.end())
        FSubscribers.push_back(ALayer);
}

bool TAtlasObjectSource::UnSubscribe(TAtlasSourceSubscriber *ALayer)
{
    const auto found = std::find(FSubscribers.begin(), FSubscribers.end(), ALayer);
    if (found != FSubscribers.end())
        FSubscribers.erase(found);
    return FSubscribers.empty();
}

TAtlasSourceSubscriber *TAtlasObjectSource::GetLayer(std::int32_t AIndex) const
{
    if (AIndex < 0 || AIndex >= SubscriberCount())
        return nullptr;
    return FSubscribers[static_cast<std::size_t>(AIndex)];
}

void TAtlasObjectSource::NotifySubscribers(TObjectSourceNotification ANotification, TAtlasObject *AObject)
{
    // A layer may unsubscribe while it is told; the copy keeps the walk valid.
    const std::vector<TAtlasSourceSubscriber *> subscribers = FSubscribers;
    for (TAtlasSourceSubscriber *layer : subscribers)
        layer->Notify(ANotification, AObject);
}

// The layout must match ReadMetaData step by step: presenters first, then the object count and one
// fixed-size record per object. Of an object's state only the closed flag is kept.
void TAtlasObjectSource::WriteMetaData(TAtlasStreamWriter &AWriter)
{
    SetStreamVersion(kCurrentStreamVersion);
    AWriter.WriteInteger(FPresenters->Count());
    for (std::int32_t i = 0; i < FPresenters->Count(); ++i) {
        const TAtlasPresenter &presenter = FPresenters->GetPresenter(i);
        AWriter.WriteShortString(presenter.ClassName());
        presenter.WriteProperties(AWriter);
    }
    AWriter.WriteInteger(FiCount);
    for (std::int32_t i = 0; i < FiCount; ++i) {
        AWriter.WriteMER(GetMER(i));
        AWriter.WriteInteger(GetPresenterID(i));
        AWriter.WriteBoolean(GetState(i).testFlag(osClosed));
    }
}

void TAtlasObjectSource::ReadMetaData(TAtlasStreamReader &AReader)
{
    SetStreamVersion(kCurrentStreamVersion);
    const std::int32_t presenters = AReader.ReadInteger();
    AReader.RequireAvailable(presenters, 1, "presenters");
    for (std::int32_t i = 0; i < presenters; ++i)
        ReadPresenterRecords(AReader, AReader.ReadShortString(), 1);
    const std::int32_t count = AReader.ReadInteger();
    // Tested before SetCount makes room: 1000 objects, for example, need 21000 bytes still to
    // come.
    AReader.RequireAvailable(count, kMetaDataRecordSize, "objects");
    SetCount(count);
    for (std::int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<TAtlasObjectData>();
        record->SetIndex(i);
        record->SetObjectMER(AReader.ReadMER());
        record->SetPresenterID(AReader.ReadInteger());
        // Without osNew, a later GetObject treats the record as known and carries its box, state
        // and presenter over to the loaded object.
        record->ObjectState = osValidMER;
        if (AReader.ReadBoolean())
            record->ObjectState |= osClosed;
        SetObjectData(i, std::move(record));
    }
}

void TAtlasObjectSource::ReadPresenterRecords(TAtlasStreamReader &AReader, const QString &AClassName,
                                              std::int32_t ACount)
{
    const auto create = [&] {
        return CreateGlobeObject<TAtlasPresenter, TCustomAtlas4 *, std::int32_t>(AClassName, FGlobe, 0);
    };
    // A class that is no presenter is refused by its name before the count
    // is weighed; a record takes at least a byte, so a count beyond what is
    // left is damage, not a reason to allocate.
    std::unique_ptr<TAtlasPresenter> presenter = create();
    AReader.RequireAvailable(ACount, 1, "presenters");
    for (std::int32_t i = 0; i < ACount; ++i) {
        // The first presenter was made above to test the class name. Each later round needs a
        // fresh one, because the previous was moved into the store.
        if (i > 0)
            presenter = create();
        presenter->ReadProperties(AReader);
        // Added after its properties are read, so that it enters the store with the ID from the
        // record.
        FPresenters->Add(std::move(presenter));
    }
}

QString TAtlasObjectSource::MetaDataFilename(const QString &AName) const
{
    const QString name = AName.trimmed();
    if (name.isEmpty())
        return {};
    // The suffix is appended to the full name, not put in place of the extension: maps/roads.dat
    // gives maps/roads.dat.md beside the data file and roads.dat.md in the other locations.
    const QString file = name + QStringLiteral(".md");
    const QString fileName = QFileInfo(file).fileName();
    switch (FGlobe->SaveMetaDataLocation()) {
    case TSaveMetaDataLocation::smdInDataDirectory:
        return FGlobe->DataDirectory() + fileName;
    case TSaveMetaDataLocation::smdWithDataFile:
        return file;
    case TSaveMetaDataLocation::smdWithExeFile:
        return QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    case TSaveMetaDataLocation::smdDiscard:
        return {};
    }
    return {};
}

void TAtlasFileReader::SetFileName(const QString &AFileName)
{
    FFileName = Globe().ResolveFilename(AFileName);
}

void TAtlasFileReader::CommitMetaDataCache(const QString &AName, const QByteArray &ABytes)
{
    QString error;
    if (!plat::WriteWhole(AName, ABytes, &error))
        Globe().ProgressMessage(TProgressMessage::pmError,
                                QStringLiteral("Unable to write the map metadata %1: %2").arg(AName, error));
}

// Accepts any stream without reading from it. Together with MapNextObject below, which reports the
// end at once, mapping then yields an empty table.
bool TAtlasFileReader::ReadHeader(QIODevice &)
{
    return true;
}

bool TAtlasFileReader::MapNextObject(QIODevice &, std::int32_t)
{
    return false;
}

bool TAtlasFileReader::MapDataFile(QIODevice &AStream)
{
    Globe().ProgressMessage(TProgressMessage::pmStart, QStringLiteral("Mapping"));
    const std::int64_t size = AStream.size();
    AStream.seek(0);
    // Empties the table before the header is read, so a rejected header leaves no objects from an
    // earlier mapping.
    SetCount(0);
    const bool header = ReadHeader(AStream);
    if (!header)
        return false;
    // MapNextObject gets the index the object will have, before its slot exists. The slot is then
    // added empty, so GetObject creates an osNew record and LoadObject is called with ANewObject
    // true.
    while (MapNextObject(AStream, Count())) {
        SetCount(Count() + 1);
        GetObject(Count() - 1);
        // Progress is sent once every 256 objects, from the stream position: byte 5000 of 20000
        // reports 25. An empty size reports 100 instead of dividing by zero.
        if (Count() % 256 == 0) {
            const std::int32_t percent = size > 0 ? MulDiv(AStream.pos(), 100, size) : 100;
            Globe().ProgressMessage(TProgressMessage::pmPercent, QString::number(percent));
        }
    }
    Globe().ProgressMessage(TProgressMessage::pmEnd, QStringLiteral("Finished"));
    return header;
}

void TAtlasObjectSource::LoadEnvironment(const AtlasXML_Element *)
{}

std::unique_ptr<AtlasXML_Element> TAtlasObjectSource::SaveEnvironment()
{
    auto element = std::make_unique<AtlasXML_Element>();
    // ClassName is virtual, so a derived source records its own class.
    element->AddAttribute(QStringLiteral("Class"), ClassName());
    return element;
}

void TAtlasFileReader::LoadEnvironment(const AtlasXML_Element *AElement)
{
    if (AElement == nullptr)
        return;
    QString name = AElement->AttributeByName(QStringLiteral("Filename"), FFileName);
    const QString directory = Globe().DataDirectory();
    // A relative name is joined to the data directory before SetFileName resolves it, which undoes
    // the shortening in SaveEnvironment.
    if (QFileInfo(name).isRelative() && !directory.isEmpty())
        name = QDir(directory).filePath(name);
    SetFileName(name);
    TAtlasObjectSource::LoadEnvironment(AElement);
}

std::unique_ptr<AtlasXML_Element> TAtlasFileReader::SaveEnvironment()
{
    auto element = TAtlasObjectSource::SaveEnvironment();
    const QString directory = Globe().DataDirectory();
    // File and directory are both made absolute, so the relative path has a common base:
    // roads/a.dat under the data directory is stored as just that. Without a data directory or a
    // file name, FFileName is written unchanged.
    const QString file = QFileInfo(FFileName).absoluteFilePath();
    element->AddAttribute(QStringLiteral("Filename"),
                          directory.isEmpty() || FFileName.isEmpty()
                              ? FFileName
                              : QDir(QFileInfo(directory).absoluteFilePath()).relativeFilePath(file));
    return element;
}
