/*
 * Compares the answers of `TmtSystemInfo` with facts planted beforehand: registry text for the
 * machine root, a small program file with a version, and environment variables. Where the answer
 * depends on the computer running the tests, the form of the text and the agreement between
 * functions are checked instead. `HardwareDescription` and `MachineIdentity` are also called
 * directly with sample text, so their rules can be tested without the real system files.
 */
#include "mtSystemInfo.h"
#include "ProgramFileFixture.h"

#include "HardwareDescription.h"
#include "MachineIdentity.h"
#include "RegistryKey.h"
#include "ScopedEnvironment.h"

#include "StoreFiles.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QRegularExpression>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Builds the section that tells where Outlook is installed. It ends with a blank line so that
// further sections can be appended, and the folder gets a closing slash.
QByteArray OutlookAt(const QString &AFolder)
{
    return "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\OUTLOOK.EXE]\r\n"
           "\"Path\"=\""
           + QFile::encodeName(AFolder) + "/\"\r\n\r\n";
}

} // namespace

TEST(PlatformSystemInfo, ProcessorTextFollowsTheProcessorKey)
{
    // The speed is in MHz and shown in GHz with two decimals: hexadecimal 960 is 2400, giving
    // 2.40, and a2d is 2605, giving 2.61. A speed that is zero or missing is left out. Identifier
    // serves when there is no ProcessorNameString, and a number in place of the name gives an
    // empty text instead of an exception.
    const struct
    {
        const char *Values;
        const char *Expected;
    } cases[] = {
        {"\"ProcessorNameString\"=\"Example CPU\"\r\n\"Identifier\"=\"x86\"\r\n\"~MHz\"=dword:00000960\r\n",
         "Example CPU 2.40GHz"},
        {"\"ProcessorNameString\"=\"Example CPU\"\r\n\"~MHz\"=dword:00000000\r\n", "Example CPU"},
        {"\"ProcessorNameString\"=\"Example CPU\"\r\n", "Example CPU"},
        {"\"Identifier\"=\"Family 6\"\r\n\"~MHz\"=dword:00000a2d\r\n", "Family 6 2.61GHz"},
        {"\"ProcessorNameString\"=dword:00000001\r\n", ""},
    };
    for (const auto &c : cases) {
        TemporaryHome home;
        WriteMachineFile(home,
                         QByteArray("[HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0]\r\n")
                             + c.Values);
        EXPECT_EQ(TmtSystemInfo::GetCPU().toStdString(), c.Expected);
    }
}

TEST(PlatformSystemInfo, ProcessorKeyIsBuiltFromCpuInfoWhenTheStoreHasNone)
{
    plat::RegistryKey root(QStringLiteral("HKEY_LOCAL_MACHINE"));
    // The doubled blank in the model name is reduced to one, and the second processor must not
    // overwrite key 0.
    plat::HardwareDescription::AddTo(root,
                                     "processor\t: 0\nmodel name\t: Example  CPU @ 2.60GHz\ncpu MHz\t\t: 2593.906\n"
                                     "\nprocessor\t: 1\nmodel name\t: Second\n");
    const plat::RegistryKey *key =
        root.Find(plat::SplitKeyPath(QStringLiteral("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0")));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->FindValue(QStringLiteral("ProcessorNameString"))->ToText(), QStringLiteral("Example CPU @ 2.60GHz"));
    // 2593.906 is rounded to the nearest whole number, not cut off to 2593.
    EXPECT_EQ(key->FindValue(QStringLiteral("~MHz"))->ToDword(), 2594u);

    // A key that exists already is left as it is.
    plat::HardwareDescription::AddTo(root, "model name\t: Other\n");
    // The pointer was obtained before the second call, so this relies on `AddTo` leaving the
    // existing key object where it is.
    EXPECT_EQ(key->FindValue(QStringLiteral("ProcessorNameString"))->ToText(), QStringLiteral("Example CPU @ 2.60GHz"));

    TemporaryHome home;
    // The new home holds no processor key, so the text has to come from the description of the
    // running machine.
    EXPECT_FALSE(TmtSystemInfo::GetCPU().isEmpty());
}

TEST(PlatformSystemInfo, OfficeFactsFollowTheInstalledOutlook)
{
    TemporaryHome home;
    // Without Outlook the answers are neutral values and not errors, and the workbook extension
    // falls back to the older `.xls`.
    EXPECT_EQ(TmtSystemInfo::GetMSOfficeVersionNumber(), 0);
    EXPECT_EQ(TmtSystemInfo::GetMSOfficeVersion(), QString());
    EXPECT_EQ(TmtSystemInfo::GetMSOfficeExt(), QStringLiteral(".xls"));
    EXPECT_FALSE(TmtSystemInfo::InstalledOutlook());
    EXPECT_EQ(TmtSystemInfo::GetOfficeBit(), QString());
    EXPECT_TRUE(TmtSystemInfo::GetSystemSummary().endsWith(QStringLiteral("\r\nOffice :  ")));

    // The version comes from the program file: 8 and 5 give 8.5. A version without a known release
    // name, here 13, gives an empty name and `.xls`. A missing Bitness counts as 32Bit, while an
    // unknown word gives an empty text.
    const struct
    {
        quint16 Major;
        quint16 Minor;
        const char *Bitness;
        double Number;
        const char *Release;
        const char *Ext;
        const char *Bit;
        bool QBX;
    } cases[] = {
        {16, 0, "x64", 16, "Office2016", ".xlsx", "64Bit", true},
        {16, 0, nullptr, 16, "Office2016", ".xlsx", "32Bit", true},
        {13, 0, "x86", 13, "", ".xls", "32Bit", true},
        {8, 5, "other", 8.5, "Office98", ".xls", "", false},
        {11, 0, "x86", 11, "Office2003", ".xls", "32Bit", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Release);
        TemporaryHome office;
        const QString folder = office.Path() + QStringLiteral("/Office");
        QDir().mkpath(folder);
        WriteProgramFile(folder + QStringLiteral("/OUTLOOK.EXE"), {c.Major, c.Minor, 4, 0x1234});
        // Two Office keys are present. The 15.0 key says x86, and the case's own Bitness goes to
        // 16.0, whose value is expected to win: the first case must report 64Bit.
        QByteArray keys = OutlookAt(folder)
                          + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\15.0\\Outlook]\r\n"
                            "\"Bitness\"=\"x86\"\r\n\r\n"
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\16.0\\Outlook]\r\n";
        // Appended after the last section heading, so the line belongs to the 16.0 key.
        if (c.Bitness)
            keys += "\"Bitness\"=\"" + QByteArray(c.Bitness) + "\"\r\n";
        // For the case without Bitness the line of the 15.0 key is removed too; otherwise 32Bit
        // could come from there and not from the default.
        if (!c.Bitness)
            keys.replace("\"Bitness\"=\"x86\"\r\n", "");
        WriteMachineFile(office, keys);

        EXPECT_EQ(TmtSystemInfo::GetMSOfficeVersionNumber(), c.Number);
        EXPECT_EQ(TmtSystemInfo::GetMSOfficeVersion().toStdString(), c.Release);
        EXPECT_EQ(TmtSystemInfo::GetMSOfficeExt().toStdString(), c.Ext);
        EXPECT_EQ(TmtSystemInfo::GetOfficeBit().toStdString(), c.Bit);
        EXPECT_TRUE(TmtSystemInfo::InstalledOutlook());
        EXPECT_EQ(TmtSystemInfo::QBXSupportedOutlook(), c.QBX);
    }

    // A program file without a version resource counts as no Outlook.
    TemporaryHome broken;
    QFile file(broken.Path() + QStringLiteral("/OUTLOOK.EXE"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file begins like a Windows program, but nothing usable follows, so reading the version
    // has to fail without an exception.
    file.write("MZ no resources here");
    // Closing writes out the buffered bytes before the file is read by the code under test.
    file.close();
    WriteMachineFile(broken, OutlookAt(broken.Path()));
    EXPECT_EQ(TmtSystemInfo::GetMSOfficeVersionNumber(), 0);
}

TEST(PlatformSystemInfo, BrowserAndMailFactsAreReadFromTheMachineRoot)
{
    TemporaryHome home;
    EXPECT_EQ(TmtSystemInfo::GetIEVersion(), QString());
    EXPECT_EQ(TmtSystemInfo::GetDefaultMUA(), QString());
    WriteMachineFile(home, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer]\r\n"
                           "\"Version\"=\" 9.11.19041.0 \"\r\n\r\n"
                           "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]\r\n"
                           "\"MinorVersion\"=\"0\"\r\n\r\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Clients\\Mail]\r\n@=\"Thunderbird\"\r\n");
    // The blanks around the stored version are trimmed, and the minor version from the other key
    // follows after one blank.
    EXPECT_EQ(TmtSystemInfo::GetIEVersion(), QStringLiteral("MSIE 9.11.19041.0 0"));
    EXPECT_EQ(TmtSystemInfo::GetDefaultMUA(), QStringLiteral("Thunderbird"));
}

TEST(PlatformSystemInfo, FoldersFollowTheUsersEnvironment)
{
    TemporaryHome home;
    EXPECT_EQ(TmtSystemInfo::GetApplicationDataDir(), home.DataHome() + QLatin1Char('/'));
    // Holds because the test program itself is built into a folder named tests.
    EXPECT_TRUE(TmtSystemInfo::GetExePath().endsWith(QStringLiteral("/tests/")));

    // With or without a slash at the end of the variable, the result ends in exactly one.
    for (const char *temp : {"/var/tmp/halvex", "/var/tmp/halvex/"}) {
        const ScopedEnvironment environment({{"TMPDIR", temp}});
        EXPECT_EQ(TmtSystemInfo::GetUserTempDir(), QStringLiteral("/var/tmp/halvex/"));
    }
    // An empty optional removes the variable, which leads to the fixed fallback folder.
    const ScopedEnvironment environment({{"TMPDIR", std::nullopt}});
    EXPECT_EQ(TmtSystemInfo::GetUserTempDir(), QStringLiteral("/tmp/"));
}

TEST(PlatformSystemInfo, MachineAndUserFacts)
{
    // There is no temporary home in this test: the facts come from the machine and the user
    // running it.
    EXPECT_FALSE(TmtSystemInfo::GetWindowsUserName().isEmpty());
    const QString computer = TmtSystemInfo::GetComputerName();
    EXPECT_LE(computer.size(), 15);
    EXPECT_EQ(computer, computer.toUpper());
    EXPECT_EQ(TmtSystemInfo::GetWindowsSessionID(), QStringLiteral("0"));
    EXPECT_FALSE(TmtSystemInfo::IsWin64());
    EXPECT_FALSE(TmtSystemInfo::isOSLessThenWidowsVista());
    EXPECT_GT(TmtSystemInfo::GetRAMSizeNum(), 0);
    // Thousands are grouped with commas: "16,384 MB" matches, "16384 MB" does not.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{1,3}(,\\d{3})* MB$")).match(TmtSystemInfo::GetRAMSize()).hasMatch())
        << TmtSystemInfo::GetRAMSize().toStdString();

    const QString description = TmtSystemInfo::GetOSDescription();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^.+ \\(Version \\d+\\.\\d+, Build \\d+, (32|64)-bit Edition\\)$"))
                    .match(description)
                    .hasMatch())
        << description.toStdString();
    EXPECT_FALSE(TmtSystemInfo::GetOS().contains(QLatin1Char('(')));
    // The short name is the part of the description before the bracket, so the two functions have
    // to agree on it.
    EXPECT_TRUE(description.startsWith(TmtSystemInfo::GetOS() + QStringLiteral(" (")));

    const QStringList summary = TmtSystemInfo::GetSystemSummary().split(QStringLiteral("\r\n"));
    // Five parts mean four line breaks and none at the end. The assertion protects the indexing
    // below.
    ASSERT_EQ(summary.size(), 5);
    EXPECT_EQ(summary[0], QStringLiteral("OS : ") + description);
    EXPECT_TRUE(summary[2].startsWith(QStringLiteral("CPU Count : ")));
    EXPECT_EQ(summary[3], QStringLiteral("RAM : ") + TmtSystemInfo::GetRAMSize());
}

TEST(PlatformSystemInfo, MachineIdentifiersAreKeyedHashesOfTheMachineId)
{
    // The id ends with a line break, as a text read from a file does, and has to be accepted that
    // way.
    const QByteArray id = "0123456789abcdef0123456789abcdef\n";
    const QString identifier = plat::MachineIdentity::Identifier(id);
    // 64 hexadecimal digits are 256 bits. The next check makes sure that the id itself does not
    // show in the result.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(identifier).hasMatch());
    EXPECT_FALSE(identifier.contains(QStringLiteral("0123456789abcdef")));
    EXPECT_EQ(identifier, plat::MachineIdentity::Identifier(id));
    EXPECT_NE(identifier, plat::MachineIdentity::Identifier("fedcba9876543210fedcba9876543210"));
    // Text that is not an id is rejected, with an empty string here and an empty optional for the
    // serial number, and is not hashed all the same.
    EXPECT_EQ(plat::MachineIdentity::Identifier("not an id"), QString());
    EXPECT_FALSE(plat::MachineIdentity::VolumeSerialNumber("not an id"));

    const std::optional<std::uint32_t> serial = plat::MachineIdentity::VolumeSerialNumber();
    // Skipping ends the test at this point, but the checks with sample ids above have run by then.
    if (!serial)
        GTEST_SKIP() << "this machine has no machine id";
    const QString text = TmtSystemInfo::GetWindowsVolumeSerial();
    // The upper and lower 16 bits are written as four hexadecimal digits each, padded with zeros:
    // 0x00AB12CD becomes "00AB-12CD".
    EXPECT_EQ(text, QStringLiteral("%1-%2")
                        .arg(*serial >> 16, 4, 16, QLatin1Char('0'))
                        .arg(*serial & 0xFFFF, 4, 16, QLatin1Char('0'))
                        .toUpper());
    EXPECT_EQ(TmtSystemInfo::GetHDDSerial(), text);
    EXPECT_EQ(plat::MachineIdentity::Identifier().size(), 64);
}

TEST(PlatformSystemInfo, ResolutionIsThePrimaryScreensSize)
{
    TemporaryHome home;
    // This has to come before the application object is created, because without one there is no
    // screen to ask and the answer is empty.
    EXPECT_EQ(TmtSystemInfo::GetResolution(), QString());
    // The platform plugin is chosen while the application is constructed, so the variable must be
    // set before. The offscreen one needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // `QGuiApplication` keeps a reference to the count and uses the argument array for as long as
    // it lives, so both are locals declared before it.
    int argc = 1;
    char name[] = "platform_tests";
    char *argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    // Qt gives the size in device-independent pixels. Multiplied by the ratio it becomes physical
    // pixels: 800 by 600 at a ratio of 2 is 1600 by 1200.
    const QSize size = QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio();
    ASSERT_FALSE(size.isEmpty());
    EXPECT_EQ(TmtSystemInfo::GetResolution(), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
}
