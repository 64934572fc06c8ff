// The whole road as a user takes it, on the program's modules, its main
// window with the real map and the live stand-in: sign in, type two ports,
// press F9; the route is on the map with its ECA stretches and the port
// table shows the distances. The window is saved as a picture.

#include "MainwindowTestSupport.h"

#include "InstallationTestSupport.h"
#include "AtlasLayer.h"
#include "AtlasObjectSource.h"
#include "krGlobe.h"
#include "mtGlobeCountryName.h"
#include "mtNetworkOptionsModel.h"
#include "mtPTDFileUpdate.h"
#include "mtRegUtils.h"
#include "mtUtilsForUI.h"
#include "vyDistanceMapFrame.h"
#include "vyDistanceService.h"
#include "vyGlobeMapControl.h"
#include "vyPortTableDialogs.h"
#include "vyPortTableFrame.h"
#include "vyPortTableGrid.h"
#include "vyPortTablePresenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// The program's port table presenter, as the program block installs it.
class EndToEndPortTablePresenter : public IvyMainFormPortTablePresenter
{
public:
    // Takes the library and the service from their Instance() calls, so both modules must exist
    // before the presenter is made. StartProgram creates them ahead of the form.
    explicit EndToEndPortTablePresenter(TvyMainForm &AForm)
        : FPresenter(nullptr, Installed(AForm), nullptr, nullptr, &TvyDMLibrary::Instance()->mtPTDFile(),
                     *TvyDMService::Instance())
    {}
    void Refresh() override { FPresenter.Refresh(); }

private:
    // Static because it runs while FPresenter is still being initialised. It puts the entry
    // controls into the frame before the presenter receives it.
    static TvyPortTableFrame &Installed(TvyMainForm &AForm)
    {
        InstallPortTableEntry(AForm.PortTableFrame());
        return AForm.PortTableFrame();
    }
    TvyPortTablePresenter FPresenter;
};

// A layer that does not exist and one without objects both count as 0, so a count above 0 proves
// that the layer is there and filled.
int ObjectCount(const TkrGlobe &AGlobe, const char *ALayer)
{
    const TAtlasLayer *layer = AGlobe.GetLayer(QString::fromLatin1(ALayer));
    const TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    return objects ? objects->Count() : 0;
}

} // namespace

// Builds the program's modules and main window for a test and takes them down again. The modules
// are reached through shared instances, so the order in which they come and go matters.
class DistanceMapEndToEnd : public ServiceClientTest
{
public:
    static void SetUpTestSuite()
    {
        StartStandin(StandinProcess::ServiceArguments()
                     << QStringLiteral("--ports") << QStringLiteral(DISTANCE_PORTS_SOURCES) << QStringLiteral("--user")
                     << QStringLiteral("captain:harbour"));
    }

protected:
    void SetUp() override
    {
        ServiceClientTest::SetUp();
        RegWriteBool(kNetworkSharedKey, kIgnoreInternetConnectedValue, true, HKEY_CURRENT_USER);
        TmtPTDFileUpdate::UseInstalledFolder(InstallationDir());
        // The factory has to be in place before StartProgram makes the main form. Otherwise the
        // form would not get the presenter of this test.
        TvyMainForm::SetPortTablePresenterFactory(
            [](TvyMainForm &AForm) { return std::make_unique<EndToEndPortTablePresenter>(AForm); });
    }
    void TearDown() override
    {
        // The form goes first because its presenter refers to the library and the service. The
        // modules follow in the reverse order of their creation, with the application last. A
        // reset of an empty pointer does nothing, so this also works when a test stopped early.
        FForm.reset();
        FOptionForm.reset();
        FService.reset();
        FSession.reset();
        FLibrary.reset();
        FNetwork.reset();
        FApplication.reset();
        // The factory and the folder are static settings and would outlast this fixture, so both
        // are put back.
        TvyMainForm::SetPortTablePresenterFactory(nullptr);
        TmtPTDFileUpdate::UseInstalledFolder(QString());
        ServiceClientTest::TearDown();
    }
    void StartProgram()
    {
        FApplication = std::make_unique<TvyDMApplication>();
        // The start must report the first instance, otherwise no module or window is created here.
        ASSERT_EQ(FApplication->DataModuleCreate({QStringLiteral("distance")}),
                  TvyDMApplication::TStart::FirstInstance);
        FNetwork = std::make_unique<TvyDMNetwork>();
        FLibrary = std::make_unique<TvyDMLibrary>();
        FSession = std::make_unique<TvyDMSession>();
        FService = std::make_unique<TvyDMService>();
        FForm = std::make_unique<TvyMainForm>();
        // The country names table lies beside the program, which a test is not.
        if (auto *frame = dynamic_cast<TvyDistanceMapFrame *>(&FForm->Map()))
            dynamic_cast<TvyGlobeMapControl &>(frame->Globe())
                .Globe()
                .Properties()
                .CountryName()
                .SetTableFile(InstalledFile(QStringLiteral("layers/CountryNames.txt")));
        SetApplicationMainForm(FForm.get());
        FOptionForm = std::make_unique<TvyOptionForm>();
        FForm->InitializeMainWindow(*FApplication);
        // Replaces the sign-in dialog with one that clicks through by script, since a real one
        // would wait for a user. It is set after the session exists and before the test calls
        // StartSignIn.
        FSession->mtSignIn().SetDialogFactory([this](TmtSignIn &AModel, QWidget *) {
            return std::make_unique<ScriptedSignInDialog>(
                AModel,
                [](TmtSignIn &AScripted) {
                    AScripted.SignInClicked(QStringLiteral("captain"), QStringLiteral("harbour"), true, true, false);
                },
                FDialogsOpened);
        });
    }
    // Types the name into the row's name cell and takes the list's first entry.
    void TypePort(int ARow, const QString &AName)
    {
        TvyPortTableGrid &grid = FForm->PortTableFrame().Grid();
        grid.setFocus();
        // The key presses go to the focused cell, so the row's name cell is chosen first.
        grid.FocusCell(ARow, cxgcPortName);
        // The first letter goes to the grid, which opens the editor; the rest goes to the editor
        // itself. For "Rotterdam" that is "R" and then "otterdam".
        QTest::keyClick(&grid, AName.at(0).toLatin1());
        // The editor does not exist before the first key, so it can be looked up only now.
        auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(grid.model()->index(ARow, cxgcPortName)));
        ASSERT_NE(editor, nullptr) << "typing opens the name cell";
        QTest::keyClicks(editor, AName.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    TvyDistanceService &Table() const { return FService->ActiveDistanceService(); }

    std::unique_ptr<TvyDMApplication> FApplication;
    std::unique_ptr<TvyDMNetwork> FNetwork;
    std::unique_ptr<TvyDMLibrary> FLibrary;
    std::unique_ptr<TvyDMSession> FSession;
    std::unique_ptr<TvyDMService> FService;
    std::unique_ptr<TvyMainForm> FForm;
    std::unique_ptr<TvyOptionForm> FOptionForm;
    int FDialogsOpened = 0;
};

TEST_F(DistanceMapEndToEnd, RotterdamToSingaporeIsOnTheMapWithItsECAStretchesAndInTheTable)
{
    StartProgram();
    auto *frame = dynamic_cast<TvyDistanceMapFrame *>(&FForm->Map());
    ASSERT_NE(frame, nullptr) << "the main window's map is the distance map frame";
    auto &control = dynamic_cast<TvyGlobeMapControl &>(frame->Globe());
    FForm->resize(1254, 760);
    FForm->show();
    // Keys and drawing need a window that is really on the screen, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    FForm->StartSignIn(false);
    ASSERT_TRUE(FSession->IsSignedIn());

    TypePort(0, QStringLiteral("Rotterdam"));
    TypePort(1, QStringLiteral("Singapore"));
    const auto ports = Table().SelectedPortArray();
    ASSERT_EQ(ports.size(), 2u);
    // Compared in capitals, so the spelling in the port list does not matter.
    EXPECT_EQ(ports[0]->GetName().toUpper(), QStringLiteral("ROTTERDAM"));
    EXPECT_EQ(ports[1]->GetName().toUpper(), QStringLiteral("SINGAPORE"));
    EXPECT_EQ(ObjectCount(control.Globe(), "SelectedPorts"), 2) << "both ports are marked";

    // Must exist before F9 is pressed, so that a message box cannot hold up the test. The texts it
    // collects are added to the failure message.
    MsgBoxAnswerer boxes;
    QTest::keyClick(FForm.get(), Qt::Key_F9);
    QCoreApplication::processEvents();
    // The table no longer needs distances once an answer has been taken over. Stopping here keeps
    // the checks below from reading legs that are not there.
    ASSERT_FALSE(Table().NeedGetDistance())
        << Table().ResponseMessage().toStdString() << boxes.Bodies.join(u'|').toStdString();
    const auto legs = Table().DistanceDataArray();
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_GT(double(legs[0].Distance), 8000.0);
    EXPECT_GT(double(legs[0].SecaDistance), 0.0) << "the leg starts in the North Sea ECA";

    // The route and its stretches inside ECAs are on the map.
    EXPECT_GT(ObjectCount(control.Globe(), "Route"), 0);
    EXPECT_GT(ObjectCount(control.Globe(), "WayPoints"), 0);
    EXPECT_GT(ObjectCount(control.Globe(), "SECARoute"), 0) << "the ECA stretches are drawn";
    // The port table shows the leg's distance.
    const QAbstractItemModel &model = *FForm->PortTableFrame().Grid().model();
    // Row 1 shows the leg that ends there. The text is not const because the commas are removed
    // from it below.
    QString shown = model.data(model.index(1, cxgcDistance)).toString();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_GT(shown.remove(u',').toDouble(), 8000.0) << shown.toStdString();

    // Lets pending paint events run, so the picture shows the finished route.
    QCoreApplication::processEvents();
    SaveScreenshot(*FForm, QStringLiteral("distance-map-rotterdam-singapore"));
    FForm->hide();
}
