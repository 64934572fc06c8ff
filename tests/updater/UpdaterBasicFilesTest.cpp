#include "UpdaterFixture.h"

#include "InstallationTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

class UpdaterBasicFiles : public UpdaterFixture
{
protected:
    // FileElements uploads the files while it builds their elements, so they are in place before
    // the list that names them is served.
    void ServeBasics(const QList<ReleaseFile> &AFiles)
    {
        ServeList(QStringLiteral("basicFiles"), QString(),
                  QStringLiteral("<basics>") + FileElements(AFiles) + QStringLiteral("</basics>"));
    }

    // A destination of "{comm}Distance\\maps" is looked for here under Halvex/Distance/maps.
    QString UserRoot(const QString &APath) const { return FHome->DataHome() + QStringLiteral("/Halvex/") + APath; }
};

TEST_F(UpdaterBasicFiles, VerifiedFilesAreMovedIntoTheirFoldersAndNothingElse)
{
    const QByteArray areas(4000, 'a');
    const QByteArray library(3000, 'c');
    const QByteArray ports(5000, 'p');
    // The order matters: the log counts entries from zero, so escape.dat, the fifth, is expected
    // below as idx:4.
    ServeBasics(
        {{QStringLiteral("SeaAreas.dat"), areas, ReleaseFile::None, QStringLiteral("{comm}Distance\\maps")},
         {QStringLiteral("libchart.so"), library, ReleaseFile::None, QStringLiteral("{comm}")},
         {QStringLiteral("llz.dat"), QByteArray(3000, 'z'), ReleaseFile::WrongCRC, QStringLiteral("{comm}")},
         {QStringLiteral("AnalysisHelper.dll"), QByteArray(2000, 'h'), ReleaseFile::Unsigned, QStringLiteral("{comm}")},
         {QStringLiteral("escape.dat"), QByteArray(10, 'e'), ReleaseFile::None, QStringLiteral("{app}\\..\\..\\etc")},
         {QStringLiteral("ports.ptd"), ports, ReleaseFile::None, QStringLiteral("{comm}Distance")}});
    // A folder in the place of the port data keeps its first move from succeeding.
    ASSERT_TRUE(QDir().mkpath(UserRoot(QStringLiteral("Distance/ports.ptd"))));
    // Ten lies below the allowed minimum, so the setter raises it, and the test then runs with
    // that minimum.
    FUpdater->SetIntervalForCommCopy(10);
    EXPECT_EQ(FUpdater->IntervalForCommCopy(), TmtUpdater::kMinIntervalForCommCopy);

    // The result is false although a download has begun; the two flags below carry that news.
    EXPECT_FALSE(FUpdater->UpdateCheckForBasicFiles());
    EXPECT_TRUE(FUpdater->NeedUpdateForBasicFile());
    EXPECT_TRUE(FUpdater->IsUpdatingForBasicFile());
    // Once this file has arrived, moving has begun while the port data is still blocked. Only then
    // is the folder taken away, so the port data must get there by a later try.
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(UserRoot(QStringLiteral("Distance/maps/SeaAreas.dat"))); }));
    // The blocking folder has this very name, so the test asks for a file and not merely for
    // existence.
    EXPECT_FALSE(QFileInfo(UserRoot(QStringLiteral("Distance/ports.ptd"))).isFile());
    QDir(UserRoot(QStringLiteral("Distance/ports.ptd"))).removeRecursively();
    ASSERT_TRUE(WaitFor([this] { return !FUpdater->IsUpdatingForBasicFile(); }));

    EXPECT_EQ(ReadBytes(UserRoot(QStringLiteral("Distance/maps/SeaAreas.dat"))), areas);
    EXPECT_EQ(ReadBytes(UserRoot(QStringLiteral("libchart.so"))), library);
    EXPECT_EQ(ReadBytes(UserRoot(QStringLiteral("Distance/ports.ptd"))), ports);
    for (const char *bad : {"llz.dat", "AnalysisHelper.dll"})
        EXPECT_FALSE(QFile::exists(UserRoot(QLatin1String(bad)))) << bad;
    // The entry is refused for its folder before anything is requested, so the service never sees
    // a fetch.
    EXPECT_FALSE(FetchedFiles().contains(QStringLiteral("escape.dat")));
    EXPECT_TRUE(FUpdater->CheckLog().contains(
        QStringLiteral("[Refused Basic File] idx:4, Name:escape.dat, DestDir:{app}\\..\\..\\etc")));
    // Every copy went into place or was deleted, its signature with it.
    EXPECT_EQ(QDir(FUpdater->BasicDownloadFolder()).entryList(QDir::Files), QStringList());
}

TEST_F(UpdaterBasicFiles, AFailedDownloadMovesNothing)
{
    ServeBasics({{QStringLiteral("SeaAreas.dat"), QByteArray(4000, 'a'), ReleaseFile::None, QStringLiteral("{comm}")},
                 {QStringLiteral("gone.dat"), QByteArray(10, 'g'), ReleaseFile::Missing, QStringLiteral("{comm}")}});
    FUpdater->UpdateCheckForBasicFiles();
    ASSERT_TRUE(WaitFor([this] { return !FUpdater->IsUpdatingForBasicFile(); }));
    QElapsedTimer clock;
    clock.start();
    // Waits 300 ms beyond the shortest move interval, so a move that had been scheduled would have
    // shown itself.
    while (clock.elapsed() < TmtUpdater::kMinIntervalForCommCopy + 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(QFile::exists(UserRoot(QStringLiteral("SeaAreas.dat"))));
    // The good file was asked for first and is still held back, because the second one answered
    // 404.
    EXPECT_EQ(FetchedFiles(), (QStringList{QStringLiteral("SeaAreas.dat"), QStringLiteral("gone.dat")}));
}
