#pragma once

// The program's main window: the port tables with their tab strip below the
// map, menus, toolbar and status bar. It runs the start-up step of the
// application module, places itself when it first shows, starts the work of
// the first half second, shows the signed-in state, reacts to the
// notifications of the option object and of the active table, runs the
// commands of its menus and toolbar, and saves its placement and the
// recently selected ports when it closes.

#include "vyObserver.h"

#include "mtUtilsForUI.h"
#include "vyMainFormMap.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolBar;
class TkrDelayedProcessor;
class TmtWaitingView;
class TvyDMApplication;
class TvyDistanceMapPresenter;
class TvyDistanceService;
class TvyPanel;
class TvyPortPanelControls;
class TvyPortTableFrame;
class TvyPortTableTabs;
namespace plat {
class MemData;
}

// The main window's hold on the port table presenter.
class IvyMainFormPortTablePresenter
{
public:
    virtual ~IvyMainFormPortTablePresenter() = default;
    virtual void Refresh() = 0;
};

class TvyMainForm : public QMainWindow, public IvyObserver
{
public:
    using TPresenterFactory = std::function<std::unique_ptr<IvyMainFormPortTablePresenter>(TvyMainForm &AForm)>;

    static constexpr int kIceLineInterval = 86400000;
    static constexpr int kTyphoonInterval = 10800000;
    static constexpr int kCheckUpdateInterval = 21600000;

    // AMap: the map; null makes the distance map frame on the program's map control.
    explicit TvyMainForm(QWidget *AOwner = nullptr, std::unique_ptr<IvyMainFormMap> AMap = nullptr);
    ~TvyMainForm() override;

    // Where the port table presenter is made: the program installs its
    // factory before the start-up step; without one the table runs alone.
    static void SetPortTablePresenterFactory(TPresenterFactory AFactory);

    // The start-up step of the application module.
    void InitializeMainWindow(TvyDMApplication &ASender);
    void UpdateState(TvyeSubjectState AState) override;

    // Sign-in and sign-out.
    void StartSignIn(bool ATryAuto);
    void HandleStartSignIn(QObject *ASender);
    void HandleEndSignIn(QObject *ASender);
    void SignOut();

    void RefreshTableOptionDisplays();
    void RefreshViewMenu();
    void RefreshAdminTools();
    void ShowAltitude(int AAltitude);
    void ShowServerType();
    void SetShipNetLayout(bool AShipNet);
    void CursorPointChanged(const QString &ALatitude, const QString &ALongitude, int AAltitude);

    // Commands that decide something themselves.
    void RequestDistance(bool AAutomatic);
    bool ConfirmWeatherClear();
    void ZoomExecute(bool AZoomIn);
    void FullExtend();
    void ApplyPortFontSize(int AValue);
    void ChooseServer(int AServer);
    void ApplyAlign(bool ALeft);
    void SetFullMap(bool AFullMap);
    void SelectSpherical();
    void LoadCoordinatesFile(const QString &AFileName);
    void ChangeAntiPiracyType(std::uint8_t AType);

    // The first-show placement on these monitors: the stored bounds or the
    // default size centred on the primary monitor, brought onto a monitor.
    static QRect FirstShowGeometry(const TmtMonitorList &AMonitors);
    // The lines of the recently selected ports file; reading stops at the
    // first line that is no integer (the ids before it stay).
    static QList<int> ReadRecentlySelectedPorts(const QString &AFileName);
    static bool WriteRecentlySelectedPorts(const QString &AFileName, const QList<int> &AIDs);
    static QString RecentlySelectedPortsFile();
    // A coordinate list: latitude and longitude first on every line; any
    // line without two numbers refuses the whole file (EmtError).
    static QList<TvyrCoordinates> ReadCoordinatesFile(const QString &AFileName);

    QAction *Action(const QString &AName) const { return FActions.value(AName); }
    QMenu &FileMenu() const { return *FFileMenu; }
    QMenu &ViewMenu() const { return *FViewMenu; }
    QMenu &ToolsMenu() const { return *FToolsMenu; }
    QLabel &StatusPanel(int AIndex) const { return *FStatusPanels.at(AIndex); }
    bool StatusLightGreen() const { return FStatusLightGreen; }
    QTimer &IceLineTimer() const { return *FIceLineTimer; }
    QTimer &TyphoonTimer() const { return *FTyphoonTimer; }
    QTimer &CheckUpdateTimer() const { return *FCheckUpdateTimer; }
    TmtWaitingView &WaitingView() const { return *FWaitingView; }
    TvyPortTableFrame &PortTableFrame() const { return *FPortTableFrame; }
    TvyPortTableTabs &PortTableTabs() const { return *FPortTableTabs; }
    TvyPortPanelControls &PortPanelControls() const { return *FPortPanelControls; }
    IvyMainFormMap &Map() const { return *FMap; }
    QWidget &SideInfoFrame() const { return *FSideInfoFrame; }
    QWidget &pnPortTable() const;
    IvyMainFormPortTablePresenter *PortTablePresenter() const { return FPortTablePresenter.get(); }
    TvyDistanceMapPresenter *DistanceMapPresenter() const { return FDistanceMapPresenter.get(); }
    bool AISManagerFormAutoShown() const { return FIsAISManagerFormAutoShown; }

    // The step 500 ms after the first show, with the program's arguments.
    void dpMainFormShowSendDelayedMessage(const QStringList &AArguments);
    // Mouse-wheel zoom when no modal window is open.
    bool HandleWheel(int ADelta);

protected:
    void showEvent(QShowEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void CreateLayout();
    void PlacePortPanelControls(QHBoxLayout &APortTabLayout);
    // The port-table panel follows the height of the frame it holds.
    void vyPortTableFrameResize();
    void CreateStatusBar();
    void CreateActions();
    void CreateFileMenu();
    void CreateViewMenu();
    void CreateActionsMenu();
    void CreateToolsMenu();
    void CreateHelpMenu();
    void CreateToolBar();
    void CreateTimers();
    QAction *AddAction(const QString &AName, const QString &ACaption, std::function<void()> AHandler,
                       bool ACheckable = false);
    QAction *AddLaterWindowAction(const QString &AName, const QString &ACaption);
    QAction *AddViewOption(QMenu &AMenu, const QString &ACaption, std::function<bool()> AGetter,
                           std::function<void(bool)> ASetter);
    QActionGroup *AddRadioGroup(QMenu &AMenu, const QStringList &ACaptions, const QString &APrefix,
                                std::function<void(int)> AHandler);
    void FormShow();
    void FormClose();
    void ShowSignedInState(bool ASignedIn);
    void SetStatusLight(bool AGreen);
    bool RequireSignIn();
    void RunTableRowCommand(const QString &ACommand);
    void SavePortList();
    void LoadPortList();
    void LoadCoordinatesFileCommand();
    // The presenter of the map frame, and the map's one-time set-up.
    void PrepareDistanceMap();
    void AttachObservers();
    void DetachObservers();
    TvyDistanceService *ActiveTable() const;

    std::unique_ptr<IvyMainFormMap> FMap;
    std::unique_ptr<IvyMainFormPortTablePresenter> FPortTablePresenter;
    std::unique_ptr<TvyDistanceMapPresenter> FDistanceMapPresenter;
    // The port list handed to the port-list load and save.
    std::unique_ptr<plat::MemData> mdPortList;
    bool FIsAISManagerFormAutoShown = false;
    bool FFirstShown = false;
    bool FAttached = false;
    bool FStatusLightGreen = false;
    QHash<QString, QAction *> FActions;
    QList<QLabel *> FStatusPanels;
    QHash<QAction *, std::function<bool()>> FViewOptionGetters;
    QMenu *FFileMenu = nullptr;
    QMenu *FViewMenu = nullptr;
    QMenu *FActionsMenu = nullptr;
    QMenu *FToolsMenu = nullptr;
    QMenu *FHelpMenu = nullptr;
    QMenu *FAdminMenu = nullptr;
    QToolBar *FToolBar = nullptr;
    QAction *FAdminToolsAction = nullptr;
    QLineEdit *FIP = nullptr;
    QActionGroup *FMapTypeGroup = nullptr;
    QActionGroup *FMapSkinGroup = nullptr;
    QActionGroup *FInlIwlGroup = nullptr;
    QActionGroup *FAntiPiracyGroup = nullptr;
    QActionGroup *FServerGroup = nullptr;
    QList<QAction *> FPortFontSizeActions;
    QAction *FSignAction = nullptr;
    TvyPanel *FMapPortTable = nullptr;
    TvyPanel *FPortTable = nullptr;
    TvyPanel *FPortTab = nullptr;
    QWidget *FTabMain = nullptr;
    QLabel *FTabImgSHW = nullptr;
    QWidget *FSideInfoFrame = nullptr;
    QWidget *FRightMargin = nullptr;
    TvyPortTableFrame *FPortTableFrame = nullptr;
    TvyPortTableTabs *FPortTableTabs = nullptr;
    TvyPortPanelControls *FPortPanelControls = nullptr;
    TmtWaitingView *FWaitingView = nullptr;
    TkrDelayedProcessor *FMainFormShowProcessor = nullptr;
    QTimer *FIceLineTimer = nullptr;
    QTimer *FTyphoonTimer = nullptr;
    QTimer *FCheckUpdateTimer = nullptr;
};
