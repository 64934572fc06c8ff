// The main window's commands: its menus, toolbar and admin tools, and the
// commands that decide something themselves.

#include "MainForm.h"

#include "DMApplication.h"
#include "DMLibrary.h"
#include "DMNetwork.h"
#include "DMService.h"
#include "DMSession.h"
#include "InstallationSettings.h"
#include "MemData.h"
#include "mtError.h"
#include "mtNetworkOptions.h"
#include "mtNetworkOptionsModel.h"
#include "mtProgressbar.h"
#include "mtPTDFile.h"
#include "vyBrowser.h"
#include "vyCustomPortService.h"
#include "vyDistanceService.h"
#include "vyPortListFile.h"
#include "mtcxButton.h"
#include "vyMainFormMap.h"
#include "vyOption.h"
#include "vyPanel.h"
#include "vyPortTableFrame.h"
#include "vyPortTableTabs.h"
#include "vyRegUtils.h"

#include <QAction>
#include <QBoxLayout>
#include <QActionGroup>
#include <QActionGroup>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <cmath>
#include <random>

namespace {

// The settings this window stores itself, ConfirmZoomForWeather, PortFontSize and AlignLeft, are
// written under this one key, so reads must use it too.
QString Key()
{
    return DistanceRegistryKey();
}

TvyOption &Option()
{
    return TvyOption::GetInstance();
}

// Runs the handler as the application's exception handler would see it.
void Guarded(const std::function<void()> &AHandler)
{
    // Handlers run inside Qt signal delivery, and an exception must not travel up through the
    // event loop, so it is caught and reported here. Exceptions not derived from std::exception
    // still pass through.
    try {
        AHandler();
    } catch (const std::exception &error) {
        // Without an application object there is no central handler to call, so the message text
        // is shown directly.
        if (TvyDMApplication *application = TvyDMApplication::Instance())
            application->HandleApplicationException(nullptr, error);
        else
            ShowMessageBox(QString::fromUtf8(error.what()), 1);
    }
}

// Waits while still processing events, so the window keeps repainting. User input is processed
// too, so other commands can run before this returns, and callers must not rely on state staying
// unchanged across the call.
void Pause(int AMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // The 20 ms limit bounds each round of event handling, so the elapsed time is checked again
    // soon even when many events are queued.
    while (clock.elapsed() < AMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

// Creates a command owned by the window and registers it under its name, which is how Action()
// finds it later. The name must be unique, because a second insert under the same name replaces
// the first entry. The handler gets no checked flag, so checkable commands read their state back
// with isChecked().
QAction *TvyMainForm::AddAction(const QString &AName, const QString &ACaption, std::function<void()> AHandler,
                                bool ACheckable)
{
    auto *action = new QAction(ACaption, this);
    action->setObjectName(AName);
    action->setCheckable(ACheckable);
    // An empty handler leaves the action unconnected, because calling an empty std::function would
    // throw.
    if (AHandler)
        connect(action, &QAction::triggered, this, [AHandler] { Guarded(AHandler); });
    FActions.insert(AName, action);
    return action;
}

// Registers the command under its name like any other, so menus and the toolbar can place it, but
// gives it no handler and leaves it disabled.
QAction *TvyMainForm::AddLaterWindowAction(const QString &AName, const QString &ACaption)
{
    QAction *action = AddAction(AName, ACaption, nullptr);
    // Its window is not part of this program yet.
    action->setEnabled(false);
    return action;
}

// Ties a menu entry to an option through two functions. A click passes the new check state to the
// setter, while RefreshViewMenu calls the stored getter to bring the mark in line with the option.
// The entry belongs to the menu and is not entered in FActions, so a caller that needs Action() to
// find it must insert it.
QAction *TvyMainForm::AddViewOption(QMenu &AMenu, const QString &ACaption, std::function<bool()> AGetter,
                                    std::function<void(bool)> ASetter)
{
    auto *action = AMenu.addAction(ACaption);
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [ASetter](bool AChecked) { Guarded([&] { ASetter(AChecked); }); });
    FViewOptionGetters.insert(action, std::move(AGetter));
    return action;
}

// Builds mutually exclusive entries and hands the handler the zero-based position of the chosen
// one. The position is also kept as the entry's data and appended to the prefix for its object
// name, so the third map type becomes "bbtnMapType2". Reordering the captions therefore changes
// what the handler receives.
QActionGroup *TvyMainForm::AddRadioGroup(QMenu &AMenu, const QStringList &ACaptions, const QString &APrefix,
                                         std::function<void(int)> AHandler)
{
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < ACaptions.size(); ++i) {
        QAction *entry = AMenu.addAction(ACaptions.at(i));
        entry->setObjectName(APrefix + QString::number(i));
        entry->setCheckable(true);
        entry->setData(i);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [AHandler, i] { Guarded([&] { AHandler(i); }); });
    }
    return group;
}

// Creates the shared commands first and the menus after them, because the menus fetch commands by
// name through Action(). A command must be registered before the menu or toolbar that places it is
// built.
void TvyMainForm::CreateActions()
{
    AddAction(QStringLiteral("acSignIn"), QStringLiteral("Sign In"), [this] {
        const TvyDMSession *session = TvyDMSession::Instance();
        StartSignIn(session != nullptr && session->UseAutoSignIn());
    });
    AddAction(QStringLiteral("acSignInModal"), QStringLiteral("Sign In"), [this] { StartSignIn(false); });
    AddAction(QStringLiteral("acSignOut"), QStringLiteral("Sign Out"), [this] { SignOut(); });
    // One button stands for both: Sign In while signed out, Sign Out while signed in.
    FSignAction = AddAction(QStringLiteral("bbtnSign"), QStringLiteral("Sign In"), [this] {
        // The action's data holds the signed-in state, and unset data reads as false, meaning Sign
        // In. Triggering the named command, rather than calling its code, keeps one path for both
        // and respects its enabled state.
        Action(FSignAction->data().toBool() ? QStringLiteral("acSignOut") : QStringLiteral("acSignIn"))->trigger();
    });
    // F9 asks for a distance explicitly, so RequestDistance reports invalid ports here, whereas
    // acAutoGetDistance passes true and stays silent about them.
    AddAction(QStringLiteral("acGetDistance"), QStringLiteral("&Get Distance"), [this] {
        RequestDistance(false);
    })->setShortcut(Qt::Key_F9);
    AddAction(QStringLiteral("acAutoGetDistance"), QString(), [this] { RequestDistance(true); });
    AddLaterWindowAction(QStringLiteral("acAIS"), QStringLiteral("AIS[Beta]"));
    // Qt flips the check mark before it emits triggered, so isChecked() already gives the mode the
    // user wants. The same holds for acEditRoute.
    AddAction(
        QStringLiteral("acFreeRouteTool"), QStringLiteral("&Free Route Tool"),
        [this] { FMap->SetFreeRouteMode(Action(QStringLiteral("acFreeRouteTool"))->isChecked()); }, true);
    AddAction(
        QStringLiteral("acEditRoute"), QStringLiteral("Edit Route"),
        [this] { FMap->SetEditRouteMode(Action(QStringLiteral("acEditRoute"))->isChecked()); }, true)
        ->setToolTip(QStringLiteral("Edit Route"));
    AddAction(QStringLiteral("acZoomIn"), QStringLiteral("Zoom In"), [this] { ZoomExecute(true); });
    AddAction(QStringLiteral("acZoomOut"), QStringLiteral("Zoom Out"), [this] { ZoomExecute(false); });
    AddAction(QStringLiteral("bbtnFullExtend"), QStringLiteral("Full Extend"), [this] { FullExtend(); });
    // Both align commands are checkable but not grouped, so ApplyAlign sets the two check marks
    // itself.
    AddAction(
        QStringLiteral("acAlignLeft"), QStringLiteral("Align Left"), [this] { ApplyAlign(true); }, true)
        ->setToolTip(QStringLiteral("Align to left"));
    AddAction(
        QStringLiteral("acAlignRight"), QStringLiteral("Align Right"), [this] { ApplyAlign(false); }, true)
        ->setToolTip(QStringLiteral("Align to right"));
    AddLaterWindowAction(QStringLiteral("acAntiPiracy"), QStringLiteral("Anti Piracy"))
        ->setToolTip(QStringLiteral("Anti Piracy Route"));
    AddLaterWindowAction(QStringLiteral("acBunkerInfo"), QStringLiteral("Bunker Info"));
    AddLaterWindowAction(QStringLiteral("acVesselManager"), QStringLiteral("Vessel Manager"));
    AddLaterWindowAction(QStringLiteral("acCustomPort"), QStringLiteral("Custom Ports"))
        ->setToolTip(QStringLiteral("Custom Port Manager"));
    AddAction(QStringLiteral("acHelp"), QStringLiteral("Help"), [] {
        if (TvyDMLibrary *library = TvyDMLibrary::Instance())
            library->vyBrowser().OpenHelpPage();
    })->setShortcut(Qt::Key_F1);
    AddLaterWindowAction(QStringLiteral("acAbout"), QStringLiteral("&About"));

    CreateFileMenu();
    CreateViewMenu();
    CreateActionsMenu();
    CreateToolsMenu();
    CreateHelpMenu();
    // The toolbar comes last because it reuses the send and print commands registered by the File
    // menu and two submenus owned by the View menu.
    CreateToolBar();
}

void TvyMainForm::CreateFileMenu()
{
    FFileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    FFileMenu->setObjectName(QStringLiteral("FileMenu"));
    FFileMenu->addAction(FSignAction);
    FFileMenu->addSeparator();
    FFileMenu->addAction(
        AddAction(QStringLiteral("acSavePortList"), QStringLiteral("Save Port List"), [this] { SavePortList(); }));
    FFileMenu->addAction(
        AddAction(QStringLiteral("acLoadPortList"), QStringLiteral("Load Port List"), [this] { LoadPortList(); }));
    FFileMenu->addSeparator();
    FFileMenu->addAction(AddLaterWindowAction(QStringLiteral("acSendEmail"),
                                              QStringLiteral("Send to E-mail Recipient (as Attachment)...")));
    FFileMenu->addSeparator();
    QMenu *exportMenu = FFileMenu->addMenu(QStringLiteral("&Export..."));
    exportMenu->addAction(AddLaterWindowAction(QStringLiteral("acExportPdf"), QStringLiteral("&PDF")));
    exportMenu->addAction(AddLaterWindowAction(QStringLiteral("acExportImage"), QStringLiteral("&Image File")));
    exportMenu->addAction(AddLaterWindowAction(QStringLiteral("acExportExcel"), QStringLiteral("&Excel File")));
    FFileMenu->addSeparator();
    FFileMenu->addAction(AddLaterWindowAction(QStringLiteral("acPrintPreview"), QStringLiteral("Print Pre&view")));
    QAction *print = AddLaterWindowAction(QStringLiteral("acPrint"), QStringLiteral("&Print..."));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    FFileMenu->addAction(print);
    FFileMenu->addSeparator();
    FFileMenu->addAction(AddAction(QStringLiteral("acExit"), QStringLiteral("E&xit"), [this] { close(); }));
}

void TvyMainForm::CreateViewMenu()
{
    FViewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    FViewMenu->setObjectName(QStringLiteral("ViewMenu"));
    QMenu *mapType = FViewMenu->addMenu(QStringLiteral("&Map Type"));
    // The positions are 0 spherical, 1 cartesian and 2 Mercator. RefreshViewMenu lists the
    // projection class names in the same order, so both places must change together.
    FMapTypeGroup = AddRadioGroup(
        *mapType, {QStringLiteral("&Spherical"), QStringLiteral("&Cartesian"), QStringLiteral("&Mercator")},
        QStringLiteral("bbtnMapType"), [this](int AIndex) {
            // Spherical may need the user's consent while weather is loaded, so it goes through
            // SelectSpherical instead of being applied directly.
            if (AIndex == 0)
                return SelectSpherical();
            Option().ApplyProjectionClass(AIndex == 1 ? QStringLiteral("TCartesianPrj")
                                                      : QStringLiteral("TMercatorPrj"));
        });
    QMenu *skin = FViewMenu->addMenu(QStringLiteral("Map &Skin..."));
    // CreateToolBar looks this submenu up by its object name, so a rename must be made in both
    // places.
    skin->setObjectName(QStringLiteral("MapSkinMenu"));
    // The chosen position is cast straight to TmtMapSkin, and RefreshViewMenu compares the data
    // with the enum value, so the captions must stay in enum order.
    FMapSkinGroup =
        AddRadioGroup(*skin,
                      {QStringLiteral("&Original"), QStringLiteral("&Sky Blue"), QStringLiteral("Sk&y Blue2"),
                       QStringLiteral("&Khaki"), QStringLiteral("&Black"), QStringLiteral("&Load Line Zone")},
                      QStringLiteral("bbtnMapSkin"), [](int AIndex) { Option().ApplyMapSkin(TmtMapSkin(AIndex)); });
    FViewMenu->addSeparator();
    QAction *fullMap = FViewMenu->addAction(QStringLiteral("&Full Map"));
    fullMap->setObjectName(QStringLiteral("bbtnFullMap"));
    fullMap->setCheckable(true);
    fullMap->setShortcut(Qt::Key_F11);
    // This entry is made by the menu and not by AddAction, so it has to be registered by hand for
    // Action() to find it.
    FActions.insert(fullMap->objectName(), fullMap);
    connect(fullMap, &QAction::triggered, this, [this](bool AChecked) { SetFullMap(AChecked); });
    FViewMenu->addSeparator();
    // The lambdas below outlive this function, so they copy this pointer and reach the shared
    // options object through it.
    TvyOption *o = &Option();
    // Pairs a getter with its setter as member pointers, so one line describes a whole menu entry.
    // The two must concern the same option, or the mark would show a different setting from the
    // one a click changes.
    const auto option = [this, o](QMenu &AMenu, const char *ACaption, bool (TvyOption::*AGet)() const,
                                  void (TvyOption::*ASet)(bool)) {
        return AddViewOption(
            AMenu, QString::fromUtf8(ACaption), [o, AGet] { return (o->*AGet)(); },
            [o, ASet](bool AValue) { (o->*ASet)(AValue); });
    };
    option(*FViewMenu, "&Graticule", &TvyOption::ShowGraticule, &TvyOption::ApplyShowGraticule);
    option(*FViewMenu, "&Night Shadow", &TvyOption::ShowNightShadow, &TvyOption::ApplyShowNightShadow);
    FViewMenu->addSeparator();
    option(*FViewMenu, "&Country Names", &TvyOption::ShowCountryNames, &TvyOption::ApplyShowCountryNames);
    option(*FViewMenu, "&Ocean Depth", &TvyOption::ShowOceanDepth, &TvyOption::ApplyShowOceanDepth);
    option(*FViewMenu, "The Seas", &TvyOption::ShowTheSeas, &TvyOption::ApplyShowTheSeas);
    FViewMenu->addSeparator();
    option(*FViewMenu, "Typhoon", &TvyOption::ShowTyphoon, &TvyOption::ApplyShowTyphoon);
    option(*FViewMenu, "Sea Ice", &TvyOption::ShowIceLine, &TvyOption::ApplyShowIceLine);
    FViewMenu->addSeparator();
    option(*FViewMenu, "&Ports", &TvyOption::ShowPorts, &TvyOption::ApplyShowPorts);
    option(*FViewMenu, "Por&t Names", &TvyOption::ShowPortNames, &TvyOption::ApplyShowPortNames);
    QMenu *fontSize = FViewMenu->addMenu(QStringLiteral("Port Font Size"));
    fontSize->setObjectName(QStringLiteral("PortFontSizeMenu"));
    // The sizes are the three values ApplyPortFontSize can snap to. It compares them with the
    // entries' data, so a size outside 10, 13 and 15 would never be shown as checked.
    const std::pair<const char *, int> sizes[] = {{"Small", 10}, {"Medium", 13}, {"Large", 15}};
    for (const auto &[caption, size] : sizes) {
        QAction *entry = fontSize->addAction(QString::fromLatin1(caption));
        entry->setCheckable(true);
        entry->setData(size);
        // The capture is written as size = size because a structured binding cannot be captured by
        // its plain name before C++20.
        connect(entry, &QAction::triggered, this, [this, size = size] {
            TmtProgressBar progress;
            progress.Title = QStringLiteral("Map Loading..");
            progress.Show(this);
            ApplyPortFontSize(size);
            // The bar is set to full and held for half a second so that the finished state can be
            // seen before it is hidden.
            progress.SetPosition(progress.Max);
            Pause(500);
            progress.Hide();
        });
        FPortFontSizeActions.append(entry);
    }
    FViewMenu->addSeparator();
    option(*FViewMenu, "Selected Port Names", &TvyOption::ShowSelectedPortNames,
           &TvyOption::ApplyShowSelectedPortNames);
    FViewMenu->addSeparator();
    option(*FViewMenu, "JWLA032", &TvyOption::ShowJWCArea, &TvyOption::ApplyShowJWCArea);
    FViewMenu->addSeparator();
    QMenu *itf = FViewMenu->addMenu(QStringLiteral("ITF / IBF"));
    option(*itf, "HRA", &TvyOption::ShowHRAArea, &TvyOption::ApplyShowHRAArea);
    option(*itf, "ERZ", &TvyOption::ShowERZArea, &TvyOption::ApplyShowERZArea);
    option(*itf, "WOA", &TvyOption::ShowWOAArea, &TvyOption::ApplyShowWOAArea);
    QMenu *inlIwl = FViewMenu->addMenu(QStringLiteral("INL / IWL"));
    // The position is cast to TvyeINLIWLType, so None, INL and IWL must keep the enum's values 0,
    // 1 and 2.
    FInlIwlGroup = AddRadioGroup(*inlIwl, {QStringLiteral("None"), QStringLiteral("INL"), QStringLiteral("IWL")},
                                 QStringLiteral("bbtnInlIwl"),
                                 [](int AIndex) { Option().ApplyViewINLIWL(TvyeINLIWLType(AIndex)); });
    option(*FViewMenu, "Polar Code", &TvyOption::ShowPolarCode, &TvyOption::ApplyShowPolarCode);
    option(*FViewMenu, "(S)ECA", &TvyOption::ShowSECAArea, &TvyOption::ApplyShowSECAArea);
    // Switching Local ECA off also switches off the China Territorial Waters option, which depends
    // on it. Switching it on again does not restore that option, so the user has to choose it
    // anew.
    QAction *localEca = AddViewOption(
        *FViewMenu, QStringLiteral("Local ECA"), [o] { return o->ShowLocalECAArea(); },
        [o](bool AValue) {
            o->ApplyShowLocalECAArea(AValue);
            if (!AValue)
                o->ApplyShowChinaLocalECA(false);
        });
    // RefreshViewMenu finds this entry and the China entry by their object names to enable one
    // according to the other.
    localEca->setObjectName(QStringLiteral("bbtnLocalECA"));
    option(*FViewMenu, "China Territorial Waters", &TvyOption::ShowChinaLocalECA, &TvyOption::ApplyShowChinaLocalECA)
        ->setObjectName(QStringLiteral("bbtnChinaLocalECA"));
    FViewMenu->addSeparator();
    option(*FViewMenu, "Routing Po&ints", &TvyOption::ShowRoutingPoints, &TvyOption::ApplyShowRoutingPoints);
    option(*FViewMenu, "Routing Poin&t Names", &TvyOption::ShowRoutingPointName, &TvyOption::ApplyShowRoutingPointName);
    FViewMenu->addSeparator();
    QAction *all =
        option(*FViewMenu, "All Routing Points", &TvyOption::ShowAllRoutingPoints, &TvyOption::SetShowAllRoutingPoints);
    all->setObjectName(QStringLiteral("bbtnAllRoutingPoints"));
    // RefreshAdminTools reaches this entry through Action() to hide it outside admin mode, so it
    // needs registering here.
    FActions.insert(all->objectName(), all);
}

void TvyMainForm::CreateActionsMenu()
{
    FActionsMenu = menuBar()->addMenu(QStringLiteral("&Actions"));
    FActionsMenu->addAction(Action(QStringLiteral("acGetDistance")));
    const struct
    {
        const char *Name;
        const char *Caption;
    } rows[] = {{"Clear", "&Clear"},
                {"MoveUp", "Move &Up Row"},
                {"MoveDown", "Move &Down Row"},
                {"Insert", "&Insert Row"},
                {"Remove", "&Remove Row"}};
    for (const auto &row : rows) {
        const QString command = QString::fromLatin1(row.Name);
        // The row name serves twice: "MoveUp" becomes the action name "bbtnMoveUp", which
        // SetFullMap uses to disable it, and is passed bare to RunTableRowCommand, which compares
        // it as text.
        QAction *action = AddAction(QStringLiteral("bbtn") + command, QString::fromLatin1(row.Caption),
                                    [this, command] { RunTableRowCommand(command); });
        if (command == QLatin1String("Clear"))
            action->setShortcut(Qt::Key_F10);
        FActionsMenu->addAction(action);
    }
}

void TvyMainForm::CreateToolsMenu()
{
    FToolsMenu = menuBar()->addMenu(QStringLiteral("&Tools"));
    FToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
    FToolsMenu->addAction(Action(QStringLiteral("acFreeRouteTool")));
    FToolsMenu->addSeparator();
    QMenu *antiPiracy = FToolsMenu->addMenu(QStringLiteral("Anti Piracy Route"));
    // A new QActionGroup is exclusive by default, so at most one route type is checked by
    // clicking.
    FAntiPiracyGroup = new QActionGroup(this);
    // The numbers are the type codes passed to the table, and they do not follow the menu order:
    // the fourth entry, JWLA016, sends 5 and the seventh, JWLA025, sends 4. AddRadioGroup would
    // send the position instead, so the entries are built here by hand.
    const std::pair<const char *, int> routes[] = {{"The shortest route", 1},
                                                   {"250NM outer route form Somalia east coast", 2},
                                                   {"600NM outer route form Somalia east coast", 3},
                                                   {"JWLA016 (16nd Dec 2010)", 5},
                                                   {"JWLA021 Up to Mumbai", 6},
                                                   {"JWLA021 Max Avoid Route", 7},
                                                   {"JWLA025 (21st Sep 2020)", 4},
                                                   {"JWLA032 (18th Dec 2023)", 9}};
    for (const auto &[caption, type] : routes) {
        QAction *entry = antiPiracy->addAction(QString::fromLatin1(caption));
        entry->setCheckable(true);
        entry->setData(type);
        FAntiPiracyGroup->addAction(entry);
        connect(entry, &QAction::triggered, this,
                [this, type = type] { Guarded([&] { ChangeAntiPiracyType(std::uint8_t(type)); }); });
    }
    FToolsMenu->addSeparator();
    FToolsMenu->addMenu(QStringLiteral("Vessel"))->addAction(Action(QStringLiteral("acVesselManager")));
    FToolsMenu->addSeparator();
    FToolsMenu->addAction(Action(QStringLiteral("acCustomPort")));
    FToolsMenu->addSeparator();
    FToolsMenu->addAction(AddLaterWindowAction(QStringLiteral("bbtPortUpdate"), QStringLiteral("Port Update")));
    FToolsMenu->addSeparator();
    FToolsMenu->addAction(AddLaterWindowAction(QStringLiteral("acOptions"), QStringLiteral("&Options")));
}

void TvyMainForm::CreateHelpMenu()
{
    FHelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    FHelpMenu->addAction(Action(QStringLiteral("acHelp")));
    FHelpMenu->addSeparator();
    FHelpMenu->addAction(
        AddLaterWindowAction(QStringLiteral("acSECAPortList"), QStringLiteral("(S)ECA and Ports List")));
    // Adds a separator and an entry that opens one browser page. The member pointer is captured by
    // value because the handler runs long after this function has returned, and the library is
    // looked up at click time, with nothing opened if there is none.
    const auto page = [this](const char *AName, const char *ACaption, bool (TvyBrowser::*AOpen)()) {
        FHelpMenu->addSeparator();
        FHelpMenu->addAction(AddAction(QString::fromLatin1(AName), QString::fromLatin1(ACaption), [AOpen] {
            if (TvyDMLibrary *library = TvyDMLibrary::Instance())
                (library->vyBrowser().*AOpen)();
        }));
    };
    page("bbtnMyAccount", "&My Account", &TvyBrowser::OpenMyAccountPage);
    FHelpMenu->addSeparator();
    FHelpMenu->addAction(AddAction(QStringLiteral("bbtnCheckForUpdates"), QStringLiteral("Chec&k for Updates"), [] {
        if (TvyDMLibrary *library = TvyDMLibrary::Instance())
            library->CheckForUpdate(true);
    }));
    page("bbtnFAQ", "FAQ", &TvyBrowser::OpenFAQPage);
    page("bbtnContactUs", "&Contact Us", &TvyBrowser::OpenContactUsPage);
    page("bbtnHomepage", "Go to &Homepage", &TvyBrowser::OpenHalvexHomePage);
    FHelpMenu->addSeparator();
    FHelpMenu->addAction(Action(QStringLiteral("acAbout")));
}

void TvyMainForm::CreateToolBar()
{
    FToolBar = addToolBar(QStringLiteral("ToolButton"));
    FToolBar->setObjectName(QStringLiteral("ToolButton"));
    FToolBar->setMovable(false);
    FToolBar->setFloatable(false);
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // These three were registered while the File menu was built, so the toolbar shows the same
    // actions, and enabling or disabling one affects both places.
    const QStringList items = {QStringLiteral("acSendEmail"), QStringLiteral("acPrintPreview"),
                               QStringLiteral("acPrint")};
    for (const QString &name : items) {
        FToolBar->addSeparator();
        FToolBar->addAction(Action(name));
    }
    FToolBar->addSeparator();
    auto *skin = new QToolButton(FToolBar);
    skin->setText(QStringLiteral("&Map Skin"));
    // The button shares the View menu's own submenu instead of a copy. QToolButton does not take
    // ownership of it, and its check marks are the same in both places.
    skin->setMenu(FViewMenu->findChild<QMenu *>(QStringLiteral("MapSkinMenu")));
    // The button has no command of its own, so a press must open the menu at once.
    skin->setPopupMode(QToolButton::InstantPopup);
    FToolBar->addWidget(skin);
    FToolBar->addSeparator();
    auto *fontSize = new QToolButton(FToolBar);
    fontSize->setText(QStringLiteral("Port Font Size"));
    fontSize->setMenu(FViewMenu->findChild<QMenu *>(QStringLiteral("PortFontSizeMenu")));
    fontSize->setPopupMode(QToolButton::InstantPopup);
    FToolBar->addWidget(fontSize);
    // Order here is order on the toolbar. Names must match registered actions exactly, apart from
    // a leading "-".
    const QStringList rest = {
        QStringLiteral("acZoomIn"),     QStringLiteral("-acZoomOut"),      QStringLiteral("-bbtnFullExtend"),
        QStringLiteral("acAntiPiracy"), QStringLiteral("acEditRoute"),     QStringLiteral("-acFreeRouteTool"),
        QStringLiteral("acBunkerInfo"), QStringLiteral("acVesselManager"), QStringLiteral("acCustomPort"),
        QStringLiteral("acAlignLeft"),  QStringLiteral("-acAlignRight"),   QStringLiteral("acHelp"),
        QStringLiteral("bbtnSign")};
    for (const QString &item : rest) {
        // A leading "-" joins the item to the one before it.
        if (!item.startsWith(QLatin1Char('-')))
            FToolBar->addSeparator();
        // The marker is stripped before the lookup, so "-acZoomOut" is found as "acZoomOut" and
        // sits next to acZoomIn without a separator.
        FToolBar->addAction(Action(item.startsWith(QLatin1Char('-')) ? item.mid(1) : item));
    }
    FToolBar->addSeparator();
    FAdminMenu = new QMenu(QStringLiteral("Admin Tools"), this);
    FAdminMenu->addAction(AddAction(QStringLiteral("bbtnLoadCoordsFile"), QStringLiteral("Load Coordinates File"),
                                    [this] { LoadCoordinatesFileCommand(); }));
    QMenu *server = FAdminMenu->addMenu(QStringLiteral("Choose Server"));
    // The list ends up with six entries, 0 to 5, and the mapping below and the one in
    // RefreshAdminTools depend on that count and order.
    QStringList servers = {QStringLiteral("Service Server")};
    for (int i = 1; i <= 4; ++i)
        servers << QStringLiteral("Test Server%1 (%2)").arg(i).arg(InstallationSettings::TestServerAddress(i));
    servers << QStringLiteral("User Define Server");
    // The menu order differs from the stored server number, where 1 means user-defined. Entry 0
    // stays 0, entries 1 to 4 become 2 to 5, and entry 5 becomes 1; Test Server2 at entry 2 is
    // thus stored as 3. RefreshAdminTools holds the inverse and must be changed with it.
    FServerGroup = AddRadioGroup(*server, servers, QStringLiteral("bbtnServer"), [this](int AIndex) {
        // Entries: Service Server, Test Server1..4, User Define Server.
        ChooseServer(AIndex == 0 ? 0 : AIndex == 5 ? 1 : AIndex + 1);
    });
    FIP = new QLineEdit(this);
    FIP->setObjectName(QStringLiteral("beiIP"));
    FIP->setPlaceholderText(QStringLiteral("IP"));
    auto *ip = new QWidgetAction(this);
    // The widget action takes ownership of the edit field, so FIP lives as long as that action
    // does.
    ip->setDefaultWidget(FIP);
    FAdminMenu->addAction(ip);
    // textEdited fires for typing but not for setText, so RefreshAdminTools can fill the field
    // without writing the address back. While the user types, each edit stores the trimmed text
    // and then has the network set its connector again.
    connect(FIP, &QLineEdit::textEdited, this, [](const QString &AText) {
        if (ImtNetworkOptions *options = Option().NetworkOptions())
            options->Model().SetUserDefineIP(AText.trimmed());
        if (TvyDMNetwork *network = TvyDMNetwork::Instance())
            network->SetConnectorSettings();
    });
    FAdminToolsAction = FToolBar->addAction(QStringLiteral("Admin Tools"));
    FAdminToolsAction->setMenu(FAdminMenu);
    // An action added to a toolbar is represented by a tool button, and that button has to be
    // fetched to make the menu open on a plain click. The checked cast skips the step if the
    // widget is of another kind.
    if (auto *button = qobject_cast<QToolButton *>(FToolBar->widgetForAction(FAdminToolsAction)))
        button->setPopupMode(QToolButton::InstantPopup);
}

// Copies the current options into the check marks and enabled states of the View menu. setChecked
// does not emit triggered, so no setter runs and no option changes while the menu is being
// refreshed.
void TvyMainForm::RefreshViewMenu()
{
    const TvyOption &option = Option();
    // Indexed by the entry's data, so this order must match the map type captions in
    // CreateViewMenu.
    const QStringList classes = {QStringLiteral("TSphericalPrj"), QStringLiteral("TCartesianPrj"),
                                 QStringLiteral("TMercatorPrj")};
    for (QAction *entry : FMapTypeGroup->actions())
        entry->setChecked(classes.value(entry->data().toInt()) == option.ProjectionClass());
    for (QAction *entry : FMapSkinGroup->actions())
        entry->setChecked(entry->data().toInt() == int(option.MapSkin()));
    // The spherical projection cannot be chosen while the Load Line Zone skin is active.
    FMapTypeGroup->actions().at(0)->setEnabled(option.MapSkin() != msLoadLineZone);
    for (auto it = FViewOptionGetters.cbegin(); it != FViewOptionGetters.cend(); ++it)
        it.key()->setChecked(it.value()());
    // This must follow the getter loop, because it reads the Local ECA mark that the loop has just
    // updated. Local ECA off greys out the China entry, matching the setter that switches both
    // off.
    const QAction *localEca = FViewMenu->findChild<QAction *>(QStringLiteral("bbtnLocalECA"));
    for (QAction *entry : FViewOptionGetters.keys())
        if (entry->objectName() == QLatin1String("bbtnChinaLocalECA"))
            entry->setEnabled(localEca == nullptr || localEca->isChecked());
    for (QAction *entry : FInlIwlGroup->actions())
        entry->setChecked(entry->data().toInt() == int(option.ViewINLIWL()));
}

// Shows or hides the admin menu and the All Routing Points entry together. Outside admin mode it
// stops there and leaves the server entries and the address field as they are.
void TvyMainForm::RefreshAdminTools()
{
    ShowServerType();
    const bool admin = Option().AdminMode();
    FAdminToolsAction->setVisible(admin);
    Action(QStringLiteral("bbtnAllRoutingPoints"))->setVisible(admin);
    if (!admin)
        return;
    if (ImtNetworkOptions *options = Option().NetworkOptions()) {
        const int server = int(options->Model().ServiceServer());
        // Turns the stored server number back into a menu position, the inverse of the mapping in
        // CreateToolBar: 0 gives 0, 1 gives 5, and 3 gives 2, which is Test Server2.
        const int entry = server == 0 ? 0 : server == 1 ? 5 : server - 1;
        // The bound keeps an unexpected stored number within the six entries, since at() requires
        // a valid index. Checking the entry this way does not call ChooseServer.
        FServerGroup->actions().at(qBound(0, entry, 5))->setChecked(true);
        FIP->setText(options->Model().UserDefineIP());
    }
}

// Puts the chosen server's caption in the status bar in admin mode and clears the panel otherwise.
// The "&" is removed because it marks a shortcut letter in menus but would appear as a plain
// character here.
void TvyMainForm::ShowServerType()
{
    const QAction *chosen = FServerGroup->checkedAction();
    FStatusPanels[5]->setText(
        Option().AdminMode() && chosen != nullptr ? QString(chosen->text()).remove(QLatin1Char('&')) : QString());
}

// Takes the stored server number, not the menu position: 0 is the service server, 1 the
// user-defined one and 2 to 5 the test servers. Without network options nothing changes.
void TvyMainForm::ChooseServer(int AServer)
{
    ImtNetworkOptions *options = Option().NetworkOptions();
    if (options == nullptr)
        return;
    int server = AServer;
    if (server == 1) {
        const QString ip = FIP->text().trimmed();
        // A user-defined server needs an address. When the field is blank, the choice falls back
        // to server 0 and the menu mark moves with it; setChecked does not emit triggered, so this
        // function is not entered again.
        if (ip.isEmpty()) {
            ShowMessageBox(QStringLiteral("Set IP first."), 2);
            FServerGroup->actions().at(0)->setChecked(true);
            server = 0;
        } else {
            options->Model().SetUserDefineIP(ip);
        }
    }
    // The address and the server type are both in the model before the network is asked to set its
    // connector, so it does not run against a half-made change.
    options->Model().SetServiceServer(TmtNetworkType(server));
    if (TvyDMNetwork *network = TvyDMNetwork::Instance())
        network->SetConnectorSettings();
    ShowServerType();
}

// Returns true if the user is signed in, offering the sign-in first when they are not. Commands
// call it before doing their work and give up quietly on false.
bool TvyMainForm::RequireSignIn()
{
    const TvyDMSession *session = TvyDMSession::Instance();
    if (session != nullptr && session->IsSignedIn())
        return true;
    StartSignIn(false);
    // The state is read again because the sign-in may have been cancelled or failed. This sees a
    // success only if StartSignIn has finished signing in by the time it returns. With no session
    // object the answer is false.
    return session != nullptr && session->IsSignedIn();
}

// Runs the distance calculation on the active table. AAutomatic marks requests the user did not
// make directly, such as a change of route type, and decides which errors are kept quiet.
void TvyMainForm::RequestDistance(bool AAutomatic)
{
    if (!RequireSignIn())
        return;
    // Ship net mode is left before calculating, in the layout as well as in the option, so the two
    // agree. This happens even when there turns out to be no active table.
    SetShipNetLayout(false);
    FPortPanelControls->SaveRouteButton().setEnabled(false);
    Option().SetIsShipNet(false);
    TvyDistanceService *table = ActiveTable();
    if (table == nullptr)
        return;
    try {
        table->GetDistance(AAutomatic, mtbpsNon);
    } catch (const std::exception &error) {
        // Errors are told apart by their text, so these strings must stay identical to the ones
        // thrown by the calculation. Too few ports is ignored in both modes, while invalid ports
        // are ignored only for automatic requests.
        const QString message = QString::fromUtf8(error.what());
        if (message == QLatin1String("Input more than 2 ports."))
            return;
        if (AAutomatic && message == QLatin1String("Cannot execute \"GetDistance\" with invalid ports."))
            return;
        // Rethrows the original exception with its type intact, so that Guarded can report it when
        // the request came from a command.
        throw;
    }
}

// The new type is set on the table before the distance is requested, so the calculation uses it.
// The type stays changed even if the user then declines to sign in.
void TvyMainForm::ChangeAntiPiracyType(std::uint8_t AType)
{
    if (TvyDistanceService *table = ActiveTable())
        table->ChangeAntiPiracyType(AType);
    RequestDistance(true);
}

// Acts on the focused row, which is read once before the table changes. Clear ignores the row, and
// moving row 3 up passes 3 and 2. A command name that matches none of these does nothing.
void TvyMainForm::RunTableRowCommand(const QString &ACommand)
{
    TvyDistanceService *table = ActiveTable();
    if (table == nullptr)
        return;
    const int row = FPortTableFrame->FocusedRecordIndex();
    if (ACommand == QLatin1String("Clear"))
        table->Clear();
    else if (ACommand == QLatin1String("MoveUp"))
        table->MovePortItem(row, row - 1);
    else if (ACommand == QLatin1String("MoveDown"))
        table->MovePortItem(row, row + 1);
    else if (ACommand == QLatin1String("Insert"))
        table->InsertPortItem(row);
    else if (ACommand == QLatin1String("Remove"))
        table->RemovePortItem(row);
}

void TvyMainForm::SavePortList()
{
    if (!RequireSignIn())
        return;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Port List"), QString(),
                                                QStringLiteral("Port List File (*.PPL)"));
    if (path.isEmpty())
        return;
    // Adds the extension when the typed name lacks it, ignoring case: "trip" becomes "trip.PPL",
    // while "trip.ppl" is left alone.
    if (!path.endsWith(QLatin1String(".PPL"), Qt::CaseInsensitive))
        path += QStringLiteral(".PPL");
    ActiveTable()->SavePortList(path, *mdPortList);
    ShowInformationBox(QStringLiteral("Completed."), this);
}

void TvyMainForm::LoadPortList()
{
    if (!RequireSignIn())
        return;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Load Port List"), QString(),
                                                      QStringLiteral("Port List File (*.PPL *.PLT)"));
    if (path.isEmpty())
        return;
    // The custom ports are passed along with the standard port list, so a saved list can refer to
    // either kind.
    ActiveTable()->LoadPortList(path, *mdPortList, TvyDMService::Instance()->CustomPortService().CustomPortArray());
}

bool TvyMainForm::ConfirmWeatherClear()
{
    // A stored true means the user asked not to be questioned again. This path returns without
    // clearing the weather, so callers must do that themselves.
    if (TvyRegUtils::GetBoolean(QStringLiteral("ConfirmZoomForWeather"), false, Key()))
        return true;
    TmtMsgBox box(this);
    box.SetImgType(itInformation);
    box.MessageStr().BodyStr = QStringList{
        QStringLiteral("Once select \"Zoom in / Out\",  weather will be cleared.\r\nDo you wish to continue?")};
    // Buttons are numbered from 1, and the count is set before their captions and results.
    box.ButtonOption().SetButtonCnt(2);
    box.ButtonOption().SetCaption(1, QStringLiteral("Ok"));
    box.ButtonOption().SetModalResult(1, mrOk);
    box.ButtonOption().SetCaption(2, QStringLiteral("Cancel"));
    box.ButtonOption().SetModalResult(2, mrCancel);
    box.DoNotShowAgainOption().SetEnabled(true);
    // Anything other than Ok counts as a refusal, so closing the box leaves the weather in place.
    const bool ok = box.ShowModal() == mrOk;
    if (ok)
        FMap->ClearWeather();
    TvyRegUtils::SetBoolean(QStringLiteral("ConfirmZoomForWeather"), box.DoNotShowAgainOption().Checked(), Key());
    return ok;
}

void TvyMainForm::ZoomExecute(bool AZoomIn)
{
    // The question is asked only when weather is loaded, and a refusal stops the zoom before
    // anything has changed.
    if (FMap->WeatherLoaded() && !ConfirmWeatherClear())
        return;
    // Still needed after a confirmation, because ConfirmWeatherClear skips the clearing when its
    // question has been turned off.
    FMap->ClearWeather();
    FMapPortTable->SetExStyle(0x00010000);
    if (AZoomIn)
        FMap->ZoomIn();
    else
        FMap->ZoomOut();
    // Read after the zoom so that the display shows the new altitude.
    ShowAltitude(FMap->Altitude());
}

// Follows the same rule as ZoomExecute: loaded weather needs consent, and it is cleared here
// because the confirmation may have returned without doing so.
void TvyMainForm::FullExtend()
{
    if (FMap->WeatherLoaded() && !ConfirmWeatherClear())
        return;
    FMap->ClearWeather();
    FMap->ZoomOutToFullExtend();
}

void TvyMainForm::SelectSpherical()
{
    QAction *spherical = FMapTypeGroup->actions().at(0);
    // Starts as true so that the change goes ahead without a question when no weather is loaded.
    bool yes = true;
    if (FMap->WeatherLoaded())
        yes =
            AskYesNo(QStringLiteral("Weather service does not support Spherical map type.\r\nDo you wish to continue?"),
                     3, ftYes, nullptr);
    // The click has already moved the mark to Spherical although the projection has not changed,
    // so the marks are restored from the options.
    if (!yes) {
        RefreshViewMenu();
        spherical->setChecked(false);
        return;
    }
    Option().ApplyProjectionClass(QStringLiteral("TSphericalPrj"));
}

// Snaps a size to one of the three menu sizes and applies it: up to 12 gives 10, 13 and 14 give
// 13, and anything above gives 15. A value of 12 therefore shows Small and 14 shows Medium.
void TvyMainForm::ApplyPortFontSize(int AValue)
{
    const int snapped = AValue <= 12 ? 10 : AValue > 14 ? 15 : 13;
    FMap->SetPortFontSize(snapped);
    // These entries belong to no action group, so the others are unchecked here. It also restores
    // the mark when the current size is clicked again, since that click has just switched it off.
    for (QAction *entry : FPortFontSizeActions)
        entry->setChecked(entry->data().toInt() == snapped);
    // The value is stored as given, not snapped, so whoever reads it back should pass it through
    // this function again.
    TvyRegUtils::SetInteger(QStringLiteral("PortFontSize"), AValue, Key());
}

void TvyMainForm::ApplyAlign(bool ALeft)
{
    // Clicking the side already in use would switch its mark off, so both marks are set from the
    // argument instead of trusting the click.
    Action(QStringLiteral("acAlignLeft"))->setChecked(ALeft);
    Action(QStringLiteral("acAlignRight"))->setChecked(!ALeft);
    TvyRegUtils::SetBoolean(QStringLiteral("AlignLeft"), ALeft, Key());
    // Relies on the second item of the central layout being the box that holds the map and the
    // side panels. If it is another kind of layout, the choice is still saved but nothing moves.
    auto *middle = qobject_cast<QBoxLayout *>(centralWidget()->layout()->itemAt(1)->layout());
    if (middle == nullptr)
        return;
    // addWidget appends at the end, so the three widgets are taken out and put back in the wanted
    // order. removeWidget detaches them from the layout without deleting them.
    middle->removeWidget(FSideInfoFrame);
    middle->removeWidget(FRightMargin);
    middle->removeWidget(FMapPortTable);
    if (ALeft) {
        middle->addWidget(FRightMargin);
        middle->addWidget(FSideInfoFrame);
        // The stretch of 1 gives the spare width to the map and table panel in both arrangements;
        // the side panel and margin get none.
        middle->addWidget(FMapPortTable, 1);
    } else {
        middle->addWidget(FMapPortTable, 1);
        middle->addWidget(FSideInfoFrame);
        middle->addWidget(FRightMargin);
    }
}

// Hides the port table and side panels for a full map, or brings them back. Commands that work on
// the focused row are disabled while the table is hidden, whereas Clear, which needs no row, stays
// available.
void TvyMainForm::SetFullMap(bool AFullMap)
{
    FMapPortTable->SetExStyle(TvyPanel::kCompositedStyle);
    const bool visible = !AFullMap;
    FPortTable->setVisible(visible);
    FSideInfoFrame->setVisible(visible);
    FRightMargin->setVisible(visible);
    FPortPanelControls->SimpleEstimationButton().setVisible(visible);
    for (const char *name : {"bbtnMoveUp", "bbtnMoveDown", "bbtnInsert", "bbtnRemove"})
        Action(QString::fromLatin1(name))->setEnabled(visible);
    // Focus goes back to the table once it is visible again, so keyboard entry can continue there.
    if (visible)
        FPortTableFrame->setFocus();
}

// Reads one point per line, latitude first and longitude second, and throws at the first line that
// does not fit, so a caller gets either the complete list or nothing. An empty file gives an empty
// list.
QList<TvyrCoordinates> TvyMainForm::ReadCoordinatesFile(const QString &AFileName)
{
    QList<TvyrCoordinates> points;
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EmtError(QStringLiteral("\"%1\" cannot be read").arg(AFileName));
    // Values are split at commas and blanks; a quoted value stays whole.
    static const QRegularExpression value(QStringLiteral("\"([^\"]*)\"|([^,\\s]+)"));
    // Numbers are read by the default locale's rules. Where the comma is the decimal sign, a value
    // such as "12,5" must be quoted, or it would be split into 12 and 5.
    const QLocale locale;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A final line break leaves one empty piece after the split, which is accepted. An empty
        // line anywhere else is treated as an error.
        if (i == lines.size() - 1 && lines[i].isEmpty())
            break;
        QStringList values;
        for (auto match = value.globalMatch(lines[i]); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            // Group 1 holds quoted text and group 2 an unquoted value. An empty pair of quotes
            // yields an empty string, which then fails as a number.
            values << (m.capturedLength(1) > 0 ? m.captured(1) : m.captured(2));
        }
        bool latitudeOk = false;
        bool longitudeOk = false;
        // With fewer than two values the flags stay false and the line is rejected below. Values
        // after the second are ignored.
        const double latitude = values.size() >= 2 ? locale.toDouble(values[0], &latitudeOk) : 0.0;
        const double longitude = values.size() >= 2 ? locale.toDouble(values[1], &longitudeOk) : 0.0;
        if (!latitudeOk || !longitudeOk || !std::isfinite(latitude) || !std::isfinite(longitude))
            throw EmtError(QStringLiteral("line %1 holds no coordinates").arg(i + 1));
        // The order is swapped here: the structure takes longitude first, so the line "1.25,103.8"
        // becomes longitude 103.8 and latitude 1.25.
        points.append(TvyrCoordinates{longitude, latitude, 0.0});
    }
    return points;
}

void TvyMainForm::LoadCoordinatesFile(const QString &AFileName)
{
    try {
        // The file is read completely before drawing starts, so a bad line leaves the map as it
        // was. The detailed reason in the exception is dropped in favour of one general message.
        FMap->DrawFreeRoutePoints(ReadCoordinatesFile(AFileName));
    } catch (const std::exception &) {
        ShowMessageBox(QStringLiteral("Invalid coordinate file"), 0);
    }
}

void TvyMainForm::LoadCoordinatesFileCommand()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Load Coordinate List"), QString(),
                                                      QStringLiteral("Coordinate List File (*.CSV)"));
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        LoadCoordinatesFile(path);
}
