/*
 * Checks how program file versions are read, compared and reported to the user. The tests write
 * small program files with a chosen version into the temporary home and name their folder in the
 * settings, so no real installation is involved. The outcome is read from the return value and
 * from the messages kept by the recording interface.
 */
#include "PorttableTestSupport.h"
#include "ProgramFileFixture.h"

#include "vyRegUtils.h"
#include "vyUtils.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {

const QString kShipwatchKey = QString::fromLatin1(kShipwatchAISRegistryKey);
const QString kNotInstalled = QStringLiteral("You need to install Halvex Shipwatch first. Please find details.");

class PorttableVersion : public PorttableTest
{
protected:
    // Puts both halves of an installation in place, the program file and the setting that points
    // to its folder. Calling it again overwrites both, and the returned folder lets a test take
    // the file away afterwards.
    QString InstallShipwatch(const plat::FileVersion &AVersion)
    {
        const QString folder = FHome.Path() + QStringLiteral("/Shipwatch AIS");
        QDir().mkpath(folder);
        WriteProgramFile(folder + QStringLiteral("/Shwais.exe"), AVersion);
        TvyRegUtils::SetString(QStringLiteral("InstallDir"), folder, kShipwatchKey);
        return folder;
    }

    QString ShownText() const
    {
        // Taking the last element of an empty list is not allowed, so having no message gives an
        // empty string.
        return InstalledRecordingUi().Messages().isEmpty() ? QString()
                                                           : InstalledRecordingUi().Messages().constLast().Text;
    }
};

} // namespace

TEST_F(PorttableVersion, FileVersionAsOneNumber)
{
    const struct
    {
        plat::FileVersion Version;
        std::int32_t Expected;
    } cases[] = {
        {{2, 3, 10, 5}, 23105},
        {{1, 10, 0, 0}, 11000},
        {{2, 0, 0, 0}, 2000},
        {{0, 0, 0, 0}, 0},
        // Twenty digits do not fit a number.
        {{65535, 65535, 65535, 65535}, 0},
    };
    const QString path = FHome.Path() + QStringLiteral("/program.exe");
    for (const auto &c : cases) {
        WriteProgramFile(path, c.Version);
        EXPECT_EQ(TvyUtils::GetFileVersion(path), c.Expected) << c.Expected;
    }
    // A file without version data gives the same zero as a file that does not exist.
    WriteBytes(path, QByteArray("MZ no version block"));
    EXPECT_EQ(TvyUtils::GetFileVersion(path), 0);
    EXPECT_EQ(TvyUtils::GetFileVersion(FHome.Path() + QStringLiteral("/missing.exe")), 0);
}

TEST_F(PorttableVersion, ShipwatchNotInstalledLooksAtNoFile)
{
    EXPECT_FALSE(TvyUtils::CheckShipwatchVersion({1, 0, 4, 3}));
    // Stops the test if there is no message, because the lines below take the first one.
    ASSERT_EQ(InstalledRecordingUi().Messages().size(), 1);
    EXPECT_EQ(InstalledRecordingUi().Messages().constFirst().Text, kNotInstalled);
    EXPECT_EQ(InstalledRecordingUi().Messages().constFirst().Kind, plat::MessageKind::Information);
}

TEST_F(PorttableVersion, ShipwatchVersionsCompareNumberByNumber)
{
    const struct
    {
        plat::FileVersion Installed;
        plat::FileVersion Minimum;
        bool Accepted;
    } cases[] = {
        {{1, 0, 4, 3}, {1, 0, 4, 3}, true},
        {{1, 0, 4, 4}, {1, 0, 4, 3}, true},
        {{1, 0, 4, 2}, {1, 0, 4, 3}, false},
        // As digits one after another, 2000 would lie below 11000 and 1043 above 2000.
        {{2, 0, 0, 0}, {1, 10, 0, 0}, true},
        {{1, 10, 0, 0}, {2, 0, 0, 0}, false},
        {{1, 0, 4, 3}, {2, 0, 0, 0}, false},
        {{10, 0, 0, 0}, {9, 9, 9, 9}, true},
    };
    for (const auto &c : cases) {
        // Messages pile up across the cases, and the last check needs those of the current case
        // alone.
        InstalledRecordingUi().Clear();
        InstallShipwatch(c.Installed);
        EXPECT_EQ(TvyUtils::CheckShipwatchVersion(c.Minimum), c.Accepted)
            << c.Installed.Major << "." << c.Installed.Minor;
        // A message appears exactly when the version is refused; acceptance is silent.
        EXPECT_EQ(InstalledRecordingUi().Messages().isEmpty(), c.Accepted);
    }
}

TEST_F(PorttableVersion, OlderShipwatchNamesTheVersionNeeded)
{
    const QString folder = InstallShipwatch({1, 0, 4, 2});
    EXPECT_FALSE(TvyUtils::CheckShipwatchVersion({1, 0, 4, 3}));
    // The message joins the digits of the required version, so 1, 0, 4, 3 reads as 1043.
    EXPECT_EQ(ShownText(),
              QStringLiteral("This function supports Halvex Shipwatch AIS Ver 1043 or later version only.\r\n"
                             "Please install the latest version of Halvex Shipwatch AIS first."));

    // An install folder without the program file counts as too old a version.
    InstalledRecordingUi().Clear();
    // The setting still names the folder, so the program counts as installed and the text about
    // the version appears instead of the one about installing it.
    QFile::remove(folder + QStringLiteral("/Shwais.exe"));
    EXPECT_FALSE(TvyUtils::CheckShipwatchVersion({1, 0, 4, 3}));
    EXPECT_TRUE(ShownText().startsWith(QStringLiteral("This function supports Halvex Shipwatch AIS Ver 1043")));
}
