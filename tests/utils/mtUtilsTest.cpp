/*
 * Exercises the general helpers: error boxes, fixed names, text and number conversion, time zones,
 * files, processes, coordinates, encodings and versions. Most cases feed a table through one
 * helper, but some change state of the whole process: the installed Ui, the C and Qt locales, and
 * file locks. Those put the state back before they end, because later tests in the same process
 * would otherwise see it. The file tests work in temporary directories and with real locks.
 */
#include "mtError.h"
#include "FileVersionInfo.h"
#include "mtUtils.h"
#include "Ui.h"
#include "UnprivilegedUser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QFile>
#include <QTemporaryDir>

#include <clocale>
#include <utility>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

using namespace mtUtils;

TEST(UtilsError, ShowsTheBoxOfItsLevel)
{
    // Install takes ownership, so a reference is kept to read the recorded messages afterwards.
    // Moving the unique_ptr does not move the object, but the reference must not be used once
    // another Ui is installed.
    auto recording = std::make_unique<plat::RecordingUi>();
    plat::RecordingUi &ui = *recording;
    plat::Ui::Install(std::move(recording));

    const struct
    {
        TmteErrorLevel level;
        int shown;
        plat::MessageKind kind;
    } cases[] = {
        {mteElNone, 0, plat::MessageKind::None},    {mteElInfo, 1, plat::MessageKind::Information},
        {mteElWarn, 1, plat::MessageKind::Warning}, {mteElError, 1, plat::MessageKind::Error},
        {mteElFatal, 1, plat::MessageKind::Error},
    };
    for (const auto &c : cases) {
        ui.Clear();
        EmtException(QStringLiteral("text %d"), {int(c.level)}, c.level).ShowMessage(nullptr);
        // ASSERT instead of EXPECT, since the index below would be out of range if no message was
        // recorded.
        ASSERT_EQ(ui.Messages().size(), c.shown) << int(c.level);
        if (c.shown) {
            EXPECT_EQ(ui.Messages()[0].Kind, c.kind);
            EXPECT_EQ(ui.Messages()[0].Text, QStringLiteral("text %1").arg(int(c.level)));
        }
    }
    EXPECT_EQ(EmtException(QStringLiteral("plain")).Level(), mteElNone);
    EXPECT_STREQ(EmtError(QStringLiteral("%s failed"), {QStringLiteral("Größe")}).what(), "Größe failed");
    plat::Ui::Install(nullptr);
    EXPECT_THROW(plat::Ui::Instance(), std::logic_error);
}

TEST(UtilsNames, FixedTextsOfCanalsAndAntiPiracyRoutes)
{
    EXPECT_EQ(GetCanalBlockStr(true, true), QStringLiteral("NONE"));
    EXPECT_EQ(GetCanalBlockStr(false, true), QStringLiteral("SUEZ"));
    EXPECT_EQ(GetCanalBlockStr(true, false), QStringLiteral("PANAMA"));
    EXPECT_EQ(GetCanalBlockStr(false, false), QStringLiteral("BOTH"));
    EXPECT_EQ(GetAntiPiracyRouteTypeStr(9, true), QStringLiteral("JWLA032 (18th Dec 2023)"));
    EXPECT_EQ(GetAntiPiracyRouteTypeStr(2, false),
              QStringLiteral("Anti Piracy : 250NM outer route from Somalia east coast"));
    for (int shortest : {0, 1, 8, 10, -1})
        EXPECT_EQ(GetAntiPiracyRouteTypeStr(shortest, true), QStringLiteral("The shortest route")) << shortest;
}

TEST(UtilsText, KeysPaddingAndFileNames)
{
    QChar key = QLatin1Char('a');
    FilterAlphaNumKey(key);
    EXPECT_EQ(key, QLatin1Char('a'));
    // A refused key is turned into the null character in place. Only ASCII counts as alphanumeric,
    // so é is dropped although it is a letter; backspace, code 8, passes below so that editing
    // still works.
    for (char16_t dropped : {u'-', u' ', u'é', u'_'}) {
        key = QChar(dropped);
        FilterAlphaNumKey(key);
        EXPECT_TRUE(key.isNull());
    }
    key = QChar(8);
    FilterAlphaNumKey(key);
    EXPECT_EQ(key, QChar(8));

    // The limit of 4 counts kept characters, not those read: the hyphen and the space use up none
    // of it.
    EXPECT_EQ(ExtractAlphaNum(QStringLiteral("a-b c1é2d"), 4), QStringLiteral("abc1"));
    EXPECT_EQ(PadLeft(QStringLiteral("7"), 3, QLatin1Char('0')), QStringLiteral("007"));
    EXPECT_EQ(PadRight(QStringLiteral("long"), 2, QLatin1Char('x')), QStringLiteral("long"));
    EXPECT_EQ(PadRight(QStringLiteral("a"), 3, QLatin1Char('x')), QStringLiteral("axx"));
    EXPECT_EQ(ReplaceInvalidFileChars(QStringLiteral("a/b\\c?d*[12]")), QStringLiteral("a b c d (12)"));
}

TEST(UtilsText, EncodesUrlParameters)
{
    EXPECT_EQ(EncodeURLParam(QStringLiteral("a b")), QStringLiteral("a%20b"));
    EXPECT_EQ(EncodeURLParam(QStringLiteral("\"#%&*+<>@[]")), QStringLiteral("%22%23%25%26%2A%2B%3C%3E%40%5B%5D"));
    // Codes 127 and 128 pass unchanged although é, at 233, is encoded. Encoding works on UTF-16
    // code units, not UTF-8 bytes, so € becomes one percent sign with four digits.
    EXPECT_EQ(EncodeURLParam(QString(QChar(127)) + QChar(128)), QString(QChar(127)) + QChar(128));
    EXPECT_EQ(EncodeURLParam(QStringLiteral("é€")), QStringLiteral("%E9%20AC"));
    // Every character above 255 takes four digits, not only those above 4095.
    EXPECT_EQ(EncodeURLParam(QString(QChar(0x100)) + QChar(0xFFF) + QChar(0xFF)), QStringLiteral("%0100%0FFF%FF"));
    EXPECT_EQ(EncodeURLParam(QStringLiteral("a=b/c")), QStringLiteral("a=b/c"));
}

TEST(UtilsNumbers, FloatTextsIgnoreTheLocale)
{
    const char *previous = std::setlocale(LC_ALL, nullptr);
    // The text is copied because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string saved = previous ? previous : "C";
    // Both locales use a decimal comma. If the system lacks this one, setlocale changes nothing
    // and only the Qt default below puts the helpers to the test.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const QLocale previousDefault;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FloatToStrDot(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(StrToFloatAny(QStringLiteral("1,5")), 1.5);
    EXPECT_EQ(StrToFloatAny(QStringLiteral("1.5")), 1.5);
    std::setlocale(LC_ALL, saved.c_str());
    QLocale::setDefault(previousDefault);
    EXPECT_EQ(StrToFloatAny(QString()), 0.0);
    EXPECT_THROW(StrToFloatAny(QStringLiteral("1,000.5")), EConvertError);
    EXPECT_THROW(StrToFloatAny(QStringLiteral("abc")), EConvertError);
}

TEST(UtilsTime, TimeGapByLongitudeAndGmtText)
{
    const struct
    {
        // An exact multiple of 15 gives one hour less than its quotient: 60 / 15 is 4 but yields
        // 3, and 180 / 15 is 12 but yields 11. West is the mirror image of east.
        double longitude, gap;
    } gaps[] = {
        {0, 0}, {7.5, 0}, {15, 0}, {15.1, 1}, {-15.1, -1}, {-7.5, 0}, {58, 4}, {60, 3}, {180, 11}, {-180, -11},
    };
    for (const auto &c : gaps)
        EXPECT_EQ(GetTimeGapByLongitude(c.longitude), c.gap) << c.longitude;

    const struct
    {
        // The gap is written as hours.minutes, not as a fraction of an hour: 5.30 means 5 hours 30
        // minutes. The sign must survive when the hours are zero, as in -0.30, and a gap of zero
        // shows no offset at all.
        double gap;
        const char *text;
    } texts[] = {
        {0, "(GMT)"},          {5.30, "(GMT+05:30)"}, {-3.30, "(GMT-03:30)"}, {9, "(GMT+09:00)"},
        {5.45, "(GMT+05:45)"}, {-12, "(GMT-12:00)"},  {-0.30, "(GMT-00:30)"},
    };
    for (const auto &c : texts)
        EXPECT_EQ(GetGMTStr(c.gap).toStdString(), c.text) << c.gap;
}

TEST(UtilsFiles, FileInUseAndSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("held.bin"));
    EXPECT_FALSE(IsFileInUse(path));
    EXPECT_EQ(FileSizeOf(path), 0);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("12345");
    }
    EXPECT_FALSE(IsFileInUse(path));
    EXPECT_EQ(FileSizeOf(path), 5);

    const int holder = ::open(QFile::encodeName(path).constData(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // The child reports through its exit code, 0 for in use. It leaves with _exit so that it does
    // not run the rest of the tests or flush output buffers inherited from the parent.
    if (::fork() == 0) // a lock held by another process
        _exit(IsFileInUse(path) ? 0 : 1);
    // Waiting keeps the lock held until the child has looked. It also ends the child's inherited
    // copy of the descriptor, which would otherwise keep the lock alive after the close below.
    int status = 0;
    ::wait(&status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::close(holder);
    EXPECT_FALSE(IsFileInUse(path));
}

// A file the user may only read, or not open at all, is held by nobody.
TEST(UtilsFiles, AFileTheUserMayNotWriteIsNotInUse)
{
    // Root is not bound by permission bits, so the cases below mean something only for an ordinary
    // user.
    if (RanAsUnprivilegedUser())
        return;
    QTemporaryDir dir;
    const QString readOnly = dir.filePath(QStringLiteral("read-only.ptd"));
    const QString closed = dir.filePath(QStringLiteral("closed.ptd"));
    for (const auto &[path, mode] : {std::pair{readOnly, QFileDevice::Permissions(QFileDevice::ReadOwner)},
                                     std::pair{closed, QFileDevice::Permissions()}}) {
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("12345");
        }
        // The mode is set after writing, since a file without write permission could not be opened
        // for writing. An empty set denies even reading.
        ASSERT_TRUE(QFile::setPermissions(path, mode));
        EXPECT_FALSE(IsFileInUse(path)) << path.toStdString();
    }

    // flock grants an exclusive lock on a read-only descriptor too. The lock belongs to this open
    // file description, so a separate open in the same process still conflicts with it and no fork
    // is needed here.
    const int holder = ::open(QFile::encodeName(readOnly).constData(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_TRUE(IsFileInUse(readOnly)) << "a read-only file that another holder locked";
    ::close(holder);
}

TEST(UtilsProcesses, FindsThisProcessByItsFileName)
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString name = QFileInfo(self).fileName();
    // The name matches in any case, and a full path is accepted as well.
    EXPECT_TRUE(IsProcessRunningInMySession(name));
    EXPECT_TRUE(IsProcessRunningInMySession(name.toUpper()));
    EXPECT_TRUE(IsProcessRunningInMySession(self));
    EXPECT_FALSE(IsProcessRunningInMySession(QStringLiteral("no-such-program.exe")));
    EXPECT_FALSE(KillProcessInMySession(QStringLiteral("no-such-program.exe")));
    EXPECT_EQ(GetFileVersionStr(self), QStringLiteral("4000"));
    EXPECT_TRUE(GetFileVersionStr(QStringLiteral("/bin/sh")).isEmpty());
}

TEST(UtilsNames, FuelTexts)
{
    EXPECT_EQ(BunkerTypeToStr(mtebtVLSFO), QStringLiteral("VLSFO"));
    EXPECT_TRUE(BunkerTypeToStr(mtebtEmpty).isEmpty());
    EXPECT_EQ(StrToBunkerType(QStringLiteral("hsfo")), mtebtHSFO);
    EXPECT_EQ(StrToBunkerType(QStringLiteral("Diesel")), mtebtEmpty);
    EXPECT_EQ(StrToBunkerTypeDef(QStringLiteral("Diesel"), mtebtMGO), mtebtMGO);
    // Blank text means no fuel and gives mtebtEmpty; the default stands in only for text that is
    // present but unknown.
    EXPECT_EQ(StrToBunkerTypeDef(QStringLiteral("  "), mtebtMGO), mtebtEmpty);
    EXPECT_EQ(StrToBunkerTypeDef(QStringLiteral("lng"), mtebtMGO), mtebtLNG);
}

TEST(UtilsCoordinates, DegreesMinutesSecondsTruncated)
{
    const struct
    {
        // Values are cut off, not rounded, so 179.99999 never shows as 180. For -33.8568, 0.8568 *
        // 60 = 51.408 gives 51 minutes; the rest is 0.408 * 60 = 24.48, so 24 seconds, or 40
        // hundredths of a minute in TmtrDM. The sign lives only in the flag, without which -0.5
        // would lose it.
        double value;
        TmtrDMS dms;
        TmtrDM dm;
        bool positive;
    } cases[] = {
        {12.3, {12, 18, 0, true}, {12, 18, 0, true}, true},
        {-33.8568, {33, 51, 24, false}, {33, 51, 40, false}, false},
        {0, {0, 0, 0, true}, {0, 0, 0, true}, true},
        {179.99999, {179, 59, 59, true}, {179, 59, 99, true}, true},
        {-0.5, {0, 30, 0, false}, {0, 30, 0, false}, false},
    };
    for (const auto &c : cases) {
        TmtrDMS dms;
        TmtrDM dm;
        EXPECT_EQ(DecimalToDMS(dms, c.value), c.positive) << c.value;
        EXPECT_EQ(dms, c.dms) << c.value;
        EXPECT_EQ(DecimalToDM(dm, c.value), c.positive) << c.value;
        EXPECT_EQ(dm, c.dm) << c.value;
    }
}

TEST(UtilsCoding, RequestTextsAndEventLinks)
{
    // 100 bytes make 136 Base64 characters, enough to force a line break after the 76th.
    const QString longText(100, QLatin1Char('x'));
    const QString encoded = XmlStringEncode(longText);
    EXPECT_TRUE(encoded.contains(QStringLiteral("\r\n")));
    EXPECT_EQ(encoded.indexOf(QStringLiteral("\r\n")), 76);
    EXPECT_EQ(XmlStringDecode(encoded), longText);
    EXPECT_EQ(XmlStringDecode(XmlStringEncode(QStringLiteral("Größe 日本"))), QStringLiteral("Größe 日本"));
    EXPECT_EQ(Base64DecodeRaw(QStringLiteral("SGV*sbG8")), QByteArray("Hello")); // stray characters are skipped
    EXPECT_EQ(Base64DecodeRaw(QStringLiteral("SGVsbA")), QByteArray("Hell"));

    QString name, value;
    const QString event = QString::fromLatin1(Base64EncodeUTF8(QStringLiteral("callExplorer[C:\\temp]")));
    EXPECT_TRUE(ParseEventLink(QStringLiteral("about:blank#hxs:") + event + QStringLiteral("#"), name, value));
    EXPECT_EQ(name, QStringLiteral("callExplorer"));
    EXPECT_EQ(value, QStringLiteral("C:\\temp"));
    // Without the closing # the link still counts as an event link, but name and value are
    // cleared. They hold the results of the call before, so leftovers would show up here.
    EXPECT_TRUE(ParseEventLink(QStringLiteral("x#hxs:") + event, name, value));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(value.isEmpty());
    EXPECT_TRUE(ParseEventLink(QStringLiteral("MAILTO:someone@example.com"), name, value));
    EXPECT_FALSE(ParseEventLink(QStringLiteral("https://example.com/page"), name, value));
}

TEST(UtilsVersions, CompareNumberByNumber)
{
    const struct
    {
        plat::FileVersion older, newer;
    } cases[] = {
        {{1, 10, 0, 0}, {2, 0, 0, 0}},
        {{2, 3, 10, 5}, {2, 3, 10, 6}},
        {{3, 1, 0, 52}, {3, 1, 1, 0}},
        {{9, 9, 9, 9}, {10, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        EXPECT_LT(c.older, c.newer);
        EXPECT_GT(c.newer, c.older);
    }
    EXPECT_EQ((plat::FileVersion{1, 2, 3, 4}), (plat::FileVersion{1, 2, 3, 4}));
}
