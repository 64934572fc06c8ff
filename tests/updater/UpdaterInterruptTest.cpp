#include "UpdaterFixture.h"

#include "HttpComponent.h"
#include "SilentAbort.h"
#include "mtUpdaterForm.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

class UpdaterInterrupt : public UpdaterFixture
{
protected:
    // Well below the stand-in's delays, well above libcurl's second between checks.
    static constexpr int kPromptMs = 2500;

    // Hidden files are included, so a partial download under a dotted name would be noticed too.
    static QStringList FilesIn(const QString &AFolder) { return QDir(AFolder).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(UpdaterInterrupt, AnExchangeEndsSoonAfterItIsAskedTo)
{
    // A listener that keeps its answer back for ten seconds.
    TheStandin()->Next({{"delayMs", 10000}});
    plat::WebForm form;
    QElapsedTimer clock;
    clock.start();
    // Answers no for the first 300 ms, so the request is already under way when the interruption
    // comes.
    form.SetInterruptCheck([&] { return clock.elapsed() > 300; });
    form.AddFormVar(QStringLiteral("pcode"), QStringLiteral("DT"));
    try {
        form.SubmitTo(TheStandin()->BaseUrl() + QStringLiteral("/HXSystem/Listener"));
        ADD_FAILURE() << "the exchange was not interrupted";
    } catch (const plat::EHttpError &error) {
        EXPECT_EQ(error.Code(), plat::HttpErrorCode::Interrupted);
    }
    EXPECT_LT(clock.elapsed(), kPromptMs);

    // A download cut off half way leaves no file behind, whole or in part.
    PutFile({QStringLiteral("slow.dat"), QByteArray(200000, 's'), ReleaseFile::None, QStringLiteral("{app}"), 10000});
    QTemporaryDir folder;
    plat::Http http;
    qint64 received = 0;
    http.OnTransfer = [&](QObject *, int, qint64 ABytes, int, const QByteArray &) { received = ABytes; };
    // The second half is held back, so 100000 of the 200000 bytes arrive and the check turns true
    // during the pause.
    http.SetInterruptCheck([&] { return received >= 100000; });
    http.SetLocalFile(folder.filePath(QStringLiteral("slow.dat")));
    clock.restart();
    EXPECT_THROW(http.Get(TheStandin()->BaseUrl() + QStringLiteral("/update2/files/slow.dat")), plat::EHttpError);
    EXPECT_LT(clock.elapsed(), kPromptMs);
    // Exactly half shows that the transfer ended in the pause and did not wait for the rest.
    EXPECT_EQ(received, 100000);
    EXPECT_EQ(FilesIn(folder.path()), QStringList());
}

TEST_F(UpdaterInterrupt, AnAbortDuringADownloadStopsItQuietlyAndLeavesNothing)
{
    // The 20 seconds of delay leave time for both the check and the abort while the download
    // stands at its middle.
    Serve({{QStringLiteral("halvexdistance.exe"), QByteArray(200000, 'p'), ReleaseFile::None, QStringLiteral("{app}"),
            20000}});
    int failures = 0;
    FUpdater->OnFailed = [&](QObject *, const QString &) { ++failures; };
    ASSERT_TRUE(FUpdater->UpdateCheck(false, false, false));
    FUpdater->UpdateCheck(true, true, false);
    ASSERT_TRUE(FUpdater->IsUpdating());
    // From here on the download rests in its pause, which makes the percentage in the notice below
    // predictable.
    ASSERT_TRUE(WaitFor([this] { return FUpdater->Position() >= 100000; }));

    // A check meanwhile tells how far the download is, and goes no further.
    EXPECT_THROW(FUpdater->UpdateCheck(false, false, true), EAbort);
    ASSERT_EQ(FUi->Alerts().size(), 1);
    EXPECT_EQ(FUi->Alerts()[0].Caption, QStringLiteral("Halvex Updater"));
    // 100000 of 200000 bytes give the 50 percent.
    EXPECT_EQ(FUi->Alerts()[0].Text,
              QStringLiteral("Processing update.\r\n(50 % Downloaded)\r\n") + QLatin1String(kTitle));
    EXPECT_TRUE(FUpdater->IsUpdating());

    QElapsedTimer clock;
    clock.start();
    // Closing has to end the download before it returns, as the flag is read straight afterwards
    // without running the event loop.
    FUpdater->UpdaterFormClose(false);
    EXPECT_LT(clock.elapsed(), kPromptMs);
    EXPECT_FALSE(FUpdater->IsUpdating());
    // Runs the event loop a little longer so that a late failure report would still be counted.
    // The result is of no interest.
    WaitFor([&] { return clock.elapsed() > 300; });
    EXPECT_EQ(failures, 0);
    EXPECT_NE(FUpdater->Form().Page(), TUpdaterForm::tsUpdateFailed);
    EXPECT_FALSE(FUpdater->Form().isVisible());
    EXPECT_TRUE(FUi->Messages().isEmpty());
    EXPECT_EQ(FilesIn(FUpdater->DownloadFolder()), QStringList());
}
