/*
 * Measures, hit-tests, draws and streams map objects made of point chains or of a placed bitmap.
 * Both kinds cache their extent in FObjectMER and use the osValidMER bit of ObjectState to say
 * that it is current, so code that changes geometry, image or scale clears the bit before the next
 * measurement. The vector kind also keeps a lazily derived centroid, marked as pending by a
 * special height value. Hit tests start from the extent and, where chains exist, go on to the
 * chains. The reading methods take fields in the order in which the writing methods put them,
 * after the base class has handled its own part.
 */
#include "AtlasObjects.h"

#include "AtlasChainRecord.h"
#include "AtlasCanvas.h"
#include "AtlasObjectSource.h"
#include "AtlasProjection.h"

namespace {

// Differences of 32-bit coordinates, wrapped round the integer range as the
// store's translation wraps, so that a move is undone by the opposite move.
std::int32_t Difference(std::int32_t ATo, std::int32_t AFrom)
{
    // The subtraction is done unsigned because signed overflow is undefined in C++. From 1 to
    // -2147483648 the result is 2147483647, and adding that to 1 with the same wrapping gives
    // -2147483648 again.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ATo) - static_cast<std::uint32_t>(AFrom));
}

// Keeps the low 32 bits of a 64-bit result, so 2147483648 becomes -2147483648.
std::int32_t Wrapped(std::int64_t AValue)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(AValue));
}

// The comma expression runs the registration while the program's static objects are initialised
// and then yields true; the variable exists just to carry that call.
[[maybe_unused]] const bool gRegistered = (RegisterAtlasObjectClasses(), true);

} // namespace

void RegisterAtlasObjectClasses()
{
    // The registered strings equal what the ClassName methods return, and the two must stay equal
    // for a written name to find its class again.
    RegisterGlobeClass<TGeoDataObject, TAtlasObject, TAtlasObjectSource *>(QStringLiteral("TGeoDataObject"));
    RegisterGlobeClass<TBitmapObject, TAtlasObject, TAtlasObjectSource *>(QStringLiteral("TBitmapObject"));
}

TGeoDataObject::TGeoDataObject(TDeferParent) : TAtlasObject(TDeferParent{})
{}

// Delegates to the parentless constructor first and attaches the parent in the body. By then the
// object has its own type, so virtual calls made while attaching reach the overrides of this
// class.
TGeoDataObject::TGeoDataObject(TAtlasObjectSource *AParent) : TGeoDataObject(TDeferParent{})
{
    SetParent(AParent);
}

TAtlasObject *TGeoDataObject::CreateSibling(TAtlasObjectSource *AParent) const
{
    return new TGeoDataObject(AParent);
}

// Copies the chains in depth, so later edits to one object do not show in the other. A source of
// another class passes on just what the base class copies.
void TGeoDataObject::Assign(TAtlasObjectData &ASource)
{
    TAtlasObject::Assign(ASource);
    const auto *source = dynamic_cast<const TGeoDataObject *>(&ASource);
    if (source == nullptr)
        return;
    // Going through zero drops the old stores, so the new slots start out empty.
    FChains.SetCount(0);
    FChains.SetCount(source->FChains.Count());
    for (std::int32_t i = 0; i < source->FChains.Count(); ++i) {
        const TPointStore *chain = source->FChains.PeekChain(i);
        // An empty slot stays empty instead of being turned into a store, which keeps chain
        // indexes the same in both objects.
        FChains.SetChain(i, chain == nullptr ? nullptr : chain->Clone());
    }
}

// The chain store is a member, so its fixed size is already inside sizeof(TGeoDataObject) and is
// also counted by its own ObjectInstanceSize; it is subtracted once to make up for that.
std::int64_t TGeoDataObject::ObjectInstanceSize() const
{
    return static_cast<std::int64_t>(sizeof(TGeoDataObject)) + Title().size() + FChains.ObjectInstanceSize()
           - static_cast<std::int64_t>(sizeof(TChainStore));
}

TPointLL TGeoDataObject::GetCentroid()
{
    // The height field doubles as the marker for a pending centroid. ReadProperties sets it after
    // loading chains, and the first request then replaces the whole point with the computed one.
    if (FCentroid.iHeightZ == kCentroidNotComputed)
        FCentroid = FChains.Centroid();
    return FCentroid;
}

void TGeoDataObject::SetCentroid(const TPointLL &ACentroid)
{
    // The old centroid is needed before anything moves, since the offsets are measured from it.
    // Going from (100, 200) to (150, 180) shifts each vertex by +50 and -20.
    const TPointLL current = GetCentroid();
    const std::int32_t dx = Difference(ACentroid.iLongX, current.iLongX);
    const std::int32_t dy = Difference(ACentroid.iLatY, current.iLatY);
    const std::int32_t dz = Difference(ACentroid.iHeightZ, current.iHeightZ);
    // Height offsets take effect just in chains that store heights. GetChain creates a store for
    // an empty slot, so no null test is needed here.
    for (std::int32_t i = 0; i < FChains.Count(); ++i)
        FChains.GetChain(i).Translate(dx, dy, dz);
    TAtlasObject::SetCentroid(ACentroid);
}

TMER TGeoDataObject::GetObjectMER()
{
    if (ObjectState.testFlag(osValidMER))
        return FObjectMER;
    // The bit stays set until something clears it, such as RedrawObject or ReadProperties, so
    // repeated requests cost no walk over the points.
    ObjectState |= osValidMER;
    // ChainStoreMER starts its union from the first chain, and an empty one would contribute a
    // rectangle at 0, 0. That case, like an object without chains, gets a rectangle of no size at
    // the centroid.
    const TPointStore *first = FChains.PeekChain(0);
    if (first == nullptr || first->Count() == 0) {
        const TPointLL centroid = GetCentroid();
        FObjectMER = MER(centroid.iLongX, centroid.iLatY, 0, 0);
    } else {
        FObjectMER = FChains.ChainStoreMER();
    }
    return FObjectMER;
}

// Call this after editing points through Chains(): it drops both the cached extent and the cached
// 3D positions of the chains.
void TGeoDataObject::RedrawObject()
{
    TAtlasObject::RedrawObject();
    ObjectState &= ~TAtlasObjectStateSet(osValidMER);
    for (std::int32_t i = 0; i < FChains.Count(); ++i) {
        // The test uses PeekChain because GetChain would allocate a store for an empty slot.
        if (FChains.PeekChain(i) != nullptr)
            FChains.GetChain(i).Refresh();
    }
}

bool TGeoDataObject::LLInObject(const TPointLL &APoint, std::int32_t ATolerance)
{
    // The result is more than yes or no: 0 means outside the extent, and another value is handed
    // on as the date-line zone for the polygon test.
    const std::int32_t zone = LLInObjectMER(APoint, ATolerance);
    if (zone == 0)
        return false;
    if (FChains.Count() == 0)
        return true;
    // One matching chain is enough. Rings are tested separately, so a ring inside another does not
    // act as a hole. For closed objects the tolerance affects the extent test alone.
    for (std::int32_t i = 0; i < FChains.Count(); ++i) {
        const TPointStore *chain = FChains.PeekChain(i);
        if (chain == nullptr)
            continue;
        const bool hit = Closed() ? chain->PointInPolygon(APoint.iLongX, APoint.iLatY, zone)
                                  : chain->PointOnPolyline(APoint.iLongX, APoint.iLatY, ATolerance);
        if (hit)
            return true;
    }
    return false;
}

void TGeoDataObject::WriteProperties(TAtlasStreamWriter &AWriter)
{
    const std::int32_t count = FChains.Count();
    // The flags are settled before the base class writes, because the reading side tests them
    // straight after its own base call to choose between point, single chain and multi-ring
    // layouts.
    if (count == 0) {
        ObjectFlags = ofSingle;
    } else {
        ObjectFlags = AnalyseChain(FChains.GetChain(0));
        if (count > 1)
            ObjectFlags |= ofMultiRing;
    }
    TAtlasObject::WriteProperties(AWriter);
    if (count == 0) {
        // The two false arguments agree with ofSingle standing alone in the flags: the reader
        // passes its ofHeight and of16Bit bits in these places.
        AWriter.WritePointLL(GetCentroid(), false, false);
        return;
    }
    // A single chain has no count in the stream; the reader takes a missing ofMultiRing bit to
    // mean 1.
    if (count > 1)
        AWriter.WriteSmallInt(count);
    // The first chain is described by the object's own flags, and a later one by a word in front
    // of its record. Three chains give: count, record, flags, record, flags, record.
    TAtlasObjectFlags current = ObjectFlags & kChainFlags;
    for (std::int32_t i = 0; i < count; ++i) {
        TPointStore &chain = FChains.GetChain(i);
        // Replaces the two encoding bits and leaves the store's other flags alone, so the record
        // is encoded as announced.
        chain.SetEncodingFlags((chain.Flags() & ~(TPointStoreFlags(ps16Bit) | psCompressed))
                               | (PointStoreFlagsOf(current) & (TPointStoreFlags(ps16Bit) | psCompressed)));
        WriteChainRecord(AWriter, chain, current);
        if (i + 1 < count) {
            current = AnalyseChain(FChains.GetChain(i + 1));
            AWriter.WriteWord(current.toInt());
        }
    }
}

void TGeoDataObject::ReadProperties(TAtlasStreamReader &AReader)
{
    TAtlasObject::ReadProperties(AReader);
    // Stores left from an earlier load must go, since ReadChains adds encoding bits to whatever
    // flags a store already has.
    FChains.SetCount(0);
    if (ObjectFlags.testFlag(ofSingle)) {
        FCentroid = AReader.ReadPointLL(ObjectFlags.testFlag(ofHeight), ObjectFlags.testFlag(of16Bit));
        ObjectState &= ~TAtlasObjectStateSet(osValidMER);
        return;
    }
    ReadChains(AReader);
    // Marks the centroid as pending, so that it is derived from the chains just read.
    FCentroid = {0, 0, kCentroidNotComputed};
    ObjectState &= ~TAtlasObjectStateSet(osValidMER);
}

void TGeoDataObject::ReadChains(TAtlasStreamReader &AReader)
{
    const std::int32_t count = ObjectFlags.testFlag(ofMultiRing) ? AReader.ReadWord() : 1;
    // Every chain record holds at least its 16-bit count.
    AReader.RequireAvailable(count, 2, "chains");
    // The slots are made after the length check, so a count larger than the remaining data could
    // hold is caught before it leads to allocation.
    FChains.SetCount(count);
    TAtlasObjectFlags current = ObjectFlags & kChainFlags;
    for (std::int32_t i = 0; i < count; ++i) {
        if (i > 0)
            current = TAtlasObjectFlags::fromInt(AReader.ReadWord()) & kChainFlags;
        TPointStore &chain = FChains.GetChain(i);
        // Height is set before the points arrive because it fixes the item size; on an empty store
        // the switch has nothing to copy. SetEncodingFlags below cannot change it.
        chain.SetStoreHeight(current.testFlag(ofHeight));
        chain.SetEncodingFlags(chain.Flags() | PointStoreFlagsOf(current));
        ReadChainRecord(AReader, chain);
    }
}

TBitmapObject::TBitmapObject(TDeferParent) : TAtlasObject(TDeferParent{})
{}

TBitmapObject::TBitmapObject(TAtlasObjectSource *AParent) : TBitmapObject(TDeferParent{})
{
    SetParent(AParent);
}

TAtlasObject *TBitmapObject::CreateSibling(TAtlasObjectSource *AParent) const
{
    return new TBitmapObject(AParent);
}

void TBitmapObject::SetBMPFilename(const QString &AFileName)
{
    if (Parent() == nullptr)
        throw EAtlasException(QStringLiteral("TBitmapObject needs its object source to find \"%1\"").arg(AFileName));
    const QString resolved = Parent()->Globe().ResolveFilename(AFileName);
    // The resolved name is kept, not the one passed in. If nothing was found it becomes empty
    // while the earlier image remains.
    FsBMPFilename = resolved;
    if (resolved.isEmpty())
        return;
    FTextureMap.LoadFromFile(resolved);
    FTextureMap.TransparentIndex = FiTransparentIndex;
    // An untitled object takes the name as given, not the resolved path.
    if (Title().isEmpty())
        SetTitle(AFileName);
    // The extent depends on the image's pixel size. It is cleared before the redraw, so that a
    // redraw asking for it gets the new one.
    ObjectState &= ~TAtlasObjectStateSet(osValidMER);
    RedrawObject();
}

// Sets one scale for both axes. The matching getter reports the X value, so it describes both just
// while they are equal.
void TBitmapObject::SetGlobeUnitsPerPixel(std::int32_t AValue)
{
    FiGUPerXPixel = AValue;
    FiGUPerYPixel = AValue;
    ObjectState &= ~TAtlasObjectStateSet(osValidMER);
    RedrawObject();
}

void TBitmapObject::SetGlobeUnitsPerXPixel(std::int32_t AValue)
{
    FiGUPerXPixel = AValue;
    ObjectState &= ~TAtlasObjectStateSet(osValidMER);
    RedrawObject();
}

void TBitmapObject::SetGlobeUnitsPerYPixel(std::int32_t AValue)
{
    FiGUPerYPixel = AValue;
    ObjectState &= ~TAtlasObjectStateSet(osValidMER);
    RedrawObject();
}

std::uint32_t TBitmapObject::TransparentColor() const
{
    return FTextureMap.IndexToColor(FiTransparentIndex);
}

void TBitmapObject::SetTransparentColor(std::uint32_t AColor)
{
    // What is kept is the palette index, not the colour; the same index is applied to the next
    // image loaded, whatever colour it has there.
    FiTransparentIndex = FTextureMap.ColorToIndex(AColor);
    FTextureMap.TransparentIndex = FiTransparentIndex;
}

void TBitmapObject::Assign(TAtlasObjectData &ASource)
{
    TAtlasObject::Assign(ASource);
    const auto *source = dynamic_cast<const TBitmapObject *>(&ASource);
    if (source == nullptr)
        return;
    // Scale and transparent index are copied first because SetBMPFilename applies the index and
    // redraws.
    FiGUPerXPixel = source->FiGUPerXPixel;
    FiGUPerYPixel = source->FiGUPerYPixel;
    FiTransparentIndex = source->FiTransparentIndex;
    // The image is loaded again from its file rather than copied, so this object needs a parent. A
    // source without a file name leaves the present image in place.
    if (!source->FsBMPFilename.isEmpty())
        SetBMPFilename(source->FsBMPFilename);
}

std::int64_t TBitmapObject::ObjectInstanceSize() const
{
    return static_cast<std::int64_t>(sizeof(TBitmapObject)) + Title().size() + FTextureMap.TextureStream().size();
}

TMER TBitmapObject::GetObjectMER()
{
    if (ObjectState.testFlag(osValidMER))
        return FObjectMER;
    ObjectState |= osValidMER;
    // Without an image the previous rectangle is returned and still marked valid; loading an image
    // clears the mark.
    if (!FTextureMap.IsValid())
        return FObjectMER;
    const TPointLL corner = GetCentroid();
    // The centroid is the north-west corner, so the south edge lies one height below it. An image
    // of 100 by 50 pixels at 1000 units per pixel, placed at (0, 60000), gives west 0, south
    // 10000, width 100000 and height 50000. Multiplying in 64 bits keeps the products exact until
    // they are wrapped.
    const std::int64_t width = static_cast<std::int64_t>(FTextureMap.Width()) * FiGUPerXPixel;
    const std::int64_t height = static_cast<std::int64_t>(FTextureMap.Height()) * FiGUPerYPixel;
    // An image wider than the integer range wraps, as the format's arithmetic does.
    FObjectMER = MER(corner.iLongX, Wrapped(corner.iLatY - height), Wrapped(width), Wrapped(height));
    // Measuring also ties the image's first and last pixel corners to the globe, so these map
    // points are renewed just when the extent is recomputed.
    FTextureMap.MapPoint(corner.iLongX, corner.iLatY, 0, 0);
    FTextureMap.MapPoint(Wrapped(corner.iLongX + width), Wrapped(corner.iLatY - height), FTextureMap.Width(),
                         FTextureMap.Height());
    return FObjectMER;
}

bool TBitmapObject::LLInObject(const TPointLL &APoint, std::int32_t ATolerance)
{
    // The whole rectangle counts as the object, transparent pixels included.
    return LLInObjectMER(APoint, ATolerance) != 0;
}

void TBitmapObject::WriteProperties(TAtlasStreamWriter &AWriter)
{
    TAtlasObject::WriteProperties(AWriter);
    const TPointLL corner = GetCentroid();
    AWriter.WriteInteger(corner.iLongX);
    AWriter.WriteInteger(corner.iLatY);
    AWriter.WriteInteger(FiGUPerXPixel);
    AWriter.WriteInteger(FiGUPerYPixel);
    AWriter.WriteInteger(FiTransparentIndex);
    AWriter.WriteShortString(FsBMPFilename);
}

void TBitmapObject::ReadProperties(TAtlasStreamReader &AReader)
{
    TAtlasObject::ReadProperties(AReader);
    const std::int32_t longitude = AReader.ReadInteger();
    const std::int32_t latitude = AReader.ReadInteger();
    FiGUPerXPixel = AReader.ReadInteger();
    FiGUPerYPixel = AReader.ReadInteger();
    FiTransparentIndex = AReader.ReadInteger();
    const QString fileName = AReader.ReadShortString();
    // Position, scale and transparent index are in place before the image is loaded, because
    // loading triggers a redraw.
    SetCentroid(PointLL(longitude, latitude));
    SetBMPFilename(fileName);
}

void TGeoDataObject::Render(TCustomAtlas4 &AGlobe, TAtlasObjectStateSet AState)
{
    TAtlasCanvas &canvas = AGlobe.GlobeCanvas();
    const bool selected = AState.testFlag(osSelected);
    canvas.DefPen().RenderAttribute(canvas, selected);
    // Open lines have no interior to fill, so they leave the canvas brush untouched.
    if (Closed())
        canvas.DefBrush().RenderAttribute(canvas, selected);
    if (FChains.Count() > 0) {
        canvas.RenderChainStore(FChains, AState, canvas.DefPen().PenWidth(), false, 128);
        return;
    }
    QPoint xy;
    // A centroid that the projection cannot place draws nothing.
    if (!canvas.Projection().PointLLToXY(GetCentroid(), xy))
        return;
    if (QPainter *dc = canvas.PreparedDC())
        dc->drawEllipse(QRect(xy.x() - 2, xy.y() - 2, 3, 3));
}

void TBitmapObject::Render(TCustomAtlas4 &AGlobe, TAtlasObjectStateSet)
{
    // The state argument is ignored, so a selected bitmap looks the same as an unselected one.
    AGlobe.GlobeCanvas().RenderTextureMap(FTextureMap);
}
