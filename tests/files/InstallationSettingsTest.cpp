/*
 * Checks how the installation settings are read from an INI-like text, and how a bad text is
 * refused. Each test points InstallationSettings at a file with UseFile and then calls its
 * getters; the chosen path is state of the whole process, so the fixture puts the installed file
 * back after every test. The good text below serves twice: it is read as it stands, and it is
 * broken in one place per case to provoke one exact message. The last two tests leave that text
 * aside and look at the default path and at the file that the build installs.
 */
#include "InstallationTestSupport.h"
#include "InstallationSettings.h"
#include "mtDataErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The failure cases edit this text by exact search, so a change here must keep the searched
// pieces, each found once. It varies the notation on purpose for the reader: digits in both cases,
// blanks round one equals sign, both comment signs, and sections with and without an empty line
// before them.
const char *const kGoodSettings = R"(; test values
[AreaFiles]
Key=000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232425262728292A2B2C2D2E2F

[PortData]
Key=FFFEFDFCFBFAF9F8F7F6F5F4F3F2F1F0EFEEEDECEBEAE9E8E7E6E5E4E3E2E1E0DFDEDDDCDBDAD9D8D7D6D5D4D3D2D1D0
CountMask=0x12345678
IDMask=0xCAFEBABE
WPIDMask = 0x0000FFFF

[TextFiles]
Key=abcdefghijklmnopqrs
[Service]
MainKey=603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4
FixedIV=000102030405060708090a0b0c0d0e0f
RandomIVKey=0000000000000000000000000000000000000000000000000000000000000001
ShipNetToken=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx
[RouteFiles]
WayPointKey=101112131415161718191A1B1C1D1E1F202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F
RouteKey=ROUTE-key-of-24-chars!!!
[SignIn]
# the two remembered texts
UserIDKey=user-id-key-23-chars-ok
PasswordKey=password-key-of-29-characters
[Support]
MailAddress=help@example.org
[FirewallAdvice]
Domain=main.test
WebPageHost=www.main.test
ServiceHost=service.main.test
PortalHost=portal.main.test
MapServiceHost=map.main.test
FileHost=files.main.test
AlterHost=alter.test
CompanyDomain=company.test
AlterIP=192.0.2.1
DownloadPage=https://www.main.test/download/
[Addresses]
MainServer=https://main.test
AlterServer=https://alter.test
CompanyServer=https://company.test
API=https://api.test
CompanyAPI=https://api.company.test
TestServer1=http://test1.main.test
TestServer2=http://test2.main.test
TestServer3=http://test3.main.test
TestServer4=http://test.main.test
WebPages=http://127.0.0.1:8080
FullVersionSetup=https://files.test/Setup.exe
FileHost=https://files.test
[Updates]
PublicKey=MCowBQYDK2VwAyEAzjJ92jD4mC71baEU10X3i6s1zPYem7Mi90lns0sYUKU=
Installer=tools/updater
ElevationCommand=pkexec
)";

// Each test reads a settings file of its own and leaves the installation's in place.
class FilesInstallationSettings : public ::testing::Test
{
protected:
    // A fatal failure here skips the test's body, so no test writes into a folder that could not
    // be made.
    void SetUp() override { ASSERT_TRUE(FFolder.isValid()); }
    // Runs even when the body stopped at a failed ASSERT. Without it the process would keep a path
    // into the temporary folder, which is deleted along with the fixture.
    void TearDown() override { InstallationSettings::UseFile(InstalledFile(QStringLiteral("installation.ini"))); }

    // Every call in a test replaces the same file, so UseFile must follow each write: the settings
    // of the text before must not answer for the new one.
    QString Write(const QByteArray &AText)
    {
        const QString path = FFolder.filePath(QStringLiteral("installation.ini"));
        WriteBytes(path, AText);
        InstallationSettings::UseFile(path);
        return path;
    }

    // The message of the failure that reading the settings raises.
    static QString Failure()
    {
        // One getter is enough for faults in any section: the cases break PortData, Updates and
        // others, yet expect the failure from reading the area file key. The whole file must
        // therefore be checked at the first read.
        try {
            InstallationSettings::AreaFileKey();
        } catch (const EmtDataError &error) {
            return error.Message();
        }
        // Matches none of the expected messages, so a bad text that is accepted fails the
        // comparison.
        return QStringLiteral("(no failure)");
    }

    // Each test gets a fixture object of its own, hence a fresh folder, removed when the object
    // goes.
    QTemporaryDir FFolder;
};

} // namespace

TEST_F(FilesInstallationSettings, ReadsEveryValueInItsForm)
{
    Write(kGoodSettings);
    // toHex writes small letters while the file has capitals, so this compares the bytes and not
    // the spelling.
    EXPECT_EQ(
        InstallationSettings::AreaFileKey().toHex(),
        QByteArray("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f"));
    EXPECT_EQ(InstallationSettings::PortDataKey().size(), 48);
    // The cast matters where char is signed: there the byte 0xFF would read as -1 and never equal
    // 0xFF.
    EXPECT_EQ(static_cast<unsigned char>(InstallationSettings::PortDataKey().at(0)), 0xFF);
    EXPECT_EQ(InstallationSettings::PortDataCountMask(), 0x12345678u);
    EXPECT_EQ(InstallationSettings::PortDataIDMask(), 0xCAFEBABEu);
    EXPECT_EQ(InstallationSettings::PortDataWPIDMask(), 0x0000FFFFu);
    EXPECT_EQ(InstallationSettings::TextFileKey(), QByteArray("abcdefghijklmnopqrs"));
    // The first and last bytes show order and length together: 64 digits make 32 bytes, from 60 at
    // index 0 to f4 at index 31.
    EXPECT_EQ(InstallationSettings::AESMainKey()[0], 0x60);
    EXPECT_EQ(InstallationSettings::AESMainKey()[31], 0xF4);
    EXPECT_EQ(InstallationSettings::AESFixedIV()[15], 0x0F);
    EXPECT_EQ(InstallationSettings::AESRandomIVKey()[31], 0x01);
    EXPECT_EQ(InstallationSettings::ShipNetToken(),
              QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx"));
    EXPECT_EQ(InstallationSettings::WayPointKey().size(), 48);
    EXPECT_EQ(InstallationSettings::RouteKey(), QByteArray("ROUTE-key-of-24-chars!!!"));
    EXPECT_EQ(InstallationSettings::SignInUserIDKey(), QByteArray("user-id-key-23-chars-ok"));
    EXPECT_EQ(InstallationSettings::SignInPasswordKey(), QByteArray("password-key-of-29-characters"));
    EXPECT_EQ(InstallationSettings::SupportMailAddress(), QStringLiteral("help@example.org"));
    // The size is that of the decoded key: 60 Base64 characters ending in one equals sign give 15
    // * 3 - 1 = 44 bytes.
    EXPECT_EQ(InstallationSettings::UpdatePublicKey().size(), 44);
    // A relative installer path is taken from the folder of the settings file, not from the
    // working directory.
    EXPECT_EQ(InstallationSettings::UpdateInstallerPath(), FFolder.filePath(QStringLiteral("tools/updater")));
    EXPECT_EQ(InstallationSettings::UpdateElevationCommand(), QStringLiteral("pkexec"));
    const FirewallAdviceNames advice = InstallationSettings::FirewallAdvice();
    EXPECT_EQ(advice.Domain, QStringLiteral("main.test"));
    EXPECT_EQ(advice.CompanyDomain, QStringLiteral("company.test"));
    EXPECT_EQ(advice.AlterIP, QStringLiteral("192.0.2.1"));
    EXPECT_EQ(advice.DownloadPage, QStringLiteral("https://www.main.test/download/"));
}

TEST_F(FilesInstallationSettings, NamesTheFileAndTheSettingButNeverTheValue)
{
    const QByteArray good(kGoodSettings);
    const QString path = FFolder.filePath(QStringLiteral("installation.ini"));
    // Each text differs from the good one in a single place, so the reason can only come from that
    // change. In the first case two digits go and 94 remain of 96; in the second the length stays
    // right but G is no digit.
    const struct
    {
        QByteArray text;
        // Without the closing full stop, which the message adds after it.
        QString reason;
    } cases[] = {
        {QByteArray(good).replace("Key=000102", "Key=0001"),
         "AreaFiles/Key must be 48 bytes written as 96 hexadecimal digits"},
        {QByteArray(good).replace("Key=000102", "Key=00010G"),
         "AreaFiles/Key must be 48 bytes written as 96 hexadecimal digits"},
        {QByteArray(good).replace("IDMask=0xCAFEBABE", "IDMask=CAFEBABE"),
         "PortData/IDMask must be 0x followed by 8 hexadecimal digits"},
        {QByteArray(good).replace("Key=abcdefghijklmnopqrs", "Key=abcdefghijklmnopqr"),
         "TextFiles/Key must be 19 printable ASCII characters without blanks"},
        {QByteArray(good).replace("Key=abcdefghijklmnopqrs", "Key=abcdefghij lmnopqrs"),
         "TextFiles/Key must be 19 printable ASCII characters without blanks"},
        {QByteArray(good).replace("ShipNetToken=ABCDEFGHIJ", "ShipNetToken=ABCDEFGHI-"),
         "Service/ShipNetToken must be 50 letters and digits"},
        {QByteArray(good).replace("PasswordKey=", "PasswordKeys="), "SignIn/PasswordKey is missing"},
        {QByteArray(good).replace("PublicKey=MCow", "PublicKey=*Cow"),
         "Updates/PublicKey must be a public key in DER, written in Base64"},
        {QByteArray(good).replace("Installer=tools/updater", "Installer="), "Updates/Installer must name a program"},
        {QByteArray(good).replace("PortalHost=portal.main.test", "PortalHost=portal main"),
         "FirewallAdvice/PortalHost must be a host name"},
        {QByteArray(good).replace("AlterIP=192.0.2.1", "AlterIP=192.0.2.256"),
         "FirewallAdvice/AlterIP must be an IPv4 address"},
        {good + "[AreaFiles]\nKey=00\n", "AreaFiles/Key is set twice"},
        {QByteArray("Key=00\n") + good, "line 1 is not a section, a setting or a comment"},
    };
    // The checks inside do not stop the loop, so one run reports every case that fails.
    for (const auto &c : cases) {
        Write(c.text);
        const QString message = Failure();
        EXPECT_EQ(message, QStringLiteral("The installation settings \"%1\" cannot be used: %2.").arg(path, c.reason));
        EXPECT_FALSE(message.contains(QLatin1String("0001020304"))) << message.toStdString();
        // The broken text keys above still begin with these letters, so a message that quoted the
        // refused value would be caught.
        EXPECT_FALSE(message.contains(QLatin1String("abcdefghij"))) << message.toStdString();
    }

    // Choosing a missing file must not throw by itself, since this call stands outside the try
    // block of Failure; the error is due at the first read.
    InstallationSettings::UseFile(FFolder.filePath(QStringLiteral("missing.ini")));
    EXPECT_EQ(Failure(), QStringLiteral("The installation settings \"%1\" cannot be used: the file is missing.")
                             .arg(FFolder.filePath(QStringLiteral("missing.ini"))));
    // A failure is not remembered: the file is read again once it is right.
    Write(kGoodSettings);
    EXPECT_EQ(InstallationSettings::PortDataCountMask(), 0x12345678u);
}

TEST_F(FilesInstallationSettings, UsesTheFileBesideTheProgramByDefault)
{
    // A null path drops the earlier choice, after which FilePath must agree with DefaultFilePath.
    InstallationSettings::UseFile(QString());
    // The tests have no application object; the process's own link names the program.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    // On Linux this link leads to the running program; canonicalPath resolves it and leaves off
    // the file name, giving the program's folder.
    const QString expected =
        QDir(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()).filePath(QStringLiteral("installation.ini"));
    EXPECT_EQ(InstallationSettings::DefaultFilePath(), expected);
    EXPECT_EQ(InstallationSettings::FilePath(), expected);

    // QCoreApplication keeps a reference to argc and uses argv while it lives, so both are
    // declared outside the block that holds it.
    int argc = 1;
    char name[] = "files_tests";
    char *argv[] = {name, nullptr};
    {
        // The block ends the application's life at once, so that later tests again run without an
        // application object.
        const QCoreApplication application(argc, argv);
        EXPECT_EQ(InstallationSettings::DefaultFilePath(),
                  QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("installation.ini")));
    }
}

TEST_F(FilesInstallationSettings, InstalledFileHoldsEveryValueInItsSize)
{
    InstallationSettings::UseFile(InstalledFile(QStringLiteral("installation.ini")));
    // Sizes only: the values themselves stay out of the test's output.
    EXPECT_EQ(InstallationSettings::AreaFileKey().size(), 48);
    EXPECT_EQ(InstallationSettings::PortDataKey().size(), 48);
    EXPECT_EQ(InstallationSettings::TextFileKey().size(), 19);
    EXPECT_EQ(InstallationSettings::WayPointKey().size(), 48);
    EXPECT_EQ(InstallationSettings::RouteKey().size(), 24);
    EXPECT_EQ(InstallationSettings::SignInUserIDKey().size(), 23);
    EXPECT_EQ(InstallationSettings::SignInPasswordKey().size(), 29);
    EXPECT_EQ(InstallationSettings::ShipNetToken().size(), 50);
    // These getters are only called: as a value of the wrong form makes reading throw, returning
    // at all shows that the form is right.
    EXPECT_NO_THROW(InstallationSettings::AESMainKey());
    EXPECT_NO_THROW(InstallationSettings::AESFixedIV());
    EXPECT_NO_THROW(InstallationSettings::AESRandomIVKey());
    EXPECT_NO_THROW(InstallationSettings::PortDataCountMask());
    // Distinct roles have distinct keys.
    EXPECT_NE(InstallationSettings::AreaFileKey(), InstallationSettings::PortDataKey());
    EXPECT_NE(InstallationSettings::AreaFileKey(), InstallationSettings::WayPointKey());
    EXPECT_NE(InstallationSettings::AESMainKey(), InstallationSettings::AESRandomIVKey());
}
