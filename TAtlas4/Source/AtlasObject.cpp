/*
 * Implements the light record and the full map object built on it. Setters change the object's own
 * state first, then pass what the source also keeps to the source under the object's index, and
 * finally ask for a redraw through the source's subscribers. Joining, leaving and destruction go
 * through the source as well, because it owns the objects in its slots. Without a source the
 * setters still work, but nobody is notified.
 */
#include "AtlasObject.h"

#include "AtlasObjectSource.h"

void TAtlasObjectData::Assign(TAtlasObjectData &ASource)
{
    ObjectState = ASource.ObjectState;
    ObjectFlags = ASource.ObjectFlags;
    FUserObject = ASource.FUserObject;
    FiIndex = ASource.FiIndex;
    // The virtual call lets a loaded object work out its MER first; reading FObjectMER directly
    // could copy an outdated one.
    FObjectMER = ASource.GetObjectMER();
    SetPresenterID(ASource.PresenterID());
    FValue = ASource.FValue;
}

void TAtlasObjectData::SetPresenterID(std::int32_t AID)
{
    FPresenterID = AID;
}

TMER TAtlasObjectData::GetObjectMER()
{
    return FObjectMER;
}

std::int64_t TAtlasObjectData::ObjectInstanceSize() const
{
    return sizeof(TAtlasObjectData);
}

TAtlasObject::TAtlasObject(TDeferParent)
{
    // The marker goes into the third coordinate, so 0, 0 remains usable as a real position.
    FCentroid = {0, 0, kCentroidNotComputed};
}

TAtlasObject::TAtlasObject(TAtlasObjectSource *AParent) : TAtlasObject(TDeferParent{})
{
    SetParent(AParent);
}

TAtlasObject::~TAtlasObject()
{
    if (TAtlasObjectSource *parent = FParent) {
        // Cleared before Delete runs, so that a redraw or state change on this object meanwhile
        // finds no source to call.
        FParent = nullptr;
        // The slot lets go of this object, which is already being destroyed.
        (void)parent->Delete(this).release();
    }
    // The cache links objects through pointers inside them, so one that stayed listed would leave
    // its neighbours pointing at freed memory.
    if (FCache != nullptr)
        FCache->Remove(*this);
    ObjectState.setFlag(osSelected, false);
}

void TAtlasObject::SetParent(TAtlasObjectSource *AParent)
{
    if (AParent == FParent)
        return;
    // Delete hands back ownership; without release() the temporary would destroy this object in
    // the middle of the move.
    if (FParent != nullptr)
        (void)FParent->Delete(this).release();
    if (AParent != nullptr)
        AParent->Add(this);
    FParent = AParent;
}

void TAtlasObject::SetPresenterID(std::int32_t AID)
{
    if (AID == PresenterID())
        return;
    TAtlasObjectData::SetPresenterID(AID);
    // The source's record is updated only when the source does not count this object as loaded. An
    // index below 0, the initial value, has no record to update.
    if (FParent != nullptr && Index() >= 0 && !FParent->IsLoaded(Index()))
        FParent->SetPresenterID(Index(), AID);
    RedrawObject();
}

void TAtlasObject::SetClosed(bool AClosed)
{
    if (AClosed == Closed())
        return;
    ObjectState.setFlag(osClosed, AClosed);
    if (FParent != nullptr && Index() >= 0) {
        // The source's state is read, changed in one bit and written back, so its other bits
        // survive.
        TAtlasObjectStateSet state = FParent->GetState(Index());
        state.setFlag(osClosed, AClosed);
        FParent->SetState(Index(), state);
    }
    RedrawObject();
}

void TAtlasObject::SetSelected(bool ASelected)
{
    if (ASelected == Selected())
        return;
    // Set before SelectedChanged, which reads the flag back through Selected() to update the
    // source.
    ObjectState.setFlag(osSelected, ASelected);
    SelectedChanged();
    RedrawObject();
}

void TAtlasObject::SetHidden(bool AHidden)
{
    if (AHidden == Hidden())
        return;
    ObjectState.setFlag(osHidden, AHidden);
    ObjectState |= osRedraw;
    RedrawObject();
}

void TAtlasObject::SelectedChanged()
{
    if (FParent == nullptr || Index() < 0)
        return;
    TAtlasObjectStateSet state = FParent->GetState(Index());
    state.setFlag(osSelected, Selected());
    // Stored before the notification, so a subscriber that asks the source already sees the new
    // selection.
    FParent->SetState(Index(), state);
    FParent->NotifySubscribers(TObjectSourceNotification::osnSelectedChanged, this);
}

void TAtlasObject::RedrawObject()
{
    // Nothing is drawn here: the flag marks the object as due, and the subscribers decide when to
    // draw.
    ObjectState |= osRedraw;
    if (FParent != nullptr)
        FParent->NotifySubscribers(TObjectSourceNotification::osnRedraw, this);
}

TPointLL TAtlasObject::GetCentroid()
{
    return FCentroid;
}

void TAtlasObject::SetCentroid(const TPointLL &ACentroid)
{
    const TPointLL old = FCentroid;
    FCentroid = ACentroid;
    // The new position is kept even when both points fall on the same device point; the MER then
    // stays marked valid and no redraw is requested. Without a source there is no map to ask, so
    // the change always counts.
    if (FParent != nullptr && FParent->Globe().SameDevicePoint(old, ACentroid))
        return;
    ObjectState &= ~TAtlasObjectStateSet(osValidMER);
    RedrawObject();
}

TMER TAtlasObject::GetObjectMER()
{
    // Uses the virtual GetCentroid, so a subclass that derives its centroid can compute it here.
    // The resulting MER has no width or height.
    const TPointLL centroid = GetCentroid();
    FObjectMER = MER(centroid.iLongX, centroid.iLatY, 0, 0);
    ObjectState |= osValidMER;
    return FObjectMER;
}

std::int64_t TAtlasObject::ObjectInstanceSize() const
{
    return static_cast<std::int64_t>(sizeof(TAtlasObject)) + FTitle.size();
}

void TAtlasObject::Assign(TAtlasObjectData &ASource)
{
    // A light record takes the base copy, index included. Between full objects the index, GUID,
    // user object and value are not copied; the index matters most, because the setters below
    // write to the source under it and would otherwise change the original's record.
    auto *source = dynamic_cast<TAtlasObject *>(&ASource);
    if (source == nullptr) {
        TAtlasObjectData::Assign(ASource);
        return;
    }
    SetPresenterID(source->PresenterID());
    FTitle = source->FTitle;
    FObjectID = source->FObjectID;
    FCentroid = source->FCentroid;
    FiZoomMin = source->FiZoomMin;
    FiZoomMax = source->FiZoomMax;
    SetClosed(source->Closed());
    SetSelected(source->Selected());
}

TAtlasObject *TAtlasObject::CreateSibling(TAtlasObjectSource *AParent) const
{
    return new TAtlasObject(AParent);
}

TAtlasObject *TAtlasObject::Clone()
{
    // The copy joins the source before it is filled, so subscribers can hear of it while Assign is
    // still running. A subclass must override CreateSibling to get a copy of its own class.
    TAtlasObject *copy = CreateSibling(FParent);
    copy->Assign(*this);
    return copy;
}

void TAtlasObject::WriteProperties(TAtlasStreamWriter &AWriter)
{
    if (!FTitle.isEmpty())
        ObjectFlags |= ofTitle;
    if (FObjectID != 0)
        ObjectFlags |= ofID;
    if (!FObjectGUID.isEmpty())
        ObjectFlags |= ofGUID;
    if (FiZoomMin != FiZoomMax)
        ObjectFlags |= ofZoomMinMax;
    if (Closed())
        ObjectFlags |= ofClosed;
    // The flag word goes first because it tells the reader which optional fields follow, in this
    // fixed order. With a title, ID 7 and equal zoom limits, the stream holds the flags, the
    // title, 7 and the presenter. Closed has no field beyond its flag.
    AWriter.WriteWord(ObjectFlags.toInt());
    if (ObjectFlags.testFlag(ofTitle))
        AWriter.WriteShortString(FTitle);
    if (ObjectFlags.testFlag(ofID))
        AWriter.WriteInteger(FObjectID);
    if (ObjectFlags.testFlag(ofGUID))
        AWriter.WriteShortString(FObjectGUID);
    if (ObjectFlags.testFlag(ofZoomMinMax)) {
        AWriter.WriteInteger(FiZoomMin);
        AWriter.WriteInteger(FiZoomMax);
    }
    AWriter.WriteSmallInt(PresenterID());
}

void TAtlasObject::ReadProperties(TAtlasStreamReader &AReader)
{
    // Must mirror the order in WriteProperties. Fields whose flag is missing keep their present
    // values, so this suits a newly made object.
    ObjectFlags = TAtlasObjectFlags::fromInt(AReader.ReadWord());
    if (ObjectFlags.testFlag(ofTitle))
        FTitle = AReader.ReadShortString();
    if (ObjectFlags.testFlag(ofID))
        FObjectID = AReader.ReadInteger();
    if (ObjectFlags.testFlag(ofGUID))
        FObjectGUID = AReader.ReadShortString();
    if (ObjectFlags.testFlag(ofZoomMinMax)) {
        FiZoomMin = AReader.ReadInteger();
        FiZoomMax = AReader.ReadInteger();
    }
    if (ObjectFlags.testFlag(ofClosed))
        ObjectState |= osClosed;
    // Assigned directly, as SetPresenterID would write to the source and request a redraw during
    // loading.
    FPresenterID = AReader.ReadSmallInt();
}

bool TAtlasObject::LLInObject(const TPointLL &, std::int32_t)
{
    return false;
}

std::int32_t TAtlasObject::LLInObjectMER(const TPointLL &APoint, std::int32_t ATolerance)
{
    if (Hidden())
        return 0;
    const TMER mer = GetObjectMER();
    // Widened to 64 bits so that adding sizes and tolerance near the coordinate limits cannot
    // overflow.
    const std::int64_t t = ATolerance;
    const std::int64_t latitude = APoint.iLatY;
    // The lower bound is included and the upper one is not: latitude 100 with height 0 and
    // tolerance 5 accepts 95 to 104, and with tolerance 0 accepts nothing.
    if (latitude < mer.iLatY - t || latitude >= static_cast<std::int64_t>(mer.iLatY) + mer.iHeightY + t)
        return 0;
    const std::int64_t longitude = APoint.iLongX;
    const std::int64_t west = mer.iLongX - t;
    const std::int64_t east = static_cast<std::int64_t>(mer.iLongX) + mer.iWidthX + t;
    // The box crosses the date line and is tested in two parts. In degrees, west 170 and width 20
    // give east 190: longitude 175 returns 2. If 190 exceeds the wrap bound, the east edge becomes
    // -170, so -175 returns 1 and -165 returns 0.
    if (east > kHalfTurn) {
        if (longitude >= west && longitude < kHalfTurn)
            return 2;
        // The east edge beyond the date line comes back by one turn.
        const std::int64_t wrappedEast = east > kLongitudeWrapBound ? east - kFullTurn : east;
        if (longitude >= -kHalfTurn && longitude < wrappedEast)
            return 1;
        return 0;
    }
    return longitude >= west && longitude < east ? 3 : 0;
}

void TAtlasObject::Render(TCustomAtlas4 &, TAtlasObjectStateSet)
{}
