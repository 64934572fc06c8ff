#pragma once

// The application data module: the chores of the whole process that no
// window owns. The optional log, the single-instance rule with the hand-over
// of a file to the running instance, the installation values in the
// registry, the splash window, the per-user folder, the program's fonts, the
// title, the application's exception and message hooks, and the orderly
// finish when start-up is abandoned.

#include "ApplicationEvents.h"
#include "SingleInstance.h"
#include "krDelayedProcessor.h"
#include "mtProgramInformation.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

class EmtStartUpError;
class QEvent;
class QWidget;
class TmtSplash;

class TvyDMApplication : public QObject
{
public:
    enum class TStart {
        FirstInstance, // this process runs the program
        SecondInstance, // another instance had the argument; end with code 0
        LockFailed, // the single-instance lock cannot be made; the user was told
    };

    using TEvent = std::function<void(TvyDMApplication &ASender)>;
    // Every event of the application before it is delivered; setting the
    // flag stops the delivery.
    using TMessageEvent = std::function<void(QObject *AReceiver, QEvent *AEvent, bool &AHandled)>;
    // A copy-data message of another program, with its path.
    using TCopyDataEvent = std::function<void(std::uint32_t ACode, const QString &APath)>;

    explicit TvyDMApplication(QObject *AOwner = nullptr);
    ~TvyDMApplication() override;

    static TvyDMApplication *Instance();
    // The program's version facts; empty before the module has read them.
    static const TmarProgramInfo &ProgramInfo();

    // The module's creation steps with the process's arguments (the program
    // path first). Only FirstInstance goes on to Initialize.
    TStart DataModuleCreate(const QStringList &AArguments);
    // Called once after every window exists.
    void Initialize(QWidget &AMainForm);
    // Abandons start-up (the finish step runs from the event loop once
    // Initialize has returned, and the main window is never shown) or, after
    // start-up, ends the program in order at once.
    void Finalize();
    // A start-up error (StartUpError.h) is shown and ends the program, however
    // far it came; the others by their level, or through the handler that was
    // installed before this module.
    void HandleApplicationException(QObject *ASender, const std::exception &AException);
    // Shows the start-up error's message as an error, then asks the
    // application to end.
    static void ShowStartUpError(const EmtStartUpError &AError);

    TEvent OnInitialize;
    TEvent OnFinalize;
    TMessageEvent OnMessage;
    TCopyDataEvent OnCopyData;

    bool IsInitializing() const { return FIsInitializing; }
    // False once start-up was abandoned: the main window stays hidden.
    bool ShowMainForm() const { return FShowMainForm; }
    bool Finished() const { return FFinished; }
    // "<product> <version> (Build <build>)".
    const QString &Title() const { return FTitle; }
    TmtSplash *Splash() const { return FSplash.get(); }
    TmtProgramInformation &mtProgramInfo() const { return *FProgramInfo; }
    TkrDelayedProcessor &krAppFinishDelayedProcessor() const { return *FFinishProcessor; }
    // The per-user folder "Halvex/Distance" of the roaming application data.
    static QString UserFolder();

    // Whether a session file may come from this program file: only from the
    // siblings that the installation settings name.
    static bool IsSessionFileSender(const QString &AExecutable);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void RunSecondInstance(const QStringList &AArguments);
    void ForwardFileToRunningInstance(const QString &AFileName);
    void ReceiveInstanceMessage(const plat::InstanceMessage &AMessage);
    void RegisterFonts();
    void RegisterRobotoFonts();
    void UnregisterFonts();
    void FinishApplication();

    std::unique_ptr<plat::InstanceLock> FMutex;
    std::unique_ptr<TmtSplash> FSplash;
    plat::ExceptionEvent FOriginExceptionHandler;
    // The message and exception hooks are installed (and are taken back
    // when the module goes).
    bool FHooked = false;
    bool FIsInitializing = false;
    bool FShowMainForm = true;
    bool FFinished = false;
    QString FTitle;
    QWidget *FMainForm = nullptr;
    std::unique_ptr<TmtProgramInformation> FProgramInfo;
    TkrDelayedProcessor *FFinishProcessor;
    plat::InstanceServer *FInstanceServer;
    QList<int> FRegisteredFonts;
};
