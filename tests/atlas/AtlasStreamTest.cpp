/*
 * Checks the binary form of map data by writing values into memory and reading the same bytes
 * back. The stream tests pin width, byte order, wrapping and the refusal of input that ends too
 * soon. The chain tests go through RoundTrip, which lets AnalyseChain choose the flags, writes the
 * record, and gives those flags to a new point store before reading, because the record does not
 * carry them. Expected sizes are sums of the count, the first point and the later points, so a
 * changed encoding shows up as a wrong size.
 */
#include "AtlasChainRecord.h"
#include "AtlasStream.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr std::int32_t kMinute = kGlobeUnitsPerMinute;

// A writer over a buffer; Bytes() hands back what it wrote.
class TMemoryWriter
{
public:
    TMemoryWriter()
    {
        auto buffer = std::make_unique<QBuffer>();
        buffer->open(QIODevice::WriteOnly);
        // Taken before the move, which leaves the local pointer null. The writer owns the buffer
        // from then on, so FBuffer may be used only while FWriter lives.
        FBuffer = buffer.get();
        FWriter = std::make_unique<TAtlasStreamWriter>(std::move(buffer));
    }
    TAtlasStreamWriter &Writer() { return *FWriter; }
    QByteArray Bytes() const { return FBuffer->data(); }

private:
    QBuffer *FBuffer = nullptr;
    std::unique_ptr<TAtlasStreamWriter> FWriter;
};

// A reader over a copy of some bytes.
class TMemoryReader
{
public:
    // The order of the members matters: FBuffer points at FBytes and FReader refers to FBuffer, so
    // each must be built after the one it uses. The buffer is opened in the body, before a test
    // can read from it.
    explicit TMemoryReader(const QByteArray &ABytes) : FBytes(ABytes), FBuffer(&FBytes), FReader(FBuffer)
    {
        FBuffer.open(QIODevice::ReadOnly);
    }
    TAtlasStreamReader &Reader() { return FReader; }
    bool AtEnd() const { return FBuffer.atEnd(); }

private:
    QByteArray FBytes;
    QBuffer FBuffer;
    TAtlasStreamReader FReader;
};

TEST(AtlasObjectsStream, BooleansAreTheLettersTAndF)
{
    TMemoryWriter out;
    out.Writer().WriteBoolean(true);
    out.Writer().WriteBoolean(false);
    EXPECT_EQ(out.Bytes(), QByteArray("TF"));
    // A small t reads as false, so the letter is matched by case.
    TMemoryReader in(QByteArray("tTF"));
    EXPECT_FALSE(in.Reader().ReadBoolean());
    EXPECT_TRUE(in.Reader().ReadBoolean());
    EXPECT_FALSE(in.Reader().ReadBoolean());
}

TEST(AtlasObjectsStream, PrimitivesRoundTripAndAreCutToTheirWidth)
{
    TMemoryWriter out;
    TAtlasStreamWriter &w = out.Writer();
    // Only the low 16 bits are written, least significant byte first: 0x12345 becomes the bytes 45
    // 23 and reads back as 0x2345.
    w.WriteWord(0x12345);
    w.WriteSmallInt(-2);
    w.WriteShortInt(-128);
    w.WriteInteger(-123456789);
    w.WriteDouble(0.1L);
    // The stream's character set is limited: the accented letter and the euro sign survive, while
    // the Chinese character comes back as a question mark. The next string is cut to 255
    // characters, the most a one-byte length can state.
    w.WriteShortString(QStringLiteral("Caf\u00e9 \u20ac \u4e2d"));
    w.WriteShortString(QString(300, QLatin1Char('x')));
    w.WriteRect({1, -2, 3, -4});
    w.WriteMER(MER(5, -6, 7, 8));
    EXPECT_EQ(out.Bytes().left(2), QByteArray("\x45\x23", 2));
    TMemoryReader in(out.Bytes());
    TAtlasStreamReader &r = in.Reader();
    EXPECT_EQ(r.ReadWord(), 0x2345);
    EXPECT_EQ(r.ReadSmallInt(), -2);
    EXPECT_EQ(r.ReadShortInt(), -128);
    EXPECT_EQ(r.ReadInteger(), -123456789);
    EXPECT_EQ(r.ReadDouble(), static_cast<long double>(0.1));
    EXPECT_EQ(r.ReadShortString(), QStringLiteral("Caf\u00e9 \u20ac ?"));
    EXPECT_EQ(r.ReadShortString(), QString(255, QLatin1Char('x')));
    EXPECT_EQ(r.ReadRect(), (TRect{1, -2, 3, -4}));
    EXPECT_EQ(r.ReadMER(), MER(5, -6, 7, 8));
    EXPECT_TRUE(in.AtEnd());
}

TEST(AtlasObjectsStream, PointsAreWrappedWhenRead)
{
    TMemoryWriter out;
    out.Writer().WritePointLL(PointLLH(980000000, 5, 0), false, false);
    // In 16 bits each value is cut to whole arc-minutes toward zero: 10 minutes and 89,999 units
    // give 10, and -3 minutes less 1 unit gives -3, not -4.
    out.Writer().WritePointLL(PointLLH(10 * kMinute + 89999, -3 * kMinute - 1, 7 * kMinute), true, true);
    out.Writer().WriteSmallInt(32767);
    out.Writer().WriteSmallInt(0);
    EXPECT_EQ(out.Bytes().size(), 8 + 6 + 4);
    TMemoryReader in(out.Bytes());
    EXPECT_EQ(in.Reader().ReadPointLL(false, false), PointLL(-964000000, 5));
    EXPECT_EQ(in.Reader().ReadPointLL(true, true), PointLLH(10 * kMinute, -3 * kMinute, 7 * kMinute));
    // 32,767 arc-minutes pass the 32-bit range; the value wraps and is wrapped back by one turn.
    EXPECT_EQ(in.Reader().ReadPointLL(false, true).iLongX,
              static_cast<std::int32_t>(static_cast<std::uint32_t>(32767LL * kMinute)) + kFullTurn);
}

TEST(AtlasObjectsStream, EveryPrimitiveRefusesAStreamThatEndsInsideIt)
{
    const std::vector<std::pair<const char *, std::function<void(TAtlasStreamReader &)>>> reads = {
        {"Boolean", [](TAtlasStreamReader &r) { r.ReadBoolean(); }},
        {"Double", [](TAtlasStreamReader &r) { r.ReadDouble(); }},
        {"Word", [](TAtlasStreamReader &r) { r.ReadWord(); }},
        {"ShortInt", [](TAtlasStreamReader &r) { r.ReadShortInt(); }},
        {"SmallInt", [](TAtlasStreamReader &r) { r.ReadSmallInt(); }},
        {"Integer", [](TAtlasStreamReader &r) { r.ReadInteger(); }},
        {"ShortString", [](TAtlasStreamReader &r) { r.ReadShortString(); }},
        {"PointLL", [](TAtlasStreamReader &r) { r.ReadPointLL(true, false); }},
        {"Rect", [](TAtlasStreamReader &r) { r.ReadRect(); }},
        {"MER", [](TAtlasStreamReader &r) { r.ReadMER(); }},
    };
    for (const auto &[name, read] : reads) {
        TMemoryReader empty{QByteArray()};
        EXPECT_THROW(read(empty.Reader()), EAtlasException) << name;
    }
    // The length byte promises five characters but three follow. The literal is split because the
    // hex escape would otherwise take a, b and c as further digits.
    TMemoryReader shortText(QByteArray("\x05"
                                       "abc",
                                       4));
    try {
        shortText.Reader().ReadShortString();
        FAIL();
    } catch (const EAtlasException &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Map stream ends inside a record")))
            << e.Message().toStdString();
    }
}

TEST(AtlasObjectsStream, StreamVersionIsProcessWide)
{
    // Saved and put back so that later tests in the same process see the version they would have
    // seen without this one.
    const std::uint16_t saved = StreamVersion();
    SetStreamVersion(0x301);
    EXPECT_EQ(StreamVersion(), 0x301);
    SetStreamVersion(saved);
}

std::unique_ptr<TPointStore> Chain(const std::vector<TPointLL> &APoints, bool AHeight = false)
{
    auto store = std::make_unique<TPointStore>();
    store->SetStoreHeight(AHeight);
    for (const TPointLL &point : APoints)
        store->Add(point);
    return store;
}

std::vector<TPointLL> Points(const TPointStore &AStore)
{
    std::vector<TPointLL> points;
    for (std::int32_t i = 0; i < AStore.Count(); ++i)
        points.push_back(AStore.GetLL(i));
    return points;
}

struct TChainTrip
{
    QByteArray Bytes;
    TAtlasObjectFlags Flags;
    std::unique_ptr<TPointStore> Read;
};

// AnalyseChain runs first because it picks the flags; it may also drop points from AStore, so the
// parameter cannot be const.
TChainTrip RoundTrip(TPointStore &AStore)
{
    TChainTrip trip;
    trip.Flags = AnalyseChain(AStore);
    TMemoryWriter out;
    WriteChainRecord(out.Writer(), AStore, trip.Flags);
    trip.Bytes = out.Bytes();
    trip.Read = std::make_unique<TPointStore>();
    // Height and encoding must be set before reading: the bytes do not tell either, and a wrong
    // setting makes the reader take the wrong number of bytes for a point.
    trip.Read->SetStoreHeight(trip.Flags.testFlag(ofHeight));
    trip.Read->SetEncodingFlags(PointStoreFlagsOf(trip.Flags));
    TMemoryReader in(trip.Bytes);
    ReadChainRecord(in.Reader(), *trip.Read);
    EXPECT_TRUE(in.AtEnd());
    return trip;
}

// ACount includes AStart, so a count of 10 makes 9 steps; a count below 1 still gives the start
// point.
std::vector<TPointLL> Steps(TPointLL AStart, std::int32_t ACount, std::int32_t ADX, std::int32_t ADY)
{
    std::vector<TPointLL> points{AStart};
    for (std::int32_t i = 1; i < ACount; ++i)
        points.push_back(PointLL(points.back().iLongX + ADX, points.back().iLatY + ADY));
    return points;
}

TEST(AtlasObjectsChainRecord, ChainsRoundTripInTheEncodingTheAnalysisChooses)
{
    struct Case
    {
        const char *Name;
        std::vector<TPointLL> Points;
        bool Height;
        TAtlasObjectFlags Flags;
        qsizetype Size;
    };
    // Each size is a 2-byte count, the first point in full, then the rest. With whole arc-minutes
    // a coordinate takes 2 bytes and a difference 1; otherwise 4 and 2. In the date line case the
    // raw step of -1,943,980,000 cannot be a difference, so a 2-byte escape and a full point
    // follow: 2 + 8 + 10 + 4 = 24 bytes, against 26 for three full points.
    const std::vector<Case> cases = {
        {"empty", {}, false, of16Bit, 2},
        {"whole arc-minutes, close", Steps(PointLL(10 * kMinute, 20 * kMinute), 10, kMinute, -kMinute), false,
         TAtlasObjectFlags(of16Bit) | ofCompressed, 2 + 4 + 9 * 2},
        {"a step of exactly 127 arc-minutes escapes", Steps(PointLL(0, 0), 3, 127 * kMinute, 0), false,
         TAtlasObjectFlags(of16Bit), 2 + 3 * 4},
        {"steps of -126 arc-minutes are differences", Steps(PointLL(0, 0), 4, -126 * kMinute, 126 * kMinute), false,
         TAtlasObjectFlags(of16Bit) | ofCompressed, 2 + 4 + 3 * 2},
        {"32-bit steps of 32,766 are differences", Steps(PointLL(7, 7), 4, 32766, -32766), false,
         TAtlasObjectFlags(ofCompressed), 2 + 8 + 3 * 4},
        {"32-bit steps of 32,767 escape", Steps(PointLL(7, 7), 4, 32767, 1), false, TAtlasObjectFlags(), 2 + 4 * 8},
        {"heights",
         {PointLLH(1, 2, 3), PointLLH(4, 5, 6), PointLLH(7, 8, 9)},
         true,
         TAtlasObjectFlags(ofHeight) | ofCompressed,
         2 + 12 + 2 * 6},
        {"across the date line",
         {PointLL(971990000, 0), PointLL(-971990000, 0), PointLL(-971980000, 0)},
         false,
         TAtlasObjectFlags(ofCompressed),
         2 + 8 + (2 + 8) + 4},
    };
    for (const Case &c : cases) {
        auto store = Chain(c.Points, c.Height);
        const TChainTrip trip = RoundTrip(*store);
        EXPECT_EQ(trip.Flags, c.Flags) << c.Name;
        EXPECT_EQ(trip.Bytes.size(), c.Size) << c.Name;
        EXPECT_EQ(Points(*trip.Read), c.Points) << c.Name;
    }
}

TEST(AtlasObjectsChainRecord, CountsAbove65535NeedTheLongCount)
{
    // 65,535 is the largest count that fits 2 bytes. With one more point the count field doubles:
    // 4 + 8 + 65,535 * 4 = 262,152 bytes.
    for (const std::int32_t count : {65535, 65536}) {
        auto store = Chain(Steps(PointLL(0, 0), count, 1, 0));
        const TChainTrip trip = RoundTrip(*store);
        EXPECT_EQ(trip.Flags.testFlag(ofLongCount), count > 65535);
        EXPECT_EQ(trip.Bytes.size(), (count > 65535 ? 4 : 2) + 8 + (count - 1) * 4LL);
        ASSERT_EQ(trip.Read->Count(), count);
        EXPECT_EQ(trip.Read->GetLL(count - 1), PointLL(count - 1, 0));
    }
}

TEST(AtlasObjectsChainRecord, RunsOfEqualPointsShrinkFromTheThirdPointOn)
{
    const TPointLL a = PointLL(1, 1);
    const TPointLL b = PointLL(2, 2);
    // The run of three equal points starts at the sixth point and shrinks to one, leaving seven of
    // nine. In the second chain the run opens the chain and all four points stay.
    auto late = Chain({b, a, b, a, b, a, a, a, b});
    AnalyseChain(*late);
    EXPECT_EQ(Points(*late), (std::vector<TPointLL>{b, a, b, a, b, a, b}));
    auto early = Chain({a, a, a, b});
    AnalyseChain(*early);
    EXPECT_EQ(early->Count(), 4);
}

TEST(AtlasObjectsChainRecord, TruncatedAndOverstatedChainsAreRefused)
{
    auto store = Chain(Steps(PointLL(3, 3), 5, 40000, -40000));
    const TAtlasObjectFlags flags = AnalyseChain(*store);
    TMemoryWriter out;
    WriteChainRecord(out.Writer(), *store, flags);
    const QByteArray whole = out.Bytes();
    // Cuts the record at each length from nothing to one byte short, so the end falls inside the
    // count, between points and inside a coordinate in turn.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        TMemoryReader in(whole.left(size));
        TPointStore read;
        read.SetEncodingFlags(PointStoreFlagsOf(flags));
        EXPECT_THROW(ReadChainRecord(in.Reader(), read), EAtlasException) << size;
    }
    // A 4-byte count of 0x7FFFFFFF, followed by 8 bytes, which is room for one point. The refusal
    // must come before a point is stored, hence the final check that the store is empty.
    TMemoryReader overstated(QByteArray("\xff\xff\xff\x7f"
                                        "12345678",
                                        12));
    TPointStore read;
    read.SetEncodingFlags(psLongCount);
    try {
        ReadChainRecord(overstated.Reader(), read);
        FAIL();
    } catch (const EAtlasException &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Map stream damaged: 2147483647 points")))
            << e.Message().toStdString();
    }
    EXPECT_EQ(read.Count(), 0);
}

} // namespace
