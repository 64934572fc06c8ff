/*
 * Runs five distance services side by side and passes on state changes from the active one alone.
 * Each service has an observer that receives its notifications and compares the service's address
 * with the active one; a match goes to the module's subject, where the views are attached.
 * Switching tables only moves the active pointer, so no observer is attached or detached.
 * Initialize() takes data files and a client from the library and network modules, which should
 * exist by then.
 */
#include "DMService.h"

#include "DMLibrary.h"
#include "DMNetwork.h"
#include "vyCustomPortService.h"
#include "vyDistanceService.h"

#include <stdexcept>

namespace {

TvyDMService *&Module()
{
    static TvyDMService *module = nullptr;
    return module;
}

} // namespace

TvyDistanceServiceObserver::TvyDistanceServiceObserver(TvyDistanceService &AOwner, TvyDMService &AModule)
    : QObject(&AOwner), FService(AOwner), FModule(AModule)
{
    FService.Attach(*this);
}

TvyDistanceServiceObserver::~TvyDistanceServiceObserver()
{
    // FService is a reference, so the service must still be alive when its observer is destroyed.
    FService.Detach(*this);
}

void TvyDistanceServiceObserver::UpdateState(TvyeSubjectState AState)
{
    if (&FModule.ActiveDistanceService() == &FService)
        FModule.NotifyDistanceServiceObserver(AState);
}

TvyDMService::TvyDMService(QObject *AOwner) : QObject(AOwner), FDistanceServiceSubject()
{
    setObjectName(QStringLiteral("vyDMService"));
    for (std::size_t i = 0; i < FDistanceServiceList.size(); ++i) {
        FDistanceServiceList[i] = new TvyDistanceService(this);
        FDistanceServiceList[i]->setObjectName(QStringLiteral("vyDistanceService%1").arg(i));
    }
    FCustomPortService = new TvyCustomPortService(this);
    // Set before the observers attach, because UpdateState() dereferences this pointer.
    FActiveDistanceService = FDistanceServiceList.front();
    for (std::size_t i = 0; i < FDistanceServiceList.size(); ++i)
        FObservers[i] = new TvyDistanceServiceObserver(*FDistanceServiceList[i], *this);
    Module() = this;
}

TvyDMService::~TvyDMService()
{
    // The services, with their observers, go before the relay they forward to.
    for (std::size_t i = 0; i < FDistanceServiceList.size(); ++i) {
        // Deleted by hand because QObject would free its children only after the members, the
        // subject included, are gone. Deleting a child also removes it from its parent, so nothing
        // is freed twice.
        delete FObservers[i];
        delete FDistanceServiceList[i];
    }
    if (Module() == this)
        Module() = nullptr;
}

TvyDMService *TvyDMService::Instance()
{
    return Module();
}

void TvyDMService::Initialize()
{
    TvyDMNetwork *network = TvyDMNetwork::Instance();
    TvyDMLibrary *library = TvyDMLibrary::Instance();
    for (std::size_t i = 0; i < FDistanceServiceList.size(); ++i) {
        TvyDistanceService &service = *FDistanceServiceList[i];
        // The index is the position in the list, 0 to 4, and all five services share the same two
        // data files.
        service.Initialize(int(i), library ? &library->mtPTDFile() : nullptr,
                           library ? &library->mtPGNFile() : nullptr);
        service.SetCommunicator(network ? &network->mtCommunicator() : nullptr);
        service.Clear();
    }
    FCustomPortService->Initialize(network ? &network->mtCommunicator() : nullptr);
}

void TvyDMService::ChangeActiveDistanceService(int AIndex)
{
    // Tested while still signed, since -1 cast to size_t would become a huge index. With five
    // services, 4 is accepted and 5 throws, leaving the active table as it was.
    if (AIndex < 0 || AIndex >= kServiceCount)
        throw std::out_of_range("List index out of bounds");
    FActiveDistanceService = FDistanceServiceList[std::size_t(AIndex)];
}

void TvyDMService::AttachDistanceServiceObserver(IvyObserver &AObserver)
{
    FDistanceServiceSubject.Attach(AObserver);
}

void TvyDMService::DetachDistanceServiceObserver(IvyObserver &AObserver)
{
    FDistanceServiceSubject.Detach(AObserver);
}

void TvyDMService::NotifyDistanceServiceObserver(TvyeSubjectState AState)
{
    FDistanceServiceSubject.Notify(AState);
}

void TvyDMService::ResetDistanceServicePortTableOptions()
{
    // Resets all five tables, not just the active one.
    for (TvyDistanceService *service : FDistanceServiceList)
        service->ResetPortTableOptions();
}
