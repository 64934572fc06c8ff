#pragma once

// A map object is one drawable thing on the map: a titled shape or point with
// an ID, zoom limits, the presenter that draws it and a few state bits. An
// object source that reads a file keeps only the light record of an object
// (state, presenter, MER, user data) until a layer needs the whole object.

#include "AtlasStream.h"

#include <memory>

class TAtlasObjectCache;
class TAtlasObjectSource;
class TCustomAtlas4;

// The light record an object source keeps per object.
class TAtlasObjectData : public TAtlasRoot
{
public:
    TAtlasObjectData() = default;
    TAtlasObjectData(const TAtlasObjectData &) = delete;
    TAtlasObjectData &operator=(const TAtlasObjectData &) = delete;

    QString ClassName() const override { return QStringLiteral("TAtlasObjectData"); }

    // Copies state, flags, user object, index, MER (computed for a loaded
    // object), presenter and value.
    // Not const: the MER of a loaded object is computed on the way.
    virtual void Assign(TAtlasObjectData &ASource);

    std::int32_t Index() const { return FiIndex; }
    void SetIndex(std::int32_t AIndex) { FiIndex = AIndex; }
    std::int32_t PresenterID() const { return FPresenterID; }
    virtual void SetPresenterID(std::int32_t AID);
    virtual TMER GetObjectMER();
    void SetObjectMER(const TMER &AMER) { FObjectMER = AMER; }
    void *UserObject() const { return FUserObject; }
    void SetUserObject(void *AObject) { FUserObject = AObject; }
    double Value() const { return FValue; }
    void SetValue(double AValue) { FValue = AValue; }
    virtual std::int64_t ObjectInstanceSize() const;

    TAtlasObjectStateSet ObjectState;
    TAtlasObjectFlags ObjectFlags;

protected:
    TMER FObjectMER;
    std::int32_t FPresenterID = 0;

private:
    std::int32_t FiIndex = -1;
    void *FUserObject = nullptr;
    double FValue = 0.0;
};

// Construction tag of subclasses: the object joins its source only once the
// most derived constructor has finished, so that the source and its layers
// never see a half-built object.
struct TDeferParent
{};

// Marks a centroid that a subclass derives and has not computed yet.
inline constexpr std::int32_t kCentroidNotComputed = -2147483647;

class TAtlasObject : public TAtlasObjectData
{
public:
    // With a parent the object adds itself to it, and the source owns it.
    explicit TAtlasObject(TAtlasObjectSource *AParent);
    // Detaches from the parent, which lets go of the object's slot.
    ~TAtlasObject() override;

    QString ClassName() const override { return QStringLiteral("TAtlasObject"); }

    TAtlasObjectSource *Parent() const { return FParent; }
    // The new source takes ownership; moving the object out of its source
    // (nullptr) hands it to the caller.
    void SetParent(TAtlasObjectSource *AParent);

    void SetPresenterID(std::int32_t AID) override;
    QString Title() const { return FTitle; }
    void SetTitle(const QString &ATitle) { FTitle = ATitle; }
    std::int32_t ID() const { return FObjectID; }
    void SetID(std::int32_t AID) { FObjectID = AID; }
    QString GUID() const { return FObjectGUID; }
    void SetGUID(const QString &AGUID) { FObjectGUID = AGUID; }
    std::int32_t ZoomMin() const { return FiZoomMin; }
    void SetZoomMin(std::int32_t AZoom) { FiZoomMin = AZoom; }
    std::int32_t ZoomMax() const { return FiZoomMax; }
    void SetZoomMax(std::int32_t AZoom) { FiZoomMax = AZoom; }
    bool isInSECA() const { return FisInSECA; }
    void SetisInSECA(bool AInSECA) { FisInSECA = AInSECA; }

    bool Closed() const { return ObjectState.testFlag(osClosed); }
    void SetClosed(bool AClosed);
    bool Selected() const { return ObjectState.testFlag(osSelected); }
    void SetSelected(bool ASelected);
    bool Hidden() const { return ObjectState.testFlag(osHidden); }
    void SetHidden(bool AHidden);

    virtual TPointLL GetCentroid();
    virtual void SetCentroid(const TPointLL &ACentroid);
    TMER GetObjectMER() override;
    std::int64_t ObjectInstanceSize() const override;
    void Assign(TAtlasObjectData &ASource) override;
    // A new object of the same class in the same source, assigned from this.
    // Owned by that source; by the caller when this object has no source.
    virtual TAtlasObject *Clone();

    virtual void WriteProperties(TAtlasStreamWriter &AWriter);
    virtual void ReadProperties(TAtlasStreamReader &AReader);
    virtual void RedrawObject();
    // Draws the object without a presenter; nothing at this level.
    virtual void Render(TCustomAtlas4 &AGlobe, TAtlasObjectStateSet AState);
    virtual void SelectedChanged();
    virtual void FixupReferences() {}
    virtual bool LLInObject(const TPointLL &APoint, std::int32_t ATolerance);
    // 0 outside the MER widened by the tolerance; otherwise the date-line
    // zone that TPointStore::PointInPolygon takes (1, 2 or 3).
    std::int32_t LLInObjectMER(const TPointLL &APoint, std::int32_t ATolerance);

    std::int32_t MRU = 0;

protected:
    explicit TAtlasObject(TDeferParent);

    // Creates an empty object of this object's class in a source.
    virtual TAtlasObject *CreateSibling(TAtlasObjectSource *AParent) const;

    TPointLL FCentroid;

private:
    friend class TAtlasObjectSource;
    friend class TAtlasObjectCache;

    TAtlasObjectSource *FParent = nullptr;
    // The map's cache list, while the object is counted in it.
    TAtlasObjectCache *FCache = nullptr;
    TAtlasObject *FCachePrev = nullptr;
    TAtlasObject *FCacheNext = nullptr;
    std::int64_t FCachedBytes = 0;
    QString FTitle;
    std::int32_t FObjectID = 0;
    std::int32_t FiZoomMin = 0;
    std::int32_t FiZoomMax = 0;
    QString FObjectGUID;
    bool FisInSECA = false;
};
