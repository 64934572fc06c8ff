/*
 * Fills two sets of map data, one for the main windows and one for the custom-port map, and
 * connects the browser and updater to the rest of the program. The constructor creates the objects
 * and registers the module in a static slot that Instance() reads. Initialize() then loads the
 * port data and looks up the application, session and network modules through their own
 * Instance(), so the browser gets null for one not yet constructed. CheckForUpdate() refills the
 * updater before it starts the check.
 */
#include "DMLibrary.h"

#include "DMApplication.h"
#include "DMNetwork.h"
#include "DMSession.h"
#include "Folders.h"
#include "InstallationSettings.h"
#include "SilentAbort.h"
#include "StartUpError.h"
#include "Ui.h"
#include "krLog.h"
#include "mtNetworkOptions.h"
#include "mtPGNFile.h"
#include "mtPTDFile.h"
#include "mtPTDFileUpdate.h"
#include "mtPTDSECAIndex.h"
#include "mtSignIn.h"
#include "mtUpdater.h"
#include "vyBrowser.h"
#include "vyOption.h"
#include "vyRegUtils.h"

#include <QFileInfo>

namespace {

// Returned by reference so that the constructor and destructor can write the slot. It starts as
// null, which is what Instance() yields before construction.
TvyDMLibrary *&Module()
{
    static TvyDMLibrary *module = nullptr;
    return module;
}

const QString kClassName = QStringLiteral("TvyDMLibrary");

// False when the port data could not be read. A start-up error is shown here
// and asks the program to end; a failure that was already shown to the user
// (the silent abort, or a start-up error that ends as one) is not shown again.
bool LoadPortData(TmtPTDFile &AFile, bool &AAlreadyShown)
{
    // Reset first, because Initialize() passes the same flag to two loads. A load that merely
    // returns false leaves it false, so the caller shows its own message.
    AAlreadyShown = false;
    TvyDMNetwork *network = TvyDMNetwork::Instance();
    try {
        return TmtPTDFileUpdate::LoadAndSetPortList(AFile, network ? &network->mtCommunicatorforPort() : nullptr,
                                                    TvyOption::GetInstance().ShowFullCountryName());
    } catch (const EmtStartUpError &error) {
        TvyDMApplication::ShowStartUpError(error);
        AAlreadyShown = error.End() == EmtStartUpError::TEnd::SilentAbort;
    } catch (const EAbort &) {
        AAlreadyShown = true;
    } catch (const std::exception &exception) {
        // Handlers are tried in order, so this general one stays last. It logs only and leaves the
        // flag false, which makes the caller tell the user.
        TkrLog::Warn(exception, QStringLiteral("LoadAndSetPortList"), kClassName);
    }
    return false;
}

} // namespace

TvyDMLibrary::TvyDMLibrary(QObject *AOwner) : QObject(AOwner)
{
    TkrLog::StartProfile(QStringLiteral("Launch QB DataModule"), kClassName);
    setObjectName(QStringLiteral("vyDMLibrary"));
    FPGNFile = std::make_unique<TmtPGNFile>();
    FPGNFile->SetDataClass(0);
    FPTDFile = std::make_unique<TmtPTDFile>();
    FPTDSECAIndex = std::make_unique<TmtPTDSECAIndex>();
    FUpdater = new TmtUpdater(this);
    FBrowser = std::make_unique<TvyBrowser>();
    FPGNFileForCustomPortMap = std::make_unique<TmtPGNFile>();
    FPTDFileForCustomPortMap = std::make_unique<TmtPTDFile>();
    FPTDSECAIndexForCustomPortMap = std::make_unique<TmtPTDSECAIndex>();
    // Registered after every member exists, because the accessors dereference the pointers without
    // a check.
    Module() = this;
    TkrLog::EndProfile(QStringLiteral("Launch QB DataModule"), kClassName);
}

// Members are destroyed only after this body has run, so both stops happen while the files are
// still alive.
TvyDMLibrary::~TvyDMLibrary()
{
    // The index threads read the files: they stop before the files go.
    FPTDSECAIndex->Stop();
    FPTDSECAIndexForCustomPortMap->Stop();
    // Only the registered module clears the slot; if a later instance has replaced it, that entry
    // stays.
    if (Module() == this)
        Module() = nullptr;
}

TvyDMLibrary *TvyDMLibrary::Instance()
{
    return Module();
}

void TvyDMLibrary::Initialize()
{
    bool alreadyShown = false;
    if (!LoadPortData(*FPTDFile, alreadyShown)) {
        if (!alreadyShown)
            plat::Ui::Instance().ShowMessageBox(
                QStringLiteral("Failed to load port data file.\r\nPlease restart \"Halvex Distance\""),
                plat::MessageKind::Warning, nullptr);
        // Finalize() does not leave this function: the second load and the browser setup below
        // still run.
        if (TvyDMApplication *application = TvyDMApplication::Instance())
            application->Finalize();
    }
    // The result is not used here, so a failure adds no restart message and does not call
    // Finalize().
    LoadPortData(*FPTDFileForCustomPortMap, alreadyShown);
    FPGNFile->SetSECAType(TmtPGNFile::kIMOAndLocalECA);
    FPGNFileForCustomPortMap->SetSECAType(TmtPGNFile::kIMOAndLocalECA);

    TvyDMApplication *application = TvyDMApplication::Instance();
    TvyDMSession *session = TvyDMSession::Instance();
    TvyDMNetwork *network = TvyDMNetwork::Instance();
    FBrowser->SetProgramInfo(application ? &application->mtProgramInfo() : nullptr);
    FBrowser->SetSession(session ? &session->mtSignIn() : nullptr);
    FBrowser->SetCommunicator(network ? &network->mtCommunicatorforSSID() : nullptr);
}

void TvyDMLibrary::CheckForUpdate(bool AShowResult)
{
    // Prepared again for each check, since the signed-in user and the network options may have
    // changed since the last one.
    PrepareUpdater();
    FUpdater->CheckUpdate(AShowResult);
}

void TvyDMLibrary::PrepareUpdater()
{
    const TmarProgramInfo &info = TvyDMApplication::ProgramInfo();
    FUpdater->SetFullVersionLink(InstallationSettings::FullVersionSetupAddress());
    FUpdater->SetProductBuild(info.FileVersion);
    FUpdater->SetProductCode(QStringLiteral("DT"));
    FUpdater->SetProductRegKey(DistanceRegistryKey());
    FUpdater->SetProductName(info.ProductName);
    const TvyDMSession *session = TvyDMSession::Instance();
    FUpdater->SetHalvexUserID(session && session->IsSignedIn() ? session->mtSignIn().UserID() : QString());
    // The program file of this installation, in place of the Windows one.
    FUpdater->SetExeFile(QFileInfo(plat::Folders::ExecutableFile()).fileName());
    FUpdater->SetExeParameter(QStringLiteral("/s"));
    ImtNetworkOptions *options = TvyOption::GetInstance().NetworkOptions();
    // Without an options object automatic update is off, and the communication settings below are
    // null.
    FUpdater->SetAutoUpdate(options && options->AutoDownloadProduct());
    FUpdater->SetAutoUpdateAndShowInstall(true);
    FUpdater->SetCommunicateInfo(options ? options->CommunicateInfo() : nullptr);
    FUpdater->SetKillExeNameList({QStringLiteral("shw.exe")});
}
