/*
 * Carries the process from start to end in three steps. DataModuleCreate claims the
 * single-instance lock and either shows the splash or passes the file argument to the running
 * instance; Initialize then opens the message channel, installs the hooks and registers the fonts;
 * Finalize leads to FinishApplication, which undoes the fonts, releases the lock and queues the
 * quit. FIsInitializing decides whether that finish runs at once or is delayed. The static
 * accessors reach the module through one process-wide pointer that the constructor sets and the
 * destructor clears.
 */
#include "DMApplication.h"

#include "ApplicationEvents.h"
#include "CopyDataCodes.h"
#include "Folders.h"
#include "InstallationSettings.h"
#include "SilentAbort.h"
#include "StartUpError.h"
#include "Ui.h"
#include "krLog.h"
#include "mtError.h"
#include "mtSplash.h"
#include "mtSystemInfo.h"
#include "vyCustomComponent.h"
#include "vyRegUtils.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QThread>
#include <QWidget>

namespace {

// Returns a reference so that the constructor and destructor can assign the pointer; it is null
// while no module exists.
TvyDMApplication *&Module()
{
    static TvyDMApplication *module = nullptr;
    return module;
}

const QString kClassName = QStringLiteral("TvyDMApplication");
const QString kSymbolFont = QStringLiteral("hxsSymbol.ttf");
const QStringList kRobotoFonts{QStringLiteral("Roboto-Black.ttf"),        QStringLiteral("Roboto-BlackItalic.ttf"),
                               QStringLiteral("Roboto-Bold.ttf"),         QStringLiteral("Roboto-BoldItalic.ttf"),
                               QStringLiteral("Roboto-Italic.ttf"),       QStringLiteral("Roboto-Light.ttf"),
                               QStringLiteral("Roboto-LightItalic.ttf"),  QStringLiteral("Roboto-Medium.ttf"),
                               QStringLiteral("Roboto-MediumItalic.ttf"), QStringLiteral("Roboto-Regular.ttf"),
                               QStringLiteral("Roboto-ThinItalic.ttf")};

// Matches by prefix, so a family such as "Roboto Condensed" alone also counts as installed and
// keeps the bundled fonts from being registered.
bool RobotoInstalled()
{
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(),
                       [](const QString &AFamily) { return AFamily.startsWith(QLatin1String("Roboto")); });
}

// Closing steps that run however the guarded block ends.
class TFinally
{
public:
    explicit TFinally(std::function<void()> AStep) : FStep(std::move(AStep)) {}
    // Runs during stack unwinding too. The step must not throw, since an exception leaving a
    // destructor ends the process.
    ~TFinally() { FStep(); }
    TFinally(const TFinally &) = delete;
    TFinally &operator=(const TFinally &) = delete;

private:
    std::function<void()> FStep;
};

} // namespace

TvyDMApplication::TvyDMApplication(QObject *AOwner)
    : QObject(AOwner),
      FProgramInfo(std::make_unique<TmtProgramInformation>()),
      FFinishProcessor(new TkrDelayedProcessor(this)),
      FInstanceServer(new plat::InstanceServer(this))
{
    setObjectName(QStringLiteral("vyDMApplication"));
    FFinishProcessor->SetDelayedMessageInterval(1);
    FFinishProcessor->OnSendDelayedMessage = [this](TkrDelayedProcessor *) { FinishApplication(); };
    FInstanceServer->OnMessage = [this](const plat::InstanceMessage &AMessage) { ReceiveInstanceMessage(AMessage); };
    Module() = this;
}

TvyDMApplication::~TvyDMApplication()
{
    // The hooks exist only if Initialize got that far. The exception handler must be put back
    // because the installed one captures this module; the application object may already be gone,
    // hence the test of qApp.
    if (FHooked) {
        if (qApp)
            qApp->removeEventFilter(this);
        plat::ApplicationEvents::SetOnException(FOriginExceptionHandler);
    }
    // A module made later has replaced the pointer and keeps its registration.
    if (Module() == this)
        Module() = nullptr;
}

TvyDMApplication *TvyDMApplication::Instance()
{
    return Module();
}

const TmarProgramInfo &TvyDMApplication::ProgramInfo()
{
    // Lets callers hold a valid reference even when no module exists.
    static const TmarProgramInfo empty;
    return Module() ? Module()->mtProgramInfo().ProgramInfo() : empty;
}

QString TvyDMApplication::UserFolder()
{
    return TmtSystemInfo::GetApplicationDataDir() + QStringLiteral("Halvex/Distance");
}

bool TvyDMApplication::IsSessionFileSender(const QString &AExecutable)
{
    const QString name = QFileInfo(AExecutable).fileName();
    // A sender without a file name is refused, whatever the settings list.
    return !name.isEmpty() && InstallationSettings::SessionFileSenders().contains(name);
}

// The order matters: the log opens first so that the later steps are recorded, and the lock is
// claimed before the registry values and the splash, so that a second instance leaves both alone.
// The version facts must be read before ProductBuild is written from them.
TvyDMApplication::TStart TvyDMApplication::DataModuleCreate(const QStringList &AArguments)
{
    // Handlers set before this call are lost; assign them between it and Initialize.
    OnInitialize = nullptr;
    OnFinalize = nullptr;

    if (TvyRegUtils::GetBoolean(QStringLiteral("Log"), false, DistanceRegistryKey()))
        TkrLog::StartFile(QStringLiteral("vy"), QStringLiteral("Distance\\Logs"));
    TkrLog::Info(QStringLiteral("StartUp Distance"), kClassName);
    for (qsizetype i = 0; i < AArguments.size(); ++i)
        TkrLog::Info(QStringLiteral("Param[%d]: [%s]"), {int(i), AArguments.at(i)}, kClassName);

    FProgramInfo->Initialize();

    FMutex = std::make_unique<plat::InstanceLock>(QStringLiteral("distance"));
    switch (FMutex->TryClaim()) {
    case plat::InstanceLock::Claim::First:
        break;
    case plat::InstanceLock::Claim::AnotherInstance:
        RunSecondInstance(AArguments);
        return TStart::SecondInstance;
    case plat::InstanceLock::Claim::Failed:
        TkrLog::Error(FMutex->ErrorString(), kClassName);
        plat::Ui::Instance().ShowMessageBox(QStringLiteral("Halvex Distance cannot start.\r\n") + FMutex->ErrorString(),
                                            plat::MessageKind::Error, nullptr);
        return TStart::LockFailed;
    }

    TvyRegUtils::SetString(QStringLiteral("ProductBuild"), ProgramInfo().FileVersion, DistanceRegistryKey());
    TvyRegUtils::SetString(QStringLiteral("InstallDir"), plat::Folders::Executable(), DistanceRegistryKey());

    FSplash = std::make_unique<TmtSplash>();
    FSplash->SetProductCode(QStringLiteral("DT"));
    FSplash->Show();
    return TStart::FirstInstance;
}

void TvyDMApplication::RunSecondInstance(const QStringList &AArguments)
{
    plat::SendInstanceMessage(kMainFormClass, MessageRestoreWindow);
    // Without a file argument value(1) is an empty string, which has no code, so the running
    // instance is only brought to the front.
    ForwardFileToRunningInstance(AArguments.value(1));
}

void TvyDMApplication::ForwardFileToRunningInstance(const QString &AFileName)
{
    const std::optional<std::uint32_t> code = CopyDataCodeOfFile(AFileName);
    if (!code)
        return;
    plat::SendInstanceCopyData(kMainFormClass, *code, CopyDataPayload(AFileName));
}

void TvyDMApplication::ReceiveInstanceMessage(const plat::InstanceMessage &AMessage)
{
    if (!AMessage.IsCopyData) {
        // A main window that is not yet known or is still hidden stays as it is, so a second start
        // cannot reveal it during start-up or after Finalize has hidden it. Other plain codes are
        // ignored here.
        if (AMessage.Code == MessageRestoreWindow && FMainForm && FMainForm->isVisible()) {
            if (FMainForm->isMinimized())
                FMainForm->showNormal();
            FMainForm->raise();
            FMainForm->activateWindow();
        }
        return;
    }
    const QString path = CopyDataPath(AMessage.Payload);
    // The sender is checked for session files before OnCopyData can see the path.
    if (AMessage.Code == CopyDataSessionFile && !IsSessionFileSender(AMessage.SenderExecutable)) {
        TkrLog::Warn(QStringLiteral("Session file refused from [%s]"), {AMessage.SenderExecutable}, kClassName);
        return;
    }
    TkrLog::Info(QStringLiteral("CopyData [%d]: [%s]"), {int(AMessage.Code), path}, kClassName);
    if (OnCopyData)
        OnCopyData(AMessage.Code, path);
}

void TvyDMApplication::Initialize(QWidget &AMainForm)
{
    FIsInitializing = true;
    // Set before listening starts, because a restore message acts on this window.
    FMainForm = &AMainForm;
    // The socket stands for the main window's handle: it is where a second
    // start and the siblings deliver their messages.
    if (!FInstanceServer->Listen(kMainFormClass))
        TkrLog::Error(QStringLiteral("Messages of other programs cannot be received: %s"),
                      {FInstanceServer->ErrorString()}, kClassName);
    // Holds the process id while the program runs; FinishApplication deletes it.
    TvyRegUtils::SetInteger(QStringLiteral("hProg"), std::int32_t(QCoreApplication::applicationPid()),
                            DistanceRegistryKey());

    // Declared before the remaining steps so that the splash goes and the flag falls even if one
    // of them throws. Until then a call of Finalize takes the delayed path.
    const TFinally closing([this] {
        QThread::msleep(100);
        FSplash.reset();
        FIsInitializing = false;
    });

    QDir().mkpath(UserFolder());

    TkrLog::Debug(QStringLiteral("Register Application Handlers"), kClassName);
    qApp->installEventFilter(this);
    FHooked = true;
    // Kept for two uses: the destructor restores it, and HandleApplicationException passes on what
    // it does not settle itself.
    FOriginExceptionHandler = plat::ApplicationEvents::OnException();
    plat::ApplicationEvents::SetOnException([this](QObject *ASender, const std::exception &AException) {
        HandleApplicationException(ASender, AException);
    });

    RegisterFonts();

    const TmarProgramInfo &info = ProgramInfo();
    FTitle = QStringLiteral("%1 %2 (Build %3)").arg(info.ProductName, info.ProductVersion, info.FileVersion);
    // The application takes ownership of the style.
    QApplication::setStyle(new THintPauseStyle(50));

    // Comes last, so the handler finds the hooks, fonts and title ready.
    if (OnInitialize)
        OnInitialize(*this);
}

void TvyDMApplication::RegisterFonts()
{
    const QString symbol = QDir(plat::Folders::Executable()).filePath(kSymbolFont);
    if (QFileInfo::exists(symbol)) {
        const int id = QFontDatabase::addApplicationFont(symbol);
        // A font that cannot be loaded gives -1, which must not enter the list used for removal.
        if (id >= 0)
            FRegisteredFonts << id;
    }
    RegisterRobotoFonts();
}

// Copies each font to the per-user folder and loads it from there, so Initialize must have made
// that folder first. An existing copy is used as it is and not refreshed.
void TvyDMApplication::RegisterRobotoFonts()
{
    if (RobotoInstalled())
        return;
    const QDir installed(QDir(plat::Folders::Executable()).filePath(QStringLiteral("fonts")));
    const QDir copies(UserFolder());
    for (const QString &font : kRobotoFonts) {
        const QString source = installed.filePath(font);
        const QString copy = copies.filePath(font);
        // A failed copy ends the whole loop, while a font that is in neither folder is merely
        // skipped below. Fonts registered before that point remain in use.
        if (QFileInfo::exists(source) && !QFileInfo::exists(copy) && !QFile::copy(source, copy))
            return;
        if (!QFileInfo::exists(copy))
            continue;
        const int id = QFontDatabase::addApplicationFont(copy);
        if (id < 0)
            return;
        FRegisteredFonts << id;
    }
}

void TvyDMApplication::UnregisterFonts()
{
    // Only the fonts this process registered go; the copies stay.
    for (const int id : std::as_const(FRegisteredFonts))
        QFontDatabase::removeApplicationFont(id);
    FRegisteredFonts.clear();
}

void TvyDMApplication::Finalize()
{
    // Start-up is over, so nothing further up is still building windows and the finish can run
    // directly.
    if (!FIsInitializing) {
        FinishApplication();
        return;
    }
    FShowMainForm = false;
    if (FMainForm)
        FMainForm->hide();
    // The finish waits for the event loop, so Initialize can complete its remaining steps before
    // the fonts and the lock are given up.
    FFinishProcessor->SendDelayedMessage();
}

void TvyDMApplication::FinishApplication()
{
    // Guarantees the release and the quit even if OnFinalize throws. The log stops after the lines
    // below have been written, and the quit is queued so that the current call returns to the
    // event loop first.
    const TFinally always([this] {
        if (FMutex)
            FMutex->Release();
        TkrLog::Stop();
        FFinished = true;
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    TkrLog::Info(QStringLiteral("Application Finish"), kClassName);
    UnregisterFonts();
    if (OnFinalize)
        OnFinalize(*this);
    TvyRegUtils::DeleteValue(QStringLiteral("hProg"), DistanceRegistryKey());
}

void TvyDMApplication::ShowStartUpError(const EmtStartUpError &AError)
{
    plat::Ui &ui = plat::Ui::Instance();
    ui.ShowMessageBox(AError.Message(), plat::MessageKind::Error, nullptr);
    ui.TerminateApplication();
}

void TvyDMApplication::HandleApplicationException(QObject *ASender, const std::exception &AException)
{
    // Tested first, so a start-up error ends the program whatever else its type derives from.
    if (const auto *startUp = dynamic_cast<const EmtStartUpError *>(&AException)) {
        ShowStartUpError(*startUp);
        return;
    }
    if (const auto *exception = dynamic_cast<const EmtException *>(&AException)) {
        // An exception with level mteElNone is logged without a message to the user.
        if (exception->Level() != mteElNone)
            exception->ShowMessage(nullptr);
        else
            TkrLog::Warn(AException, QStringLiteral("Application Exception"), kClassName);
        return;
    }
    // A silent abort is neither logged nor shown here, yet it still reaches the earlier handler if
    // there is one.
    const bool silent = dynamic_cast<const EAbort *>(&AException) != nullptr;
    if (!silent)
        TkrLog::Warn(AException, QStringLiteral("Application Exception"), kClassName);
    if (FOriginExceptionHandler) {
        FOriginExceptionHandler(ASender, AException);
        return;
    }
    if (!silent)
        plat::Ui::Instance().ShowMessageBox(QString::fromUtf8(AException.what()), plat::MessageKind::Error, nullptr);
}

// Installed on the application object, so it sees the events of every object in the main thread.
// Without an OnMessage handler the flag stays false and delivery goes on as usual.
bool TvyDMApplication::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    bool handled = false;
    if (OnMessage)
        OnMessage(AWatched, AEvent, handled);
    return handled;
}
