/*
 * Builds the main window in code and carries it from start-up through sign-in to closing. The
 * constructor creates widgets and registers handlers; the data-dependent work waits for
 * InitializeMainWindow, which the application module calls and which loads options, starts the
 * services and makes the presenters. The first show restores the stored placement and arms a
 * delayed step that opens a file argument or starts the sign-in. From then on session handlers
 * switch the signed-in state, while UpdateState brings the displays into line with the options and
 * the active table. Menu commands, sign-in steps and map callbacks find their actions by name
 * through Action.
 */
#include "MainForm.h"

#include "CopyDataCodes.h"
#include "DMApplication.h"
#include "DMLibrary.h"
#include "DMNetwork.h"
#include "DMService.h"
#include "DMSession.h"
#include "InstallationSettings.h"
#include "OptionForm.h"
#include "SaveFile.h"
#include "krDelayedProcessor.h"
#include "krLog.h"
#include "mtNetworkOptions.h"
#include "mtPTDFile.h"
#include "mtSkin.h"
#include "mtSignIn.h"
#include "mtUtils.h"
#include "mtWaitingView.h"
#include "MemData.h"
#include "vyCustomPortService.h"
#include "vyDistanceService.h"
#include "vyPortListFile.h"
#include "mtcxButton.h"
#include "mtcxLabel.h"
#include "vyDistanceMapFrame.h"
#include "vyDistanceMapPresenter.h"
#include "vyMainFormMap.h"
#include "vyOption.h"
#include "vyPanel.h"
#include "vyPortTableFrame.h"
#include "vyPortTableTabs.h"
#include "vyRegUtils.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

// The static lives inside the function so that it is built on first use, whatever order the
// program's other static objects are built in. Until a factory is installed it is empty and tests
// false.
TvyMainForm::TPresenterFactory &PresenterFactory()
{
    static TvyMainForm::TPresenterFactory factory;
    return factory;
}

QString Key()
{
    return DistanceRegistryKey();
}

// A width of 0 sets no fixed width and leaves the picture's size to the layout, as the stretching
// empty picture needs.
QLabel *TabPicture(QWidget *AParent, const QString &AName, const QString &AText, int AWidth, bool AHand)
{
    auto *picture = new QLabel(AText, AParent);
    picture->setObjectName(AName);
    picture->setAlignment(Qt::AlignCenter);
    if (AWidth > 0)
        picture->setFixedWidth(AWidth);
    if (AHand)
        picture->setCursor(Qt::PointingHandCursor);
    return picture;
}

// nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour: 459.5 becomes 460, but 458.5 becomes 458. Code that changes the rounding mode would
// change the window placement too.
int RoundHalfEven(double AValue)
{
    return int(std::nearbyint(AValue));
}

} // namespace

// The map must exist before CreateLayout, which puts its widget into the window, so it is made in
// the initialiser list. The handlers registered at the end capture this and are taken back by the
// destructor.
TvyMainForm::TvyMainForm(QWidget *AOwner, std::unique_ptr<IvyMainFormMap> AMap)
    : QMainWindow(AOwner),
      FMap(AMap ? std::move(AMap) : std::make_unique<TvyDistanceMapFrame>()),
      mdPortList(std::make_unique<plat::MemData>(
          std::vector<plat::MemData::Field>{{TvyPortListFile::kPortInfoField, TvyPortListFile::kPortInfoSize}}))
{
    setObjectName(QStringLiteral("TvyMainForm"));
    // The whole program wears the silver skin, chosen before any of its windows is built.
    if (!SelectApplicationSkin(QStringLiteral("mtSilverSkin")))
        TkrLog::Warn(QStringLiteral("The skin mtSilverSkin is not registered"), QStringLiteral("MainForm"));
    // The windows were laid out for Tahoma. Where it is not installed the
    // metric twin of Arial, whose widths come near Tahoma's, stands in for it
    // rather than the wider default face, so that the fixed widths hold their texts.
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);
    resize(1254, 690);
    // The minimum overrides the 690 set just before, so the window stands 700 high until FormShow
    // places it.
    setMinimumHeight(700);
    CreateLayout();
    CreateStatusBar();
    CreateActions();
    CreateTimers();
    FMainFormShowProcessor = new TkrDelayedProcessor(this);
    FMainFormShowProcessor->SetDelayedMessageInterval(500);
    FMainFormShowProcessor->OnSendDelayedMessage = [this](TkrDelayedProcessor *) {
        dpMainFormShowSendDelayedMessage(QCoreApplication::arguments());
    };
    FMap->OnCursorPointChanged = [this](const QString &ALatitude, const QString &ALongitude, int AAltitude) {
        CursorPointChanged(ALatitude, ALongitude, AAltitude);
    };
    // The action is looked up when the route ends, not when the handler is installed. setChecked
    // emits toggled but not triggered.
    FMap->OnFreeRouteEnd = [this] { Action(QStringLiteral("acFreeRouteTool"))->setChecked(false); };
    if (TvyDMApplication *application = TvyDMApplication::Instance()) {
        application->OnInitialize = [this](TvyDMApplication &ASender) { InitializeMainWindow(ASender); };
        application->OnFinalize = [](TvyDMApplication &) {};
        // AHandled keeps its incoming value for any event but a wheel, and the type test is what
        // makes the cast valid. Only the vertical angle is passed on, so a purely horizontal turn
        // arrives as 0 and is declined by HandleWheel.
        application->OnMessage = [this](QObject *, QEvent *AEvent, bool &AHandled) {
            if (AEvent->type() == QEvent::Wheel)
                AHandled = HandleWheel(static_cast<QWheelEvent *>(AEvent)->angleDelta().y());
        };
        // The application module lets only the named siblings hand over a session file.
        application->OnCopyData = [](std::uint32_t ACode, const QString &APath) {
            if (ACode != CopyDataSessionFile)
                return;
            if (TvyDMSession *session = TvyDMSession::Instance())
                session->SignInByXMLFile(APath);
        };
    }
    if (TvyDMSession *session = TvyDMSession::Instance()) {
        session->OnStartSignIn = [this](QObject *ASender) { HandleStartSignIn(ASender); };
        session->OnEndSignIn = [this](QObject *ASender) { HandleEndSignIn(ASender); };
    }
}

TvyMainForm::~TvyMainForm()
{
    // The map is the window's own member, not its Qt child: it goes after this body.
    FMap->Widget().removeEventFilter(this);
    // Takes the map widget out of the child tree that the base class destructor deletes, leaving
    // its end to FMap.
    FMap->Widget().setParent(nullptr);
    // FAttached also tells that the start-up step got past the user agreement and so read the
    // stored list. Without this test a refused start would overwrite the file with a list that was
    // never filled.
    if (FAttached
        && !WriteRecentlySelectedPorts(RecentlySelectedPortsFile(), FPortTableFrame->RecentlySelectedPortIDList()))
        TkrLog::Warn(QStringLiteral("The recently selected ports were not saved"), QStringLiteral("MainForm"));
    // The presenters were built over this window and its map frame, so they end while both still
    // stand.
    FDistanceMapPresenter.reset();
    FPortTablePresenter.reset();
    DetachObservers();
    // The session and application objects can outlive the window. A handler still holding this
    // would then call into a destroyed object.
    if (TvyDMSession *session = TvyDMSession::Instance()) {
        session->OnStartSignIn = nullptr;
        session->OnEndSignIn = nullptr;
    }
    if (TvyDMApplication *application = TvyDMApplication::Instance()) {
        application->OnInitialize = nullptr;
        application->OnMessage = nullptr;
        application->OnCopyData = nullptr;
    }
}

// The factory is shared by the whole class and read once per start-up step. Installing another one
// later does not replace a presenter already made.
void TvyMainForm::SetPortTablePresenterFactory(TPresenterFactory AFactory)
{
    PresenterFactory() = std::move(AFactory);
}

// Stacks the tab strip over a row that holds the map with the port table below it, the side frame
// and a thin margin. The order of creation matters: PlacePortPanelControls uses the tab panel, the
// table frame and the panel controls, so all three must exist before it is called.
void TvyMainForm::CreateLayout()
{
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("pnBackground"));
    setCentralWidget(background);
    auto *backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setContentsMargins(0, 0, 0, 0);
    backgroundLayout->setSpacing(0);

    FTabMain = new QGroupBox(background);
    FTabMain->setObjectName(QStringLiteral("TabMain"));
    FTabMain->setFixedHeight(32);
    auto *tabs = new QHBoxLayout(FTabMain);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(0);
    QLabel *left = TabPicture(FTabMain, QStringLiteral("TabImgLeft"), QString(), 12, false);
    left->setEnabled(false);
    tabs->addWidget(left);
    tabs->addWidget(TabPicture(FTabMain, QStringLiteral("TabImgDistance"), QStringLiteral("Distance"), 97, false));
    QLabel *shwAis = TabPicture(FTabMain, QStringLiteral("TabImgShwAIS"), QStringLiteral("Shipwatch AIS"), 139, true);
    shwAis->setEnabled(false);
    tabs->addWidget(shwAis);
    FTabImgSHW = TabPicture(FTabMain, QStringLiteral("TabImgSHW"), QStringLiteral("Shipwatch"), 144, true);
    // Stays hidden until HandleEndSignIn finds the signed-in account in the list of those allowed
    // to see this tab.
    FTabImgSHW->hide();
    tabs->addWidget(FTabImgSHW);
    QLabel *empty = TabPicture(FTabMain, QStringLiteral("TabImgEmpty"), QString(), 0, false);
    empty->setEnabled(false);
    // The only stretching picture in the strip: it takes up the spare width and so pushes the AIS
    // picture to the right edge.
    tabs->addWidget(empty, 1);
    QLabel *ais = TabPicture(FTabMain, QStringLiteral("TabImgAIS"), QStringLiteral("AIS"), 110, true);
    ais->setToolTip(QStringLiteral("AIS"));
    ais->setEnabled(false);
    tabs->addWidget(ais);
    backgroundLayout->addWidget(FTabMain);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    FMapPortTable = new TvyPanel(background);
    FMapPortTable->setObjectName(QStringLiteral("pnMapPortTable"));
    auto *mapPortTable = new QVBoxLayout(FMapPortTable);
    mapPortTable->setContentsMargins(0, 0, 0, 0);
    mapPortTable->setSpacing(0);
    FMap->Widget().setParent(FMapPortTable);
    // The stretch of 1 gives the map whatever height the port table panel, which has a fixed
    // height, leaves over.
    mapPortTable->addWidget(&FMap->Widget(), 1);

    FPortTable = new TvyPanel(FMapPortTable);
    FPortTable->setObjectName(QStringLiteral("pnPortTable"));
    auto *portTable = new QVBoxLayout(FPortTable);
    portTable->setContentsMargins(0, 0, 0, 0);
    portTable->setSpacing(0);
    FPortTab = new TvyPanel(FPortTable);
    FPortTab->setObjectName(QStringLiteral("pnPortTab"));
    FPortTab->setFixedHeight(27);
    auto *portTab = new QHBoxLayout(FPortTab);
    portTab->setContentsMargins(0, 0, 0, 0);
    FPortTableTabs = new TvyPortTableTabs(FPortTab);
    portTab->addWidget(FPortTableTabs, 1);
    portTable->addWidget(FPortTab);
    FPortTableFrame = new TvyPortTableFrame(FPortTable);
    FPortTableFrame->setObjectName(QStringLiteral("vyPortTableFrame"));
    FPortTableFrame->setMinimumSize(750, 209);
    FPortTableFrame->SetParentForListBox(FPortTable);
    portTable->addWidget(FPortTableFrame, 1);
    FPortPanelControls = new TvyPortPanelControls(FPortTable);
    FPortPanelControls->OnGetDistance = [this](QObject *) { RequestDistance(false); };
    PlacePortPanelControls(*portTab);
    FPortTableFrame->installEventFilter(this);
    // Called once by hand because the frame got its minimum size before the event filter was
    // installed, and that change went unseen by the filter.
    vyPortTableFrameResize();
    mapPortTable->addWidget(FPortTable);
    FMap->Widget().installEventFilter(this);
    middle->addWidget(FMapPortTable, 1);

    FSideInfoFrame = new QWidget(background);
    FSideInfoFrame->setObjectName(QStringLiteral("vySideInfoFrame"));
    FSideInfoFrame->setFixedWidth(250);
    FRightMargin = new QWidget(background);
    FRightMargin->setObjectName(QStringLiteral("pnRightMargin"));
    FRightMargin->setFixedWidth(4);
    FRightMargin->setAutoFillBackground(true);
    FRightMargin->setBackgroundRole(QPalette::Base);
    middle->addWidget(FSideInfoFrame);
    middle->addWidget(FRightMargin);
    backgroundLayout->addLayout(middle, 1);

    FWaitingView = new TmtWaitingView(this);
}

// Moves two controls out of the port panel to where they are shown: the estimation button into the
// tab row and the distance label's place into the footer. Needs the table frame and its footer
// layout to be built already.
void TvyMainForm::PlacePortPanelControls(QHBoxLayout &APortTabLayout)
{
    TmtcxButton &estimation = FPortPanelControls->SimpleEstimationButton();
    estimation.setParent(FPortTab);
    estimation.setFixedWidth(120);
    APortTabLayout.addWidget(&estimation);
    // "Get Distance (F9)" lies on the left end of the table's footer strip:
    // the strip's own commands begin after it.
    const QWidget &getDistance = FPortPanelControls->GetDistanceLabel();
    QLayout *footer = FPortTableFrame->BottomStrip().layout();
    QMargins margins = footer->contentsMargins();
    // The footer's left margin becomes the label's right edge plus one spacing. A label at x 4
    // that is 110 wide, with a spacing of 6, gives a margin of 120. The label must have its final
    // position and width by now, since the margin is not worked out again here.
    margins.setLeft(getDistance.x() + getDistance.width() + footer->spacing());
    footer->setContentsMargins(margins);
}

// With the frame at its minimum of 209 and the tab row fixed at 27, the panel becomes 236 high.
// The frame then gets exactly the height it already has, as the layout has no margins or spacing,
// so the resize event that led here does not set off another round.
void TvyMainForm::vyPortTableFrameResize()
{
    FPortTable->setFixedHeight(FPortTableFrame->height() + FPortTab->height());
}

void TvyMainForm::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("dxStatusBar"));
    bar->setFixedHeight(20);
    bar->setSizeGripEnabled(false);
    // The order of this table is a contract: the rest of the class addresses the panels by index,
    // such as 1 for the coordinates, 2 for the formula, 3 for anti-piracy and 4 for the altitude.
    // A new panel put in the middle would shift the texts into the wrong places.
    const struct
    {
        const char *Name;
        const char *Text;
        int Width;
    } panels[] = {{"LogInStatus", "Log In Status", 0},
                  {"Coordinates", "Coordinates", 200},
                  {"mtcxlNavigationFormula", "Navigation Formula", 150},
                  {"mtcxlAntiPiracy", "Anti Piracy", 290},
                  {"Altitude", "", 120},
                  {"ServerType", "", 200},
                  {"Free", "", 0}};
    for (const auto &panel : panels) {
        auto *label = new QLabel(QString::fromLatin1(panel.Text), bar);
        label->setObjectName(QString::fromLatin1(panel.Name));
        label->setAlignment(Qt::AlignCenter);
        if (panel.Width > 0)
            label->setFixedWidth(panel.Width);
        // The five fixed widths add up to 960. The two panels of width 0 get a stretch of 1 and
        // share what remains of the bar.
        bar->addWidget(label, panel.Width > 0 ? 0 : 1);
        FStatusPanels.append(label);
    }
    FStatusPanels[2]->setCursor(Qt::PointingHandCursor);
    FStatusPanels[3]->setCursor(Qt::PointingHandCursor);
    FStatusPanels[5]->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    SetStatusLight(false);
}

// The label text is markup with a coloured dot, so the state is also kept in FStatusLightGreen,
// where it can be read without taking the text apart. Needs the status panels to exist.
void TvyMainForm::SetStatusLight(bool AGreen)
{
    FStatusLightGreen = AGreen;
    FStatusPanels[0]->setText(QStringLiteral("<span style=\"color:%1\">&#9679;</span> Log In Status")
                                  .arg(AGreen ? QStringLiteral("#1a9a1a") : QStringLiteral("#d01010")));
}

void TvyMainForm::CreateTimers()
{
    // The window is both the timer's parent and the context of the connection, so timer and
    // handler end with it. The timer comes back set but not running.
    const auto make = [this](int AInterval, std::function<void()> AHandler) {
        auto *timer = new QTimer(this);
        timer->setInterval(AInterval);
        connect(timer, &QTimer::timeout, this, std::move(AHandler));
        return timer;
    };
    // The sea-ice and typhoon downloads come with the map-object service;
    // their timers already run only while a session is live.
    FIceLineTimer = make(kIceLineInterval, [] {});
    FTyphoonTimer = make(kTyphoonInterval, [] {});
    FCheckUpdateTimer = make(kCheckUpdateInterval, [] {
        if (TvyDMLibrary *library = TvyDMLibrary::Instance())
            library->CheckForUpdate(false);
    });
    // Only the update check runs from the start, every 21600000 ms or six hours. StartSignIn stops
    // it, and HandleEndSignIn starts it again after a successful sign-in together with the daily
    // and the three-hourly timer.
    FCheckUpdateTimer->start();
}

QWidget &TvyMainForm::pnPortTable() const
{
    return *FPortTable;
}

// Null when there is no service. The active table changes with the tabs, so callers ask again each
// time instead of keeping the pointer.
TvyDistanceService *TvyMainForm::ActiveTable() const
{
    TvyDMService *service = TvyDMService::Instance();
    return service ? &service->ActiveDistanceService() : nullptr;
}

// Both subjects, the options and the distance services, report to the same UpdateState. FAttached
// records the registration so that DetachObservers can undo it.
void TvyMainForm::AttachObservers()
{
    TvyOption::GetInstance().Attach(*this);
    if (TvyDMService *service = TvyDMService::Instance())
        service->AttachDistanceServiceObserver(*this);
    FAttached = true;
}

void TvyMainForm::DetachObservers()
{
    // The destructor calls this even when the start-up step never ran or was refused, so a window
    // that never attached must pass through without effect.
    if (!FAttached)
        return;
    TvyOption::GetInstance().Detach(*this);
    if (TvyDMService *service = TvyDMService::Instance())
        service->DetachDistanceServiceObserver(*this);
    FAttached = false;
}

// The steps depend on each other: the options are loaded before the network, session, library and
// service start, and presenters are made only once those are running. The displays are filled
// last, from the loaded data.
void TvyMainForm::InitializeMainWindow(TvyDMApplication &ASender)
{
    QGuiApplication::setDesktopFileName(QStringLiteral("Halvex.Distance"));
    // Refusal ends the program before anything is attached or loaded, and FAttached stays false
    // for the destructor.
    if (!ConfirmEndUserAgreement(QStringLiteral("DT"))) {
        ASender.Finalize();
        return;
    }
    AttachObservers();
    // Written before the options are loaded, so that the value left by the previous run is gone by
    // the time they are read.
    TvyRegUtils::SetBoolean(QStringLiteral("ShowWeather"), false, Key());
    if (TvyOptionForm *options = TvyOptionForm::Instance())
        TvyOption::GetInstance().Initialize(&options->NetworkOptions());
    TvyOption::GetInstance().Load();
    RefreshViewMenu();
    if (TvyDMNetwork *network = TvyDMNetwork::Instance())
        network->Initialize();
    if (TvyDMSession *session = TvyDMSession::Instance())
        session->Initialize();
    if (TvyDMLibrary *library = TvyDMLibrary::Instance())
        library->Initialize();
    if (TvyDMService *service = TvyDMService::Instance())
        service->Initialize();
    // With no factory installed the presenter stays null, which is why each use further on tests
    // it first.
    if (PresenterFactory())
        FPortTablePresenter = PresenterFactory()(*this);
    PrepareDistanceMap();
    setWindowTitle(ASender.Title());
    const TmarProgramInfo &info = TvyDMApplication::ProgramInfo();
    Action(QStringLiteral("acAbout"))
        ->setText(QStringLiteral("&About ") + info.ProductName + QLatin1Char(' ') + info.ProductVersion);
    RefreshAdminTools();
    ApplyAlign(TvyRegUtils::GetBoolean(QStringLiteral("AlignLeft"), false, Key()));
    if (TvyDMLibrary *library = TvyDMLibrary::Instance())
        FPortTableFrame->SetPTD(&library->mtPTDFile());
    FPortTableFrame->SetRecentlySelectedPortIDList(ReadRecentlySelectedPorts(RecentlySelectedPortsFile()));
    if (FPortTablePresenter)
        FPortTablePresenter->Refresh();
    if (FDistanceMapPresenter)
        FDistanceMapPresenter->Refresh();
    if (TvyDMService *service = TvyDMService::Instance()) {
        TvyPortTableTabs::TTables tables{};
        for (int i = 0; i < TvyDMService::kServiceCount; ++i)
            tables[std::size_t(i)] = service->DistanceServiceList()[std::size_t(i)];
        FPortTableTabs->SetTables(tables);
        // The service must change its active table first, because the controls, the presenters and
        // the option displays that follow all read the active one. In another order they would
        // show the table just left.
        FPortTableTabs->OnPortTabChange = [this, service](QObject *, int AIndex) {
            service->ChangeActiveDistanceService(AIndex);
            FPortPanelControls->SetActiveTable(&service->ActiveDistanceService());
            if (FPortTablePresenter)
                FPortTablePresenter->Refresh();
            if (FDistanceMapPresenter)
                FDistanceMapPresenter->Refresh();
            RefreshTableOptionDisplays();
        };
        FPortPanelControls->SetActiveTable(&service->ActiveDistanceService());
    }
    RefreshTableOptionDisplays();
    ApplyPortFontSize(TvyRegUtils::GetInteger(QStringLiteral("PortFontSize"), 10, Key()));
    ShowSignedInState(false);
}

// Runs after the library and the service are initialised, since the globe takes its port and map
// files from the one and its first options from the active table of the other. If anything is
// lacking the presenter stays null, and callers check for that.
void TvyMainForm::PrepareDistanceMap()
{
    // A map that is not the distance map frame (a test's) has no presenter.
    auto *frame = dynamic_cast<TvyDistanceMapFrame *>(FMap.get());
    TvyDMService *service = TvyDMService::Instance();
    TvyDMLibrary *library = TvyDMLibrary::Instance();
    if (!frame || !service || !library)
        return;
    FDistanceMapPresenter = std::make_unique<TvyDistanceMapPresenter>(nullptr, *frame, *service);
    FDistanceMapPresenter->OnSignInModal = [this] { Action(QStringLiteral("acSignInModal"))->trigger(); };
    frame->InitGlobe(&library->mtPGNFile(), &library->mtPTDFile(), &library->mtPTDSECAIndex());
    frame->RefreshMapOption(service->ActiveDistanceService().PortTableOptions());
}

// Each value falls back on its own when it is not stored. On a primary monitor of 1920 by 1080 at
// the origin, the default size of 1000 by 730 gives left (1920 - 1000) / 2 = 460 and top (1080 -
// 730) / 2 = 175.
QRect TvyMainForm::FirstShowGeometry(const TmtMonitorList &AMonitors)
{
    const int width = TvyRegUtils::GetInteger(QStringLiteral("Width"), 1000, Key());
    const int height = TvyRegUtils::GetInteger(QStringLiteral("Height"), 730, Key());
    // Used when no monitor is reported: the default size then lands at left 140 and top 35, and no
    // fitting onto a monitor takes place.
    QRect primary(0, 0, 1280, 800);
    if (!AMonitors.isEmpty())
        primary = AMonitors.at(GetPrimaryMonitorIndex(AMonitors)).Bounds;
    const double left =
        TvyRegUtils::GetFloat(QStringLiteral("Left"), primary.left() + (primary.width() - width) / 2.0, Key());
    const double top =
        TvyRegUtils::GetFloat(QStringLiteral("Top"), primary.top() + (primary.height() - height) / 2.0, Key());
    const QRect stored(RoundHalfEven(left), RoundHalfEven(top), width, height);
    if (AMonitors.isEmpty())
        return stored;
    // Only the position is corrected; the stored size is kept as it is.
    return QRect(KeepFormOnMonitor(stored, AMonitors), stored.size());
}

void TvyMainForm::showEvent(QShowEvent *AEvent)
{
    QMainWindow::showEvent(AEvent);
    if (FFirstShown)
        return;
    // Show events come again whenever a hidden window is shown, and placing it anew would undo
    // what the user has moved since. The flag is set before the call so that a show event raised
    // by the placing itself cannot start it twice.
    FFirstShown = true;
    FormShow();
}

void TvyMainForm::FormShow()
{
    setGeometry(FirstShowGeometry(ScreenMonitors()));
    // Maximizing comes after the geometry is set, so that the window has its normal bounds to
    // return to when it is restored.
    if (TvyRegUtils::GetBoolean(QStringLiteral("Maximized"), false, Key()))
        setWindowState(windowState() | Qt::WindowMaximized);
    // The map's own present values serve as defaults, so a first run leaves the map where it
    // stands.
    FMap->SetCenter(TvyRegUtils::GetFloat(QStringLiteral("CenterLatitude"), FMap->CenterLatitude(), Key()),
                    TvyRegUtils::GetFloat(QStringLiteral("CenterLongitude"), FMap->CenterLongitude(), Key()));
    FMap->SetAltitude(TvyRegUtils::GetInteger(QStringLiteral("Altitude"), FMap->Altitude(), Key()));
    FMainFormShowProcessor->SendDelayedMessage();
}

void TvyMainForm::dpMainFormShowSendDelayedMessage(const QStringList &AArguments)
{
    // Asked here as well because the timer's first tick comes only after six hours.
    if (TvyDMLibrary *library = TvyDMLibrary::Instance())
        library->CheckForUpdate(false);
    // Element 0 is the program's own name, so a file to open is element 1. Without one the
    // argument is empty, matches no suffix and ends in the sign-in branch.
    const QString argument = AArguments.size() > 1 ? AArguments.at(1) : QString();
    const QString lower = argument.toLower();
    // Compared on the lower-cased copy, so a route file named "A.RDML" is recognised too.
    const bool routeFile = lower.endsWith(QLatin1String("rdml")) || lower.endsWith(QLatin1String("rdmldrk"))
                           || lower.endsWith(QLatin1String("rdmldfx")) || lower.endsWith(QLatin1String("rdmldfxb"));
    if (routeFile || argument.endsWith(QLatin1String("qxmd"))) {
        // Route and card files are loaded by the exchange with the siblings.
        TkrLog::Info(QStringLiteral("Started with \"%1\"").arg(argument), QStringLiteral("MainForm"));
    } else if (argument.endsWith(QLatin1String("ppl"))) {
        TvyDMService *service = TvyDMService::Instance();
        if (service != nullptr)
            service->ActiveDistanceService().LoadPortList(argument, *mdPortList,
                                                          service->CustomPortService().CustomPortArray());
    } else {
        Action(QStringLiteral("acSignIn"))->trigger();
    }
}

// Returns true when the turn was used for zooming; false lets the event go on, so that an open
// modal window can scroll its own lists. Only the sign counts: a delta of 120 and one of 15 each
// zoom in by one step.
bool TvyMainForm::HandleWheel(int ADelta)
{
    if (QApplication::activeModalWidget() != nullptr || ADelta == 0)
        return false;
    ZoomExecute(ADelta > 0);
    return true;
}

void TvyMainForm::closeEvent(QCloseEvent *AEvent)
{
    FormClose();
    QMainWindow::closeEvent(AEvent);
}

void TvyMainForm::FormClose()
{
    TvyDMSession::CloseShipwatchProgram();
    TvyRegUtils::SetInteger(QStringLiteral("Altitude"), FMap->Altitude(), Key());
    TvyRegUtils::SetFloat(QStringLiteral("CenterLatitude"), FMap->CenterLatitude(), Key());
    TvyRegUtils::SetFloat(QStringLiteral("CenterLongitude"), FMap->CenterLongitude(), Key());
    // geometry() leaves out the window frame, just as setGeometry in FormShow does. Saving the
    // framed position instead would shift the window by the frame's size at each start.
    const QRect bounds = geometry();
    // Left and top are stored as floats because FirstShowGeometry reads them so; its centred
    // defaults can be halves.
    TvyRegUtils::SetFloat(QStringLiteral("Left"), bounds.left(), Key());
    TvyRegUtils::SetFloat(QStringLiteral("Top"), bounds.top(), Key());
    TvyRegUtils::SetInteger(QStringLiteral("Width"), bounds.width(), Key());
    TvyRegUtils::SetInteger(QStringLiteral("Height"), bounds.height(), Key());
    TvyRegUtils::SetBoolean(QStringLiteral("Maximized"), isMaximized(), Key());
}

// Qt holds back resize events while a window is hidden, so the layout already exists when the
// first one arrives. The altitude is not changed here: the map is handed its present value again
// after the new size.
void TvyMainForm::resizeEvent(QResizeEvent *AEvent)
{
    QMainWindow::resizeEvent(AEvent);
    FMapPortTable->SetExStyle(TvyPanel::kCompositedStyle);
    FMap->SetAltitude(FMap->Altitude());
}

// Only watches and does not consume: the events still reach their widgets. Focus that lands on the
// map is passed to the port table, so keys typed after a click on the map go to the table.
bool TvyMainForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == &FMap->Widget() && AEvent->type() == QEvent::FocusIn)
        FPortTableFrame->setFocus();
    if (AWatched == FPortTableFrame && AEvent->type() == QEvent::Resize)
        vyPortTableFrameResize();
    return QMainWindow::eventFilter(AWatched, AEvent);
}

QString TvyMainForm::RecentlySelectedPortsFile()
{
    return QDir(TvyDMApplication::UserFolder()).filePath(QStringLiteral("RecentlySelectedPorts.hxrsp"));
}

QList<int> TvyMainForm::ReadRecentlySelectedPorts(const QString &AFileName)
{
    QList<int> ids;
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return ids;
    // A file of "12", CR LF, "7", CR LF splits into "12\r", "7\r" and an empty rest, which gives
    // the ids 12 and 7. The empty rest ends the loop as the normal close of the file; an empty
    // line further up ends it as a line that is no integer.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        if (line.isEmpty() && i == lines.size() - 1)
            break;
        bool ok = false;
        const int id = line.toInt(&ok);
        if (!ok)
            break;
        ids.append(id);
    }
    return ids;
}

// Writes what ReadRecentlySelectedPorts reads, one id per line in list order. An empty list gives
// an empty file, which reads back as an empty list. The cause of a failure is logged here, since
// the caller learns only that it failed.
bool TvyMainForm::WriteRecentlySelectedPorts(const QString &AFileName, const QList<int> &AIDs)
{
    QByteArray text;
    for (const int id : AIDs)
        text += QByteArray::number(id) + "\r\n";
    QString error;
    if (plat::WriteWhole(AFileName, text, &error))
        return true;
    TkrLog::Warn(QStringLiteral("\"%1\" cannot be written: %2").arg(AFileName, error), QStringLiteral("MainForm"));
    return false;
}

// The outcome is not returned: it arrives through the session's handlers, HandleStartSignIn and
// HandleEndSignIn. The action is disabled meanwhile so that it cannot be triggered a second time
// during the sign-in.
void TvyMainForm::StartSignIn(bool ATryAuto)
{
    QAction *signIn = Action(QStringLiteral("acSignIn"));
    signIn->setEnabled(false);
    ShowSignedInState(false);
    ShowAltitude(FMap->Altitude());
    FCheckUpdateTimer->stop();
    TvyDMSession *session = TvyDMSession::Instance();
    // With ATryAuto false the automatic attempt is skipped and the dialog opens at once; with true
    // it opens only when that attempt reports false.
    if (session != nullptr && (!ATryAuto || !session->TryAutoSignIn()))
        session->ShowSignInModal();
    signIn->setEnabled(true);
}

void TvyMainForm::ShowSignedInState(bool ASignedIn)
{
    const TvyDMApplication *application = TvyDMApplication::Instance();
    // The title is built afresh from the application's own, so that the user part of an earlier
    // sign-in does not pile up. For the user "abc" it ends in " - [abc] Signed In".
    const QString title = application ? application->Title() : windowTitle();
    const TvyDMSession *session = TvyDMSession::Instance();
    if (ASignedIn && session != nullptr)
        setWindowTitle(title + QStringLiteral(" - [") + session->UserID() + QStringLiteral("] Signed In"));
    else
        setWindowTitle(title);
    FSignAction->setText(ASignedIn ? QStringLiteral("Sign Out") : QStringLiteral("Sign In"));
    // The data carries the state beside the caption, so it can be read without comparing texts.
    FSignAction->setData(ASignedIn);
    SetStatusLight(ASignedIn);
}

void TvyMainForm::HandleStartSignIn(QObject *)
{
    FWaitingView->Show(QStringLiteral("Signing in..."));
}

// Also reached when the sign-in did not succeed. The waiting view is therefore hidden first, and
// everything after the test belongs to a live session.
void TvyMainForm::HandleEndSignIn(QObject *)
{
    FWaitingView->Hide();
    const TvyDMSession *session = TvyDMSession::Instance();
    if (session == nullptr || !session->IsSignedIn())
        return;
    FCheckUpdateTimer->start();
    FIceLineTimer->start();
    FTyphoonTimer->start();
    ShowSignedInState(true);
    const QStringList allowed = InstallationSettings::ShipwatchTabAccountIds();
    // The user id is lower-cased before the look-up, so the list has to hold its ids in lower
    // case.
    FTabImgSHW->setVisible(allowed.contains(session->UserID().toLower()));
    const int opened = TvyRegUtils::GetInteger(QStringLiteral("OpenCountAfterWithAIS"), 0, Key());
    // The stored count spans program runs and the flag covers this window: the AIS window opens by
    // itself at most once per window and three times in all, at counts 0, 1 and 2. A disabled
    // action uses up none of them.
    if (opened < 3 && !FIsAISManagerFormAutoShown && Action(QStringLiteral("acAIS"))->isEnabled()) {
        Action(QStringLiteral("acAIS"))->trigger();
        FIsAISManagerFormAutoShown = true;
        TvyRegUtils::SetInteger(QStringLiteral("OpenCountAfterWithAIS"), opened + 1, Key());
    }
    if (TvyDMService *service = TvyDMService::Instance())
        service->CustomPortService().LoadCustomPorts();
}

void TvyMainForm::SignOut()
{
    QAction *signOut = Action(QStringLiteral("acSignOut"));
    signOut->setEnabled(false);
    // Enables the action again on every way out, an exception included. That happens only after
    // StartSignIn below has returned, so sign-out stays disabled while the dialog is up.
    struct TEnableAgain
    {
        QAction *Action;
        ~TEnableAgain() { Action->setEnabled(true); }
    } enableAgain{signOut};
    if (TvyDMSession *session = TvyDMSession::Instance())
        session->mtSignIn().Disconnect();
    // trigger is used rather than setChecked so that the triggered signal goes out and the tool is
    // ended as if the user had clicked it.
    if (QAction *freeRoute = Action(QStringLiteral("acFreeRouteTool")); freeRoute->isChecked())
        freeRoute->trigger();
    FIceLineTimer->stop();
    FTyphoonTimer->stop();
    if (TvyDMService *service = TvyDMService::Instance())
        service->CustomPortService().ClearCustomPorts();
    // Passing false skips the automatic attempt, which could sign the user straight back in after
    // leaving.
    StartSignIn(false);
}

void TvyMainForm::UpdateState(TvyeSubjectState AState)
{
    switch (AState) {
    case vyessGetDistanceStarted:
        // The whole window is locked while the distance request is under way. Only the
        // communicate-done state unlocks it, so whoever sends the start must also send that one
        // when the request fails.
        setEnabled(false);
        break;
    case vyessGetDistanceCommunicateDone:
        setEnabled(true);
        break;
    case vyessGetDistanceSuccess:
    case vyessRouteEdited:
        // A route worth saving now exists, but the save button is enabled only in ShipNet mode.
        if (TvyOption::GetInstance().IsShipNet())
            FPortPanelControls->SaveRouteButton().setEnabled(true);
        break;
    case vyessOptionChanged:
        RefreshViewMenu();
        RefreshTableOptionDisplays();
        break;
    case vyessPortTableOptionChanged:
        RefreshTableOptionDisplays();
        break;
    case vyessShipNetChanged:
        SetShipNetLayout(TvyOption::GetInstance().IsShipNet());
        break;
    default:
        break;
    }
}

void TvyMainForm::SetShipNetLayout(bool AShipNet)
{
    FPortPanelControls->SetShipNetMode(AShipNet);
}

// Shows the options of the active table, so it must run after each change of table as well as of
// options. Without a service the displays keep what they show.
void TvyMainForm::RefreshTableOptionDisplays()
{
    const TvyDistanceService *table = ActiveTable();
    if (table == nullptr)
        return;
    const TvyPortTableOptions &options = table->PortTableOptions();
    FPortPanelControls->ShowTableOptions();
    const int type = options.FAntiPiracyType;
    // Each menu entry carries its type number as data, so the check mark follows the table's value
    // even when the change did not come from this menu.
    for (QAction *entry : FAntiPiracyGroup->actions())
        entry->setChecked(entry->data().toInt() == type);
    FStatusPanels[3]->setText(mtUtils::GetAntiPiracyRouteTypeStr(type, true));
    QString formula = QStringLiteral("Great Circle Line");
    // An interval of 30 gives "Rhumbline(Interval:30)" and one of 0 plain "Rhumbline". Without the
    // rhumb line option the great circle text stays.
    if (options.UseRhumbline())
        formula = options.VeerPointInterval() != 0
                      ? QStringLiteral("Rhumbline(Interval:%1)").arg(options.VeerPointInterval())
                      : QStringLiteral("Rhumbline");
    FStatusPanels[2]->setText(formula);
}

void TvyMainForm::CursorPointChanged(const QString &ALatitude, const QString &ALongitude, int AAltitude)
{
    // The two-argument form fills both places in one pass, so a percent sign within the latitude
    // text would not be taken for a placeholder.
    FStatusPanels[1]->setText(QStringLiteral("%1 %2").arg(ALatitude, ALongitude));
    ShowAltitude(AAltitude);
}

// Shown in admin mode only. Otherwise the panel is cleared rather than left alone, so that a value
// from before the mode was switched off does not remain. The number is grouped by locale, such as
// 1,500,000 in English.
void TvyMainForm::ShowAltitude(int AAltitude)
{
    if (!TvyOption::GetInstance().AdminMode()) {
        FStatusPanels[4]->clear();
        return;
    }
    FStatusPanels[4]->setText(QStringLiteral("Altitude : ") + QLocale().toString(AAltitude));
}
