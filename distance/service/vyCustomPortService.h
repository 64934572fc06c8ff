#pragma once

// The signed-in user's custom ports as the program holds them: the list in
// the service's order and the user's maximum count, kept in step with the
// service through the custom-port manager. Observers hear
// vyessCustomPortCommunicateStart before every exchange,
// vyessCustomPortLoaded when the list was read, and
// vyessCustomPortCommunicateDone after it in every case; the failure then
// reaches the caller as the manager's EmtException.

#include "vySubject.h"
#include "vyTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

class TmtCommunicator;

class TvyCustomPortService : public TvySubject
{
public:
    static constexpr std::int32_t kDefaultMaxCustomPortCount = 50;

    explicit TvyCustomPortService(QObject *AOwner = nullptr);

    // Hands the service client to the manager.
    void Initialize(TmtCommunicator *ACommunicator);

    const std::vector<TvyrCustomPort> &CustomPortArray() const { return FCustomPortArray; }
    // 50 until the first list that the service sent, then the service's value.
    std::int32_t MaxCustomPortCount() const { return FMaxCustomPortCount; }

    // Each reads the list again after its change; a failed read leaves the
    // list empty, a failed change leaves it as it was.
    void LoadCustomPorts();
    void AddCustomPort(const TvyrCustomPort &ACustomPort);
    void ModifyCustomPort(const TvyrCustomPort &ACustomPort);
    void DeleteCustomPort(std::int32_t APortID);
    // Empties the list without any request; the maximum count stays.
    void ClearCustomPorts();

private:
    void Communicate(const std::function<void()> &AChange);
    void ReadList();

    std::vector<TvyrCustomPort> FCustomPortArray;
    std::int32_t FMaxCustomPortCount = kDefaultMaxCustomPortCount;
};
