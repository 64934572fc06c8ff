#pragma once

// The wait of an answer that a test asked to come late. Stopping the
// stand-in cuts every such wait short, so that no late answer holds up its end.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace standin {

class Pause
{
public:
    void Wait(int AMilliseconds)
    {
        std::unique_lock lock(FMutex);
        FSignal.wait_for(lock, std::chrono::milliseconds(AMilliseconds), [this] { return FStopping; });
    }
    void Stop()
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
        FSignal.notify_all();
    }

private:
    std::mutex FMutex;
    std::condition_variable FSignal;
    bool FStopping = false;
};

} // namespace standin
