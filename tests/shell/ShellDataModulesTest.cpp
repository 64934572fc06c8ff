// The application and data modules: the single-instance claim, the finish
// step when start-up is abandoned, the exception handler by error level and
// for start-up errors, the port data that cannot be read at start-up, the
// stamping of the service clients and the relay of the active table.

#include "RecordingObserver.h"
#include "ScopedEnvironment.h"
#include "TemporaryHome.h"
#include "WidgetTestSupport.h"

#include "ApplicationEvents.h"
#include "DMApplication.h"
#include "DMLibrary.h"
#include "DMNetwork.h"
#include "DMService.h"
#include "DMSession.h"
#include "InstallationTestSupport.h"
#include "SilentAbort.h"
#include "StartUpError.h"
#include "mtCommunicator.h"
#include "mtError.h"
#include "mtPTDFile.h"
#include "mtPTDFileUpdate.h"
#include "mtSplash.h"
#include "vyDistanceService.h"
#include "vyRegUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Runs the real application and data modules and checks what they leave behind: recorded messages,
// requests to end, registry values, the instance lock and observer notifications. Each test
// declares its TemporaryHome before the modules it creates, so the home is torn down after them.
// The recording user interface is shared between tests and keeps counting, so a test clears it
// before it counts messages. Work that a module puts off to the event loop is only seen after
// WaitFor has pumped events. The static settings that a test changes, the exception handler and
// the installed folder, are set again before it ends.
const QStringList kNoArguments{QStringLiteral("distance")};

// Pumps this thread's event loop until the condition holds or the time is up, because the awaited
// work runs on this same thread and a plain sleep would block it. The condition is evaluated again
// after the loop, so it must have no side effects and must stay true once it is true.
bool WaitFor(const std::function<bool()> &ACondition, int AMilliseconds = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!ACondition() && clock.elapsed() < AMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more so that a condition met by the last round of events still counts as success
    // after the time has run out.
    return ACondition();
}

} // namespace

TEST(ShellApplication, SingleInstanceClaim)
{
    const TemporaryHome home;
    plat::RecordingUi &ui = InstalledRecordingUi();
    ui.Clear();
    {
        // The inner block ends both modules before the lock failure is tried below; the second
        // goes before the first, so the first holds its claim for the whole life of the second.
        TvyDMApplication first;
        ASSERT_EQ(first.DataModuleCreate(kNoArguments), TvyDMApplication::TStart::FirstInstance);
        // An assertion that stops the test, because the next line dereferences the splash.
        ASSERT_NE(first.Splash(), nullptr);
        EXPECT_NE(first.Splash()->SplashForm(), nullptr);
        EXPECT_FALSE(
            TvyRegUtils::GetString(QStringLiteral("ProductBuild"), QString(), DistanceRegistryKey()).isEmpty());
        EXPECT_FALSE(TvyRegUtils::GetString(QStringLiteral("InstallDir"), QString(), DistanceRegistryKey()).isEmpty());

        // A second start while the first holds the lock: nobody listens yet
        // (a stale handle), so the sends fail silently and it only ends.
        TvyDMApplication second;
        // Both modules live in one process, so the claim has to conflict between two holders and
        // not merely between two processes.
        EXPECT_EQ(second.DataModuleCreate({QStringLiteral("distance"), QStringLiteral("/tmp/a.rdml")}),
                  TvyDMApplication::TStart::SecondInstance);
        EXPECT_EQ(second.Splash(), nullptr);
    }
    // Checked after both modules are gone, so a message shown while they were being destroyed
    // would be noticed too.
    EXPECT_TRUE(ui.Messages().isEmpty());

    // A lock that cannot be made is an error shown to the user, not another instance.
    QFile blocker(home.Path() + QStringLiteral("/not-a-folder"));
    // Opening for writing creates an ordinary file, which then stands where a folder would be
    // needed.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // The runtime folder would lie below that ordinary file. No such folder can be made, whatever
    // rights the user running the tests has, whereas removed permissions would not stop root.
    const ScopedEnvironment runtime({{"XDG_RUNTIME_DIR", QFile::encodeName(blocker.fileName()) + "/runtime"}});
    TvyDMApplication blocked;
    EXPECT_EQ(blocked.DataModuleCreate(kNoArguments), TvyDMApplication::TStart::LockFailed);
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages()[0].Text.startsWith(QStringLiteral("Halvex Distance cannot start.")));
    EXPECT_EQ(ui.Messages()[0].Kind, plat::MessageKind::Error);
    EXPECT_EQ(blocked.Splash(), nullptr);
}

TEST(ShellApplication, FinishDuringInitialize)
{
    const TemporaryHome home;
    TvyDMApplication application;
    ASSERT_EQ(application.DataModuleCreate(kNoArguments), TvyDMApplication::TStart::FirstInstance);
    QWidget mainForm;
    // Starts as true, so that the check for false below also proves that the OnInitialize callback
    // ran.
    bool finishedInside = true;
    int finalized = 0;
    // Asks for the finish from inside Initialize and notes at once whether it has already
    // happened. Both callbacks must be set before Initialize is called, since that call fires
    // OnInitialize.
    application.OnInitialize = [&](TvyDMApplication &ASender) {
        ASender.Finalize();
        finishedInside = ASender.Finished();
    };
    application.OnFinalize = [&finalized](TvyDMApplication &) { ++finalized; };
    application.Initialize(mainForm);

    // This test has pumped no events yet, so these checks see the state between the request to
    // finish and the finish step: nothing is finalized, but the main form is already refused and
    // the splash is gone.
    EXPECT_FALSE(finishedInside) << "the finish step waits for the event loop";
    EXPECT_FALSE(application.ShowMainForm());
    EXPECT_FALSE(mainForm.isVisible());
    EXPECT_EQ(application.Splash(), nullptr);
    EXPECT_FALSE(application.IsInitializing());
    // The value exists from Initialize until the finish step; the counterpart after the wait
    // expects it to be gone.
    EXPECT_TRUE(TvyRegUtils::ExistsValue(QStringLiteral("hProg"), DistanceRegistryKey()));
    EXPECT_EQ(application.Title(),
              QStringLiteral("%1 %2 (Build %3)")
                  .arg(TvyDMApplication::ProgramInfo().ProductName, TvyDMApplication::ProgramInfo().ProductVersion,
                       TvyDMApplication::ProgramInfo().FileVersion));

    ASSERT_TRUE(WaitFor([&application] { return application.Finished(); }));
    // A counter and not a flag, so that a finish step that ran twice would fail the test.
    EXPECT_EQ(finalized, 1);
    EXPECT_FALSE(TvyRegUtils::ExistsValue(QStringLiteral("hProg"), DistanceRegistryKey()));
    // The application object is still alive here, so a successful claim shows that the finish step
    // itself gave up the lock and not the destructor.
    plat::InstanceLock next(QStringLiteral("distance"));
    EXPECT_EQ(next.TryClaim(), plat::InstanceLock::Claim::First) << "the finish step releases the lock";
}

TEST(ShellApplication, ExceptionsByLevel)
{
    const TemporaryHome home;
    plat::RecordingUi &ui = InstalledRecordingUi();
    // Neither DataModuleCreate nor Initialize is called on this object. Its handler is called
    // directly, which leaves the installed application-wide handler out of this part.
    TvyDMApplication application;
    struct TCase
    {
        TmteErrorLevel Level;
        // Empty when the level must show no message at all.
        std::optional<plat::MessageKind> Shown;
    };
    const std::vector<TCase> cases = {{mteElNone, std::nullopt},
                                      {mteElInfo, plat::MessageKind::Information},
                                      {mteElWarn, plat::MessageKind::Warning},
                                      {mteElError, plat::MessageKind::Error},
                                      {mteElFatal, plat::MessageKind::Error}};
    for (const TCase &entry : cases) {
        ui.Clear();
        application.HandleApplicationException(nullptr,
                                               EmtException(QStringLiteral("Click Get Distance first"), entry.Level));
        // The count is asserted before the first message is read, since an empty list has no
        // element 0.
        ASSERT_EQ(ui.Messages().size(), entry.Shown ? 1 : 0) << int(entry.Level);
        if (entry.Shown) {
            EXPECT_EQ(ui.Messages()[0].Kind, *entry.Shown);
            EXPECT_EQ(ui.Messages()[0].Text, QStringLiteral("Click Get Distance first"));
        }
    }

    // Without an earlier handler: other exceptions as errors, the silent abort not at all.
    ui.Clear();
    application.HandleApplicationException(nullptr, std::runtime_error("List index out of bounds"));
    // Adds nothing to the list, so the size stays at the one message of the call before.
    application.HandleApplicationException(nullptr, EAbort());
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_EQ(ui.Messages()[0].Text, QStringLiteral("List index out of bounds"));
    EXPECT_EQ(ui.Messages()[0].Kind, plat::MessageKind::Error);
    // An ordinary error leaves the program running; only the start-up error below raises this
    // count to 1.
    EXPECT_EQ(ui.TerminateRequests(), 0);

    // A start-up error that comes this far still ends the program.
    ui.Clear();
    application.HandleApplicationException(nullptr, EmtStartUpError(QStringLiteral("Cannot open file ports.ptd")));
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_EQ(ui.Messages()[0].Text, QStringLiteral("Cannot open file ports.ptd"));
    EXPECT_EQ(ui.Messages()[0].Kind, plat::MessageKind::Error);
    EXPECT_EQ(ui.TerminateRequests(), 1);

    // With one installed before Initialize: it takes the other exceptions,
    // the silent abort included, and nothing is shown.
    std::vector<std::string> earlier;
    const plat::ExceptionEvent handler = [&earlier](QObject *, const std::exception &AException) {
        earlier.emplace_back(AException.what());
    };
    // Installed before the module is initialized, because the module has to find it there in order
    // to pass exceptions on to it. It refers to the local vector above, so it must not outlive
    // this test.
    plat::ApplicationEvents::SetOnException(handler);
    {
        TvyDMApplication hooked;
        ASSERT_EQ(hooked.DataModuleCreate(kNoArguments), TvyDMApplication::TStart::FirstInstance);
        QWidget mainForm;
        hooked.Initialize(mainForm);
        ui.Clear();
        // These calls go through the application-wide handler and not through the module's own
        // method, which proves that Initialize put the module in place there.
        plat::ApplicationEvents::OnException()(nullptr, std::runtime_error("boom"));
        plat::ApplicationEvents::OnException()(nullptr, EAbort());
        plat::ApplicationEvents::OnException()(nullptr, EmtException(QStringLiteral("Shown"), mteElWarn));
        // The two foreign exceptions arrive in order, the abort with its own text. The
        // EmtException is missing here because the module shows it itself, as the single message
        // checked next.
        EXPECT_EQ(earlier, (std::vector<std::string>{"boom", "Operation aborted"}));
        ASSERT_EQ(ui.Messages().size(), 1);
        EXPECT_EQ(ui.Messages()[0].Text, QStringLiteral("Shown"));
    }
    // The module gives the earlier handler back when it goes.
    plat::ApplicationEvents::OnException()(nullptr, std::runtime_error("after"));
    EXPECT_EQ(earlier.back(), "after");
    // Without this, a later exception in the same process would write into the vector that dies
    // with this test.
    plat::ApplicationEvents::SetOnException(nullptr);
}

// Both port data files are read at start-up; each failure is shown as an
// error and asks the program to end. A failure of the fallback that finds no
// file at all also ends the main file's load with a failed result, which
// start-up reports once more as a warning; a file held by another program
// ends its load without more.
TEST(ShellDataModules, PortDataThatCannotBeReadEndsStartUp)
{
    const QString failed = QStringLiteral("Failed to load port data file.\r\nPlease restart \"Halvex Distance\"");
    const QString held = QStringLiteral("We cannot load initial file.  Please try again after several minutes.");
    struct TCase
    {
        const char *Name;
        bool UserFileHeld;
        // The expected messages in the order in which they must appear, text and kind together.
        std::vector<std::pair<QString, plat::MessageKind>> Shown;
    };
    const std::vector<TCase> cases = {
        {"no file anywhere and no service client",
         false,
         {{failed, plat::MessageKind::Error},
          {failed, plat::MessageKind::Warning},
          {failed, plat::MessageKind::Error}}},
        {"the user's file held by another program",
         true,
         {{held, plat::MessageKind::Error}, {held, plat::MessageKind::Error}}},
    };
    plat::RecordingUi &ui = InstalledRecordingUi();
    for (const TCase &entry : cases) {
        SCOPED_TRACE(entry.Name);
        const TemporaryHome home;
        const QTemporaryDir noInstalledFile;
        // An empty folder takes the place of the installed one, so no port data can be found there
        // in either case.
        TmtPTDFileUpdate::UseInstalledFolder(noInstalledFile.path());
        // Stays at -1 when no file is held, which tells the clean-up below that there is nothing
        // to close.
        int holder = -1;
        if (entry.UserFileHeld) {
            const QString userFile = TmtPTDFileUpdate::UserFilePath();
            // QFile::copy does not create folders, so the folder of the user's file has to exist
            // first.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(userFile).absolutePath()));
            // A genuine port data file is copied, so the load can fail only because of the lock
            // and not because of the contents.
            ASSERT_TRUE(QFile::copy(InstalledFile(QStringLiteral("ports.ptd")), userFile));
            holder = ::open(QFile::encodeName(userFile).constData(), O_RDWR);
            ASSERT_GE(holder, 0);
            // A flock lock belongs to the open file description, so it also keeps out the library,
            // which opens the file anew in this same process. LOCK_NB makes a lock already taken
            // fail here instead of hanging the test.
            ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        ui.Clear();
        TvyDMLibrary library;
        library.Initialize();
        // Closing the descriptor drops the lock, so it must stay open until Initialize has
        // returned.
        if (holder >= 0)
            ::close(holder);
        // The folder is set through a static call and would outlast the temporary folder of this
        // round. It is set again before the assertions, because a failing ASSERT leaves the test
        // at once.
        TmtPTDFileUpdate::UseInstalledFolder(QString());

        ASSERT_EQ(std::size_t(ui.Messages().size()), entry.Shown.size());
        for (std::size_t i = 0; i < entry.Shown.size(); ++i) {
            EXPECT_EQ(ui.Messages()[qsizetype(i)].Text, entry.Shown[i].first) << i;
            EXPECT_EQ(ui.Messages()[qsizetype(i)].Kind, entry.Shown[i].second) << i;
        }
        // One request for each error and none for the warning: the first case shows two errors and
        // a warning, the second case two errors, so both come to 2.
        EXPECT_EQ(ui.TerminateRequests(), 2);
        EXPECT_EQ(library.mtPTDFile().PortCount(), 0);
    }
}

TEST(ShellDataModules, EveryClientStampedAlike)
{
    const TemporaryHome home;
    TvyDMApplication application;
    // The program info is filled before the connector settings are made, because the expected
    // build and name below are read from it.
    application.mtProgramInfo().Initialize();
    TvyDMSession session;
    TvyDMNetwork network;
    network.SetConnectorSettings();
    // Without this check, the comparison below would also pass for clients that were never
    // stamped, with empty text on both sides.
    ASSERT_FALSE(network.CUID().isEmpty());
    EXPECT_LE(network.CUID().size(), 255);
    for (const TmtCommunicator *communicator : network.Communicators()) {
        EXPECT_EQ(communicator->CUID(), network.CUID());
        EXPECT_EQ(communicator->PRODUCT_CODE(), QStringLiteral("DT"));
        EXPECT_EQ(communicator->PRODUCT_BUILD(), TvyDMApplication::ProgramInfo().FileVersion);
        EXPECT_EQ(communicator->PRODUCT_NAME(), TvyDMApplication::ProgramInfo().ProductName);
        // For the same reason the build must hold a value: two empty texts would compare equal.
        EXPECT_FALSE(communicator->PRODUCT_BUILD().isEmpty());
    }
}

TEST(ShellDataModules, RelayForwardsOnlyTheActiveTable)
{
    const TemporaryHome home;
    TvyDMService module;
    RecordingObserver views;
    // This observer hangs on the module and sees only what is relayed, while the next one hangs
    // directly on table 3 and sees whatever that table sends.
    module.AttachDistanceServiceObserver(views);
    RecordingObserver tableThree;
    module.DistanceServiceList()[3]->Attach(tableThree);

    struct TStep
    {
        int Table;
        TvyeSubjectState Code;
        bool Relayed;
    };
    // A new module starts with table 0 active, so of the three notifications only the first
    // reaches the observer of the module.
    const std::vector<TStep> steps = {
        {0, vyessGetDistanceStarted, true}, {3, vyessGetDistanceSuccess, false}, {4, vyessGetDistanceFailed, false}};
    for (const TStep &step : steps) {
        module.DistanceServiceList()[std::size_t(step.Table)]->Notify(step.Code);
        // Take also empties the record, so each step is compared with its own notification alone.
        EXPECT_EQ(views.Take(),
                  step.Relayed ? std::vector<TvyeSubjectState>{step.Code} : std::vector<TvyeSubjectState>{})
            << step.Table;
    }
    // The direct observer still gets the notification of the inactive table 3, and nothing from
    // tables 0 and 4.
    EXPECT_EQ(tableThree.Take(), std::vector<TvyeSubjectState>{vyessGetDistanceSuccess});

    module.ChangeActiveDistanceService(2);
    EXPECT_EQ(&module.ActiveDistanceService(), module.DistanceServiceList()[2]);
    EXPECT_TRUE(views.Take().empty()) << "a switch sends nothing";
    // After the switch the roles are reversed: table 2 is relayed and table 0, active until now,
    // is not. Both notify before the record is read, so one code must be missing.
    module.DistanceServiceList()[2]->Notify(vyessGetDistanceCommunicateDone);
    module.DistanceServiceList()[0]->Notify(vyessGetDistanceStarted);
    EXPECT_EQ(views.Take(), std::vector<TvyeSubjectState>{vyessGetDistanceCommunicateDone});
    // Table 4 was used above and 5 is refused, so valid numbers run from 0 to 4. A negative number
    // must raise the same exception.
    EXPECT_THROW(module.ChangeActiveDistanceService(5), std::out_of_range);
    EXPECT_THROW(module.ChangeActiveDistanceService(-1), std::out_of_range);

    // The observers were declared after the module and are destroyed before it, so they are
    // detached while both sides still exist.
    module.DetachDistanceServiceObserver(views);
    module.DistanceServiceList()[3]->Detach(tableThree);
}
