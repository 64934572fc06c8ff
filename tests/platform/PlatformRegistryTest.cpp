/*
 * Tests `Registry` and `RegistryBatch` down to the bytes of their store, which is one text file
 * per root inside the folder of a `TemporaryHome`. Values are written after `OpenKey` has opened a
 * key for writing, and are then checked through a second `Registry` object or by reading the file
 * itself. Hand-made files cover the parser, including damaged input, where `WarningCatcher`
 * records what is reported. The remaining tests cover competing processes, file permissions,
 * refused names and batches, in which many writes share one lock and one commit.
 */
#include "Registry.h"
#include "RegistryBatch.h"
#include "RegistryFileFormat.h"

#include "StoreFiles.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstring>

using plat::Registry;
using plat::RegistryRoot;

namespace {

const QString kKey = QStringLiteral("Software\\Halvex\\Distance");

// The wildcard stands for the variable end of the name given to a damaged file that was put aside.
// The names come back without their folder, which is the form `ReadStoreFile` takes.
QStringList DamagedCopies(const TemporaryHome &AHome)
{
    return QDir(AHome.StoreFolder()).entryList({QStringLiteral("HKEY_CURRENT_USER.reg.damaged-*")}, QDir::Files);
}

// Collects the warnings the store reports.
class WarningCatcher
{
public:
    // Qt has one message handler for the whole process, so while a catcher lives, messages of all
    // types go to it and not to the previous handler. The destructor puts that one back, which
    // means catchers have to end in the reverse order of their creation.
    WarningCatcher() { FPrevious = qInstallMessageHandler(&WarningCatcher::Handler); }
    ~WarningCatcher() { qInstallMessageHandler(FPrevious); }
    // The list is static because Qt calls a plain function that carries no object. It therefore
    // outlives the catcher, and a test has to clear it before counting.
    static QStringList &Messages()
    {
        static QStringList messages;
        return messages;
    }

private:
    // The message type is ignored, so a debug message from Qt would count as well and upset a test
    // that expects exactly one entry.
    static void Handler(QtMsgType, const QMessageLogContext &, const QString &AMessage) { Messages() << AMessage; }
    QtMessageHandler FPrevious;
};

} // namespace

TEST(PlatformRegistry, RoundTripsEveryKindOfValueThroughTheFile)
{
    TemporaryHome home;
    QByteArray binary;
    // The cast wraps above 255, so the bytes run through low, high and zero values: index 37 gives
    // 259, which is stored as 3.
    for (int i = 0; i < 100; ++i)
        binary.append(static_cast<char>(i * 7));
    // Holds a backslash directly before a quote, a double backslash and a backslash at the very
    // end, the places where escaping is easiest to get wrong.
    const QString quoted = QStringLiteral("C:\\Program Files\\\"Halvex\" \\\\server\\");
    // A line break cannot stand inside a quoted value of a line-based file. Such a text is stored
    // as `hex(1)`, which the check of the file below expects.
    const QString lines = QStringLiteral("first\r\nsecond\nthird\ttab");
    // The last character lies outside the basic plane and takes two UTF-16 units, a surrogate
    // pair.
    const QString unicode = QStringLiteral("Ærøskøbing – 5 € ✓ 𝄞");
    // A high surrogate without its partner is not valid Unicode. A detour through UTF-8 would
    // replace it, so it survives only if the raw UTF-16 units are kept.
    const QString brokenUtf16 = QString(QChar(0xD800)) + QStringLiteral("lone");
    {
        // The inner scope ends the writer before the file is examined, so the checks below do not
        // depend on a living object.
        Registry registry(RegistryRoot::CurrentUser);
        ASSERT_TRUE(registry.OpenKey(kKey, true));
        registry.WriteString(QStringLiteral("Quoted"), quoted);
        registry.WriteString(QStringLiteral("Lines"), lines);
        registry.WriteString(QStringLiteral("Unicode"), unicode);
        registry.WriteString(QStringLiteral("Empty"), QString());
        registry.WriteString(QStringLiteral("Broken"), brokenUtf16);
        registry.WriteString(QString(), QStringLiteral("the default value"));
        registry.WriteInteger(QStringLiteral("Negative"), -123456);
        registry.WriteBool(QStringLiteral("Flag"), true);
        registry.WriteFloat(QStringLiteral("Knots"), 14.35);
        registry.WriteCurrency(QStringLiteral("Hire"), -123456789012345LL);
        registry.WriteBinaryData(QStringLiteral("Blob"), binary.constData(), static_cast<int>(binary.size()));
        // A null pointer is allowed together with size 0. The value then exists with no bytes,
        // which is different from a missing value.
        registry.WriteBinaryData(QStringLiteral("NoBytes"), nullptr, 0);
        registry.WriteString(QStringLiteral("name \"with\" \\ quotes"), QStringLiteral("x"));
    }

    const QByteArray file = ReadStoreFile(home, QStringLiteral("HKEY_CURRENT_USER.reg"));
    // These two bytes are the mark of little-endian UTF-16. The check is an assertion because the
    // next step skips them unconditionally.
    ASSERT_TRUE(file.startsWith("\xFF\xFE"));
    // Parent keys get sections of their own even when they hold no values. In the quoted value
    // each backslash is doubled and each quote gets a backslash, so a backslash before a quote
    // becomes three backslashes and a quote in the file. The comparison stops where the hex data
    // of Lines begins.
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t *>(file.constData() + 2), (file.size() - 2) / 2)
                    .startsWith(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                               "[HKEY_CURRENT_USER\\Software]\r\n\r\n"
                                               "[HKEY_CURRENT_USER\\Software\\Halvex]\r\n\r\n"
                                               "[HKEY_CURRENT_USER\\Software\\Halvex\\Distance]\r\n"
                                               "\"Quoted\"=\"C:\\\\Program Files\\\\\\\"Halvex\\\" "
                                               "\\\\\\\\server\\\\\"\r\n\"Lines\"=hex(1):")));

    Registry registry(RegistryRoot::CurrentUser);
    ASSERT_TRUE(registry.OpenKeyReadOnly(kKey));
    // Names keep the order of writing, with the default value appearing as an empty name at its
    // own place between Broken and Negative.
    EXPECT_EQ(registry.GetValueNames(),
              (QStringList{"Quoted", "Lines", "Unicode", "Empty", "Broken", "", "Negative", "Flag", "Knots", "Hire",
                           "Blob", "NoBytes", "name \"with\" \\ quotes"}));
    EXPECT_EQ(registry.ReadString(QStringLiteral("Quoted")), quoted);
    EXPECT_EQ(registry.ReadString(QStringLiteral("Lines")), lines);
    EXPECT_EQ(registry.ReadString(QStringLiteral("Unicode")), unicode);
    EXPECT_EQ(registry.ReadString(QStringLiteral("Empty")), QString());
    EXPECT_EQ(registry.ReadString(QStringLiteral("Broken")), brokenUtf16);
    EXPECT_EQ(registry.ReadString(QString()), QStringLiteral("the default value"));
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("Negative")), -123456);
    EXPECT_TRUE(registry.ReadBool(QStringLiteral("Flag")));
    // The comparison is exact. 14.35 has no finite binary form, so storing it as shortened decimal
    // text could change its last bits.
    EXPECT_EQ(registry.ReadFloat(QStringLiteral("Knots")), 14.35);
    EXPECT_EQ(registry.ReadCurrency(QStringLiteral("Hire")), -123456789012345LL);
    EXPECT_EQ(registry.GetDataSize(QStringLiteral("Blob")), 100);
    QByteArray read(100, '\0');
    EXPECT_EQ(registry.ReadBinaryData(QStringLiteral("Blob"), read.data(), 100), 100);
    EXPECT_EQ(read, binary);
    EXPECT_EQ(registry.ReadBinaryData(QStringLiteral("NoBytes"), read.data(), 100), 0);
    EXPECT_EQ(registry.ReadString(QStringLiteral("name \"with\" \\ quotes")), QStringLiteral("x"));
    // A text's size counts its UTF-16 units and the terminating NUL, as the registry does.
    EXPECT_EQ(registry.GetDataSize(QStringLiteral("Empty")), 2);
}

TEST(PlatformRegistry, NamesThatDifferOnlyInCaseNameOneValueAndOneKey)
{
    TemporaryHome home;
    Registry registry(RegistryRoot::CurrentUser);
    ASSERT_TRUE(registry.OpenKey(kKey, true));
    registry.WriteBool(QStringLiteral("SHWAutoUpdate"), false);
    registry.WriteString(QStringLiteral("After"), QStringLiteral("a"));
    // The spelling differs from the first write in one letter. The write changes the existing
    // value in place, which keeps its first spelling and its position before After.
    registry.WriteBool(QStringLiteral("SHWAUtoUpdate"), true);

    Registry other(RegistryRoot::CurrentUser);
    ASSERT_TRUE(other.OpenKeyReadOnly(QStringLiteral("SOFTWARE\\halvex\\DISTANCE")));
    EXPECT_EQ(other.GetValueNames(), (QStringList{"SHWAutoUpdate", "After"}));
    EXPECT_TRUE(other.ReadBool(QStringLiteral("shwautoupdate")));
    ASSERT_TRUE(other.OpenKeyReadOnly(QStringLiteral("Software")));
    // The key was opened as halvex in between, yet the spelling it was created with is reported.
    EXPECT_EQ(other.GetKeyNames(), QStringList{"Halvex"});
}

TEST(PlatformRegistry, ReadsAHandWrittenUtf8FileWithContinuedHexLines)
{
    TemporaryHome home;
    // The file differs from what the store writes: UTF-8 without a mark, bare line feeds, a
    // comment line, a continued hex line and a root name in lower case. All of it has to be
    // accepted.
    const QByteArray file = "Windows Registry Editor Version 5.00\n"
                            "\n"
                            "; written by hand\n"
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Clients\\Mail]\n"
                            "@=\"Thunderbird\"\n"
                            "\"Count\"=dword:0000002A\n"
                            "\"Bytes\"=hex:01,02,\\\n"
                            "  03,ff\n"
                            "\"Expand\"=hex(2):25,00,54,00,00,00\n"
                            "\n"
                            "[hkey_local_machine\\SOFTWARE\\Empty]\n";
    WriteStoreFile(home, QStringLiteral("HKEY_LOCAL_MACHINE.reg"), file);

    Registry registry(RegistryRoot::LocalMachine);
    ASSERT_TRUE(registry.OpenKeyReadOnly(QStringLiteral("SOFTWARE\\Clients\\Mail")));
    EXPECT_EQ(registry.ReadString(QString()), QStringLiteral("Thunderbird"));
    // Hexadecimal 2A is 2 × 16 + 10 = 42.
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("Count")), 42);
    char bytes[4] = {};
    // The backslash at the line's end joins the next line, whose leading blanks are skipped,
    // giving the four bytes 01, 02, 03 and ff.
    EXPECT_EQ(registry.ReadBinaryData(QStringLiteral("Bytes"), bytes, 4), 4);
    EXPECT_EQ(QByteArray(bytes, 4), QByteArray("\x01\x02\x03\xff", 4));
    // `hex(2)` is an expandable text in little-endian UTF-16: 25,00 is the percent sign, 54,00 is
    // T, and the final 00,00 is the terminator, which is not part of the result.
    EXPECT_EQ(registry.ReadString(QStringLiteral("Expand")), QStringLiteral("%T"));
    EXPECT_TRUE(registry.OpenKeyReadOnly(QStringLiteral("SOFTWARE\\Empty")));

    // The machine-wide root is only read: it opens for writing nowhere, and its file stays as it is.
    EXPECT_FALSE(registry.OpenKey(QStringLiteral("SOFTWARE\\Clients\\Mail"), true));
    EXPECT_FALSE(registry.DeleteKey(QStringLiteral("SOFTWARE\\Empty")));
    EXPECT_EQ(ReadStoreFile(home, QStringLiteral("HKEY_LOCAL_MACHINE.reg")), file);
}

TEST(PlatformRegistry, DamagedFileIsReportedAndKeptAsideNeverEmptiedSilently)
{
    const QByteArray header = "Windows Registry Editor Version 5.00\r\n\r\n";
    // Each case breaks one rule of the format. Less obvious ones: a backslash before T is no
    // escape inside quotes; nine digits exceed the eight that a 32-bit number can need; the byte
    // order mark is followed by half a UTF-16 unit; and C3 opens a two-byte UTF-8 sequence that 28
    // cannot continue.
    const struct
    {
        const char *Problem;
        QByteArray Content;
    } cases[] = {
        {"no header", "[HKEY_CURRENT_USER\\Software]\r\n\"A\"=dword:1\r\n"},
        {"value before any key", header + "\"A\"=dword:00000001\r\n"},
        {"key of another root", header + "[HKEY_LOCAL_MACHINE\\Software]\r\n"},
        {"unclosed quote", header + "[HKEY_CURRENT_USER\\Software]\r\n\"A\"=\"open\r\n"},
        {"bad escape", header + "[HKEY_CURRENT_USER\\Software]\r\n\"A\"=\"C:\\Temp\"\r\n"},
        {"bad hex byte", header + "[HKEY_CURRENT_USER\\Software]\r\n\"A\"=hex:01,zz\r\n"},
        {"dword too long", header + "[HKEY_CURRENT_USER\\Software]\r\n\"A\"=dword:123456789\r\n"},
        {"continuation at the end", header + "[HKEY_CURRENT_USER\\Software]\r\n\"A\"=hex:01,\\\r\n"},
        {"not text", QByteArray("\xFF\xFE\x00", 3)},
        {"invalid UTF-8", header + "[HKEY_CURRENT_USER\\Software]\r\n\"A\"=\"\xC3\x28\"\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Problem);
        // A home for each case keeps the count of damaged copies at one, since copies from an
        // earlier case would add to it.
        TemporaryHome home;
        WriteStoreFile(home, QStringLiteral("HKEY_CURRENT_USER.reg"), c.Content);
        WarningCatcher catcher;
        WarningCatcher::Messages().clear();

        Registry registry(RegistryRoot::CurrentUser);
        // The read alone already triggers the report and the copy. Nothing of the damaged file is
        // used, not even the key section that was readable before the bad line.
        EXPECT_FALSE(registry.OpenKeyReadOnly(QStringLiteral("Software")));
        ASSERT_EQ(DamagedCopies(home).size(), 1);
        // The copy has to match byte for byte, so that its owner can still repair it by hand.
        EXPECT_EQ(ReadStoreFile(home, DamagedCopies(home).first()), c.Content);
        ASSERT_EQ(WarningCatcher::Messages().size(), 1);
        EXPECT_TRUE(WarningCatcher::Messages().first().contains(QStringLiteral("HKEY_CURRENT_USER.reg")));

        // The same object stays usable after the failure. The write starts a fresh file, and the
        // copy count below shows that the damage is not handled a second time.
        ASSERT_TRUE(registry.OpenKey(kKey, true));
        registry.WriteInteger(QStringLiteral("After"), 7);
        EXPECT_EQ(DamagedCopies(home).size(), 1);
        Registry reread(RegistryRoot::CurrentUser);
        ASSERT_TRUE(reread.OpenKeyReadOnly(kKey));
        EXPECT_EQ(reread.ReadInteger(QStringLiteral("After")), 7);
    }
}

TEST(PlatformRegistry, DamagedMachineFileIsReportedAndLeftInPlace)
{
    TemporaryHome home;
    const QByteArray damaged = "Windows Registry Editor Version 5.00\r\n\r\n\"A\"=dword:00000001\r\n";
    WriteStoreFile(home, QStringLiteral("HKEY_LOCAL_MACHINE.reg"), damaged);
    WarningCatcher catcher;
    WarningCatcher::Messages().clear();
    Registry registry(RegistryRoot::LocalMachine);
    // The machine root is never written, so its damaged file is reported but neither moved nor
    // replaced. The key simply does not open.
    EXPECT_FALSE(registry.OpenKeyReadOnly(QStringLiteral("SOFTWARE")));
    EXPECT_EQ(WarningCatcher::Messages().size(), 1);
    EXPECT_EQ(ReadStoreFile(home, QStringLiteral("HKEY_LOCAL_MACHINE.reg")), damaged);
}

TEST(PlatformRegistry, TwoProcessesWritingAtOnceBothLand)
{
    TemporaryHome home;
    constexpr int kCount = 40;
    QProcess child;
    // The child gets a name prefix and a count, and is expected to write its numbered values to
    // the same key as the loop below.
    child.start(QStringLiteral(REGISTRY_WRITER), {QStringLiteral("Child"), QString::number(kCount)});
    // Waiting for the start lets the two processes overlap. The time limits keep a hanging child
    // from blocking the test run.
    ASSERT_TRUE(child.waitForStarted(10000));
    for (int i = 0; i < kCount; ++i) {
        // A new object for each value makes 40 separate cycles of opening and writing. If a
        // process stored a state it had read before the other one's last write, values of the
        // other would vanish.
        Registry registry(RegistryRoot::CurrentUser);
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Halvex\\Race"), true));
        registry.WriteInteger(QStringLiteral("Parent") + QString::number(i), i);
    }
    ASSERT_TRUE(child.waitForFinished(60000));
    // The exit code means something only after a normal exit, so the exit status is checked first.
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

    Registry registry(RegistryRoot::CurrentUser);
    ASSERT_TRUE(registry.OpenKeyReadOnly(QStringLiteral("Software\\Halvex\\Race")));
    // 40 values from each side make 80. A lower count means that a write was lost.
    EXPECT_EQ(registry.GetValueNames().size(), 2 * kCount);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(registry.ReadInteger(QStringLiteral("Parent") + QString::number(i)), i);
        EXPECT_EQ(registry.ReadInteger(QStringLiteral("Child") + QString::number(i)), i);
    }
}

TEST(PlatformRegistry, WritesLandWholeInAFileOfTheUserAlone)
{
    TemporaryHome home;
    Registry registry(RegistryRoot::CurrentUser);
    ASSERT_TRUE(registry.OpenKey(kKey, true));
    registry.WriteString(QStringLiteral("Log"), QStringLiteral("1"));

    const QFileInfo file(home.StoreFolder() + QStringLiteral("/HKEY_CURRENT_USER.reg"));
    // The mask keeps the read and write bits of the group and of others, and none of them may be
    // set. The owner's bits do not enter the comparison.
    EXPECT_EQ(
        file.permissions()
            & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
        QFileDevice::Permissions());
    // Nothing but the store, its lock and no temporary file remains.
    EXPECT_EQ(QDir(home.StoreFolder()).entryList(QDir::Files), QStringList{"HKEY_CURRENT_USER.reg"});
}

TEST(PlatformRegistry, RefusesNamesTheFileCannotCarryAndWritesToClosedKeys)
{
    TemporaryHome home;
    Registry registry(RegistryRoot::CurrentUser);
    // No key is open yet, so the write raises and does not fall back to the root.
    EXPECT_THROW(registry.WriteString(QStringLiteral("A"), QStringLiteral("b")), plat::ERegistryException);
    ASSERT_TRUE(registry.OpenKey(kKey, true));
    EXPECT_THROW(registry.WriteString(QStringLiteral("two\nlines"), QStringLiteral("b")), plat::ERegistryException);
    // A bad name is treated differently by kind: for a value the write raises, while for a key
    // opening returns false.
    EXPECT_FALSE(registry.OpenKey(QStringLiteral("Software\\bad\nkey"), true));
    ASSERT_TRUE(registry.OpenKeyReadOnly(kKey));
    // The latest open decides. The object could write to this key before, but the read-only open
    // has taken that away.
    EXPECT_THROW(registry.WriteString(QStringLiteral("A"), QStringLiteral("b")), plat::ERegistryException);
}

TEST(PlatformRegistry, ABatchOfChangesIsOneLockedWriteSeenByItsOwnReads)
{
    TemporaryHome home;
    // Each call uses its own `Registry`, so the test shows that a batch gathers the writes of its
    // root and not those of one object. A failed assertion leaves just this lambda, not the test.
    const auto write = [](const QString &AName, std::int32_t AValue) {
        Registry registry(RegistryRoot::CurrentUser);
        ASSERT_TRUE(registry.OpenKey(kKey, true));
        registry.WriteInteger(AName, AValue);
    };
    // Yields -1 if the key or the value is missing, which works as a marker because the test
    // stores no negative number.
    const auto read = [](const QString &AName) {
        Registry registry(RegistryRoot::CurrentUser);
        return registry.OpenKeyReadOnly(kKey) && registry.ValueExists(AName) ? registry.ReadInteger(AName) : -1;
    };
    write(QStringLiteral("Kept"), 1);
    write(QStringLiteral("Gone"), 2);
    const QByteArray before = ReadStoreFile(home, QStringLiteral("HKEY_CURRENT_USER.reg"));
    {
        plat::RegistryBatch batch(RegistryRoot::CurrentUser);
        for (int i = 0; i < 50; ++i)
            write(QStringLiteral("Value") + QString::number(i), i);
        {
            // A batch inside joins the outer one.
            plat::RegistryBatch inner(RegistryRoot::CurrentUser);
            Registry registry(RegistryRoot::CurrentUser);
            ASSERT_TRUE(registry.OpenKey(kKey, false));
            EXPECT_TRUE(registry.DeleteValue(QStringLiteral("Gone")));
            // The inner commit hands its changes to the outer batch. The file still equals its
            // earlier contents below, until the outer commit stores them.
            inner.Commit();
        }
        // Reads inside the batch see changes that have not reached the file, the deletion
        // included.
        EXPECT_EQ(read(QStringLiteral("Value49")), 49);
        EXPECT_EQ(read(QStringLiteral("Gone")), -1);
        EXPECT_EQ(ReadStoreFile(home, QStringLiteral("HKEY_CURRENT_USER.reg")), before);
        // Other writers wait for the batch.
        QLockFile other(home.StoreFolder() + QStringLiteral("/HKEY_CURRENT_USER.reg.lock"));
        // A timeout of 0 tries once and returns at once. Failing means that the batch holds the
        // lock between writes too, not just during each one.
        EXPECT_FALSE(other.tryLock(0));
        batch.Commit();
    }
    EXPECT_EQ(read(QStringLiteral("Kept")), 1);
    EXPECT_EQ(read(QStringLiteral("Gone")), -1);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(read(QStringLiteral("Value") + QString::number(i)), i);

    // A batch left without its commit stores nothing.
    const QByteArray committed = ReadStoreFile(home, QStringLiteral("HKEY_CURRENT_USER.reg"));
    {
        plat::RegistryBatch dropped(RegistryRoot::CurrentUser);
        write(QStringLiteral("Kept"), 7);
    }
    // The file has to keep its bytes, and the read that follows must give 1 and not 7, so the
    // dropped change may not linger in memory either.
    EXPECT_EQ(ReadStoreFile(home, QStringLiteral("HKEY_CURRENT_USER.reg")), committed);
    EXPECT_EQ(read(QStringLiteral("Kept")), 1);
}
