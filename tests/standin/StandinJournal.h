#pragma once

// What the stand-in received, kept in memory for tests to read back
// (GET /standin/requests): one JSON object per request, oldest first.

#include <nlohmann/json.hpp>

#include <mutex>

namespace standin {

class Journal
{
public:
    void Add(nlohmann::ordered_json AEntry)
    {
        std::lock_guard lock(FMutex);
        FEntries.push_back(std::move(AEntry));
    }
    nlohmann::ordered_json Entries() const
    {
        std::lock_guard lock(FMutex);
        return FEntries;
    }
    void Clear()
    {
        std::lock_guard lock(FMutex);
        FEntries = nlohmann::ordered_json::array();
    }

private:
    mutable std::mutex FMutex;
    nlohmann::ordered_json FEntries = nlohmann::ordered_json::array();
};

} // namespace standin
