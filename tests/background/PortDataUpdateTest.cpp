#include "ApplicationFixture.h"
#include "InstallationTestSupport.h"
#include "StandinProcess.h"
#include "TemporaryHome.h"
#include "UnprivilegedUser.h"

#include "InstallationSettings.h"
#include "SilentAbort.h"
#include "StartUpError.h"
#include "Ui.h"
#include "mtCommunicator.h"
#include "mtPTDFile.h"
#include "mtPTDFileUpdate.h"
#include "mtPTDFormat.h"
#include "mtURL.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <httplib.h>

#include <optional>
#include <random>

namespace {

// A port data file larger than the smallest one a download may give.
ptdfile::TmtPTDContent LargePortData()
{
    // A fixed seed repeats the same letters on each run with the same standard library.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter('A', 'Z');
    ptdfile::TmtPTDContent content;
    for (int i = 0; i < 3000; ++i) {
        // The braces zero the fields that are not set below.
        _PTD_PORT port{};
        port.ID = 1 + i;
        port.WPID = 100001 + i;
        QString remark;
        // 200 letters in each of 3000 remarks make up the bulk of the file; SetUp asserts that the
        // written file is large enough.
        for (int k = 0; k < 200; ++k)
            remark += QChar(letter(random));
        PTDSetText(port.Name, QStringLiteral("DOWNLOADED %1").arg(i));
        PTDSetText(port.CountryName, QStringLiteral("Downloadland"));
        PTDSetText(port.CountryCode2, QStringLiteral("DL"), 2);
        PTDSetText(port.Remark, remark);
        // The longitudes run from -180.0 to 119.9 for the last port, so they stay within the valid
        // range.
        port.Longitude = -180.0 + 0.1 * i;
        port.Latitude = 10.0;
        port.NameType = kPTDNameTypePort;
        content.Ports.push_back(port);
    }
    return content;
}

} // namespace

class BackgroundPortDataUpdate : public ApplicationFixture
{
public:
    static void SetUpTestSuite()
    {
        TheStandin() = std::make_unique<StandinProcess>(StandinProcess::ServiceArguments());
    }
    static void TearDownTestSuite() { TheStandin().reset(); }

protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        auto ui = std::make_unique<plat::RecordingUi>();
        // The pointer is taken before the move. Ui owns the object from then on, and FUi only
        // borrows it.
        FUi = ui.get();
        plat::Ui::Install(std::move(ui));
        PointSettingsAtTheStandin();
        TmtPTDFileUpdate::UseInstalledFolder(FInstalled.path());

        FLargeFile = FInstalled.filePath(QStringLiteral("large.ptd"));
        ptdfile::WriteFile(FLargeFile, LargePortData());
        // The margin of 1000 bytes lets a test cut the file just above the smallest size and still
        // have an incomplete one.
        ASSERT_GT(QFileInfo(FLargeFile).size(), TmtPTDFileUpdate::kSmallestPortFile + 1000);
        FSampleFile = InstalledFile(QStringLiteral("ports.ptd"));

        Standin().Reset();
        // Neither path serves anything until a test says so, so a forgotten Serve shows as a
        // failed download.
        Serve({{"/getDistancePortFile.php", nullptr}, {"/ports.ptd", nullptr}});

        FCommunicateInfo.ConnectionServerType = mtcstMainServer;
        FCommunicateInfo.ProxyInfo = &FProxyInfo;
        FCommunicator.SetPRODUCT_CODE(QStringLiteral("DT"));
        FCommunicator.SetPRODUCT_BUILD(QStringLiteral("4.0.0.0"));
        FCommunicator.SetPRODUCT_NAME(QStringLiteral("Halvex Distance"));
        FCommunicator.SetCommunicateInfo(&FCommunicateInfo);
        FCommunicator.SetforTest(true);
    }

    // The folder, the settings file, the web host and the Ui are set through static calls and
    // would otherwise carry over into the next test.
    void TearDown() override
    {
        TmtPTDFileUpdate::UseInstalledFolder(QString());
        InstallationSettings::UseFile(InstalledFile(QStringLiteral("installation.ini")));
        TmtURL::SetWebPageHost(QString());
        plat::Ui::Install(nullptr);
        ApplicationFixture::TearDown();
    }

    static StandinProcess &Standin() { return *TheStandin(); }

    // The web pages and the file host of the settings are the stand-in.
    void PointSettingsAtTheStandin()
    {
        const QString address = Standin().BaseUrl();
        FAddresses.emplace(
            std::map<QString, QString>{{QStringLiteral("WebPages"), address}, {QStringLiteral("FileHost"), address}});
        // authority() gives host and port without the scheme.
        TmtURL::SetWebPageHost(QUrl(address).authority());
    }

    // What each download path serves: a file, its first bytes, a status or nothing.
    void Serve(const nlohmann::json &APaths) const
    {
        httplib::Client client("127.0.0.1", Standin().Port());
        // The reply is empty when the connection fails, so it is tested before its status is read.
        const auto reply = client.Post("/standin/downloads", APaths.dump(), "application/json");
        ASSERT_TRUE(reply && reply->status == 200);
    }

    // A negative ATruncate means the whole file and adds no "truncate" entry; 0 or more serves
    // that many first bytes. Only the path is sent, so the file must stay in place while the test
    // downloads.
    static nlohmann::json File(const QString &APath, long long ATruncate = -1)
    {
        nlohmann::json served{{"file", APath.toStdString()}};
        if (ATruncate >= 0)
            served["truncate"] = ATruncate;
        return served;
    }

    // Keeps the order of the requests, so a test can tell that the service was asked before the
    // file host. Entries without "get" are left out.
    std::vector<std::string> Downloads() const
    {
        std::vector<std::string> paths;
        for (const nlohmann::json &entry : Standin().Requests()) {
            if (entry.contains("get"))
                paths.push_back(entry["get"].get<std::string>());
        }
        return paths;
    }

    // Writing the bytes replaces a file already there, which QFile::copy refuses to do, and gives
    // it the current time, so it counts as newer than an installed file written earlier.
    void InstallUserFile(const QString &ASource)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(TmtPTDFileUpdate::UserFilePath()).absolutePath()));
        WriteBytes(TmtPTDFileUpdate::UserFilePath(), ReadBytes(ASource));
    }

    static bool NoTemporaryFile()
    {
        return !QFileInfo::exists(
            QFileInfo(TmtPTDFileUpdate::UserFilePath()).dir().filePath(QStringLiteral("ports_tmp.ptd")));
    }

    // A static inside the function holds the process for the whole suite; the reference lets the
    // suite's set-up fill it and its tear-down end the process.
    static std::unique_ptr<StandinProcess> &TheStandin()
    {
        static std::unique_ptr<StandinProcess> standin;
        return standin;
    }

    TemporaryHome FHome;
    std::optional<AddressSettings> FAddresses;
    QTemporaryDir FInstalled;
    QString FLargeFile;
    QString FSampleFile;
    plat::RecordingUi *FUi = nullptr;
    // The communicator is given the address of FCommunicateInfo, which points at FProxyInfo.
    // Members are destroyed in reverse order, so the communicator goes before both; keep this
    // order.
    TmtProxyInfo FProxyInfo;
    TmtCommunicateInfo FCommunicateInfo;
    TmtCommunicator FCommunicator;
    TmtPTDFile FPorts;
};

TEST_F(BackgroundPortDataUpdate, GoodDownloadReplacesTheFileAndIsLoaded)
{
    InstallUserFile(FSampleFile);
    ASSERT_TRUE(FPorts.LoadFromFile(TmtPTDFileUpdate::UserFilePath(), false));
    Serve({{"/getDistancePortFile.php", File(FLargeFile)}});

    EXPECT_TRUE(TmtPTDFileUpdate::UpdatePortList(FPorts, &FCommunicator, true));
    EXPECT_EQ(ReadBytes(TmtPTDFileUpdate::UserFilePath()), ReadBytes(FLargeFile));
    // The new data must be in memory as well as on disk, hence the port count and a name found
    // just in the download.
    EXPECT_EQ(FPorts.PortCount(), 3000);
    EXPECT_NE(FPorts.GetPort(QStringLiteral("DOWNLOADED 7")), nullptr);
    EXPECT_TRUE(FPorts.ShowFullCountryName());
    EXPECT_TRUE(NoTemporaryFile());

    const nlohmann::json requests = Standin().Requests();
    // A good answer from the service leaves the file host unasked.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["get"], "/getDistancePortFile.php");
    // The query is compared as a whole, so an additional parameter fails the test as much as a
    // missing one.
    EXPECT_EQ(requests[0]["query"],
              (nlohmann::json{{"pc", "DT"}, {"build", "4.0.0.0"}, {"userid", ""}, {"sid", ""}, {"alter", "false"}}));
}

TEST_F(BackgroundPortDataUpdate, FailedOrBrokenDownloadKeepsTheFileAndItsData)
{
    // Service and FileHost are what the two paths serve, Updated is the expected answer, and Asked
    // lists the expected requests in order.
    struct Case
    {
        const char *Name;
        nlohmann::json Service, FileHost;
        bool Updated;
        std::vector<std::string> Asked;
    };
    const QString garbage = FInstalled.filePath(QStringLiteral("garbage.bin"));
    // At 400000 bytes the garbage is large enough to pass for a download, so it has to be refused
    // for its content.
    WriteBytes(garbage, QByteArray(400000, 'g'));
    // The size of the service's answer decides whether the file host is asked. With 350001 bytes
    // the answer is taken as the final one and, being cut off, fails without a second request;
    // with 350000 it counts as too small and the file host is tried. A failing status from the
    // service also ends the attempt.
    const std::vector<Case> cases = {
        {"service fails", {{"status", 500}}, File(FLargeFile), false, {"/getDistancePortFile.php"}},
        {"service truncated above the smallest size",
         File(FLargeFile, 350001),
         File(FLargeFile),
         false,
         {"/getDistancePortFile.php"}},
        {"service gives no port data", File(garbage), File(FLargeFile), false, {"/getDistancePortFile.php"}},
        {"service small, file host fails",
         File(FLargeFile, 350000),
         {{"status", 404}},
         false,
         {"/getDistancePortFile.php", "/ports.ptd"}},
        {"service small, file host truncated",
         File(FLargeFile, 1000),
         File(FLargeFile, 400000),
         false,
         {"/getDistancePortFile.php", "/ports.ptd"}},
        {"service small, file host good",
         File(FLargeFile, 350000),
         File(FLargeFile),
         true,
         {"/getDistancePortFile.php", "/ports.ptd"}},
    };
    // Each round puts the sample back on disk and in FPorts, so a case does not depend on the one
    // before. The reset clears the recorded requests, so Downloads shows those of this case.
    for (const Case &c : cases) {
        InstallUserFile(FSampleFile);
        ASSERT_TRUE(FPorts.LoadFromFile(TmtPTDFileUpdate::UserFilePath(), false));
        const int samplePorts = FPorts.PortCount();
        Standin().Reset();
        Serve({{"/getDistancePortFile.php", c.Service}, {"/ports.ptd", c.FileHost}});

        EXPECT_EQ(TmtPTDFileUpdate::UpdatePortList(FPorts, &FCommunicator, false), c.Updated) << c.Name;
        EXPECT_EQ(Downloads(), c.Asked) << c.Name;
        EXPECT_EQ(ReadBytes(TmtPTDFileUpdate::UserFilePath()), ReadBytes(c.Updated ? FLargeFile : FSampleFile))
            << c.Name;
        EXPECT_EQ(FPorts.PortCount(), c.Updated ? 3000 : samplePorts) << c.Name;
        EXPECT_TRUE(NoTemporaryFile()) << c.Name;
    }
}

TEST_F(BackgroundPortDataUpdate, StartUpCopiesOrRefreshesTheInstalledFile)
{
    // No per-user file exists yet, so start-up has to make it from the installed one.
    WriteBytes(TmtPTDFileUpdate::InstalledFilePath(), ReadBytes(FSampleFile));

    EXPECT_TRUE(TmtPTDFileUpdate::LoadAndSetPortList(FPorts, &FCommunicator, true));
    EXPECT_EQ(ReadBytes(TmtPTDFileUpdate::UserFilePath()), ReadBytes(FSampleFile));
    EXPECT_GT(FPorts.PortCount(), 0);
    EXPECT_TRUE(FPorts.ShowFullCountryName());

    // A per-user file older than the installed one is replaced before loading;
    // a newer one stays.
    InstallUserFile(FLargeFile);
    // setFileTime needs an open file. Two days back makes this copy older than the installed file
    // written above, although its content is the larger one.
    QFile user(TmtPTDFileUpdate::UserFilePath());
    ASSERT_TRUE(user.open(QIODevice::ReadWrite));
    ASSERT_TRUE(user.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    user.close();
    TmtPTDFile ports;
    EXPECT_TRUE(TmtPTDFileUpdate::LoadAndSetPortList(ports, &FCommunicator, false));
    EXPECT_EQ(ReadBytes(TmtPTDFileUpdate::UserFilePath()), ReadBytes(FSampleFile));
    EXPECT_EQ(ports.PortCount(), FPorts.PortCount());

    // Written again, the user file has the current time and is newer than the installed one, so
    // its 3000 ports stay.
    InstallUserFile(FLargeFile);
    TmtPTDFile newer;
    EXPECT_TRUE(TmtPTDFileUpdate::LoadAndSetPortList(newer, &FCommunicator, false));
    EXPECT_EQ(newer.PortCount(), 3000);
    // None of the three start-ups needed the server, as a local file was there each time.
    EXPECT_TRUE(Downloads().empty());
    EXPECT_TRUE(FUi->Messages().isEmpty());
}

// Installed for everyone and read-only, the file becomes the user's own copy,
// which the user may replace and which nobody holds.
TEST_F(BackgroundPortDataUpdate, StartUpFromAReadOnlyInstalledFile)
{
    // Permission bits do not hold back root, so the checks below mean something just for an
    // ordinary user.
    if (RanAsUnprivilegedUser())
        return;
    const QString installed = TmtPTDFileUpdate::InstalledFilePath();
    WriteBytes(installed, ReadBytes(FSampleFile));
    ASSERT_TRUE(
        QFile::setPermissions(installed, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(TmtPTDFileUpdate::LoadAndSetPortList(FPorts, &FCommunicator, false));
    EXPECT_LT(timer.elapsed(), TmtPTDFile::kFileInUseTimeout.count()) << "the copy was taken for a file in use";
    EXPECT_GT(FPorts.PortCount(), 0);
    EXPECT_TRUE(FUi->Messages().isEmpty());
    EXPECT_EQ(FUi->TerminateRequests(), 0);
    const QFileDevice::Permissions mode = QFileInfo(TmtPTDFileUpdate::UserFilePath()).permissions();
    // The copy must not take over the read-only mode of its source, since the update below has to
    // replace it.
    EXPECT_TRUE(mode.testFlag(QFileDevice::ReadOwner) && mode.testFlag(QFileDevice::WriteOwner));

    Serve({{"/getDistancePortFile.php", File(FLargeFile)}});
    EXPECT_TRUE(TmtPTDFileUpdate::UpdatePortList(FPorts, &FCommunicator, false));
    EXPECT_EQ(FPorts.PortCount(), 3000);
}

// Whoever aborts silently has told the user already: neither start-up nor the
// update shows a second message or asks again to end the program.
TEST_F(BackgroundPortDataUpdate, ASilentAbortWhileLoadingPassesUnreported)
{
    WriteBytes(TmtPTDFileUpdate::InstalledFilePath(), ReadBytes(FSampleFile));
    // Abort throws EAbort out of the loading itself. The hook stays on FPorts, so it also strikes
    // when the update loads its download.
    FPorts.OnLoaded = [](TmtDataFile *) { Abort(); };
    EXPECT_THROW(TmtPTDFileUpdate::LoadAndSetPortList(FPorts, &FCommunicator, false), EAbort);
    EXPECT_TRUE(FUi->Messages().isEmpty());
    EXPECT_EQ(FUi->TerminateRequests(), 0);

    Serve({{"/getDistancePortFile.php", File(FLargeFile)}});
    EXPECT_THROW(TmtPTDFileUpdate::UpdatePortList(FPorts, &FCommunicator, false), EAbort);
    EXPECT_TRUE(FUi->Messages().isEmpty());
    EXPECT_EQ(FUi->TerminateRequests(), 0);
    // The exception leaves UpdatePortList, yet the temporary file is removed on the way out.
    EXPECT_TRUE(NoTemporaryFile());
}

TEST_F(BackgroundPortDataUpdate, StartUpWithoutAnyFileDownloadsOne)
{
    // Neither an installed nor a per-user file has been written here, so the download is the one
    // source left.
    Serve({{"/getDistancePortFile.php", File(FLargeFile)}});
    EXPECT_TRUE(TmtPTDFileUpdate::LoadAndSetPortList(FPorts, &FCommunicator, false));
    EXPECT_EQ(FPorts.PortCount(), 3000);
    EXPECT_EQ(ReadBytes(TmtPTDFileUpdate::UserFilePath()), ReadBytes(FLargeFile));
    EXPECT_TRUE(NoTemporaryFile());
    EXPECT_TRUE(FUi->Messages().isEmpty());
}

// The start-up error is the program's start-up to show; the update shows nothing.
TEST_F(BackgroundPortDataUpdate, StartUpWithoutAnyFileAndNoDownloadRaisesAStartUpError)
{
    // The first round gives no file at all. In the second, 200000 bytes are too few to be
    // accepted, and the file host has nothing to serve either.
    for (const nlohmann::json &served : {nlohmann::json{{"status", 404}}, File(FLargeFile, 200000)}) {
        FUi->Clear();
        Serve({{"/getDistancePortFile.php", served}});
        TmtPTDFile ports;
        try {
            TmtPTDFileUpdate::LoadAndSetPortList(ports, &FCommunicator, false);
            // Reached when nothing was thrown. An exception of another type passes the catch and
            // fails the test in the framework.
            ADD_FAILURE() << "no start-up error";
        } catch (const EmtStartUpError &error) {
            // The product name in the text is the one SetUp gave the communicator.
            EXPECT_EQ(error.Message(),
                      QStringLiteral("Failed to load port data file.\r\nPlease restart \"Halvex Distance\""));
            EXPECT_EQ(error.End(), EmtStartUpError::TEnd::FailedResult);
        }
        EXPECT_TRUE(FUi->Messages().isEmpty());
        EXPECT_EQ(FUi->TerminateRequests(), 0);
        EXPECT_FALSE(QFileInfo::exists(TmtPTDFileUpdate::UserFilePath())) << "a broken download is not kept";
        EXPECT_TRUE(NoTemporaryFile());
    }
}
