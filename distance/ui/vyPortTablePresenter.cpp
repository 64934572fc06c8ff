/*
 * Connects the port table view with the distance service that is active at the moment. User
 * actions come in through the view's events and are passed to the service, mostly unchanged; the
 * service, the custom ports and the options report back through UpdateState(), which refreshes the
 * view or moves its focus. The presenter keeps no rows of its own and reads them from the service
 * whenever it needs them. Its one piece of carried state is FAppendRow, set by one notification
 * and used up by the next Refresh(). Handlers and observer links made in the constructor are
 * undone in the destructor.
 */
#include "vyPortTablePresenter.h"

#include "DMLibrary.h"
#include "DMService.h"
#include "DragDropNoticeForm.h"
#include "mtError.h"
#include "vyBrowser.h"
#include "vyCustomPortService.h"
#include "vyDistanceService.h"
#include "vyOption.h"
#include "vyPanel.h"
#include "vyRegUtils.h"
#include "vyView.h"
#include "mtUtilsForUI.h"

namespace {

constexpr auto kShowDragDropNotice = "ShowDragDropNotice";

} // namespace

TvyPortTablePresenter::TvyPortTablePresenter(QObject *AOwner, IvyPortTableView &AView, TvyPanel *ABackgroundPanel,
                                             TvyPanel *APortTablePanel, TmtPTDFile *APTD, TvyDMService &AServices)
    : TvyCustomPresenter(AOwner),
      FView(AView),
      FBackgroundPanel(ABackgroundPanel),
      FPortTablePanel(APortTablePanel),
      FServices(AServices)
{
    // The default notice is a modal form. It is held in a callback, so it can be replaced or
    // emptied, and MoveRow() checks for that before calling it.
    OnShowDragDropNotice = [] {
        TvyDragDropNoticeForm notice(ApplicationMainForm());
        notice.ShowModal();
    };
    // The view gets its start values before the handlers are installed, so nothing it raises while
    // taking them over can reach the service as a user change.
    FView.SetPTD(APTD);
    FView.SetDisplayTimeType(TvyOption::GetInstance().DisplayTimeType());
    SetViewEvents();
    FServices.AttachDistanceServiceObserver(*this);
    FServices.CustomPortService().Attach(*this);
    TvyOption::GetInstance().Attach(*this);
}

TvyPortTablePresenter::~TvyPortTablePresenter()
{
    // The view outlives its presenter (the main window frees the presenters
    // before its frames): its events must not reach a freed presenter.
    ClearViewEvents();
    FServices.DetachDistanceServiceObserver(*this);
    FServices.CustomPortService().Detach(*this);
    TvyOption::GetInstance().Detach(*this);
}

// Asked anew on every use and not to be cached: the handlers capture only the presenter, so after
// a switch of the active service the same handlers work on the new one.
TvyDistanceService &TvyPortTablePresenter::Active() const
{
    return FServices.ActiveDistanceService();
}

// Each handler set here captures this and needs its counterpart in ClearViewEvents(); one left out
// there would still be called by the view after the presenter is gone.
void TvyPortTablePresenter::SetViewEvents()
{
    FView.SetOnChangedPort([this](IvyPortTableView *, int AIndex, const std::shared_ptr<IvyPortData> &APort) {
        Active().SetPort(AIndex, APort);
    });
    FView.SetOnChangedWeatherFactor(
        [this](IvyPortTableView *, int AIndex, std::int32_t AValue) { Active().SetWeahterFactor(AIndex, AValue); });
    FView.SetOnChangedSpeed(
        [this](IvyPortTableView *, int AIndex, double AValue) { Active().SetSpeed(AIndex, AValue); });
    FView.SetOnChangedPortDays(
        [this](IvyPortTableView *, int AIndex, double AValue) { Active().SetPortDays(AIndex, AValue); });
    FView.SetOnChangedPortCharge(
        [this](IvyPortTableView *, int AIndex, double AValue) { Active().SetPortCharge(AIndex, AValue); });
    FView.SetOnChangedDeparture(
        [this](IvyPortTableView *, delphi::TDateTime AValue) { Active().SetDeparture(AValue); });
    FView.SetOnChangedDisplayTimeType(
        [this](IvyPortTableView *, TvyeDisplayTimeType AValue) { DisplayTimeTypeChanged(AValue); });
    FView.SetOnClear([this](IvyPortTableView *) { Active().Clear(); });
    FView.SetOnMoveRow([this](IvyPortTableView *, int AIndex, int ANewIndex) { MoveRow(AIndex, ANewIndex); });
    FView.SetOnInsert([this](IvyPortTableView *, int AValue) { Active().InsertPortItem(AValue); });
    FView.SetOnRemove([this](IvyPortTableView *, int AValue) { Active().RemovePortItem(AValue); });
    FView.SetOnClearPortItem([this](IvyPortTableView *, int AValue) { Active().ClearPortItem(AValue); });
    FView.SetOnPortListFocusChanged([this](IvyPortTableView *, const void *APortPointer, bool AIsCustomPort) {
        // The list lends its entries' records; the service only marks them.
        void *entry = const_cast<void *>(APortPointer);
        // The flag alone tells which record type the untyped pointer refers to. The casts check
        // nothing, so the view must pass a flag that matches its entry.
        if (AIsCustomPort)
            Active().FocusPort(static_cast<PvyrCustomPort>(entry));
        else
            Active().FocusPort(static_cast<PPTD_PORT>(entry));
    });
    FView.SetOnPortInfoClick([this](IvyPortTableView *, int AValue) { PortInfoClick(AValue); });
    FView.SetOnChangedDistanceUnit(
        [this](IvyPortTableView *, TvyeDistanceUnit AValue) { Active().ChangeDistanceUnit(AValue); });
    FView.SetOnChangedTimeType([this](IvyPortTableView *, TvyeTimeType AValue) { Active().ChangeTimeType(AValue); });
    FView.SetOnChangedDefaultSpeed([this](IvyPortTableView *, double AValue) { Active().ChangeDefaultSpeed(AValue); });
    FView.SetOnChangedDefaultWeatherFactor(
        [this](IvyPortTableView *, double AValue) { Active().ChangeDefaultWeatherFactor(AValue); });
    FView.SetOnChangedSecaOption(
        [this](IvyPortTableView *, int AIndex, TvyeSECAOption AValue) { Active().SetSecaOption(AIndex, AValue); });
    FView.SetOnFocusedPortItemChanged([this](IvyPortTableView *, int AValue) { FocusedPortItemChanged(AValue); });
    FView.SetOnCustomPortClick([this](IvyPortTableView *) {
        if (OnCustomPortAction)
            OnCustomPortAction();
    });
}

void TvyPortTablePresenter::ClearViewEvents()
{
    FView.SetOnChangedPort(nullptr);
    FView.SetOnChangedWeatherFactor(nullptr);
    FView.SetOnChangedSpeed(nullptr);
    FView.SetOnChangedPortDays(nullptr);
    FView.SetOnChangedPortCharge(nullptr);
    FView.SetOnChangedDeparture(nullptr);
    FView.SetOnChangedDisplayTimeType(nullptr);
    FView.SetOnClear(nullptr);
    FView.SetOnMoveRow(nullptr);
    FView.SetOnInsert(nullptr);
    FView.SetOnRemove(nullptr);
    FView.SetOnClearPortItem(nullptr);
    FView.SetOnPortListFocusChanged(nullptr);
    FView.SetOnPortInfoClick(nullptr);
    FView.SetOnChangedDistanceUnit(nullptr);
    FView.SetOnChangedTimeType(nullptr);
    FView.SetOnChangedDefaultSpeed(nullptr);
    FView.SetOnChangedDefaultWeatherFactor(nullptr);
    FView.SetOnChangedSecaOption(nullptr);
    FView.SetOnFocusedPortItemChanged(nullptr);
    FView.SetOnCustomPortClick(nullptr);
}

// Hands the view everything it shows in one call: rows, totals and table options from the service,
// the two display switches from the options.
void TvyPortTablePresenter::Refresh()
{
    SetPanelStyles(FAppendRow);
    const TvyDistanceService &service = Active();
    const TvyOption &option = TvyOption::GetInstance();
    FView.Refresh(service.PortItemArray(), service.Total(), service.PortTableOptions(), option.ShowPortTimeZone(),
                  option.ShowFullCountryName());
    // The append mark holds for one refresh only; left set, later refreshes would keep the panel
    // styles meant for an added row.
    FAppendRow = false;
}

void TvyPortTablePresenter::UpdateState(TvyeSubjectState AState)
{
    const TvyOption &option = TvyOption::GetInstance();
    switch (AState) {
    case vyessGetDistanceStarted:
        SetPanelStyles(false);
        break;
    case vyessRouteEdited:
        SetPanelStyles(true);
        break;
    // Options change for many reasons, so the table is rebuilt only when one of the two switches
    // it shows differs from what the view currently has.
    case vyessOptionChanged:
        if (FView.GetShowPortTimeGap() != option.ShowPortTimeZone()
            || FView.GetShowFullCountryName() != option.ShowFullCountryName())
            Refresh();
        break;
    case vyessPortTableCalculated:
    case vyessPortTableOptionChanged:
        Refresh();
        break;
    case vyessFillPortDone:
        // Focus goes to the row after the one just filled: a fill of row 2 moves it to row 3.
        FView.ChangeFocusedRecordIndex(Active().FillPortIndex() + 1);
        break;
    case vyessAppendPortTableRow:
        // Only noted here; the styles change when the next calculated or option notification leads
        // to Refresh().
        FAppendRow = true;
        break;
    case vyessCustomPortLoaded:
        FView.ChangeCustomPortArray(FServices.CustomPortService().CustomPortArray());
        break;
    default:
        break;
    }
}

// The two panels always get opposite styles: with AAppendRow the table panel is composited and the
// background is the control parent, without it the other way round. Either panel may be null and
// is then passed over.
void TvyPortTablePresenter::SetPanelStyles(bool AAppendRow)
{
    if (FBackgroundPanel != nullptr)
        FBackgroundPanel->SetExStyle(AAppendRow ? kControlParentStyle : kCompositedStyle);
    if (FPortTablePanel != nullptr)
        FPortTablePanel->SetExStyle(AAppendRow ? kCompositedStyle : kControlParentStyle);
}

void TvyPortTablePresenter::DisplayTimeTypeChanged(TvyeDisplayTimeType AValue)
{
    Refresh();
    TvyOption &option = TvyOption::GetInstance();
    // Port local time needs no zone, so the stored GMT zone is left alone. Any other value is
    // stored as PC time together with the zone gap read from the view.
    if (AValue == vyedttPortLocal) {
        option.ApplyDisplayTimeType(vyedttPortLocal);
        return;
    }
    option.ApplyDisplayTimeType(vyedttPCTime);
    option.SetTimeZoneGMT(FView.GetTimeZoneGap());
}

// The notice comes before the move and, being modal by default, holds it up until closed. A
// missing registry value counts as true, so the first drag shows the notice; the flag is then
// written as false and later drags go straight to the move. It is used up even if the table then
// refuses that move.
void TvyPortTablePresenter::MoveRow(int AIndex, int ANewIndex)
{
    try {
        const QString key = DistanceRegistryKey();
        if (TvyRegUtils::GetBoolean(QString::fromLatin1(kShowDragDropNotice), true, key)) {
            if (OnShowDragDropNotice)
                OnShowDragDropNotice();
            TvyRegUtils::SetBoolean(QString::fromLatin1(kShowDragDropNotice), false, key);
        }
        Active().MovePortItem(AIndex, ANewIndex);
    } catch (const EmtException &) {
        // A move the table refuses (such as past its last row) changes nothing and says nothing.
    }
}

// Clicks on rows outside the table or without a port are ignored. The order of the tests matters:
// the range check guards the array access, and the port data is read only once the row is known to
// hold a port.
void TvyPortTablePresenter::PortInfoClick(int AIndex)
{
    const TvyDistanceService::TPortItemArray rows = Active().PortItemArray();
    if (AIndex < 0 || AIndex >= int(rows.size()) || !rows[std::size_t(AIndex)]->IsExistPort())
        return;
    const PPTD_PORT port = rows[std::size_t(AIndex)]->GetPortData()->GetPort();
    TvyDMLibrary *library = TvyDMLibrary::Instance();
    // A row can hold a port and still have no port record, and the library instance may be absent;
    // in both cases no information is loaded.
    if (port != nullptr && library != nullptr)
        library->vyBrowser().LoadPortInfo(port, 700, 500, nullptr);
}

void TvyPortTablePresenter::FocusedPortItemChanged(int AIndex)
{
    const TvyDistanceService::TPortItemArray rows = Active().PortItemArray();
    // An index outside the rows, such as -1 for no focused row, leaves the service with the item
    // it had before; it does not clear it.
    if (AIndex < 0 || AIndex >= int(rows.size()))
        return;
    Active().SetFocusedPortTableItem(rows[std::size_t(AIndex)]);
}
