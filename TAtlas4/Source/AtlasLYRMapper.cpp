/*
 * Opens layer files by building a table of class index and stream position for each object, and
 * creates an object from its entry when it is asked for. InternalOpen takes the table from the
 * metadata cache if it can, and otherwise maps the stream, where ReadHeader has to leave the
 * position at the first object group for MapNextObject. The stream must be set before opening and
 * stay until closing, because LoadObject seeks in it. The file-based reader adds only the
 * ownership of that stream.
 */
#include "AtlasLYRMapper.h"

#include "AtlasObject.h"
#include "AtlasPresenter.h"
#include "SaveFile.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr std::int16_t kFirstLYRVersion = 0x300;
constexpr std::uint16_t kMetaDataMagic = 259;
// A cache item: the class index in one signed byte and the record position.
constexpr std::int64_t kMetaDataItemSize = 5;
// The largest signed byte is 127, so indexes 0 to 127 fit and a file with 129 classes goes without
// a cache.
constexpr std::int32_t kMaxCachedClasses = 128;

// The comma expression runs the registration while this unit's statics are initialised, then
// yields true as the value.
[[maybe_unused]] const bool gRegistered = (RegisterAtlasLYRReaders(), true);

bool IsObjectClass(const QString &AClassName)
{
    // The pointer form of any_cast gives null for a factory of another type instead of throwing,
    // so a presenter group is told from an object group here.
    return std::any_cast<TAtlasClassFactory<TAtlasObject, TAtlasObjectSource *>>(&FindGlobeClass(AClassName))
           != nullptr;
}

// A file under the cache's name that is not one of our caches belongs to
// someone else and is never replaced.
bool IsForeignFile(const QString &AName)
{
    QFile file(AName);
    if (!file.exists())
        return false;
    // A file that exists but cannot be opened counts as foreign, so SaveMetaData leaves it alone.
    if (!file.open(QIODevice::ReadOnly))
        return true;
    // The magic is compared low byte first: 259 is 0x103, so the file must begin with the bytes 3
    // and 1.
    const QByteArray head = file.read(2);
    return head.size() != 2 || static_cast<std::uint8_t>(head[0]) != (kMetaDataMagic & 0xFF)
           || static_cast<std::uint8_t>(head[1]) != (kMetaDataMagic >> 8);
}

} // namespace

void RegisterAtlasLYRReaders()
{
    RegisterGlobeClass<TAtlasLYRStreamReader, TAtlasObjectSource, TCustomAtlas4 *>(
        QStringLiteral("TAtlasLYRStreamReader"));
    RegisterGlobeClass<TAtlasLYRReader, TAtlasObjectSource, TCustomAtlas4 *>(QStringLiteral("TAtlasLYRReader"));
}

TAtlasLYRStreamReader::TAtlasLYRStreamReader(TCustomAtlas4 *AParentGlobe) : TAtlasFileReader(AParentGlobe)
{}

TAtlasLYRStreamReader::~TAtlasLYRStreamReader()
{
    SetActive(false);
}

void TAtlasLYRStreamReader::SetLYRStream(QIODevice *AStream)
{
    // The reader is bound to the old stream, so it goes before the stream changes; InternalOpen
    // makes a new one.
    Reader.reset();
    FLYRStream = AStream;
}

void TAtlasLYRStreamReader::Damaged(const QString &AWhat) const
{
    throw EAtlasException(QStringLiteral("Invalid LYR file %1: %2").arg(FileName(), AWhat));
}

bool TAtlasLYRStreamReader::InternalOpen()
{
    if (FLYRStream == nullptr)
        return false;
    try {
        const bool cached = ReadMetaDataCache();
        Reader = std::make_unique<TAtlasStreamReader>(*FLYRStream);
        if (!cached) {
            try {
                MapDataFile(*FLYRStream);
            } catch (const EAtlasException &error) {
                // Errors that do not name the file are raised again through Damaged, which adds
                // the name; a message that already has it passes unchanged.
                const QString message = QString::fromUtf8(error.what());
                if (message.contains(FileName()))
                    throw;
                Damaged(message);
            }
            SaveMetaData();
        }
    } catch (...) {
        // Count and tables are emptied together, so a failed mapping leaves no entries for half
        // the objects.
        SetCount(0);
        FDataItems.clear();
        FObjectClasses.clear();
        Reader.reset();
        throw;
    }
    return TAtlasFileReader::InternalOpen();
}

bool TAtlasLYRStreamReader::InternalClose()
{
    SetCount(0);
    FDataItems.clear();
    FObjectClasses.clear();
    Presenters().Clear();
    // This drops the reader too, so LoadObject returns null from here on.
    SetLYRStream(nullptr);
    return TAtlasFileReader::InternalClose();
}

bool TAtlasLYRStreamReader::ReadHeader(QIODevice &AStream)
{
    TAtlasStreamReader reader(AStream);
    // The version is read as signed, so a word of 0x8000 or more is negative and fails the test
    // too; the message shows it as unsigned hex.
    const std::int16_t version = reader.ReadSmallInt();
    if (version < kFirstLYRVersion)
        throw EAtlasException(QStringLiteral("Invalid File Version %1 in %2")
                                  .arg(QString::number(static_cast<std::uint16_t>(version), 16).toUpper(), FileName()));
    SetStreamVersion(static_cast<std::uint16_t>(version));
    FDataItems.clear();
    FObjectClasses.clear();
    iObjCount = 0;
    // The extent is read only to move past it.
    reader.ReadRect();
    Presenters().Clear();
    if (reader.Remaining() == 0)
        return true;
    std::int32_t groupCount = reader.ReadInteger();
    while (groupCount > 0 && reader.Remaining() > 0) {
        // The count just read took four bytes, so the group begins that far before the current
        // position.
        const qint64 groupStart = AStream.pos() - static_cast<qint64>(sizeof(std::int32_t));
        const QString className = reader.ReadShortString();
        if (IsObjectClass(className)) {
            // This group opens the object section: read it again as such.
            AStream.seek(groupStart);
            return true;
        }
        ReadPresenterRecords(reader, className, groupCount);
        if (reader.Remaining() == 0)
            return true;
        groupCount = reader.ReadInteger();
    }
    // A count of zero ends the presenter section normally; only a negative one is an error.
    if (groupCount < 0)
        Damaged(QStringLiteral("a group of %1 records").arg(groupCount));
    return true;
}

std::int32_t TAtlasLYRStreamReader::ClassIndexOf(const QString &AClassName)
{
    // Indexes follow the order of first appearance, and groups whose class names differ only in
    // case share one.
    for (qsizetype i = 0; i < FObjectClasses.size(); ++i) {
        if (FObjectClasses.at(i).compare(AClassName, Qt::CaseInsensitive) == 0)
            return static_cast<std::int32_t>(i);
    }
    if (!IsObjectClass(AClassName))
        throw EAtlasException(QStringLiteral("Class %1 cannot be created here").arg(AClassName));
    FObjectClasses.append(AClassName);
    return static_cast<std::int32_t>(FObjectClasses.size() - 1);
}

bool TAtlasLYRStreamReader::MapNextObject(QIODevice &AStream, std::int32_t AIndex)
{
    TAtlasStreamReader reader(AStream);
    // iObjCount is what is left of the current group; at zero the next call expects a new count
    // and class name. A group of 3 serves three calls, of which only the first reads these.
    if (iObjCount == 0) {
        if (reader.Remaining() < 4)
            return false;
        const std::int32_t count = reader.ReadInteger();
        if (count == 0)
            return false;
        if (count < 0)
            Damaged(QStringLiteral("an object group of %1 records").arg(count));
        const QString className = reader.ReadShortString();
        // Every record takes at least a byte.
        reader.RequireAvailable(count, 1, "the object group's records");
        iObjClassIndex = ClassIndexOf(className);
        iObjCount = count;
        FDataItems.reserve(static_cast<std::size_t>(Count()) + static_cast<std::size_t>(count));
    }
    FDataItems.resize(static_cast<std::size_t>(AIndex) + 1);
    // Only the position is noted, so the stream must be past this record before the next call.
    FDataItems[static_cast<std::size_t>(AIndex)] = {iObjClassIndex, static_cast<std::int32_t>(AStream.pos())};
    --iObjCount;
    return true;
}

std::unique_ptr<TAtlasObject> TAtlasLYRStreamReader::LoadObject(std::int32_t AIndex, bool)
{
    // A closed source or an index out of range gives null, while a table entry that cannot be used
    // raises an error.
    if (!Reader || AIndex < 0 || static_cast<std::size_t>(AIndex) >= FDataItems.size())
        return nullptr;
    const TLYRDataItem &item = FDataItems[static_cast<std::size_t>(AIndex)];
    if (item.ClassIndex < 0 || item.ClassIndex >= FObjectClasses.size() || !FLYRStream->seek(item.Position))
        Damaged(QStringLiteral("object %1 has no record at %2").arg(AIndex).arg(item.Position));
    auto object = CreateGlobeObject<TAtlasObject, TAtlasObjectSource *>(FObjectClasses.at(item.ClassIndex), this);
    // Reader works on the stream that was just moved by the seek above, so no other read may come
    // in between.
    object->ReadProperties(*Reader);
    return object;
}

// The order of fields must match ReadMetaDataCache exactly: magic, base metadata, class names,
// then the object index.
void TAtlasLYRStreamReader::SaveMetaData()
{
    const QString name = MetaDataFilename(FileName());
    // The cache keeps class indexes in one signed byte.
    if (NoCache() || name.isEmpty() || FObjectClasses.size() > kMaxCachedClasses || IsForeignFile(name))
        return;
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    // The writer takes the buffer over, so this reference is the way to its bytes while the writer
    // lives.
    QBuffer &bytes = *buffer;
    TAtlasStreamWriter writer(std::move(buffer));
    writer.WriteWord(kMetaDataMagic);
    WriteMetaData(writer);
    writer.WriteInteger(FObjectClasses.size());
    for (const QString &className : FObjectClasses)
        writer.WriteShortString(className);
    writer.WriteInteger(Count());
    for (std::int32_t i = 0; i < Count(); ++i) {
        writer.WriteShortInt(FDataItems[static_cast<std::size_t>(i)].ClassIndex);
        writer.WriteInteger(FDataItems[static_cast<std::size_t>(i)].Position);
    }
    CommitMetaDataCache(name, bytes.data());
}

void TAtlasLYRStreamReader::LoadMetaData()
{
    ReadMetaDataCache();
}

bool TAtlasLYRStreamReader::ReadMetaDataCache()
{
    const QString name = MetaDataFilename(FileName());
    if (NoCache() || name.isEmpty() || !QFileInfo(name).isFile())
        return false;
    const QDateTime cacheTime = QFileInfo(name).lastModified();
    const QDateTime fileTime = QFileInfo(FileName()).lastModified();
    // A cache older than the layer file is out of date; equal times are accepted.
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
        // Someone else's file under the cache's name is left alone.
        if (reader.ReadWord() != kMetaDataMagic)
            return false;
        ReadMetaData(reader);
        const std::int32_t classes = reader.ReadInteger();
        reader.RequireAvailable(classes, 1, "class names");
        QStringList classNames;
        for (std::int32_t i = 0; i < classes; ++i) {
            classNames.append(reader.ReadShortString());
            if (!IsObjectClass(classNames.back()))
                throw EAtlasException(QStringLiteral("Class %1 cannot be created here").arg(classNames.back()));
        }
        const std::int32_t items = reader.ReadInteger();
        // The index must have an entry for each object that the metadata counted, or LoadObject
        // would refuse some of them.
        if (items != Count())
            throw EAtlasException(QStringLiteral("the index does not match the objects"));
        reader.RequireAvailable(items, kMetaDataItemSize, "index items");
        std::vector<TLYRDataItem> index(static_cast<std::size_t>(items));
        const std::int64_t size = FLYRStream->size();
        for (TLYRDataItem &item : index) {
            item.ClassIndex = reader.ReadShortInt();
            item.Position = reader.ReadInteger();
            if (item.ClassIndex < 0 || item.ClassIndex >= classes || item.Position < 0 || item.Position >= size)
                throw EAtlasException(QStringLiteral("the index does not fit the file"));
        }
        // Both tables are checked as locals and taken over only here, so an error above cannot
        // leave one without the other.
        FObjectClasses = classNames;
        FDataItems = std::move(index);
    } catch (const EAtlasException &) {
        // A damaged or outdated cache of ours is rebuilt from the file.
        SetCount(0);
        FDataItems.clear();
        return false;
    }
    return true;
}

TAtlasLYRReader::~TAtlasLYRReader()
{
    // The base holds a bare pointer to FFileStream, which is destroyed before the base destructor
    // runs, so closing has to happen here.
    SetActive(false);
}

bool TAtlasLYRReader::InternalOpen()
{
    const QString file = FileName();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    SetName(QFileInfo(file).fileName());
    FFileStream = std::make_unique<TMemoryMapStream>(file);
    FFileStream->open(QIODevice::ReadOnly);
    SetLYRStream(FFileStream.get());
    try {
        return TAtlasLYRStreamReader::InternalOpen();
    } catch (...) {
        // The base must let go of the stream before it is freed.
        SetLYRStream(nullptr);
        FFileStream.reset();
        throw;
    }
}

bool TAtlasLYRReader::InternalClose()
{
    const bool closed = TAtlasLYRStreamReader::InternalClose();
    FFileStream.reset();
    return closed;
}
