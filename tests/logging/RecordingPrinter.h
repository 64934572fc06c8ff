#pragma once

// A printer that keeps what it is given, so that tests can see the entries
// the writer thread hands over and make printing fail on purpose.

#include "krLogThread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

class RecordingPrinter : public IkrLogPrinter
{
public:
    // Runs before an entry is kept; may raise to make the print fail.
    std::function<void(const TkrrLogItem &)> BeforePrint;

    void Open() override
    {
        std::lock_guard lock(FMutex);
        ++FOpens;
    }

    void Close() override
    {
        std::lock_guard lock(FMutex);
        ++FCloses;
        FChanged.notify_all();
    }

    void Print(const TkrrLogItem &ALogItem) override
    {
        if (BeforePrint)
            BeforePrint(ALogItem);
        std::lock_guard lock(FMutex);
        FItems.push_back(ALogItem);
        FChanged.notify_all();
    }

    // Waits until at least ACount entries have been printed.
    bool WaitForItems(std::size_t ACount, std::chrono::milliseconds ATimeout = std::chrono::seconds(10))
    {
        std::unique_lock lock(FMutex);
        return FChanged.wait_for(lock, ATimeout, [&] { return FItems.size() >= ACount; });
    }

    // Waits until an entry with the text AMsg has been printed.
    bool WaitForMessage(const QString &AMsg, std::chrono::milliseconds ATimeout = std::chrono::seconds(10))
    {
        std::unique_lock lock(FMutex);
        return FChanged.wait_for(lock, ATimeout, [&] {
            return std::any_of(FItems.begin(), FItems.end(),
                               [&](const TkrrLogItem &AItem) { return AItem.Msg == AMsg; });
        });
    }

    bool WaitForClose(std::chrono::milliseconds ATimeout = std::chrono::seconds(10))
    {
        std::unique_lock lock(FMutex);
        return FChanged.wait_for(lock, ATimeout, [&] { return FCloses > 0; });
    }

    std::vector<TkrrLogItem> Items()
    {
        std::lock_guard lock(FMutex);
        return FItems;
    }

    std::vector<QString> Messages()
    {
        std::vector<QString> messages;
        for (const TkrrLogItem &item : Items())
            messages.push_back(item.Msg);
        return messages;
    }

    int Opens()
    {
        std::lock_guard lock(FMutex);
        return FOpens;
    }

    int Closes()
    {
        std::lock_guard lock(FMutex);
        return FCloses;
    }

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::vector<TkrrLogItem> FItems;
    int FOpens = 0;
    int FCloses = 0;
};
