#pragma once

// Fires one event a fixed time after the last request: each request restarts
// the wait, so a burst of requests yields one event. Used on the
// user-interface thread only; the wait runs on that thread's event loop.

#include <QObject>
#include <QTimer>

#include <functional>

class TkrDelayedProcessor : public QObject
{
public:
    explicit TkrDelayedProcessor(QObject *AOwner = nullptr);

    // The wait, in milliseconds, of a request that gives none; 1000 at first.
    int DelayedMessageInterval() const { return FDelayedMessageInterval; }
    void SetDelayedMessageInterval(int AValue) { FDelayedMessageInterval = AValue; }

    // Fired once the wait has passed, with the processor as sender.
    std::function<void(TkrDelayedProcessor *ASender)> OnSendDelayedMessage;

    // A request is pending.
    bool IsEnabled() const { return FTimer.isActive(); }

    // Starts the wait, dropping a pending one: AInterval milliseconds when
    // positive, else DelayedMessageInterval.
    void SendDelayedMessage(int AInterval = 0);
    // Drops a pending request; nothing fires.
    void CancelDelayedMessage();

private:
    void TimerTick();

    int FDelayedMessageInterval = 1000;
    QTimer FTimer;
};
