#include "UpdaterFixture.h"

#include "InstallationTestSupport.h"

#include "CRC32.h"
#include "InstallationSettings.h"
#include "mtUpdaterFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <httplib.h>

void UpdaterFixture::SetUp()
{
    // The application has to exist before any widget, and the updater's form is one.
    FApplication = std::make_unique<QApplication>(FArgc, FArgv);
    auto ui = std::make_unique<plat::RecordingUi>();
    // Keeps a plain pointer for the tests, since Install takes over the ownership in the next
    // line.
    FUi = ui.get();
    plat::Ui::Install(std::move(ui));
    FHome = std::make_unique<TemporaryHome>();
    TheStandin()->Reset();
    WriteProgramFolder();
    FUpdater = std::make_unique<TmtUpdater>();
    FUpdater->SetProductCode(QStringLiteral("DT"));
    FUpdater->SetProductName(QStringLiteral("Distance"));
    // Lower than the 4100 that FileElement gives by default, so a served release counts as newer.
    FUpdater->SetProductBuild(QStringLiteral("4000"));
    FUpdater->SetProductRegKey(QStringLiteral("Software\\Halvex\\Distance"));
    FUpdater->SetExeFile(QStringLiteral("halvexdistance.exe"));
    FUpdater->SetExeParameter(QStringLiteral("/s"));
    FUpdater->SetAutoUpdateAndShowInstall(true);
    // The updater is given the address of a fixture member, which is filled in just below and
    // lives until after TearDown has destroyed the updater.
    FUpdater->SetCommunicateInfo(&FInfo);
    FInfo.ProxyInfo = &FProxy;
    FInfo.ConnectionServerType = mtcstMainServer;
    FUpdater->OnOpenWebPage = [this](const QString &APage) { FOpenedPages.append(APage); };
}

void UpdaterFixture::TearDown()
{
    // The updater goes first, because its form must not outlive the application destroyed at the
    // end.
    FUpdater.reset();
    // Points the settings back at the installed file before the temporary program folder is
    // removed with the fixture.
    InstallationSettings::UseFile(InstalledFile(QStringLiteral("installation.ini")));
    FHome.reset();
    FApplication.reset();
}

std::unique_ptr<StandinProcess> &UpdaterFixture::TheStandin()
{
    // Returned by reference so that the suite's set-up can fill it and its tear-down empty it;
    // between suites it is null.
    static std::unique_ptr<StandinProcess> standin;
    return standin;
}

void UpdaterFixture::WriteProgramFolder()
{
    QString text = QString::fromUtf8(ReadBytes(InstalledFile(QStringLiteral("installation.ini"))));
    // Replaces the whole line of a key in the installed settings. A key that is not there is not
    // added, so the installed file must already hold each one set here.
    const auto set = [&](const QString &AName, const QString &AValue) {
        text.replace(QRegularExpression(QStringLiteral("^%1=.*$").arg(AName), QRegularExpression::MultilineOption),
                     AName + QLatin1Char('=') + AValue);
    };
    set(QStringLiteral("WebPages"), TheStandin()->BaseUrl());
    set(QStringLiteral("PublicKey"), QString::fromLatin1(FMaker.PublicKeyDer().toBase64()));
    set(QStringLiteral("Installer"), QStringLiteral("updater"));
    set(QStringLiteral("ElevationCommand"), Program(QStringLiteral("elevate")));
    WriteBytes(Program(QStringLiteral("installation.ini")), text.toUtf8());
    // Switches over only after the copy is complete, and leaves the installed file untouched.
    InstallationSettings::UseFile(Program(QStringLiteral("installation.ini")));
    // Each record is written whole and then renamed into place, so that a
    // test that sees it sees all of it.
    WriteScript(QStringLiteral("updater"),
                "record=\"$(dirname \"$0\")/installer-arguments\"\n"
                "printf '%s\\n' \"$@\" > \"$record.part\" && mv \"$record.part\" \"$record\"\n");
    // After recording the program's path the script replaces itself with that program and passes
    // all its arguments on, so the installer really runs.
    WriteScript(QStringLiteral("elevate"),
                "record=\"$(dirname \"$0\")/elevated\"\n"
                "printf '%s\\n' \"$1\" > \"$record.part\" && mv \"$record.part\" \"$record\"\n"
                "exec \"$@\"\n");
}

void UpdaterFixture::WriteScript(const QString &AName, const QByteArray &ABody)
{
    WriteBytes(Program(AName), "#!/bin/sh\n" + ABody);
    // The scripts are started as programs, which takes the execute permission; the shell also has
    // to read them.
    QFile::setPermissions(Program(AName), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString UpdaterFixture::PutFile(const ReleaseFile &AFile)
{
    const QString path = FServed.filePath(AFile.Name);
    WriteBytes(path, AFile.Bytes);
    quint32 crc = 0;
    CalcStringCRC32(AFile.Bytes, crc);
    // The size and checksum faults change only what the list says, while the served bytes stay
    // whole: a file of 3000 bytes is listed with 3001.
    qint64 size = AFile.Bytes.size();
    if (AFile.Kind == ReleaseFile::WrongSize)
        ++size;
    // Flipping the lowest bit gives a checksum that is sure to differ from the right one.
    if (AFile.Kind == ReleaseFile::WrongCRC)
        crc ^= 1;
    const std::string address = "/update2/files/" + AFile.Name.toStdString();
    nlohmann::json switches = nlohmann::json::object();
    // The list still names a missing file; only its address answers 404.
    if (AFile.Kind == ReleaseFile::Missing)
        switches[address] = {{"status", 404}};
    else
        switches[address] = {{"file", path.toStdString()}, {"delayMs", AFile.DelayMs}};
    // Data files get no signature even when they are faultless, and a wrong size or checksum
    // leaves a program unsigned as well.
    if (AFile.Kind == ReleaseFile::None && mtUpdaterFiles::IsProgramOrLibrary(AFile.Name))
        FMaker.SignFile(path);
    if (AFile.Kind == ReleaseFile::ForeignKey)
        FOther.SignFile(path);
    // Goes by the file on disk, so a signature from an earlier call with the same name is served
    // too. A test that needs both puts the unsigned file first.
    if (QFile::exists(path + QStringLiteral(".sig")))
        switches[address + ".sig"] = {{"file", (path + QStringLiteral(".sig")).toStdString()}};
    PostDownloads(switches);
    // The first call fills %1 to %3 together; the single ones then take the lowest place left, %4
    // for the size and %5 for the checksum.
    return QStringLiteral("name=\"%1\" path=\"%2%3\" size=\"%4\" checksum=\"%5\"")
        .arg(AFile.Name, TheStandin()->BaseUrl(), QString::fromStdString(address))
        .arg(size)
        .arg(crc);
}

QString UpdaterFixture::FileElement(const ReleaseFile &AFile, int ABuild)
{
    return QStringLiteral("<file %1 build=\"%2\" destdir=\"%3\"/>")
        .arg(PutFile(AFile), QString::number(ABuild), AFile.DestDir);
}

void UpdaterFixture::ServeList(const QString &AType, const QString &ARootAttributes, const QString &AChildren)
{
    // The root attributes may describe a full installer, as the forced updates do; otherwise they
    // are empty.
    const QString list = QStringLiteral("<update uid=\"1\" %1><title>%2</title>%3</update>")
                             .arg(ARootAttributes, QLatin1String(kTitle), AChildren);
    const QString file = FServed.filePath(AType + QStringLiteral(".xml"));
    WriteBytes(file, list.toUtf8());
    // The address is keyed by the list's type, so serving the same type again puts the new list in
    // place of the old.
    PostDownloads({{"/update2/update_check.php?type=" + AType.toStdString(), {{"file", file.toStdString()}}}});
}

QString UpdaterFixture::FileElements(const QList<ReleaseFile> &AFiles)
{
    QString elements;
    for (const ReleaseFile &file : AFiles)
        elements += FileElement(file);
    return elements;
}

void UpdaterFixture::Serve(const QList<ReleaseFile> &AFiles)
{
    ServeList(QStringLiteral("files"), QString(), FileElements(AFiles));
}

void UpdaterFixture::PostDownloads(const nlohmann::json &ASwitches)
{
    httplib::Client client("127.0.0.1", TheStandin()->Port());
    const auto result = client.Post("/standin/downloads", ASwitches.dump(), "application/json");
    // A failed assertion leaves only this method; the test is marked as failed but its next line
    // still runs.
    ASSERT_TRUE(result && result->status == 200);
}

QStringList UpdaterFixture::FetchedFiles() const
{
    QStringList fetched;
    for (const auto &entry : TheStandin()->Requests()) {
        // Entries without a "get" yield an empty path and fall out at the prefix test.
        const QString path = QString::fromStdString(entry.value("get", std::string()));
        // The prefix is 15 characters long, so "/update2/files/llz.dat" gives "llz.dat".
        // Signatures lie under the same prefix and would be listed as well.
        if (path.startsWith(QLatin1String("/update2/files/")))
            fetched.append(path.mid(15));
    }
    return fetched;
}

void UpdaterFixture::CheckAndDownload()
{
    // The quiet check must find the update before the showing step, which starts the download, has
    // anything to work with.
    ASSERT_TRUE(FUpdater->UpdateCheck(false, false, false));
    FUpdater->UpdateCheck(true, true, false);
    ASSERT_TRUE(WaitFor([this] { return !FUpdater->IsUpdating(); }));
}

bool UpdaterFixture::WaitFor(const std::function<bool()> &ACondition)
{
    QElapsedTimer clock;
    clock.start();
    // The bound only keeps a broken test from hanging on a loaded machine.
    while (!ACondition()) {
        // Gives up after 60 seconds and returns false, which callers turn into a failure by
        // asserting the result.
        if (clock.elapsed() > 60000)
            return false;
        // The downloads and timers waited for move on through the event loop, so a plain sleep
        // here would hold them up.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
