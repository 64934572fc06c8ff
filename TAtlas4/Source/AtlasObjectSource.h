#pragma once

// An object source is the indexed container of map objects that one or more
// layers subscribe to. Each slot holds the whole object (loaded), its light
// record (not loaded) or nothing (never touched); the source owns what its
// slots hold. A file reader keeps light records and loads objects from its
// file on demand, so that the map's cache can unload them again.

#include "AtlasENVPersistent.h"
#include "AtlasObject.h"
#include "CustomAtlas4.h"

#include <QIODevice>

#include <memory>
#include <vector>

class TAtlasPresenterStore;

enum class TObjectSourceNotification : std::uint8_t {
    osnOpen,
    osnClose,
    osnAdd,
    osnDelete,
    osnRedraw,
    osnSelectedChanged,
    osnCreate,
    osnFree,
};

// What a source calls on the layers that subscribe to it.
class TAtlasSourceSubscriber
{
public:
    virtual ~TAtlasSourceSubscriber() = default;
    virtual void Notify(TObjectSourceNotification ANotification, TAtlasObject *AObject) = 0;
    // The source is going away: forget it without freeing it.
    virtual void ObjectSourceDetached(TAtlasObjectSource *ASource) = 0;
};

class TAtlasObjectSource : public TAtlasENVPersistent
{
public:
    // The map must not be nil.
    explicit TAtlasObjectSource(TCustomAtlas4 *AGlobe);
    ~TAtlasObjectSource() override;
    TAtlasObjectSource(const TAtlasObjectSource &) = delete;
    TAtlasObjectSource &operator=(const TAtlasObjectSource &) = delete;

    QString ClassName() const override { return QStringLiteral("TAtlasObjectSource"); }

    TCustomAtlas4 &Globe() const { return *FGlobe; }
    QString Name() const { return FSourceName; }
    void SetName(const QString &AName) { FSourceName = AName; }
    bool NoCache() const { return FNoCache; }
    void SetNoCache(bool ANoCache) { FNoCache = ANoCache; }
    bool Modified() const { return FModified; }
    void SetModified(bool AModified) { FModified = AModified; }
    bool Active() const { return FActive; }
    void SetActive(bool AActive);
    void Open();
    void Close();

    std::int32_t Count() const { return FiCount; }
    virtual void SetCount(std::int32_t ACount);
    std::int32_t Capacity() const { return static_cast<std::int32_t>(FObjectArray.size()); }
    virtual void SetCapacity(std::int32_t ACapacity);

    // Index checks are assertions: an index outside 0..Count-1 raises
    // EAtlasException. An empty slot gets a record marked osNew.
    virtual TAtlasObjectData &GetObjectData(std::int32_t AIndex);
    virtual void SetObjectData(std::int32_t AIndex, std::unique_ptr<TAtlasObjectData> AData);
    // The whole object, loaded when the slot holds only its record; stamps
    // it with the map's next MRU. Raises EAtlasException when it cannot load.
    virtual TAtlasObject &GetObject(std::int32_t AIndex);
    bool IsLoaded(std::int32_t AIndex) const;

    virtual TMER GetMER(std::int32_t AIndex);
    virtual std::int32_t GetPresenterID(std::int32_t AIndex);
    virtual TAtlasObjectStateSet GetState(std::int32_t AIndex);
    virtual void *GetUserObject(std::int32_t AIndex);
    virtual double GetValue(std::int32_t AIndex);
    virtual void SetMER(std::int32_t AIndex, const TMER &AMER);
    virtual void SetPresenterID(std::int32_t AIndex, std::int32_t AID);
    virtual void SetState(std::int32_t AIndex, TAtlasObjectStateSet AState);
    virtual void SetUserObject(std::int32_t AIndex, void *AObject);
    virtual void SetValue(std::int32_t AIndex, double AValue);
    // (0, 0, 1, 1) for an empty source.
    virtual TMER ObjectsMER();
    // Presenters that came with the data; layers fall back to them.
    TAtlasPresenterStore &Presenters() const { return *FPresenters; }

    // Takes ownership of the object into a new last slot; ignored while the
    // source is loading an object (the load places it) and for an object
    // already here. An object that another source holds is refused.
    virtual void Add(TAtlasObject *AObject);
    // Removes the object's slot and hands the object back to the caller.
    virtual std::unique_ptr<TAtlasObject> Delete(TAtlasObject *AObject);
    virtual void Move(std::int32_t AFrom, std::int32_t ATo);
    // Replaces every discardable loaded object by its light record.
    virtual void UnloadObjects();
    void ListActiveObjects(std::vector<TAtlasObject *> &AList) const;
    std::int64_t ObjectInstanceSize() const;

    void Subscribe(TAtlasSourceSubscriber *ALayer);
    // True when no subscriber is left: the holder of the source then frees it.
    bool UnSubscribe(TAtlasSourceSubscriber *ALayer);
    TAtlasSourceSubscriber *GetLayer(std::int32_t AIndex) const;
    std::int32_t SubscriberCount() const { return static_cast<std::int32_t>(FSubscribers.size()); }
    virtual void NotifySubscribers(TObjectSourceNotification ANotification, TAtlasObject *AObject);

    // The element names the class; loading reads nothing of its own.
    void LoadEnvironment(const AtlasXML_Element *AElement) override;
    std::unique_ptr<AtlasXML_Element> SaveEnvironment() override;

    virtual void SaveMetaData() {}
    virtual void LoadMetaData() {}
    virtual void WriteMetaData(TAtlasStreamWriter &AWriter);
    virtual void ReadMetaData(TAtlasStreamReader &AReader);
    // ACount records of the registered presenter class, each added to
    // Presenters with the ID its record holds.
    void ReadPresenterRecords(TAtlasStreamReader &AReader, const QString &AClassName, std::int32_t ACount);
    // The cache file of a data file under the map's metadata location;
    // empty for a blank name and for smdDiscard.
    virtual QString MetaDataFilename(const QString &AName) const;

protected:
    // Reads object AIndex; nullptr here, file readers load from their file.
    virtual std::unique_ptr<TAtlasObject> LoadObject(std::int32_t AIndex, bool ANewObject);
    virtual bool InternalOpen();
    virtual bool InternalClose();

private:
    void CheckIndex(std::int32_t AIndex, const char *AWhere) const;
    void EmptySlot(std::int32_t AIndex);
    void Renumber(std::int32_t AFrom);

    bool FActive = false;
    bool FNoCache = false;
    TCustomAtlas4 *FGlobe = nullptr;
    std::unique_ptr<TAtlasPresenterStore> FPresenters;
    std::int32_t FiCount = 0;
    std::vector<std::unique_ptr<TAtlasObjectData>> FObjectArray;
    std::vector<TAtlasSourceSubscriber *> FSubscribers;
    QString FSourceName;
    bool FModified = false;
    bool bLoadingObject = false;
};

// A source that indexes a data file: one mapping pass builds the table of
// light records, objects load from the file when a layer needs them.
class TAtlasFileReader : public TAtlasObjectSource
{
public:
    using TAtlasObjectSource::TAtlasObjectSource;

    QString ClassName() const override { return QStringLiteral("TAtlasFileReader"); }

    QString FileName() const { return FFileName; }
    // Stores the map's resolution of the name: empty when no file is found.
    virtual void SetFileName(const QString &AFileName);

    // Builds the object table from the stream, with progress messages to the
    // map; the result is that of ReadHeader.
    bool MapDataFile(QIODevice &AStream);

    // Adds the file name relative to the map's data directory; loading
    // resolves it through the map (the current name as default).
    void LoadEnvironment(const AtlasXML_Element *AElement) override;
    std::unique_ptr<AtlasXML_Element> SaveEnvironment() override;

protected:
    virtual bool ReadHeader(QIODevice &AStream);
    // Indexes the next object of the stream as AIndex; false at the end.
    virtual bool MapNextObject(QIODevice &AStream, std::int32_t AIndex);
    // Writes a metadata cache whole. The cache only saves time: a failure is
    // reported through the map's progress message and the next activation
    // indexes again.
    void CommitMetaDataCache(const QString &AName, const QByteArray &ABytes);

private:
    QString FFileName;
};
