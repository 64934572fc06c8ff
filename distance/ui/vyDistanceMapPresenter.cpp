/*
 * Links the map view to the services in both directions. The constructor installs a handler for
 * each view event and attaches the presenter as an observer; the destructor undoes both, so the
 * view, the service module and the map-object service must outlive it. A notification brings only
 * a state, not data: UpdateState picks the case and reads what to draw from the active table or
 * the map-object service. Edits made on the map go to the active table, and redrawing is mostly
 * left to the notifications, with the end of route editing as the exception. Without a map-object
 * service the ice line, typhoon and weather cases draw nothing.
 */
#include "vyDistanceMapPresenter.h"

#include "DMLibrary.h"
#include "DMNetwork.h"
#include "DMService.h"
#include "DMSession.h"
#include "InternetAccess.h"
#include "Ui.h"
#include "mtCommunicator.h"
#include "mtError.h"
#include "mtSignIn.h"
#include "mtURL.h"
#include "mtUtilsForUI.h"
#include "vyBrowser.h"
#include "vyDistanceService.h"
#include "vyOption.h"
#include "vyUtils.h"
#include "vyView.h"

#include <QMetaObject>

namespace {

// DistanceFailed handles these two response codes specially; with any other code it just shows the
// response message.
constexpr int kSessionEndedCode = 224;
constexpr int kConnectionFailedCode = 300;

// A session object that does not exist counts as signed out.
bool IsSignedIn()
{
    const TvyDMSession *session = TvyDMSession::Instance();
    return session && session->IsSignedIn();
}

} // namespace

TvyDistanceMapPresenter::TvyDistanceMapPresenter(QObject *AOwner, IvyDistanceMapView &AView, TvyDMService &AServices,
                                                 IvyDistanceMapObjects *AMapObjects)
    : TvyCustomPresenter(AOwner), FView(AView), FServices(AServices), FMapObjects(AMapObjects)
{
    SetViewEvents();
    FServices.AttachDistanceServiceObserver(*this);
    if (FMapObjects)
        FMapObjects->Attach(*this);
    TvyOption::GetInstance().Attach(*this);
}

TvyDistanceMapPresenter::~TvyDistanceMapPresenter()
{
    // The view outlives its presenter: its events must not reach a freed one.
    ClearViewEvents();
    // Undoes the constructor's attachments under the same null check, so that no notification
    // reaches a destroyed presenter.
    FServices.DetachDistanceServiceObserver(*this);
    if (FMapObjects)
        FMapObjects->Detach(*this);
    TvyOption::GetInstance().Detach(*this);
}

TvyDistanceService &TvyDistanceMapPresenter::Active() const
{
    return FServices.ActiveDistanceService();
}

// Most handlers capture this, so each event set here needs its reset in ClearViewEvents. Only the
// port selection handler swallows exceptions; the others let them pass to the view that raised the
// event.
void TvyDistanceMapPresenter::SetViewEvents()
{
    FView.SetOnPortSelect([this](IvyDistanceMapView *, const std::shared_ptr<IvyPortData> &APort) {
        // A table without an empty row drops the picked port without a word.
        try {
            Active().FillPort(APort);
        } catch (const std::exception &) {
        }
    });
    FView.SetOnRoutingPointChange([this](IvyDistanceMapView *, PPTD_PORT ASourceRP, PPTD_PORT ADestRP) {
        Active().ChangeRoutingPoint(ASourceRP, ADestRP);
    });
    FView.SetOnRoutingPointClick([this](IvyDistanceMapView *, PPTD_PORT APort) { RoutingPointClick(APort); });
    FView.SetOnWayPointMoved(
        [this](IvyDistanceMapView *, const _WAYPOINT &AWayPoint) { Active().ModifyWayPoint(AWayPoint); });
    // Ending the edit redraws ports and legs from the table's own data, so the map again shows
    // what the table holds.
    FView.SetOnEndEditRoute([this](IvyDistanceMapView *) {
        FView.SetSelectedPorts(Active().SelectedPortArray());
        FView.DrawDistanceData(Active().DistanceDataArray());
    });
    FView.SetOnPortInfoRequest([](IvyDistanceMapView *, PPTD_PORT APort) {
        if (TvyDMLibrary *library = TvyDMLibrary::Instance())
            library->vyBrowser().LoadPortInfo(APort, 700, 500, ApplicationMainForm());
    });
    FView.SetOnAddWayPointClick(
        [this](IvyDistanceMapView *, const _WAYPOINT &AWayPoint) { Active().AddWayPoint(AWayPoint); });
    FView.SetOnDeleteWayPointClick([this](IvyDistanceMapView *, std::int32_t ASeq) { Active().DeleteWayPoint(ASeq); });
    FView.SetOnTyphoonClick([](IvyDistanceMapView *, const TvyrTyphoonPoint &APoint) {
        if (TvyDMLibrary *library = TvyDMLibrary::Instance())
            library->vyBrowser().LoadTyphoonInfo(APoint, 670, 675, ApplicationMainForm());
    });
    FView.SetOnAISSelect(
        [this](IvyDistanceMapView *, const TmtrAISVessel &AVessel) { Active().ApplyAISVessel(AVessel); });
    FView.SetOnAISMonitor([this](IvyDistanceMapView *, const TmtrAISVessel &AVessel) { AISMonitor(AVessel); });
    // OnAntiPiracy is looked up at the click, not when the handler is installed, so it may be
    // assigned after construction.
    FView.SetOnAntiPiracyClick([this](IvyDistanceMapView *) {
        if (OnAntiPiracy)
            OnAntiPiracy();
        else
            ShowInformationBox(QStringLiteral("The anti-piracy options are not available yet."));
    });
}

void TvyDistanceMapPresenter::ClearViewEvents()
{
    FView.SetOnPortSelect(nullptr);
    FView.SetOnRoutingPointChange(nullptr);
    FView.SetOnRoutingPointClick(nullptr);
    FView.SetOnWayPointMoved(nullptr);
    FView.SetOnEndEditRoute(nullptr);
    FView.SetOnPortInfoRequest(nullptr);
    FView.SetOnAddWayPointClick(nullptr);
    FView.SetOnDeleteWayPointClick(nullptr);
    FView.SetOnTyphoonClick(nullptr);
    FView.SetOnAISSelect(nullptr);
    FView.SetOnAISMonitor(nullptr);
    FView.SetOnAntiPiracyClick(nullptr);
}

void TvyDistanceMapPresenter::SignInModal()
{
    if (OnSignInModal)
        OnSignInModal();
}

// Signing in comes first, then up-to-date distances. After the sign-in dialog the click is
// dropped, not resumed, so the user has to click again. Stale distances raise an exception that
// leaves through the view's event call.
void TvyDistanceMapPresenter::RoutingPointClick(PPTD_PORT ARoutingPoint)
{
    if (!IsSignedIn() && !TvyOption::GetInstance().IsShipNet()) {
        SignInModal();
        return;
    }
    if (Active().NeedGetDistance())
        throw EmtException(QStringLiteral("Click Get Distance first"), mteElInfo);
    FView.ShowRPListDialog(ARoutingPoint);
}

// If the version check succeeds, the vessel is handed over through the active table; otherwise the
// product's web page opens. A missing network module ends the call silently, while a missing
// session only leaves the user ID empty.
void TvyDistanceMapPresenter::AISMonitor(const TmtrAISVessel &AVessel)
{
    if (TvyUtils::CheckShipwatchVersion(plat::FileVersion{1, 0, 4, 3})) {
        Active().SaveShipwatchRDML(AVessel, false, true);
        return;
    }
    const TvyDMNetwork *network = TvyDMNetwork::Instance();
    if (!network)
        return;
    const TmtCommunicator &communicator = network->mtCommunicator();
    const TvyDMSession *session = TvyDMSession::Instance();
    const QString url = TmtURL::GetHalvexUrl(
        QStringLiteral("https://") + TmtURL::GetWebPageHost() + QStringLiteral("/products/detail/shw"),
        communicator.PRODUCT_CODE(), communicator.PRODUCT_BUILD(), session ? session->UserID() : QString(), QString(),
        *communicator.CommunicateInfo());
    OpenWebPage(url);
}

void TvyDistanceMapPresenter::DrawRoute()
{
    FView.DrawDistanceData(Active().DistanceDataArray());
}

void TvyDistanceMapPresenter::DistanceFailed()
{
    // Done before the response code is examined, so that every kind of failure ends the progress
    // display.
    FView.HideProgress();
    TvyDistanceService &active = Active();
    const QString message = active.ResponseMessage();
    switch (active.ResponseCode()) {
    case kSessionEndedCode:
        ShowMessageBox(message, 1);
        SignInModal();
        // The failed request is still running while its observers hear of
        // it, and the table ignores a request while one runs: the repeat
        // waits until the failed one has returned.
        if (IsSignedIn())
            QMetaObject::invokeMethod(
                this, [this] { Active().GetDistanceAgain(); }, Qt::QueuedConnection);
        // Reached whether or not the user signed in: a cancelled sign-in gives no repeat. A queued
        // repeat is bound to this object, so Qt drops it if the presenter is destroyed first.
        return;
    case kConnectionFailedCode:
        if (TvyDMNetwork *network = TvyDMNetwork::Instance())
            network->ProcessConnectionFailed(message);
        return;
    default:
        ShowMessageBox(message, 1);
        return;
    }
}

// Switching the line on only starts the loading here; the drawing is done in UpdateState on
// vyessIceLineLoaded.
void TvyDistanceMapPresenter::IceLineVisibleChanged()
{
    if (!TvyOption::GetInstance().ShowIceLine()) {
        FView.ClearIceLine();
        return;
    }
    if (!FMapObjects)
        return;
    // Must stay a named local: it then lives until LoadIceLine has returned, also when that
    // throws.
    const plat::BusyCursor busy;
    FMapObjects->LoadIceLine();
}

void TvyDistanceMapPresenter::WeatherVesselChanged()
{
    // The old vessel goes first, so the early return below leaves none on the map when distances
    // are out of date or there is no departure.
    FView.DeleteWeatherVessel();
    TvyDistanceService &active = Active();
    if (active.NeedGetDistance() || !active.ExistDeparture())
        return;
    // The position at the forecast date depends on the weather option and the map-object service;
    // the current position is drawn in either case.
    if (TvyOption::GetInstance().ShowWeather() && FMapObjects)
        FView.DrawWeatherVessel(
            active.CalcVesselPosition(FMapObjects->WeatherParams().WeatherForecastDate, vyevptForecast));
    FView.DrawWeatherVessel(active.CurrentVesselPosition());
}

void TvyDistanceMapPresenter::UpdateState(TvyeSubjectState AState)
{
    TvyDistanceService &active = Active();
    switch (AState) {
    case vyessGetDistanceStarted:
        // With this option the start neither clears the weather nor shows progress. The end still
        // calls HideProgress, so that call must be harmless without a ShowProgress before it.
        if (active.BypassSecaOption() == mtbpsOptimized)
            return;
        if (FMapObjects)
            FMapObjects->ClearWeather();
        FView.ShowProgress();
        return;
    case vyessGetDistanceSuccess:
    case vyessRDMLLoaded:
        // The new routes are drawn before zooming, since the zoom has to fit them and not the
        // previous ones. A successful response can also carry a message, shown last, once the
        // progress is gone.
        DrawRoute();
        FView.ZoomToAllRoutes();
        FView.HideProgress();
        if (!active.ResponseMessage().trimmed().isEmpty())
            ShowMessageBox(active.ResponseMessage(), 2);
        return;
    case vyessGetDistanceFailed:
        DistanceFailed();
        return;
    case vyessGetDistanceCommunicateDone:
        FView.SetProgressPosition(80);
        return;
    case vyessSelectedPortChanged:
        FView.SetSelectedPorts(active.SelectedPortArray());
        FView.MoveTo(active.LastSelectedPort());
        return;
    case vyessFocusedPortChanged:
        // A focused port takes precedence over a focused custom port; with neither, the selection
        // on the map is cleared.
        if (active.FocusedPort())
            FView.FocusPort(active.FocusedPort());
        else if (active.FocusedCustomPort())
            FView.FocusWayPoint(*active.FocusedCustomPort());
        else
            FView.ClearRPSelection();
        return;
    case vyessDistanceDataChanged:
    case vyessRouteEdited:
        DrawRoute();
        return;
    case vyessOptionChanged:
        FView.RefreshMapOption(active.PortTableOptions());
        if (FMapObjects)
            FView.DrawTyphoons(FMapObjects->TyphoonArray());
        return;
    // Clears the weather in the service only; the view drops its picture on vyessWeatherCleared.
    case vyessMapTypeChanged:
        if (FMapObjects)
            FMapObjects->ClearWeather();
        return;
    case vyessIceLineVisibleChanged:
        IceLineVisibleChanged();
        return;
    case vyessPortTableOptionChanged:
        FView.RefreshMapOption(active.PortTableOptions());
        return;
    case vyessIceLineLoaded:
        if (FMapObjects)
            FView.ShowIceLine(FMapObjects->IceLineFolder());
        return;
    case vyessTyphoonLoaded:
    case vyessCurrentTyphoonCalculated:
        if (FMapObjects)
            FView.DrawTyphoons(FMapObjects->TyphoonArray());
        return;
    case vyessWeatherLoaded:
        if (FMapObjects)
            FView.ShowWeather(FMapObjects->WeatherCenter(), FMapObjects->WeatherImage(),
                              FMapObjects->WeatherParams().WeatherForecastDate);
        return;
    case vyessWeatherDateChanged:
    case vyessVesselCurrPositionUpdated:
        WeatherVesselChanged();
        return;
    case vyessWeatherCleared:
        FView.ClearWeather();
        return;
    case vyessVesselCurrPositionCleared:
        FView.DeleteWeatherVessel();
        return;
    default:
        return;
    }
}

// Redraws everything from the active table, then chooses the visible area. Any legs: zoom to all
// routes, however many ports are selected. No legs: one port is centred, three ports are zoomed to
// together, and with none the map stays where it is.
void TvyDistanceMapPresenter::Refresh()
{
    const TvyDistanceService &active = Active();
    const auto selected = active.SelectedPortArray();
    const auto legs = active.DistanceDataArray();
    FView.SetSelectedPorts(selected);
    FView.DrawDistanceData(legs);
    if (!legs.empty()) {
        FView.ZoomToAllRoutes();
        return;
    }
    if (selected.size() == 1)
        FView.MoveTo(selected.front());
    else if (selected.size() > 1)
        FView.ZoomToSelectedPorts();
}
