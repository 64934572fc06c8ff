#include "krDelayedProcessor.h"

TkrDelayedProcessor::TkrDelayedProcessor(QObject *AOwner) : QObject(AOwner)
{
    FTimer.setSingleShot(true);
    // A coarse timer may fire a twentieth of the wait early or late.
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TkrDelayedProcessor::TimerTick);
}

void TkrDelayedProcessor::SendDelayedMessage(int AInterval)
{
    FTimer.start(AInterval > 0 ? AInterval : FDelayedMessageInterval);
}

void TkrDelayedProcessor::CancelDelayedMessage()
{
    FTimer.stop();
}

void TkrDelayedProcessor::TimerTick()
{
    if (OnSendDelayedMessage)
        OnSendDelayedMessage(this);
}
