/*
 * Stands in for the port table on the view side: calls from the presenter end up in public members
 * that a suite inspects, and handlers set by the presenter stay in public members that a suite
 * calls. Data therefore flows in through the overridden methods and back out through the events,
 * with no event loop between them. No method here raises an event by itself, so a suite decides
 * when the presenter hears of a change. The presenter must have set a handler before a suite calls
 * it.
 */
#pragma once

// A port-table view without widgets, for presenter suites: it keeps what the
// presenter hands it and raises the events a suite asks for, through the
// same view interface that the frame implements.

#include "vyView.h"

#include <QList>

#include <optional>

class RecordingPortTableView final : public IvyPortTableView
{
public:
    // One call of Refresh with its arguments. The fields stand in the order of the parameters
    // because Refresh fills them by position; swapping the two flags would still compile but mix
    // up their values.
    struct RefreshCall
    {
        TvyPortItemArray Rows;
        // Shared with the caller, not cloned: if the presenter later changes the same total
        // object, earlier entries show the change too.
        std::shared_ptr<IvyPortTableTotal> Total;
        TvyPortTableOptions Options;
        bool ShowPortTimeGap = false;
        bool ShowFullCountryName = false;
    };

    // What the presenter did.
    QList<RefreshCall> Refreshes;
    // One entry per call in call order, repeats included, so a suite can check both the order and
    // the number of focus moves.
    QList<int> FocusedRecordIndexes;
    int FocusCalls = 0;
    TvyCustomPortArray CustomPorts;
    // The gap GetTimeZoneGap answers.
    double TimeZoneGap = 100.0;

    // Keeps the bare pointer and does not take ownership; whoever passes the file must keep it
    // alive for as long as GetPTD is used.
    void SetPTD(TmtPTDFile *AValue) override { FPTD = AValue; }
    TmtPTDFile *GetPTD() const override { return FPTD; }
    // Only stores the value. OnChangedDisplayTimeType is not raised, so a suite that plays the
    // user changing the type must call that event itself.
    void SetDisplayTimeType(TvyeDisplayTimeType AValue) override { FDisplayTimeType = AValue; }
    TvyeDisplayTimeType GetDisplayTimeType() const override { return FDisplayTimeType; }
    // Answers what the suite last put in TimeZoneGap; no method of this class changes it.
    double GetTimeZoneGap() const override { return TimeZoneGap; }
    // Taken from the newest Refresh instead of a field of its own, and false before the first one.
    // After a call with true and then one with false, the answer is false.
    bool GetShowPortTimeGap() const override { return !Refreshes.isEmpty() && Refreshes.back().ShowPortTimeGap; }
    // Follows the newest Refresh in the same way as GetShowPortTimeGap, with false while there is
    // none.
    bool GetShowFullCountryName() const override
    {
        return !Refreshes.isEmpty() && Refreshes.back().ShowFullCountryName;
    }

    // The event getters return a copy of the stored handler, which is empty until one is set. A
    // copy taken earlier does not follow a later change of the member.
    TvyOnGridPortDataChanged GetOnChangedPort() const override { return OnChangedPort; }
    TvyOnNotifyDateTimeEvent GetOnChangedDeparture() const override { return OnChangedDeparture; }
    TvyOnNotifyDisplayTimeTypeEvent GetOnChangedDisplayTimeType() const override { return OnChangedDisplayTimeType; }
    TvyOnGridDoubleChanged GetOnChangedPortCharge() const override { return OnChangedPortCharge; }
    TvyOnGridDoubleChanged GetOnChangedPortDays() const override { return OnChangedPortDays; }
    TvyOnGridDoubleChanged GetOnChangedSpeed() const override { return OnChangedSpeed; }
    TvyOnGridIntegerChanged GetOnChangedWeatherFactor() const override { return OnChangedWeatherFactor; }
    TvyNotifyEvent GetOnClear() const override { return OnClear; }
    TvyOnIntegerEvent GetOnInsert() const override { return OnInsert; }
    TvyOnIntegerEvent GetOnRemove() const override { return OnRemove; }
    TvyOnIntegerEvent GetOnClearPortItem() const override { return OnClearPortItem; }
    TvyOnNotifyPortEvent GetOnPortListFocusChanged() const override { return OnPortListFocusChanged; }
    TvyOnIntegerEvent GetOnPortInfoClick() const override { return OnPortInfoClick; }
    TvyOnNotifyDistanceUnitEvent GetOnChangedDistanceUnit() const override { return OnChangedDistanceUnit; }
    TvyOnNotifyTimeTypeEvent GetOnChangedTimeType() const override { return OnChangedTimeType; }
    TvyOnNotifyDoubleEvent GetOnChangedDefaultSpeed() const override { return OnChangedDefaultSpeed; }
    TvyOnNotifyDoubleEvent GetOnChangedDefaultWeatherFactor() const override { return OnChangedDefaultWeatherFactor; }
    TvyOnGridSecaOptionChanged GetOnChangedSecaOption() const override { return OnChangedSecaOption; }
    TvyOnIntegerEvent GetOnFocusedPortItemChanged() const override { return OnFocusedPortItemChanged; }
    TvyOnMoveRowEvent GetOnMoveRow() const override { return OnMoveRow; }
    TvyNotifyEvent GetOnCustomPortClick() const override { return OnCustomPortClick; }

    // Each event holds a single handler: setting it again replaces the earlier one, and setting an
    // empty one detaches it. The parameter is already a copy of its own, so it is moved into the
    // member.
    void SetOnMoveRow(TvyOnMoveRowEvent AValue) override { OnMoveRow = std::move(AValue); }
    void SetOnFocusedPortItemChanged(TvyOnIntegerEvent AValue) override
    {
        OnFocusedPortItemChanged = std::move(AValue);
    }
    void SetOnChangedSecaOption(TvyOnGridSecaOptionChanged AValue) override { OnChangedSecaOption = std::move(AValue); }
    void SetOnChangedDefaultSpeed(TvyOnNotifyDoubleEvent AValue) override { OnChangedDefaultSpeed = std::move(AValue); }
    void SetOnChangedDefaultWeatherFactor(TvyOnNotifyDoubleEvent AValue) override
    {
        OnChangedDefaultWeatherFactor = std::move(AValue);
    }
    void SetOnChangedTimeType(TvyOnNotifyTimeTypeEvent AValue) override { OnChangedTimeType = std::move(AValue); }
    void SetOnChangedDistanceUnit(TvyOnNotifyDistanceUnitEvent AValue) override
    {
        OnChangedDistanceUnit = std::move(AValue);
    }
    void SetOnPortInfoClick(TvyOnIntegerEvent AValue) override { OnPortInfoClick = std::move(AValue); }
    void SetOnPortListFocusChanged(TvyOnNotifyPortEvent AValue) override { OnPortListFocusChanged = std::move(AValue); }
    void SetOnClearPortItem(TvyOnIntegerEvent AValue) override { OnClearPortItem = std::move(AValue); }
    void SetOnChangedPort(TvyOnGridPortDataChanged AValue) override { OnChangedPort = std::move(AValue); }
    void SetOnChangedDeparture(TvyOnNotifyDateTimeEvent AValue) override { OnChangedDeparture = std::move(AValue); }
    void SetOnChangedDisplayTimeType(TvyOnNotifyDisplayTimeTypeEvent AValue) override
    {
        OnChangedDisplayTimeType = std::move(AValue);
    }
    void SetOnChangedPortCharge(TvyOnGridDoubleChanged AValue) override { OnChangedPortCharge = std::move(AValue); }
    void SetOnChangedPortDays(TvyOnGridDoubleChanged AValue) override { OnChangedPortDays = std::move(AValue); }
    void SetOnChangedSpeed(TvyOnGridDoubleChanged AValue) override { OnChangedSpeed = std::move(AValue); }
    void SetOnChangedWeatherFactor(TvyOnGridIntegerChanged AValue) override
    {
        OnChangedWeatherFactor = std::move(AValue);
    }
    void SetOnClear(TvyNotifyEvent AValue) override { OnClear = std::move(AValue); }
    void SetOnInsert(TvyOnIntegerEvent AValue) override { OnInsert = std::move(AValue); }
    void SetOnRemove(TvyOnIntegerEvent AValue) override { OnRemove = std::move(AValue); }
    void SetOnCustomPortClick(TvyNotifyEvent AValue) override { OnCustomPortClick = std::move(AValue); }

    // Appends and never overwrites, so a suite can count the refreshes an action caused, or clear
    // the list first to see only the next ones.
    void Refresh(const TvyPortItemArray &APortItemArray, const std::shared_ptr<IvyPortTableTotal> &APortTotal,
                 const TvyPortTableOptions &APortTableOptions, bool AShowPortTimeGap,
                 bool AShowFullCountryName) override
    {
        Refreshes.push_back({APortItemArray, APortTotal, APortTableOptions, AShowPortTimeGap, AShowFullCountryName});
    }
    // Counts requests only, since there is no widget to receive the focus.
    void SetFocus() override { ++FocusCalls; }
    // Accepts whatever index comes, without a range check against the rows, and does not raise
    // OnFocusedPortItemChanged. A suite that needs the presenter to react to the move calls that
    // event with the index.
    void ChangeFocusedRecordIndex(int ARecordIndex) override { FocusedRecordIndexes.push_back(ARecordIndex); }
    // Keeps just the latest array, unlike Refresh, which keeps a history.
    void ChangeCustomPortArray(const TvyCustomPortArray &ACustomPortArray) override { CustomPorts = ACustomPortArray; }

    // The events as the presenter set them; a suite raises one by calling it.
    TvyOnGridPortDataChanged OnChangedPort;
    // The setters and getters work on these same members, so a handler assigned here directly is
    // also what the getter returns.
    TvyOnNotifyDateTimeEvent OnChangedDeparture;
    TvyOnNotifyDisplayTimeTypeEvent OnChangedDisplayTimeType;
    TvyOnGridDoubleChanged OnChangedPortCharge;
    TvyOnGridDoubleChanged OnChangedPortDays;
    TvyOnGridDoubleChanged OnChangedSpeed;
    TvyOnGridIntegerChanged OnChangedWeatherFactor;
    TvyNotifyEvent OnClear;
    TvyOnIntegerEvent OnInsert;
    TvyOnIntegerEvent OnRemove;
    TvyOnIntegerEvent OnClearPortItem;
    TvyOnNotifyPortEvent OnPortListFocusChanged;
    TvyOnIntegerEvent OnPortInfoClick;
    TvyOnNotifyDistanceUnitEvent OnChangedDistanceUnit;
    TvyOnNotifyTimeTypeEvent OnChangedTimeType;
    TvyOnNotifyDoubleEvent OnChangedDefaultSpeed;
    TvyOnNotifyDoubleEvent OnChangedDefaultWeatherFactor;
    TvyOnGridSecaOptionChanged OnChangedSecaOption;
    TvyOnIntegerEvent OnFocusedPortItemChanged;
    TvyOnMoveRowEvent OnMoveRow;
    TvyNotifyEvent OnCustomPortClick;

private:
    // Null until SetPTD is called, and never deleted here.
    TmtPTDFile *FPTD = nullptr;
    // The answer of GetDisplayTimeType until the presenter sets another type.
    TvyeDisplayTimeType FDisplayTimeType = vyedttPortLocal;
};
