/*
 * Wraps a map control in a widget that turns program data and options into calls on that control,
 * and passes the control's clicks on to the callbacks of whoever uses the frame. InitGlobe comes
 * first: it gives the map its files and keeps the ECA index, which ReloadMap needs later to index
 * again with new files. RefreshMapOption pushes the current settings to the map in one pass.
 * Routes and selected ports are replaced as a whole at each draw, the ports by the ids remembered
 * from the last one. One flag, shared by the click handlers and MoveTo, keeps the map still after
 * a Ctrl+click.
 */
#include "vyDistanceMapFrame.h"

#include "krLog.h"
#include "mtCustomUtils.h"
#include "mtError.h"
#include "mtGlobeLoadingProgress.h"
#include "mtGlobePointPictures.h"
#include "mtPTDFileUpdate.h"
#include "mtPTDSECAIndex.h"
#include "mtProgressbar.h"
#include "mtUtilsForUI.h"
#include "vyGlobeMapControl.h"
#include "vyOption.h"
#include "vyPanel.h"
#include "vyViewUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QResizeEvent>
#include <QThread>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString kClassName = QStringLiteral("TvyDistanceMapFrame");
const QColor kRouteColor(0xD5, 0x56, 0x25);
constexpr std::uint32_t kControlParentStyle = 0x00010000;
const QString kWeatherVesselLayer = QStringLiteral("VesselForWeahter");
const QColor kWeatherVesselLabelColor(0x80, 0x00, 0x00);
const QColor kCurrentVesselColor(0x7A, 0xBC, 0x03);
const QColor kForecastVesselColor(0x47, 0xB6, 0xCD);

// The files of the area and base layers beside the program, in the order
// the map takes them.
struct TLayerFile
{
    // The path is relative to the folder of the installed port data file; InitGlobe joins the two.
    TvyMapFile File;
    const char *Path;
};
constexpr TLayerFile kLayerFiles[] = {
    {TvyMapFile::LoadLineZone, "llz.dat"},
    {TvyMapFile::Piracy, "piracy.pgn"},
    {TvyMapFile::SECA, "seca2.pgn"},
    {TvyMapFile::LocalECA, "localeca.pgn"},
    {TvyMapFile::ChinaLocalECA, "localeca2.pgn"},
    {TvyMapFile::JWC, "jwc.pgn"},
    {TvyMapFile::ERZ, "erz.pgn"},
    {TvyMapFile::HRA, "hra.pgn"},
    {TvyMapFile::WOA, "woa.pgn"},
    {TvyMapFile::OceanDepth, "layers/ocean.shp"},
    {TvyMapFile::IWL, "iwl.pgn"},
    {TvyMapFile::INL, "inl.pgn"},
    {TvyMapFile::JWCSAFE, "jwcsafe.pgn"},
    {TvyMapFile::Country, "layers/world.shp"},
    {TvyMapFile::Antarctica, "layers/antarctica.shp"},
    {TvyMapFile::River, "layers/rivers.shp"},
    {TvyMapFile::Lake, "layers/Lakes.shp"},
    {TvyMapFile::SECAInUSA, "layers/secainusa.shp"},
    {TvyMapFile::INLInUSA, "inlinusa.pgn"},
    {TvyMapFile::IWLInUSA, "iwlinusa.pgn"},
    {TvyMapFile::PolarCode, "polar.pgn"},
};

TdtDistanceUnit MapDistanceUnit(TvyeDistanceUnit AUnit)
{
    // NM leaves the switch instead of returning inside it, so a value outside the enum also ends
    // up as NM.
    switch (AUnit) {
    case vyeduMI:
        return TdtDistanceUnit::MI;
    case vyeduKM:
        return TdtDistanceUnit::KM;
    case vyeduNM:
        break;
    }
    return TdtDistanceUnit::NM;
}

// The label font of the map's objects.
TmtrGlobeFont LabelFont(const QColor &AColor)
{
    // The size counts in pixels, not points, because of the unit type set below.
    TmtrGlobeFont font;
    font.Name = QStringLiteral("Roboto");
    font.Size = 10;
    font.Style = fsBold;
    font.UnitType = TAtlasUnitTypes::Pixel;
    font.Color = AColor;
    return font;
}

// A time of the weather view as the user reads it: the user's short date and
// the time of day at the option's time zone, with its GMT suffix. The
// locale's date format may name the month (the C locale's does), which the
// program's date-time patterns refuse to write, so the date is the locale's
// own text.
QString WeatherTimeText(delphi::TDateTime ATime)
{
    // The date is moved by the gap before it is written, while GetTimeStr gets the unmoved time
    // and the gap apart, so the gap must not be added to ATime as well. If the gap comes to 330
    // minutes, 19800 seconds are added, and 20:00 UTC is shown with the date of the next day.
    const double gap = TvyOption::GetInstance().TimeZoneGMT();
    const QDateTime shown =
        delphi::ToQDateTimeUtc(ATime).addSecs(static_cast<qint64>(TmtCustomUtils::TimeGapToMin(gap)) * 60);
    return QLocale().toString(shown.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + TmtCustomUtils::GetTimeStr(QStringLiteral("hh:nn:ss"), ATime, gap, true);
}

// Lets the map paint while the frame waits, as the reload's pauses are meant to.
void WaitProcessingEvents(int AMilliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // User input is held back, so a click cannot start another action in the middle of a reload.
    // The short sleep keeps the loop from spinning when no events are waiting. The time given is a
    // minimum: the last round may run a little past it.
    while (timer.elapsed() < AMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(10);
    }
}

} // namespace

// A control passed in is taken over by the frame; with a null one the frame creates the real map
// control itself.
TvyDistanceMapFrame::TvyDistanceMapFrame(QWidget *AParent, std::unique_ptr<IvyDistanceMapControl> AControl)
    : QWidget(AParent), FGlobe(AControl ? std::move(AControl) : std::make_unique<TvyGlobeMapControl>())
{
    setObjectName(QStringLiteral("vyDistanceMapFrame"));
    setMinimumSize(200, 120);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FGlobe->Widget().setParent(this);
    layout->addWidget(&FGlobe->Widget());

    // The progress cover is not in the layout, so its geometry is set by hand here and again in
    // resizeEvent. It stays hidden beneath the map until ReloadMap raises it.
    mtGlobeLoadingProgress = new TmtGlobeLoadingProgress(this);
    mtGlobeLoadingProgress->SetPosition(100);
    mtGlobeLoadingProgress->setGeometry(rect());
    mtGlobeLoadingProgress->lower();
    mtGlobeLoadingProgress->hide();

    cxpanWeatherForecastDate = new QLabel(this);
    cxpanWeatherForecastDate->setObjectName(QStringLiteral("cxpanWeatherForecastDate"));
    cxpanWeatherForecastDate->setFixedHeight(22);
    cxpanWeatherForecastDate->setAlignment(Qt::AlignCenter);
    cxpanWeatherForecastDate->setStyleSheet(QStringLiteral("background: white; border: 1px solid #a0a0a0"));
    cxpanWeatherForecastDate->hide();

    mtProgressBar = new TmtProgressBar(this);
    mtProgressBar->ProgressBarType = GettingDistance;
    mtProgressBar->StayOnTop = false;

    HookGlobeEvents();
    // The flag starts out true so that the first MoveTo is carried out.
    FAllowLoacatePoint = true;
}

TvyDistanceMapFrame::~TvyDistanceMapFrame()
{
    // The map is emptied while FGlobe still exists: members are destroyed only after this body has
    // run.
    FGlobe->ClearRouteLine();
    FGlobe->ClearLayer(QStringLiteral("RoutingPoints"));
    for (const std::int32_t id : FShownSelectedPortIDList)
        FGlobe->DeleteSelectedPort(id);
    FShownSelectedPortIDList.clear();
    // The control's events point at this frame; none may arrive once it goes.
    FGlobe->OnSelectPortClick = nullptr;
    FGlobe->OnCtrlClick = nullptr;
    FGlobe->OnRoutingPointClick = nullptr;
    FGlobe->OnPiracyIconClick = nullptr;
    FGlobe->OnCoordinates = nullptr;
    FGlobe->OnPortDetailClick = nullptr;
    FGlobe->OnAddWaypoint = nullptr;
    FGlobe->OnDeleteWaypoint = nullptr;
    FGlobe->OnPointClick = nullptr;
    FGlobe->OnMouseDown = nullptr;
    FGlobe->OnMouseMoveOnObject = nullptr;
    FGlobe->OnWayPointMoved = nullptr;
    FGlobe->OnFreeRouteEnd = nullptr;
    // The index is not deleted here and may finish its work after the frame has gone. Its handler
    // captures this frame and would then call a map that no longer exists.
    if (FPTDSECAIndex)
        FPTDSECAIndex->OnIndexingComplete = nullptr;
}

// The handlers look at the frame's callbacks when an event arrives, not when they are hooked, so a
// callback can be set, replaced or cleared later without hooking again. OnWayPointMoved is the
// exception and is hooked in SetOnWayPointMoved.
void TvyDistanceMapFrame::HookGlobeEvents()
{
    IvyDistanceMapControl &globe = *FGlobe;
    globe.OnSelectPortClick = [this](PPTD_PORT APort) {
        // Cancels the hold a former Ctrl+click may have left, so a move that follows the choice of
        // this port is carried out. It is set before the callback because that call may itself
        // lead to MoveTo.
        FAllowLoacatePoint = true;
        if (FOnPortSelect)
            FOnPortSelect(this, std::make_shared<TvyPortData>(APort));
    };
    globe.OnCtrlClick = [this](double ALongitude, double ALatitude) {
        // The chosen point is already in view under the cursor, so the next MoveTo is to be
        // skipped; centring on it would shift the map away from the user's hand.
        FAllowLoacatePoint = false;
        if (FOnPortSelect)
            FOnPortSelect(this, std::make_shared<TvyPortData>(TvyrCoordinates{ALongitude, ALatitude, 0.0}));
    };
    globe.OnRoutingPointClick = [this](PPTD_PORT APort) {
        if (FOnRoutingPointClick)
            FOnRoutingPointClick(this, APort);
    };
    globe.OnPiracyIconClick = [this] {
        if (FOnAntiPiracyClick)
            FOnAntiPiracyClick(this);
    };
    globe.OnCoordinates = [this](const QString &ALatitude, const QString &ALongitude, int AAltitude) {
        if (OnCursorPointChanged)
            OnCursorPointChanged(ALatitude, ALongitude, AAltitude);
    };
    globe.OnPortDetailClick = [this](PPTD_PORT APort) {
        if (FOnPortInfoRequest)
            FOnPortInfoRequest(this, APort);
    };
    globe.OnAddWaypoint = [this](double ALongitude, double ALatitude, std::int32_t ASeq) {
        if (!FOnAddWayPointClick)
            return;
        // Position and sequence number are what the control reports; the other fields of the way
        // point are not filled here.
        _WAYPOINT wayPoint;
        wayPoint.Longitude = ALongitude;
        wayPoint.Latitude = ALatitude;
        wayPoint.Seq = ASeq;
        FOnAddWayPointClick(this, wayPoint);
    };
    globe.OnDeleteWaypoint = [this](std::int32_t ASeq) {
        if (FOnDeleteWayPointClick)
            FOnDeleteWayPointClick(this, ASeq);
    };
    // A press on the map makes its panel a plain control parent again (the
    // main window makes it composited while it resizes).
    globe.OnMouseDown = [this] {
        // With a parent of another class, or none, the cast gives null and the press has no effect
        // here.
        if (auto *panel = qobject_cast<TvyPanel *>(parentWidget()))
            panel->SetExStyle(kControlParentStyle);
    };
    globe.OnFreeRouteEnd = [this] {
        if (OnFreeRouteEnd)
            OnFreeRouteEnd();
    };
}

void TvyDistanceMapFrame::SetOnWayPointMoved(TvyOnMapWayPointEvent AValue)
{
    FOnWayPointMoved = std::move(AValue);
    // The handler installed below calls FOnWayPointMoved without checking it, so an empty callback
    // has to take the control's event away too.
    if (!FOnWayPointMoved) {
        FGlobe->OnWayPointMoved = nullptr;
        return;
    }
    FGlobe->OnWayPointMoved = [this](const _WAYPOINT &AWayPoint) { FOnWayPointMoved(this, AWayPoint); };
}

void TvyDistanceMapFrame::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    // The layout sizes the map alone; the progress cover and the forecast label have to follow the
    // new size by hand.
    mtGlobeLoadingProgress->setGeometry(rect());
    cxpanWeatherForecastDate->move(width() - cxpanWeatherForecastDate->width() - 5, 5);
}

// --- progress ---------------------------------------------------------------

void TvyDistanceMapFrame::ShowProgress()
{
    // Each call puts one more wait cursor on the application's stack; HideProgress takes them off.
    mtProgressBar->Show(nullptr);
    mtProgressBar->SetPosition(30);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TvyDistanceMapFrame::HideProgress()
{
    // Empties the whole stack of override cursors, so one call ends several ShowProgress calls. It
    // also removes a cursor that other code has set, so it should not run inside a section that
    // relies on its own wait cursor.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    mtProgressBar->Hide();
}

void TvyDistanceMapFrame::SetProgressPosition(int AValue)
{
    mtProgressBar->SetPosition(AValue);
}

// --- focus and position -------------------------------------------------------

void TvyDistanceMapFrame::FocusPort(PPTD_PORT APort)
{
    FGlobe->FocusPort(APort);
}

void TvyDistanceMapFrame::FocusWayPoint(const TvyrCustomPort &ACustomPort)
{
    // The control's FocusWayPoint takes the longitude first, while its MoveTo takes the latitude
    // first. Both are plain doubles, so the compiler does not notice a swap.
    FGlobe->FocusWayPoint(0, ACustomPort.Position.Longitude, ACustomPort.Position.Latitude);
}

void TvyDistanceMapFrame::FocusPoint(const TGeoPoint &APoint)
{
    FGlobe->FocusWayPoint(0, APoint.Longitude, APoint.Latitude);
}

void TvyDistanceMapFrame::ClearRPSelection()
{
    FGlobe->ClearSelectRoutingPoints();
}

void TvyDistanceMapFrame::MoveTo(const std::shared_ptr<IvyPortData> &APortData)
{
    // Each kind of entry is reduced to one point and handed to the overload below, which applies
    // the Ctrl+click hold.
    if (!APortData)
        return;
    TGeoPoint point;
    switch (APortData->GetPortType()) {
    case vyeptPort: {
        const PPTD_PORT port = APortData->GetPort();
        // An entry of the port kind may come without a port record and then has no position to
        // move to.
        if (!port)
            return;
        point = TGeoPoint{port->Longitude, port->Latitude};
        break;
    }
    case vyeptCoordinates:
        point = TGeoPoint{APortData->GetCoordinates().Longitude, APortData->GetCoordinates().Latitude};
        break;
    case vyeptCustomPort:
        point = APortData->GetCustomPort().Position;
        break;
    // An area gives no single point to centre on, so the map stays where it is.
    case vyeptArea:
        return;
    }
    MoveTo(point);
}

void TvyDistanceMapFrame::MoveTo(const TGeoPoint &APoint)
{
    // The hold works once: after a Ctrl+click the first MoveTo leaves the map in place and sets
    // the flag back, and the second one moves it again.
    if (FAllowLoacatePoint)
        FGlobe->MoveTo(APoint.Latitude, APoint.Longitude);
    FAllowLoacatePoint = true;
}

void TvyDistanceMapFrame::ZoomToAllRoutes()
{
    FGlobe->ZoomToRoutes(QString());
}

void TvyDistanceMapFrame::ZoomToSelectedPorts()
{
    FGlobe->ZoomToRoutes(QStringLiteral("SelectedPorts"));
}

double TvyDistanceMapFrame::CenterLatitude() const
{
    return FGlobe->CenterLatitude();
}

double TvyDistanceMapFrame::CenterLongitude() const
{
    return FGlobe->CenterLongitude();
}

void TvyDistanceMapFrame::SetCenter(double ALatitude, double ALongitude)
{
    FGlobe->SetCenterLatitude(ALatitude);
    FGlobe->SetCenterLongitude(ALongitude);
}

int TvyDistanceMapFrame::Altitude() const
{
    return FGlobe->Altitude();
}

void TvyDistanceMapFrame::SetAltitude(int AValue)
{
    // The altitude is set first because the visibility rules applied next depend on it.
    FGlobe->SetProjectionAltitude(AValue);
    FGlobe->SetGlbeViewForAltitude();
}

void TvyDistanceMapFrame::ZoomIn()
{
    FGlobe->ZoomIn();
}

void TvyDistanceMapFrame::ZoomOut()
{
    FGlobe->ZoomOut();
}

void TvyDistanceMapFrame::ZoomOutToFullExtend()
{
    FGlobe->ZoomOutToFullExtend();
}

TvyrGlobeState TvyDistanceMapFrame::GetGlobeState() const
{
    // Every projection class other than TMercatorPrj is reported as "ca". The corners are asked
    // for with this same short name.
    const QString mapType =
        FGlobe->MapType() == QLatin1String("TMercatorPrj") ? QStringLiteral("me") : QStringLiteral("ca");
    TvyrGlobeState state;
    // Width and height are the frame's own; they fit the map because the layout leaves no margins
    // around it.
    state.Width = width();
    state.Height = height();
    state.Altitude = FGlobe->Altitude();
    state.Center = FGlobe->GetCenterPoint();
    state.LeftTop = FGlobe->GetLeftTopPoint(mapType);
    state.RightBottom = FGlobe->GetRightBottomPoint(mapType);
    return state;
}

// --- set-up -------------------------------------------------------------------

void TvyDistanceMapFrame::InitGlobe(TmtPGNFile *APGNFile, TmtPTDFile *APTDFile, TmtPTDSECAIndex *APTDSECAIndex)
{
    FGlobe->SetProductRegistryKey(QStringLiteral("Software\\Halvex\\Distance"));
    // The ECA layer loads its files into the polygon file it is lent, so the
    // file comes before the paths.
    FGlobe->SetSECAPolygons(APGNFile);
    FGlobe->SetPTDSECAIndex(APTDSECAIndex);
    // The map files are installed with the port data file, beside the program.
    const QDir folder = QFileInfo(TmtPTDFileUpdate::InstalledFilePath()).absoluteDir();
    // A path with a subfolder resolves below that folder, so "layers/world.shp" is looked for in
    // "layers" beside the port data file.
    for (const TLayerFile &file : kLayerFiles)
        FGlobe->SetLayerFile(file.File, folder.filePath(QString::fromLatin1(file.Path)));
    FGlobe->ActivateDistanceLayers();
    FGlobe->SetPTDFile(APTDFile);
    // The index must be stored before the next call, which works on the member. A null index makes
    // that call throw, and InitGlobe lets the error through to its caller.
    FPTDSECAIndex = APTDSECAIndex;
    StartSECAIndexing(APGNFile, APTDFile);
}

void TvyDistanceMapFrame::StartSECAIndexing(TmtPGNFile *APGNFile, TmtPTDFile *APTDFile)
{
    // ReloadMap catches this error and logs it, while InitGlobe does not catch it.
    if (!FPTDSECAIndex)
        throw EmtError(QStringLiteral("The map has no ECA port index to start"));
    // The handler and both files are in place before the indexing starts, so it has its data and
    // its completion finds the handler. The map then redraws its ports with the new ECA results.
    FPTDSECAIndex->OnIndexingComplete = [this](TmtPTDSECAIndex *) { FGlobe->RedrawSECAPort(); };
    FPTDSECAIndex->SetPTDFile(APTDFile);
    FPTDSECAIndex->SetPGNFile(APGNFile);
    FPTDSECAIndex->ExecuteSECAIndexing();
}

void TvyDistanceMapFrame::ReloadMap(TmtPGNFile *APGNFile, TmtPTDFile *APTDFile)
{
    // The map is hidden and the cover raised before the first wait, which gives the cover time to
    // appear before the loading begins.
    FGlobe->Widget().hide();
    mtGlobeLoadingProgress->raise();
    mtGlobeLoadingProgress->SetPosition(0);
    mtGlobeLoadingProgress->show();
    WaitProcessingEvents(200);
    // A failure is logged and goes no further, so the lines after the catch run either way: the
    // cover disappears and the map comes back even when the new files could not be taken.
    try {
        FGlobe->SetPTDFile(APTDFile);
        FGlobe->SetSECAPolygons(APGNFile);
        StartSECAIndexing(APGNFile, APTDFile);
        WaitProcessingEvents(200);
    } catch (const std::exception &exception) {
        TkrLog::Warn(QStringLiteral("Map Reload Fail: ") + QString::fromUtf8(exception.what()), kClassName);
    }
    FGlobe->ZoomedEvent();
    mtGlobeLoadingProgress->SetPosition(100);
    mtGlobeLoadingProgress->lower();
    mtGlobeLoadingProgress->hide();
    FGlobe->Widget().raise();
    FGlobe->Widget().show();
}

// --- options ------------------------------------------------------------------

void TvyDistanceMapFrame::RefreshMapOption(const TvyPortTableOptions &APortTableOptions)
{
    // Settings come from two places: the program-wide option object and the options of the port
    // table passed in. Distance unit, rhumb line, veer interval and the two ECA rules belong to
    // the port table.
    const TvyOption &option = TvyOption::GetInstance();
    IvyDistanceMapControl &globe = *FGlobe;
    globe.SetSwitch(TvyMapSwitch::AdminMode, option.AdminMode());
    globe.SetDistanceUnit(MapDistanceUnit(APortTableOptions.DistanceUnit()));
    globe.SetSwitch(TvyMapSwitch::CountryName, option.ShowCountryNames());
    globe.SetSwitch(TvyMapSwitch::OceanDepth, option.ShowOceanDepth());
    globe.SetSwitch(TvyMapSwitch::TheSeas, option.ShowTheSeas());
    // Switching the ice line off clears it here, but switching it on draws nothing yet: drawing
    // needs the folder of the ice files, which ShowIceLine gets.
    if (!option.ShowIceLine())
        globe.ClearIceLine();

    globe.SetSwitch(TvyMapSwitch::Rhumbline, APortTableOptions.UseRhumbline());
    globe.SetVeerPointInterval(APortTableOptions.VeerPointInterval());

    globe.SetMapType(option.ProjectionClass());
    globe.SetMapSkin(option.MapSkin());
    globe.SetSwitch(TvyMapSwitch::ShowGraticule, option.ShowGraticule());
    globe.SetSwitch(TvyMapSwitch::NightShadow, option.ShowNightShadow());
    globe.SetSwitch(TvyMapSwitch::ShowRoutingPoints, option.ShowRoutingPoints());
    globe.SetSwitch(TvyMapSwitch::ShowRoutingPointName, option.ShowRoutingPointName());
    // Showing all routing points needs admin mode as well; with the option on and admin mode off
    // the switch goes to false.
    globe.SetSwitch(TvyMapSwitch::ShowAllRoutingPoints, option.ShowAllRoutingPoints() && option.AdminMode());

    globe.SetSwitch(TvyMapSwitch::SECARegulatedByEachCountry, APortTableOptions.SECARegulatedByEachCountry());
    globe.SetSwitch(TvyMapSwitch::UseChinaLocalECA, APortTableOptions.UseChinaLocalECA());
    globe.SetSwitch(TvyMapSwitch::ShowPorts, option.ShowPorts());
    globe.SetSwitch(TvyMapSwitch::ShowPortName, option.ShowPortNames());
    globe.SetSwitch(TvyMapSwitch::ShowSelectedPortName, option.ShowSelectedPortNames());
    // The area layers have a method of their own, so they can be applied without sending the other
    // settings again.
    ApplyAreaLayers();
}

void TvyDistanceMapFrame::ApplyAreaLayers()
{
    const TvyOption &option = TvyOption::GetInstance();
    IvyDistanceMapControl &globe = *FGlobe;
    // One option drives three layers: Piracy, JWC and JWCSAFE are shown and hidden together.
    globe.SetSwitch(TvyMapSwitch::Piracy, option.ShowJWCArea());
    globe.SetSwitch(TvyMapSwitch::JWC, option.ShowJWCArea());
    globe.SetSwitch(TvyMapSwitch::JWCSAFE, option.ShowJWCArea());
    globe.SetSwitch(TvyMapSwitch::HRA, option.ShowHRAArea());
    globe.SetSwitch(TvyMapSwitch::ERZ, option.ShowERZArea());
    globe.SetSwitch(TvyMapSwitch::WOA, option.ShowWOAArea());
    globe.SetSwitch(TvyMapSwitch::PolarCode, option.ShowPolarCode());
    // vyeiitNone hides both; a value outside the three leaves them as they are.
    switch (int(option.ViewINLIWL())) {
    case vyeiitNone:
        globe.SetSwitch(TvyMapSwitch::INL, false);
        globe.SetSwitch(TvyMapSwitch::IWL, false);
        break;
    case vyeiitINL:
        globe.SetSwitch(TvyMapSwitch::INL, true);
        globe.SetSwitch(TvyMapSwitch::IWL, false);
        break;
    case vyeiitIWL:
        globe.SetSwitch(TvyMapSwitch::INL, false);
        globe.SetSwitch(TvyMapSwitch::IWL, true);
        break;
    default:
        break;
    }
    globe.SetSwitch(TvyMapSwitch::SECA, option.ShowSECAArea());
    globe.SetSwitch(TvyMapSwitch::LocalECA, option.ShowLocalECAArea());
    // The China layer depends on the local ECA option too: with China on and local ECA off, both
    // layers are hidden.
    globe.SetSwitch(TvyMapSwitch::ChinaLocalECA, option.ShowLocalECAArea() && option.ShowChinaLocalECA());
}

bool TvyDistanceMapFrame::EditRouteMode() const
{
    // The mode is read back from the control; the frame keeps no copy that could differ from it.
    return FGlobe->Switch(TvyMapSwitch::CanAddDeleteWaypoint);
}

void TvyDistanceMapFrame::SetEditRouteMode(bool AValue)
{
    // The three switches belong together: while the route is edited its way points show and the
    // route's ECA layer is hidden, and leaving the mode reverses both.
    FGlobe->SetSwitch(TvyMapSwitch::ShowWaypoints, AValue);
    FGlobe->SetSwitch(TvyMapSwitch::CanAddDeleteWaypoint, AValue);
    FGlobe->SetSwitch(TvyMapSwitch::SECARouteVisible, !AValue);
    // The callback follows each call with false, even when the mode was already off, so its
    // receiver must cope with repeated calls. It runs after the switches have changed and sees the
    // mode as off.
    if (!AValue && FOnEndEditRoute)
        FOnEndEditRoute(this);
}

bool TvyDistanceMapFrame::FreeRouteMode() const
{
    return FGlobe->Switch(TvyMapSwitch::FreeRoute);
}

void TvyDistanceMapFrame::SetFreeRouteMode(bool AValue)
{
    FGlobe->SetSwitch(TvyMapSwitch::FreeRoute, AValue);
}

void TvyDistanceMapFrame::DrawFreeRoutePoints(const QList<TvyrCoordinates> &APoints)
{
    // The mode is switched off and on again before any point is added, so it is on for the first
    // point whatever it was before. An empty list leaves the mode on with no points added.
    FGlobe->SetSwitch(TvyMapSwitch::FreeRoute, false);
    FGlobe->SetSwitch(TvyMapSwitch::FreeRoute, true);
    for (const TvyrCoordinates &point : APoints)
        FGlobe->AddFreeRoutePoint(point.Longitude, point.Latitude);
}

void TvyDistanceMapFrame::SetPortFontSize(int AValue)
{
    // Both limits are themselves allowed. A value beyond them brings a message and leaves the
    // stored size and the map unchanged.
    if (AValue > kMaxPortFontSize) {
        ShowInformationBox(QStringLiteral("Cannot increase port font size anymore"));
        return;
    }
    if (AValue < kMinPortFontSize) {
        ShowInformationBox(QStringLiteral("Cannot decrease port font size anymore"));
        return;
    }
    // The size is stored before the map is asked to use it, so it stays stored if the map raises
    // an error; the error is only logged.
    FPortFontSize = AValue;
    try {
        FGlobe->SetPortFontSize(AValue);
    } catch (const std::exception &exception) {
        TkrLog::Warn(QStringLiteral("Map Reload Fail: ") + QString::fromUtf8(exception.what()), kClassName);
    }
}

// --- drawing ------------------------------------------------------------------

void TvyDistanceMapFrame::DrawDistanceData(const std::vector<_DISTANCE_DATA> &ADistanceData)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Old lines and routing points go first, so an empty list leaves the map without a route.
    FGlobe->ClearRouteLine();
    FGlobe->ClearLayer(QStringLiteral("RoutingPoints"));
    const QColor labelColor = palette().color(QPalette::WindowText);
    for (const _DISTANCE_DATA &leg : ADistanceData) {
        // DrawLines takes the way points by value, so whatever the map does with them leaves the
        // leg's data as it was.
        FGlobe->DrawLines(leg.WayPoints, kRouteColor, 2, false, true);
        std::vector<_WAYPOINT> points;
        QStringList titles;
        // Points and titles grow in the same loop, which keeps them paired by index: the title at
        // 2 belongs to the point at 2.
        for (const TmtrRoutingPoint &routingPoint : leg.RoutingPointArray) {
            points.push_back(routingPoint.WayPoint);
            titles.append(routingPoint.Name);
        }
        FGlobe->DrawRoutingPoints(points, QStringLiteral("RoutingPoints"), titles, labelColor);
    }
    QApplication::restoreOverrideCursor();
}

void TvyDistanceMapFrame::SetSelectedPorts(const TvyPortDataArray &APorts)
{
    // The ports shown before are removed by their ids, and the list is then emptied so that no id
    // is deleted twice.
    for (const std::int32_t id : FShownSelectedPortIDList)
        FGlobe->DeleteSelectedPort(id);
    FShownSelectedPortIDList.clear();
    for (const std::shared_ptr<IvyPortData> &entry : APorts) {
        // Skipped entries leave no id behind, so positions in the id list do not match positions
        // in APorts: five entries with one null and one area among them give three ids.
        if (!entry)
            continue;
        QString title;
        TGeoPoint point;
        switch (entry->GetPortType()) {
        case vyeptPort: {
            const PPTD_PORT port = entry->GetPort();
            if (!port)
                continue;
            // Each ampersand is doubled, so "A & B" goes to the map as "A && B". Titles of the
            // other kinds are passed as TvyViewUtils returns them.
            title = entry->GetName().replace(QLatin1Char('&'), QStringLiteral("&&"));
            point = TGeoPoint{port->Longitude, port->Latitude};
            break;
        }
        case vyeptCoordinates:
            title = TvyViewUtils::GetDisplayCoordinatesName(entry->GetCoordinates());
            point = TGeoPoint{entry->GetCoordinates().Longitude, entry->GetCoordinates().Latitude};
            break;
        case vyeptCustomPort:
            title = TvyViewUtils::GetDisplayPortName(*entry, false, false);
            point = entry->GetCustomPort().Position;
            break;
        case vyeptArea:
            // Inside the switch this continues the loop, so an area never reaches AddSelectedPort.
            continue;
        }
        FShownSelectedPortIDList.append(
            FGlobe->AddSelectedPort(entry->GetPort(), title, point.Latitude, point.Longitude));
    }
}

void TvyDistanceMapFrame::ShowIceLine(const QString &AFolder)
{
    if (!TvyOption::GetInstance().ShowIceLine() || AFolder.trimmed().isEmpty())
        return;
    // The file names are appended as they are, so the folder must end with a separator: "C:/ice/"
    // gives "C:/ice/icelineCT81.shp", while "C:/ice" would name a file in the folder above.
    FGlobe->DrawSeaIce(AFolder + QStringLiteral("icelineCT81.shp"), AFolder + QStringLiteral("icelineCT18.shp"));
}

void TvyDistanceMapFrame::ClearIceLine()
{
    FGlobe->ClearIceLine();
}

void TvyDistanceMapFrame::DrawTyphoons(const std::vector<TvyrTyphoon> &)
{
    // Typhoon tracks come with the map-object service; until then the layer
    // only ever needs emptying.
    FGlobe->ClearLayer(QStringLiteral("Typhoon"));
}

void TvyDistanceMapFrame::ShowWeather(const TGeoPointEx &ACenter, const QImage &AImage, delphi::TDateTime AForecastDate)
{
    FGlobe->DrawWeather(ACenter, AImage);
    // Zero or less stands for no forecast time. The picture is drawn all the same, and only the
    // label is taken away, together with any older text.
    if (AForecastDate <= 0.0) {
        HideWeatherForecastLabel();
        return;
    }
    const QString text = QStringLiteral("Forecast : ") + WeatherTimeText(AForecastDate);
    cxpanWeatherForecastDate->setText(text);
    // The width is set before the move because the position is computed from it. A text 170 pixels
    // wide gives a label of 180, and in a frame 800 wide its left edge lies at 615, which leaves 5
    // pixels on the right.
    cxpanWeatherForecastDate->setFixedWidth(cxpanWeatherForecastDate->fontMetrics().horizontalAdvance(text) + 10);
    cxpanWeatherForecastDate->move(width() - cxpanWeatherForecastDate->width() - 5, 5);
    cxpanWeatherForecastDate->show();
    cxpanWeatherForecastDate->raise();
}

void TvyDistanceMapFrame::HideWeatherForecastLabel()
{
    cxpanWeatherForecastDate->clear();
    cxpanWeatherForecastDate->hide();
}

void TvyDistanceMapFrame::ClearWeather()
{
    FGlobe->ClearWeather();
    // The label describes the weather picture, so it goes with it.
    HideWeatherForecastLabel();
}

bool TvyDistanceMapFrame::WeatherLoaded() const
{
    return FGlobe->WeatherLoaded();
}

void TvyDistanceMapFrame::DeleteWeatherVessel()
{
    FGlobe->DeleteVesselForWeatherOnDistance();
}

bool TvyDistanceMapFrame::DrawWeatherVessel(const TvyrVesselPoint &AVesselPoint)
{
    // A vessel point without a time has nothing to put in its label and is not drawn.
    if (AVesselPoint.Time <= 0.0)
        return false;
    // The leading line break leaves the first line of the label empty and puts the time on the
    // second.
    const QString label = QStringLiteral("\r\n") + WeatherTimeText(AVesselPoint.Time);
    const TmtrGlobeFont labelFont = LabelFont(kWeatherVesselLabelColor);
    const bool current = AVesselPoint.PointType == vyevptCurrent;
    std::int32_t id = -1;
    if (AVesselPoint.IsAnchor) {
        // The current position lies under the forecast anchor and the
        // forecast under the plain one: the pictures are not swapped by mistake.
        id = FGlobe->DrawPicturePoint(kWeatherVesselLayer, AVesselPoint.Position, label,
                                      current ? TvyMapPicture::ForecastAnchor : TvyMapPicture::Anchor, labelFont);
    } else {
        // The symbol is turned from the vessel's position towards ToPoint. The anchor pictures
        // above take no angle.
        id = DrawSymbolWithOutline(kWeatherVesselLayer, AVesselPoint.Position,
                                   current ? mtGlobePointPictures::SymbolVessel
                                           : mtGlobePointPictures::SymbolForecastPosition,
                                   FGlobe->DirectionAngle(AVesselPoint.Position, AVesselPoint.ToPoint),
                                   current ? kCurrentVesselColor : kForecastVesselColor, labelFont, label, true);
    }
    // A vessel the map could not put on its layer is not reported as drawn.
    if (id < 0)
        return false;
    // Drawing the point does not repaint by itself, so the layers are marked stale once it is in
    // place. Earlier vessels are not removed here; DeleteWeatherVessel does that.
    FGlobe->RedrawLayers();
    return true;
}

std::int32_t TvyDistanceMapFrame::DrawSymbolWithOutline(const QString &ALayerName, const TGeoPoint &APosition,
                                                        std::int32_t AGlyph, std::int32_t AAngle, const QColor &AColor,
                                                        const TmtrGlobeFont &ALabelFont, const QString &ALabel,
                                                        bool ALabelled)
{
    // The outline is the same glyph drawn twice at the same spot and angle: black at 20 pixels,
    // then in colour at 16 on top, which leaves a dark rim of about 2 pixels on each side. The
    // order matters, since the larger glyph would cover the smaller one.
    TmtrGlobeFont pointFont;
    pointFont.Name = mtGlobePointPictures::SymbolFontName;
    pointFont.UnitType = TAtlasUnitTypes::Pixel;
    pointFont.Color = Qt::black;
    pointFont.Size = 20;
    pointFont.Angle = AAngle;
    // The outline is drawn with alignment taNone, so the label is left to the coloured glyph. If
    // the outline fails, nothing more is drawn and -1 is returned.
    if (FGlobe->DrawSymbolPoint(ALayerName, APosition, ALabel, pointFont, ALabelFont, TTitleAlignment::taNone, AGlyph)
        < 0)
        return -1;
    pointFont.Color = AColor;
    pointFont.Size = 16;
    // The id returned is that of the coloured glyph; the id of the outline is not handed back.
    return FGlobe->DrawSymbolPoint(ALayerName, APosition, ALabel, pointFont, ALabelFont,
                                   ALabelled ? TTitleAlignment::taBottom : TTitleAlignment::taNone, AGlyph);
}

void TvyDistanceMapFrame::ShowRPListDialog(PPTD_PORT)
{
    ShowInformationBox(QStringLiteral("The routing point list is not available yet."));
}
