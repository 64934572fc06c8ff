#pragma once

// The data module that owns the five distance services (the five port
// tables), the custom-port service, which table is active, and the relay
// that hands the views the notifications of the active table only.

#include "vyObserver.h"
#include "vySubject.h"

#include <QObject>

#include <array>

class TvyCustomPortService;
class TvyDistanceService;
class TvyDMService;

// One per distance service, owned by it: forwards the service's codes to the
// module's relay while, and only while, its service is the active one.
class TvyDistanceServiceObserver : public QObject, public IvyObserver
{
public:
    TvyDistanceServiceObserver(TvyDistanceService &AOwner, TvyDMService &AModule);
    ~TvyDistanceServiceObserver() override;

    void UpdateState(TvyeSubjectState AState) override;

private:
    TvyDistanceService &FService;
    TvyDMService &FModule;
};

class TvyDMService : public QObject
{
public:
    static constexpr int kServiceCount = 5;

    explicit TvyDMService(QObject *AOwner = nullptr);
    ~TvyDMService() override;

    static TvyDMService *Instance();

    // Each table on the main client and the library's data files, emptied to
    // its six rows; then the custom-port service on the main client.
    void Initialize();

    const std::array<TvyDistanceService *, kServiceCount> &DistanceServiceList() const { return FDistanceServiceList; }
    TvyDistanceService &ActiveDistanceService() const { return *FActiveDistanceService; }
    TvyCustomPortService &CustomPortService() const { return *FCustomPortService; }

    // Makes the table of that index (0 to 4) active; outside that raises
    // std::out_of_range. Sends nothing: the caller refreshes the views.
    void ChangeActiveDistanceService(int AIndex);

    void AttachDistanceServiceObserver(IvyObserver &AObserver);
    void DetachDistanceServiceObserver(IvyObserver &AObserver);
    // The relay's Notify; the services' observers call it.
    void NotifyDistanceServiceObserver(TvyeSubjectState AState);

    void ResetDistanceServicePortTableOptions();

private:
    std::array<TvyDistanceService *, kServiceCount> FDistanceServiceList{};
    // Each service's own observer; freed just before its service, while the
    // service can still be detached from.
    std::array<TvyDistanceServiceObserver *, kServiceCount> FObservers{};
    TvyDistanceService *FActiveDistanceService = nullptr;
    TvySubject FDistanceServiceSubject;
    TvyCustomPortService *FCustomPortService;
};
