/*
 * Checks updates that ask for a full installer in place of single files. The class writes an
 * installed state at a chosen build and serves a list whose root element carries the force flag
 * and the installer's attributes. The first test downloads such an installer, once unsigned and
 * once signed, and starts it. The second places an installer in the download folder beforehand and
 * varies version, checksum and force flag to see which copies are accepted.
 */
#include "UpdaterFixture.h"

#include "InstallationTestSupport.h"
#include "ProgramFileFixture.h"

#include "CRC32.h"
#include "mtUpdaterForm.h"

#include <QDir>
#include <QFile>

class UpdaterForced : public UpdaterFixture
{
protected:
    // The installed program at build ABuild, as the installer left it.
    void Install(int ABuild)
    {
        // The content does not matter; the build comes from the list written beside it.
        WriteBytes(Program(QStringLiteral("halvexdistance.exe")), "installed");
        WriteBytes(Program(QStringLiteral("updaterDT.dat")),
                   QStringLiteral("<files><file name=\"halvexdistance.exe\" build=\"%1\" destdir=\"{app}\"/></files>")
                       .arg(ABuild)
                       .toUtf8());
    }

    // A list that asks for the full installer named by AInstaller (its
    // "name", "path", "size" and "checksum"), with the program at ABuild.
    void ServeForced(const QString &AForce, const QString &AInstaller, int ABuild)
    {
        // The program is put on the service as well, so a test can show that it is not fetched
        // when the installer takes its place.
        const QString program = FileElement({QStringLiteral("halvexdistance.exe"), QByteArray(5000, 'p')}, ABuild);
        ServeList(QStringLiteral("files"), QStringLiteral("forceUpdate=\"%1\" ").arg(AForce) + AInstaller, program);
    }

    QString InstallerScript() const
    {
        // The downloaded "installer" is a shell script that leaves a mark in the program folder.
        // The path is quoted for the shell, so blanks in it do no harm.
        return QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(Program(QStringLiteral("full-installer-ran")));
    }
};

TEST_F(UpdaterForced, AForcedInstallerIsVerifiedBeforeItIsStarted)
{
    Install(4000);
    const QByteArray script = InstallerScript().toUtf8();
    // Unsigned is the only fault here: size and checksum agree with the list, so the refusal rests
    // on the signature alone.
    ServeForced(QStringLiteral("true"), PutFile({QStringLiteral("DistanceSetup.exe"), script, ReleaseFile::Unsigned}),
                4100);
    CheckAndDownload();
    EXPECT_EQ(FUpdater->Form().Page(), TUpdaterForm::tsUpdateFailed);
    EXPECT_FALSE(QFile::exists(Downloaded(QStringLiteral("DistanceSetup.exe"))));
    // The full installer stands in for the single files.
    EXPECT_FALSE(FetchedFiles().contains(QStringLiteral("halvexdistance.exe")));

    // Clears away the failed page, so that the second round starts from a hidden form.
    FUpdater->Form().hide();
    // The same script under the same name, now signed by the maker's key, replaces both the file
    // and the list.
    ServeForced(QStringLiteral("true"), PutFile({QStringLiteral("DistanceSetup.exe"), script}), 4100);
    CheckAndDownload();
    ASSERT_EQ(FUpdater->Form().Page(), TUpdaterForm::tsUpdateDownloadFinished);
    // Only the installer counts towards the total; the 5000 bytes of the listed program are left
    // out.
    EXPECT_EQ(FUpdater->Maximum(), script.size());
    EXPECT_EQ(FUpdater->Position(), script.size());
    // The saved list belongs to updates by single files and is not written for a full installer.
    EXPECT_FALSE(QFile::exists(FUpdater->SavedListPath()));

    FUpdater->InstallNow();
    ASSERT_TRUE(WaitFor([this] { return QFile::exists(Program(QStringLiteral("full-installer-ran"))); }));
    // The installer goes through the elevation program too, started straight from the download
    // folder.
    EXPECT_EQ(QString::fromUtf8(ReadBytes(Program(QStringLiteral("elevated")))).trimmed(),
              Downloaded(QStringLiteral("DistanceSetup.exe")));
    // The full installer takes no arguments and the program goes on until it ends it.
    EXPECT_FALSE(QFile::exists(Program(QStringLiteral("installer-arguments"))));
    EXPECT_EQ(FUi->TerminateRequests(), 0);
    EXPECT_FALSE(FUpdater->Form().isVisible());
}

TEST_F(UpdaterForced, AnInstallerAlreadyDownloadedDecidesTheUpdateByItsVersion)
{
    const struct
    {
        const char *Force;
        plat::FileVersion Version;
        int Build; // installed and on the service alike
        bool RightChecksum;
        bool Decided;
    } cases[] = {
        {"true", {4, 2, 0, 0}, 4100, true, true},   {"true", {4, 1, 0, 0}, 4100, true, false}, // the version installed
        {"true", {9, 9, 9, 0}, 10000, true, false}, // older: versions compare as numbers
        {"true", {4, 2, 0, 0}, 4100, false, false}, {"false", {4, 2, 0, 0}, 4100, true, false},
    };
    for (const auto &c : cases) {
        const QString copy = Downloaded(QStringLiteral("DistanceSetup.exe"));
        // Nothing has been downloaded yet, so the folder has to be made before the copy is
        // written.
        ASSERT_TRUE(QDir().mkpath(FUpdater->DownloadFolder()));
        WriteProgramFile(copy, c.Version);
        // Signature and checksum are both taken from the finished file, so they have to follow the
        // writing of it.
        FMaker.SignFile(copy);
        quint32 crc = 0;
        CalcFileCRC32(copy, crc);
        Install(c.Build);
        ServeForced(
            QLatin1String(c.Force),
            QStringLiteral(
                "name=\"DistanceSetup.exe\" path=\"%1/update2/files/DistanceSetup.exe\" size=\"%2\" checksum=\"%3\"")
                .arg(TheStandin()->BaseUrl())
                .arg(QFileInfo(copy).size())
                .arg(c.RightChecksum ? crc : crc ^ 1),
            c.Build);

        // The installed and the served build are the same, so no single file is newer and a true
        // result can only come from the installer.
        EXPECT_EQ(FUpdater->UpdateCheck(false, false, false), c.Decided) << c.Version.Major << c.Force;
        // A copy that does not decide the update is deleted, whichever condition it failed.
        EXPECT_EQ(QFile::exists(copy), c.Decided) << c.Version.Major << c.Force;
        EXPECT_EQ(FUpdater->CheckLog().contains(QStringLiteral("[Must Update] Full installation file exsist: ") + copy),
                  c.Decided);
        // Undecided cases end here with their copy already gone; the others must clear the form
        // and the folder themselves before the next round.
        if (!c.Decided)
            continue;
        // The showing step finds the installer in place and downloads nothing.
        FUpdater->UpdateCheck(true, true, false);
        EXPECT_EQ(FUpdater->Form().Page(), TUpdaterForm::tsUpdateDownloadFinished);
        EXPECT_TRUE(FUpdater->Form().isModal());
        EXPECT_FALSE(FUpdater->IsUpdating());
        // Shows that neither the installer nor the program was fetched, because the copy in place
        // was enough.
        EXPECT_TRUE(FetchedFiles().isEmpty());
        FUpdater->Form().hide();
        QDir(FUpdater->DownloadFolder()).removeRecursively();
    }
}
