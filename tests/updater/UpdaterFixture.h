#pragma once

// What the updater suites share: a stand-in service per suite serving the
// release's lists and files, a program folder with settings that point at it
// and at the test's own signing key, an installer and an elevation program
// that record how they were started, and an updater set up as the library
// data module sets it up.

#include "SigningKey.h"
#include "StandinProcess.h"
#include "TemporaryHome.h"

#include "Ui.h"
#include "mtTypes.h"
#include "mtUpdater.h"

#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

// One file of a release on the stand-in. A program or library file that is
// not faulty is signed by the maker.
struct ReleaseFile
{
    enum Fault { None, WrongSize, WrongCRC, Unsigned, ForeignKey, Missing };

    QString Name;
    QByteArray Bytes;
    Fault Kind = None;
    QString DestDir = QStringLiteral("{app}");
    int DelayMs = 0; // the second half of the file comes this much later
};

class UpdaterFixture : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        TheStandin() = std::make_unique<StandinProcess>(StandinProcess::ServiceArguments());
    }
    static void TearDownTestSuite() { TheStandin().reset(); }

    static constexpr auto kTitle = "Distance 4.1 build 4100 - 2024-05-01";

protected:
    void SetUp() override;
    void TearDown() override;

    static std::unique_ptr<StandinProcess> &TheStandin();

    QString Program(const QString &AName) const { return FProgram.filePath(AName); }
    QString Downloaded(const QString &AName) const { return FUpdater->DownloadFolder() + AName; }

    // Puts the file on the stand-in and gives the attributes that name it in
    // a list: "name", "path", "size" and "checksum".
    QString PutFile(const ReleaseFile &AFile);
    // Puts the file on the stand-in and gives its "file" element.
    QString FileElement(const ReleaseFile &AFile, int ABuild = 4100);
    // Puts the files on the stand-in and gives their "file" elements.
    QString FileElements(const QList<ReleaseFile> &AFiles);
    // Serves the list of that type: a root with the attributes and children given.
    void ServeList(const QString &AType, const QString &ARootAttributes, const QString &AChildren);
    // The release's files as the "files" list.
    void Serve(const QList<ReleaseFile> &AFiles);
    static void PostDownloads(const nlohmann::json &ASwitches);
    // The addresses of the stand-in's files that were fetched, in order.
    QStringList FetchedFiles() const;

    // The check of the data module: a check, then the showing step, then the
    // download's end.
    void CheckAndDownload();
    // Runs the event loop until the condition holds, at most ten seconds.
    static bool WaitFor(const std::function<bool()> &ACondition);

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

private:
    void WriteProgramFolder();
    void WriteScript(const QString &AName, const QByteArray &ABody);
};
