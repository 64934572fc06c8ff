/*
 * Holds a local copy of the user's custom ports and refreshes it in full from the service after
 * each change. Loading, adding, modifying and deleting share one path, Communicate, which
 * announces the start, runs the change if there is one, reads the list again and announces the
 * end. A change is not applied to the local copy directly; it shows up through the new list.
 */
#include "vyCustomPortService.h"

#include "vyCustomPortManager.h"

TvyCustomPortService::TvyCustomPortService(QObject *AOwner) : TvySubject(AOwner)
{}

void TvyCustomPortService::Initialize(TmtCommunicator *ACommunicator)
{
    TvyCustomPortManager::GetInstance().Initialize(ACommunicator);
}

void TvyCustomPortService::Communicate(const std::function<void()> &AChange)
{
    Notify(vyessCustomPortCommunicateStart);
    try {
        if (AChange)
            AChange();
        ReadList();
        Notify(vyessCustomPortLoaded);
    } catch (...) {
        // Sent before the exception travels on, so observers hear the end of a failed exchange
        // too.
        Notify(vyessCustomPortCommunicateDone);
        throw;
    }
    Notify(vyessCustomPortCommunicateDone);
}

void TvyCustomPortService::ReadList()
{
    FCustomPortArray.clear();
    std::vector<TvyrCustomPort> ports;
    // Starts from the present value and is copied back only after a successful read, so a failure
    // keeps the known maximum.
    std::int32_t maxCount = FMaxCustomPortCount;
    TvyCustomPortManager::GetInstance().GetCustomPortList(ports, maxCount);
    FCustomPortArray = std::move(ports);
    FMaxCustomPortCount = maxCount;
}

void TvyCustomPortService::LoadCustomPorts()
{
    Communicate(nullptr);
}

void TvyCustomPortService::AddCustomPort(const TvyrCustomPort &ACustomPort)
{
    Communicate([&] { TvyCustomPortManager::GetInstance().AddCustomPort(ACustomPort); });
}

void TvyCustomPortService::ModifyCustomPort(const TvyrCustomPort &ACustomPort)
{
    Communicate([&] { TvyCustomPortManager::GetInstance().ModifyCustomPort(ACustomPort); });
}

void TvyCustomPortService::DeleteCustomPort(std::int32_t APortID)
{
    Communicate([&] { TvyCustomPortManager::GetInstance().DeleteCustomPortList({APortID}); });
}

void TvyCustomPortService::ClearCustomPorts()
{
    FCustomPortArray.clear();
}
