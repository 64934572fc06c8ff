/*
 * Drawing and focus calls from the presenter become lines in Calls, while the handlers it installs
 * are stored in public fields and leave no line. A test lets the presenter attach itself, invokes
 * a stored handler as a user action would, and then uses Take to see which view calls followed. No
 * call does any real work or waits for input. The data passed in is mostly reduced to a count or
 * dropped, so tests on this class check which calls came and in what order rather than what was
 * drawn.
 */
#pragma once

// A distance map view that records the presenter's calls as lines of text
// and keeps the events the presenter sets, so a test can raise them.

#include "vyView.h"

#include <QStringList>

class RecordingMapView final : public IvyDistanceMapView
{
public:
    void ShowProgress() override { Calls << QStringLiteral("ShowProgress"); }
    void HideProgress() override { Calls << QStringLiteral("HideProgress"); }
    // Each progress step adds its own line, so a long operation fills the list and a test has to
    // expect or filter every step.
    void SetProgressPosition(int AValue) override { Calls << QStringLiteral("SetProgressPosition %1").arg(AValue); }
    // The port is not read, so a null port gives the same line; the recording map control writes
    // the port's ID instead.
    void FocusPort(PPTD_PORT) override { Calls << QStringLiteral("FocusPort"); }
    void FocusWayPoint(const TvyrCustomPort &) override { Calls << QStringLiteral("FocusWayPoint"); }
    void ClearRPSelection() override { Calls << QStringLiteral("ClearRPSelection"); }
    void MoveTo(const std::shared_ptr<IvyPortData> &APortData) override
    {
        // A null port is accepted and leaves "MoveTo " with its trailing space, which an expected
        // line must include.
        Calls << QStringLiteral("MoveTo ") + (APortData ? APortData->GetName() : QString());
    }
    // The options are dropped, so the line proves that a refresh was asked for but not with which
    // settings.
    void RefreshMapOption(const TvyPortTableOptions &) override { Calls << QStringLiteral("RefreshMapOption"); }
    void ZoomToAllRoutes() override { Calls << QStringLiteral("ZoomToAllRoutes"); }
    void ZoomToSelectedPorts() override { Calls << QStringLiteral("ZoomToSelectedPorts"); }
    void DrawDistanceData(const std::vector<_DISTANCE_DATA> &ADistanceData) override
    {
        // Only the number of entries is kept; an empty vector still gives a line,
        // "DrawDistanceData 0", so clearing the map can be told from not drawing at all.
        Calls << QStringLiteral("DrawDistanceData %1").arg(ADistanceData.size());
    }
    void ShowIceLine(const QString &AFolder) override { Calls << QStringLiteral("ShowIceLine ") + AFolder; }
    void ClearIceLine() override { Calls << QStringLiteral("ClearIceLine"); }
    void DrawTyphoons(const std::vector<TvyrTyphoon> &ATyphoons) override
    {
        Calls << QStringLiteral("DrawTyphoons %1").arg(ATyphoons.size());
    }
    void ShowWeather(const TGeoPointEx &, const QImage &, delphi::TDateTime) override
    {
        // Position, picture and time are not recorded, so two calls for different moments look the
        // same.
        Calls << QStringLiteral("ShowWeather");
    }
    void DeleteWeatherVessel() override { Calls << QStringLiteral("DeleteWeatherVessel"); }
    void ClearWeather() override { Calls << QStringLiteral("ClearWeather"); }
    void SetSelectedPorts(const TvyPortDataArray &APorts) override
    {
        Calls << QStringLiteral("SetSelectedPorts %1").arg(APorts.size());
    }
    // Returns at once without opening a dialog, so a test does not block on user input. A choice
    // has to be played by invoking a stored handler afterwards.
    void ShowRPListDialog(PPTD_PORT) override { Calls << QStringLiteral("ShowRPListDialog"); }
    bool DrawWeatherVessel(const TvyrVesselPoint &) override
    {
        Calls << QStringLiteral("DrawWeatherVessel");
        // The vessel is always reported as drawn, so the presenter's path for a refused vessel is
        // not reached through this view.
        return true;
    }

    // Each setter replaces the handler stored before, so there is one handler per event and the
    // last one set wins. Handlers often capture the object that installed them; a test should not
    // invoke one after that object is gone.
    void SetOnPortSelect(TvyOnPortSelectEvent AValue) override { OnPortSelect = std::move(AValue); }
    void SetOnRoutingPointChange(TvyOnRoutingPointChangeEvent AValue) override
    {
        OnRoutingPointChange = std::move(AValue);
    }
    void SetOnRoutingPointClick(TvyOnRPClickEvent AValue) override { OnRoutingPointClick = std::move(AValue); }
    // This event and the one for adding a way point share a type, as do the two AIS events and the
    // two plain notifications. Mixing up such a pair would still compile, so each setter, getter
    // and field must be kept in step by name.
    void SetOnWayPointMoved(TvyOnMapWayPointEvent AValue) override { OnWayPointMoved = std::move(AValue); }
    void SetOnEndEditRoute(TvyOnMapNotifyEvent AValue) override { OnEndEditRoute = std::move(AValue); }
    void SetOnPortInfoRequest(TvyOnPortInfoRequestEvent AValue) override { OnPortInfoRequest = std::move(AValue); }
    void SetOnAddWayPointClick(TvyOnMapWayPointEvent AValue) override { OnAddWayPointClick = std::move(AValue); }
    void SetOnDeleteWayPointClick(TvyOnMapIntegerEvent AValue) override { OnDeleteWayPointClick = std::move(AValue); }
    void SetOnTyphoonClick(TvyOnTyphoonClickEvent AValue) override { OnTyphoonClick = std::move(AValue); }
    void SetOnAISSelect(TvyOnAISVesselEvent AValue) override { OnAISSelect = std::move(AValue); }
    void SetOnAISMonitor(TvyOnAISVesselEvent AValue) override { OnAISMonitor = std::move(AValue); }
    void SetOnAntiPiracyClick(TvyOnMapNotifyEvent AValue) override { OnAntiPiracyClick = std::move(AValue); }

    // The getters return copies, so changing a returned handler does not alter the stored one.
    // They leave no line in Calls.
    TvyOnPortSelectEvent GetOnPortSelect() const override { return OnPortSelect; }
    TvyOnRoutingPointChangeEvent GetOnRoutingPointChange() const override { return OnRoutingPointChange; }
    TvyOnRPClickEvent GetOnRoutingPointClick() const override { return OnRoutingPointClick; }
    TvyOnMapWayPointEvent GetOnWayPointMoved() const override { return OnWayPointMoved; }
    TvyOnMapNotifyEvent GetOnEndEditRoute() const override { return OnEndEditRoute; }
    TvyOnPortInfoRequestEvent GetOnPortInfoRequest() const override { return OnPortInfoRequest; }
    TvyOnMapWayPointEvent GetOnAddWayPointClick() const override { return OnAddWayPointClick; }
    TvyOnMapIntegerEvent GetOnDeleteWayPointClick() const override { return OnDeleteWayPointClick; }
    TvyOnTyphoonClickEvent GetOnTyphoonClick() const override { return OnTyphoonClick; }
    TvyOnAISVesselEvent GetOnAISSelect() const override { return OnAISSelect; }
    TvyOnAISVesselEvent GetOnAISMonitor() const override { return OnAISMonitor; }
    TvyOnMapNotifyEvent GetOnAntiPiracyClick() const override { return OnAntiPiracyClick; }

    QStringList Take()
    {
        // Copies the list and then empties it, so the next take shows only later calls. The stored
        // handlers stay in place, which lets a test raise several events in a row and check each
        // one separately.
        QStringList calls = Calls;
        Calls.clear();
        return calls;
    }

    // Not mutable, unlike the list in the recording map control, since no const method of this
    // view records anything.
    QStringList Calls;
    TvyOnPortSelectEvent OnPortSelect;
    TvyOnRoutingPointChangeEvent OnRoutingPointChange;
    TvyOnRPClickEvent OnRoutingPointClick;
    TvyOnMapWayPointEvent OnWayPointMoved;
    TvyOnMapNotifyEvent OnEndEditRoute;
    TvyOnPortInfoRequestEvent OnPortInfoRequest;
    TvyOnMapWayPointEvent OnAddWayPointClick;
    TvyOnMapIntegerEvent OnDeleteWayPointClick;
    TvyOnTyphoonClickEvent OnTyphoonClick;
    TvyOnAISVesselEvent OnAISSelect;
    TvyOnAISVesselEvent OnAISMonitor;
    TvyOnMapNotifyEvent OnAntiPiracyClick;
};
