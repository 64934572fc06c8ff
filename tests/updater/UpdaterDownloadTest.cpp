#include "InstallationTestSupport.h"
#include "SigningKey.h"
#include "StandinProcess.h"
#include "TemporaryHome.h"

#include "CRC32.h"
#include "InstallationSettings.h"
#include "Ui.h"
#include "mtUpdater.h"
#include "mtUpdaterForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>

namespace {

struct ReleaseFile
{
    QString Name;
    QByteArray Bytes;
    enum Fault { None, WrongSize, WrongCRC, Unsigned, ForeignKey } Kind = None;
};

} // namespace

class UpdaterDownload : public ::testing::Test
{
public:
    static void SetUpTestSuite() { TheStandin() = std::make_unique<StandinProcess>(StandinProcess::ServiceArguments()); }
    static void TearDownTestSuite() { TheStandin().reset(); }

protected:
    void SetUp() override
    {
        FApplication = std::make_unique<QApplication>(FArgc, FArgv);
        auto ui = std::make_unique<plat::RecordingUi>();
        FUi = ui.get();
        plat::Ui::Install(std::move(ui));
        FHome = std::make_unique<TemporaryHome>();
        TheStandin()->Reset();
        WriteProgramFolder();
        FUpdater = std::make_unique<TmtUpdater>();
        FUpdater->SetProductCode(QStringLiteral("DT"));
        FUpdater->SetProductName(QStringLiteral("Distance"));
        FUpdater->SetProductBuild(QStringLiteral("4000"));
        FUpdater->SetProductRegKey(QStringLiteral("Software\\Halvex\\Distance"));
        FUpdater->SetExeFile(QStringLiteral("halvexdistance.exe"));
        FUpdater->SetExeParameter(QStringLiteral("/s"));
        FUpdater->SetAutoUpdateAndShowInstall(true);
        FUpdater->SetCommunicateInfo(&FInfo);
        FInfo.ProxyInfo = &FProxy;
        FInfo.ConnectionServerType = mtcstMainServer;
        FUpdater->OnOpenWebPage = [this](const QString &APage) { FOpenedPages.append(APage); };
    }

    void TearDown() override
    {
        FUpdater.reset();
        InstallationSettings::UseFile(InstalledFile(QStringLiteral("installation.ini")));
        FHome.reset();
        FApplication.reset();
    }

    static std::unique_ptr<StandinProcess> &TheStandin()
    {
        static std::unique_ptr<StandinProcess> standin;
        return standin;
    }

    // The program folder: settings pointing at the stand-in and the test's
    // key, an installer and an elevation program that record their arguments.
    void WriteProgramFolder()
    {
        QString text = QString::fromUtf8(ReadBytes(InstalledFile(QStringLiteral("installation.ini"))));
        const auto set = [&](const QString &AName, const QString &AValue) {
            text.replace(QRegularExpression(QStringLiteral("^%1=.*$").arg(AName), QRegularExpression::MultilineOption),
                         AName + QLatin1Char('=') + AValue);
        };
        set(QStringLiteral("WebPages"), TheStandin()->BaseUrl());
        set(QStringLiteral("PublicKey"), QString::fromLatin1(FMaker.PublicKeyDer().toBase64()));
        set(QStringLiteral("Installer"), QStringLiteral("updater"));
        set(QStringLiteral("ElevationCommand"), Program(QStringLiteral("elevate")));
        WriteBytes(Program(QStringLiteral("installation.ini")), text.toUtf8());
        InstallationSettings::UseFile(Program(QStringLiteral("installation.ini")));
        WriteScript(QStringLiteral("updater"), "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/installer-arguments\"\n");
        WriteScript(QStringLiteral("elevate"), "printf '%s\\n' \"$1\" > \"$(dirname \"$0\")/elevated\"\nexec \"$@\"\n");
    }

    void WriteScript(const QString &AName, const QByteArray &ABody)
    {
        WriteBytes(Program(AName), "#!/bin/sh\n" + ABody);
        QFile::setPermissions(Program(AName), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Program(const QString &AName) const { return FProgram.filePath(AName); }
    QString Downloaded(const QString &AName) const { return FUpdater->DownloadFolder() + AName; }

    // Puts the files on the stand-in, each faulty as it says, and serves their list.
    void Serve(const QList<ReleaseFile> &AFiles)
    {
        nlohmann::json switches = nlohmann::json::object();
        QString list = QStringLiteral("<update uid=\"1\"><title>Distance 4.1 build 4100 - 2024-05-01</title>");
        for (const ReleaseFile &file : AFiles) {
            const QString path = FServed.filePath(file.Name);
            WriteBytes(path, file.Bytes);
            quint32 crc = 0;
            CalcStringCRC32(file.Bytes, crc);
            qint64 size = file.Bytes.size();
            if (file.Kind == ReleaseFile::WrongSize)
                ++size;
            if (file.Kind == ReleaseFile::WrongCRC)
                crc ^= 1;
            const std::string address = "/update2/files/" + file.Name.toStdString();
            switches[address] = {{"file", path.toStdString()}};
            if (file.Kind == ReleaseFile::None && file.Name.endsWith(QLatin1String(".exe")))
                FMaker.SignFile(path);
            if (file.Kind == ReleaseFile::ForeignKey)
                FOther.SignFile(path);
            if (QFile::exists(path + QStringLiteral(".sig")))
                switches[address + ".sig"] = {{"file", (path + QStringLiteral(".sig")).toStdString()}};
            list += QStringLiteral("<file name=\"%1\" build=\"4100\" destdir=\"{app}\" path=\"%2%3\" size=\"%4\" checksum=\"%5\"/>")
                        .arg(file.Name, TheStandin()->BaseUrl(), QString::fromStdString(address))
                        .arg(size)
                        .arg(crc);
        }
        list += QStringLiteral("</update>");
        WriteBytes(FServed.filePath(QStringLiteral("list.xml")), list.toUtf8());
        switches["/update2/update_check.php?type=files"] = {{"file", FServed.filePath(QStringLiteral("list.xml")).toStdString()}};
        PostDownloads(switches);
    }

    static void PostDownloads(const nlohmann::json &ASwitches)
    {
        httplib::Client client("127.0.0.1", TheStandin()->Port());
        const auto result = client.Post("/standin/downloads", ASwitches.dump(), "application/json");
        ASSERT_TRUE(result && result->status == 200);
    }

    // The check of the data module: a check, then the showing step.
    void CheckAndDownload()
    {
        ASSERT_TRUE(FUpdater->UpdateCheck(false, false, false));
        FUpdater->UpdateCheck(true, true, false);
        QElapsedTimer clock;
        clock.start();
        while (FUpdater->IsUpdating() && clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(FUpdater->IsUpdating());
    }

    int FArgc = 1;
    char FName[16] = "updater";
    char *FArgv[2] = {FName, nullptr};
    std::unique_ptr<QApplication> FApplication;
    plat::RecordingUi *FUi = nullptr;
    std::unique_ptr<TemporaryHome> FHome;
    QTemporaryDir FProgram;
    QTemporaryDir FServed;
    SigningKey FMaker;
    SigningKey FOther;
    TmtProxyInfo FProxy;
    TmtCommunicateInfo FInfo;
    std::unique_ptr<TmtUpdater> FUpdater;
    QStringList FOpenedPages;
};


TEST_F(UpdaterDownload, EachBadFileIsRejectedAndLeftNowhere)
{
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
    EXPECT_TRUE(QFile::exists(Downloaded(QStringLiteral("halvexdistance.exe"))));
    EXPECT_FALSE(QFile::exists(FUpdater->SavedListPath()));

    // Install Now refuses the set as it stands and starts nothing.
    FUpdater->InstallNow();
    EXPECT_FALSE(QFile::exists(Program(QStringLiteral("installer-arguments"))));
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
    EXPECT_EQ(FUpdater->Position(), 5000.0 + 3000.0 + 10.0);
    EXPECT_TRUE(FUpdater->Form().grab().save(QStringLiteral("/tmp/updater-finished.png")));

    int restarts = 0;
    FUpdater->OnRestartBegin = [&](QObject *) { ++restarts; };
    FUpdater->Form().InstallNowButton()->click();
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(Program(QStringLiteral("installer-arguments"))) && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    const QStringList arguments = QString::fromUtf8(ReadBytes(Program(QStringLiteral("installer-arguments")))).split(QLatin1Char('\n'));
    const QString folder = FProgram.path() + QLatin1Char('/');
    EXPECT_EQ(arguments, (QStringList{QStringLiteral("Distance"), QStringLiteral("halvexdistance.exe"), QStringLiteral("/s"),
                                      QStringLiteral("DT"), QStringLiteral("Software\\Halvex\\Distance"), folder, QString(), QString()}));
    EXPECT_EQ(QString::fromUtf8(ReadBytes(Program(QStringLiteral("elevated")))).trimmed(), Program(QStringLiteral("updater")));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(FUi->TerminateRequests(), 1);

    // A second check finds the saved list and goes straight to the finished page.
    FUpdater->Form().hide();
    FUpdater->UpdateCheck(true, true, false);
    EXPECT_EQ(FUpdater->Form().Page(), TUpdaterForm::tsUpdateDownloadFinished);
}

TEST_F(UpdaterDownload, AMissingInstallerAsksForTheFullVersion)
{
    QFile::remove(Program(QStringLiteral("updater")));
    FUpdater->SetFullVersionLink(QStringLiteral("https://files.test/DistanceSetup.exe"));
    EXPECT_FALSE(FUpdater->UpdateCheck(false, false, true));
    ASSERT_EQ(FUi->Messages().size(), 1);
    EXPECT_TRUE(FUi->Messages().first().Text.startsWith(QStringLiteral("Update file is not valid or corrupted.")));
    ASSERT_EQ(FOpenedPages.size(), 1);
    EXPECT_TRUE(FOpenedPages.first().startsWith(QStringLiteral("https://files.test/DistanceSetup.exe")));
    EXPECT_TRUE(FUpdater->CheckLog().contains(QStringLiteral("is not exist update file.")));
}
