/*
 * Turns a chain of map points into bytes and back, after choosing how to pack them. AnalyseChain
 * tidies the store and returns the flags; WriteChainRecord packs the points under those flags but
 * does not write the flags themselves, so they have to travel separately. For reading,
 * PointStoreFlagsOf carries them into the store that ReadChainRecord fills. Writer, reader and
 * analysis derive unit and escape value from the same EncodingOf, which keeps the two directions
 * in step.
 */
#include "AtlasChainRecord.h"

namespace {

constexpr std::int64_t kArcMinute = kGlobeUnitsPerMinute;
// The escapes are the largest signed 8-bit and 16-bit values. FitsDifference keeps real
// differences below them, so the reader can tell an escape from a step.
constexpr std::int64_t kEscape8 = 127;
constexpr std::int64_t kEscape16 = 32767;

struct TChainEncoding
{
    bool Height;
    bool Is16Bit;
    std::int64_t Unit;
    std::int64_t Escape;
};

// One flag decides both widths: 16-bit points go with 8-bit differences counted in arc-minutes,
// 32-bit points with 16-bit differences counted in single globe units.
TChainEncoding EncodingOf(TAtlasObjectFlags AFlags)
{
    const bool is16Bit = AFlags.testFlag(of16Bit);
    return {AFlags.testFlag(ofHeight), is16Bit, is16Bit ? kArcMinute : 1, is16Bit ? kEscape8 : kEscape16};
}

std::int64_t Abs(std::int64_t AValue)
{
    return AValue < 0 ? -AValue : AValue;
}

// Differences of true coordinates in the encoding's unit, truncated.
struct TStep
{
    std::int64_t DX, DY, DZ;
};

TStep StepBetween(const TPointLL &APrevious, const TPointLL &APoint, const TChainEncoding &AEncoding)
{
    // Widening before the subtraction matters: two 32-bit coordinates can lie further apart than
    // 32 bits can express.
    return {(static_cast<std::int64_t>(APoint.iLongX) - APrevious.iLongX) / AEncoding.Unit,
            (static_cast<std::int64_t>(APoint.iLatY) - APrevious.iLatY) / AEncoding.Unit,
            (static_cast<std::int64_t>(APoint.iHeightZ) - APrevious.iHeightZ) / AEncoding.Unit};
}

bool FitsDifference(const TStep &AStep, const TChainEncoding &AEncoding)
{
    // The comparison is strict on both sides, so 8-bit steps run from -126 to 126. A height step
    // counts only when heights are stored; otherwise it could force an escape for a value that is
    // not written.
    return Abs(AStep.DX) < AEncoding.Escape && Abs(AStep.DY) < AEncoding.Escape
           && (!AEncoding.Height || Abs(AStep.DZ) < AEncoding.Escape);
}

void WriteDifference(TAtlasStreamWriter &AWriter, std::int64_t AValue, const TChainEncoding &AEncoding)
{
    if (AEncoding.Is16Bit)
        AWriter.WriteShortInt(AValue);
    else
        AWriter.WriteSmallInt(AValue);
}

std::int64_t ReadDifference(TAtlasStreamReader &AReader, const TChainEncoding &AEncoding)
{
    return AEncoding.Is16Bit ? AReader.ReadShortInt() : AReader.ReadSmallInt();
}

// The running base times the unit is a 64-bit value; the format's 32-bit
// arithmetic wraps it, and so do we, on purpose.
std::int32_t Wrap32(std::int64_t AValue)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(AValue));
}

// A lower bound for the check on the announced count, not an exact size: with compression it
// assumes one difference per coordinate, though the first point and escaped points take more. A
// compressed 16-bit point without height counts as 2 bytes, a plain 32-bit point with height as
// 12.
std::int64_t SmallestPointBytes(const TChainEncoding &AEncoding, bool ACompressed)
{
    const std::int64_t coordinates = AEncoding.Height ? 3 : 2;
    if (ACompressed)
        return coordinates * (AEncoding.Is16Bit ? 1 : 2);
    return coordinates * (AEncoding.Is16Bit ? 2 : 4);
}

} // namespace

// Height has no counterpart among these flags; ReadChainRecord takes it from the store's
// StoreHeight instead.
TPointStoreFlags PointStoreFlagsOf(TAtlasObjectFlags AFlags)
{
    TPointStoreFlags flags;
    flags.setFlag(ps16Bit, AFlags.testFlag(of16Bit));
    flags.setFlag(psCompressed, AFlags.testFlag(ofCompressed));
    flags.setFlag(psLongCount, AFlags.testFlag(ofLongCount));
    return flags;
}

TAtlasObjectFlags AnalyseChain(TPointStore &AStore)
{
    TAtlasObjectFlags flags(of16Bit);
    // Walking from the end means a deletion moves only points already visited. A, B, C, C, C loses
    // index 3, then index 2, and ends as A, B, C; indexes 0 and 1 are not removed even when equal.
    for (std::int32_t i = AStore.Count() - 1; i >= 0; --i) {
        const TPointLL point = AStore.GetLL(i);
        if (point.iHeightZ != 0)
            flags |= ofHeight;
        // of16Bit starts set, and a single longitude or latitude off the whole arc-minute clears
        // it for the whole chain.
        if (point.iLongX % kGlobeUnitsPerMinute != 0 || point.iLatY % kGlobeUnitsPerMinute != 0)
            flags &= ~TAtlasObjectFlags(of16Bit);
        if (i >= 2 && i + 1 < AStore.Count() && AStore.GetLL(i + 1) == point)
            AStore.Delete(i);
    }
    // Taken again because the loop may have deleted points; the sizes and ofLongCount must
    // describe what will be written.
    const std::int32_t count = AStore.Count();
    if (count == 0)
        return flags;
    const TChainEncoding encoding = EncodingOf(flags);
    // Sizes are reckoned in 32-bit widths even for 16-bit chains. There both totals are exactly
    // double the real ones, so the comparison comes out the same.
    std::int64_t compressed = encoding.Height ? 12 : 8;
    for (std::int32_t i = 1; i < count; ++i) {
        const bool fits = FitsDifference(StepBetween(AStore.GetLL(i - 1), AStore.GetLL(i), encoding), encoding);
        // An escaped point costs the 2-byte escape plus the full point. Without heights, two
        // points take 8 + 4 = 12 bytes against 16 plain if the step fits, but 8 + 10 = 18 if it
        // does not.
        compressed += fits ? (encoding.Height ? 6 : 4) : (encoding.Height ? 14 : 10);
    }
    const std::int64_t plain = static_cast<std::int64_t>(count) * (encoding.Height ? 12 : 8);
    // A tie stays plain, as for a single point.
    if (plain > compressed)
        flags |= ofCompressed;
    if (count > 65535)
        flags |= ofLongCount;
    return flags;
}

// AFlags must suit the store's present contents, so take them from AnalyseChain after the last
// change to the points. Without ofLongCount the count has to fit a 16-bit word.
void WriteChainRecord(TAtlasStreamWriter &AWriter, const TPointStore &AStore, TAtlasObjectFlags AFlags)
{
    const std::int32_t count = AStore.Count();
    if (AFlags.testFlag(ofLongCount))
        AWriter.WriteInteger(count);
    else
        AWriter.WriteWord(count);
    const TChainEncoding encoding = EncodingOf(AFlags);
    if (!AFlags.testFlag(ofCompressed)) {
        for (std::int32_t i = 0; i < count; ++i)
            AWriter.WritePointLL(AStore.GetLL(i), encoding.Height, encoding.Is16Bit);
        return;
    }
    if (count == 0)
        return;
    AWriter.WritePointLL(AStore.GetLL(0), encoding.Height, encoding.Is16Bit);
    for (std::int32_t i = 1; i < count; ++i) {
        const TPointLL point = AStore.GetLL(i);
        const TStep step = StepBetween(AStore.GetLL(i - 1), point, encoding);
        if (!FitsDifference(step, encoding)) {
            // The escape stands where DX would be, and the full point follows at once; no DY or DZ
            // is written for it.
            WriteDifference(AWriter, encoding.Escape, encoding);
            AWriter.WritePointLL(point, encoding.Height, encoding.Is16Bit);
            continue;
        }
        WriteDifference(AWriter, step.DX, encoding);
        WriteDifference(AWriter, step.DY, encoding);
        if (encoding.Height)
            WriteDifference(AWriter, step.DZ, encoding);
    }
}

void ReadChainRecord(TAtlasStreamReader &AReader, TPointStore &AStore)
{
    TAtlasObjectFlags flags;
    flags.setFlag(ofHeight, AStore.StoreHeight());
    flags.setFlag(of16Bit, AStore.Flags().testFlag(ps16Bit));
    const bool compressed = AStore.Flags().testFlag(psCompressed);
    const TChainEncoding encoding = EncodingOf(flags);
    const std::int64_t count = AStore.Flags().testFlag(psLongCount) ? AReader.ReadInteger() : AReader.ReadWord();
    // This has to come before SetCount, which sizes the store from a number the stream supplied.
    AReader.RequireAvailable(count, SmallestPointBytes(encoding, compressed), "points");
    AStore.SetCount(static_cast<std::int32_t>(count));
    if (!compressed) {
        for (std::int32_t i = 0; i < count; ++i)
            AStore.PutLL(i, AReader.ReadPointLL(encoding.Height, encoding.Is16Bit));
        return;
    }
    if (count == 0)
        return;
    TPointLL point = AReader.ReadPointLL(encoding.Height, encoding.Is16Bit);
    AStore.PutLL(0, point);
    // The bases hold the current position in encoding units, so the differences can be added
    // without scaling.
    std::int64_t baseX = point.iLongX / encoding.Unit;
    std::int64_t baseY = point.iLatY / encoding.Unit;
    std::int64_t baseZ = point.iHeightZ / encoding.Unit;
    for (std::int32_t i = 1; i < count; ++i) {
        const std::int64_t dx = ReadDifference(AReader, encoding);
        // Only the first value of a point is tested for the escape. The full point that follows
        // also restarts the bases, since later differences count from it.
        if (dx == encoding.Escape) {
            point = AReader.ReadPointLL(encoding.Height, encoding.Is16Bit);
            baseX = point.iLongX / encoding.Unit;
            baseY = point.iLatY / encoding.Unit;
            baseZ = point.iHeightZ / encoding.Unit;
        } else {
            // The sum itself is kept in 64 bits and only the finished product is wrapped. In a
            // 16-bit chain, base 10 and difference -3 give 7, stored as 7 arc-minutes in globe
            // units.
            baseX += dx;
            baseY += ReadDifference(AReader, encoding);
            if (encoding.Height)
                baseZ += ReadDifference(AReader, encoding);
            point =
                PointLLH(Wrap32(baseX * encoding.Unit), Wrap32(baseY * encoding.Unit), Wrap32(baseZ * encoding.Unit));
        }
        AStore.PutLL(i, point);
    }
}
