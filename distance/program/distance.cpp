// The program block: creates the data modules and windows in their order,
// initialises the application module and runs the event loop. Everything is
// freed in the reverse order of creation when the loop ends.

#include "AboutForm.h"
#include "BypassSecaOptionForm.h"
#include "CustomPortListForm.h"
#include "DMApplication.h"
#include "DMLibrary.h"
#include "DMNetwork.h"
#include "DMService.h"
#include "DMSession.h"
#include "InstallationSettings.h"
#include "MainForm.h"
#include "MainFormPresenters.h"
#include "NavigationFormulaForm.h"
#include "OptionForm.h"
#include "PrintPreviewForm.h"
#include "RPHistoryForm.h"
#include "ReportForm.h"
#include "ScreenshotOnStart.h"
#include "SimpleEstimationForm.h"
#include "VesselManagerForm.h"
#include "krLog.h"
#include "mtUtilsForUI.h"
#include "vyApplication.h"

#include <memory>
#include <vector>

namespace {

// The objects the application owns, freed last first.
class TOwned
{
public:
    ~TOwned()
    {
        // The language does not fix the order in which a vector destroys its elements, so they are
        // popped one by one from the back.
        while (!FObjects.empty())
            FObjects.pop_back();
    }

    template <typename T>
    T &Create()
    {
        auto object = std::make_unique<T>();
        // The reference is taken before the pointer moves into the vector. It stays valid as the
        // vector grows, because only the pointers are moved and not the objects.
        T &created = *object;
        FObjects.push_back(std::move(object));
        return created;
    }

private:
    // Held as QObject, whose virtual destructor frees the derived object in full; T must therefore
    // derive from it.
    std::vector<std::unique_ptr<QObject>> FObjects;
};

} // namespace

int main(int argc, char *argv[])
{
    TvyApplication application(argc, argv);
    // In place before the first module is created and, after a normal run, taken out only when all
    // of them are freed.
    plat::Ui::Install(std::make_unique<TvyApplicationUi>());
    // The run command points a per-run copy of the settings at a local service.
    if (const QString settings = qEnvironmentVariable("DISTANCE_INSTALLATION"); !settings.isEmpty())
        InstallationSettings::UseFile(settings);

    int exitCode = 0;
    {
        // This scope closes before the log is stopped, so the destructors of windows and modules
        // still run with the log available.
        TOwned owned;
        TvyDMApplication &dmApplication = owned.Create<TvyDMApplication>();
        // The application module comes first because it decides whether this process goes on: a
        // second instance ends with 0 and a failed lock with 1, before any other module or window
        // exists.
        switch (dmApplication.DataModuleCreate(QCoreApplication::arguments())) {
        case TvyDMApplication::TStart::FirstInstance:
            break;
        case TvyDMApplication::TStart::SecondInstance:
            TkrLog::Stop();
            return 0;
        case TvyDMApplication::TStart::LockFailed:
            TkrLog::Stop();
            return 1;
        }
        owned.Create<TvyDMNetwork>();
        owned.Create<TvyDMLibrary>();
        owned.Create<TvyDMSession>();
        owned.Create<TvyDMService>();
        // Set before the main form is created, so that the factory is already there while the form
        // is being built.
        TvyMainForm::SetPortTablePresenterFactory(MakeMainFormPortTablePresenter);
        TvyMainForm &mainForm = owned.Create<TvyMainForm>();
        SetApplicationMainForm(&mainForm);
        owned.Create<TvyOptionForm>();
        owned.Create<TvyVesselManagerForm>();
        owned.Create<TvyNavigationFormulaForm>();
        owned.Create<TvyReportForm>();
        owned.Create<TvyPrintPreviewForm>();
        owned.Create<TvySimpleEstimationForm>();
        owned.Create<TvyBypassSecaOptionForm>();
        owned.Create<TvyAboutForm>();
        owned.Create<TvyRPHistoryForm>();
        owned.Create<TvyCustomPortListForm>();

        try {
            // A standard exception raised here goes to the application module's own handler; if
            // that returns, start-up continues with the check below.
            dmApplication.Initialize(mainForm);
        } catch (const std::exception &exception) {
            dmApplication.HandleApplicationException(&dmApplication, exception);
        }
        if (dmApplication.ShowMainForm() && !dmApplication.Finished()) {
            mainForm.show();
            ScheduleScreenshot(mainForm);
        }
        // The loop is entered even when the main window was not shown.
        exitCode = QCoreApplication::exec();
    }
    TkrLog::Stop();
    plat::Ui::Install(nullptr);
    return exitCode;
}
