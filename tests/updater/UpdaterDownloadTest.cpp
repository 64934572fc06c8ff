/*
 * Follows a release from the check through the download to the start of the installer, and the
 * ways it can stop before that. Tests serve a list with its files, run the two-step check of the
 * fixture and then read the form's page, the folders, the log and the recorded messages. The
 * installer and elevation scripts in the program folder leave records, which show what was started
 * and with which arguments. Further tests cover a missing installer, manual downloads and failed
 * checks.
 */
#include "UpdaterFixture.h"

#include "InstallationTestSupport.h"

#include "mtUpdaterForm.h"

#include <QFile>
#include <QPushButton>

class UpdaterDownload : public UpdaterFixture
{};

TEST_F(UpdaterDownload, EachBadFileIsRejectedAndLeftNowhere)
{
    // One good file stands beside four bad ones, each with a different fault. The two data files
    // fail on size and checksum, the program on its absent signature and the library on a
    // signature by another key.
    Serve({{QStringLiteral("halvexdistance.exe"), QByteArray(5000, 'p')},
           {QStringLiteral("ports.ptd"), QByteArray(3000, 'd'), ReleaseFile::WrongSize},
           {QStringLiteral("llz.dat"), QByteArray(3000, 'z'), ReleaseFile::WrongCRC},
           {QStringLiteral("shw.exe"), QByteArray(2000, 's'), ReleaseFile::Unsigned},
           {QStringLiteral("AnalysisLibrary.dll"), QByteArray(2000, 'a'), ReleaseFile::ForeignKey}});
    CheckAndDownload();

    EXPECT_EQ(FUpdater->Form().Page(), TUpdaterForm::tsUpdateFailed);
    EXPECT_TRUE(FUpdater->CheckLog().contains(QStringLiteral("is not validate downloaded file from server.")));
    for (const char *bad : {"ports.ptd", "llz.dat", "shw.exe", "AnalysisLibrary.dll"}) {
        EXPECT_FALSE(QFile::exists(Downloaded(QLatin1String(bad)))) << bad;
        EXPECT_FALSE(QFile::exists(Program(QLatin1String(bad)))) << bad;
    }
    // The good file stays in the download folder although the set as a whole failed.
    EXPECT_TRUE(QFile::exists(Downloaded(QStringLiteral("halvexdistance.exe"))));
    // Without a saved list a later check has no finished download to go back to.
    EXPECT_FALSE(QFile::exists(FUpdater->SavedListPath()));

    // Install Now refuses the set as it stands and starts nothing.
    FUpdater->InstallNow();
    EXPECT_FALSE(QFile::exists(Program(QStringLiteral("installer-arguments"))));
    // No request to end the program may go out when nothing was installed.
    EXPECT_EQ(FUi->TerminateRequests(), 0);
    const QString shot = QStringLiteral("/tmp/updater-failed.png");
    EXPECT_TRUE(FUpdater->Form().grab().save(shot));
}

TEST_F(UpdaterDownload, AGoodSetIsHandedToTheInstaller)
{
    Serve({{QStringLiteral("halvexdistance.exe"), QByteArray(5000, 'p')},
           {QStringLiteral("ports.ptd"), QByteArray(3000, 'd')},
           {QStringLiteral("..\\..\\evil.txt"), QByteArray(10, 'e')}});
    CheckAndDownload();

    ASSERT_EQ(FUpdater->Form().Page(), TUpdaterForm::tsUpdateDownloadFinished);
    EXPECT_TRUE(FUpdater->Form().isVisible());
    EXPECT_TRUE(QFile::exists(FUpdater->SavedListPath()));
    EXPECT_TRUE(QFile::exists(Downloaded(QStringLiteral("evil.txt"))));
    EXPECT_FALSE(QFile::exists(FHome->DataHome() + QStringLiteral("/evil.txt")));
    // The position adds up over the whole set, here 8010 bytes, and does not start again with each
    // file.
    EXPECT_EQ(FUpdater->Position(), 5000.0 + 3000.0 + 10.0);
    EXPECT_TRUE(FUpdater->Form().grab().save(QStringLiteral("/tmp/updater-finished.png")));

    int restarts = 0;
    FUpdater->OnRestartBegin = [&](QObject *) { ++restarts; };
    FUpdater->Form().InstallNowButton()->click();
    // The script renames its record into place once it is complete, so the file can be read as
    // soon as it exists.
    ASSERT_TRUE(WaitFor([this] { return QFile::exists(Program(QStringLiteral("installer-arguments"))); }));
    const QStringList arguments =
        QString::fromUtf8(ReadBytes(Program(QStringLiteral("installer-arguments")))).split(QLatin1Char('\n'));
    const QString folder = FProgram.path() + QLatin1Char('/');
    // The script ends each argument with a newline. The two empty strings at the end are therefore
    // an empty seventh argument and the empty piece that split leaves after the last newline.
    EXPECT_EQ(arguments, (QStringList{QStringLiteral("Distance"), QStringLiteral("halvexdistance.exe"),
                                      QStringLiteral("/s"), QStringLiteral("DT"),
                                      QStringLiteral("Software\\Halvex\\Distance"), folder, QString(), QString()}));
    // The elevation script records its first argument, which is the program it was asked to start.
    EXPECT_EQ(QString::fromUtf8(ReadBytes(Program(QStringLiteral("elevated")))).trimmed(),
              Program(QStringLiteral("updater")));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(FUi->TerminateRequests(), 1);

    // A second check finds the saved list and goes straight to the finished page.
    FUpdater->Form().hide();
    // These are the flags of the showing step; no quiet check comes before it this time.
    FUpdater->UpdateCheck(true, true, false);
    EXPECT_EQ(FUpdater->Form().Page(), TUpdaterForm::tsUpdateDownloadFinished);
}

TEST_F(UpdaterDownload, AMissingInstallerAsksForTheFullVersion)
{
    // The settings name "updater" as the installer, so removing that script leaves the updater
    // with nothing to hand a download to.
    QFile::remove(Program(QStringLiteral("updater")));
    FUpdater->SetFullVersionLink(QStringLiteral("https://files.test/DistanceSetup.exe"));
    EXPECT_FALSE(FUpdater->UpdateCheck(false, false, true));
    ASSERT_EQ(FUi->Messages().size(), 1);
    EXPECT_TRUE(FUi->Messages().first().Text.startsWith(QStringLiteral("Update file is not valid or corrupted.")));
    ASSERT_EQ(FOpenedPages.size(), 1);
    // Only the beginning is compared, which leaves room for anything appended to the link.
    EXPECT_TRUE(FOpenedPages.first().startsWith(QStringLiteral("https://files.test/DistanceSetup.exe")));
    EXPECT_TRUE(FUpdater->CheckLog().contains(QStringLiteral("is not exist update file.")));
}

TEST_F(UpdaterDownload, WithoutAutomaticDownloadsNoticesTellEachStep)
{
    Serve({{QStringLiteral("halvexdistance.exe"), QByteArray(5000, 'p')}});
    FUpdater->SetAutoUpdate(false);
    // The quiet check only reports that there is an update. With automatic downloads off, the
    // showing step below stops at the page that offers it.
    ASSERT_TRUE(FUpdater->UpdateCheck(false, false, false));
    FUpdater->UpdateCheck(true, true, false);
    EXPECT_EQ(FUpdater->Form().Page(), TUpdaterForm::tsUpdateAvailable);
    EXPECT_TRUE(FUpdater->Form().isVisible());
    EXPECT_TRUE(FUi->Alerts().isEmpty());

    // Stands for the user's consent: the form goes away, the download starts and notices take over
    // until the finished page appears.
    FUpdater->Update();
    EXPECT_FALSE(FUpdater->Form().isVisible());
    ASSERT_TRUE(WaitFor([this] { return !FUpdater->IsUpdating(); }));
    EXPECT_EQ(FUpdater->Form().Page(), TUpdaterForm::tsUpdateDownloadFinished);
    EXPECT_TRUE(FUpdater->Form().isVisible());
    EXPECT_TRUE(FUpdater->Form().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Exactly two notices are expected, one for the start and one for the end, each with the
    // release title on its second line.
    ASSERT_EQ(FUi->Alerts().size(), 2);
    const QString title = QString::fromLatin1(kTitle);
    EXPECT_EQ(FUi->Alerts()[0].Caption, QStringLiteral("Halvex Updater"));
    EXPECT_EQ(FUi->Alerts()[0].Text, QStringLiteral("Distance update has been started.\r\n") + title);
    EXPECT_EQ(FUi->Alerts()[1].Text, QStringLiteral("Distance update has been completed.\r\n") + title);
}

TEST_F(UpdaterDownload, AFailedCheckSpeaksOnlyWhenAsked)
{
    const QString empty = FServed.filePath(QStringLiteral("empty.xml"));
    // A list of nothing but white space is a successful answer without an update, so it must not
    // count as a failure.
    WriteBytes(empty, " \r\n");
    // Stops after the build number because the box is compared by its beginning only; parameters
    // that follow do not matter.
    const QString address = TheStandin()->BaseUrl() + QStringLiteral("/update2/update_check.php?pc=DT&build=4000");
    const struct
    {
        nlohmann::json Served;
        bool ShowResult;
        // Two means the first attempt and its one retry both failed; zero means the answer was
        // accepted.
        int Exceptions;
        QString Box; // the one box expected, or empty for none
        plat::MessageKind Kind;
    } cases[] = {
        // A failure after the one retry names the address, and claims no latest version.
        {{{"status", 500}}, true, 2, QStringLiteral("Failed to update check - ") + address, plat::MessageKind::Error},
        {{{"status", 500}}, false, 2, QString(), plat::MessageKind::Error},
        {{{"file", empty.toStdString()}},
         true,
         0,
         QStringLiteral("You are already using the latest version."),
         plat::MessageKind::Information},
    };
    for (const auto &c : cases) {
        // Drops the boxes of the case before, so that the size checked below counts this case
        // alone.
        FUi->Clear();
        PostDownloads({{"/update2/update_check.php?type=files", c.Served}});
        EXPECT_FALSE(FUpdater->UpdateCheck(false, false, c.ShowResult));
        // One updater serves all the cases, and the second still expects two entries and not four,
        // so the log has to begin anew with each check.
        EXPECT_EQ(FUpdater->CheckLog().filter(QStringLiteral("--- Exception Get Server Files Info ---")).size(),
                  c.Exceptions);
        // A quiet check that fails leaves its trace in the log and shows no box.
        if (c.Box.isEmpty()) {
            EXPECT_TRUE(FUi->Messages().isEmpty());
            continue;
        }
        ASSERT_EQ(FUi->Messages().size(), 1) << c.Box.toStdString();
        EXPECT_TRUE(FUi->Messages().first().Text.startsWith(c.Box)) << FUi->Messages().first().Text.toStdString();
        EXPECT_EQ(FUi->Messages().first().Kind, c.Kind);
    }
}
