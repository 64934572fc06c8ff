/*
 * Declares the widget that stands between a presenter and the grid of port rows. The presenter
 * installs one handler for each event through the SetOn functions, which do no more than store it,
 * and pushes rows, totals and options in together through Refresh. The port field controller and
 * the dialogs come in as plain pointers after construction, so the frame has to work before they
 * are set. Reference accessors hand the inner widgets to the code around it, and the footer
 * commands are public functions, so they can be run without a mouse click.
 */
#pragma once

// The port table of the main window: one grid row per port with the leg,
// its ECA part, speeds, times and charges, a header strip with the totals
// and the table defaults, and a footer strip with the row commands and the
// choice of the time display. The frame is passive: it shows what its
// presenter hands to Refresh and raises its events for what the user does.

#include "vyPortTableCells.h"
#include "vyView.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

// Forward declarations are enough while the class uses these types only through pointers and
// references; a unit that calls into a returned part has to include that part's own header.
class QComboBox;
class QMenu;
class QToolButton;
class IvyPortFieldEntry;
class IvyPortTableDialogs;
class TmtcxComboBox;
class TmtcxCurrencyEdit;
class TmtcxLabel;
class TmtcxSpinEdit;
class TvyPortTableGrid;
class TvyPortTableModel;

// QWidget has to stay the first base: moc takes the first one as the QObject parent class, and a
// plain interface may only follow it.
class TvyPortTableFrame : public QWidget, public IvyPortTableView
{
    Q_OBJECT
public:
    // The gap that marks the port-local entry of the time-zone box.
    static constexpr double kPortLocalGap = 100.0;
    static constexpr int kTopHeight = 30;
    static constexpr int kBottomHeight = 23;
    static constexpr int kFooterHeight = 22;

    explicit TvyPortTableFrame(QWidget *AOwner = nullptr);
    ~TvyPortTableFrame() override;

    // The port-entry units lend the port field controller and the dialogs.
    void SetPortFieldEntry(IvyPortFieldEntry *AEntry);
    // FDialogs is null until a pointer is lent here, and the lender's object has to stay alive for
    // as long as the frame may open a dialog.
    void SetDialogs(IvyPortTableDialogs *ADialogs);
    // The zones of the time-zone box after its port-local entry: name and gap.
    void SetTimeZoneEntries(const QList<QPair<QString, double>> &AZones);

    // Null when no parent was set or when that widget has been destroyed since, because the field
    // is a QPointer; callers have to test the result.
    QWidget *ParentForListBox() const { return FParentForListBox; }
    void SetParentForListBox(QWidget *AValue);
    int FocusedRecordIndex() const;
    QList<int> RecentlySelectedPortIDList() const;
    // The ids the main window restored, most recent last, for the suggestion list.
    void SetRecentlySelectedPortIDList(const QList<int> &AValue);

    // What the port field controller reports for a row.
    void RaiseChangedPort(int AIndex, const std::shared_ptr<IvyPortData> &APort);
    void RaiseClearPortItem(int AIndex);
    // The pointer carries no type, so the flag travels with it to tell the receiver whether a
    // custom port is meant; pass the two as a pair.
    void RaisePortListFocusChanged(const void *APortPointer, bool AIsCustomPort);

    // IvyPortTableView
    void SetPTD(TmtPTDFile *AValue) override;
    TmtPTDFile *GetPTD() const override { return FPTD; }
    // Stores the value and nothing else: no control is redrawn and OnChangedDisplayTimeType is not
    // raised, so a presenter can set it without being called back.
    void SetDisplayTimeType(TvyeDisplayTimeType AValue) override { FDisplayTimeType = AValue; }
    TvyeDisplayTimeType GetDisplayTimeType() const override { return FDisplayTimeType; }
    double GetTimeZoneGap() const override;
    bool GetShowPortTimeGap() const override { return FShowPortTimeGap; }
    bool GetShowFullCountryName() const override { return FShowFullCountryName; }

    // The getters return the stored handler by value, so the result can still be called if the
    // field is replaced meanwhile. An event without a listener gives a default-constructed
    // handler, which has to be tested before it is called.
    TvyOnGridPortDataChanged GetOnChangedPort() const override { return FOnChangedPort; }
    TvyOnNotifyDateTimeEvent GetOnChangedDeparture() const override { return FOnChangedDeparture; }
    TvyOnNotifyDisplayTimeTypeEvent GetOnChangedDisplayTimeType() const override { return FOnChangedDisplayTimeType; }
    TvyOnGridDoubleChanged GetOnChangedPortCharge() const override { return FOnChangedPortCharge; }
    TvyOnGridDoubleChanged GetOnChangedPortDays() const override { return FOnChangedPortDays; }
    TvyOnGridDoubleChanged GetOnChangedSpeed() const override { return FOnChangedSpeed; }
    TvyOnGridIntegerChanged GetOnChangedWeatherFactor() const override { return FOnChangedWeatherFactor; }
    TvyNotifyEvent GetOnClear() const override { return FOnClear; }
    TvyOnIntegerEvent GetOnInsert() const override { return FOnInsert; }
    TvyOnIntegerEvent GetOnRemove() const override { return FOnRemove; }
    TvyOnIntegerEvent GetOnClearPortItem() const override { return FOnClearPortItem; }
    TvyOnNotifyPortEvent GetOnPortListFocusChanged() const override { return FOnPortListFocusChanged; }
    TvyOnIntegerEvent GetOnPortInfoClick() const override { return FOnPortInfoClick; }
    TvyOnNotifyDistanceUnitEvent GetOnChangedDistanceUnit() const override { return FOnChangedDistanceUnit; }
    TvyOnNotifyTimeTypeEvent GetOnChangedTimeType() const override { return FOnChangedTimeType; }
    TvyOnNotifyDoubleEvent GetOnChangedDefaultSpeed() const override { return FOnChangedDefaultSpeed; }
    TvyOnNotifyDoubleEvent GetOnChangedDefaultWeatherFactor() const override { return FOnChangedDefaultWeatherFactor; }
    TvyOnGridSecaOptionChanged GetOnChangedSecaOption() const override { return FOnChangedSecaOption; }
    TvyOnIntegerEvent GetOnFocusedPortItemChanged() const override { return FOnFocusedPortItemChanged; }
    TvyOnMoveRowEvent GetOnMoveRow() const override { return FOnMoveRow; }
    TvyNotifyEvent GetOnCustomPortClick() const override { return FOnCustomPortClick; }

    // Each setter takes its handler by value and moves it into the field. The new handler replaces
    // the old one instead of joining it, so an event has a single listener, and a second caller
    // silently takes it over from the first.
    void SetOnMoveRow(TvyOnMoveRowEvent AValue) override { FOnMoveRow = std::move(AValue); }
    void SetOnFocusedPortItemChanged(TvyOnIntegerEvent AValue) override
    {
        FOnFocusedPortItemChanged = std::move(AValue);
    }
    void SetOnChangedSecaOption(TvyOnGridSecaOptionChanged AValue) override
    {
        FOnChangedSecaOption = std::move(AValue);
    }
    void SetOnChangedDefaultSpeed(TvyOnNotifyDoubleEvent AValue) override
    {
        FOnChangedDefaultSpeed = std::move(AValue);
    }
    void SetOnChangedDefaultWeatherFactor(TvyOnNotifyDoubleEvent AValue) override
    {
        FOnChangedDefaultWeatherFactor = std::move(AValue);
    }
    void SetOnChangedTimeType(TvyOnNotifyTimeTypeEvent AValue) override { FOnChangedTimeType = std::move(AValue); }
    void SetOnChangedDistanceUnit(TvyOnNotifyDistanceUnitEvent AValue) override
    {
        FOnChangedDistanceUnit = std::move(AValue);
    }
    void SetOnPortInfoClick(TvyOnIntegerEvent AValue) override { FOnPortInfoClick = std::move(AValue); }
    void SetOnPortListFocusChanged(TvyOnNotifyPortEvent AValue) override
    {
        FOnPortListFocusChanged = std::move(AValue);
    }
    void SetOnClearPortItem(TvyOnIntegerEvent AValue) override { FOnClearPortItem = std::move(AValue); }
    void SetOnChangedPort(TvyOnGridPortDataChanged AValue) override { FOnChangedPort = std::move(AValue); }
    void SetOnChangedDeparture(TvyOnNotifyDateTimeEvent AValue) override { FOnChangedDeparture = std::move(AValue); }
    void SetOnChangedDisplayTimeType(TvyOnNotifyDisplayTimeTypeEvent AValue) override
    {
        FOnChangedDisplayTimeType = std::move(AValue);
    }
    void SetOnChangedPortCharge(TvyOnGridDoubleChanged AValue) override { FOnChangedPortCharge = std::move(AValue); }
    void SetOnChangedPortDays(TvyOnGridDoubleChanged AValue) override { FOnChangedPortDays = std::move(AValue); }
    void SetOnChangedSpeed(TvyOnGridDoubleChanged AValue) override { FOnChangedSpeed = std::move(AValue); }
    void SetOnChangedWeatherFactor(TvyOnGridIntegerChanged AValue) override
    {
        FOnChangedWeatherFactor = std::move(AValue);
    }
    void SetOnClear(TvyNotifyEvent AValue) override { FOnClear = std::move(AValue); }
    void SetOnInsert(TvyOnIntegerEvent AValue) override { FOnInsert = std::move(AValue); }
    void SetOnRemove(TvyOnIntegerEvent AValue) override { FOnRemove = std::move(AValue); }
    void SetOnCustomPortClick(TvyNotifyEvent AValue) override { FOnCustomPortClick = std::move(AValue); }

    // May arrive in the middle of an edit: the grid's key filter allows for a presenter that
    // refreshes as soon as a value is posted, which closes the open editor. Code that raises an
    // event must therefore not rely on rows or editors it looked up before the call.
    void Refresh(const TvyPortItemArray &APortItemArray, const std::shared_ptr<IvyPortTableTotal> &APortTotal,
                 const TvyPortTableOptions &APortTableOptions, bool AShowPortTimeGap,
                 bool AShowFullCountryName) override;
    // Differs from QWidget::setFocus by its capital letter alone; this one belongs to the view
    // interface, so a presenter can call it without knowing the widget.
    void SetFocus() override;
    void ChangeFocusedRecordIndex(int ARecordIndex) override;
    void ChangeCustomPortArray(const TvyCustomPortArray &ACustomPortArray) override;

    // The parts, for the main window's layout and for checks of what shows.
    TvyPortTableGrid &Grid() { return *FGrid; }
    // These accessors dereference pointers that start as null, so they are valid only after the
    // part in question has been built.
    QWidget &GridBox() { return *FGridBox; }
    QWidget &TopStrip() { return *pnTop; }
    QWidget &BottomStrip() { return *pnBottom; }
    // A reference has no way to say that nothing was found, so AName must be the name of a label
    // that exists.
    TmtcxLabel &Label(const QString &AName) const;
    TmtcxComboBox &DurationUnitBox() { return *mtcxcDurationUnit; }
    TmtcxSpinEdit &DefaultSpeedEdit() { return *edDefaultSpeed; }
    TmtcxCurrencyEdit &DefaultWeatherFactorEdit() { return *edtDefaultWeatherFactor; }
    QComboBox &TimeZoneBox() { return *FTimeZoneBox; }
    QToolButton &PortLocalButton() { return *FPortLocalButton; }
    QToolButton &PCTimeButton() { return *FPCTimeButton; }
    QMenu &PortPopup() { return *PopupPort; }
    // The title of the passing-point list of a row: the previous and the row's port.
    QString PassingPointTitle(int ARow) const;

    // The footer's commands, as their labels run them.
    void ClearClick();
    void InsertRowClick();
    void RemoveRowClick();
    void MoveUpClick();
    void MoveDownClick();
    void OpenCalendar();
    void OpenSecaOptions(int ARow);
    void OpenPassingPoints(int ARow);

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void BuildTopStrip();
    void BuildGridBox();
    void BuildBottomStrip();
    TmtcxLabel *AddLabel(const QString &AName, const QString &AText, QWidget *AParent);
    void WireEvents();

    TvyPortTableDisplayState CurrentDisplayState() const;
    void FillRows(const TvyPortItemArray &ARows);
    void FillTotals(const IvyPortTableTotal &ATotal);
    void ShowTimeDisplayState();
    // kPortLocalGap, 100.0, stands for the port-local entry and not for an offset, so no zone
    // given to SetTimeZoneEntries may use that gap.
    void SelectTimeZoneGap(double AGap);
    void RecomputeHeights();
    void PlaceFooterLabels();
    void PlaceHeaderChain();

    // The value comes as a double whatever the column, so AColumn is what tells a speed from a
    // charge. The row event for the weather factor is of the integer kind, unlike those for speed,
    // days and charge.
    void GridValuePosted(int ARow, int AColumn, double AValue);
    // Has the shape of the grid's OnFocusedRowChanged, which fires when the row changes and stays
    // quiet for a move within a row.
    void GridFocusedRowChanged(int ARow);
    void PortButtonClicked(int ARow, int AButton);
    void TimeDisplayChosen(TvyeDisplayTimeType AType);
    void TimeZoneChosen();
    void DurationUnitChosen();
    void DefaultSpeedPosted();
    void DefaultWeatherFactorPosted();

    TvyPortItemArray FPortItemList;
    TvyeDisplayTimeType FDisplayTimeType = vyedttPortLocal;
    bool FIsUpdating = false;
    TmtPTDFile *FPTD = nullptr;
    double FFirstPortTimeGap = 0.0;
    double FLastPortTimeGap = 0.0;
    // The sentinel means that no departure is known, so compare with kUnsetDateTime before
    // calculating with this value.
    delphi::TDateTime FFirstPortDeparture = delphi::kUnsetDateTime;
    TvyeTimeType FTimeType = vyettDays;
    QPointer<QWidget> FParentForListBox;
    bool FShowPortTimeGap = false;
    bool FShowFullCountryName = false;
    IvyPortFieldEntry *FEntry = nullptr;
    // Kept here until a port field entry is plugged in.
    QList<int> FRecentlySelectedPortIDList;
    IvyPortTableDialogs *FDialogs = nullptr;

    TvyOnGridPortDataChanged FOnChangedPort;
    TvyOnNotifyDateTimeEvent FOnChangedDeparture;
    TvyOnNotifyDisplayTimeTypeEvent FOnChangedDisplayTimeType;
    TvyOnGridDoubleChanged FOnChangedPortCharge;
    TvyOnGridDoubleChanged FOnChangedPortDays;
    TvyOnGridDoubleChanged FOnChangedSpeed;
    TvyOnGridIntegerChanged FOnChangedWeatherFactor;
    TvyNotifyEvent FOnClear;
    TvyOnIntegerEvent FOnInsert;
    TvyOnIntegerEvent FOnRemove;
    TvyOnIntegerEvent FOnClearPortItem;
    TvyOnNotifyPortEvent FOnPortListFocusChanged;
    TvyOnIntegerEvent FOnPortInfoClick;
    TvyOnNotifyDistanceUnitEvent FOnChangedDistanceUnit;
    TvyOnNotifyTimeTypeEvent FOnChangedTimeType;
    TvyOnNotifyDoubleEvent FOnChangedDefaultSpeed;
    TvyOnNotifyDoubleEvent FOnChangedDefaultWeatherFactor;
    TvyOnGridSecaOptionChanged FOnChangedSecaOption;
    TvyOnIntegerEvent FOnFocusedPortItemChanged;
    TvyOnMoveRowEvent FOnMoveRow;
    TvyNotifyEvent FOnCustomPortClick;

    // Has no default value, so the constructor must set it, and must do so before it creates the
    // grid: TvyPortTableGrid takes the model by reference and keeps using it, so the model also
    // has to outlive the grid.
    TvyPortTableModel *FModel;
    QWidget *pnTop = nullptr;
    QWidget *FGridBox = nullptr;
    TvyPortTableGrid *FGrid = nullptr;
    QWidget *pnGridLeftLine = nullptr;
    QWidget *FFooter = nullptr;
    QWidget *pnBottom = nullptr;
    TmtcxComboBox *mtcxcDurationUnit = nullptr;
    TmtcxSpinEdit *edDefaultSpeed = nullptr;
    TmtcxCurrencyEdit *edtDefaultWeatherFactor = nullptr;
    QComboBox *FTimeZoneBox = nullptr;
    QToolButton *FPortLocalButton = nullptr;
    QToolButton *FPCTimeButton = nullptr;
    QMenu *PopupPort = nullptr;
};
