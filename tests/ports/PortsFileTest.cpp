/*
 * Checks the path from content to file and back: content is encoded, compressed, enciphered and
 * written, then LoadFromFile undoes these steps and builds the lookups. Most tests start from
 * SmallContent and alter one thing, such as the version, a count, the cipher or the JSON tail.
 * Refusal tests load a good file first and compare record pointers afterwards, which shows that
 * the old data was kept and not read again. The waiting tests hold a lock on the file from within
 * the test program. A failed load may raise a data error or a start-up error, and the tests keep
 * the two apart.
 */
#include "PortsTestSupport.h"
#include "SealedDataFile.h"

#include "InstallationSettings.h"
#include "RC4.h"
#include "RecordingPrinter.h"
#include "StartUpError.h"
#include "ZlibCodec.h"
#include "aes256.h"
#include "krLog.h"
#include "mtDataErrors.h"
#include "mtPTDFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <functional>
#include <thread>

// Reading "ports.ptd": its layout, the files it refuses, the wait for a file
// that another program holds, and what a failed load leaves behind.

namespace {

// A small content with something in every section: two ports, a routing point, one map pair, one
// turn pair and a tail that names Rotterdam. The pairs refer to the records by number: 501 is the
// Suez Canal record and 102 is Antwerp's second number.
ptdfile::TmtPTDContent SmallContent()
{
    ptdfile::TmtPTDContent content;
    content.Ports = {
        PortRecord(1, 101, QStringLiteral("Rotterdam"), QStringLiteral("Netherlands"), QStringLiteral("NL"), 3),
        PortRecord(2, 102, QStringLiteral("Antwerp"), QStringLiteral("Belgium"), QStringLiteral("BE"), 3),
        RoutingPointRecord(501, QStringLiteral("Suez Canal (RP)")),
    };
    content.RPMap = {{501, 601}};
    content.TurnPairs = {{501, 102}};
    content.JsonTail = ptdfile::EncodeEuEtsTail({QStringLiteral("Rotterdam")});
    return content;
}

// Reads a number at any offset, aligned or not; fields in the packed record can start at odd
// places, such as 139.
qint32 Int32At(const QByteArray &AData, qsizetype AOffset)
{
    return qFromLittleEndian<qint32>(AData.constData() + AOffset);
}

// The eight bytes are put in order as an integer first and then taken as a double, so the result
// does not depend on the machine's byte order.
double DoubleAt(const QByteArray &AData, qsizetype AOffset)
{
    return std::bit_cast<double>(qFromLittleEndian<quint64>(AData.constData() + AOffset));
}

// Takes the array by value and changes that copy, so one plain content can serve many damaged
// variants.
QByteArray WithInt32(QByteArray AData, qsizetype AOffset, qint32 AValue)
{
    qToLittleEndian(AValue, AData.data() + AOffset);
    return AData;
}

class PortsFile : public PortsTest
{
protected:
    // A file object that holds SmallContent, to see what a failed load leaves.
    void LoadSmall(TmtPTDFile &AFile)
    {
        WriteContent(File(QStringLiteral("good.ptd")), SmallContent());
        ASSERT_TRUE(AFile.LoadFromFile(File(QStringLiteral("good.ptd")), false));
        ASSERT_EQ(AFile.PortCount(), 3);
    }

    // ARotterdam is the record's address from before the failed load. Finding the same address
    // again shows that the records were left in place; the other checks cover the lookups by
    // number, the EU ETS list, the sorted list and the countries.
    static void ExpectSmallLoaded(const TmtPTDFile &AFile, PPTD_PORT ARotterdam)
    {
        EXPECT_EQ(AFile.PortCount(), 3);
        EXPECT_EQ(AFile.GetPort(QStringLiteral("Rotterdam")), ARotterdam);
        EXPECT_EQ(AFile.GetPortByID(2), AFile.GetPort(QStringLiteral("Antwerp")));
        EXPECT_TRUE(AFile.IsEUETSPort(QStringLiteral("Rotterdam")));
        EXPECT_EQ(AFile.SortedPortList().Count(), 3);
        EXPECT_NE(AFile.GetCountry(QStringLiteral("Belgium")), nullptr);
    }
};

TEST_F(PortsFile, WritesTheRecordLayoutWithMaskedCountsAndIdentifiers)
{
    ptdfile::TmtPTDContent content;
    _PTD_PORT port =
        PortRecord(10001, 20001, QStringLiteral("Lübeck"), QStringLiteral("Germany"), QStringLiteral("DE"), 4);
    port.TimeZone = 5.3;
    port.Longitude = 10.6833;
    port.Latitude = 53.8667;
    ASSERT_TRUE(PTDSetText(port.Remark, QStringLiteral("Exception At Berth")));
    content.Ports = {port};
    content.RPMap = {{50001, 60001}};
    content.TurnPairs = {{50001, 50056}, {50001, 50057}};
    content.JsonTail = ptdfile::EncodeEuEtsTail({QStringLiteral("Lübeck")});

    const QByteArray plain = EncodeContent(content);
    const auto masks = ptdfile::TmtPTDMasks::Installed();
    // A header of 16 bytes, one record of 460, three pairs of 8 (one map pair and two turn pairs)
    // and the tail: 500 bytes before the tail begins.
    ASSERT_EQ(plain.size(), 16 + 460 + 3 * 8 + content.JsonTail.size());
    // The version is stored plainly, so it can be judged before a mask is applied. The three
    // counts after it are combined by exclusive or, each with its own mask: records, map pairs,
    // turn pairs.
    EXPECT_EQ(Int32At(plain, 0), 2);
    EXPECT_EQ(static_cast<quint32>(Int32At(plain, 4)), 1u ^ masks.Count);
    EXPECT_EQ(static_cast<quint32>(Int32At(plain, 8)), 1u ^ masks.ID);
    EXPECT_EQ(static_cast<quint32>(Int32At(plain, 12)), 2u ^ masks.WPID);

    const qsizetype record = 16;
    // The two numbers of a record use the same masks as the last two counts, not the mask of the
    // record count.
    EXPECT_EQ(static_cast<quint32>(Int32At(plain, record + 0)), 10001u ^ masks.ID);
    EXPECT_EQ(static_cast<quint32>(Int32At(plain, record + 4)), 20001u ^ masks.WPID);
    // The text is stored with one byte per letter, so the name takes six bytes and a zero. The
    // literal is split because "be" would otherwise be read as more digits of the hexadecimal
    // escape.
    EXPECT_EQ(plain.mid(record + 8, 7), QByteArray("L\xFC"
                                                   "beck\0",
                                                   7));
    EXPECT_EQ(plain.mid(record + 58, 8), QByteArray("Germany\0", 8));
    EXPECT_EQ(plain.mid(record + 108, 6), QByteArray("DEXXX\0", 6));
    EXPECT_EQ(plain.mid(record + 128, 3), QByteArray("DE\0", 3));
    // The fields follow each other without padding: the code's three bytes at 128 put this double
    // at 131. Padding added to the struct would move this and the offsets after it.
    EXPECT_EQ(DoubleAt(plain, record + 131), 5.3);
    EXPECT_EQ(Int32At(plain, record + 139), 4);
    EXPECT_EQ(DoubleAt(plain, record + 143), 10.6833);
    EXPECT_EQ(DoubleAt(plain, record + 151), 53.8667);
    EXPECT_EQ(plain.at(record + 159), 'P');
    EXPECT_EQ(plain.mid(record + 160, 19), QByteArray("Exception At Berth\0", 19));

    const qsizetype pairs = record + 460;
    // The numbers inside the pairs are not masked, unlike their counts. Map pairs come first, then
    // turn pairs, with no gap between.
    EXPECT_EQ(Int32At(plain, pairs), 50001);
    EXPECT_EQ(Int32At(plain, pairs + 4), 60001);
    EXPECT_EQ(Int32At(plain, pairs + 8), 50001);
    EXPECT_EQ(Int32At(plain, pairs + 12), 50056);
    // Three pairs take 24 bytes, then the tail runs to the end. It is UTF-8, so the same letter
    // takes two bytes here and one in the record.
    EXPECT_EQ(plain.mid(pairs + 24), QByteArray("{\"EuEtsPortNameList\":[\"L\xC3\xBC"
                                                "beck\"]}"));

    const ptdfile::TmtPTDContent decoded = ptdfile::DecodeContent(plain, masks);
    ASSERT_EQ(decoded.Ports.size(), 1u);
    // Comparing the raw bytes also covers the space behind each text, which has to survive the
    // round trip unchanged.
    EXPECT_EQ(std::memcmp(&decoded.Ports.front(), &port, sizeof(_PTD_PORT)), 0);
    EXPECT_EQ(decoded.RPMap, content.RPMap);
    EXPECT_EQ(decoded.TurnPairs, content.TurnPairs);
    EXPECT_EQ(ptdfile::DecodeEuEtsTail(decoded.JsonTail), QStringList{QStringLiteral("Lübeck")});
}

TEST_F(PortsFile, RefusesOtherVersionsAndKeepsWhatWasLoaded)
{
    // The neighbours on both sides of the accepted version 2: older and newer files are refused
    // alike.
    for (const qint32 version : {1, 3}) {
        SCOPED_TRACE(version);
        const QString path = File(QStringLiteral("v%1.ptd").arg(version));
        WriteContent(path, SmallContent(), version);

        // An object that had nothing loaded must stay empty after the refusal, with no half-built
        // countries or lists.
        TmtPTDFile fresh;
        try {
            fresh.LoadFromFile(path, false);
            ADD_FAILURE() << "the file was read";
        } catch (const EmtDataError &error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Different file version."));
        }
        EXPECT_EQ(fresh.PortCount(), 0);
        EXPECT_EQ(fresh.CountryCount(), 0);
        EXPECT_TRUE(fresh.SortedPortList().IsEmpty());

        TmtPTDFile loaded;
        LoadSmall(loaded);
        const PPTD_PORT rotterdam = loaded.GetPort(QStringLiteral("Rotterdam"));
        EXPECT_THROW(loaded.LoadFromFile(path, false), EmtDataError);
        ExpectSmallLoaded(loaded, rotterdam);
        // The file name, too, stays that of the last successful load.
        EXPECT_EQ(loaded.FileName(), File(QStringLiteral("good.ptd")));
    }
}

TEST_F(PortsFile, RefusesDamagedContentAndKeepsWhatWasLoaded)
{
    // The damage is done to the plain bytes, which are then sealed properly. Deciphering and
    // unpacking succeed, and it is the check of the content that has to refuse them. The last two
    // cases skip one sealing step instead.
    const QByteArray plain = EncodeContent(SmallContent());
    const auto masks = ptdfile::TmtPTDMasks::Installed();
    const QByteArray key = InstallationSettings::PortDataKey();
    // A count has to be masked like a real one, or the reader would unmask it to some other number
    // than the case names.
    const auto masked = [](qint32 AValue, quint32 AMask) {
        return static_cast<qint32>(static_cast<quint32>(AValue) ^ AMask);
    };
    struct Case
    {
        const char *Name;
        QByteArray FileBytes;
        const char *Reason;
    };
    // Each count is judged against the bytes at hand. The cut file holds one record and 100 bytes
    // of the next, while three need 1380. The largest turn-pair count times 8 would wrap to -8 in
    // 32 bits and seem to fit, so that case asks for a wider calculation.
    const Case cases[] = {
        {"shorter than the header", SealDataFile(plain.left(10), key), "shorter than its header"},
        {"cut inside a record", SealDataFile(plain.left(16 + 460 + 100), key), "record count 3 does not fit"},
        {"record count beyond the payload", SealDataFile(WithInt32(plain, 4, masked(1000, masks.Count)), key),
         "record count 1000 does not fit"},
        {"negative record count", SealDataFile(WithInt32(plain, 4, masked(-1, masks.Count)), key),
         "record count -1 is negative"},
        {"map-pair count beyond the payload", SealDataFile(WithInt32(plain, 8, masked(500, masks.ID)), key),
         "map pair count 500 does not fit"},
        {"turn-pair count beyond the payload", SealDataFile(WithInt32(plain, 12, masked(0x7FFFFFFF, masks.WPID)), key),
         "turn pair count 2147483647 does not fit"},
        {"not enciphered with the key", ZCompress(plain), "damaged"},
        {"enciphered but not compressed", Rc4CryptBuffer(key, plain), "damaged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = File(QStringLiteral("damaged.ptd"));
        // A fatal failure inside a helper ends the helper alone; this wrapper ends the test too,
        // so that no older file is judged in its place.
        ASSERT_NO_FATAL_FAILURE(WriteBytes(path, c.FileBytes));

        TmtPTDFile loaded;
        LoadSmall(loaded);
        const PPTD_PORT rotterdam = loaded.GetPort(QStringLiteral("Rotterdam"));
        try {
            loaded.LoadFromFile(path, false);
            ADD_FAILURE() << "the file was read";
        } catch (const EmtDamagedDataError &error) {
            // The message has to name the file as well as the reason, so that a user can tell
            // which file is damaged.
            EXPECT_TRUE(error.Message().contains(path)) << error.what();
            EXPECT_TRUE(error.Message().contains(QLatin1String(c.Reason))) << error.what();
        }
        ExpectSmallLoaded(loaded, rotterdam);
    }
}

TEST_F(PortsFile, ReadsTheAES256Variant)
{
    TAESDataBuffer enciphered;
    // The content is compressed first and enciphered second, as in the other variant; just the
    // cipher differs.
    ASSERT_TRUE(CBCEncryptAES256(enciphered, ZCompress(EncodeContent(SmallContent())),
                                 InstallationSettings::AESMainKey(), InstallationSettings::AESFixedIV()));
    const QString path = File(QStringLiteral("aes.ptd"));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(path, enciphered));

    TmtPTDFile ports;
    // The second argument chooses the cipher, and the file is not tried with the other one: the
    // same bytes fail with false and load with true.
    EXPECT_THROW(ports.LoadFromFile(path, false), EmtDamagedDataError);
    ASSERT_TRUE(ports.LoadFromFile(path, true));
    EXPECT_EQ(ports.PortCount(), 3);
    EXPECT_EQ(ports.GetPortByID(1), ports.GetPort(QStringLiteral("ROTTERDAM")));
}

TEST_F(PortsFile, ATailThatNamesNoListLeavesTheEuEtsListEmpty)
{
    struct Case
    {
        const char *Tail;
        QStringList Names;
    };
    // The tails are, in order: empty, cut short, an array at the top, another key, a text in place
    // of the array, and text after the object. All of these give no names. The last one is valid:
    // other keys are passed over, and the number 7 is taken as the text "7".
    const Case cases[] = {
        {"", {}},
        {"{\"EuEtsPortNameList\":[\"Rotterdam\"", {}},
        {"[\"Rotterdam\"]", {}},
        {"{\"Ports\":[\"Rotterdam\"]}", {}},
        {"{\"EuEtsPortNameList\":\"Rotterdam\"}", {}},
        {"{\"EuEtsPortNameList\":[\"Rotterdam\"]} trailing", {}},
        {"{\"Other\":1,\"EuEtsPortNameList\":[\"Rotterdam\",7,\"Antwerp\"]}",
         {QStringLiteral("Rotterdam"), QStringLiteral("7"), QStringLiteral("Antwerp")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Tail);
        ptdfile::TmtPTDContent content = SmallContent();
        content.JsonTail = QByteArray(c.Tail);
        WriteContent(File(QStringLiteral("tail.ptd")), content);
        TmtPTDFile ports;
        ASSERT_TRUE(ports.LoadFromFile(File(QStringLiteral("tail.ptd")), false));
        EXPECT_EQ(ports.EUETSPortNameList(), c.Names);
        // A tail that cannot be used does not fail the load; the records are there as usual.
        EXPECT_EQ(ports.PortCount(), 3);
    }
}

// The message of the start-up error a load raises; empty when it raises none.
QString StartUpErrorOf(TmtPTDFile &APorts, const QString &APath)
{
    try {
        APorts.LoadFromFile(APath, false);
    } catch (const EmtStartUpError &error) {
        // The error also tells how the program is to end, and both callers expect the same way.
        EXPECT_EQ(error.End(), EmtStartUpError::TEnd::SilentAbort);
        return error.Message();
    }
    return {};
}

// The file shows nothing itself: the program's start-up shows the error and ends.
TEST_F(PortsFile, AMissingFileRaisesAStartUpError)
{
    const QString path = File(QStringLiteral("absent.ptd"));
    TmtPTDFile ports;
    EXPECT_EQ(StartUpErrorOf(ports, path), QStringLiteral("Cannot open file ") + path);
    EXPECT_TRUE(TestUi().Messages().isEmpty());
    EXPECT_EQ(TestUi().TerminateRequests(), 0);
}

// Holds the file the way another program does that wants it to itself.
class TFileHolder
{
public:
    // A flock lock belongs to the opened file, not to the process, so the loader's own opening of
    // the path meets this lock although both run in one program. LOCK_NB makes a lock that is
    // already taken fail the test at once instead of hanging it.
    explicit TFileHolder(const QString &APath) : FFd(::open(QFile::encodeName(APath).constData(), O_RDWR))
    {
        EXPECT_GE(FFd, 0);
        EXPECT_EQ(::flock(FFd, LOCK_EX | LOCK_NB), 0);
    }
    ~TFileHolder() { Release(); }
    void Release()
    {
        // Closing the descriptor gives up the lock. Setting it to -1 makes a second call do
        // nothing, which is needed because the destructor runs after an explicit Release.
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }

private:
    int FFd;
};

TEST_F(PortsFile, WaitsWhileAnotherProgramHoldsTheFile)
{
    const QString path = File(QStringLiteral("held.ptd"));
    WriteContent(path, SmallContent());
    TFileHolder holder(path);
    // The clock starts before the holder's countdown, so that it never shows
    // less than the holder held the file.
    QElapsedTimer timer;
    timer.start();
    // The lock is given up from a second thread because LoadFromFile blocks this one while it
    // waits.
    std::thread release([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        holder.Release();
    });

    TmtPTDFile ports;
    const bool loaded = ports.LoadFromFile(path, false);
    // Joined before the checks: a thread object destroyed while still joinable ends the program,
    // and the thread uses the holder, which has to live until then.
    release.join();
    EXPECT_TRUE(loaded);
    // The file is held for at least 400 ms; the bound of 350 leaves some room for differences
    // between clocks.
    EXPECT_GE(timer.elapsed(), 350);
    EXPECT_EQ(ports.PortCount(), 3);
    EXPECT_TRUE(TestUi().Messages().isEmpty());
}

TEST_F(PortsFile, GivesUpOnAFileHeldForThreeSeconds)
{
    const QString path = File(QStringLiteral("held.ptd"));
    WriteContent(path, SmallContent());
    // Held until the test ends, so the load can finish only by giving up.
    const TFileHolder holder(path);

    QElapsedTimer timer;
    timer.start();
    TmtPTDFile ports;
    EXPECT_EQ(StartUpErrorOf(ports, path),
              QStringLiteral("We cannot load initial file.  Please try again after several minutes."));
    // The lower bound proves that the full three seconds were waited, the upper one that the wait
    // was not started over.
    EXPECT_GE(timer.elapsed(), 3000);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(TestUi().Messages().isEmpty());
    EXPECT_EQ(TestUi().TerminateRequests(), 0);
    EXPECT_EQ(ports.PortCount(), 0);
}

TEST_F(PortsFile, ARepeatedMappedWayPointIsLoggedAndDropped)
{
    auto printer = std::make_shared<RecordingPrinter>();
    // The log has to run before the load, because the warning is written while the pairs are read.
    TkrLog::Start(printer);
    ptdfile::TmtPTDContent content = SmallContent();
    content.Ports.push_back(RoutingPointRecord(502, QStringLiteral("Cape of Good Hope (RP)")));
    // Way point 601 occurs twice. The first pair keeps it, so 601 leads to record 501, and the
    // second is dropped. The drop does not affect the pair after it: 602 still leads to record
    // 502.
    content.RPMap = {{501, 601}, {502, 601}, {502, 602}};
    WriteContent(File(QStringLiteral("map.ptd")), content);

    TmtPTDFile ports;
    ASSERT_TRUE(ports.LoadFromFile(File(QStringLiteral("map.ptd")), false));
    EXPECT_EQ(ports.GetRoutingPoint(601), ports.GetPort(QStringLiteral("Suez Canal (RP)")));
    EXPECT_EQ(ports.GetRoutingPoint(602), ports.GetPort(QStringLiteral("Cape of Good Hope (RP)")));
    const QString warning = QStringLiteral("Read Routing Point Mapping Item Data Memory Leak! ID: 601");
    // Waits for the warning instead of looking once, and the log is stopped before its items are
    // read.
    EXPECT_TRUE(printer->WaitForMessage(warning));
    TkrLog::Stop();
    for (const TkrrLogItem &item : printer->Items()) {
        if (item.Msg == warning) {
            EXPECT_EQ(item.Mode, QStringLiteral("WARNI"));
            EXPECT_EQ(item.Name, QStringLiteral("TmtPTDFile"));
        }
    }
}

TEST_F(PortsFile, UnLoadAndReloadLeaveOnlyTheNewData)
{
    TmtPTDFile ports;
    int completed = 0;
    ports.OnCreateSortedPortListCompleted = [&completed](TmtPTDFile *) { ++completed; };
    LoadSmall(ports);
    EXPECT_EQ(completed, 1);

    // Empties the records and everything derived from them: countries, lookups by number, the EU
    // ETS list and both sorted lists. The completion handler stays set but is not called here, as
    // the count at the end shows.
    ports.UnLoad();
    EXPECT_EQ(ports.PortCount(), 0);
    EXPECT_EQ(ports.CountryCount(), 0);
    EXPECT_EQ(ports.GetPortByID(1), nullptr);
    EXPECT_EQ(ports.GetRoutingPoint(501), nullptr);
    EXPECT_TRUE(ports.EUETSPortNameList().isEmpty());
    EXPECT_TRUE(ports.SortedPortList().IsEmpty());
    EXPECT_TRUE(ports.PartialNamePortList().IsEmpty());

    ptdfile::TmtPTDContent other;
    other.Ports = {PortRecord(7, 707, QStringLiteral("Hamburg"), QStringLiteral("Germany"), QStringLiteral("DE"))};
    WriteContent(File(QStringLiteral("other.ptd")), other);
    ASSERT_TRUE(ports.LoadFromFile(File(QStringLiteral("other.ptd")), false));
    EXPECT_EQ(ports.PortCount(), 1);
    // The second load replaces the data and does not add to it, so a name from the first file is
    // no longer found.
    EXPECT_EQ(ports.GetPort(QStringLiteral("Rotterdam")), nullptr);
    EXPECT_NE(ports.GetPortByID(7), nullptr);
    EXPECT_EQ(ports.FileName(), File(QStringLiteral("other.ptd")));

    WriteContent(File(QStringLiteral("v3.ptd")), other, 3);
    EXPECT_THROW(ports.LoadFromFile(File(QStringLiteral("v3.ptd")), false), EmtDataError);
    // The first load, the second load and this refused one report once each, which makes three. A
    // handler must therefore not take a completion as proof that new data arrived.
    EXPECT_EQ(completed, 3) << "a failed load rebuilds the sorted lists too";
}

} // namespace
